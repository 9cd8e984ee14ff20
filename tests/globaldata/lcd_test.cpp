// Message formats read into display cells and written back, and the character-cell control's editing.
#include <gtest/gtest.h>

#include "globaldata/lcdcontrol.h"
#include "globaldata/lcdformat.h"
#include "propsheets/formprop_logic.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Cells as "text:tag" joined by blanks, the first n.
QString shown(const QList<lcd::Cell>& cells, int n) {
    QStringList out;
    for (int k = 0; k < n && k < cells.size(); ++k) out << cells.at(k).text + QLatin1Char(':') + cells.at(k).tag;
    return out.join(QLatin1Char(' '));
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

TEST(LcdFormat, ReadAndWrite) {
    struct Case {
        const char* format;
        const char* cells;    // the first cells read
        int count;            // how many of them
        const char* written;  // the format written back, before its blanks
        int blanksAfter;
    };
    const Case cases[] = {
        {"Temp:(##.#)C", "T:0$ e:0$ m:0$ p:0$ ::0$ #:1I #:2V .:3P #:4V C:0$", 10, "Temp:(##.#)C", 22},
        {"(##)(##)", "#:1I #:2V #:1I #:2V  :0$", 5, "(##)(##)", 28},
        {"(##x##)", "#:1I #:2V x:0$ #:0$ #:0$", 5, "(##)x##", 27},
        {"A()B", "A:0$ B:0$", 2, "AB", 30},
        {"(##", "#:1I #:2V  :0$", 3, "(##)", 30},
        {"(-##)", "-:1Q #:2V #:3V", 3, "(-##)", 29},
        {"(@0)", "a:1I 0:2V", 2, "(@0)", 30},
        {"@a#", "@:0$ a:0$ #:0$", 3, "@a#", 29},
        {"(#####)", "#:1I #:2V #:3V #:4V #:1V", 5, "(#####)", 27},
        {"", " :0$", 1, "", 32},
    };
    for (const Case& c : cases) {
        const QList<lcd::Cell> cells = lcd::readFormat(QString::fromUtf8(c.format));
        ASSERT_EQ(cells.size(), lcd::kCells) << c.format;
        EXPECT_EQ(shown(cells, c.count), QString::fromUtf8(c.cells)) << c.format;
        EXPECT_EQ(lcd::writeFormat(cells), QString::fromUtf8(c.written) + blanks(c.blanksAfter)) << c.format;
    }
    // Beyond 32 cells the tail is dropped.
    EXPECT_EQ(lcd::writeFormat(lcd::readFormat(QString(40, QLatin1Char('x')))), QString(32, QLatin1Char('x')));
    // The numbered form.
    EXPECT_EQ(lcd::numbered(3, QStringLiteral("Temp")), QStringLiteral("[03] Temp"));
    EXPECT_EQ(lcd::numbered(107, QStringLiteral("X")), QStringLiteral("[07] X"));
    EXPECT_EQ(lcd::numberOf(QStringLiteral("[03] Temp:(##.#)C")), 3);
    EXPECT_EQ(lcd::formatOf(QStringLiteral("[03] Temp:(##.#)C")), QStringLiteral("Temp:(##.#)C"));
}

namespace {

// One control of 32 cells on a sheet built by the row engine, no window.
struct LcdRig {
    LcdRig() {
        prop.registerKind(QStringLiteral("LCD"), [this](const QString& m, int i, const QString& t, int n) {
            return lcd.Controllcd(m, i, t, n);
        });
        prop.registerProcedure(QStringLiteral("Funcionlcd"),
                               [this](const QString& o, const QString& a) { lcd.Funcionlcd(o, a); });
        load(QStringLiteral("[00] "));
    }
    void load(const QString& numberedForm) {
        prop.Iniciahoja(QStringLiteral("Prueba"));
        prop.Agregacontrol(QStringLiteral("TAB"), QString(), QStringLiteral("Formatos|100|100"));
        prop.Agregacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"),
                           QStringLiteral("xxx|1200|32|2|") + QString::number(lcd::numberOf(numberedForm)) +
                               QLatin1Char('|') + lcd::formatOf(numberedForm));
        prop.Ocultacontroles();
        prop.Muestrapagina(0);
    }
    QString value() { return prop.Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString()); }
    // The value without its number and the blanks at the end.
    QString text() { return lcd::formatOf(value()).trimmed(); }
    void at(int cell) { lcd.cellMouseDown(cell, false); }
    void type(const QString& s) {
        for (const QChar c : s) lcd.cellKeyPress(QString(c));
    }
    void key(int code) { lcd.cellKeyDown(code, 0); }
    void button(int b) { lcd.buttonClicked(0, b); }
    QString tags(int first, int n) {
        QStringList t;
        for (int k = first; k < first + n; ++k) t << lcd.cells().at(k).cell.tag;
        return t.join(QLatin1Char(' '));
    }

    FormpropLogic prop;
    LcdControl lcd{prop};
};

}  // namespace

