/*
 * Takes tokens apart by fixed character positions, edits bracketed indexes and searches text for
 * tokens. The part readers do not check a token's form, so callers must know which kind they hold.
 * TokenList splits a list at ";", lets tokens be changed by position and joins them again.
 */
#include "editing/tokenlist.h"

#include "platform/basictext.h"

using namespace txt;

namespace editing {

// Mid counts from 1: in "LNK.LVL000. and" characters 5 to 10 are "LVL000" and the text from 12 is
// " and".
QString tokenReference(const QString& token) { return Mid(token, 5, 6); }
QString tokenRefKind(const QString& token) { return Mid(token, 5, 3); }
QString tokenText(const QString& token) { return Mid(token, 12); }
QString tokenFamily(const QString& token) { return Mid(token, 5, 3); }
QString tokenOperator(const QString& token) { return Mid(token, 9); }
QString valueKind(const QString& value) { return Left(value, 3); }

bool isOnOffEdge(const QString& text) {
    const QString k = Left(text, 3);
    return k == QLatin1String("ONN") || k == QLatin1String("OFF") || k == QLatin1String("ASC");
}

bool isIndexReference(const QString& text) {
    // The length test comes first because at() counts from 0 and must stay inside the text; it
    // also demands a character after the point.
    if (Len(text) < 8 || text.at(6) != QLatin1Char('.')) return false;
    for (int i = 0; i < 3; ++i)
        if (!text.at(i).isLetter() || !text.at(i + 3).isDigit()) return false;
    return true;
}

// found tells an empty placeholder "[]" (true, "") from a value with no brackets or with a
// complete reference inside them (false, "").
QString placeholderIndex(const QString& value, bool& found) {
    found = false;
    const int open = InStr(value, QStringLiteral("["));
    if (open == 0) return QString();
    const int close = InStr(value, QStringLiteral("]"), open + 1);
    if (close == 0) return QString();
    const QString content = Mid(value, open + 1, close - open - 1);
    if (isIndexReference(content)) return QString();
    found = true;
    return content;
}

QString replacePlaceholderIndex(const QString& value, const QString& replacement) {
    bool found = false;
    const QString content = placeholderIndex(value, found);
    if (!found) return value;
    const int open = InStr(value, QStringLiteral("["));
    // Left keeps the "[" and Mid resumes at the "]", so "Tabla[10]" with "KTE000.#Cero" gives
    // "Tabla[KTE000.#Cero]".
    return Left(value, open) + replacement + Mid(value, open + 1 + Len(content));
}

ConditionLink conditionLink(const QString& linkToken) {
    const QString text = Trim(Mid(linkToken, 12)).toLower();
    if (text == QLatin1String("an") || text == QLatin1String("and") || text == QLatin1String("&&"))
        return ConditionLink::And;
    if (text == QLatin1String("or") || text == QLatin1String("!!")) return ConditionLink::Or;
    return ConditionLink::None;
}

QString blockLinkToken(int n) { return QStringLiteral("XTN.EVL007.") + QString::number(n); }

bool isBlockLinkToken(const QString& token) {
    return token.startsWith(QLatin1String("XTN.EVL007.")) && Len(token) > 11;
}

bool holdsWholeToken(const QString& line, const QString& token) {
    if (token.isEmpty()) return false;
    // The leading ";" is part of the search, so a token at the very start of the line is not
    // found.
    const QString find = QLatin1Char(';') + token;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = line.indexOf(find, from);
        if (hit < 0) return false;
        const qsizetype after = hit + find.size();
        if (after >= line.size()) return true;
        const QChar c = line.at(after);
        if (c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
        // A hit that only begins a longer token is passed over, and the search goes on one
        // character later.
        from = hit + 1;
    }
}

bool holdsBlockLink(const QString& text, int n) {
    const QString find = blockLinkToken(n);
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(find, from);
        if (hit < 0) return false;
        const qsizetype after = hit + find.size();
        // A digit after the hit means another block: looking for 1 skips "XTN.EVL007.12".
        if (after >= text.size() || !text.at(after).isDigit()) return true;
        from = hit + 1;
    }
}

TokenList::TokenList(const QString& list) : m_tokens(Split(list, QStringLiteral(";"))) {}

void TokenList::set(int k, const QString& token) {
    if (has(k)) m_tokens[k] = token;
}

void TokenList::resize(int n) {
    // A negative size empties the list.
    if (n < 0) n = 0;
    while (size() < n) m_tokens << QString();
    while (size() > n) m_tokens.removeLast();
}

}  // namespace editing
