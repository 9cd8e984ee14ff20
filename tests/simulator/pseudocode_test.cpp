// The conditional-execution pseudo-code: assembly with its symbol references, the jumps patched into the memory,
// and the blocks run by the single step.
#include "simulator/cputest.h"

namespace {

using namespace cputest;

// NOPs from C000 to C00F and 16 bytes of data at 0080.
QString nops() {
    return image(0xC000, {{0xC000, QByteArray(16, '\x9D')},
                          {0x0080, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"
                                              "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10",
                                              16)}});
}

class Pseudocode : public CpuTest {
protected:
    Pseudocode() {
        writeBin(QStringLiteral("xx.rel"),
                 QStringLiteral("XH2\nS _BUF03_ Def0100\nS _ESTADO_ Def0140\nS _abc_ Def0200\n"));
        Modulesimula::Cargamemoria(nops());
    }
    // Assembles the text as if typed in the window.
    void assemble(const QString& text) {
        window.pseudo = text;
        Modulesimula::Ensamblapseudocodigo();
    }
    // Assembles, puts PC at the block's address and single-steps.
    void step(const QString& text, int pc = 0xC000) {
        assemble(text);
        Modulesimula::cpuCore().registers().pc = static_cast<uint16_t>(pc);
        Modulesimula::Ejecutaavance();
    }
    QString mem(int address, int count) { return Modulesimula::Leememoria(address, count); }
};

TEST_F(Pseudocode, AssemblyShowsTheTextAndReplacesSymbolReferences) {
    assemble(QStringLiteral("  {c000 mv2 <@_BUF03_> #5 x}\n{c004 mv1 <@fe:_BUF03_> #1 x} {c008 mv1 <@_NADA_> #1 x}  "));
    EXPECT_EQ(Modulesimula::assembledPseudocode(),
              QStringLiteral("|{C000 MV2 0100 #5 X} |{C004 MV1 00FE #1 X} {C008 MV1  #1 X} |"));
    EXPECT_EQ(window.assembled, QStringLiteral("{C000 MV2 0100 #5 X} \r\n{C004 MV1 00FE #1 X} {C008 MV1  #1 X} \r\n"));
    // Offset form of a symbol that is not there: address 0 moved by the offset. A symbol named in lower case cannot
    // be referenced. "<@>" is too short to be a reference and a "<@" without a later ">" stays.
    assemble(QStringLiteral("{C000 MV1 <@02:_OTRO_> #1 X} <@_abc_> <@> <@x"));
    EXPECT_EQ(Modulesimula::assembledPseudocode(), QStringLiteral("|{C000 MV1 0002 #1 X}  <@> <@X |"));

    // The window's box empty: the text kept from the application is assembled.
    Modulesimula::Fijapseudocodigo(QStringLiteral("texto {C000 JPA $$$$ $03 X} resto"));
    assemble(QStringLiteral("   "));
    EXPECT_EQ(Modulesimula::assembledPseudocode(), QStringLiteral("|{C000 JPA $$$$ $03 X} |"));
}

TEST_F(Pseudocode, EveryBlockPatchesAnExtendedJump) {
    const struct {
        const char* text;
        int address;
        const char* bytes;
    } cases[] = {
        {"{C000 JPA $$$$ $03 X}", 0xC000, "CCC003"},   {"{C000 JPA $$$$ $FE X}", 0xC000, "CCC0FE"},
        {"{C000 JPA $$$$ $FFFE X}", 0xC000, "CCBFFE"}, {"{C004 JPA D000 $10 X}", 0xC004, "CCD010"},
        {"{C000 MV1 0080 #1 X}", 0xC000, "CC0081"},  // tokens 2 and 3 whatever the opcode
        {"{80 JPA $$$$ $01 X}", 0x0080, "CC0081"},   // a short address is patched too
    };
    for (const auto& c : cases) {
        Modulesimula::Cargamemoria(nops());
        assemble(QLatin1String(c.text));
        EXPECT_EQ(mem(c.address, 3), QLatin1String(c.bytes)) << c.text;
    }
    // A block of fewer than two characters patches nothing.
    Modulesimula::Cargamemoria(nops());
    assemble(QStringLiteral("{C} {}"));
    EXPECT_EQ(mem(0xC000, 3), QStringLiteral("9D9D9D"));
}

