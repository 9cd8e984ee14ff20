// The Modbus master on the fake port against the emulated controller: frames, verified writes, the cyclic
// scan and its answer checks.
#include <gtest/gtest.h>

#include <QObject>

#include "platform/ansicodec.h"

#include "seriallink/linkrig.h"
#include "seriallink/modbusframe.h"
#include "seriallink/modbusmaster.h"

namespace {

// Receives the scan's passes. The link finds the method by the name before the bar in
// "Eventos_com|TRAZADOR" and hands the word after the bar back as the first item of the list,
// which is why the method must be invokable by name.
class ScanSink : public QObject {
    Q_OBJECT
public:
    QList<QStringList> passes;
    std::function<void()> onPass;
    Q_INVOKABLE void Eventos_com(const QStringList& e) {
        // The pass is recorded before onPass runs, so a callback that stops the scan still leaves
        // its own pass counted.
        passes << e;
        if (onPass) onPass();
    }
};

// The check bytes come from the emulated controller and not from the master's own functions, so a
// comparison sets one side against the other.
QByteArray withCrc(const char* hex) {
    const QByteArray b = bytesOf(hex);
    return b + ControllerCore::crc(b);
}

// Connects before the baud is set, then creates one controller that answers on every port.
struct ModbusRig : LinkRig {
    ModbusRig() {
        havePorts({QStringLiteral("ttyUSB0")});
        connectModbus(QStringLiteral("ttyUSB0"));
        link->Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
        device();
        // Only the written bytes are emptied. The events stay, and frames() reads those, so a test
        // that counts frames from a certain moment clears line.events itself.
        line.written.clear();
    }
    QString modbus(const char* word, const QString& argument, const QString& mode = QString()) {
        return link->Modbuscontrol(QLatin1String(word), argument, nullptr, mode);
    }
    QList<QByteArray> frames() const {
        QList<QByteArray> r;
        // Frames are rebuilt from the event texts: the 6 characters of "WRITE " are cut off and
        // fromHex() passes over the blanks between the pairs.
        for (const FakeLine::Event& e : line.events)
            if (e.what.startsWith(QStringLiteral("WRITE "))) r << QByteArray::fromHex(e.what.mid(6).toLatin1());
        return r;
    }
};

TEST(ModbusFrames, CrcAndFrameLayouts) {
    EXPECT_EQ(hexOf(modbus::Crcmodbus(QByteArray())), QStringLiteral("00 00"));
    EXPECT_EQ(modbus::crc16(QByteArrayLiteral("123456789")), 0x4B37);  // the CRC-16/MODBUS check value
    struct Case {
        const char* record;
        const char* frame;  // without its CRC
    };
    // A record is slave, function, high and low address byte, register count and data. Slave and
    // count are decimal (17 goes out as 11) and the address bytes are hexadecimal. The data of
    // function 06 is one decimal value, 1000 giving 03 E8, while that of function 10 is a list of
    // hexadecimal bytes.
    const Case cases[] = {
        {"1|03|02|00|3", "01 03 02 00 00 03"},      {"17|04|00|08|2", "11 04 00 08 00 02"},
        {"1|06|01|05|1|1000", "01 06 01 05 03 E8"}, {"1|10|07|00|2|01,02,03,04,", "01 10 07 00 00 02 04 01 02 03 04"},
        {"257|03|0|5|1", "01 03 00 05 00 01"},      // the slave id keeps its low 8 bits
        {"1|03|1202|0A00|1", "01 03 02 00 00 01"},  // address bytes keep their last two digits
    };
    for (const Case& c : cases) {
        const auto frames = modbus::framesOf(QLatin1String(c.record));
        ASSERT_EQ(frames.size(), 1u) << c.record;
        EXPECT_EQ(frames[0], withCrc(c.frame)) << c.record;
    }
    // A function the master does not build still yields one frame, holding just the CRC of no
    // bytes; a count of zero below yields no frame at all.
    const auto unknown = modbus::framesOf(QStringLiteral("1|05|00|00|1"));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(hexOf(unknown[0]), QStringLiteral("00 00"));
    EXPECT_TRUE(modbus::framesOf(QStringLiteral("1|03|00|00|0")).empty());
}

TEST(ModbusFrames, LongRequestsGoOutInSlicesOfThirtyTwoRegisters) {
    QString data;
    // Each register gets its own number as high byte and A0 plus that number as low byte, so the
    // first data bytes of a slice show which register it starts from.
    for (int i = 0; i < 40; ++i)
        data += QStringLiteral("%1,%2,").arg(i, 2, 16, QLatin1Char('0')).arg(0xA0 + i, 2, 16).toUpper();
    const auto frames = modbus::framesOf(QStringLiteral("1|10|01|10|40|") + data);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(hexOf(frames[0].left(7)), QStringLiteral("01 10 01 10 00 20 40"));
    EXPECT_EQ(frames[0].size(), 7 + 64 + 2);
    // The second slice holds the remaining 8 registers: its address is 0110 + 20 = 0130 in
    // hexadecimal, its byte count 10, and its data starts with register 32, which is 20 C0.
    EXPECT_EQ(hexOf(frames[1].left(9)), QStringLiteral("01 10 01 30 00 08 10 20 C0"));
    EXPECT_EQ(frames[1].size(), 7 + 16 + 2);
    // Exactly 32 registers still fit one frame, and the surplus data in the record adds none. A
    // read of 64 makes two full slices with no empty third.
    EXPECT_EQ(modbus::framesOf(QStringLiteral("1|10|00|00|32|") + data).size(), 1u);
    EXPECT_EQ(modbus::framesOf(QStringLiteral("1|03|00|00|64")).size(), 2u);
    // A request that crosses 256 registers carries into the high byte.
    const auto crossing = modbus::framesOf(QStringLiteral("1|03|00|F0|40"));
    ASSERT_EQ(crossing.size(), 2u);
    // 00F0 plus 32 registers is 0110, so the high address byte must change from 00 to 01.
    EXPECT_EQ(hexOf(crossing[1].left(6)), QStringLiteral("01 03 01 10 00 08"));
}

TEST(ModbusFrames, AnswersAreCheckedAgainstTheirRequest) {
    const QByteArray read = modbus::framesOf(QStringLiteral("1|03|02|00|2")).front();
    const QByteArray write = modbus::framesOf(QStringLiteral("1|06|00|05|1|7")).front();
    struct Case {
        // The cases refer to the two request frames above without copying them, so those must
        // outlive the table.
        const QByteArray& frame;
        QByteArray answer;
        modbus::Answer result;
    };
    // The read asks for 2 registers, so 4 data bytes are due: a byte count of 2 leaves the answer
    // incomplete and 6 is a wrong length. An exception counts as one only when its CRC holds. The
    // write's good answer is its own request echoed, and a changed value in the echo is reported
    // as a wrong length.
    const Case cases[] = {
        {read, withCrc("01 03 04 00 01 00 02"), modbus::Answer::Ok},
        {read, withCrc("01 03 04 00 01 00 02").left(8), modbus::Answer::Incomplete},
        {read, withCrc("02 03 04 00 01 00 02"), modbus::Answer::WrongSlave},
        {read, withCrc("01 04 04 00 01 00 02"), modbus::Answer::WrongFunction},
        {read, withCrc("01 03 02 00 01"), modbus::Answer::Incomplete},
        {read, withCrc("01 03 06 00 01 00 02 00 03"), modbus::Answer::WrongLength},
        {read, bytesOf("01 03 04 00 01 00 02 00 00"), modbus::Answer::BadCrc},
        {read, withCrc("01 83 02"), modbus::Answer::Exception},
        {read, bytesOf("01 83 02 00 00"), modbus::Answer::BadCrc},
        {write, write, modbus::Answer::Ok},
        {write, withCrc("01 06 00 05 00 08"), modbus::Answer::WrongLength},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modbus::checkAnswer(c.frame, c.answer), c.result) << hexOf(c.answer).toStdString();
    int code = 0;
    // An exception answer carries the request's function with the top bit set, 06 becoming 86, and
    // its code in the byte after.
    modbus::checkAnswer(write, withCrc("01 86 04"), &code);
    EXPECT_EQ(code, 4);
}

TEST(ModbusMaster, SendWithoutVerifyAnswersTheCountAndLeavesTheAnswerToTheCaller) {
    ModbusRig rig;
    rig.device().holding[0x200] = 0x1234;
    rig.line.deliver("stale", 0);
    // The step is needed to bring the stale bytes into the input before the request goes out;
    // until then they are only scheduled.
    rig.clock.advance(1);
    EXPECT_EQ(rig.modbus("ENVIA", QStringLiteral("1|03|02|00|1")), QStringLiteral("1"));
    rig.clock.advance(20);
    // The stale input was purged before the request; the answer waits for RECIBE.
    const QString answer = rig.modbus("RECIBE", QStringLiteral("7"));
    // Seven bytes are slave, function, byte count, two data bytes and two CRC bytes.
    EXPECT_EQ(answer.size(), 7);
    EXPECT_EQ(hexOf(ansi::encode(answer)), hexOf(withCrc("01 03 02 12 34")));
}

TEST(ModbusMaster, VerifiedWritesWaitForAGoodAnswer) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
        const char* result;
        const char* withCode;  // the answer of "VERIFY_EXC"
    };
    const std::vector<Case> cases = {
        {"good", [](ControllerCore&) {}, "40", "40"},
        {"silent", [](ControllerCore& c) { c.faults.silent = true; }, "", ""},
        {"exception", [](ControllerCore& c) { c.faults.exceptionCode = 4; }, "", "EXC:4"},
        {"bad CRC", [](ControllerCore& c) { c.faults.badCrc = true; }, "", ""},
        {"short", [](ControllerCore& c) { c.faults.shortAnswers = true; }, "", ""},
        {"split", [](ControllerCore& c) { c.faults.splitAnswers = true; }, "40", "40"},
        {"late but within the wait", [](ControllerCore& c) { c.faults.lateMs = 300; }, "40", "40"},
    };
    QString data;
    // 80 bytes are 40 registers, which is more than one frame holds. The write therefore goes out
    // as slices of 32 and 8, and each case shows what happens to the second after the first.
    for (int i = 0; i < 80; ++i) data += QStringLiteral("%1,").arg(i, 2, 16, QLatin1Char('0'));
    for (const Case& c : cases) {
        // A new rig for each case keeps one fault, and the frames it left in the events, out of
        // the next.
        ModbusRig rig;
        c.fault(rig.device());
        const qint64 start = rig.clock.now;
        EXPECT_EQ(rig.modbus("ENVIA", QStringLiteral("1|10|01|00|40|") + data, QStringLiteral("VERIFY")),
                  QLatin1String(c.result))
            << c.name;
        const int sent = int(rig.frames().size());
        // An empty result marks the cases that must fail; the others answer the total of registers
        // over both frames.
        if (*c.result) {
            EXPECT_EQ(sent, 2) << c.name;
            EXPECT_EQ(rig.device().holding[0x127], 0x4E4F) << c.name;  // bytes 78 and 79
        } else {
            EXPECT_EQ(sent, 1) << c.name;  // no further frame after a failed one
        }
        if (QLatin1String(c.name) == QLatin1String("silent")) {
            EXPECT_GE(rig.clock.now - start, 550);  // eleven polls of 50 ms
        }
        // The second mode gets a rig of its own, so its write meets the same fault from the same
        // start.
        ModbusRig coded;
        c.fault(coded.device());
        EXPECT_EQ(coded.modbus("ENVIA", QStringLiteral("1|10|01|00|40|") + data, QStringLiteral("VERIFY_EXC")),
                  QLatin1String(c.withCode))
            << c.name;
    }
}

