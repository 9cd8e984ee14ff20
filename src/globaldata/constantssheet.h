#pragma once
// The constants sheet (kind word "CONSTANTE", procedure Opcionesconstante): one grid of the application's named
// constants with their values in decimal and hexadecimal, a row menu to add, insert and remove constants, and
// the write-back of the whole KTE block on "Aplicar" or "Aceptar". The grid has 128 data rows, more when the
// application holds more constants, so that none is left out of the write-back.
#include <QString>
#include <QStringList>

class FormpropLogic;

class ConstantsSheet {
public:
    static constexpr int kRows = 128;

    explicit ConstantsSheet(FormpropLogic& prop) : m_prop(prop) {}

    // The sheet procedure.
    void Opcionesconstante(const QString& pstrOpcion, const QString& pstrArgumentos);

    // The record key of each row holding a constant, in row order (tests).
    const QStringList& keys() const { return m_keys; }
    int dataRows() const { return m_rows; }

private:
    void load();
    void editAccepted(int column);
    void rowMenu(int row, int column);
    void rowCommand(const QString& key, int row);
    void writeBack();
    QStringList gridRows();
    void setGridRows(const QStringList& rows);
    QString newKey() const;
    int filledRows(const QStringList& rows) const;

    FormpropLogic& m_prop;
    QStringList m_keys;  // Clavesconstantes: item i belongs to data row i + 1
    int m_rows = kRows;
};
