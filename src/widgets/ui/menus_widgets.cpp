/*
 * Builds the main window's menu bar, popup menus and toolbar from the tables in menus and passes
 * their clicks on to menuCommands(). Callers name an item by its array and index, which m_items
 * resolves to a QAction, so each list must keep its order; m_arrayMenu tells which menu holds an
 * array. Menus and a toolbar the window already has are adopted, with clicks identified by the
 * actions' own data. The constructor builds the menus before the keys and tips, which look up
 * finished items. Afterwards the owners refill, tick and enable items through the setters.
 */
#include "widgets/ui/menus_widgets.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "platform/twips.h"
#include "ports/commport.h"
#include "ports/menucommandport.h"
#include "ports/menus_tables.h"

namespace {

// Names of the dynamic properties on the actions. addItem writes array and index for clicked to
// read. The caption property holds the text without shortcut or doubled ampersands, and the last
// one the reason shown while an item is disabled.
const char* const kArray = "menuArray";
const char* const kIndex = "menuIndex";
const char* const kCaption = "menuCaption";
const char* const kWhyOff = "menuWhyOff";

// The properties are read at the moment of the click, so addItem may connect an action before it
// sets them.
void clicked(QAction* action) {
    menuCommands().itemClicked(action->property(kArray).toString(), action->property(kIndex).toInt());
}

}  // namespace

// The window is the parent and thus the owner of this object. Using this as context in the
// connections ends them together with it.
MainMenus::MainMenus(QMainWindow* window) : QObject(window), m_window(window) {
    // Menus the window already has (its port, identity and debugging menus) are taken over as they are; the
    // other titles are put in front of them in their order.
    QList<QAction*> bar;
    for (const auto& title : menus::menuBar()) {
        const QString name = QLatin1String(title.name);
        QMenu* m = window->findChild<QMenu*>(name);
        if (m) {
            adoptMenu(m, title.items ? QLatin1String(title.items) : QString());
        } else {
            m = buildMenu(name, QString::fromUtf8(title.caption), title.items ? QLatin1String(title.items) : QString(),
                          window);
        }
        bar << m->menuAction();
        // The list of child windows is rebuilt at each opening, so it needs no notice when a
        // window opens, closes or changes its title.
        if (name == QLatin1String("mnvVentana"))
            connect(m, &QMenu::aboutToShow, this, [this, m] { listChildWindows(m); });
        if (title.word) {
            const QString word = QLatin1String(title.word);
            // aboutToShow comes just before the menu is drawn, which gives the owner the chance to
            // update its items. The word GOT goes to the port's owner, other words to Adminmenu.
            connect(m, &QMenu::aboutToShow, this, [word] {
                if (word == QLatin1String("GOT")) commLink().AdminPuerto(QStringLiteral("GOT"), 0);
                else menuCommands().Adminmenu(word, 0);
            });
        }
    }
    // Taking the titles off and adding them as one list gives them the order of the table, whether
    // adopted or new. A title the table does not name stays in front of them.
    for (QAction* a : bar) window->menuBar()->removeAction(a);
    window->menuBar()->addActions(bar);

    for (const auto& title : menus::popupMenus()) {
        const QString name = QLatin1String(title.name);
        const QString array = QLatin1String(title.items);
        if (QMenu* existing = window->findChild<QMenu*>(name)) {
            adoptMenu(existing, array);
            continue;
        }
        QMenu* m = new QMenu(window);
        m->setObjectName(name);
        m_menus[name] = m;
        // Three of the popups start with an item that hides them. It is made by addSingle and
        // stays out of m_items, so it does not shift the indexes of the array below it.
        QString quit;
        if (name == QLatin1String("mnuAppEdicore")) quit = QStringLiteral("mnuAppEdicorequit");
        else if (name == QLatin1String("mnuTskEdicore")) quit = QStringLiteral("mnuTskEdicorequit");
        else if (name == QLatin1String("mnuEvnEdicore")) quit = QStringLiteral("mnuEvnEdicorequit");
        if (!quit.isEmpty()) {
            addSingle(m, quit, QStringLiteral("Ocultar este Menú"));
            // For mnuAppEdicorequit the last four letters are cut and the separator becomes
            // mnuAppEdicoresepara; the mnuEvnEdicore menu has a name of its own form.
            m->addSeparator()->setObjectName(quit == QLatin1String("mnuEvnEdicorequit")
                                                 ? QStringLiteral("mnuEvnEdicorequitsepr")
                                                 : quit.chopped(4) + QStringLiteral("separa"));
        }
        m_arrayMenu[array] = m;
        const auto* items = menus::menuArray(array);
        for (int i = 0; items && i < static_cast<int>(items->items.size()); ++i) addItem(array, i, m);
        if (name == QLatin1String("mnuTskEdicore")) {
            // This menu holds a second array. Registering it here lets applyPopupArray and
            // setArrayItems add further items of that array to the same menu.
            m_arrayMenu[QStringLiteral("mnuTskEdicorvars")] = m;
            addItem(QStringLiteral("mnuTskEdicorvars"), 0, m);
        }
    }
    buildToolbar(window);
    addStandardKeys(window);
    explainDisabledItems();
}

