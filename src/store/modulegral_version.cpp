/*
 * Answers the program's version, or a version text given by the caller, as text or as one number.
 */
#include "store/modulegral_version.h"

#include "platform/basictext.h"

namespace Modulegral {

namespace {
constexpr int kMajor = 4;
constexpr int kMinor = 3;
constexpr int kRevision = 1;
}  // namespace

QString Versionprograma(const QString& mode, const QString& version) {
    const QString text = version.isEmpty() ? QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision)
                                           : version;
    if (mode == QLatin1String("TEXT")) return text;
    if (mode == QLatin1String("VAL")) {
        // The added dots guarantee three items: "5" becomes "5..", worth 500.
        const QString parts = text + QStringLiteral("..");
        // "4.3.1" gives 431; values keep version order while minor and revision stay below 10.
        const double value = txt::Val(txt::Item(parts, 0, QStringLiteral("."))) * 100 +
                             txt::Val(txt::Item(parts, 1, QStringLiteral("."))) * 10 +
                             txt::Val(txt::Item(parts, 2, QStringLiteral(".")));
        return txt::NumText(value);
    }
    return QString();
}

}  // namespace Modulegral
