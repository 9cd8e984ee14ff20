// "Compilar" in the whole program, offscreen, with the real build controller, SDCC and the CPU simulator: the image,
// the firmware's symbols and the task state tables it loads, and "Procesar" running what it loaded.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

#include "common/virtualrunclock.h"
#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "shell/commands.h"
#include "shell/modulegral_files.h"
#include "shell/realworktest.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/runpacer.h"
#include "taskeditor/ui/formedit.h"

namespace {

class CompilarTest : public RealWorkTest {
protected:
    CompilarTest() { resetAll(); }
    ~CompilarTest() override { resetAll(); }
    static void resetAll() {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
        Modulesimula::resetState();
        tools::resetState();
    }
    // The fixture application copied into the work folder and opened as the user opens it.
    void openFixture() {
        const QString path = work + QStringLiteral("/Kvr/Mezcla.Kvr");
        ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("compiler/Mezcla.Kvr")), path));
        w.SetAppName(path, 0);
        QString folder, filter, title;
        ASSERT_EQ(Modulegral::Abriraplicacion(QString(), folder, filter, title), QStringLiteral("VARNOK"));
        QCoreApplication::processEvents();
    }
    void compilar() {
        commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        QCoreApplication::processEvents();
    }
};

TEST_F(CompilarTest, TheFixtureApplicationBuildsWithCompilar) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    // The first-run copy brought the example applications.
    for (const char* example : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr"})
        EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/Kvr/Examples/") + QLatin1String(example))) << example;

    openFixture();
    Modulesimula::cpuCore().memory().clear();

    compilar();

    EXPECT_TRUE(w.checkvercompila()->isChecked());
    EXPECT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")))
        << w.textcompila()->text().toStdString();
    EXPECT_EQ(indicators().Requierecompilar(), 0);
    EXPECT_EQ(text(work + QStringLiteral("/Bin/xx.c")),
              text(testenv::fixture(QStringLiteral("compiler/Mezcla.golden.c"))));
    // The composed image was written and is in the CPU simulator's memory: the reset vector, the end of the pass.
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/Bin/Firmware.s19")));
    EXPECT_EQ(Modulesimula::Leememoria(0xFFFE, 2), QStringLiteral("8000"));
    EXPECT_EQ(Modulesimula::Leememoria(0xF000, 1), QStringLiteral("81"));
    EXPECT_EQ(Modulesimula::Leememoria(0xF400, 6), QStringLiteral("5661726E6F6B"));  // "Varnok"
}

TEST_F(CompilarTest, TheBuildLoadsTheFirmwareSymbolsAndProcesarRunsIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    w.show();
    openFixture();
    ASSERT_EQ(Modulesimula::symbols().size(), 0u);

    compilar();
    ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")));
    // The symbols come from the build's object file, where the library places them; the processor was reset
    // with the stack at _STKADR_ and PC at the reset vector.
    const std::pair<const char*, const char*> placed[] = {
        {"_STKADR_", "047F"}, {"_TASKL24_", "F000"}, {"_ESTADO_", "0100"}, {"_BUF03_", "0118"},
        {"_BUF0C_", "0128"},  {"_BUFLED_", "0130"},  {"_BUF0B_", "0132"}};
    for (const auto& [name, address] : placed)
        EXPECT_EQ(Modulesimula::Buscasimbolo(QLatin1String(name)), QLatin1String(address)) << name;
    EXPECT_EQ(Modulesimula::debugKey().missingSymbol(), QString());
    EXPECT_EQ(Modulesimula::cpuCore().registers().sp, 0x047F);
    EXPECT_EQ(Modulesimula::cpuCore().registers().pc, 0x8000);
    // The state tables of the application as it was built: MEZCLADORA's Espera is its first state.
    const QStringList& mixer = Modulesimula::stateTables()[0];
    ASSERT_FALSE(mixer.isEmpty());
    EXPECT_EQ(store.Regpropval(mixer.first(), QStringLiteral("0")), QStringLiteral("Espera"));

    // "Procesar" is not refused: the firmware runs until the editor marks MEZCLADORA in Espera. Its passes keep to
    // a clock that moves at once, so that the events counted below come pass by pass.
    VirtualRunClock clock;
    Modulesimula::setRunClock(&clock);
    const QString espera = mixer.first().mid(1);
    bool marked = false;
    int calls = 0;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        marked = marked || form->view().simulatedStates().contains(espera);
        if (marked || ++calls > 2000) Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    Modulesimula::setRunClock(nullptr);
    for (const QString& message : dialogs.messages())
        EXPECT_FALSE(message.startsWith(QStringLiteral("No se Puede Procesar"))) << message.toStdString();
    EXPECT_TRUE(marked);
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
}

