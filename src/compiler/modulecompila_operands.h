#pragma once
// Operand lists of the build: a field of operand codes (kind and number, "INP005") turned into the C operand
// expressions of the library.
#include <QString>

namespace Modulecompila {

// Reads the field addressed by source (a record key of seven characters, "[", two digits, "]"), turns every
// code into "&", the library operator of its kind (tag "$OPR" + kind, "MED" for inputs) from its fifth character
// and "(" number ")", and merge-writes the list into the field addressed by destination. An empty source field
// changes nothing.
void Traduceoperandos(const QString& source, const QString& destination);

}  // namespace Modulecompila
