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
#include "platform/modulegral_folders.h"
#include "ports/buildport.h"
#include "ports/desktopport.h"
#include "ports/filedialogport.h"
#include "ports/port.h"
#include "ports/simulatorport.h"
#include "seriallink/serialline.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace shelltest {

// A serial port that never opens.
class NoLine final : public SerialLine {
public:
    void setPortName(const QString& name) override { m_name = name; }
    QString portName() const override { return m_name; }
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    LineError lastError() const override { return LineError::NotFound; }
    bool setSettings(const QString& settings) override {
        m_settings = settings;
        return true;
    }
    QString settings() const override { return m_settings; }
    qint32 baud() const override { return serialline::baudOf(m_settings); }
    bool setDtr(bool) override { return false; }
    bool setRts(bool) override { return false; }
    bool setBreak(bool) override { return false; }
    bool setNoHandshake() override { return true; }
    qint64 write(const QByteArray&) override { return -1; }
    qint64 bytesToWrite() const override { return 0; }
    qint64 bytesAvailable() override { return 0; }
    QByteArray read(qint64) override { return {}; }
    QByteArray readAll() override { return {}; }
    void moveToThread(QThread*) override {}
    bool waitForInput(int) override { return false; }
    bool waitForOutput(int) override { return true; }

private:
    QString m_name;
    QString m_settings = QStringLiteral("38400,n,8,1");
};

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

// Records the file dialogs as "OPEN|title|file|folder|filter" or "SAVE|..." and answers from a queue (an empty
// queue cancels).
class FakeFileDialogs : public FileDialogPort {
public:
    QStringList calls;
    QStringList answers;
    QString Dialogoabrir(const QString& file, const QString& folder, const QString& filter,
                         const QString& title) override {
        return record(QStringLiteral("OPEN"), file, folder, filter, title);
    }
    QString Dialogoguardar(const QString& file, const QString& folder, const QString& filter,
                           const QString& title) override {
        return record(QStringLiteral("SAVE"), file, folder, filter, title);
    }

private:
    QString record(const QString& kind, const QString& file, const QString& folder, const QString& filter,
                   const QString& title) {
        calls << QStringList{kind, title, file, folder, filter}.join(QLatin1Char('|'));
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Records the build words as "Verificacompilar(word)" and "Controlcompila(word,flag)".
class FakeBuild : public BuildPort {
public:
    QStringList calls;
    void Verificacompilar(const QString& word) override { calls << QStringLiteral("Verificacompilar(%1)").arg(word); }
    QString Controlcompila(const QString& word, int flag) override {
        calls << QStringLiteral("Controlcompila(%1,%2)").arg(word).arg(flag);
        return QString();
    }
};

// Keeps the simulation mode word and records the simulator words.
class FakeSimulator : public SimulatorPort {
public:
    QString mode = QStringLiteral("RUNNING");
    QStringList calls;
    void Fijamodosimula(const QString& word) override {
        mode = word;
        calls << QStringLiteral("Fijamodosimula(%1)").arg(word);
    }
    QString Leemodosimula() override { return mode; }
    QString Controlsimula(const QString& word, const QString&, const QString&) override {
        calls << word;
        return QString();
    }
};

}  // namespace shelltest
