// The traced-variable grid, its lists, the popup menu and the trace records it adds and removes.
#include <gtest/gtest.h>

#include "tracer/modulegral_tracer.h"
#include "tracer/tracertest.h"

using namespace tracertest;

namespace {

// Keeps the records in the order of the application text, so the tests can check where a record
// stands as well as whether it exists.
QStringList traceRecords(const Classcore& core) {
    QStringList r;
    for (const QString& line : core.coreText().split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("<:TRZ"))) r << line;
    return r;
}

// Clicks a grid cell and chooses a popup item by its caption ("Quitar_Item" for the removal).
void choose(PlotRig& rig, int row, const QString& caption) {
    // The click has to come first: it fills the menu that the caption is looked up in, and it sets
    // the row that AdminPltmenu acts on, which is not passed again.
    rig.logic->gridClicked(row, 0);
    const int item = int(rig.host.menuItems.indexOf(caption));
    // A failed ASSERT leaves only this helper, not the test that called it; the menu word is then
    // never sent.
    ASSERT_GE(item, 0) << caption.toStdString();
    rig.logic->AdminPltmenu(QStringLiteral("Edicores"), item);
}

}  // namespace

// Each list starts and ends with a bar, and an unknown word gives an empty text. Entries carry the
// number of their record, not their position, so the commands run from CMD000 straight to CMD003.
TEST(TraceLists, ListsComeFromTheApplication) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    using Modulegral::Listagraficador;
    EXPECT_TRUE(Listagraficador(QStringLiteral("LISTA"), QString()).startsWith(QStringLiteral("|INP000.ENTRA_1|")));
    EXPECT_TRUE(Listagraficador(QStringLiteral("LISTA"), QString()).endsWith(QStringLiteral("|MON002.monitor_3|")));
    EXPECT_EQ(Listagraficador(QStringLiteral("LLENA_1"), QString()), QStringLiteral("|TRZ001.ENTRA_4|"));
    // The other form of the same record: its key, then the variable's key and kind run together
    // after "=#".
    EXPECT_EQ(Listagraficador(QStringLiteral("LLENA_2"), QString()), QStringLiteral("|:TRZ001=#INP003INP|"));
    EXPECT_EQ(Listagraficador(QStringLiteral("LIST_CMD"), QString()), QStringLiteral("|CMD000.arranque|CMD003.paro|"));
    EXPECT_EQ(Listagraficador(QStringLiteral("LIST_AJS"), QString()),
              QStringLiteral("|AJS000.consigna|AJS002.limite|"));
    EXPECT_EQ(Listagraficador(QStringLiteral("OTRA"), QString()), QString());
}

