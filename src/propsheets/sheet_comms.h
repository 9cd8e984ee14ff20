#pragma once
// The communications sheet ("COMUNICA"): the internal bus (":DVC004"), the external bus (":DVC003"), the
// expansion bus and the Modbus map (":MDB000" to ":MDB011") on four tabs. The two rows of the commands'
// repositioning location stay equal while the sheet is open. Every text bound for a record is checked before
// anything is written; a refused one leaves every record as it was.
#include <QMap>
#include <QString>

#include "propsheets/sheet_base.h"

namespace sheet {

// An external Modbus address as the "Modbus" tab shows it: 0 to 65534, "" for none (65535 and anything else).
QString modbusAddressShown(const QString& stored);

class CommsSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionescomunica(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    // What a write-back writes, record by record, in its order.
    struct Writes {
        QMap<int, QString> internal;
        QString repositioning;
        QMap<int, QString> external;
        QMap<int, QString> expansion;
        QMap<int, QString> map;  // entry number -> external address
    };

    void load();
    void loadBus(bool internal, const QStringList& fields, const QString& repositioning);
    void loadExpansion(const QStringList& fields);
    void loadMap();
    void apply();
    void expansionModeRule();
    // The fields the rows give; false when a text was refused (with its message).
    bool busFields(bool internal, QMap<int, QString>& fields);
    bool expansionFields(QMap<int, QString>& fields);
    bool mapAddresses(QMap<int, QString>& addresses);
    void resetTraceRate();
    void mirror(const QString& argument);
    // The index of a row of a kind in the sheet's control registry; -1 when it has none.
    int rowIndex(const QString& kind, const QString& alias) const;
    // A combo's item number written as text; "" (the stored field stays) when none is selected.
    QString item(const QString& alias);
};

}  // namespace sheet