TEST_F(Pseudocode, TheSingleStepRunsTheBlockBeforeTheInstruction) {
    // JPA moves PC for the instruction that follows: the NOP at C003 runs.
    step(QStringLiteral("{C000 JPA $$$$ $03 X}"));
    EXPECT_EQ(regs().pc, 0xC004);
    // $FE moves PC back by 2; $FFFE too.
    step(QStringLiteral("{C008 JPA $$$$ $FE X}"), 0xC008);
    EXPECT_EQ(regs().pc, 0xC007);
    step(QStringLiteral("{C008 JPA $$$$ $FFFE X}"), 0xC008);
    EXPECT_EQ(regs().pc, 0xC007);
    // A block address of fewer than four digits is never found: the patched jump runs instead.
    step(QStringLiteral("{80 JPA $$$$ $10 X}"), 0x0080);
    EXPECT_EQ(regs().pc, 0x0090);
}

TEST_F(Pseudocode, Instructions) {
    const struct {
        const char* block;
        int address;
        int count;
        const char* after;
    } cases[] = {
        {"{C000 MV2 0090 #5 X}", 0x0090, 2, "0005"},
        {"{C000 MV1 0090 #1234 X}", 0x0090, 2, "3400"},
        {"{C000 MV2 0090 $0082 X}", 0x0090, 2, "0304"},
        {"{C000 MVS 0090 $0080,10 X}", 0x0090, 11, "0102030405060708090A00"},
        {"{C000 MVS 0090 #ABCDE X}", 0x0090, 3, "ABCDE0"},
        {"{C000 FIL 0090,10 #A5 X}", 0x0090, 17, "A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A500"},
        {"{C000 AD1 0090 $008F #01 X}", 0x0090, 1, "11"},
        {"{C000 AD1 0090 #FF #01 X}", 0x0090, 1, "00"},
        {"{C000 AD2 0090 $0080 $0082 X}", 0x0090, 2, "0406"},
        {"{C000 SB2 0090 #0 #1 X}", 0x0090, 2, "FFFF"},
        {"{C000 SB1 0090 $0081 #03 X}", 0x0090, 1, "FF"},
        // Two instructions; a continuation line that does not begin with a blank ends the block.
        {"{C000 MV1 0090 #11\n MV1 0091 #22\n}", 0x0090, 2, "1122"},
        {"{C000 MV1 0090 #11\nMV1 0091 #22\n}", 0x0090, 2, "1100"},
        // An opcode outside the set ends the block, the instructions before it done.
        {"{C000 MV1 0090 #11 X NOP 0091 #22 X MV1 0092 #33 X}", 0x0090, 3, "110000"},
    };
    for (const auto& c : cases) {
        Modulesimula::Cargamemoria(nops());
        Modulesimula::Escribememoria(QStringLiteral("10"), 0x008F);
        step(QString::fromLatin1(c.block));
        EXPECT_EQ(mem(c.address, c.count), QLatin1String(c.after)) << c.block;
    }
}

TEST_F(Pseudocode, JumpAndInstructionsOfOneBlock) {
    // The "|" each line break leaves is the unread token of the instruction before it.
    step(QStringLiteral("{C000 JPA $$$$ $03\n MV1 0090 #01\n MV1 0091 #02\n}"));
    EXPECT_EQ(mem(0x0090, 2), QStringLiteral("0102"));
    EXPECT_EQ(regs().pc, 0xC004);
    // A later "$$$$" jump counts from the PC already changed.
    step(QStringLiteral("{C000 JPA $$$$ $03 X JPA $$$$ $02 X}"));
    EXPECT_EQ(regs().pc, 0xC006);
    // A run never executes blocks; the patched jump takes effect instead.
    assemble(QStringLiteral("{C000 JPA $$$$ $05 X MV1 0090 #77 X}"));
    Modulesimula::cpuCore().registers().pc = 0xC000;
    Modulesimula::cpuCore().step();
    EXPECT_EQ(regs().pc, 0xC005);
    EXPECT_NE(mem(0x0090, 1), QStringLiteral("77"));
}

}  // namespace
