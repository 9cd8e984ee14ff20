#pragma once
// Markers of the application text grammar and field-list helpers shared by the application object's files.
#include <QString>
#include <QStringList>

#include "platform/basictext.h"

namespace coretext {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kLfLt = QStringLiteral("\n<");          // start of a line (anchored on its LF)
inline const QString kCrLfLt = QStringLiteral("\r\n<");      // start of a line (anchored on its CR)
inline const QString kCrLfClose = QStringLiteral("\r\n</");  // start of a closing line

// Field n of a field list, "" when there is no such field.
inline QString field(const QStringList& fields, int n) {
    return n >= 0 && n < fields.size() ? fields.at(n) : QString();
}

// A number given as a mode text: the number at its start, rounded half to even.
inline qint64 modeNumber(const QString& mode) { return txt::RoundEven(txt::Val(mode)); }

}  // namespace coretext
