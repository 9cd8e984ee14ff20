// Downloads of the whole program to the emulated controller running as a program of its own (tests/tools/ptypeer.cpp)
// on the machine's time, at a real-time priority where the system lets it have one, else at the highest nice the
// system grants: the program's serial link works on its own port and clock, as it does for the user. Run by
// scripts/download-stress.sh beside a load that keeps every core and the disk busy, with VARNOK_STRESS_DOWNLOADS
// giving the number of downloads; skipped otherwise, since how many downloads go through depends on that load. The
// plotter is brought up and closed during every other download. Each download ends programmed or with its word; the
// figures go to the output, and the cable's word, which a sound cable never earns, fails the test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "platform/longwork.h"
#include "realworktest.h"
#include "seriallink/commlink.h"
#include "seriallink/ui/formcom.h"
#include "tracer/ui/tracer_ports.h"

namespace {

const QString kProgrammed = QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO");
const QString kBusy = QStringLiteral("PROGRAMACIÓN DETENIDA POR COMPUTADOR OCUPADO EN PAGINA");

// The emulated controller's program, started at the best priority the system grants; its first line is the path of the
// pseudo-terminal the program opens.
class Peer {
public:
    Peer() {
        const QString peer = testenv::programDir() + QStringLiteral("/ptypeer");
        struct Way {
            QString program;
            QStringList arguments;
            const char* priority;
        };
        const Way ways[] = {
            {QStringLiteral("chrt"), {QStringLiteral("-f"), QStringLiteral("50"), peer}, "real time (chrt -f 50)"},
            {QStringLiteral("nice"), {QStringLiteral("-n"), QStringLiteral("-20"), peer}, "nice -20"},
            {peer, {}, "the normal priority"},
        };
        for (const Way& way : ways) {
            m_process.start(way.program, way.arguments);
            // The peer's first line, or its end when the system refused the priority.
            while (m_process.waitForReadyRead(10000) && !m_process.canReadLine()) {
            }
            if (m_process.canReadLine()) {
                path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                priority = way.priority;
                return;
            }
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    ~Peer() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
        std::fprintf(stderr, "%s", m_process.readAllStandardError().constData());
    }

    QString path;
    const char* priority = "";

private:
    QProcess m_process;
};

class DownloadStress : public RealWorkTest {
protected:
    DownloadStress() {
        resetWork();
        // The communications window on the system's ports and Qt's timers, as the program has it.
        w.registerToolWindow(QStringLiteral("Formcom"), [](Mformpal& main) {
            auto* comm = new Formcom(&main);
            comm->Formload();
            return comm;
        });
    }
    ~DownloadStress() override {
        w.unloadToolWindow(QStringLiteral("Formplot"));
        w.unloadToolWindow(QStringLiteral("Formcom"));
        resetWork();
    }
    void SetUp() override {
        RealWorkTest::SetUp();
        downloads = qEnvironmentVariableIntValue("VARNOK_STRESS_DOWNLOADS");
        if (downloads <= 0) GTEST_SKIP() << "run by scripts/download-stress.sh";
        if (QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty()) GTEST_SKIP() << "sdcc is not installed";
        peer = std::make_unique<Peer>();
        ASSERT_FALSE(peer->path.isEmpty()) << "the emulated controller did not start";
        onlyPort(peer->path);
        ASSERT_TRUE(start());
        w.show();
        openWorkCopy("Marcha_Paro");
    }

    int downloads = 0;
    std::unique_ptr<Peer> peer;
    TracerPorts tracers{w};
};

TEST_F(DownloadStress, ASoundCableNeverGetsTheCablesWord) {
    auto* comm = qobject_cast<Formcom*>(w.toolWindow(QStringLiteral("Formcom")));
    ASSERT_NE(comm, nullptr);
    const QString port = QStringLiteral("COM") + peer->path;
    commands::itemClicked(QStringLiteral("mnvPuertos"), int(comm->link().portRows().indexOf(port)));
    ASSERT_EQ(comm->link().Commcontrol(QStringLiteral("ESTADO"), QString()), port);
    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    ASSERT_TRUE(w.textcompila()->text().contains(QStringLiteral("Aplicación Compilada")));

    int programmed = 0;
    int busy = 0;
    QStringList others;
    int withPlotter = 0;
    int programmedWithPlotter = 0;
    for (int i = 0; i < downloads; ++i) {
        // Every other download, the plotter comes up and is closed once the download has run a while.
        const bool plotter = i % 2 == 1;
        QTimer closing;
        closing.setSingleShot(true);
        bool closedDuring = false;
        QObject::connect(&closing, &QTimer::timeout, [this, &closedDuring] {
            if (QWidget* window = w.toolWindow(QStringLiteral("Formplot"))) {
                closedDuring = !LongWork::running().isEmpty();
                window->show();
                window->close();
            }
        });
        if (plotter) closing.start(200 + (i * 137) % 900);
        comm->commandcom(2)->click();
        const QStringList lines = comm->link().consoleText().trimmed().split(QStringLiteral("\r\n"));
        const QString last = lines.value(lines.size() - 1);
        const QString word = last.startsWith(QLatin1String("Revise")) || last.startsWith(QLatin1String("Cierre"))
                                 ? lines.value(lines.size() - 2)
                                 : last;
        if (word == kProgrammed) ++programmed;
        else if (word.startsWith(kBusy)) ++busy;
        else others << word;
        if (closedDuring) {
            ++withPlotter;
            if (word == kProgrammed) ++programmedWithPlotter;
        }
        comm->hide();
    }
    std::fprintf(stderr,
                 "downloads %d (controller at %s): %d programmed, %d the busy computer's word, %d other words%s%s; "
                 "with the plotter closed during them: %d of %d programmed\n",
                 downloads, peer->priority, programmed, busy, int(others.size()), others.isEmpty() ? "" : ": ",
                 others.join(QStringLiteral(" | ")).toLocal8Bit().constData(), programmedWithPlotter, withPlotter);
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
