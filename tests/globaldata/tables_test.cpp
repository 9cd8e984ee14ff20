// The tables sheet: value tables, redirections and set-point arrays in one grid, the text view, the
// hexadecimal switch, the table and clipboard commands, the variable picker and the write-back.
#include <gtest/gtest.h>

#include "common/menupicks.h"
#include "globaldata/clipboardtext.h"
#include "globaldatatest.h"
#include "ports/propport.h"

namespace {

using menupicks::LogicSheets;

class TablesTest : public SheetTest {
protected:
    void open(const char* kind) {
        core.Editaconstante(QString(), 0, QLatin1String(kind), QStringLiteral("Edición"), QString(), QString(), 0, 0,
                            0);
    }
    sheet::GridModel& g() { return *gridModel(QStringLiteral("grtb")); }
    int index(const QString& kindAndAlias) {
        const int at = prop.Registrocontroles().indexOf(QLatin1Char('=') + kindAndAlias + QLatin1Char(';'));
        return at < 2 ? -1 : prop.Registrocontroles().mid(at - 2, 2).toInt();
    }
    void hexSwitch(int value) { prop.checkClicked(index(QStringLiteral("CHK.chex")), value); }
    void command(int row, int column, const QString& caption) {
        gridEvent(QStringLiteral("grtb"), row, column, 2);
        choose(caption);
    }
    QStringList column(int c, int rows) {
        QStringList cells;
        for (int r = 1; r <= rows; ++r) cells << g().cell(r, c);
        return cells;
    }
    QString text() { return prop.Leecontrol(QStringLiteral("TXT"), QStringLiteral("txtb"), QString()); }

    LogicSheets sheetsPort{prop};
    PortGuard<PropPort> propGuard{&sheetsPort};
};

TEST_F(TablesTest, ValueTablesAreColumnsOfTheGrid) {
    open("ROM");
    ASSERT_EQ(prop.sheetKind(), QStringLiteral("TABLAS"));
    EXPECT_EQ(g().cols(), 4);
    EXPECT_EQ(g().rows(), 129);
    EXPECT_EQ(g().cell(0, 1), QStringLiteral("tabla_1[4]"));
    EXPECT_EQ(g().cell(0, 3), QStringLiteral("tabla_3[16]"));
    EXPECT_EQ(column(1, 5), (QStringList{"1", "2", "3", "4", ""}));
    EXPECT_EQ(column(2, 2), (QStringList{"9", ""}));
    EXPECT_EQ(g().cell(16, 3), QStringLiteral("150"));
    EXPECT_EQ(g().cell(7, 0), QStringLiteral("7"));
    const QStringList& d = sheets.tables.description();
    EXPECT_EQ(d.at(TablesSheet::Widths), QStringLiteral("14;28.6;28.6;28.6"));
    EXPECT_EQ(d.at(TablesSheet::ListKey), QStringLiteral(":TBL002"));
    EXPECT_EQ(d.at(TablesSheet::Offsets), QStringLiteral("0;4;5"));
    EXPECT_EQ(sheets.tables.columns(), QStringLiteral("01;01;02;03"));
    EXPECT_EQ(sheets.tables.keys(), (QStringList{":ROM000", ":ROM001", ":ROM002"}));
    // Applying without a change stores the same tables.
    const QStringList before = block(QStringLiteral("ROM"));
    const QString list = field(QStringLiteral(":TBL002"), 3);
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("ROM")), before);
    EXPECT_EQ(field(QStringLiteral(":TBL002"), 3), list);
    EXPECT_EQ(field(QStringLiteral(":TBL002"), 1), QStringLiteral("21"));
}

TEST_F(TablesTest, TheHexadecimalSwitchShowsTheGridsBaseAlsoAfterAnApply) {
    open("ROM");
    g().setCell(1, 1, QStringLiteral("40000"));
    hexSwitch(1);
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("9C40"));
    EXPECT_EQ(g().cell(16, 3), QStringLiteral("96"));
    EXPECT_TRUE(prop.hexDisplay());
    hexSwitch(0);
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("-25536"));
    hexSwitch(1);
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("FFFF9C40"));
    // Apply stores decimal numbers and the grid goes on showing hexadecimal ones.
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":ROM000"), 4), QStringLiteral("-25536;2;3;4"));
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("FFFF9C40"));
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("2"));
    hexSwitch(0);
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("-25536"));
    EXPECT_EQ(g().cell(16, 3), QStringLiteral("150"));
}

