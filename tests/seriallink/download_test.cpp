// The firmware download against the emulated controller on the fake port: full and changed-page downloads,
// every failure with its console line, interrupted downloads, and the pages remembered per device.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/testenv.h"
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "seriallink/firmwareimage.h"
#include "seriallink/linkrig.h"

using namespace testimage;

namespace {

// A program of three pages and a bit, a data record, and the reset vector in its own short record.
Memory program(int variant = 0) {
    Memory m;
    for (int a = 0xE000; a < 0xE610; ++a) m[a] = static_cast<unsigned char>((a * 7 + variant) % 251);
    m[0xFFFE] = 0xE0;
    m[0xFFFF] = 0x00;
    return m;
}
const Memory kData{{0x0100, 0x80}, {0x0101, 0x90}, {0x0102, 0x01}};

struct DownloadRig : LinkRig {
    DownloadRig() {
        havePorts({QStringLiteral("ttyUSB0")});
        connectModbus(QStringLiteral("ttyUSB0"));
        link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("COREPROG"));
        link->Commcontrol(QStringLiteral("FLSHFIN"), QStringLiteral("FC00"));
        tags[QStringLiteral("$BURNFILE")] = dir.path() + QStringLiteral("/xx.s19");
        device();
    }
    void writeImage(const Memory& m) {
        ansi::writeFileAtomic(tags.value(QStringLiteral("$BURNFILE")), image(recordsOf(m), recordsOf(kData)));
    }
    QString run(const char* word) { return link->Commcontrol(QLatin1String(word), QString()); }
    // Addresses whose flash byte differs from the image.
    QList<int> differences(const Memory& m) {
        QList<int> r;
        Memory all = m;
        all.insert(kData.begin(), kData.end());
        for (const auto& [a, v] : all)
            if (static_cast<unsigned char>(device().flash.at(a)) != v) r << a;
        return r;
    }
    QTemporaryDir dir;
};

const QList<quint16> kAllPages{0x0100, 0xE000, 0xE200, 0xE400, 0xE600, 0xFFFE};
// What the console says to check after a download that failed by the controller, and by the port.
const QString kCheckController =
    QStringLiteral("Revise el Cable y la Alimentación del Controlador, y Programe de Nuevo");
const QString kCheckPort = QStringLiteral("Revise el Cable y el Adaptador del Puerto, y Elija de Nuevo el Puerto");

TEST(Download, FullDownloadLeavesTheFlashEqualToTheImage) {
    DownloadRig rig;
    rig.writeImage(program());
    EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"));
    EXPECT_TRUE(rig.differences(program()).isEmpty());
    EXPECT_EQ(rig.device().blocks, kAllPages);
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n")));
    EXPECT_TRUE(rig.console().contains(QStringLiteral("Programando el Dispositivo ...")));
    // A download that went through fills the progress bar.
    EXPECT_EQ(rig.view.progressMax, 7);
    EXPECT_EQ(rig.view.progressValue, 7);
    // The window's buttons come back: "Programa" and "Actualizar" usable while a port is shown.
    EXPECT_EQ(rig.link->Commandenable(QStringLiteral("?")).mid(2, 2), QStringLiteral("EE"));
}

// Before every header the program waits five character times after the controller's answer to the bytes before it,
// which its first poll takes a character time after they have left: 6 + 5 x 6 ms at 38400 baud.
TEST(Download, EveryHeaderWaitsFiveCharacterTimes) {
    DownloadRig rig;
    rig.writeImage(program());
    rig.run("PROGRAMA");
    int headers = 0;
    qint64 lastLeft = 0;
    for (const FakeLine::Event& e : rig.line.events) {
        if (!e.what.startsWith(QStringLiteral("WRITE "))) continue;
        const QByteArray bytes = bytesOf(e.what.mid(6).toLatin1());
        if (bytes.size() == 5 && bytes.at(4) == 0x34) {
            ++headers;
            EXPECT_GE(e.at - lastLeft, 36) << hexOf(bytes).toStdString();
        }
        lastLeft = e.at + (bytes.size() * 10000 + 38399) / 38400;
    }
    EXPECT_EQ(headers, 6);
}

TEST(Download, UpdateSendsOnlyTheChangedPages) {
    DownloadRig rig;
    rig.writeImage(program());
    // Right after the start nothing is remembered: every page goes.
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.device().blocks, kAllPages);

    // The same image again: nothing is sent, not even the identify query.
    const QByteArray before = rig.line.written;
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("ERROR: EL PROGRAMA NO ES ACTUALIZABLE"));
    EXPECT_EQ(rig.line.written, before);
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("\r\nEL PROGRAMA NO ES ACTUALIZABLE\r\n")));

    // One byte changed in the second page: only that page goes.
    Memory changed = program();
    changed[0xE2F0] = 0x55;
    rig.writeImage(changed);
    rig.device().blocks.clear();
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.device().blocks, QList<quint16>{0xE200});
    EXPECT_TRUE(rig.differences(changed).isEmpty());
    // The pages skipped count on the bar as well.
    EXPECT_EQ(rig.view.progressValue, rig.view.progressMax);

    // A full download sends everything whatever was remembered.
    rig.device().blocks.clear();
    rig.run("PROGRAMA");
    EXPECT_EQ(rig.device().blocks, kAllPages);
}

