#pragma once
// Terminals and connections of drawing elements. Field 29 of an element lists its terminal offsets as dx;dy pairs
// (terminal n is the pair starting at item n: 00, 02, 04...); field 30 is "CN$;" and, aligned with it, the connection
// held by terminal n (item n) and its side letter (item n + 1). A wire is stored once, in the list of the terminal
// picked second, as the terminal reference of the one picked first: side letter, "&", element key, "[", two-digit
// number, "]" (R&ETT004[02]). The connection state (edit state slot 4) is "", "CONN_I" (waiting for the first
// terminal) or "CONN_F:" and the first terminal's reference.
#include <QString>
#include <QStringList>

class FormdrawView;

namespace Moduledraw {

// The terminal of a split element record nearest to the point: its two-digit number, ":", its side letter ("X"
// without one), "&" and the key given (02:R&ETT004); terminal 00 at the element's position when it lists none. ""
// for a record of fewer than 40 fields.
QString Terminalcercana(const QStringList& fields, float x, float y, const QString& key);

// The connection opcodes of the edit engine:
//   INI_CONN  connection mode on (pointer 13) when the current drawing has an element; the new state
//   STA_CONN  the first six characters of the state
//   MAK_CONN  one step of the gesture at (x, y) (argument: the mouse button); "" when the press is not the gesture's.
//             A second pick of the first terminal stores nothing: the message box says so and the wire starts over
//   GET_CONN  "CON:" or "DIS:" and the reference of the terminal nearest to (x, y); "" off the elements
//   DEL_CONN  disconnects the terminal of a GET_CONN answer on both sides, stores and redraws
//   CLR_CONN  empties every connection item that holds the search text
//   END_CONN  connection mode off
QString connectionWord(const QString& opcode, float x, float y, FormdrawView& view, const QString& argument);

// Empties, in the whole drawing text, every connection item that holds the search text (a terminal reference, or
// "&" + element key + "[" for every terminal of an element). No undo step, no redraw.
void clearConnections(const QString& search);

}  // namespace Moduledraw
