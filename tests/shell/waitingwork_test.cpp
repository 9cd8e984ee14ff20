// Commands that would replace or close the application, given while a connection search, a build or a download waits
// in its loop, in the whole program offscreen with its own build (SDCC) and its serial link on a pseudo-terminal whose
// other end is the emulated controller: none of them runs inside the work, each is refused with the work's word on
// the status line, and the work ends on the application it began on. A CPU run is ended by them instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "common/virtualrunclock.h"
#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "editcontrol/moduleedita.h"
#include "globaldata/eventtable.h"
#include "peers/ptylink.h"
#include "platform/longwork.h"
#include "platform/settingsstore.h"
#include "ports/indicatorport.h"
#include "ports/menus_tables.h"
#include "ports/toolport.h"
#include "realworktest.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_window.h"
#include "simulator/ui/formcpu.h"
#include "simulator/ui/formcpuport.h"
#include "taskeditor/surface.h"
#include "taskeditor/textmetrics.h"
#include "taskeditor/ui/formedit.h"
#include "tracer/formplot_logic.h"
#include "tracer/formremoto_logic.h"
#include "tracer/ui/tracer_ports.h"

namespace {

const QString kBuilding = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");
const QString kSearching = QStringLiteral("Espere: Hay una Búsqueda de Puertos en Curso");
const QString kSending = QStringLiteral("Espere: Hay un Envío al Autómata en Curso");

class WaitingWorkTest : public RealWorkTest, public PtyLink {
protected:
    WaitingWorkTest() { resetWork(); }
    ~WaitingWorkTest() override { resetWork(); }

    void SetUp() override {
        RealWorkTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
        ASSERT_TRUE(controller.ok());
        onlyPort(controller.slavePath());
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        ASSERT_TRUE(start());
        w.show();
        marchaParo = openWorkCopy("Marcha_Paro");
        ASSERT_EQ(store.Filenme(), marchaParo);
    }

    QString status() const { return w.textcompila()->text(); }

    // Every command that would replace or close the application (with the file each one's dialog would pick) or
    // start another such work, the communications window's download buttons and the CPU window's build among them.
    std::vector<std::function<void()>> replacingCommands() {
        std::vector<std::function<void()>> a;
        for (const char* key : {"tbnAbrir", "tbnEjemplo", "tbnPlantilla", "tbnNuevo", "tbnCamblib", "tbnCompilar",
                                "tbnQuemar", "tbnProceso", "tbnTrazar"})
            a.push_back([key] { commands::Ejecutacomando(QLatin1String(key)); });
        for (const int button : {2, 3}) a.push_back([this, button] { link.Commandcom_Click(button); });
        a.push_back([] { Modulesimula::Comandosimulador(4); });  // the CPU window's "Compilar"
        a.push_back([this] { w.close(); });
        return a;
    }

    // Runs a work while, at every pass of the event loop, the user tries each of the attempts; answers the passes.
    // Each attempt must be refused with the work's word: nothing may have asked a question or shown a file dialog,
    // and the application is the one the work began on. Events that are no command of the user's (a window going
    // behind) come at every eighth pass, as they take long, and have nothing to say.
    int whileWaiting(const QString& word, const std::function<void()>& task,
                     const std::vector<std::function<void()>>& attempts,
                     const std::vector<std::function<void()>>& events = {}) {
        files.calls.clear();
        dialogs.calls.clear();
        int passes = 0;
        int refused = 0;
        QTimer pass;
        pass.setSingleShot(true);
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            ++passes;
            files.answers = {example("Semaforo"), example("Semaforo"), example("Semaforo"),
                             work + QStringLiteral("/Kvn/Base.Kvn"),
                             testenv::programDir() + QStringLiteral("/Kvl/S08SH32.Kvl")};
            for (const std::function<void()>& attempt : attempts) {
                w.textcompila()->clear();
                const qsizetype shown = dialogs.calls.size();
                attempt();
                // A second build inside a build is refused by a message, as before.
                if (status().contains(word) || dialogs.calls.mid(shown).join(QString()).contains(word)) ++refused;
            }
            if (passes % 8 == 1)
                for (const std::function<void()>& event : events) event();
            pass.start();
        });
        pass.start();
        task();
        pass.stop();
        EXPECT_EQ(refused, int(attempts.size()) * passes) << word.toStdString();
        EXPECT_TRUE(files.calls.isEmpty()) << files.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(store.Filenme(), marchaParo);
        EXPECT_EQ(w.GetAppname(), QStringLiteral("Marcha_Paro.Kvr"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Terminar(), 0);
        return passes;
    }

