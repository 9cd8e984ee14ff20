// The operand translator: an operand's C name from the symbol list, wrapped in the library's function template
// of the mode and operand template of the kind.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <cmath>

#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Limit of lookups in one chain of aliases: the C text must be reached by the ninth, and aliases
// that point at each other end there without a translation.
constexpr int kAliasSteps = 9;

// Kinds whose symbols are listed per task suffix: translateOnce adds the suffix to the code to
// form their key.
bool isPinKind(QStringView kind) {
    for (const char* pin : {"TIN", "TOT", "CIN", "COT", "RIN", "ROT"})
        if (kind == QLatin1String(pin)) return true;
    return false;
}

// The library's function template of a mode and operand template of a kind ("" when the library has none).
QString functionTemplate(QStringView mode) { return tagValue(QStringLiteral("$FNC") + mode); }
QString operandTemplate(QStringView kind) { return tagValue(QStringLiteral("$OPR") + kind); }

// The task number of a suffix "TSK" nnn.
int taskNumber(const QString& suffix) { return ValInt(Mid(suffix, 4)); }

// The index of a text: " + " and the read of the index operand; "" without an index. found turns false when the
// index operand is not in the symbol list.
QString indexText(const QString& text, const QString& suffix, bool& found, bool& over) {
    // Positions count from 1 and 0 means not found. In "X[INP001.5]" the bracket is at 2, the code
    // is the six characters "INP001", one separator follows and the argument "5" starts at open +
    // 8.
    const int open = InStr(text, QStringLiteral("["));
    if (open == 0) return QString();
    const QString code = Mid(text, open + 1, 6);
    // The last closing bracket counts, so an index inside the argument stays part of it and is
    // resolved by the nested translate call. Without a closing bracket the argument runs to the
    // end of the text.
    const int close = InStrRev(text, QStringLiteral("]"));
    const QString argument = close > open + 7 ? Mid(text, open + 8, close - open - 8) : Mid(text, open + 8);
    if (argument.isEmpty()) return QString();
    // The default "0" makes an index operand without a symbol read as " + 0", which keeps the text
    // well formed.
    const Translation t = translate(
        {QLatin1Char(':') + code, QStringLiteral("RDV"), argument, suffix, QString(), QStringLiteral("0"), QString()});
    // The flags are changed in one direction only, so one pair can collect the outcome of several
    // index texts.
    if (!t.found) found = false;
    if (t.detectorOver) over = true;
    return QStringLiteral(" + ") + t.text;
}

// Ticks of a time at the factor (the variant when numeric, 0 counting as 1; else the task's frequency).
QString ticks(const QString& time, const QString& variant, const QString& suffix) {
    double factor;
    if (IsNumeric(variant)) {
        factor = Val(variant);
        if (factor == 0) factor = 1;
    } else {
        factor = Val(core().TaskFrec(taskNumber(suffix)));
    }
    return QString::number(modeltime::ticks(timeSeconds(time), factor));
}

}  // namespace

QString numberText(const QString& text) {
    // A decimal comma becomes a point before Val reads the text, so "2,5" and "2.5" give the same
    // number.
    return NumText(Val(Replace(text, QStringLiteral(","), QStringLiteral("."))));
}

double timeSeconds(const QString& time) { return modeltime::seconds(time); }

// The translations of one build: the symbol list and the tags do not change during a build, so an operand used
// alike twice translates alike. Translations with effects of their own (edge detectors, requests of multiply
// routines) and the clear index are made every time.
Translation translateOnce(const OperandRequest& r);

Translation translate(const OperandRequest& r) {
    struct Memo {
        quint64 build = 0;
        QHash<QString, Translation> entries;
    };
    static Memo memo;
    if (r.mode == QLatin1String("LOG") || r.mode == QLatin1String("RDX") || r.code.startsWith(QLatin1String(":MCR")))
        return translateOnce(r);
    // A new build number empties the store before the lookup, because the symbols and tags behind
    // the stored texts may differ.
    if (memo.build != state().build) {
        memo.entries.clear();
        memo.build = state().build;
    }
    // The separator keeps neighbouring fields apart: without it "AB" with "C" and "A" with "BC"
    // would share one key.
    const QChar sep(1);
    // Every request field that translateOnce reads is part of the key; a further field that
    // changes the result must be added here too.
    const QString key = r.code + sep + r.mode + sep + r.argument + sep + r.suffix + sep + r.variant + sep + r.deflt +
                        sep + r.second;
    const auto it = memo.entries.constFind(key);
    if (it != memo.entries.constEnd()) return it.value();
    // This can come back into translate for an index operand and insert entries, so the iterator
    // above is not used after it.
    const Translation t = translateOnce(r);
    memo.entries.insert(key, t);
    return t;
}

