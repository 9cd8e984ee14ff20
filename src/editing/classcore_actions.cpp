// Actions of maneuvers: the action builder and the readable text of an action token list.
//
// Positions of a list: 0 behaviour (FLG), 1 target (VAR), 2 operator (FNC), 3 complement (CPL), 4 to 7 extra
// arguments (XTN, XTP, XTQ, XTR); the lines of a conditional block share the link token at position 4.
#include "store/classcore.h"

#include <initializer_list>

#include "editing/actiontext.h"
#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

// Rebuilds the token list of a maneuver's action after one choice. Armaaccion takes the old list,
// the place to write and the chosen value, and returns the new list. Target, operator, complement
// and extra arguments must fit together, so its branches also reset neighbouring tokens, usually
// before writing the chosen one. Changes that reach past this action, such as the closing line of
// a new block, are passed back to the caller as text in request. freeBlockLink searches the core
// file for the number that ties a block's lines together.
const QString kNoVar = QStringLiteral("XTN.NOV000.No_Var");
// The complement branch recognises this slot by its kind "OPC" and keeps it while the complement
// is not an action.
const QString kOptionSlot = QStringLiteral("XTN.OPC000.__");
// Ends with ";" so that the link token appended to it lands at position 4, where the opening line
// holds the same link.
const QString kClosingLine = QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;");

bool oneOf(const QString& s, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (s == QLatin1String(item)) return true;
    return false;
}

// An operator token of family EVL, and a value of family EVL.
bool isEvlToken(const QString& token) { return Mid(token, 4, 5) == QLatin1String(".EVL."); }
bool isEvlValue(const QString& value) { return value.startsWith(QLatin1String("EVL.")); }

bool isCompound(const QString& value) {
    return oneOf(value, {"LET.+=", "LET.-=", "LET.^=", "LET.or=", "LET.an=", "LET.xr=", "ASG.+=", "ASG.-=", "ASG.*=",
                         "ASG./=", "ASG.^=", "ASG.or=", "ASG.an=", "ASG.xr=", "ASG.>>=", "ASG.<<="});
}

// The closing "EVL.}" and "EVL.}else{" are left out, as they belong to a block that already has
// its link.
bool isBlockOpener(const QString& value) {
    return oneOf(value, {"EVL.>", "EVL.<", "EVL.>=", "EVL.<=", "EVL.==", "EVL.!=", "EVL.an", "EVL.++", "EVL.--"});
}

// The same text with another family in characters 1 to 3 (a value) or 5 to 7 (a token).
QString withValueFamily(const QString& value, const QString& family) { return family + Mid(value, 4); }
// For example "FNC.LET.=" with family "ASG" becomes "FNC.ASG.=".
QString withTokenFamily(const QString& token, const QString& family) { return Left(token, 4) + family + Mid(token, 8); }

// The index edit: with a "~" format the value becomes the index inside the token's brackets; a value that is
// itself an array element leaves the token's content as it was.
QString withIndex(const QString& token, const QString& value, bool index) {
    if (!index) return value;
    const int open = InStr(token, QStringLiteral("["));
    const int close = open > 0 ? InStr(token, QStringLiteral("]"), open + 1) : 0;
    // Without a pair of brackets there is no index to edit, so the value replaces the whole
    // content.
    if (open == 0 || close <= open) return value;
    // Keeps brackets from being nested inside brackets.
    if (value.contains(QLatin1Char('['))) return Mid(token, 5);
    // The result carries no family prefix; the caller adds it. With "[" at 15, characters 5 to 15
    // are kept, then come the value and the text from "]" on.
    return Mid(token, 5, open - 4) + value + Mid(token, close);
}

// The fields of a function record, or a substitute whose arguments read "No_Var".
struct FunctionRecord {
    QStringList fields;
    int count = 0;  // the argument count, the value's last character
    QString at(int n) const { return field(fields, n); }
};

// The extra-argument slot of a function with n arguments: one position holding up to four tokens.
QString argumentSlot(const FunctionRecord& f) {
    // Fields 12 and 13 hold the defaults for target and complement, so the extra ones start at 14.
    // A count of 3 gives two tokens, XTN from field 14 and XTP from field 15.
    if (f.count <= 1) return kNoVar;
    QString slot = QStringLiteral("XTN.") + f.at(14);
    if (f.count >= 3) slot += QStringLiteral(";XTP.") + f.at(15);
    if (f.count >= 4) slot += QStringLiteral(";XTQ.") + f.at(16);
    if (f.count >= 5) slot += QStringLiteral(";XTR.") + f.at(17);
    return slot;
}

}  // namespace

