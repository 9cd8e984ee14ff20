/*
 * Edits the arguments of a library function call kept as one property text, a ";" list of tokens.
 * Loading reads the call and the function's definition, picks a row kind for each argument from
 * its descriptor, and records in m_shown what each row displays. Applying reads the call again,
 * turns each changed row back into a token and saves the whole list at once. loadArgument(),
 * answer() and newToken() have to agree on the row kind and on the fixed character positions
 * inside a token, so a change in one needs the same change in the others.
 */
#include "propsheets/sheet_function.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

// The highest field read is 18, in load(). With six arguments the descriptors take fields 4 to 9
// and the captions 10 to 15.
constexpr int kDefinitionFields = 19;
constexpr int kArguments = 6;
constexpr int kDescriptor = 4;  // field of argument 0's descriptor
constexpr int kCaption = 10;    // field of argument 0's caption
// Starts with "|" like the other results of listText(), whose callers drop the first character or
// skip item 0.
const QString kOperatorList = QStringLiteral("|'>'|'>='|'<'|'<='|'=='|'!='");
// Maps the operator a row shows to the reference its token stores. The texts must match those of
// kOperatorList, or newToken() would leave the token unchanged.
const std::array<std::pair<const char*, const char*>, 6> kOperators{{{"SYB001", "'>'"},
                                                                     {"SYB002", "'>='"},
                                                                     {"SYB003", "'<'"},
                                                                     {"SYB004", "'<='"},
                                                                     {"SYB005", "'=='"},
                                                                     {"SYB006", "'!='"}}};

enum class Form { Number, Operator, List };

// Anything not recognized, an empty descriptor included, counts as a list.
Form formOf(const QString& descriptor) {
    if (descriptor.startsWith(QLatin1String("CTE002"))) return Form::Number;
    if (descriptor.startsWith(QLatin1String(":SYB"))) return Form::Operator;
    return Form::List;
}

// A whole number from a text up to its first "]" (the whole text when it has none).
std::optional<int> indexUpToBracket(const QString& text) {
    // "3]" gives 3 and "12" gives 12; "-1]", "x]" and a lone "]" give no index, so the caller can
    // keep the old token.
    const int close = InStr(text, QStringLiteral("]"));
    const QString digits = Trim(close > 0 ? Left(text, close - 1) : text);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

// The number at the start of a text, written in decimal.
QString leadingNumber(const QString& text) { return NumText(Val(text)); }

// An argument not given yet: its reference "NOV000", or a token too short to have one.
bool unset(const QString& token) { return Len(token) < 10 || Mid(token, 5, 6) == QLatin1String("NOV000"); }

// The name a token's text holds, without its "$" or "#" mark and as a list shows it, without blanks at its ends;
// "" for an argument not given yet.
QString ownName(const QString& token) { return unset(token) ? QString() : Trim(Mid(token, 13)); }

// The items of a "|"-list text without the empty ones.
QString withoutEmptyItems(const QString& list) {
    QStringList items = list.split(QLatin1Char('|'));
    items.removeAll(QString());
    return items.join(QLatin1Char('|'));
}

}  // namespace

// Skips the first ten characters and the last one: in a token of 17 characters, the name is
// characters 11 to 16.
QString functionName(const QString& operatorToken) {
    if (Len(operatorToken) <= 11) return {};
    return Trim(Mid(operatorToken, 11, Len(operatorToken) - 11));
}

bool isArgumentToken(const QString& token) { return Len(token) >= 6 && Mid(token, 5, 6) != QLatin1String("NOV000"); }

// The count is a single digit after "_" at the end of the name: "MOVE_3" gives 3. -1 means the
// name states no count, which differs from a stated 0.
int argumentCount(const QString& operatorToken) {
    const QString name = functionName(operatorToken);
    const int n = Len(name);
    if (n < 3 || Mid(name, n - 1, 1) != QLatin1String("_") || !name.at(n - 1).isDigit()) return -1;
    return name.at(n - 1).digitValue();
}