TEST(Download, RememberedPagesBelongToOnePortAndOneDevice) {
    DownloadRig rig;
    rig.writeImage(program());
    rig.run("PROGRAMA");
    // Another controller type on the line: its pages are unknown, all go, not only the changed one.
    Memory changed = program();
    changed[0xE010] = 0x33;
    rig.writeImage(changed);
    rig.device().deviceType = 0x2B;
    rig.device().blocks.clear();
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.device().blocks, kAllPages);
    // The port closed and opened again: all go.
    rig.link->Commcontrol(QStringLiteral("LIBERA"), QString());
    EXPECT_TRUE(rig.link->rememberedPages().empty());
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    rig.device().blocks.clear();
    rig.run("ACTUALIZA");
    EXPECT_EQ(rig.device().blocks, kAllPages);
}

TEST(Download, EveryFailureHasItsLineAndAFailedResult) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
        const char* line;
        QList<quint16> blocks;
    };
    const std::vector<Case> cases = {
        {"silent", [](ControllerCore& c) { c.faults.silent = true; }, "DISPOSITIVO NO PREPARADO", {}},
        {"wrong first byte", [](ControllerCore& c) { c.faults.wrongFirstByte = true; }, "DISPOSITIVO NO PREPARADO", {}},
        {"NAK on a page",
         [](ControllerCore& c) { c.faults.nakPage = 0xE200; },
         "DISPOSITIVO NO PREPARADO EN PAGINA E200",
         {0x0100, 0xE000}},
        {"wrong sum",
         [](ControllerCore& c) { c.faults.wrongSum = true; },
         "ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE 0100",
         {0x0100}},
        {"cable cut",
         [](ControllerCore& c) { c.faults.silentAfterBlocks = 3; },
         "DISPOSITIVO NO PREPARADO EN PAGINA E400",
         {0x0100, 0xE000, 0xE200}},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.writeImage(program());
        c.fault(rig.device());
        const QString answer = rig.run("PROGRAMA");
        EXPECT_EQ(answer, QStringLiteral("ERROR: ") + QLatin1String(c.line)) << c.name;
        EXPECT_TRUE(rig.console().endsWith(QStringLiteral("\r\n") + QLatin1String(c.line) + QStringLiteral("\r\n") +
                                           kCheckController))
            << c.name;
        EXPECT_FALSE(rig.console().contains(QStringLiteral("DISPOSITIVO PROGRAMADO"))) << c.name;
        EXPECT_EQ(rig.device().blocks, c.blocks) << c.name;
        EXPECT_LT(rig.view.progressValue, rig.view.progressMax) << c.name;
        EXPECT_TRUE(rig.line.isOpen()) << c.name;
    }
}

TEST(Download, ImageFaultsStopBeforeTheLine) {
    DownloadRig rig;
    EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: EL PROGRAMA NO FUE COMPILADO ADECUADAMENTE"));
    EXPECT_EQ(rig.console(), QStringLiteral("EL PROGRAMA NO FUE COMPILADO ADECUADAMENTE\r\n"));
    ansi::writeFileAtomic(rig.tags.value(QStringLiteral("$BURNFILE")), QStringLiteral("S1 nada\r\n"));
    EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: EL PROGRAMA NO TIENE EL FORMATO ADECUADO"));
    rig.writeImage(program());
    rig.link->Commcontrol(QStringLiteral("FLSHFIN"), QStringLiteral("F000"));  // markers elsewhere
    EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: EL PROGRAMA NO TIENE EL FORMATO ADECUADO"));
    EXPECT_EQ(rig.device().identifies, 0);
}

TEST(Download, InterruptedAnywhereASecondDownloadProgramsFully) {
    // Bytes that reach the controller in a whole download, found by one clean run.
    int total = 0;
    {
        DownloadRig rig;
        rig.writeImage(program());
        rig.run("PROGRAMA");
        total = int(rig.device().received.size());
    }
    ASSERT_GT(total, 1500);
    for (const char* second : {"PROGRAMA", "ACTUALIZA"}) {
        for (int cut = 10; cut < total; cut += 97) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.device().faults.cutAfterBytes = cut;
            EXPECT_TRUE(rig.run("PROGRAMA").startsWith(QStringLiteral("ERROR: "))) << cut;
            rig.device().faults.cutAfterBytes = -1;
            rig.device().received.clear();
            EXPECT_EQ(rig.run(second), QStringLiteral("COMttyUSB0")) << second << " after a cut at " << cut;
            EXPECT_TRUE(rig.differences(program()).isEmpty()) << second << " after a cut at " << cut;
        }
    }
}

