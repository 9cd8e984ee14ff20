// Tool windows closed, commands given and windows opened while a download to the controller waits, in the whole program
// offscreen with its own build (SDCC) and the communications window on a pseudo-terminal whose other end is the
// emulated controller, which hears only the baud its bootloader speaks; both keep the time of a clock the bytes on the
// line drive, which passes in every wait of the program. Work that would use the port under the download (a reading,
// an exchange of its own, a calibration) is refused with the download's word; everything else runs meanwhile, a menu,
// a dialog or a sheet held open among it, and the download goes on inside it and goes through with the whole image.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <vector>

#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "drawing/ui/formdraw_ports.h"
#include "drawing/ui/formpict_ports.h"
#include "editcontrol/moduleedita.h"
#include "globaldata/ui/globaldata_install.h"
#include "peers/ptylink.h"
#include "platform/longwork.h"
#include "platform/settingsstore.h"
#include "ports/indicatorport.h"
#include "ports/propport.h"
#include "propsheets/httpstub.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/ui/settingsheets_install.h"
#include "realworktest.h"
#include "seriallink/firmwarepages.h"
#include "seriallink/ui/formcom.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/ui/formcpu.h"
#include "simulator/ui/formcpuport.h"
#include "store/modulegral.h"
#include "tracer/formplot_logic.h"
#include "tracer/formremoto_logic.h"
#include "tracer/ui/formplot.h"
#include "tracer/ui/formremoto.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/formdlg.h"

namespace {

const QString kProgrammed = QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n");
// The word a command refused during the download gets on the status line.
const QString kDownloading = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");
const char* const kToolWindows[] = {"Formcom",    "Formcpu",  "Formplot", "Formprop", "Formeven",
                                    "Formremoto", "Formtext", "Formdraw", "Formpict"};
// The tool windows but the communications window, which holds the download.
const char* const kOtherWindows[] = {"Formcpu",    "Formplot", "Formprop", "Formeven",
                                     "Formremoto", "Formtext", "Formdraw", "Formpict"};

// Holds the program as a window's close begins.
class CloseHold : public QObject {
public:
    CloseHold(PtyClock& clock, qint64 ms) : m_clock(clock), m_ms(ms) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) m_clock.advance(m_ms);
        return false;
    }

private:
    PtyClock& m_clock;
    qint64 m_ms;
};

class DownloadCutTest : public RealWorkTest, public PtyLink {
protected:
    DownloadCutTest() {
        resetWork();
        installSettingsSheets(properties);
        // The communications window works on the pseudo-terminal.
        w.registerToolWindow(QStringLiteral("Formcom"), [this](Mformpal& main) {
            auto* window = new Formcom(&main, line, PtyLink::ports, clock);
            window->Formload();
            return window;
        });
    }
    ~DownloadCutTest() override {
        // The tool windows go before the port, the clock and the installers they use.
        for (const char* name : {"Formplot", "Formremoto", "Formprop", "Formeven", "Formcpu", "Formtext", "Formdraw",
                                 "Formpict", "Formdlg", "Formcom"})
            w.unloadToolWindow(QLatin1String(name));
        resetWork();
    }

    void SetUp() override {
        RealWorkTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
        ASSERT_TRUE(controller.ok());
        onlyPort(controller.slavePath());
        controller.core().answerBaud = 38400;
        ASSERT_TRUE(start());
        w.show();
        openWorkCopy("Marcha_Paro");
        comm = qobject_cast<Formcom*>(w.loadedWindow(QStringLiteral("Formcom")));
        ASSERT_NE(comm, nullptr);
        const QString port = QStringLiteral("COM") + controller.slavePath();
        commands::itemClicked(QStringLiteral("mnvPuertos"), int(comm->link().portRows().indexOf(port)));
        ASSERT_EQ(comm->link().Commcontrol(QStringLiteral("ESTADO"), QString()), port);
        commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")));
        // Loaded before, as a user who has used them: loading one is no pass of a download.
        for (const char* name : kToolWindows) {
            if (QWidget* window = w.toolWindow(QLatin1String(name)); window && window != comm) window->hide();
        }
    }

