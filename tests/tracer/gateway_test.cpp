// The gateway window against the emulated gateway on the serial link's rig: the line protocol, the link state
// and client modes, the parameter and scan blocks, the remembered table and the fault switches.
#include <gtest/gtest.h>

#include "platform/basictext.h"
#include "platform/sharedsettings.h"
#include "store/modulegral.h"
#include "tracer/gatewaytexts.h"
#include "tracer/tracertest.h"

using namespace tracertest;
using namespace gateway;
using txt::Chr;

namespace {

// Turns hex digits into text with one character per byte, so "0001" becomes two characters. That
// is why the WR6 line below puts Chr(2), the payload length, in front of it.
QString bytes(const char* hex) { return Modulegral::Hexatexto(QLatin1String(hex)); }

// Types a parameter value into its cell.
void type(GatewayRig& rig, int row, const QString& value) {
    // The order matters: the click picks the cell, the text goes into the editor over it, and key
    // 13 (Enter) commits it. Without the Enter the grid would not be given the value.
    rig.logic->parameterGridClicked(row, 1);
    rig.logic->parameterEditText(value);
    rig.logic->parameterEditKey(13);
}

// Same click, text, Enter sequence for the scan grid, where the column varies too. Whether the
// value is accepted is left to the caller to check, as the period test does with a refused one.
void typeScan(GatewayRig& rig, int row, int column, const QString& value) {
    rig.logic->scanGridClicked(row, column);
    rig.logic->scanEditText(value);
    rig.logic->scanEditKey(13);
}

}  // namespace

TEST(GatewayLines, TheTransactionCollectsTheAnswerUntilTheLineFallsSilent) {
    GatewayRig rig;
    rig.connectPort();
    // An answer in two pieces comes back joined; the trace line shows the read line first.
    rig.gateway.faults.splitMs = 150;
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("RD2"), 100, 20, 3, 10),
              Chr(18) + QStringLiteral("\"192.168.1.10\",502"));
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("00: RD2 = ") + Chr(18) + QStringLiteral("\"192.168.1.10\",502"));
    // An answer that begins so late that its silence ends after the last poll is kept: the answer ends by idle
    // time, the polls bound only the wait for its first byte.
    rig.gateway.faults.splitMs = 0;
    // 1750 ms still lies inside the 2000 ms of polling, so the first byte arrives in time although
    // little of the wait is left.
    rig.gateway.replyDelayMs = 1750;
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("RD4"), 100, 20, 3, 10), Chr(7) + QStringLiteral("\"token\""));
    // The mask covers the length character as well: 1 + 7 characters give eight asterisks. The
    // number in front went from 00 to 01 because each answered line takes the next one.
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("01: RD4 = ********"));
    rig.gateway.replyDelayMs = 5;
    // A write shows its answer first; the token's payload is hidden.
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("WR4=") + Chr(5) + QStringLiteral("\"abc\""), 100, 30, 5, 10),
              QStringLiteral("OK"));
    // For the token both sides are masked: the two letters of OK become two asterisks, and the
    // length character plus "abc" in quotes become six. The WR6 line below shows its answer and
    // payload openly.
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("02: ** = WR4=******"));
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("WR6=") + Chr(2) + bytes("0001"), 100, 30, 5, 10),
              QStringLiteral("OK"));
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("03: OK = WR6=") + Chr(2) + bytes("0001"));
    // Silence: every poll, then "" and no trace line.
    rig.gateway.faults.silent = true;
    const qint64 before = rig.link.clock.now;
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("RD1"), 100, 20, 3, 10), QString());
    EXPECT_GE(rig.link.clock.now - before, 20 * 100);
    // Four answered lines used 00 to 03, so the counter holds 4, the number the next trace line
    // will get. The silent line did not use one up.
    EXPECT_EQ(rig.logic->traceCounter(), 4);
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("03: OK = WR6=") + Chr(2) + bytes("0001"));
}

