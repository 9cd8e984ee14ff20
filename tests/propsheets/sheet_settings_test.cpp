// The trace, task and output sheets on the fixture application: rows from the records, an unchanged apply that
// leaves the text as it was, and the record lines one changed row gives.
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

// ---- Trace settings ------------------------------------------------------------------------------------------------

TEST(TraceSheet, RowsAndAnUnchangedApply) {
    SheetRig rig;
    rig.open(QStringLiteral("TRAZADO"));
    EXPECT_EQ(rig.view.caption, "Opciones del Trazado de variables");
    EXPECT_EQ(rig.read("CMB", "Tzb"), "SYSTEM");
    EXPECT_EQ(rig.read("CMB", "Tzb", QStringLiteral("INDEX")), "0");
    // The fixture's :DVC014 line reads Trazado|SYSTEM|200|2|1|0|0|1|0. Field 1 feeds the combo,
    // and fields 2 to 8 feed these seven boxes in the order of the alias list, so a shifted field
    // shows up as a shifted list.
    QStringList counts;
    for (const char* alias : {"Tzt", "Tze", "Tzs", "Tzc", "Tza", "Tzm", "Tzn"}) counts << rig.read("VAL", alias);
    EXPECT_EQ(counts, (QStringList{"200", "2", "1", "0", "0", "1", "0"}));
    // Writing happens in apply and the warning comes from accept, so both have to run before an
    // untouched sheet is shown to leave no change and no message.
    rig.apply();
    rig.accept();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_TRUE(rig.dialogs.calls.isEmpty());
}

TEST(TraceSheet, AChangedCountRebuildsTheMapAndWarnsOnAccept) {
    SheetRig rig;
    rig.open(QStringLiteral("TRAZADO"));
    // Only field 3 moves, from 2 to 3. The whole line is compared below, so a neighbouring field
    // that was lost or reordered on the way back would also fail.
    rig.set("VAL", "Tze", QStringLiteral("3"));
    rig.apply();
    EXPECT_EQ(rig.line(QStringLiteral(":DVC014")), "<:DVC014>Trazado|SYSTEM|200|3|1|0|0|1|0");
    // Counting from zero, EIP002 is the third traced input, the one the new count calls for. The
    // leading line break ties the match to the start of a record line.
    EXPECT_TRUE(rig.store.coreText().contains(QStringLiteral("\r\n<:EIP002>:INP002|0|400|p=2|")));
    EXPECT_TRUE(rig.dialogs.calls.isEmpty());
    // The warning compares with the record as the sheet was opened, also after an "Aplicar".
    rig.accept();
    EXPECT_EQ(rig.dialogs.calls,
              QStringList{"MSG|TIME=3000|Se Debe Programar el Autómata Antes de Trazar Variables|Ok|0|CPL"});
}

TEST(TraceSheet, MissingOrShortRecord) {
    SheetRig rig;
    // With no record to read, the sheet must still open on its own defaults: SYSTEM for the rate,
    // 10 for Tzt and 0 for Tzm. Accepting them is no change, so no warning follows.
    rig.removeRecord(QStringLiteral(":DVC014"));
    rig.open(QStringLiteral("TRAZADO"));
    EXPECT_EQ(rig.read("CMB", "Tzb"), "SYSTEM");
    EXPECT_EQ(rig.read("VAL", "Tzt"), "10");
    EXPECT_EQ(rig.read("VAL", "Tzm"), "0");
    rig.accept();
    EXPECT_TRUE(rig.dialogs.calls.isEmpty());

    SheetRig shortRecord;
    // Four fields only: the name, rate 9600, Tzt 300 and Tze 4. The fields after them are absent
    // and must read as "0" instead of failing.
    shortRecord.setLine(QStringLiteral(":DVC014"), QStringLiteral("Trazado|9600|300|4"));
    shortRecord.open(QStringLiteral("TRAZADO"));
    EXPECT_EQ(shortRecord.read("CMB", "Tzb", QStringLiteral("INDEX")), "4");
    EXPECT_EQ(shortRecord.read("VAL", "Tzs"), "0");
    // The edit is accepted without an apply, so the record keeps its 4 and is not padded to full
    // length either. As the stored line did not change, there is nothing to warn about.
    shortRecord.set("VAL", "Tze", QStringLiteral("5"));
    shortRecord.accept();
    EXPECT_EQ(shortRecord.line(QStringLiteral(":DVC014")), "<:DVC014>Trazado|9600|300|4");
    EXPECT_TRUE(shortRecord.dialogs.calls.isEmpty());
}

