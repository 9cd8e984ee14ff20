// The code-template expander: the eight passes over the assembled C text (loops, record fields, named values,
// record lists, integer and character slots, script expressions, conditional blocks) and the evaluation of one
// script expression by our own evaluator.
#include "compiler/modulecompila.h"

#include "compiler/buildstate.h"
#include "compiler/scriptexpression.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulecompila {

namespace {

// Expands the markers of a C template in place, in eight passes whose order is fixed. Each pass
// walks the text from the start and hands the next marker to an operation, whose Step tells
// whether to rescan, move on, end the pass or stop everything. Text produced by one pass is seen
// by the same and later passes but not by earlier ones. A template fault stops the expansion,
// whereas a failed script expression is reported and the work goes on. expandTemplate returns the
// fault, and Expandeplantilla stores it for lastTemplateFault instead.
const QString kCrLf = QStringLiteral("\r\n");
// Scanning resumes at the start of a replacement, so a value that contains its own marker would
// otherwise expand forever. Reaching a limit is no fault: the pass ends and the remaining markers
// stay in the text.
constexpr int kPassLimit = 10000;
constexpr int kSlotLimit = 128;
constexpr int kNestedLimit = 100;
constexpr int kWholeLimit = 32767;

// What one marker operation did.
enum class Outcome { NoMarker, Replaced, Left, EndPass, Fault };

struct Step {
    Outcome outcome = Outcome::NoMarker;
    qsizetype start = 0;  // where the marker began
};

class Expander {
public:
    // The fault that stopped the expansion, or the first failed expression.
    QString fault;
    QString expressionFault;

    // Loops go first so that their counters are plain numbers when the fields inside the copies
    // are read. Conditions go last, when fields, named values and lists inside them have been
    // replaced. Both slot counters start at 0 for each text.
    void expand(QString& text) {
        m_integers = 0;
        m_characters = 0;
        if (!pass(text, kPassLimit, [this](QString& t, qsizetype p) { return loop(t, p); })) return;
        if (!pass(text, kPassLimit, [this](QString& t, qsizetype p) { return field(t, p); })) return;
        if (!pass(text, kPassLimit, [this](QString& t, qsizetype p) { return namedValue(t, p); })) return;
        if (!pass(text, kPassLimit, [this](QString& t, qsizetype p) { return recordList(t, p); })) return;
        const QString integerSlot = fragment(QStringLiteral("$OPRVCIN"));
        if (!pass(text, kSlotLimit, [&](QString& t, qsizetype p) {
                return slot(t, p, QStringLiteral("<GETINT"), integerSlot, m_integers);
            }))
            return;
        const QString characterSlot = fragment(QStringLiteral("$OPRVCH"));
        if (!pass(text, kSlotLimit, [&](QString& t, qsizetype p) {
                return slot(t, p, QStringLiteral("<GETCHR"), characterSlot, m_characters);
            }))
            return;
        if (!pass(text, kPassLimit, [this](QString& t, qsizetype p) { return expression(t, p, QStringLiteral("<*")); }))
            return;
        pass(text, kPassLimit, [this](QString& t, qsizetype p) { return conditional(t, p); });
    }

    // The markers of one kind, each handled once, from the start of the text. False after a fault.
    template <class Op>
    bool pass(QString& text, int limit, Op op) {
        qsizetype pos = 0;
        for (int found = 0; found < limit; ++found) {
            const Step s = op(text, pos);
            if (s.outcome == Outcome::NoMarker || s.outcome == Outcome::EndPass) return true;
            if (s.outcome == Outcome::Fault) return false;
            // A replacement is scanned again from its first character, which is how nested blocks
            // get expanded. A marker left alone is passed by one character so that it isn't found
            // again.
            pos = s.outcome == Outcome::Replaced ? s.start : s.start + 1;
        }
        return true;
    }

