// The bootloader links on the fake port: character times, the send and receive steps, the identify exchange,
// the controller search over the bauds, and both restarts, with their BREAK lengths and waits.
#include <gtest/gtest.h>

#include "seriallink/bootexchange.h"
#include "seriallink/linkrig.h"

namespace {

// A rig with an open port at 38400 baud and a controller on it.
struct BootRig : LinkRig {
    BootRig() {
        havePorts({QStringLiteral("ttyUSB0")});
        connectModbus(QStringLiteral("ttyUSB0"));
        link->Commcontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400,1200,9600"));
        line.events.clear();
        line.written.clear();
    }
    // Times of the events whose text begins with a prefix.
    std::vector<qint64> times(const QString& prefix) const {
        std::vector<qint64> r;
        for (const FakeLine::Event& e : line.events)
            if (e.what.startsWith(prefix)) r.push_back(e.at);
        return r;
    }
    int writesOf(const QByteArray& bytes) const {
        return int(line.eventTexts().filter(QStringLiteral("WRITE ") + hexOf(bytes)).size());
    }
    // A step run on the link's own thread, as the link runs its exchanges.
    bool send(const QByteArray& bytes, int breakMs, int pauseMs) {
        bool sent = false;
        link->runExchange([&](BootExchange& x) { sent = x.sendStep(bytes, breakMs, pauseMs); });
        return sent;
    }
    QByteArray receive(int length, int pollMs, int idleLimit) {
        QByteArray answer;
        link->runExchange([&](BootExchange& x) { answer = x.receiveStep(length, pollMs, idleLimit); });
        return answer;
    }
    QByteArray identify(int pollMs, int idleLimit, bool breakWake = true) {
        QByteArray answer;
        link->runExchange([&](BootExchange& x) { answer = x.identifyStep(pollMs, idleLimit, breakWake); });
        return answer;
    }
};

TEST(BootLink, CharacterTimeByBaud) {
    const std::pair<qint32, int> cases[] = {{1200, 13}, {9600, 13}, {19199, 13}, {19200, 9}, {38399, 9},
                                            {38400, 6}, {57599, 6}, {57600, 3},  {115200, 3}};
    for (const auto& [baud, ms] : cases) EXPECT_EQ(BootExchange::characterTime(baud), ms) << baud;
}

TEST(BootLink, SendStepBreaksPausesWritesDrainsAndDropsInput) {
    BootRig rig;
    rig.line.deliver("stale", 0);
    rig.clock.advance(1);
    const qint64 start = rig.clock.now;
    ASSERT_TRUE(rig.send(QByteArrayLiteral("Tzo?"), 50, 2));
    EXPECT_EQ(rig.line.eventTexts(), (QStringList{"BREAK 1", "BREAK 0", "WRITE 54 7A 6F 3F"}));
    EXPECT_EQ(rig.times(QStringLiteral("BREAK 1")).front(), start);
    EXPECT_EQ(rig.times(QStringLiteral("BREAK 0")).front(), start + 50);
    EXPECT_EQ(rig.times(QStringLiteral("WRITE")).front(), start + 52);
    EXPECT_EQ(rig.line.bytesToWrite(), 0);
    EXPECT_EQ(rig.line.bytesAvailable(), 0);

    // Without a BREAK there is no pause either; an empty text writes nothing.
    rig.line.events.clear();
    rig.send(QByteArrayLiteral("A"), 0, 5);
    rig.send(QByteArray(), 0, 0);
    EXPECT_EQ(rig.line.eventTexts(), QStringList{QStringLiteral("WRITE 41")});
}

TEST(BootLink, SendStepGivesUpOnOutputThatNeverLeaves) {
    BootRig rig;
    rig.line.stuck = true;
    const qint64 start = rig.clock.now;
    rig.send(QByteArray(100, 'x'), 0, 0);
    // The wait is bounded by twice the wire time of what is left to send, and a second.
    EXPECT_LE(rig.clock.now - start, 1001);
    rig.link->Commcontrol(QStringLiteral("PURGA"), QString());
    EXPECT_LE(rig.clock.now - start, 2002);
}

TEST(BootLink, ReceiveStepCountsIdlePollsAndKeepsTheFirstBytes) {
    BootRig rig;
    rig.clock.delays.clear();
    EXPECT_TRUE(rig.receive(2, 6, 4).isEmpty());
    EXPECT_EQ(rig.clock.delays, (std::vector<int>{6, 6, 6, 6}));

    rig.clock.delays.clear();
    EXPECT_TRUE(rig.receive(2, 9, 0).isEmpty());  // an idle limit of 0 counts as 1
    EXPECT_EQ(rig.clock.delays.size(), 1u);

    // Bytes reset the idle count; the answer is cut to the length asked for.
    rig.line.deliver("W", 10);
    rig.line.deliver(
        "\x1A"
        "extra",
        30);
    EXPECT_EQ(rig.receive(2, 6, 4), QByteArray("W\x1A"));

    rig.line.deliver("W", 5);
    rig.clock.delays.clear();
    EXPECT_EQ(rig.receive(2, 6, 4), QByteArray("W"));
    EXPECT_EQ(rig.clock.delays.size(), 5u);  // one poll with the byte, four empty ones
}

TEST(BootLink, IdentifyWakesWithABreakOrTheWakeUpText) {
    struct Case {
        int charTime;
        int halfWait;
    };
    const Case cases[] = {{13, 6}, {9, 4}, {6, 3}, {3, 2}};
    for (const Case& c : cases) {
        BootRig rig;
        rig.clock.delays.clear();
        rig.identify(c.charTime, 2, false);
        EXPECT_EQ(rig.line.eventTexts(), (QStringList{"WRITE 4B 76 72 3F", "WRITE 54 7A 6F 3F"})) << c.charTime;
        // After the wake-up text has gone out (2 ms at 38400 baud).
        EXPECT_EQ(rig.clock.delays.at(1), c.halfWait) << c.charTime;
    }
    BootRig rig;
    rig.identify(6, 2);
    EXPECT_EQ(rig.line.eventTexts(), (QStringList{"BREAK 1", "BREAK 0", "WRITE 54 7A 6F 3F"}));
    EXPECT_EQ(rig.times(QStringLiteral("BREAK 0")).front() - rig.times(QStringLiteral("BREAK 1")).front(), 5);
    EXPECT_EQ(rig.times(QStringLiteral("WRITE")).front() - rig.times(QStringLiteral("BREAK 0")).front(), 5);

    // Only an answer that begins with "W" counts.
    rig.device();
    EXPECT_EQ(rig.identify(6, 4), QByteArray("W\x1A"));
    rig.device().faults.wrongFirstByte = true;
    EXPECT_TRUE(rig.identify(6, 4).isEmpty());
}

TEST(BootLink, SearchFindsTheControllerAtItsBaud) {
    BootRig rig;
    rig.device().answerBaud = 19200;
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("DETECTA"), QString(), QString()), -1);
    EXPECT_EQ(rig.link->settings().baud, 19200);
    EXPECT_EQ(rig.link->deviceType(), QStringLiteral("1A"));
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("57 1A \r\nDispositivo Detectado ... 1A")));
    // The current baud is tried first, then the list: 38400 twice, 9600, 19200.
    EXPECT_EQ(rig.line.eventTexts().filter(QStringLiteral("SET")),
              (QStringList{"SET 38400,n,8,1", "SET 38400,n,8,1", "SET 9600,n,8,1", "SET 19200,n,8,1"}));
    EXPECT_TRUE(rig.console().contains(QStringLiteral("4:  Revisando a 19200 Baud     \t")));
}

