// The function call sheet on the fixture application and its library definitions: rows built from the
// definition, the values shown from the tokens, and the tokens written back.
#include "propsheets/sheet_function.h"
#include "platform/basictext.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;
using txt::Len;
using txt::Mid;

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
    // The name gives three arguments: the target, not given yet, has its row and shows nothing.
    EXPECT_EQ(rig.read("CMB", "opcfun0", QStringLiteral("TEXT")), "");
    EXPECT_EQ(rig.read("CMB", "opcfun1"), "Doce");  // mode 12, read to its "]"
    EXPECT_EQ(rig.read("VAL", "opcfun2"), "12");
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    rig.logic.comboChosen(rig.index("CMB", "opcfun1"), 1);
    rig.set("VAL", "opcfun2", QStringLiteral("15"));
    rig.apply();
    EXPECT_EQ(tokens(rig, kMostrar).section(QLatin1Char(';'), 1, 4),
              "VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[1];XTN.CTE002.VISPOS[CTE004.15]");
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 2);
    rig.apply();
    EXPECT_EQ(token(rig, kMostrar, 1), "VAR.VRI003.$Motor");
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

    // A number beyond a value's bounds (0 to 255) is refused, the other rows' changes with it.
    rig.dialogs.calls.clear();
    rig.open(QStringLiteral("FUNCION"), kFija);
    rig.logic.valueTyped(rig.index("VAL", "opcfun1"), QStringLiteral("256"));
    rig.logic.comboChosen(rig.index("CMB", "opcfun2"), 5);
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_EQ(rig.dialogs.messages(),
              QStringList{"ARG2=Valor: 256 está fuera de los límites, de 0 a 255. No se aplicó ningún cambio."});
    EXPECT_EQ(rig.logic.values()[rig.index("VAL", "opcfun1")].text, "256");
    rig.logic.valueTyped(rig.index("VAL", "opcfun1"), QStringLiteral("255"));
    rig.apply();
    EXPECT_EQ(token(rig, kFija, 4), "XTN.CTE002.255");
    EXPECT_EQ(token(rig, kFija, 5), "XTP.SYB006.'!='");
}

// ---- The shipped library ------------------------------------------------------------------------------------

// The shipped template with a display message, a pin on each side and a block of maneuvers in its task, over the
// shipped library's resources.
class ShippedFunctions : public ::testing::Test {
protected:
    ShippedFunctions() {
        QString app = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")).text;
        const auto after = [&app](const char* line, const char* added) {
            const QString at = QLatin1String(line) + QStringLiteral("\r\n");
            ASSERT_TRUE(app.contains(at)) << line;
            app.replace(at, at + QLatin1String(added) + QStringLiteral("\r\n"));
        };
        after("<MSG>Mensajes", "<:MSG000>Pasadas (0000) Luz (0)|plantilla_|0|||||");
        after("<TINTSK000>Entradas", "<:TIN000TSK000>Pulso|||:INP001||Pulso||");
        after("<TOTTSK000>Salidas", "<:TOT000TSK000>Motor|||:OUT000||Motor||");
        after("</EST900TSK000>",
              "<;EST600TSK000>Sumar|150|5800|||||\r\n<MNBEST600TSK000>Maniobras\r\n</MNBEST600TSK000>\r\n"
              "</EST600TSK000>");
        rig.store.setCoreText(app);
        rig.store.LoadTask(1);
        const QString library = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvl/S08SH32.Kvl")).text;
        const qsizetype from = library.indexOf(QStringLiteral("\r\n<RSC>"));
        const qsizetype to = library.indexOf(QStringLiteral("</RSC>"));
        Classcore::LibraryTexts texts;
        texts.rsc = library.mid(from, to + 6 - from);
        rig.store.setLibraryTexts(texts);
    }

    // A maneuver of state 0 calling the function as the variable menu's functions list leaves it (its entry is
    // the function's tag and name), with the function's default arguments.
    QString call(const QString& entry) {
        QString name;
        rig.store.Agregaregistro(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("MNBEST000TSK000"), name, 0,
                                 QString(), 0);
        const QString key = QStringLiteral(":MNB000EST000TSK000");
        rig.store.Editamaniobra(key, QStringLiteral("VARMNB_01"), entry, QString(), QStringLiteral("LET"), QString(),
                                QString(), 0, 0, 0, 0);
        return key;
    }
    QString tokens(const QString& key) { return rig.store.Regpropval(key, QStringLiteral("1")); }
    // Argument k's token: the target, then the complement and the extensions.
    QString argument(const QString& key, int k) {
        return tokens(key).section(QLatin1Char(';'), k == 0 ? 1 : k + 2, k == 0 ? 1 : k + 2);
    }