// A return before the symbol is resolved leaves entry unset and the default as text. After that
// the built text replaces the default, and it stays empty when no branch below handles the class
// of the function template.
Translation translateOnce(const OperandRequest& r) {
    Translation out;
    out.text = r.deflt;
    const QStringView codeKind = QStringView(r.code).mid(1, 3);
    QStringView mode = r.mode;

    // Key.
    QString key;
    // A KTE code takes the rest of its key from the argument, or from the second operand in mode
    // SAK, without the first character: argument "#25" gives ":KTE.25".
    if (isPinKind(codeKind)) key = r.code + r.suffix;
    else if (codeKind == QLatin1String("KTE") && r.code.startsWith(QLatin1Char(':')))
        key = QStringLiteral(":KTE.") + QStringView(mode == QLatin1String("SAK") ? r.second : r.argument).mid(1);
    else key = r.code;

    // Indexes.
    bool indexesFound = true;
    bool over = false;
    const QString i1 = indexText(r.argument, r.suffix, indexesFound, over);
    const QString i2 = indexText(r.second, r.suffix, indexesFound, over);

    // Lookup through the aliases.
    const QString* value = nullptr;
    // A value that starts with "#" is a C text and ends the walk; any other value is the next key
    // to look up.
    for (int step = 0; step < kAliasSteps; ++step) {
        const QStringView k = QStringView(key).mid(1, 3);
        // Applied at each step, so an alias may also lead to these kinds: ":CIN003" is looked up
        // as ":TIN003".
        if (k == QLatin1String("CIN") || k == QLatin1String("COT")) key.replace(1, 1, QLatin1Char('T'));
        value = state().symbols.value(key);
        if (!value) return out;
        if (value->startsWith(QLatin1Char('#'))) break;
        key = *value;
        // Cleared so that running out of steps can be told from having found a C text.
        value = nullptr;
    }
    // A chain of aliases that reaches no C text has no translation.
    if (!value) return out;
    // The kind comes from the last key of the chain, not from the requested code. It is a view
    // into key, which must stay unchanged from here on.
    QStringView kind = QStringView(key).mid(1, 3);
    // An input or output is an element of the firmware's fixed buffers: beyond the library's count it has none.
    if (kind == QLatin1String("INP") || kind == QLatin1String("OUT")) {
        const QString limit =
            tagValue(kind == QLatin1String("INP") ? QStringLiteral("$CANTINP") : QStringLiteral("$CANTOUT"));
        // Elements count from 0: with a limit of 16, "#15" passes and "#16" sets the fault. The
        // translation still goes on, and a limit or element that is not numeric skips the test.
        const QString number = value->mid(1);
        if (IsNumeric(limit) && IsNumeric(number) && Val(number) >= Val(limit))
            out.fault = msg::kBeyondLibrary + key.mid(1);
    }

    // Mode and kind.
    const bool offset = r.variant.startsWith(QLatin1String("$="));
    if (mode == QLatin1String("RDV")) {
        mode = u"RDD";
        if (kind == QLatin1String("INP") && !offset) {
            const int v = r.variant.isEmpty() ? 0 : ValInt(r.variant);
            // Picks three letters by the variant: 0 gives MED, 1 gives PRM, 2 and 3 give DET.
            // Other numbers keep INP.
            if (v >= 0 && v <= 3) kind = QStringView(u"MEDPRMDETDET").mid(3 * v, 3);
        }
    } else if (kind == QLatin1String("INP")) {
        if ((mode == QLatin1String("LVS") && !offset) || mode == QLatin1String("LIM")) kind = u"MED";
        else if (mode == QLatin1String("FXK")) kind = u"DET";
    }

    // C base text; "(#TSK#)" stands for the task number.
    QString valueText = value->mid(1);
    QString c = valueText;
    // With suffix "TSK002" a value "#F(#TSK#)" leaves c as the bare "2" and valueText as "F(2)";
    // only the SYS and AGM kinds below use the second form.
    if (value->endsWith(QLatin1String("(#TSK#)"))) {
        c = QString::number(taskNumber(r.suffix));
        valueText.replace(QStringLiteral("#TSK#"), c);
    }

    const QString f = functionTemplate(mode);
    QString o;
    // Built in the same layout as a template from the tags, so the split below works for these
    // kinds too.
    if (kind == QLatin1String("SYS") || kind == QLatin1String("AGM")) o = QStringLiteral("SYS.") + valueText;
    else o = operandTemplate(kind);
    if (offset) c += QStringView(r.variant).mid(2);

    out.base = c;
    out.klass = f.left(3);
    out.kind = kind.toString();
    out.entry = true;
    out.found = indexesFound;
    out.detectorOver = over;

    // A template is three letters of class, one separator and the C name: "PRM.Name" gives "PRM"
    // and "Name".
    const QString F = Mid(f, 5);
    const QString O = Mid(o, 5);
    const QString oc = Left(o, 3);
    const QString& A = r.argument;
    const QString& V = r.variant;
    const QString& cls = out.klass;
    QString t;

    if (cls == QLatin1String("ACC")) {
        t = F + QLatin1Char('(') + c + QLatin1Char(')');
    } else if (cls == QLatin1String("FNC")) {
        QString call;
        if (oc == QLatin1String("SYS")) call = F + QLatin1Char('(') + O + QLatin1Char(')');
        else call = F + QLatin1Char('(') + O + QLatin1Char('(') + c + QStringLiteral("))");
        // A non-empty argument becomes the condition of the call.
        if (A.isEmpty()) t = call;
        else t = QStringLiteral("if(") + A + QStringLiteral(")\r\n        ") + call;
    } else if (cls == QLatin1String("ARG")) {
        t = F + QLatin1Char('(') + c + QStringLiteral(", ") + A + QLatin1Char(')');
    } else if (cls == QLatin1String("PRM")) {
        // For a C text starting with "m_manbrptr" no bracket is written between template and text,
        // though the closing one is, so one of the two must bring the opening bracket.
        if (oc == QLatin1String("SYS")) t = F + QLatin1Char('(') + O + QStringLiteral(", ") + A + QLatin1Char(')');
        else if (c.startsWith(QLatin1String("m_manbrptr")))
            t = F + QLatin1Char('(') + O + c + i2 + QStringLiteral("), ") + A + QLatin1Char(')');
        else t = F + QLatin1Char('(') + O + QLatin1Char('(') + c + i2 + QStringLiteral("), ") + A + QLatin1Char(')');
    } else if (cls == QLatin1String("CPL")) {
        QString p;
        // p is the leading parameter with its comma; it stays empty when the kind has no operand
        // template.
        if (oc == QLatin1String("SYS")) p = O + QStringLiteral(", ");
        else if (oc == QLatin1String("CTE")) p = r.second + QStringLiteral(", ");
        else if (oc == QLatin1String("KTE")) p = c + QStringLiteral(", ");
        else if (!O.isEmpty()) p = O + QLatin1Char('(') + c + i2 + QStringLiteral("), ");
        if (!V.isEmpty() && !V.startsWith(QLatin1String("$="))) {
            // In mode LVS the last digit of the variant goes into the function name, so variant
            // "13" calls F_3; in other modes the variant is the last parameter.
            if (mode == QLatin1String("LVS"))
                t = F + QLatin1Char('_') + QString::number(ValInt(V) % 10) + QLatin1Char('(') + p + A +
                    QLatin1Char(')');
            else t = F + QLatin1Char('(') + p + A + QStringLiteral(", ") + V + QLatin1Char(')');
        } else {
            t = F + QLatin1Char('(') + p + A + QLatin1Char(')');
        }
    } else if (cls == QLatin1String("OPR")) {
        if (oc == QLatin1String("CTE")) {
            // The prefix "CTE004." is seven characters long, so "CTE004.2,5" is read from "2,5".
            t = numberText(A.startsWith(QLatin1String("CTE004.")) ? Mid(A, 8) : A);
        } else if (oc == QLatin1String("CTI")) {
            t = ticks(A, V, r.suffix);
        } else if (oc == QLatin1String("VLR")) {
            t = O + QLatin1Char('(') + A + QLatin1Char(')');
        } else if (oc == QLatin1String("KTE")) {
            t = numberText(c);
        } else if (oc == QLatin1String("SYS")) {
            t = O;
        } else if (!i2.isEmpty()) {
            // An index on the second operand takes precedence over one on the argument.
            t = O + QLatin1Char('(') + c + i2 + QLatin1Char(')');
        } else if (c.startsWith(QLatin1String("m_manbrptr"))) {
            t = O + c + i1 + QLatin1Char(')');
        } else if (r.code.startsWith(QLatin1String(":MCR0"))) {
            // expandMultiply receives the index without its leading " + ".
            t = expandMultiply(c, i1.startsWith(QLatin1String(" + ")) ? i1.mid(3) : i1, out.fault);
        } else {
            t = O + QLatin1Char('(') + c + i1 + QLatin1Char(')');
        }
    } else if (cls == QLatin1String("LOG")) {
        if (oc == QLatin1String("ASC")) {
            bool detectorOver = false;
            const int n = state().detectors.allocate(A, detectorOver);
            // Set only when true, so that a flag raised by an index operand is kept.
            if (detectorOver) out.detectorOver = true;
            t = O + QLatin1Char('(') + QString::number(n) + QStringLiteral(", ") + A + QLatin1Char(')');
        } else {
            t = O + A;
        }
    } else if (cls == QLatin1String("CMP")) {
        t = O + QLatin1Char('(') + c + QStringLiteral(", ") + A + QLatin1Char(')');
    } else if (mode == QLatin1String("RDX")) {
        // With a C text "7" and a property value of 3 the result is "(4)". Results outside 0 to 15
        // leave the text empty.
        const double base = Val(c) - Val(core().Regpropval(QStringLiteral(":DVC003"), QStringLiteral("3")));
        const qint64 n = RoundEven(base);
        if (n >= 0 && n < 16) t = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    }
    out.text = t;
    return out;
}

// Writes base and klass only when the operand was resolved, so the caller's values survive
// otherwise. The fault and the flags of the translation are not passed on.
QString Resuelveoperando(const QString& code, const QString& mode, const QString& argument, QString& base,
                         QString& klass, const QString& suffix, const QString& variant, const QString& deflt,
                         const QString& second) {
    const Translation t = translate({code, mode, argument, suffix, variant, deflt, second});
    if (t.entry) {
        base = t.base;
        klass = t.klass;
    }
    return t.text;
}

}  // namespace Modulecompila
