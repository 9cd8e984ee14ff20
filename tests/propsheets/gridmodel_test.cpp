// The grid kind: its description, requests and assignments, the in-cell editor and the grid's events.
#include "propsheettest.h"

using sheet::CellAlign;
using sheet::GridModel;

namespace {

// In grid data CR parts the cells of a row and LF parts the rows. Lists taken from a single column
// differ: the SEL answer and the COL assignment put CR between cells, while the COL answer puts
// LF.
const QString CR = QStringLiteral("\r");
const QString LF = QStringLiteral("\n");

// Data rows written with ":" between rows and ";" between cells, as the sheets write them.
QString data(const char* text) {
    // Both marks are replaced wherever they stand, so a cell written this way cannot itself hold a
    // colon or a semicolon. "1;x:2" becomes 1, CR, x, LF, 2.
    return QString::fromUtf8(text).replace(QLatin1Char(':'), LF).replace(QLatin1Char(';'), CR);
}

TEST(GridDescription, SizeBlockingWidthsAndHeaders) {
    GridModel g;
    // After the first field come the columns, the rows, the column widths in percent, the column
    // types, the headers and the data, parted by bars. Here the data field is empty, and the
    // widths and types cover fewer than the six columns.
    const int natural = g.dimension(QStringLiteral("<2800|$6|$33|1;15;30|#;H;*|;%Decimal;Nombre;$Izq;#Der|"), 5475);
    EXPECT_EQ(g.cols(), 6);
    EXPECT_EQ(g.rows(), 33);
    EXPECT_TRUE(g.bothScrollBars());
    EXPECT_TRUE(g.blocked());
    EXPECT_EQ(natural, sheet::kGridRowHeight + 100);  // no data: the header alone
    // The product is 5095 * 0.15 = 764.25, which is stored as a whole number.
    EXPECT_EQ(g.columnWidth(1), 764);                 // 15 % of 5475 - 380
    EXPECT_EQ(g.columnWidth(3), 0);                   // no width given: hidden
    // The mark before a header sets the alignment and is not part of the text: "%" centres, "$"
    // goes left, "#" goes right, and no mark leaves the column General. The header list starts at
    // column 0, whose entry here is empty.
    EXPECT_EQ(g.cell(0, 1), "Decimal");
    EXPECT_EQ(g.alignment(1), CellAlign::Center);
    EXPECT_EQ(g.alignment(2), CellAlign::General);
    EXPECT_EQ(g.alignment(3), CellAlign::Left);
    EXPECT_EQ(g.alignment(4), CellAlign::Right);
    EXPECT_EQ(g.cell(0, 4), "Der");
    EXPECT_EQ(g.types(), "#;H;*");
}

TEST(GridDescription, FillingStopsAtTheFirstEmptyLine) {
    GridModel g;
    const int natural =
        g.dimension(QStringLiteral("<9000|3|6|1;50;49|*;*;*| ;a;b|") + data("1;x;y:2;z;w::4;p;q"), 5475);
    // The natural height counts the header and the two rows filled before the gap, not the six
    // rows of the grid.
    EXPECT_EQ(natural, 3 * sheet::kGridRowHeight + 100);
    EXPECT_EQ(g.cell(2, 1), "z");
    // Row 4 would get "p" if the empty line were merely skipped, so this tells stopping from
    // skipping.
    EXPECT_EQ(g.cell(4, 1), "");
    // Re-dimensioning keeps what the new data does not reach.
    g.dimension(QStringLiteral("<9000|3|6|1;50;49|*;*;*| ;a;b|") + data("9;k"), 5475);
    // The new data has a single line, so row 1 is rewritten, its old "y" in column 2 included,
    // while row 2 keeps its cells.
    EXPECT_EQ(g.cell(1, 1), "k");
    EXPECT_EQ(g.cell(1, 2), "");  // a missing cell of a given row reads as ""
    EXPECT_EQ(g.cell(2, 1), "z");
}

TEST(GridDescription, TooSmallOrTooLargeIsHeld) {
    proptest::WorkFolder work;
    GridModel g;
    g.dimension(QStringLiteral("100|1|0|||"), 5475);
    // One column and no rows are both raised to two, which leaves room for row 0 and column 0 plus
    // one data cell.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    g.dimension(QStringLiteral("100|3|999999|||"), 5475);
    EXPECT_EQ(g.rows(), GridModel::kMaxRows);
}

// Drives the grids through the same calls a sheet makes, and reaches into the model for the
// current cell, the selection and the mouse position, which the tests set by hand.
class Grid : public testing::Test {
protected:
    Grid() {
        // The timers and the view are attached before the sheet is started, so that starting it
        // already finds them.
        logic.setTimers(&timers);
        logic.setView(&view);
        logic.Iniciahoja(QStringLiteral("Prueba"));
        logic.Agregacontrol(QStringLiteral("TAB"), QString(), QStringLiteral("General|500|400"));
    }
    void addGrid(const char* alias, const QString& description) {
        logic.Agregacontrol(QStringLiteral("GRD"), QLatin1String(alias), description);
    }
    // An empty request reads all the data rows; a prefix such as "ROW:" or "SEL:" picks a part.
    QString read(const char* alias, const QString& request) {
        return logic.Leecontrol(QStringLiteral("GRD"), QLatin1String(alias), request);
    }
    void set(const char* alias, const QString& value) {
        logic.Asignacontrol(QStringLiteral("GRD"), QLatin1String(alias), value);
    }
    // The index counts grids in the order they were added and must name an existing one, because
    // the pointer is dereferenced directly.
    GridModel& g(int index = 0) { return *logic.grid(index); }

