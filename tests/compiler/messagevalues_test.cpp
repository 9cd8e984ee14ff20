// A display message with values, given to a maneuver through the task view's menus and the function call sheet
// on the shipped library, built with SDCC and run in our CPU simulator: the generated call passes the values and
// the firmware's display buffer shows them.
#include "buildtest.h"
#include "editcontrol/moduleedita.h"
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

// The property window's entry reaching the sheets' logic.
class LogicSheets final : public PropPort {
public:
    explicit LogicSheets(FormpropLogic& p) : m_prop(p) {}
    QString Propcontrol(const QString& kind, const QString& argument) override {
        return m_prop.Propcontrol(kind, argument);
    }

private:
    FormpropLogic& m_prop;
};

class MessageValues : public BuildTest {
protected:
    MessageValues() { Moduleedita::resetState(); }
    ~MessageValues() override { Moduleedita::resetState(); }

    // The next popup picks the visible item of a list array with that caption (its blanks simplified).
    void choose(const QString& array, const QString& caption) {
        popups.pick = [array, caption] {
            const PopupArray& items = Moduleedita::taskPopup().value(array);
            for (int i = 0; i < items.size(); ++i) {
                if (!items.at(i).visible || items.at(i).caption.simplified() != caption) continue;
                editMenus().Menutarea(array.mid(6), i, QString());  // "mnuTsk" and the word of its picks
                return;
            }
            ADD_FAILURE() << "no " << caption.toStdString() << " in " << array.toStdString();
        };
    }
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

    PickingPopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    FormpropLogic sheets;
    sheet::SettingsSheets settingSheets{sheets, nullptr, nullptr};
    LogicSheets sheetsPort{sheets};
    PortGuard<PropPort> sheetsGuard{&sheetsPort};
};

TEST_F(MessageValues, AMessageShowsACounterAndAVariableInTheFirmwaresDisplay) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    // Acumulador_B counts the passes (block 800), Acumulador_A is that count limited to 100 and Local_A is 4 after
    // the power-up loop. The display message has four numeric fields.
    open(QStringLiteral("Familias.Kvr"));
    QString t = core.coreText();
    const QString messages = QStringLiteral("<:MSG000>Hola|plantilla_|0|||||\r\n");
    ASSERT_TRUE(t.contains(messages));
    t.replace(messages, messages + QStringLiteral("<:MSG001>P(0000) L(00) V(0) A(000)|plantilla_|1|||||\r\n"));
    setApplication(t);

    // A maneuver added to state Calculo calls the library's display function from its target's functions list;
    // the function's sheet opens.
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
    EXPECT_EQ(sheets.sheetKind(), QStringLiteral("FUNCION"));
    sheets.fixedButton(QStringLiteral("Cancelar"));

    // The message, then each value by the menu of its own argument: the counter from the special variables, the
    // variable from the same list, a number typed in the value dialog.
    choose(QStringLiteral("mnuTskEdicorvars"), QStringLiteral("P(0000) L(00) V(0) A(000)"));
    clickManeuver(key, QStringLiteral("No_Var"));
    choose(QStringLiteral("mnuTskEdicorAcciones"), QStringLiteral("Acumulador_B"));
    clickManeuver(key, QStringLiteral(",0,0,0,0)"));
    choose(QStringLiteral("mnuTskEdicorAcciones"), QStringLiteral("Local_A"));
    clickManeuver(key, QStringLiteral(",0,0,0)"));
    dialogFake.answers << QStringLiteral("7");
    pickNumber(20);  // "Valor de Extensión ..."
    clickManeuver(key, QStringLiteral(",0,0)"));
    EXPECT_EQ(actions(key), QStringLiteral("FLG.BHV000.All;VAR.MSG001.$P(0000) L(00) V(0) A(000);"
                                           "FNC.ASG.=!Mensaje_Valores_5 (;CPL.SYS001.$Acumulador_B;XTN.SYS003.$Local_A;"
                                           "XTP.CTE002.7;XTQ.CTE002.0;XTR.NOV000.No_Var"));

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
    EXPECT_TRUE(binText(QStringLiteral("xx.c"))
                    .contains(QRegularExpression(QStringLiteral("m_mensajevalores\\(m_msg\\(plantilla_1\\), m_acub, "
                                                                "m_loca\\(\\w+\\), 7, m_acua\\);"))))
        << binText(QStringLiteral("xx.c")).toStdString();
    ASSERT_EQ(loads.images.size(), 1);
    const QString map = binText(QStringLiteral("xx.map"));
    const int acua = crosscheck::mapAddress(map, QStringLiteral("_m_acua"));
    const int acub = crosscheck::mapAddress(map, QStringLiteral("_m_acub"));
    const int loca = crosscheck::mapAddress(map, QStringLiteral("_m_bufloca"));
    const int screen = crosscheck::mapAddress(map, QStringLiteral("_m_pantalla"));
    ASSERT_GT(acua, 0);
    ASSERT_GT(acub, 0);
    ASSERT_GT(loca, 0);
    ASSERT_GT(screen, 0);

    Hc08Cpu cpu;
    ASSERT_TRUE(hc08::loadImage(cpu.memory(), loads.images.first()).ok());
    cpu.reset(0x047F);
    for (int pass = 1; pass <= 40; ++pass)
        ASSERT_EQ(cpu.run(kPassEnd, 100000).reason, Hc08StopReason::StopAddress) << "pass " << pass;
    EXPECT_EQ(cpu.memory().read(kStates), 1);  // Calculo
    const int counter = cpu.memory().readWord(static_cast<uint16_t>(acub));
    const int limited = cpu.memory().readWord(static_cast<uint16_t>(acua));
    const int variable = cpu.memory().readWord(static_cast<uint16_t>(loca));
    EXPECT_EQ(counter, 40);
    EXPECT_EQ(variable, 4);
    const QString shown =
        QString::fromLatin1(QByteArray::fromHex(cpu.memory().readHex(static_cast<uint16_t>(screen), 32).toLatin1()));
    EXPECT_EQ(shown, QStringLiteral("P%1 L%2 V7 A%3")
                         .arg(counter, 4, 10, QLatin1Char('0'))
                         .arg(variable, 2, 10, QLatin1Char('0'))
                         .arg(limited, 3, 10, QLatin1Char('0'))
                         .leftJustified(32));
}

}  // namespace
