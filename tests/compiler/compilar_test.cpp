// "Compilar" in the whole program, offscreen, with the real build controller, SDCC and the CPU simulator's memory.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStandardPaths>

#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/modulegral_files.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "taskeditor/ui/formedit.h"

namespace {

class CompilarTest : public AppTest {
protected:
    CompilarTest() {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
    }
    ~CompilarTest() override {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
    }
    Formedit* form = [this] {
        auto* f = new Formedit;
        w.setTaskEditor(f);  // the main window owns it
        return f;
    }();
    PortGuard<EditorPort> formGuard{form};
    PortGuard<BuildPort> realBuild{&Modulecompila::port()};
    PortGuard<SimulatorPort> realSimulator{&Modulesimula::port()};
    MformpalCommands commands{w};
};

TEST_F(CompilarTest, TheFixtureApplicationBuildsWithCompilar) {
    if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
    ASSERT_TRUE(start());
    // The first-run copy brought the example applications.
    for (const char* example : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr"})
        EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/Kvr/Examples/") + QLatin1String(example))) << example;

    const QString path = work + QStringLiteral("/Kvr/Mezcla.Kvr");
    ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("compiler/Mezcla.Kvr")), path));
    w.SetAppName(path, 0);
    QString folder, filter, title;
    ASSERT_EQ(Modulegral::Abriraplicacion(QString(), folder, filter, title), QStringLiteral("VARNOK"));
    QCoreApplication::processEvents();
    Modulesimula::cpuCore().memory().clear();

    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    QCoreApplication::processEvents();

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

}  // namespace