TEST(LcdControl, LoadsAndPlacesItsCellsAndMenu) {
    LcdRig rig;
    rig.load(QStringLiteral("[03] Temp:(##.#)C"));
    EXPECT_EQ(rig.value(), QStringLiteral("[03] Temp:(##.#)C") + blanks(22));
    ASSERT_EQ(rig.lcd.frames().size(), 1u);
    EXPECT_TRUE(rig.lcd.frames()[0].visible);
    EXPECT_EQ(rig.lcd.frames()[0].label, QStringLiteral("03"));
    // Two lines of 16 at tops 160 and 680, the first cell at left 728.
    EXPECT_EQ(rig.lcd.cells()[0].left, 728);
    EXPECT_EQ(rig.lcd.cells()[0].top, 160);
    EXPECT_EQ(rig.lcd.cells()[16].top, 680);
    EXPECT_EQ(rig.lcd.cells()[16].left, 728);
    EXPECT_EQ(rig.lcd.cells()[15].left, 728 + 15 * 240);
    // Underlines: a head from its left, a field cell from 80 before it, a static cell a short dash.
    const auto& head = rig.lcd.cells()[5];
    EXPECT_EQ(head.lineFrom, head.left);
    EXPECT_EQ(rig.lcd.cells()[6].lineFrom, rig.lcd.cells()[6].left - 80);
    EXPECT_EQ(rig.lcd.cells()[0].lineTo - rig.lcd.cells()[0].lineFrom, 40);
    // The cell menu is a menu row of the sheet; a right click pops it up and its items edit the control.
    EXPECT_TRUE(rig.prop.Registrocontroles().contains(QStringLiteral("=MNU.lcd0;")));
    rig.lcd.cellMouseDown(0, true);
    ASSERT_EQ(rig.prop.menuItems().size(), 16);
    EXPECT_EQ(rig.prop.menuItems().at(4).caption, QStringLiteral("Valor Numérico Justificado"));
    rig.prop.menuChosen(0);
    EXPECT_EQ(rig.value(), QStringLiteral("[03] ") + blanks(32));
    // A new sheet starts the cell count again; an assigned format keeps its number.
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[07] (##)"));
    EXPECT_EQ(rig.value(), QStringLiteral("[07] (##)") + blanks(30));
    // A description without lines is read as one line (no division by zero).
    rig.prop.Iniciahoja(QStringLiteral("Otra"));
    rig.prop.Agregacontrol(QStringLiteral("LCD"), QStringLiteral("x"), QStringLiteral("xxx|600|4|0|1|ab"));
    EXPECT_EQ(rig.prop.Leecontrol(QStringLiteral("LCD"), QStringLiteral("x"), QString()), QStringLiteral("[01] ab  "));
    EXPECT_EQ(rig.lcd.cells()[3].top, 160);
}

TEST(LcdControl, TypingButtonsAndKeys) {
    LcdRig rig;
    // Four "#" after a static cell make one field; a fifth starts a second field.
    rig.at(0);
    rig.type(QStringLiteral("V"));
    for (int i = 0; i < 5; ++i) rig.button(0);
    EXPECT_EQ(rig.tags(0, 6), QStringLiteral("0$ 1I 2V 3V 4V 1I"));
    EXPECT_EQ(rig.text(), QStringLiteral("V(####)(#)"));
    // "Separar valores numéricos" on the third digit splits the field in two of two digits.
    rig.at(3);
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] V(####)"));
    rig.at(3);
    rig.lcd.Funcionlcd(QStringLiteral("LISTSEL"), QStringLiteral("02|Separar valores numéricos"));
    EXPECT_EQ(rig.text(), QStringLiteral("V(##)(##)"));
    // A typed character inside a field splits it; the digits after it form a new field.
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] (####)"));
    rig.at(2);
    rig.type(QStringLiteral("x"));
    EXPECT_EQ(rig.text(), QStringLiteral("(##)x(##)"));
    // "0" on a "#" turns the justified digits of the field from the cursor into plain ones.
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] (####)"));
    rig.at(1);
    rig.button(1);
    EXPECT_EQ(rig.text(), QStringLiteral("(#000)(#)"));
    // Inserting "#" into a field whose earlier cells show "0" gives a "0".
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] (#00)"));
    rig.at(3);
    rig.button(0);
    EXPECT_EQ(rig.text(), QStringLiteral("(#000)"));
    // "@" inserts an ASCII cell, shown as "a" and written as "@".
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] "));
    rig.at(0);
    rig.button(2);
    EXPECT_EQ(rig.lcd.cells()[0].cell.text, QStringLiteral("a"));
    EXPECT_EQ(rig.text(), QStringLiteral("(@)"));
}

