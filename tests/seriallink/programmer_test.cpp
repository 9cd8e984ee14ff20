// The external programmer's frames: transaction, receive step with echo, and the programmer search.
#include <gtest/gtest.h>

#include "seriallink/linkrig.h"

namespace {

struct ProgrammerRig : LinkRig {
    ProgrammerRig() {
        havePorts({QStringLiteral("ttyUSB0")});
        connectModbus(QStringLiteral("ttyUSB0"));
        line.written.clear();
    }
    // The line answers every write with these bytes after delayMs.
    void answerWith(const QByteArray& bytes, int delayMs = 3) {
        line.onWrite = [this, bytes, delayMs](const QByteArray&) { line.deliver(bytes, delayMs); };
    }
    int transaction(const QString& frame, QString expected, QString* answer = nullptr) {
        QString a;
        const int r = link->Transaccion(frame, expected, a, 0);
        if (answer) *answer = a;
        return r;
    }
};

TEST(ProgrammerFrames, ProbeAwaitsOneByteForTwoHundredMilliseconds) {
    struct Case {
        QByteArray reply;
        int delay;
        int result;
    };
    const Case cases[] = {{bytesOf("61"), 3, -1}, {bytesOf("62"), 3, 0}, {QByteArray(), 0, 0}, {bytesOf("61"), 250, 0}};
    for (const Case& c : cases) {
        ProgrammerRig rig;
        if (!c.reply.isEmpty()) rig.answerWith(c.reply, c.delay);
        const qint64 start = rig.clock.now;
        QString answer;
        EXPECT_EQ(rig.transaction(QStringLiteral("11,_"), QStringLiteral("61,_"), &answer), c.result) << c.delay;
        EXPECT_EQ(hexOf(rig.line.written), QStringLiteral("11"));
        if (c.reply.isEmpty()) {
            EXPECT_EQ(answer, QString());
            EXPECT_GE(rig.clock.now - start, 200);
        }
    }
}

TEST(ProgrammerFrames, FirstByteCarriesTheByteCountUnlessItBeginsWithZero) {
    ProgrammerRig rig;
    rig.transaction(QStringLiteral("80,01,02,03,_"), QStringLiteral("_"));
    rig.transaction(QStringLiteral("05,01,_"), QStringLiteral("_"));
    // The bytes end at the first non-digit; the count digit still counts the frame's length.
    rig.transaction(QStringLiteral("22,FF,zz,_"), QStringLiteral("_"));
    EXPECT_EQ(hexOf(rig.line.written), QStringLiteral("84 01 02 03 05 01 23 FF"));
    // Each transaction leaves a dot on one row of the console.
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("...")));
}

TEST(ProgrammerFrames, ExpectedAnswerGivenAsACountOrAsBlank) {
    ProgrammerRig rig;
    rig.answerWith(bytesOf("52 31 07"));
    QString answer;
    QString expected = QStringLiteral("_");
    EXPECT_EQ(rig.link->Transaccion(QStringLiteral("11,_"), expected, answer, 0), -1);
    EXPECT_EQ(answer, QString());  // nothing awaited: nothing read
    rig.clock.advance(10);
    expected = QStringLiteral("02");  // a count in the first two digits
    EXPECT_EQ(rig.link->Transaccion(QStringLiteral("11,_"), expected, answer, 0), 0);
    EXPECT_EQ(answer, QStringLiteral("52,31,_"));
    // An expected answer beginning with "_" awaits as many bytes as it spells and takes the answer.
    expected = QStringLiteral("__,__,_");
    rig.clock.advance(10);
    rig.line.readAll();
    EXPECT_EQ(rig.link->Transaccion(QStringLiteral("11,_"), expected, answer, 0), -1);
    EXPECT_EQ(expected, QStringLiteral("52,31,_"));
}

TEST(ProgrammerFrames, NothingIsSentOnAClosedPort) {
    ProgrammerRig rig;
    rig.line.close();
    QString answer = QStringLiteral("antes");
    EXPECT_EQ(rig.transaction(QStringLiteral("11,_"), QStringLiteral("61,_"), &answer), 0);
    EXPECT_TRUE(rig.line.written.isEmpty());
}

