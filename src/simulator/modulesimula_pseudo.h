#pragma once
// The conditional-execution pseudo-code of the CPU simulator: blocks "{" address tokens "}" kept from the
// library's SMS block at every application load.
#include <QString>

namespace Modulesimula {

// Keeps the text from its first "{" (the whole text when it has none) up to and including its last "}" (no cut
// when that "}" stands first or is missing).
void Fijapseudocodigo(const QString& text);

// The pseudo-code text kept.
QString pseudoCode();

}  // namespace Modulesimula
