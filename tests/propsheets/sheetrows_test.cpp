// The value rows as sheets use them: added by description, read, set and changed by the user through the
// engine, without widgets.
#include "propsheettest.h"

namespace {

// Every test starts with an open sheet holding one tab, then adds rows by description and plays
// the user through calls such as valueTyped or checkClicked. Those calls take the row's number
// within its own kind, counted from 0 in the order of adding, while read and set find a row by
// kind and alias.
class Rows : public testing::Test {
protected:
    Rows() {
        // The timers are set before the first sheet call. Iniciahoja comes before the tab because
        // it starts the sheet afresh: after a later call to it, the next number row is row 0
        // again.
        logic.setTimers(&timers);
        logic.Iniciahoja(QStringLiteral("Prueba"));
        logic.Agregacontrol(QStringLiteral("TAB"), QString(), QStringLiteral("General|500|400"));
    }
    void add(const char* kind, const char* alias, const QString& description) {
        logic.Agregacontrol(QLatin1String(kind), QLatin1String(alias), description);
    }
    // An empty request asks for the row's plain value. Words such as INDEX, SELECT, TEXT or VALUE
    // ask for one side of it.
    QString read(const char* kind, const char* alias, const char* request = "") {
        return logic.Leecontrol(QLatin1String(kind), QLatin1String(alias), QLatin1String(request));
    }
    void set(const char* kind, const char* alias, const QString& value) {
        logic.Asignacontrol(QLatin1String(kind), QLatin1String(alias), value);
    }

