#pragma once
// Support of the CPU simulator tests: the task simulator's fixture with the simulators' own port installed, a
// recording simulator window and the work folder's Bin for the compiler's outputs.
#include <QDir>
#include <QFile>

#include "ports/simulatorport.h"
#include "simulator/cpufixtures.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_pseudo.h"
#include "simulator/modulesimula_window.h"
#include "simulator/tasksimtest.h"

namespace cputest {

class CpuTest : public tasksimtest::TaskSimTest {
protected:
    QString bin() const { return work.path() + QStringLiteral("/Bin"); }
    // Writes a file of the work folder's Bin as it stands (the compiler writes LF line ends).
    void writeBin(const QString& name, const QString& text) {
        QFile f(bin() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
    }
    // Copies a built firmware's outputs into Bin and loads its image as the build does.
    void loadFirmware(const char* name) {
        for (const char* file : {"xx.rel", "xx.map", "xx.rst"})
            writeBin(QLatin1String(file), readText(firmwareDir(name) + QLatin1Char('/') + QLatin1String(file)));
        const QString image = readText(firmwareDir(name) + QStringLiteral("/xx"));
        ASSERT_FALSE(image.isEmpty()) << "firmware " << name << " not built";
        Modulesimula::Cargamemoria(image);
    }
    const Hc08Registers& regs() { return Modulesimula::cpuCore().registers(); }
    int byteAt(int address) { return Modulesimula::cpuCore().memory().read(static_cast<uint16_t>(address)); }
    int symbol(const char* name) { return Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QLatin1String(name))); }
    QStringList dialogMessages() const { return dialogFake.messages(); }

    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    FakeCpuWindow window;
    PortGuard<CpuWindowPort> windowGuard{&window};
};

}  // namespace cputest