    // ---- Pass 1: loop blocks -------------------------------------------------------------------------------
    Step loop(QString& t, qsizetype pos) {
        const qsizetype i = t.indexOf(QStringLiteral("\r\n<#"), pos);
        if (i < 0) return {};
        Step s{Outcome::Left, i};
        // The label is exactly three characters, directly followed by the keyword. Conditional
        // blocks open in the same way, so they reach this point too and are left for the last
        // pass.
        const QString label = t.mid(i + 4, 3);
        if (label.size() < 3 || t.mid(i + 7, 4) != QLatin1String("FOR(")) return s;
        const qsizetype argsAt = i + 11;
        const qsizetype close = t.indexOf(QStringLiteral(")\r\n"), i);
        if (close < 0 || close <= argsAt) return s;
        const QString nextLine = QStringLiteral("\r\n<#") + label + QStringLiteral("NEXT\r\n");
        const qsizetype nextAt = t.indexOf(nextLine, close);
        // The second test catches an empty body, where the FOR and NEXT lines share one line
        // break; such a block is left as it is.
        if (nextAt < 0 || nextAt == close + 1) return s;
        const QStringList parts = t.mid(argsAt, close - argsAt).split(QLatin1Char(';'));
        if (parts.size() != 3) return s;

        const QString line = t.mid(i + 2, close + 1 - (i + 2));
        QString endPart = parts.at(1);
        // Field markers normally wait for the second pass, but the end bound is needed now, so one
        // marker in it is resolved here. The start and the step get no such treatment.
        const Step bound = field(endPart, 0);
        if (bound.outcome == Outcome::Fault) return bound;
        // The leading zero makes an empty part read as 0 and doesn't change a plain number: 05 is
        // still 5.
        const std::optional<int> start = whole(QLatin1Char('0') + parts.at(0), line);
        const std::optional<int> end = whole(QLatin1Char('0') + endPart, line);
        const std::optional<int> step = whole(QLatin1Char('0') + parts.at(2), line);
        if (!start || !end || !step) return {Outcome::Fault, i};
        // An empty step also counts as 0 and ends up here. If the start lies above the end, no
        // copy is made and a zero step does no harm.
        if (*step == 0 && *start <= *end) return faultAt(QStringLiteral("Ciclo sin Fin en la Plantilla: ") + line, i);

        const QString body = t.mid(close + 3, nextAt + 2 - (close + 3));
        const QString counterMark = QStringLiteral("<#") + label;
        QString copies;
        // FOR(0;6;3) makes copies for 0, 3 and 6. In each, the "<#" with this label becomes the
        // number, while inner loops with other labels stay and are expanded afterwards with the
        // outer counter already filled in.
        for (qint64 c = *start; c <= *end; c += *step) {
            if (c > kWholeLimit) return faultAt(QStringLiteral("Número Fuera de Rango en la Plantilla: ") + line, i);
            copies += QString(body).replace(counterMark, QString::number(c));
        }
        // The line break before the FOR line is kept, because the next block is recognised by it.
        // The copies bring their own final break, so the text behind the NEXT line starts on a new
        // line.
        t.replace(i + 2, nextAt + nextLine.size() - (i + 2), copies);
        return {Outcome::Replaced, i};
    }