    SheetRig rig;
};

TEST_F(ShippedFunctions, EveryFunctionsSheetHasARowPerArgumentAndAplicarWritesTheChosenValues) {
    // The functions of the functions lists, without their groups' headings ("FUNxx0.Aritmética_1").
    QStringList functions;
    for (const QString& listed :
         rig.store.Listavariables(QStringLiteral(":FUN"), QStringLiteral("j")).split(QLatin1Char('|')))
        if (!listed.startsWith(QLatin1String("FUNxx"))) functions << listed.section(QLatin1Char(';'), 0, 0);
    ASSERT_EQ(functions.size(), 10);
    for (const QString& entry : functions) {  // "FUN009.Mensaje_Valores_5"
        SCOPED_TRACE(entry.toStdString());
        const QString key = call(entry);
        const int count = Mid(entry, Len(entry)).toInt();
        rig.open(QStringLiteral("FUNCION"), key);
        EXPECT_NE(rig.view.caption, "Configuración de la función:    ( )");
        EXPECT_FALSE(rig.logic.helps()[0].place.text.trimmed().isEmpty());

        // Each argument's row offers choices; the first one of each is chosen.
        QStringList chosen;
        for (int k = 0; k < 6; ++k) {
            const QByteArray alias = "opcfun" + QByteArray::number(k);
            const int combo = rig.index("CMB", alias.constData());
            const int mix = rig.index("MIX", alias.constData());
            if (k >= count) {
                EXPECT_EQ(combo + mix, -2) << "argument " << k;
                continue;
            }
            ASSERT_TRUE(combo >= 0 || mix >= 0) << "argument " << k;
            const QStringList items = combo >= 0 ? rig.logic.combos()[combo].combo.items
                                                 : rig.logic.mixes()[mix].combo.items;
            ASSERT_FALSE(items.isEmpty()) << "argument " << k;
            EXPECT_FALSE(items.contains(QString())) << "argument " << k;
            chosen << items.first();
            if (combo >= 0) rig.logic.comboChosen(combo, 0);
            else rig.logic.mixChosen(mix, 0);
        }
        rig.apply();
        for (int k = 0; k < count; ++k) EXPECT_EQ(Mid(argument(key, k), 12), QLatin1Char('$') + chosen.at(k)) << k;

        // A number typed in a value's row becomes a constant.
        const int mix = rig.index("MIX", ("opcfun" + QByteArray::number(count - 1)).constData());
        if (mix >= 0) {
            rig.logic.mixTyped(mix, QStringLiteral("42"));
            rig.apply();
            EXPECT_EQ(Mid(argument(key, count - 1), 5), QStringLiteral("CTE002.42"));
        }
        rig.store.Quitamaniobra(key, QStringLiteral("MNBEST000TSK000"));
    }
    // The library's bounds (0 to 65535) are the rows' own: opening the sheets logged nothing.
    EXPECT_EQ(rig.work.errorLog(), "");
}

