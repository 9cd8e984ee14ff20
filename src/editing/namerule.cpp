/*
 * Decides whether a text may serve as a name and splits off an array's length. nameFault checks
 * the first letter, then each character, then the keywords, and returns the text of the first rule
 * broken. It takes a base name: "[" is no name character, so callers cut the suffix with baseName
 * and test it with isLengthSuffix.
 */
#include "editing/namerule.h"

#include "platform/ansicodec.h"

namespace editing {

bool isNameLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isNamePart(QChar c) {
    if (isNameLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')) return true;
    // Not the accent signs written as modifier letters (the code page's circumflex).
    bool lossy = false;
    // The lossy flag refuses letters the code page cannot hold exactly.
    ansi::byteOf(c, &lossy);
    return c.isLetter() && c.category() != QChar::Letter_Modifier && !lossy;
}

bool isCKeyword(const QString& name) {
    static const char* const kKeywords[] = {
        "auto",   "break",    "case",     "char",     "const", "continue", "default", "do",     "double",
        "else",   "enum",     "extern",   "float",    "for",   "goto",     "if",      "inline", "int",
        "long",   "register", "restrict", "return",   "short", "signed",   "sizeof",  "static", "struct",
        "switch", "typedef",  "union",    "unsigned", "void",  "volatile", "while"};
    // The comparison is case-sensitive, so "While" passes and "while" does not.
    for (const char* k : kKeywords)
        if (name == QLatin1String(k)) return true;
    return false;
}

QString nameFault(const QString& name) {
    if (name.isEmpty() || !isNameLetter(name.at(0))) return kNameInvalid;
    for (const QChar c : name)
        if (!isNamePart(c)) return kNameInvalid;
    if (isCKeyword(name)) return kNameReserved;
    return QString();
}

QString baseName(const QString& name) {
    const qsizetype bracket = name.indexOf(QLatin1Char('['));
    return bracket < 0 ? name : name.left(bracket);
}

bool isLengthSuffix(const QString& suffix) {
    // Three characters are the least that hold a digit: "[]" fails, "[10]" passes.
    if (suffix.size() < 3 || !suffix.startsWith(QLatin1Char('[')) || !suffix.endsWith(QLatin1Char(']'))) return false;
    for (qsizetype i = 1; i + 1 < suffix.size(); ++i)
        if (suffix.at(i) < QLatin1Char('0') || suffix.at(i) > QLatin1Char('9')) return false;
    return true;
}

}  // namespace editing