// A verified write that never went out (the port refused it) got no answer either; "VERIFY_EXC" tells it from one
// that went out and got none.
TEST(ModbusMaster, AVerifiedWriteThatDidNotGoOutSaysSo) {
    ModbusRig rig;
    rig.line.close();
    // The plain mode gives the same empty answer here as for a silent device, which is why the
    // second mode is asked as well.
    EXPECT_EQ(rig.modbus("ENVIA", QStringLiteral("1|06|01|05|1|1000"), QStringLiteral("VERIFY")), QString());
    EXPECT_EQ(rig.modbus("ENVIA", QStringLiteral("1|06|01|05|1|1000"), QStringLiteral("VERIFY_EXC")),
              QStringLiteral("NOSEND"));
    EXPECT_TRUE(rig.frames().isEmpty());
    EXPECT_EQ(rig.device().modbusRequests, 0);
}

TEST(ModbusMaster, ScanPlacesEveryItemAndCallsBackAfterThePass) {
    ModbusRig rig;
    ScanSink sink;
    rig.device().input[0] = 0xABCD;
    rig.device().holding[0x500] = 0x0102;
    rig.device().holding[0x501] = 0x0304;
    rig.link->Modbuscontrol(QStringLiteral("TRAZADO"), QStringLiteral("Eventos_com|TRAZADOR"), &sink);
    // After the period come the items, parted by colons. In 05(04) the first number is the item's
    // place in the image, counted from 1, and the second its length in hexadecimal digits. The
    // input register thus fills places 5 to 8 and the two holding registers 9 to 16, while places
    // 1 to 4, which no item covers, read as zeros.
    rig.modbus("BARRIDO", QStringLiteral("ON;200;05(04)1|04|00|00|1:09(08)1|03|05|00|2"));
    // One item is read at a time, and the test allows 250 ms for each, 50 more than the period
    // given. Two items make a pass, and the last 10 ms leave room for the callback.
    rig.clock.advance(2 * 250 + 10);
    ASSERT_FALSE(sink.passes.isEmpty());
    EXPECT_EQ(sink.passes.first(), (QStringList{"TRAZADOR", "0000ABCD01020304"}));
    EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("0000ABCD01020304"));
    // Values change between passes; the image follows.
    rig.device().input[0] = 0x1111;
    rig.clock.advance(2 * 250);
    EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("0000111101020304"));
    // Stopping keeps the image; a later start keeps it too.
    rig.modbus("BARRIDO", QStringLiteral("OFF"));
    // The count of bytes written is kept to show that no request goes out once the scan is off.
    const auto written = rig.line.written.size();
    rig.clock.advance(1000);
    EXPECT_EQ(rig.line.written.size(), written);
    EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("0000111101020304"));
}

