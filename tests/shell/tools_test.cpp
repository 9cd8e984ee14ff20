/*
 * Drives the tool controller through its command words and checks what it asks of the recording
 * fakes and what it leaves in tools::state(). A test sets up an application text and a port state,
 * sends a word, then compares the recorded calls, whose order is part of the expectation. Traces,
 * simulations and debug runs are started by one word, fed passes by another and ended by a third,
 * so a test must send them in that order. The tool and editor state outlives a single test, which
 * is why the fixture resets it.
 */
#include <gtest/gtest.h>

#include "common/fakes.h"
#include "common/testenv.h"
#include "editcontrol/moduleedita.h"
#include "shell/toolfakes.h"
#include "shell/tools.h"
#include "store/classcore.h"

namespace {

using testenv::lines;

// Two open task windows (0 and 3, task 3 with the focus), device 01, trace of two inputs, one output, one
// command (two registers) and one monitor.
QString traceApplication(const char* openTasks = ";TSK000:;TSK003:", const char* clockSwitch = "") {
    // The two joined byte arrays are temporaries that live until the end of this whole return
    // expression, so the pointers from constData() hold while lines() runs. Moved into pointer
    // variables beforehand, they would dangle.
    return lines({"<PRG>Aplicación",
                  "<:DVC003>Dispositivo||9600||1|||",
                  (QByteArray("<:DVC010>Editor|||") + openTasks + "||||").constData(),
                  (QByteArray("<:DVC012>Opciones|||||") + clockSwitch + "|||").constData(),
                  "<:DVC014>Trazado|SYSTEM|200|2|1|1|0|1|0|",
                  "<INP>Entradas|3||3|",
                  "<:INP000>a|1|p=0|||||||",
                  "<:INP001>b|1|p=1|||||||",
                  "<:INP002>c|1|p=2|||||||",
                  "</INP>",
                  "<EIP>Trazado",
                  "<:EIP000>a|||p=0|||1|",
                  "<:EIP001>b|||p=1|||1|",
                  "<:EIP002>cmd|||p=2|||2|",
                  "</EIP>",
                  "<EOT>Trazado",
                  "<:EOT000>out|||p=0|||1|",
                  "<:EOT001>mon|||p=1|||1|",
                  "</EOT>",
                  "<TSK>Tareas",
                  "<;TSK000>UNO||||||||||||||",
                  "<ESTTSK000>Estados",
                  "<;EST700TSK000>Maniobras_Encendido|150|200|||||",
                  "</EST700TSK000>",
                  "<;EST000TSK000>Estado_1|5000|450|||||",
                  "</EST000TSK000>",
                  "<;EST001TSK000>Estado_2|5000|900|||||",
                  "</EST001TSK000>",
                  "</ESTTSK000>",
                  "</TSK000>",
                  "<;TSK003>DOS||||||||||||||",
                  "<ESTTSK003>Estados",
                  "<;EST000TSK003>Inicio|5000|450|||||",
                  "</EST000TSK003>",
                  "</ESTTSK003>",
                  "</TSK003>",
                  "</TSK>",
                  "</PRG>"});
}

// The fakes are a base class, so their ports are installed before SetUp runs and every test starts
// with empty call lists, a closed port and an idle button.
class ToolsTest : public ::testing::Test, protected ToolFakes {
protected:
    // The state is reset before the application text is set, so nothing from an earlier test is
    // carried in. The clock is fixed at 5 January 2025, 09:07:03, which makes the clock records
    // sent to the controller predictable.
    void SetUp() override {
        tools::resetState();
        Moduleedita::resetState();
        tools::setClock([] { return QDateTime(QDate(2025, 1, 5), QTime(9, 7, 3)); });
        app.setCoreText(traceApplication());
    }
    // The empty function takes the fixed clock out again, so that it does not reach tests outside
    // this fixture.
    void TearDown() override {
        tools::resetState();
        tools::setClock({});
    }
    // Sends a word through the same entry for all tests and returns its answer. Without a
    // complement a null string is passed.
    QString run(const char* word, const QString& complement = QString()) {
        return Modulegral::Controlherramientas(QLatin1String(word), complement);
    }
    // Brings a test to a running trace and forgets the calls that led there, so later expectations
    // list just what the test itself causes. The callback target, the button and the calls of the
    // other fakes are kept.
    void startTrace() {
        comm.port = QStringLiteral("COM3");
        run("INI_TRAZADO");
        comm.calls.clear();
        sim.calls.clear();
    }
};

// Each block reads as start(length) and then the request. Start and length count hex digits in the
// joined answer, from 1: 01(08), 09(08), 17(04), 21(08) and 29(04) follow one another without gaps
// and give 32 digits. The last number of a request counts registers of four digits, so 0002 makes
// a length of 08 and 0001 one of 04.
const char* const kScanList =
    "ON;200;01(08)01|03|05|00|0002:09(08)01|03|04|00|0002:17(04)01|03|04|03|0001"
    ":21(08)01|03|00|00|0002:29(04)01|03|02|00|0001";

}  // namespace

