// The function call sheet on the fixture application and its library definitions: rows built from the
// definition, the values shown from the tokens, and the tokens written back.
#include "propsheets/sheet_function.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

const QString kFija = QStringLiteral(":MNB000EST000TSK000");
const QString kMostrar = QStringLiteral(":MNB001EST000TSK000");
const QString kElegir = QStringLiteral(":MNB002EST000TSK000");

// The maneuver's token list.
QString tokens(SheetRig& rig, const QString& key) { return rig.store.Regpropval(key, QStringLiteral("1")); }
QString token(SheetRig& rig, const QString& key, int n) { return tokens(rig, key).section(QLatin1Char(';'), n, n); }

TEST(FunctionCall, NamesAndArguments) {
    EXPECT_EQ(sheet::functionName(QStringLiteral("FNC.ASG.=!LcdMsg_1 (")), "LcdMsg_1");
    EXPECT_EQ(sheet::functionName(QStringLiteral("FNC.ASG.=!")), "");
    EXPECT_EQ(sheet::functionName(QStringLiteral("FNC.ASG.=! Fija (")), "Fija");
    EXPECT_TRUE(sheet::isArgumentToken(QStringLiteral("CPL.INP003.$ENTRA_4")));
    EXPECT_TRUE(sheet::isArgumentToken(QStringLiteral("XTN.CT")));
    EXPECT_FALSE(sheet::isArgumentToken(QStringLiteral("VAR.NOV000.No_Var")));
    EXPECT_FALSE(sheet::isArgumentToken(QStringLiteral("XTN.C")));
}

TEST(FunctionSheet, RowsFromTheDefinitionAndTheTokens) {
    SheetRig rig;
    rig.open(QStringLiteral("FUNCION"), kFija);
    EXPECT_EQ(rig.view.caption, "Configuración de la función:   Fijar un valor ( )");
    EXPECT_EQ(rig.logic.helps()[0].place.text, "Primer párrafo\r\n\r\nSegundo párrafo\r\n\r\nUno\r\nDos");
    // The target's reference is "NOV000": the first argument is the complement.
    const sheet::ComboRow& input = rig.logic.combos()[rig.index("CMB", "opcfun0")];
    EXPECT_EQ(input.label, "ARG1=Entrada");
    EXPECT_EQ(input.combo.items, (QStringList{"ENTRA_1", "ENTRA_4", "ENTRA_10", "CORTA"}));
    EXPECT_EQ(input.combo.text, "ENTRA_4");
    const sheet::ValueRow& value = rig.logic.values()[rig.index("VAL", "opcfun1")];
    EXPECT_EQ(value.label, "ARG2=Valor");
    EXPECT_EQ(value.maximum, 255);
    EXPECT_EQ(rig.read("VAL", "opcfun1"), "20");
    const sheet::ComboRow& op = rig.logic.combos()[rig.index("CMB", "opcfun2")];
    EXPECT_FALSE(op.editable);
    EXPECT_EQ(op.combo.text, "'<='");
    EXPECT_EQ(op.combo.items.size(), 6);
    EXPECT_EQ(rig.read("CMB", "opcfun3"), "Tabla[3]");
    EXPECT_TRUE(rig.logic.combos()[rig.index("CMB", "opcfun3")].editable);
    EXPECT_EQ(rig.read("MIX", "opcfun4"), "5");
    EXPECT_EQ(rig.read("MIX", "opcfun4", QStringLiteral("TEXT")), "");
    EXPECT_EQ(rig.logic.mixes()[0].combo.items, (QStringList{"Uno", "Dos"}));
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

TEST(FunctionSheet, ChangedArgumentsBecomeTokens) {
    SheetRig rig;
    rig.open(QStringLiteral("FUNCION"), kFija);
    rig.set("VAL", "opcfun1", QStringLiteral("30"));
    rig.logic.comboChosen(rig.index("CMB", "opcfun2"), 5);
    rig.logic.comboTyped(rig.index("CMB", "opcfun3"), QStringLiteral("Tabla[7]"));
    rig.logic.mixTyped(rig.index("MIX", "opcfun4"), QStringLiteral("9"));
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 0);
    rig.apply();
    EXPECT_EQ(tokens(rig, kFija),
              "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Fija (;CPL.INP000.$ENTRA_1;XTN.CTE002.30;XTP.SYB006.'!=';"
              "XTQ.VRI001.$Tabla[CTE004.7];XTR.CTE002.9");
    EXPECT_EQ(rig.changes().size(), 1);
}

