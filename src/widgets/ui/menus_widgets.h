#pragma once
// The main window's menu bar, hidden popup menus and toolbar, built from the command tables. Every menu item is
// a QAction named "<array>(<index>)" whose data is its help-context number; a click reaches the commands
// through its item array, a menu-bar title refreshes its items when it opens, a toolbar button runs its key and
// its drop-down arrow the key of its menu; the "&Ventana" menu lists the frame's open child windows. Menus and a
// toolbar the window already has (by object name) are taken over: their items are routed by the index each
// carries as its data, their buttons keep their clicks.
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "ports/popupmenuport.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QMainWindow* window);

    // A menu title ("mnvArchivo", "mnuTskEdicore") or a submenu ("mnvEdicion_B", "mnuCommtools").
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    QAction* item(const QString& array, int index) const;
    int itemCount(const QString& array) const { return static_cast<int>(m_items.value(array).size()); }
    QToolBar* toolbar() const { return m_toolbar; }
    QToolButton* button(const QString& key) const { return m_buttons.value(key); }

    // Item states.
    void setItemEnabled(const QString& array, int index, bool enabled);
    void setItemChecked(const QString& array, int index, bool checked);
    bool itemChecked(const QString& array, int index) const;
    // The caption an item was given (applyPopupArray), else its text.
    QString itemCaption(const QString& array, int index) const;
    // Items 0..n-1 get the captions (loaded where missing; "-" a separator line); the items after them are
    // unloaded, item 0 never.
    void setArrayItems(const QString& array, const QStringList& captions);
    // Pops up a menu at the mouse position.
    void popup(const QString& name);
    // Gives the items of an item array the state the edit controllers describe (loading items where missing and
    // hiding those beyond the list): the caption is shown with its "&" kept as text, and itemCaption() answers it
    // exactly as given.
    void applyPopupArray(const QString& array, const PopupArray& items);
    // Shows a menu at the mouse position and returns when it has closed.
    void execPopup(const QString& name);

    // Toolbar buttons.
    void setButtonToolTip(const QString& key, const QString& tooltip);
    void setButtonEnabled(const QString& key, bool enabled);
    // The picture number a button shows (the trace button: 22 running, 37 idle).
    void setButtonPicture(const QString& key, int picture);
    int buttonPicture(const QString& key) const;

private:
    QMenu* buildMenu(const QString& name, const QString& caption, const QString& array, QWidget* parent);
    QAction* addItem(const QString& array, int index, QMenu* into);
    QAction* addSingle(QMenu* into, const QString& name, const QString& caption);
    void adoptMenu(QMenu* m, const QString& array);
    void buildToolbar(QMainWindow* window);
    void addStandardKeys(QMainWindow* window);
    void explainDisabledItems();
    void listChildWindows(QMenu* menu);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMainWindow* m_window = nullptr;
    QList<QAction*> m_windowList;  // the window list the "&Ventana" menu shows after its own items

    QMap<QString, QMenu*> m_menus;
    QMap<QString, QMenu*> m_arrayMenu;  // the menu that holds an item array
    QMap<QString, QList<QAction*>> m_items;
    QMap<QString, QToolButton*> m_buttons;
    QToolBar* m_toolbar = nullptr;
};