    QString marchaParo;
};

// The user connects to the controller, builds and programs it, and tries to open, make, change or leave the
// application at every pass of each of the three waits.
TEST_F(WaitingWorkTest, NothingReplacesOrClosesTheApplicationWhileASearchABuildOrADownloadWaits) {
    const QString port = QStringLiteral("COM") + controller.slavePath();
    const int row = int(link.portRows().indexOf(port));
    ASSERT_GE(row, 6) << "the pseudo-terminal did not open";
    // A controller still starting: the search tries a few times, many passes long.
    controller.core().faults.unansweredIdentifies = 3;

    // The port menu's choice: the search for the controller's micro-bootloader.
    EXPECT_GT(whileWaiting(
                  kSearching, [&] { commands::itemClicked(QStringLiteral("mnvPuertos"), row); }, replacingCommands()),
              5);
    ASSERT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);

    // "Compilar": the C text, SDCC and the image are all Marcha_Paro's, and so is the firmware the CPU simulator holds.
    EXPECT_GT(whileWaiting(
                  kBuilding, [] { commands::Ejecutacomando(QStringLiteral("tbnCompilar")); }, replacingCommands()),
              5);
    EXPECT_TRUE(status().contains(QStringLiteral("Aplicación Compilada"))) << status().toStdString();
    EXPECT_EQ(indicators().Requierecompilar(), 0);
    const QString source = text(work + QStringLiteral("/Bin/xx.c"));
    EXPECT_TRUE(source.contains(QStringLiteral("MOTOR")));
    EXPECT_FALSE(source.contains(QStringLiteral("SEMAFORO")));
    EXPECT_TRUE(Modulesimula::cpuCore().memory().hasImage());

    // "Enviar Secuencia al Autómata": the built image goes to the controller whole.
    EXPECT_GT(whileWaiting(
                  kBuilding, [] { commands::Ejecutacomando(QStringLiteral("tbnQuemar")); }, replacingCommands()),
              5);
    EXPECT_TRUE(link.consoleText().endsWith(QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n")))
        << link.consoleText().toStdString();
    EXPECT_TRUE(status().contains(QStringLiteral("Programación Terminada"))) << status().toStdString();

    // Now the open runs, and nothing of that work stays with the application it opens.
    files.answers = {example("Semaforo")};
    commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
    ASSERT_EQ(store.Filenme(), example("Semaforo"));
    EXPECT_FALSE(Modulesimula::cpuCore().memory().hasImage());
    EXPECT_EQ(indicators().Requierecompilar(), -1);
    EXPECT_FALSE(status().contains(QStringLiteral("Aplicación Compilada")));
    EXPECT_FALSE(status().contains(QStringLiteral("Programación Terminada")));
}

// The user connects to the controller and programs it, and at every pass of the search and of the download chooses
// each row of each port box (the main window's port menu, the communications window's box, the plotter's and the
// gateway window's boxes), and brings those two windows in front and sends them back, which opens and closes the port
// they hold: no choice closes, reopens or searches the port under the work, and the work ends as it would alone.
TEST_F(WaitingWorkTest, NoPortIsChosenWhileASearchOrADownloadWaits) {
    class NoSurface final : public Surface {
    public:
        NoSurface() : Surface(TextMetrics::canvasFont()) {}
        void doClear(qint32) override {}
        void doLine(double, double, double, double, qint32, int) override {}
        void doBox(const QRectF&, qint32, bool, int) override {}
        void doArc(double, double, double, double, double, double, bool, qint32, int) override {}
        void doText(double, double, const QString&, qint32, bool) override {}
    } surface;
    // The tracer windows' boxes list the link's rows.
    class PlotView final : public FormplotView {
    public:
        explicit PlotView(const Commlink& l) : link(l) {}
        QStringList portRows() const override { return link.portRows(); }
        const Commlink& link;
    } plotView(link);
    class RemoteView final : public FormremotoView {
    public:
        explicit RemoteView(const Commlink& l) : link(l) {}
        QStringList portRows() const override { return link.portRows(); }
        const Commlink& link;
    } remoteView(link);
    FormplotLogic plot(plotView, clock, surface);
    FormremotoLogic remote(remoteView, clock);
    remote.Formload();

    const QString port = QStringLiteral("COM") + controller.slavePath();
    const int row = int(link.portRows().indexOf(port));
    ASSERT_EQ(row, 6) << "the pseudo-terminal did not open";
    const QString candidates = settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"));
    std::vector<std::function<void()>> choices;
    for (int r = 0; r <= row; ++r) {
        choices.push_back([r] { commands::itemClicked(QStringLiteral("mnvPuertos"), r); });
        choices.push_back([this, r] { link.chooseRow(r); });
        choices.push_back([&plot, r] { plot.comboportChosen(r); });
        choices.push_back([&remote, r] { remote.comboportChosen(r); });
    }

    // A controller still starting: the search tries a few times, many passes long.
    controller.core().faults.unansweredIdentifies = 3;
    EXPECT_GT(whileWaiting(
                  kSearching, [&] { commands::itemClicked(QStringLiteral("mnvPuertos"), row); }, choices),
              5);
    EXPECT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);
    EXPECT_TRUE(link.consoleText().endsWith(QStringLiteral("Conectado a Puerto  ") + port))
        << link.consoleText().toStdString();

    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    ASSERT_TRUE(status().contains(QStringLiteral("Aplicación Compilada"))) << status().toStdString();
    // The port held by the plotter, which the tracer windows close when they go behind and open again in front.
    plot.comboportChosen(row);
    ASSERT_EQ(link.Commcontrol(QStringLiteral("COM_MODE"), QString()), QStringLiteral("PLOT:") + port);
    const std::vector<std::function<void()>> behindAndFront = {
        [&plot] { plot.deactivated(); }, [&plot] { plot.activated(); }, [&remote] { remote.deactivated(); },
        [&remote] { remote.activated(); }};
    EXPECT_GT(whileWaiting(
                  kBuilding, [] { commands::Ejecutacomando(QStringLiteral("tbnQuemar")); }, choices, behindAndFront),
              5);
    EXPECT_TRUE(link.consoleText().endsWith(QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n")))
        << link.consoleText().toStdString();
    EXPECT_TRUE(status().contains(QStringLiteral("Programación Terminada"))) << status().toStdString();
    EXPECT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);
    EXPECT_EQ(settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos")), candidates);
}

// The user renames a state while the build waits, once the build has written the C text: what the build compiled is
// the application from before the rename, so after it the application still needs a build, and "Programar
// controlador" builds it before the download. The same for the build that a download makes first.
TEST_F(WaitingWorkTest, AnEditMadeWhileABuildWaitsStillNeedsABuild) {
    const QString port = QStringLiteral("COM") + controller.slavePath();
    commands::itemClicked(QStringLiteral("mnvPuertos"), int(link.portRows().indexOf(port)));
    ASSERT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);
    const QString source = work + QStringLiteral("/Bin/xx.c");
    const QString state = QStringLiteral(";EST000TSK000");
    // The state's symbol in the C text.
    const auto symbol = [](const char* name) {
        return QLatin1String(name).toString().toUpper() + QStringLiteral("_S1");
    };
    const struct {
        const char* command;
        const char* before;
        const char* after;
    } cases[] = {{"tbnCompilar", "Parado", "Detenido"}, {"tbnQuemar", "Detenido", "Quieto"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(store.Regpropval(state, QStringLiteral("0")), QLatin1String(c.before));
        indicators().Marcacompilar(QStringLiteral("SAVE"));  // as any edit leaves it: the download builds first
        QFile::remove(source);
        QTimer pass;
        pass.setInterval(0);
        bool renamed = false;
        QObject::connect(&pass, &QTimer::timeout, [&] {
            if (renamed || !QFile::exists(source)) return;
            renamed = true;
            store.Editanombre(state, QLatin1String(c.after), QString(), QString(), 0, 0, 0, 0, 0);
        });
        pass.start();
        commands::Ejecutacomando(QLatin1String(c.command));
        pass.stop();
        ASSERT_TRUE(renamed);
        EXPECT_TRUE(text(source).contains(symbol(c.before)));
        EXPECT_EQ(indicators().Requierecompilar(), -1);

        // The next download builds the renamed state.
        commands::Ejecutacomando(QStringLiteral("tbnQuemar"));
        EXPECT_TRUE(text(source).contains(symbol(c.after)));
        EXPECT_FALSE(text(source).contains(symbol(c.before)));
        EXPECT_EQ(indicators().Requierecompilar(), 0);
        EXPECT_TRUE(status().contains(QStringLiteral("Programación Terminada"))) << status().toStdString();
    }
}

// The user connects to the controller, then sends it the events table from the events window and the computer's
// time from the toolbar; at every pass of each Modbus exchange tries to open, make, change, build, download or leave:
// the port is the exchange's until it ends. Sent during a download or a search, neither goes out.
TEST_F(WaitingWorkTest, NothingTakesThePortWhileAWriteToTheControllerWaits) {
    const QString port = QStringLiteral("COM") + controller.slavePath();
    const int row = int(link.portRows().indexOf(port));
    ASSERT_GE(row, 6) << "the pseudo-terminal did not open";
    commands::itemClicked(QStringLiteral("mnvPuertos"), row);
    ASSERT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);

    EXPECT_GT(whileWaiting(
                  kSending, [] { events::sendTable(); }, replacingCommands()),
              0);
    EXPECT_GT(whileWaiting(
                  kSending, [] { commands::Ejecutacomando(QStringLiteral("tbnTimePrg")); }, replacingCommands()),
              0);
    EXPECT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);

    // Asked for while a download waits, they are refused with its word and write nothing.
    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    ASSERT_TRUE(status().contains(QStringLiteral("Aplicación Compilada"))) << status().toStdString();
    const std::vector<std::function<void()>> sends = {[] { events::sendTable(); },
                                                      [] { commands::Ejecutacomando(QStringLiteral("tbnTimePrg")); },
                                                      [] { commands::Ejecutacomando(QStringLiteral("tbnDatePrg")); }};
    EXPECT_GT(whileWaiting(
                  kBuilding, [] { commands::Ejecutacomando(QStringLiteral("tbnQuemar")); }, sends),
              5);
    EXPECT_TRUE(link.consoleText().endsWith(QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n")))
        << link.consoleText().toStdString();
    EXPECT_TRUE(status().contains(QStringLiteral("Programación Terminada"))) << status().toStdString();
}

// A CPU run is the user's own simulation, with no end of its own: an open given while it runs ends it and runs once it
// has returned, so that no pass of its firmware runs on the application opened; leaving ends it too.
TEST_F(WaitingWorkTest, AnOpenOrLeavingEndsACpuRunFirst) {
    VirtualRunClock clock;
    Modulesimula::setRunClock(&clock);
    const struct {
        const char* what;
        bool leave;
    } cases[] = {{"Open", false}, {"Leave", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage()) << status().toStdString();
        const QString opened = store.Filenme();

        // After some passes of the run, the user's command; the marks the run shows on the editor are looked at
        // after it at every pass that follows.
        int passes = 0;
        bool given = false;
        QString marksAfter;
        QTimer driver;
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (given) {
                marksAfter += form->view().simulatedStates();
                return;
            }
            if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING") || ++passes < 20) return;
            given = true;
            if (c.leave) {
                dialogs.answers << QStringLiteral("OK");
                w.close();
            } else {
                files.answers = {example("Semaforo")};
                commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
            }
        });
        driver.start();
        commands::Ejecutacomando(QStringLiteral("tbnProceso"));
        // The run has ended; the command runs once it has returned, from the top-level loop.
        EXPECT_EQ(w.Terminar(), 0);
        EXPECT_EQ(store.Filenme(), opened);
        testenv::serveHeld();
        driver.stop();

        ASSERT_TRUE(given);
        EXPECT_NE(Modulesimula::Leemodosimula(), QStringLiteral("DEBUGGING"));
        EXPECT_EQ(form->view().simulatedStates(), QString());
        EXPECT_EQ(marksAfter, QString());
        if (c.leave) {
            EXPECT_EQ(w.Terminar(), -1);
            EXPECT_EQ(store.Filenme(), opened);
        } else {
            EXPECT_EQ(store.Filenme(), example("Semaforo"));
            EXPECT_FALSE(Modulesimula::cpuCore().memory().hasImage());
        }
    }
    Modulesimula::setRunClock(nullptr);
}

