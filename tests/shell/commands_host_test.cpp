#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

#include "apptest.h"
#include "editcontrol/editcontrollers.h"
#include "editcontrol/moduleedita.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/popupmenuport.h"
#include "ports/tracebuttonport.h"
#include "shell/commands.h"
#include "shell/toolfakes.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/formtext.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/menus_widgets.h"

namespace {

class CommandsHostTest : public AppTest {
protected:
    MformpalCommands commands{w};
    FakeTracer plot;
    PortGuard<TracerPort> plotGuard{&plot};
};

}  // namespace

TEST_F(CommandsHostTest, TheMainWindowCarriesTheCommandsMenusAndWindows) {
    ASSERT_TRUE(start());
    const QList<QAction*> titles = w.menuBar()->actions();
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.at(0)->text(), QStringLiteral("&Archivo"));
    EXPECT_EQ(titles.at(8), w.portMenu()->menuAction());
    EXPECT_EQ(titles.at(10), w.identityMenu()->menuAction());

    // A toolbar click runs its command.
    w.toolButton(QStringLiteral("tbnGraficar"))->click();
    EXPECT_EQ(plot.calls, (QStringList{"hideRemoto", "Inicgraficador|"}));

    // The trace button's look.
    traceButton().setTraceButton(22, QStringLiteral("Finalizar Simulación del Autómata"));
    EXPECT_EQ(traceButton().traceButtonPicture(), 22);
    EXPECT_EQ(w.toolButton(QStringLiteral("tbnTrazar"))->toolTip(),
              QStringLiteral("Finalizar Simulación del Autómata"));
    traceButton().setTraceButton(37, QStringLiteral("Trazar / Simular  la Operación del Autómata"));
    EXPECT_EQ(traceButton().traceButtonPicture(), 37);

    // The text window is a tool window of the main window.
    textWindow().Presentalistado(QStringLiteral("uno\r\ndos"), QStringLiteral("Listado de Edición"));
    auto* text = qobject_cast<Formtext*>(w.loadedWindow(QStringLiteral("Formtext")));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->windowTitle(), QStringLiteral("Listado de Edición"));
    EXPECT_EQ(text->box()->toPlainText(), QStringLiteral("uno\ndos"));

    // The dialog carries the task import frame.
    ASSERT_NE(w.dialogWindow(), nullptr);
    EXPECT_NE(w.dialogWindow()->findChild<QTableWidget*>(QStringLiteral("MSFlexGridimport")), nullptr);

    // Opening "&Edición" lists the textual functions and sets the undo entry.
    commands.menus().setItemEnabled(QStringLiteral("mnvEdiciones"), 0, true);
    emit commands.menus().menu(QStringLiteral("mnvEdicion"))->aboutToShow();
    const QString first = store.Listavariables(QStringLiteral(";COD"), QString()).section(QLatin1Char('|'), 0, 0);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(commands.menus().itemCaption(QStringLiteral("mnvEdicion_B"), 0), first.section(QLatin1Char('.'), 1));
    EXPECT_FALSE(commands.menus().item(QStringLiteral("mnvEdiciones"), 0)->isEnabled());
}

