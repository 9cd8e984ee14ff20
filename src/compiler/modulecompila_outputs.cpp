// Output definitions and code parts: the "#define" lines of the outputs, edge detectors and library routines used,
// the output refresh calls of the cycle's parts, the power-up and restart code and the test program.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kOutputs = 8;

// The fields of output n, empty when its record is missing.
QStringList outputFields(int n) {
    return Split(core().Regpropval(QStringLiteral(":OUT00") + QString::number(n), QStringLiteral("ALL")),
                 QStringLiteral("|"));
}

// Compares tag values, not names: the script run copies the value of "$TESTON" or "$TESTOFF" into
// "$DEFTEST" before any section is generated.
bool testBuild() { return tagValue(QStringLiteral("$DEFTEST")) == tagValue(QStringLiteral("$TESTON")); }

// Besides returning the "#define" lines, this appends each output's refresh call to the low, mid
// or snc text of the build state. "DEF" must therefore be requested before "LOW", "MID" and "SNC",
// and only once after resetAccumulators(), or the calls would appear twice.
QString definitions() {
    BuildState& s = state();
    QString out;
    if (s.detectors.count() > 0) out += QStringLiteral("#define ") + tagValue(QStringLiteral("$DEFASC")) + kCrLf;
    for (const QString& name : s.usedFunctions) out += QStringLiteral("#define FNC_") + UCase(Mid(name, 3)) + kCrLf;
    const bool test = testBuild();
    for (int n = 0; n < kOutputs; ++n) {
        const QStringList f = outputFields(n);
        // A missing or short record defines nothing and gets no refresh call; the check also
        // covers the indexes 8, 9 and 12 read below.
        if (f.size() < 14) continue;
        // The mode is the fourth character of the output's list entry. A test build forces "0", so
        // all its refresh calls go to the low part.
        const QString mode = test ? QStringLiteral("0") : Mid(s.listOut.entry(n), 4, 1);
        const QString number = QString::number(n);
        if (f.at(12) == QLatin1String("Pwm")) {
            out += QStringLiteral("#define ") + tagValue(QStringLiteral("$DEFPWC")) + number + QLatin1Char('_') + mode +
                   QLatin1Char(' ') + f.at(8) + kCrLf;
            out += QStringLiteral("#define ") + tagValue(QStringLiteral("$DEFPWT")) + number + QLatin1Char('_') + mode +
                   QLatin1Char(' ') + f.at(9) + kCrLf;
        } else {
            out += QStringLiteral("#define ") + tagValue(QStringLiteral("$DEFDIG")) + number + QLatin1Char('_') + mode +
                   QLatin1Char(' ') + f.at(8) + kCrLf;
        }
        // The call carries no mode, unlike the define: output 3 ends in "3_();" here and in "3_1"
        // above when its mode is 1.
        const QString call = QStringLiteral("  ") + tagValue(QStringLiteral("$IFZOUT")) + number +
                             QStringLiteral("_();") + kCrLf;
        // Any other mode keeps its defines but adds no call to the three parts.
        if (mode == QLatin1String("0") || mode == QLatin1String("2")) s.low += call;
        else if (mode == QLatin1String("1")) s.mid += call;
        else if (mode == QLatin1String("5")) s.snc += call;
    }
    return out;
}

QString content(const QString& part) {
    BuildState& s = state();
    if (part == QLatin1String("DEF")) return definitions();
    if (part == QLatin1String("LOW")) {
        // Works on a copy, so the detector line, which passes the number of detectors, is not
        // added to the stored text and repeated requests give the same result.
        QString out = s.low;
        if (s.detectors.count() > 0)
            out += QStringLiteral("  ") + tagValue(QStringLiteral("$RSTASC")) + QLatin1Char('(') +
                   QString::number(s.detectors.count()) + QStringLiteral(", 0);") + kCrLf;
        return out;
    }
    if (part == QLatin1String("MID")) return s.mid;
    if (part == QLatin1String("SNC")) return s.snc;
    if (part == QLatin1String("POW")) return s.powerUp;
    if (part == QLatin1String("INI")) return s.restart;
    // Both parts read the output records directly and do not depend on "DEF" having run. "TST"
    // writes the input of the same number to each output; "DIG" calls the refresh of each output
    // whatever its mode.
    if (part == QLatin1String("TST") || part == QLatin1String("DIG")) {
        QString out;
        for (int n = 0; n < kOutputs; ++n) {
            if (outputFields(n).isEmpty()) continue;
            const QString number = QString::number(n);
            if (part == QLatin1String("TST"))
                out += QStringLiteral("  ") + fragment(QStringLiteral("$FNCWRT")) + QLatin1Char('(') +
                       fragment(QStringLiteral("$OPROUT")) + QLatin1Char('(') + number + QStringLiteral("), ") +
                       fragment(QStringLiteral("$OPRINP")) + QLatin1Char('(') + number + QStringLiteral("));") + kCrLf;
            else
                out += QStringLiteral("  ") + tagValue(QStringLiteral("$IFZOUT")) + number + QStringLiteral("_();") +
                       kCrLf;
        }
        return out;
    }
    return QString();
}

}  // namespace

// An empty body, which an unknown part also gives, produces no block at all, not an empty pair of
// tags. The added line end keeps the closing tag on its own line.
QString Seccionsalidas(const QString& name, const QString& part) {
    QString body = content(part);
    if (body.isEmpty()) return QString();
    if (!body.endsWith(kCrLf)) body += kCrLf;
    const QString block = name + part;
    return QLatin1Char('<') + block + QLatin1Char('>') + kCrLf + body + QStringLiteral("</") + block +
           QLatin1Char('>') + kCrLf;
}

QString Codigoinsercion(const QString& name, const QString& word) { return Seccionsalidas(name, word); }

// Run by the script's "INIC" step, before sections add their text. The constants and their count
// are cleared together because the script later writes both into one table record. The detectors,
// used functions and output list are left as they are.
void resetAccumulators() {
    BuildState& s = state();
    s.powerUp.clear();
    s.restart.clear();
    s.blockFunctions.clear();
    s.low.clear();
    s.mid.clear();
    s.snc.clear();
    s.functionConstants.clear();
    s.constantCount = 0;
}

QString blockFunctions() { return state().blockFunctions; }

}  // namespace Modulecompila
