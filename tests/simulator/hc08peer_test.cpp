// Our core against ucsim's HC08 simulator on the same images: C programs built with SDCC for the s08 port and
// assembler programs per instruction group. Each image runs to its breakpoint in both simulators, from the same
// memory, and the registers (CCR without bits 6 and 5, which ucsim shows set) and every byte of memory must
// agree. Where ucsim is known to be wrong, the HCS08 reference manual decides: those bytes are listed below with
// both simulators' values, so the test fails if either changes.
#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <string>

#include "hc08peer.h"
#include "simulator/hc08image.h"

using namespace hc08test;


namespace {

constexpr int kKeeps = -1;  // ucsim leaves the byte as it was before the run (it drops the store)

struct Deviation {
    int address;
    int ours;
    int ucsim;  // or kKeeps
    const char* why;
};

// Images and the bytes where ucsim departs from the HCS08 reference manual.
const std::map<std::string, std::vector<Deviation>>& expectations() {
    static const std::map<std::string, std::vector<Deviation>> table = {
        {"alu", {}},
        {"arith8", {}},
        {"arith16", {}},
        {"arith32", {}},
        {"compare", {}},
        {"memory", {}},
        {"muldiv", {}},
        {"recursion", {}},
        {"shifts", {}},
        {"switch", {}},
        {"branch", {}},
        {"hx16", {}},
        {"illegal", {}},
        // See programs/known.s for the code behind each byte.
        {"known",
         {
             {0x0200, 0x17, 0x11, "DAA after 09+08 writes the corrected 17 into A; ucsim never writes A"},
             {0x0202, 0x00, 0x9A, "DAA after 99+01 gives 00; ucsim leaves 9A"},
             {0x0203, 0x63, 0x65, "DAA sets N and Z from the corrected A (Z); ucsim reads them from the old A (N)"},
             {0x0204, 0x63, 0x61, "DBNZ changes no flag (Z of CLRA stays); ucsim sets Z from the counter"},
             {0x0205, 0x65, 0x61, "DBNZX changes no flag (N of LDA stays); ucsim sets N from the counter"},
             {0x020A, 0x0F, 0x01, "RSP sets only SP's low byte (SP 0EFF); ucsim sets SP to 00FF"},
             {0x0219, 0x68, 0x60, "SWI sets the interrupt mask; ucsim clears it"},
             {0x020C, 0x80, 0x00,
              "DIV 0500/02 overflows: the manual leaves A open; the core keeps the "
              "quotient's low byte, ucsim leaves A"},
             {0x020D, 0x61, 0x63, "DIV overflow: Z follows the new A (80, clear); ucsim's follows its old A"},
             {0x0210, 0x5A, kKeeps, "STA FFFF,X at H:X 0211 wraps to 0210; ucsim drops the store"},
             {0x0220, 0x5A, kKeeps, "STA 0230,X at H:X FFF0 wraps to 0220; ucsim drops the store"},
             {0x00EF, 0x5A, kKeeps, "STA FF,X at H:X FFF0 wraps to 00EF; ucsim drops the store"},
             {0x00E8, 0xA6, kKeeps, "STA F8,SP at SP FFF0 wraps to 00E8; ucsim drops the store"},
             {0x0221, 0xC3, kKeeps, "STA F322,SP at SP 0EFF wraps to 0221; ucsim drops the store"},
         }},
        {"rmw", {}},
        {"stack", {}},
    };
    return table;
}

std::array<uint8_t, 65536> initialMemory(const TestImage& image, int run) {
    Hc08Memory memory;
    memory.fillDefault();
    if (run == 1)
        for (int a = 0; a < hc08::kMemorySize; ++a) memory.write(static_cast<uint16_t>(a), kPoison);
    for (const Hc08ImageBlock& block : hc08::parseImage(image.s19).blocks) {
        auto a = block.address;
        for (const uint8_t b : block.bytes) memory.write(a++, b);
    }
    return memory.bytes();
}

// ucsim's answers for every image, computed once with several shc08 processes at a time.
const PeerRun& ucsimRun(const QString& name) {
    static std::map<QString, PeerRun> answers;
    if (answers.empty()) {
        std::vector<TestImage> images;
        for (const QString& n : imageNames())
            if (const auto image = findImage(n)) images.push_back(*image);
        const std::vector<PeerRun> runs = runShc08(images, 4);
        for (size_t i = 0; i < images.size(); ++i) answers[images[i].name] = runs[i];
    }
    static const PeerRun missing{QStringLiteral("no shc08 answer for this image"), {}};
    const auto found = answers.find(name);
    return found == answers.end() ? missing : found->second;
}

QString hex(int v, int digits) { return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper(); }

class AgainstUcsim : public testing::TestWithParam<std::string> {};

TEST_P(AgainstUcsim, RegistersAndMemoryAgreeAtTheBreakpoint) {
    const QString name = QString::fromStdString(GetParam());
    const auto image = findImage(name);
    ASSERT_TRUE(image);
    const auto expected = expectations().find(name.toStdString());
    ASSERT_NE(expected, expectations().end()) << "no expectations listed for image " << name.toStdString();
    std::map<int, Deviation> deviations;
    for (const Deviation& d : expected->second) deviations[d.address] = d;

    const PeerRun& peer = ucsimRun(name);
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    const std::array<RunState, 2> ours = runCore(*image);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "over the default memory contents" : "over memory filled with 0xA5");
        const RunState& a = ours[static_cast<size_t>(run)];
        const RunState& b = peer.runs[static_cast<size_t>(run)];
        if (image->fault >= 0) {
            // Both stop at the opcode; ucsim shows PC on it, the core one byte past it, with the fault's address.
            ASSERT_EQ(b.fault, image->fault) << "shc08: " << b.stopText.toStdString();
            ASSERT_EQ(a.fault, image->fault) << "core: " << a.stopText.toStdString();
            EXPECT_EQ(a.registers.pc, image->fault + 1);
            EXPECT_EQ(a.stopText, QStringLiteral("Código no ejecutable 9E 62 en PC=%1").arg(hex(image->fault, 4)));
        } else {
            ASSERT_TRUE(b.stopped) << "shc08: " << b.stopText.toStdString();
            ASSERT_TRUE(a.stopped) << "core: " << a.stopText.toStdString();
            EXPECT_EQ(a.registers.pc, b.registers.pc);
        }
        EXPECT_EQ(a.registers.a, b.registers.a) << "A";
        EXPECT_EQ(a.registers.h, b.registers.h) << "H";
        EXPECT_EQ(a.registers.x, b.registers.x) << "X";
        EXPECT_EQ(a.registers.sp, b.registers.sp) << "SP";
        EXPECT_EQ(a.registers.ccr & 0x9F, b.registers.ccr & 0x9F) << "CCR";
        EXPECT_EQ(a.registers.ccr & 0x60, 0) << "bits 6 and 5 stay clear in the core";

