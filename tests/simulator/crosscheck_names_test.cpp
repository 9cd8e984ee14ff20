// Elements named alike, in any case, build into firmware that runs as drawn: the cross-check of the task simulator
// with the firmware on applications whose task, state and block names meet in the generated C text.
#include "simulator/crosscheckrun.h"
#include "simulator/hc08cpu.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/tasksimlines.h"

namespace {

using crosscheck::Change;
using crosscheck::CrossCheckTest;
using tasksimtest::State;
using tasksimtest::taskLines;

QString n3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QStringList startOrigin(int task) {
    return {QStringLiteral(";EST000TSK%1|6000|1200||").arg(n3(task)) +
            tasksimtest::timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) + QStringLiteral("|Inicio|||")};
}

// A task of three states in a ring, each lighting its own output, that stays a while in each.
QStringList ring(int task, const QString& seconds) {
    QList<State> states;
    for (int s = 0; s < 3; ++s)
        states << State{
            s,
            {tasksimtest::letOn(QStringLiteral("OUT00%1.$SALIDA_%2").arg(3 * task + s).arg(3 * task + s + 1))},
            {QStringLiteral(";EST%1TSK%2|").arg(n3((s + 1) % 3), n3(task)) +
             tasksimtest::timeCondition(QStringLiteral(">="), seconds)}};
    return taskLines(task, {}, {}, startOrigin(task), states);
}

class NamesAlike : public CrossCheckTest {
protected:
    // Gives a task or state ("TSK000", "EST001TSK000") a new name in the application text.
    void rename(const QString& key, const QString& name) {
        const QString head = QStringLiteral("<;") + key + QLatin1Char('>');
        const qsizetype at = text().indexOf(head);
        ASSERT_GE(at, 0) << key.toStdString();
        const qsizetype bar = text().indexOf(QLatin1Char('|'), at);
        replaceText(text().mid(at, bar - at + 1), head + name + QLatin1Char('|'));
    }
};

