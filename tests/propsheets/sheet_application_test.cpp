// The application and peripherals sheets on the fixture application: service switches with their
// dependencies and bus presets, the editor options, and the HMI, its task and its keypad map.
#include "platform/sharedsettings.h"
#include "propsheets/sheet_peripherals.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

// The answer has one character for each alias, in the order given, as long as the rows read "0" or
// "1". A single string comparison then checks a whole set of switches, and the place of a wrong
// character tells which box is off.
QString boxes(SheetRig& rig, std::initializer_list<const char*> aliases) {
    QString values;
    for (const char* alias : aliases) values += rig.read("CHK", alias);
    return values;
}

// ---- Application -----------------------------------------------------------------------------------------------------

TEST(ApplicationSheet, RowsAndAnUnchangedApply) {
    // The expected string lines up with the aliases, so the fixture starts with Expan_Bus, Hmix
    // and Mem_Flash off and the other nine on. DependenciesBetweenSwitches relies on that start:
    // the boxes it expects to fall are all on here.
    SheetRig rig;
    rig.open(QStringLiteral("APLICA"), QStringLiteral("TSK|TITULO APP"));
    EXPECT_EQ(rig.view.caption, "Opciones de la Aplicación    ( Demo.Kvr )");
    EXPECT_EQ(boxes(rig, {"Hmi_Kor", "Kyb_Kor", "Mod_Bus", "Expan_Bus", "Hmix", "Bus_I2c", "Rtc_I2c", "See_I2c",
                          "Mem_Flash", "Event_Proc", "powdow", "pinbus"}),
              "111001110111");
    EXPECT_EQ(rig.logic.checks()[rig.index("CHK", "Mod_Bus")].caption, "Activar la Comunicación Modbus");
    EXPECT_EQ(rig.logic.tabs()[1].caption, "Servicios");
    // An apply with nothing edited must leave the records as they were, so opening and confirming
    // the sheet may not normalize or reorder a field.
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

// Two boxes are cleared by hand and four more have to follow them. Both are cleared before the
// single apply, so the test fixes the combined result and does not say which of the two takes a
// given dependent down.
TEST(ApplicationSheet, DependenciesBetweenSwitches) {
    SheetRig rig;
    rig.open(QStringLiteral("APLICA"));
    rig.set("CHK", "Bus_I2c", QStringLiteral("0"));
    rig.set("CHK", "Hmi_Kor", QStringLiteral("0"));
    rig.apply();
    EXPECT_EQ(boxes(rig, {"Hmi_Kor", "Kyb_Kor", "Bus_I2c", "Rtc_I2c", "See_I2c", "Event_Proc"}), "000000");
    for (const char* key : {":DVC000", ":DVC001", ":DVC005", ":DVC006", ":DVC007", ":DVC009"})
        EXPECT_EQ(rig.store.Regpropval(QLatin1String(key), QStringLiteral("1")), "0") << key;
    // The loop above shows that the six records are off. The count adds that the cascade touched
    // no seventh one.
    EXPECT_EQ(rig.changes().size(), 6);
}

// The presets belong to the change of a switch, not to its state. What an apply writes therefore
// depends on the stored field 1 as well as on the box, and the cases cover both the changes and
// the non-changes.
TEST(ApplicationSheet, BusPresetsFollowASwitchTurnedOnOrOff) {
    struct Case {
        const char* name;
        const char* expansionRecord;  // ":DVC004" fields 0 to 6 before (the table and the rest as in the fixture)
        const char* box;
        const char* expansionAfter;
    };
    // Going from 0 to 1 sets field 2 to 38400 and turns a mode of 0 in field 3 into 1, while a
    // mode of 2 stays. Going from 1 to 0 keeps the rate and zeroes fields 3 to 6. When box and
    // record already agree, as with 1 and 57600, nothing is preset, so a rate chosen elsewhere
    // survives.
    const Case cases[] = {
        {"turned on without a mode", "Expan_Bus|0|9600|0|1|3|1", "1", "Expan_Bus|1|38400|1|1|3|1"},
        {"turned on as a master", "Expan_Bus|0|9600|2|1|3|1", "1", "Expan_Bus|1|38400|2|1|3|1"},
        {"left on keeps its rate", "Expan_Bus|1|57600|2|1|3|1", "1", "Expan_Bus|1|57600|2|1|3|1"},
        {"turned off leaves the expansion", "Expan_Bus|1|57600|2|1|3|1", "0", "Expan_Bus|0|57600|0|0|0|0"},
        {"left off keeps it", "Expan_Bus|0|57600|2|1|3|1", "0", "Expan_Bus|0|57600|2|1|3|1"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        // Read before setLine replaces the record. Section 7 onwards carries the slave table and
        // the trailing fields, so a case varies only the seven fields in front of them.
        const QString rest =
            rig.store.Regpropval(QStringLiteral(":DVC004"), QStringLiteral("ALL")).section(QLatin1Char('|'), 7);
        rig.setLine(QStringLiteral(":DVC004"), QLatin1String(c.expansionRecord) + QLatin1Char('|') + rest);
        rig.open(QStringLiteral("APLICA"));
        rig.set("CHK", "Expan_Bus", QLatin1String(c.box));
        rig.apply();
        EXPECT_EQ(
            rig.store.Regpropval(QStringLiteral(":DVC004"), QStringLiteral("ALL")).section(QLatin1Char('|'), 0, 6),
            QLatin1String(c.expansionAfter))
            << c.name;
    }

    // The Modbus switch has one preset, its rate. The three applies run on the same open sheet and
    // build on each other: 19200 survives being left on and being turned off, and only turning the
    // switch on again brings 9600.
    SheetRig rig;
    rig.setLine(QStringLiteral(":DVC003"), QStringLiteral("Mod_Bus|1|19200|0|1||||0|10|0||Activar la Comunicación "
                                                          "Modbus||0|0|0|0|||"));
    rig.open(QStringLiteral("APLICA"));
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("2")), "19200");  // left on
    rig.set("CHK", "Mod_Bus", QStringLiteral("0"));
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("ALL")).section(QLatin1Char('|'), 0, 2),
              "Mod_Bus|0|19200");
    rig.set("CHK", "Mod_Bus", QStringLiteral("1"));
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("ALL")).section(QLatin1Char('|'), 0, 2),
              "Mod_Bus|1|9600");
}