// Also fixes the order on the link: the baud rate is set first, then the callback is registered,
// and the scan comes last, so no pass can arrive before there is a receiver.
TEST_F(ToolsTest, TraceStartsTheScanOfTheOpenTasksAndTheirTracedVariables) {
    comm.port = QStringLiteral("COM3");
    EXPECT_EQ(run("INI_TRAZADO"), QString());
    EXPECT_EQ(comm.modbus(), (QStringList{"SETBAUD|9600", "TRAZADO|Eventos_com|TRAZADOR",
                                          QStringLiteral("BARRIDO|") + QLatin1String(kScanList)}));
    // The traced values are blank until the controller answers.
    EXPECT_EQ(sim.calls, (QStringList{"LOAD_EIP||", "LOAD_EOT||", "SET_TIP||", "SET_TOT||"}));
    // Mapabarrido repeats the places of the scan list by kind: I009:08 is the block 09(08), and
    // Q017:04 is 17(04). A kind with nothing to scan has start and width zero.
    const auto& s = tools::state();
    EXPECT_EQ(s.Mapabarrido, QStringLiteral("S001:08;I009:08;C021:08;A000:00;Q017:04;M029:04;N000:00"));
    // The number before a task is the place, from 1, of its first key in Clavesestados. A key with
    // its bar takes 14 characters and task 0 has two, so task 3 starts at 1 + 2 * 14 = 29. The
    // state numbered 700 gets no key.
    EXPECT_EQ(s.Tareastrazadas, QStringLiteral("001;TSK000:029;TSK003:"));
    EXPECT_EQ(s.Clavesestados, QStringLiteral("|;EST000TSK000|;EST001TSK000|;EST000TSK003"));
    // The images have fixed lengths, 32 digits for the inputs side and 36 for the outputs side,
    // whatever the number of traced variables; a pass fills in the front and leaves the rest zero.
    EXPECT_EQ(s.Imagenentradas, QString(32, QLatin1Char('0')));
    EXPECT_EQ(s.Imagensalidas, QString(36, QLatin1Char('0')));
    EXPECT_EQ(button.picture, 22);
    EXPECT_EQ(button.tooltip, QStringLiteral("Finalizar Trazado del Autómata"));
    EXPECT_EQ(run("STAT_TRAZA"), s.Tareastrazadas);
}

