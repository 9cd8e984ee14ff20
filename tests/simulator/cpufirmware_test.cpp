// The debug link on firmware built with SDCC (tests/simulator/firmware/cruce.c, the hand-written firmware of the
// cross-check application): symbols placed where the linker put them, the state sequences of the task simulator's
// cross-check reached pass by pass with the inputs written by the debug link, and the editor's state marks naming
// the states the firmware is in after a state was removed and another added.
#include <QRegularExpression>

#include "simulator/cputest.h"
#include "simulator/crosscheck.h"

namespace {

using namespace cputest;

class CpuFirmware : public CpuTest {
protected:
    void application(const QString& text) {
        setText(text);
        Modulesimula::Controlsimula(QStringLiteral("LOAD_SOT"), QString(), QString());
    }
    static QString crossCheckApplication() {
        const ansi::ReadResult file = ansi::readFile(crosscheck::fixturePath());
        EXPECT_TRUE(file.ok);
        return file.text;
    }
    // The key number of the state the editor is told for the firmware's state byte of a task, -1 for none.
    static int keyNumber(int task, int byte) {
        const QString reference = Modulesimula::stateReference(task, byte);
        return reference.mid(4, 3) == QLatin1String("0-1") ? -1 : reference.mid(4, 3).toInt();
    }
    void setInput(bool on) { Modulesimula::Cargaentradas(on ? QStringLiteral("03FF|FF") : QStringLiteral("0000|00")); }
    int stateByte(int task) { return byteAt(symbol("_ESTADO_") + task); }
};

TEST_F(CpuFirmware, SymbolsAreWhereTheLinkerPutThem) {
    application(crossCheckApplication());
    loadFirmware("cruce");
    for (const char* name : {"_STKADR_", "_TASKL24_", "_ESTADO_", "_BUF03_", "_BUF0C_", "_BUFLED_", "_BUF0B_"})
        EXPECT_FALSE(Modulesimula::Buscasimbolo(QLatin1String(name)).isEmpty()) << name;
    EXPECT_EQ(Modulesimula::debugKey().missingSymbol(), QString());
    // The end of the task loop is the empty function's return, in the code area.
    EXPECT_GE(symbol("_TASKL24_"), 0x8000);
    EXPECT_EQ(byteAt(symbol("_TASKL24_")), 0x81);
    EXPECT_EQ(symbol("_STKADR_"), 0x047F);
    EXPECT_EQ(symbol("_ESTADO_"), 0x0100);
    EXPECT_EQ(regs().sp, 0x047F);
    EXPECT_EQ(regs().pc, Modulesimula::Hexapalabra(Modulesimula::Leememoria(0xFFFE, 2)));
    EXPECT_EQ(Modulesimula::debugKey().tasks, (std::vector<int>{1, 0}));
}

TEST_F(CpuFirmware, TheFirmwareRunsTheCrossCheckSequence) {
    application(crossCheckApplication());
    loadFirmware("cruce");
    std::vector<int> states[2] = {{-1}, {-1}};
    int full = 0;
    int finished = 0;
    bool lightWhileFull = true;
    bool ledBlinks = false;
    for (int pass = 1; pass <= crosscheck::kFirmwarePasses; ++pass) {
        setInput(crosscheck::inputOn(pass));
        ASSERT_TRUE(Modulesimula::runPass());
        ASSERT_EQ(regs().pc, symbol("_TASKL24_"));
        for (int t = 0; t < 2; ++t) {
            const int state = keyNumber(t, stateByte(t));
            if (state != states[t].back()) states[t].push_back(state);
        }
        if (states[0].back() == 2 && full == 0) full = pass;
        if (states[0].back() == 3 && finished == 0) finished = pass;
        const QString output = Modulesimula::Leememoria(symbol("_BUF0B_"), 2);
        if (keyNumber(1, stateByte(1)) == 1) lightWhileFull = lightWhileFull && output == QLatin1String("FFFF");
        ledBlinks = ledBlinks || Modulesimula::Leememoria(symbol("_BUFLED_"), 2) == QLatin1String("0001");
    }
    EXPECT_EQ(states[0], crosscheck::task0States());
    EXPECT_EQ(states[1], crosscheck::task1States());
    EXPECT_EQ(finished - full, 90 * 50);  // 90 s of passes at 50 to the second
    EXPECT_TRUE(lightWhileFull);
    EXPECT_TRUE(ledBlinks);
    EXPECT_EQ(Modulesimula::Leememoria(symbol("_BUF0B_"), 2), QStringLiteral("0000"));
}

TEST_F(CpuFirmware, StateMarksNameTheFirmwareStatesAfterAStateWasRenumbered) {
    // Cuenta, second in its task's state block, now carries the number 004: the firmware still numbers it 2.
    application(crossCheckApplication().replace(QStringLiteral("EST001TSK000"), QStringLiteral("EST004TSK000")));
    loadFirmware("cruce");
    QStringList marked;
    for (int pass = 1; pass <= 60; ++pass) {
        setInput(pass >= 40);
        ASSERT_TRUE(Modulesimula::runPass());
        editorFake.calls.clear();
        Modulesimula::Reportadepuracion();
        const QStringList shown = editorFake.calls.filter(QStringLiteral("SIMULA|"));
        ASSERT_EQ(shown.size(), 1);
        if (marked.isEmpty() || marked.back() != shown.front()) marked << shown.front();
    }
    // Start, Espera, the edge's Cuenta, back to Espera; task 1 stays in Apagado.
    EXPECT_EQ(marked,
              (QStringList{"SIMULA|SHOW:;EST0-1TSK001;EST0-1TSK000", "SIMULA|SHOW:;EST000TSK001;EST000TSK000",
                           "SIMULA|SHOW:;EST000TSK001;EST004TSK000", "SIMULA|SHOW:;EST000TSK001;EST000TSK000"}));
}

}  // namespace