// The items that talk to the controller are usable only while a port is open; disabled, their tip says why.
void MainMenus::explainDisabledItems() {
    const QString array = QStringLiteral("mnvDepuraciones");
    // A QMenu does not show the tips of its actions unless told to.
    if (QMenu* m = m_arrayMenu.value(array)) m->setToolTipsVisible(true);
    for (const char* key : {"tbnQuemar", "tbnActualizar", "tbnTestKor", "tbnInicKor", "tbnTrazado"}) {
        QAction* a = item(array, menus::itemIndex(array, QLatin1String(key)));
        if (!a) continue;
        // The reason is stored even for an enabled item, because setItemEnabled fetches it when
        // the item is disabled later.
        a->setProperty(kWhyOff,
                       QStringLiteral("Necesita un Puerto Conectado al Controlador: Elíjalo en el Menú Puerto"));
        if (!a->isEnabled()) a->setToolTip(a->property(kWhyOff).toString());
    }
}

// The standard keys of the items that have one. The key belongs to the window alone and chooses the item as a click
// does, also while the item waits for its menu's opening to be enabled. The item only shows it, after a tab in its
// text: a shortcut of its own would match too while the menu bar holds the focus (after a menu is closed with
// Escape), and two matches make the key do nothing.
void MainMenus::addStandardKeys(QMainWindow* window) {
    struct Key {
        const char* array;
        const char* command;
        QKeySequence::StandardKey key;
    };
    static const Key keys[] = {{"mnvArchivos", "tbnNuevo", QKeySequence::New},
                               {"mnvArchivos", "tbnAbrir", QKeySequence::Open},
                               {"mnvArchivos", "tbnGuardar", QKeySequence::Save},
                               {"mnvEdiciones", "tbnDeshacer", QKeySequence::Undo}};
    for (const Key& k : keys) {
        QAction* target =
            item(QLatin1String(k.array), menus::itemIndex(QLatin1String(k.array), QLatin1String(k.command)));
        if (!target) continue;
        const QKeySequence sequence(k.key);
        // Saved before the tab and key are appended, so that itemCaption keeps answering the plain
        // caption.
        target->setProperty(kCaption, target->text());
        target->setText(target->text() + QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText));
        auto* shortcut = new QAction(window);
        shortcut->setObjectName(QStringLiteral("key_") + QLatin1String(k.command));
        shortcut->setShortcut(sequence);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        window->addAction(shortcut);
        // Calls clicked directly: trigger() on the item would do nothing while the item is
        // disabled.
        connect(shortcut, &QAction::triggered, this, [target] { clicked(target); });
    }
}

