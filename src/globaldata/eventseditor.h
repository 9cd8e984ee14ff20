#pragma once
// The events editor (Formeven) apart from its widgets: the grid of calendar events (one EVT record a row, one
// field a column, the record's key in column 11), the menu built for the clicked cell, the value dialogs, and
// the command executor that changes the records through the document store and reloads the grid. Rows are
// addressed by the key in column 11, so that a removed event never shifts the record a command reaches.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include "globaldata/menuspec.h"

// The events grid: a header row and data rows of twelve columns, no fixed column.
struct EventsGrid {
    static constexpr int kCols = 12;
    static constexpr int kMinRows = 32;
    static constexpr int kMaxEvents = 64;

    int rows = 2;
    QVector<QStringList> cells{QStringList(kCols), QStringList(kCols)};
    QVector<int> widths = QVector<int>(kCols, 0);  // twips
    QString tag;
    int currentRow = 1;
    int currentCol = 0;

    void clear();
    void setRows(int n);
    QString cell(int r, int c) const;
    void setCell(int r, int c, const QString& text);
};

class EventsView {
public:
    virtual ~EventsView() = default;
    virtual void gridChanged() = 0;
    // Shows the window in front (nothing more when it is shown).
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // The grid takes the window's inner width and height ("Inicializa").
    virtual void fitGrid() = 0;
    // The grid's width, twips.
    virtual int gridWidth() const = 0;
    // The window's top left corner and the grid's top within it, twips, where the dialogs are placed.
    virtual QPoint windowOrigin() const = 0;
    virtual int gridTop() const = 0;
    // Left edge of a column and top of a row within the grid, twips, as the grid shows them.
    virtual int columnLeft(int column) const = 0;
    virtual int rowTop(int row) const = 0;
    // Pops up the events menu: its items as adjusted and the two variable lists.
    virtual void popupMenu(const QList<Modulegral::MenuItemSpec>& items, const QStringList& variables,
                           const QStringList& networkVariables) = 0;
};

class EventsEditor {
public:
    explicit EventsEditor(EventsView* view = nullptr);
    void setView(EventsView* view) { m_view = view; }

    // The window was loaded, activated or closed.
    void loaded();
    void activated();
    void closing();

    // The grid: fills it from the application's events (Classcore.Loadeven).
    void Loadeven();
    // A mouse button went down on a cell (button 1 left, 2 right).
    void mouseDown(int row, int column, int button);
    // A click on the events menu ("Edicorequit", "Edicores", "Edicorlistas", "Edicorlistvars", "Edicortasks").
    void AdminEvnmenu(const QString& pstrOpcion, int pnumIndex);

    // The command executor: command, parts of the message joined by character 3, and the name. Answers the key
    // of an added event, else "".
    QString Editoreventos(const QString& pstrComando, const QString& pstrMensaje, const QString& pstrNombre);

    const EventsGrid& grid() const { return m_grid; }
    const QString& menuSpec() const { return m_menuSpec; }
    const QString& context() const { return m_context; }
    const QList<Modulegral::MenuItemSpec>& menuItems() const { return m_items; }
    const QList<Modulegral::SubmenuItem>& variableItems() const { return m_list13; }
    const QList<Modulegral::SubmenuItem>& networkItems() const { return m_list24; }

    // Joins message parts with the character of code 3.
    static QString message(const QStringList& parts);

private:
    void Armamenueventos();
    void Muestramenu();
    void Traducecomando(const QString& caption, const QString& argument);
    QString keyOfRow(int row) const;
    QPoint origin() const;
    void changed();

    EventsView* m_view = nullptr;
    EventsGrid m_grid;
    QString m_menuSpec;
    QString m_context;
    QStringList m_arguments;
    QList<Modulegral::MenuItemSpec> m_items;
    QList<Modulegral::SubmenuItem> m_list13;
    QList<Modulegral::SubmenuItem> m_list24;
};