TEST(GatewayLines, BytesWaitingBeforeALineAreNoPartOfItsAnswer) {
    GatewayRig rig;
    rig.connectPort();
    rig.link.line.deliver("stale", 0);
    // The clock has to move for the delivery to arrive, so that the bytes are already waiting in
    // the input when the transaction starts.
    rig.link.clock.advance(1);
    EXPECT_EQ(rig.logic->Transaccion(QStringLiteral("VARNOK?"), 100, 20, 3, 10), QStringLiteral("CONFIG_CLTMQT"));
}

TEST(GatewayLines, TheTraceCounterWrapsAfterNinetyNine) {
    GatewayRig rig;
    rig.connectPort();
    // Only answered lines advance the counter, so this relies on the gateway answering RD6 each
    // time. The hundred lines take 00 to 99.
    for (int i = 0; i < 100; ++i) rig.logic->Transaccion(QStringLiteral("RD6"), 10, 20, 1, 10);
    EXPECT_EQ(rig.logic->traceCounter(), 0);
    rig.logic->Transaccion(QStringLiteral("RD6"), 10, 20, 1, 10);
    EXPECT_TRUE(rig.logic->ctl.status.startsWith(QStringLiteral("00: RD6 = ")));
}

TEST(GatewayWindow, LoadsUnlinkedInTheModbusTcpClient) {
    GatewayRig rig;
    // A mode word is a link prefix, ulk for unlinked or lnk for linked, followed by the client.
    // The tests below check both halves through this one string.
    EXPECT_EQ(rig.logic->modeWord(), QStringLiteral("ulkCltModb"));
    EXPECT_EQ(rig.logic->ctl.caption, QString::fromUtf8("Módulo Externo de Comunicaciones  [ Cliente Modbus TCP ]"));
    EXPECT_EQ(rig.logic->ctl.buttonCaption[0], QStringLiteral("Conectar pasarela"));
    // With no port chosen only button 4, which cycles the clients, can be used. Indexes 0 to 3 are
    // connect, read, write parameters and write scan table.
    EXPECT_EQ(rig.logic->ctl.buttonEnabled, (std::array<bool, 5>{false, false, false, false, true}));
    EXPECT_EQ(rig.logic->ctl.height, 6350);
    EXPECT_EQ(rig.logic->ctl.parameters.cell(8, 0), QStringLiteral("Tiempo de supervivencia"));
    EXPECT_TRUE(rig.logic->ctl.parameters.cell(9, 0).isEmpty());
    // Compares addresses: the serial link must mirror into this window's own port box, not into
    // another box with equal contents.
    EXPECT_EQ(rig.link.view.mirror, &rig.view.box);
    // A port row enables the connect button; "CERRADO" unlinks and disables it again.
    rig.connectPort();
    EXPECT_TRUE(rig.logic->ctl.buttonEnabled[0]);
    EXPECT_TRUE(rig.link.line.eventTexts().contains(QStringLiteral("SET 9600,n,8,1")));
    // Row 0 is the closed entry. The view's row is set before the event because the rig does not
    // move the box by itself.
    rig.view.portRow = 0;
    rig.logic->comboportChosen(0);
    EXPECT_FALSE(rig.logic->ctl.buttonEnabled[0]);
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("COM_MODE"), QString()), QStringLiteral("NONE"));
}

