// Library-function calls: a maneuver "=!" becomes a call of a routine the library's function record describes,
// with the hardware its arguments use (output and input modes, pin constants, edge detectors) written into the
// build's configuration lists, and the requests that make the code template include the routine.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <array>

#include "compiler/cnames.h"
#include "compiler/maneuver.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulecompila {

using namespace maneuver;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kArguments = 6;

bool oneOf(const QString& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s == QLatin1String(w)) return true;
    return false;
}

// The text a number is made of in a pin constant: "0x", the bit of the pin and the port's two hex digits.
QString pinConstant(const QString& pin) {
    const int bit = ValInt(Left(pin, 1));
    return QStringLiteral("0x") + Hex(qint64(1) << qBound(0, bit, 15)) + Mid(pin, 8, 2);
}

class Call {
public:
    explicit Call(ManeuverContext& m) : m_m(m), f(m.tokens) {}
    Statement run();

private:
    // The hardware use of argument k: its resolved code, mode text and pin text; may rewrite the target or the
    // complement token. False with the fault set when a configuration list cannot take the write.
    bool hardware(int k, QString& mode, QString& pin);
    bool argument(int k);
    void groupRules();
    Statement directCall();
    bool fail(const QString& message) {
        m_fault = message;
        return false;
    }
    // The descriptor's field; "" beyond it.
    QString& field(int n) { return d[n]; }
    QString token(int k) const { return f.value(k + 1); }

    ManeuverContext& m_m;
    QStringList& f;
    QStringList d;
    // The argument tables, empty for every call: a call never takes another maneuver's arguments.
    std::array<QString, kArguments> c{};
    std::array<QString, kArguments> o{};
    QString args;
    int n = 0;
    std::optional<QString> m_fault;
};

bool Call::hardware(int k, QString& mode, QString& pin) {
    BuildState& s = state();
    mode = QStringLiteral("0");
    const QString operand = Mid(token(k), 5, 6);
    // The variable behind the operand: a pin of this task leads to its connected variable.
    QString resolved;
    if (const QString* pinEntry = s.symbols.value(QLatin1Char(':') + operand + m_m.suffix))
        resolved = pinEntry->mid(1, 6);
    else if (k == 0 && s.symbols.value(QLatin1Char(':') + operand)) resolved = operand;
    o[k] = resolved;
    const QString kindOf = Left(resolved, 3);
    const QString own = Mid(k == 0 ? field(6) : field(k + 5), 3);
    const QString group = field(5);

    if (kindOf == QLatin1String("OUT") && k == 0) {
        if (own != QLatin1String("N") && own != QLatin1String("P")) {
            if (!s.listOut.setDigits(ValInt(Mid(resolved, 4)), Modulegral::Rellenados(own)))
                return fail(msg::kListRange + resolved);
        }
        appendNamedValue(QStringLiteral("$") + resolved, Datopunto(resolved, 2));
        return true;
    }
    if (kindOf == QLatin1String("INP") && k == 0 && own == QLatin1String("P")) {
        // The target becomes the edge detector that the complement's number names.
        f[1] = QStringLiteral("VAR.DET") + Mid(f.value(3), 8, 3);
        return true;
    }
    if (kindOf == QLatin1String("INP") && k == 2 && (group == QLatin1String("DCH") || group == QLatin1String("SFL"))) {
        // The complement of an edge routine becomes the edge detector of its input.
        f[3] = QStringLiteral("CPL.DET") + Mid(resolved, 4, 3) + Mid(f.at(3), 11);
        return true;
    }
    if (kindOf != QLatin1String("INP")) return true;

    mode = own;
    const int m = ValInt(Mid(resolved, 4));
    if (mode != QLatin1String("0") && IsNumeric(mode)) {
        if (!s.listInp.setDigits(m, Modulegral::Rellenados(mode))) return fail(msg::kListRange + resolved);
    }
    if (oneOf(mode, {"10", "4", "20"})) {
        // The input no longer takes part in the ordinary reading of the inputs.
        const int v = m >= 0 && m < s.inputPositions.size() ? ValInt(s.inputPositions.at(m)) : -1;
        // The input at position v is the character v places before the last one.
        const int at = static_cast<int>(s.confinp.size()) - 1 - v;
        if (v < 0 || at < 0 || at >= s.confinp.size()) return fail(msg::kListRange + resolved);
        s.confinp[at] = QLatin1Char('0');
    }
    pin = Datopunto(resolved, 2);
    appendNamedValue(QStringLiteral("$") + resolved, pin);
    appendNamedValue(QStringLiteral("$") + resolved + QStringLiteral("_P"),
                     QStringLiteral("0x") + Hex(qint64(1) << qBound(0, ValInt(Left(pin, 1)), 15)) + Mid(pin, 8));
    return true;
}

