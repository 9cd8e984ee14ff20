// The serial link on a real port: QSerialPort on a pseudo-terminal whose other end is the emulated controller, both on
// a clock that the bytes on the line drive. The assertions are about what happened, never how long it took.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "peers/ptyclock.h"
#include "peers/ptycontroller.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "seriallink/firmwareimage.h"
#include "seriallink/linkrig.h"

using namespace testimage;

namespace {

class ScanSink : public QObject {
    Q_OBJECT
public:
    QStringList images;
    Q_INVOKABLE void Eventos_com(const QStringList& e) { images << e.value(1); }
};

struct PtyRig {
    PtyRig() {
        clock.join(line, controller);
        QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .remove(QStringLiteral("Options"));
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
        link.setTagReader([this](const QString& name) { return tags.value(name); });
        tags[QStringLiteral("$TIPOPROG")] = QStringLiteral("COREPROG");
        tags[QStringLiteral("$FINFLASH")] = QStringLiteral("FC00");
        tags[QStringLiteral("$BURNFILE")] = work.path() + QStringLiteral("/xx.s19");
        // The pseudo-terminal is not in the system's list: the candidate list names it.
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), controller.slavePath());
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Habilita_Break"), QStringLiteral(" 0"));
        link.Commcontrol(QStringLiteral("INICIO"), QString());
    }
    ~PtyRig() { line.close(); }

    QString row() const {
        return QString::number(link.portRows().indexOf(QStringLiteral("COM") + controller.slavePath()));
    }
    void writeImage(const Memory& m) {
        ansi::writeFileAtomic(tags.value(QStringLiteral("$BURNFILE")), image(recordsOf(m)));
    }
    QList<int> differences(const Memory& m) {
        QList<int> r;
        for (const auto& [a, v] : m)
            if (static_cast<unsigned char>(controller.core().flash.at(a)) != v) r << a;
        return r;
    }

    QTemporaryDir work;
    Modulegral::FolderOverride folders{work.path(), QString()};
    FakeDialogs dialogs;
    FakeIndicators indicators;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    PortGuard<IndicatorPort> indicatorGuard{&indicators};
    PtyClock clock;
    PtyController controller{clock};
    CountedLine line;
    FakePorts ports;
    RecordingView view;
    QMap<QString, QString> tags;
    Commlink link{line, ports, clock, view};
};

Memory program(int variant = 0) {
    Memory m;
    for (int a = 0xE000; a < 0xE500; ++a) m[a] = static_cast<unsigned char>((a * 5 + variant) % 253);
    return m;
}

TEST(PtyController, SearchFindsTheControllerAndDownloadsProgramIt) {
    PtyRig rig;
    ASSERT_TRUE(rig.controller.ok());
    ASSERT_NE(rig.row(), QStringLiteral("-1")) << "the pseudo-terminal did not open";

    const QString status = rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
    EXPECT_EQ(status, QStringLiteral("COM") + rig.controller.slavePath());
    EXPECT_EQ(rig.link.ownerWord(), QStringLiteral("BOOT"));
    EXPECT_TRUE(rig.link.consoleText().contains(QStringLiteral("Dispositivo Detectado ... 1A")));
    EXPECT_EQ(rig.link.flashEnd(), 0xFC00);

    rig.writeImage(program());
    EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()), status)
        << rig.link.consoleText().toStdString();
    EXPECT_TRUE(rig.differences(program()).isEmpty());
    EXPECT_EQ(rig.controller.core().blocks, (QList<quint16>{0xE000, 0xE200, 0xE400}));

    // An update sends only the page that changed.
    Memory changed = program();
    changed[0xE433] = 0x00;
    rig.writeImage(changed);
    rig.controller.core().blocks.clear();
    EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("ACTUALIZA"), QString()), status);
    EXPECT_EQ(rig.controller.core().blocks, QList<quint16>{0xE400});
    EXPECT_TRUE(rig.differences(changed).isEmpty());
}

// Every search finds the controller: the first one of a run, whose settings name no programming method yet (the
// library's does), right after the controller started listening, then one after another and one after a download.
// The port menu readies the link for programming; the port is then chosen in the window's port box.
TEST(PtyController, EverySearchFindsTheController) {
    for (int session = 0; session < 3; ++session) {
        PtyRig rig;
        ASSERT_NE(rig.row(), QStringLiteral("-1")) << "the pseudo-terminal did not open";
        const QString port = QStringLiteral("COM") + rig.controller.slavePath();
        rig.writeImage(program(session));
        rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), QStringLiteral("0"));
        for (int search = 0; search < 4; ++search) {
            rig.link.selectRow(rig.row().toInt());
            EXPECT_EQ(rig.link.portStatus(), port) << "session " << session << ", search " << search << ":\n"
                                                   << rig.link.consoleText().toStdString();
            if (search == 1) {
                EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()), port)
                    << "session " << session << ":\n"
                    << rig.link.consoleText().toStdString();
            }
        }
        EXPECT_TRUE(rig.differences(program(session)).isEmpty()) << "session " << session;
    }
}