    // The logic is given pointers to the timers and the view, and its procedures capture the
    // recorder. Members are destroyed in reverse order, so these three must stay declared above
    // the logic to outlive it.
    proptest::ManualTimers timers;
    proptest::RecordingView view;
    proptest::Procedures procs;
    FormpropLogic logic;
};

TEST_F(Grid, Requests) {
    QStringList rows;
    // The first arg() fills all three "%1" places and the second fills "%2" in base 16, so row 10
    // reads "10;Constante_10;10;a". The 128 rows and the header make up the 129 of the
    // description.
    for (int r = 1; r < 129; ++r) rows << QStringLiteral("%1;Constante_%1;%1;%2").arg(r).arg(r, 0, 16);
    addGrid("cnst", QStringLiteral("<5200|4|129|1;51;24;24|#;%;#;H|;Nombre de la constante;%Decimal;%Hexadecimal|") +
                        data(rows.join(':').toUtf8().constData()));
    g().setCurrent(5, 2);
    g().setMouse(7, 1);
    // The pairs are the current cell, the mouse cell and the selection end, row first, followed by
    // the row and column counts. With no selection made, its end equals the current cell.
    EXPECT_EQ(read("cnst", QStringLiteral("PRM:")), "005,002,007,001,005,002,129,004");
    EXPECT_EQ(read("cnst", QStringLiteral("ROW:3")), QStringLiteral("3") + CR + "Constante_3" + CR + "3" + CR + "3");
    // Rows count from 0 with the header, so 128 is the last one and 129 reads as empty.
    EXPECT_EQ(read("cnst", QStringLiteral("ROW:129")), "");
    EXPECT_TRUE(read("cnst", QStringLiteral("COL:1")).startsWith(QStringLiteral("Nombre de la constante") + LF));
    EXPECT_EQ(read("cnst", QStringLiteral("CEL:03,02")), "3");
    EXPECT_EQ(read("cnst", QStringLiteral("CEL:03,09")), "");
    // The end lies above the current row 5, yet the answer runs downwards from row 3 to row 5. The
    // rows come from the selection but the column from the request, so "SEL:1" reads names
    // although column 2 is selected.
    g().setSelectionEnd(3, 2);
    EXPECT_EQ(read("cnst", QStringLiteral("SEL:1")),
              QStringLiteral("Constante_3") + CR + "Constante_4" + CR + "Constante_5");
    EXPECT_EQ(read("cnst", QStringLiteral("SEL:7")), "");
}

TEST_F(Grid, RowNumbersBeyondThreeDigits) {
    addGrid("big", QStringLiteral("300|2|1300|1;99|*;*| ;a|"));
    g().setCurrent(1234, 1);
    // Row numbers keep their last three digits in this answer, so 1234 is given as 234.
    EXPECT_TRUE(read("big", QStringLiteral("PRM:")).startsWith(QStringLiteral("234,001,")));
}

TEST_F(Grid, BodyRoundTrip) {
    addGrid("t", QStringLiteral("<2000|2|3|50;50|*;*|a;b|") + data("1;2:3;4"));
    const QString body = read("t", QString());
    // The header row is left out of the body, and no LF stands in front. Writing a body back
    // therefore needs one LF added before it.
    EXPECT_EQ(body, QStringLiteral("1") + CR + "2" + LF + "3" + CR + "4");
    set("t", LF + QStringLiteral("x") + CR + "y" + LF + "z");
    // The second line brings one cell, and the "4" beside it survives. This differs from a
    // description, where a missing cell of a given row is emptied.
    EXPECT_EQ(read("t", QString()), QStringLiteral("x") + CR + "y" + LF + "z" + CR + "4");
    set("t", LF + body);
    EXPECT_EQ(read("t", QString()), body);
}

TEST_F(Grid, CellColumnAndCutAssignments) {
    QStringList rows;
    for (int r = 1; r < 10; ++r) rows << QStringLiteral("%1;a%1;b%1").arg(r);
    addGrid("t", QStringLiteral("<5000|3|10|1;50;49|*;$;$| ;a;b|") + data(rows.join(':').toUtf8().constData()));
    g().setCurrent(2, 2);
    set("t", QStringLiteral("CELL:AA,AA=abc"));
    // "AA" stands for the current row or column, here 2 and 2.
    EXPECT_EQ(g().cell(2, 2), "abc");
    set("t", QStringLiteral("CELL:02,01=xy"));
    EXPECT_EQ(g().cell(2, 1), "xy");
    set("t", QStringLiteral("CELL:20,01=lost"));  // no such cell
    set("t", QStringLiteral("COL:08,01=p") + CR + "q" + CR + "r");
    // The list runs downwards from row 8. The grid ends at row 9, so the third value, "r", has no
    // cell and is dropped.
    EXPECT_EQ(g().cell(8, 1), "p");
    EXPECT_EQ(g().cell(9, 1), "q");
    g().setCurrent(3, 2);
    g().setSelectionEnd(4, 2);
    set("t", QStringLiteral("CUT:02"));
    // Cutting rows 3 and 4 moves the rest of the column up by two: b5 lands in row 3 and b9 in row
    // 7, and the last two rows become empty. The other columns do not move.
    EXPECT_EQ(g().cell(3, 2), "b5");
    EXPECT_EQ(g().cell(7, 2), "b9");
    EXPECT_EQ(g().cell(8, 2), "");
    EXPECT_EQ(g().cell(9, 2), "");
    EXPECT_EQ(g().cell(3, 1), "a3");
}

TEST_F(Grid, ShownOnlyAfterPlacing) {
    addGrid("t", QStringLiteral("300|2|3|50;50|*;*|a;b|"));
    logic.Ocultacontroles();
    logic.Muestrapagina(0);
    EXPECT_TRUE(logic.grids()[0].visible);
    // "INIC" empties the list of grids, so showing the page again has nothing to bring back.
    logic.Controlgrd(QStringLiteral("INIC"), 0, QString());
    logic.Muestrapagina(0);
    EXPECT_TRUE(logic.grids().empty());
}

// ---- In-cell editor -----------------------------------------------------------------------------------------------

TEST_F(Grid, EditorOpensByColumnType) {
    addGrid("t", QStringLiteral("<3000|7|3|1;10;10;10;10;10;10|*;*;#;H;$;%;@| ;a;b;c;d;e;f|") +
                     data(" ;ro;12;FF;a b;c d;Motor[3]: ;;;;;;[3]"));
    struct Case {
        int col;
        // False for the "*" column, which cannot be edited; the remaining fields of such a case
        // are not compared.
        bool open;
        int boxWidth;
        int frameWidth;
        bool arrows;
        const char* text;
    } cases[] = {{1, false, 0, 0, false, ""},         {2, true, 855, 2295, true, "12"},
                 {3, true, 855, 2295, true, "FF"},    {4, true, 1110, 2295, false, "a b"},
                 {5, true, 2095, 3295, false, "c d"}, {6, true, 2095, 3295, false, "Motor"}};
    for (const Case& c : cases) {
        g().setCurrent(1, c.col);
        // The double click opens the editor on the current cell, so setCurrent must come first.
        logic.gridDoubleClicked(0);
        const sheet::GridEditor& e = g().editor();
        EXPECT_EQ(e.open, c.open) << c.col;
        if (!c.open) continue;
        EXPECT_EQ(e.boxWidth, c.boxWidth) << c.col;
        EXPECT_EQ(e.frameWidth, c.frameWidth) << c.col;
        EXPECT_EQ(e.arrows, c.arrows) << c.col;
        // In an "@" column the box shows the text before the bracket, so "Motor[3]" opens as
        // "Motor".
        EXPECT_EQ(e.text, QLatin1String(c.text)) << c.col;
        logic.gridEditorEscape(0);
        EXPECT_FALSE(g().editor().open);
    }
    // An "@" cell whose "[" comes first opens whole.
    g().setCurrent(2, 6);
    logic.gridDoubleClicked(0);
    EXPECT_EQ(g().editor().text, "[3]");
}

TEST_F(Grid, AcceptingWritesByType) {
    procs.add(logic, QStringLiteral("Hoja"));
    addGrid("t", QStringLiteral("<3000|4|4|1;30;30;30|*;$;#;@| ;a;b;c|") + data(" ;x;1;Motor[3]"));
    logic.Eventoscontrol(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("Hoja|EVENTO|BOTON_OK"));
    g().setCurrent(1, 1);
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QStringLiteral("a b"));
    logic.gridEditorEnter(0);  // Enter accepts without reporting
    // A "$" column turns spaces into underscores on acceptance; the "#" column below keeps them.
    EXPECT_EQ(g().cell(1, 1), "a_b");
    EXPECT_TRUE(procs.calls.isEmpty());

