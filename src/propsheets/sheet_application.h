#pragma once
// The application sheet ("APLICA"): the controller's brown-out detection, the ten service switches of its
// firmware with their dependencies and the bus presets they bring, the user's six editor options and the
// drawing of connections in bus form.
#include <QString>

#include <array>

#include "propsheets/sheet_base.h"

namespace sheet {

class ApplicationSheet : public SettingsSheet {
public:
    static constexpr int kServices = 10;

    using SettingsSheet::SettingsSheet;

    void Opcionesaplica(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    void load();
    void apply();
    QString box(const QString& alias) { return read(QStringLiteral("CHK"), alias); }
    // Whether a service's record has its switch on now.
    bool storedOn(int service) const;

    std::array<QString, kServices> m_keys;  // each service's record key, "" when no record carries it
};

}  // namespace sheet