    // ---- Pass 2: record fields ----------------------------------------------------------------------------------
    Step field(QString& t, qsizetype pos) {
        const qsizetype i = t.indexOf(QStringLiteral("<$"), pos);
        if (i < 0) return {};
        QChar format;
        qsizetype tagAt = i + 2;
        if (tagAt < t.size() && QStringLiteral("#,H").contains(t.at(tagAt))) format = t.at(tagAt++);
        if (tagAt >= t.size()) return {Outcome::EndPass, i};
        const QChar tag = t.at(tagAt);
        // The first closing tag with this character ends the marker, so a nested marker must use a
        // different tag character from the one around it.
        const qsizetype close = t.indexOf(QStringLiteral("</") + tag, i);
        const qsizetype contentAt = tagAt + 2;
        // A marker without closing tag or content ends the whole pass, and later markers of this
        // kind stay in the text.
        if (close < 0 || close <= contentAt) return {Outcome::EndPass, i};
        const qsizetype markerEnd = qMin<qsizetype>(close + 4, t.size());
        QString content = t.mid(contentAt, close - contentAt);
        const QString marker = t.mid(i, markerEnd - i);

        // Markers nested in the content first: record fields, then "<?" expressions.
        if (!nested(content, [this](QString& c, qsizetype p) { return field(c, p); })) return {Outcome::Fault, i};
        if (!nested(content, [this](QString& c, qsizetype p) { return expression(c, p, QStringLiteral("<?")); }))
            return {Outcome::Fault, i};

        const qsizetype bracket = content.indexOf(QLatin1Char('['));
        if (bracket < 0) return faultAt(QStringLiteral("Falta el Corchete [ en la Plantilla: ") + marker, i);
        // Val stops at the first character that isn't part of a number, so both 3] and 3:02] give
        // field 3, counted from zero.
        const std::optional<int> number = whole(content.mid(bracket + 1), marker);
        if (!number) return {Outcome::Fault, i};
        const QString all = core().Regpropval(content.left(bracket), QStringLiteral("ALL"));
        // A record without data leaves the marker in the text, as does a field number behind the
        // last field below; neither is a fault.
        if (all.isEmpty()) return {Outcome::Left, i};
        const QStringList fields = all.split(QLatin1Char('|'));
        if (*number > fields.size() - 1) return {Outcome::Left, i};
        QString value = fields.at(*number);
        // A colon followed by exactly two characters and the bracket selects one element of a
        // comma list, counted from zero. With field 3 holding 10,20,30, the content KEY[3:02]
        // gives 30; an element behind the last one gives an empty value.
        if (content.size() >= 4 && content.at(content.size() - 4) == QLatin1Char(':') &&
            content.endsWith(QLatin1Char(']'))) {
            const std::optional<int> element = whole(content.right(3), marker);
            if (!element) return {Outcome::Fault, i};
            const QStringList elements = value.isEmpty() ? QStringList() : value.split(QLatin1Char(','));
            value = *element < elements.size() ? elements.at(*element) : QString();
        }
        // "#" and "," reduce the value to its leading number; "H" reads it as hexadecimal, so 1F
        // becomes 31.
        if (format == QLatin1Char('#') || format == QLatin1Char(',')) value = NumText(Val(value));
        else if (format == QLatin1Char('H')) value = NumText(Val(QStringLiteral("&H") + value));
        t.replace(i, markerEnd - i, value);
        return {Outcome::Replaced, i};
    }

    template <class Op>
    bool nested(QString& content, Op op) {
        qsizetype pos = 0;
        for (int found = 0; found < kNestedLimit; ++found) {
            const Step s = op(content, pos);
            if (s.outcome == Outcome::NoMarker || s.outcome == Outcome::EndPass) return true;
            if (s.outcome == Outcome::Fault) return false;
            pos = s.outcome == Outcome::Replaced ? s.start : s.start + 1;
        }
        return true;
    }

    // The marker's tag, closing tag and content, as the named-value, list and expression markers read them.
    struct Marker {
        qsizetype close = -1;
        qsizetype end = 0;  // one past the character after the closing tag's tag
        QString content;
    };
    static std::optional<Marker> markerAt(const QString& t, qsizetype i) {
        const qsizetype tagAt = i + 2;
        if (tagAt >= t.size()) return std::nullopt;
        const QChar tag = t.at(tagAt);
        Marker m;
        m.close = t.indexOf(QStringLiteral("</") + tag, i);
        const qsizetype contentAt = tagAt + 2;
        // Callers turn the missing result into EndPass, so one incomplete marker ends their pass.
        if (m.close < 0 || m.close <= contentAt) return std::nullopt;
        m.end = qMin<qsizetype>(m.close + 4, t.size());
        m.content = t.mid(contentAt, m.close - contentAt);
        return m;
    }

    // ---- Pass 3: named values -------------------------------------------------------------------------------
    Step namedValue(QString& t, qsizetype pos) {
        const qsizetype i = t.indexOf(QStringLiteral("<&"), pos);
        if (i < 0) return {};
        const std::optional<Marker> m = markerAt(t, i);
        if (!m) return {Outcome::EndPass, i};
        const QString& values = state().namedValues;
        const QString entry = QStringLiteral("<:") + m->content + QLatin1Char('>');
        QString value;
        const qsizetype at = values.indexOf(entry);
        // The first entry of the name counts, and its value runs to the next "<" or the end. A
        // name without an entry removes the marker and leaves nothing in its place.
        if (at >= 0) {
            const qsizetype from = at + entry.size();
            const qsizetype to = values.indexOf(QLatin1Char('<'), from);
            value = values.mid(from, to < 0 ? -1 : to - from);
        }
        t.replace(i, m->end - i, value);
        return {Outcome::Replaced, i};
    }