    // The user presses "Programa" in the communications window; act runs at every pass of the download's waits with
    // the pass's number, also inside the waits of an earlier act, whose passes it held the download count in held.
    // Answers the console.
    QString programWhile(const std::function<void(int)>& act) {
        ControllerCore& device = controller.core();
        device.flash.fill(char(0xFF));
        device.blocks.clear();
        comm->showWindow();
        int passes = 0;
        int acting = 0;
        held = 0;
        QTimer pass;
        pass.setSingleShot(true);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            pass.start(0);
            if (!act) return;
            if (acting > 0) ++held;
            ++acting;
            act(++passes);
            --acting;
        });
        pass.start(0);
        QPushButton* button = comm->commandcom(2);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        pass.stop();
        return comm->link().consoleText();
    }

    // Bytes of the built image that the controller's flash does not hold.
    int missingBytes() {
        const FirmwareTransfer image = firmware::buildTransfer(
            Modulegral::Retrieve(store.Ambtag(QStringLiteral("$BURNFILE")), 0), comm->link().flashEnd(), true);
        EXPECT_TRUE(image.ok);
        int missing = 0;
        const QByteArray& flash = controller.core().flash;
        for (const FirmwarePage& page : image.pages)
            for (int i = 0; i < page.data.size(); ++i) missing += flash.at(page.address + i) != page.data.at(i);
        return missing;
    }

    // A tool window brought up and closed by its close box.
    std::function<void(int)> closing(const char* name) {
        return [this, name](int) {
            if (QWidget* window = w.toolWindow(QLatin1String(name))) {
                window->show();
                window->close();
            }
        };
    }

    // As closing(), the close holding the program ms of the clock's time as it begins (a slow close: its settings
    // written while the disk is busy).
    std::function<void(int)> closingHeld(const char* name, qint64 ms) {
        return [this, name, ms](int) {
            QWidget* window = w.toolWindow(QLatin1String(name));
            if (!window) return;
            CloseHold hold(clock, ms);
            window->installEventFilter(&hold);
            window->show();
            window->close();
            window->removeEventFilter(&hold);
        };
    }

    static QPushButton* buttonOf(QWidget* window, const QString& caption) {
        if (!window) return nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == caption && b->isVisible()) return b;
        return nullptr;
    }

    // What the acts left open goes before the next download.
    void hideOthers() {
        for (const char* name : kOtherWindows)
            if (QWidget* window = w.loadedWindow(QLatin1String(name))) window->hide();
    }

    QString status() const { return w.textcompila()->text(); }
    // A text row of the sheet the property window shows.
    QString sheetText(const char* alias) {
        auto* window = qobject_cast<Formprop*>(w.loadedWindow(QStringLiteral("Formprop")));
        return window ? window->logic().Leecontrol(QStringLiteral("TXT"), QLatin1String(alias), QString()) : QString();
    }

    Formcom* comm = nullptr;
    int held = 0;
    FormdrawPorts drawings{w};
    FormpictPorts pictures{w};
    FormpropInstall properties{w};
    GlobaldataInstall globaldata{w, properties, commands.menus()};
    TracerPorts tracers{w};
    FormcpuPort cpuWindow{w};
};

struct Act {
    const char* what;
    std::function<void(int)> act;
    bool fresh = false;  // given with every tool window unloaded, so that the act loads the one it opens
};

