#pragma once
// The conditional-execution pseudo-code of the CPU simulator: blocks "{" address tokens "}" kept from the
// library's SMS block at every application load. Assembling replaces the firmware symbols named in the text by
// their addresses and patches an extended jump at every block's address; a single step onto a block's address runs
// its pseudo-instructions (MV1, MV2, MVS, FIL, AD1, AD2, SB1, SB2, JPA) before the instruction there.
#include <QString>

namespace Modulesimula {

// Keeps the text from its first "{" (the whole text when it has none) up to and including its last "}" (no cut
// when that "}" stands first or is missing).
void Fijapseudocodigo(const QString& text);

// The pseudo-code text kept.
QString pseudoCode();

// Takes the window's pseudo-code when it holds more than blanks, assembles it (upper case, lines joined by " |",
// symbol references replaced), shows the result in the window, patches the jumps and rebuilds the debug key.
void Ensamblapseudocodigo();
// The assembled text: "|" followed by the lines, each ending " |".
QString assembledPseudocode();
// Writes 0xCC and the target address at the address of every block.
void Parchasaltos();
// Runs the first block whose address is PC, if any.
void Buscapseudocodigo();
// Runs the instructions of one block text (from after "{" to before "}").
void Ejecutapseudocodigo(const QString& block);

// Back to the state of program start (tests).
void resetPseudoState();

}  // namespace Modulesimula