// What other windows send while a download waits (the plotter's and the input sheet's baud, purge, requests and scan,
// the gateway window's lines, the list of ports it asks for as it loads) neither reaches the line nor takes the
// bootloader's answers: the controller, which hears only its bootloader's baud, gets every block, and the next download
// goes through as well.
TEST(Download, OtherWindowsWordsInsideItsWaitsLeaveTheLineAlone) {
    struct Case {
        const char* name;
        std::function<void(Commlink&)> word;
    };
    const auto modbus = [](const char* word, const char* argument, const char* mode = "") {
        return [=](Commlink& l) {
            l.Modbuscontrol(QLatin1String(word), QLatin1String(argument), nullptr, QLatin1String(mode));
        };
    };
    const std::vector<Case> cases = {
        {"baud", modbus("SETBAUD", "9600")},
        {"purge", modbus("PURGA", "")},
        {"bytes in", modbus("RECIBE", "0")},
        {"bytes out", [](Commlink& l) { l.Commcontrol(QStringLiteral("ENVIA"), QStringLiteral("RD1\r")); }},
        {"request", modbus("ENVIA", "01|03|04|10|0001")},
        {"verified request", modbus("ENVIA", "01|03|04|10|0001", "VERIFY")},
        {"verified write",
         [](Commlink& l) {
             // Not sent, and said so.
             EXPECT_EQ(
                 l.Modbuscontrol(QStringLiteral("ENVIA"), QStringLiteral("01|10|08|0C|0004|03,E8,00,C8,03,E8,00,00"),
                                 nullptr, QStringLiteral("VERIFY_EXC")),
                 QStringLiteral("NOSEND"));
         }},
        {"scan", modbus("BARRIDO", "ON;20;01(04)01|03|04|10|0001:05(04)01|04|00|00|0001")},
        {"ports listed again", [](Commlink& l) { l.Commcontrol(QStringLiteral("INICIO"), QString()); }},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.writeImage(program());
        rig.device().answerBaud = 38400;
        for (int t = 1; t < 4000; t += 7) rig.clock.at(rig.clock.now + t, [&] { c.word(*rig.link); });
        EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << c.name << ": " << rig.console().toStdString();
        EXPECT_EQ(rig.device().blocks, kAllPages) << c.name;
        EXPECT_TRUE(rig.differences(program()).isEmpty()) << c.name;
        EXPECT_EQ(rig.device().modbusRequests, 0) << c.name;
        rig.device().blocks.clear();
        EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << c.name;
        EXPECT_EQ(rig.device().blocks, kAllPages) << c.name;
    }
}

// A pass in which another window works a while (a window closed that repaints, saves or waits itself) lets the
// controller's answer come in before the download has seen its output gone: the answer still counts, and the
// controller gets every block.
TEST(Download, AnAnswerThatComesWhileAnotherWindowWorksStillCounts) {
    for (const int work : {1, 2, 5, 20, 60, 200}) {
        DownloadRig rig;
        rig.writeImage(program());
        for (int t = 1; t < 8000; t += work + 5)
            rig.clock.at(rig.clock.now + t, [&rig, work] { rig.clock.stall(work); });
        EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << work << " ms: " << rig.console().toStdString();
        EXPECT_EQ(rig.device().blocks, kAllPages) << work << " ms";
        EXPECT_TRUE(rig.differences(program()).isEmpty()) << work << " ms";
    }
}

// How long a whole download of program() takes, found by one clean run; 0 where it fails.
qint64 wholeDownloadLength() {
    DownloadRig rig;
    rig.writeImage(program());
    const qint64 start = rig.clock.now;
    if (rig.run("PROGRAMA") != QStringLiteral("COMttyUSB0")) {
        ADD_FAILURE() << "a clean download failed: " << rig.console().toStdString();
        return 0;
    }
    return rig.clock.now - start;
}

