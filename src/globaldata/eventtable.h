#pragma once
// The controller event table: eight bytes for every calendar event (EVT record) in block order, built from the
// records with the operand code list of the variables that may be compared, stored as the table records
// ":TBL006" (the first 256 bytes) and ":TBL007" (the rest, or eight FF bytes), and written to a running
// controller with Modbus function 16 at the register address of ":MDB010". An event that cannot be coded in
// full (a kind out of range, a field the kind needs left "..." or "#", a variable that does not exist) refuses
// the save and the send, naming its row. Seconds not given ("...") count as 0.
#include <QString>

namespace events {

// The table holds the first kMaxEvents records of the block.
constexpr int kMaxEvents = 1000;

// The operand code list: "|" + the inputs, outputs, commands, set-points, monitors and memories, each list
// "|" name "=#" area "," index per record, and "|" between and after the lists.
QString operandList();

struct Assembly {
    QString table;  // bytes as two hex digits joined by ","; "" without events
    QString fault;  // why an event cannot be coded, naming its row; "" when every event was coded
    int events = 0;
};
// Builds the table from the EVT records with the operand code list.
Assembly assemble(const QString& operands);

// "Guardar Eventos": rewrites ":TBL006" and ":TBL007" (the empty form of eight FF bytes without events).
// A refused table is reported and nothing is written; answers whether the records were written.
bool saveTable();
// "Programar Eventos": writes the table to the controller named by ":DVC003" field 4 and reports the outcome.
void sendTable();

// The texts the save and the send show.
QString sentText(const QString& device);
QString notReadyText(const QString& device);

}  // namespace events
