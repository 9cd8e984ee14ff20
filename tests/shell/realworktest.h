#pragma once
// A whole program under test with its own task editor, build and simulator in place of the fakes, and the main
// window's commands: the program as the user drives it.
#include "apptest.h"
#include "compiler/modulecompila.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "taskeditor/ui/formedit.h"

class RealWorkTest : public AppTest {
protected:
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
