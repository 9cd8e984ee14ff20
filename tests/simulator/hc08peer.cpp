/*
 * Runs test images on the simulator core and on the external program shc08, and brings both
 * results into the same RunState form so that tests can compare them. findImage gathers an image's
 * files and symbols; runCore and runShc08 then each execute it twice, first over the default
 * memory contents and then over memory filled with kPoison. A program that reads bytes it never
 * set can thus show itself by a difference between the two runs. For shc08, a command script goes
 * in and a mix of text and raw memory bytes comes out, which is cut apart at the markers.
 */
#include "hc08peer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "simulator/hc08image.h"

namespace hc08test {
namespace {

// Bounds a program that never reaches its stop address, so that the test ends with a step limit
// result instead of hanging.
constexpr uint64_t kMaxSteps = 200'000'000;

// Writes over whatever the memory holds and leaves the other bytes alone, unlike loadImage, which
// replaces the whole contents.
void placeImage(Hc08Memory& memory, const Hc08Image& image) {
    for (const Hc08ImageBlock& block : image.blocks) {
        auto a = block.address;
        for (const uint8_t b : block.bytes) memory.write(a++, b);
    }
}

// The image must be in memory before this call, because the reset takes the start address from it.
// The fault address is set only when the run ended on an illegal opcode.
RunState finish(Hc08Cpu& cpu, uint16_t stop) {
    cpu.reset(0x00FF);
    const Hc08RunResult result = cpu.run(stop, kMaxSteps);
    RunState state;
    state.stopped = result.reason == Hc08StopReason::StopAddress;
    switch (result.reason) {
    case Hc08StopReason::StopAddress: state.stopText = QStringLiteral("stop address"); break;
    case Hc08StopReason::StepLimit: state.stopText = QStringLiteral("step limit"); break;
    case Hc08StopReason::IllegalOpcode:
        state.stopText = cpu.fault().text();
        state.fault = cpu.fault().address;
        break;
    }
    state.registers = cpu.registers();
    state.memory = cpu.memory().bytes();
    return state;
}

}  // namespace

// A file that cannot be opened gives an empty string, the same as an empty file, so callers test
// for emptiness.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll());
}

QString imagesDir() { return QStringLiteral(HC08_IMAGES_DIR); }