// A pass that no answer came to is handed on with an empty image; a pass with some answers but not the last one's
// is not handed on.
TEST(ModbusMaster, APassWithoutAnyAnswerCallsBackWithAnEmptyImage) {
    ModbusRig rig;
    ScanSink sink;
    rig.device().holding[0x200] = 0x1234;
    rig.device().holding[0x201] = 0x5678;
    rig.link->Modbuscontrol(QStringLiteral("TRAZADO"), QStringLiteral("Eventos_com|TRAZADOR"), &sink);
    // A device with another number answers nothing.
    rig.device().slaveId = 7;
    rig.modbus("BARRIDO", QStringLiteral("ON;100;01(04)1|03|02|00|1:05(04)1|03|02|01|1"));
    // Two passes of two items at 150 ms each, so exactly two calls are due.
    rig.clock.advance(2 * 2 * 150 + 10);
    ASSERT_EQ(sink.passes.size(), 2);
    EXPECT_EQ(sink.passes.at(0), (QStringList{"TRAZADOR", ""}));
    EXPECT_EQ(sink.passes.at(1), (QStringList{"TRAZADOR", ""}));
    // It answers again: the image comes back.
    rig.device().slaveId = 1;
    sink.passes.clear();
    rig.clock.advance(2 * 150);
    ASSERT_EQ(sink.passes.size(), 1);
    EXPECT_EQ(sink.passes.at(0), (QStringList{"TRAZADOR", "12345678"}));
    // Only the first item answers: no pass is handed on, the image keeps the last values read.
    rig.device().holding[0x200] = 0x1111;
    sink.passes.clear();
    // The device changes its number in the middle of the pass, after the first item is answered
    // and before the second is. The image then mixes the new 1111 with the old 5678.
    rig.clock.at(rig.clock.now + 140, [&rig] { rig.device().slaveId = 7; });
    rig.clock.advance(2 * 150);
    EXPECT_TRUE(sink.passes.isEmpty());
    EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("11115678"));
}