TEST(ProgrammerFrames, DeviceTypeTurnsAFiveFrameIntoAThree) {
    ProgrammerRig rig;
    rig.device().programmerAnswer = bytesOf("52 31");
    EXPECT_EQ(rig.link->findProgrammer(QStringLiteral("BUSCAR")), QStringLiteral("Ok"));
    EXPECT_EQ(rig.link->deviceType(), QStringLiteral("31"));
    rig.line.written.clear();
    rig.clock.delays.clear();
    rig.transaction(QStringLiteral("50,_"), QStringLiteral("_"));
    EXPECT_EQ(hexOf(rig.line.written), QStringLiteral("31"));
    EXPECT_EQ(rig.clock.delays, std::vector<int>{10});
}

TEST(ProgrammerSearch, ModelByteDecides) {
    struct Case {
        const char* reply;
        bool echo;
        const char* result;
        const char* type;
        bool echoMode;
    };
    const Case cases[] = {
        {"52 31", false, "Ok", "31", false}, {"53 31", false, "", "", false}, {"52", false, "", "", false},
        {"52 31", true, "Ok", "31", true},  // an echoing line: the echo is dropped, the programmer decides
        {"53 31", true, "", "", true},       {"", true, "", "", false},  // the echo alone is one byte of the two
                                                                         // awaited
    };
    for (const Case& c : cases) {
        ProgrammerRig rig;
        rig.device().programmerAnswer = bytesOf(c.reply);
        rig.device().faults.echo = c.echo;
        EXPECT_EQ(rig.link->findProgrammer(QStringLiteral("BUSCAR")), QLatin1String(c.result)) << c.reply << c.echo;
        EXPECT_EQ(rig.link->deviceType(), QLatin1String(c.type)) << c.reply << c.echo;
        EXPECT_EQ(rig.link->echoMode(), c.echoMode ? QStringLiteral("Ok") : QString()) << c.reply;
    }
}

TEST(ProgrammerSearch, EchoModeDropsTheEchoedBytesOfLaterAnswers) {
    ProgrammerRig rig;
    // An echoing line to a programmer that answers its probe with a model and anything else with 0x61.
    rig.line.onWrite = [&rig](const QByteArray& bytes) {
        rig.line.deliver(bytes, 1);
        rig.line.deliver(bytes == bytesOf("11") ? bytesOf("52 31") : bytesOf("61"), 3);
    };
    ASSERT_EQ(rig.link->findProgrammer(QStringLiteral("BUSCAR")), QStringLiteral("Ok"));
    ASSERT_EQ(rig.link->echoMode(), QStringLiteral("Ok"));
    // Three bytes out: their three echoed entries come first and are dropped; the awaited byte stays.
    QString answer;
    QString expected = QStringLiteral("61,_");
    EXPECT_EQ(rig.link->Transaccion(QStringLiteral("13,22,33,_"), expected, answer, 0), -1);
    EXPECT_EQ(answer, QStringLiteral("61,_"));
}

TEST(ProgrammerSearch, DirectWordRunsTheControllerSearchAndAFoundProgrammerSetsExternalFirmware) {
    ProgrammerRig rig;
    rig.device();
    EXPECT_EQ(rig.link->findProgrammer(QStringLiteral("BUSCA_DIRECTO")), QStringLiteral("Ok"));
    EXPECT_TRUE(rig.console().contains(QStringLiteral("Dispositivo Detectado ... 1A")));
    rig.device().faults.silent = true;
    EXPECT_EQ(rig.link->findProgrammer(QStringLiteral("BUSCA_DIRECTO")), QString());

    // A programmer found by the connection probe turns the firmware type to external at the next search word.
    ProgrammerRig other;
    other.device(QStringLiteral("ttyUSB0")).programmerAnswer = bytesOf("61");
    other.tags[QStringLiteral("$TIPOPROG")] = QStringLiteral("KORPROG");
    other.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(other.rowOf(QStringLiteral("ttyUSB0"))));
    ASSERT_EQ(other.link->ownerWord(), QStringLiteral("PROG"));
    EXPECT_EQ(other.link->settings().firmwareType, QStringLiteral("2 Firmware Integrado"));
    other.link->findProgrammer(QStringLiteral("NADA"));
    EXPECT_EQ(other.link->settings().firmwareType, QStringLiteral("1 Firmware Externo"));
}

}  // namespace