TEST(GatewayWindow, SelDispositivoCyclesTheClientsWhileUnlinked) {
    GatewayRig rig;
    // What the window must show after one more click on button 4. The steps build on each other,
    // so their order is part of the test.
    struct Step {
        const char* mode;
        const char* suffix;
        int height;
        int scanColumns;
    };
    // The window loads in ulkCltModb, so the first click leads to Velcore and the third returns to
    // the start. Only the Velcore client has nine scan columns, and only Modbus TCP uses the low
    // window.
    const Step steps[] = {{"ulkCltVlkr", "Gateway Con Velcore", 9250, 9},
                          {"ulkCltMqtt", "Cliente Mqtt IoT", 9250, 10},
                          {"ulkCltModb", "Cliente Modbus TCP", 6350, 10}};
    for (const Step& s : steps) {
        rig.logic->buttonClicked(4);
        EXPECT_EQ(rig.logic->modeWord(), QLatin1String(s.mode));
        EXPECT_TRUE(
            rig.logic->ctl.caption.endsWith(QStringLiteral("[ ") + QLatin1String(s.suffix) + QStringLiteral(" ]")));
        EXPECT_EQ(rig.logic->ctl.height, s.height) << s.mode;
        EXPECT_EQ(rig.logic->ctl.scan.columns(), s.scanColumns) << s.mode;
    }
    // The Velcore client names the four buffer periods; the others leave rows 9 to 16 blank.
    rig.logic->buttonClicked(4);
    EXPECT_EQ(rig.logic->ctl.parameters.cell(9, 0), QString::fromUtf8("Período Buffer número 1"));
    rig.logic->buttonClicked(4);
    EXPECT_TRUE(rig.logic->ctl.parameters.cell(9, 0).isEmpty());
}

TEST(GatewayWindow, ConnectingIdentifiesTheGatewayAndItsClient) {
    GatewayRig rig;
    rig.connectPort();
    // Refused confirmation: nothing is sent.
    rig.link.dialogs.answers << QStringLiteral("NO");
    rig.logic->buttonClicked(0);
    EXPECT_TRUE(rig.takeLines().isEmpty());
    rig.link_();
    // takeLines() also empties the record, so later checks see only what was sent since.
    // Connecting costs this single query, and its answer decides the client: CONFIG_CLTMQT
    // switches the window from Modbus TCP to MQTT.
    EXPECT_EQ(rig.takeLines(), QStringList{"VARNOK?"});
    EXPECT_EQ(rig.logic->modeWord(), QStringLiteral("lnkCltMqtt"));
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("CONFIG_CLTMQT"));
    EXPECT_EQ(rig.logic->ctl.buttonCaption[0], QStringLiteral("Conectado"));
    EXPECT_EQ(rig.logic->ctl.buttonEnabled, (std::array<bool, 5>{false, true, true, true, false}));
    EXPECT_EQ(rig.logic->ctl.scanTop, 4060);
    EXPECT_TRUE(rig.logic->ctl.caption.endsWith(QStringLiteral("[ Cliente Mqtt IoT ]")));
    // A Modbus TCP gateway cannot take a scan table.
    GatewayRig modbus;
    // The code CLTXYZ does not fail the link: the window connects and ends up as the Modbus TCP
    // client.
    modbus.gateway.code = "CLTXYZ";
    modbus.connectPort();
    modbus.link_();
    EXPECT_EQ(modbus.logic->modeWord(), QStringLiteral("lnkCltModb"));
    EXPECT_FALSE(modbus.logic->ctl.buttonEnabled[3]);
    // Silence: the link stays down and the status says so.
    GatewayRig silent;
    silent.gateway.faults.silent = true;
    silent.connectPort();
    silent.link_();
    EXPECT_EQ(silent.logic->Estadoenlace(QStringLiteral("STATCN")), QString());
    EXPECT_EQ(silent.logic->ctl.status, gatewaytext::kNoAnswer);
}

TEST(GatewayWindow, ButtonsAreDisabledWhileAWordRuns) {
    GatewayRig rig;
    rig.connectPort();
    // Starts false, so the test also fails if the scheduled check never runs.
    bool disabled = false;
    // The callback fires while the connect word is waiting for the gateway on the rig's clock,
    // which is the only moment at which the busy state can be seen from outside.
    rig.link.clock.at(rig.link.clock.now + 150, [&] {
        disabled = std::none_of(rig.logic->ctl.buttonEnabled.begin(), rig.logic->ctl.buttonEnabled.end(),
                                [](bool b) { return b; });
        rig.logic->buttonClicked(4);  // refused while busy
    });
    rig.link_();
    EXPECT_TRUE(disabled);
    // Had the click on button 4 gone through, it would have cycled the client. The mode is the one
    // the gateway reported, so it was dropped and not queued for later.
    EXPECT_EQ(rig.logic->modeWord(), QStringLiteral("lnkCltMqtt"));
    EXPECT_TRUE(rig.logic->ctl.buttonEnabled[1]);
}