        const auto before = initialMemory(*image, run);
        QStringList mismatches;
        for (int address = 0; address < hc08::kMemorySize; ++address) {
            const int mine = a.memory[static_cast<size_t>(address)];
            const int theirs = b.memory[static_cast<size_t>(address)];
            const auto d = deviations.find(address);
            if (d != deviations.end()) {
                const int ucsim = d->second.ucsim == kKeeps ? before[static_cast<size_t>(address)] : d->second.ucsim;
                EXPECT_EQ(mine, d->second.ours) << "byte " << hex(address, 4).toStdString() << ": " << d->second.why;
                EXPECT_EQ(theirs, ucsim) << "shc08 byte " << hex(address, 4).toStdString() << ": " << d->second.why;
                continue;
            }
            if (mine != theirs && mismatches.size() < 24)
                mismatches << QStringLiteral("%1: core %2, shc08 %3").arg(hex(address, 4), hex(mine, 2), hex(theirs, 2));
        }
        EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join(QLatin1Char('\n')).toStdString();
    }
}

std::vector<std::string> imageParams() {
    std::vector<std::string> names;
    for (const QString& name : imageNames()) names.push_back(name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Images, AgainstUcsim, testing::ValuesIn(imageParams()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(AgainstUcsimImages, EveryBuiltImageHasItsExpectations) {
    QSet<QString> built;
    for (const QString& name : imageNames()) built.insert(name);
    QSet<QString> listed;
    for (const auto& [name, deviations] : expectations()) listed.insert(QString::fromStdString(name));
    EXPECT_EQ(built, listed);
}

}  // namespace