TEST(ApplicationSheet, EditorOptionsAndDrawingInBusForm) {
    // This option lives outside the rig and outlasts the test, so its value is remembered here and
    // put back on the last line. The checks between are EXPECT and not ASSERT, because an ASSERT
    // that failed would return before the value is restored.
    const QString kept = Modulegral::option(QStringLiteral("Opcion_LineasCurvas"));
    SheetRig rig;
    rig.setLine(QStringLiteral(":DVC011"), QStringLiteral("Opciones_Edicion|1|3|||||"));
    rig.open(QStringLiteral("APLICA"));
    EXPECT_EQ(rig.read("CHK", "opctrn"), kept);
    EXPECT_EQ(rig.read("CHK", "pinbus"), "1");
    // The opposite of the current value is taken, so that the accept has a real change to store
    // whatever the setting was when the test began.
    const QString other = kept == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    rig.set("CHK", "opctrn", other);
    rig.accept();
    EXPECT_EQ(Modulegral::option(QStringLiteral("Opcion_LineasCurvas")), other);
    // Only opctrn was edited, yet the record is rewritten as well: fields 1 and 2 go from 1 and 3
    // to 0 and 1.
    EXPECT_EQ(rig.line(QStringLiteral(":DVC011")), "<:DVC011>Opciones_Edicion|0|1|||||");
    Modulegral::setOption(QStringLiteral("Opcion_LineasCurvas"), kept);
}

