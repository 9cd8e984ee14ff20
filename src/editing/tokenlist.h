#pragma once
// Token lists of conditions and actions: tokens joined by ";", each a kind (characters 1 to 3), ".", a
// reference of three letters and three digits (characters 5 to 10), "." and a text (from character 12); an
// operator token carries its family in characters 5 to 7 and its operator from character 9.
#include <QString>
#include <QStringList>

namespace editing {

// Parts of one token (or of a value, which is a token without its kind and ".").
QString tokenReference(const QString& token);  // characters 5 to 10
QString tokenRefKind(const QString& token);    // characters 5 to 7
QString tokenText(const QString& token);       // from character 12
QString tokenFamily(const QString& token);     // characters 5 to 7 of an operator token
QString tokenOperator(const QString& token);   // from character 9 of an operator token
QString valueKind(const QString& value);       // characters 1 to 3 of a value

// "ONN", "OFF" or "ASC" in front: a logic state or an edge.
bool isOnOffEdge(const QString& text);
// A complete index reference: three letters, three digits, "." and a text ("KTE000.#Cero", "CTE002.5").
bool isIndexReference(const QString& text);
// Replaces the bracket content of the first "[" ... "]" of value by replacement when it is not an index
// reference (an empty or short placeholder, or an array's length).
QString replacePlaceholderIndex(const QString& value, const QString& replacement);
// The bracket content that replacePlaceholderIndex would replace ("" with found false when none).
QString placeholderIndex(const QString& value, bool& found);

// The link between two comparisons of a condition token list ("LNK.LVL000." and its text): every spelling the
// condition language reads, " an" or " and" and the older " &&" for "and", " or" and the older " !!" for "or".
// None for any other text.
enum class ConditionLink : quint8 { None, And, Or };
ConditionLink conditionLink(const QString& linkToken);

// A block link token: "XTN.EVL007." and the block number.
QString blockLinkToken(int n);
bool isBlockLinkToken(const QString& token);
// Whether a record line's text holds token as a whole token: after ";" and before ";", "|" or the line end.
bool holdsWholeToken(const QString& line, const QString& token);
// Whether the text holds the block link token of n anywhere, not as part of a longer number.
bool holdsBlockLink(const QString& text, int n);

// A token list with bounds-checked access: a position beyond the list reads as "" and is not written.
class TokenList {
public:
    explicit TokenList(const QString& list);

    int size() const { return static_cast<int>(m_tokens.size()); }
    int last() const { return size() - 1; }
    bool has(int k) const { return k >= 0 && k < size(); }
    QString at(int k) const { return has(k) ? m_tokens.at(k) : QString(); }
    void set(int k, const QString& token);
    // Extends (with empty tokens) or shortens the list to n tokens.
    void resize(int n);
    QString join() const { return m_tokens.join(QLatin1Char(';')); }

private:
    QStringList m_tokens;
};

}  // namespace editing
