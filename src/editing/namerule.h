#pragma once
// The rule every name a user gives follows (variables, pins, states, tasks, arrays, textual functions): a letter
// "A" to "Z" or "a" to "z" first, then letters (those of the file's code page too: Señal, Vigía), digits and "_",
// and no C keyword. Names become record fields and token texts, so a name outside the rule would break a record;
// the build writes the letters C does not take by a rule of its own.
#include <QString>

namespace editing {

// The texts that refuse a name.
inline const QString kNameInvalid =
    QStringLiteral("Nombre No Válido... Comience con una Letra y Use Solo Letras, Dígitos y _");
inline const QString kNameReserved = QStringLiteral("Nombre Reservado del Lenguaje C... Intente con Otro Nombre");
inline const QString kNameRepeated = QStringLiteral("Nombre Repetido... Intente con Otro Nombre");

// Whether c is a letter "A" to "Z" or "a" to "z".
bool isNameLetter(QChar c);
// Whether c may stand in a name after its first character: a letter of the file's code page, a digit or "_".
bool isNamePart(QChar c);
// Whether name is a C keyword.
bool isCKeyword(const QString& name);
// Why name cannot be given: "" when it follows the rule, else kNameInvalid or kNameReserved.
QString nameFault(const QString& name);
// An array's base name: the text before its first "[" (the whole name when it has none).
QString baseName(const QString& name);
// Whether suffix is an array's length suffix: "[", one or more digits, "]".
bool isLengthSuffix(const QString& suffix);

}  // namespace editing
