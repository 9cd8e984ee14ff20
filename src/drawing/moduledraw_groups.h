#pragma once
// Groups of the drawing being edited: a selection rectangle gathers the elements whose positions lie inside it;
// the group is dragged as a whole, or copied and cut to the system clipboard and pasted, also into another drawing.
//
// The group state (edit state slot 5) is fixed-width: characters 1-6 the state word ("SELECT", "GROUPE",
// "MOVING"), 7 a mark (";" written, ":" the rectangle was dragged, "=" the group was dragged), 8-20 the reference
// point (where the rectangle began, later the copy point) as x and y in six digits joined by ";", 21 ";", 22-34 the
// grab offset likewise, then ";" and the six-character key of each member.
//
// The group clipboard text: "[KVP_GROUP]", "<CPY>|" and the copy point, one line per member record, and
// "</CPY>", lines ended by CR LF; after the member records, each text block a member names, as its block record, so
// that pasting into another application brings the texts and pictures along.
#include <QString>

class FormdrawView;

namespace Moduledraw {

// MOVE_GRUP: the group word in the argument's first three characters, at (x, y) snapped to the grid.
//   SEL  left press on an empty spot: begins a rectangle, grabs the group under the press, or gives it up
//   MOV  move with the left button: stretches the rectangle (right of and below its corner) or drags the frame
//   CLS  any release: forms the group of the rectangle, or moves the dragged group's elements (one undo step)
//   MNU  right press: pops up the block menu inside the group ("GROUP"); offers paste when the clipboard holds a
//        group ("PASTE", the paste point kept in the block menu's tag)
//   CPY, CUT  copy the group to the clipboard; cut also deletes its elements (one undo step)
//   PST  pastes the clipboard's group at the paste point: new keys, the connections among the pasted elements kept
//        and the others dropped, their text blocks stored anew (one undo step); a malformed group is refused
//   GET  writes the group clipboard text of the elements inside the frame
// SEL, MOV and CLS answer the state word ("XXXXXX" when a release ended a click that formed no group).
QString groupWord(float x, float y, FormdrawView& view, const QString& argument);

// Whether a text is a group clipboard text: it begins "[KVP_GROUP]", CR LF, "<CPY>|".
bool isGroupText(const QString& text);

// Whether a group clipboard text is one this program wrote: the copy point in digits; member lines of 40 fields,
// kind ETT, numeric positions and no tag-like text in a field; text blocks of text without tags or of hex digits.
bool validGroupText(const QString& text);

}  // namespace Moduledraw
