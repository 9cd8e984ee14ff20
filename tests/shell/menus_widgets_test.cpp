#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "shell/commandfakes.h"
#include "shell/toolfakes.h"
#include "shell/ui/menus_widgets.h"

namespace {

class MenusWidgetsTest : public ::testing::Test {
protected:
    QMainWindow window;
    MainMenus menus{&window};
    FakeHost host;
    PortGuard<CommandHost> hostGuard{&host};
    FakeEditMenus editMenus;
    PortGuard<EditMenuPort> editMenusGuard{&editMenus};
    FakeComm comm;
    PortGuard<CommPort> commGuard{&comm};

    QStringList hostCalls() {
        QStringList out = host.calls;
        host.calls.clear();
        out.removeAll(QStringLiteral("Ubicaforms"));
        out.removeAll(QStringLiteral("pointer|11"));
        out.removeAll(QStringLiteral("pointer|0"));
        return out;
    }
};

}  // namespace

TEST_F(MenusWidgetsTest, TheMenuBarCarriesItsTitlesNumbersAndInitialStates) {
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.at(0)->text(), QStringLiteral("&Archivo"));
    EXPECT_EQ(titles.at(8)->text(), QStringLiteral("Puerto :  CERRADO"));
    EXPECT_EQ(titles.at(10)->text(), QStringLiteral("Id Kor :  2"));
    QAction* save = menus.item(QStringLiteral("mnvArchivos"), 6);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->objectName(), QStringLiteral("mnvArchivos(6)"));
    EXPECT_EQ(save->data().toInt(), 103);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(menus.item(QStringLiteral("mnvArchivos"), 1)->isSeparator());
    EXPECT_TRUE(menus.itemChecked(QStringLiteral("mnvOpciones"), 0));
    EXPECT_TRUE(menus.itemChecked(QStringLiteral("mnvOpciones"), 2));
    EXPECT_FALSE(menus.itemChecked(QStringLiteral("mnvOpciones"), 3));
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdiciones"), 15)->menu(), menus.menu(QStringLiteral("mnvEdicion_A")));
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdicion_A"), 5)->data().toInt(), 225);
    EXPECT_FALSE(menus.item(QStringLiteral("mnuTskEdicores"), 37)->isVisible());
    EXPECT_EQ(menus.item(QStringLiteral("mnuTskEdicorvars"), 0)->text(), QStringLiteral("VOD003.Void"));
    EXPECT_EQ(menus.itemCount(QStringLiteral("mnuDrwEdiciones")), 16);
    for (const char* popup : {"mnuGuardaarchivo", "mnuHerramienta", "mnuDepuracion", "mnuAyuda", "mnuAppEdicore",
                              "mnuTskEdicore", "mnuEvnEdicore", "mnuComOpcion", "mnuDrwEdicion", "mnuDrwBloque",
                              "mnuPltEdicore", "mnuTxtOpcion"})
        EXPECT_NE(menus.menu(QLatin1String(popup)), nullptr) << popup;
}

TEST_F(MenusWidgetsTest, ItemClicksAndTitleOpeningsReachTheCommands) {
    menus.item(QStringLiteral("mnvArchivos"), 7)->trigger();
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVEAS"});
    menus.item(QStringLiteral("mnuGuardaarchivos"), 0)->trigger();
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVE"});
    // Opening "&Opciones" refreshes its ticks (the RTS box is not ticked).
    emit menus.menu(QStringLiteral("mnvOpcion"))->aboutToShow();
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnvOpciones"), 2));
    EXPECT_TRUE(host.checked.contains(FakeHost::at(QStringLiteral("mnvOpciones"), 2)));
    // Opening the port menu asks the communications window.
    emit menus.menu(QStringLiteral("mnvPuerto"))->aboutToShow();
    EXPECT_TRUE(comm.calls.contains(QStringLiteral("AdminPuerto|GOT|0")));
    // The clock submenu opening is the click of its item.
    emit menus.menu(QStringLiteral("mnuActualizarelojes"))->aboutToShow();
    EXPECT_TRUE(host.checked.contains(FakeHost::at(QStringLiteral("mnuActualizarelojes"), 2)));
    // The single items of the editors' popups.
    menus.menu(QStringLiteral("mnuTskEdicore"))->actions().at(0)->trigger();
    EXPECT_EQ(editMenus.calls, QStringList{"Menutarea|Edicorequit|0|"});
}