TEST_F(ToolsTest, EachScanPassShowsStatesAndValuesThroughTheRegisteredCallback) {
    startTrace();
    ASSERT_NE(comm.target, nullptr);
    // Calls the slot by name, the way it was registered with TRAZADO. The name and the QStringList
    // argument must match the slot's signature; a failed lookup is not reported here and would
    // show as missing simulator calls.
    const auto pass = [&](const QString& prefix, const QString& image) {
        QMetaObject::invokeMethod(comm.target, "Eventos_com", Q_ARG(QStringList, (QStringList{prefix, image})));
    };
    // The pieces follow the scan list: states, inputs, output, command, monitor, or 8 + 8 + 4 + 8
    // + 4 digits. In the states there is a byte per task from task 0 on: 82 gives task 0 its
    // second key, EST001, and the last byte, 81, gives task 3 its first, EST000. The output's 3333
    // is padded on the left to eight digits, while the command's digits go to the inputs side.
    const QString image = QStringLiteral("82000081") + QStringLiteral("11112222") + QStringLiteral("3333") +
                          QStringLiteral("44445555") + QStringLiteral("6666");
    pass(QStringLiteral("TRAZADOR"), image);
    EXPECT_EQ(sim.calls,
              (QStringList{"UBICA|;EST001TSK000;EST000TSK003|",
                           QStringLiteral("SET_TIP|11112222") + QStringLiteral("44445555") + QString(16, '0') + "|",
                           QStringLiteral("SET_TOT|00003333") + QStringLiteral("6666") + QString(24, '0') + "|"}));
    // Another prefix is not a scan pass.
    sim.calls.clear();
    pass(QStringLiteral("COMPILA"), image);
    EXPECT_TRUE(sim.calls.isEmpty());
}

// The steps share one trace and build on each other: what is said and blanked depends on whether
// the pass before was answered, so their order matters.
TEST_F(ToolsTest, AControllerThatDoesNotAnswerIsSaidAndItsValuesAreBlank) {
    startTrace();
    const QString image = QStringLiteral("82000081") + QStringLiteral("11112222") + QStringLiteral("3333") +
                          QStringLiteral("44445555") + QStringLiteral("6666");
    const QString silent = QStringLiteral("El Controlador no Responde (Id Kor 1): Revise el Cable y el Id Kor");
    const QString answers = QStringLiteral("Trazando el Controlador (Id Kor 1)");
    struct Step {
        QString image;  // "" a pass without any answer
        QStringList calls;
        QString status;  // "" nothing new on the status line
    };
    // Silence is reported when it begins, not on each silent pass, and again after an answer has
    // come between. The states are sent as empty on every silent pass, the blank values just on
    // the first.
    const std::vector<Step> steps = {
        {QString(), {"UBICA||", "SET_TIP||", "SET_TOT||"}, silent},
        // Still silent: the values stay blank, nothing more is said.
        {QString(), {"UBICA||"}, QString()},
        {image,
         {"UBICA|;EST001TSK000;EST000TSK003|",
          QStringLiteral("SET_TIP|11112222") + QStringLiteral("44445555") + QString(16, '0') + "|",
          QStringLiteral("SET_TOT|00003333") + QStringLiteral("6666") + QString(24, '0') + "|"},
         answers},
        {QString(), {"UBICA||", "SET_TIP||", "SET_TOT||"}, silent},
    };
    for (const Step& step : steps) {
        sim.calls.clear();
        marks.calls.clear();
        run("TRAZADOR", step.image);
        EXPECT_EQ(sim.calls, step.calls) << step.status.toStdString();
        // Other progress calls may be recorded as well, so just these are looked at. value(0)
        // gives an empty string when there is none, which fails the check instead of reading past
        // the list. The comma after the text makes sure that the whole status is compared, not
        // just its beginning.
        const QStringList shown = marks.calls.filter(QStringLiteral("Muestraprogreso("));
        if (step.status.isEmpty()) EXPECT_TRUE(shown.isEmpty()) << shown.join(' ').toStdString();
        else
            EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral("Muestraprogreso(") + step.status + ','))
                << shown.join(' ').toStdString();
    }
}

