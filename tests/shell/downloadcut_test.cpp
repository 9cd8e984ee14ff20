// Tool windows closed and commands given while a download to the controller waits, in the whole program offscreen with
// its own build (SDCC) and the communications window on a pseudo-terminal whose other end is the emulated controller,
// which hears only the baud its bootloader speaks. None of them is a long work of its own, so none is refused: each
// runs inside the download's waits. Whatever the user does there, the download goes through with the whole image, or,
// held by a wait of another window longer than the controller waits for it, ends saying so; and the next download
// programs the controller whole.
#include <gtest/gtest.h>

#include <QLineEdit>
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
#include "globaldata/ui/globaldata_install.h"
#include "peers/ptylink.h"
#include "platform/settingsstore.h"
#include "ports/propport.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/ui/settingsheets_install.h"
#include "realworktest.h"
#include "seriallink/firmwarepages.h"
#include "seriallink/ui/formcom.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/ui/formcpuport.h"
#include "store/modulegral.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/formdlg.h"

namespace {

const QString kProgrammed = QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO\r\n");
// The end of a download held by another window's wait past the controller's patience.
const QRegularExpression kStopped(
    QStringLiteral("\\r\\nPROGRAMACIÓN DETENIDA POR OTRA OPERACIÓN EN PAGINA [0-9A-F]{4}\\r\\n"
                   "Espere que Terminen las Otras Operaciones Mientras se Programa, y Programe de Nuevo$"));
const char* const kToolWindows[] = {"Formcom",    "Formcpu",  "Formplot", "Formprop", "Formeven",
                                    "Formremoto", "Formtext", "Formdraw", "Formpict"};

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
    // the pass's number, also inside the waits of an earlier act. Answers the console.
    QString programWhile(const std::function<void(int)>& act) {
        ControllerCore& device = controller.core();
        device.flash.fill(char(0xFF));
        device.blocks.clear();
        comm->showWindow();
        int passes = 0;
        QTimer pass;
        pass.setSingleShot(true);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            pass.start(0);
            if (act) act(++passes);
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

    static QPushButton* buttonOf(QWidget* window, const QString& caption) {
        if (!window) return nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == caption && b->isVisible()) return b;
        return nullptr;
    }

    Formcom* comm = nullptr;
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
};

TEST_F(DownloadCutTest, NoToolWindowClosedNorCommandGivenCutsTheDownloadShort) {
    std::vector<Act> acts;
    for (const char* name : kToolWindows) acts.push_back({name, closing(name)});
    // The input's live reading started from its property sheet once the controller has its first block, and the
    // window closed two blocks later.
    acts.push_back({"input reading, then its window closed", [this, step = 0](int) mutable {
                        const qsizetype blocks = controller.core().blocks.size();
                        if (step == 0 && blocks >= 1) {
                            step = 1;
                            propertySheets().Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP000|Marcha"));
                            QPushButton* scan = buttonOf(w.loadedWindow(QStringLiteral("Formprop")),
                                                         QStringLiteral("Iniciar la Lectura"));
                            ASSERT_NE(scan, nullptr);
                            scan->click();
                        } else if (step == 1 && blocks >= 3) {
                            step = 2;
                            w.loadedWindow(QStringLiteral("Formprop"))->close();
                        }
                    }});
    // The plotter opened and started once the controller has its first block, and closed forty passes later.
    acts.push_back({"plot started, then its window closed", [this, step = 0, at = 0](int pass) mutable {
                        if (step == 0 && !controller.core().blocks.isEmpty()) {
                            step = 1;
                            at = pass;
                            commands::Ejecutacomando(QStringLiteral("tbnGraficar"));
                            QPushButton* start =
                                buttonOf(w.loadedWindow(QStringLiteral("Formplot")), QStringLiteral("Iniciar"));
                            ASSERT_NE(start, nullptr);
                            start->click();
                        } else if (step == 1 && pass >= at + 40) {
                            step = 2;
                            w.loadedWindow(QStringLiteral("Formplot"))->close();
                        }
                    }});
    // The commands of the table that no long work refuses.
    for (const char* key : {"tbnRtsEnab", "tbnDtrEnab", "tbnEnlaceBreak", "tbnGraficar", "tbnGateConf", "tbnPropComm",
                            "tbnOpcionTraza", "tbnTimePrg", "tbnDateConn", "tbnSimular", "tbnDevMang", "tbnInstCH340",
                            "tbnDesnCH340", "tbnEditEvent", "tbnDocappl", "tbnAcercade", "tbnDeshacer"})
        acts.push_back({key, [key](int) { commands::Ejecutacomando(QLatin1String(key)); }});

    for (const Act& a : acts) {
        SCOPED_TRACE(a.what);
        const QString console = programWhile(a.act);
        // What the act left open goes before the next download.
        for (const char* name : {"Formprop", "Formplot", "Formremoto", "Formeven", "Formcpu", "Formtext", "Formdraw"})
            if (QWidget* window = w.loadedWindow(QLatin1String(name))) window->hide();
        // On a machine slow enough that one pass outlasts the controller's patience, the download says so instead.
        const bool programmed = console.endsWith(kProgrammed);
        EXPECT_TRUE(programmed || kStopped.match(console).hasMatch()) << console.toStdString();
        if (programmed) {
            EXPECT_EQ(missingBytes(), 0);
        }
        // Whatever it did, the next download programs the controller whole.
        ASSERT_TRUE(programWhile(nullptr).endsWith(kProgrammed)) << comm->link().consoleText().toStdString();
        EXPECT_EQ(missingBytes(), 0);
    }
}

// A message the user reads while the download waits keeps the download waiting until it is answered. Held longer than
// the controller waits for the next bytes, the download ends with a word that says so, not with the cable's, and the
// next one programs the controller whole.
TEST_F(DownloadCutTest, AMessageReadDuringTheDownloadStopsItWithAWordThatSaysSo) {
    // The program's own message box, which waits for its answer.
    PortGuard<DialogPort> realDialogs(w.dialogWindow());
    int step = 0;
    const QString console = programWhile([&](int) {
        if (step == 0 && !controller.core().blocks.isEmpty()) {
            step = 1;
            commands::Ejecutacomando(QStringLiteral("tbnAcercade"));
        } else if (step == 1) {
            // Read for three seconds, past the controller's patience.
            step = 2;
            clock.advance(3000);
            QPushButton* ok = buttonOf(w.loadedWindow(QStringLiteral("Formdlg")), QStringLiteral("Ok"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        }
    });
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(kStopped.match(console).hasMatch()) << console.toStdString();
    EXPECT_GT(missingBytes(), 0);
    ASSERT_TRUE(programWhile(nullptr).endsWith(kProgrammed)) << comm->link().consoleText().toStdString();
    EXPECT_EQ(missingBytes(), 0);
}

}  // namespace
