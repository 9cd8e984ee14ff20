// Test entry point: every test program runs headless (or on the X server of tests/xvfbtest.sh), with HOME, the XDG
// folders and the settings store in a temporary folder that is removed at exit, with a fixed C locale, and with the
// logic ports the program installs at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "common/testenv.h"
#include "shell/logicports.h"

int main(int argc, char** argv) {
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varnok-test-XXXXXX"));
    if (!home->isValid()) return 2;
    const QByteArray root = home->path().toLocal8Bit();
    const QByteArray config = root + "/.config";
    const QByteArray data = root + "/.local/share";
    const QByteArray cache = root + "/.cache";
    QDir().mkpath(QString::fromLocal8Bit(config));
    QDir().mkpath(QString::fromLocal8Bit(data));
    QDir().mkpath(QString::fromLocal8Bit(cache));
    QDir().mkpath(QString::fromLocal8Bit(root + "/Documents"));
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", config.constData(), 1);
    setenv("XDG_DATA_HOME", data.constData(), 1);
    setenv("XDG_CACHE_HOME", cache.constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (root + "/Documents").constData(), 1);
    // Headless, unless the program runs on an X server of its own (tests/xvfbtest.sh).
    const QByteArray platform = qgetenv("VARNOK_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform.isEmpty() ? "offscreen" : platform.constData(), 1);
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");

    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(config));

    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Varnok"));
    testenv::setHome(home->path());
    LogicPorts logicPorts;
    const int rc = RUN_ALL_TESTS();
    return rc;
}
