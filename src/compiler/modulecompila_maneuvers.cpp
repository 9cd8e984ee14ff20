// The statement of one maneuver, by the family of its operator token: display messages and display items,
// conditional blocks and loops, logic assignments with their reset lines, assignments with an operation or a
// comparison, and compound assignments. Library calls are made in modulecompila_calls.cpp.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/generator.h"
#include "compiler/maneuver.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"

using namespace txt;

namespace Modulecompila {

namespace maneuver {

QString code(const QString& token) { return QLatin1Char(':') + Mid(token, 5, 6); }
QString kind(const QString& token) { return Mid(token, 5, 3); }
QString text(const QString& token) { return Mid(token, 12); }

bool unassigned(const QString& token) {
    const QString k = kind(token);
    return k == QLatin1String("NOV") || k == QLatin1String("NOQ") || k == QLatin1String("NAC");
}

std::optional<QString> faultOf(const Translation& t, const QString& token, bool needsText) {
    if (t.detectorOver) return msg::kDetectors;
    if (!t.fault.isEmpty()) return t.fault;
    if (!t.found || (needsText && t.text.isEmpty()))
        return unassigned(token) ? msg::kUnassigned : msg::kUntranslatable + RTrim(Mid(token, 5));
    return std::nullopt;
}

}  // namespace maneuver

using namespace maneuver;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One maneuver of the families made here. Every operand is translated through the library's templates; an operand
// without a C text is a fault of the maneuver, except where a family has its own answer for it.
class Builder {
public:
    explicit Builder(ManeuverContext& m) : m_m(m), f(m.tokens) {}

    Statement message();
    Statement display();
    Statement structured();
    Statement logic();
    Statement assignment();
    Statement conditional();
    Statement compound();

private:
    // The read of a token's operand ("RDV" with its text as value), or false with the fault set.
    bool read(const QString& token, QString& out, const QString& variant = QString());
    bool translated(const OperandRequest& r, const QString& token, QString& out, bool needsText = true,
                    Translation* full = nullptr);
    Statement failed() { return {QString(), m_fault}; }
    Statement done(const QString& s) { return {s, std::nullopt}; }
    bool has(int count) const { return f.size() >= count; }

