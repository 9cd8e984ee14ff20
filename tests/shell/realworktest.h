#pragma once
// A whole program under test with its own task editor, build and simulator in place of the fakes, and the main
// window's commands: the program as the user drives it.
#include <QCoreApplication>
#include <QFile>

#include "apptest.h"
#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "platform/settingsstore.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "taskeditor/ui/formedit.h"

class RealWorkTest : public AppTest {
protected:
    // What the build, the simulators and the tools keep from one program to the next, forgotten.
    static void resetWork() {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
        Modulesimula::resetState();
        tools::resetState();
    }
    // An emulated controller's pseudo-terminal as the only port; a BREAK would not reach the controller through it.
    static void onlyPort(const QString& path) {
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), path);
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Habilita_Break"), QStringLiteral(" 0"));
    }

    // A toolbar button or menu command, as the user clicks it.
    void command(const char* key) {
        commands::Ejecutacomando(QLatin1String(key));
        QCoreApplication::processEvents();
    }
    // A shipped example, as the work folder holds it.
    QString example(const char* name) const {
        return work + QStringLiteral("/Kvr/Examples/") + QLatin1String(name) + QStringLiteral(".Kvr");
    }
    // The example copied as an application of the work folder and opened as the user opens it ("Abrir"), so that it
    // has a name and a file; answers its file.
    QString openWorkCopy(const char* name) {
        const QString file = work + QStringLiteral("/Kvr/") + QLatin1String(name) + QStringLiteral(".Kvr");
        EXPECT_TRUE(QFile::copy(example(name), file));
        files.answers << file;
        commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
        return file;
    }

    Formedit* form = [this] {
        auto* f = new Formedit;
        w.setTaskEditor(f);  // the main window owns it
        return f;
    }();
    PortGuard<EditorPort> formGuard{form};
    PortGuard<BuildPort> realBuild{&Modulecompila::port()};
    PortGuard<SimulatorPort> realSimulator{&Modulesimula::port()};
    MformpalCommands commands{w};
};