// The debugging popup offers "Simular la aplicación" when the "Depuración" menu offers "Simular aplicación": after a
// good build of the current logic, and no more after an edit.
TEST_F(CommandsHostTest, TheDebuggingPopupOffersTheFirmwaresSimulationWhenTheMenuDoes) {
    // A build that ends well clears the needs-compile indicator, as the build does.
    struct GoodBuild : shelltest::FakeBuild {
        QString Controlcompila(const QString& word, int flag) override {
            if (word == QLatin1String("COMPILAR")) indicators().Marcacompilar(QStringLiteral("RESET"));
            return FakeBuild::Controlcompila(word, flag);
        }
    } good;
    PortGuard<BuildPort> goodGuard{&good};
    ASSERT_TRUE(start());
    QMenu* popup = commands.menus().menu(QStringLiteral("mnuDepuracion"));
    QMenu* menu = commands.menus().menu(QStringLiteral("mnvDepuracion"));
    ASSERT_TRUE(popup && menu);
    // Whether the popup (from the arrow beside the trace button) and the menu offer it, each as it opens.
    const auto offered = [&] {
        commands::Ejecutacomando(QStringLiteral("mnuTrazar"));
        const bool inPopup = commands.menus().item(QStringLiteral("mnuDepuraciones"), 2)->isEnabled();
        popup->close();
        emit menu->aboutToShow();
        const bool inMenu = commands.menus().item(QStringLiteral("mnvDepuraciones"), 9)->isEnabled();
        return std::make_pair(inPopup, inMenu);
    };
    EXPECT_EQ(commands.menus().itemCaption(QStringLiteral("mnvDepuraciones"), 9), QStringLiteral("Simular aplicación"));
    EXPECT_EQ(offered(), std::make_pair(false, false));  // the application as loaded is not built

    w.toolButton(QStringLiteral("tbnCompilar"))->click();
    ASSERT_EQ(good.calls.last(), QStringLiteral("Controlcompila(COMPILAR,0)"));
    EXPECT_EQ(offered(), std::make_pair(true, true));
    EXPECT_FALSE(commands.menus().item(QStringLiteral("mnuDepuraciones"), 1)->isEnabled());  // no port open

    // Another controller identity is an edit of the application.
    store.AdminIdentidad(QStringLiteral("CHOOSE"), QStringLiteral("4"));
    EXPECT_EQ(offered(), std::make_pair(false, false));
}

TEST_F(CommandsHostTest, TheEditControllersPopupsShowOnTheMainWindowsMenus) {
    ASSERT_TRUE(start());
    PopupArray items = {PopupItem{10, QStringLiteral("Renombrar & Copiar"), true, false, {}},
                        PopupItem{11, QStringLiteral(""), false, false, {}}};
    QMenu* menu = commands.menus().menu(QStringLiteral("mnuTskEdicore"));
    ASSERT_NE(menu, nullptr);
    bool opened = false;
    QTimer::singleShot(0, menu, [&] {
        opened = menu->isVisible();
        menu->close();
    });
    popupMenus().popupMenu(QStringLiteral("mnuTskEdicore"), {{QStringLiteral("mnuTskEdicores"), items}});
    EXPECT_TRUE(opened);
    QAction* first = commands.menus().item(QStringLiteral("mnuTskEdicores"), 0);
    EXPECT_EQ(first->text(), QStringLiteral("Renombrar && Copiar"));
    EXPECT_EQ(commands.menus().itemCaption(QStringLiteral("mnuTskEdicores"), 0), QStringLiteral("Renombrar & Copiar"));
    EXPECT_FALSE(commands.menus().item(QStringLiteral("mnuTskEdicores"), 1)->isVisible());
    EXPECT_FALSE(commands.menus().item(QStringLiteral("mnuTskEdicores"), 2)->isVisible());  // beyond the list
}

TEST_F(CommandsHostTest, ATaskBlocksMenuShowsTheApplicationPopupAndItsPickRunsAfterItClosed) {
    ASSERT_TRUE(start());
    EditControllers controllers;
    Moduleedita::resetState();
    ASSERT_TRUE(store.Regpropval(QStringLiteral(":TIN000TSK000"), QStringLiteral("0")).isEmpty());
    QMenu* menu = commands.menus().menu(QStringLiteral("mnuAppEdicore"));
    ASSERT_NE(menu, nullptr);
    bool opened = false;
    QString caption;
    QTimer::singleShot(0, menu, [&] {
        opened = menu->isVisible();
        // "Agregar Entrada", the block menu's item 20, clicked while the popup is open.
        QAction* add = commands.menus().item(QStringLiteral("mnuAppEdicores"), 5);
        caption = commands.menus().itemCaption(QStringLiteral("mnuAppEdicores"), 5);
        add->trigger();
        menu->close();
    });
    Moduleedita::MenuAdmon(QStringLiteral("MNUBLK"), QStringLiteral("MENU"), QStringLiteral("R:;TSK000|N:TAREA_1"),
                           QStringLiteral("1200|800"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, QStringLiteral("Agregar Entrada"));
    EXPECT_FALSE(store.Regpropval(QStringLiteral(":TIN000TSK000"), QStringLiteral("0")).isEmpty());
    EXPECT_EQ(editor.calls.count(QStringLiteral("ACTUAL|OCULTA")), 1);
    Moduleedita::resetState();
}