    ManeuverContext& m_m;
    QStringList& f;
    std::optional<QString> m_fault;
};

bool Builder::translated(const OperandRequest& r, const QString& token, QString& out, bool needsText,
                         Translation* full) {
    const Translation t = translate(r);
    if (full) *full = t;
    m_fault = faultOf(t, token, needsText);
    if (m_fault) return false;
    out = t.text;
    return true;
}

bool Builder::read(const QString& token, QString& out, const QString& variant) {
    return translated(
        {code(token), QStringLiteral("RDV"), text(token), m_m.suffix, variant, QStringLiteral("0"), QString()}, token,
        out);
}

// ---- Messages and display items ---------------------------------------------------------------------------------

Statement Builder::message() {
    QString s;
    if (!translated({code(f.at(1)), QStringLiteral("MSG"), f.at(3), QString(), QString(), QString(), QString()},
                    f.at(1), s))
        return failed();
    return done(s);
}

Statement Builder::display() {
    // A display item whose value is still the placeholder makes nothing.
    if (kind(f.at(3)) == QLatin1String("NOV")) return done(QString());
    // The value is read with its text, so that a literal keeps its number.
    QString v;
    if (!translated({code(f.at(3)), QStringLiteral("RDV"), text(f.at(3)), m_m.suffix, QString(), QString(), QString()},
                    f.at(3), v))
        return failed();
    QString s;
    if (!translated({code(f.at(1)), QStringLiteral("VIS"), v, QString(), QString(), QString(), QString()}, f.at(1), s))
        return failed();
    return done(s);
}

// ---- Conditional blocks and loops ---------------------------------------------------------------------------------

Statement Builder::structured() {
    const QString& op = f.at(2);
    if (op == QLatin1String("FNC.EVL.}")) return done(QStringLiteral("}}}}}"));
    if (op == QLatin1String("FNC.EVL.}else{")) return done(QStringLiteral("}}}}}else{"));
    const bool up = op == QLatin1String("FNC.EVL.++");
    if (up || op == QLatin1String("FNC.EVL.--")) {
        if (!has(7)) return {QString(), msg::kIncomplete};
        // The loop variable is read anew at each of its three places.
        QString v1, c, v2, x, v3, s;
        if (!read(f.at(1), v1) || !read(f.at(3), c) || !read(f.at(1), v2) || !read(f.at(5), x) || !read(f.at(1), v3) ||
            !read(f.at(6), s))
            return failed();
        const QString cmp = up ? QStringLiteral(" < ") : QStringLiteral(" > ");
        const QString step = up ? QStringLiteral(" += ") : QStringLiteral(" -= ");
        return done(QStringLiteral("for(") + v1 + QStringLiteral(" = ") + c + QStringLiteral("; ") + v2 + cmp + x +
                    QStringLiteral("; ") + v3 + step + s + QStringLiteral("){"));
    }
    // A comparison that opens a block; the mask test "an" is C's "&".
    QString operation = Mid(op, 9);
    if (operation.contains(QLatin1String("an"))) {
        operation.replace(QLatin1String("an"), QLatin1String("&"));
        f[2] = Left(op, 8) + operation;
    }
    QString v, c;
    if (!read(f.at(1), v) || !read(f.at(3), c)) return failed();
    return done(QStringLiteral("if(") + v + QLatin1Char(' ') + operation + QLatin1Char(' ') + c + QStringLiteral("){"));
}

// ---- Logic assignments --------------------------------------------------------------------------------------------

Statement Builder::logic() {
    const QString target = f.at(1);
    const QString& complement = f.at(3);
    const int n = m_m.state;

    // The target's index: a variable index is read, a constant one taken as its number.
    const int p = InStr(target, QStringLiteral("["));
    QString offset;
    bool variableIndex = false;
    if (p > 0) {
        // Only a redirection reads a variable index; any other target takes its index as a number.
        const QString indexKind = Mid(target, p + 1, 3);
        if (kind(target) == QLatin1String("RDR") && indexKind != QLatin1String("KTE") &&
            indexKind != QLatin1String("CTE")) {
            variableIndex = true;
            const QString indexToken = QStringLiteral("IDX.") + Mid(target, p + 1);
            QString index;
            if (!translated({QLatin1Char(':') + Mid(target, p + 1, 6), QStringLiteral("RDV"), QString(), m_m.suffix,
                             QString(), QString(), QString()},
                            indexToken, index))
                return failed();
            offset = QStringLiteral("$= + ") + index;
        } else {
            offset = QStringLiteral("$= + ") + Valorindice(Mid(target, p + 8));
        }
    }

    // The complement's value: an action ("$ON", "$SET" ...) has none; any other operand must have one.
    const auto value = [&](QString& out) {
        const Translation t = translate(
            {code(complement), QStringLiteral("RDD"), text(complement), m_m.suffix, QString(), QString(), QString()});
        if (kind(complement) == QLatin1String("SON") && !t.found) {
            out.clear();
            return true;
        }
        m_fault = faultOf(t, complement, true);
        out = t.text;
        return !m_fault;
    };

    const bool reset = complement.endsWith(QLatin1String("RESET"));
    if (reset || complement.endsWith(QLatin1String("TOGGLE"))) {
        QString c, t;
        if (!value(c)) return failed();
        if (!translated({code(target), reset ? QStringLiteral("RST") : QStringLiteral("TOG"), c, m_m.suffix, offset,
                         QStringLiteral("0"), QString()},
                        target, t))
            return failed();
        return done(t);
    }
    const bool positive = complement.endsWith(QLatin1String("POSITIVE"));
    if (positive || complement.endsWith(QLatin1String("NEGATIVE"))) {
        // The sign of the target's number: its read becomes the library's sign of that number.
        QString r;
        Translation s;
        QString unused;
        if (!translated({code(target), QStringLiteral("RDD"), QString(), m_m.suffix, QString(), QString(), QString()},
                        target, r) ||
            !translated({code(target), positive ? QStringLiteral("POS") : QStringLiteral("NEG"), QString(), m_m.suffix,
                         QString(), QString(), QString()},
                        target, unused, true, &s))
            return failed();
        return done(
            Replace(s.text, r, fragment(QStringLiteral("$OPRSGN")) + QLatin1Char('(') + s.base + QLatin1Char(')')));
    }

    QString c, set;
    if (!value(c)) return failed();
    if (!translated({code(target), QStringLiteral("SET"), c, m_m.suffix, offset, QStringLiteral("0"), QString()},
                    target, set))
        return failed();
    const Translation rst =
        translate({code(target), QStringLiteral("RST"), QString(), m_m.suffix, offset, QString(), QString()});
    if (const std::optional<QString> fault = faultOf(rst, target, false)) return {QString(), fault};
    QString r = rst.text;

    const bool endsSet = complement.endsWith(QLatin1String("SET"));
    const bool endsOn = complement.endsWith(QLatin1String("ON"));
    // A maneuver pointer of a block ("m_manbrptr" and an open parenthesis) is closed here.
    const bool pointer = n >= 301 && n <= 699 && p > 0 && !(variableIndex && kind(target) == QLatin1String("RDR")) &&
                         Mid(target, 4, 4) == QLatin1String(".AMB");
    if (pointer) {
        set += QLatin1Char(')');
        if (!r.isEmpty()) r += QLatin1Char(')');
    }
    QString out = set;
    if (n <= 699 && !pointer && !endsSet && !r.isEmpty() && !m_m.resetSection.contains(r))
        m_m.resetSection += QStringLiteral("  ") + r + QLatin1Char(';') + kCrLf;
    if (n >= 301 && !endsSet && !endsOn && !r.isEmpty())
        out = r + QLatin1Char(';') + kCrLf + QStringLiteral("    ") + set;
    return done(out);
}

// ---- Assignments ----------------------------------------------------------------------------------------------------

Statement Builder::assignment() {
    const QString& operation = f.at(4);
    if (text(operation) == QLatin1String("__") || kind(operation) != QLatin1String("OPC")) {
        // A plain assignment: the target written with the read of the source.
        QString source, write;
        if (!read(f.at(3), source)) return failed();
        if (!translated({code(f.at(1)), QStringLiteral("WRT"), source, m_m.suffix, QString(), QString(), text(f.at(1))},
                        f.at(1), write))
            return failed();
        return done(write);
    }
    if (!has(6)) return {QString(), msg::kIncomplete};
    QString rest = Mid(operation, 11);
    rest.replace(QLatin1String(".or"), QLatin1String(".|"));
    rest.replace(QLatin1String(".an"), QLatin1String(".&"));
    rest.replace(QLatin1String(".xr"), QLatin1String(".^"));
    f[4] = Left(operation, 10) + rest;
    const QString& op = f.at(4);
    const QString second = Mid(op, 13, 1);
    const bool two = second == QLatin1String("<") || second == QLatin1String(",") || second == QLatin1String(">");
    const QString symbol = Mid(op, 12, two ? 2 : 1);
    QString target, source, other;
    if (!read(f.at(1), target) || !read(f.at(3), source) || !read(f.at(5), other)) return failed();
    return done(target + QStringLiteral(" = ") + source + QLatin1Char(' ') + symbol + QLatin1Char(' ') + other);
}

Statement Builder::conditional() {
    if (!has(8)) return {QString(), msg::kIncomplete};
    if (Mid(f.at(4), 12, 2) == QLatin1String("an")) f[4] = Left(f.at(4), 11) + QLatin1Char('&') + Mid(f.at(4), 14);
    QString target, a, b, x, y;
    if (!read(f.at(1), target) || !read(f.at(3), a) || !read(f.at(5), b) || !read(f.at(6), x) || !read(f.at(7), y))
        return failed();
    return done(target + QStringLiteral(" = (") + a + QLatin1Char(' ') + Mid(f.at(4), 12) + QLatin1Char(' ') + b +
                QStringLiteral(")? ") + x + QStringLiteral(" : ") + y);
}

// ---- Compound assignments ---------------------------------------------------------------------------------------------

Statement Builder::compound() {
    const QString word = Mid(f.at(2), 5, 7);
    if (word == QLatin1String("ASG.or=") || word == QLatin1String("ASG.an=") || word == QLatin1String("ASG.xr=")) {
        const QChar symbol = word == QLatin1String("ASG.or=")   ? QLatin1Char('|')
                             : word == QLatin1String("ASG.an=") ? QLatin1Char('&')
                                                                : QLatin1Char('^');
        f[2] = Left(f.at(2), 8) + symbol + Mid(f.at(2), 11);
    }
    const QString& op = f.at(2);
    QString target, value;
    if (!translated({code(f.at(1)), QStringLiteral("RDD"), text(f.at(1)), m_m.suffix, QString(), QString(), QString()},
                    f.at(1), target) ||
        !read(f.at(3), value))
        return failed();
    const QString shift = Mid(op, 5, 7);
    if (shift == QLatin1String("ASG.>>=") || shift == QLatin1String("ASG.<<="))
        return done(target + QLatin1Char(' ') + Mid(op, 9, 3) + QLatin1Char(' ') + value);
    const QString arithmetic = Mid(op, 5, 6);
    if (arithmetic == QLatin1String("ASG.*=") || arithmetic == QLatin1String("ASG./=")) {
        const bool product = arithmetic == QLatin1String("ASG.*=");
        const QString routine = fragment(product ? QStringLiteral("$FNCMLT") : QStringLiteral("$FNCDVS"));
        appendNamedValue(product ? QStringLiteral("$FUNCMUL") : QStringLiteral("$FUNCDIV"), QStringLiteral("Ok"));
        useFunction(routine);
        return done(routine + QLatin1Char('(') + target + QLatin1Char(',') + value + QLatin1Char(')'));
    }
    return done(target + QLatin1Char(' ') + Mid(op, 9, 2) + QLatin1Char(' ') + value);
}

}  // namespace