TEST(GatewayWindow, ReadAndWriteNeedAPortAndALink) {
    GatewayRig rig;
    // The words are called directly because the matching buttons are disabled in these states. The
    // port is checked before the link, so the first call asks for a port and the second, with one
    // open, for a connection.
    rig.logic->Controlgateway(QStringLiteral("READ_GTW"), QString());
    rig.connectPort();
    rig.logic->Controlgateway(QStringLiteral("PCFG_GTW"), QString());
    EXPECT_EQ(rig.link.dialogs.messages(), (QStringList{gatewaytext::kOpenPort, gatewaytext::kConnectFirst}));
    EXPECT_TRUE(rig.takeLines().isEmpty());
}

TEST(GatewayWindow, ReadingFillsBothGrids) {
    GatewayRig rig;
    // Scan entries are four bytes, so this block holds two and is filled up with FF to 32 bytes.
    // In the first byte the low five bits are the identity less one and the top three the field:
    // 81 gives identity 2, hence p02, and 24 gives identity 5, hence s05.
    rig.gateway.blocks[8] = QByteArray::fromHex("81C0000A24090C00") + QByteArray(24, char(0xFF));
    rig.connectPort();
    rig.link_();
    rig.takeLines();
    rig.logic->buttonClicked(1);
    // Block 9 is erased: the read ends there.
    EXPECT_EQ(rig.takeLines(), (QStringList{"RD1", "RD2", "RD4", "RD5", "RD6", "RD8", "RD9"}));
    // GET returns the real password and token while the cells show asterisks, so masking touches
    // only the display. Rows 9 to 16 are unused in this client and come out empty.
    EXPECT_EQ(rig.logic->Tablaparametros(QStringLiteral("GET")),
              QStringLiteral("red;clave;192.168.1.10;502;token;0001;0;60;;;;;;;;"));
    EXPECT_EQ(rig.logic->ctl.parameters.cell(2, 1), QStringLiteral("*****"));
    EXPECT_EQ(rig.logic->ctl.parameters.cell(5, 1), QStringLiteral("*****"));
    EXPECT_EQ(rig.logic->configurationCode(), QStringLiteral("1234"));
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("READING OK"));
    // The 0001 in the topic matches parameter row 6 just read; in a window that has read nothing
    // the topics begin with tzo0000.
    EXPECT_EQ(rig.logic->ctl.scan.cell(1, Topic), QStringLiteral("tzo0001/p02/400103"));
    EXPECT_EQ(rig.logic->ctl.scan.cell(2, Topic), QStringLiteral("tzo0001/s05/112210"));
    EXPECT_TRUE(rig.logic->ctl.scan.cell(3, PubSub).isEmpty());
}