TEST_F(DownloadCutTest, NoToolWindowClosedNorCommandGivenCutsTheDownloadShort) {
    std::vector<Act> acts;
    for (const char* name : kToolWindows) acts.push_back({name, closing(name)});
    // The plotter's close wrote its settings one by one, each a rewrite of the file: up to 1.6 s on a computer whose
    // disk was busy, the program held meanwhile.
    acts.push_back({"Formplot, its close holding the program 1.6 s", closingHeld("Formplot", 1600)});
    // The program held for two seconds at every pass: a paint, a file written, a dialog, a slow close.
    acts.push_back({"the program held 2 s at every pass", [this](int) { clock.advance(2000); }});
    // The commands of the table that no long work refuses, given at every pass; those that bring a tool window up also
    // once the controller has its first block with the window not loaded yet, so that it loads inside the download.
    for (const char* key :
         {"tbnRtsEnab",   "tbnDtrEnab", "tbnEnlaceBreak", "tbnGraficar",    "tbnGateConf",  "tbnPropComm",
          "tbnPropPerif", "tbnPropApp", "tbnPropTsk",     "tbnOpcionTraza", "tbnTimePrg",   "tbnDateConn",
          "tbnSimular",   "tbnDevMang", "tbnInstCH340",   "tbnDesnCH340",   "tbnEditEvent", "tbnLaddView",
          "tbnCircView",  "tbnDocappl", "tbnDocatask",    "tbnRutaEjemplo", "tbnAyuda",     "tbnAcercade",
          "tbnDeshacer",  "tbnGuardar"})
        acts.push_back({key, [key](int) { commands::Ejecutacomando(QLatin1String(key)); }});
    for (const char* key : {"tbnGraficar", "tbnGateConf", "tbnPropComm", "tbnEditEvent", "tbnSimular", "tbnLaddView",
                            "tbnCircView", "tbnDocappl"})
        acts.push_back({key,
                        [this, key, done = false](int) mutable {
                            if (done || controller.core().blocks.isEmpty()) return;
                            done = true;
                            commands::Ejecutacomando(QLatin1String(key));
                        },
                        true});

    for (const Act& a : acts) {
        SCOPED_TRACE(std::string(a.what) + (a.fresh ? ", its window loaded then" : ""));
        if (a.fresh)
            for (const char* name : kOtherWindows) w.unloadToolWindow(QLatin1String(name));
        const QString console = programWhile(a.act);
        hideOthers();
        // No act waits inside the download: each returns in the pass it was given in.
        EXPECT_EQ(held, 0);
        EXPECT_TRUE(console.endsWith(kProgrammed)) << console.toStdString();
        EXPECT_EQ(missingBytes(), 0);
        EXPECT_EQ(comm->link().Commcontrol(QStringLiteral("ESTADO"), QString()),
                  QStringLiteral("COM") + controller.slavePath());
        if (!console.endsWith(kProgrammed)) {
            ASSERT_TRUE(programWhile(nullptr).endsWith(kProgrammed));
        }
    }
}