// A port that opens but where the controller answers nothing: the window says so and stays up with the download
// buttons off, so that nothing repeats the search behind the user's back.
TEST(PtyController, ASilentControllerIsSaidAndTheWindowStaysUp) {
    PtyRig rig;
    ASSERT_TRUE(rig.controller.ok());
    rig.controller.core().faults.silent = true;
    EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row()), QStringLiteral("CERRADO"));
    EXPECT_TRUE(rig.link.consoleText().contains(QStringLiteral("El Puerto COM") + rig.controller.slavePath() +
                                                QStringLiteral(" Se Abrió, pero Ningún Controlador Respondió a "
                                                               "Ninguna Velocidad")))
        << rig.link.consoleText().toStdString();
    EXPECT_FALSE(rig.link.consoleText().contains(QStringLiteral("No se Pudo Conectar")));
    EXPECT_TRUE(rig.view.visible);
    EXPECT_EQ(rig.link.Commandenable(QStringLiteral("?")).mid(2, 2), QStringLiteral("DD"));
}

TEST(PtyController, FaultSwitchesGiveTheirLinesAndAFailedResult) {
    struct Case {
        const char* name;
        std::function<void(ControllerCore&)> fault;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"wrong sum", [](ControllerCore& c) { c.faults.wrongSum = true; },
         "ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE E000"},
        {"NAK", [](ControllerCore& c) { c.faults.nakPage = 0xE200; }, "DISPOSITIVO NO PREPARADO EN PAGINA E200"},
    };
    for (const Case& c : cases) {
        PtyRig rig;
        rig.writeImage(program());
        rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
        c.fault(rig.controller.core());
        const QString answer = rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString());
        EXPECT_EQ(answer, QStringLiteral("ERROR: ") + QLatin1String(c.line)) << c.name;
        EXPECT_TRUE(rig.link.consoleText().contains(QLatin1String(c.line))) << c.name;
    }
}

TEST(PtyController, InterruptedDownloadIsCompletedByTheNextOne) {
    PtyRig rig;
    rig.writeImage(program());
    rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
    rig.controller.core().faults.cutAfterBytes = int(rig.controller.core().received.size()) + 700;
    EXPECT_TRUE(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()).startsWith(QStringLiteral("ERROR: ")));
    EXPECT_FALSE(rig.differences(program()).isEmpty());
    rig.controller.core().faults.cutAfterBytes = -1;
    EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("ACTUALIZA"), QString()),
              QStringLiteral("COM") + rig.controller.slavePath());
    EXPECT_TRUE(rig.differences(program()).isEmpty());
}

// Qt's serial port on a line that echoes what the program sends and on one that does not, with pages whose sum is their
// first byte (the controller's answer to their data reads as the first byte sent, as the line's echo does): a
// controller that answers has them all programmed; one that stops answering at such a page, in the middle or at the
// end, has the download end with its word, never told as programmed, and the next update sends that page again.
TEST(PtyController, APageTheControllerDidNotAnswerIsNeverTakenAsWritten) {
    Memory image = program();
    image[0xE600] = 0x5A;
    image[0xE601] = 0xFF;
    image[0xE602] = 0x01;
    image[0xF000] = 0x5A;
    for (const bool echo : {false, true}) {
        for (const quint16 silentAt : {0xE600, 0xF000}) {
            const std::string where = (echo ? "echoed, silent at " : "no echo, silent at ") + std::to_string(silentAt);
            PtyRig rig;
            rig.writeImage(image);
            ControllerCore& core = rig.controller.core();
            core.faults.echo = echo;
            const QString status = rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
            ASSERT_EQ(status, QStringLiteral("COM") + rig.controller.slavePath())
                << where << ":\n"
                << rig.link.consoleText().toStdString();
            EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()), status)
                << where << ":\n"
                << rig.link.consoleText().toStdString();
            EXPECT_TRUE(rig.differences(image).isEmpty()) << where;

            core.faults.silentAtSum = silentAt;
            EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()),
                      QStringLiteral("ERROR: ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE ") +
                          QString::number(silentAt, 16).toUpper())
                << where << ":\n"
                << rig.link.consoleText().toStdString();
            EXPECT_FALSE(rig.link.consoleText().contains(QStringLiteral("DISPOSITIVO PROGRAMADO"))) << where;

            core.faults = ControllerFaults{};
            core.faults.echo = echo;
            core.blocks.clear();
            EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("ACTUALIZA"), QString()), status) << where;
            EXPECT_TRUE(core.blocks.contains(silentAt)) << where;
            EXPECT_TRUE(rig.differences(image).isEmpty()) << where;
        }
    }
}