// With its record gone the row still exists and can be switched, but it has no caption, and the
// apply must not create a record for it. The removal itself does not count as a change, since it
// is made before the sheet opens.
TEST(ApplicationSheet, AServiceNoRecordCarries) {
    SheetRig rig;
    rig.removeRecord(QStringLiteral(":DVC002"));
    rig.open(QStringLiteral("APLICA"));
    EXPECT_EQ(rig.logic.checks()[rig.index("CHK", "Hmix")].caption, "");
    rig.set("CHK", "Hmix", QStringLiteral("1"));
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

// ---- Peripherals -----------------------------------------------------------------------------------------------------

TEST(Keypad, MapsAndCodes) {
    // A KeypadMap is indexed by key code and holds the position of that code. The identity map is
    // what any unusable text has to give.
    sheet::KeypadMap identity;
    for (int c = 0; c < 16; ++c) identity[c] = c;
    const QString swapped = QStringLiteral("3,1,2,0,4,5,6,7,8,9,10,11,12,13,14,15");
    // In turn: no text, too few entries, a position past 15, and an entry that is no number. One
    // bad entry discards the whole text, and the good ones beside it are not kept.
    for (const char* invalid :
         {"", "1,2", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,16", "0,1,x,3,4,5,6,7,8,9,10,11,12,13,14,15"})
        EXPECT_EQ(sheet::keypadMap(QLatin1String(invalid)), identity) << invalid;
    EXPECT_EQ(sheet::keypadText(sheet::keypadMap(swapped)), swapped);
    // keypadCodes is the inverse view, indexed by position and holding the code shown there. In
    // the swapped text entry 3 holds 0, so position 0 shows code 3, and entry 0 holds 3, so
    // position 3 shows code 0.
    const std::array<int, 16> codes = sheet::keypadCodes(sheet::keypadMap(swapped));
    EXPECT_EQ(codes[0], 3);
    EXPECT_EQ(codes[3], 0);
    // Two entries naming one position: the higher code shows there.
    EXPECT_EQ(sheet::keypadCodes(sheet::keypadMap(QStringLiteral("4,1,2,3,4,5,6,7,8,4,10,11,12,13,14,15")))[4], 9);

    // Here the rows are the grid's view: the index is the position and the text is the code typed
    // there. Writing 9 into row 4 leaves code 9 on rows 4 and 9, and code 4 on none.
    QStringList rows;
    for (int p = 0; p < 16; ++p) rows << QString::number(p);
    rows[4] = QStringLiteral("9");
    std::optional<int> duplicate;
    const sheet::KeypadMap map = sheet::keypadFromCodes(rows, &duplicate);
    EXPECT_EQ(duplicate, 9);
    EXPECT_EQ(map[9], 4);  // the topmost row wins
    EXPECT_EQ(map[4], 4);  // a code no row carries keeps its own position
    // Now rows 4 and 9 are a clean swap, so entry 4 becomes 9 and entry 9 becomes 4. The optional
    // still holds 9 from the call before, so keypadFromCodes has to reset it when it finds no
    // duplicate.
    rows[9] = QStringLiteral("4");
    EXPECT_EQ(sheet::keypadText(sheet::keypadFromCodes(rows, &duplicate)), "0,1,2,3,9,5,6,7,8,4,10,11,12,13,14,15");
    EXPECT_FALSE(duplicate);
    // A text that is no number counts as no code at all. Code 4 is then on no row again and falls
    // back to its own position.
    rows[9] = QStringLiteral("treinta");
    EXPECT_EQ(sheet::keypadFromCodes(rows, &duplicate)[4], 4);
}

TEST(PeripheralsSheet, RowsAndAnUnchangedApply) {
    SheetRig rig;
    rig.open(QStringLiteral("PERIFERICOS"), QStringLiteral("TSK|TITULO APP"));
    EXPECT_EQ(rig.view.caption, "Opciones de los Periféricos");
    EXPECT_EQ(rig.read("CMB", "tipdisp"), "I2C Pcf8574T");
    EXPECT_EQ(rig.read("CMB", "selhmi"), "TAREA_1");
    EXPECT_EQ(rig.logic.combos()[rig.index("CMB", "selhmi")].combo.items,
              (QStringList{"Ninguno", "TAREA_1", "TAREA_2"}));
    // Grid rows count from 1 and positions from 0, so row 1 is position 0. The fixture's map has
    // codes 0 and 3 swapped, which is why rows 1 and 4 show each other's number and row 16 shows
    // its own.
    EXPECT_EQ(rig.read("GRD", "kybgrd", QStringLiteral("ROW:1")), "\r0\r3\r");
    EXPECT_EQ(rig.read("GRD", "kybgrd", QStringLiteral("ROW:4")), "\r3\r0\r");
    EXPECT_EQ(rig.read("GRD", "kybgrd", QStringLiteral("ROW:16")), "\r15\r15\r");
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

TEST(PeripheralsSheet, TypeTaskAndKeys) {
    const QString noDisplay = QStringLiteral(
        "Mostrar|FLG.BHV000.All;VAR.NOV000.No_Var;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var|0|0||||");
    SheetRig rig;
    rig.open(QStringLiteral("PERIFERICOS"));
    rig.logic.comboChosen(rig.index("CMB", "tipdisp"), 2);
    rig.logic.comboChosen(rig.index("CMB", "selhmi"), 0);
    // Position 0 gets code 1 and position 1 gets code 3, while positions 2 and 3 keep codes 2 and
    // 0. Turned round by code, that is 3,0,2,1, the start of the map expected below.
    rig.set("GRD", "kybgrd", QStringLiteral("CELL:01,02=1"));
    rig.set("GRD", "kybgrd", QStringLiteral("CELL:02,02=3"));
    rig.apply();
    // The task that drives the display keeps the HMI whatever the combo shows.
    EXPECT_EQ(rig.changes(), (QStringList{"<:DVC001>Kyb_Kor|1|||||||||3,0,2,1,4,5,6,7,8,9,10,11,12,13,14,15||"
                                          "Activar el Teclado del HMI",
                                          "<:DVC012>Configuracion|1|2|0|0|0||"}));

    // With this record in place of the fixture's, "Ninguno" is accepted and stored as TSKNON. The
    // sheet is opened again so that it works from the new record.
    rig.setLine(QStringLiteral(":MNB001EST000TSK000"), noDisplay);
    rig.open(QStringLiteral("PERIFERICOS"));
    rig.logic.comboChosen(rig.index("CMB", "selhmi"), 0);
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8")), "TSKNON");
    // Item 0 is "Ninguno" and task keys count from 0, so item 2, TAREA_2, is stored as TSK001.
    rig.logic.comboChosen(rig.index("CMB", "selhmi"), 2);
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8")), "TSK001");

    // The HMI switched off opens on "Ninguno".
    rig.setLine(QStringLiteral(":DVC000"), QStringLiteral("Hmi_Kor|0|||||||TSK001||||Activar el HMI (Pantalla LCD)"));
    rig.open(QStringLiteral("PERIFERICOS"));
    // The record still names TSK001 in field 8; the switch in field 1 decides what is shown.
    EXPECT_EQ(rig.read("CMB", "selhmi", QStringLiteral("INDEX")), "0");
}

TEST(PeripheralsSheet, DuplicateCodesAreReportedBeforeWriting) {
    SheetRig rig;
    rig.open(QStringLiteral("PERIFERICOS"));
    // Row 5 is position 4, and code 9 is already on row 10. The display type is changed too, so
    // the empty list of changes shows that the duplicate holds back the whole apply and not just
    // the keypad map.
    rig.set("GRD", "kybgrd", QStringLiteral("CELL:05,02=9"));
    rig.logic.comboChosen(rig.index("CMB", "tipdisp"), 0);
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_EQ(rig.dialogs.calls,
              QStringList{"MSG|TIME=5000|El Código de Tecla 9 Está Asignado a Varias Teclas. No se Guardaron los "
                          "Cambios|Ok|0|"});
}

TEST(PeripheralsSheet, ResetAndEmptyMaps) {
    const QString identity = QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
    SheetRig rig;
    rig.open(QStringLiteral("PERIFERICOS"));
    // The button resets only the grid. The record follows on apply, so the cancel below loses the
    // reset and the second round has to press the button again.
    rig.logic.buttonClicked(rig.index("BUT", "repon"));
    EXPECT_EQ(rig.read("GRD", "kybgrd", QStringLiteral("ROW:1")), "\r0\r0\r");
    rig.cancel();
    EXPECT_TRUE(rig.changes().isEmpty());
    rig.open(QStringLiteral("PERIFERICOS"));
    rig.logic.buttonClicked(rig.index("BUT", "repon"));
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC001"), QStringLiteral("10")), identity);

    // An empty map reads as the identity map: every key keeps a code.
    SheetRig empty;
    empty.setLine(QStringLiteral(":DVC001"), QStringLiteral("Kyb_Kor|1|||||||||||Activar el Teclado del HMI"));
    empty.open(QStringLiteral("PERIFERICOS"));
    EXPECT_EQ(empty.read("GRD", "kybgrd", QStringLiteral("ROW:1")), "\r0\r0\r");
    EXPECT_EQ(empty.read("GRD", "kybgrd", QStringLiteral("ROW:16")), "\r15\r15\r");
    // Unlike other applies without an edit, this one does write: the identity map shown for the
    // empty field is stored in full.
    empty.apply();
    EXPECT_EQ(empty.store.Regpropval(QStringLiteral(":DVC001"), QStringLiteral("10")), identity);
}

}  // namespace
