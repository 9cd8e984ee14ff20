// A display message with values: the message made with the message editor, given to a maneuver through the
// function call sheet and the task view's menus on the shipped library, built with SDCC and run in our CPU
// simulator: the generated call passes the values and the firmware's display buffer shows them.
#include "buildtest.h"
#include "common/menupicks.h"
#include "editcontrol/moduleedita.h"
#include "globaldata/globalsheets.h"
#include "ports/editmenuport.h"
#include "ports/popupmenuport.h"
#include "ports/propport.h"
#include "propsheets/formprop_logic.h"
#include "propsheets/settingsheets.h"
#include "simulator/crosscheck.h"
#include "simulator/hc08cpu.h"
#include "simulator/hc08image.h"

#include <functional>
#include <utility>

namespace {

using namespace crosscheck::firmware;

// While a popup is open, the scripted pick runs, as a click on one of its items.
class PickingPopups : public PopupMenuPort {
public:
    std::function<void()> pick;
    void popupMenu(const QString&, const QMap<QString, PopupArray>&) override {
        if (pick) std::exchange(pick, {})();
    }
};

using menupicks::LogicSheets;

class MessageValues : public BuildTest {
protected:
    MessageValues() { Moduleedita::resetState(); }
    ~MessageValues() override { Moduleedita::resetState(); }

