// libmodbus as an independent peer: a libmodbus RTU slave answers the program's master, and a libmodbus master
// reads and writes the emulated controller's slave. Real pseudo-terminals, real time, generous waits.
#include <gtest/gtest.h>

#include <modbus/modbus.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

#include "peers/ptybridge.h"
#include "peers/ptycontroller.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "seriallink/linkrig.h"
#include "seriallink/modbusframe.h"
#include "seriallink/qtserialline.h"

namespace {

constexpr int kHolding = 0x600;
constexpr int kInput = 0x20;

// A libmodbus RTU slave with id 1 on one end of a bridge, served by its own thread.
class LibmodbusSlave {
public:
    LibmodbusSlave(const QString& path, const std::function<void(modbus_mapping_t*)>& fill) {
        m_map = modbus_mapping_new(0, 0, kHolding, kInput);
        fill(m_map);
        m_ctx = modbus_new_rtu(path.toLocal8Bit().constData(), 38400, 'N', 8, 1);
        if (!m_ctx || !m_map) return;
        modbus_set_slave(m_ctx, 1);
        if (modbus_connect(m_ctx) != 0) return;
        modbus_set_indication_timeout(m_ctx, 0, 50000);
        m_ok = true;
        m_thread = std::thread([this] {
            uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!m_stop) {
                const int rc = modbus_receive(m_ctx, query);
                if (rc > 0) modbus_reply(m_ctx, query, rc, m_map);
            }
        });
    }
    ~LibmodbusSlave() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
        }
        if (m_map) modbus_mapping_free(m_map);
    }
    bool ok() const { return m_ok; }

private:
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_ok = false;
    std::thread m_thread;
};

// The program's link on a real port, with the recording window and dialogs.
struct RealLink {
    explicit RealLink(const QString& path) {
        QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .remove(QStringLiteral("Options"));
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), path);
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        link.Modbuscontrol(QStringLiteral("COMBO_SEL"), QStringLiteral("6"));
        link.Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
    }
    ~RealLink() { line.close(); }

    // Sends a request and takes its whole answer (or an exception reply) as it comes; empty after a generous 20 s.
    QByteArray transact(const QString& record) {
        const QByteArray frame = modbus::framesOf(record).front();
        link.Modbuscontrol(QStringLiteral("ENVIA"), record);
        QByteArray answer;
        clock.processUntil(
            [&] {
                answer += line.readAll();
                const modbus::Answer a = modbus::checkAnswer(frame, answer);
                return a != modbus::Answer::Incomplete;
            },
            20000);
        return answer;
    }
    QString verify(const QString& record) {
        return link.Modbuscontrol(QStringLiteral("ENVIA"), record, nullptr, QStringLiteral("VERIFY"));
    }

    QTemporaryDir work;
    Modulegral::FolderOverride folders{work.path(), QString()};
    QtSerialLine line;
    QtLinkClock clock;
    FakePorts ports;
    RecordingView view;
    Commlink link{line, ports, clock, view};
};

TEST(LibmodbusSlave, ReadsAndWritesWithCheckedFramesAndExceptions) {
    PtyBridge bridge;
    ASSERT_TRUE(bridge.ok());
    LibmodbusSlave slave(bridge.pathA(), [](modbus_mapping_t* m) {
        for (int i = 0; i < kHolding; ++i) m->tab_registers[i] = uint16_t(0x1000 + i);
        for (int i = 0; i < kInput; ++i) m->tab_input_registers[i] = uint16_t(0xC000 + i);
    });
    ASSERT_TRUE(slave.ok());
    RealLink real(bridge.pathB());
    ASSERT_TRUE(real.line.isOpen());

    struct Case {
        const char* record;
        QByteArray answer;  // without its CRC
    };
    const Case reads[] = {
        {"1|03|02|00|3", bytesOf("01 03 06 12 00 12 01 12 02")},
        {"1|04|00|08|2", bytesOf("01 04 04 C0 08 C0 09")},
        {"1|03|07|00|1", bytesOf("01 83 02")},  // past the slave's registers: exception 2
        {"1|04|00|1F|2", bytesOf("01 84 02")},
    };
    for (const Case& c : reads) {
        const QByteArray frame = modbus::framesOf(QLatin1String(c.record)).front();
        const QByteArray answer = real.transact(QLatin1String(c.record));
        EXPECT_EQ(hexOf(answer), hexOf(c.answer + modbus::Crcmodbus(c.answer))) << c.record;
        const modbus::Answer check = modbus::checkAnswer(frame, answer);
        EXPECT_EQ(check, c.answer.at(1) & 0x80 ? modbus::Answer::Exception : modbus::Answer::Ok) << c.record;
    }

    EXPECT_EQ(real.verify(QStringLiteral("1|06|00|10|1|4660")), QStringLiteral("1"));
    EXPECT_EQ(real.verify(QStringLiteral("1|10|01|00|3|AA,BB,CC,DD,EE,FF,")), QStringLiteral("3"));
    EXPECT_EQ(real.verify(QStringLiteral("1|06|07|10|1|1")), QString());             // exception
    EXPECT_EQ(real.verify(QStringLiteral("1|10|05|FF|2|00,01,00,02,")), QString());  // exception
    EXPECT_EQ(real.verify(QStringLiteral("2|06|00|10|1|1")), QString());             // another slave: silence
    EXPECT_EQ(hexOf(real.transact(QStringLiteral("1|03|00|10|1")).mid(3, 2)), QStringLiteral("12 34"));
    EXPECT_EQ(hexOf(real.transact(QStringLiteral("1|03|01|00|3")).mid(3, 6)), QStringLiteral("AA BB CC DD EE FF"));
}