TEST_F(MenusWidgetsTest, RunTimeItemsGrowAndShrink) {
    const QString array = QStringLiteral("mnvEdicion_B");
    menus.setArrayItems(array, {QStringLiteral("Temporal"), QStringLiteral("Filtro"), QStringLiteral("Suma")});
    EXPECT_EQ(menus.itemCount(array), 3);
    EXPECT_EQ(menus.itemCaption(array, 2), QStringLiteral("Suma"));
    EXPECT_EQ(menus.menu(array)->actions().size(), 3);
    menus.setArrayItems(array, {QStringLiteral("Temporal"), QStringLiteral("Filtro")});
    EXPECT_EQ(menus.itemCount(array), 2);
    menus.setArrayItems(array, {});
    EXPECT_EQ(menus.itemCount(array), 1);  // item 0 stays
    EXPECT_EQ(menus.itemCaption(array, 0), QStringLiteral("Temporal"));
    // A run-time item reaches the router with its index.
    menus.setArrayItems(QStringLiteral("mnvEdicion_C"), {QStringLiteral("Temporal"), QStringLiteral("Filtro")});
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdicion_C"), 1)->objectName(), QStringLiteral("mnvEdicion_C(1)"));
}

TEST_F(MenusWidgetsTest, TheToolbarRunsKeysAndItsArrowsOpenMenus) {
    ASSERT_NE(menus.toolbar(), nullptr);
    EXPECT_EQ(menus.toolbar()->actions().size(), 26);
    QToolButton* save = menus.button(QStringLiteral("tbnGuardar"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), QStringLiteral("Guardar Aplicación en Disco"));
    EXPECT_EQ(menus.buttonPicture(QStringLiteral("tbnTrazar")), 37);
    save->click();
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVE"});

    window.resize(1600, 400);
    window.show();
    QToolButton* help = menus.button(QStringLiteral("tbnAyuda"));
    QStyleOptionToolButton option;
    option.initFrom(help);
    option.features |= QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = help->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, help);
    ASSERT_TRUE(arrow.isValid());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow.center()), help->mapToGlobal(QPointF(arrow.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(help, &press);
    EXPECT_EQ(hostCalls(), QStringList{"popup|mnuAyuda"});
    menus.setButtonPicture(QStringLiteral("tbnTrazar"), 22);
    EXPECT_EQ(menus.buttonPicture(QStringLiteral("tbnTrazar")), 22);
}

TEST(MenusWidgetsAdoption, MenusAndToolbarTheWindowHasAreTakenOver) {
    FakeHost host;
    PortGuard<CommandHost> hostGuard{&host};
    FakeComm comm;
    PortGuard<CommPort> commGuard{&comm};
    FakeTracer plot;
    PortGuard<TracerPort> plotGuard{&plot};

    QMainWindow window;
    auto* bar = new QToolBar(&window);
    bar->setObjectName(QStringLiteral("Toolbar"));
    window.addToolBar(bar);
    auto* save = new QToolButton(bar);
    save->setObjectName(QStringLiteral("tbnGuardar"));
    bar->addWidget(save);
    int ownClicks = 0;
    QObject::connect(save, &QToolButton::clicked, [&ownClicks] { ++ownClicks; });
    QMenu* port = window.menuBar()->addMenu(QStringLiteral("Puerto :  CERRADO"));
    port->setObjectName(QStringLiteral("mnvPuerto"));
    for (int i = 0; i < 7; ++i) port->addAction(QStringLiteral("p%1").arg(i))->setData(i);
    auto* debug = new QMenu(&window);
    debug->setObjectName(QStringLiteral("mnuDepuracion"));
    for (int i = 0; i < 3; ++i) debug->addAction(QStringLiteral("d%1").arg(i))->setData(i);

    MainMenus menus(&window);
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.at(0)->text(), QStringLiteral("&Archivo"));
    EXPECT_EQ(titles.at(8), port->menuAction());
    EXPECT_EQ(menus.menu(QStringLiteral("mnuDepuracion")), debug);
    EXPECT_EQ(menus.toolbar(), bar);

    port->actions().at(6)->trigger();
    EXPECT_TRUE(comm.calls.contains(QStringLiteral("AdminPuerto|SEL|6")));
    debug->actions().at(0)->trigger();
    EXPECT_EQ(plot.calls, (QStringList{"PlotLeft|0", "Inicgraficador|"}));
    save->click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Guardaraplicacion|SAVE")));
    EXPECT_EQ(save->popupMode(), QToolButton::MenuButtonPopup);
}
