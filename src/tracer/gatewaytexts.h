/*
 * Holds the Spanish captions, prompts and failure messages of the gateway window as inline
 * constants, so that each text has one definition however many sources include it.
 */
#pragma once
// Texts the gateway window shows.
#include <QString>

namespace gatewaytext {

inline const QString kConnect = QStringLiteral("Conectar pasarela");
inline const QString kConnected = QStringLiteral("Conectado");
inline const QString kOpenPort = QStringLiteral("Debe Abrir el Puerto Serial para Configurar la Pasarela");
inline const QString kConnectFirst =
    QString::fromUtf8("Primero debe Conectar el Módulo de configuración a la Pasarela");
inline const QString kPowerCycle = QStringLiteral("Desenergice y Energice la pasarela ...    Luego pulse Ok");
// Failures the gateway's lines can end in.
inline const QString kNoAnswer = QStringLiteral("SIN RESPUESTA DE LA PASARELA");
// Ends in a blank, as the next text does, so that what failed can be appended directly.
inline const QString kReadFailed = QStringLiteral("ERROR DE LECTURA EN ");
inline const QString kWriteFailed = QStringLiteral("ERROR DE ESCRITURA EN ");
inline const QString kReadFailedMessage =
    QString::fromUtf8("La Lectura de la Pasarela Falló: se Conservan los Valores");
inline const QString kWriteFailedMessage = QString::fromUtf8("La Pasarela no Respondió a la Escritura");
inline const QString kBadValue = QString::fromUtf8("Valor no Válido (sin Comillas ni Comas, hasta 255 Caracteres): ");
// The limit written here equals gateway::kPeriodLimit, 64 minutes of 60 seconds; a change to one
// needs the other.
inline const QString kBadPeriod = QString::fromUtf8("PERÍODO FUERA DE RANGO: DEBE SER MENOR DE 3840 S");

}  // namespace gatewaytext
