// The simulation display: the position tables, the value and indicator painters and the simulated-time clock.
#include "taskeditor/editortest.h"

using editortest::EditorTest;
using editortest::RecordingSurface;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own surface.
// The position tables are not members here: they are reached through Moduleedita's own calls, and
// the painters look items up in them.
class SimDisplay : public EditorTest {
protected:
    RecordingSurface surface{editortest::fixedMetrics()};
};

TEST_F(SimDisplay, EntriesAreKeptOnePerKeyInTheirPlace) {
    Moduleedita::Escribeposicion(QStringLiteral(":INP000=00370,00270,0610,0160$"));
    Moduleedita::Escribeposicion(QStringLiteral(":INP001=00370,00500,0610,0160$"));
    // The text up to the equals sign is the key. This second write for :INP000 replaces the first
    // entry where it stands, so it stays ahead of :INP001 instead of moving to the end.
    Moduleedita::Escribeposicion(QStringLiteral(":INP000=01000,02000,0610,0160$"));
    EXPECT_EQ(Moduleedita::positionTable(),
              QStringLiteral(":INP000=01000,02000,0610,0160$:INP001=00370,00500,0610,0160$"));
    // Removal matches on the key alone: the text after the equals sign differs from the stored
    // value and the entry still goes.
    Moduleedita::Borraposicion(QStringLiteral(":INP000=whatever"));
    EXPECT_EQ(Moduleedita::positionTable(), QStringLiteral(":INP001=00370,00500,0610,0160$"));
    Moduleedita::Borraposicion(QStringLiteral(":OUT009="));
    EXPECT_EQ(Moduleedita::positionTable(), QStringLiteral(":INP001=00370,00500,0610,0160$"));
    Moduleedita::Borraposicion(QStringLiteral("ALL"));
    EXPECT_EQ(Moduleedita::positionTable(), QString());

    Moduleedita::Escribeled(QStringLiteral(":LED000=19030,00130$"));
    Moduleedita::Escribeled(QStringLiteral(":INP000=00200,00350$"));
    Moduleedita::Borraled(QStringLiteral(":LED000="));
    EXPECT_EQ(Moduleedita::ledTable(), QStringLiteral(":INP000=00200,00350$"));
}

TEST_F(SimDisplay, PintavalorClearsTheBoxAndPrintsTheText) {
    // The four fields are left, top, width and height, as the fill expected below shows.
    Moduleedita::Escribeposicion(QStringLiteral(":INP000=00370,00270,0610,0160$"));
    // The colour passed in fills the box, while the text is drawn in black. The fill has to come
    // first or it would cover the text.
    Moduleedita::Pintavalor(surface, QStringLiteral(":INP000=12.5 kg"), 0xFFFFFF);
    EXPECT_EQ(surface.ops, QStringList({QStringLiteral("fill 370,270 610,160 &HFFFFFF"),
                                        QStringLiteral("text 370,270 '12.5 kg' &H000000")}));
    surface.ops.clear();
    Moduleedita::Pintavalor(surface, QStringLiteral(":OUT000=1"), 0xFFFFFF);  // not drawn by the last paint
    EXPECT_TRUE(surface.ops.isEmpty());
}

TEST_F(SimDisplay, NegativePositionsSurviveTheTables) {
    // A view panned up or left puts items at negative positions: their entries keep the sign.
    EXPECT_EQ(Moduleedita::Posiciontexto(-100, 5), QStringLiteral("-0100"));
    EXPECT_EQ(Moduleedita::Posiciontexto(450, 5), QStringLiteral("00450"));
    // The width counts the sign, so a negative number has one digit fewer: -40 in four places is
    // "-040".
    EXPECT_EQ(Moduleedita::Posiciontexto(-40, 4), QStringLiteral("-040"));
    Moduleedita::Escribeposicion(QStringLiteral(":INP000=") + Moduleedita::Posiciontexto(-100, 5) +
                                 QStringLiteral(",") + Moduleedita::Posiciontexto(-2350, 5) +
                                 QStringLiteral(",0610,0160$"));
    // A LED entry holds the centre of a 70 by 70 square, so -200,-2270 less 35 each way gives the
    // corner -235,-2305.
    Moduleedita::Escribeled(QStringLiteral(":INP000=-0200,-2270$"));
    Moduleedita::Pintavalor(surface, QStringLiteral(":INP000=7"), 0xFFFFFF);
    Moduleedita::Pintaled(surface, QStringLiteral(":INP000=00001>00000"), 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(surface.ops, QStringList({QStringLiteral("fill -100,-2350 610,160 &HFFFFFF"),
                                        QStringLiteral("text -100,-2350 '7' &H000000"),
                                        QStringLiteral("fill -235,-2305 70,70 &H0000FF")}));
}

TEST_F(SimDisplay, PintaledThresholdAndMask) {
    Moduleedita::Escribeled(QStringLiteral(":OUT000=18385,00350$"));
    struct Case {
        const char* argument;
        bool lit;
    };
    // With > the LED lights when the left number is strictly greater; with & it lights when the
    // bitwise AND is not zero, so 5 & 4 gives 4 and lights, 5 & 2 gives 0.
    const Case cases[] = {
        {":OUT000=00005>00004", true},   // threshold below the value
        {":OUT000=00005>00005", false},  // equal: unlit
        {":OUT000=00005&00004", true},   // 5 AND 4
        {":OUT000=00005&00002", false},  // 5 AND 2
        {":OUT000=00000&00000", false},
    };
    for (const Case& c : cases) {
        surface.ops.clear();
        // The first colour is for lit, the second for unlit. An unlit LED is painted too, which
        // covers an earlier lit one.
        Moduleedita::Pintaled(surface, QString::fromUtf8(c.argument), 0x0000FF, 0xFFFFFF);
        EXPECT_EQ(surface.ops, QStringList({QStringLiteral("fill 18350,315 70,70 ") +
                                            (c.lit ? QStringLiteral("&H0000FF") : QStringLiteral("&HFFFFFF"))}))
            << c.argument;
    }
    surface.ops.clear();
    // 5 > 4 would light it, but :OUT001 has no entry in the LED table, so nothing is drawn.
    Moduleedita::Pintaled(surface, QStringLiteral(":OUT001=00005>00004"), 0x0000FF, 0xFFFFFF);
    EXPECT_TRUE(surface.ops.isEmpty());
}

TEST_F(SimDisplay, ClockPlace) {
    // The left edge follows the first argument: 19335 - 1095 - 2480 = 15760.
    Moduleedita::Ubicareloj(19335, 0);
    EXPECT_EQ(Moduleedita::clockPosition(), QPointF(19335 - 1095 - 2480, 40));
}

}  // namespace
