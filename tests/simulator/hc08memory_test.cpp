/*
 * Checks the hexadecimal conversions, the simulator's memory and the text functions of
 * Modulesimula that work on the shared processor core. Addresses wrap at 64 KB throughout, and a
 * memory accepts writes only once it holds an image, which fillDefault supplies. The last test
 * changes the shared core, so it puts the registers back and clears the memory when done.
 */
#include <gtest/gtest.h>

#include "simulator/hc08memory.h"
#include "simulator/modulesimula_cpu.h"

using namespace hc08;

namespace {

// Surplus leading digits are dropped, so 12345 gives the byte 45 and the word 2345. A character
// that is not a digit counts as zero but keeps its place, so 1G gives 10.
TEST(Hc08Conversions, HexTextReadsItsLastDigitsAndNeverFails) {
    struct Case {
        const char* text;
        int byte;
        int word;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"7", 7, 7},
        {"C0", 0xC0, 0xC0},
        {"c0", 0xC0, 0xC0},
        {"FFFF", 0xFF, 0xFFFF},
        {"12345", 0x45, 0x2345},
        {"1G", 0x10, 0x10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexByte(QString::fromLatin1(c.text)), c.byte) << c.text;
        EXPECT_EQ(hexWord(QString::fromLatin1(c.text)), c.word) << c.text;
    }
}

TEST(Hc08Conversions, NumbersBecomeUpperCaseDigitsOfTheirLowBits) {
    EXPECT_EQ(byteHex(0x1FF), QStringLiteral("FF"));
    EXPECT_EQ(byteHex(-1), QStringLiteral("FF"));
    EXPECT_EQ(byteHex(0x0A), QStringLiteral("0A"));
    EXPECT_EQ(wordHex(-1), QStringLiteral("FFFF"));
    EXPECT_EQ(wordHex(0x1ABCD), QStringLiteral("ABCD"));
    EXPECT_EQ(signExtend(0x7F), 0x007F);
    EXPECT_EQ(signExtend(0x80), 0xFF80);
    EXPECT_EQ(signExtend(0xFF), 0xFFFF);
    // Only the low byte counts: 0x1234 is cut to 0x34, whose top bit is clear, so the high byte
    // becomes 00.
    EXPECT_EQ(signExtend(0x1234), 0x0034);
}

TEST(Hc08Memory, WithoutImageReadsGiveNothingAndWritesAreIgnored) {
    Hc08Memory memory;
    EXPECT_FALSE(memory.hasImage());
    EXPECT_EQ(memory.readHex(0x1000, 4), QString());
    memory.writeHex(QStringLiteral("1234"), 0x80);
    memory.write(0x81, 0x56);
    EXPECT_EQ(memory.read(0x80), 0);
    EXPECT_EQ(memory.read(0x81), 0);
    EXPECT_EQ(memory.readWord(0xFFFE), 0);
}

TEST(Hc08Memory, DefaultContentsAndWrappingReads) {
    Hc08Memory memory;
    memory.fillDefault();
    EXPECT_EQ(memory.read(0x0FFF), 0x00);
    EXPECT_EQ(memory.read(0x1000), 0xFF);
    memory.write(0xFFFE, 0xC0);
    memory.write(0xFFFF, 0x12);
    // Address -2 wraps to 0xFFFE. The next read starts at 0xFFFF and takes its second byte, 00,
    // from address 0.
    EXPECT_EQ(memory.readHex(-2, 2), QStringLiteral("C012"));
    EXPECT_EQ(memory.readHex(0xFFFF, 2), QStringLiteral("1200"));
    EXPECT_EQ(memory.readWord(0xFFFF), 0x1200);
    EXPECT_EQ(memory.readHex(0x80, 0), QString());
    EXPECT_EQ(memory.readHex(0x80, -3), QString());
    // An oversized length is cut to one pass over the memory, two digits per byte.
    EXPECT_EQ(memory.readHex(0, 1 << 30).size(), 2 * kMemorySize);
}

TEST(Hc08Memory, HexWritesTakeTwoDigitsPerByteAndWrap) {
    Hc08Memory memory;
    memory.fillDefault();
    memory.writeHex(QStringLiteral("123"), 0x1080);  // odd digit: high half of 0xFF
    EXPECT_EQ(memory.read(0x1080), 0x12);
    // The lone digit 3 replaces the upper half of the FF already there, and the lower half stays.
    EXPECT_EQ(memory.read(0x1081), 0x3F);
    memory.writeHex(QStringLiteral("abCD"), 0xFFFF);
    EXPECT_EQ(memory.read(0xFFFF), 0xAB);
    EXPECT_EQ(memory.read(0x0000), 0xCD);
    memory.writeHex(QStringLiteral("55"), 0x10000 + 0x20);
    EXPECT_EQ(memory.read(0x20), 0x55);
    // An empty text writes nothing, so the 55 stays.
    memory.writeHex(QString(), 0x20);
    EXPECT_EQ(memory.read(0x20), 0x55);
}

TEST(Hc08TextOperations, InstructionFetchAdvancesPcAndTheIndexPairSplits) {
    Hc08Cpu& cpu = Modulesimula::cpuCore();
    // The core is shared with whatever else uses it in this process, so its registers are copied
    // before the test changes them. The checks below are EXPECTs, which do not leave the function,
    // so the restoring lines at the end are reached even after a failed check.
    const Hc08Registers saved = cpu.registers();
    cpu.memory().fillDefault();
    Modulesimula::Escribememoria(QStringLiteral("A6"), 0xFFFF);
    Modulesimula::Escribememoria(QStringLiteral("01"), 0x0000);
    cpu.registers().pc = 0xFFFF;
    // The two bytes lie on either side of the wrap, A6 at 0xFFFF and 01 at 0x0000, and PC moves on
    // by two to 0x0001.
    EXPECT_EQ(Modulesimula::Leeinstruccion(2), QStringLiteral("A601"));
    EXPECT_EQ(cpu.registers().pc, 0x0001);
    EXPECT_EQ(Modulesimula::Leememoria(-1, 2), QStringLiteral("A601"));

    // The value is cut to 16 bits before it is split, so -1 fills both halves with FF and 0x12345
    // leaves 0x2345.
    Modulesimula::Fijahx(-1);
    EXPECT_EQ(cpu.registers().h, 0xFF);
    EXPECT_EQ(cpu.registers().x, 0xFF);
    EXPECT_EQ(Modulesimula::Leehx(), 0xFFFF);
    Modulesimula::Fijahx(0x12345);
    EXPECT_EQ(Modulesimula::Leehx(), 0x2345);

    cpu.registers() = saved;
    cpu.memory().clear();
}

}  // namespace