// Work that would wait in a loop or an exchange of its own inside the download's waits, holding the download until it
// ends: started from its window once the controller has its first block, it is refused with the download's word and
// does not start, and the download programs the controller whole.
TEST_F(DownloadCutTest, WorkThatWouldHoldTheDownloadIsRefusedWithItsWord) {
    // The plotter with the first input to trace, chosen as the user chooses it from the list of variables.
    commands::Ejecutacomando(QStringLiteral("tbnGraficar"));
    FormplotLogic& plot = qobject_cast<Formplot*>(w.loadedWindow(QStringLiteral("Formplot")))->logic();
    plot.ctl.grid.row = 1;
    plot.Adminlistas(QStringLiteral("LISTA"), QString());
    plot.AdminPltmenu(QStringLiteral("Edicores"), 1);
    commands::Ejecutacomando(QStringLiteral("tbnGateConf"));
    FormremotoLogic& gateway = qobject_cast<Formremoto*>(w.loadedWindow(QStringLiteral("Formremoto")))->logic();
    hideOthers();
    qsizetype shown = 0;  // the dialog calls before the work
    const auto click = [this](const char* window, const char* caption) {
        return [this, window, caption] {
            QPushButton* button = buttonOf(w.loadedWindow(QLatin1String(window)), QString::fromUtf8(caption));
            ASSERT_NE(button, nullptr) << caption;
            button->click();
        };
    };
    struct Work {
        const char* what;
        std::function<void()> open;  // before the download
        std::function<void()> start;
        std::function<bool()> started;
    };
    // The plotter brought up, its first channel on that input.
    const auto plotter = [&] {
        commands::Ejecutacomando(QStringLiteral("tbnGraficar"));
        plot.formatChosen(0, 1);
        plot.traceChosen(0, 2);
    };
    const auto plotting = [&] { return plot.st.Trazando || plot.st.Adquiriendo; };
    const auto inputSheet = [] {
        propertySheets().Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP000|Marcha"));
    };
    const auto sheetShows = [this](const char* caption) {
        return [this, caption] { return buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QLatin1String(caption)); };
    };
    // The gateway window connected, so that its words go as far as they can.
    const auto gatewayWord = [&](const char* word) {
        return [&, word] { gateway.Controlgateway(QLatin1String(word), QString()); };
    };
    const auto connected = [&] { gateway.Estadoenlace(QStringLiteral("CONNEC")); };
    const auto gatewayWorks = [&] { return !gateway.ctl.status.isEmpty() || dialogs.calls.size() > shown; };
    const Work works[] = {
        {"the plot's reading", plotter, click("Formplot", "Iniciar"), plotting},
        {"the plot's reading, continued", plotter, click("Formplot", "Seguir"), plotting},
        {"the gateway's connection", [this] { dialogs.answers << QStringLiteral("OK"); }, gatewayWord("CONN_GTW"),
         gatewayWorks},
        {"the gateway's reading", connected, gatewayWord("READ_GTW"), gatewayWorks},
        {"the gateway's parameters written", connected, gatewayWord("PCFG_GTW"), gatewayWorks},
        {"the gateway's scan table written", connected, gatewayWord("PSCN_GTW"), gatewayWorks},
        {"the input's live reading", inputSheet, click("Formprop", "Iniciar la Lectura"),
         sheetShows("Finalizar la Lectura")},
        // Never said sent, nor sent.
        {"the input's calibration applied", inputSheet, click("Formprop", "Aplicar"),
         [&] {
             return sheetText("txt1").contains(QStringLiteral("Enviada")) &&
                    !sheetText("txt1").contains(QStringLiteral("no Enviada"));
         }},
    };
    for (const Work& work : works) {
        SCOPED_TRACE(work.what);
        if (work.open) work.open();
        gateway.ctl.status.clear();
        shown = dialogs.calls.size();
        QString word;
        bool started = false;
        const QString console = programWhile([&, done = false, inside = false](int) mutable {
            if (inside) {
                // The download held: the work is seen running, and ends as its window closes or by itself.
                started = started || work.started();
                if (held == 40)
                    for (const char* name : kOtherWindows)
                        if (QWidget* window = w.loadedWindow(QLatin1String(name))) window->close();
                return;
            }
            if (done || controller.core().blocks.isEmpty()) return;
            done = inside = true;
            w.textcompila()->clear();
            work.start();
            inside = false;
            word = status();
            started = started || work.started();
        });
        hideOthers();
        EXPECT_TRUE(word.contains(kDownloading)) << word.toStdString();
        EXPECT_FALSE(started);
        EXPECT_EQ(controller.core().modbusRequests, 0);
        EXPECT_EQ(held, 0);
        EXPECT_TRUE(console.endsWith(kProgrammed)) << console.toStdString();
        EXPECT_EQ(missingBytes(), 0);
        if (!console.endsWith(kProgrammed)) {
            ASSERT_TRUE(programWhile(nullptr).endsWith(kProgrammed));
        }
    }
}

