// The constants sheet: grid, decimal and hexadecimal columns, row menu and write-back of the KTE block.
#include <gtest/gtest.h>

#include "globaldatatest.h"

namespace {

class ConstantsTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        prop.Propcontrol(QStringLiteral("CONSTANTE"), QString());
    }
    sheet::GridModel& g() { return *gridModel(QStringLiteral("cnst")); }
    void edited(int row, int column, const QString& text) {
        g().setCell(row, column, text);
        sheets.constants.Opcionesconstante(QStringLiteral("EVENTO"),
                                           QStringLiteral("BOTON_OK|%1|%2").arg(row).arg(column));
    }
    void command(int row, const QString& caption) {
        gridEvent(QStringLiteral("cnst"), row, 1, 2);
        choose(caption);
    }
    QStringList row(int r) { return QStringList{g().cell(r, 1), g().cell(r, 2), g().cell(r, 3)}; }
};

TEST_F(ConstantsTest, LoadsTheConstantsWithTheirHexadecimalValues) {
    EXPECT_EQ(g().rows(), 129);
    EXPECT_EQ(row(1), (QStringList{"Cero", "0", "0"}));
    EXPECT_EQ(row(2), (QStringList{"Uno", "1", "1"}));
    EXPECT_EQ(row(3), (QStringList{"Velocidad", "100", "64"}));
    EXPECT_EQ(row(4), (QStringList{"Limite", "-5", "FFFFFFFB"}));
    EXPECT_EQ(row(5), (QStringList{"", "", ""}));
    EXPECT_EQ(sheets.constants.keys(), (QStringList{":KTE000", ":KTE001", ":KTE002", ":KTE003"}));
    EXPECT_EQ(g().cell(0, 1), QStringLiteral("Nombre de la constante"));
}

TEST_F(ConstantsTest, AcceptedEditsKeepTheFixedRowsAndConvertTheOtherColumn) {
    edited(1, 1, QStringLiteral("Otro"));
    EXPECT_EQ(row(1), (QStringList{"Cero", "0", "0"}));
    edited(3, 2, QStringLiteral("255"));
    EXPECT_EQ(row(3), (QStringList{"Velocidad", "255", "FF"}));
    edited(3, 3, QStringLiteral("FFFF"));
    EXPECT_EQ(row(3), (QStringList{"Velocidad", "-1", "FFFF"}));
    edited(4, 3, QStringLiteral("10000"));
    EXPECT_EQ(row(4), (QStringList{"Limite", "65536", "10000"}));
    // A number that cannot be converted leaves the grid as it was and logs the fault.
    g().setCell(2, 1, QStringLiteral("Uno editado"));
    edited(3, 2, QStringLiteral("99999999999"));
    EXPECT_EQ(row(3), (QStringList{"Velocidad", "99999999999", "FFFF"}));
    EXPECT_EQ(g().cell(2, 1), QStringLiteral("Uno editado"));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Opcionesconstante")));
}

TEST_F(ConstantsTest, RowMenuAddsInsertsAndRemoves) {
    // The fixed rows and empty rows offer only "Agregar".
    gridEvent(QStringLiteral("cnst"), 2, 1, 2);
    EXPECT_TRUE(itemEnabled(QStringLiteral("Agregar Constante")));
    EXPECT_FALSE(itemEnabled(QStringLiteral("Insertar Constante")));
    EXPECT_FALSE(itemEnabled(QStringLiteral("Quitar Constante")));
    // "Agregar" on any row adds at the first empty row; the name is the first free one.
    command(2, QStringLiteral("Agregar Constante"));
    EXPECT_EQ(row(5), (QStringList{"Constante_1", "0", "0"}));
    command(3, QStringLiteral("Agregar Constante"));
    EXPECT_EQ(row(6), (QStringList{"Constante_2", "0", "0"}));
    EXPECT_EQ(sheets.constants.keys().mid(4), (QStringList{":KTE004", ":KTE005"}));
    // "Quitar" on a constant a task uses changes nothing.
    command(3, QStringLiteral("Quitar Constante"));
    EXPECT_EQ(row(3).at(0), QStringLiteral("Velocidad"));
    // "Quitar" on another moves the rows below up.
    command(4, QStringLiteral("Quitar Constante"));
    EXPECT_EQ(row(4).at(0), QStringLiteral("Constante_1"));
    EXPECT_EQ(sheets.constants.keys(), (QStringList{":KTE000", ":KTE001", ":KTE002", ":KTE004", ":KTE005"}));
}

