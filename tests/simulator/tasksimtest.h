#pragma once
// Support of the task simulator tests: a fixture with the test's application object installed, a recording
// editor and a recording simulation timer, and the module's state started afresh.
#include <QString>
#include <QStringList>

#include "common/fakes.h"
#include "platform/basictext.h"
#include "ports/simtimerport.h"
#include "shell/tools.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/tasksimlines.h"
#include "simulator/tasksimulator.h"
#include "store/storetest.h"

// Readable failure messages for lists of texts.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) PrintTo(s, os), *os << ' ';
    *os << '}';
}

namespace tasksimtest {

class FakeTimer : public SimulationTimerPort {
public:
    QStringList calls;
    bool running = false;
    void setSimulationTimer(int intervalMs, bool enabled) override {
        calls << QStringLiteral("%1|%2").arg(intervalMs).arg(enabled ? QStringLiteral("on") : QStringLiteral("off"));
        running = enabled;
    }
};

// The module's state starts afresh; the test's application object, editor and timer are installed.
class TaskSimTest : public StoreTest {
protected:
    TaskSimTest() {
        Modulesimula::resetState();
        tools::resetState();
    }
    ~TaskSimTest() override {
        Modulesimula::resetState();
        tools::resetState();
    }

    PortGuard<Classcore> coreGuard{&core};
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    FakeTimer timerFake;
    PortGuard<SimulationTimerPort> timerGuard{&timerFake};
};

}  // namespace tasksimtest