// Work that shares nothing with the download (a CPU run, the examples listed from the web), started from its window once
// the controller has its first block, runs; the download goes on inside its waits and programs the controller whole.
TEST_F(DownloadCutTest, WorkThatLeavesThePortAloneRunsDuringTheDownload) {
    sheettest::HttpStub web;
    ASSERT_TRUE(web.listening());
    web.replies[QStringLiteral("/kvde/0_Listado_Ejemplos.txt")] = {
        200, "<EJEMPLOS>\r\n<L>Base.Kvr</L>\r\n</EJEMPLOS>\r\n", false};
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Servidor_Ejemplos"), web.address());
    struct Work {
        const char* what;
        std::function<void()> open;  // before the download
        std::function<void()> start;
        std::function<bool()> started;
    };
    const Work works[] = {
        {"a CPU run", [this] { w.toolWindow(QStringLiteral("Formcpu"))->show(); },
         [this] {
             QPushButton* button = buttonOf(w.loadedWindow(QStringLiteral("Formcpu")), QStringLiteral("Continuo"));
             ASSERT_NE(button, nullptr);
             button->click();
         },
         [] { return Modulesimula::firmwareTimeUs() > 0; }},
        {"the examples listed from the web", nullptr, [] { commands::Ejecutacomando(QStringLiteral("tbnDownExamp")); },
         [&] {
             return web.requests.contains(QStringLiteral("/kvde/0_Listado_Ejemplos.txt")) &&
                    buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QStringLiteral("Aplicar"));
         }},
    };
    for (const Work& work : works) {
        SCOPED_TRACE(work.what);
        if (work.open) work.open();
        QString word;
        bool started = false;
        const QString console = programWhile([&, done = false](int) mutable {
            if (done || controller.core().blocks.isEmpty()) return;
            done = true;
            w.textcompila()->clear();
            work.start();
            word = status();
            started = work.started();
        });
        hideOthers();
        EXPECT_TRUE(started);
        EXPECT_FALSE(word.contains(kDownloading)) << word.toStdString();
        EXPECT_TRUE(console.endsWith(kProgrammed)) << console.toStdString();
        EXPECT_EQ(missingBytes(), 0);
    }
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Servidor_Ejemplos"), QString());
}

// While a build, a download with its build or the communications window's download runs, the user applies the input
// sheet and gives a command that the work refuses: the sheet and the status line say what is under way, and the word
// goes from both when the work ends. Over all of it, one work after another, no numbered word of the status line
// carries a number below one it showed before.
TEST_F(DownloadCutTest, AWordOfWorkUnderWayGoesWhenTheWorkEndsAndNumbersNeverGoBack) {
    QStringList shown;  // every text of the status line, in order
    QObject::connect(w.textcompila(), &QLineEdit::textChanged, [&](const QString& text) { shown << text; });
    const struct {
        const char* what;
        std::function<void()> run;
    } works[] = {
        {"Compilar", [] { commands::Ejecutacomando(QStringLiteral("tbnCompilar")); }},
        {"Programar controlador", [] { commands::Ejecutacomando(QStringLiteral("tbnQuemar")); }},
        {"the communications window's Programa", [this] { programWhile(nullptr); }},
        {"Programar controlador again", [] { commands::Ejecutacomando(QStringLiteral("tbnQuemar")); }},
    };
    for (const auto& work : works) {
        SCOPED_TRACE(work.what);
        indicators().Marcacompilar(QStringLiteral("SAVE"));  // an edit before it: the download builds first
        bool given = false;
        QString sheetDuring;
        QString statusDuring;
        QTimer pass;
        pass.setSingleShot(true);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            if (LongWork::running().isEmpty() || given) {
                pass.start(0);
                return;
            }
            given = true;
            propertySheets().Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP000|Marcha"));
            QPushButton* apply = buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QStringLiteral("Aplicar"));
            ASSERT_NE(apply, nullptr);
            apply->click();
            sheetDuring = sheetText("txt2");
            commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
            statusDuring = status();
        });
        pass.start(0);
        work.run();
        pass.stop();
        EXPECT_TRUE(sheetDuring.contains(kDownloading)) << sheetDuring.toStdString();
        EXPECT_TRUE(statusDuring.contains(kDownloading)) << statusDuring.toStdString();
        EXPECT_FALSE(sheetText("txt2").contains(kDownloading)) << sheetText("txt2").toStdString();
        EXPECT_FALSE(status().contains(kDownloading)) << status().toStdString();
        EXPECT_EQ(sheetText("txt1"), QStringLiteral("Calibración no Enviada"));
    }
    ASSERT_TRUE(comm->link().consoleText().endsWith(kProgrammed));
    int last = 0;
    static const QRegularExpression numbered(QStringLiteral("^ *(\\d+):  "));
    for (const QString& text : shown) {
        const QRegularExpressionMatch m = numbered.match(text);
        if (!m.hasMatch()) continue;
        EXPECT_GT(m.captured(1).toInt(), last) << text.trimmed().toStdString();
        last = m.captured(1).toInt();
    }
    EXPECT_GT(last, 0);
}

