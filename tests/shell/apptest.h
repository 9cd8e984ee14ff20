#pragma once
// A whole program under test: a temporary documents folder, the built program folder with its template and
// library, a fresh application object, the main window with its ports, and recording fakes of the dialog, the
// file dialogs, the editor, the build, the simulators and the desktop.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/fakes.h"
#include "platform/ansicodec.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "shelltest.h"
#include "store/classcore.h"

// A temporary documents folder, whose work folder the program uses, the built program folder with its template,
// library and examples, and a store of its own installed as the program's.
struct ProgramFolders {
    QTemporaryDir root;
    const QString docs = root.path() + QStringLiteral("/docs");
    const QString work = docs + QStringLiteral("/Quorvane/Varnok");
    Modulegral::DocumentsOverride docsGuard{docs};
    Modulegral::FolderOverride programGuard{QString(), testenv::programDir()};
    Classcore store;
    PortGuard<Classcore> storeGuard{&store};
};

class AppTest : public ::testing::Test, public ProgramFolders {
protected:
    void SetUp() override { shelltest::clearSettings(); }
    void TearDown() override {
        shelltest::clearSettings();
        // It would run in the next test's program.
        EXPECT_FALSE(testenv::commandHeld()) << "a command held for a wait was left unrun";
    }

    // The load event, as the program starts.
    bool start() { return w.Formload(); }
    // A file of the work folder as text.
    static QString text(const QString& path) { return ansi::readFile(path).text; }
    QString errorLog() const { return text(work + QStringLiteral("/Bin/AppErr.log")); }
    QStringList questions() const {
        QStringList r;
        for (const QString& c : dialogs.calls)
            if (c.startsWith(QLatin1String("CFM|"))) r << c;
        return r;
    }
    // The default template copied as an application of the work folder.
    QString sampleApplication(const QString& name) {
        const QString path = work + QStringLiteral("/Kvr/") + name;
        QDir().mkpath(work + QStringLiteral("/Kvr"));
        QFile::copy(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"), path);
        return path;
    }

    Mformpal w;
    MformpalPorts ports{w};
    FakeDialogs dialogs;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    shelltest::FakeFileDialogs files;
    PortGuard<FileDialogPort> filesGuard{&files};
    FakeEditor editor;
    PortGuard<EditorPort> editorGuard{&editor};
    shelltest::FakeBuild build;
    PortGuard<BuildPort> buildGuard{&build};
    shelltest::FakeSimulator simulator;
    PortGuard<SimulatorPort> simulatorGuard{&simulator};
    shelltest::RecordingDesktop desk;
    PortGuard<DesktopPort> deskGuard{&desk};
};
