// "Simular" in the whole program, rendered offscreen: the main window's command starts the task simulation of
// the focus task, every tick of the main window's timer runs a pass whose states and outputs the task editor
// shows, and stopping the simulation gives the editing view back.
#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QTimer>

#include "common/virtualrunclock.h"
#include "platform/basictext.h"
#include "platform/twips.h"
#include "ports/simulatorport.h"
#include "ports/tracebuttonport.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/modulegral_files.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/tasksimlines.h"
#include "simulator/tasksimulator.h"
#include "store/modulegral.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/surface.h"
#include "taskeditor/ui/formedit.h"

namespace {

using namespace tasksimtest;

class SimularTest : public AppTest {
protected:
    SimularTest() {
        Modulesimula::resetState();
        tools::resetState();
        Modulesimula::setRunClock(&clock);
    }
    ~SimularTest() override {
        Modulesimula::resetState();
        tools::resetState();
    }

    // The default template with one task: state 000 switches the first output on and goes to state 001 when
    // the first input is on.
    QString fixtureApplication() {
        const QString base = ansi::readFile(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn")).text;
        const qsizetype from = base.indexOf(QStringLiteral("\r\n<TSK>Tareas"));
        const qsizetype to = base.indexOf(QStringLiteral("\r\n</TSK>"));
        const QStringList task = taskLines(
            0, {QStringLiteral("ENTRA_1=:INP000")}, {QStringLiteral("SALIDA_1=:OUT000")},
            {QStringLiteral(";EST000TSK000|6000|1200||") + timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) +
             QStringLiteral("|Inicio|||")},
            {{0,
              {letOn(QStringLiteral("TOT000.$SALIDA_1"))},
              {QStringLiteral(";EST001TSK000|") + onCondition(QStringLiteral("TIN000"), QStringLiteral("ENTRA_1"))}},
             {1, {}, {}}});
        const QString path = work + QStringLiteral("/Kvr/Simula.Kvr");
        QDir().mkpath(work + QStringLiteral("/Kvr"));
        EXPECT_TRUE(ansi::writeFileAtomic(
            path, base.left(from) + QStringLiteral("\r\n<TSK>Tareas") + textOf(task) + base.mid(to)));
        return path;
    }
    void open(const QString& path) {
        w.SetAppName(path, 0);
        QString folder, filter, title;
        ASSERT_EQ(Modulegral::Abriraplicacion(QString(), folder, filter, title), QStringLiteral("VARNOK"));
    }
    // One timeout of the main window's simulation timer, without waiting for it, then a twentieth of a second on the
    // run clock: a tick of the model each.
    void tick() {
        timeout();
        clock.now += 50000;
    }
    void timeout() { ASSERT_TRUE(QMetaObject::invokeMethod(w.timersim(), "timeout", Qt::DirectConnection)); }
    QImage canvas() { return static_cast<ImageSurface&>(form->view().canvas()).image().copy(); }
    // The colour at the centre of the first output's indicator, as the last paint placed it.
    static QColor ledColour(const QImage& image) {
        const QString entry =
            Modulegral::Textoentre(Moduleedita::ledTable(), QStringLiteral(":OUT000="), QStringLiteral("$"));
        return image.pixelColor(twips::toPx(txt::Val(txt::Item(entry, 0, QStringLiteral(",")))),
                                twips::toPx(txt::Val(txt::Item(entry, 1, QStringLiteral(",")))));
    }
    QImage taskWindow() { return static_cast<ImageSurface&>(form->view().window(0)).image().copy(); }

    Formedit* form = [this] {
        auto* f = new Formedit;
        w.setTaskEditor(f);  // the main window owns it
        return f;
    }();
    PortGuard<EditorPort> formGuard{form};
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    MformpalCommands commands{w};
    VirtualRunClock clock;
};

TEST_F(SimularTest, TheProgramSimulatesTheFocusTaskOnTheEditor) {
    ASSERT_TRUE(start());
    w.show();
    open(fixtureApplication());
    QCoreApplication::processEvents();
    form->Controledit(QStringLiteral("PAINT"), QString());
    const QImage editingCanvas = canvas();
    const QImage editingTask = taskWindow();
    ASSERT_TRUE(Moduleedita::ledTable().contains(QStringLiteral(":OUT000=")));

    commands::Ejecutacomando(QStringLiteral("tbnSimular"));
    EXPECT_TRUE(w.timersim()->isActive());
    EXPECT_EQ(w.timersim()->interval(), 10);
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
    EXPECT_EQ(traceButton().traceButtonPicture(), 22);

    for (int pass = 0; pass < 7; ++pass) tick();
    EXPECT_EQ(form->view().simulatedStates(), QStringLiteral("EST000TSK000"));
    EXPECT_FALSE(taskWindow() == editingTask);  // the current state is marked
    EXPECT_FALSE(canvas() == editingCanvas);    // the output's value and indicator
    EXPECT_EQ(ledColour(canvas()), colour::toQColor(0x0000FF));
    EXPECT_NE(ledColour(editingCanvas), colour::toQColor(0x0000FF));
    EXPECT_EQ(Modulesimula::taskSimulator().Leevariable(QStringLiteral("QT00")), TaskSimulator::kOn);

    // A click on the input's label in the editor toggles the simulated input, which moves the task on; the
    // simulation goes on.
    const QPointF label = editortest::pointIn(form->view().zones(), QStringLiteral("LBL"), QStringLiteral("INP000"));
    form->Picturecontrol(QStringLiteral("MOVE"), 0, label.x(), label.y(), 0);
    form->Picturecontrol(QStringLiteral("DOWN"), 1, label.x(), label.y(), 0);
    form->Picturecontrol(QStringLiteral("MSUP"), 1, label.x(), label.y(), 0);
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
    tick();
    EXPECT_EQ(form->view().simulatedStates(), QStringLiteral("EST001TSK000"));

    // The stop command ends the simulation and the next paint shows the application as it is edited.
    commands::Ejecutacomando(QStringLiteral("mnuTrazar"));
    EXPECT_FALSE(w.timersim()->isActive());
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_EQ(traceButton().traceButtonPicture(), 37);
    EXPECT_EQ(form->view().simulatedStates(), QString());
    form->Controledit(QStringLiteral("PAINT"), QString());
    EXPECT_TRUE(taskWindow() == editingTask);
    EXPECT_TRUE(canvas() == editingCanvas);
}

// A new application from the default template: its task enters Estado_1 once its start origin's second has passed
// on the run clock, and stays there.
TEST_F(SimularTest, ANewApplicationEntersItsFirstStateAfterASecond) {
    ASSERT_TRUE(start());
    w.show();
    files.answers << testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn");
    ASSERT_EQ(Modulegral::Nuevaaplicacion(QString()), QStringLiteral("VARNOK"));
    QCoreApplication::processEvents();
    commands::Ejecutacomando(QStringLiteral("tbnSimular"));
    ASSERT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
    // The timer ticks every 10 ms; the state is shown from the tick of the model in which the second ends, due once a
    // second has passed. Before, the start names no state.
    QStringList shown;
    for (; clock.now <= 3000000; clock.now += 10000) {
        timeout();
        const QString states = form->view().simulatedStates();
        if (shown.isEmpty() || shown.last().section(QLatin1Char('@'), 0, 0) != states)
            shown << states + QLatin1Char('@') + QString::number(clock.now / 1000);
    }
    EXPECT_EQ(shown, (QStringList{"EST0-1TSK000@0", "EST000TSK000@1000"}));
}

}  // namespace
