#include "common/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/settingsstore.h"
#include "platform/wait.h"

namespace testenv {
namespace {
QString g_home;
}

void setHome(const QString& path) { g_home = path; }
QString home() { return g_home; }
QString fixture(const QString& name) { return QStringLiteral(VARNOK_FIXTURES_DIR) + QLatin1Char('/') + name; }
QString dataDir() { return QStringLiteral(VARNOK_DATA_DIR); }
QString programDir() { return QStringLiteral(VARNOK_PROGRAM_DIR); }

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// Where the test main puts the configuration folder. Not asked of a QSettings: one made on the file writes what waits
// in the program to be written.
QString settingsFile() { return g_home + QStringLiteral("/.config/Quorvane/Varnok.conf"); }

QMap<QString, QString> settingsOnDisk() {
    QTemporaryDir copyDir;
    const QString copy = copyDir.path() + QStringLiteral("/Varnok.conf");
    QMap<QString, QString> values;
    if (!QFile::copy(settingsFile(), copy)) return values;
    QSettings file(copy, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Options"));
    for (const QString& key : file.childKeys()) values.insert(key, file.value(key).toString());
    return values;
}

SettingsWrites::SettingsWrites() : m_previous(settingsstore::watchWrites([this] { ++m_count; })) {}
SettingsWrites::~SettingsWrites() { settingsstore::watchWrites(m_previous); }

bool insideWait() { return wait::nested(); }

bool commandHeld() { return wait::holding(); }

void serveHeld() {
    // A held command has its timer pending: each pass waits for an event.
    for (int pass = 0; pass < 1000 && wait::holding(); ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void asUserWait(const std::function<void()>& body) {
    const wait::EndedBy reading([] {});
    body();
}

}  // namespace testenv
