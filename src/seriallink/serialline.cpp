/*
 * Reads and builds settings texts, words port failures for the user and works out how long sending
 * may take.
 */
#include "seriallink/serialline.h"

#include "platform/basictext.h"
#include "seriallink/linktexts.h"

namespace serialline {

qint32 baudOf(const QString& settings) { return txt::ValInt(txt::Item(settings, 0, QStringLiteral(","))); }

QString settingsFor(qint32 baud) { return QString::number(baud) + QStringLiteral(",n,8,1"); }

QString failureText(const SerialLine& line) {
    switch (line.lastError()) {
    case LineError::InUse: return linktext::kOtraAplicacion;
    case LineError::NotFound:
        return line.portName().isEmpty() ? QStringLiteral("No Hay un Puerto Serial Elegido")
                                         : QStringLiteral("No se Encuentra el Puerto Serial ") + line.portName();
    default: return QStringLiteral("Falla del Puerto Serial ") + line.portName();
    }
}

qint32 timingBaud(const SerialLine& line) { return line.baud() > 0 ? line.baud() : 9600; }

// A byte takes ten bits on the wire, hence 10000 for milliseconds: 96 bytes at 9600 baud need 100
// ms, so the limit is 2 * 100 + 1000 = 1200 ms.
int drainLimitMs(const SerialLine& line) { return int(2 * (line.bytesToWrite() * 10000 / timingBaud(line)) + 1000); }

}  // namespace serialline