TEST_F(NamesAlike, TasksAndStatesNamedAlikeRunAsDrawn) {
    const struct {
        const char* what;
        QList<std::pair<const char*, const char*>> names;
        const char* outputs = nullptr;  // the outputs' names in place of "SALIDA_"
    } cases[] = {
        // The state's symbol was the task's identifier: the firmware drove the other task's slot.
        {"a task and its state", {{"TSK000", "VENTANA"}, {"EST001TSK000", "Ventana"}}},
        // Their symbols were one: SDCC refused the duplicate case.
        {"two states in another case", {{"EST000TSK001", "Rapido"}, {"EST002TSK001", "RAPIDO"}}},
        {"three states in any case",
         {{"EST000TSK000", "rapido"}, {"EST001TSK000", "RAPIDO"}, {"EST002TSK000", "Rapido"}}},
        // The task's identifier was the start symbol: the firmware wrote past the state bytes.
        {"a task named like the start", {{"TSK001", "SEQ_START"}}},
        {"a state named like the start", {{"EST002TSK000", "Seq_Start"}}},
        // A new name for the state that meets the task's.
        {"a new name that meets another",
         {{"TSK000", "A_2"}, {"EST000TSK000", "A"}, {"EST001TSK000", "a"}, {"EST002TSK000", "A_3"}}},
        // Letters of the file's code page were written as they stand: SDCC stopped at them.
        {"letters of the code page, and names of their plain letters",
         {{"TSK000", "VIGÍA"},
          {"EST000TSK000", "Señal"},
          {"EST001TSK000", "Senal"},
          {"EST002TSK000", "Vigía"},
          {"TSK001", "AÑO_ÚNICO"},
          {"EST000TSK001", "Año_Único"},
          {"EST002TSK001", "Œuvre_ß"}},
         "SEÑAL_"},
        // Characters a name of an older file may hold after its first letter.
        {"characters C takes in no name",
         {{"TSK000", "Bomba-1"},
          {"EST000TSK000", "Paso.1"},
          {"EST001TSK000", "Paso_1"},
          {"EST002TSK000", "Paso-1"},
          {"TSK001", "Bomba_1"},
          {"EST001TSK001", "Nivel/Alto"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openTasks(ring(0, QStringLiteral("0.5")) + ring(1, QStringLiteral("0.3")));
        for (const auto& [key, name] : c.names) rename(QLatin1String(key), QString::fromUtf8(name));
        if (c.outputs) replaceText(QStringLiteral("SALIDA_"), QString::fromUtf8(c.outputs));
        const std::vector<Change> run = expectAlike(3, {});
        // Both tasks went round their ring.
        ASSERT_FALSE(run.empty());
        for (int task = 0; task < 2; ++task) {
            std::vector<int> entered;
            for (const Change& change : run)
                if (entered.empty() || entered.back() != change.values.at(task))
                    entered.push_back(change.values.at(task));
            EXPECT_GE(entered.size(), 5u) << crosscheck::describe(run).toStdString();
        }
    }
}

// Two tasks with blocks of one name, each task calling its own: the task simulator leaves block calls out, so the
// firmware alone is run. Each block sets its own task's output.
TEST_F(NamesAlike, BlocksNamedAlikeRunTheirOwnTasksManeuvers) {
    QStringList lines;
    for (int task = 0; task < 2; ++task) {
        const QString call = QStringLiteral(
            "FLG.BHV000.All;VAR.EST601.$Mezcla;FNC.ASG.=!Llama_Bloque_1 (;"
            "CPL.NOV000.No_Var;XTN.NOV000.No_Var");
        const QString set =
            QStringLiteral("FLG.BHV000.All;VAR.OUT00%1.$SALIDA_%2;FNC.LET.=;CPL.SON001.$SET;XTN.NOV000.No_Var")
                .arg(task)
                .arg(task + 1);
        lines << taskLines(task, {}, {}, startOrigin(task), {State{0, {call}, {}}, State{601, {set}, {}}});
    }
    openTasks(lines);
    for (int task = 0; task < 2; ++task) rename(QStringLiteral("EST601TSK00%1").arg(task), QStringLiteral("Mezcla"));
    const std::vector<Change> run = runFirmware(1, {}, {});
    ASSERT_FALSE(run.empty());
    // Both tasks in their state, the outputs of both blocks set, nothing else.
    EXPECT_EQ(run.back().values, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}))
        << crosscheck::describe(run).toStdString();
}

// Blocks and textual functions named with letters of the file's code page, beside plain names of the same letters,
// and a constant and a table so named in the textual code: each task runs its own block and the textual function
// its maneuver calls (a plain one that calls an accented one in its code), and the CPU simulator finds its symbols
// and marks the states the firmware is in. The task simulator leaves these calls out: the firmware alone is run.
TEST_F(NamesAlike, BlocksAndTextualFunctionsWithLettersOfTheCodePageRunTheirCode) {
    const char* const blocks[] = {"Señal", "Senal"};
    const char* const textual[] = {"COD001.$Senal", "COD002.$Año"};
    QStringList lines;
    for (int task = 0; task < 2; ++task) {
        const QString block = QStringLiteral(
                                  "FLG.BHV000.All;VAR.EST601.$%1;FNC.ASG.=!Llama_Bloque_1 (;CPL.NOV000.No_Var;"
                                  "XTN.NOV000.No_Var")
                                  .arg(QString::fromUtf8(blocks[task]));
        const QString call = QStringLiteral(
                                 "FLG.BHV000.All;VAR.%1;FNC.ASG.=!Llama_Rutina_5 (;CPL.VOD003.$Void;XTN.VOD003.$Void;"
                                 "XTP.VOD003.$Void;XTQ.VOD003.$Void;XTR.VOD003.$Void")
                                 .arg(QString::fromUtf8(textual[task]));
        const QString set =
            QStringLiteral("FLG.BHV000.All;VAR.OUT00%1.$SALIDA_%2;FNC.LET.=;CPL.SON001.$SET;XTN.NOV000.No_Var")
                .arg(task)
                .arg(task + 1);
        lines << taskLines(task, {}, {}, startOrigin(task), {State{0, {block, call}, {}}, State{601, {set}, {}}});
    }
    openTasks(lines);
    for (int task = 0; task < 2; ++task)
        rename(QStringLiteral("EST601TSK00%1").arg(task), QString::fromUtf8(blocks[task]));
    const auto function = [](int n, const char* name, const char* body) {
        return QStringLiteral(
                   "<;COD00%1>%2|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||\r\n"
                   "void %2(void){\r\n%3}\r\n</COD00%1>\r\n")
            .arg(n)
            .arg(QString::fromUtf8(name), QString::fromUtf8(body));
    };
    replaceText(QStringLiteral("<;COD000>Temporal|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void"
                               "||||||||\r\nvoid Temporal(void){\r\n}\r\n</COD000>\r\n"),
                function(0, "Señal", "  v.$Acumulador_A = k.$Año_Uno + v.$Tabla_Señal[0] + 4;\r\n") +
                    function(1, "Senal", "  /* Señal() pone 5 */\r\n  Señal();\r\n") +
                    function(2, "Año", "  v.$Acumulador_B = 7;\r\n"));
    replaceText(QStringLiteral("<:KTE001>Uno|"), QString::fromUtf8("<:KTE001>Año_Uno|"));
    replaceText(QStringLiteral("<:ROM000>tabla_1[1]|"), QString::fromUtf8("<:ROM000>Tabla_Señal[1]|"));

    const std::vector<Change> run = runFirmware(1, {}, {QStringLiteral("SYS000"), QStringLiteral("SYS001")});
    ASSERT_FALSE(run.empty());
    // Both tasks in their state, the outputs of both blocks set, Señal's 1 + 0 + 4 and Año's 7.
    EXPECT_EQ(run.back().values, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 5, 7}))
        << crosscheck::describe(run).toStdString();
    const QString c = binText(QStringLiteral("xx.c"));
    EXPECT_EQ(wideOutsideComments(c), QString());
    EXPECT_TRUE(c.contains(QString::fromUtf8("  /* Señal() pone 5 */\r\n"))) << c.toStdString();

    // The CPU simulator's own load of the image: the symbols of the debug link, and the states it marks.
    Modulesimula::Cargamemoria(loads.images.first());
    for (const char* name : {"_STKADR_", "_TASKL24_", "_ESTADO_", "_BUF03_", "_BUF0C_", "_BUFLED_", "_BUF0B_"})
        EXPECT_FALSE(Modulesimula::Buscasimbolo(QLatin1String(name)).isEmpty()) << name;
    EXPECT_EQ(Modulesimula::debugKey().missingSymbol(), QString());
    for (int pass = 0; pass < 20; ++pass) ASSERT_TRUE(Modulesimula::runPass());
    const int states = Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QStringLiteral("_ESTADO_")));
    for (int task = 0; task < 2; ++task)
        EXPECT_EQ(Modulesimula::stateReference(task, Modulesimula::cpuCore().memory().read(uint16_t(states + task))),
                  QStringLiteral(";EST000TSK00%1").arg(task));
    EXPECT_EQ(
        Modulesimula::Leememoria(Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QStringLiteral("_BUF0B_"))), 4),
        QStringLiteral("00010001"));
    Modulesimula::forgetFirmware();
}

}  // namespace
