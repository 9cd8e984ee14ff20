// The firmware built from the fixture application runs: in our CPU simulator and, as an independent check, in
// ucsim's shc08, pass by pass with the same inputs written into the input buffers. The task state bytes move as
// their transitions fire and the output words follow, and both simulators agree on every pass.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>

#include "buildtest.h"
#include "simulator/crosscheck.h"
#include "simulator/hc08cpu.h"
#include "simulator/hc08image.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"

namespace {

using namespace crosscheck::firmware;
constexpr int kPasses = 80;

// What the firmware shows after a pass: the two task state bytes and the first three output words.
struct PassState {
    int task0 = -1;
    int task1 = -1;
    QString outputs;  // three words as hex
    bool operator==(const PassState& o) const { return task0 == o.task0 && task1 == o.task1 && outputs == o.outputs; }
};

// Input writes before a pass (from 1): input 0 is Arranque, input 1 is Nivel.
const std::map<int, std::pair<int, bool>> kInputs{
    {15, {0, true}},
    {18, {0, false}},
    {60, {1, true}},
    {64, {1, false}},
};

// The bytes that set an input: the value word and the flag.
QString valueHex(bool on) { return on ? QStringLiteral("03FF") : QStringLiteral("0000"); }
QString flagHex(bool on) { return on ? QStringLiteral("FF") : QStringLiteral("00"); }

std::vector<PassState> runOurs(const QString& image) {
    Hc08Cpu cpu;
    EXPECT_TRUE(hc08::loadImage(cpu.memory(), image).ok());
    cpu.reset(0x047F);
    std::vector<PassState> passes;
    for (int pass = 1; pass <= kPasses; ++pass) {
        const auto input = kInputs.find(pass);
        if (input != kInputs.end()) {
            cpu.memory().writeHex(valueHex(input->second.second), kValues + 2 * input->second.first);
            cpu.memory().writeHex(flagHex(input->second.second), kFlags + input->second.first);
        }
        const Hc08RunResult r = cpu.run(kPassEnd, 100000);
        EXPECT_EQ(r.reason, Hc08StopReason::StopAddress) << "pass " << pass;
        passes.push_back(
            {cpu.memory().read(kStates), cpu.memory().read(kStates + 1), cpu.memory().readHex(kOutputs, 6)});
    }
    return passes;
}

// ucsim's HC08 simulator driven pass by pass: its "run" goes on in the background while it reads further commands,
// so each pass's commands wait for what the pass prints. The waits end with the output, never on the clock.
class Shc08 {
public:
    explicit Shc08(const QString& ihx) {
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        m_p.start(QStringLiteral("shc08"), {QStringLiteral("-t"), QStringLiteral("HCS08"), ihx});
        m_ok = m_p.waitForStarted(60000);
    }
    ~Shc08() {
        m_p.write("quit\n");
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(60000)) m_p.kill();
    }
    // Sends commands and answers the output up to the end of the first match of the pattern ("" on failure).
    QString command(const QString& text, const QString& pattern) {
        if (!m_ok) return QString();
        m_p.write(text.toLatin1());
        const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
        for (;;) {
            const QRegularExpressionMatch m = re.match(m_buffer);
            if (m.hasMatch()) {
                const QString out = m_buffer.left(m.capturedEnd());
                m_buffer.remove(0, m.capturedEnd());
                return out;
            }
            if (!m_p.waitForReadyRead(120000)) {
                m_ok = false;
                return QString();
            }
            m_buffer += QString::fromLatin1(m_p.readAll());
        }
    }
    bool ok() const { return m_ok; }

private:
    QProcess m_p;
    QString m_buffer;
    bool m_ok = false;
};