TEST_F(ShippedFunctions, ANumberIsWrittenAsTypedWithinTheLibrarysBounds) {
    // The library gives the factor of a product the bounds 0 to 65535.
    const QString key = call(QStringLiteral("FUN000.FuncMul_3"));
    const QString before = argument(key, 2);
    ASSERT_EQ(before, "XTN.KTE001.#Uno");
    const QString refused = QStringLiteral(" está fuera de los límites, de 0 a 65535. No se aplicó ningún cambio.");
    struct Case {
        const char* typed;
        const char* token;    // the factor's token afterwards ("": as it was)
        const char* message;  // what the user is told ("": nothing)
    };
    const Case cases[] = {
        {"0", "XTN.CTE002.0", ""},
        {"32767", "XTN.CTE002.32767", ""},
        {"32768", "XTN.CTE002.32768", ""},
        {"40000", "XTN.CTE002.40000", ""},
        {"65535", "XTN.CTE002.65535", ""},
        {" 040000", "XTN.CTE002.40000", ""},
        {"65536", "", "65536"},
        {"-1", "", "-1"},
        {"2.5", "", ""},
        {"abc", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rig.store.Regpropsave(
            key, QStringLiteral("|") + tokens(key).replace(argument(key, 2), before) + QStringLiteral("|"));
        const QString held = tokens(key);
        rig.dialogs.calls.clear();
        rig.open(QStringLiteral("FUNCION"), key);
        const int factor = rig.index("MIX", "opcfun2");
        ASSERT_GE(factor, 0);
        EXPECT_EQ(rig.logic.mixes()[factor].maximum, 65535);
        // Typed, then the box loses the focus as the pointer goes to "Aplicar".
        rig.logic.mixTyped(factor, QLatin1String(c.typed));
        rig.logic.mixEditingFinished(factor);
        rig.apply();
        if (*c.token) {
            EXPECT_EQ(argument(key, 2), QLatin1String(c.token));
            EXPECT_EQ(rig.dialogs.messages(), QStringList());
            continue;
        }
        // Refused with a word: nothing is written and the box keeps what was typed.
        EXPECT_EQ(tokens(key), held);
        ASSERT_EQ(rig.dialogs.messages().size(), 1);
        const QString message = rig.dialogs.messages().first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("ARG3=Factor: "))) << message.toStdString();
        if (*c.message) EXPECT_EQ(message, QStringLiteral("ARG3=Factor: ") + QLatin1String(c.message) + refused);
        else EXPECT_TRUE(message.contains(QStringLiteral("no es un número entero"))) << message.toStdString();
        EXPECT_EQ(rig.logic.mixes()[factor].box, QLatin1String(c.typed));
        // "Aceptar" is refused alike and the sheet stays open.
        rig.accept();
        EXPECT_TRUE(rig.logic.isOpen());
        EXPECT_EQ(tokens(key), held);
        rig.cancel();
    }

    // Opened again, the sheet shows the value above 32767 as it is written, and applying it again keeps it.
    rig.open(QStringLiteral("FUNCION"), key);
    rig.logic.mixTyped(rig.index("MIX", "opcfun2"), QStringLiteral("40000"));
    rig.apply();
    rig.open(QStringLiteral("FUNCION"), key);
    EXPECT_EQ(rig.read("MIX", "opcfun2"), "40000");
    rig.apply();
    EXPECT_EQ(argument(key, 2), "XTN.CTE002.40000");
}

TEST_F(ShippedFunctions, AplicarRepaintsTheTaskWindowsWhenItWritesTheManeuver) {
    const QString key = call(QStringLiteral("FUN000.FuncMul_3"));
    rig.open(QStringLiteral("FUNCION"), key);
    rig.editorFake.calls.clear();
    rig.apply();  // nothing changed
    EXPECT_EQ(rig.editorFake.calls, QStringList());
    rig.logic.mixTyped(rig.index("MIX", "opcfun2"), QStringLiteral("65536"));
    rig.apply();  // refused
    EXPECT_EQ(rig.editorFake.calls, QStringList());
    rig.logic.mixTyped(rig.index("MIX", "opcfun2"), QStringLiteral("40000"));
    rig.apply();
    ASSERT_EQ(argument(key, 2), "XTN.CTE002.40000");
    // The maneuver's line shows the new argument without waiting for the pointer to pass over the window.
    EXPECT_EQ(rig.editorFake.calls, QStringList{"PAINT|"});
    EXPECT_TRUE(rig.logic.isOpen());
}

