#pragma once
// Editing the properties of one element of the current drawing, and the drawing's title.
//
// Field 36 of a symbol with labels is its label layout L0 to L12 joined by ";": L0 and L1 the left and right label
// counts less 2 in two characters (L1 "xx": one list and a common terminal, "yy": one list mirrored on both sides,
// other texts: one list), L2 to L6 measures its block parts read, L7 and L8 the fixed coordinate of the left and
// right terminals, L9 and L10 that of their lead ends, L11 and L12 their side letters.
#include <QString>

class FormdrawView;

namespace Moduledraw {

// EDIT_DRW: the argument is a three-letter word, ";" and the element descriptor of the context menu (the element
// key at its characters 7 to 12). LBL labels, REF reference, ANG start and end angles, SGM line segments (these ask
// the user), ROT next rotation, UPD and DND the size a step up or down, UPF and DNF the font size, BAK the fill
// style, TLN the line type. The element is stored (an undo step when it changed) and the drawing redrawn.
// EDIT_TIT: asks for the title (argument the title box's text) and puts it into the title box.
// EDT_FONT and EDT_COLOR: "OPN;" and the element key answers its font size text (field 11) or its colour (field 4,
// six hex digits); "CLS;", the key, ";" and the new value stores it.
QString propertyWord(const QString& opcode, FormdrawView& view, const QString& argument);

}  // namespace Moduledraw