// The CPU window's "Compilar" pressed during a CPU run: the run ends before the build, which loads its firmware on
// no running loop; no pass of the run follows on the firmware loaded, whether the build succeeds or leaves the
// simulator without firmware.
TEST_F(WaitingWorkTest, TheCpuWindowsBuildEndsACpuRunFirst) {
    FormcpuPort cpu(w);
    VirtualRunClock runClock;
    Modulesimula::setRunClock(&runClock);
    const struct {
        const char* what;
        bool fails;
    } cases[] = {{"Built", false}, {"Failed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage()) << status().toStdString();
        // A build that fails: SDCC is not found.
        const QByteArray path = qgetenv("PATH");
        if (c.fails) qputenv("PATH", QByteArrayLiteral("/nonexistent"));

        // One timer, started again at every firing so that it also fires inside the build's waits: the button at the
        // tenth pass of the run, the mode the build's waits find, and the passes of the run after the build, up to a
        // test's end.
        int passes = 0;
        bool pressed = false;
        bool built = false;
        int passesAfter = 0;
        QString modeInBuild;
        QTimer press;
        press.setSingleShot(true);
        QObject::connect(&press, &QTimer::timeout, [&] {
            press.start(0);
            if (built) {
                if (++passesAfter == 20) toolController().Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
                return;
            }
            if (pressed) {
                if (modeInBuild.isEmpty() && !LongWork::running().isEmpty())
                    modeInBuild = Modulesimula::Leemodosimula();
                return;
            }
            if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING") || ++passes < 10) return;
            Formcpu* window = cpu.window();
            ASSERT_TRUE(window && window->isVisible());
            pressed = true;
            QTest::mouseClick(window->button(4), Qt::LeftButton);
            built = true;
        });
        press.start(0);
        commands::Ejecutacomando(QStringLiteral("tbnProceso"));
        press.stop();
        qputenv("PATH", path);

        EXPECT_EQ(passesAfter, 0);
        EXPECT_EQ(modeInBuild, QStringLiteral("STOPED"));
        EXPECT_NE(Modulesimula::Leemodosimula(), QStringLiteral("DEBUGGING"));
        EXPECT_EQ(Modulesimula::cpuCore().memory().hasImage(), !c.fails);
        EXPECT_EQ(Modulesimula::firmwareTimeUs(), 0);
        EXPECT_TRUE(
            status().contains(c.fails ? QStringLiteral("Compilación Fallida") : QStringLiteral("Aplicación Compilada")))
            << status().toStdString();
    }
    Modulesimula::setRunClock(nullptr);
}

// Work given during a CPU run ends the run: a build, a download (with its build), the CPU window's build, a menu of the
// menu bar opened, an open, a new application, a change of library. From the moment the run has ended, inside the
// work's own waits too, its window says so with the firmware's time at the end, or has gone with the application it
// ran (an open, a new one), and the editor's clock has gone, as the user's stop takes it. The run started from the
// toolbar button's menu and from the menu bar.
TEST_F(WaitingWorkTest, ACpuRunEndedByOtherWorkSaysSoInItsWindow) {
    FormcpuPort cpu(w);
    VirtualRunClock runClock;
    Modulesimula::setRunClock(&runClock);
    const QString port = QStringLiteral("COM") + controller.slavePath();
    commands::itemClicked(QStringLiteral("mnvPuertos"), int(link.portRows().indexOf(port)));
    ASSERT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);
    const QString stopped = QStringLiteral("Simulación Detenida en ");

    struct Way {
        const char* what;
        std::function<void()> act;
        bool windowGoes = false;  // with the application the run ran
    };
    const Way ways[] = {
        {"Compilar", [] { commands::Ejecutacomando(QStringLiteral("tbnCompilar")); }},
        {"Programar controlador, which builds first",
         [] {
             indicators().Marcacompilar(QStringLiteral("SAVE"));
             commands::Ejecutacomando(QStringLiteral("tbnQuemar"));
         }},
        {"Actualizar controlador", [] { commands::Ejecutacomando(QStringLiteral("tbnActualizar")); }},
        {"the CPU window's Compilar", [] { Modulesimula::Comandosimulador(4); }},
        {"the menu bar's Depuración", [] { commands::Adminmenu(QStringLiteral("Depuracion"), 0); }},
        {"Abrir",
         [this] {
             files.answers = {marchaParo};
             commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
         },
         true},
        {"Nueva Aplicación",
         [this] {
             files.answers = {work + QStringLiteral("/Kvn/Base.Kvn")};
             commands::Ejecutacomando(QStringLiteral("tbnNuevo"));
         },
         true},
        {"Cambiar Librería",
         [this] {
             files.answers = {testenv::programDir() + QStringLiteral("/Kvl/S08SH32.Kvl")};
             commands::Ejecutacomando(QStringLiteral("tbnCamblib"));
         }},
    };
    const struct {
        const char* what;
        std::function<void()> start;
    } starts[] = {{"the toolbar button's menu", [] { commands::itemClicked(QStringLiteral("mnuDepuraciones"), 2); }},
                  {"the menu bar", [] { commands::Ejecutacomando(QStringLiteral("tbnProceso")); }}};
    for (const auto& start : starts) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(start.what) + ", then " + way.what);
            if (store.Filenme() != marchaParo) {
                files.answers = {marchaParo};
                if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
                commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
                ASSERT_EQ(store.Filenme(), marchaParo);
            }
            if (!Modulesimula::cpuCore().memory().hasImage()) commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
            ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage()) << status().toStdString();
            dialogs.answers.clear();
            if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");  // not saved

            // One timer, started again at every firing so that it also fires inside the work's waits: the work at the
            // twentieth pass of the run, then what the window shows once the run has ended.
            int passes = 0;
            bool given = false;
            QStringList shownAfter;   // the window's status at every pass after the run's end, while it shows
            bool clockAfter = false;  // the editor's clock shown at a pass after the run's end
            QTimer driver;
            driver.setSingleShot(true);
            QObject::connect(&driver, &QTimer::timeout, [&] {
                driver.start(0);
                if (given) {
                    if (Modulesimula::Leemodosimula() == QLatin1String("DEBUGGING")) return;
                    clockAfter = clockAfter || Moduleedita::clockVisible();
                    Formcpu* window = cpu.window();
                    if (window && window->isVisible() &&
                        (shownAfter.isEmpty() || shownAfter.back() != window->statusBox()->text()))
                        shownAfter << window->statusBox()->text();
                    return;
                }
                if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING") || ++passes < 20) return;
                given = true;
                way.act();
            });
            driver.start(0);
            start.start();
            testenv::serveHeld();
            driver.stop();

            ASSERT_TRUE(given);
            EXPECT_NE(Modulesimula::Leemodosimula(), QStringLiteral("DEBUGGING"));
            EXPECT_FALSE(Moduleedita::clockVisible());
            EXPECT_FALSE(clockAfter);
            Formcpu* window = cpu.window();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->isVisible(), !way.windowGoes);
            if (window->isVisible()) shownAfter << window->statusBox()->text();
            for (const QString& shown : shownAfter) EXPECT_TRUE(shown.startsWith(stopped)) << shown.toStdString();
        }
    }
    Modulesimula::setRunClock(nullptr);
}