TEST(ModbusMaster, BrokenAnswersNeverReachTheImage) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
    };
    // The scan is stricter than a verified write: that one accepts an answer 300 ms late, while 60
    // ms is too much here, and a split answer is refused once it is 20 ms late as well.
    const std::vector<Case> cases = {
        {"late", [](ControllerCore& c) { c.faults.lateMs = 60; }},
        {"short", [](ControllerCore& c) { c.faults.shortAnswers = true; }},
        {"bad CRC", [](ControllerCore& c) { c.faults.badCrc = true; }},
        {"exception", [](ControllerCore& c) { c.faults.exceptionCode = 2; }},
        {"split late", [](ControllerCore& c) { c.faults.splitAnswers = true, c.faults.lateMs = 20; }},
    };
    for (const Case& c : cases) {
        ModbusRig rig;
        for (int i = 0; i < 4; ++i) rig.device().holding[0x200 + i] = quint16(0x1111 * (i + 1));
        rig.modbus("BARRIDO", QStringLiteral("ON;100;01(08)1|03|02|00|2:09(08)1|03|02|02|2"));
        rig.clock.advance(400);
        // A good image must stand before the fault begins, or the unchanged image later would
        // prove nothing.
        ASSERT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("1111222233334444")) << c.name;
        c.fault(rig.device());
        // The registers change while the fault is on, so an answer wrongly let through would show
        // as A000 and its followers in the image.
        for (int i = 0; i < 4; ++i) rig.device().holding[0x200 + i] = quint16(0xA000 + i);
        rig.clock.advance(2000);
        EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("1111222233334444")) << c.name;
        // The count shows that the scan really met answers and refused them, and did not merely
        // stand still.
        EXPECT_GT(rig.link->modbus().droppedAnswers(), 0) << c.name;
        // Healed, the next passes read the new values in their places.
        rig.device().faults = ControllerFaults{};
        rig.clock.advance(400);
        EXPECT_EQ(rig.modbus("LECTURA", QString()), QStringLiteral("A000A001A002A003")) << c.name;
    }
}