TEST(LibmodbusSlave, ScanGathersTheImage) {
    PtyBridge bridge;
    ASSERT_TRUE(bridge.ok());
    LibmodbusSlave slave(bridge.pathA(), [](modbus_mapping_t* m) {
        m->tab_registers[0x0500] = 0x0102;
        m->tab_registers[0x0501] = 0x0304;
        m->tab_input_registers[0] = 0xBEEF;
    });
    ASSERT_TRUE(slave.ok());
    RealLink real(bridge.pathB());
    real.link.Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("ON;20;01(08)1|03|05|00|2:09(04)1|04|00|00|1"));
    EXPECT_TRUE(real.clock.processUntil(
        [&] { return real.link.Modbuscontrol(QStringLiteral("LECTURA"), QString()) == QLatin1String("01020304BEEF"); },
        20000));
    real.link.Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("OFF"));
}

// Runs a libmodbus master on the emulated controller's port in a thread while this thread serves the
// controller; answers what the master's calls answered.
struct MasterRun {
    int readHolding = -1, readInput = -1, writeOne = -1, writeMany = -1, beyond = -1, beyondErrno = 0;
    uint16_t holding[4] = {}, input[2] = {};
};

MasterRun runMaster(PtyController& controller) {
    MasterRun r;
    std::atomic<bool> done{false};
    std::thread master([&] {
        modbus_t* ctx = modbus_new_rtu(controller.slavePath().toLocal8Bit().constData(), 38400, 'N', 8, 1);
        if (ctx && modbus_connect(ctx) == 0) {
            modbus_set_slave(ctx, 1);
            modbus_set_response_timeout(ctx, 10, 0);
            r.readHolding = modbus_read_registers(ctx, 0x0200, 4, r.holding);
            r.readInput = modbus_read_input_registers(ctx, 0x0008, 2, r.input);
            r.writeOne = modbus_write_register(ctx, 0x0010, 0x2222);
            const uint16_t values[3] = {7, 8, 9};
            r.writeMany = modbus_write_registers(ctx, 0x0700, 3, values);
            uint16_t sink[2];
            r.beyond = modbus_read_registers(ctx, 0x0FFF, 2, sink);
            r.beyondErrno = errno;
            modbus_close(ctx);
        }
        if (ctx) modbus_free(ctx);
        done = true;
    });
    QtLinkClock clock;
    clock.processUntil([&] { return done.load(); }, 60000);
    master.join();
    return r;
}

TEST(LibmodbusMaster, ReadsAndWritesTheEmulatedController) {
    PtyController controller;
    ASSERT_TRUE(controller.ok());
    ControllerCore& core = controller.core();
    for (int i = 0; i < 4; ++i) core.holding[0x0200 + i] = uint16_t(0x0A00 + i);
    core.input[8] = 0x1234;
    core.input[9] = 0x5678;
    const MasterRun r = runMaster(controller);
    EXPECT_EQ(r.readHolding, 4);
    EXPECT_EQ(r.holding[3], 0x0A03);
    EXPECT_EQ(r.readInput, 2);
    EXPECT_EQ(r.input[0], 0x1234);
    EXPECT_EQ(r.input[1], 0x5678);
    EXPECT_EQ(r.writeOne, 1);
    EXPECT_EQ(core.holding[0x0010], 0x2222);
    EXPECT_EQ(r.writeMany, 3);
    EXPECT_EQ(core.holding[0x0702], 9);
    EXPECT_EQ(r.beyond, -1);
    EXPECT_EQ(r.beyondErrno, EMBXILADD);
}

TEST(LibmodbusMaster, SeesTheControllersBrokenAnswersAsErrors) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
        int error;
    };
    const std::vector<Case> cases = {
        {"exception", [](ControllerCore& c) { c.faults.exceptionCode = 4; }, EMBXSFAIL},
        {"bad CRC", [](ControllerCore& c) { c.faults.badCrc = true; }, EMBBADCRC},
    };
    for (const Case& c : cases) {
        PtyController controller;
        ASSERT_TRUE(controller.ok());
        c.fault(controller.core());
        const MasterRun r = runMaster(controller);
        EXPECT_EQ(r.readHolding, -1) << c.name;
        EXPECT_EQ(r.beyondErrno, c.error) << c.name;
    }
}

}  // namespace