TEST(BootLink, SearchWithoutAnAnswerTriesNinetyTimesAndKeepsTheBaud) {
    BootRig rig;
    rig.device().faults.wrongFirstByte = true;  // an answer not beginning with "W" counts as silence
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("DETECTA"), QString(), QString()), 0);
    EXPECT_EQ(rig.writesOf("Tzo?"), 90);
    EXPECT_EQ(rig.link->settings().baud, 38400);
    EXPECT_EQ(rig.link->deviceType(), QString());
    EXPECT_TRUE(rig.console().contains(QStringLiteral("9  A  B  C  D  E  F  \r\n2:  Revisando a 38400")));
    EXPECT_TRUE(rig.console().contains(QStringLiteral("6:  Revisando a 115200 Baud")));
}

TEST(BootLink, MicroBootloaderRestartAlwaysBreaksAtTheDefaultBaud) {
    BootRig rig;
    rig.link->Commcontrol(QStringLiteral("BREAKDISB"), QString());
    rig.device();
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("RESTART"), QString(), QString()), -1);
    EXPECT_EQ(rig.line.eventTexts().mid(0, 4), (QStringList{"FLOW", "SET 9600,n,8,1", "BREAK 1", "BREAK 0"}));
    EXPECT_EQ(rig.times(QStringLiteral("BREAK 0")).front() - rig.times(QStringLiteral("BREAK 1")).front(), 50);
    EXPECT_EQ(rig.times(QStringLiteral("WRITE")).front() - rig.times(QStringLiteral("BREAK 0")).front(), 2);
    EXPECT_EQ(rig.writesOf(QByteArray("\xF5Tzo?")), 1);
    EXPECT_EQ(rig.device().restarts, 1);

    rig.device().faults.silent = true;
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("RESTART"), QString(), QString()), 0);
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("NADA"), QString(), QString()), 0);
}

