// Commands and set-points written to the emulated controller, and the trace log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/testenv.h"
#include "platform/modulegral_folders.h"
#include "tracer/tracertest.h"
#include "tracer/tracertexts.h"

using namespace tracertest;

namespace {

// One traced input is enough here: the panel's positions come from the CMD records of the
// application text, and the log test reads controller input 3 through this record.
const QStringList kRecords{QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")};

// Ticks a panel row with a value and a position row (0: the empty one).
void row(PlotRig& rig, int i, const char* value, int position, int check = 1) {
    rig.logic->panelValueEdited(i, QLatin1String(value));
    rig.logic->panelCheckEdited(i, check);
    // The position is a row of the combo, not a register number: 2 picks 03:paro in panel row 0
    // but 02:limite in panel row 8.
    rig.logic->panelPositionChosen(i, position);
}

// Frames are text, two hex digits and a blank per byte, so characters 3 and 4 are the function
// code. 10 is Modbus "write multiple registers"; the trace's reading requests (03 and 04) are left
// out.
QStringList writes(const PlotRig& rig) {
    QStringList r;
    for (const QString& f : rig.frames())
        if (f.mid(3, 2) == QLatin1String("10")) r << f;
    return r;
}

}  // namespace

TEST(Commands, ThePositionsListTheApplicationsCommandsAndSetPoints) {
    PlotRig rig(kRecords);
    rig.open();
    // Gaps in the numbering are not listed, so a combo row and its position differ: 03:paro is row
    // 2. Panel rows 0 and 7 offer commands, row 8 set-points.
    EXPECT_EQ(rig.logic->ctl.panelPosition[0].rows, (QStringList{"", "00:arranque", "03:paro"}));
    EXPECT_EQ(rig.logic->ctl.panelPosition[7].rows, (QStringList{"", "00:arranque", "03:paro"}));
    EXPECT_EQ(rig.logic->ctl.panelPosition[8].rows, (QStringList{"", "00:consigna", "02:limite"}));
    EXPECT_EQ(rig.logic->ctl.panelPosition[0].index, 0);
}

TEST(Commands, AdjacentPositionsGoInOneWriteAndTheLaterRowWins) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    row(rig, 0, "1", 1);     // 00:arranque
    row(rig, 1, "300", 2);   // 03:paro
    row(rig, 2, "7", 1);     // the same position again: this value is written
    row(rig, 3, "9", 2, 0);  // not ticked
    row(rig, 4, "", 1);      // no value
    rig.logic->commandcomponClicked(0);
    const QStringList w = writes(rig);
    // Positions 0 and 3 are not neighbours, so they take two frames; the unticked row and the row
    // without a value add none.
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("02 10 00 00 00 01 02 00 07")));
    // Slave 02, function 10, first register 0003, one register, two data bytes, then 012C, which
    // is 300.
    EXPECT_TRUE(w[1].startsWith(QStringLiteral("02 10 00 03 00 01 02 01 2C")));
    EXPECT_EQ(rig.controller().holding[0], 7);
    EXPECT_EQ(rig.controller().holding[3], 300);
    EXPECT_EQ(rig.logic->ctl.status, tracertext::kWritten + QStringLiteral("3"));
    EXPECT_FALSE(rig.logic->st.Tramapendiente.has_value());
    // Negative values are written in two's complement; set-points go to 0x0100.
    row(rig, 8, "-1", 2);
    rig.logic->commandcomponClicked(1);
    // Position 2 of the set-points is register 0x0100 + 2, and -1 in 16 bits is FFFF.
    EXPECT_EQ(rig.controller().holding[0x102], 0xFFFF);
}

TEST(Commands, RowsThatCannotBeWrittenAreRefusedAndNothingIsSent) {
    struct Case {
        const char* name;
        std::function<void(PlotRig&)> setUp;
        QString status;
    };
    // The row number in a message counts from 1, so panel row 2 is reported as 3. Values may be
    // signed or unsigned 16-bit, which is why -1 is accepted elsewhere while 70000 and -40000 are
    // refused.
    const std::vector<Case> cases = {
        {"no position", [](PlotRig& r) { row(r, 0, "5", 0); }, tracertext::kNoPosition + QStringLiteral("1")},
        {"beyond 16 bits", [](PlotRig& r) { row(r, 2, "70000", 1); }, tracertext::kBadValue + QStringLiteral("3")},
        {"below -32768", [](PlotRig& r) { row(r, 1, "-40000", 1); }, tracertext::kBadValue + QStringLiteral("2")},
        {"slave 0",
         [](PlotRig& r) {
             row(r, 0, "5", 1);
             r.logic->deviceChanged(-1, QStringLiteral("0"));
         },
         tracertext::kBadDevice},
        {"port closed",
         [](PlotRig& r) {
             // Row 0 of the port box is "CERRADO": it closes the port that the loop below has just
             // opened.
             r.logic->comboportChosen(0);
             row(r, 0, "5", 1);
         },
         tracertext::kNoPort},
    };
    // Each case gets a new rig, so ticks, port and frames of one case cannot reach the next.
    for (const Case& c : cases) {
        PlotRig rig(kRecords);
        rig.open();
        rig.connect();
        c.setUp(rig);
        rig.logic->commandcomponClicked(0);
        EXPECT_EQ(rig.logic->ctl.status, c.status) << c.name;
        EXPECT_TRUE(writes(rig).isEmpty()) << c.name;
        // A frame left pending here would go out between two requests of a later trace.
        EXPECT_FALSE(rig.logic->st.Tramapendiente.has_value()) << c.name;
    }
    // A position above 15 has no register in the area.
    PlotRig rig(kRecords);
    // The text is changed before the window opens, so that its position list is built with 17 in
    // place of 3; combo row 2 then names a position beyond 15.
    rig.core.setCoreText(
        application(kRecords).replace(QStringLiteral("<:CMD003>paro"), QStringLiteral("<:CMD017>paro")));
    rig.open();
    rig.connect();
    row(rig, 0, "5", 2);
    rig.logic->commandcomponClicked(0);
    EXPECT_EQ(rig.logic->ctl.status, tracertext::kBadPosition + QStringLiteral("1"));
    EXPECT_TRUE(writes(rig).isEmpty());
}