// During a CPU run the user presses one of the CPU window's buttons ("Continuo" runs inside the run) or closes the
// window, and then leaves the program: the runs end, the program ends, and nothing of the window is used after the
// shut-down has unloaded it (ASan).
struct CpuWindowAct {
    const char* what;
    int button;  // -1: the window's close
};

class CpuWindowDuringARunTest : public WaitingWorkTest, public ::testing::WithParamInterface<CpuWindowAct> {};

TEST_P(CpuWindowDuringARunTest, LeavingAfterItEndsTheRun) {
    FormcpuPort cpu(w);
    VirtualRunClock runClock;
    Modulesimula::setRunClock(&runClock);
    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage()) << status().toStdString();

    // The button at the tenth pass of the run; leaving twenty passes of whatever runs after it. Each is given from its
    // own timer: a timer is not served again inside its own handler, where "Continuo" runs.
    int passes = 0;
    bool inside = false;  // within the button's handler
    bool left = false;
    bool leftInside = false;
    QTimer leave;
    leave.setSingleShot(true);
    QObject::connect(&leave, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() == QLatin1String("DEBUGGING") && ++passes < 30) {
            leave.start(0);
            return;
        }
        // Leaving is refused while the window's build waits: the user leaves again.
        if (dialogs.answers.isEmpty()) dialogs.answers << QStringLiteral("OK");
        w.close();
        left = w.Terminar() == -1;
        leftInside = inside;
        if (!left) leave.start(0);
    });
    QTimer press;
    press.setSingleShot(true);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING") || ++passes < 10) {
            press.start(0);
            return;
        }
        Formcpu* window = cpu.window();
        ASSERT_TRUE(window && window->isVisible());
        leave.start(0);
        inside = true;
        if (GetParam().button < 0) window->close();
        else QTest::mouseClick(window->button(GetParam().button), Qt::LeftButton);
        inside = false;
    });
    press.start(0);
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    // The window's close and its "Compilar" end the run themselves: the user leaves after it.
    while (!left) QCoreApplication::processEvents();
    press.stop();
    Modulesimula::setRunClock(nullptr);

    EXPECT_TRUE(left);
    // Leaving given inside "Continuo" ends its run and the outer one, and runs once they have returned.
    EXPECT_FALSE(leftInside);
    EXPECT_NE(Modulesimula::Leemodosimula(), QStringLiteral("DEBUGGING"));
    EXPECT_EQ(w.Terminar(), -1);
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcpu")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CpuWindowDuringARunTest,
                         ::testing::Values(CpuWindowAct{"Presenta", 0}, CpuWindowAct{"Reset", 1},
                                           CpuWindowAct{"Continuo", 2}, CpuWindowAct{"Avance", 3},
                                           CpuWindowAct{"Compilar", 4}, CpuWindowAct{"Escribir", 5},
                                           CpuWindowAct{"Ensamble", 6}, CpuWindowAct{"Close", -1}),
                         [](const ::testing::TestParamInfo<CpuWindowAct>& info) { return info.param.what; });

