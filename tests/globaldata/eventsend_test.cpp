// "Enviar Eventos al KOR" against the emulated controller on the serial link's rig (virtual time): the table
// reaches the registers the application names, and a refused or silent answer is reported as such.
#include <gtest/gtest.h>

#include <functional>

#include "globalapp.h"
#include "globaldata/eventtable.h"
#include "seriallink/linkrig.h"
#include "store/classcore.h"

namespace {

const QString kPort = QStringLiteral("ttyUSB0");

// Members are built in declared order, so linkGuard comes last because it needs the link that rig
// holds. Teardown runs in reverse and releases the guard before the link.
struct SendRig {
    SendRig() {
        rig.havePorts({kPort});
        device().slaveId = 7;
    }
    ControllerCore& device() { return rig.device(); }
    QString connect() { return rig.connectModbus(kPort); }
    // With no message shown yet the index is -1, and value() then gives an empty string instead of
    // reading out of range.
    QString lastMessage() const { return rig.dialogs.messages().value(rig.dialogs.messages().size() - 1); }

    GlobalApp app;
    LinkRig rig;
    PortGuard<CommPort> linkGuard{rig.link.get()};
};

TEST(EventSend, TheTableArrivesAtTheRegisterTheApplicationNames) {
    SendRig s;
    ASSERT_TRUE(s.app.opened());
    ASSERT_EQ(s.connect(), QStringLiteral("COM") + kPort);
    // A rate other than 9600 is set first, so the READBAUD check at the end cannot pass merely
    // because the port was left untouched.
    s.rig.link->Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
    events::sendTable();
    EXPECT_EQ(s.lastMessage(), QStringLiteral("Eventos Enviados al Autómata Número: 07"));
    // Twelve registers from 256 (":MDB010" field 5), the bytes of each event high byte first.
    const std::vector<quint16> expected{0x302A, 0x0705, 0x0000, 0x012C, 0x1119, 0x0203,
                                        0x03E8, 0x0005, 0x0301, 0x0000, 0x0600, 0x0007};
    // The first event, 30 2A 07 05 00 00 01 2C, fills registers 256 to 259, and its code 300
    // (0x012C) ends up in 259.
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(s.device().holding[256 + k], expected[k]) << k;
    EXPECT_EQ(s.device().holding[256 + 12], 0);
    // The link stays at 9600 baud.
    EXPECT_EQ(s.rig.link->Modbuscontrol(QStringLiteral("READBAUD"), QString()).trimmed(), QStringLiteral("9600"));
}

TEST(EventSend, EveryEventOfTheApplicationIsSentInFramesOfThirtyTwoRegisters) {
    // Four registers an event; 70 events make nine frames, the last one of 24 registers.
    struct Case {
        int events;
        int frames;
    };
    // 64 events are 256 registers, exactly eight full frames, so no empty ninth may follow; 70
    // events are 280, eight full frames and 24 registers over.
    for (const Case& c : {Case{64, 8}, Case{70, 9}}) {
        SCOPED_TRACE(c.events);
        SendRig s;
        QStringList records;
        for (int k = 0; k < c.events; ++k)
            records << QStringLiteral("<:EVT%1>riego|0: Evento de Tiempo|%2|10|30|L|#|#|#|#|...||:EVN002|")
                           .arg(k, 3, 10, QLatin1Char('0'))
                           .arg(k);
        s.app.core().Reemplazabloque(records.join(QStringLiteral("\r\n")), QStringLiteral("EVT"),
                                     QStringLiteral("/EVT"));
        s.connect();
        events::sendTable();
        EXPECT_EQ(s.lastMessage(), QStringLiteral("Eventos Enviados al Autómata Número: 07"));
        EXPECT_EQ(s.device().modbusRequests, c.frames);
        const int last = c.events - 1;
        // 0x2002 is event variable 2 with kind 0, then the Monday bit 02. For 70 events the last
        // one starts at 256 + 4 * 69 = 532, its code 69 is in 535, and 536 must still be 0.
        EXPECT_EQ(s.device().holding[256 + 4 * last], 0x2002);
        EXPECT_EQ(s.device().holding[256 + 4 * last + 3], last);
        EXPECT_EQ(s.device().holding[256 + 4 * c.events], 0);
    }
}

TEST(EventSend, AnswersThatAreNotTheWritesConfirmationAreReported) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
    };
    const std::vector<Case> cases = {
        {"silence", [](ControllerCore& c) { c.faults.silent = true; }},
        {"exception", [](ControllerCore& c) { c.faults.exceptionCode = 4; }},
        {"bad CRC", [](ControllerCore& c) { c.faults.badCrc = true; }},
        {"short", [](ControllerCore& c) { c.faults.shortAnswers = true; }},
        {"another device", [](ControllerCore& c) { c.slaveId = 8; }},
    };
    for (const Case& c : cases) {
        SendRig s;
        s.connect();
        // The fault is set after connecting, so it can only affect the send. The message still
        // says 07 when the device answers as 8, because that number comes from the application.
        c.fault(s.device());
        events::sendTable();
        EXPECT_EQ(s.lastMessage(), QStringLiteral(" El Autómata Número: 07 No está Preparado")) << c.name;
    }
}

TEST(EventSend, NothingIsSentThroughAClosedPortOrForATableThatCannotBeCoded) {
    SendRig s;
    events::sendTable();
    EXPECT_EQ(s.lastMessage(), QStringLiteral("Primero Debe Abrir el Puerto Serial"));
    EXPECT_EQ(s.device().modbusRequests, 0);

    // Seven bars put the unknown name in field 7, the compared variable. Rows count from 1, so
    // EVT001 is reported as row 2.
    s.app.core().Regpropsave(QStringLiteral(":EVT001"), QStringLiteral("|||||||NoExiste"));
    s.connect();
    events::sendTable();
    // The whole table is coded before the first frame goes out, so one bad row leaves the
    // controller untouched.
    EXPECT_EQ(s.device().modbusRequests, 0);
    EXPECT_TRUE(s.lastMessage().startsWith(QStringLiteral("Fila 2 de eventos")));
    // A send never touches the stored table.
    EXPECT_EQ(s.app.core().Regpropval(QStringLiteral(":TBL006"), QStringLiteral("1")), QStringLiteral("8"));
}

}  // namespace