TEST_F(TablesTest, TextViewAndColumnsEndAtTheirFirstEmptyCell) {
    open("ROM");
    g().setCell(3, 1, QString());
    gridEvent(QStringLiteral("grtb"), 1, 1, 1);
    EXPECT_EQ(text(), QStringLiteral("1,2"));
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":ROM000"), 0), QStringLiteral("tabla_1[2]"));
    EXPECT_EQ(field(QStringLiteral(":ROM001"), 2), QStringLiteral("p=2"));
    // Typing "1,2,3" and "Ok" fills the first three cells of the current column and keeps the rest.
    gridEvent(QStringLiteral("grtb"), 1, 3, 1);
    prop.Asignacontrol(QStringLiteral("TXT"), QStringLiteral("txtb"), QStringLiteral("1,2,3"));
    prop.buttonClicked(index(QStringLiteral("BUT.txok")));
    EXPECT_EQ(column(3, 5), (QStringList{"1", "2", "3", "30", "40"}));
}

TEST_F(TablesTest, AddInsertRenameAndRemoveTables) {
    open("ROM");
    // "Renombrar" opens the name editor on the header; the count in brackets stays.
    command(1, 2, QStringLiteral("Renombrar Tabla"));
    ASSERT_TRUE(g().editor().open);
    EXPECT_EQ(g().editor().text, QStringLiteral("tabla_2"));
    g().editor().text = QStringLiteral("mi tabla");
    prop.Aplicarhoja();
    EXPECT_EQ(g().cell(0, 2), QStringLiteral("mi_tabla[1]"));
    EXPECT_EQ(field(QStringLiteral(":ROM001"), 0), QStringLiteral("mi_tabla[1]"));
    // "Agregar" adds the last column; its first cell copies row 1 of the first table. The rename stays.
    command(2, 1, QStringLiteral("Agregar Tabla"));
    EXPECT_EQ(g().cols(), 5);
    EXPECT_EQ(g().cell(0, 4), QStringLiteral("tabla_2[1]"));
    EXPECT_EQ(g().cell(0, 2), QStringLiteral("mi_tabla[1]"));
    EXPECT_EQ(column(4, 2), (QStringList{"1", ""}));
    EXPECT_EQ(sheets.tables.description().at(TablesSheet::Widths), QStringLiteral("14;28;28;28;28"));
    // "Insertar" on column 2 moves the tables from there one column right.
    command(1, 2, QStringLiteral("Insertar Tabla"));
    EXPECT_EQ(g().cols(), 6);
    // The new name is the first free one among the headers.
    EXPECT_EQ(g().cell(0, 2), QStringLiteral("tabla_4[1]"));
    EXPECT_EQ(g().cell(0, 3), QStringLiteral("mi_tabla[1]"));
    EXPECT_EQ(g().cell(1, 3), QStringLiteral("9"));
    EXPECT_EQ(sheets.tables.keys(), (QStringList{":ROM000", ":ROM004", ":ROM001", ":ROM002", ":ROM003"}));
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("ROM")),
              (QStringList{"<:ROM000>tabla_1[4]|4|p=0||1;2;3;4|||||||", "<:ROM004>tabla_4[1]|1|p=4||1|||||||",
                           "<:ROM001>mi_tabla[1]|1|p=5||9|||||||",
                           "<:ROM002>tabla_3[16]|16|p=6||0;10;20;30;40;50;60;70;80;90;100;110;120;130;140;150|||||||",
                           "<:ROM003>tabla_2[1]|1|p=22||1|||||||"}));
    EXPECT_EQ(field(QStringLiteral(":TBL002"), 1), QStringLiteral("23"));
    // The first table cannot be removed, nor one a task uses (column 3 holds ROM001).
    command(1, 1, QStringLiteral("Renombrar Tabla"));
    EXPECT_FALSE(itemEnabled(QStringLiteral("Quitar Tabla")));
    sheets.tables.Opcionestablas(QStringLiteral("EDITABS"), QStringLiteral("03|QUITAR|001;03"));
    EXPECT_EQ(g().cols(), 6);
    // Removing column 4 leaves the other tables with their own entries, headers and keys.
    command(1, 4, QStringLiteral("Quitar Tabla"));
    EXPECT_EQ(g().cols(), 5);
    EXPECT_EQ(g().cell(0, 4), QStringLiteral("tabla_2[1]"));
    EXPECT_EQ(g().cell(1, 3), QStringLiteral("9"));
    EXPECT_EQ(sheets.tables.keys(), (QStringList{":ROM000", ":ROM004", ":ROM001", ":ROM003"}));
    EXPECT_EQ(sheets.tables.columns(), QStringLiteral("03;01;02;03;04"));
}

