#include "seriallink/serialline.h"

#include "platform/basictext.h"

namespace serialline {

qint32 baudOf(const QString& settings) { return txt::ValInt(txt::Item(settings, 0, QStringLiteral(","))); }

QString settingsFor(qint32 baud) { return QString::number(baud) + QStringLiteral(",n,8,1"); }

}  // namespace serialline