    // ---- Pass 4: record lists ---------------------------------------------------------------------------------
    Step recordList(QString& t, qsizetype pos) {
        const qsizetype i = t.indexOf(QStringLiteral("<%"), pos);
        if (i < 0) return {};
        const std::optional<Marker> m = markerAt(t, i);
        if (!m) return {Outcome::EndPass, i};
        const QString& c = m->content;
        if (!c.startsWith(QLatin1String("LSTVAR"))) return {Outcome::Left, i};
        const qsizetype open = c.lastIndexOf(QLatin1Char('('));
        // No key prefix, or no argument, leaves the marker.
        if (open <= 7 || open >= c.size() - 2) return {Outcome::Left, i};
        // The character behind LSTVAR is skipped, and the last parenthesis starts the arguments.
        // The final character is taken as the closing one, so LSTVAR :INP(A;B;C) gives :INP and
        // the arguments A, B and C.
        const QString prefixes = c.mid(7, open - 7);
        const QStringList args = c.mid(open + 1, c.size() - 2 - open).split(QLatin1Char(';'));
        // The marker's order differs from the lister's: its second argument is the mode, while the
        // first and third go to later parameters. Missing arguments become empty strings.
        const QString list = core().Listavariables(prefixes, args.value(1), 0, 0, QString(), QString(), args.value(0),
                                                   args.value(2), QString(), QString());
        t.replace(i, m->end - i, list);
        return {Outcome::Replaced, i};
    }

    // ---- Passes 5 and 6: integer and character slots ---------------------------------------------------------
    Step slot(QString& t, qsizetype pos, const QString& word, const QString& slotText, int& counter) {
        const qsizetype i = t.indexOf(word, pos);
        if (i < 0) return {};
        const QChar sign = i + word.size() < t.size() ? t.at(i + word.size()) : QChar();
        // Nine characters are replaced: the seven of the word, the sign and the closing bracket.
        // The number written is the counter before the sign takes effect: two slots with "+" get 0
        // and 1, and a following one with "-" gets 2 and lowers the counter to 1.
        t.replace(i, qMin<qsizetype>(9, t.size() - i),
                  slotText + QLatin1Char('(') + QString::number(counter) + QLatin1Char(')'));
        if (sign == QLatin1Char('+')) ++counter;
        else if (sign == QLatin1Char('-')) --counter;
        return {Outcome::Replaced, i};
    }

    // ---- Pass 7: script expressions (and "<?" inside record fields) ------------------------------------------
    Step expression(QString& t, qsizetype pos, const QString& opening) {
        const qsizetype i = t.indexOf(opening, pos);
        if (i < 0) return {};
        const std::optional<Marker> m = markerAt(t, i);
        if (!m) return {Outcome::EndPass, i};
        t.replace(i, m->end - i, evaluate(m->content).toText());
        return {Outcome::Replaced, i};
    }

