// "Procesar" in the whole program, rendered offscreen: the firmware that the build would load (here built with
// SDCC from tests/simulator/firmware/cruce.c) runs pass after pass on the emulated processor while the task editor
// marks the states the firmware's state bytes name and paints its outputs, an input set in the editor reaches the
// firmware's input buffers, and the stop ends the run.
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

#include <QPushButton>
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/twips.h"
#include "ports/simulatorport.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/modulegral_files.h"
#include "shell/modulegral_tools.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "simulator/cpufixtures.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_window.h"
#include "simulator/ui/formcpu.h"
#include "simulator/ui/formcpuport.h"
#include "store/modulegral.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/ui/formedit.h"

namespace {

using namespace cputest;

class ProcesarTest : public AppTest {
protected:
    ProcesarTest() {
        Modulesimula::resetState();
        tools::resetState();
    }
    ~ProcesarTest() override {
        Modulesimula::resetState();
        tools::resetState();
    }

    // The cross-check application in the work folder, opened; the firmware's outputs in Bin and its image loaded
    // as the build loads it.
    void openWithFirmware() {
        QDir().mkpath(work + QStringLiteral("/Kvr"));
        QDir().mkpath(work + QStringLiteral("/Bin"));
        const QString path = work + QStringLiteral("/Kvr/Cruce.Kvr");
        ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("simulator/cruce.Kvr")), path));
        w.SetAppName(path, 0);
        QString folder, filter, title;
        ASSERT_EQ(Modulegral::Abriraplicacion(QString(), folder, filter, title), QStringLiteral("VARNOK"));
        for (const char* file : {"xx.rel", "xx.map", "xx.rst"})
            ASSERT_TRUE(QFile::copy(firmwareDir("cruce") + QLatin1Char('/') + QLatin1String(file),
                                    work + QStringLiteral("/Bin/") + QLatin1String(file)));
        Modulesimula::Cargamemoria(readText(firmwareDir("cruce") + QStringLiteral("/xx")));
    }
    // Passes run so far, from the editor's clock (two hundredths a pass).
    static int passes() {
        const QString clock = Moduleedita::clockText();
        const int minutes = txt::ValInt(clock.section(QLatin1Char(':'), 0, 0));
        const QString rest = clock.section(QLatin1Char(':'), 1, 1);
        return (minutes * 6000 + txt::ValInt(rest.section(QLatin1Char('.'), 0, 0)) * 100 +
                txt::ValInt(rest.section(QLatin1Char('.'), 1, 1))) /
               2;
    }
    // The colour at the centre of the first output's indicator, as the last paint placed it.
    QColor outputLed() {
        const QImage image = static_cast<ImageSurface&>(form->view().canvas()).image();
        const QString entry =
            Modulegral::Textoentre(Moduleedita::ledTable(), QStringLiteral(":OUT000="), QStringLiteral("$"));
        return image.pixelColor(twips::toPx(txt::Val(txt::Item(entry, 0, QStringLiteral(",")))),
                                twips::toPx(txt::Val(txt::Item(entry, 1, QStringLiteral(",")))));
    }
    int symbol(const char* name) { return Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QLatin1String(name))); }

    Formedit* form = [this] {
        auto* f = new Formedit;
        w.setTaskEditor(f);  // the main window owns it
        return f;
    }();
    PortGuard<EditorPort> formGuard{form};
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    MformpalCommands commands{w};
    FormcpuPort cpu{w};
};

TEST_F(ProcesarTest, TheEditorFollowsTheFirmware) {
    ASSERT_TRUE(start());
    w.show();
    openWithFirmware();
    ASSERT_EQ(Modulesimula::debugKey().missingSymbol(), QString());

    // Between passes: the first input on for passes 40-59, 80-99 and 120-139, set as the editor sets it while
    // debugging; the marks are recorded as they change; the run is stopped once task 0 is in Lleno.
    QStringList marks;
    QStringList buffers;  // the input buffers after each change of the input
    QColor ledInLleno;
    bool windowShown = false;
    bool inputOn = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        windowShown = windowShown || cpu.window()->isVisible();
        const QString shown = form->view().simulatedStates();
        if (marks.isEmpty() || marks.back() != shown) marks << shown;
        const int pass = passes();
        const bool on = pass >= 40 && pass < 140 && (pass - 40) % 40 < 20;
        if (on != inputOn) {
            inputOn = on;
            Modulesimula::Controlsimula(QStringLiteral("CHG_SIP"), QStringLiteral("INP000"),
                                        on ? QStringLiteral("1023") : QStringLiteral("0"));
            buffers << Modulesimula::Leememoria(symbol("_BUF03_"), 2) + QLatin1Char('|') +
                           Modulesimula::Leememoria(symbol("_BUF0C_"), 1);
        }
        if (shown.contains(QLatin1String("EST002TSK000")) && !ledInLleno.isValid()) ledInLleno = outputLed();
        if (ledInLleno.isValid() || pass > 2000)
            Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();

    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_TRUE(windowShown);
    // Start, Espera, then the counting between Espera and Cuenta, then Lleno with task 1 in Encendido.
    ASSERT_GE(marks.size(), 3);
    EXPECT_EQ(marks.at(0), QStringLiteral("EST0-1TSK001;EST0-1TSK000"));  // the start names no state
    EXPECT_TRUE(marks.contains(QStringLiteral("EST000TSK001;EST000TSK000")));
    EXPECT_EQ(marks.back(), QStringLiteral("EST001TSK001;EST002TSK000"));
    // Lleno comes with the third rising edge.
    EXPECT_EQ(buffers, (QStringList{"03FF|FF", "0000|00", "03FF|FF", "0000|00", "03FF|FF"}));
    EXPECT_EQ(ledInLleno, colour::toQColor(0x0000FF));
    // The stop takes the marks away.
    EXPECT_EQ(form->view().simulatedStates(), QString());
}