    g().setCurrent(1, 2);
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QStringLiteral("a b"));
    g().setMouse(1, 2);
    logic.gridOk(0);
    EXPECT_EQ(g().cell(1, 2), "a b");
    EXPECT_EQ(procs.calls, (QStringList{"Hoja|EVENTO|BOTON_OK|1|2"}));

    g().setCurrent(1, 3);
    logic.gridDoubleClicked(0);
    EXPECT_EQ(g().editor().text, "Motor");
    logic.gridEditorTyped(0, QStringLiteral("Motor A"));
    logic.gridOk(0);
    // The bracketed part hidden from the editor is put back behind the new text, and the space
    // becomes an underscore.
    EXPECT_EQ(g().cell(1, 3), "Motor_A[3]");

    // An empty box writes nothing; "Ok" still reports.
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QString());
    logic.gridOk(0);
    EXPECT_EQ(g().cell(1, 3), "Motor_A[3]");
    EXPECT_EQ(procs.calls.size(), 3);

    // The text goes into the cell that is current when it is accepted.
    g().setCurrent(2, 2);
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QStringLiteral("77"));
    g().setCurrent(3, 2);
    logic.gridOk(0);
    EXPECT_EQ(g().cell(3, 2), "77");
    EXPECT_EQ(g().cell(2, 2), "");
}

