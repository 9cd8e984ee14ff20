// The trace against the emulated controller on the serial link's rig: requests, answers, displays, samples and
// curves, and the faults that must never shift a plotted value.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/testenv.h"
#include "platform/longwork.h"

#include "tracer/tracertest.h"
#include "tracer/tracertexts.h"

using namespace tracertest;
using tracer::PlotControl;

namespace {

// Input 3 on grid row 1, output 0 on row 2, monitor 2 on row 3.
const QStringList kRecords{QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|"),
                           QStringLiteral("<:TRZ002>SALIDA_1|OUT000|OUT|E|0|"),
                           QStringLiteral("<:TRZ005>monitor_3|MON002|MON|E|0|")};

}  // namespace

TEST(Acquisition, PollsTheBlocksAndTheDisplaysFollowTheRegisters) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    ControllerCore& c = rig.controller();
    c.input[3] = 1234;
    c.input[8] = 0xFFFF;
    c.holding[0x202] = 0x0102;
    rig.channel(0, 1);     // "Long: 16"
    rig.channel(1, 2, 4);  // "Long: ±16"
    rig.channel(2, 3, 6);  // "Bit: 0"
    rig.channel(3, 3, 7);  // "Bit: 1"
    rig.link.line.events.clear();
    QStringList statuses;
    rig.view.onChange = [&](PlotControl control, int) {
        if (control == PlotControl::Status) statuses << rig.logic->ctl.status;
    };
    rig.runFor(3000);
    EXPECT_EQ(rig.logic->ctl.value[0], QStringLiteral("1234"));
    EXPECT_EQ(rig.logic->ctl.value[1], QStringLiteral("-1"));
    EXPECT_EQ(rig.logic->ctl.value[2], QStringLiteral("F"));
    EXPECT_EQ(rig.logic->ctl.value[3], QStringLiteral("V"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(1, 2), QStringLiteral("1234"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(2, 2), QStringLiteral("65535"));
    EXPECT_EQ(rig.logic->ctl.grid.cell(3, 2), QStringLiteral("258"));
    // The status says in words who answers, never the answer's bytes, and that the trace stopped once it has.
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses.at(statuses.size() - 2), tracertext::kReceiving + QStringLiteral("2"));
    EXPECT_EQ(statuses.last(), tracertext::kStopped);
    // The three blocks in turn, with the default slave id 2.
    const QStringList frames = rig.frames();
    ASSERT_GE(frames.size(), 6);
    EXPECT_EQ(frames[0], QStringLiteral("02 04 00 00 00 04 F1 FA"));
    EXPECT_EQ(frames[1].left(17), QStringLiteral("02 04 00 08 00 01"));
    EXPECT_EQ(frames[2].left(17), QStringLiteral("02 03 02 00 00 03"));
    EXPECT_EQ(frames[3], frames[0]);
    EXPECT_FALSE(rig.logic->st.Trazando);
    EXPECT_FALSE(rig.logic->st.Adquiriendo);
    EXPECT_GT(rig.logic->st.Cantmuestras, 10);
    EXPECT_TRUE(rig.logic->ctl.runEnabled[0]);
}

TEST(Acquisition, StartsAreRefusedWithTheirMessageAndNoTraffic) {
    struct Case {
        const char* name;
        std::function<void(PlotRig&)> setUp;
        QString status;
    };
    const std::vector<Case> cases = {
        {"port closed", [](PlotRig& r) { r.channel(0, 1); }, tracertext::kNoPort},
        {"no channel on", [](PlotRig& r) { r.connect(); }, tracertext::kNoVariables},
        {"slave 0",
         [](PlotRig& r) {
             r.connect();
             r.channel(0, 1);
             r.logic->deviceChanged(-1, QStringLiteral("0"));
         },
         tracertext::kBadDevice},
        {"slave 248",
         [](PlotRig& r) {
             r.connect();
             r.channel(0, 1);
             r.logic->deviceChanged(-1, QStringLiteral("248"));
         },
         tracertext::kBadDevice},
        {"slave text",
         [](PlotRig& r) {
             r.connect();
             r.channel(0, 1);
             r.logic->deviceChanged(-1, QStringLiteral("dos"));
         },
         tracertext::kBadDevice},
    };
    for (const Case& c : cases) {
        PlotRig rig(kRecords);
        rig.open();
        c.setUp(rig);
        const size_t written = rig.frames().size();
        rig.logic->commandtrzClicked(0);
        EXPECT_EQ(rig.logic->ctl.status, c.status) << c.name;
        EXPECT_EQ(rig.frames().size(), written) << c.name;
        EXPECT_EQ(rig.logic->st.Cantmuestras, 0) << c.name;
    }
    // An empty grid: nothing to trace.
    PlotRig empty;
    empty.open();
    empty.connect();
    empty.logic->commandtrzClicked(0);
    EXPECT_EQ(empty.logic->ctl.status, tracertext::kNoVariables);
    // Variables the requests cannot reach (numbered 80 or more) give no request.
    PlotRig far({QStringLiteral("<:TRZ001>lejos|INP090|INP|E|0|")});
    far.open();
    far.connect();
    far.channel(0, 1);
    far.logic->commandtrzClicked(0);
    EXPECT_EQ(far.logic->ctl.status, tracertext::kNoVariable);
}

