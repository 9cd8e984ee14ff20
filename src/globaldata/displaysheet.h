#pragma once
// The display formats sheet (kind word "DISPLAY", procedure Opcionesdisplay): lists up to 32 message formats,
// loads one into the LCD character-cell control, takes the edited format back ("Asignar"), adds, duplicates and
// removes formats, and on "Aplicar" or "Aceptar" rewrites the MSG block. Every grid row keeps the key of the
// message record it shows, so a format is always written under its own key. Message records beyond the 32 the
// grid shows are reported when the sheet opens and kept unchanged by the write-back. In an application without
// formats the control starts a new format [00], which "Asignar", "Aplicar" and "Aceptar" keep.
#include <QString>
#include <QStringList>

class FormpropLogic;

class DisplaySheet {
public:
    static constexpr int kRows = 32;

    explicit DisplaySheet(FormpropLogic& prop) : m_prop(prop) {}

    // The sheet procedure.
    void Opcionesdisplay(const QString& pstrOpcion, const QString& pstrArgumentos);

    // State read by tests.
    const QStringList& rowKeys() const { return m_rowKeys; }
    const QString& argument() const { return m_argument; }

private:
    void load(const QString& argument);
    void event(const QString& argument);
    void gridSelection(const QString& argument);
    void assign();
    bool keepNewFormat(const QString& value, QStringList& rows);
    void writeBack();
    QStringList gridRows();
    void setGridRows(const QStringList& rows);
    bool isFreeRow(const QString& row, const QString& key) const;
    bool inUse(const QString& key) const;
    QString newKey() const;

    FormpropLogic& m_prop;
    QString m_argument;
    QStringList m_rowKeys;     // the record key of each grid row, "" for an empty row
    QStringList m_allKeys;     // every key of the block, also those the grid does not show
    QStringList m_hidden;      // record lines beyond the grid's rows, written back unchanged
    int m_loadedRow = -1;      // the row last loaded into the character-cell control
    bool m_newFormat = false;  // the control holds the first format of an application that has none yet
};
