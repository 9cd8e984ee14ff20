#pragma once
// Simulation display on the editor: the value and indicator position tables that the application view fills
// while it draws, the two painters that show a simulated value or light an indicator in place without a
// repaint, and the place of the simulated-time clock. Entries are texts: an eight-character key (":", the last six
// characters of the item's reference, "="), then the numbers joined by "," and a closing "$" (value entries
// x, y, width, height of the value box; indicator entries x, y of the indicator's centre). Numbers are zero
// filled (five digits for positions, four for sizes) and keep their sign when negative.
#include <QPointF>
#include <QString>

class Surface;

namespace Moduleedita {

void Escribeposicion(const QString& entry);
// "ALL" empties the value table; any other text removes the entry keyed by its first eight characters.
void Borraposicion(const QString& word);
void Escribeled(const QString& entry);
void Borraled(const QString& word);
// The tables as flat texts of their entries, in order.
QString positionTable();
QString ledTable();
// Counts the changes of the two tables: every write and removal.
quint64 tablesRevision();

// Paints the text after the argument's key over the value box of that key: the box is cleared in the
// background colour, the text printed from its top left corner. Nothing when the key is not in the table.
void Pintavalor(Surface& surface, const QString& argument, qint32 background);
// Lights the indicator of the key: characters 9-13 a value, character 14 ">" with a threshold in 15-19 (lit when
// the threshold is below the value) or any other character with a bit mask in 15-19 (lit when value AND mask is
// above 0); a 70 by 70 box in the lit or unlit colour centred on the indicator.
void Pintaled(Surface& surface, const QString& argument, qint32 lit, qint32 unlit);
// The key (":" and six characters) of the indicator whose circle, as the application view draws it, holds the
// point; "" when none does.
QString indicatorAt(double x, double y);

// Places the simulated-time clock (kept by the edit state) in the canvas's top right corner: Left = the canvas
// width - the clock's width - 2480, Top = the canvas's top + 40.
void Ubicareloj(double canvasWidth, double canvasTop);
// Where the clock stands on the canvas (twips).
QPointF clockPosition();
constexpr double kClockWidth = 1095;
constexpr double kClockHeight = 285;

// A position of an entry: the whole number nearest to the value, zero filled to the width, sign kept.
QString Posiciontexto(double value, int width);

}  // namespace Moduleedita