// The same passes in shc08 -t HCS08 from Intel hex; "" and the passes, or the reason it could not run.
std::pair<QString, std::vector<PassState>> runShc08(const QString& ihx) {
    Shc08 sim(ihx);
    sim.command(QStringLiteral("set error stack off\nbreak 0x%1\n").arg(kPassEnd, 0, 16),
                QStringLiteral("break 0x[0-9a-f]+\n"));
    // One dump from the state bytes to the third output word: lines of an address and 16 bytes.
    static const QRegularExpression line(QStringLiteral("^0x0([0-9a-f]{3})\\s+((?:[0-9a-f]{2} )+)"),
                                         QRegularExpression::MultilineOption);
    std::vector<PassState> passes;
    for (int pass = 1; pass <= kPasses && sim.ok(); ++pass) {
        QString commands;
        const auto input = kInputs.find(pass);
        if (input != kInputs.end()) {
            const QString v = valueHex(input->second.second);
            commands += QStringLiteral("set mem rom 0x%1 0x%2 0x%3\n")
                            .arg(kValues + 2 * input->second.first, 4, 16, QLatin1Char('0'))
                            .arg(v.left(2), v.mid(2));
            commands += QStringLiteral("set mem rom 0x%1 0x%2\n")
                            .arg(kFlags + input->second.first, 4, 16, QLatin1Char('0'))
                            .arg(flagHex(input->second.second));
        }
        commands += QStringLiteral("run\ndump rom 0x%1 0x%2\n")
                        .arg(kStates, 4, 16, QLatin1Char('0'))
                        .arg(kOutputs + 5, 4, 16, QLatin1Char('0'));
        const QString out = sim.command(commands, QStringLiteral("^0x0130\\s+(?:[0-9a-f]{2} )+.*\\n"));
        QByteArray memory(0x40, char(0));
        auto it = line.globalMatch(out.mid(out.lastIndexOf(QStringLiteral("Stop at"))));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int at = m.captured(1).toInt(nullptr, 16) - kStates;
            const QStringList bytes = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < bytes.size() && at + i >= 0 && at + i < memory.size(); ++i)
                memory[at + i] = char(bytes.at(i).toInt(nullptr, 16));
        }
        if (out.isEmpty()) break;
        passes.push_back({static_cast<unsigned char>(memory.at(0)), static_cast<unsigned char>(memory.at(1)),
                          QString::fromLatin1(memory.mid(kOutputs - kStates, 6).toHex().toUpper())});
    }
    if (passes.size() != static_cast<size_t>(kPasses))
        return {QStringLiteral("shc08 answered %1 passes").arg(passes.size()), {}};
    return {QString(), passes};
}

// The passes at which a value changes, with the new value.
template <class Get>
std::vector<std::pair<int, int>> changes(const std::vector<PassState>& passes, Get get) {
    std::vector<std::pair<int, int>> c;
    int last = -1;
    for (size_t i = 0; i < passes.size(); ++i) {
        const int v = get(passes[i]);
        if (v != last) c.emplace_back(static_cast<int>(i) + 1, v);
        last = v;
    }
    return c;
}

class FirmwareRun : public BuildTest {};

// The CPU simulator paces a run by the firmware's tick: the period of the timer that the shipped library's firmware
// sets up from the application's base frequency, read once the firmware has set it up.
TEST_F(FirmwareRun, TheLibrarysFirmwareTicksAtTheApplicationsBaseFrequency) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    for (const auto& [hz, tick] : {std::pair<int, qint64>{50, 20000}, std::pair<int, qint64>{100, 10000}}) {
        SCOPED_TRACE(hz);
        open(QStringLiteral("Mezcla.Kvr"));
        QString t = core.coreText();
        const QString base = QStringLiteral("<:SHD000>Contexto_Normal|50|");
        ASSERT_EQ(t.count(base), 1);
        t.replace(base, QStringLiteral("<:SHD000>Contexto_Normal|%1|").arg(hz));
        setApplication(t);
        ASSERT_FALSE(build().contains(QStringLiteral("ERROR")));
        ASSERT_EQ(loads.images.size(), 1);
        ASSERT_TRUE(Modulesimula::loadImage(loads.images.takeFirst()).ok());
        Modulesimula::cpuCore().reset(0x047F);
        ASSERT_EQ(Modulesimula::cpuCore().run(kPassEnd, 100000).reason, Hc08StopReason::StopAddress);
        // The application's base frequency goes: what is left is the timer.
        t.replace(QStringLiteral("<:SHD000>"), QStringLiteral("<:SHDXXX>"));
        core.setCoreText(t);
        EXPECT_EQ(Modulesimula::tickPeriodUs(), tick);
    }
    Modulesimula::cpuCore() = Hc08Cpu();
}