    proptest::WorkFolder work;
    // Declared before logic, which keeps a pointer to it, so it is destroyed after logic.
    proptest::ManualTimers timers;
    // Records each call as procedure|method|argument in calls, and runs the handler given to add,
    // if there is one.
    proptest::Procedures procs;
    FormpropLogic logic;
};

// ---- Number rows --------------------------------------------------------------------------------------------------

TEST_F(Rows, NumberBoxAndBarMirrorEachOther) {
    // The three numbers after 100 are minimum 0, maximum 8 and step 1; the last field is the
    // starting value 3. The bar runs upside down, position = maximum + minimum - value, so 3
    // stands at 8 + 0 - 3 = 5 and a smaller position means a larger value.
    add("VAL", "esc", QStringLiteral("Cantidad de Esclavos|80|100|0|8|1|3"));
    const sheet::ValueRow& row = logic.values()[0];
    EXPECT_EQ(row.position, 5);
    EXPECT_EQ(row.text, "3");
    logic.valueScrolled(0, row.position - 1);  // the upper arrow
    EXPECT_EQ(read("VAL", "esc"), "4");

    add("VAL", "t", QStringLiteral("Tiempo|70|100|10|5000|1|5000"));
    // 5000 + 10 - 5000 = 10: the largest value stands at the bar's smallest position, and setting
    // 10 moves it to the other end, 5000.
    EXPECT_EQ(logic.values()[1].position, 10);
    set("VAL", "t", QStringLiteral("10"));
    EXPECT_EQ(logic.values()[1].position, 5000);
    // Position 5001 would mean 5010 - 5001 = 9, below the minimum of 10, so the value stays at 10.
    logic.valueScrolled(1, 5001);  // the lower arrow at the bottom
    EXPECT_EQ(read("VAL", "t"), "10");
}

// The starting value is clamped when the row is added, with no editing step needed. A fraction is
// cut, not rounded up: 2.5 shows 2, at position 16 - 2 = 14. An empty value counts as 0.
TEST_F(Rows, NumberRowStartsWithinItsBounds) {
    struct Case {
        const char* value;
        const char* shown;
        int position;
    } cases[] = {{"20", "16", 0}, {"-5", "0", 16}, {"2.5", "2", 14}, {"", "0", 16}};
    int i = 0;
    for (const Case& c : cases) {
        // These rows have no alias, so they are looked up by number. Each pass adds one more row,
        // and i follows the newest.
        add("VAL", "", QStringLiteral("v|70|100|0|16|1|") + QLatin1String(c.value));
        EXPECT_EQ(logic.values()[i].text, QLatin1String(c.shown)) << c.value;
        EXPECT_EQ(logic.values()[i].position, c.position) << c.value;
        ++i;
    }
}

TEST_F(Rows, NumberRowsKeepTheBoundsTheirSheetGives) {
    // Bounds of 16-bit words, signed or unsigned, hold as given and log nothing; beyond them a bound is held at
    // the word's limit and logged.
    struct Case {
        // The logged cases stand last. In the fifth, 100000 is held at 65535, and the value 70000
        // is then clamped to that corrected bound, not to the one in the description.
        const char* description;
        int minimum;
        int maximum;
        const char* shown;
        bool logged;
    } cases[] = {
        {"v|70|100|0|65535|1|40000", 0, 65535, "40000", false},
        {"v|70|100|0|65535|1|65535", 0, 65535, "65535", false},
        {"v|48|100|0|65535|1|32768", 0, 65535, "32768", false},
        {"v|70|100|-32768|32767|1|-32768", -32768, 32767, "-32768", false},
        {"v|70|100|0|100000|1|70000", 0, 65535, "65535", true},
        {"v|70|100|-40000|0|1|-40000", -32768, 0, "-32768", true},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A log of its own for each case, so that a message from one case cannot count for
        // another.
        proptest::WorkFolder log;
        add("VAL", "", QLatin1String(c.description));
        const sheet::ValueRow& row = logic.values()[i++];
        EXPECT_EQ(row.minimum, c.minimum) << c.description;
        EXPECT_EQ(row.maximum, c.maximum) << c.description;
        EXPECT_EQ(row.text, QLatin1String(c.shown)) << c.description;
        // The mirror formula has to use the corrected bounds: with 0 to 65535 and 40000 the
        // position is 25535, and with -40000 held at -32768 the position is 0 - 32768 + 32768 = 0.
        EXPECT_EQ(row.position, row.maximum + row.minimum - row.text.toInt()) << c.description;
        EXPECT_EQ(log.errorLog().contains(QStringLiteral("Formprop: Sub:Agregacontrol - 6 - ")), c.logged)
            << c.description;
    }
    proptest::WorkFolder log;
    // A mixed row takes the same wide bounds. The typed 65535 survives the end of editing and
    // stands at position 0, the top of the bar.
    add("MIX", "m", QStringLiteral("m|48|100|0|65535|1|40000|$=|Uno;Dos"));
    EXPECT_EQ(logic.mixes()[0].maximum, 65535);
    EXPECT_EQ(read("MIX", "m"), "40000");
    logic.mixTyped(0, QStringLiteral("65535"));
    logic.mixEditingFinished(0);
    EXPECT_EQ(read("MIX", "m"), "65535");
    EXPECT_EQ(logic.mixes()[0].position, 0);
    EXPECT_EQ(log.errorLog(), "");
}

// Three things are kept apart while typing: the text stays as typed, the bar follows the clamped
// number, and reading answers the clamped number. valueEditingFinished then writes that number
// back into the text.
TEST_F(Rows, TypingIsClampedWhenEditingEnds) {
    add("VAL", "t", QStringLiteral("Tiempo Entre Lecturas  ( mSeg )|70|100|10|5000|1|300"));
    // "25" can be typed although "2" alone is below the minimum.
    logic.valueTyped(0, QStringLiteral("2"));
    EXPECT_EQ(logic.values()[0].text, "2");
    // The bar already stands at the place of the minimum, 5010 - 10 = 5000, although the box still
    // shows 2.
    EXPECT_EQ(logic.values()[0].position, 5000);
    EXPECT_EQ(read("VAL", "t"), "10");  // what the row stands for is always within its bounds
    logic.valueTyped(0, QStringLiteral("25"));
    // 25 is within 10 to 5000, so the bar shows the number itself: 5010 - 25 = 4985.
    EXPECT_EQ(logic.values()[0].position, 4985);
    logic.valueEditingFinished(0);
    EXPECT_EQ(read("VAL", "t"), "25");
    EXPECT_EQ(logic.values()[0].text, "25");

    logic.valueTyped(0, QStringLiteral("1"));
    logic.valueEditingFinished(0);
    EXPECT_EQ(logic.values()[0].text, "10");
    logic.valueTyped(0, QStringLiteral("99999"));
    logic.valueEditingFinished(0);
    EXPECT_EQ(logic.values()[0].text, "5000");
    EXPECT_EQ(logic.values()[0].position, 10);
}

TEST_F(Rows, NumberRowsAnswerTheirClampedWholeNumber) {
    // Two rows that differ in their minimum, 0 and 1, because a text without a number counts as 0:
    // that is within the bounds of v but below those of w.
    add("VAL", "v", QStringLiteral("v|70|100|0|16|1|3"));
    add("VAL", "w", QStringLiteral("w|70|100|1|16|1|3"));
    logic.valueTyped(0, QStringLiteral("2.5"));
    EXPECT_EQ(logic.values()[0].position, 14);
    EXPECT_EQ(read("VAL", "v"), "2");
    // The number ends at the first character that cannot belong to it, so "3|x" reads as 3.
    logic.valueTyped(0, QStringLiteral("3|x"));
    EXPECT_EQ(read("VAL", "v"), "3");
    // Set by the sheet: a bound replaces a number beyond it at once; a text without number reads as 0.
    set("VAL", "v", QStringLiteral("abc"));
    // The text stays because the 0 it stands for is within 0 to 16; the bar goes to 16 - 0 = 16.
    // The same text in w counts as 0 below 1, so there the bound replaces it.
    EXPECT_EQ(logic.values()[0].text, "abc");
    EXPECT_EQ(logic.values()[0].position, 16);
    EXPECT_EQ(read("VAL", "v"), "0");
    set("VAL", "w", QStringLiteral("abc"));
    EXPECT_EQ(logic.values()[1].text, "1");
    set("VAL", "v", QStringLiteral("99"));
    EXPECT_EQ(logic.values()[0].text, "16");
}

// No valueEditingFinished is sent here. Reading would answer 10 in any case, so the check that
// proves the commit is the one on the text, which changes from 3 to 10.
TEST_F(Rows, ApplyingCommitsWhatIsBeingTyped) {
    // The handler adds what it reads to the recorded calls, so the last entry is the value as the
    // procedure finds it during APLICA.
    procs.add(logic, QStringLiteral("Opcionestrazado"), [this](const QString& m, const QString&) {
        if (m == QLatin1String("APLICA")) procs.calls << read("VAL", "t");
    });
    logic.Propcontrol(QStringLiteral("TRAZADO"), QString());
    add("VAL", "t", QStringLiteral("t|70|100|10|5000|1|300"));
    logic.valueTyped(0, QStringLiteral("3"));
    logic.Aplicarhoja();
    EXPECT_EQ(procs.calls.last(), "10");
    EXPECT_EQ(logic.values()[0].text, "10");
}

// With the refusal on, a number beyond the bounds is not corrected: the text stays, neither APLICA
// nor ACEPTA reaches the procedure, and the sheet stays open for the user to put it right.
TEST_F(Rows, ASheetMayRefuseNumbersBeyondItsRowsBounds) {
    QStringList applied;
    procs.add(logic, QStringLiteral("Opcionestrazado"), [&](const QString& m, const QString&) {
        if (m == QLatin1String("APLICA") || m == QLatin1String("ACEPTA")) applied << read("VAL", "t");
    });
    logic.Propcontrol(QStringLiteral("TRAZADO"), QString());
    logic.refuseNumbersBeyondBounds();
    add("VAL", "t", QStringLiteral("t|70|100|10|5000|1|300"));
    // 3 and 2.5 are below the minimum of 10, 99999 is above 5000, and x holds no number. After
    // each, both Aplicarhoja and Aceptarhoja are tried.
    for (const char* typed : {"3", "99999", "2.5", "x"}) {
        logic.valueTyped(0, QLatin1String(typed));
        logic.valueEditingFinished(0);
        EXPECT_EQ(logic.values()[0].text, QLatin1String(typed));  // kept as typed
        logic.Aplicarhoja();
        logic.Aceptarhoja();
        EXPECT_TRUE(applied.isEmpty()) << typed;
        EXPECT_TRUE(logic.isOpen()) << typed;
    }
    // A leading plus sign is accepted and dropped: the procedure reads 4999, and applying rewrites
    // the text to match.
    logic.valueTyped(0, QStringLiteral("+4999"));
    logic.Aplicarhoja();
    EXPECT_EQ(applied, QStringList{"4999"});
    EXPECT_EQ(logic.values()[0].text, "4999");

    // The next sheet's rows take back the bound, as every sheet's do.
    logic.Iniciahoja(QStringLiteral("Otra"));
    add("VAL", "t", QStringLiteral("t|70|100|10|5000|1|300"));
    logic.valueTyped(0, QStringLiteral("99999"));
    logic.Aplicarhoja();
    // The procedure is still called after Iniciahoja, and now finds 99999 clamped to 5000.
    EXPECT_EQ(applied.last(), "5000");
}

// ---- Combo and mixed rows -----------------------------------------------------------------------------------------

TEST_F(Rows, ComboShowsAFreeTextOrAnItem) {
    // A starting value written as $= and a text makes the combo editable. 9600 is also the third
    // item, so its index is 2, while the typed 4800 matches no item and gives -1.
    add("CMB", "Tzb", QStringLiteral("Tasa|70|100|$=9600|SYSTEM;1200;9600"));
    EXPECT_TRUE(logic.combos()[0].editable);
    EXPECT_EQ(read("CMB", "Tzb"), "9600");
    EXPECT_EQ(read("CMB", "Tzb", "SELECT"), "9600");
    EXPECT_EQ(read("CMB", "Tzb", "INDEX"), "2");
    logic.comboTyped(0, QStringLiteral("4800"));
    EXPECT_EQ(read("CMB", "Tzb"), "4800");
    EXPECT_EQ(read("CMB", "Tzb", "INDEX"), "-1");

    // An enumeration takes no typing, so it never answers -1 from the user.
    add("CMB", "seg", QStringLiteral("Modo|50|100|1|Uno;Dos;Tres"));
    EXPECT_FALSE(logic.combos()[1].editable);
    // Typing into a combo that starts from an index is ignored, so item 1 stays chosen until
    // comboChosen picks another.
    logic.comboTyped(1, QStringLiteral("otro"));
    EXPECT_EQ(read("CMB", "seg", "INDEX"), "1");
    logic.comboChosen(1, 2);
    EXPECT_EQ(read("CMB", "seg", "INDEX"), "2");
    EXPECT_EQ(read("CMB", "seg"), "Tres");
}

TEST_F(Rows, ComboAssignments) {
    QStringList items;
    // Thirteen items make 12 a valid index, which two digits are needed to write.
    for (int i = 0; i < 13; ++i) items << QStringLiteral("i%1").arg(i);
    add("CMB", "c", QStringLiteral("c|50|100|0|") + items.join(';'));
    set("CMB", "c", QStringLiteral("123"));
    EXPECT_EQ(read("CMB", "c", "INDEX"), "12");
    set("CMB", "c", QStringLiteral("03;a;b;c;d"));
    EXPECT_EQ(logic.combos()[0].combo.items, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(read("CMB", "c", "INDEX"), "3");
    set("CMB", "c", QStringLiteral("123"));  // item 12 does not exist now
    EXPECT_EQ(read("CMB", "c", "INDEX"), "3");
    set("CMB", "c", QStringLiteral("palabra"));
    EXPECT_EQ(read("CMB", "c"), "palabra");
    EXPECT_EQ(read("CMB", "c", "INDEX"), "-1");

    // The starting index 2 has no item to point at in an empty list, so the row starts with
    // nothing chosen.
    add("CMB", "e", QStringLiteral("e|50|100|2|"));
    EXPECT_EQ(read("CMB", "e", "INDEX"), "-1");
    EXPECT_EQ(read("CMB", "e"), "");
}

// The number box and the choice exclude each other: filling one empties the other, and a plain
// reading answers whichever is filled. Here the description gives both 20 and choice 0, and the
// number wins.
TEST_F(Rows, MixedRowHoldsANumberOrAChoice) {
    add("MIX", "m", QStringLiteral("Mixto|48|100|0|100|5|20|0|Uno;Dos"));
    const sheet::MixRow& row = logic.mixes()[0];
    EXPECT_EQ(row.box, "20");
    EXPECT_EQ(row.combo.text, "");
    // Position 100 - 20 = 80 moves to 75, which stands for 25.
    logic.mixScrolled(0, row.position - 5);  // the upper arrow steps by 5
    EXPECT_EQ(read("MIX", "m"), "25");
    logic.mixChosen(0, 1);
    EXPECT_EQ(row.box, "");
    EXPECT_EQ(read("MIX", "m"), "Dos");
    EXPECT_EQ(read("MIX", "m", "INDEX"), "1");
    logic.mixTyped(0, QStringLiteral("150"));
    EXPECT_EQ(row.combo.text, "");
    EXPECT_EQ(row.box, "150");  // kept while typing
    EXPECT_EQ(read("MIX", "m"), "100");
    logic.mixEditingFinished(0);
    EXPECT_EQ(row.box, "100");
    EXPECT_EQ(row.position, 0);
    logic.mixTyped(0, QStringLiteral("-7"));
    logic.mixEditingFinished(0);
    EXPECT_EQ(read("MIX", "m", "VALUE"), "0");
    logic.mixTyped(0, QStringLiteral("abc"));
    // Text without a number counts as 0 here too, so reading answers 0 while the box is still
    // being typed in.
    EXPECT_EQ(read("MIX", "m", "SELECT"), "0");
}

TEST_F(Rows, MixedRowWithoutNumberShowsItsChoice) {
    // The value field is left empty, so the choice after $= is shown instead and VALUE answers an
    // empty text rather than a number.
    add("MIX", "m", QStringLiteral("Mixto|48|100|0|100|5||$=Motor|Motor;Bomba"));
    const sheet::MixRow& row = logic.mixes()[0];
    EXPECT_EQ(row.box, "");
    EXPECT_EQ(row.position, 99);  // the place of the value 1
    EXPECT_EQ(read("MIX", "m"), "Motor");
    EXPECT_EQ(read("MIX", "m", "TEXT"), "Motor");
    EXPECT_EQ(read("MIX", "m", "VALUE"), "");
    set("MIX", "m", QStringLiteral("VALR:7"));
    // The word before the colon says what is assigned: VALR a number, TEXT a choice by its text,
    // INDX a choice by its index, LIST new items with the index to choose. An index without an
    // item, 09 of three, leaves the choice alone, while a number beyond the bounds is clamped, 500
    // to 100.
    EXPECT_EQ(read("MIX", "m"), "7");
    EXPECT_EQ(row.combo.text, "");
    set("MIX", "m", QStringLiteral("TEXT:Bomba"));
    EXPECT_EQ(read("MIX", "m"), "Bomba");
    EXPECT_EQ(read("MIX", "m", "INDEX"), "1");
    set("MIX", "m", QStringLiteral("LIST:02;x;y;z"));
    EXPECT_EQ(read("MIX", "m"), "z");
    set("MIX", "m", QStringLiteral("INDX:00"));
    EXPECT_EQ(read("MIX", "m"), "x");
    set("MIX", "m", QStringLiteral("INDX:09"));
    EXPECT_EQ(read("MIX", "m"), "x");
    set("MIX", "m", QStringLiteral("VALR:500"));
    EXPECT_EQ(row.box, "100");
}

// ---- Check boxes, sliders, texts and buttons ----------------------------------------------------------------------

TEST_F(Rows, CheckBoxValuesAndCallback) {
    procs.add(logic, QStringLiteral("Opcionestablas"));
    add("CHK", "hexa", QStringLiteral("Hexa|0|20|TB|0"));
    add("CHK", "gris", QStringLiteral("Gris|0|100|LF|2"));
    EXPECT_EQ(read("CHK", "gris"), "2");
    // Assigned numbers end as ticked or clear by being odd or even: -1 and 3 tick, 2 and 0 clear.
    // A 2 in the description is kept as it is, as the row gris shows.
    const std::pair<const char*, const char*> assigns[] = {{"-1", "1"}, {"2", "0"}, {"3", "1"}, {"0", "0"}};
    for (const auto& a : assigns) {
        set("CHK", "hexa", QLatin1String(a.first));
        EXPECT_EQ(read("CHK", "hexa"), QLatin1String(a.second)) << a.first;
    }
    // Connected after the loop, so the assignments above are not recorded. The loop leaves hexa at
    // 0, which makes the next assignment of 1 a change; 3 then counts as 1 and changes nothing.
    logic.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("hexa"), QStringLiteral("Opcionestablas|EVENTO|CHECK"));
    // Every change of the value calls back, set by the sheet or clicked by the user; a value that stays does not.
    set("CHK", "hexa", QStringLiteral("1"));
    EXPECT_EQ(procs.calls, (QStringList{"Opcionestablas|EVENTO|CHECK|1|"}));
    set("CHK", "hexa", QStringLiteral("3"));
    EXPECT_EQ(procs.calls.size(), 1);
    logic.checkClicked(0, 0);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionestablas|EVENTO|CHECK|1|", "Opcionestablas|EVENTO|CHECK|0|"}));
    logic.checkClicked(0, 0);
    EXPECT_EQ(procs.calls.size(), 2);

    // The event word is looked for in the whole spec, and field 3 is reported.
    logic.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("gris"),
                         QStringLiteral("Opcionestablas|CHECKS|X|extra"));
    // The value goes from 2 to 0, a change. CHECK is found inside CHECKS, which is also the method
    // called.
    logic.checkClicked(1, 0);
    EXPECT_EQ(procs.calls.last(), "Opcionestablas|CHECKS|CHECK|0|extra");
    logic.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("gris"),
                         QStringLiteral("Opcionestablas|EVENTO|BOTON_1"));
    logic.checkClicked(1, 1);
    // The new spec replaces the earlier one and holds no CHECK, so this change from 0 to 1 calls
    // nothing and the count stays at 3.
    EXPECT_EQ(procs.calls.size(), 3);
}