TEST_F(Grid, SheetAssignmentClosesTheEditorWithoutAccepting) {
    addGrid("t", QStringLiteral("<3000|3|3|1;50;49|*;$;$| ;a;b|") + data(" ;x;y"));
    g().setCurrent(1, 1);
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QStringLiteral("nuevo"));
    set("t", QStringLiteral("CELL:01,02=z"));
    EXPECT_FALSE(g().editor().open);
    // The assignment went to the neighbouring cell, so "x" still standing here shows that the
    // typed text was dropped rather than overwritten.
    EXPECT_EQ(g().cell(1, 1), "x");
    EXPECT_EQ(g().cell(1, 2), "z");
    // A closed editor accepts nothing.
    set("t", QString());
    EXPECT_EQ(g().cell(1, 1), "x");
}

TEST_F(Grid, ApplyingAcceptsAnOpenEditor) {
    procs.add(logic, QStringLiteral("Opcionesconstante"));
    logic.Propcontrol(QStringLiteral("CONSTANTE"), QString());
    addGrid("t", QStringLiteral("<3000|3|3|1;50;49|*;$;$| ;a;b|") + data(" ;x;y"));
    g().setCurrent(1, 2);
    logic.gridDoubleClicked(0);
    logic.gridEditorTyped(0, QStringLiteral("w"));
    // No Enter or "Ok" comes before this, so applying the sheet is what writes the pending text.
    logic.Aceptarhoja();
    EXPECT_EQ(g().cell(1, 2), "w");
}