TEST(TraceSheet, ARateThatWouldBreakTheRecordIsRefused) {
    SheetRig rig;
    rig.open(QStringLiteral("TRAZADO"));
    // The bar separates the fields of a record. Stored as typed, "9600|1" would put 1 where Tzt
    // belongs and push each later field one place along.
    rig.logic.comboTyped(rig.index("CMB", "Tzb"), QStringLiteral("9600|1"));
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    ASSERT_EQ(rig.dialogs.calls.size(), 1);
    EXPECT_TRUE(rig.dialogs.calls[0].startsWith(
        QStringLiteral("MSG|TIME=5000|Tasa de Baudios de Trazado: El texto no puede contener el carácter")));
    // The same open sheet takes a good rate after the refusal, and the remaining fields still hold
    // their fixture values, so the refused apply left nothing half done.
    rig.logic.comboTyped(rig.index("CMB", "Tzb"), QStringLiteral("31250"));
    rig.apply();
    EXPECT_EQ(rig.line(QStringLiteral(":DVC014")), "<:DVC014>Trazado|31250|200|2|1|0|0|1|0");
}

// ---- Task options ----------------------------------------------------------------------------------------------------

TEST(TaskSheet, RowsAndAnUnchangedApply) {
    SheetRig rig;
    rig.open(QStringLiteral("TAREA"), QStringLiteral(";TSK000|TAREA_1"));
    EXPECT_EQ(rig.view.caption, "Opciones de la Tarea  0  ( TAREA_1 )");
    EXPECT_EQ(rig.read("CMB", "tarea"), "Contexto_Normal = 50 Hz");
    EXPECT_EQ(rig.logic.combos()[rig.index("CMB", "tarea")].combo.items,
              (QStringList{"Contexto_Normal = 50 Hz", "Contexto_Rapido = 200 Hz", "Contexto_Lento = 10 Hz"}));
    QStringList boxes;
    // The first four boxes follow the order of the flags in field 12 of the task's record. The
    // last one, hmi, is not among those flags: it depends on the task named in field 8 of :DVC000.
    for (const char* alias : {"power", "inicio", "previo", "poster", "hmi"}) boxes << rig.read("CHK", alias);
    EXPECT_EQ(boxes, (QStringList{"1", "0", "0", "0", "1"}));
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

TEST(TaskSheet, ContextAndBlocksWrittenABlockWithManeuversStaysShown) {
    SheetRig rig;
    // Any three characters in front of the key name the same task.
    rig.open(QStringLiteral("TAREA"), QStringLiteral("EDTTSK000|TAREA_1"));
    EXPECT_EQ(rig.view.caption, "Opciones de la Tarea  0  ( TAREA_1 )");
    rig.logic.comboChosen(rig.index("CMB", "tarea"), 1);
    rig.set("CHK", "power", QStringLiteral("0"));
    rig.set("CHK", "previo", QStringLiteral("1"));
    rig.apply();
    // The flags stand for power, inicio, previo and poster. Unticking power is overruled because
    // that block has maneuvers, so the first flag stays 1, while ticking previo turns the third
    // into 1.
    EXPECT_EQ(rig.changes(), QStringList{"<;TSK000>TAREA_1||3000|1500|Secuencial|200|||SEQ_START||1|"
                                         "Contexto_Rapido = 200 Hz|1;0;1;0||"});
    EXPECT_EQ(rig.read("CHK", "power"), "0");  // the box itself is left as the user set it
}

TEST(TaskSheet, ShortFlagsAndLongNames) {
    SheetRig rig;
    rig.setLine(QStringLiteral(";TSK001"),
                QStringLiteral("UNA_TAREA_CON_UN_NOMBRE_MUY_LARGO_DE_40C||3000|1500|Secuencial|200|||SEQ_START||1|"
                               "Contexto_Rapido = 200 Hz|1;0||"));
    // The name has 40 characters and the caption of the hmi box takes the first 30, ending in
    // "MUY_LA".
    rig.open(QStringLiteral("TAREA"), QStringLiteral(";TSK001|UNA_TAREA_CON_UN_NOMBRE_MUY_LARGO_DE_40C"));
    EXPECT_EQ(rig.logic.checks()[rig.index("CHK", "hmi")].caption,
              "Asignar HMI a la Tarea: UNA_TAREA_CON_UN_NOMBRE_MUY_LA");
    EXPECT_EQ(
        rig.read("CHK", "power") + rig.read("CHK", "inicio") + rig.read("CHK", "previo") + rig.read("CHK", "poster"),
        "1000");
    // Nothing was edited, yet this apply gives a change: the two stored flags "1;0" are written
    // back as four. value(0) returns an empty text when there is no change, so a failure here is a
    // failed comparison and not a crash.
    rig.apply();
    EXPECT_EQ(rig.changes().value(0).section(QLatin1Char('|'), 12, 12), "1;0;0;0");
}

TEST(TaskSheet, HmiAssignment) {
    const QString noDisplay = QStringLiteral(
        "Mostrar|FLG.BHV000.All;VAR.NOV000.No_Var;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var|0|0||||");
    // Each case gives who asks, whether the present holder needs the display, and who holds the
    // HMI afterwards. TSKNON in field 8 means that no task holds it.
    struct Case {
        const char* name;
        const char* task;        // the sheet's argument
        bool holderUsesDisplay;  // task 0 (the HMI task) calls a display function
        const char* hmiSwitch;   // ":DVC000" field 1
        const char* box;         // the "hmi" box as applied
        const char* field8;      // ":DVC000" field 8 afterwards
    };
    const Case cases[] = {
        {"the holder keeps it while it uses the display", ";TSK000|TAREA_1", true, "1", "0", "TSK000"},
        {"the holder lets it go", ";TSK000|TAREA_1", false, "1", "0", "TSKNON"},
        {"another task cannot take it from a display user", ";TSK001|TAREA_2", true, "1", "1", "TSK000"},
        {"another task takes it", ";TSK001|TAREA_2", false, "1", "1", "TSK001"},
        {"another task left unticked", ";TSK001|TAREA_2", false, "1", "0", "TSK000"},
        {"the HMI switched off shows the holder unticked", ";TSK000|TAREA_1", false, "0", "", "TSKNON"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        // The fixture's own maneuver in task 0 calls a display function. Replacing it with one
        // that does not is what frees the holder to let the HMI go.
        if (!c.holderUsesDisplay) rig.setLine(QStringLiteral(":MNB001EST000TSK000"), noDisplay);
        rig.setLine(
            QStringLiteral(":DVC000"),
            QStringLiteral("Hmi_Kor|%1|||||||TSK000||||Activar el HMI (Pantalla LCD)").arg(QLatin1String(c.hmiSwitch)));
        rig.open(QStringLiteral("TAREA"), QLatin1String(c.task));
        // An empty box text means the user leaves the box alone. Then the box must already read
        // unticked, although field 8 names this task, because the HMI is switched off; the apply
        // below writes that state as TSKNON.
        if (*c.box) rig.set("CHK", "hmi", QLatin1String(c.box));
        else EXPECT_EQ(rig.read("CHK", "hmi"), "0") << c.name;
        rig.apply();
        EXPECT_EQ(rig.store.Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8")), QLatin1String(c.field8))
            << c.name;
    }
}

// ---- Output options
// ----------------------------------------------------------------------------------------------------

TEST(OutputSheet, ShowsThePortAndChangesNothing) {
    SheetRig rig;
    // Ports count from zero and the default names from one, so :OUT002 is SALIDA_3 and shows as
    // Out2 and Q2.
    rig.open(QStringLiteral("SALIDAS"), QStringLiteral(":OUT002|SALIDA_3"));
    EXPECT_EQ(rig.view.caption, "Opciones de la Salida:  Out2");
    EXPECT_EQ(rig.read("TXT", "txt1"), "Q2");
    EXPECT_EQ(rig.read("TXT", "txtprop"), "Digital, Digital2");
    EXPECT_TRUE(rig.logic.helps()[0].place.text.contains(QStringLiteral("puerto Salida_2 del Autómata")));
    rig.apply();
    rig.accept();
    EXPECT_TRUE(rig.changes().isEmpty());

    // The same rig opens this second sheet, so texts left over from Out2 would show here. An
    // output without a port must give two blank boxes.
    rig.open(QStringLiteral("SALIDAS"), QStringLiteral(":OUT007|SALIDA_8"));
    EXPECT_EQ(rig.read("TXT", "txt1"), "");
    EXPECT_EQ(rig.read("TXT", "txtprop"), "");
}

}  // namespace