// The scan is switched off before the baud rate goes back to 38400. The editor is told to drop the
// state marks with a HIDE call, then to repaint.
TEST_F(ToolsTest, TheTraceEndsAndRestoresTheLink) {
    startTrace();
    EXPECT_EQ(run("FIN_TRAZADO"), QString());
    EXPECT_EQ(sim.calls, QStringList{"UBICA|;EST000TSK000|HIDE"});
    EXPECT_EQ(comm.modbus(), (QStringList{"BARRIDO|OFF", "SETBAUD|38400"}));
    EXPECT_EQ(editor.calls, QStringList{"PAINT|"});
    EXPECT_EQ(button.picture, 37);
    EXPECT_EQ(button.tooltip, QStringLiteral("Trazar / Simular  la Operación del Autómata"));
    EXPECT_EQ(run("STAT_TRAZA"), QString());
    // Without a trace nothing happens.
    comm.calls.clear();
    run("FIN_TRAZADO");
    EXPECT_TRUE(comm.calls.isEmpty());
    // A pass arriving after the end shows no state.
    sim.calls.clear();
    // A pass may already be under way when the trace ends, so the word must bear having no traced
    // task: it finds no state to show.
    run("TRAZADOR", QStringLiteral("8100"));
    EXPECT_EQ(sim.calls.value(0), QStringLiteral("UBICA||"));
}

// The start word works as a switch: with a trace running it does the work of FIN_TRAZADO and does
// not begin a new scan.
TEST_F(ToolsTest, StartingATraceWhileOneRunsEndsIt) {
    startTrace();
    run("INI_TRAZADO");
    EXPECT_EQ(comm.modbus(), (QStringList{"BARRIDO|OFF", "SETBAUD|38400"}));
    EXPECT_EQ(tools::state().Tareastrazadas, QString());
}

// The two refusals come at different points. A missing task is found before the link is touched,
// so nothing is sent; the port is checked after the baud rate has been set, so that one call
// remains.
TEST_F(ToolsTest, TheTraceNeedsAnOpenTaskAndAnOpenPort) {
    app.setCoreText(traceApplication(""));
    comm.port = QStringLiteral("COM3");
    run("INI_TRAZADO");
    EXPECT_EQ(dialogs.calls, QStringList{"MSG|TIME=3000|Se Debe Abrir la Tarea que se Desea Trazar|Ok|0|CPL"});
    EXPECT_TRUE(comm.modbus().isEmpty());

    dialogs.calls.clear();
    app.setCoreText(traceApplication());
    comm.port = QStringLiteral("CERRADO");
    run("INI_TRAZADO");
    EXPECT_EQ(dialogs.calls, QStringList{"MSG|TIME=3000|Para Trazar Variables Debe Abrir el Puerto|Ok|0|CPL"});
    EXPECT_EQ(comm.modbus(), QStringList{"SETBAUD|9600"});  // the baud rate stays set
    EXPECT_EQ(tools::state().Tareastrazadas, QString());
    EXPECT_EQ(button.picture, 37);
}

TEST_F(ToolsTest, ATraceTooLargeForTheScanListIsRefused) {
    // The fourth field of the trace record is the number of traced inputs, raised here from 2 to
    // 24. The refusal comes before the callback is registered and before any scan is sent, so
    // there is nothing to undo.
    app.Regpropsave(QStringLiteral(":DVC014"), QStringLiteral("|||24|"));
    comm.port = QStringLiteral("COM3");
    run("INI_TRAZADO");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(comm.target, nullptr);
    EXPECT_FALSE(comm.modbus().join(' ').contains(QLatin1String("BARRIDO")));
    EXPECT_EQ(tools::state().Tareastrazadas, QString());
}

// The editor's false answer ends the trace from inside the pass. The states are sent first, so the
// values of that pass are never shown, and the link is restored as with an ordinary end.
TEST_F(ToolsTest, AFailingEditorEndsTheTrace) {
    startTrace();
    sim.editorAnswers = false;
    run("TRAZADOR", QStringLiteral("81000081"));
    EXPECT_EQ(tools::state().Tareastrazadas, QString());
    EXPECT_EQ(button.picture, 37);
    EXPECT_EQ(comm.modbus().last(), QStringLiteral("SETBAUD|38400"));
    EXPECT_FALSE(sim.calls.join(' ').contains(QLatin1String("SET_TIP")));
}

