#pragma once
// The table-editing mode of the generic dialog, apart from its widgets: one table of a data area ("TAB"), the
// constants ("KTE"), the value tables ("ROM") or the redirections ("RDR") loaded from a table description into a
// grid of five columns (index, name, value, a spacer the editors span, key), edited with three cell editors and
// a row menu, and turned back into text. The window draws the state kept here and reports what the user does.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

class TableEditor {
public:
    static constexpr int kCols = 5;
    static constexpr int kGridWidth = 4935;  // twips
    static constexpr int kGridTop = 480;
    static constexpr int kMaxGridHeight = 3960;

    enum class Editor { None, Name, Value, Variable };

    // The floating cell editor as it is placed over the grid (twips within the table frame).
    struct CellEditor {
        Editor open = Editor::None;  // the frame shown, None when all three are hidden
        Editor last = Editor::None;  // Tipoeditor: the editor opened last (never cleared)
        QString text;                // the name or value box, or the chooser's text
        QString preview;             // the value editor's character box
        int left = 0;
        int top = 0;
        int width = 0;
        int acceptLeft = 0;  // the "V" button
        int previewLeft = 0;
        int spinLeft = 0;
        int boxWidth = 0;
    };

    // The row menu drawn as a list box (twips within the dialog, from the last mouse-down point).
    struct RowMenu {
        bool visible = false;
        QStringList items;
        int left = 0;
        int top = 0;
        int height = 0;
    };

    // ---- The dialog's run ----------------------------------------------------------------------------------------
    // Opening the frame for a kind with its description: editors and menu hidden, the variable list built for
    // "RDR", then "LOAD".
    void open(const QString& kind, const QString& description);
    // The engine: LOAD, TAB_SIZE, TAB_CHECK, TAB_EDIT, TAB_MENU, TAB_ITEM, TAB_INDEX, TAB_ACEPT, TAB_SAVE,
    // TAB_UPDATE, LIST_SAVE, LIST_UPDATE; other words do nothing and answer "".
    QString Controltablas(const QString& word, const QString& argument = QString(), const QString& extra = QString());
    // The row menu: "LAUNCH" with a menu spec, "SELECT" (runs the selected caption), "HIDE".
    void Controlmenu(const QString& word, const QString& listing = QString());
    // The answer of an accepted dialog, and the one an apply button stores, for the kind (an open cell editor is
    // first taken into the grid, whatever the kind).
    QString acceptedAnswer();
    QString appliedAnswer();
    // The pending answer the dialog gives when it ends without OK.
    const QString& pendingAnswer() const { return m_pending; }
    void setPendingAnswer(const QString& answer) { m_pending = answer; }

    // ---- What the user did ----------------------------------------------------------------------------------------
    // A mouse-down on the grid at cell (row, column) and point (twips in the grid); button 1 left, 2 right.
    void gridMouseDown(int row, int column, int button, QPoint point);
    // The "Hex." box changed; true when the dialog must end as cancelled (the box shows the grid's base already).
    bool hexClicked(bool ticked);
    void editorTextChanged(const QString& text);
    // One spin step of the value editor: direction -1 up, +1 down.
    void spinStep(int direction);
    void selectMenuItem(int index);
    // Escape in an editor, or a click on the frame or the dialog's background.
    void hideFloating(bool withMenu);

    // ---- State --------------------------------------------------------------------------------------------------------
    const QString& kind() const { return m_kind; }
    int rows() const { return m_cells.size(); }
    QString cell(int r, int c) const;
    void setCell(int r, int c, const QString& text);
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    // The base column 2 shows: "1" hexadecimal, "0" decimal.
    const QString& gridTag() const { return m_tag; }
    bool hexTicked() const { return m_hex; }
    bool hexShown() const { return m_kind != QLatin1String("RDR"); }
    int columnWidth(int c) const { return c >= 0 && c < kCols ? m_widths[c] : 0; }
    int columnAlignment(int c) const { return c >= 0 && c < kCols ? m_aligns[c] : 0; }
    int gridHeight() const { return m_gridHeight; }
    // Row height of the grid as the window shows it (twips); used by the placement of the editors and the size.
    void setRowHeight(int twips) { m_rowHeight = twips > 0 ? twips : m_rowHeight; }
    const CellEditor& editor() const { return m_editor; }
    const RowMenu& menu() const { return m_menu; }
    // The variable chooser's items (names).
    QStringList variableNames() const;
    const QString& variableList() const { return m_variables; }

private:
    void load(const QString& description);
    void size();
    bool check(bool ticked);
    void edit();
    void placeEditor(const QString& spec);
    void accept();
    void index();
    void item(const QString& caption);
    QString tableSave();
    QString listSave();
    bool isHeader(int r) const;
    int columnLeft(int c) const;
    void insertRows(int at, int count);
    void removeRows(int at, int count);
    void renumber();
    QString inputName(const QString& key) const;
    void updatePreview();

    QString m_kind;
    QString m_description;
    QVector<QStringList> m_cells{QStringList(kCols)};  // row 0 holds the titles
    int m_widths[kCols] = {};
    int m_aligns[kCols] = {};
    QString m_tag = QStringLiteral("0");
    bool m_hex = false;
    int m_row = 1;
    int m_col = 1;
    int m_rowHeight = 240;
    int m_gridHeight = 0;
    double m_step = 1;
    double m_minimum = 0;
    double m_maximum = 0;
    QPoint m_click;       // Puntoclic
    QString m_variables;  // Listaelegibles
    QString m_pending;    // Respuestapendiente
    CellEditor m_editor;
    RowMenu m_menu;
};