// A loop another window runs while the download waits, however long (a message read, a menu, another window's wait
// of its own), holds nothing: the exchange with the controller goes on inside it, and the controller is programmed
// whole by the time the loop has run as long as the download takes.
TEST(Download, ALoopAnotherWindowRunsMeanwhileHoldsNothing) {
    const qint64 length = wholeDownloadLength();
    ASSERT_GT(length, 0);
    const QString programmed = QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n");
    struct Case {
        const char* what;
        bool user;  // a wait that only the user ends
    };
    for (const Case c : {Case{"a message read", true}, Case{"another window's wait", false}}) {
        for (qint64 at = 1; at < length; at += length / 9) {
            DownloadRig rig;
            rig.writeImage(program());
            bool programmedInside = false;
            rig.clock.at(rig.clock.now + at, [&] {
                // Open until the download has ended, or ten seconds.
                const auto loop = [&] {
                    const qint64 end = rig.clock.now + 10000;
                    while (!rig.console().endsWith(programmed) && rig.clock.now < end) rig.clock.waitForEvents();
                    programmedInside = rig.console().endsWith(programmed);
                };
                if (c.user) testenv::asUserWait(loop);
                else loop();
            });
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"))
                << c.what << " at " << at << ": " << rig.console().toStdString();
            EXPECT_TRUE(programmedInside) << c.what << " at " << at;
            EXPECT_EQ(rig.device().blocks, kAllPages) << c.what << " at " << at;
            EXPECT_TRUE(rig.differences(program()).isEmpty()) << c.what << " at " << at;
        }
    }
}

// A page whose only byte, 0x81, is its own sum: the controller answers it with the byte the program sent (the data part
// of the shipped examples' firmware ends so). Wherever the program looks for what came back of that byte only after
// the answer has come (its window's thread or its own thread held a little as the byte goes out), the answer still
// counts, after the line's echo on a line that echoes, and the controller is programmed whole.
TEST(Download, AnAnswerThatReadsAsTheByteSentCounts) {
    Memory image = program();
    image[0xF000] = 0x81;
    for (const bool echo : {false, true}) {
        qint64 sent = -1;  // when the lone byte is written, in a clean run
        {
            DownloadRig rig;
            rig.writeImage(image);
            rig.device().faults.echo = echo;
            const qint64 start = rig.clock.now;
            ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << echo;
            for (const FakeLine::Event& e : rig.line.events)
                if (e.what == QLatin1String("WRITE 81")) sent = e.at - start;
        }
        ASSERT_GT(sent, 0);
        for (const bool window : {true, false}) {
            for (qint64 at = sent - 20; at <= sent + 20; ++at) {
                DownloadRig rig;
                rig.writeImage(image);
                rig.device().faults.echo = echo;
                if (window) rig.clock.at(rig.clock.now + at, [&rig] { rig.clock.stall(20); });
                else rig.clock.holdThread(rig.clock.now + at, 20);
                const std::string held = std::string(window ? "the window's thread" : "the link's thread") +
                                         " held at " + std::to_string(at) + (echo ? ", echoed" : "");
                EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"))
                    << held << ": " << rig.console().toStdString();
                EXPECT_TRUE(rig.differences(image).isEmpty()) << held;
            }
        }
    }
}

// Pages whose sum is their first byte: a controller's answer to their data reads as the first byte sent, and a line
// that echoes what the program sends returns that byte too. The reset vector's page, E0 00, is one of them.
struct EchoedPage {
    quint16 address;
    QByteArray data;
};
const std::vector<EchoedPage> kSumIsFirstByte = {
    {0x0400, bytesOf("5AFF01")}, {0xE800, bytesOf("5A")}, {0xF000, bytesOf("5A00")}, {0xFFFE, bytesOf("E000")}};

Memory withPage(const EchoedPage& page) {
    Memory m = program();
    for (int i = 0; i < page.data.size(); ++i) m[page.address + i] = static_cast<unsigned char>(page.data.at(i));
    return m;
}

// When the controller stops answering at such a page, on a line that echoes and on one that does not, wherever the
// link's thread looks for what came back (held a little as the page's data go out): the page is never told as
// programmed nor remembered as written, the download ends with its word, and the next update sends the page again and
// programs the controller whole.
TEST(Download, APageTheControllerDidNotAnswerIsNeverTakenAsWritten) {
    for (const bool echo : {false, true}) {
        for (const EchoedPage& page : kSumIsFirstByte) {
            const Memory image = withPage(page);
            const QString where = QStringLiteral("%1 at %2, %3")
                                      .arg(hexOf(page.data), txt::HexPad(page.address, 4),
                                           echo ? QStringLiteral("echoed") : QStringLiteral("no echo"));
            // When the page's data go out in a clean run.
            qint64 sent = -1;
            {
                DownloadRig rig;
                rig.writeImage(image);
                rig.device().faults.echo = echo;
                const qint64 start = rig.clock.now;
                ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << where.toStdString();
                for (const FakeLine::Event& e : rig.line.events)
                    if (e.what == QStringLiteral("WRITE ") + hexOf(page.data)) sent = e.at - start;
            }
            ASSERT_GT(sent, 0) << where.toStdString();
            // Not held, then held at every other ms around the data's going out.
            for (qint64 at = sent - 7; at <= sent + 12; at += 2) {
                DownloadRig rig;
                rig.writeImage(image);
                rig.device().faults.echo = echo;
                rig.device().faults.silentAtSum = page.address;
                if (at >= sent - 5) rig.clock.holdThread(rig.clock.now + at, 20);
                const std::string held = where.toStdString() +
                                         (at >= sent - 5 ? ", held at " + std::to_string(at) : "");
                EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: ERROR DE GRABACION, DISPOSITIVO NO PREPARADO "
                                                              "EN DATOS DE ") +
                                                   txt::HexPad(page.address, 4))
                    << held << ": " << rig.console().toStdString();
                EXPECT_FALSE(rig.console().contains(QStringLiteral("DISPOSITIVO PROGRAMADO"))) << held;
                for (const FirmwarePage& p : rig.link->rememberedPages()) EXPECT_NE(p.address, page.address) << held;
                rig.device().faults = ControllerFaults{};
                rig.device().faults.echo = echo;
                rig.device().blocks.clear();
                EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0")) << held << ", then";
                EXPECT_TRUE(rig.device().blocks.contains(page.address)) << held << ", then";
                EXPECT_TRUE(rig.differences(image).isEmpty()) << held << ", then";
            }
        }
    }
}