TEST_F(ToolsTest, TraceBaudComesFromTheSettingsOrTheDevice) {
    struct Case {
        const char* traceBaud;
        const char* deviceBaud;
        const char* sent;
    };
    // SYSTEM or 0 in the trace settings hands the choice to the device's rate, and an empty or 0
    // device rate falls back to 9600.
    const Case cases[] = {
        {"19200", "9600", "19200"}, {"SYSTEM", "4800", "4800"}, {"SYSTEM", "", "9600"}, {"0", "0", "9600"}};
    for (const auto& c : cases) {
        app.setCoreText(traceApplication());
        app.Regpropsave(QStringLiteral(":DVC014"), QStringLiteral("|") + QLatin1String(c.traceBaud));
        app.Regpropsave(QStringLiteral(":DVC003"),
                        QStringLiteral("||") + (*c.deviceBaud ? QLatin1String(c.deviceBaud) : QLatin1String("*")));
        comm.calls.clear();
        // The port is still closed, so each start is refused just after its SETBAUD call. With an
        // open port the first case would leave a trace running, and the second start would end it
        // instead of sending its own rate.
        run("INI_TRAZADO");
        EXPECT_EQ(comm.modbus().value(0), QStringLiteral("SETBAUD|") + QLatin1String(c.sent)) << c.traceBaud;
    }
}

// STAT_TRAZA is more than a question: asking it while the mode is DEBUGGING changes the mode to
// STOPED.
TEST_F(ToolsTest, StatusQuestionStopsADebugRun) {
    sim.mode = QStringLiteral("DEBUGGING");
    EXPECT_EQ(run("STAT_TRAZA"), QString());
    EXPECT_EQ(sim.mode, QStringLiteral("STOPED"));
}

// The switch is the sixth field of the options record. Empty, as in the fixture's text, counts as
// off and reads XX; FIX_AUTO writes 1 there, which reads OK, and a second FIX_AUTO turns it off
// again.
TEST_F(ToolsTest, ClockSentOnConnectionIsReadAndToggled) {
    EXPECT_EQ(run("READ_AUTO"), QStringLiteral("XX"));
    run("FIX_AUTO");
    EXPECT_EQ(app.Regpropval(QStringLiteral(":DVC012"), QStringLiteral("ALL")), QStringLiteral("Opciones|||||1|||"));
    EXPECT_EQ(run("READ_AUTO"), QStringLiteral("OK"));
    run("FIX_AUTO");
    EXPECT_EQ(run("READ_AUTO"), QStringLiteral("XX"));
}

TEST_F(ToolsTest, ClockWordsWriteTheComputersClock) {
    struct Case {
        const char* word;
        const char* record;
    };
    // The values are two-digit decimals, two to a register: 05,01,25 is day, month and year, and
    // 09,07,03 is hour, minute and second. The full clock has eight values and so a count of 04;
    // date and hour have four each and a count of 02. The hour starts at 07|02, two registers
    // after the date at 07|00.
    const Case cases[] = {{"SND_RTCK", "01|10|07|00|04|01,05,01,25,09,07,03,00"},
                          {"FIX_DATE", "01|10|07|00|02|01,05,01,25"},
                          {"FIX_HOUR", "01|10|07|02|02|09,07,03,00"}};
    app.setCoreText(traceApplication(";TSK000:", "1"));
    for (const auto& c : cases) {
        comm.calls.clear();
        EXPECT_EQ(run(c.word), QString());
        EXPECT_EQ(comm.modbus(),
                  (QStringList{"SETBAUD|9600", QStringLiteral("ENVIA|") + QLatin1String(c.record), "SETBAUD|38400"}))
            << c.word;
    }
    // With the switch off the connection clock sends nothing and leaves the baud rate.
    app.setCoreText(traceApplication(";TSK000:", "0"));
    // The whole call list is checked below, not modbus(), so even a question about the port state
    // would be noticed.
    comm.calls.clear();
    run("SND_RTCK");
    EXPECT_TRUE(comm.calls.isEmpty());
}