bool Call::argument(int k) {
    QString mode, pin;
    if (!hardware(k, mode, pin)) return false;
    const QString t = token(k);
    if (unassigned(t)) return fail(msg::kUnassigned);
    const QString kindOf = kind(t);
    if (oneOf(mode, {"10", "4", "20"})) {
        c[k] = pinConstant(pin);
    } else if (kindOf == QLatin1String("COD")) {
        c[k] = textualFunction(Mid(t, 13));
    } else if (kindOf == QLatin1String("EST")) {
        c[k] = blockFunction(Mid(t, 5, 6), m_m.suffix, Mid(t, 13));
    } else if (kindOf == QLatin1String("VOD")) {
        c[k].clear();
    } else {
        const QString variant = IsNumeric(mode) ? mode : QStringLiteral("0");
        const bool typed = Mid(t, 5, 6) == QLatin1String("CTE004");
        const Translation r = translate({code(t), QStringLiteral("RDV"), typed ? Mid(t, 19) : text(t), m_m.suffix,
                                         variant, QStringLiteral("0"), QString()});
        m_fault = faultOf(r, t, true);
        if (m_fault) return false;
        c[k] = r.text;
        // A counting routine takes an output by its address.
        if (k == 2 && oneOf(field(5), {"CDN", "CNR"}) && c[2].startsWith(QLatin1String("m_outputOpr("))) {
            const int i = ValInt(Mid(c[2], 13));
            const QStringList& addresses = state().outputAddresses;
            if (i < 0 || i >= addresses.size()) return fail(msg::kListRange + Mid(t, 5, 6));
            c[2] = addresses.at(i);
        }
    }
    if (k >= 3 && !c[k].isEmpty()) args += QStringLiteral(", ") + c[k];
    return true;
}

void Call::groupRules() {
    QString& group = field(5);
    const QString targetKind = kind(f.at(1));
    if (group == QLatin1String("LVS")) {
        if (o[0].startsWith(QLatin1String("AJS"))) {
            field(1) = fragment(QStringLiteral("$OPRRVS")) + QLatin1Char('(') + c[2] + QStringLiteral(") = ") + c[0];
            f[1] = QStringLiteral("VAR.RVS00") + c[2] + QStringLiteral(".$RomDisp_") + c[2];
        }
    } else if (group == QLatin1String("WFN")) {
        if (!o[0].startsWith(QLatin1String("OUT"))) group = QStringLiteral("WRT");
    } else if (group == QLatin1String("SAV")) {
        if (targetKind == QLatin1String("CTE") || targetKind == QLatin1String("KTE")) group = QStringLiteral("SAK");
    } else if (oneOf(group, {"FNX", "TFD", "FPV"})) {
        const int p = InStr(args, QStringLiteral("+"));
        if (p > 1) args = Trim(Left(args, p - 1)) + QStringLiteral("), ") + NumText(Val(Mid(args, p + 1)));
    } else if (group == QLatin1String("SRV")) {
        if (o[0].startsWith(QLatin1String("OUT"))) {
            const int output = ValInt(Mid(o[0], 4));
            if (output >= 0 && output < 64)
                writeComputedRecord(QStringLiteral(":DVC013"),
                                    QString(output + 1, QLatin1Char('|')) + QString::number(ValInt(c[3]) & 1));
        }
        args.clear();
    } else if (group == QLatin1String("PID")) {
        if (Mid(f.value(4), 5) == QLatin1String("CTE002.0")) {
            group = QStringLiteral("PDD");
            args = QStringLiteral(", ") + c[4] + QStringLiteral(", ") + c[5];
            writeComputedRecord(QStringLiteral(":DVC012"), QStringLiteral("|||0|1"));
        } else if (Mid(f.value(5), 5) == QLatin1String("CTE002.0")) {
            group = QStringLiteral("PII");
            args = QStringLiteral(", ") + c[3];
            writeComputedRecord(QStringLiteral(":DVC012"), QStringLiteral("|||1|0"));
        } else {
            writeComputedRecord(QStringLiteral(":DVC012"), QStringLiteral("|||1|1"));
        }
    } else if (group == QLatin1String("FLT")) {
        const int p = InStr(c[0], QStringLiteral("("));
        if (p <= 1) return;
        const int i = ValInt(Mid(c[0], p + 1));
        BuildState& s = state();
        QStringList filters = s.listFil.split(QLatin1Char(','));
        QStringList tables = s.listTbl.split(QLatin1Char(','));
        if (i < 0 || i >= filters.size() || i >= tables.size()) return;
        if (kind(f.at(3)) == QLatin1String("ROM")) {
            // A value table: the table's number and the offset into it.
            const auto twoDigits = [](const QString& text, const QString& after) {
                const int at = InStr(text, after);
                return Right(QStringLiteral("00") + Hex(ValInt(at > 0 ? Mid(text, at + 1) : text)), 2);
            };
            QString offset = twoDigits(c[2], QStringLiteral("+"));
            if (offset == QLatin1String("00")) offset = QStringLiteral("20");
            filters[i] = QStringLiteral("0x0000");
            tables[i] = QStringLiteral("0x") + twoDigits(c[2], QStringLiteral("(")) + offset;
            s.listTbl = tables.join(QLatin1Char(','));
        } else {
            filters[i] = Mid(f.at(3), 13);
        }
        s.listFil = filters.join(QLatin1Char(','));
    }
}