TEST_F(Grid, StepArrows) {
    addGrid("t", QStringLiteral("<3000|3|3|1;50;49|*;#;H| ;d;h|"));
    struct Case {
        int col;
        bool hexFlag;
        const char* start;
        // The sign is the reverse of the change in value: -1 counts up and 1 counts down.
        int direction;
        const char* result;
    } cases[] = {
        {1, false, "65535", -1, "65535"}, {1, false, "0", 1, "0"},        {1, false, "1.5", -1, "2.5"},
        {1, false, "9", -1, "10"},        {2, false, "FFFF", -1, "FFFF"}, {2, false, "7FFF", -1, "8000"},
        {2, false, "FF", -1, "100"},      {2, false, "ff", 1, "FE"},      {2, false, "x", -1, "1"},
        {1, true, "FF", -1, "100"},  // a number column steps in hexadecimal while the sheet shows hexadecimal
    };
    for (const Case& c : cases) {
        logic.Asignacontrol(QStringLiteral("HEX"), QString(), c.hexFlag ? QStringLiteral("TRUE") : QString());
        g().setCurrent(1, c.col);
        logic.gridDoubleClicked(0);
        logic.gridEditorTyped(0, QLatin1String(c.start));
        logic.gridStep(0, c.direction);
        // Values stop at 0 and 65535 (FFFF) instead of wrapping. A decimal keeps its fraction, 1.5
        // giving 2.5; hexadecimal results are in capitals, and the unreadable "x" counts as 0,
        // giving 1.
        EXPECT_EQ(g().editor().text, QLatin1String(c.result)) << c.start;
        logic.gridEditorEscape(0);
    }
}

TEST_F(Grid, EditorKeepsInsideTheSheet) {
    addGrid("t", QStringLiteral("<3000|3|3|1;60;39|*;$;%| ;a;b|"));
    g().setCurrent(1, 2);
    logic.gridDoubleClicked(0);
    // At column 2 the 3295 wide frame would run past the right edge, so it is pulled back to end
    // 250 short of it.
    EXPECT_EQ(g().editor().left, sheet::kFrameWidth - 3295 - 250);
    EXPECT_EQ(g().editor().top, 500 + sheet::kGridRowHeight);
    g().setCurrent(2, 1);
    logic.gridDoubleClicked(0);
    // The narrower "$" frame fits, so it starts exactly where column 1 does.
    EXPECT_EQ(g().editor().left, g().columnWidth(0));
    EXPECT_EQ(g().editor().top, 500 + 2 * sheet::kGridRowHeight);
}