// Pairs each token index with its argument number, skipping index 2, which is the operator. A
// stated count of 3 gives (1,0), (3,1), (4,2), so arguments not given yet get a pair too. Without
// a count, just the tokens already set are numbered in order: with 1 and 4 set and 3 "NOV000", the
// result is (1,0), (4,1).
std::vector<std::pair<int, int>> argumentTokens(const QStringList& tokens) {
    std::vector<std::pair<int, int>> out;
    const int count = tokens.size() > 2 ? argumentCount(tokens.at(2)) : -1;
    if (count >= 0) {
        // Argument k stands at its place in the call: the target, then the complement and the extensions.
        for (int k = 0; k < qMin(count, kArguments); ++k) {
            const int l = k == 0 ? 1 : k + 2;
            if (l < tokens.size()) out.emplace_back(l, k);
        }
        return out;
    }
    int k = 0;
    for (int l = 1; l <= 7 && l < tokens.size(); ++l) {
        if (l == 2 || !isArgumentToken(tokens.at(l))) continue;
        if (k < kArguments) out.emplace_back(l, k);
        ++k;
    }
    return out;
}

void FunctionSheet::Opcionesfuncion(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) apply();
}

FunctionSheet::Call FunctionSheet::readCall(bool loading) const {
    Call call;
    // The extra separators give a short call enough empty tokens for its missing arguments to be
    // shown. They are left out when applying, so that they do not end up in the saved text.
    QString list = core().Regpropval(m_reference, QStringLiteral("1"));
    if (loading) list += QStringLiteral(";;;;;;;;");
    call.tokens = list.split(QLatin1Char(';'));
    const QString name = call.tokens.size() > 2 ? functionName(call.tokens.at(2)) : QString();
    if (!name.isEmpty())
        call.definition = core()
                              .LeeLibprop(QStringLiteral(":") + name, QStringLiteral("FNH"), QStringLiteral("ALL"))
                              .split(QLatin1Char('|'));
    while (call.definition.size() < kDefinitionFields) call.definition << QString();
    return call;
}

QString FunctionSheet::lookup(const QString& name, const QString& mode) const {
    // Searches within the task first and without a limit second, so a name of the task wins over
    // the same name elsewhere. A key shorter than six characters counts as not found.
    for (const QString& limit : {QStringLiteral(";") + taskKey(), QString()}) {
        int position = 0;
        int start = 0;
        const QString key = core().GetRefName(name, position, start, 0, mode, limit);
        if (Len(key) >= 6) return key;
    }
    return {};
}

QString FunctionSheet::listText(const QString& descriptor) const {
    if (formOf(descriptor) == Form::Operator) return kOperatorList;
    const QStringList parts = descriptor.split(QLatin1Char('/'));
    QString list;
    // A number's descriptor has its kind and three bound fields in parts 0 to 3, so its sources
    // start at part 4; a list's sources start at part 0. "CTE002/0/100/1/&ON;OFF" gives "|ON|OFF".
    for (int i = formOf(descriptor) == Form::Number ? 4 : 0; i < parts.size(); ++i) {
        const QString& source = parts.at(i);
        if (source.startsWith(QLatin1Char('&'))) {
            list += QLatin1Char('|') + Replace(Mid(source, 2), QStringLiteral(";"), QStringLiteral("|"));
            continue;
        }
        const QStringList items = source.split(QLatin1Char(','));
        const QString listed = withoutEmptyItems(
            core().Listavariables(Replace(items.value(0), QStringLiteral("###"), taskKey()), items.value(1), 0, 0,
                                  items.value(4), items.value(5), QString(), QString(), QString(), taskKey()));
        // A source that lists nothing, or a record without a name (a display format left blank), adds no empty
        // choice.
        if (!listed.isEmpty()) list += QLatin1Char('|') + listed;
    }
    return list;
}

