#pragma once
// The trace settings sheet ("TRAZADO"): the line rate and reading period of the live trace and how many items
// of each kind it traces, kept in ":DVC014". Applying rebuilds the trace register map; accepting a changed
// record warns that the controller must be programmed before variables are traced.
#include <QString>

#include "propsheets/sheet_base.h"

namespace sheet {

class TraceSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionestrazado(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    void load();
    void apply(bool accept);

    QString m_loaded;  // the record's field list as the sheet was opened
};

}  // namespace sheet