TEST(GatewayWindow, AFailedReadKeepsTheValuesAndSaysSo) {
    // One way for a read to fail, and the line the status must name as the one that failed.
    struct Case {
        const char* name;
        std::function<void(GatewayFaults&)> fault;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"silence", [](GatewayFaults& f) { f.silent = true; }, "RD1"},
        {"link error", [](GatewayFaults& f) { f.linkErrorBlock = 2; }, "RD2"},
        {"partial answer", [](GatewayFaults& f) { f.partialBlock = 5; }, "RD5"},
        {"wrong block", [](GatewayFaults& f) { f.wrongBlock = 1; }, "RD1"},
        {"partial scan block", [](GatewayFaults& f) { f.partialBlock = 9; }, "RD9:"},
    };
    for (const Case& c : cases) {
        GatewayRig rig;
        // Both blocks hold an entry, so the read does not end at block 8 and reaches the fault
        // planted in block 9.
        rig.gateway.blocks[8] = QByteArray::fromHex("81C0000A") + QByteArray(28, char(0xFF));
        rig.gateway.blocks[9] = QByteArray::fromHex("24090C00") + QByteArray(28, char(0xFF));
        rig.connectPort();
        rig.link_();
        typeScan(rig, 1, PubSub, QStringLiteral("Sub"));
        const QString scanBefore = rig.logic->Controlbarridos(QStringLiteral("GET"));
        // These values differ from the gateway's, so a read that wrongly overwrote them would show
        // up in the comparison.
        rig.logic->Tablaparametros(QStringLiteral("LOD"), QStringLiteral("mi red;mi clave;1.2.3.4;80;tk;0007;1;30"));
        const QString before = rig.logic->Tablaparametros(QStringLiteral("GET"));
        // The fault comes after linking, because a silent gateway would already have stopped the
        // connection.
        c.fault(rig.gateway.faults);
        rig.link.dialogs.calls.clear();
        rig.logic->buttonClicked(1);
        // Each grid keeps its values when its own blocks failed; parameters read whole are shown.
        if (QLatin1String(c.line).startsWith(QLatin1String("RD9")))
            EXPECT_TRUE(rig.logic->Tablaparametros(QStringLiteral("GET")).startsWith(QStringLiteral("red;clave;")));
        else EXPECT_EQ(rig.logic->Tablaparametros(QStringLiteral("GET")), before) << c.name;
        // In the last case block 8 was read whole, yet its entry must not appear: the scan grid
        // changes only when its blocks have all been read.
        EXPECT_EQ(rig.logic->Controlbarridos(QStringLiteral("GET")), scanBefore) << c.name;
        EXPECT_EQ(rig.logic->ctl.status, gatewaytext::kReadFailed + QLatin1String(c.line)) << c.name;
        EXPECT_EQ(rig.link.dialogs.messages(), QStringList{gatewaytext::kReadFailedMessage}) << c.name;
    }
}

TEST(GatewayWindow, WritingTheParametersLeavesTheBlocksInTheGateway) {
    GatewayRig rig;
    rig.connectPort();
    rig.link_();
    rig.takeLines();
    type(rig, 1, QStringLiteral("casa"));
    type(rig, 2, QStringLiteral("secreto"));
    EXPECT_EQ(rig.logic->ctl.parameters.cell(2, 1), QStringLiteral("*******"));
    type(rig, 3, QStringLiteral("10.0.0.7"));
    type(rig, 4, QStringLiteral("1883"));
    type(rig, 5, QStringLiteral("tk"));
    type(rig, 6, QStringLiteral("12"));
    type(rig, 7, QStringLiteral("1"));
    // Too big for the two bytes of block 6, so it is stored modulo 65536: 70000 - 65536 = 4464,
    // which is hex 1170. The read back below shows 4464.
    type(rig, 8, QStringLiteral("70000"));
    rig.logic->eraseFlashEdited(true);
    rig.logic->buttonClicked(2);
    // The erase line has to come first, or it would take the freshly written blocks with it. The
    // write then clears the tick, so one request erases once.
    EXPECT_EQ(rig.takeLines(), (QStringList{"CL0=", "WR1=", "WR2=", "WR4=", "WR5=", "WR6="}));
    EXPECT_EQ(rig.gateway.erases, 1);
    EXPECT_FALSE(rig.logic->ctl.eraseFlash);
    EXPECT_EQ(rig.gateway.blocks[1], QByteArray("\"casa\",\"secreto\""));
    EXPECT_EQ(rig.gateway.blocks[2], QByteArray("\"10.0.0.7\",1883"));
    EXPECT_EQ(rig.gateway.blocks[4], QByteArray("\"tk\""));
    // The code read from a fresh window is empty: written as 0000.
    EXPECT_EQ(rig.gateway.blocks[5], QByteArray::fromHex("001200010000"));
    EXPECT_EQ(rig.gateway.blocks[6], QByteArray::fromHex("1170"));
    EXPECT_EQ(rig.logic->ctl.status, QStringLiteral("WRITING OK"));
    // Read back: the values as written; the next write does not erase again and renews the code 0000.
    rig.logic->buttonClicked(1);
    EXPECT_EQ(rig.logic->Tablaparametros(QStringLiteral("GET")),
              QStringLiteral("casa;secreto;10.0.0.7;1883;tk;0012;1;4464;;;;;;;;"));
    EXPECT_EQ(rig.logic->configurationCode(), QStringLiteral("0000"));
    rig.takeLines();
    rig.logic->buttonClicked(2);
    EXPECT_EQ(rig.takeLines(), (QStringList{"WR1=", "WR2=", "WR4=", "WR5=", "WR6="}));
    // A code drawn at random (1 to 10000, written as four digits) reaches block 5.
    EXPECT_EQ(QString::fromLatin1(rig.gateway.blocks[5].toHex().toUpper()).right(4), rig.logic->configurationCode());
    EXPECT_TRUE(txt::IsNumeric(rig.logic->configurationCode()));
}

