#pragma once
// Runs a test image to its breakpoint in our core and in ucsim's HC08 simulator (shc08 -t HCS08), from the
// same memory contents, and answers the registers and the whole memory each leaves. Each image runs twice in
// each simulator: over the default contents (0x00 below 0x1000, 0xFF above) and over memory filled with 0xA5,
// so that a byte one simulator writes and the other does not shows in at least one of the two runs.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/hc08cpu.h"

namespace hc08test {

// A built image: name.s19 (for our core), name.ihx (for shc08) and name.map in the images folder.
struct TestImage {
    QString name;
    QString s19;
    QString ihx;
    uint16_t stop = 0;  // address of the symbol _done
    int fault = -1;     // address of the symbol _fault, where a program stops on an opcode it cannot execute
};

// The images folder of the build and the images it holds (forms, which is not a program, left out).
QString imagesDir();
std::vector<QString> imageNames();
// Reads name.s19 and the addresses of _done (and _fault) from name.map; nullopt (and a test failure) when either is
// missing.
std::optional<TestImage> findImage(const QString& name);
// Address of a global symbol in a linker map, or nullopt.
std::optional<uint16_t> mapSymbol(const QString& mapText, const QString& symbol);

struct RunState {
    bool stopped = false;  // came to the breakpoint
    int fault = -1;        // where it stopped on an opcode it could not execute
    QString stopText;      // why it stopped (ucsim's stop line, or our stop reason)
    Hc08Registers registers;
    std::array<uint8_t, 65536> memory{};
};

constexpr uint8_t kPoison = 0xA5;

// Our core: [0] over the default contents, [1] over the poison fill. SP starts at 0x00FF as in ucsim.
std::array<RunState, 2> runCore(const TestImage& image);
// shc08: the same two runs in one process per image, at most `parallel` processes at a time; answers in the
// order of the images. `error` tells why an image has no answer (shc08 missing, no stop, output cut short).
struct PeerRun {
    QString error;
    std::array<RunState, 2> runs;
};
std::vector<PeerRun> runShc08(const std::vector<TestImage>& images, int parallel, int timeoutMs = 60000);

QString readText(const QString& path);

}  // namespace hc08test