// Registers a menu the window already has. Without an array it is known by name alone.
void MainMenus::adoptMenu(QMenu* m, const QString& array) {
    m_menus[m->objectName()] = m;
    if (array.isEmpty()) return;
    m_arrayMenu[array] = m;
    // The index of an adopted item is its place in the menu, separators included. The list is
    // emptied first, so adopting again does not double it.
    QList<QAction*>& list = m_items[array];
    list.clear();
    for (QAction* a : m->actions()) list << a;
    // Its items, those it loads later included, reach their owner with the index each carries as its data.
    connect(m, &QMenu::triggered, this,
            [array](QAction* action) { menuCommands().itemClicked(array, action->data().toInt()); });
}

// Builds a menu and, through addItem, its submenus: the two call each other until an array has no
// submenu items. An array without a table gives an empty menu that can be filled later, since it
// is already in m_arrayMenu.
QMenu* MainMenus::buildMenu(const QString& name, const QString& caption, const QString& array, QWidget* parent) {
    QMenu* m = new QMenu(caption, parent);
    m->setObjectName(name);
    m_menus[name] = m;
    if (array.isEmpty()) return m;
    m_arrayMenu[array] = m;
    const auto* items = menus::menuArray(array);
    for (int i = 0; items && i < static_cast<int>(items->items.size()); ++i) addItem(array, i, m);
    return m;
}

// Appends one item to the menu and to its array. The index must equal the present length of the
// array, otherwise item() would find another action than the one whose click reports that index.
QAction* MainMenus::addItem(const QString& array, int index, QMenu* into) {
    const auto* items = menus::menuArray(array);
    // Past the end of the table the item starts from a blank design; applyPopupArray and
    // setArrayItems use this to grow an array and then set the text.
    const bool design = items && index < static_cast<int>(items->items.size());
    const menus::MenuItem item = design ? items->items[index] : menus::MenuItem{""};
    QAction* action = nullptr;
    if (item.submenu) {
        // The submenu's name doubles as the name of its array, so its own items are addressed by
        // it.
        QMenu* sub =
            buildMenu(QLatin1String(item.submenu), QString::fromUtf8(item.caption), QLatin1String(item.submenu), into);
        action = into->addMenu(sub);
        // A submenu opening is the click of its item.
        connect(sub, &QMenu::aboutToShow, this, [action] { clicked(action); });
    } else {
        const bool separator = QLatin1String(item.caption) == QLatin1String("-");
        action = into->addAction(separator ? QString() : QString::fromUtf8(item.caption));
        action->setSeparator(separator);
        connect(action, &QAction::triggered, this, [action] { clicked(action); });
    }
    action->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(index));
    action->setProperty(kArray, array);
    action->setProperty(kIndex, index);
    action->setData(item.number);
    action->setEnabled(!item.disabled);
    action->setCheckable(item.checked || item.checkable);
    action->setChecked(item.checked);
    action->setVisible(!item.hidden);
    m_items[array].append(action);
    return action;
}

// Adds an item that belongs to no array: it is known by name, and singleItemRoute turns that name
// into owner and word when it is clicked.
QAction* MainMenus::addSingle(QMenu* into, const QString& name, const QString& caption) {
    QAction* action = into->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [name] {
        const menus::ClickRoute route = menus::singleItemRoute(name);
        menuCommands().singleItemClicked(route.owner, route.word);
    });
    return action;
}

