// The display formats sheet: the formats list, loading a format into the character-cell control, "Asignar",
// adding, duplicating and removing formats, the MSG block written by key, and the build's encoder reading it.
#include <gtest/gtest.h>

#include "compiler/modulecompila.h"
#include "globaldata/lcdformat.h"
#include "globaldatatest.h"

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

class DisplayTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        prop.Propcontrol(QStringLiteral("DISPLAY"), core.Ambtag(QStringLiteral("$CFGDISP")));
    }
    sheet::GridModel& g() { return *gridModel(QStringLiteral("fmts")); }
    QString lcd() { return prop.Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString()); }
    void leftClick(int row) { gridEvent(QStringLiteral("fmts"), row, 1, 1); }
    void command(int row, const QString& caption) {
        gridEvent(QStringLiteral("fmts"), row, 1, 2);
        choose(caption);
    }
    void asignar() { sheets.display.Opcionesdisplay(QStringLiteral("BOTONES"), QString()); }
    LcdControl& lcdLogic() { return sheets.lcd; }
};

TEST_F(DisplayTest, ListsTheFormatsAndLoadsOneIntoTheControl) {
    EXPECT_EQ(sheets.display.argument(), QStringLiteral("2X16"));
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("[00] Temp:(##.#)C"));
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("[01] (##)(##)"));
    EXPECT_EQ(g().cell(3, 1), QStringLiteral("[02] Hola"));
    EXPECT_EQ(g().cell(4, 1), QString());
    EXPECT_EQ(g().rows(), 33);
    EXPECT_EQ(lcd(), QStringLiteral("[00] Temp:(##.#)C") + blanks(22));
    leftClick(2);
    EXPECT_EQ(lcd(), QStringLiteral("[01] (##)(##)") + blanks(28));
    // Clicks on the header, an empty row or a "*" row load nothing.
    leftClick(0);
    leftClick(5);
    EXPECT_EQ(lcd(), QStringLiteral("[01] (##)(##)") + blanks(28));
    g().setCell(3, 1, QStringLiteral("[02] *") + blanks(31));
    leftClick(3);
    EXPECT_EQ(lcd(), QStringLiteral("[01] (##)(##)") + blanks(28));
}

TEST_F(DisplayTest, TheGridShowsRoomForNewFormats) {
    // Every row is filled, empty ones too, so the grid takes its full height whatever the number of formats.
    const auto gridHeight = [this] {
        for (const FormpropLogic::GridRow& row : prop.grids())
            if (&row.grid == &g()) return row.height;
        return -1;
    };
    EXPECT_EQ(gridHeight(), 3200);
    QString text = core.coreText();
    const qsizetype from = text.indexOf(QStringLiteral("<:MSG000>"));
    text.remove(from, text.indexOf(QStringLiteral("</MSG>")) - from);
    core.setCoreText(text);
    prop.Propcontrol(QStringLiteral("DISPLAY"), QString());
    EXPECT_EQ(g().cell(1, 1), QString());
    EXPECT_EQ(gridHeight(), 3200);
    command(1, QStringLiteral("Agregar formato"));
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("[01] ") + blanks(32));
}

TEST_F(DisplayTest, AddDuplicateRemoveAndAssign) {
    // "Agregar formato" gives the first free number and 32 blanks; "Aplicar" writes it.
    command(1, QStringLiteral("Agregar formato"));
    EXPECT_EQ(g().cell(4, 1), QStringLiteral("[03] ") + blanks(32));
    EXPECT_EQ(sheets.display.rowKeys().mid(0, 4), (QStringList{":MSG000", ":MSG001", ":MSG002", ":MSG003"}));
    prop.Aplicarhoja();
    QStringList msg = block(QStringLiteral("MSG"));
    ASSERT_EQ(msg.size(), 4);
    EXPECT_EQ(msg.at(3), QStringLiteral("<:MSG003>") + blanks(32) + QStringLiteral("|plantilla_|3|||||"));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcacompilar(SAVE)")));
    // Removing the format in use (001) does nothing; removing 002 moves 003 up.
    command(2, QStringLiteral("Quitar formato"));
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("[01] (##)(##)"));
    command(3, QStringLiteral("Quitar formato"));
    EXPECT_EQ(g().cell(3, 1), QStringLiteral("[03] ") + blanks(32));
    EXPECT_EQ(g().cell(4, 1), QString());
    // The first row offers neither removal; an empty row neither duplication nor removal.
    gridEvent(QStringLiteral("fmts"), 1, 1, 2);
    EXPECT_FALSE(itemEnabled(QStringLiteral("Quitar formato")));
    gridEvent(QStringLiteral("fmts"), 9, 1, 2);
    EXPECT_FALSE(itemEnabled(QStringLiteral("Duplicar formato")));
    // The next new format takes the first free number, 002, in the first free row.
    command(1, QStringLiteral("Duplicar formato"));
    EXPECT_EQ(g().cell(4, 1), QStringLiteral("[02] Temp:(##.#)C"));
    // "Asignar" writes the edited format into the row that shows its number.
    leftClick(2);
    lcdLogic().cellMouseDown(4, false);
    lcdLogic().cellKeyPress(QStringLiteral("!"));
    asignar();
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("[01] (##)(##)!") + blanks(27));
    prop.Aceptarhoja();
    msg = block(QStringLiteral("MSG"));
    EXPECT_EQ(msg,
              (QStringList{"<:MSG000>Temp:(##.#)C|plantilla_|0|||||",
                           QStringLiteral("<:MSG001>(##)(##)!") + blanks(27) + QStringLiteral("|plantilla_|1|||||"),
                           QStringLiteral("<:MSG003>") + blanks(32) + QStringLiteral("|plantilla_|3|||||"),
                           "<:MSG002>Temp:(##.#)C|plantilla_|2|||||"}));
}