TEST_F(ProcesarTest, LeavingTheProgramEndsTheRun) {
    ASSERT_TRUE(start());
    w.show();
    openWithFirmware();
    // During the run the window's own "Continuo" starts a run inside it; then the user leaves the program: both runs
    // end, and leaving, which unloads the window whose button started the inner one, runs once they have returned.
    QTimer click;  // a timer is not fired again inside its own handler: the run inside needs another one
    click.setSingleShot(true);
    click.setInterval(0);
    bool clicking = false;
    QObject::connect(&click, &QTimer::timeout, [&] {
        clicking = true;
        cpu.window()->button(2)->click();
        clicking = false;
    });
    int calls = 0;
    bool closedInside = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        ++calls;
        if (calls == 10) {
            closedInside = clicking;
            dialogs.answers << QStringLiteral("NO");  // leave without saving
            w.close();
        } else if (calls > 1000) {
            Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
        }
    });
    click.start();
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    EXPECT_EQ(w.Terminar(), 0);
    EXPECT_NE(w.loadedWindow(QStringLiteral("Formcpu")), nullptr);
    testenv::serveHeld();
    EXPECT_EQ(w.Terminar(), -1);
    EXPECT_TRUE(closedInside);
    EXPECT_LT(calls, 20);
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcpu")), nullptr);
}

// Another application opened while the firmware runs: the run ends, and neither the editor nor the window shows
// anything of it or of the firmware, which is not the new application's: the next run asks for a build.
TEST_F(ProcesarTest, OpeningAnotherApplicationEndsTheRunAndEmptiesTheWindow) {
    ASSERT_TRUE(start());
    w.show();
    openWithFirmware();
    const QString other = sampleApplication(QStringLiteral("Otra.Kvr"));
    Formcpu* window = cpu.window();
    window->setListing(readText(firmwareDir("cruce") + QStringLiteral("/xx.rst")));  // as "Compilar" loads it

    QString timeShown;  // the window's status when the user opened the other application
    QString marksShown;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING") || passes() < 5) return;
        driver.stop();
        Modulesimula::Comandosimulador(0);  // "Presenta"
        timeShown = window->statusBox()->text();
        marksShown = form->view().simulatedStates();
        if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");  // not saved
        files.answers << other;
        commands::Ejecutacomando(QStringLiteral("tbnAbrir"));
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    // The open runs once the run has returned.
    EXPECT_NE(store.Filenme(), other);
    testenv::serveHeld();
    ASSERT_EQ(store.Filenme(), other);
    ASSERT_TRUE(timeShown.startsWith(QLatin1String("Tiempo simulado "))) << timeShown.toStdString();
    ASSERT_FALSE(marksShown.isEmpty());

    EXPECT_EQ(Modulesimula::Leemodosimula(), QString());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(form->view().simulatedStates(), QString());
    EXPECT_FALSE(Moduleedita::clockVisible());
    for (QPlainTextEdit* box :
         {window->memoryBox(), window->ramBox(), window->registerBox(), window->assembledBox(), window->listing()})
        EXPECT_TRUE(box->toPlainText().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(window->statusBox()->text(), QString());
    ASSERT_FALSE(Modulesimula::cpuCore().memory().hasImage());
    EXPECT_EQ(Modulesimula::firmwareTimeUs(), 0);

    Modulesimula::Comandosimulador(0);  // "Presenta" shows no memory
    EXPECT_TRUE(window->memoryBox()->toPlainText().isEmpty());
    dialogs.calls.clear();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación")});
}

TEST_F(ProcesarTest, FirmwareWithoutTheInputFlagsIsRefused) {
    ASSERT_TRUE(start());
    openWithFirmware();
    QString rel = readText(work + QStringLiteral("/Bin/xx.rel"));
    rel.remove(QRegularExpression(QStringLiteral("S _BUF0C_ Def[0-9A-F]+\n")));
    QFile file(work + QStringLiteral("/Bin/xx.rel"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(rel.toLatin1());
    file.close();
    Modulesimula::Cargamemoria(readText(firmwareDir("cruce") + QStringLiteral("/xx")));
    const int pc = Modulesimula::cpuCore().registers().pc;

    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("No se Puede Procesar: el Firmware no Define el Símbolo _BUF0C_")});
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_EQ(Modulesimula::cpuCore().registers().pc, pc);
    EXPECT_FALSE(Moduleedita::clockVisible());
}

}  // namespace
