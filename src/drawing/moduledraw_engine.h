#pragma once
// The drawing edit engine: the one entry through which the drawing editor queries and changes the drawing being
// edited, with the hit tests of the drawing and of the palette. Its state lives in the store's edit state
// (slot 2 the last hit frame, 3 the selection, 6 and 7 the palette's) and in the selection frame's tag.
//
// The selection is the drawing key, a marker ("." or "," when the press armed sizing), the element key, "=" and
// the element's name ("DRW001.ETT004=Motor"); its first 13 characters are the element's tag path. The frame tag
// holds, each right-aligned in six characters and joined by ";", the frame's x and y offsets, the frame's width and
// height, then the rotation digit (or a blank) and the scale.
#include <QString>

class FormdrawView;
struct ShapeFrame;

namespace Moduledraw {

// Opcodes on the view's drawing area and selection frame:
//   CLEAR   hides the frame and forgets the selection
//   READ    the selection
//   FIND    selects and frames the element under (x, y); the selection or ""
//   PUTS    moves the selected element to (x, y) snapped to the grid, and redraws
//   RSIZ    scales the selected element by the factors x and y, and redraws
//   ROT_DIR turns the selected element by the quadrant of (x, y) around its position (quadrant-turning symbols)
//   GETS    the read query "*|" + argument on the drawing text
//   INI_FRM shapes the frame for placing the palette symbol named by the argument
//   GRD_TOGL toggles the grid and redraws
//   EDIT_DRW, EDIT_TIT, EDT_FONT, EDT_COLOR  property editing (moduledraw_properties.h)
//   MOVE_GRUP  groups and the group clipboard (moduledraw_groups.h)
//   INI_CONN, STA_CONN, MAK_CONN, GET_CONN, DEL_CONN, CLR_CONN, END_CONN  connections (moduledraw_connections.h)
//   GET_TEXT, GET_IMAG, EDT_TEXT, CLR_IMAG, IMG_COPY  texts and pictures (moduledraw_texts.h)
// Any other opcode does nothing and answers "".
QString Editadibujo(const QString& opcode, float x, float y, FormdrawView& view, const QString& argument);

// The first element of a drawing's content (or, after "LIB=", of a palette category, whose symbols sit in palette
// cells) whose turned frame holds the point: its key, "=" and its name; frame receives its rectangle (left, top,
// width, height joined by ";"). "" when nothing is hit (frame unchanged).
QString Ubicaelemento(float x, float y, const QString& text, QString& frame, int offset);

// The palette: "CLEAR" forgets the chosen symbol, "READ" answers it (category key "." element key "=" name),
// "FIND" chooses the symbol under the point (argument "TOOLTIP": answers its description instead, keeping the
// choice), "GETS" the read query "*|" + argument on the palette section.
QString Buscasimbolo(const QString& opcode, float x, float y, ShapeFrame& frame, int offset, const QString& argument);

// Six characters, right-aligned with blanks.
QString rightAligned(const QString& text);

}  // namespace Moduledraw