const QString kBusy = QStringLiteral("PROGRAMACIÓN DETENIDA POR COMPUTADOR OCUPADO EN PAGINA ");
const QString kBusyCheck =
    QStringLiteral("Cierre los Programas que Ocupan el Computador, o Espere que Terminen, y Programe de Nuevo");

// The window's thread held for two seconds at every step the window shows (each console line, each step of the bar),
// as a window that paints, writes a file or opens a dialog there: the exchange goes on meanwhile on the link's own
// thread, and the controller is programmed whole, an update of one page too.
TEST(Download, TheWindowHeldAtEveryStepHoldsNothing) {
    for (const char* word : {"PROGRAMA", "ACTUALIZA"}) {
        DownloadRig rig;
        rig.writeImage(program());
        if (QLatin1String(word) == QLatin1String("ACTUALIZA")) {
            ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"));
            Memory changed = program();
            changed[0xE2F0] = 0x55;
            rig.writeImage(changed);
            rig.device().blocks.clear();
        }
        int holds = 0;
        rig.view.showing = [&] {
            ++holds;
            rig.clock.stall(2000);
        };
        const qint64 start = rig.clock.now;
        EXPECT_EQ(rig.run(word), QStringLiteral("COMttyUSB0")) << word << ": " << rig.console().toStdString();
        rig.view.showing = nullptr;
        EXPECT_GE(holds, 10) << word;
        EXPECT_GT(rig.clock.now - start, 2000 * holds - 1) << word;
        EXPECT_TRUE(rig.console().endsWith(QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n"))) << word;
        EXPECT_EQ(rig.device().blocks.size(), QLatin1String(word) == QLatin1String("PROGRAMA") ? kAllPages.size() : 1u)
            << word;
        Memory image = program();
        if (QLatin1String(word) == QLatin1String("ACTUALIZA")) image[0xE2F0] = 0x55;
        EXPECT_TRUE(rig.differences(image).isEmpty()) << word;
    }
}

// The link's own thread gets no turn for a while once, anywhere in the download, as on a computer busy with other
// programs: a page it sent later than the bootloader waits is sent again once the bootloader is found again (after a
// late header the page, after late data, which it may have taken for a header, every page), and the controller is
// programmed whole; a short hold changes nothing. The next update then has nothing to send.
TEST(Download, APageSentTooLateIsSentAgain) {
    const qint64 length = wholeDownloadLength();
    ASSERT_GT(length, 100);
    struct Case {
        qint64 hold;
        int step;  // ms between the places of the hold
    };
    for (const Case c : {Case{100, 23}, Case{300, 7}, Case{1500, 11}, Case{5000, 23}}) {
        int resent = 0;
        for (qint64 at = 1; at < length; at += c.step) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.clock.holdThread(rig.clock.now + at, c.hold);
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"))
                << "held " << c.hold << " ms at " << at << ": " << rig.console().toStdString();
            EXPECT_TRUE(rig.differences(program()).isEmpty()) << "held " << c.hold << " ms at " << at;
            if (rig.device().blocks.size() > kAllPages.size()) ++resent;
            EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("ERROR: EL PROGRAMA NO ES ACTUALIZABLE"))
                << "held " << c.hold << " ms at " << at;
        }
        if (c.hold < 250) EXPECT_EQ(resent, 0) << c.hold;
        else EXPECT_GT(resent, 0) << c.hold;
    }
}

