/*
 * Drives MainMenus on a real QMainWindow and checks what its items, keys and buttons ask of the
 * rest of the program. Fakes are installed behind the ports, so a click, a key or a menu opening
 * ends up as a line of text in a list of calls, which the test then compares. Most tests share a
 * fixture holding the window, the menus and the fakes, and must empty the recorded calls before an
 * action whose effect they count. Other tests read the state of the items directly: ticks, tips,
 * captions and run-time entries. The last test builds its own window, because there the menus and
 * toolbar must exist before MainMenus does.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "common/fakes.h"
#include "ports/menus_tables.h"
#include "ports/undocontrolport.h"
#include "shell/commandfakes.h"
#include "shell/toolfakes.h"
#include "widgets/ui/menus_widgets.h"

namespace {

// Member order matters. The window comes before the menus built on it, and each fake before the
// guard that holds its address, so destruction in reverse order never leaves a guard pointing at a
// dead fake. MainMenus is constructed before any guard, so its constructor cannot count on these
// fakes.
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

    // Notes only which control was addressed and ignores the enabled flag. The fixture does not
    // install it: a test that needs it creates its own UndoControlPort guard.
    struct RecordingUndo : UndoControlPort {
        QStringList calls;
        void setControlEnabled(const QString& control, bool) override { calls << control; }
    } undo;

    // The window shown and active, as the keys need it.
    bool showActive() {
        window.resize(800, 400);
        window.show();
        window.activateWindow();
        // Activation is up to the window system and may time out, giving false. Callers assert the
        // result, since keys sent to an inactive window would fail for the wrong reason.
        return QTest::qWaitForWindowActive(&window);
    }

    // Hands over the calls made since the last time and empties the list, so a test may also call
    // it just to discard them. Form placement and the two pointer changes accompany many commands
    // and are filtered out; removeAll matches whole strings, so a pointer call with another number
    // would remain.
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
    // An assertion that stops the test, because at(10) on a shorter list would be out of range.
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.at(0)->text(), QStringLiteral("&Archivo"));
    EXPECT_EQ(titles.at(8)->text(), QStringLiteral("Puerto :  CERRADO"));
    EXPECT_EQ(titles.at(10)->text(), QStringLiteral("Id Kor :  2"));
    QAction* save = menus.item(QStringLiteral("mnvArchivos"), 6);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->objectName(), QStringLiteral("mnvArchivos(6)"));
    // The number in the item's data is separate from its index in the array: item 6 carries 103,
    // and item 5 of mnvEdicion_A below carries 225.
    EXPECT_EQ(save->data().toInt(), 103);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(menus.item(QStringLiteral("mnvArchivos"), 1)->isSeparator());
    EXPECT_TRUE(menus.itemChecked(QStringLiteral("mnvOpciones"), 0));
    EXPECT_TRUE(menus.itemChecked(QStringLiteral("mnvOpciones"), 2));
    EXPECT_FALSE(menus.itemChecked(QStringLiteral("mnvOpciones"), 3));
    // Item 15 is the entry that opens a submenu, so its menu must be the very object found under
    // the submenu's own name.
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdiciones"), 15)->menu(), menus.menu(QStringLiteral("mnvEdicion_A")));
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdicion_A"), 5)->data().toInt(), 225);
    EXPECT_FALSE(menus.item(QStringLiteral("mnuTskEdicores"), 37)->isVisible());
    EXPECT_EQ(menus.item(QStringLiteral("mnuTskEdicorvars"), 0)->text(), QStringLiteral("VOD003.Void"));
    EXPECT_EQ(menus.itemCount(QStringLiteral("mnuDrwEdiciones")), 16);
    for (const char* popup :
         {"mnuGuardaarchivo", "mnuHerramienta", "mnuDepuracion", "mnuAyuda", "mnuAppEdicore", "mnuTskEdicore",
          "mnuEvnEdicore", "mnuComOpcion", "mnuDrwEdicion", "mnuDrwBloque", "mnuPltEdicore", "mnuTxtOpcion"})
        EXPECT_NE(menus.menu(QLatin1String(popup)), nullptr) << popup;
}

TEST_F(MenusWidgetsTest, OnlyTheOptionItemsThatAreTickedCarryTickMarks) {
    struct Case {
        const char* array;
        std::vector<int> checkable;
        std::vector<int> ticked;
    };
    // Checkable and ticked are listed apart because an option may be able to carry a tick and
    // start without one, as items 3 and 4 of mnvOpciones do. The loop visits each item of the
    // array, so an index left out of a list is required not to have that property.
    const Case cases[] = {
        {"mnvOpciones", {0, 2, 3, 4}, {0, 2}},
        {"mnuCommtools", {3, 4}, {3}},
        {"mnuActualizarelojes", {2}, {}},
        {"mnvArchivos", {}, {}},
    };
    for (const auto& c : cases) {
        const QString array = QLatin1String(c.array);
        for (int i = 0; i < menus.itemCount(array); ++i) {
            const bool checkable = std::find(c.checkable.begin(), c.checkable.end(), i) != c.checkable.end();
            const bool ticked = std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end();
            EXPECT_EQ(menus.item(array, i)->isCheckable(), checkable) << c.array << " " << i;
            EXPECT_EQ(menus.itemChecked(array, i), ticked) << c.array << " " << i;
        }
    }
}

TEST_F(MenusWidgetsTest, SeparatorsShowNoText) {
    int separators = 0;
    // findChildren searches the whole tree under the window, so submenus and popups are covered
    // along with the menus of the bar.
    for (QMenu* m : window.findChildren<QMenu*>()) {
        for (const QAction* a : m->actions()) {
            if (!a->isSeparator()) continue;
            ++separators;
            EXPECT_TRUE(a->text().isEmpty()) << m->objectName().toStdString() << " " << a->objectName().toStdString();
        }
    }
    // Without a minimum the test would also pass if no separator had been found at all.
    EXPECT_GT(separators, 10);
}

TEST_F(MenusWidgetsTest, TheWindowMenuListsTheOpenChildWindows) {
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    QMdiSubWindow* editor = area->addSubWindow(new QWidget);
    editor->setWindowTitle(QStringLiteral("Aplicación"));
    QMdiSubWindow* ladder = area->addSubWindow(new QWidget);
    ladder->setWindowTitle(QStringLiteral("Ladder"));
    QMdiSubWindow* hidden = area->addSubWindow(new QWidget);
    hidden->setWindowTitle(QStringLiteral("Oculta"));
    window.resize(800, 600);
    window.show();
    editor->show();
    ladder->show();
    // Hidden explicitly: a child window that belongs to the area but is not visible must stay out
    // of the list.
    hidden->hide();
    // Set after the windows are shown, because showing a child window can itself change which one
    // is active.
    area->setActiveSubWindow(ladder);

    QMenu* menu = menus.menu(QStringLiteral("mnvVentana"));
    ASSERT_NE(menu, nullptr);
    // Turns the menu into comparable text: a dash for a separator, a trailing star for a ticked
    // entry. Invisible actions are left out, so positions here can differ from those in
    // menu->actions().
    const auto listed = [menu] {
        QStringList r;
        for (const QAction* a : menu->actions()) {
            if (!a->isVisible()) continue;
            if (a->isSeparator()) r << QStringLiteral("-");
            else r << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        }
        return r;
    };
    // The list is rebuilt on this signal. Emitting it by hand does so without a popup on the
    // screen.
    emit menu->aboutToShow();
    EXPECT_EQ(listed(),
              (QStringList{"Ventanas del programa: Aplicación y Tareas", "-", "&1 Aplicación", "&2 Ladder *"}));
    // Choosing an entry brings its window to the front; the list follows at the next opening.
    menu->actions().at(3)->trigger();
    // Action 3 is the editor although listed() has it at position 2, since the menu also holds an
    // invisible action before it.
    EXPECT_EQ(area->activeSubWindow(), editor);
    // Deleting the window takes it out of the area, but the menu drops its entry only at the next
    // opening.
    delete ladder;
    emit menu->aboutToShow();
    EXPECT_EQ(listed(), (QStringList{"Ventanas del programa: Aplicación y Tareas", "-", "&1 Aplicación *"}));
    // Entries do not reach the command router.
    EXPECT_TRUE(hostCalls().isEmpty());
}

TEST_F(MenusWidgetsTest, ItemClicksAndTitleOpeningsReachTheCommands) {
    menus.item(QStringLiteral("mnvArchivos"), 7)->trigger();
    // Equality with a one-element list also proves that the click caused no second command.
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVEAS"});
    menus.item(QStringLiteral("mnuGuardaarchivos"), 0)->trigger();
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVE"});
    // Opening "&Opciones" refreshes its ticks (the RTS box is not ticked).
    emit menus.menu(QStringLiteral("mnvOpcion"))->aboutToShow();
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnvOpciones"), 2));
    // A missing entry could also read as not ticked, so this check demands that the refresh really
    // wrote one for the item.
    EXPECT_TRUE(host.checked.contains(FakeHost::at(QStringLiteral("mnvOpciones"), 2)));
    // Opening the port menu asks the communications window.
    emit menus.menu(QStringLiteral("mnvPuerto"))->aboutToShow();
    EXPECT_TRUE(comm.calls.contains(QStringLiteral("AdminPuerto|GOT|0")));
    // The clock submenu opening is the click of its item.
    emit menus.menu(QStringLiteral("mnuActualizarelojes"))->aboutToShow();
    EXPECT_TRUE(host.checked.contains(FakeHost::at(QStringLiteral("mnuActualizarelojes"), 2)));
    // The single items of the editors' popups.
    menus.menu(QStringLiteral("mnuTskEdicore"))->actions().at(0)->trigger();
    // Commands of the editors' popups go to EditMenuPort rather than to the main window's host.
    EXPECT_EQ(editMenus.calls, QStringList{"Menutarea|Edicorequit|0|"});
}

TEST_F(MenusWidgetsTest, StandardKeysChooseTheirItemsAndTheItemsShowThem) {
    PortGuard<UndoControlPort> undoGuard{&undo};
    ASSERT_TRUE(showActive());
    struct Case {
        QKeySequence::StandardKey key;
        const char* array;
        int index;
        const char* call;  // what the item's command asks of the main window
    };
    const std::vector<Case> cases = {
        {QKeySequence::New, "mnvArchivos", 0, "Nuevaaplicacion|"},
        {QKeySequence::Open, "mnvArchivos", 2, "Abriraplicacion"},
        // Saving works whether or not the item has been enabled by its menu's opening.
        {QKeySequence::Save, "mnvArchivos", 6, "Guardaraplicacion|SAVE"},
    };
    for (const Case& c : cases) {
        // A standard key depends on the platform, so both the expected text and the keys sent come
        // from QKeySequence instead of a fixed Ctrl combination.
        const QKeySequence keys(c.key);
        EXPECT_TRUE(
            menus.item(QLatin1String(c.array), c.index)->text().endsWith(keys.toString(QKeySequence::NativeText)))
            << c.call;
        // Discards what earlier steps recorded, so that the count of one below belongs to this key
        // alone.
        hostCalls();
        QTest::keySequence(&window, keys);
        const QStringList calls = hostCalls();
        // One call exactly: none would mean a dead key, two that both the item and another
        // shortcut had acted.
        ASSERT_EQ(calls.size(), 1) << c.call;
        EXPECT_TRUE(calls.first().startsWith(QLatin1String(c.call))) << calls.first().toStdString();
    }
    // The save key has worked and the item is still disabled. A disabled QAction does not fire
    // from its shortcut, so saving by key must not come to depend on the item.
    EXPECT_FALSE(menus.item(QStringLiteral("mnvArchivos"), 6)->isEnabled());
    // The tab makes QMenu draw the key in its own column, so the text is the caption, a tab and
    // then the key.
    EXPECT_TRUE(menus.item(QStringLiteral("mnvEdiciones"), 0)
                    ->text()
                    .endsWith(QLatin1Char('\t') + QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    // Undo does not pass through the command host; its trace is the tbnDeshacer control on the
    // undo port.
    QTest::keySequence(&window, QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(undo.calls.contains(QStringLiteral("tbnDeshacer")));
}

// A menu opened with the mouse and closed with Escape leaves the menu bar with the focus; the standard keys still
// act, once each, and the items still show them.
TEST_F(MenusWidgetsTest, StandardKeysActOnceAfterAMenuIsOpenedAndClosed) {
    PortGuard<UndoControlPort> undoGuard{&undo};
    ASSERT_TRUE(showActive());
    const struct {
        QKeySequence::StandardKey key;
        const char* call;
    } keys[] = {{QKeySequence::New, "Nuevaaplicacion|"},
                {QKeySequence::Open, "Abriraplicacion"},
                {QKeySequence::Save, "Guardaraplicacion|SAVE"},
                {QKeySequence::Undo, ""}};
    QMenuBar* bar = window.menuBar();
    for (const char* title : {"mnvArchivo", "mnvEdicion", "mnvOpcion"}) {
        QMenu* menu = menus.menu(QLatin1String(title));
        ASSERT_NE(menu, nullptr) << title;
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(title) + " " + k.call);
            // A real click on the title, at the place where the bar drew it, leaves the focus as a
            // user would. Emitting aboutToShow would not move it.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
            QTest::keyClick(menu, Qt::Key_Escape);
            // The key may only be sent once the popup is gone, because an open menu takes the
            // keyboard for itself.
            ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
            // Opening a menu records calls of its own, on the host and possibly on the undo port.
            // Both lists are emptied here so that only the key is counted.
            hostCalls();
            undo.calls.clear();
            // Keys go to the widget that has the focus, which may now be the menu bar; the window
            // stands in when there is none.
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                               QKeySequence(k.key));
            if (k.key == QKeySequence::Undo) {
                EXPECT_EQ(undo.calls.count(QStringLiteral("tbnDeshacer")), 1);
                continue;
            }
            const QStringList calls = hostCalls();
            ASSERT_EQ(calls.size(), 1) << calls.join(',').toStdString();
            EXPECT_TRUE(calls.first().startsWith(QLatin1String(k.call))) << calls.first().toStdString();
        }
    }
    // The captions the commands read are the items' own, without the key.
    EXPECT_EQ(menus.itemCaption(QStringLiteral("mnvArchivos"), 2), QStringLiteral("Abrir Aplicación"));
}

TEST_F(MenusWidgetsTest, ADisabledControllerItemSaysWhyInItsTip) {
    const QString array = QStringLiteral("mnvDepuraciones");
    // Looked up by its command key, so the test does not depend on the item's position in the
    // menu.
    const int program = menus::itemIndex(array, QStringLiteral("tbnQuemar"));
    QAction* item = menus.item(array, program);
    ASSERT_NE(item, nullptr);
    // QMenu does not show the tips of its actions unless told to, so the explanation would exist
    // but never appear.
    EXPECT_TRUE(menus.menu(QStringLiteral("mnvDepuracion"))->toolTipsVisible());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->toolTip().contains(QStringLiteral("Menú Puerto"))) << item->toolTip().toStdString();
    // Enabled, it has nothing to explain; disabled again, it says it again.
    menus.setItemEnabled(array, program, true);
    // A QAction without a tip of its own answers with its text, so equality means that the
    // explanation has been removed.
    EXPECT_EQ(item->toolTip(), item->text());
    menus.setItemEnabled(array, program, false);
    EXPECT_TRUE(item->toolTip().contains(QStringLiteral("Menú Puerto")));
    // Items that need no port have no such tip.
    EXPECT_EQ(menus.item(array, 0)->toolTip(), menus.item(array, 0)->text());
}

TEST_F(MenusWidgetsTest, RunTimeItemsGrowAndShrink) {
    const QString array = QStringLiteral("mnvEdicion_B");
    // The list passed replaces the whole array: items are added or removed until the count
    // matches, and the menu's actions must follow.
    menus.setArrayItems(array, {QStringLiteral("Temporal"), QStringLiteral("Filtro"), QStringLiteral("Suma")});
    EXPECT_EQ(menus.itemCount(array), 3);
    EXPECT_EQ(menus.itemCaption(array, 2), QStringLiteral("Suma"));
    EXPECT_EQ(menus.menu(array)->actions().size(), 3);
    menus.setArrayItems(array, {QStringLiteral("Temporal"), QStringLiteral("Filtro")});
    EXPECT_EQ(menus.itemCount(array), 2);
    menus.setArrayItems(array, {});
    // An empty list does not empty the array. Item 0 remains with the caption it had last, so
    // callers cannot take a count of 1 to mean that one entry was supplied.
    EXPECT_EQ(menus.itemCount(array), 1);  // item 0 stays
    EXPECT_EQ(menus.itemCaption(array, 0), QStringLiteral("Temporal"));
    // A run-time item reaches the router with its index.
    menus.setArrayItems(QStringLiteral("mnvEdicion_C"), {QStringLiteral("Temporal"), QStringLiteral("Filtro")});
    EXPECT_EQ(menus.item(QStringLiteral("mnvEdicion_C"), 1)->objectName(), QStringLiteral("mnvEdicion_C(1)"));
}

TEST_F(MenusWidgetsTest, TheToolbarRunsKeysAndItsArrowsOpenMenus) {
    ASSERT_NE(menus.toolbar(), nullptr);
    // QToolBar counts each widget and each separator as an action, so this number is not simply
    // that of the buttons.
    EXPECT_EQ(menus.toolbar()->actions().size(), 26);
    QToolButton* save = menus.button(QStringLiteral("tbnGuardar"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), QStringLiteral("Guardar Aplicación en Disco"));
    EXPECT_EQ(menus.buttonPicture(QStringLiteral("tbnTrazar")), 37);
    save->click();
    EXPECT_EQ(hostCalls(), QStringList{"Guardaraplicacion|SAVE"});

    // Wide enough to keep the help button on the toolbar itself; on a narrow window the last
    // buttons move into the extension popup.
    window.resize(1600, 400);
    window.show();
    QToolButton* help = menus.button(QStringLiteral("tbnAyuda"));
    QStyleOptionToolButton option;
    option.initFrom(help);
    // The style sets aside an area for the arrow only with this feature. Without it the rectangle
    // asked for below would not mark the part that opens the menu.
    option.features |= QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = help->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, help);
    ASSERT_TRUE(arrow.isValid());
    // The press alone has to open the menu, so no release is sent. The fake host records the popup
    // request instead of showing a menu that would wait for input.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow.center()), help->mapToGlobal(QPointF(arrow.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(help, &press);
    EXPECT_EQ(hostCalls(), QStringList{"popup|mnuAyuda"});
    menus.setButtonPicture(QStringLiteral("tbnTrazar"), 22);
    EXPECT_EQ(menus.buttonPicture(QStringLiteral("tbnTrazar")), 22);
}

// The port hint belongs to the connection and download buttons, whatever size the toolbar's buttons have.
TEST_F(MenusWidgetsTest, ThePortHintFollowsItsButtonsWhateverTheToolbarsPixels) {
    FakeIndicators marks;
    PortGuard<IndicatorPort> marksGuard{&marks};
    window.resize(1600, 400);
    window.show();
    const QStringList hinted{"tbnConectar", "tbnQuemar", "tbnActualizar", "tbnTestKor"};
    // Lays the toolbar out anew with the given style and icon size, moves the mouse over the
    // centre of each visible button and returns the names of those that gave a hint, in the order
    // of toolbarButtons().
    const auto hovered = [&](Qt::ToolButtonStyle style, int iconSize) {
        menus.toolbar()->setToolButtonStyle(style);
        menus.toolbar()->setIconSize(QSize(iconSize, iconSize));
        // Lets the new layout take effect before the buttons are measured.
        QApplication::processEvents();
        QStringList out;
        for (const auto& b : menus::toolbarButtons()) {
            QToolButton* button = menus.button(QLatin1String(b.key));
            if (!button || !button->isVisible()) continue;
            // Cleared for each button, so a call found after the move can only come from that
            // button.
            marks.calls.clear();
            const QPointF centre(button->width() / 2.0, button->height() / 2.0);
            QMouseEvent move(QEvent::MouseMove, centre, button->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(button, &move);
            if (!marks.calls.isEmpty()) out << button->objectName();
        }
        return out;
    };
    // Three styles with different button widths must give the same list; a hint tied to fixed
    // pixel positions would fail as soon as the widths change.
    EXPECT_EQ(hovered(Qt::ToolButtonTextOnly, 16), hinted);
    EXPECT_EQ(hovered(Qt::ToolButtonIconOnly, 32), hinted);
    EXPECT_EQ(hovered(Qt::ToolButtonTextBesideIcon, 24), hinted);
    // Past the buttons there is no hint.
    marks.calls.clear();
    // Two pixels inside the right edge, on the toolbar itself, so the event goes to the bar and
    // not to a button.
    const QPointF end(menus.toolbar()->width() - 2, menus.toolbar()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, end, menus.toolbar()->mapToGlobal(end), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(menus.toolbar(), &move);
    EXPECT_TRUE(marks.calls.isEmpty());
}

// The window's own toolbar, menu and popup carry the object names MainMenus looks for. It must use
// these objects instead of creating a second set, and still add whatever is absent.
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
    // Stands for a handler the window connected itself, before MainMenus saw the button.
    QObject::connect(save, &QToolButton::clicked, [&ownClicks] { ++ownClicks; });
    QMenu* port = window.menuBar()->addMenu(QStringLiteral("Puerto :  CERRADO"));
    port->setObjectName(QStringLiteral("mnvPuerto"));
    for (int i = 0; i < 7; ++i) port->addAction(QStringLiteral("p%1").arg(i))->setData(i);
    auto* debug = new QMenu(&window);
    debug->setObjectName(QStringLiteral("mnuDepuracion"));
    for (int i = 0; i < 3; ++i) debug->addAction(QStringLiteral("d%1").arg(i))->setData(i);

    // Built last, once there is something to take over.
    MainMenus menus(&window);
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.at(0)->text(), QStringLiteral("&Archivo"));
    // The port menu was the only title on the bar; the others are placed around it, so that it
    // ends up at position 8.
    EXPECT_EQ(titles.at(8), port->menuAction());
    EXPECT_EQ(menus.menu(QStringLiteral("mnuDepuracion")), debug);
    EXPECT_EQ(menus.toolbar(), bar);

    port->actions().at(6)->trigger();
    EXPECT_TRUE(comm.calls.contains(QStringLiteral("AdminPuerto|SEL|6")));
    debug->actions().at(0)->trigger();
    // The order counts too: the plot is told of its left position before it is started.
    EXPECT_EQ(plot.calls, (QStringList{"PlotLeft|0", "Inicgraficador|"}));
    save->click();
    // A button taken over keeps its own click handler and gets no second one. Otherwise one click
    // would run the window's handler and also send SAVE to the host.
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Guardaraplicacion|SAVE")));
    // The arrow part is still added to the button, since its menu does not interfere with the
    // click.
    EXPECT_EQ(save->popupMode(), QToolButton::MenuButtonPopup);
}