TEST_F(Grid, BlockedGridReportsDoubleClicks) {
    procs.add(logic, QStringLiteral("Opcionestablas"));
    addGrid("t", QStringLiteral("<3000|3|$4|1;50;49|*;$;$| ;a;b|") + data(" ;x;y"));
    g().setCurrent(1, 1);
    // The mouse cell differs from the current cell, so the "1|2" reported below can only be the
    // mouse position.
    g().setMouse(1, 2);
    logic.gridDoubleClicked(0);
    EXPECT_TRUE(procs.calls.isEmpty());  // no spec: nothing
    logic.Eventoscontrol(QStringLiteral("GRD"), QStringLiteral("t"),
                         QStringLiteral("Opcionestablas|EVENTO|BOTON_1;BOTON_2;BOTON_OK;DBCLIK"));
    logic.gridDoubleClicked(0);
    EXPECT_FALSE(g().editor().open);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionestablas|EVENTO|DBCLIK|1|2"}));
    // The sheet can still open the editor on a chosen cell, with its own types; the header row included.
    logic.Editacelda(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("CELL:00,01,*;@;*"));
    EXPECT_TRUE(g().editor().open);
    // The list handed over gives a type per column from column 0, so column 1 takes "@" in place
    // of its own "$".
    EXPECT_EQ(g().editor().type, "@");
    EXPECT_EQ(g().editor().text, "a");
    logic.gridEditorTyped(0, QStringLiteral("Nueva columna"));
    logic.gridEditorEnter(0);
    EXPECT_EQ(g().cell(0, 1), "Nueva_columna");
    // The pending types served one opening.
    logic.Editacelda(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("CELL:01,01,*;*;*"));
    // A "*" in the handed list keeps the cell closed even when the sheet asks for it.
    EXPECT_FALSE(g().editor().open);
    logic.Editacelda(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("CELL:01,01"));
    EXPECT_EQ(g().editor().type, "$");
    logic.gridEditorEscape(0);
    // Outside the grid nothing opens; without "CELL" nothing either.
    logic.Editacelda(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("CELL:09,01,@"));
    logic.Editacelda(QStringLiteral("GRD"), QStringLiteral("t"), QStringLiteral("CELDA01,01,@"));
    EXPECT_FALSE(g().editor().open);
}

TEST_F(Grid, MouseEventsReachTheSpecOnlyWhenListed) {
    procs.add(logic, QStringLiteral("Opcionesconstante"));
    addGrid("t", QStringLiteral("<3000|3|3|1;50;49|*;$;$| ;a;b|"));
    logic.Eventoscontrol(QStringLiteral("GRD"), QStringLiteral("t"),
                         QStringLiteral("Opcionesconstante|EVENTO|BOTON_OK;BOTON_2"));
    g().setMouse(2, 1);
    logic.gridMouseReleased(0, 1);
    // Button 1 would report BOTON_1, which the spec does not list.
    EXPECT_TRUE(procs.calls.isEmpty());
    logic.gridMouseReleased(0, 2);
    logic.gridMouseReleased(0, 3);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesconstante|EVENTO|BOTON_2|2|1"}));
}

TEST_F(Grid, ReDimensioningKeepsThePlace) {
    addGrid("t", QStringLiteral("<3000|3|3|1;50;49|*;$;$| ;a;b|") + data(" ;x;y"));
    // The place is noted before the grid is given more rows and columns, to be compared
    // afterwards.
    const int top = logic.grids()[0].top;
    const int height = logic.grids()[0].height;
    set("t", QStringLiteral("DIM:<4600|4|6|1;30;30;39|*;$;$;$| ;p;q;r|") + data(" ;1;2;3"));
    EXPECT_EQ(g().cols(), 4);
    EXPECT_EQ(g().rows(), 6);
    EXPECT_EQ(g().cell(0, 3), "r");
    EXPECT_EQ(logic.grids()[0].top, top);
    EXPECT_EQ(logic.grids()[0].height, height);
    EXPECT_EQ(read("t", QStringLiteral("ROW:1")), QStringLiteral(" ") + CR + "1" + CR + "2" + CR + "3");
}

}  // namespace