TEST_F(ConstantsTest, InsertedConstantIsWrittenInPlaceWithANewKey) {
    command(4, QStringLiteral("Insertar Constante"));
    EXPECT_EQ(row(4), (QStringList{"Constante_1", "0", "0"}));
    EXPECT_EQ(row(5).at(0), QStringLiteral("Limite"));
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("KTE")),
              (QStringList{"<:KTE000>Cero|0|Fix|||||||||", "<:KTE001>Uno|1|Fix|||||||||",
                           "<:KTE002>Velocidad|100|Fix|||||||||", "<:KTE004>Constante_1|0|Fix|||||||||",
                           "<:KTE003>Limite|-5|Fix|||||||||"}));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,0)")));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcacompilar(SAVE)")));
    // The sheet stays open with its grid and keys; a second apply writes the same block.
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("KTE")).size(), 5);
}

TEST_F(ConstantsTest, EmptiedRowsAndNamesOnWriteBack) {
    // A row whose name was emptied is still written; an emptied row among the constants is left out and the
    // constants below it are written all the same.
    command(2, QStringLiteral("Agregar Constante"));
    g().setCell(4, 1, QString());
    for (int c = 1; c <= 3; ++c) g().setCell(3, c, QString());
    for (int c = 1; c <= 3; ++c) g().setCell(5, c, QString());  // the new constant's row, Constante_1
    g().setCell(5, 1, QStringLiteral("Nueva"));
    g().setCell(5, 2, QStringLiteral("7"));
    // Row 3 holds Velocidad, which a task uses: its emptied row refuses the write-back.
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("KTE")).size(), 4);
    EXPECT_TRUE(messages().join(' ').contains(QStringLiteral("fila 3")));
    g().setCell(3, 1, QStringLiteral("Velocidad"));
    g().setCell(3, 2, QStringLiteral("100"));
    for (int c = 1; c <= 3; ++c) g().setCell(4, c, QString());
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("KTE")),
              (QStringList{"<:KTE000>Cero|0|Fix|||||||||", "<:KTE001>Uno|1|Fix|||||||||",
                           "<:KTE002>Velocidad|100|Fix|||||||||", "<:KTE004>Nueva|7|Fix|||||||||"}));
}

TEST_F(ConstantsTest, TextsAFieldCannotHoldAreRefused) {
    const QString before = core.coreText();
    g().setCell(4, 1, QStringLiteral("Lim|ite"));
    prop.Aplicarhoja();
    EXPECT_EQ(core.coreText(), before);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(ConstantsTest, AcceptingTakesAnOpenCellEditor) {
    g().setCurrent(4, 1);
    const int grid = prop.Registrocontroles().indexOf(QStringLiteral("=GRD.cnst;"));
    const int index = prop.Registrocontroles().mid(grid - 2, 2).toInt();
    prop.gridDoubleClicked(index);
    ASSERT_TRUE(g().editor().open);
    prop.gridEditorTyped(index, QStringLiteral("Tope"));
    prop.Aceptarhoja();
    EXPECT_EQ(field(QStringLiteral(":KTE003"), 0), QStringLiteral("Tope"));
}

TEST_F(ConstantsTest, ApplicationsWithMoreConstantsThanRowsKeepThemAll) {
    QString text = core.coreText();
    QString lines;
    for (int k = 4; k < 140; ++k)
        lines += QStringLiteral("\r\n<:KTE%1>K%1|%1|Fix|||||||||").arg(k, 3, 10, QLatin1Char('0'));
    text.replace(QStringLiteral("\r\n</KTE>"), lines + QStringLiteral("\r\n</KTE>"));
    core.setCoreText(text);
    prop.Propcontrol(QStringLiteral("CONSTANTE"), QString());
    EXPECT_EQ(g().rows(), 141);
    // A full grid refuses "Insertar", which would push its last constant out.
    gridEvent(QStringLiteral("cnst"), 5, 1, 2);
    EXPECT_FALSE(itemEnabled(QStringLiteral("Insertar Constante")));
    sheets.constants.Opcionesconstante(QStringLiteral("GRIDSEL"), QStringLiteral("01|INSERTAR|005;01"));
    EXPECT_EQ(g().cell(140, 1), QStringLiteral("K139"));
    prop.Aplicarhoja();
    EXPECT_EQ(block(QStringLiteral("KTE")).size(), 140);
    EXPECT_EQ(block(QStringLiteral("KTE")).last(), QStringLiteral("<:KTE139>K139|139|Fix|||||||||"));
}

}  // namespace
