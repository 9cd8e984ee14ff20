#pragma once
// Paths the test programs share: the temporary home of this run, the fixtures and the program folder.
#include <QMap>
#include <QString>

#include <functional>
#include <initializer_list>

namespace testenv {
void setHome(const QString& path);
QString home();                        // temporary HOME of this test run
QString fixture(const QString& name);  // path of a file under tests/fixtures
QString dataDir();                     // the source folder data/
QString programDir();                  // the built program folder (executable and copied data)
QByteArray readBytes(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);
// The program's waits, for the tests (platform/wait.h names a namespace that gtest's <sys/wait.h> takes):
// whether window events are served inside a wait, whether a command is held until the waits have returned, and
// serving window events as the program's top-level loop does until the held command has run.
bool insideWait();
bool commandHeld();
void serveHeld();
// Runs body as a wait that only the user ends (a message read) would.
void asUserWait(const std::function<void()>& body);

// The path of the program's settings file.
QString settingsFile();
// The keys and texts of the settings group "Options" as the file on disk holds them (read from a copy of the file,
// which no QSettings of this program has open, so that what waits in the program to be written is not there).
QMap<QString, QString> settingsOnDisk();
// Counts the writes of the settings file while it lives.
class SettingsWrites {
public:
    SettingsWrites();
    ~SettingsWrites();
    SettingsWrites(const SettingsWrites&) = delete;
    SettingsWrites& operator=(const SettingsWrites&) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
    std::function<void()> m_previous;
};

// An application text from its lines: every line preceded by CR LF.
inline QString lines(std::initializer_list<const char*> list) {
    QString t;
    for (const char* l : list) t += QStringLiteral("\r\n") + QString::fromUtf8(l);
    return t;
}
inline QString lines(std::initializer_list<QString> list) {
    QString t;
    for (const QString& l : list) t += QStringLiteral("\r\n") + l;
    return t;
}
}  // namespace testenv
