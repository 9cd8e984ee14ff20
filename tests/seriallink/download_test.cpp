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

// The program itself keeps the controller waiting: a pass comes late on a computer busy with other programs, or a
// window holds the program as it opens, serving no event meanwhile. Wherever that falls, the download either goes
// through or, held longer than the bootloader waits for the next bytes, ends saying what held it, never blaming the
// cable; and the next download programs the controller whole, an update too (the bootloader that no longer waited may
// have taken data for a header and erased any page). A short hold changes nothing.
TEST(Download, KeptWaitingByTheProgramItEndsSayingWhatHeldIt) {
    const qint64 length = wholeDownloadLength();
    ASSERT_GT(length, 0);
    ASSERT_GT(length, 100);
    const QString byUser = QStringLiteral("PROGRAMACIÓN DETENIDA POR OTRA OPERACIÓN EN PAGINA ");
    const QString byUserCheck =
        QStringLiteral("Espere que Terminen las Otras Operaciones Mientras se Programa, y Programe de Nuevo");
    const QString busy = QStringLiteral("PROGRAMACIÓN DETENIDA POR COMPUTADOR OCUPADO EN PAGINA ");
    const QString busyCheck =
        QStringLiteral("Cierre los Programas que Ocupan el Computador, o Espere que Terminen, y Programe de Nuevo");
    struct Case {
        const char* what;
        int hold;
        bool user;  // a wait that only the user ends
    };
    const Case cases[] = {
        {"a window that held the program as it opened", 3000, true},
        {"a late pass", 3000, false},
        {"a window that held the program a little", 100, true},
        {"a pass a little late", 100, false},
    };
    for (const Case& c : cases) {
        int stops = 0;
        for (qint64 at = 1; at < length; at += 7) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.clock.at(rig.clock.now + at, [&rig, &c] {
                const auto hold = [&] { rig.clock.stall(c.hold); };
                if (c.user) testenv::asUserWait(hold);
                else hold();
            });
            const QString answer = rig.run("PROGRAMA");
            const bool stopped = answer != QLatin1String("COMttyUSB0");
            if (stopped) {
                ++stops;
                EXPECT_TRUE(answer.startsWith(QStringLiteral("ERROR: ") + (c.user ? byUser : busy)))
                    << c.what << " at " << at << ": " << answer.toStdString();
                EXPECT_TRUE(rig.console().endsWith(QStringLiteral("\r\n") + (c.user ? byUserCheck : busyCheck)))
                    << c.what << " at " << at;
            }
            rig.device().blocks.clear();
            const char* next = stopped ? "ACTUALIZA" : "PROGRAMA";
            EXPECT_EQ(rig.run(next), QStringLiteral("COMttyUSB0"))
                << c.what << " at " << at << ", then " << next << ": " << rig.console().toStdString();
            EXPECT_EQ(rig.device().blocks, kAllPages) << c.what << " at " << at << ", then " << next;
            EXPECT_TRUE(rig.differences(program()).isEmpty()) << c.what << " at " << at << ", then " << next;
        }
        if (c.hold < 250) EXPECT_EQ(stops, 0) << c.what;
        else EXPECT_GT(stops, 0) << c.what;
    }
}

// On a computer so busy that every pass of the program comes late, yet not so late that the controller lets a page
// go, the download goes through; and a cable cut anywhere meanwhile gets the cable's word, never the busy computer's,
// however many of the program's polls came late while the controller no longer answered.
TEST(Download, ACableCutWhileTheProgramKeepsPaceGetsTheCablesWord) {
    int total = 0;  // bytes that reach the controller in a whole download
    {
        DownloadRig rig;
        rig.writeImage(program());
        rig.run("PROGRAMA");
        total = int(rig.device().received.size());
    }
    for (const int late : {10, 40, 80}) {
        {
            DownloadRig rig;
            rig.writeImage(program());
            rig.clock.passesLate = late;
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("COMttyUSB0")) << late << " ms late";
            EXPECT_EQ(rig.device().blocks, kAllPages) << late << " ms late";
        }
        // Cut inside the bytes, and after whole blocks.
        for (int cut = 10; cut < total; cut += 211) {
            DownloadRig rig;
            rig.writeImage(program());
            rig.device().faults.cutAfterBytes = cut;
            rig.clock.passesLate = late;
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
            rig.clock.passesLate = late;
            EXPECT_EQ(rig.run("PROGRAMA"), QStringLiteral("ERROR: DISPOSITIVO NO PREPARADO EN PAGINA ") +
                                               txt::HexPad(kAllPages.at(blocks), 4))
                << late << " ms late, cut after " << blocks << " blocks";
            EXPECT_TRUE(rig.console().endsWith(kCheckController)) << late << " ms late, cut after " << blocks;
        }
    }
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
