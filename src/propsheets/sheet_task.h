#pragma once
// The task sheet ("TAREA"): a task's scheduler context (and so its scan frequency), which of its four special
// maneuver blocks the editor shows, and whether it is the application's HMI task.
#include <QString>

#include "propsheets/sheet_base.h"

namespace sheet {

class TaskSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionestarea(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    void load(const QString& argument);
    void apply();
    void applyHmi();

    QString m_key;        // "TSK" and three digits
    QString m_hmiHolder;  // the HMI task key at loading, ":" and the HMI switch (":0" for another task)
};

}  // namespace sheet