// ---- A command given during a CPU run -------------------------------------------------------------------------------

// A command as the user gives it: a toolbar button, a button's drop-down arrow, an item of the menu bar's Depuración.
struct GivenCommand {
    std::string name;
    std::function<void()> give;
};

std::vector<GivenCommand> givenCommands() {
    std::vector<GivenCommand> given;
    for (const menus::ToolbarButton& b : menus::toolbarButtons()) {
        const QString key = QLatin1String(b.key);
        if (key.startsWith(QLatin1String("spr_"))) continue;
        given.push_back({key.toStdString(), [key] { commands::Ejecutacomando(key); }});
        if (b.dropDown) given.push_back({key.toStdString() + "Arrow", [key] { commands::Despliegaboton(key); }});
    }
    const QString debugging = QStringLiteral("mnvDepuraciones");
    const std::vector<menus::MenuItem>& items = menus::menuArray(debugging)->items;
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[size_t(i)].number == 0) continue;
        const QString key = menus::commandKey(menus::Tablamenus(debugging), items[size_t(i)].number);
        given.push_back({"Depuracion_" + key.toStdString(), [debugging, i] { commands::itemClicked(debugging, i); }});
    }
    return given;
}

// Each command given during a CPU run, in the whole program connected to the emulated controller, with the plotter
// and the gateway window: what the user sees of it once everything has returned is what the same command shows given
// with no run (a build, a download, a trace, another run; a message, a question, a file dialog, a menu, a window), and
// as the run's loop has returned the two ways of starting the run (the toolbar button's menu and the menu bar) show
// the same: one rule wherever the run was started. The run ends as the command is given and its window says so.
class CommandDuringARunTest : public WaitingWorkTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WaitingWorkTest::SetUp();
        if (IsSkipped()) return;
        Modulesimula::setRunClock(&runClock);
        QObject::connect(&driver, &QTimer::timeout, [this] { drive(); });
        driver.setSingleShot(true);
    }
    void TearDown() override {
        driver.stop();
        Modulesimula::setRunClock(nullptr);
        WaitingWorkTest::TearDown();
    }

    // What the user sees of the command since it was given: the status line (without the numbers of the build's
    // words), the messages and questions, the file dialogs, what the desktop opened, the windows and menus shown
    // (the run's own window aside), the application and its marks, the trace, the task simulation, the runs begun.
    QString seen() const {
        static const QRegularExpression numbers(QStringLiteral("\\b\\d+: "));
        QStringList windows;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->isVisible() && x != &w && x->objectName() != QLatin1String("Formcpu"))
                windows << x->objectName() + QLatin1Char(':') + x->windowTitle();
        windows.sort();
        return QStringList{
            QStringLiteral("status: ") + status().trimmed().replace(numbers, QString()),
            QStringLiteral("dialogs: ") + dialogs.calls.mid(dialogsFrom).join(QStringLiteral(" / ")),
            QStringLiteral("files: ") + files.calls.mid(filesFrom).join(QStringLiteral(" / ")),
            QStringLiteral("desktop: ") + (desk.opened + desk.boxes).join(QStringLiteral(" / ")),
            QStringLiteral("windows: ") + windows.join(QStringLiteral(" / ")),
            QStringLiteral("application: ") + store.Filenme() +
                QStringLiteral(" %1 %2").arg(indicators().Estamodificado()).arg(indicators().Requierecompilar()),
            QStringLiteral("trace: ") + tools::state().Tareastrazadas,
            QStringLiteral("task simulation: ") + tools::state().Tareasimulada,
            QStringLiteral("runs begun: %1").arg(runsBegun)}
            .join(QLatin1Char('\n'));
    }

    // Every case starts on Marcha_Paro built, the port just chosen, nothing shown but the main window and the run's
    // window.
    void prepare() {
        toolController().Controlherramientas(QStringLiteral("FIN_TRAZADO"), QString());
        toolController().Controlherramientas(QStringLiteral("FIN_SIMULA"), QString());
        if (store.Filenme() != marchaParo) {
            files.answers = {marchaParo};
            commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
        }
        if (!Modulesimula::cpuCore().memory().hasImage()) commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage()) << status().toStdString();
        // The port chosen again: the controller's pages a download sent before are no longer known.
        commands::itemClicked(QStringLiteral("mnvPuertos"), int(link.portRows().indexOf(port)));
        ASSERT_EQ(link.Commcontrol(QStringLiteral("ESTADO"), QString()), port);
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->isVisible() && x != &w && x->objectName() != QLatin1String("Formcpu")) x->close();
        // Every file dialog and question is cancelled.
        files.answers.clear();
        dialogs.answers.clear();
        desk.opened.clear();
        desk.boxes.clear();
    }

    void give() {
        given = true;
        dialogsFrom = dialogs.calls.size();
        filesFrom = files.calls.size();
        runsBegun = 0;
        inRun = false;
        passes = 0;
        w.textcompila()->clear();
        command.give();
    }

    // At every pass of the event loop, started again at every firing so that it also fires inside the waits: the
    // command at the twentieth pass of the run begun before it, if it is to be given during one; each run begun after
    // it is counted and stopped at its twentieth pass.
    void drive() {
        driver.start(0);
        const bool debugging = Modulesimula::Leemodosimula() == QLatin1String("DEBUGGING");
        if (!given) {
            if (debugging && ++passes == 20) give();
            return;
        }
        if (debugging && !inRun) {
            ++runsBegun;
            passes = 0;
        }
        inRun = debugging;
        if (debugging && ++passes == 20) toolController().Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    }

    const QString port = QStringLiteral("COM") + controller.slavePath();
    const GivenCommand command = givenCommands().at(size_t(GetParam()));
    VirtualRunClock runClock;
    TracerPorts tracers{w};
    FormcpuPort cpu{w};
    QTimer driver;
    bool given = false;
    bool inRun = false;
    int passes = 0;
    int runsBegun = 0;
    qsizetype dialogsFrom = 0;
    qsizetype filesFrom = 0;
};

