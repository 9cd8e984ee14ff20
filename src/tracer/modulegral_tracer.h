#pragma once
// Operations of the general module that the tracer and the gateway window bring: the gateway's one-byte time
// code, the export of a table as tab-separated text, and the tracer's lists from the application text.
#include <QString>

#include <vector>

namespace Modulegral {

// The gateway's time code: a six-bit count (bits 5-0) of a unit (bits 7-6: tenths of a second, seconds, six
// seconds, minutes). "COD": a period in seconds ("." or "," as decimal point) to the code as two upper-case hex
// digits; "TIM": a code in hex digits to seconds, "." as decimal point, no trailing zeros. Other modes: "".
// Counts keep their low six bits, so 3840 s and more wrap within the minute range.
QString Codigotiempo(const QString& mode, const QString& text);

// One line per row from firstRow to lastRow (inclusive) of a table indexed [column][row], the cells of the
// columns firstColumn to lastColumn each followed by a TAB, lines ended by CR LF; "" when lastRow < firstRow.
// "NUMBER" writes a blank before a number that is not negative; any other mode the plain decimal text. Cells
// outside the table are written as empty texts.
QString Exportatabla(const std::vector<std::vector<qint32>>& table, int firstColumn, int lastColumn, int firstRow,
                     int lastRow, const QString& mode);

// The tracer's lists, each "|" + the record list + "|": "LISTA" inputs, outputs and monitors (KKKnnn.name),
// "LLENA_1" trace records (TRZnnn.name), "LLENA_2" trace records (:TRZnnn=#KKKnnnKKK), "LIST_CMD" commands,
// "LIST_AJS" set-points. "SELEC" hands a selection argument to Classcore::Editatrazado. Other words: "".
QString Listagraficador(const QString& word, const QString& argument);

}  // namespace Modulegral