Statement Call::directCall() {
    BuildState& s = state();
    QString call = QLatin1Char('(') + c[0];
    int j = 0;
    for (; j < 4 && !c[j + 2].isEmpty(); ++j) {
        const QString& value = c[j + 2];
        if (IsNumeric(value)) {
            // Numbers go to the table of function constants.
            s.functionConstants += QLatin1Char(';') + value;
            call += QStringLiteral(", ROMKTE_[") + QString::number(s.constantCount) + QLatin1Char(']');
            ++s.constantCount;
        } else {
            call += QStringLiteral(", ") + value;
        }
    }
    const QString routine = fragment(QStringLiteral("$FNC") + Left(field(5), 2) + QString::number(j));
    useFunction(routine);
    return {routine + call + QLatin1Char(')'), std::nullopt};
}

Statement Call::run() {
    const QString& callToken = f.at(2);
    const QString name = Mid(callToken, 11, Len(callToken) - 14);
    d = Buscafuncion(name).split(QChar(2));
    if (Len(callToken) < 14 || d.size() <= 17) return {QString(), msg::kUnknownFunction + name};
    for (int i : {1, 2}) field(i).replace(QLatin1String("<CR>"), kCrLf);
    appendNamedValue(QStringLiteral("$") + UCase(field(0)), QStringLiteral("Ok"));

    const qint64 count = RoundEven(Val(field(3)));
    if (count < 0 || count >= kArguments) return {QString(), msg::kArgumentCount + name};
    n = static_cast<int>(count);
    if (f.size() < n + 2) return {QString(), msg::kIncomplete};
    for (int k = 0; k <= n; ++k) {
        if (k == 1) continue;
        if (!argument(k)) return {QString(), m_fault};
    }
    groupRules();

    if (!field(1).isEmpty()) field(1) += QStringLiteral(";") + kCrLf + QStringLiteral("      ");
    if (!field(2).isEmpty()) field(2) = QStringLiteral(";") + kCrLf + QStringLiteral("      ") + field(2);
    if (field(5).isEmpty()) field(1) = Trim(QString(field(1)).remove(QStringLiteral(";") + kCrLf));

    Statement out;
    QString routine;
    if (field(5) == QLatin1String("MBF") || field(5) == QLatin1String("USR")) {
        out = directCall();
    } else {
        const QString& target = f.at(1);
        const Translation r =
            translate({code(target), field(5), c[2], m_m.suffix, args.mid(2), QString(), text(target)});
        // A set-point's display (kind "RVS") has no entry of its own: its statement is the head.
        if (kind(target) != QLatin1String("RVS")) {
            if (std::optional<QString> fault = faultOf(r, target, true)) return {QString(), fault};
        }
        useFunction(fragment(QStringLiteral("$FNC") + field(5)));
        out.text = field(1) + r.text + field(2);
    }

    // The timing argument goes first.
    const int p = InStr(out.text, QStringLiteral("("));
    if (!field(4).isEmpty() && p > 0) {
        out.text = Left(out.text, p) + field(4) + QStringLiteral(", ") + Mid(out.text, p + 1);
        out.text.replace(QLatin1String("<CNTMST~>"),
                         fragment(QStringLiteral("$TIMESTD")) + QLatin1Char('(') + m_m.taskId + QLatin1Char(')'));
    }
    return out;
}

}  // namespace

Statement compileCall(ManeuverContext& m) { return Call(m).run(); }

}  // namespace Modulecompila
