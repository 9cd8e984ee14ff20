// The communications sheet on the fixture application: the bus tabs, the repositioning mirror, the expansion
// mode and slave table, the Modbus map's external addresses and the trace rate put back to the bus's own.
#include "propsheets/sheet_comms.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

// Tail of a ":DVC004" record, to go behind "Expan_Bus" and a switch value. It begins with a
// separator, so its section 1 is the rate and its section 2 is field 3 of the whole record. Tests
// that set their own rate cut it from section 2 and keep the leading separator.
const QString kInternalRest = QStringLiteral(
    "|38400|0|0|0|0|0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0|0|10|"
    "0||Activar el Bus de Expansión||0|0|0|0|||");

void openComms(SheetRig& rig) { rig.open(QStringLiteral("COMUNICA"), QStringLiteral("TSK|TITULO APP")); }

TEST(CommsSheet, RowsFromTheRecords) {
    SheetRig rig;
    openComms(rig);
    EXPECT_EQ(rig.view.caption, "Opciones de las Comunicaciones    ( Demo.Kvr )");
    QStringList tabs;
    // The order matters as well as the names, since the list is compared as a whole.
    for (const auto& tab : rig.logic.tabs()) tabs << tab.caption;
    EXPECT_EQ(tabs, (QStringList{"Interno", "Externo", "Expansión", "Modbus"}));
    EXPECT_EQ(rig.read("CMB", "busint"), "Bus Disponible");
    EXPECT_EQ(rig.read("CMB", "baudexp"), "38400");
    EXPECT_EQ(rig.read("VAL", "toutexp"), "10");
    EXPECT_EQ(rig.read("GRD", "grdexp"), " \r0\r0\r0\r0");
    EXPECT_EQ(rig.read("CMB", "busext"), "Comunicación Modbus");
    EXPECT_EQ(rig.read("CMB", "baudbus"), "9600");
    EXPECT_EQ(rig.read("CMB", "modo"), "Ninguno");
    EXPECT_EQ(rig.read("GRD", "xpgrd", QStringLiteral("ROW:8")), "\r0\r0\r0\r0\r0");
    EXPECT_EQ(rig.logic.helps()[3].place.text,
              "Campo \"Nombre\" = Lee/Escribe; Dirección (Dir. Externa)    Campo \"Puertos\" = 03; 0400 (24 Reg)   "
              "Entra, Sale, Medición");
    EXPECT_EQ(rig.logic.texts()[0].label, "Campo \"Comandos\"     = 03/10; 0000  (8 Reg)");
    EXPECT_EQ(rig.read("TXT", "txt1"), "");
    EXPECT_EQ(rig.read("TXT", "txt3"), "40000");
    EXPECT_EQ(rig.read("TXT", "txt10"), "1536");
    // An apply without edits writes no record, and it must not put the trace rate back either,
    // which would show as a Muestraestado call.
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_TRUE(rig.indicators.calls.filter(QStringLiteral("Muestraestado")).isEmpty());
}