// On a computer so busy that every wait of the link's own thread ends late, the download goes through while the waits
// are late by less than the bootloader waits for data; later than that, every page sent again comes late again, and
// the download ends with the busy computer's word, never the cable's; the next download programs the controller whole.
// A cable cut anywhere while the program keeps pace gets the cable's word, however late its waits end.
TEST(Download, ABusyComputersDownloadNeverBlamesTheCable) {
    int total = 0;  // bytes that reach the controller in a whole download
    {
        DownloadRig rig;
        rig.writeImage(program());
        rig.run("PROGRAMA");
        total = int(rig.device().received.size());
    }
    for (const int late : {10, 40, 80, 150, 300, 600}) {
        {
            DownloadRig rig;
            rig.writeImage(program());
            rig.clock.threadLate = late;
            const QString answer = rig.run("PROGRAMA");
            rig.clock.threadLate = 0;
            if (late < 200) {
                EXPECT_EQ(answer, QStringLiteral("COMttyUSB0")) << late << " ms late: " << rig.console().toStdString();
                EXPECT_EQ(rig.device().blocks, kAllPages) << late << " ms late";
            } else {
                EXPECT_TRUE(answer.startsWith(QStringLiteral("ERROR: ") + kBusy))
                    << late << ": " << answer.toStdString();
                EXPECT_TRUE(rig.console().endsWith(QStringLiteral("\r\n") + kBusyCheck)) << late << " ms late";
                EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0")) << late << " ms late, then";
                EXPECT_TRUE(rig.differences(program()).isEmpty()) << late << " ms late, then";
            }
        }
        if (late >= 200) continue;
        // Cut inside the bytes, and after whole blocks.
        for (int cut = 10; cut < total; cut += 211) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.device().faults.cutAfterBytes = cut;
            rig.clock.threadLate = late;
            const QString answer = rig.run("PROGRAMA");
            EXPECT_TRUE(answer.startsWith(QStringLiteral("ERROR: DISPOSITIVO NO PREPARADO")) ||
                        answer.startsWith(QStringLiteral("ERROR: ERROR DE GRABACION")))
                << late << " ms late, cut at " << cut << ": " << answer.toStdString();
            EXPECT_TRUE(rig.console().endsWith(kCheckController)) << late << " ms late, cut at " << cut;
        }
        for (int blocks = 1; blocks < int(kAllPages.size()); ++blocks) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.device().faults.silentAfterBlocks = blocks;
            rig.clock.threadLate = late;
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: DISPOSITIVO NO PREPARADO EN PAGINA ") +
                                               txt::HexPad(kAllPages.at(blocks), 4))
                << late << " ms late, cut after " << blocks << " blocks";
            EXPECT_TRUE(rig.console().endsWith(kCheckController)) << late << " ms late, cut after " << blocks;
        }
    }
}

// The port lost anywhere in a download (its adapter pulled out), also while a page sent too late is sent again (the
// link's thread held once, somewhere in the download, longer than the bootloader waits): the download ends with the
// port's word and what to check, and the error log says so, as for any port that fails under a download.
TEST(Download, APortLostAnywhereGetsThePortsWord) {
    const qint64 length = wholeDownloadLength();
    ASSERT_GT(length, 100);
    for (const qint64 holdAt : {qint64(-1), length / 3, length * 2 / 3}) {
        // When the last write goes in a run that keeps the port.
        qint64 last = 0;
        {
            DownloadRig rig;
            rig.writeImage(program());
            const qint64 start = rig.clock.now;
            if (holdAt >= 0) rig.clock.holdThread(start + holdAt, 1500);
            ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << holdAt;
            // Held, the link found itself late and looked for the bootloader again.
            EXPECT_EQ(rig.device().identifies > 1, holdAt >= 0) << holdAt;
            for (const FakeLine::Event& e : rig.line.events)
                if (e.what.startsWith(QLatin1String("WRITE "))) last = e.at - start;
        }
        for (qint64 lost = 1; lost <= last; lost += 37) {
            DownloadRig rig;
            rig.writeImage(program());
            if (holdAt >= 0) rig.clock.holdThread(rig.clock.now + holdAt, 1500);
            rig.clock.at(rig.clock.now + lost, [&rig] {
                rig.line.close();
                rig.line.existing.clear();
            });
            const std::string where = "held at " + std::to_string(holdAt) + ", lost at " + std::to_string(lost);
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: Falla del Puerto Serial ttyUSB0"))
                << where << ": " << rig.console().toStdString();
            EXPECT_TRUE(rig.console().endsWith(QStringLiteral("Falla del Puerto Serial ttyUSB0\r\n") + kCheckPort))
                << where;
            EXPECT_TRUE(errorLog().contains(QStringLiteral("Function Serialuboot"))) << where;
        }
    }
}