TEST(GatewayWindow, TheConfigurationCodeIsRenewedWhenErasedOrAsked) {
    GatewayRig rig;
    // The last two bytes are the configuration code, and FFFF is what erased memory reads as, so
    // the gateway counts as having none.
    rig.gateway.blocks[5] = QByteArray::fromHex("00010000FFFF");
    rig.connectPort();
    rig.link_();
    rig.logic->buttonClicked(1);
    // Stops the test here if the read went wrong, since the checks below mean nothing without FFFF
    // as the starting code.
    ASSERT_EQ(rig.logic->configurationCode(), QStringLiteral("FFFF"));
    rig.logic->buttonClicked(2);
    const QString code = rig.logic->configurationCode();
    EXPECT_NE(code, QStringLiteral("FFFF"));
    EXPECT_EQ(code.size(), 4);
    EXPECT_EQ(QString::fromLatin1(rig.gateway.blocks[5].toHex().toUpper()).right(4), code);
    // Now the code is valid, so only the tick asks for a new one. Like the erase tick, it is
    // cleared by the write that serves it.
    rig.logic->resetCodeEdited(true);
    rig.logic->buttonClicked(2);
    EXPECT_FALSE(rig.logic->ctl.resetCode);
}

// Blocks store text as quoted values separated by commas, as in "casa","secreto", so a quote or
// comma inside a value would blur where it ends.
TEST(GatewayWindow, ValuesAWriteCannotCarryAreRefused) {
    for (const char* value : {"con \"comillas\"", "a,b"}) {
        GatewayRig rig;
        rig.connectPort();
        rig.link_();
        rig.takeLines();
        type(rig, 1, QLatin1String(value));
        rig.logic->eraseFlashEdited(true);
        rig.logic->buttonClicked(2);
        // Not even the erase line is sent: the values are checked before anything goes out, so a
        // refused write cannot leave the gateway wiped. The tick stays set for the next attempt.
        EXPECT_TRUE(rig.takeLines().isEmpty()) << value;
        EXPECT_EQ(rig.link.dialogs.messages().last(), gatewaytext::kBadValue + QStringLiteral("Nombre de la red"));
        EXPECT_TRUE(rig.logic->ctl.eraseFlash);
    }
    GatewayRig rig;
    rig.connectPort();
    rig.link_();
    rig.takeLines();
    // With its quotes this token is 302 characters long, more than a one-byte length can express.
    type(rig, 5, QString(300, QLatin1Char('t')));
    rig.logic->buttonClicked(2);
    EXPECT_TRUE(rig.takeLines().isEmpty());
}