// Names come sorted and without the four characters of .s19. The image forms is left out because
// it lists single instructions for the encoding test and is not a program that runs to a stop
// address.
std::vector<QString> imageNames() {
    std::vector<QString> names;
    const QStringList files = QDir(imagesDir()).entryList({QStringLiteral("*.s19")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        if (name != QLatin1String("forms")) names.push_back(name);
    }
    return names;
}

// The symbol must directly follow an eight-digit address and must not continue with a word
// character, so _done does not match _done2. The first match wins and its low 16 bits are
// returned: 00008026 becomes 0x8026.
std::optional<uint16_t> mapSymbol(const QString& mapText, const QString& symbol) {
    // "C:   00008026  _done   module" (sdcc) or several "00008019  _done" columns per line (sdld -m).
    const QRegularExpression line(
        QStringLiteral("\\b([0-9A-Fa-f]{8})\\s+%1(?!\\w)").arg(QRegularExpression::escape(symbol)));
    const QRegularExpressionMatch m = line.match(mapText);
    if (!m.hasMatch()) return std::nullopt;
    return static_cast<uint16_t>(m.captured(1).toUInt(nullptr, 16));
}

// The S19 text is read here for the core, while for the .ihx file only the path is kept, since
// shc08 opens that one itself. A missing file or _done symbol fails the running test and returns
// nothing, so the caller must check the result. The _fault symbol is optional.
std::optional<TestImage> findImage(const QString& name) {
    TestImage image;
    image.name = name;
    const QString base = imagesDir() + QLatin1Char('/') + name;
    image.s19 = readText(base + QStringLiteral(".s19"));
    image.ihx = base + QStringLiteral(".ihx");
    const auto stop = mapSymbol(readText(base + QStringLiteral(".map")), QStringLiteral("_done"));
    if (image.s19.isEmpty() || !QFile::exists(image.ihx) || !stop) {
        ADD_FAILURE() << "image " << name.toStdString() << " or its _done symbol is missing in "
                      << imagesDir().toStdString();
        return std::nullopt;
    }
    image.stop = *stop;
    if (const auto fault = mapSymbol(readText(base + QStringLiteral(".map")), QStringLiteral("_fault")))
        image.fault = *fault;
    return image;
}

std::array<RunState, 2> runCore(const TestImage& image) {
    std::array<RunState, 2> runs;
    {
        Hc08Cpu cpu;
        const Hc08Image loaded = hc08::loadImage(cpu.memory(), image.s19);
        EXPECT_TRUE(loaded.ok()) << loaded.errorText().toStdString();
        runs[0] = finish(cpu, image.stop);
    }
    {
        Hc08Cpu cpu;
        // A memory without an image ignores writes, so it needs the default fill before the poison
        // can be written.
        cpu.memory().fillDefault();
        for (int a = 0; a < hc08::kMemorySize; ++a) cpu.memory().write(static_cast<uint16_t>(a), kPoison);
        // Going through loadImage here would put the default contents back and wipe out the
        // poison.
        placeImage(cpu.memory(), hc08::parseImage(image.s19));
        runs[1] = finish(cpu, image.stop);
    }
    return runs;
}

namespace {

// Each run ends with its registers, a marker (an expression whose decimal value shc08 prints) and the whole
// memory as 65,536 raw bytes.
const QByteArray kMarkers[2] = {QByteArrayLiteral("\n23130\n"), QByteArrayLiteral("\n27499\n")};

// The script mirrors the two runs of runCore: fill, load, reset, run. Each fill comes before its
// load, which would otherwise be overwritten, and the reset comes after it so that the start
// address is that of the loaded image. The breakpoint is set once and serves both runs. The
// expressions 0x5a5a and 0x6b6b print as 23130 and 27499, the markers parseShc08 looks for just
// ahead of each raw dump.
QString shc08Commands(const TestImage& image) {
    const QString load = QStringLiteral("file \"%1\"\nreset\n").arg(image.ihx);
    QString commands = QStringLiteral("set error stack off\n");
    commands += QStringLiteral("fill rom 0 0xfff 0\nfill rom 0x1000 0xffff 0xff\n") + load;
    commands += QStringLiteral("break 0x%1\nrun\n").arg(image.stop, 4, 16, QLatin1Char('0'));
    commands += QStringLiteral("info reg\nexpression 0x5a5a\ndump /b rom 0 0xffff\n");
    commands += QStringLiteral("fill rom 0 0xffff 0x%1\n").arg(kPoison, 2, 16) + load + QStringLiteral("run\n");
    commands += QStringLiteral("info reg\nexpression 0x6b6b\ndump /b rom 0 0xffff\nquit\n");
    return commands;
}

// Reads the stop line and the registers shc08 shows after it.
void parseRegisters(const QString& text, RunState& state) {
    static const QRegularExpression stopLine(QStringLiteral("^Stop at 0x([0-9a-f]+): (.*)$"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = stopLine.match(text);
    // Without a stop line the state keeps its initial values, so it does not count as stopped.
    if (!m.hasMatch()) return;
    state.stopText = m.captured(2).trimmed();
    state.stopped = state.stopText.contains(QStringLiteral("Breakpoint"));
    state.registers.pc = static_cast<uint16_t>(m.captured(1).toUInt(nullptr, 16));
    if (state.stopText.contains(QStringLiteral("Invalid instruction"))) state.fault = state.registers.pc;
    // Registers are looked for only behind the stop line, so a register display printed earlier
    // cannot be taken for the final one.
    const QString after = text.mid(m.capturedEnd());
    // Returns the hexadecimal value captured by the pattern, or -1 if the pattern does not occur.
    auto field = [&](const QString& pattern) -> int {
        const QRegularExpressionMatch f = QRegularExpression(pattern).match(after);
        return f.hasMatch() ? static_cast<int>(f.captured(1).toUInt(nullptr, 16)) : -1;
    };
    state.registers.ccr = static_cast<uint8_t>(field(QStringLiteral("Flags= \\$([0-9a-f]{2})")));
    state.registers.a = static_cast<uint8_t>(field(QStringLiteral("\\bA= \\$([0-9a-f]{2})")));
    state.registers.h = static_cast<uint8_t>(field(QStringLiteral("\\bH= \\$([0-9a-f]{2})")));
    state.registers.x = static_cast<uint8_t>(field(QStringLiteral("\\bX= \\$([0-9a-f]{2})")));
    state.registers.sp = static_cast<uint16_t>(field(QStringLiteral("SP= \\$([0-9a-f]{4})")));
}

// Each run is register text, a marker and then exactly kMemorySize raw bytes. The search for the
// second marker starts behind the first dump, so memory bytes that happen to look like a marker
// are not mistaken for it. If a marker or part of a dump is missing, the error carries the last
// 2000 bytes of output to show where shc08 gave up.
PeerRun parseShc08(const QByteArray& output) {
    PeerRun peer;
    qsizetype position = 0;
    for (int run = 0; run < 2; ++run) {
        const qsizetype marker = output.indexOf(kMarkers[run], position);
        const qsizetype start = marker + kMarkers[run].size();
        if (marker < 0 || output.size() < start + hc08::kMemorySize) {
            peer.error = QStringLiteral("shc08's answer ends early:\n") + QString::fromLatin1(output.right(2000));
            return peer;
        }
        RunState& state = peer.runs[static_cast<size_t>(run)];
        parseRegisters(QString::fromLatin1(output.mid(position, marker - position)), state);
        std::copy_n(reinterpret_cast<const uint8_t*>(output.constData() + start), hc08::kMemorySize,
                    state.memory.begin());
        position = start + hc08::kMemorySize;
    }
    return peer;
}

}  // namespace

// Answers keep the order of the images, and a failure is recorded in the answer it concerns.
// Images are handled in batches: five images with parallel 2 run as 0-1, 2-3 and 4. parallel must
// be at least 1, as it is the step of the outer loop.
std::vector<PeerRun> runShc08(const std::vector<TestImage>& images, int parallel, int timeoutMs) {
    std::vector<PeerRun> answers(images.size());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("shc08"));
    if (program.isEmpty()) {
        for (PeerRun& answer : answers) answer.error = QStringLiteral("shc08 not found (Debian package sdcc-ucsim)");
        return answers;
    }
    // Output goes to files, not pipes, so that no process waits for its reader.
    QTemporaryDir folder;
    for (size_t first = 0; first < images.size(); first += static_cast<size_t>(parallel)) {
        const size_t last = std::min(images.size(), first + static_cast<size_t>(parallel));
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<bool> started;
        for (size_t i = first; i < last; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardOutputFile(folder.filePath(QString::number(i)));
            process->start(program, {QStringLiteral("-t"), QStringLiteral("HCS08")});
            started.push_back(process->waitForStarted(10000));
            if (started.back()) {
                process->write(shc08Commands(images[i]).toLatin1());
                process->closeWriteChannel();
            }
            // A process that did not start is kept as well, so that index i - first fits both
            // vectors in the loop below.
            processes.push_back(std::move(process));
        }
        // The whole batch is running by now, so waiting for one process does not hold up the
        // others. The time limit applies to each wait, counted from when its turn comes.
        for (size_t i = first; i < last; ++i) {
            QProcess& process = *processes[i - first];
            if (!started[i - first]) {
                answers[i].error = QStringLiteral("shc08 did not start");
                continue;
            }
            // waitForFinished also returns false for a process that has already ended, so the
            // state is checked first; otherwise a quick run would be reported as a timeout.
            if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs)) {
                process.kill();
                process.waitForFinished(5000);
                answers[i].error = QStringLiteral("shc08 did not finish in time");
                continue;
            }
            // The output is read only after the process has ended, when the file is complete.
            QFile file(folder.filePath(QString::number(i)));
            answers[i] = file.open(QIODevice::ReadOnly) ? parseShc08(file.readAll())
                                                        : PeerRun{QStringLiteral("no shc08 output"), {}};
        }
    }
    return answers;
}

}  // namespace hc08test
