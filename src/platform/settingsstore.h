#pragma once
// The per-user settings store of the program "Varnok": texts addressed by section and key, read with a default.
// On Linux an INI file in the user's configuration folder; the format and the folder follow QSettings' defaults,
// so tests can point them at a temporary folder.
//
// The store stays open for the run and is safe to use from any thread. Every read first takes up what another
// writer (another QSettings, another instance of the program) put in the file since, unless saves of a batch are
// waiting to be written; every write merges the saves into the file as it then stands, so keys of other writers
// are kept. A value saved is read at once by GetSetting and by any QSettings of the program on the same file.
#include <QString>

#include <functional>

namespace settingsstore {

// The stored text, or deflt when the key is absent.
QString GetSetting(const QString& section, const QString& key, const QString& deflt = QString());
// Stores the text: written to disk before the call returns, or, while a Batch of the calling thread lives, with the
// other saves of the batch when the outermost one ends. The text the key holds already is not written again.
void SaveSetting(const QString& section, const QString& key, const QString& value);
// True when the key is stored.
bool hasSetting(const QString& section, const QString& key);

// The saves of the calling thread made while it lives are written to disk with one write of the file when it (the
// outermost one, when batches nest) ends.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// Called after every write of the file, on the thread that wrote it; returns the one it replaces. For tests.
using WriteWatch = std::function<void()>;
WriteWatch watchWrites(WriteWatch watch);

}  // namespace settingsstore