// A new application from the default template, built and run by "Procesar": its task enters Estado_1 once the start
// origin's second of firmware time has passed (the pass after 50 passes of 20 ms), as the task simulation shows it.
TEST_F(CompilarTest, ANewApplicationsFirmwareEntersItsFirstState) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    w.show();
    files.answers << testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn");
    ASSERT_EQ(Modulegral::Nuevaaplicacion(QString()), QStringLiteral("VARNOK"));
    QCoreApplication::processEvents();
    compilar();
    ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")))
        << w.textcompila()->text().toStdString();

    VirtualRunClock clock;
    Modulesimula::setRunClock(&clock);
    qint64 markedAt = -1;  // the firmware's time when Estado_1 was first marked
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        if (markedAt < 0 && form->view().simulatedStates().contains(QStringLiteral("EST000TSK000")))
            markedAt = Modulesimula::firmwareTimeUs();
        if (markedAt >= 0 || Modulesimula::firmwareTimeUs() > 3000000)
            Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    Modulesimula::setRunClock(nullptr);
    EXPECT_EQ(markedAt, 1020000);
}

// An input left on by the task simulation shows on when "Procesar" starts the built firmware from its reset, and
// the firmware's input buffers hold it on after every pass: the start-up, which reads the input pins into them in
// the first pass, does not leave it off.
TEST_F(CompilarTest, AnInputLeftOnIsWhatTheStartedFirmwareReads) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    openFixture();
    compilar();
    ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")));
    // Left on as a click on it while the task simulation ran leaves it.
    Modulesimula::Controlsimula(QStringLiteral("LOAD_SIP"), QString(), QString());
    Modulesimula::Controlsimula(QStringLiteral("CHG_SIP"), QStringLiteral("INP000"), QString());
    ASSERT_EQ(Modulesimula::Controlsimula(QStringLiteral("GET_SIP"), QStringLiteral("INP000"), QString()),
              QStringLiteral("1023"));

    VirtualRunClock clock;
    Modulesimula::setRunClock(&clock);
    const int flags = Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QStringLiteral("_BUF0C_")));
    const int values = Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QStringLiteral("_BUF03_")));
    QStringList seen;  // the first input's value and flag after each pass
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        seen << Modulesimula::Leememoria(values, 2) + QLatin1Char('|') + Modulesimula::Leememoria(flags, 1);
        if (seen.size() >= 3) Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    Modulesimula::setRunClock(nullptr);
    EXPECT_EQ(seen, (QStringList{"03FF|FF", "03FF|FF", "03FF|FF"}));
}

TEST_F(CompilarTest, ProcesarAfterAFailedBuildRunsNoStaleFirmware) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    openFixture();
    compilar();
    ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")));
    ASSERT_TRUE(Modulesimula::cpuCore().memory().hasImage());

    // The application changes and no longer builds: an operand is left unassigned.
    QString changed = store.coreText();
    const QString assigned = QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var");
    const qsizetype at = changed.indexOf(assigned);
    ASSERT_GE(at, 0);
    changed.replace(at, assigned.size(), QStringLiteral("CPL.NOV000.No_Var;XTN.NOV000.No_Var"));
    store.setCoreText(changed);
    compilar();
    EXPECT_FALSE(Modulesimula::cpuCore().memory().hasImage());

    dialogs.calls.clear();
    // Were stale firmware run, the run would go on until stopped here.
    bool ran = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (Modulesimula::Leemodosimula() != QLatin1String("DEBUGGING")) return;
        ran = true;
        Modulegral::Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    });
    driver.start();
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    driver.stop();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dialogs.messages().contains(
        QStringLiteral("No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación")))
        << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
}

}  // namespace