TEST(LcdControl, TheLastCellAndTheFirst) {
    LcdRig rig;
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] ") + QString(32, 'q'));
    // On the last cell a typed character replaces it; elsewhere it is inserted and the last cell falls off.
    rig.at(31);
    rig.type(QStringLiteral("Z"));
    EXPECT_EQ(rig.lcd.cursor(), 31);
    EXPECT_EQ(rig.text(), QString(31, 'q') + QLatin1Char('Z'));
    rig.at(0);
    rig.type(QStringLiteral("A"));
    EXPECT_EQ(rig.text(), QLatin1Char('A') + QString(31, 'q'));
    EXPECT_EQ(rig.lcd.cursor(), 1);
    // Right arrow on the last cell and left arrow on the first leave the cursor.
    rig.at(31);
    rig.key(39);
    EXPECT_EQ(rig.lcd.cursor(), 31);
    rig.at(0);
    rig.key(37);
    EXPECT_EQ(rig.lcd.cursor(), 0);
    // Backspace and delete on the first cell do nothing; delete on the last cell blanks it.
    const QString before = rig.value();
    rig.key(8);
    rig.key(46);
    EXPECT_EQ(rig.value(), before);
    rig.at(31);
    rig.key(46);
    EXPECT_EQ(rig.value(), QStringLiteral("[00] A") + QString(30, 'q') + QLatin1Char(' '));
    // Backspace removes the cell before the cursor and moves there.
    rig.at(2);
    rig.key(8);
    EXPECT_EQ(rig.lcd.cursor(), 1);
    EXPECT_EQ(lcd::formatOf(rig.value()), QLatin1Char('A') + QString(29, 'q') + QStringLiteral("  "));
    // "#" on the last cell overwrites it and the cursor stays.
    rig.at(31);
    rig.button(0);
    EXPECT_EQ(rig.lcd.cursor(), 31);
    EXPECT_TRUE(rig.value().endsWith(QStringLiteral("q (#)"))) << rig.value().toStdString();
    // Characters below 32 or above 126 change nothing; parentheses are stored as they stand.
    const QString kept = rig.value();
    rig.at(5);
    rig.type(QString(QChar(0x7F)) + QString(QChar(0xE9)) + QString(QChar(9)));
    EXPECT_EQ(rig.value(), kept);
}

TEST(LcdControl, TheStarButtonCyclesThePunctuation) {
    LcdRig rig;
    rig.at(4);
    QString seen;
    for (int i = 0; i < 10; ++i) {
        rig.button(3);
        seen += rig.lcd.cells()[4].cell.text;
        EXPECT_EQ(rig.lcd.cursor(), 4);
    }
    EXPECT_EQ(seen, QStringLiteral(".,:;+-*/=."));
    // Menu items 7 to 15 insert the punctuation; 16 to 31 do nothing.
    rig.prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[00] (##)"));
    rig.at(1);
    rig.lcd.Funcionlcd(QStringLiteral("LISTSEL"), QStringLiteral("07|Punto en valor numeral"));
    EXPECT_EQ(rig.text(), QStringLiteral("(#.#)"));
    const QString kept = rig.value();
    rig.lcd.Funcionlcd(QStringLiteral("LISTSEL"), QStringLiteral("20|"));
    EXPECT_EQ(rig.value(), kept);
}