TEST(ModbusMaster, ScanWaitsWhileAVerifiedWriteRunsAndIdlesWithThePortClosed) {
    ModbusRig rig;
    rig.modbus("BARRIDO", QStringLiteral("ON;20;01(04)1|03|00|00|1"));
    rig.clock.advance(100);
    // 200 ms is many times the scan's period of 20, so a scan that went on during the write would
    // be seen sending.
    rig.device().faults.lateMs = 200;  // the write's answer takes a while
    rig.line.events.clear();
    EXPECT_EQ(rig.modbus("ENVIA", QStringLiteral("1|06|00|10|1|5"), QStringLiteral("VERIFY")), QStringLiteral("1"));
    EXPECT_EQ(rig.frames().size(), 1);  // no scan request fell between the write and its answer
    rig.device().faults.lateMs = 0;
    rig.clock.advance(100);
    // The write's own frame is still in the events, so more than one means the scan has taken up
    // again.
    EXPECT_GT(rig.frames().size(), 1);

    rig.link->Commcontrol(QStringLiteral("LIBERA"), QString());
    rig.line.events.clear();
    rig.clock.advance(500);
    EXPECT_TRUE(rig.frames().isEmpty());
}

TEST(ModbusMaster, CallbackThatStopsTheScanIsNotOverruled) {
    ModbusRig rig;
    ScanSink sink;
    // The stop is asked for from inside the pass's own callback, so it must still hold when the
    // scan carries on after the call.
    sink.onPass = [&] { rig.modbus("BARRIDO", QStringLiteral("OFF")); };
    rig.link->Modbuscontrol(QStringLiteral("TRAZADO"), QStringLiteral("Eventos_com|TRAZADOR"), &sink);
    rig.modbus("BARRIDO", QStringLiteral("ON;50;01(04)1|03|00|00|1"));
    rig.clock.advance(1000);
    EXPECT_EQ(sink.passes.size(), 1);
    // The pass has a single item, so one frame means that no request followed the stop, though
    // 1000 ms leave time for several passes.
    EXPECT_EQ(rig.frames().size(), 1);
}

TEST(ModbusMaster, PortWordsPassToTheLink) {
    ModbusRig rig;
    EXPECT_EQ(rig.modbus("ESTADO", QString()), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.modbus("COM_MODE", QString()), QStringLiteral("PLOT:COMttyUSB0"));
    EXPECT_EQ(rig.modbus("READBAUD", QString()), QStringLiteral(" 38400"));
    EXPECT_EQ(rig.modbus("COM_CLR", QString()), QString());
    EXPECT_EQ(rig.modbus("COM_MODE", QString()), QStringLiteral("NONE"));
    rig.modbus("COMBO_TAG", QStringLiteral("ETIQUETA"));
    EXPECT_EQ(rig.link->comboTag(), QStringLiteral("ETIQUETA"));
    // Choosing row 0 of the port box closes the port, as the state word after it shows.
    EXPECT_EQ(rig.modbus("COMBO_SEL", QStringLiteral("0")), QString());
    EXPECT_EQ(rig.modbus("ESTADO", QString()), QStringLiteral("CERRADO"));
    // A period of 0 leaves the scan without ticks.
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    rig.line.events.clear();
    rig.modbus("BARRIDO", QStringLiteral("ON;0;01(04)1|03|00|00|1"));
    rig.clock.advance(500);
    EXPECT_TRUE(rig.frames().isEmpty());
}

}  // namespace

#include "modbusmaster_test.moc"