void FunctionSheet::load(const QString& reference) {
    // Kept for apply(), which reads and saves the call under the same reference.
    m_reference = reference;
    const Call call = readCall(true);
    const QStringList& d = call.definition;
    start(QStringLiteral("Configuración de la función:   ") + d.at(1) + QStringLiteral(" ( )"));
    // A number the library's bounds do not allow is refused, never replaced by a bound.
    m_p.refuseNumbersBeyondBounds();
    const QString crlf = QStringLiteral("\r\n");
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Configuración|120|400"));
    // The library text writes its line breaks as a backslash and an "n", which are turned into
    // real ones here.
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("9|") + d.at(16) + crlf + crlf + d.at(17) + crlf + crlf +
            Replace(d.at(18), QStringLiteral("\\n"), crlf));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("50"));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("50|10"));
    for (const auto& [l, k] : argumentTokens(call.tokens)) loadArgument(call.tokens.at(l), k, call);
    // Must follow the loop that adds the rows, because answer() reads them back. Clearing drops
    // the entries of a call shown earlier.
    m_shown.clear();
    for (const auto& [l, k] : argumentTokens(call.tokens)) m_shown[k] = answer(call.tokens.at(l), k, call);
}

void FunctionSheet::loadArgument(const QString& t, int k, const Call& call) {
    const QString descriptor = call.definition.at(kDescriptor + k);
    const QString alias = QStringLiteral("opcfun") + QString::number(k);
    const QString label = QStringLiteral("ARG%1=").arg(k + 1) + call.definition.at(kCaption + k);
    const QString text = Mid(t, 12);
    const QStringList a = descriptor.split(QLatin1Char('/'));
    const QString list = listText(descriptor);
    const QString items = Replace(Mid(list, 2), QStringLiteral("|"), QStringLiteral(";"));
    // The name in a token starts at character 13, so a bracket counts as an array index only
    // beyond it. For "abc.VAR007.$tab[CTE004.5]" the bracket is at 16: characters 13 to 16 give
    // "tab[", the number is read from 24, past "CTE004.", and the element shows as "tab[5]".
    const int bracket = InStr(t, QStringLiteral("["));
    const bool found = !unset(t) && InStr(list, ownName(t)) > 0;
    // An element of an array shown as its name and index.
    const QString element =
        bracket > 13 ? Mid(t, 13, bracket - 12) + leadingNumber(Mid(t, bracket + 8)) + QStringLiteral("]") : QString();
    const QString bounds = QLatin1Char('|') + a.value(1) + QLatin1Char('|') + a.value(2) + QLatin1Char('|') +
                           a.value(3);

    if (formOf(descriptor) == Form::Number) {
        // Without all three bound fields the argument gets no row.
        if (a.size() < 4) return;
        // This token keeps its number from character 26 up to the closing "]"; newToken() puts the
        // new one back at the same place.
        if (text.startsWith(QLatin1String("VISPOS"))) {
            add(QStringLiteral("VAL"), alias,
                label + QStringLiteral("|70|100") + bounds + QLatin1Char('|') + leadingNumber(Mid(t, 26)));
        } else if (a.size() == 4) {
            add(QStringLiteral("VAL"), alias,
                label + QStringLiteral("|70|100") + bounds + QLatin1Char('|') + (unset(t) ? QString() : text));
        } else if (Mid(t, 5, 3) == QLatin1String("CTE")) {
            add(QStringLiteral("MIX"), alias,
                label + QStringLiteral("|48|100") + bounds + QLatin1Char('|') + text + QStringLiteral("|$=|") + items);
        } else {
            // A value the list does not hold shows its own name, an argument not given yet nothing.
            add(QStringLiteral("MIX"), alias,
                label + QStringLiteral("|48|100") + bounds + QStringLiteral("||$=") + ownName(t) + QLatin1Char('|') +
                    items);
            // The row was added with the raw "tab[CTE004.5]"; this replaces it with the readable
            // element.
            if (bracket > 13) assign(QStringLiteral("MIX"), alias, QStringLiteral("TEXT:") + element);
            // An empty choice would show the list's first item.
            else if (unset(t)) assign(QStringLiteral("MIX"), alias, QStringLiteral("TEXT:"));
        }
        return;
    }

    if (Len(list) <= 2) return;
    const bool operators = formOf(descriptor) == Form::Operator;
    // The operators are a fixed list; a list of names also takes a name typed in (an array element with its index).
    const QString choice = operators ? QStringLiteral("50")
                                     : QStringLiteral("$=") + Item(items, 0, QStringLiteral(";"));
    const QString split = descriptor.startsWith(QLatin1String(":MSG")) ? QStringLiteral("35") : QStringLiteral("52");
    add(QStringLiteral("CMB"), alias,
        label + QLatin1Char('|') + split + QStringLiteral("|100|") + choice + QLatin1Char('|') + items);
    // The order of the tests matters. An operator such as "abc.SYB001.'>'" has no mark before its
    // text, so ownName(), which starts at 13, gives ">'": enough to be found in the list, but the
    // row needs the full text from 12. An operator not found falls back to the first one, item 1,
    // since item 0 is the empty text before the leading "|".
    QString value;
    if (text.startsWith(QLatin1String("VISMOD")))
        value = Trim(
            core().Regpropval(QStringLiteral(":MDV") + Modulegral::Rellenatres(QString::number(ValInt(Mid(t, 19)))),
                              QStringLiteral("0")));
    else if (bracket > 13) value = element;
    else if (!found && operators) value = Item(list, 1, QStringLiteral("|"));
    else if (!found) value = ownName(t);
    else if (Mid(t, 4, 4) == QLatin1String(".SYB")) value = text;
    else value = ownName(t);
    assign(QStringLiteral("CMB"), alias, value);
}