TEST(Acquisition, SilenceRepeatsTheRequestAndSaysSoFromTheNinthFailure) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    rig.controller().faults.silent = true;
    rig.link.line.events.clear();
    QStringList statuses;
    int failuresAtNoContact = -1;
    rig.view.onChange = [&](PlotControl c, int) {
        if (c != PlotControl::Status) return;
        statuses << rig.logic->ctl.status;
        if (failuresAtNoContact < 0 && rig.logic->ctl.status == tracertext::kNoContact)
            failuresAtNoContact = rig.logic->failures();
    };
    rig.runFor(5000);
    const QStringList frames = rig.frames();
    ASSERT_GE(frames.size(), 10);
    for (const QString& f : frames) EXPECT_EQ(f, frames.first());
    EXPECT_EQ(failuresAtNoContact, 9);
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses.at(statuses.size() - 2), tracertext::kNoContact);
    EXPECT_EQ(statuses.last(), tracertext::kStopped);
    // Every sample tick without an answer is a missing sample.
    EXPECT_EQ(rig.logic->st.Muestrasperdidas, rig.logic->st.Cantmuestras);
}

TEST(Acquisition, AnswersAfterSilenceReplaceTheMessageWithWords) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    rig.controller().faults.silent = true;
    rig.link.clock.at(rig.link.clock.now + 3000, [&rig] { rig.controller().faults.silent = false; });
    QStringList statuses;
    rig.view.onChange = [&](PlotControl c, int) {
        if (c == PlotControl::Status) statuses << rig.logic->ctl.status;
    };
    rig.runFor(5000);
    EXPECT_TRUE(statuses.contains(tracertext::kNoContact));
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses.at(statuses.size() - 2), tracertext::kReceiving + QStringLiteral("2"));
    // No status shows the bytes of an answer.
    const QRegularExpression bytes(QStringLiteral("[0-9A-F]{2}[, ][0-9A-F]{2}"));
    for (const QString& s : statuses) EXPECT_FALSE(s.contains(bytes)) << s.toStdString();
}

