// Elements named alike, in any case, build into firmware that runs as drawn: the cross-check of the task simulator
// with the firmware on applications whose task, state and block names meet in the generated C text.
#include "simulator/crosscheckrun.h"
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openTasks(ring(0, QStringLiteral("0.5")) + ring(1, QStringLiteral("0.3")));
        for (const auto& [key, name] : c.names) rename(QLatin1String(key), QLatin1String(name));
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

}  // namespace
