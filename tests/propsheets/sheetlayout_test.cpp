// Where rows go: the worked layouts of the sheets, the registry of a sheet, and the list and name utilities.
#include "propsheets/sheetlayout.h"

#include "propsheets/controlregistry.h"
#include "propsheets/sheetutils.h"
#include "propsheettest.h"

using namespace sheet;

namespace {

// A sheet being built, without a window.
class Layout : public testing::Test {
protected:
    // The timers are handed over before the first sheet starts, and each test then begins with an
    // empty sheet whose first row it adds itself.
    Layout() {
        logic.setTimers(&timers);
        logic.Iniciahoja(QStringLiteral("Prueba"));
    }
    // The description comes before the alias here, the reverse of Agregacontrol, so that rows
    // without an alias can leave it out. Descriptions are read as UTF-8 because they carry
    // accented words; kinds and aliases are plain ASCII.
    void add(const char* kind, const char* description, const char* alias = "") {
        logic.Agregacontrol(QLatin1String(kind), QLatin1String(alias), QString::fromUtf8(description));
    }
    int top() { return logic.layout().currentTop(); }
    int group() { return logic.layout().groupTop(); }

    // The work folder and the timers are declared before logic. Members are destroyed in reverse
    // order, so the timers whose address logic was given outlive it.
    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    FormpropLogic logic;
};

TEST_F(Layout, InputSheetFirstPage) {
    add("TAB", "Calibración|300|500");
    EXPECT_EQ(logic.layout().page(), 0);
    EXPECT_EQ(top(), 300);
    EXPECT_EQ(logic.layout().rowHeight(), 500);
    // The help starts 100 below the current top, at 400. Its three lines take 280 each, 840 in
    // all, which puts the next row at 1240.
    add("HLP", "3|Texto de ayuda");
    EXPECT_EQ(logic.helps()[0].place.top, 400);
    EXPECT_EQ(logic.helps()[0].place.height, 840);
    EXPECT_EQ(top(), 1240);
    // An advance moves the top and also starts a new group there: 1240 + 200 = 1440. The next
    // frame is measured from that group top.
    add("FRW", "200");
    EXPECT_EQ(top(), 1440);
    EXPECT_EQ(group(), 1440);
    // Each full-width value row takes the row height plus a gap of 50, so the tops run 1440, 1990,
    // 2540.
    add("VAL", "Medido|70|100|0|4095|1|10");
    add("VAL", "Presentado|70|100|0|4095|1|10");
    EXPECT_EQ(logic.values()[0].place.top, 1440);
    EXPECT_EQ(logic.values()[1].place.top, 1990);
    EXPECT_EQ(top(), 2540);
    // The frame goes around the rows already added, from 50 above the first (1390) to 50 below the
    // last (2590), hence 1200 high. The top then drops by 100 and 200 to 2840, where the next
    // group begins.
    add("SHP", "100|200");
    EXPECT_EQ(logic.shapes()[0].place.top, 1390);
    EXPECT_EQ(logic.shapes()[0].place.height, 1200);
    EXPECT_EQ(top(), 2840);
    EXPECT_EQ(group(), 2840);
}

TEST_F(Layout, RowsThatStartALine) {
    add("TAB", "General|500|500");
    // The label ends at 70 percent of the sheet width of 5295, and the box takes the rest: 5295 -
    // 3706 = 1589. A row that ends at 100 percent closes its line, so lineEnd goes back to 0.
    add("CMB", "Tasa de Baudios de Trazado|70|100|$=9600|SYSTEM;1200;9600");
    const RowPlace& combo = logic.combos()[0].place;
    EXPECT_EQ(combo.labelWidth, 3706);  // 3706.5 to the even neighbour
    EXPECT_EQ(combo.boxLeft, 3706);
    EXPECT_EQ(combo.boxWidth, 1589);
    EXPECT_EQ(combo.frameWidth, 5295);
    EXPECT_EQ(top(), 1050);
    EXPECT_EQ(logic.layout().lineEnd(), 0);

    // The box starts at 48 percent, 2541.6 rounded to 2542, and ends at 4495. The number starts 40
    // before that end, and the bar stands 225 short of the right edge.
    add("MIX", "Mixto|48|100|0|100|5|20||a;b");
    const RowPlace& mix = logic.mixes()[0].place;
    EXPECT_EQ(mix.top, 1050);
    EXPECT_EQ(mix.boxLeft, 2542);
    EXPECT_EQ(mix.boxWidth, 1953);
    EXPECT_EQ(mix.numberLeft, 4455);
    EXPECT_EQ(mix.barLeft, 5070);

    // The box starts at 80 percent, 4236, and its 679 end exactly where the bar begins, at 4915.
    add("VAL", "Cantidad de Esclavos|80|100|0|8|1|3");
    const RowPlace& value = logic.values()[0].place;
    EXPECT_EQ(value.boxWidth, 679);
    EXPECT_EQ(value.barLeft, 4915);

    // This button ends at 38 percent, so its line stays open: lineEnd is 255 + 1977 = 2232 and the
    // top does not move. The button itself sits 120 below the top of its line.
    add("BUT", "Iniciar la Lectura|XXXX|0|38|Opcionesentrada|BOTONES", "scan");
    const ButtonPlace& button = logic.buttons()[0].place;
    EXPECT_EQ(button.left, 255);
    EXPECT_EQ(button.width, 1977);
    EXPECT_EQ(button.top, 2150 + 120);
    EXPECT_EQ(logic.layout().lineEnd(), 2232);
    EXPECT_EQ(top(), 2150);  // the line stays open
}

TEST_F(Layout, RowsSharingALine) {
    add("TAB", "General|500|400");
    // The first text ends at 50 percent and leaves the line open. The second therefore shares its
    // top of 500, and only after the second does the top move, by 400 + 50.
    add("TXT", "Uno|20|50|ED|a");
    add("TXT", "Dos|60|100|ED|b");
    EXPECT_EQ(logic.texts()[1].place.top, 500);
    EXPECT_EQ(logic.texts()[1].place.labelWidth, kTextLabelWidth);  // an open line keeps the designed width
    EXPECT_EQ(logic.texts()[1].place.boxLeft, percentOf(60, kSheetWidth));
    EXPECT_EQ(top(), 950);

    // Check boxes sit 80 below the top of their line, at 1030. The second begins where the first
    // ends, 360 + 2527.5, and the half units are kept rather than rounded.
    add("CHK", "Primero|0|50||0");
    add("CHK", "Segundo|50|50|LF|1");
    EXPECT_DOUBLE_EQ(logic.checks()[0].place.left, 360);
    EXPECT_DOUBLE_EQ(logic.checks()[0].place.width, 2527.5);
    EXPECT_DOUBLE_EQ(logic.checks()[1].place.left, 2887.5);
    EXPECT_EQ(logic.checks()[1].place.top, 1030);
    EXPECT_EQ(top(), 1350);  // one row height, without the gap of value rows

    // A button that ends with "CRLF" closes its line whatever its end.
    add("BUT", "Ok|CRLF|0|20|Hoja|BOTONES");
    EXPECT_EQ(top(), 1800);
    EXPECT_EQ(logic.layout().lineEnd(), 0);
}

TEST_F(Layout, GroupFramesAdvancesAndHelp) {
    add("TAB", "General|500|500");
    add("SHP", "100|200");
    EXPECT_EQ(logic.shapes()[0].place.height, 100);  // an empty group: just the margin
    EXPECT_EQ(top(), 800);
    // With two numbers the first shifts the group top, 800 - 20 = 780, and the second sets the row
    // top from there, 780 + 200 = 980. One number moves both together.
    add("FRW", "-20|200");
    EXPECT_EQ(group(), 780);
    EXPECT_EQ(top(), 980);
    add("SHP", "50|10|0");  // an extra drop of "0" still takes its step
    EXPECT_EQ(top(), 1040);
    // Help with no lines still takes the 100 in front of it, so the top goes from 1040 to 1140.
    add("HLP", "0|");
    EXPECT_EQ(logic.helps()[0].place.height, 0);
    EXPECT_EQ(top(), 1140);
    add("SLD", "Nivel|0|10|1|2|5");
    EXPECT_EQ(logic.sliders()[0].top, 1140);
    EXPECT_EQ(top(), 1690);
}

TEST_F(Layout, PagesAndAFifthTab) {
    for (const char* tab : {"A|100|300", "B|200|300", "C|300|300", "D|400|300"}) add("TAB", tab);
    EXPECT_EQ(logic.layout().page(), 3);
    add("TXT", "x|20|100|ED|");
    // A sheet holds four tabs. The fifth is dropped together with its top and row height: the
    // current page stays 3, and the top is still 400 + 300 + 50 = 750.
    add("TAB", "E|900|900");
    EXPECT_EQ(logic.layout().page(), 3);
    EXPECT_EQ(top(), 750);
    EXPECT_EQ(logic.layout().rowHeight(), 300);
    logic.Ocultacontroles();
    logic.Muestrapagina(3);
    EXPECT_EQ(logic.tabs()[3].caption, "D");
    EXPECT_TRUE(logic.tabs()[3].selected);
    EXPECT_FALSE(logic.tabs()[0].selected);
}

TEST_F(Layout, GridTakesItsNaturalHeightUpToItsLimit) {
    add("TAB", "General|500|400");
    QStringList keys;
    for (int k = 0; k < 16; ++k) keys << QStringLiteral(" \r%1\r%1\r").arg(k);
    // Called directly because the description is put together at run time, while add takes
    // literals. Rows are split by line feeds and cells by carriage returns, which gives 16 key
    // rows under the heading.
    logic.Agregacontrol(QStringLiteral("GRD"), QStringLiteral("teclas"),
                        QStringLiteral("<4000|4|17|1;15;30;59|*;*;#;*| ;Posición;Código Tecla;|") + keys.join('\n'));
    EXPECT_EQ(logic.grids()[0].top, 500);
    // Guards the premise of the test: if the rows fitted within 4000, the height checked next
    // would not show that the limit was applied.
    ASSERT_GT(17 * kGridRowHeight + 100, 4000);  // what the 17 filled rows would take
    EXPECT_EQ(logic.grids()[0].height, 4000);
    EXPECT_EQ(top(), 500 + 4000 + 400);
    // Five rows are announced but only the heading is filled, so the height is that of one row
    // plus 100.
    add("GRD", "<4200|3|5|1;50;49|*;*;*| ;a;b|");
    EXPECT_EQ(logic.grids()[1].height, kGridRowHeight + 100);
}

TEST_F(Layout, NextSheetStartsWithNoOpenLine) {
    add("TAB", "General|500|400");
    // This text leaves its line open at 50 percent. Were that carried into the next sheet, the
    // first text there would get the fixed label width of a shared line instead of its own 30
    // percent.
    add("TXT", "x|20|50|ED|");
    ASSERT_NE(logic.layout().lineEnd(), 0);
    logic.Iniciahoja(QStringLiteral("Otra"));
    EXPECT_EQ(logic.layout().lineEnd(), 0);
    add("TAB", "General|500|400");
    add("TXT", "y|30|100|ED|");
    EXPECT_EQ(logic.texts()[0].place.labelWidth, percentOf(30, kSheetWidth));
}

TEST_F(Layout, StaysWithinSixteenBits) {
    add("TAB", "General|32000|400");
    // 32000 + 1000 is 33000, more than a signed 16-bit number holds. The top stops at the limit
    // and the log keeps the sum that did not fit; later rows stay at the limit instead of wrapping
    // to negative places.
    add("FRW", "1000");
    EXPECT_EQ(top(), kLayoutMax);
    add("VAL", "v|70|100|0|10|1|5");
    EXPECT_EQ(top(), kLayoutMax);
    add("FRW", "-99999");
    EXPECT_EQ(top(), kLayoutMin);
    EXPECT_TRUE(work.errorLog().contains(QStringLiteral(": Formprop: Sub:Agregacontrol - 6 - 33000\r\n")));
}

TEST_F(Layout, RegistryOfASheet) {
    add("TAB", "Trazados|120|400");
    add("FRW", "100");
    add("CMB", "Tasa de Baudios de Trazado|70|100|$=SYSTEM|SYSTEM;9600", "Tzb");
    add("VAL", "Tiempo Entre Lecturas  ( mSeg )|70|100|10|5000|1|200", "Tzt");
    add("SHP", "100|200");
    add("VAL", "Entradas|70|100|0|16|1|0", "Tze");
    // A kind's counter stands where that kind first appeared and is raised in place, while entries
    // are appended. So VAL=02 comes before SHP, and the second value's entry, 01=VAL.Tze, comes
    // after it.
    EXPECT_EQ(logic.Registrocontroles(),
              "TAB=01;00=TAB.NoAlias;FRW=01;00=FRW.NoAlias;CMB=01;00=CMB.Tzb;VAL=02;"
              "00=VAL.Tzt;SHP=01;00=SHP.NoAlias;01=VAL.Tze;");
    add("XYZ", "lo que sea", "x");  // a word that names no kind only uses up an index
    EXPECT_TRUE(logic.Registrocontroles().endsWith(QStringLiteral("XYZ=01;00=XYZ.x;")));
    logic.Iniciahoja(QStringLiteral("Otra"));
    EXPECT_EQ(logic.Registrocontroles(), "");
}

// ---- Registry -----------------------------------------------------------------------------------------------------

TEST(Registry, TraceSheetEntries) {
    ControlRegistry r;
    const std::pair<const char*, const char*> rows[] = {{"TAB", ""},    {"FRW", ""}, {"CMB", "Tzb"},
                                                        {"VAL", "Tzt"}, {"SHP", ""}, {"VAL", "Tze"}};
    QList<int> indices;
    for (const auto& row : rows) {
        // The alias needs a variable of its own because add takes it by reference and fills in
        // "NoAlias" when it is empty.
        QString alias = QLatin1String(row.second);
        indices << r.add(QLatin1String(row.first), alias);
    }
    // Indices count within a kind, not over the sheet: the sixth row is only the second VAL and
    // gets 1.
    EXPECT_EQ(indices, (QList<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.text(),
              "TAB=01;00=TAB.NoAlias;FRW=01;00=FRW.NoAlias;CMB=01;00=CMB.Tzb;VAL=02;00=VAL.Tzt;"
              "SHP=01;00=SHP.NoAlias;01=VAL.Tze;");
    EXPECT_EQ(r.find(QStringLiteral("VAL"), QStringLiteral("Tze")), 1);
    EXPECT_EQ(r.find(QStringLiteral("CMB"), QStringLiteral("Tzt")), -1);  // aliases belong to their kind
    EXPECT_EQ(r.aliasOf(QStringLiteral("VAL"), 1), "Tze");
    EXPECT_EQ(r.aliasOf(QStringLiteral("VAL"), 2), "");
}

TEST(Registry, DuplicateAliasesFindTheFirst) {
    ControlRegistry r;
    QString a;
    QString b;
    EXPECT_EQ(r.add(QStringLiteral("BUT"), a), 0);
    // Both rows end up with the alias "NoAlias", and a search by that name reaches only index 0. A
    // row that must be found by name needs an alias of its own.
    EXPECT_EQ(r.add(QStringLiteral("BUT"), b), 1);
    EXPECT_EQ(a, "NoAlias");
    EXPECT_EQ(r.find(QStringLiteral("BUT"), QStringLiteral("NoAlias")), 0);
}

TEST(Registry, AHundredRowsOfAKindAndNoMore) {
    proptest::WorkFolder work;
    ControlRegistry r;
    // Fills indices 0 to 99. The next row of this kind is answered with -1, leaves no entry and is
    // logged, while another kind still starts at 0.
    for (int i = 0; i < ControlRegistry::kMaxRows; ++i) {
        QString alias = QStringLiteral("v%1").arg(i);
        ASSERT_EQ(r.add(QStringLiteral("VAL"), alias), i);
    }
    QString extra = QStringLiteral("extra");
    EXPECT_EQ(r.add(QStringLiteral("VAL"), extra), -1);
    EXPECT_EQ(r.find(QStringLiteral("VAL"), QStringLiteral("extra")), -1);
    EXPECT_EQ(r.find(QStringLiteral("VAL"), QStringLiteral("v99")), 99);
    EXPECT_EQ(r.find(QStringLiteral("VAL"), QStringLiteral("v0")), 0);
    // The counter keeps its two digits instead of wrapping to 00.
    EXPECT_TRUE(r.text().startsWith(QStringLiteral("VAL=99;")));
    QString other;
    EXPECT_EQ(r.add(QStringLiteral("TXT"), other), 0);
    EXPECT_TRUE(work.errorLog().contains(QStringLiteral(": Formprop: Sub:Agregacontrol - 9 - VAL\r\n")));
}

// ---- Utilities ----------------------------------------------------------------------------------------------------

TEST(Utilities, UniqueNames) {
    // A width pads the number with zeros, so 3 gives 001, and the joiner goes between prefix and
    // number. With "{$}" in front the bare name is tried first, and a number is added only when it
    // is taken.
    struct Case {
        const char* list;
        const char* prefix;
        int width;
        const char* joiner;
        const char* expected;
    } cases[] = {
        {";Constante_1;Constante_2", "Constante_", 0, "", "Constante_3"},
        {";Constante_10", "Constante_", 0, "", "Constante_2"},  // Constante_1 is contained in Constante_10
        {"", ":KTE", 3, "", ":KTE001"},
        {"", "T", 2, "_", "T_01"},
        {"", "{$}Motor", 0, "", "Motor"},
        {";Motor", "{$}Motor", 0, "", "Motor1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Nombreunico(QLatin1String(c.list), QLatin1String(c.prefix), c.width, QLatin1String(c.joiner)),
                  QLatin1String(c.expected))
            << c.list << " " << c.prefix;
    }
    // With N1 to N999 all taken the answer is empty: the search does not go on to N1000, so
    // callers have to expect an empty name.
    QString full;
    for (int n = 1; n <= 999; ++n) full += QStringLiteral(";N%1;").arg(n);
    EXPECT_EQ(Nombreunico(full, QStringLiteral("N"), 0, QString()), "");
}

// ADD and INS number the item until it is unique and put the delimiter after it, whereas PLC
// places the item as given and splits the list by the delimiter. An index past the end changes
// nothing, and an unknown command leaves the list alone.
TEST(Utilities, ListEdits) {
    struct Case {
        const char* command;
        const char* list;
        const char* item;
        int index;
        const char* delimiter;
        const char* answer;
        const char* after;
    } cases[] = {
        {"ADD", "", "K_", 0, "", "K_1", ";K_1"},
        {"ADD", ";K_1", "K_", 0, "=", "K_2=", ";K_1;K_2="},
        {"INS", "a;b;c", "K_", 1, "", "K_1", "a;K_1;b;c"},
        {"INS", "a;b;c", "K_", 3, "", "K_1", "a;b;c"},  // at the end: answered, not inserted
        {"INS", "", "K_", 0, "", "K_1", "K_1;"},
        {"DEL", "a;b;c", "", 0, "", "a", "b;c"},
        {"DEL", "a;b;c", "", 3, "", "", "a;b;c"},
        {"DEL", ";a;b", "", 2, "", "b", "a"},
        {"PLC", "x\ry\rz", "n", 2, "\r", "", "x\ry\rn\rz"},
        {"PLC", "x\ry", "n", 5, "\r", "", "x\ry"},
        {"XXX", "a", "n", 0, "", "", "a"},
    };
    for (const Case& c : cases) {
        // The list is edited in place, so each case works on a copy and checks both the answer and
        // what is left in the list.
        QString list = QLatin1String(c.list);
        EXPECT_EQ(Modificalista(QLatin1String(c.command), list, QLatin1String(c.item), c.index, 0,
                                QLatin1String(c.delimiter)),
                  QLatin1String(c.answer))
            << c.command << " " << c.list;
        EXPECT_EQ(list, QLatin1String(c.after)) << c.command << " " << c.list;
    }
}

TEST(Utilities, TextInFrontOfAKey) {
    // The answer is exactly the six characters next to the key. A seventh further left is ignored,
    // and fewer than six, or a missing key, gives an empty text.
    EXPECT_EQ(Textoprevio(QStringLiteral("ABCDEF:KEY"), QStringLiteral(":KEY")), "ABCDEF");
    EXPECT_EQ(Textoprevio(QStringLiteral("xABCDEF:KEY"), QStringLiteral(":KEY")), "ABCDEF");
    EXPECT_EQ(Textoprevio(QStringLiteral("ABCDE:KEY"), QStringLiteral(":KEY")), "");
    EXPECT_EQ(Textoprevio(QStringLiteral("ABCDEFGH"), QStringLiteral(":KEY")), "");
}

TEST(Utilities, ComboFilling) {
    // An index beyond the list falls back to the first item. A text of its own wins over the index
    // and leaves none selected (-1). Blank items keep their place, but an empty list gives no
    // items rather than one blank one.
    ComboState c = Llenacombo(QStringLiteral("a;b;c"), 5, QString());
    EXPECT_EQ(c.index, 0);
    c = Llenacombo(QStringLiteral("a;b;c"), 2, QStringLiteral("otro"));
    EXPECT_EQ(c.text, "otro");
    EXPECT_EQ(c.index, -1);
    c = Llenacombo(QStringLiteral("a;;c"), 1, QString());
    EXPECT_EQ(c.items.size(), 3);
    EXPECT_EQ(c.text, "");
    c = Llenacombo(QString(), 0, QString());
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(c.index, -1);
}

TEST(Utilities, MenuFlags) {
    QList<MenuItemState> items;
    // The flags add up: 1 hides, 2 disables and 4 checks, so the 5 used below is hidden and
    // checked. A missing flag counts as 0.
    Llenamenu(items, QStringLiteral("Agregar Constante;Insertar Constante;Quitar Constante"), QStringLiteral("0;2;2"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_FALSE(items[2].enabled);
    Llenamenu(items, QStringLiteral("a;-"), QStringLiteral("5"));
    EXPECT_FALSE(items[0].visible);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].separator());
    EXPECT_FALSE(items[2].visible);  // beyond the captions
    // The same list is filled again and again, so each call must also clear what the last one set.
    // Here the second item is an ordinary entry again after having been a separator.
    Llenamenu(items, QStringLiteral("x;y;z"), QStringLiteral("1"));
    EXPECT_FALSE(items[0].visible);
    EXPECT_TRUE(items[1].visible && items[1].enabled && !items[1].checked);
    // Without captions the first item still shows and the others are hidden.
    Llenamenu(items, QString(), QString());
    EXPECT_TRUE(items[0].visible);
    EXPECT_FALSE(items[1].visible);
}

// An empty answer means the text may be stored. The bar and line breaks are refused for each
// field, and so is a lone "*", though "**" passes. Other separators are refused only where the
// caller names them: "a;b" fails with ";" and passes without it.
TEST(Utilities, TextsBoundForARecordField) {
    struct Case {
        const char* text;
        const char* forbidden;
        bool allowed;
    } cases[] = {
        {"Motor A", "", true}, {"a|b", "", false},  {"a\r\nb", "", false}, {"*", "", false},    {"**", "", true},
        {"", "", true},        {"a;b", ";", false}, {"a;b", "", true},     {"1,2", ",", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldTextFault(QString::fromUtf8(c.text), QLatin1String(c.forbidden)).isEmpty(), c.allowed) << c.text;
}

}  // namespace