// On a computer so busy that every pause of the link's own thread ends late, the controller's answers wait in the
// port for the thread's next poll while the controller waits for the program. The download goes through while the
// pauses are late by less than the controller waits for a page's data; later than that, it ends saying that the
// computer was too busy, not blaming the cable; and the next download programs the controller whole.
TEST(PtyController, ABusyComputerStopsTheDownloadSayingSoNotBlamingTheCable) {
    const QString busy = QStringLiteral("ERROR: PROGRAMACIÓN DETENIDA POR COMPUTADOR OCUPADO EN PAGINA E000");
    const QString check =
        QStringLiteral("\r\nCierre los Programas que Ocupan el Computador, o Espere que Terminen, y Programe de Nuevo");
    struct Case {
        int late;  // ms, at every pass
        bool programmed;
    };
    for (const Case c : {Case{0, true}, Case{20, true}, Case{60, true}, Case{150, true}, Case{300, false}}) {
        PtyRig rig;
        rig.writeImage(program());
        const QString status = rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
        ASSERT_EQ(status, QStringLiteral("COM") + rig.controller.slavePath());
        rig.clock.setThreadLate(c.late);
        const QString answer = rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString());
        rig.clock.setThreadLate(0);
        if (c.programmed) {
            EXPECT_EQ(answer, status) << c.late << " ms late:\n" << rig.link.consoleText().toStdString();
        } else {
            EXPECT_EQ(answer, busy) << c.late << " ms late";
            EXPECT_TRUE(rig.link.consoleText().endsWith(check)) << c.late << " ms late";
        }
        rig.controller.core().blocks.clear();
        EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()), status) << c.late << " ms late, then";
        EXPECT_EQ(rig.controller.core().blocks, (QList<quint16>{0xE000, 0xE200, 0xE400})) << c.late << " ms late, then";
        EXPECT_TRUE(rig.differences(program()).isEmpty()) << c.late << " ms late, then";
    }
}

// The window's thread held for two seconds at every step the window shows (each console line, each step of the bar), as
// a window that paints, writes a file or opens a dialog there: the controller and the link's own thread, which owns the
// port, go on meanwhile, and the controller is programmed whole.
TEST(PtyController, TheWindowHeldAtEveryStepHoldsNothing) {
    PtyRig rig;
    rig.writeImage(program());
    const QString status = rig.link.Commcontrol(QStringLiteral("COMBO_CLICK"), rig.row());
    ASSERT_EQ(status, QStringLiteral("COM") + rig.controller.slavePath());
    int holds = 0;
    rig.view.showing = [&] {
        ++holds;
        rig.clock.advance(2000);
    };
    EXPECT_EQ(rig.link.Commcontrol(QStringLiteral("PROGRAMA"), QString()), status)
        << rig.link.consoleText().toStdString();
    rig.view.showing = nullptr;
    EXPECT_GE(holds, 10);
    EXPECT_EQ(rig.controller.core().blocks, (QList<quint16>{0xE000, 0xE200, 0xE400}));
    EXPECT_TRUE(rig.differences(program()).isEmpty());
}

TEST(PtyController, ModbusReadsWritesAndScans) {
    PtyRig rig;
    ControllerCore& core = rig.controller.core();
    core.holding[0x0200] = 0x0A0B;
    core.input[0x0008] = 0x7F01;
    EXPECT_EQ(rig.link.Modbuscontrol(QStringLiteral("COMBO_SEL"), rig.row()), QString());
    ASSERT_EQ(rig.link.Modbuscontrol(QStringLiteral("ESTADO"), QString()),
              QStringLiteral("COM") + rig.controller.slavePath());
    rig.link.Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));

    EXPECT_EQ(rig.link.Modbuscontrol(QStringLiteral("ENVIA"), QStringLiteral("1|10|01|00|2|12,34,56,78,"), nullptr,
                                     QStringLiteral("VERIFY")),
              QStringLiteral("2"));
    EXPECT_EQ(core.holding[0x0100], 0x1234);
    EXPECT_EQ(core.holding[0x0101], 0x5678);
    EXPECT_EQ(rig.link.Modbuscontrol(QStringLiteral("ENVIA"), QStringLiteral("1|06|01|02|1|513"), nullptr,
                                     QStringLiteral("VERIFY")),
              QStringLiteral("1"));
    EXPECT_EQ(core.holding[0x0102], 513);

    ScanSink sink;
    rig.link.Modbuscontrol(QStringLiteral("TRAZADO"), QStringLiteral("Eventos_com|TRAZADOR"), &sink);
    rig.link.Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("ON;20;01(04)1|03|02|00|1:05(04)1|04|00|08|1"));
    // A pass may miss the answer of its first item (it came too late for its read): the image of a pass is whole
    // once both items have answered.
    const QString whole = QStringLiteral("0A0B7F01");
    rig.clock.processUntil([&] { return sink.images.contains(whole); }, 20000);
    rig.link.Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("OFF"));
    EXPECT_TRUE(sink.images.contains(whole)) << sink.images.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

#include "pty_controller_test.moc"