    // The next popup picks the visible item of a list array with that caption (its blanks simplified).
    void choose(const QString& array, const QString& caption) { popups.pick = menupicks::captionPick(array, caption); }
    // The next popup picks its visible main item numbered number.
    void pickNumber(int number) {
        popups.pick = [number] {
            const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores"));
            for (int i = 0; i < items.size(); ++i)
                if (items.at(i).number == number && items.at(i).visible)
                    editMenus().Menutarea(QStringLiteral("Edicores"), i, QString());
        };
    }
    // A right-click on the first character of piece in the maneuver's text as the editor draws it.
    void clickManeuver(const QString& key, const QString& piece) {
        const QString tokens = core.Regpropval(key, QStringLiteral("1"));
        const QString shown = core.Presentaaccion(tokens);
        const int at = static_cast<int>(shown.indexOf(piece));
        ASSERT_GE(at, 0) << piece.toStdString() << " in " << shown.toStdString();
        Moduleedita::MsecAdmon(QStringLiteral("MNUMNB"), 0, QStringLiteral("MENU"),
                               QStringLiteral("R:") + key + QStringLiteral("|N:") + shown + QStringLiteral("|P:") +
                                   tokens + QStringLiteral("|X:5040|Y:850|W:1880"),
                               QString::number(at + 1));
    }
    QString actions(const QString& key) { return core.Regpropval(key, QStringLiteral("1")); }
    int sheetRow(const char* kind, const char* alias) const {
        const QString& registry = sheets.Registrocontroles();
        const int at = static_cast<int>(registry.indexOf(QLatin1Char('=') + QLatin1String(kind) + QLatin1Char('.') +
                                                         QLatin1String(alias) + QLatin1Char(';')));
        return at < 2 ? -1 : registry.mid(at - 2, 2).toInt();
    }
    // The items of an argument's row on the function sheet: a list or a number with its list.
    QStringList sheetItems(const char* alias) const {
        const int combo = sheetRow("CMB", alias);
        if (combo >= 0) return sheets.combos()[combo].combo.items;
        const int mix = sheetRow("MIX", alias);
        return mix >= 0 ? sheets.mixes()[mix].combo.items : QStringList();
    }
    // Chooses an item of an argument's row on the function sheet.
    void chooseOnSheet(const char* alias, const QString& item) {
        const int at = static_cast<int>(sheetItems(alias).indexOf(item));
        ASSERT_GE(at, 0) << item.toStdString() << " in " << alias;
        if (sheetRow("CMB", alias) >= 0) sheets.comboChosen(sheetRow("CMB", alias), at);
        else sheets.mixChosen(sheetRow("MIX", alias), at);
    }
    // A new format made with the message editor as a user makes it: "Agregar formato" on its list, a click on the
    // new row, the text typed into the character-cell control (inside parentheses a "0" or "#" is the button of a
    // field's digit), "Asignar" and "Aceptar". An empty text leaves the new row as it was added.
    void addMessage(const QString& text) {
        sheets.Propcontrol(QStringLiteral("DISPLAY"), core.Ambtag(QStringLiteral("$CFGDISP")));
        const int grid = sheetRow("GRD", "fmts");
        ASSERT_GE(grid, 0);
        const QStringList before = globalSheets.display.rowKeys();
        sheets.grid(grid)->setMouse(1, 1);
        sheets.gridMouseReleased(grid, 2);
        const QList<sheet::MenuItemState>& items = sheets.menuItems();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).caption == QLatin1String("Agregar formato")) sheets.menuChosen(i);
        const QStringList after = globalSheets.display.rowKeys();
        int row = 0;
        while (row < after.size() && after.at(row) == before.value(row)) ++row;
        ASSERT_LT(row, after.size()) << "no format added";
        if (!text.isEmpty()) {
            sheets.grid(grid)->setMouse(row + 1, 1);
            sheets.gridMouseReleased(grid, 1);
            LcdControl& lcd = globalSheets.lcd;
            lcd.cellMouseDown(0, false);
            bool field = false;
            for (const QChar c : text) {
                if (c == QLatin1Char('(') || c == QLatin1Char(')')) field = c == QLatin1Char('(');
                else if (field && c == QLatin1Char('#')) lcd.buttonClicked(0, 0);
                else if (field && c == QLatin1Char('0')) lcd.buttonClicked(0, 1);
                else lcd.cellKeyPress(QString(c));
            }
            sheets.buttonClicked(sheetRow("BUT", "btasg"));
        }
        sheets.fixedButton(QStringLiteral("Aceptar"));
    }
    // The captions of the visible items of a list of the next popup, which picks nothing.
    void listOfNextPopup(const QString& array, QStringList& captions) {
        popups.pick = [array, &captions] {
            for (const PopupItem& item : Moduleedita::taskPopup().value(array))
                if (item.visible) captions << item.caption;
        };
    }

    // The addresses of the named symbols in the linker's map, each one found, and the built firmware run for 40
    // passes.
    void runFirmware(Hc08Cpu& cpu, const QStringList& symbols, QList<int>& addresses) {
        ASSERT_EQ(loads.images.size(), 1);
        const QString map = binText(QStringLiteral("xx.map"));
        for (const QString& symbol : symbols) {
            addresses << crosscheck::mapAddress(map, symbol);
            ASSERT_GT(addresses.last(), 0) << symbol.toStdString();
        }
        ASSERT_TRUE(hc08::loadImage(cpu.memory(), loads.images.first()).ok());
        cpu.reset(0x047F);
        for (int pass = 1; pass <= 40; ++pass)
            ASSERT_EQ(cpu.run(kPassEnd, 100000).reason, Hc08StopReason::StopAddress) << "pass " << pass;
    }
    // The display's 32 characters in the firmware's buffer at screen.
    static QString display(Hc08Cpu& cpu, int screen) {
        return QString::fromLatin1(
            QByteArray::fromHex(cpu.memory().readHex(static_cast<uint16_t>(screen), 32).toLatin1()));
    }

    PickingPopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    FormpropLogic sheets;
    sheet::SettingsSheets settingSheets{sheets, nullptr, nullptr};
    GlobalSheets globalSheets{sheets};
    LogicSheets sheetsPort{sheets};
    PortGuard<PropPort> sheetsGuard{&sheetsPort};
};

