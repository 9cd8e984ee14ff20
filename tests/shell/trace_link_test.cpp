// The live trace over a real port: QSerialPort on a pseudo-terminal whose other end is the emulated controller,
// in real time. The waits are generous and the assertions are about what happened, never how long it took.
#include <gtest/gtest.h>

#include "common/testenv.h"
#include "peers/ptylink.h"
#include "shell/indicators.h"
#include "shell/statusline.h"
#include "shell/toolfakes.h"
#include "shell/tools.h"

namespace {

using testenv::lines;

// Task 0 open, traced with its first input; the application talks to controller number 7.
QString application() {
    return lines({"<PRG>Aplicación", "<:DVC003>Dispositivo||38400||7|||", "<:DVC010>Editor|||;TSK000:||||",
                  "<:DVC014>Trazado|SYSTEM|50|1|0|0|0|0|0|", "<INP>Entradas|1||1|", "<:INP000>a|1|p=0|||||||", "</INP>",
                  "<EIP>Trazado", "<:EIP000>a|||p=0|||1|", "</EIP>", "<TSK>Tareas", "<;TSK000>UNO||||||||||||||",
                  "<ESTTSK000>Estados", "<;EST000TSK000>Estado_1|5000|450|||||", "</EST000TSK000>", "</ESTTSK000>",
                  "</TSK000>", "</TSK>", "</PRG>"});
}

struct TraceLinkTest : ::testing::Test, ToolFakes, PtyLink {
    TraceLinkTest() {
        tools::resetState();
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        app.setCoreText(application());
    }
    ~TraceLinkTest() override { tools::resetState(); }
    // Waits (generously) until the status line has said something containing the text.
    bool statusSays(const QString& text) {
        return clock.processUntil([&] { return !marks.calls.filter(text).isEmpty(); }, 20000);
    }
};

}  // namespace

TEST_F(TraceLinkTest, AnIdKorChosenWhileTracingIsPolledFromTheNextPassAndAStoppedTraceLeavesNoMessage) {
    StatusLine line;
    Indicators status(&line);
    PortGuard<IndicatorPort> statusGuard(&status);
    const auto shows = [&](const QString& text) {
        return clock.processUntil([&] { return line.text == text; }, 20000);
    };
    const auto trace = [](const char* word) { Modulegral::Controlherramientas(QLatin1String(word), QString()); };
    ASSERT_TRUE(controller.ok());
    const int row = int(link.portRows().indexOf(QStringLiteral("COM") + controller.slavePath()));
    ASSERT_GE(row, 6) << "the pseudo-terminal did not open";
    link.Modbuscontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
    ControllerCore& core = controller.core();
    core.slaveId = 1;
    core.holding[0x400] = 1234;
    const QString silent = QStringLiteral("El Controlador no Responde (Id Kor 7): Revise el Cable y el Id Kor");

    // The application's controller number is not the controller's: said while the trace runs, gone when it stops.
    trace("INI_TRAZADO");
    EXPECT_TRUE(shows(silent)) << line.text.toStdString();
    trace("FIN_TRAZADO");
    EXPECT_EQ(line.text, QString());

    // Traced again, it is said again; the number chosen in the Id Kor menu (its first item) is polled next.
    trace("INI_TRAZADO");
    EXPECT_TRUE(shows(silent)) << line.text.toStdString();
    app.AdminIdentidad(QStringLiteral("CHOOSE"), QStringLiteral("0"));
    EXPECT_TRUE(shows(QStringLiteral("Trazando el Controlador (Id Kor 1)"))) << line.text.toStdString();
    EXPECT_TRUE(clock.processUntil([&] { return !sim.calls.filter(QStringLiteral("SET_TIP|04D2")).isEmpty(); }, 20000));
    trace("FIN_TRAZADO");
    EXPECT_EQ(line.text, QString());
}

TEST_F(TraceLinkTest, AControllerThatDoesNotAnswerIsSaidAndItsValuesComeAsSoonAsItAnswers) {
    ASSERT_TRUE(controller.ok());
    const int row = int(link.portRows().indexOf(QStringLiteral("COM") + controller.slavePath()));
    ASSERT_GE(row, 6) << "the pseudo-terminal did not open";
    link.Modbuscontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
    ASSERT_TRUE(link.portStatus().startsWith(QLatin1String("COM")));

    // The controller has another number than the application's: it answers nothing.
    ControllerCore& core = controller.core();
    core.slaveId = 1;
    core.holding[0x400] = 1234;
    core.holding[0x500] = 0x0100;
    Modulegral::Controlherramientas(QStringLiteral("INI_TRAZADO"), QString());
    ASSERT_FALSE(tools::state().Tareastrazadas.isEmpty());
    EXPECT_TRUE(statusSays(QStringLiteral("El Controlador no Responde (Id Kor 7)")));
    // No value is shown as if it had been read: only blanks.
    for (const QString& c : sim.calls.filter(QStringLiteral("SET_TIP|")))
        EXPECT_EQ(c, QStringLiteral("SET_TIP||")) << c.toStdString();

    // The number is put right: the values and the state come with the next answers, not always the same one (a
    // pass whose answer of the state came late keeps the state it had).
    core.slaveId = 7;
    EXPECT_TRUE(statusSays(QStringLiteral("Trazando el Controlador (Id Kor 7)")));
    const auto shown = [&](const char* call) { return !sim.calls.filter(QLatin1String(call)).isEmpty(); };
    clock.processUntil([&] { return shown("SET_TIP|04D2") && shown("UBICA|;EST000TSK000|"); }, 20000);
    EXPECT_TRUE(shown("SET_TIP|04D2"));
    EXPECT_TRUE(shown("UBICA|;EST000TSK000|"));
    Modulegral::Controlherramientas(QStringLiteral("FIN_TRAZADO"), QString());
}
