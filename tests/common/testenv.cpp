#include "common/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
