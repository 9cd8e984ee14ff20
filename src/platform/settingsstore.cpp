#include "platform/settingsstore.h"

#include <QSettings>

namespace settingsstore {
namespace {

const QString kOrganization = QStringLiteral("Quorvane");
const QString kProgram = QStringLiteral("Varnok");

QString fullKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& deflt) {
    const QSettings store(QSettings::UserScope, kOrganization, kProgram);
    const QVariant value = store.value(fullKey(section, key));
    return value.isValid() ? value.toString() : deflt;
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    QSettings store(QSettings::UserScope, kOrganization, kProgram);
    store.setValue(fullKey(section, key), value);
    store.sync();
}

bool hasSetting(const QString& section, const QString& key) {
    const QSettings store(QSettings::UserScope, kOrganization, kProgram);
    return store.contains(fullKey(section, key));
}

}  // namespace settingsstore