// Goes through the same sources as listText(), but asks for keys along with names. Fixed "&" lists
// have no records and are skipped, as are sources whose second item is not "tx". The comparison
// ignores blanks at the ends while the result keeps them, and the first match wins when names
// repeat.
std::optional<FunctionSheet::Listed> FunctionSheet::listedRecord(const QString& name, const QString& descriptor) const {
    if (formOf(descriptor) == Form::Operator) return std::nullopt;
    const QStringList parts = descriptor.split(QLatin1Char('/'));
    for (int i = formOf(descriptor) == Form::Number ? 4 : 0; i < parts.size(); ++i) {
        const QStringList items = parts.at(i).split(QLatin1Char(','));
        if (parts.at(i).startsWith(QLatin1Char('&')) || items.value(1) != QLatin1String("tx")) continue;
        // Each record of the source as "key=#name", the name as stored.
        const QString records = core().Listavariables(Replace(items.value(0), QStringLiteral("###"), taskKey()),
                                                      QStringLiteral("i"), 0, 0, QString(), items.value(5), QString(),
                                                      QString(), QString(), taskKey());
        for (const QString& record : records.split(QLatin1Char('|'))) {
            const qsizetype mark = record.indexOf(QLatin1String("=#"));
            // A record without a key before "=#" is passed over.
            if (mark > 0 && Trim(record.mid(mark + 2)) == name) return Listed{record.left(mark), record.mid(mark + 2)};
        }
    }
    return std::nullopt;
}

// Turns the text of a row back into a token and returns the old token when the index is not valid
// or no key is found, so an unknown name never replaces a working reference.
QString FunctionSheet::referenceRule(const QString& t, const QString& value, const QString& descriptor) const {
    QString v = value;
    QString key;
    const int bracket = InStr(v, QStringLiteral("["));
    if (bracket >= 2) {
        QString index;
        // A descriptor ending like "[001]" fixes the index, here 1, and whatever index was typed
        // is ignored.
        if (Mid(descriptor, Len(descriptor) - 4, 1) == QLatin1String("[")) {
            index = leadingNumber(Right(descriptor, 4));
        } else {
            const std::optional<int> n = indexUpToBracket(Mid(v, bracket + 1));
            if (!n) return t;
            index = QString::number(*n);
        }
        const QString name = Left(v, bracket - 1);
        // "tab[5]" becomes "tab[CTE004.5]", the form loadArgument() takes apart.
        v = Left(v, bracket) + QStringLiteral("CTE004.") + index + QStringLiteral("]");
        // Tries the name with its bracket first, then the bare name.
        key = lookup(name + QStringLiteral("["), QStringLiteral("INIVAR"));
        if (key.isEmpty()) key = lookup(name, QString());
    } else if (const std::optional<Listed> listed = listedRecord(v, descriptor)) {
        // A choice of the lists names the record the lists show; the token holds its name as stored.
        key = listed->key;
        v = listed->name;
    } else {
        key = lookup(v, QString());
    }
    if (key.isEmpty()) return t;
    // A name is stored after ".$", whatever stood there before; a numeric text keeps the two
    // characters the token had.
    const QString separator = Mid(t, 11, 2) != QLatin1String(".$") && !IsNumeric(v) ? QStringLiteral(".$")
                                                                                    : Mid(t, 11, 2);
    // With the token "abc.CTE002.45", the key ":VAR007" and the value "speed", the result is
    // "abc.VAR007.$speed": the first four characters stay and the key loses its leading ":".
    return Left(t, 4) + Mid(key, 2, 6) + separator + v;
}