TEST(BootLink, DirectRestartAnswers) {
    struct Case {
        const char* name;
        const char* answer;  // bytes the controller sends 3 ms after the query has left; nullptr: none
        int result;
    };
    const Case cases[] = {
        {"W and a second byte", "W?", -1},
        {"W alone", "W", -1},
        {"silence", nullptr, 0},
        {"another first byte", "XW", 0},
    };
    for (const Case& c : cases) {
        BootRig rig;
        rig.link->Commcontrol(QStringLiteral("SETBAUD"), QStringLiteral("57600,1200,9600"));
        rig.link->Commcontrol(QStringLiteral("BREAKDISB"), QString());
        rig.line.events.clear();
        rig.line.onWrite = [&rig, &c](const QByteArray&) {
            if (c.answer) rig.line.deliver(QByteArray(c.answer), int(rig.line.bytesToWrite() > 0 ? 4 : 3));
        };
        rig.clock.delays.clear();
        EXPECT_EQ(rig.link->Serialdirecto(QStringLiteral("RESTART"), QString(), QString()), c.result) << c.name;
        EXPECT_EQ(rig.line.eventTexts().mid(0, 4), (QStringList{"FLOW", "SET 57600,n,8,1", "BREAK 1", "BREAK 0"}))
            << c.name;
        EXPECT_EQ(rig.writesOf("Tzo?"), 1) << c.name;
        EXPECT_TRUE(rig.dialogs.calls.isEmpty()) << c.name;
        if (!c.answer) {
            // Four empty polls of one character time at 57600 baud.
            EXPECT_EQ(std::vector<int>(rig.clock.delays.end() - 4, rig.clock.delays.end()),
                      (std::vector<int>{3, 3, 3, 3}));
        }
    }
}

// The answer is what came after the query left, beyond the line's echo of the query however late that came.
TEST(BootLink, DirectRestartDropsWhatCameBeforeTheQueryLeftButNotWhatCameAfter) {
    struct Case {
        const char* name;
        int echoDelay;    // the line's echo of the query, ms after it was written; -1: none
        int answerDelay;  // -1: none
        int result;
    };
    const Case cases[] = {
        {"echo while sending", 1, 8, -1},
        {"late echo", 10, 12, -1},
        {"no echo", -1, 8, -1},
        {"echo alone", 1, -1, 0},
    };
    for (const Case& c : cases) {
        BootRig rig;
        rig.line.deliver("W", 0);  // older input, there before the query: never the answer
        rig.line.onWrite = [&rig, &c](const QByteArray& bytes) {
            if (c.echoDelay >= 0) rig.line.deliver(bytes, c.echoDelay);
            if (c.answerDelay >= 0) rig.line.deliver("W", c.answerDelay);
        };
        EXPECT_EQ(rig.link->Serialdirecto(QStringLiteral("RESTART"), QString(), QString()), c.result) << c.name;
    }
}

TEST(BootLink, RestartOpensAClosedPortAndReportsOneThatCannotOpen) {
    BootRig rig;
    rig.line.close();
    rig.device();
    EXPECT_EQ(rig.link->Serialdirecto(QStringLiteral("RESTART"), QString(), QString()), -1);
    EXPECT_TRUE(rig.line.isOpen());
    EXPECT_EQ(rig.link->Serialdirecto(QStringLiteral("OTRA"), QString(), QString()), 0);

    rig.line.close();
    rig.line.busy.insert(QStringLiteral("ttyUSB0"));
    rig.view.visible = true;
    EXPECT_EQ(rig.link->Serialdirecto(QStringLiteral("RESTART"), QString(), QString()), 0);
    EXPECT_FALSE(rig.view.visible);
    EXPECT_EQ(rig.dialogs.calls, QStringList{QStringLiteral("MSG|TIME=3000|Hay Otra Aplicación Utilizando el Puerto. "
                                                            "Por Favor Desconéctela|Ok|0|CPL")});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Function Serialdirecto")));

    rig.line.busy.clear();
    rig.line.existing.clear();
    rig.dialogs.calls.clear();
    EXPECT_EQ(rig.link->Serialuboot(QStringLiteral("RESTART"), QString(), QString()), 0);
    EXPECT_EQ(rig.dialogs.messages(), QStringList{QStringLiteral("No se Encuentra el Puerto Serial ttyUSB0")});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Function Serialuboot")));
}

TEST(BootLink, CoreWrapperDisablesTheButtonsAndRestoresThem) {
    BootRig rig;
    rig.link->Commandenable(QStringLiteral("EDEEE"));
    rig.view.busyPointer = 0;
    rig.link->Serialnucleo(QStringLiteral("NADA"), QString(), QString());
    // Button 0 keeps the state it had during the exchange; 1 and 4 get theirs back; 2 and 3 follow the port.
    EXPECT_EQ(rig.link->Commandenable(QStringLiteral("?")), QStringLiteral("DDEEE"));
    EXPECT_EQ(rig.view.busyPointer, 0);
}

TEST(BootLink, RestartWordShowsWhatHappened) {
    BootRig rig;
    rig.link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("COREPROG"));
    rig.device();
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("REINICIO"), QString()), QString());
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("Dispositivo Reiniciado")));
    rig.device().faults.silent = true;
    rig.link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("SERPROG"));
    rig.link->Commcontrol(QStringLiteral("REINICIO"), QString());
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("El Dispositivo no Respondió al Reinicio")));
    EXPECT_TRUE(rig.indicators.calls.contains(
        QStringLiteral("Muestraprogreso(El Dispositivo no Respondió al Reinicio,NO_FOCUS, )")));
}

}  // namespace