TEST_F(FirmwareRun, TheFixtureRunsInOurCpuSimulatorAndInShc08Alike) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    open(QStringLiteral("Mezcla.Kvr"));
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR")));
    ASSERT_EQ(loads.images.size(), 1);
    const std::vector<PassState> ours = runOurs(loads.images.first());
    ASSERT_EQ(ours.size(), static_cast<size_t>(kPasses));

    // Task 0 (MEZCLADORA): the start pseudo-state 0 for 0.2 s (10 passes at 50 Hz), Espera (1); Arranque at pass
    // 15 gives Mezcla (2), whose maneuver turns the motor on from the next pass; 0.4 s (20 passes) later Descarga
    // (3) opens the valve, and 0.3 s after that the task waits again. A transition fires in a pass; the state's
    // time counts from the next.
    using Changes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(changes(ours, [](const PassState& s) { return s.task0; }),
              (Changes{{1, 0}, {11, 1}, {15, 2}, {36, 3}, {52, 1}}));
    EXPECT_EQ(changes(ours, [](const PassState& s) { return s.outputs.left(4).toInt(nullptr, 16); }),
              (Changes{{1, 0}, {16, 1}, {37, 0}}));
    EXPECT_EQ(changes(ours, [](const PassState& s) { return s.outputs.mid(4, 4).toInt(nullptr, 16); }),
              (Changes{{1, 0}, {37, 1}, {53, 0}}));
    // Task 1 (VIGIA): Normal (1); Nivel at pass 60 gives Aviso (2) with the alarm output on; back to Normal once
    // Nivel is off (pass 64) and 0.2 s have passed in Aviso.
    EXPECT_EQ(changes(ours, [](const PassState& s) { return s.task1; }), (Changes{{1, 0}, {11, 1}, {60, 2}, {71, 1}}));
    EXPECT_EQ(changes(ours, [](const PassState& s) { return s.outputs.mid(8, 4).toInt(nullptr, 16); }),
              (Changes{{1, 0}, {61, 1}, {72, 0}}));

    if (QStandardPaths::findExecutable(QStringLiteral("shc08")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("objcopy")).isEmpty())
        GTEST_SKIP() << "shc08 or objcopy is not installed";
    // Intel hex of the same linker output, for ucsim.
    QProcess convert;
    convert.setWorkingDirectory(bin(QString()));
    convert.start(QStringLiteral("objcopy"), {QStringLiteral("-I"), QStringLiteral("srec"), QStringLiteral("-O"),
                                              QStringLiteral("ihex"), QStringLiteral("xx"), QStringLiteral("xx.ihx")});
    ASSERT_TRUE(convert.waitForFinished(300000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const auto [error, theirs] = runShc08(bin(QStringLiteral("xx.ihx")));
    ASSERT_EQ(error, QString());
    for (int i = 0; i < kPasses; ++i) {
        const PassState& a = ours[static_cast<size_t>(i)];
        const PassState& b = theirs[static_cast<size_t>(i)];
        ASSERT_TRUE(a == b) << "pass " << i + 1 << ": ours " << a.task0 << " " << a.task1 << " "
                            << a.outputs.toStdString() << ", shc08 " << b.task0 << " " << b.task1 << " "
                            << b.outputs.toStdString();
    }
}

}  // namespace

namespace {

// The firmware half of the cross-check with the task simulator (tests/simulator/crosscheck.h): the fixture built
// and run pass by pass in our CPU simulator with the same input, its task state bytes read after every pass.
TEST_F(FirmwareRun, TheCrossCheckFixtureGoesThroughTheStatesTheTaskSimulatorGoesThrough) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_EQ(core.Leerarchivo(crosscheck::fixturePath()), -1);
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR")));
    ASSERT_EQ(loads.images.size(), 1);