// Has to choose the same row kind as loadArgument() did for this token, or it would read a row
// that was never added.
QString FunctionSheet::answer(const QString& t, int k, const Call& call) {
    const QString descriptor = call.definition.at(kDescriptor + k);
    const QString alias = QStringLiteral("opcfun") + QString::number(k);
    const Form form = formOf(descriptor);
    const int parts = static_cast<int>(descriptor.split(QLatin1Char('/')).size());
    if (form == Form::Number && !Mid(t, 12).startsWith(QLatin1String("VISPOS")) && parts >= 5)
        return read(QStringLiteral("MIX"), alias, QStringLiteral("SELECT"));
    if (form == Form::Number) return read(QStringLiteral("VAL"), alias);
    return read(QStringLiteral("CMB"), alias, QStringLiteral("TEXT"));
}

// False means the text was refused and the save must stop. A value that matches nothing returns
// true with the old token, since result starts as t.
bool FunctionSheet::newToken(const QString& t, int k, const Call& call, QString& result) {
    result = t;
    const QString descriptor = call.definition.at(kDescriptor + k);
    const QString text = Mid(t, 12);
    const Form form = formOf(descriptor);
    const int parts = static_cast<int>(descriptor.split(QLatin1Char('/')).size());
    const QString v = answer(t, k, call);
    // A row left as it was shown keeps its token: what the lists cannot name (a table, a constant, a void value)
    // stays as the menus set it.
    if (v.isEmpty() || v == m_shown.value(k)) return true;
    // The call is saved as a ";" list, so a ";" inside a value would shift the tokens after it.
    if (!m_p.checkFieldText(call.definition.at(kCaption + k), v, QStringLiteral(";"))) return false;

    if (form == Form::Number) {
        if (text.startsWith(QLatin1String("VISPOS"))) result = Left(t, 25) + v + QStringLiteral("]");
        else if (parts < 5 || IsNumeric(v)) result = Left(t, 4) + QStringLiteral("CTE002.") + v;
        else result = referenceRule(t, v, descriptor);
    } else if (text.startsWith(QLatin1String("VISMOD"))) {
        // The display mode whose name is exactly the one chosen.
        int position = 0;
        int start = 0;
        const QString key = core().GetRefName(v, position, start, 0, QString(), QStringLiteral("MDV"));
        // The mode number follows the four-character prefix of the key: ":MDV007" gives 7, written
        // from character 19 and closed with "]".
        if (Len(key) >= 6) result = Left(t, 18) + leadingNumber(Mid(key, 5)) + QStringLiteral("]");
    } else if (form == Form::Operator) {
        for (const auto& [reference, op] : kOperators)
            if (v == QLatin1String(op)) result = Left(t, 4) + QLatin1String(reference) + QLatin1Char('.') + v;
    } else {
        result = referenceRule(t, v, descriptor);
    }
    return true;
}

void FunctionSheet::apply() {
    Call call = readCall(false);
    // Without an operator token there is no function to configure.
    if (call.tokens.size() < 3) return;
    // Worked out once, before any token changes, so the argument numbers stay those of the rows on
    // the sheet.
    const std::vector<std::pair<int, int>> arguments = argumentTokens(call.tokens);
    for (const auto& [l, k] : arguments) {
        QString token;
        // One refused row leaves before Regpropsave(), so either the whole call is stored or none
        // of it.
        if (!newToken(call.tokens.at(l), k, call, token)) return;
        call.tokens[l] = token;
    }
    core().Regpropsave(m_reference, QStringLiteral("|") + call.tokens.join(QLatin1Char(';')) + QStringLiteral("|"));
    // What the rows show now is what the maneuver holds.
    for (const auto& [l, k] : arguments) m_shown[k] = answer(call.tokens.at(l), k, call);
}

}  // namespace sheet