TEST_F(DisplayTest, FormatsAreWrittenUnderTheirOwnKeys) {
    // Records numbered with gaps: every row keeps the key it was read with.
    QString text = core.coreText();
    text.replace(QStringLiteral("<:MSG001>"), QStringLiteral("<:MSG105>"));
    text.replace(QStringLiteral("VAR.MSG001."), QStringLiteral("VAR.MSG105."));
    core.setCoreText(text);
    prop.Propcontrol(QStringLiteral("DISPLAY"), QString());
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("[05] (##)(##)"));
    // A "*" row whose record no action uses is free: a new format takes its place with a new key.
    g().setCell(3, 1, QStringLiteral("[02] *") + blanks(31));
    command(1, QStringLiteral("Agregar formato"));
    EXPECT_EQ(g().cell(3, 1), QStringLiteral("[01] ") + blanks(32));
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("MSG")),
              (QStringList{"<:MSG000>Temp:(##.#)C|plantilla_|0|||||", "<:MSG105>(##)(##)|plantilla_|105|||||",
                           QStringLiteral("<:MSG001>") + blanks(32) + QStringLiteral("|plantilla_|1|||||")}));
    // The build's encoder reads the formats the sheet wrote, one template per record.
    const QString listing = Moduleedita::Codificamensajes(QStringLiteral("LISTADO"));
    EXPECT_EQ(listing.count(QStringLiteral("const unsigned char ")), 3);
    EXPECT_TRUE(listing.contains(QStringLiteral("0x54, 0x65, 0x6D, 0x70, 0x3A, 0xE0, 0xD0, 0x2E, 0xC0, 0x43")));
}

TEST_F(DisplayTest, MoreFormatsThanRowsAreReportedAndKept) {
    QString text = core.coreText();
    QString lines;
    for (int k = 3; k < 40; ++k)
        lines += QStringLiteral("\r\n<:MSG%1>M%1|plantilla_|%2|||||").arg(k, 3, 10, QLatin1Char('0')).arg(k);
    text.replace(QStringLiteral("\r\n</MSG>"), lines + QStringLiteral("\r\n</MSG>"));
    core.setCoreText(text);
    prop.Propcontrol(QStringLiteral("DISPLAY"), QString());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("40 mensajes")));
    EXPECT_EQ(g().cell(32, 1), QStringLiteral("[31] M031"));
    prop.Aplicarhoja();
    const QStringList msg = block(QStringLiteral("MSG"));
    ASSERT_EQ(msg.size(), 40);
    EXPECT_EQ(msg.last(), QStringLiteral("<:MSG039>M039|plantilla_|39|||||"));
    // A new format gets a number that no record has, hidden ones included.
    for (int k = 1; k <= 32; ++k) g().setCell(k, 1, QString());
    command(1, QStringLiteral("Agregar formato"));
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("[40] ") + blanks(32));
}

// In an application without formats the control starts format [00]: what is typed there is kept whether it is
// assigned first or not.
TEST_F(DisplayTest, TheFirstFormatOfAnApplicationWithoutFormatsIsKept) {
    QString text = core.coreText();
    const qsizetype from = text.indexOf(QStringLiteral("<:MSG000>"));
    text.remove(from, text.indexOf(QStringLiteral("</MSG>")) - from);
    for (const bool assignFirst : {true, false}) {
        SCOPED_TRACE(assignFirst ? "Asignar, then Aceptar" : "Aceptar alone");
        core.setCoreText(text);
        prop.Propcontrol(QStringLiteral("DISPLAY"), QString());
        EXPECT_EQ(lcd(), QStringLiteral("[00] ") + blanks(32));
        lcdLogic().cellMouseDown(0, false);
        for (const char* c : {"H", "o", "l", "a"}) lcdLogic().cellKeyPress(QLatin1String(c));
        if (assignFirst) {
            asignar();
            EXPECT_EQ(g().cell(1, 1), QStringLiteral("[00] Hola") + blanks(28));
        }
        prop.Aceptarhoja();
        EXPECT_EQ(block(QStringLiteral("MSG")),
                  QStringList{QStringLiteral("<:MSG000>Hola") + blanks(28) + QStringLiteral("|plantilla_|0|||||")});
        EXPECT_TRUE(messages().isEmpty());
    }
    // With nothing typed, "Aceptar" adds no format.
    core.setCoreText(text);
    prop.Propcontrol(QStringLiteral("DISPLAY"), QString());
    prop.Aceptarhoja();
    EXPECT_TRUE(block(QStringLiteral("MSG")).isEmpty());
}

// A format whose row is gone is not taken back silently: "Asignar" says what to do.
TEST_F(DisplayTest, AssigningAFormatNoRowShowsSaysWhatToDo) {
    leftClick(3);
    command(3, QStringLiteral("Quitar formato"));
    lcdLogic().cellMouseDown(0, false);
    lcdLogic().cellKeyPress(QStringLiteral("X"));
    asignar();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("[02] no está en la lista")))
        << messages().at(0).toStdString();
    EXPECT_EQ(g().cell(3, 1), QString());
}

TEST_F(DisplayTest, AFormatWithABarIsRefused) {
    leftClick(3);
    lcdLogic().cellMouseDown(4, false);
    lcdLogic().cellKeyPress(QStringLiteral("|"));
    asignar();
    const QString before = core.coreText();
    prop.Aplicarhoja();
    EXPECT_EQ(core.coreText(), before);
    EXPECT_EQ(messages().size(), 1);
}

}  // namespace