TEST_F(Rows, ACheckBoxCallbackThatSetsCheckBoxesRunsOncePerChange) {
    // "a" copies its value into "b", and "b" sets "a" to the opposite of its own: without a guard the two would
    // call each other back for ever.
    procs.add(logic, QStringLiteral("Opcionesentrada"), [this](const QString& m, const QString& a) {
        // The argument arrives as CHECK|1|, so the part at index 1 is the new value.
        const bool ticked = a.section(QLatin1Char('|'), 1, 1) == QLatin1String("1");
        if (m == QLatin1String("A")) set("CHK", "b", ticked ? QStringLiteral("1") : QStringLiteral("0"));
        else set("CHK", "a", ticked ? QStringLiteral("0") : QStringLiteral("1"));
    });
    add("CHK", "a", QStringLiteral("A|0|50||0"));
    add("CHK", "b", QStringLiteral("B|50|50|LF|0"));
    logic.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("a"), QStringLiteral("Opcionesentrada|A|CHECK"));
    logic.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("b"), QStringLiteral("Opcionesentrada|B|CHECK"));

    // Ticking "a" ticks "b", which clears "a" inside a's own callback: that change calls nothing back.
    logic.checkClicked(0, 1);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|A|CHECK|1|", "Opcionesentrada|B|CHECK|1|"}));
    EXPECT_EQ(read("CHK", "a"), "0");
    EXPECT_EQ(read("CHK", "b"), "1");

    // The sheet clears "b": "a" is ticked and sets "b" again inside b's callback.
    procs.calls.clear();
    set("CHK", "b", QStringLiteral("0"));
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|B|CHECK|0|", "Opcionesentrada|A|CHECK|1|"}));
    EXPECT_EQ(read("CHK", "a"), "1");
    EXPECT_EQ(read("CHK", "b"), "1");
}

