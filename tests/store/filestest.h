#pragma once
// Support of the application file tests: recording fakes of the file dialog, the main window and the build,
// access to the private file operations, and a fixture with a program folder of its own (a copy of data/).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include "drawing/moduledraw_store.h"
#include "ports/buildport.h"
#include "ports/filedialogport.h"
#include "ports/mainwindowport.h"
#include "simulator/modulesimula_pseudo.h"
#include "store/storetest.h"

// Answers from a queue of paths ("" when empty: cancelled) and records every call as "title|name|folder|filter".
class FakeFileDialog : public FileDialogPort {
public:
    QStringList calls;
    QStringList answers;
    QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter,
                         const QString& title) override {
        calls << QStringLiteral("%1|%2|%3|%4").arg(title, fileName, folder, filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

class FakeMainWindow : public MainWindowPort {
public:
    QString appName;
    QString dirName;
    QStringList calls;
    QString GetAppname() override { return appName; }
    QString GetDirname() override { return dirName; }
    QString GetLibDir() override { return Modulegral::programFolder() + QStringLiteral("/Kvl/"); }
    void RetardoCore(int ms) override { calls << QStringLiteral("RetardoCore(%1)").arg(ms); }
    void Identview(int identity, int count) override {
        calls << QStringLiteral("Identview(%1,%2)").arg(identity).arg(count);
    }
};

class FakeBuild : public BuildPort {
public:
    QStringList calls;
    void Verificacompilar(const QString& word) override { calls << word; }
    QString Controlcompila(const QString& word, int flag) override {
        calls << QStringLiteral("Controlcompila(%1,%2)").arg(word).arg(flag);
        return {};
    }
};

// Reaches the private file operations.
class FilesProbe {
public:
    explicit FilesProbe(Classcore& c) : c(c) {}
    const Classcore::LibraryTexts& lib() { return c.m_lib; }
    void setLib(const Classcore::LibraryTexts& t) { c.m_lib = t; }
    void Incluyesistema(QString& text) { c.Incluyesistema(text); }
    void Leesistema(const QString& library) { c.Leesistema(library); }
    QStringList Quitagrupos(const QString& list) { return c.Quitagrupos(list); }
    bool Fusionagrupo(const QString& g, const QString& cont, const QString& lib, const QString& cap) {
        return c.Fusionagrupo(g, cont, lib, cap);
    }
    QString Fusionaregistro(const QString& line, QString& body) { return c.Fusionaregistro(line, body); }
    void Actualizaversion() { c.Actualizaversion(); }
    void setVersion(const QString& v) { c.m_version = v; }
    QString Admindocumento(const QString& m, const QString& id, const QString& t) { return c.Admindocumento(m, id, t); }
    int identity() const { return c.m_identity; }
    // The application text the load's mending makes of text, and its notes: after the walk that finds whether there
    // is anything to mend (walk), or by the mending alone.
    std::pair<QString, QStringList> mended(const QString& text, bool walk) {
        c.m_corefile = text;
        c.m_loadRepairs.clear();
        if (walk) c.mendText(1);
        else c.mendLines(1);
        c.m_walkedText.clear();
        c.m_walkedLinks.clear();
        return {c.m_corefile, std::exchange(c.m_loadRepairs, {})};
    }

private:
    Classcore& c;
};

// A file's bytes as text (Windows-1252), for comparisons with readable failure output.
inline QString fileText(const QString& path) { return ansi::decode(testenv::readBytes(path)); }

// Store tests with a program folder of their own holding a copy of the shipped data files, the application
// object installed as the program's one, and recording fakes of the file dialog, main window and build.
class FilesTest : public StoreTest {
protected:
    FilesTest() : programFolders(work.path(), program.path()), files(core) {
        const QString data = testenv::dataDir();
        QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = program.path() + from.mid(data.size());
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        Moduledraw::Iniciadibujos();
        Moduledraw::setCurrentDrawing(QString());
        Modulesimula::Fijapseudocodigo(QString());
    }

    QString programPath(const QString& relative) const { return program.path() + QLatin1Char('/') + relative; }
    QString workPath(const QString& relative) const { return work.path() + QLatin1Char('/') + relative; }
    QString fixturePath(const QString& name) const { return testenv::fixture(QStringLiteral("files/") + name); }
    // Copies a fixture into the program's library folder.
    void installLibrary(const QString& fixture, const QString& name) {
        QFile::copy(fixturePath(fixture), programPath(QStringLiteral("Kvl/") + name));
    }

    QTemporaryDir program;
    Modulegral::FolderOverride programFolders;
    PortGuard<Classcore> coreGuard{&core};
    FakeFileDialog fileDialogFake;
    PortGuard<FileDialogPort> fileDialogGuard{&fileDialogFake};
    FakeMainWindow mainWindowFake;
    PortGuard<MainWindowPort> mainWindowGuard{&mainWindowFake};
    FakeBuild buildFake;
    PortGuard<BuildPort> buildGuard{&buildFake};
    FilesProbe files;
};
