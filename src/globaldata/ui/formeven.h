#pragma once
// The events window (Formeven): a tool window holding the grid of calendar events. Its logic (EventsEditor)
// builds the menu of the clicked cell, runs the value dialogs and the commands and reloads the grid; the menu
// is the main window's popup "mnuEvnEdicore", whose clicks come back through AdminEvnmenu.
#include <QPointer>
#include <QWidget>

#include "globaldata/eventseditor.h"

class MainMenus;
class QTableWidget;

class Formeven : public QWidget, public EventsView {
    Q_OBJECT
public:
    // main: the main window, whose client area sizes the window and places the dialogs; menus: the main
    // window's menus (nullptr: no popup menu).
    Formeven(QWidget* main, MainMenus* menus);
    ~Formeven() override;

    EventsEditor& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    // Shows the window in front; activating it reloads the grid.
    void showInFront();

    // EventsView.
    void gridChanged() override;
    void showWindow() override;
    void hideWindow() override { hide(); }
    void fitGrid() override;
    int gridWidth() const override;
    QPoint windowOrigin() const override;
    int gridTop() const override;
    int columnLeft(int column) const override;
    int rowTop(int row) const override;
    void popupMenu(const QList<Modulegral::MenuItemSpec>& items, const QStringList& variables,
                   const QStringList& networkVariables) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventsEditor m_logic{this};
    QPointer<QWidget> m_main;
    QPointer<MainMenus> m_menus;
    QTableWidget* m_grid = nullptr;
};