    ScriptValue evaluate(const QString& expressionText) {
        // Each failure is logged and shown, but only the first is kept for the caller. The default
        // value returned lets the expansion continue with the next marker.
        const ScriptResult r = evaluateScript(expressionText);
        if (r.ok()) return r.value;
        const QString message = QStringLiteral("Expresión No Permitida: ") + r.error;
        Modulegral::Reportefallas(QStringLiteral("Modulecompila: Function Evaluascript - ") + message);
        dialogs().Presentamensajes(QStringLiteral("TIME=2000"), message, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
        if (expressionFault.isEmpty())
            expressionFault = message + QStringLiteral(" (") + expressionText + QLatin1Char(')');
        return ScriptValue();
    }

    // ---- Pass 8: conditional blocks ---------------------------------------------------------------------------
    Step conditional(QString& t, qsizetype pos) {
        const qsizetype i = t.indexOf(QStringLiteral("\r\n<#"), pos);
        if (i < 0) return {};
        Step s{Outcome::Left, i};
        const QString label = t.mid(i + 4, 3);
        if (label.size() < 3 || t.mid(i + 7, 5) != QLatin1String("IF <?")) return s;
        const qsizetype tagAt = i + 12;
        if (tagAt >= t.size()) return s;
        const QString closing = QStringLiteral("</") + t.at(tagAt) + QStringLiteral(">\r\n");
        const qsizetype conditionAt = tagAt + 2;
        const qsizetype close = t.indexOf(closing, i);
        if (close < 0 || close <= conditionAt) return s;
        // Points at the line break itself, not behind it, so the kept lines start two characters
        // later.
        const qsizetype ifEnd = close + closing.size() - 2;  // the CR LF that ends the IF line
        const QString endifLine = QStringLiteral("\r\n<#") + label + QStringLiteral("ENDIF\r\n");
        const qsizetype endifAt = t.indexOf(endifLine, close);
        if (endifAt < 0) return s;
        const QString elseLine = QStringLiteral("\r\n<#") + label + QStringLiteral("ELSE\r\n");
        qsizetype elseAt = t.indexOf(elseLine, close);
        // An ELSE behind this ENDIF belongs to a later block that uses the same label.
        if (elseAt > endifAt) elseAt = -1;

        // Evaluated only once the block is known to be complete, so a block left in the text runs
        // no script.
        const bool holds = evaluate(t.mid(conditionAt, close - conditionAt)).isTrue();
        const auto lines = [&t](qsizetype from, qsizetype to) {
            return to > from ? t.mid(from, to - from) : QString();
        };
        QString kept;
        if (holds) kept = lines(ifEnd + 2, elseAt >= 0 ? elseAt : endifAt);
        else if (elseAt >= 0) kept = lines(elseAt + elseLine.size(), endifAt);
        // The breaks before the IF line and after the ENDIF line both stay. The kept lines come
        // without their last break and use the one of ENDIF; if nothing is kept, an empty line
        // remains.
        t.replace(i + 2, endifAt + endifLine.size() - 2 - (i + 2), kept);
        return {Outcome::Replaced, i};
    }

    // ---- Numbers ----------------------------------------------------------------------------------------------
    // A whole number of a marker or loop bound: read like Val(), rounded half to even, 0 to 32767.
    std::optional<int> whole(const QString& text, const QString& where) {
        const double v = Val(text);
        const qint64 n = RoundEven(v);
        if (n < 0 || n > kWholeLimit) {
            setFault(QStringLiteral("Número Fuera de Rango en la Plantilla: ") + where);
            return std::nullopt;
        }
        return static_cast<int>(n);
    }

    Step faultAt(const QString& message, qsizetype at) {
        setFault(message);
        return {Outcome::Fault, at};
    }
    void setFault(const QString& message) {
        // The first message wins, so a fault raised in a nested marker isn't overwritten by the
        // marker around it.
        if (fault.isEmpty()) fault = message;
    }

private:
    int m_integers = 0;
    int m_characters = 0;
};

// Overwritten by each Expandeplantilla call and empty after one without a fault; expandTemplate
// doesn't touch it.
QString g_lastFault;

}  // namespace

// After a template fault the text stays as far as it was expanded, so the caller must check the
// result before using it. That fault takes precedence over a failed expression.
std::optional<QString> expandTemplate(QString& text) {
    Expander e;
    e.expand(text);
    if (!e.fault.isEmpty()) return e.fault;
    if (!e.expressionFault.isEmpty()) return e.expressionFault;
    return std::nullopt;
}

void Expandeplantilla(QString& text) { g_lastFault = expandTemplate(text).value_or(QString()); }

QString lastTemplateFault() { return g_lastFault; }

ScriptValue Evaluascript(const QString& expression) {
    // The temporary expander takes its stored fault with it, so a failure shows only in the log,
    // the message and the default value.
    Expander e;
    return e.evaluate(expression);
}

}  // namespace Modulecompila