TEST_F(ShippedFunctions, DisplayMessageWithValues) {
    const QString key = call(QStringLiteral("FUN009.Mensaje_Valores_5"));
    ASSERT_EQ(tokens(key),
              "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Mensaje_Valores_5 (;CPL.CTE002.0;XTN.CTE002.0;"
              "XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var");
    rig.open(QStringLiteral("FUNCION"), key);
    EXPECT_EQ(rig.view.caption, "Configuración de la función:   Mensaje con Valores ( )");
    // The message, not given yet, shows nothing; its values show their numbers.
    const sheet::ComboRow& message = rig.logic.combos()[rig.index("CMB", "opcfun0")];
    EXPECT_EQ(message.label, "ARG1=Mensaje");
    EXPECT_EQ(message.combo.items, QStringList{"Pasadas (0000) Luz (0)"});
    EXPECT_EQ(rig.read("CMB", "opcfun0", QStringLiteral("TEXT")), "");
    for (const char* alias : {"opcfun1", "opcfun2", "opcfun3", "opcfun4"})
        EXPECT_EQ(rig.read("MIX", alias, QStringLiteral("SELECT")), "0") << alias;
    EXPECT_EQ(rig.logic.mixes()[rig.index("MIX", "opcfun1")].label, "ARG2=Valor 1");
    EXPECT_EQ(rig.logic.mixes()[rig.index("MIX", "opcfun1")].combo.items,
              (QStringList{"Pulso", "Motor", "Acumulador_A", "Acumulador_B", "Pasadas_Estado", "Local_A", "Local_B",
                           "Local_C", "Led_Estado"}));
    rig.apply();
    EXPECT_EQ(tokens(key).section(QLatin1Char(';'), 1, 1), "VAR.NOV000.No_Var");

    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 0);
    rig.logic.mixChosen(rig.index("MIX", "opcfun1"), 3);  // a counter
    rig.logic.mixChosen(rig.index("MIX", "opcfun2"), 0);  // a pin of the task
    rig.logic.mixTyped(rig.index("MIX", "opcfun3"), QStringLiteral("7"));
    rig.accept();
    EXPECT_EQ(tokens(key),
              "FLG.BHV000.All;VAR.MSG000.$Pasadas (0000) Luz (0);FNC.ASG.=!Mensaje_Valores_5 (;"
              "CPL.SYS001.$Acumulador_B;XTN.TIN000.$Pulso;XTP.CTE002.7;XTQ.CTE002.0;XTR.NOV000.No_Var");

    // Opened again, the sheet shows what the maneuver holds, and a value the lists do not hold keeps its name.
    rig.store.Regpropsave(key,
                          QStringLiteral("|") +
                              tokens(key).replace(QStringLiteral("XTQ.CTE002.0"), QStringLiteral("XTQ.KTE001.#Uno")) +
                              QStringLiteral("|"));
    rig.open(QStringLiteral("FUNCION"), key);
    EXPECT_EQ(rig.read("CMB", "opcfun0"), "Pasadas (0000) Luz (0)");
    EXPECT_EQ(rig.read("MIX", "opcfun1", QStringLiteral("SELECT")), "Acumulador_B");
    EXPECT_EQ(rig.read("MIX", "opcfun4", QStringLiteral("SELECT")), "Uno");
    rig.apply();
    EXPECT_TRUE(tokens(key).contains(QStringLiteral(";XTQ.KTE001.#Uno;")));
}

TEST_F(ShippedFunctions, AMessageIsChosenAsItsListShowsIt) {
    // Two more formats as the message editor keeps them, in 32 cells: "Uno", also the name of a constant, and one
    // left blank.
    const QString uno = QStringLiteral("Uno") + QString(29, QLatin1Char(' '));
    QString app = rig.store.coreText();
    app.replace(QStringLiteral("\r\n</MSG>"),
                QStringLiteral("\r\n<:MSG001>") + uno + QStringLiteral("|plantilla_|1|||||\r\n<:MSG002>") +
                    QString(32, QLatin1Char(' ')) + QStringLiteral("|plantilla_|2|||||\r\n</MSG>"));
    rig.store.setCoreText(app);
    rig.store.LoadTask(1);
    const QString key = call(QStringLiteral("FUN009.Mensaje_Valores_5"));
    rig.open(QStringLiteral("FUNCION"), key);
    // The list shows the names without their blanks and offers no format left blank.
    EXPECT_EQ(rig.logic.combos()[rig.index("CMB", "opcfun0")].combo.items,
              (QStringList{"Pasadas (0000) Luz (0)", "Uno"}));
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 1);
    rig.accept();
    EXPECT_EQ(argument(key, 0), QStringLiteral("VAR.MSG001.$") + uno);

    // Opened again, the row shows the name as the list does; another message replaces it.
    rig.open(QStringLiteral("FUNCION"), key);
    EXPECT_EQ(rig.read("CMB", "opcfun0", QStringLiteral("TEXT")), "Uno");
    rig.apply();
    EXPECT_EQ(argument(key, 0), QStringLiteral("VAR.MSG001.$") + uno);
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 0);
    rig.apply();
    EXPECT_EQ(argument(key, 0), "VAR.MSG000.$Pasadas (0000) Luz (0)");
    rig.logic.comboChosen(rig.index("CMB", "opcfun0"), 1);
    rig.apply();
    EXPECT_EQ(argument(key, 0), QStringLiteral("VAR.MSG001.$") + uno);
}

}  // namespace