// "Programar controlador" building first: a context menu or the "Acerca de…" box the user opens while the build waits
// for the compiler runs inside that wait, and holds the build and the download after it until it closes: with the
// compiler ended, the build goes no step further and no page goes out while it is open; once closed, the controller is
// programmed whole.
TEST_F(DownloadCutTest, AMenuOrADialogOpenedDuringTheBuildHoldsItsDownloadUntilItCloses) {
    PortGuard<DialogPort> realDialogs(w.dialogWindow());
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<bool()> shown;
        std::function<void()> close;
    } helds[] = {
        {"the application view's context menu",
         [] {
             Moduleedita::MenuAdmon(QStringLiteral("MNUAPP"), QStringLiteral("MENU"), QString(),
                                    QStringLiteral("100|200"));
         },
         [] { return QApplication::activePopupWidget() != nullptr; },
         [] { QApplication::activePopupWidget()->close(); }},
        {"the Acerca de box", [] { commands::Ejecutacomando(QStringLiteral("tbnAcercade")); },
         [this] { return buttonOf(w.loadedWindow(QStringLiteral("Formdlg")), QStringLiteral("Ok")); },
         [this] { buttonOf(w.loadedWindow(QStringLiteral("Formdlg")), QStringLiteral("Ok"))->click(); }},
    };
    for (const auto& h : helds) {
        SCOPED_TRACE(h.what);
        controller.core().flash.fill(char(0xFF));
        controller.core().blocks.clear();
        indicators().Marcacompilar(QStringLiteral("SAVE"));  // the download builds first
        int step = 0;                                        // 1 once opened, 2 once closed
        int passesOpen = 0;
        bool shown = false;
        bool pageWhileOpen = false;
        QString heldAtClose;
        QTimer pass;
        pass.setSingleShot(true);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            pass.start(0);
            if (step == 0 && status().contains(QStringLiteral("LINKCOD"))) {
                step = 1;
                h.open();
            } else if (step == 1) {
                shown = shown || h.shown();
                pageWhileOpen = pageWhileOpen || !controller.core().blocks.isEmpty();
                // Open until the compiler has ended, and for some passes more: the build does not go on meanwhile.
                if (!QFile::exists(work + QStringLiteral("/Bin/xx.txt")) || ++passesOpen < 200) return;
                heldAtClose = status();
                step = 2;
                h.close();
            }
        });
        pass.start(0);
        commands::Ejecutacomando(QStringLiteral("tbnQuemar"));
        pass.stop();
        EXPECT_EQ(step, 2);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(pageWhileOpen);
        EXPECT_TRUE(heldAtClose.contains(QStringLiteral("LINKCOD"))) << heldAtClose.toStdString();
        EXPECT_TRUE(comm->link().consoleText().endsWith(kProgrammed)) << comm->link().consoleText().toStdString();
        EXPECT_EQ(missingBytes(), 0);
        hideOthers();
    }
}

