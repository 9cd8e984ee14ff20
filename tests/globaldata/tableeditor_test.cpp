// The dialog's table editor: descriptions loaded into the grid, the base switch, the answers, the cell
// editors and the row commands.
#include <gtest/gtest.h>

#include "globaldata/tableeditor.h"
#include "globaldatatest.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A description: h, g, U, the area kind and the area; list kinds pass their items as the area.
QString table(int h, int g, int u, const char* bytes, const char* area) {
    return QStringLiteral("%1|p=%2|1|0|65535|10,45,45,00,00|0,0,7,0,0|Pos;Nombre;Valor;;Clave||%3|%4|%5")
        .arg(h)
        .arg(g)
        .arg(u)
        .arg(QLatin1String(bytes), QLatin1String(area));
}
QString list(const char* items) {
    return table(0, 0, 0, "", items).replace(QStringLiteral("|p=0|"), QStringLiteral("|LIST|"));
}

QStringList column(const TableEditor& e, int c) {
    QStringList cells;
    for (int r = 1; r < e.rows(); ++r) cells << e.cell(r, c);
    return cells;
}

TEST(TableEditor, TablesOfADataArea) {
    struct Case {
        int h, g, u;
        const char* bytes;
        const char* area;
        QStringList rows;
        const char* saved;
    };
    const std::vector<Case> cases = {
        {3, 2, 8, "", "1;2;3;4;5;6;7;8", {"3", "4", "5"}, "1;2;3;4;5;6;7;8;65535"},
        {2, 1, 8, "B", "1;2;3;4;5;6;7;8", {"772", "1286"}, "1;2;3;4;5;6;7;8;255"},
        {1, 0, 19, "", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", {"1"}, "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16"},
        {1, 0, 11, "", "1;2;3;4;5;6;7;8", {"1"}, "1;2;3;4;5;6;7;8;65535;65535;65535;65535"},
        // A table as large as the area is loaded in full.
        {4, 0, 4, "", "5;6;7;8", {"5", "6", "7", "8"}, "5;6;7;8;65535"},
        // One larger than its area is refused: nothing loaded, nothing answered.
        {5, 0, 4, "", "5;6;7;8", {}, ""},
    };
    for (const Case& c : cases) {
        TableEditor e;
        e.open(QStringLiteral("TAB"), table(c.h, c.g, c.u, c.bytes, c.area));
        EXPECT_EQ(column(e, 2), c.rows) << c.area << " " << c.u;
        EXPECT_EQ(e.acceptedAnswer(), QLatin1String(c.saved)) << c.area << " " << c.u;
    }
    TableEditor e;
    e.open(QStringLiteral("TAB"), table(3, 2, 8, "", "1;2;3;4;5;6;7;8"));
    EXPECT_EQ(column(e, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(e.columnWidth(1), 4935 * 45 / 100);
    EXPECT_EQ(e.cell(0, 4), QStringLiteral("Clave"));
    // A byte area takes words of two masked bytes; a word beyond -32768..65535 leaves the answer empty.
    TableEditor b;
    b.open(QStringLiteral("TAB"), table(2, 1, 8, "B", "1;2;3;4;5;6;7;8"));
    b.setCell(1, 2, QStringLiteral("-1"));
    EXPECT_EQ(b.acceptedAnswer(), QStringLiteral("1;2;255;255;5;6;7;8;255"));
    b.setCell(2, 2, QStringLiteral("70000"));
    EXPECT_EQ(b.acceptedAnswer(), QString());
    // A description of fewer than twelve fields is ignored.
    TableEditor f;
    f.open(QStringLiteral("TAB"), QStringLiteral("3|p=0|1|0|9"));
    EXPECT_EQ(f.rows(), 1);
    EXPECT_EQ(f.acceptedAnswer(), QString());
}

TEST(TableEditor, TheHexBoxConvertsTheValues) {
    TableEditor e;
    e.open(QStringLiteral("ROM"), list("tabla_1[2];p=3;ROM001:[0];255;:[1];65535;"));
    EXPECT_FALSE(e.hexClicked(true));
    EXPECT_EQ(column(e, 2), (QStringList{"p=3", "FF", "FFFF"}));
    EXPECT_EQ(e.gridTag(), QStringLiteral("1"));
    EXPECT_EQ(e.acceptedAnswer(),
              QStringLiteral("2/255;65535/") + kCrLf + QStringLiteral("<:ROM001>tabla_1[2]|2|p=3||255;65535|||||||"));
    EXPECT_FALSE(e.hexClicked(false));
    EXPECT_EQ(column(e, 2), (QStringList{"p=3", "255", "65535"}));
    // The box showing the grid's base already ends the dialog as cancelled.
    e.setPendingAnswer(QStringLiteral("x"));
    EXPECT_TRUE(e.hexClicked(false));
    EXPECT_EQ(e.pendingAnswer(), QString());
}

TEST(TableEditor, ListAnswers) {
    TableEditor k;
    k.open(QStringLiteral("KTE"), list("Cero;0;KTE000:Uno;1;KTE001"));
    EXPECT_EQ(k.acceptedAnswer(), kCrLf + QStringLiteral("<:KTE000>Cero|0|Fix|||||||||") + kCrLf +
                                      QStringLiteral("<:KTE001>Uno|1|Fix|||||||||"));
    TableEditor r;
    r.open(QStringLiteral("ROM"), list("tabla_1[2];p=0;ROM001:[0];7;:[1];9;"));
    EXPECT_EQ(r.acceptedAnswer(),
              QStringLiteral("2/7;9/") + kCrLf + QStringLiteral("<:ROM001>tabla_1[2]|2|p=0||7;9|||||||"));
    TableEditor empty;
    empty.open(QStringLiteral("KTE"), list(""));
    EXPECT_EQ(empty.rows(), 1);
    EXPECT_EQ(empty.acceptedAnswer(), QString());
    empty.open(QStringLiteral("ROM"), list(""));
    EXPECT_EQ(empty.acceptedAnswer(), QStringLiteral("0//"));
    // "Aplica" stores the answer given when the dialog does not end with OK.
    r.setCell(2, 2, QStringLiteral("8"));
    EXPECT_EQ(r.appliedAnswer(),
              QStringLiteral("2/8;9/") + kCrLf + QStringLiteral("<:ROM001>tabla_1[2]|2|p=0||8;9|||||||"));
    EXPECT_EQ(r.pendingAnswer(), r.appliedAnswer());
}

TEST(TableEditor, CellEditorsAndAnOpenEditorOnAccept) {
    TableEditor e;
    e.open(QStringLiteral("ROM"), list("tabla_3[4];p=0;ROM003:[0];1;:[1];2;:[2];3;:[3];4;"));
    // A click on a header opens the name editor, which keeps the size in brackets.
    e.gridMouseDown(1, 2, 1, QPoint(100, 100));
    EXPECT_EQ(e.editor().open, TableEditor::Editor::Name);
    EXPECT_EQ(e.editor().text, QStringLiteral("tabla_3"));
    e.editorTextChanged(QStringLiteral("mi tabla"));
    e.Controltablas(QStringLiteral("TAB_ACEPT"));
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("mi_tabla[4]"));
    // A click on an item opens the value editor with its spin step and character preview.
    e.gridMouseDown(3, 1, 1, QPoint(100, 400));
    EXPECT_EQ(e.editor().open, TableEditor::Editor::Value);
    EXPECT_EQ(e.currentCol(), 2);
    e.editorTextChanged(QStringLiteral("65"));
    EXPECT_EQ(e.editor().preview, QStringLiteral("A"));
    e.spinStep(-1);
    EXPECT_EQ(e.editor().text, QStringLiteral("66"));
    // An open editor of any kind is taken into the grid when the dialog is accepted.
    EXPECT_EQ(e.acceptedAnswer(),
              QStringLiteral("4/1;66;3;4/") + kCrLf + QStringLiteral("<:ROM003>mi_tabla[4]|4|p=0||1;66;3;4|||||||"));
    // Constants 1 and 2 open no editor; the others edit name or value by column.
    TableEditor k;
    k.open(QStringLiteral("KTE"), list("Cero;0;KTE000:Uno;1;KTE001:Tope;9;KTE004"));
    k.gridMouseDown(2, 1, 1, QPoint());
    EXPECT_EQ(k.editor().open, TableEditor::Editor::None);
    k.gridMouseDown(3, 1, 1, QPoint());
    EXPECT_EQ(k.editor().open, TableEditor::Editor::Name);
    k.gridMouseDown(3, 2, 1, QPoint());
    EXPECT_EQ(k.editor().open, TableEditor::Editor::Value);
    // Any click on a "TAB" grid edits the value, also a right click; no menu opens.
    TableEditor t;
    t.open(QStringLiteral("TAB"), table(3, 2, 8, "", "1;2;3;4;5;6;7;8"));
    t.gridMouseDown(1, 2, 2, QPoint());
    EXPECT_EQ(t.editor().open, TableEditor::Editor::Value);
    EXPECT_FALSE(t.menu().visible);
}

class TableEditorRows : public ::testing::Test {
protected:
    void command(TableEditor& e, int row, const char* caption) {
        e.gridMouseDown(row, 1, 2, QPoint(300, 500));
        ASSERT_TRUE(e.menu().visible);
        e.selectMenuItem(static_cast<int>(e.menu().items.indexOf(QLatin1String(caption))));
    }
};

TEST_F(TableEditorRows, ConstantsGetFreeNamesAndKeys) {
    TableEditor k;
    k.open(QStringLiteral("KTE"), list("Cero;0;KTE000:Uno;1;KTE001:constante_1;5;KTE002:b;6;KTE003:c;7;KTE005"));
    k.gridMouseDown(1, 1, 2, QPoint(300, 500));
    EXPECT_EQ(k.menu().items, (QStringList{"Insertar Constante", "Agregar Constante", "Quitar Constante"}));
    EXPECT_EQ(k.menu().top, 500);
    command(k, 1, "Insertar Constante");
    EXPECT_EQ(k.cell(3, 1), QStringLiteral("constante_2"));
    EXPECT_EQ(k.cell(3, 4), QStringLiteral("KTE004"));
    EXPECT_EQ(k.cell(4, 1), QStringLiteral("constante_1"));
    EXPECT_EQ(column(k, 0), (QStringList{"0", "1", "2", "3", "4", "5"}));
    // The first two constants are never removed.
    command(k, 2, "Quitar Constante");
    EXPECT_EQ(k.rows(), 7);
    command(k, 3, "Quitar Constante");
    EXPECT_EQ(k.cell(3, 1), QStringLiteral("constante_1"));
}

TEST_F(TableEditorRows, GroupsOfValueTables) {
    TableEditor e;
    e.open(QStringLiteral("ROM"),
           list("tabla_1[2];p=0;ROM001:[0];1;:[1];2;:tabla_12[3];p=2;ROM002:[0];3;:[1];4;:[2];5;"));
    command(e, 1, "Agregar Tabla");
    ASSERT_EQ(e.rows(), 11);
    EXPECT_EQ(e.cell(8, 1), QStringLiteral("tabla_2[2]"));
    EXPECT_EQ(e.cell(8, 2), QStringLiteral("p=5"));
    EXPECT_EQ(e.cell(8, 4), QStringLiteral("ROM003"));
    EXPECT_EQ(e.cell(10, 1), QStringLiteral("[1]"));
    // "Agregar Item" on an item of the first group goes just above the second group's header.
    command(e, 2, "Agregar Item");
    EXPECT_EQ(e.cell(4, 1), QStringLiteral("[2]"));
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("tabla_1[3]"));
    EXPECT_EQ(e.cell(5, 2), QStringLiteral("p=3"));
    // "Insertar Item" on a header makes the group's first item.
    command(e, 5, "Insertar Item");
    EXPECT_EQ(e.cell(6, 2), QStringLiteral("0"));
    EXPECT_EQ(e.cell(5, 1), QStringLiteral("tabla_12[4]"));
    // A group keeps its last item; "Quitar Tabla" on any of its rows removes the whole group.
    TableEditor one;
    one.open(QStringLiteral("ROM"), list("a[1];p=0;ROM001:[0];1;:b[1];p=1;ROM002:[0];2;"));
    command(one, 2, "Quitar Item");
    EXPECT_EQ(one.rows(), 5);
    command(one, 4, "Quitar Tabla");
    EXPECT_EQ(one.rows(), 3);
    EXPECT_EQ(one.acceptedAnswer(), QStringLiteral("1/1/") + kCrLf + QStringLiteral("<:ROM001>a[1]|1|p=0||1|||||||"));
}

class TableEditorVariables : public GlobaldataTest {};

TEST_F(TableEditorVariables, TheChooserTakesWholeNames) {
    QString text = core.coreText();
    text.replace(QStringLiteral("<:OUT000>SALIDA_1|"), QStringLiteral("<:OUT000>Motor_1|"));
    text.replace(QStringLiteral("<:OUT001>SALIDA_2|"), QStringLiteral("<:OUT001>Motor|"));
    core.setCoreText(text);
    TableEditor e;
    e.open(QStringLiteral("RDR"), list("redir_1[2];p=0;RDR000:[0];INP005;:[1];OUT003;"));
    EXPECT_EQ(column(e, 2), (QStringList{"p=0", "ENTRA_6", "SALIDA_4"}));
    EXPECT_EQ(column(e, 4), (QStringList{"RDR000", "INP005", "OUT003"}));
    e.gridMouseDown(2, 2, 1, QPoint());
    ASSERT_EQ(e.editor().open, TableEditor::Editor::Variable);
    EXPECT_TRUE(e.variableNames().contains(QStringLiteral("Motor_1")));
    e.editorTextChanged(QStringLiteral("Motor"));
    e.Controltablas(QStringLiteral("TAB_ACEPT"));
    EXPECT_EQ(e.cell(2, 2), QStringLiteral("Motor"));
    EXPECT_EQ(e.cell(2, 4), QStringLiteral("OUT001"));
    // A name no variable has writes nothing.
    e.gridMouseDown(3, 2, 1, QPoint());
    e.editorTextChanged(QStringLiteral("Motor_"));
    e.Controltablas(QStringLiteral("TAB_ACEPT"));
    EXPECT_EQ(e.cell(3, 4), QStringLiteral("OUT003"));
    // A new redirection names the first two inputs.
    e.gridMouseDown(1, 1, 2, QPoint());
    ASSERT_EQ(e.menu().items.value(3), QStringLiteral("Insertar Redir"));
    e.selectMenuItem(3);
    EXPECT_EQ(e.cell(4, 1), QStringLiteral("redir_1[2]"));
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("redir_2[2]"));
    EXPECT_EQ(e.cell(2, 2), QStringLiteral("ENTRA_1"));
    EXPECT_EQ(e.cell(3, 4), QStringLiteral("INP001"));
    EXPECT_TRUE(e.acceptedAnswer().startsWith(QStringLiteral("4/INP000;INP001;OUT001;OUT003/")));
}

}  // namespace