TEST_F(MessageValues, AMessageShowsACounterAndAVariableInTheFirmwaresDisplay) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    // Acumulador_B counts the passes (block 800), Acumulador_A is that count limited to 100 and Local_A is 4 after
    // the power-up loop. The display message has four numeric fields; the editor keeps all 32 cells.
    open(QStringLiteral("Familias.Kvr"));
    const QString message = QStringLiteral("P(0000) L(00) V(0) A(000)");
    const QString stored = message + QString(15, QLatin1Char(' '));
    addMessage(message);
    ASSERT_TRUE(core.coreText().contains(QStringLiteral("<:MSG001>") + stored + QStringLiteral("|plantilla_|1|||||")));

    // A maneuver added to state Calculo calls the library's display function from its target's functions list;
    // the function's sheet opens and takes the message, as its list shows it, and the counter.
    const QString key = QStringLiteral(":MNB004EST000TSK000");
    pickNumber(24);  // "Agregar Maniobra"
    Moduleedita::MsecAdmon(QStringLiteral("MNUEST"), 0, QStringLiteral("MENU"),
                           QStringLiteral("R:;EST000TSK000|N:Calculo|F:NAME_TITL"), QString());
    ASSERT_EQ(actions(key).section(QLatin1Char(';'), 1, 1), QStringLiteral("VAR.NOQ002.No_Sale"));
    popups.pick = [] {
        editMenus().Menutarea(QStringLiteral("EdicorFuncs"), 0,
                              QStringLiteral("Mensaje_Valores_5;   Muestra el Mensaje con los Valores de sus Campos"));
    };
    clickManeuver(key, QStringLiteral("No_Sale"));
    ASSERT_EQ(actions(key), QStringLiteral("FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Mensaje_Valores_5 (;"
                                           "CPL.CTE002.0;XTN.CTE002.0;XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var"));
    ASSERT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    chooseOnSheet("opcfun0", message);
    chooseOnSheet("opcfun1", QStringLiteral("Acumulador_B"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_EQ(actions(key), QStringLiteral("FLG.BHV000.All;VAR.MSG001.$") + stored +
                                QStringLiteral(";FNC.ASG.=!Mensaje_Valores_5 (;CPL.SYS001.$Acumulador_B;"
                                               "XTN.CTE002.0;XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var"));
    // The maneuver's line shows the message as its list shows it.
    EXPECT_EQ(core.Presentaaccion(actions(key)),
              QStringLiteral("a.!Mensaje_Valores_5 ($P(0000) L(00) V(0) A(000),$Acumulador_B,0,0,0)"));

    // The next values by the menu of their own argument: a variable from the special variables, a number typed in
    // the value dialog.
    choose(QStringLiteral("mnuTskEdicorAcciones"), QStringLiteral("Local_A"));
    clickManeuver(key, QStringLiteral(",0,0,0)"));
    dialogFake.answers << QStringLiteral("7");
    pickNumber(20);  // "Valor de Extensión ..."
    clickManeuver(key, QStringLiteral(",0,0)"));
    EXPECT_EQ(actions(key), QStringLiteral("FLG.BHV000.All;VAR.MSG001.$") + stored +
                                QStringLiteral(";FNC.ASG.=!Mensaje_Valores_5 (;CPL.SYS001.$Acumulador_B;"
                                               "XTN.SYS003.$Local_A;XTP.CTE002.7;XTQ.CTE002.0;XTR.NOV000.No_Var"));

    // The last value through "Configurar Función" and its sheet.
    pickNumber(20);  // "Configurar Función"
    clickManeuver(key, QStringLiteral("!Mensaje_Valores_5"));
    ASSERT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    const int last = sheetRow("MIX", "opcfun4");
    ASSERT_GE(last, 0);
    const QStringList items = sheets.mixes()[last].combo.items;
    ASSERT_TRUE(items.contains(QStringLiteral("Acumulador_A")));
    sheets.mixChosen(last, static_cast<int>(items.indexOf(QStringLiteral("Acumulador_A"))));
    sheets.fixedButton(QStringLiteral("Aplicar"));
    sheets.fixedButton(QStringLiteral("Cancelar"));
    EXPECT_TRUE(actions(key).endsWith(QStringLiteral(";XTQ.SYS000.$Acumulador_A;XTR.NOV000.No_Var")));

    // The build passes the values, and the display shows them after the passes.
    prepare();
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.toStdString();
    // The routine, named by its statement's head, asks for no definition of its own.
    EXPECT_FALSE(binText(QStringLiteral("xx.c")).contains(QStringLiteral("#define FNC_\r\n")));
    EXPECT_TRUE(binText(QStringLiteral("xx.c"))
                    .contains(QRegularExpression(QStringLiteral("m_mensajevalores\\(m_msg\\(plantilla_1\\), m_acub, "
                                                                "m_loca\\(\\w+\\), 7, m_acua\\);"))))
        << binText(QStringLiteral("xx.c")).toStdString();
    Hc08Cpu cpu;
    QList<int> at;
    runFirmware(cpu,
                {QStringLiteral("_m_acua"), QStringLiteral("_m_acub"), QStringLiteral("_m_bufloca"),
                 QStringLiteral("_m_pantalla")},
                at);
    if (HasFatalFailure()) return;
    const int acua = at[0], acub = at[1], loca = at[2], screen = at[3];
    EXPECT_EQ(cpu.memory().read(kStates), 1);  // Calculo
    const int counter = cpu.memory().readWord(static_cast<uint16_t>(acub));
    const int limited = cpu.memory().readWord(static_cast<uint16_t>(acua));
    const int variable = cpu.memory().readWord(static_cast<uint16_t>(loca));
    EXPECT_EQ(counter, 40);
    EXPECT_EQ(variable, 4);
    EXPECT_EQ(display(cpu, screen), QStringLiteral("P%1 L%2 V7 A%3")
                                        .arg(counter, 4, 10, QLatin1Char('0'))
                                        .arg(variable, 2, 10, QLatin1Char('0'))
                                        .arg(limited, 3, 10, QLatin1Char('0'))
                                        .leftJustified(32));
}

TEST_F(MessageValues, ValuesAbove32767ReachTheFirmwareAsUnsignedWords) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    open(QStringLiteral("Familias.Kvr"));
    // A field shows the low four digits of its value.
    const QString message = QStringLiteral("B(0000) C(0000) K(0000)");
    addMessage(message);

    // Local_B := 1 x 40000, typed on the function's sheet.
    const auto addCall = [this](const QString& key, const char* entry) {
        pickNumber(24);  // "Agregar Maniobra"
        Moduleedita::MsecAdmon(QStringLiteral("MNUEST"), 0, QStringLiteral("MENU"),
                               QStringLiteral("R:;EST000TSK000|N:Calculo|F:NAME_TITL"), QString());
        const QString chosen = QString::fromUtf8(entry);
        popups.pick = [chosen] { editMenus().Menutarea(QStringLiteral("EdicorFuncs"), 0, chosen); };
        clickManeuver(key, QStringLiteral("No_Sale"));
        ASSERT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    };
    const QString product = QStringLiteral(":MNB004EST000TSK000");
    addCall(product, "FuncMul_3;   Destino = Valor x Factor, hasta 65535");
    chooseOnSheet("opcfun0", QStringLiteral("Local_B"));
    sheets.mixTyped(sheetRow("MIX", "opcfun1"), QStringLiteral("1"));
    sheets.mixTyped(sheetRow("MIX", "opcfun2"), QStringLiteral("40000"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_EQ(actions(product), QStringLiteral("FLG.BHV000.All;VAR.SYS004.$Local_B;FNC.ASG.=!FuncMul_3 (;"
                                               "CPL.CTE002.1;XTN.CTE002.40000;XTP.NOV000.No_Var"));

    // Local_C := 2 x 40000, the factor typed in the dialog of its own menu: the product stops at 65535.
    const QString saturated = QStringLiteral(":MNB005EST000TSK000");
    addCall(saturated, "FuncMul_3;   Destino = Valor x Factor, hasta 65535");
    chooseOnSheet("opcfun0", QStringLiteral("Local_C"));
    sheets.mixTyped(sheetRow("MIX", "opcfun1"), QStringLiteral("2"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    dialogFake.answers << QStringLiteral("40000");
    pickNumber(20);  // "Valor de Extensión ..."
    clickManeuver(saturated, QStringLiteral("#Uno)"));
    EXPECT_TRUE(actions(saturated).endsWith(QStringLiteral(";CPL.CTE002.2;XTN.CTE002.40000;XTP.NOV000.No_Var")))
        << actions(saturated).toStdString();

    // The display shows both and 65535 itself, typed on the sheet, as unsigned numbers.
    const QString shown = QStringLiteral(":MNB006EST000TSK000");
    addCall(shown, "Mensaje_Valores_5;   Muestra el Mensaje con los Valores de sus Campos");
    chooseOnSheet("opcfun0", message);
    chooseOnSheet("opcfun1", QStringLiteral("Local_B"));
    chooseOnSheet("opcfun2", QStringLiteral("Local_C"));
    sheets.mixTyped(sheetRow("MIX", "opcfun3"), QStringLiteral("65535"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_TRUE(actions(shown).contains(QStringLiteral(";XTP.CTE002.65535;"))) << actions(shown).toStdString();

    // The C passes the constants as written: unsigned words, never a negative number.
    prepare();
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.toStdString();
    const QString c = binText(QStringLiteral("xx.c"));
    EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("m_funcmul\\(m_locb\\(\\w+\\), 1, 40000\\);"))))
        << c.toStdString();
    EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("m_funcmul\\(m_locc\\(\\w+\\), 2, 40000\\);"))));
    EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("m_mensajevalores\\([^;]*, 65535, 0\\);"))));
    EXPECT_FALSE(c.contains(QStringLiteral("-25536")));
    Hc08Cpu cpu;
    QList<int> at;
    runFirmware(cpu, {QStringLiteral("_m_buflocb"), QStringLiteral("_m_buflocc"), QStringLiteral("_m_pantalla")}, at);
    if (HasFatalFailure()) return;
    const int locb = at[0], locc = at[1], screen = at[2];
    ASSERT_EQ(cpu.memory().read(kStates), 1);  // Calculo
    EXPECT_EQ(cpu.memory().readWord(static_cast<uint16_t>(locb)), 40000);
    EXPECT_EQ(cpu.memory().readWord(static_cast<uint16_t>(locc)), 65535);
    EXPECT_EQ(display(cpu, screen), QStringLiteral("B0000 C5535 K5535").leftJustified(32));
}