// The task with the focus, task 3, is the one simulated, although task 0 is open too.
TEST_F(ToolsTest, TaskSimulationShowsTheSimulatedTasksState) {
    EXPECT_EQ(run("INI_SIMULA"), QString());
    EXPECT_EQ(sim.calls, (QStringList{"LOAD_SIP||", "LOAD_SOT||", "INIC_SIM||"}));
    EXPECT_EQ(sim.mode, QStringLiteral("RUNNING"));
    EXPECT_EQ(tools::state().Tareasimulada, QStringLiteral("003=;TSK003"));
    EXPECT_EQ(button.tooltip, QStringLiteral("Finalizar Simulación del Autómata"));

    sim.calls.clear();
    // The last three digits of the first field carry task 3's state: 002 is state 2, 801 is state
    // 1 and 883 is hex 83, or 131, the leading 8 not being part of the number. The second field
    // holds the outputs, which are sent on again even when unchanged; the third causes no call.
    run("SIMULACION", QStringLiteral("FFFFFFFFF002|0001|0002"));
    run("SIMULACION", QStringLiteral("FFFFFFFFF002|0001|0003"));  // the same state is not shown again
    run("SIMULACION", QStringLiteral("FFFFFFFFF801"));            // no outputs
    run("SIMULACION", QStringLiteral("FFFFFFFFF883"));            // state 131, just entered
    run("SIMULACION", QStringLiteral("|0004"));                   // outputs only
    EXPECT_EQ(sim.calls, (QStringList{"UBICA|;EST002TSK003|", "SET_SOT|0001|", "SET_SOT|0001|", "UBICA|;EST001TSK003|",
                                      "UBICA|;EST131TSK003|", "SET_SOT|0004|"}));

    sim.calls.clear();
    editor.calls.clear();
    run("FIN_SIMULA");
    EXPECT_EQ(sim.calls, (QStringList{"FIN_SIM||", "UBICA|;EST000TSK003|HIDE"}));
    EXPECT_EQ(editor.calls, QStringList{"PAINT|"});  // the marks go from the screen at once
    EXPECT_EQ(sim.mode, QStringLiteral("STOPED"));
    EXPECT_EQ(button.picture, 37);
    EXPECT_EQ(tools::state().Tareasimulada, QString());

    // A new simulation of the same task in the same state does not show it again.
    run("INI_SIMULA");
    sim.calls.clear();
    // 083 is state 131 again, the last one shown before the end. The state last shown is
    // remembered through FIN_SIMULA and the new INI_SIMULA, and the HIDE call for EST000 does not
    // replace it.
    run("SIMULACION", QStringLiteral("FFFFFFFFF083"));
    EXPECT_TRUE(sim.calls.isEmpty());
}

TEST_F(ToolsTest, TheTraceButtonShowsRunningOnlyWhileASimulationRuns) {
    // Without a task simulator the mode word never reads "RUNNING": nothing runs and the button stays idle.
    PortGuard<SimulatorPort> noSimulator{nullptr};
    run("INI_SIMULA");
    EXPECT_EQ(button.picture, 37);
    // The fake starts without a tool tip and both real button changes write one, so an empty text
    // shows that the button was not touched at all.
    EXPECT_EQ(button.tooltip, QString());
    EXPECT_EQ(tools::state().Tareasimulada, QString());
    run("FIN_SIMULA");
    EXPECT_EQ(button.picture, 37);
}

TEST_F(ToolsTest, SimulationNeedsAFocusTaskAndEndsWhenTheEditorFails) {
    app.setCoreText(traceApplication(""));
    run("INI_SIMULA");
    EXPECT_EQ(dialogs.calls, QStringList{"MSG|TIME=3000|Se Debe Abrir la Tarea que se Desea Simular|Ok|0|CPL"});
    EXPECT_TRUE(sim.calls.isEmpty());

    app.setCoreText(traceApplication());
    run("INI_SIMULA");
    sim.calls.clear();
    sim.editorAnswers = false;
    // The failing state display ends the simulation at once: the outputs 0001 of this pass are not
    // sent. The state is nevertheless remembered as the last one shown, as the check on
    // Ultimosestados below shows.
    run("SIMULACION", QStringLiteral("FFFFFFFFF005|0001"));
    EXPECT_EQ(sim.calls, (QStringList{"UBICA|;EST005TSK003|", "FIN_SIM||", "UBICA|;EST000TSK003|HIDE"}));
    EXPECT_EQ(tools::state().Ultimosestados, QStringLiteral(";EST005TSK003"));
    EXPECT_EQ(button.picture, 37);

    // Ending with no simulated task only stops the timer; a mode word other than RUNNING stays.
    sim.calls.clear();
    sim.mode = QStringLiteral("DEBUGGING");
    run("FIN_SIMULA");
    EXPECT_EQ(sim.calls, QStringList{"FIN_SIM||"});
    EXPECT_EQ(sim.mode, QStringLiteral("DEBUGGING"));
}