TEST(Acquisition, FaultyAnswersNeverShiftTheValues) {
    struct Case {
        const char* name;
        std::function<void(ControllerFaults&)> fault;
    };
    const std::vector<Case> cases = {
        {"exception", [](ControllerFaults& f) { f.exceptionCode = 2; }},
        {"bad CRC", [](ControllerFaults& f) { f.badCrc = true; }},
        {"short", [](ControllerFaults& f) { f.shortAnswers = true; }},
        {"late", [](ControllerFaults& f) { f.lateMs = 320; }},
        {"split", [](ControllerFaults& f) { f.splitAnswers = true; }},
        // A line that echoes the request puts eight foreign bytes before every answer.
        {"echo", [](ControllerFaults& f) { f.echo = true; }},
    };
    for (const Case& c : cases) {
        PlotRig rig(kRecords);
        rig.open();
        rig.connect();
        ControllerCore& ctrl = rig.controller();
        ctrl.input[3] = 1111;
        ctrl.input[8] = 2222;
        ctrl.holding[0x202] = 3333;
        rig.channel(0, 1);
        rig.channel(1, 2);
        rig.channel(2, 3);
        QStringList shown[3];
        rig.view.onChange = [&](PlotControl control, int i) {
            if (control == PlotControl::Value && i >= 0 && i < 3 && !rig.logic->ctl.value[size_t(i)].isEmpty())
                shown[i] << rig.logic->ctl.value[size_t(i)];
        };
        // Faulty for a while, then sound again.
        c.fault(ctrl.faults);
        rig.link.clock.at(rig.link.clock.now + 2000, [&ctrl] { ctrl.faults = ControllerFaults{}; });
        rig.runFor(4000);
        for (const QString& v : shown[0]) EXPECT_EQ(v, QStringLiteral("1111")) << c.name;
        for (const QString& v : shown[1]) EXPECT_EQ(v, QStringLiteral("2222")) << c.name;
        for (const QString& v : shown[2]) EXPECT_EQ(v, QStringLiteral("3333")) << c.name;
        EXPECT_EQ(rig.logic->ctl.value[0], QStringLiteral("1111")) << c.name;
        EXPECT_EQ(rig.logic->ctl.value[2], QStringLiteral("3333")) << c.name;
        // The samples rise from the buffer's 0 to the first value read (the gap before it is filled on a straight
        // line) and keep it from then on.
        const std::vector<qint32>& m = rig.logic->st.Muestras[0];
        const int stored = rig.logic->st.Cantmuestras - rig.logic->st.Muestrasperdidas;
        int first = 0;
        while (first < stored && m[size_t(first)] != 1111) ++first;
        EXPECT_LT(first, stored) << c.name;
        for (int i = 0; i < stored; ++i) {
            const qint32 v = m[size_t(i)];
            if (i < first) {
                EXPECT_TRUE(v >= 0 && v < 1111 && (i == 0 || v >= m[size_t(i - 1)])) << c.name << " " << i;
            } else {
                EXPECT_EQ(v, 1111) << c.name << " sample " << i;
            }
        }
    }
}

TEST(Acquisition, SamplesAndCurvesFollowTheTrace) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.controller().input[3] = 100;
    rig.channel(0, 1);
    rig.channel(2, 3, 6);  // a bit channel
    rig.link.clock.at(rig.link.clock.now + 1500, [&rig] { rig.controller().input[3] = 200; });
    rig.runFor(3000);
    const tracer::PlotState& st = rig.logic->st;
    // One sample a tick of 0.2 s; each stored sample holds the display of its time.
    EXPECT_GE(st.Cantmuestras, 13);
    EXPECT_LE(st.Cantmuestras, 16);
    EXPECT_EQ(st.Muestras[0][size_t(st.Cantmuestras - 1)], 200);
    EXPECT_EQ(st.Muestras[0][5], 100);
    // The bit channel lies at its false level.
    EXPECT_EQ(st.Muestras[2][5], st.Basebit[2] - st.Alturabit);
    // The curves: red for channel 0, in segments two twips wide.
    int red = 0;
    for (const auto& l : rig.plot.lines)
        if (l.colour == 0xFF && l.width == 2) ++red;
    EXPECT_GE(red, 10);
}

TEST(Acquisition, TimersAndTheRequestPeriod) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    rig.logic->scaleEdited(tracer::ScaleBox::ScanPeriod, QStringLiteral("0.01"));
    rig.logic->scaleEdited(tracer::ScaleBox::ScanTime, QStringLiteral("0.25"));
    rig.link.line.events.clear();
    // A period typed during the trace that would give no wait at all is held at 20 ms on every pass.
    rig.link.clock.at(rig.link.clock.now + 500,
                      [&rig] { rig.logic->scaleEdited(tracer::ScaleBox::ScanPeriod, QStringLiteral("0.0001")); });
    rig.runFor(1500);
    EXPECT_EQ(rig.logic->ctl.scanPeriod, QStringLiteral("0.0001"));
    qint64 last = -1;
    int writes = 0;
    for (const FakeLine::Event& e : rig.link.line.events) {
        if (!e.what.startsWith(QLatin1String("WRITE"))) continue;
        if (last >= 0) {
            EXPECT_GE(e.at - last, 20);
        }
        last = e.at;
        ++writes;
    }
    EXPECT_GT(writes, 20);
    // 0.25 s a sample: about six in 1.5 s.
    EXPECT_GE(rig.logic->st.Cantmuestras, 5);
    EXPECT_LE(rig.logic->st.Cantmuestras, 7);
    // "Scan" below 0.02 is raised at the start.
    rig.logic->scaleEdited(tracer::ScaleBox::ScanPeriod, QStringLiteral("0.01"));
    rig.runFor(100);
    EXPECT_EQ(rig.logic->ctl.scanPeriod, QStringLiteral("0.02"));
}