TEST(GatewayWindow, AWriteWithoutAnswerIsReported) {
    GatewayRig rig;
    rig.connectPort();
    rig.link_();
    // Set after linking, so that the write is what fails. No erase was asked for, which makes WR1
    // the first line to go unanswered and the one named.
    rig.gateway.faults.silent = true;
    rig.logic->buttonClicked(2);
    EXPECT_EQ(rig.logic->ctl.status, gatewaytext::kWriteFailed + QStringLiteral("WR1="));
    EXPECT_EQ(rig.link.dialogs.messages().last(), gatewaytext::kWriteFailedMessage);
}

TEST(GatewayWindow, TheScanTableIsWrittenInFourBlocksAndRemembered) {
    // The remembered table outlives a window and is shared by the tests, so it is emptied here and
    // again at the end.
    Modulegral::Fijaparamremoto(QString());
    GatewayRig rig;
    rig.connectPort();
    rig.link_();
    rig.takeLines();
    // One letter is enough for this column, and choosing it fills the rest of the row with
    // defaults, which is why the topic of row 1 is complete at once.
    typeScan(rig, 1, PubSub, QStringLiteral("p"));
    typeScan(rig, 2, PubSub, QStringLiteral("s"));
    typeScan(rig, 2, Identity, QStringLiteral("5"));
    EXPECT_EQ(rig.logic->ctl.scan.cell(1, Topic), QStringLiteral("tzo0000/p02/400103"));
    // A period beyond the time code is refused; the cell keeps its value.
    typeScan(rig, 1, Period, QStringLiteral("3840"));
    EXPECT_EQ(rig.logic->ctl.scan.cell(1, Period), QStringLiteral("1"));
    EXPECT_EQ(rig.logic->ctl.status, gatewaytext::kBadPeriod);
    typeScan(rig, 1, Period, QStringLiteral("3780"));
    rig.logic->buttonClicked(3);
    EXPECT_EQ(rig.takeLines(), (QStringList{"WR8=", "WR9=", "WRA=", "WRB="}));
    // The period 3780 packs to FF, the highest value of the entry's last byte, which is why 3840
    // was refused. Row 2 has identity 5, so its first byte is 84: field 4 on top, 5 - 1 = 4 below.
    EXPECT_EQ(rig.gateway.blocks[8], QByteArray::fromHex("81C000FF84C00000") + QByteArray(24, char(0xFF)));
    // Block 11 is the one written by WRB, the block number being a hex digit. Unused blocks are
    // sent filled with FF, so entries of an older table do not survive and a later read stops
    // there.
    EXPECT_EQ(rig.gateway.blocks[11], QByteArray(32, char(0xFF)));
    // Closing remembers the table; a new window loads it.
    rig.logic->closeRequested();
    EXPECT_EQ(Modulegral::Leeparamremoto(), QStringLiteral("81C000FF84C00000"));
    GatewayRig next;
    next.logic->buttonClicked(4);
    next.logic->buttonClicked(4);  // the MQTT client
    EXPECT_EQ(next.logic->Controlbarridos(QStringLiteral("GET")), QStringLiteral("81C000FF84C00000"));
    // In the Velcore client the table packs nothing and a close keeps the remembered one.
    next.logic->buttonClicked(4);
    next.logic->buttonClicked(4);
    EXPECT_EQ(next.logic->Controlbarridos(QStringLiteral("GET")), QString());
    next.logic->closeRequested();
    EXPECT_EQ(Modulegral::Leeparamremoto(), QStringLiteral("81C000FF84C00000"));
    Modulegral::Fijaparamremoto(QString());
}