// Each case sets fields 1 and 2 of the expansion record and checks what the two combos make of
// them.
TEST(CommsSheet, DedicationAndBaudRows) {
    struct Case {
        const char* dedication;
        const char* baud;
        const char* shownDedication;
        const char* shownBaud;
    };
    // The dedication is not a plain test for non-zero: 2 shows the bus as available, while 3 and
    // -1 show it as the expansion bus. A rate of 31250 is shown as it is stored, and an empty one
    // shows as 1200.
    const Case cases[] = {
        {"2", "38400", "Bus Disponible", "38400"},
        {"3", "31250", "Bus de Expansión", "31250"},
        {"-1", "", "Bus de Expansión", "1200"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        rig.setLine(QStringLiteral(":DVC004"),
                    QStringLiteral("Expan_Bus|%1|%2").arg(QLatin1String(c.dedication), QLatin1String(c.baud)) +
                        kInternalRest.section(QLatin1Char('|'), 2, -1, QString::SectionIncludeLeadingSep));
        openComms(rig);
        EXPECT_EQ(rig.read("CMB", "busint"), QString::fromUtf8(c.shownDedication)) << c.dedication;
        EXPECT_EQ(rig.read("CMB", "baudexp"), QLatin1String(c.shownBaud)) << c.dedication;
    }
    // A rate off the list is written back as it stands.
    SheetRig rig;
    rig.setLine(QStringLiteral(":DVC004"),
                QStringLiteral("Expan_Bus|1|31250") +
                    kInternalRest.section(QLatin1Char('|'), 2, -1, QString::SectionIncludeLeadingSep));
    // Opening and applying must not snap 31250 to a listed rate, or merely looking at the sheet
    // would change the speed of the bus.
    openComms(rig);
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

// The two rows are views of one stored number, so typing in either has to update the other at
// once, before any apply. Without that, the value written would depend on which row is read last.
TEST(CommsSheet, RepositioningRowsMirrorEachOther) {
    SheetRig rig;
    openComms(rig);
    rig.logic.valueTyped(rig.index("VAL", "repcmdx"), QStringLiteral("12"));
    EXPECT_EQ(rig.read("VAL", "repcmd"), "12");
    rig.logic.valueTyped(rig.index("VAL", "repcmd"), QStringLiteral("7"));
    EXPECT_EQ(rig.read("VAL", "repcmdx"), "7");
    // An edit of another row must not disturb the pair. The record below then has the last number
    // typed, 7, in field 3 and the time-out of 20 in field 9.
    rig.logic.valueTyped(rig.index("VAL", "toutbus"), QStringLiteral("20"));
    EXPECT_EQ(rig.read("VAL", "repcmdx"), "7");
    EXPECT_EQ(rig.read("VAL", "repcmd"), "7");
    rig.apply();
    EXPECT_EQ(rig.changes(),
              QStringList{"<:DVC003>Mod_Bus|1|9600|7|1||||0|20|0||Activar la Comunicación Modbus||0|0|0|0|||"});
}

TEST(CommsSheet, TheTraceRateFollowsTheExternalBusWhenItsRateChanges) {
    struct Case {
        const char* name;
        const char* traceRecord;  // "" removes it
        int baudItem;             // -1 leaves the rate
        const char* traceRate;    // ":DVC014" field 1 afterwards
        bool notice;
    };
    // Two conditions have to meet before the trace rate is replaced and the notice shown: the
    // external bus got another rate, and the stored text is not exactly "SYSTEM". The comparison
    // minds case, so "System" is rewritten and announced, while "SYSTEM" stays without a notice.
    const Case cases[] = {
        {"rate unchanged", "Trazado|38400|200|2|1|0|0|1|0", -1, "38400", false},
        {"rate changed", "Trazado|38400|200|2|1|0|0|1|0", 8, "SYSTEM", true},
        {"rate changed, lower case", "Trazado|System|200|2|1|0|0|1|0", 8, "SYSTEM", true},
        {"already the bus's rate", "Trazado|SYSTEM|200|2|1|0|0|1|0", 8, "SYSTEM", false},
        {"no trace record", "", 8, "", false},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        // An empty text, whose first character is the terminator, stands for a missing record. The
        // rate expected afterwards is then empty, so the apply must neither create the record nor
        // announce anything.
        if (*c.traceRecord) rig.setLine(QStringLiteral(":DVC014"), QLatin1String(c.traceRecord));
        else rig.removeRecord(QStringLiteral(":DVC014"));
        openComms(rig);
        if (c.baudItem >= 0) rig.logic.comboChosen(rig.index("CMB", "baudbus"), c.baudItem);
        rig.apply();
        EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC014"), QStringLiteral("1")), QLatin1String(c.traceRate))
            << c.name;
        // The whole call is compared, arguments included, and the list has one element, so a
        // notice shown twice would fail too.
        const QStringList notice{
            "Muestraestado( Se Ha Realizado la Reposición de la tasa de Baudios del Bus Externo,1064960,0,0)"};
        EXPECT_EQ(rig.indicators.calls.filter(QStringLiteral("Muestraestado")), c.notice ? notice : QStringList())
            << c.name;
    }
}

// The count only has a meaning in mode 2. In modes 0 and 1 a typed 5 is stored as 0; in mode 2 a
// typed 0 is raised to 1 and a 3 stays 3.
TEST(CommsSheet, ExpansionModeDecidesTheSlaveCount) {
    struct Case {
        int mode;
        const char* slaves;
        const char* stored;
    };
    const Case cases[] = {{1, "5", "0"}, {0, "5", "0"}, {2, "0", "1"}, {2, "3", "3"}};
    for (const Case& c : cases) {
        SheetRig rig;
        openComms(rig);
        rig.logic.comboChosen(rig.index("CMB", "modo"), c.mode);
        rig.set("VAL", "qdev", QLatin1String(c.slaves));
        rig.apply();
        // The row itself has to show the corrected count after the apply, so that the sheet left
        // open agrees with fields 3 and 5 of the record.
        EXPECT_EQ(rig.read("VAL", "qdev"), QLatin1String(c.stored)) << c.mode << c.slaves;
        const QStringList fields =
            rig.store.Regpropval(QStringLiteral(":DVC004"), QStringLiteral("ALL")).split(QLatin1Char('|'));
        EXPECT_EQ(fields.at(3), QString::number(c.mode)) << c.mode << c.slaves;
        EXPECT_EQ(fields.at(5), QLatin1String(c.stored)) << c.mode << c.slaves;
    }
}

TEST(CommsSheet, SlaveTable) {
    SheetRig rig;
    // The table has only eight entries and one of them is no number. The grid takes five to a row,
    // shows the "x" as 0 and fills the places past the end with 0.
    rig.setLine(QStringLiteral(":DVC004"), QStringLiteral("Expan_Bus|0|38400|2|0|2|0|1,2,3,4,5,6,x,8|0|10|0||Activar "
                                                          "el Bus de Expansión||0|0|0|0|||"));
    openComms(rig);
    EXPECT_EQ(rig.read("GRD", "xpgrd", QStringLiteral("ROW:1")), "\r1\r2\r3\r4\r5");
    EXPECT_EQ(rig.read("GRD", "xpgrd", QStringLiteral("ROW:2")), "\r6\r0\r8\r0\r0");
    // Row 3, column 5 is entry (3 - 1) * 5 + (5 - 1) = 14 counted from 0, where the 7 appears in
    // the stored text. The cleared first cell is stored as an empty entry and not as 0, which is
    // why that text starts with a comma.
    rig.set("GRD", "xpgrd", QStringLiteral("CELL:03,05=7"));
    rig.set("GRD", "xpgrd", QStringLiteral("CELL:01,01="));
    rig.apply();
    EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC004"), QStringLiteral("7")),
              ",2,3,4,5,6,0,8,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");

    // A cell that would split the table refuses the whole write-back.
    const QString before = rig.store.coreText();
    // The comma separates the entries, so "1,2" in one cell would push every later entry one place
    // on. The bus combo is changed as well, so the unchanged text proves that no part of the apply
    // got through.
    rig.set("GRD", "xpgrd", QStringLiteral("CELL:04,02=1,2"));
    rig.logic.comboChosen(rig.index("CMB", "busint"), 1);
    rig.apply();
    EXPECT_EQ(rig.store.coreText(), before);
    EXPECT_EQ(rig.dialogs.calls.size(), 1);
}

TEST(CommsSheet, ModbusExternalAddresses) {
    // Whole numbers from 0 to 65534 are shown as they are. Anything else shows as blank, including
    // 65535, the value that stands for no address.
    EXPECT_EQ(sheet::modbusAddressShown(QStringLiteral("0")), "0");
    EXPECT_EQ(sheet::modbusAddressShown(QStringLiteral("40000")), "40000");
    EXPECT_EQ(sheet::modbusAddressShown(QStringLiteral("65534")), "65534");
    for (const char* none : {"65535", "70000", "-5", "", "12abc", "2.5"})
        EXPECT_EQ(sheet::modbusAddressShown(QLatin1String(none)), "") << none;

    SheetRig rig;
    openComms(rig);
    // The two edits show both directions of the rule: a number goes into field 5 as typed, and a
    // row with nothing but spaces is stored as 65535.
    rig.logic.textEdited(rig.index("TXT", "txt1"), QStringLiteral("40001"));
    rig.logic.textEdited(rig.index("TXT", "txt10"), QStringLiteral("  "));
    rig.apply();
    EXPECT_EQ(rig.changes(), (QStringList{"<:MDB001>Mb_Comandos|3|0|||40001|8 Reg|/10||||5|Comandos",
                                          "<:MDB010>Mb_Eventos|16|6|||65535|Tabla|||||6|Eventos"}));

    // 65535 is refused when typed, although a blank row is stored as just that; leaving the row
    // blank is the one way to ask for no address.
    for (const char* refused : {"-5", "65535", "12abc", "1.5"}) {
        rig.logic.textEdited(rig.index("TXT", "txt2"), QLatin1String(refused));
        // Cleared on each round because the calls pile up and the check below expects exactly one
        // message.
        rig.dialogs.calls.clear();
        const QString before = rig.store.coreText();
        rig.apply();
        EXPECT_EQ(rig.store.coreText(), before) << refused;
        EXPECT_EQ(rig.dialogs.messages(), QStringList{"Campo \"Ajustes\": la Dirección Externa Debe Ser un Número "
                                                      "Entero de 0 a 65534, o Quedar en Blanco"})
            << refused;
    }
}

TEST(CommsSheet, CancelWritesNothing) {
    SheetRig rig;
    openComms(rig);
    // One combo and one text row are edited, and the edits must stay in the sheet until an apply
    // or accept.
    rig.logic.comboChosen(rig.index("CMB", "busint"), 1);
    rig.logic.textEdited(rig.index("TXT", "txt1"), QStringLiteral("100"));
    rig.cancel();
    EXPECT_TRUE(rig.changes().isEmpty());
}

}  // namespace