TEST(Acquisition, StartButtonsAreDisabledWhileATraceRuns) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    bool disabledDuring = false;
    int samplesBefore = -1;
    rig.link.clock.at(rig.link.clock.now + 1000, [&] {
        disabledDuring = !rig.logic->ctl.runEnabled[0] && !rig.logic->ctl.runEnabled[1];
        samplesBefore = rig.logic->st.Cantmuestras;
        rig.logic->commandtrzClicked(0);  // ignored: a second loop would nest in the first
        rig.logic->commandtrzClicked(1);
    });
    rig.runFor(2000);
    EXPECT_TRUE(disabledDuring);
    EXPECT_GT(samplesBefore, 0);
    EXPECT_GE(rig.logic->st.Cantmuestras, samplesBefore + 4);
    EXPECT_TRUE(rig.logic->ctl.runEnabled[0]);
    // "Seguir" continues the buffer.
    const int before = rig.logic->st.Cantmuestras;
    rig.runFor(1000, 1);
    EXPECT_GT(rig.logic->st.Cantmuestras, before);
}

TEST(Acquisition, LeavingTheWindowClosesThePortAndEndsTheTrace) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    rig.link.clock.at(rig.link.clock.now + 1000, [&rig] { rig.logic->deactivated(); });
    rig.logic->commandtrzClicked(0);  // returns when the port is found closed
    EXPECT_FALSE(rig.logic->st.Trazando);
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    EXPECT_FALSE(rig.logic->ctl.redDot || rig.logic->ctl.greenDot);
}

// A command that would close or replace the application (it asks the gate) given while the trace waits for an answer:
// the trace ends, and the command is held until the trace has returned, then runs from the top-level loop.
TEST(Acquisition, ACommandThatClosesOrReplacesTheApplicationEndsTheTraceAndRunsAfterIt) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    bool ran = false;
    bool ranInside = false;
    bool tracing = false;
    QString word;
    const qint64 start = rig.link.clock.now;
    rig.link.clock.at(start + 1000, [&] {
        word = LongWork::gate([&] {
            ran = true;
            ranInside = tracing;
        });
    });
    tracing = true;
    rig.logic->commandtrzClicked(0);  // returns when the trace has ended
    tracing = false;
    EXPECT_EQ(word, LongWork::heldWord());
    EXPECT_FALSE(rig.logic->st.Trazando);
    // It ended at the command, not when its samples filled the buffer.
    EXPECT_LT(rig.link.clock.now - start, 1500);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(testenv::commandHeld());
    testenv::serveHeld();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranInside);
}

TEST(Acquisition, SetPointsWrittenDuringATraceGoBetweenTwoRequests) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    rig.logic->panelValueEdited(8, QStringLiteral("500"));
    rig.logic->panelCheckEdited(8, 1);
    rig.logic->panelPositionChosen(8, 2);  // "02:limite"
    rig.link.clock.at(rig.link.clock.now + 1000, [&rig] {
        rig.logic->commandcomponClicked(1);
        EXPECT_TRUE(rig.logic->st.Tramapendiente.has_value());
    });
    rig.runFor(2500);
    EXPECT_EQ(rig.controller().holding[0x102], 500);
    EXPECT_FALSE(rig.logic->st.Tramapendiente.has_value());
    EXPECT_TRUE(rig.frames().contains(QStringLiteral("02 10 01 02 00 01 02 01 F4 A8 2B")) || [&] {
        for (const QString& f : rig.frames())
            if (f.startsWith(QLatin1String("02 10 01 02 00 01 02 01 F4"))) return true;
        return false;
    }());
    // The trace went on after the write.
    EXPECT_GT(rig.logic->st.Cantmuestras, 8);
}

TEST(Acquisition, AWindowDestroyedWhileItsTraceWaitsEndsTheLoop) {
    PlotRig rig(kRecords);
    rig.open();
    rig.connect();
    rig.channel(0, 1);
    FormplotLogic* logic = rig.logic.get();
    rig.link.clock.at(rig.link.clock.now + 700, [&rig] { rig.logic.reset(); });
    logic->commandtrzClicked(0);
    EXPECT_EQ(rig.logic, nullptr);
    // The port is still the link's, and later ticks reach nothing of the window.
    rig.link.clock.advance(1000);
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB0"));
}
