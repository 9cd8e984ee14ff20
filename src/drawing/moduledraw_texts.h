#pragma once
// Text and picture content of drawing elements: field 1 of a text or picture element names a text block of the
// store's text-block text ("TXT=" and the text's lines, or "IMG=" and the picture's bytes as upper-case hex digits
// in lines of 128). The picture bytes are those of a picture file (PNG for a clipboard bitmap), at most 30000.
// Also the checks that keep user text from breaking the drawing notation.
#include <QString>

class FormdrawView;

namespace Moduledraw {

// The text and picture opcodes of the edit engine:
//   GET_TEXT  asks for a text and stores it as a block (a block of the same text is shared): the new element record
//             (placeholder TXLTXT in field 1) with the block's key in field 1, or "" when cancelled
//   GET_IMAG  the same for a picture from the clipboard or a file (placeholder TXLIMG)
//   EDT_TEXT  edits the text of the block of the element named by an element descriptor (its characters 7 to 12)
//   CLR_IMAG  deletes the block of the element at a tag path unless another element shows it
//   IMG_COPY  puts the drawing as a bitmap on the clipboard
QString textWord(const QString& opcode, FormdrawView& view, const QString& argument);

// A picture as block content ("IMG=" and hex lines), from the clipboard's bitmap or a picture file; "" when the user
// cancels or the picture has fewer than 2 or more than 30000 bytes.
QString Cargaimagen();
// The Open dialog for pictures, in the folder of the last one chosen: the chosen path, or "" on cancel.
QString Abreimagen();

// Whether a text typed by the user holds what the drawing notation reads as a tag: "<" followed by "/", a letter,
// "%", ";" or ":".
bool holdsTag(const QString& text);
// A user text stored in a record field: the field separator "|" becomes "¦".
QString fieldValue(const QString& text);
// Tells the user in the window's message box that a text was not taken.
void refuseText(FormdrawView& view);

}  // namespace Moduledraw

namespace Modulegral {

// A part of a file path by word: "PAT" its folder, "DIR" the folder's last component, with "NAM" also the file name
// (joined by the path's separator), with ".EXT" at the end also the extension; the default when the part is empty.
// "\" and "/" both separate folders.
QString Partesruta(const QString& word, const QString& path, const QString& deflt);
// The text cut into lines of 128 characters, each followed by CR LF; "" stays "".
QString Cortalineas(const QString& text);

}  // namespace Modulegral