TEST_P(CommandDuringARunTest, RunsOnceTheRunHasEndedWhereverTheRunWasStarted) {
    prepare();
    driver.start(0);
    give();
    testenv::serveHeld();
    driver.stop();
    const QString withNoRun = seen();

    const QString stopped = QStringLiteral("Simulación Detenida en ");
    const struct {
        const char* what;
        std::function<void()> start;
    } starts[] = {{"the toolbar button's menu",
                   [] {
                       // "Simular la aplicación"
                       commands::itemClicked(QStringLiteral("mnuDepuraciones"),
                                             menus::itemIndexOfNumber(QStringLiteral("mnuDepuraciones"), 34));
                   }},
                  {"the menu bar", [] {
                       commands::itemClicked(
                           QStringLiteral("mnvDepuraciones"),
                           menus::itemIndex(QStringLiteral("mnvDepuraciones"), QStringLiteral("tbnProceso")));
                   }}};
    QStringList asTheRunReturned;
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        prepare();
        given = false;
        passes = 0;
        driver.start(0);
        start.start();
        ASSERT_TRUE(given);
        asTheRunReturned << seen();
        ASSERT_NE(cpu.window(), nullptr);
        const QString word = cpu.window()->statusBox()->text();
        EXPECT_TRUE(word.startsWith(stopped)) << word.toStdString();
        testenv::serveHeld();
        driver.stop();
        EXPECT_EQ(seen(), withNoRun);
    }
    EXPECT_EQ(asTheRunReturned.at(0), asTheRunReturned.at(1));
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandDuringARunTest, ::testing::Range(0, int(givenCommands().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return givenCommands().at(size_t(info.param)).name;
                         });

}  // namespace