TEST(FunctionSheet, NamesAreMatchedExactly) {
    struct Case {
        const char* typed;
        const char* token;  // the array argument's token afterwards
    };
    const Case cases[] = {
        {"Tabla2[9]", "XTQ.VRI002.$Tabla2[CTE004.9]"},
        {"Tabla[12]", "XTQ.VRI001.$Tabla[CTE004.12]"},
        {"Motor", "XTQ.VRI003.$Motor"},
        {"Tabl[1]", "XTQ.VRI001.$Tabla[CTE004.3]"},   // no array is named "Tabl"
        {"Tabla[x]", "XTQ.VRI001.$Tabla[CTE004.3]"},  // no whole number in the brackets
        {"Nadie", "XTQ.VRI001.$Tabla[CTE004.3]"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        rig.open(QStringLiteral("FUNCION"), kFija);
        rig.logic.comboTyped(rig.index("CMB", "opcfun3"), QLatin1String(c.typed));
        rig.apply();
        EXPECT_EQ(token(rig, kFija, 6), QLatin1String(c.token)) << c.typed;
    }
}

TEST(FunctionSheet, ChoicesBesidesANumber) {
    SheetRig rig;
    rig.open(QStringLiteral("FUNCION"), kElegir);
    EXPECT_EQ(rig.read("MIX", "opcfun4"), "Dos");
    EXPECT_EQ(rig.read("MIX", "opcfun4", QStringLiteral("VALUE")), "");
    EXPECT_EQ(rig.read("CMB", "opcfun2"), "'>'");
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    rig.logic.mixChosen(rig.index("MIX", "opcfun4"), 0);
    rig.apply();
    EXPECT_EQ(token(rig, kElegir, 7), "XTR.OPC000.$Uno");
    rig.logic.mixTyped(rig.index("MIX", "opcfun4"), QStringLiteral("40"));
    rig.apply();
    EXPECT_EQ(token(rig, kElegir, 7), "XTR.CTE002.40");
}

TEST(FunctionSheet, DisplayModeAndPosition) {
    SheetRig rig;
    rig.open(QStringLiteral("FUNCION"), kMostrar);
    EXPECT_EQ(rig.view.caption, "Configuración de la función:   Visualizar ( )");
    EXPECT_EQ(rig.read("CMB", "opcfun0"), "Doce");  // mode 12, read to its "]"
    EXPECT_EQ(rig.read("VAL", "opcfun1"), "12");
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 1);
    rig.set("VAL", "opcfun1", QStringLiteral("15"));
    rig.apply();
    EXPECT_EQ(tokens(rig, kMostrar).section(QLatin1Char(';'), 3, 4),
              "CPL.CTE002.VISMOD[1];XTN.CTE002.VISPOS[CTE004.15]");
}

TEST(FunctionSheet, RefusedTextsAndMissingDefinitions) {
    SheetRig rig;
    rig.open(QStringLiteral("FUNCION"), kFija);
    rig.set("VAL", "opcfun1", QStringLiteral("30"));
    rig.logic.comboTyped(rig.index("CMB", "opcfun3"), QStringLiteral("Tabla;XTN"));
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_EQ(rig.dialogs.messages(), QStringList{"Tabla: El texto no puede contener el carácter \";\"."});

    rig.open(QStringLiteral("FUNCION"), QStringLiteral(":MNB003EST000TSK000"));
    EXPECT_EQ(rig.view.caption, "Configuración de la función:    ( )");
    EXPECT_TRUE(rig.logic.combos().empty());
    EXPECT_TRUE(rig.logic.values().empty());
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
}

}  // namespace