// Answers null for an unknown array and for an index outside it, including the negative one of a
// failed lookup, so callers need a single test.
QAction* MainMenus::item(const QString& array, int index) const {
    const QList<QAction*> list = m_items.value(array);
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

void MainMenus::setItemEnabled(const QString& array, int index, bool enabled) {
    QAction* a = item(array, index);
    if (!a) return;
    a->setEnabled(enabled);
    // On enabling, the empty tip makes Qt fall back to one taken from the item's text. An item
    // without a stored reason gets the same when disabled.
    a->setToolTip(enabled ? QString() : a->property(kWhyOff).toString());
}

void MainMenus::setItemChecked(const QString& array, int index, bool checked) {
    if (QAction* a = item(array, index)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MainMenus::itemChecked(const QString& array, int index) const {
    const QAction* a = item(array, index);
    return a && a->isChecked();
}

QString MainMenus::itemCaption(const QString& array, int index) const {
    const QAction* a = item(array, index);
    if (!a) return QString();
    // The shown text can differ from the caption: it may carry a tab and key, or doubled
    // ampersands from applyPopupArray.
    const QVariant given = a->property(kCaption);
    return given.isValid() ? given.toString() : a->text();
}

// Writes the given items over the array. With 5 actions, 3 items hide actions 3 and 4, while 7
// items add two. Surplus actions are hidden and not deleted, so a longer list can use them again.
void MainMenus::applyPopupArray(const QString& array, const PopupArray& items) {
    QMenu* into = m_arrayMenu.value(array);
    if (!into) return;
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = item(array, i);
        if (!a) a = addItem(array, i, into);
        const PopupItem& p = items.at(i);
        a->setSeparator(p.separator());
        // A single ampersand would mark the next letter as a mnemonic and vanish; "A & B" is
        // therefore set as "A && B".
        a->setText(p.separator() ? QString() : QString(p.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setProperty(kCaption, p.caption);
        a->setVisible(p.visible);
        // An item becomes checkable with its first tick and stays so, which lets the next line
        // clear the tick later.
        if (p.checked) a->setCheckable(true);
        if (a->isCheckable()) a->setChecked(p.checked);
    }
    for (int i = static_cast<int>(items.size()); i < itemCount(array); ++i) item(array, i)->setVisible(false);
}

void MainMenus::execPopup(const QString& name) {
    // exec blocks until the menu closes, whereas popup() below returns at once. An unknown name
    // shows nothing.
    if (QMenu* m = menu(name)) m->exec(QCursor::pos());
}

// Sets plain captions and, unlike applyPopupArray, deletes the surplus. Ampersands are not doubled
// here, so they mark mnemonics.
void MainMenus::setArrayItems(const QString& array, const QStringList& captions) {
    QMenu* into = m_arrayMenu.value(array);
    if (!into) return;
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = item(array, i);
        if (!a) a = addItem(array, i, into);
        // A caption "-" makes the item a separator line, without text.
        const bool separator = captions.at(i) == QLatin1String("-");
        a->setText(separator ? QString() : captions.at(i));
        a->setSeparator(separator);
        a->setVisible(true);
    }
    // The reference is taken after the loop above, because addItem itself changes m_items.
    QList<QAction*>& list = m_items[array];
    // At least one action is kept: four actions and two captions leave two, but an empty list
    // leaves action 0 with its former caption.
    while (list.size() > qMax(1, static_cast<int>(captions.size()))) {
        QAction* a = list.takeLast();
        into->removeAction(a);
        a->deleteLater();
    }
}

void MainMenus::listChildWindows(QMenu* menu) {
    // The entries of the previous opening go first, or they would pile up. deleteLater leaves an
    // action alive until control is back in the event loop.
    for (QAction* a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    auto* area = qobject_cast<QMdiArea*>(m_window->centralWidget());
    if (!area) return;
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList())
        if (!w->isHidden()) windows << w;
    if (windows.isEmpty()) return;
    m_windowList << menu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows.at(i);
        // The title is inserted last, so a "%1" within it is not taken for a placeholder. The
        // ampersand makes the first digit the key of the entry.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == area->activeSubWindow());
        // The window may be closed while the entry still exists; the guarded pointers then turn
        // null and the click does nothing.
        QPointer<QMdiArea> frame(area);
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [frame, target] {
            if (!frame || !target) return;
            if (target->isMinimized()) target->showNormal();
            frame->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

void MainMenus::popup(const QString& name) {
    if (QMenu* m = menu(name)) m->popup(QCursor::pos());
}

void MainMenus::buildToolbar(QMainWindow* window) {
    // A toolbar the window already has keeps its buttons and their clicks; its arrows and pointer moves are added.
    m_toolbar = window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    const bool adopted = m_toolbar != nullptr;
    if (!adopted) {
        m_toolbar = new QToolBar(window);
        m_toolbar->setObjectName(QStringLiteral("Toolbar"));
        m_toolbar->setMovable(false);
        m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    }
    // Without tracking, Qt reports moves only while a mouse button is held, and eventFilter would
    // miss plain hovering. The buttons get the same below.
    m_toolbar->setMouseTracking(true);
    m_toolbar->installEventFilter(this);
    for (const auto& b : menus::toolbarButtons()) {
        const QString key = QLatin1String(b.key);
        if (key.startsWith(QLatin1String("spr_"))) {
            if (!adopted) m_toolbar->addSeparator()->setObjectName(key);
            continue;
        }
        // In an adopted bar a missing button is created and appended like in a new one. Found
        // buttons are not connected, as their clicks would otherwise run twice.
        QToolButton* button = adopted ? m_toolbar->findChild<QToolButton*>(key) : nullptr;
        if (!button) {
            button = new QToolButton(m_toolbar);
            button->setObjectName(key);
            // Drops the three-letter prefix: tbnTrazar is shown as Trazar.
            button->setText(key.mid(3));
            if (b.tooltip) button->setToolTip(QString::fromUtf8(b.tooltip));
            connect(button, &QToolButton::clicked, this, [key] { menuCommands().Ejecutacomando(key); });
            m_toolbar->addWidget(button);
        }
        button->setMouseTracking(true);
        button->installEventFilter(this);
        if (b.dropDown) {
            // The arrow only draws: a press on it runs the key of the button's menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // setMenu does not take ownership, so the button is made the parent. The menu stays
            // empty, since eventFilter catches the press before it could open.
            button->setMenu(new QMenu(button));
        }
        m_buttons[key] = button;
    }
    // Runs after the loop because setButtonPicture finds the button through m_buttons.
    if (!adopted) setButtonPicture(QStringLiteral("tbnTrazar"), 37);
}

void MainMenus::setButtonToolTip(const QString& key, const QString& tooltip) {
    if (QToolButton* b = button(key)) b->setToolTip(tooltip);
}

void MainMenus::setButtonEnabled(const QString& key, bool enabled) {
    if (QToolButton* b = button(key)) b->setEnabled(enabled);
}

// The picture is kept as a number in a property for buttonPicture to read back. Picture 22 also
// draws the button pressed, and another number releases it.
void MainMenus::setButtonPicture(const QString& key, int picture) {
    if (QToolButton* b = button(key)) {
        b->setProperty("picture", picture);
        b->setDown(picture == 22);
    }
}

int MainMenus::buttonPicture(const QString& key) const {
    const QToolButton* b = button(key);
    return b ? b->property("picture").toInt() : 0;
}

// Watches the toolbar and its buttons. Moves are reported and then go on to Qt; a press on the
// arrow part of a drop-down button is consumed.
bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::MouseMove) {
        // Moves arrive in the coordinates of the bar or of a button. Going through the window
        // brings both into the bar's, which actionAt expects.
        const QPoint p = w->mapTo(m_toolbar->window(), static_cast<QMouseEvent*>(event)->position().toPoint());
        const QPoint inBar = m_toolbar->mapFrom(m_toolbar->window(), p);
        // The pointer's place is told by the item under it, not by its pixels.
        QString key;
        if (QAction* a = m_toolbar->actionAt(inBar)) {
            QWidget* item = m_toolbar->widgetForAction(a);
            key = a->isSeparator() || !item ? a->objectName() : item->objectName();
        }
        menuCommands().toolbarMouseMove(menus::referencePointer(key));
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && button->popupMode() == QToolButton::MenuButtonPopup) {
            QStyleOptionToolButton option;
            option.initFrom(button);
            // The style reserves room for the arrow only when this feature is set; without it the
            // rectangle tested below would not match the drawn arrow.
            option.features |= QStyleOptionToolButton::MenuButtonPopup;
            option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
            const QRect arrow =
                button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
            if (arrow.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                menuCommands().Despliegaboton(button->objectName());
                // Consuming the press keeps the button from opening its empty menu. A press beside
                // the arrow falls through and becomes a normal click.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
