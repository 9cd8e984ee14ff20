/*
 * Holds the Spanish wording of the tracer and gateway windows as shared constants. They are inline
 * variables, so the sources that include them use one object per text. Accented texts go through
 * fromUtf8, which needs this source to stay saved as UTF-8.
 */
#pragma once
// Texts the tracer and the gateway window show.
#include <QString>

namespace tracertext {

// Trace plotter.
inline const QString kCaption = QStringLiteral("Varnok - Trazador Modbus RTU");
inline const QString kNoPort = QStringLiteral("Primero Debe Abrir el Puerto Serial");
inline const QString kNoVariables = QStringLiteral("No hay Variables Seleccionadas para Trazar");
inline const QString kNoVariable = QStringLiteral("No Hay Variable Seleccionadas para Trazar");
inline const QString kTracing = QString::fromUtf8("Graficando la Señal del Autómata Programable");
inline const QString kNoContact = QStringLiteral("No Hay Contacto, Reprograma MCU");
inline const QString kReceiving = QStringLiteral("Recibiendo Datos del Dispositivo ");
inline const QString kStopped = QStringLiteral("Trazado Detenido");
inline const QString kNoData = QStringLiteral("No Hay Datos Para Guardar");
inline const QString kReopen = QStringLiteral("Cierre y Abra de Nuevo el Graficador");
inline const QString kBaudPrompt = QString::fromUtf8("Digite la Tasa de Baudios de la Comunicación");
// Description and pattern are separated by a bar, so code that takes the filter has to split it
// there.
inline const QString kSaveFilter = QStringLiteral("Trazados (*.Trz)|*.Trz");
inline const QString kSaveTitle = QStringLiteral("Guardar un Registro de Trazado");
inline const QString kNoTrace = QStringLiteral("(( No Trazar ))");
// Refusals of what the controller must not receive.
inline const QString kBadDevice = QString::fromUtf8("Dispositivo Inválido: Elija un Número de 1 a 247");
// Ends in a blank, as the next ones do, so that a number can be appended directly.
inline const QString kNoPosition = QString::fromUtf8("Elija la Posición de la Fila ");
inline const QString kBadPosition = QString::fromUtf8("Posición Fuera de Rango (0 a 15) en la Fila ");
// The range joins the signed and the unsigned reading of a 16-bit register: -1 and 65535 are the
// same bits.
inline const QString kBadValue = QString::fromUtf8("Valor Fuera de Rango (-32768 a 65535) en la Fila ");
inline const QString kNoAnswer = QString::fromUtf8("Sin Respuesta del Dispositivo al Escribir en la Posición ");
inline const QString kWritten = QString::fromUtf8("Escrito en el Dispositivo desde la Posición ");

}  // namespace tracertext
