#pragma once
// The tables sheet (kind word "TABLAS", procedure Opcionestablas): the application's value tables ("ROM"), its
// redirection tables ("RDR", lists of variables) or the initial values of one set-point array ("AJS") in one
// grid, one table a column, with a text view of the current column, a hexadecimal switch for numbers, the row
// menu of table and clipboard commands, the variable picker of redirections, and the write-back of the stored
// forms on "Aplicar" or "Aceptar".
//
// The sheet keeps the working description of its grid (fields joined by "|"), the column state (the current
// column, then every table column's number) and the record keys of its tables in column order.
#include <QString>
#include <QStringList>

class FormpropLogic;

class TablesSheet {
public:
    explicit TablesSheet(FormpropLogic& prop) : m_prop(prop) {}

    // The sheet procedure.
    void Opcionestablas(const QString& pstrOpcion, const QString& pstrArgumentos);

    // State read by tests.
    const QStringList& description() const { return m_desc; }
    const QString& columns() const { return m_columns; }
    const QStringList& keys() const { return m_keys; }
    bool showsHex() const { return m_shownHex; }

    // Working description fields.
    enum Field {
        Kind = 0,
        Caption = 1,
        Help = 2,
        HexState = 3,
        ColumnCount = 4,
        RowCount = 5,
        Widths = 8,
        Types = 9,
        Headers = 10,
        GridText = 11,
        ListKey = 12,
        Total = 13,
        Offsets = 14,
        Stem = 17,
        Picker = 18,
        Variables = 19,
        TranslatedKey = 20,
        HeaderPrefix = 21,
        FieldCount = 22
    };

private:
    // ---- tablessheet.cpp ----
    void load(const QString& argument);
    void event(const QString& argument);
    void showColumn(int column);
    void textToColumn(int column);
    void convert(const QString& argument);
    void writeBack();
    bool writeArray();
    bool writeTableColumns();
    QString codeOf(const QString& name) const;
    QStringList gridRows();
    void setGridRows(const QStringList& rows);
    QString tableColumns() const;
    int currentColumn() const;
    void setCurrentColumn(int column);
    QString gridDescription() const;

    // ---- tablessheet_commands.cpp ----
    void tableCommand(const QString& argument);
    void pickVariable(const QString& argument);
    void addTable(bool insert, int column);
    void removeTable(int column);
    void finishTableChange(const QStringList& rows);
    QString widths(int tables) const;
    void paste(int row, int column);
    QString copy(int column);

    FormpropLogic& m_prop;
    QString m_kind;
    QStringList m_desc;       // Fichatablas
    QString m_columns;        // Columnastablas
    QStringList m_keys;       // Clavestablas
    bool m_shownHex = false;  // the base the grid's numbers are shown in
};