TEST_F(Rows, SliderKeepsItsRange) {
    // The starting value 20 is held at the maximum of 10. A negative number loses its sign instead
    // of stopping at the minimum: -3 reads as 3, not 0.
    add("SLD", "s", QStringLiteral("Nivel|0|10|1|2|20"));
    EXPECT_EQ(read("SLD", "s"), "10");
    set("SLD", "s", QStringLiteral("11"));
    EXPECT_EQ(read("SLD", "s"), "10");
    set("SLD", "s", QStringLiteral("-3"));
    EXPECT_EQ(read("SLD", "s"), "3");
}

TEST_F(Rows, TextRowsByStyle) {
    // BF makes a text the user cannot change, so textEdited leaves it alone, while the sheet can
    // still set it. ED takes typing.
    add("TXT", "st", QStringLiteral("Status|20|100|BF|listo"));
    add("TXT", "n", QStringLiteral("Nombre|40|100|ED|"));
    EXPECT_EQ(logic.texts()[0].style, sheet::TextStyle::ReadOnlyFace);
    logic.textEdited(0, QStringLiteral("tecleado"));
    logic.textEdited(1, QStringLiteral("tecleado"));
    EXPECT_EQ(read("TXT", "st"), "listo");
    EXPECT_EQ(read("TXT", "n"), "tecleado");
    set("TXT", "st", QStringLiteral("leyendo"));
    EXPECT_EQ(read("TXT", "st"), "leyendo");
    EXPECT_EQ(read("TXT", "nadie"), "");
    EXPECT_EQ(read("TAB", "NoAlias"), "");  // tabs answer no reading
}