    Hc08Cpu cpu;
    ASSERT_TRUE(hc08::loadImage(cpu.memory(), loads.images.first()).ok());
    cpu.reset(0x047F);
    // The state each task is in after every pass, as the editor numbers them (-1 the start), kept when it changes.
    std::vector<int> states[2] = {{-1}, {-1}};
    // A state's maneuvers run from the pass after the one that entered it, as in the task simulator.
    int task1Before = -1;
    bool lightWhileFull = true;
    bool on = false;
    for (int pass = 1; pass <= crosscheck::kFirmwarePasses; ++pass) {
        if (crosscheck::inputOn(pass) != on) {
            on = crosscheck::inputOn(pass);
            cpu.memory().writeHex(valueHex(on), kValues);
            cpu.memory().writeHex(flagHex(on), kFlags);
        }
        ASSERT_EQ(cpu.run(kPassEnd, 100000).reason, Hc08StopReason::StopAddress) << "pass " << pass;
        for (int t = 0; t < 2; ++t) {
            const int state = cpu.memory().read(kStates + t) - 1;
            if (state != states[t].back()) states[t].push_back(state);
        }
        const int task1 = cpu.memory().read(kStates + 1) - 1;
        if (task1 == 1 && task1Before == 1) lightWhileFull = lightWhileFull && cpu.memory().readWord(kOutputs) != 0;
        task1Before = task1;
    }
    EXPECT_EQ(states[0], crosscheck::task0States());
    EXPECT_EQ(states[1], crosscheck::task1States());
    EXPECT_TRUE(lightWhileFull);
}

// The application that uses every maneuver family (tests/fixtures/compiler/Familias.Kvr), run for a fixed number
// of passes: input 0 is on for two stretches of 20 passes (the task goes to Marcha and back), input 1, a pin of
// the task, gives three pulses whose rising edges a library routine counts.
constexpr int kFamilyPasses = 120;
bool familyInput(int input, int pass) {
    if (input == 0) return (pass >= 30 && pass < 50) || (pass >= 70 && pass < 90);
    return (pass >= 20 && pass < 25) || (pass >= 40 && pass < 45) || (pass >= 60 && pass < 65);
}

// The firmware's memory after the last pass: the fixed area (state bytes to the outputs) and the variables.
struct FamilyMemory {
    QByteArray fixed;     // 0x0100 to 0x0141
    QByteArray counters;  // m_acua and m_acub, two words each
    QByteArray screen;    // the first four characters of the display
};

