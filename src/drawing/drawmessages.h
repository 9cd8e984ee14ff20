#pragma once
// The messages the drawing window shows in its message box (status box 3, "MSG").
#include <QString>

namespace drawmessage {

constexpr int kMessageBox = 3;

inline const QString kOtherTerminal = QStringLiteral("Lleve el cursor a la otra terminal a conectar");
inline const QString kSameTerminal = QStringLiteral("No se puede conectar una terminal consigo misma");
inline const QString kBadText =
    QStringLiteral("Texto no aceptado: no puede contener \"<\" seguido de una letra, \"/\", \"%\", \";\" o \":\"");
inline const QString kBadGroup = QString::fromUtf8("El portapapeles no contiene un grupo válido: no se pegó nada");

// A symbol placed from the palette: the message names it.
inline QString added(const QString& name) {
    return QStringLiteral("Se ha agregado ") + name + QStringLiteral(" ... Click derecho para editar");
}

}  // namespace drawmessage