TEST_F(ToolsTest, DebugRunAdvancesTheClockAndEndsOnRequest) {
    // The clock shows the firmware's time: where a former run left it, then a tick of the firmware's period (100 ms
    // here) a pass.
    sim.firmwareUs = 3000000;
    QStringList clock;
    // The run word calls this function and does not return until it is done, so the passes and the
    // end have to be sent from inside it. The first reading is taken before any pass and shows
    // that the clock is set when the run starts: 3000000 us is 0:03.00, and each 100000 us adds
    // .10.
    sim.onRun = [&] {
        clock << Moduleedita::clockText();
        for (int pass = 0; pass < 2; ++pass) {
            sim.firmwareUs += 100000;
            run("PROC_DEBUG");
            clock << Moduleedita::clockText();
        }
        run("FIN_DEBUG");
    };
    run("INI_DEBUG");
    EXPECT_EQ(clock, (QStringList{"0:03.00", "0:03.10", "0:03.20"}));
    EXPECT_EQ(sim.calls, (QStringList{"LOAD_SIP||", "LOAD_SOT||", "RUN|DEBUGGING", "UBICA|;EST200TSK000|HIDE"}));
    EXPECT_EQ(sim.mode, QStringLiteral("STOPED"));
    EXPECT_FALSE(Moduleedita::clockVisible());
    EXPECT_EQ(editor.calls, QStringList{"PAINT|"});

    // Ending a debug run that does not run does nothing.
    sim.calls.clear();
    run("FIN_DEBUG");
    EXPECT_TRUE(sim.calls.isEmpty());
}

// Any command asks "STAT_TRAZA" first, which stops a debug run without "FIN_DEBUG": it takes the run's clock and state
// marks off the editor at once, while the command goes on, once, and leaves the trace button alone.
TEST_F(ToolsTest, DebugRunStoppedByACommandLeavesNoMarksOrClock) {
    // A picture other than the idle 37, so that a command wrongly resetting the button would be
    // seen.
    button.picture = 22;
    sim.onRun = [this] {
        run("PROC_DEBUG");
        EXPECT_TRUE(Moduleedita::clockVisible());
        run("STAT_TRAZA");
        EXPECT_FALSE(Moduleedita::clockVisible());
        run("FIN_DEBUG");  // the debugging menu's stop now finds no run
    };
    run("INI_DEBUG");
    EXPECT_EQ(sim.mode, QStringLiteral("STOPED"));
    EXPECT_FALSE(Moduleedita::clockVisible());
    EXPECT_EQ(sim.calls, (QStringList{"LOAD_SIP||", "LOAD_SOT||", "RUN|DEBUGGING", "UBICA|;EST200TSK000|HIDE"}));
    EXPECT_EQ(editor.calls, QStringList{"PAINT|"});
    EXPECT_EQ(button.picture, 22);

    // A run started again from within the stopped one shows its display again and takes it off when it is stopped in
    // turn: each run's display goes once, and neither run's end has anything left to do.
    sim.calls.clear();
    editor.calls.clear();
    int runs = 0;
    // Reached once for each run, the inner one nested in the outer. The counter is raised before
    // the test, so the first call starts one more run and the second does not; otherwise the
    // nesting would never end.
    sim.onRun = [this, &runs] {
        run("STAT_TRAZA");
        if (++runs == 1) run("INI_DEBUG");
    };
    run("INI_DEBUG");
    EXPECT_FALSE(Moduleedita::clockVisible());
    EXPECT_EQ(sim.calls.filter(QStringLiteral("HIDE")).size(), 2);
    EXPECT_EQ(editor.calls, (QStringList{"PAINT|", "PAINT|"}));
}

