/*
 * Feeds one set of timed input changes to the task simulator and to the firmware built from the
 * same open application, and checks that both give the same list of changes. An application must
 * be opened first, since both runs read its tasks, thresholds and pass length from the shared
 * core. Each run collects one vector per pass, in a fixed order of states, outputs, LED and
 * watched variables, and note() keeps it only when it differs from the last. expectAlike() then
 * compares the two lists entry by entry, so a change to that order in one run must be made in the
 * other too.
 */
#include "simulator/crosscheckrun.h"

#include <QRegularExpression>

#include <cmath>

#include "editcontrol/moduleedita.h"
#include "simulator/hc08cpu.h"
#include "simulator/hc08image.h"
#include "simulator/tasksimulator.h"
#include "store/taskstates.h"

namespace crosscheck {

namespace {

using namespace firmware;
constexpr int kInputs = 8;

// The input levels at a time of the model: the last change of each at or before it.
std::array<int, kInputs> inputsAt(double seconds, const std::vector<InputChange>& changes) {
    std::array<int, kInputs> level{};
    // Later entries overwrite earlier ones, so the changes must be listed in order of time. The
    // 1e-9 absorbs rounding in pass * pass(): at 50 passes a second, a change at 0.2 s counts from
    // pass 10 on. Inputs without a change yet stay at 0.
    for (const InputChange& c : changes)
        if (c.seconds <= seconds + 1e-9 && c.input >= 0 && c.input < kInputs)
            level[static_cast<size_t>(c.input)] = c.on ? c.level : 0;
    return level;
}

// Notes the values after a pass when they differ from the last ones noted.
void note(std::vector<Change>& changes, double seconds, std::vector<int> values) {
    // The first pass is noted whatever its values, and the time kept is that of the first pass
    // that showed them.
    if (changes.empty() || changes.back().values != values) changes.push_back({seconds, std::move(values)});
}

// A task's own special variable (its passes in its state and its locals, "SYS002" to "SYS005"): its number from 0
// to 3 and its task, the first one or the one named after it ("SYS003TSK002"); -1 for any other reference.
int taskVariable(const QString& reference, int& task) {
    const int n = reference.mid(3, 3).toInt();
    if (!reference.startsWith(QLatin1String("SYS")) || n < 2 || n > 5) return -1;
    // "SYS003TSK002" gives task 2 and answers 1; plain "SYS003" gives task 0 and answers 1.
    task = reference.mid(6, 3) == QLatin1String("TSK") ? reference.mid(9, 3).toInt() : 0;
    return n - 2;
}

// Where the firmware keeps an application variable: the library's name of its class and its position.
int variableAddress(const QString& map, const QString& reference) {
    const QString kind = reference.left(3);
    const int n = reference.mid(3, 3).toInt();
    if (reference == QLatin1String("SYS000")) return mapAddress(map, QStringLiteral("_m_acua"));
    if (reference == QLatin1String("SYS001")) return mapAddress(map, QStringLiteral("_m_acub"));
    int task = 0;
    const int own = taskVariable(reference, task);
    if (own >= 0) {
        // Indexed by taskVariable()'s answer, so the order must match that of the prefixes in
        // simulate().
        static const char* const buffers[] = {"_m_bufpasadas", "_m_bufloca", "_m_buflocb", "_m_buflocc"};
        const int base = mapAddress(map, QLatin1String(buffers[own]));
        // The buffers hold one two-byte word per task: "SYS003TSK002" lies 4 bytes after
        // _m_bufloca. A missing symbol stays -1, because adding the offset would turn it into a
        // plausible address.
        return base < 0 ? -1 : base + 2 * task;
    }
    if (kind == QLatin1String("OUT")) return kOutputs + 2 * n;
    // The class in lower case completes the symbol: "MON002" is looked up as _m_bufmon and lies 4
    // bytes after it.
    const int base = mapAddress(map, QStringLiteral("_m_buf") + kind.toLower());
    return base < 0 ? -1 : base + 2 * n;
}

}  // namespace

QString describe(const std::vector<Change>& changes) {
    QString text;
    for (const Change& c : changes) {
        text += QString::number(c.seconds, 'f', 2) + QLatin1Char(':');
        for (int v : c.values) text += QLatin1Char(' ') + QString::number(v);
        text += QLatin1Char('\n');
    }
    return text;
}

void CrossCheckTest::SetUp() {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
}

void CrossCheckTest::openFile(const QString& path) {
    ASSERT_EQ(core.Leerarchivo(path), -1) << path.toStdString();
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
}

void CrossCheckTest::openTasks(const QStringList& taskLines) {
    openFile(testenv::fixture(QStringLiteral("simulator/cruce.Kvr")));
    QString t = text();
    const QString open = QStringLiteral("\r\n<TSK>Tareas");
    const QString close = QStringLiteral("\r\n</TSK>");
    const qsizetype from = t.indexOf(open);
    const qsizetype to = t.indexOf(close, from);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    // Only the lines between the two marks are replaced. The closing mark brings its own line
    // break, so the new text needs one before its first line and none after its last.
    t.replace(from + open.size(), to - from - open.size(),
              QStringLiteral("\r\n") + taskLines.join(QStringLiteral("\r\n")));
    core.setCoreText(t);
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
}

double CrossCheckTest::pass() {
    const double hertz = core.Regpropval(QStringLiteral(":SHD000"), QStringLiteral("1")).toDouble();
    // 50 hertz gives 0.02 s. Zero, a negative value or text that is not a number falls back to one
    // second, which also avoids a division by zero.
    return hertz > 0 ? 1 / hertz : 1;
}

void CrossCheckTest::replaceText(const QString& from, const QString& to) {
    QString t = text();
    ASSERT_TRUE(t.contains(from)) << from.toStdString();
    // Every occurrence of the text is replaced, not just the first.
    core.setCoreText(t.replace(from, to));
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
}

std::vector<Change> CrossCheckTest::simulate(double seconds, const std::vector<InputChange>& inputs,
                                             const QStringList& variables) {
    TaskSimulator sim;
    // The input source captures this counter by reference, so the loops below must advance this
    // very variable for the inputs to follow the time of the model. It hides the method of the
    // same name, hence this->pass().
    int pass = 0;
    sim.setInputSource([&] {
        const std::array<int, kInputs> level = inputsAt(pass * this->pass(), inputs);
        QStringList items;
        for (int i = 0; i < kInputs; ++i)
            items << QStringLiteral("IN0%1=:INP00%1=%2").arg(i).arg(level[static_cast<size_t>(i)]);
        return items.join(QLatin1Char('|'));
    });
    const auto start = [&] {
        sim.Creaentorno(core);
        sim.setProgram(sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n")));
    };
    if (earlierSimulation > 0) {
        start();
        const int earlier = static_cast<int>(std::lround(earlierSimulation / this->pass()));
        for (pass = 1; pass <= earlier; ++pass) sim.runPass();
    }
    // Started again on the same simulator after any earlier run; the pass count and the input
    // times then begin anew.
    start();
    simulatorLeftOut = sim.leftOut();
    const int tasks = core.Tasklistcount();
    QStringList names;
    for (const QString& v : variables) {
        int task = 0;
        const int own = taskVariable(v, task);
        static const char* const prefixes[] = {"SC", "LA", "LB", "LC"};
        // "SYS003TSK002" becomes "LA02", local A of task 2; other references get their name from
        // the simulator.
        names << (own >= 0 ? QLatin1String(prefixes[own]) + QStringLiteral("%1").arg(task, 2, 10, QLatin1Char('0'))
                           : sim.Resuelvenombre(v + QStringLiteral(".x")));
    }

    // Times are computed from pass(), so a simulator running at another frequency would make every
    // noted time wrong.
    EXPECT_EQ(sim.passFrequency(), std::lround(1 / this->pass()));
    std::vector<Change> changes;
    // Rounded rather than cut off: 0.3 s at 10 passes a second divides to just under 3 and would
    // lose a pass.
    const int passes = static_cast<int>(std::lround(seconds / this->pass()));
    for (pass = 1; pass <= passes; ++pass) {
        sim.runPass();  // with the inputs of its time
        std::vector<int> values;
        for (int t = 0; t < tasks; ++t)
            values.push_back(sim.Leevariable(QStringLiteral("ST%1").arg(t, 2, 10, QLatin1Char('0'))));
        // Masked to 16 bits to compare with the words read from the firmware's memory: -1 becomes
        // 65535. The states above are left unmasked, since -1 marks the start there.
        for (int o = 0; o < 8; ++o) values.push_back(sim.Leevariable(QStringLiteral("QT0%1").arg(o)) & 0xFFFF);
        values.push_back(sim.Leevariable(QStringLiteral("LDSP")) & 0xFFFF);
        for (const QString& n : names) values.push_back(sim.Leevariable(n) & 0xFFFF);
        note(changes, pass * this->pass(), std::move(values));
    }
    return changes;
}

std::vector<Change> CrossCheckTest::runFirmware(double seconds, const std::vector<InputChange>& inputs,
                                                const QStringList& variables) {
    std::vector<Change> changes;
    // The image of this build only (a test may build more than one application).
    loads.images.clear();
    const QString result = build();
    const qsizetype error = result.indexOf(QStringLiteral("ERROR"));
    EXPECT_LT(error, 0) << result.mid(error).left(2000).toStdString();
    EXPECT_EQ(loads.images.size(), 1);
    // Without a usable image there is nothing to run; the empty list goes back with the failures
    // already recorded.
    if (error >= 0 || loads.images.isEmpty()) return changes;

    const QString map = binText(QStringLiteral("xx.map"));
    std::vector<int> addresses;
    for (const QString& v : variables) {
        // A variable without an address keeps its place as -1 and is read as 0 below, so the
        // values after it do not shift.
        addresses.push_back(variableAddress(map, v));
        EXPECT_GE(addresses.back(), 0) << "no address for " << v.toStdString();
    }
    // The firmware numbers the states of a task in their order; its byte 0 is the start.
    const int tasks = core.Tasklistcount();
    std::vector<QStringList> numbered;
    for (int t = 0; t < tasks; ++t) numbered.push_back(taskstates::stateTable(core, t));

    // The thresholds of the simulated inputs, with which the CPU simulator sets the input flags.
    std::array<double, kInputs> threshold{};
    for (int i = 0; i < kInputs; ++i)
        threshold[static_cast<size_t>(i)] =
            core.Regpropval(QStringLiteral(":SIP00%1").arg(i), QStringLiteral("2")).toDouble();

    Hc08Cpu cpu;
    EXPECT_TRUE(hc08::loadImage(cpu.memory(), loads.images.first()).ok());
    // Reset comes after loading because the CPU takes its start address from the reset vector in
    // the image.
    cpu.reset(0x047F);
    const int passes = static_cast<int>(std::lround(seconds / this->pass()));
    for (int pass = 1; pass <= passes; ++pass) {
        const std::array<int, kInputs> level = inputsAt(pass * this->pass(), inputs);
        // The inputs are written before the run, so the pass about to be executed reads the levels
        // of its own time. 1023 goes in as "03FF", high byte first; a level equal to the threshold
        // leaves the flag at 00.
        for (int i = 0; i < kInputs; ++i) {
            const int v = level[static_cast<size_t>(i)];
            cpu.memory().writeHex(QString::asprintf("%04X", v), kValues + 2 * i);
            cpu.memory().writeHex(v > threshold[static_cast<size_t>(i)] ? QStringLiteral("FF") : QStringLiteral("00"),
                                  kFlags + i);
        }
        // Each run continues from the end of the previous pass to the next one; the first also
        // covers the firmware's start-up. The limit ends a run that never gets there.
        const Hc08RunResult r = cpu.run(kPassEnd, 200000);
        EXPECT_EQ(r.reason, Hc08StopReason::StopAddress) << "pass " << pass;
        // The memory would not show a finished pass, so only the passes noted so far are returned.
        if (r.reason != Hc08StopReason::StopAddress) break;
        std::vector<int> values;
        for (int t = 0; t < tasks; ++t) {
            const int byte = cpu.memory().read(static_cast<uint16_t>(kStates + t));
            const QStringList& table = numbered[static_cast<size_t>(t)];
            // Byte 1 is the first row of the table, so byte 2 reads row 1, whose application state
            // number is the three characters from position 4. Byte 0, or one beyond the table,
            // gives -1.
            values.push_back(byte == 0 || byte > table.size() ? -1 : table.at(byte - 1).mid(4, 3).toInt());
        }
        for (int o = 0; o < 8; ++o) values.push_back(cpu.memory().readWord(static_cast<uint16_t>(kOutputs + 2 * o)));
        values.push_back(cpu.memory().readWord(kLed));
        for (int a : addresses) values.push_back(a < 0 ? 0 : cpu.memory().readWord(static_cast<uint16_t>(a)));
        note(changes, pass * this->pass(), std::move(values));
    }
    return changes;
}

std::vector<Change> CrossCheckTest::expectAlike(double seconds, const std::vector<InputChange>& inputs,
                                                const QStringList& variables) {
    const std::vector<Change> simulated = simulate(seconds, inputs, variables);
    const std::vector<Change> firmware = runFirmware(seconds, inputs, variables);
    const std::string both = "simulator (states, outputs, led, " + variables.join(QLatin1Char(' ')).toStdString() +
                             "):\n" + describe(simulated).toStdString() + "firmware:\n" +
                             describe(firmware).toStdString();
    EXPECT_EQ(simulated.size(), firmware.size()) << both;
    // Lists of different length cannot be compared by index without running past the shorter one;
    // the message above already shows both.
    if (simulated.size() != firmware.size()) return simulated;
    for (size_t i = 0; i < simulated.size(); ++i) {
        EXPECT_EQ(simulated[i].values, firmware[i].values) << "change " << i << "\n" << both;
        // Both times are a pass number times the same pass length, so this tolerance accepts only
        // the same pass.
        EXPECT_NEAR(simulated[i].seconds, firmware[i].seconds, 1e-9) << "change " << i << "\n" << both;
    }
    return simulated;
}

}  // namespace crosscheck