void useFunction(const QString& name) {
    // A routine that no generator tag names (a library call of group "", named by its statement's head) is none.
    if (name.isEmpty()) return;
    QStringList& used = state().usedFunctions;
    if (!used.contains(name)) used.append(name);
}

Statement compileManeuver(ManeuverContext& m) {
    QStringList& f = m.tokens;
    if (f.size() < 5) return {QString(), msg::kIncomplete};

    // A multiplication, division or remainder stored as an operation is a call of a library routine.
    const QString operation = Mid(f.at(4), 5);
    const char* routine = operation == QLatin1String("OPC003.*")   ? "!FuncMul_3 ("
                          : operation == QLatin1String("OPC004./") ? "!FuncDiv_3 ("
                          : operation == QLatin1String("OPC005.%") ? "!FuncRes_3 ("
                                                                   : nullptr;
    if (routine) {
        if (f.size() < 6) return {QString(), msg::kIncomplete};
        f[2] += QLatin1String(routine);
        f[4] = f.at(5);
        f[5] = QStringLiteral("XTP.0");
    }

    Builder b(m);
    const QString family = Mid(f.at(2), 5, 3);
    if (family == QLatin1String("MSG")) return b.message();
    if (family == QLatin1String("VIS")) return b.display();
    if (family == QLatin1String("EVL")) return b.structured();
    if (family != QLatin1String("ASG")) return b.logic();

    const QString op = Mid(f.at(2), 9, 2);
    if (op == QLatin1String("=(")) return b.conditional();
    if (op == QLatin1String("=!")) return compileCall(m);
    if (op == QLatin1String("=")) return b.assignment();
    return b.compound();
}

}  // namespace Modulecompila