TEST_F(ToolsTest, PlotterGridListIsKeptAndMarksTheApplicationOnlyWhenChanged) {
    run("GRAFICADOR");
    EXPECT_TRUE(marks.calls.isEmpty());
    // The first list handed back is what the trace records give: nothing changed.
    plot.plotterList = QStringLiteral("|a|b|");
    run("GRAFICADOR");
    run("GRAFICADOR");
    EXPECT_TRUE(marks.calls.isEmpty());
    plot.plotterList = QStringLiteral("|a|b|c|");
    run("GRAFICADOR");
    // The fake records the list as it receives it, before replacing it, so a returned list appears
    // one call later. The |a|b|c| of the fourth call is therefore visible in the state but not
    // here. The double bar is the recorder's separator followed by the list's own first bar.
    EXPECT_EQ(plot.calls,
              (QStringList{"Inicgraficador|", "Inicgraficador|", "Inicgraficador||a|b|", "Inicgraficador||a|b|"}));
    EXPECT_EQ(marks.calls, QStringList{"Marcamodificado(SAVE,0)"});
    EXPECT_EQ(tools::state().Listagrafica, QStringLiteral("|a|b|c|"));
}

TEST_F(ToolsTest, ViewsAndSheetsOpenThroughTheirOwners) {
    run("REMOTO");
    run("LADDER");
    run("CIRCUIT");
    run("DOWNEXAMPLE");
    EXPECT_EQ(plot.calls, QStringList{"Controlremoto||"});
    // One fake serves both the drawing and the plan port, so this list would also show a call that
    // went to the wrong one of the two.
    EXPECT_EQ(drawing.calls, (QStringList{"Controlpict|LADDER|", "Controlpict|CIRCUIT|"}));
    EXPECT_EQ(props.calls, QStringList{"IMPORT|Ejemplos desde la Web|EXAMPLE|"});
}

TEST_F(ToolsTest, ImportedTasksAskForTheirConnections) {
    // A cancelled import shows nothing.
    EXPECT_EQ(run("IMPORTASK"), QString());
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_TRUE(dialogs.calls.at(0).startsWith(QLatin1String("ITK|OK_NO_ESC_WAIT_TIME=60000|")));
    // A task arrives: the user is told to connect it.
    dialogs.calls.clear();
    // The queued answer stands for the user's choice in the import dialog: file, task name, task
    // key and folder. The complement 10|20 ends up in the new task's record right after its name
    // and an empty field.
    dialogs.answers << QStringLiteral("Origen.Kvr|BETA|TSK001|") + testenv::fixture(QStringLiteral("import/apps"));
    EXPECT_EQ(run("IMPORTASK", QStringLiteral("10|20")), QString());
    EXPECT_EQ(dialogs.calls.value(1),
              QStringLiteral("MSG|TIME=5000|Debe Completar la Interconexión de las Tareas Agregadas|Ok|200|CPL"));
    EXPECT_TRUE(app.coreText().contains(QLatin1String("<;TSK001>BETA||10|20|")));
}

TEST_F(ToolsTest, UnknownWordsDoNothing) {
    // Words are compared whole and with their case: a lower-case word, a part of a word and a
    // trailing space all miss.
    for (const char* w : {"", "ladder", "Stat_Traza", "TRAZAR", "INI_TRAZADO "}) {
        EXPECT_EQ(run(w), QString()) << w;
    }
    EXPECT_TRUE(comm.calls.isEmpty());
    EXPECT_TRUE(sim.calls.isEmpty());
    EXPECT_TRUE(drawing.calls.isEmpty());
    EXPECT_EQ(sim.mode, QString());
}
