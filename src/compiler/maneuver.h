#pragma once
// What the maneuver families share: the parts of an action token, the fault of a translation that gave no C text,
// the library-call branch and the used-function list.
#include <QString>
#include <optional>

#include "compiler/generator.h"

namespace Modulecompila {

namespace maneuver {

// ":" and the operand code of a token (characters 5 to 10), its kind (5 to 7) and its text (from 12).
QString code(const QString& token);
QString kind(const QString& token);
QString text(const QString& token);
// The operand is still a placeholder the editor puts where no operand was chosen: "No_Var", or a new maneuver's
// "No_Sale" and "No_Acción".
bool unassigned(const QString& token);
// The fault of a translation of the token's operand: an edge detector beyond the library's limit, a value the
// generator cannot make, an operand without a C text (with needsText, also one whose text is empty).
std::optional<QString> faultOf(const Translation& t, const QString& token, bool needsText);

}  // namespace maneuver

// The statement of a library-function call ("FNC.ASG.=!" name "_" digit " (").
Statement compileCall(ManeuverContext& m);
// Puts a C routine name on the build's used-function list, once.
void useFunction(const QString& name);

}  // namespace Modulecompila