TEST_F(TablesTest, PasteCopyAndCutAColumn) {
    open("ROM");
    globaldata::setClipboardText(QStringLiteral("10\r\n20\r\n"));
    command(3, 1, QStringLiteral("Pegar Datos"));
    EXPECT_EQ(column(1, 5), (QStringList{"1", "2", "10", "20", ""}));
    // A paste lower than row 99 goes through the rows as well.
    sheets.tables.Opcionestablas(QStringLiteral("EDITABS"), QStringLiteral("05|IMPORTAR|120;03"));
    EXPECT_EQ(g().cell(120, 3), QStringLiteral("10"));
    EXPECT_EQ(g().cell(121, 3), QStringLiteral("20"));
    // Copy and cut take the selected cells of the column.
    g().setCurrent(1, 1);
    g().setSelectionEnd(2, 1);
    sheets.tables.Opcionestablas(QStringLiteral("EDITABS"), QStringLiteral("07|CORTDATO|001;01"));
    EXPECT_EQ(globaldata::clipboardText(), QStringLiteral("1\r\n2"));
    EXPECT_EQ(column(1, 3), (QStringList{"10", "20", ""}));
    // A clipboard text that does not start with a digit is not pasted.
    globaldata::setClipboardText(QStringLiteral("x1"));
    sheets.tables.Opcionestablas(QStringLiteral("EDITABS"), QStringLiteral("05|IMPORTAR|001;01"));
    EXPECT_EQ(g().cell(1, 1), QStringLiteral("10"));
}

TEST_F(TablesTest, RedirectionsPickVariablesByName) {
    open("RDR");
    EXPECT_EQ(g().cell(0, 1), QStringLiteral("redir_1[2]"));
    EXPECT_EQ(column(1, 3), (QStringList{"ENTRA_6", "SALIDA_4", ""}));
    EXPECT_TRUE(g().blocked());
    // A double click pops up the variable picker; the chosen name goes into the cell.
    g().setCurrent(2, 1);
    g().setMouse(2, 1);
    prop.gridDoubleClicked(index(QStringLiteral("GRD.grtb")));
    choose(QStringLiteral("comando_1"));
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("comando_1"));
    g().setCell(3, 1, QStringLiteral("SALIDA_1"));
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":RDR000"), 4), QStringLiteral("INP005;CMD000;OUT000"));
    EXPECT_EQ(field(QStringLiteral(":TBL003"), 3), QStringLiteral("INP005;CMD000;OUT000"));
    EXPECT_EQ(field(QStringLiteral(":TBL004"), 1), QStringLiteral("3"));
    EXPECT_TRUE(field(QStringLiteral(":TBL004"), 3).endsWith(QStringLiteral("(0)")));
    // A name that is no variable stores an empty code.
    g().setCell(1, 1, QStringLiteral("NoExiste"));
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":RDR000"), 4), QStringLiteral(";CMD000;OUT000"));
}

TEST_F(TablesTest, SetPointArraysAreWordsOfTheValueList) {
    core.Adminarreglo(QStringLiteral("EDIT"), QStringLiteral(":AJS003"), QStringLiteral("arreglo_1"), 0, 0, 0);
    ASSERT_EQ(prop.sheetKind(), QStringLiteral("TABLAS"));
    EXPECT_EQ(g().rows(), 5);
    EXPECT_EQ(column(1, 4), (QStringList{"256", "257", "258", "259"}));
    const QString bytes = field(QStringLiteral(":TBL001"), 3);
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":TBL001"), 3), bytes);
    g().setCell(1, 1, QStringLiteral("300"));
    g().setCell(2, 1, QStringLiteral("-1"));
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":TBL001"), 3), QStringLiteral("0;10;0;20;0;30;1;44;255;255;1;2;1;3;0;40"));
    // A value that does not fit two bytes refuses the write and says where.
    g().setCell(3, 1, QStringLiteral("70000"));
    prop.Aplicarhoja();
    EXPECT_EQ(field(QStringLiteral(":TBL001"), 3), QStringLiteral("0;10;0;20;0;30;1;44;255;255;1;2;1;3;0;40"));
    EXPECT_TRUE(messages().join(' ').contains(QStringLiteral("posición 3")));
}

}  // namespace