TEST_F(MessageValues, TheSheetAndTheMenusOfferTheMessagesAsTheEditorKeepsThem) {
    // "Hola" without blanks as an older file holds it; "Uno" as the editor keeps it, with all 32 cells; a format
    // added and left blank, which the editor keeps as a record of blanks.
    open(QStringLiteral("Familias.Kvr"));
    addMessage(QStringLiteral("Uno"));
    addMessage(QString());
    const QString uno = QStringLiteral("Uno") + QString(29, QLatin1Char(' '));
    ASSERT_TRUE(core.coreText().contains(QStringLiteral("<:MSG001>") + uno + QStringLiteral("|")));
    ASSERT_TRUE(
        core.coreText().contains(QStringLiteral("<:MSG002>") + QString(32, QLatin1Char(' ')) + QStringLiteral("|")));

    const QString key = QStringLiteral(":MNB004EST000TSK000");
    pickNumber(24);  // "Agregar Maniobra"
    Moduleedita::MsecAdmon(QStringLiteral("MNUEST"), 0, QStringLiteral("MENU"),
                           QStringLiteral("R:;EST000TSK000|N:Calculo|F:NAME_TITL"), QString());
    popups.pick = [] {
        editMenus().Menutarea(QStringLiteral("EdicorFuncs"), 0,
                              QStringLiteral("Mensaje_Valores_5;   Muestra el Mensaje con los Valores de sus Campos"));
    };
    clickManeuver(key, QStringLiteral("No_Sale"));
    ASSERT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    // The blank format names no message.
    EXPECT_EQ(sheetItems("opcfun0"), (QStringList{QStringLiteral("Hola"), QStringLiteral("Uno")}));
    chooseOnSheet("opcfun0", QStringLiteral("Hola"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_EQ(actions(key).section(QLatin1Char(';'), 1, 1), QStringLiteral("VAR.MSG000.$Hola"));

    // "Configurar Función" on the maneuver changes the message.
    pickNumber(20);  // "Configurar Función"
    clickManeuver(key, QStringLiteral("!Mensaje_Valores_5"));
    ASSERT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    EXPECT_EQ(sheets.Leecontrol(QStringLiteral("CMB"), QStringLiteral("opcfun0"), QStringLiteral("TEXT")),
              QStringLiteral("Hola"));
    chooseOnSheet("opcfun0", QStringLiteral("Uno"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_EQ(actions(key).section(QLatin1Char(';'), 1, 1), QStringLiteral("VAR.MSG001.$") + uno);
    EXPECT_EQ(core.Presentaaccion(actions(key)), QStringLiteral("a.!Mensaje_Valores_5 ($Uno,0,0,0,0)"));

    // Opened again, the sheet shows the message as its list shows it.
    pickNumber(20);
    clickManeuver(key, QStringLiteral("!Mensaje_Valores_5"));
    EXPECT_EQ(sheets.Leecontrol(QStringLiteral("CMB"), QStringLiteral("opcfun0"), QStringLiteral("TEXT")),
              QStringLiteral("Uno"));
    sheets.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_EQ(actions(key).section(QLatin1Char(';'), 1, 1), QStringLiteral("VAR.MSG001.$") + uno);

    // The message's own menu lists the named messages.
    QStringList captions;
    listOfNextPopup(QStringLiteral("mnuTskEdicorvars"), captions);
    clickManeuver(key, QStringLiteral("$Uno"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Editar Mensajes ..."), QStringLiteral("Hola"), uno}));
}

}  // namespace