// The link's own thread held once at any of its steps (at the end of a wait, before a write, after a read: after each
// answer too), as on a computer busy with other programs, at a low baud and at the usual one, on a line with a wire and
// on one without (a pseudo-terminal, where the controller has the bytes as soon as they are written): wherever the
// controller let a page go, the link finds itself late, sends the page again and programs the controller whole; a
// sound cable never gets the cable's word.
struct HeldLine {
    bool noWire;
    const char* baud;
};

class DownloadHeld : public testing::TestWithParam<HeldLine> {};

TEST_P(DownloadHeld, TheLinksThreadHeldAtAnyStepNeverGetsTheCablesWord) {
    const HeldLine line = GetParam();
    const auto prepare = [&line](DownloadRig& rig) {
        rig.writeImage(program());
        rig.line.noWire = line.noWire;
        rig.link->Commcontrol(QStringLiteral("SETBAUD"), QLatin1String(line.baud) + QStringLiteral(",0,0"));
    };
    int steps = 0;
    {
        DownloadRig rig;
        prepare(rig);
        ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"));
        steps = rig.clock.threadSteps;
    }
    for (const qint64 hold : {600, 1500}) {
        for (int step = 0; step < steps; ++step) {
            DownloadRig rig;
            prepare(rig);
            rig.clock.holdStep(step, hold);
            const std::string where = "held " + std::to_string(hold) + " ms at step " + std::to_string(step);
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"))
                << where << ": " << rig.console().toStdString();
            EXPECT_TRUE(rig.differences(program()).isEmpty()) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, DownloadHeld,
                         testing::Values(HeldLine{false, "9600"}, HeldLine{false, "38400"}, HeldLine{true, "9600"},
                                         HeldLine{true, "38400"}),
                         [](const testing::TestParamInfo<HeldLine>& info) {
                             return std::string(info.param.noWire ? "NoWire" : "Wire") + info.param.baud;
                         });

// A download that fails writes to the error log the timings of its last steps (when each write went and how long the
// controller may have heard nothing before it, each answer and how long it took to come, each pause and how long it
// lasted), so that the failure shows where the time went: the last header tries unanswered after a cable cut, and the
// pauses of a link's thread that ends every wait late.
TEST(Download, AFailedDownloadLogsTheTimingsOfItsLastSteps) {
    {
        DownloadRig rig;
        rig.writeImage(program());
        rig.device().faults.silentAfterBlocks = 3;
        ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: DISPOSITIVO NO PREPARADO EN PAGINA E400"));
        const QString log = errorLog();
        EXPECT_TRUE(log.contains(QStringLiteral("DISPOSITIVO NO PREPARADO EN PAGINA E400 - "))) << log.toStdString();
        // Each header try, and the receive step that found no answer to it.
        EXPECT_EQ(log.count(QRegularExpression(QStringLiteral("escribe 5 bytes[^;]*; [0-9]+ recibe 0 bytes"))), 2)
            << log.toStdString();
    }
    {
        DownloadRig rig;
        rig.writeImage(program());
        rig.clock.threadLate = 600;
        ASSERT_TRUE(rig.run("PROGRAMA").startsWith(QStringLiteral("ERROR: ") + kBusy));
        const QString log = errorLog();
        // Pauses of 30 ms before the headers that lasted 630.
        EXPECT_TRUE(log.contains(QStringLiteral("pausa 30 ms, duró 630"))) << log.toStdString();
    }
    // A download that goes through logs nothing.
    DownloadRig rig;
    rig.writeImage(program());
    ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(errorLog(), QString());
}

TEST(Download, UpdateInterruptedAfterAnotherImageStillCompletes) {
    DownloadRig rig;
    rig.writeImage(program(0));
    rig.run("PROGRAMA");
    Memory next = program(0);
    for (int a = 0xE200; a < 0xE600; ++a) next[a] = static_cast<unsigned char>(a & 0x7F);
    rig.writeImage(next);
    rig.device().faults.silentAfterBlocks = 1;
    rig.device().blocks.clear();
    EXPECT_TRUE(rig.run("ACTUALIZA").startsWith(QStringLiteral("ERROR: ")));
    rig.device().faults = ControllerFaults{};
    rig.device().blocks.clear();
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.device().blocks, (QList<quint16>{0xE400}));
    EXPECT_TRUE(rig.differences(next).isEmpty());
}

TEST(Download, SearchStartsAtTheCurrentBaudAndKeepsTheOneThatAnswered) {
    DownloadRig rig;
    rig.writeImage(program());
    rig.link->Commcontrol(QStringLiteral("SETBAUD"), QStringLiteral("57600,1200,9600"));
    rig.device().answerBaud = 57600;
    rig.line.events.clear();
    EXPECT_EQ(rig.run("ACTUALIZA"), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.link->settings().baud, 57600);
    // The port opens at the default baud; the first identify pass runs at the current one.
    EXPECT_EQ(rig.line.eventTexts().filter(QStringLiteral("SET")).mid(0, 2),
              (QStringList{"SET 9600,n,8,1", "SET 57600,n,8,1"}));

    rig.device().answerBaud = 19200;
    rig.run("PROGRAMA");
    EXPECT_EQ(rig.link->settings().baud, 19200);
    EXPECT_TRUE(rig.console().contains(QStringLiteral("4:  Revisando a 19200 Baud  \t")));
}

TEST(Download, ShownDownloadHidesTheWindowAfterward) {
    DownloadRig rig;
    rig.writeImage(program());
    rig.view.calls.clear();
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("PROGRAMA"), QStringLiteral("SHOW")), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.view.calls.filter(QRegularExpression(QStringLiteral("^(show|hide)$"))),
              (QStringList{"show", "hide"}));
    EXPECT_EQ(rig.link->windowMode(), QStringLiteral("PROGRAMA"));
    EXPECT_EQ(rig.clock.delays.back(), 2000);
}

