#pragma once
// Helpers of the shell tests: a temporary documents and program folder, the settings group emptied, and
// recording fakes of the desktop and the file dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

#include "common/testenv.h"
#include "platform/desktopport.h"
#include "platform/port.h"
#include "shell/modulegral_folders.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace shelltest {

// Empties the settings group of the main window.
inline void clearSettings() {
    QSettings store(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"));
    store.remove(QStringLiteral("Options"));
    store.sync();
}

// Writes a file, creating its folder.
inline void put(const QString& path, const QByteArray& bytes = QByteArrayLiteral("content")) {
    ASSERT_TRUE(testenv::writeBytes(path, bytes)) << path.toStdString();
}

// A temporary documents folder and program folder; the work folder follows the documents folder.
class Folders {
public:
    Folders()
        : docs(m_root.path() + QStringLiteral("/docs")),
          program(m_root.path() + QStringLiteral("/prog")),
          work(docs + QStringLiteral("/Quorvane/Varnok")),
          m_docsGuard(docs),
          m_programGuard(QString(), program) {
        QDir().mkpath(docs);
        QDir().mkpath(program);
    }
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;

public:
    const QString docs;
    const QString program;
    const QString work;

private:
    Modulegral::DocumentsOverride m_docsGuard;
    Modulegral::FolderOverride m_programGuard;
};

// Records messages and opened documents instead of showing them.
class RecordingDesktop : public DesktopPort {
public:
    QStringList boxes;
    QStringList opened;
    void MsgBox(const QString& text) override { boxes << text; }
    int ReleaseCapture() override { return 1; }
    bool openDocument(const QString& target) override {
        opened << target;
        return true;
    }
};

}  // namespace shelltest