// Returns the lowest link from 0 to 99 that the core file does not hold, or -1 when all 100 are
// taken; callers must test for -1 before making a token of it.
int Classcore::freeBlockLink() const {
    for (int n = 0; n <= 99; ++n)
        if (!holdsBlockLink(m_corefile, n)) return n;
    return -1;
}

// The format holds the family in characters 1 to 3, "~" in character 7 for an index edit, and the
// position in characters 8 and 9. The request is written only when other lines are concerned or no
// link is free, and otherwise stays as it was passed in.
QString Classcore::Armaaccion(const QString& list, const QString& format, const QString& value, const QString& mode,
                              QString& request) {
    const QString code = Left(format, 3);
    const bool index = Mid(format, 7, 1) == QLatin1String("~");
    const int p = ValInt(Mid(format, 8, 2));
    QString v = value;
    if (!v.startsWith(QLatin1String("CTE004"))) {
        // An empty or short placeholder, or an array's length, between the brackets becomes an index.
        bool found = false;
        placeholderIndex(v, found);
        if (found) {
            const QString replacement = v.startsWith(QLatin1String("MCR0"))
                                            ? Regpropval(QLatin1Char(':') + Left(v, 6), QStringLiteral("1"))
                                            : QStringLiteral("KTE000.#Cero");
            v = replacePlaceholderIndex(v, replacement);
        }
    }
    TokenList t(list);
    // A position outside the list, like an unknown family below, returns the list untouched.
    if (p > t.last() || p < 0) return list;
    if (!oneOf(code, {"FLG", "VAR", "VRF", "FNC", "CPL", "XTN", "XTP", "XTQ", "XTR"})) return list;

    const auto functionRecord = [&](const QString& fn) {
        FunctionRecord f;
        f.fields = Split(Regpropval(QLatin1Char(':') + Left(fn, 6), QStringLiteral("ALL")), QStringLiteral("|"));
        // Fields up to 17 are read later, so a short or missing record is replaced by 19 filled
        // fields. From "FUN001.Suma_2" the name becomes "Suma" and the count "2".
        if (f.fields.size() < 19) {
            const QString name = Mid(fn, 8);
            f.fields = QStringList();
            for (int i = 0; i < 19; ++i) f.fields << QString();
            f.fields[0] = Left(name, Len(name) - 2);
            f.fields[3] = Right(fn, 1);
            f.fields[5] = QStringLiteral("xxx");
            for (int i = 6; i <= 11; ++i) f.fields[i] = QStringLiteral("V:0");
            for (int i = 12; i <= 17; ++i) f.fields[i] = QStringLiteral("NOV000.No_Var");
        }
        const QString last = Right(fn, 1);
        // A value that does not end in a digit counts 0 arguments, which gives the "No_Var" slot.
        f.count = !last.isEmpty() && last.at(0).isDigit() ? last.at(0).digitValue() : 0;
        return f;
    };

    if (code == QLatin1String("FLG")) {
        t.set(p, QStringLiteral("FLG.") + v);
    } else if (code == QLatin1String("VAR")) {
        const QString kind = valueKind(v);
        if (kind == QLatin1String("MSG")) {
            t.set(p + 1, QStringLiteral("FNC.MSG"));
            t.set(p + 2, QStringLiteral("CPL.NOV000.No_Var"));
        } else if (kind == QLatin1String("VIS")) {
            t.set(p + 1, QStringLiteral("FNC.VIS.="));
            // Only an action complement is reset here; any other is kept for the display item.
            if (t.at(p + 2).startsWith(QLatin1String("CPL.SON"))) t.set(p + 2, QStringLiteral("CPL.NOV000.No_Var"));
        } else if (kind == QLatin1String("FUN")) {
            // A function call replaces the action; its default first argument becomes the target.
            if (isEvlToken(t.at(p + 1))) request = QStringLiteral("DEL_MNB:") + t.at(p + 3);
            const FunctionRecord f = functionRecord(v);
            // With the target at 1 this leaves positions 0 to 4, so extra arguments of the former
            // action do not trail behind the new slot.
            if (t.has(p + 4)) t.resize(p + 4);
            t.set(p + 2, QStringLiteral("CPL.") + f.at(13));
            t.set(p + 3, argumentSlot(f));
            // "FUN001.Suma_2" gives "FNC.ASG.=!Suma_2 (", whose last three characters are where
            // the readable text finds the argument count. The name is taken from v, so this must
            // come before v is replaced by the default target.
            t.set(p + 1, QStringLiteral("FNC.ASG.=!") + Mid(v, 8) + QStringLiteral(" ("));
            v = f.at(12);
        } else {
            // A message or call operator does not fit an ordinary target, so the action falls back
            // to a plain "= $ON".
            if (t.at(p + 1) == QLatin1String("FNC.MSG") || t.at(p + 1).startsWith(QLatin1String("FNC.ASG.=!"))) {
                t.set(p + 1, QStringLiteral("FNC.LET.="));
                t.set(p + 2, QStringLiteral("CPL.SON000.$ON"));
                t.set(p + 3, kNoVar);
            }
            if (t.at(p + 2).startsWith(QLatin1String("CPL.NOV")) || t.at(p + 2).startsWith(QLatin1String("CPL.NAC"))) {
                t.set(p + 2, QStringLiteral("CPL.SON000.$ON"));
                // A closing or else line keeps its link, also a link that lost its number.
                if (!(t.at(p + 1).startsWith(QLatin1String("FNC.EVL.}")) &&
                      t.at(p + 3).startsWith(QLatin1String("XTN.EVL007."))))
                    t.set(p + 3, kNoVar);
            }
        }
        t.set(p, QStringLiteral("VAR.") + withIndex(t.at(p), v, index));
    } else if (code == QLatin1String("VRF")) {
        // Writes the target like "VAR" but leaves operator and complement alone.
        t.set(p, QStringLiteral("VAR.") + withIndex(t.at(p), v, index));
    } else if (code == QLatin1String("FNC")) {
        // These complement kinds need the ASG family. Converting before the comparison below means
        // that picking the operator already in place resets nothing.
        if (oneOf(tokenRefKind(t.at(p + 1)), {"TIN", "TOT", "CTE", "AMB"}) && !v.startsWith(QLatin1String("FUN")) &&
            !isEvlValue(v))
            v = withValueFamily(v, QStringLiteral("ASG"));
        if (v != Mid(t.at(p), 5)) {
            // Read before the branches overwrite it: on a block line this token is the link that
            // the removal request has to name.
            const QString before = t.at(p + 2);
            if (isEvlToken(t.at(p)) && !isEvlValue(v)) request = QStringLiteral("DEL_MNB:") + before;
            if (v == QLatin1String("LET.=(") || v == QLatin1String("ASG.=(")) {
                // With the operator at 2 the tokens fill positions 2 to 7, and the defaults read
                // "target = (No_Var == 0)? 1 : 0".
                t.resize(8);
                v = withValueFamily(v, QStringLiteral("ASG"));
                t.set(p + 1, QStringLiteral("CPL.NOV000.No_Var"));
                t.set(p + 2, QStringLiteral("XTN.CPR001.=="));
                t.set(p + 3, QStringLiteral("XTP.CTE002.0"));
                t.set(p + 4, QStringLiteral("XTQ.CTE002.1"));
                t.set(p + 5, QStringLiteral("XTR.CTE002.0"));
            } else if (isCompound(v)) {
                v = withValueFamily(v, QStringLiteral("ASG"));
                t.set(p + 2, kNoVar);
                // A compound operator needs an operand, so "$ON" gives way to the constant "#Uno".
                if (tokenRefKind(t.at(p + 1)) == QLatin1String("SON")) t.set(p + 1, QStringLiteral("CPL.KTE001.#Uno"));
            } else if (isBlockOpener(v)) {
                // Going from one opener to another keeps the link and asks for no second closing
                // line.
                if (!isEvlToken(t.at(p))) {
                    const int n = freeBlockLink();
                    if (n < 0) {
                        // Every link is taken: the operator is refused rather than sharing a link.
                        request = QStringLiteral("FULL_MNB:");
                        // Returns the original list, so none of the changes made so far take
                        // effect.
                        return list;
                    }
                    t.set(p + 2, blockLinkToken(n));
                    // The opener and its closing line get the same link, which is how the two are
                    // matched.
                    request = QStringLiteral("ADD_MNB:") + kClosingLine + blockLinkToken(n);
                    const bool down = v == QLatin1String("EVL.--");
                    if (t.at(p + 1).startsWith(QLatin1String("CPL.SON")))
                        t.set(p + 1, down ? QStringLiteral("CPL.CTE002.1") : QStringLiteral("CPL.CTE002.0"));
                    if ((down || v == QLatin1String("EVL.++")) && !t.has(p + 4)) {
                        // Loops also need a limit at position 5 and a step at 6. Over a former
                        // "$ON" the defaults read "= 0; < 1; + 1" upwards and "= 1; > 0; - 1"
                        // downwards.
                        t.resize(p + 5);
                        t.set(p + 4, QStringLiteral("XTQ.CTE002.1"));
                        t.set(p + 3, down ? QStringLiteral("XTP.CTE002.0") : QStringLiteral("XTP.CTE002.1"));
                    }
                }
            } else if (v.startsWith(QLatin1String("FUN"))) {
                // Chosen as an operator, the function keeps the present target, so its default
                // first argument in field 12 is not used.
                const FunctionRecord f = functionRecord(v);
                if (t.has(p + 3)) t.resize(p + 3);
                t.set(p + 2, argumentSlot(f));
                t.set(p + 1, QStringLiteral("CPL.") + f.at(13));
                v = QStringLiteral("ASG.=!") + Mid(v, 8) + QStringLiteral(" (");
            } else {
                // Going from "+=" to "=" opens the option slot; going from "LET.=" to "ASG.=" does
                // not, because the operator itself is unchanged.
                const bool toAssignment = Mid(v, 5) == QLatin1String("=") &&
                                          tokenOperator(t.at(p)) != QLatin1String("=");
                t.set(p + 2, toAssignment ? kOptionSlot : kNoVar);
            }
        }
        // A closing or else line never becomes an opener; any other operator replaces the token.
        if (!(t.at(p).startsWith(QLatin1String("FNC.EVL.}")) && isEvlValue(v))) t.set(p, QStringLiteral("FNC.") + v);
    } else if (code == QLatin1String("CPL")) {
        // The caller's mode is the default family; the kinds tested below override it with ASG.
        QString family = mode;
        const QString kind = valueKind(v);
        const QString op = t.at(p - 1);
        if (oneOf(kind, {"TIN", "TOT", "CTE", "SYS", "AMB"})) family = QStringLiteral("ASG");
        else if (oneOf(kind, {"PLS", "CLK"}) && Mid(op, 8, 3) == QLatin1String(".=(")) family = QStringLiteral("ASG");
        // Block, message and display operators keep their family, and so do library calls.
        if (!family.isEmpty() && oneOf(tokenFamily(op), {"ASG", "LET"}) && Mid(op, 8, 3) != QLatin1String(".=!"))
            t.set(p - 1, withTokenFamily(op, family));
        v = withIndex(t.at(p), v, index);
        const QString operation = tokenOperator(t.at(p - 1));
        const bool action = valueKind(v) == QLatin1String("SON");
        // The slot after the complement follows it: an action clears the slot, any other
        // complement under a plain "=" opens it for an option, and an option already there
        // survives.
        if (tokenRefKind(t.at(p + 1)) != QLatin1String("OPC")) {
            // Block links, comparison operands and call arguments also stand at p + 1, so these
            // operators are excluded to keep them from being overwritten.
            if ((action || operation != QLatin1String("=")) && !isEvlToken(t.at(p - 1)) &&
                !operation.startsWith(QLatin1String("=(")) && !operation.startsWith(QLatin1String("=!")))
                t.set(p + 1, kNoVar);
            if (!action && operation == QLatin1String("=")) t.set(p + 1, kOptionSlot);
        } else if (action) {
            t.set(p + 1, kNoVar);
        }
        t.set(p, QStringLiteral("CPL.") + v);
    } else {
        QString family = mode;
        if (oneOf(valueKind(v), {"TIN", "TOT", "OPC", "SYS"})) family = QStringLiteral("ASG");
        // For XTN at position 4, p - 2 is the operator; for the later families it would be another
        // token.
        if (code == QLatin1String("XTN") && !family.isEmpty() && oneOf(tokenFamily(t.at(p - 2)), {"ASG", "LET"}))
            t.set(p - 2, withTokenFamily(t.at(p - 2), family));
        if (valueKind(v) == QLatin1String("OPC")) {
            if (!t.has(p + 1)) t.resize(p + 2);
            // Only the first option chosen over "__" resets the operand; changing one option for
            // another keeps it.
            if (tokenText(t.at(p)) == QLatin1String("__")) t.set(p + 1, QStringLiteral("XTP.NOV000.No_Var"));
        }
        t.set(p, code + QLatin1Char('.') + withIndex(t.at(p), v, index));
    }
    return t.join();
}

QString Classcore::Presentaaccion(const QString& pstrExpresion, const QString& pstrFormato) {
    return actiontext::readable(pstrExpresion);
}