TEST_F(Rows, ButtonsCallTheirProcedureWithTheirAlias) {
    procs.add(logic, QStringLiteral("Opcionesentrada"));
    // The last two fields name the procedure and the method, and the alias is passed as the
    // argument. Reading or setting a button concerns its caption.
    add("BUT", "scan", QStringLiteral("Iniciar la Lectura|XXXX|0|38|Opcionesentrada|BOTONES"));
    add("BUT", "", QStringLiteral("Nada|XXXX|40|60|Nohay|BOTONES"));
    logic.buttonClicked(0);
    logic.buttonClicked(1);  // no such procedure: nothing happens
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|BOTONES|scan"}));
    set("BUT", "scan", QStringLiteral("Finalizar la Lectura"));
    EXPECT_EQ(read("BUT", "scan"), "Finalizar la Lectura");
}

TEST_F(Rows, FailingProcedureIsLoggedAndIgnored) {
    logic.registerProcedure(QStringLiteral("Falla"),
                            [](const QString&, const QString&) { throw std::runtime_error("sin memoria"); });
    add("BUT", "b", QStringLiteral("B|XXXX|0|38|Falla|BOTONES"));
    logic.buttonClicked(0);
    // The exception's text reaches the error log under the procedure's name, and buttonClicked
    // returns normally. The mark of a running sheet call has to be cleared on this path too, not
    // just after a normal return.
    EXPECT_TRUE(work.errorLog().contains(QStringLiteral(": Formprop: Sub:Falla - sin memoria\r\n")));
    EXPECT_FALSE(logic.inSheetCall());
}

// HEX stands for a switch of the sheet, not for a row, so none is added first. TRUE in capitals
// turns it on, true in small letters turns it off, and a new sheet starts with it off.
TEST_F(Rows, HexPseudoKind) {
    set("HEX", "x", QStringLiteral("TRUE"));
    EXPECT_TRUE(logic.hexDisplay());
    set("HEX", "x", QStringLiteral("true"));
    EXPECT_FALSE(logic.hexDisplay());
    set("HEX", "x", QStringLiteral("TRUE"));
    logic.Iniciahoja(QStringLiteral("Otra"));
    EXPECT_FALSE(logic.hexDisplay());
}

}  // namespace
