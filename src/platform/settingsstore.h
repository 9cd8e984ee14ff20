#pragma once
// The per-user settings store of the program "Varnok": texts addressed by section and key, read with a default.
// On Linux an INI file in the user's configuration folder; the format and the folder follow QSettings' defaults,
// so tests can point them at a temporary folder.
#include <QString>

namespace settingsstore {

// The stored text, or deflt when the key is absent.
QString GetSetting(const QString& section, const QString& key, const QString& deflt = QString());
// Stores the text (written to disk before the call returns).
void SaveSetting(const QString& section, const QString& key, const QString& value);
// True when the key is stored.
bool hasSetting(const QString& section, const QString& key);

}  // namespace settingsstore