// A menu, a dialog waiting for its answer or a sheet the user opens once the controller has its first block and keeps
// open until the download has ended (or for ten seconds of the download's clock) holds nothing: the download goes on
// meanwhile, the console says that the controller was programmed while it is still open, and the controller holds
// the whole image.
TEST_F(DownloadCutTest, AMenuADialogOrASheetHeldOpenMeanwhileHoldsNothing) {
    // The program's own message box, which waits for its answer.
    PortGuard<DialogPort> realDialogs(w.dialogWindow());
    const auto popupItem = [](const QString& caption) -> QAction* {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* a : menu->actions())
                if (a->isVisible() && a->text() == caption) return a;
        return nullptr;
    };
    struct Held {
        const char* what;
        std::function<void()> open;
        std::function<bool()> shown;
        std::function<void()> close;
        std::function<bool()> afterwards = nullptr;  // what shows once the download has ended
    };
    const Held helds[] = {
        {"the application view's context menu",
         [] {
             Moduleedita::MenuAdmon(QStringLiteral("MNUAPP"), QStringLiteral("MENU"), QString(),
                                    QStringLiteral("100|200"));
         },
         [] { return QApplication::activePopupWidget() != nullptr; },
         [] { QApplication::activePopupWidget()->close(); }},
        {"an input's context menu, on the way to its sheet",
         [] {
             Moduleedita::MenuAdmon(QStringLiteral("MNUIFZ"), QStringLiteral("MENU"),
                                    QStringLiteral("R::INP000|N:Marcha|H:INP000|T:INP000"), QStringLiteral("100|200"));
         },
         [&] { return popupItem(QStringLiteral("Propiedades Entra")) != nullptr; },
         [&] {
             QAction* item = popupItem(QStringLiteral("Propiedades Entra"));
             QApplication::activePopupWidget()->close();
             item->trigger();
         },
         [this] { return buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QStringLiteral("Iniciar la Lectura")); }},
        {"the input's sheet",
         [] { propertySheets().Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP000|Marcha")); },
         [this] { return buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QStringLiteral("Iniciar la Lectura")); },
         [this] { buttonOf(w.loadedWindow(QStringLiteral("Formprop")), QStringLiteral("Cancelar"))->click(); }},
        {"the program's message, waiting for its answer",
         [] { commands::Ejecutacomando(QStringLiteral("tbnAcercade")); },
         [this] { return buttonOf(w.loadedWindow(QStringLiteral("Formdlg")), QStringLiteral("Ok")); },
         [this] { buttonOf(w.loadedWindow(QStringLiteral("Formdlg")), QStringLiteral("Ok"))->click(); }},
    };
    for (const Held& h : helds) {
        SCOPED_TRACE(h.what);
        hideOthers();
        int step = 0;  // 1 once opened, 2 once closed
        qint64 until = 0;
        bool shown = false;
        bool programmedOpen = false;
        const QString console = programWhile([&](int) {
            if (step == 0 && !controller.core().blocks.isEmpty()) {
                step = 1;
                until = clock.nowMs() + 10000;
                h.open();
            } else if (step == 1) {
                shown = shown || h.shown();
                if (!comm->link().consoleText().endsWith(kProgrammed) && clock.nowMs() < until) return;
                programmedOpen = comm->link().consoleText().endsWith(kProgrammed);
                step = 2;
                h.close();
            }
        });
        if (step == 1) {
            // A window that waits for nothing stays open after the download.
            programmedOpen = h.shown() && console.endsWith(kProgrammed);
            step = 2;
            h.close();
        }
        if (h.afterwards) {
            EXPECT_TRUE(h.afterwards());
        }
        hideOthers();
        EXPECT_EQ(step, 2);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(programmedOpen);
        EXPECT_TRUE(console.endsWith(kProgrammed)) << console.toStdString();
        EXPECT_EQ(missingBytes(), 0);
        if (!console.endsWith(kProgrammed)) {
            ASSERT_TRUE(programWhile(nullptr).endsWith(kProgrammed));
        }
    }
}

}  // namespace