// An application without traced variables holds one record with blank fields. The first variable
// chosen takes over that record and its number 000 instead of being added behind it, so the grid
// has one row and row 2 stays blank.
TEST(TraceLists, ThePlaceholderGivesWayToTheFirstVariable) {
    PlotRig rig({QStringLiteral("<:TRZ000>||||||||||")});
    rig.open();
    // With an empty second word the frame opens, and its button changes to "--".
    rig.logic->Admingridvar(QStringLiteral("PRESENTA"), QString());
    EXPECT_EQ(rig.logic->ctl.variableButton, QStringLiteral("--"));
    choose(rig, 1, QStringLiteral("SALIDA_3"));
    EXPECT_EQ(traceRecords(rig.core), QStringList{"<:TRZ000>SALIDA_3|OUT002|OUT|E|0|"});
    EXPECT_EQ(rig.logic->ctl.grid.cell(1, 0), QStringLiteral("SALIDA_3"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(1, 3), QStringLiteral("TRZ000=#OUT002"));
    EXPECT_TRUE(rig.logic->ctl.grid.cell(2, 0).isEmpty());
    EXPECT_EQ(rig.logic->ctl.trace[0].rows.last(), QStringLiteral("SALIDA_3"));
    // The trace records are the application's: it is now modified.
    EXPECT_TRUE(rig.link.indicators.calls.contains(QStringLiteral("Marcamodificado(SAVE,0)")));
}

// The record numbers are deliberately out of order: the grid follows the order of the text, so row
// 3 is TRZ105 and row 4 is TRZ010. A removal must therefore go by the key shown in the row and not
// by the row number.
TEST(TraceLists, VariablesAreAddedAtTheEndAndRemovedByTheirWholeKey) {
    PlotRig rig(
        {QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|"), QStringLiteral("<:TRZ005>SALIDA_1|OUT000|OUT|E|0|"),
         QStringLiteral("<:TRZ105>monitor_1|MON000|MON|E|0|"), QStringLiteral("<:TRZ010>monitor_2|MON001|MON|E|0|")});
    rig.open();
    rig.logic->Admingridvar(QStringLiteral("LIST2GRID"), QString());
    // Row 1 is the one clicked, yet its variable stays: choosing a name adds a fifth record behind
    // the others.
    choose(rig, 1, QStringLiteral("SALIDA_2"));
    QStringList records = traceRecords(rig.core);
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records.first(), QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|"));
    // The number given to the new record is left open; only its fields and its place at the end
    // are checked.
    EXPECT_TRUE(records.last().startsWith(QStringLiteral("<:TRZ")) &&
                records.last().endsWith(QStringLiteral(">SALIDA_2|OUT001|OUT|E|0|")));
    // Row 3 holds record 105: its removal removes that record, not :TRZ010.
    EXPECT_EQ(rig.logic->ctl.grid.cell(3, 3), QStringLiteral("TRZ105=#MON000"));
    choose(rig, 3, QStringLiteral("Quitar_Item"));
    records = traceRecords(rig.core);
    EXPECT_EQ(records.size(), 4);
    EXPECT_FALSE(records.join(QString()).contains(QStringLiteral("<:TRZ105>")));
    EXPECT_TRUE(records.join(QString()).contains(QStringLiteral("<:TRZ010>")));
    // The rows below the removed one move up, so TRZ010 now stands in row 3.
    EXPECT_EQ(rig.logic->ctl.grid.cell(3, 0), QStringLiteral("monitor_2"));
    // A row below the last variable names no record: removing there removes nothing.
    rig.link.indicators.calls.clear();
    // Four variables are left, so row 9 is blank. The calls were cleared just before, so an empty
    // list afterwards shows that the application was not marked as modified either.
    choose(rig, 9, QStringLiteral("Quitar_Item"));
    EXPECT_EQ(traceRecords(rig.core), records);
    EXPECT_TRUE(rig.link.indicators.calls.isEmpty());
}

// A title is column 0 of a row below the heading. The clicks on column 1, on the heading row and
// on column 2 refill the items but open nothing; the click on (1, 0) also pops the menu up.
TEST(TraceLists, TheMenuPopsUpOnlyOverATitle) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    rig.open();
    rig.logic->gridClicked(1, 1);
    rig.logic->gridClicked(0, 0);
    rig.logic->gridClicked(1, 2);
    EXPECT_EQ(rig.host.calls, (QStringList{"items|mnuPltEdicores", "items|mnuPltEdicores", "items|mnuPltEdicores"}));
    // The items: the removal, then inputs, outputs and monitors in the application's order.
    ASSERT_EQ(rig.host.menuItems.size(), 1 + 8 + 8 + 3);
    // The removal is item 0, so the 8 inputs take items 1 to 8, the 8 outputs 9 to 16 and the 3
    // monitors 17 to 19.
    EXPECT_EQ(rig.host.menuItems.first(), QStringLiteral("Quitar_Item"));
    EXPECT_EQ(rig.host.menuItems.at(1), QStringLiteral("ENTRA_1"));
    EXPECT_EQ(rig.host.menuItems.at(9), QStringLiteral("SALIDA_1"));
    // The tags run parallel to the captions and carry the key as well, which a new trace record
    // needs and the caption alone does not give.
    EXPECT_EQ(rig.logic->menuTags().at(9), QStringLiteral("OUT000.SALIDA_1"));
    rig.logic->gridClicked(1, 0);
    EXPECT_EQ(rig.host.calls.last(), QStringLiteral("popup|mnuPltEdicore"));
    // Other menu words do nothing.
    const QString before = rig.core.coreText();
    // Item 3 exists in the menu just filled, so it is the word alone that keeps the application
    // text unchanged.
    rig.logic->AdminPltmenu(QStringLiteral("Otro"), 3);
    EXPECT_EQ(rig.core.coreText(), before);
}

TEST(TraceLists, TheGridCountsAndDecodesItsRows) {
    PlotRig rig({QStringLiteral("<:TRZ001>a|INP000|INP|E|0|"), QStringLiteral("<:TRZ002>b|INP001|INP|E|0|"),
                 QStringLiteral("<:TRZ003>c|INP002|INP|E|0|")});
    rig.open();
    // Opening the plotter already builds this list: each name with E before it and a comma after
    // it, the last one included.
    EXPECT_EQ(rig.logic->st.Listagrid, QStringLiteral("Ea,Eb,Ec,"));
    // The count is in bytes, two for each of the three variables.
    EXPECT_EQ(rig.logic->Admingridvar(QStringLiteral("CANTIDAD"), QString()), QStringLiteral("6"));
    // Each variable takes two hex bytes, the high one first: 00,0A is 10 and 01,00 is 256. Nothing
    // is left for the third row, so its value stays blank.
    rig.logic->Admingridvar(QStringLiteral("VALORES"), QStringLiteral("00,0A,01,00"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(1, 2), QStringLiteral("10"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(2, 2), QStringLiteral("256"));
    EXPECT_TRUE(rig.logic->ctl.grid.cell(3, 2).isEmpty());
    // Opening and collapsing the frame.
    rig.logic->commandvarpltClicked();
    EXPECT_EQ(rig.logic->ctl.variableButton, QStringLiteral("--"));
    rig.logic->commandvarpltClicked();
    EXPECT_EQ(rig.logic->ctl.variableButton, QStringLiteral("v"));
    // With "s" as its second word, PRESENTA leaves the collapsed frame collapsed, unlike the empty
    // word that opens it.
    rig.logic->Admingridvar(QStringLiteral("PRESENTA"), QStringLiteral("s"));
    EXPECT_EQ(rig.logic->ctl.variableButton, QStringLiteral("v"));
}
