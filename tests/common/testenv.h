#pragma once
// Paths the test programs share: the temporary home of this run, the fixtures and the program folder.
#include <QString>

namespace testenv {
void setHome(const QString& path);
QString home();                        // temporary HOME of this test run
QString fixture(const QString& name);  // path of a file under tests/fixtures
QString dataDir();                     // the source folder data/
QString programDir();                  // the built program folder (executable and copied data)
QByteArray readBytes(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);
}  // namespace testenv