TEST_F(FirmwareRun, EveryManeuverFamilyLeavesItsValuesInOurCpuSimulatorAndInShc08) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    open(QStringLiteral("Familias.Kvr"));
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.toStdString();
    ASSERT_EQ(loads.images.size(), 1);
    const QString map = binText(QStringLiteral("xx.map"));
    const int acua = crosscheck::mapAddress(map, QStringLiteral("_m_acua"));
    const int acub = crosscheck::mapAddress(map, QStringLiteral("_m_acub"));
    const int screen = crosscheck::mapAddress(map, QStringLiteral("_m_pantalla"));
    ASSERT_GT(acua, 0);
    ASSERT_GT(acub, 0);
    ASSERT_GT(screen, 0);

    Hc08Cpu cpu;
    ASSERT_TRUE(hc08::loadImage(cpu.memory(), loads.images.first()).ok());
    cpu.reset(0x047F);
    for (int pass = 1; pass <= kFamilyPasses; ++pass) {
        for (int input = 0; input < 2; ++input) {
            cpu.memory().writeHex(valueHex(familyInput(input, pass)), kValues + 2 * input);
            cpu.memory().writeHex(flagHex(familyInput(input, pass)), kFlags + input);
        }
        ASSERT_EQ(cpu.run(kPassEnd, 100000).reason, Hc08StopReason::StopAddress) << "pass " << pass;
    }
    const auto bytes = [&cpu](int from, int count) {
        return QByteArray::fromHex(cpu.memory().readHex(static_cast<uint16_t>(from), count).toLatin1());
    };
    const FamilyMemory ours{bytes(kStates, 0x42), bytes(acua, 2) + bytes(acub, 2), bytes(screen, 4)};
    const auto word = [](const QByteArray& b, int at) {
        return (static_cast<unsigned char>(b.at(at)) << 8) | static_cast<unsigned char>(b.at(at + 1));
    };
    const auto output = [&](int n) { return word(ours.fixed, kOutputs - kStates + 2 * n); };

    EXPECT_EQ(static_cast<int>(ours.fixed.at(0)), 1);  // Calculo
    EXPECT_EQ(output(0), 42);                          // 6 * 7 through the library's multiplication
    EXPECT_EQ(output(1), 22);                          // input 0 is off: the conditional's second value
    EXPECT_EQ(output(2), 12);                          // a loop of four additions of 3 at power-up
    EXPECT_EQ(output(3), 22);                          // ... with an if/else inside: 1 + 10 + 1 + 10
    EXPECT_EQ(output(4), 0);                           // on only in Marcha: the reset line turns it off
    EXPECT_EQ(output(5), 2);                           // one addition on each entry into Marcha
    EXPECT_EQ(output(6), 3);                           // the rising edges of the pin
    // The block adds 2 on every pass in Marcha: from the pass after the one that entered it to the one that leaves.
    EXPECT_EQ(output(7), 2 * 2 * 20);
    EXPECT_EQ(word(ours.fixed, 0x30), 5);  // the display item's value in the status led
    // Passes counted before every pass, and that count limited to 100 by a library routine.
    EXPECT_EQ(word(ours.counters, 2), kFamilyPasses);
    EXPECT_EQ(word(ours.counters, 0), 100);
    EXPECT_EQ(ours.screen, QByteArray("Hola"));

    if (QStandardPaths::findExecutable(QStringLiteral("shc08")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("objcopy")).isEmpty())
        GTEST_SKIP() << "shc08 or objcopy is not installed";
    QProcess convert;
    convert.setWorkingDirectory(bin(QString()));
    convert.start(QStringLiteral("objcopy"), {QStringLiteral("-I"), QStringLiteral("srec"), QStringLiteral("-O"),
                                              QStringLiteral("ihex"), QStringLiteral("xx"), QStringLiteral("xx.ihx")});
    ASSERT_TRUE(convert.waitForFinished(300000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();

    Shc08 sim(bin(QStringLiteral("xx.ihx")));
    sim.command(QStringLiteral("set error stack off\nbreak 0x%1\n").arg(kPassEnd, 0, 16),
                QStringLiteral("break 0x[0-9a-f]+\n"));
    for (int pass = 1; pass <= kFamilyPasses && sim.ok(); ++pass) {
        QString commands;
        for (int input = 0; input < 2; ++input) {
            const QString v = valueHex(familyInput(input, pass));
            commands += QStringLiteral("set mem rom 0x%1 0x%2 0x%3\nset mem rom 0x%4 0x%5\n")
                            .arg(kValues + 2 * input, 4, 16, QLatin1Char('0'))
                            .arg(v.left(2), v.mid(2))
                            .arg(kFlags + input, 4, 16, QLatin1Char('0'))
                            .arg(flagHex(familyInput(input, pass)));
        }
        sim.command(commands + QStringLiteral("run\ndump rom 0x0100 0x0100\n"),
                    QStringLiteral("^0x0100\\s+(?:[0-9a-f]{2} )+.*\\n"));
    }
    ASSERT_TRUE(sim.ok());
    // The bytes of a range as shc08 dumps them: lines of an address and up to 16 bytes.
    const auto theirs = [&sim](int from, int count) {
        // The dump of the reset vector after it marks the end of the range's lines.
        const QString out = sim.command(QStringLiteral("dump rom 0x%1 0x%2\ndump rom 0xfffe 0xffff\n")
                                            .arg(from, 4, 16, QLatin1Char('0'))
                                            .arg(from + count - 1, 4, 16, QLatin1Char('0')),
                                        QStringLiteral("^0xfffe\\s+(?:[0-9a-f]{2} )+.*\\n"));
        QByteArray memory(count, char(0));
        static const QRegularExpression line(QStringLiteral("^0x([0-9a-f]{4})\\s+((?:[0-9a-f]{2} )+)"),
                                             QRegularExpression::MultilineOption);
        auto it = line.globalMatch(out);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int at = m.captured(1).toInt(nullptr, 16) - from;
            const QStringList b = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < b.size(); ++i)
                if (at + i >= 0 && at + i < count) memory[at + i] = char(b.at(i).toInt(nullptr, 16));
        }
        return memory;
    };
    EXPECT_EQ(theirs(kStates, 0x42).toHex().toStdString(), ours.fixed.toHex().toStdString());
    EXPECT_EQ((theirs(acua, 2) + theirs(acub, 2)).toHex().toStdString(), ours.counters.toHex().toStdString());
    EXPECT_EQ(theirs(screen, 4), ours.screen);
}

}  // namespace