// A shown download that fails leaves the window up with its failure and what to check, whether the controller or the
// port failed; no message box covers it.
TEST(Download, AShownDownloadThatFailsStaysUpWithWhatToCheck) {
    struct Case {
        const char* name;
        std::function<void(DownloadRig&)> fault;
        const char* line;
        const QString& check;
    };
    const std::vector<Case> cases = {
        {"silent controller", [](DownloadRig& r) { r.device().faults.silent = true; }, "DISPOSITIVO NO PREPARADO",
         kCheckController},
        {"port lost while sending",
         [](DownloadRig& r) {
             r.clock.at(r.clock.now + 100, [&r] {
                 r.line.close();
                 r.line.existing.clear();
             });
         },
         "Falla del Puerto Serial ttyUSB0", kCheckPort},
        {"port gone before",
         [](DownloadRig& r) {
             r.line.close();
             r.line.existing.clear();
         },
         "No se Encuentra el Puerto Serial ttyUSB0", kCheckPort},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.writeImage(program());
        c.fault(rig);
        rig.view.calls.clear();
        EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("PROGRAMA"), QStringLiteral("SHOW")),
                  QStringLiteral("ERROR: ") + QLatin1String(c.line))
            << c.name;
        EXPECT_EQ(rig.view.calls.filter(QRegularExpression(QStringLiteral("^(show|hide)$"))), QStringList{"show"})
            << c.name;
        EXPECT_TRUE(rig.console().endsWith(QLatin1String(c.line) + QStringLiteral("\r\n") + c.check))
            << c.name << ": " << rig.console().toStdString();
        EXPECT_TRUE(rig.dialogs.calls.isEmpty()) << c.name;
    }
}

// After a download that filled the progress bar, an operation that fails before it sends anything shows no progress,
// whether the port is missing, taken or silent, or the library's method does not download.
TEST(Download, AFailureThatSentNothingShowsNoProgress) {
    struct Case {
        const char* name;
        std::function<void(DownloadRig&)> fail;
        const char* line;  // the console's last line
    };
    const auto choosePort = [](DownloadRig& r) {
        r.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(r.rowOf(QStringLiteral("ttyUSB0"))));
    };
    const std::vector<Case> cases = {
        {"port not found",
         [&](DownloadRig& r) {
             r.line.existing.clear();
             choosePort(r);
         },
         "No se Encuentra el Puerto Serial ttyUSB0"},
        {"port taken",
         [&](DownloadRig& r) {
             r.line.busy.insert(QStringLiteral("ttyUSB0"));
             choosePort(r);
         },
         "Hay Otra Aplicación Utilizando el Puerto. Por Favor Desconéctela"},
        {"nothing answers",
         [&](DownloadRig& r) {
             r.device().faults.silent = true;
             choosePort(r);
         },
         "Revise el Cable y la Alimentación del Controlador, y Elija de Nuevo el Puerto"},
        {"port gone before a download",
         [](DownloadRig& r) {
             r.line.close();
             r.line.existing.clear();
             r.run("PROGRAMA");
         },
         "Revise el Cable y el Adaptador del Puerto, y Elija de Nuevo el Puerto"},
        {"method that does not download",
         [](DownloadRig& r) {
             r.link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("FLDPROG"));
             r.run("PROGRAMA");
         },
         "EL MÉTODO DE PROGRAMACIÓN DE LA LIBRERÍA NO DESCARGA POR EL PUERTO SERIAL"},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.writeImage(program());
        ASSERT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0"));
        ASSERT_EQ(rig.view.progressValue, rig.view.progressMax);
        c.fail(rig);
        EXPECT_EQ(rig.console().trimmed().split(QStringLiteral("\r\n")).last(), QString::fromUtf8(c.line)) << c.name;
        EXPECT_EQ(rig.view.progressValue, 0) << c.name;
    }
}

}  // namespace