TEST(Commands, AWriteWithoutAGoodAnswerIsTriedThreeTimesAndReported) {
    // Silence and an answer with a bad CRC must count alike as a failed try.
    for (bool silent : {true, false}) {
        PlotRig rig(kRecords);
        rig.open();
        rig.connect();
        if (silent) rig.controller().faults.silent = true;
        else rig.controller().faults.badCrc = true;
        row(rig, 0, "5", 1);
        row(rig, 1, "6", 2);
        rig.logic->commandcomponClicked(0);
        const QStringList w = writes(rig);
        // Positions 0 and 3 make two frames, and each is sent three times: 2 x 3 = 6. The failure
        // of one does not cancel the other.
        ASSERT_EQ(w.size(), 6) << silent;
        EXPECT_EQ(w[0], w[2]);
        EXPECT_EQ(rig.logic->ctl.status, tracertext::kNoAnswer + QStringLiteral("3")) << silent;
    }
}

TEST(TraceLog, SalvarWritesOneLinePerSample) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.controller().input[3] = 12;
    rig.channel(0, 1);
    // At the default 0.2 s a sample, one second gives about five samples.
    rig.runFor(1000);
    const tracer::PlotState& st = rig.logic->st;
    ASSERT_GT(st.Cantmuestras, 1);
    const QString path = testenv::home() + QStringLiteral("/trace.Trz");
    rig.files.answer = path;
    rig.logic->commandtrzClicked(3);
    ASSERT_EQ(rig.files.calls.size(), 1);
    EXPECT_EQ(rig.files.calls[0], QStringLiteral("|") + Modulegral::Rutamisdocumentos() + QStringLiteral("|") +
                                      tracertext::kSaveFilter + QLatin1Char('|') + tracertext::kSaveTitle);
    // All four channels are written, those switched off as zeros; each value is followed by a tab,
    // the last one too, and the line ends in CR LF.
    QByteArray expected;
    for (int i = 0; i < st.Cantmuestras; ++i)
        expected += QByteArray::number(st.Muestras[0][size_t(i)]) + "\t" +
                    QByteArray::number(st.Muestras[1][size_t(i)]) + "\t" +
                    QByteArray::number(st.Muestras[2][size_t(i)]) + "\t" +
                    QByteArray::number(st.Muestras[3][size_t(i)]) + "\t\r\n";
    EXPECT_EQ(testenv::readBytes(path), expected);
    // The expected text is built from the samples themselves, so this literal line proves that the
    // value 12 was really traced and not just zeros.
    EXPECT_TRUE(expected.endsWith("12\t0\t0\t0\t\r\n"));
    QFile::remove(path);
}

TEST(TraceLog, NothingToSaveOrACancelledDialogWritesNothing) {
    PlotRig rig(kRecords);
    rig.open();
    rig.logic->commandtrzClicked(3);
    // Without samples the message comes first and the file dialog is never asked.
    EXPECT_EQ(rig.link.dialogs.messages(), QStringList{tracertext::kNoData});
    EXPECT_TRUE(rig.files.calls.isEmpty());
    // The samples are put straight into the buffer, so no port or trace is needed.
    rig.logic->st.Cantmuestras = 2;
    rig.logic->st.Muestras[0][0] = 12;
    rig.logic->st.Muestras[0][1] = 15;
    rig.logic->Guardatrazado();  // cancelled
    // The dialog was asked once, but no answer had been set for it, which stands for a cancel.
    EXPECT_EQ(rig.files.calls.size(), 1);
    const QString path = testenv::home() + QStringLiteral("/two.Trz");
    rig.files.answer = path;
    rig.logic->Guardatrazado();
    EXPECT_EQ(testenv::readBytes(path), QByteArray("12\t0\t0\t0\t\r\n15\t0\t0\t0\t\r\n"));
    QFile::remove(path);
}
