#pragma once
// The output sheet ("SALIDAS"): the controller port an output uses and what that port can do, read-only.
// The port's mode is chosen in the task sequences through the output functions, so applying changes nothing.
#include <QString>

#include "propsheets/sheet_base.h"

namespace sheet {

class OutputSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionessalida(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    QString m_number;  // the three digits of the output's key
};

}  // namespace sheet