// A first byte of FF alone does not mark an empty row; the entry's other bytes must be looked at
// too.
TEST(GatewayWindow, ErasedBlocksEndTheReadAndFullRowsAreKept) {
    GatewayRig rig;
    // Identity 32 and field 7 give a first byte of FF: still an entry.
    rig.gateway.blocks[8] = QByteArray::fromHex("FFC0000A") + QByteArray(28, char(0xFF));
    rig.gateway.blocks[9] = QByteArray::fromHex("24090C00") + QByteArray(28, char(0xFF));
    rig.connectPort();
    rig.link_();
    rig.takeLines();
    rig.logic->buttonClicked(1);
    // mid(5) skips the five parameter reads. Block 10 is still requested, because only its answer
    // shows that it is erased.
    EXPECT_EQ(rig.takeLines().mid(5), (QStringList{"RD8", "RD9", "RDA"}));
    // The entries of both blocks are joined without the FF filling between them, eight hex digits
    // each.
    EXPECT_EQ(rig.logic->Controlbarridos(QStringLiteral("GET")), QStringLiteral("FFC0000A24090C00"));
    EXPECT_EQ(rig.logic->ctl.scan.cell(1, Identity), QStringLiteral("32"));
}

TEST(GatewayWindow, TheCopyMenuCopiesTopics) {
    GatewayRig rig;
    rig.logic->buttonClicked(4);
    rig.logic->buttonClicked(4);
    rig.logic->Controlbarridos(QStringLiteral("LOD"), QStringLiteral("81C0000A24090C00"));
    // Only the topic column opens the menu, so a right click on another column must leave the view
    // untouched.
    rig.logic->scanGridRightClick(1, Field);
    EXPECT_TRUE(rig.view.calls.isEmpty());
    rig.logic->scanGridRightClick(2, Topic);
    EXPECT_EQ(rig.view.calls, QStringList{QString::fromUtf8("menu|Copiar Tópico|Copiar Columna")});
    rig.logic->scanMenuChosen(QString::fromUtf8("Copiar Tópico"));
    EXPECT_EQ(rig.view.clipboard, QStringLiteral("tzo0000/s05/112210"));
    // Copying the column needs no new click: it takes the filled rows in order, joined by
    // semicolons, without the heading.
    rig.logic->scanMenuChosen(QStringLiteral("Copiar Columna"));
    EXPECT_EQ(rig.view.clipboard, QStringLiteral("tzo0000/p02/400103;tzo0000/s05/112210"));
    // Row 0 is the heading, so copying from it yields the column's title.
    rig.logic->scanGridRightClick(0, Topic);
    rig.logic->scanMenuChosen(QString::fromUtf8("Copiar Tópico"));
    EXPECT_EQ(rig.view.clipboard, QString::fromUtf8("Tópico"));
}

TEST(GatewayWindow, LeavingReleasesThePortAndComingBackRetakesItByName) {
    GatewayRig rig;
    rig.link.havePorts({QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    // The row is looked up by name, since a port's position in the list depends on which ports are
    // present.
    rig.view.portRow = rig.link.rowOf(QStringLiteral("ttyUSB1"));
    rig.logic->comboportChosen(rig.view.portRow);
    rig.link_();
    rig.logic->deactivated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    // Releasing the port also drops the link. Coming back reopens the port, and that is all the
    // test asks of it.
    EXPECT_EQ(rig.logic->Estadoenlace(QStringLiteral("STATCN")), QString());
    rig.logic->activated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB1"));
}

TEST(GatewayWindow, AWindowDestroyedWhileAWordWaitsEndsTheWord) {
    GatewayRig rig;
    rig.connectPort();
    // A plain pointer is needed because rig.logic is reset while buttonClicked() is still running;
    // it must not be used after that call.
    FormremotoLogic* logic = rig.logic.get();
    rig.link.dialogs.answers << QStringLiteral("OK");
    // At 250 ms the connect word is in the middle of its wait, so the window goes away underneath
    // its own call, which then has to return without touching its members.
    rig.link.clock.at(rig.link.clock.now + 250, [&rig] { rig.logic.reset(); });
    logic->buttonClicked(0);
    // Shows that the reset really happened during the call and not later.
    EXPECT_EQ(rig.logic, nullptr);
    // Lets whatever is still scheduled, such as a late answer, run out with the window gone; none
    // of it may reach the destroyed object.
    rig.link.clock.advance(3000);
}
