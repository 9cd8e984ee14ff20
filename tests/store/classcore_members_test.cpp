// Members of the application object: whole-text and block accessors, the task caches and the focus task.
#include "store/storetest.h"

namespace {

// Loads small application texts with setText and checks what the accessors of core answer about
// them. Whole-text and block reads and the focus task work on the text as it stands, while task
// names, default states and frequencies come from caches that LoadTask has to fill first. A test
// that changes the text therefore calls LoadTask again before it reads the caches. Calls that go
// past the caches are checked by their answer and by the line they leave in the error log.
class Members : public StoreTest {
protected:
    // As a fixture member this is built after the StoreTest base and destroyed before it, so it
    // spans the whole body of each test.
    PortGuard<Classcore> coreGuard{&core};
};

// Two tasks of 15 fields, a third with too few fields, and the open-task list.
const QString kTasks =
    lines({"<PRG>App", "<IFZ>Interfaz", "<:DVC010>Tareas abiertas|0|0|;TSK001:;TSK000:|||||", "</IFZ>", "<TSK>Tareas",
           "<;TSK000>PRINCIPAL||100|200|Secuencial|50|||Estado_1||0|Base = 10 Hz|0;0;0;0||", "</TSK000>",
           "<;TSK001>AUXILIAR||100|900|Secuencial|0|||SEQ_START||0|Base = 10 Hz|0;0;0;0||", "</TSK001>",
           "<;TSK002>CORTA|1|2|3", "</TSK002>", "</TSK>", "</PRG>"});

TEST_F(Members, NothingLoaded) {
    EXPECT_EQ(core.ChkCore(), 0);
    EXPECT_EQ(core.Corefile(QString()), QString());
    EXPECT_EQ(core.Corefile(QStringLiteral("TSK")), QString());
    EXPECT_EQ(core.Tasklist(), QString());
    // An unfilled slot still answers a usable frequency, 100, while its name is empty.
    EXPECT_EQ(core.TaskFrec(0), QStringLiteral("100"));
    EXPECT_EQ(core.Taskname(0), QString());
    // The answer is number, "=;" and key; with no open task both parts are empty and only the
    // separator remains.
    EXPECT_EQ(core.TaskFocus(), QStringLiteral("=;"));
    EXPECT_EQ(core.Tasklistcount(), 0);
    EXPECT_EQ(core.Appconn(QString()), QString());
    EXPECT_EQ(core.Appconn(QStringLiteral("TIN000")), QString());
    EXPECT_EQ(core.Conectando(), 0);
    EXPECT_EQ(core.Version(), QString());
}

TEST_F(Members, TheTextAndItsBlocks) {
    setText(lines({"<PRG>App", "<INP>Entradas", "<:INP000>A|1|p=0", "</INP>", "<MON>Monitores", "</MON>", "<DOC000APP>",
                   "sin cierre"}));
    EXPECT_EQ(core.ChkCore(), -1);
    EXPECT_EQ(core.Corefile(QString()), text());
    // The block starts at the line end of its opening line, so the caption "Entradas" is left out
    // and the leading line end stays in. The line end before the closing line is dropped.
    EXPECT_EQ(core.Corefile(QStringLiteral("INP")), QStringLiteral("\r\n<:INP000>A|1|p=0"));
    EXPECT_EQ(core.Corefile(QStringLiteral("MON")), QString());                               // an empty block
    EXPECT_EQ(core.Corefile(QStringLiteral("DOC000APP")), QStringLiteral("\r\nsin cierre"));  // no closing line
    EXPECT_EQ(core.Corefile(QStringLiteral("OUT")), QString());
    EXPECT_EQ(core.Corefile(QStringLiteral("IN")), QString());  // names match whole
    QString copy;
    core.GetMainFile(copy);
    EXPECT_EQ(copy, text());

    core.Filenme(QStringLiteral("/tmp/a.Kvr"));
    EXPECT_EQ(core.Filenme(), QStringLiteral("/tmp/a.Kvr"));
}

TEST_F(Members, TaskCaches) {
    setText(kTasks);
    core.LoadTask(3);
    EXPECT_EQ(core.Tasklist(), QStringLiteral("PRINCIPAL|AUXILIAR"));
    struct Case {
        int task;
        const char* name;
        const char* defl;
        const char* frec;
    };
    // The slots run from 0 to 23. An unused slot reads as an empty name with frequency 100, but 30
    // lies outside them, and there even the frequency is empty.
    const Case cases[] = {
        {0, "PRINCIPAL", "Estado_1", "50"},
        {1, "AUXILIAR", "SEQ_START", "100"},  // a frequency below 1 reads 100
        {2, "", "", "100"},                   // fewer than 13 fields: not cached
        {3, "", "", "100"},
        {23, "", "", "100"},
        {30, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core.Taskname(c.task), QString::fromUtf8(c.name)) << c.task;
        EXPECT_EQ(core.TaskDefl(c.task), QString::fromUtf8(c.defl)) << c.task;
        EXPECT_EQ(core.TaskFrec(c.task), QString::fromUtf8(c.frec)) << c.task;
    }
    EXPECT_EQ(core.Tasklistcount(), 2);  // three task records, cut at the first without a name

    // 0 keeps the caches; the next load empties them first.
    core.LoadTask(0);
    EXPECT_EQ(core.Tasklist(), QStringLiteral("PRINCIPAL|AUXILIAR"));
    setText(
        lines({"<TSK>Tareas", "<;TSK000>OTRA||1|2|Secuencial|10|||SEQ_START||0|x|0;0;0;0||", "</TSK000>", "</TSK>"}));
    // The new text has one task, so AUXILIAR would still show in slot 1 if the load did not clear
    // the old entries first.
    core.LoadTask(1);
    EXPECT_EQ(core.Tasklist(), QStringLiteral("OTRA"));
    EXPECT_EQ(core.Tasklistcount(), 1);
}

// The caches read the first line of each task key, in whatever order the tasks stand, and only the tasks up to
// the number given.
TEST_F(Members, TheTaskCachesReadTheFirstLineOfEachTaskKey) {
    // Builds only the opening line of a task, with 15 fields, enough to be cached; no closing
    // lines are needed for the load.
    const auto task = [](const char* key, const char* name) {
        return QStringLiteral("<;%1>%2||1|2|Secuencial|50|||SEQ_START||0|x|0;0;0;0||")
            .arg(QLatin1String(key), QLatin1String(name));
    };
    setText(lines({"<TSK>Tareas", task("TSK001", "UNO"), task("TSK0A0", "LETRAS"), task("TSK000", "CERO"),
                   task("TSK001", "UNO_BIS"), "<;TSK002>", task("TSK002", "DOS_BIS"), task("TSK003", "TRES"),
                   task("TSK004", "CUATRO"), "</TSK>"}));
    // The argument is the highest task number read, not a count: TSK003 lands in slot 3 and TSK004
    // is left out. Slot 2 stays empty because the first TSK002 line has no fields, and the later
    // DOS_BIS does not replace it.
    core.LoadTask(3);
    const char* const names[] = {"CERO", "UNO", "", "TRES", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(core.Taskname(i), QString::fromUtf8(names[i])) << i;
}

// A negative number does not get the default of an unused slot: the frequency is empty too, and
// each call logs its own line.
TEST_F(Members, ANegativeTaskNumberIsAFault) {
    EXPECT_EQ(core.Taskname(-1), QString());
    EXPECT_EQ(core.TaskFrec(-1), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:Taskname - 9")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:TaskFrec - 9")));
}

TEST_F(Members, TheTaskCountNeverPassesTheCaches) {
    QString t = QStringLiteral("\r\n<TSK>Tareas");
    // Makes tasks 0 to 24, one more than the caches hold. The number is padded to three digits in
    // the key and plain in the name, so 7 gives TSK007 and T7.
    for (int i = 0; i < 25; ++i)
        t += QStringLiteral("\r\n<;TSK%1>T%2||1|2|Secuencial|50|||SEQ_START||0|x|0;0;0;0||\r\n</TSK%1>")
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(i);
    setText(t + QStringLiteral("\r\n</TSK>"));
    core.LoadTask(25);
    EXPECT_EQ(core.Taskname(23), QStringLiteral("T23"));
    EXPECT_EQ(core.Tasklistcount(), 24);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:Tasklistcount - 9 - 24 - 24")));
}

TEST_F(Members, TheFocusTask) {
    struct Case {
        const char* list;
        const char* focus;
    };
    // The last entry of the open list has the focus: of TSK001 and TSK012 it is TSK012, answered
    // as its three digits, "=" and its key. A blank list counts as an empty one.
    const Case cases[] = {
        {";TSK001:;TSK012:", "012=;TSK012"},
        {";TSK003:", "003=;TSK003"},
        {" ", "=;"},
        {"", "=;"},
    };
    for (const Case& c : cases) {
        setText(lines({"<IFZ>x", "<:DVC010>Tareas abiertas|0|0|"}) + QString::fromUtf8(c.list) +
                QStringLiteral("|||||\r\n</IFZ>"));
        EXPECT_EQ(core.TaskFocus(), QString::fromUtf8(c.focus)) << c.list;
    }
}

}  // namespace
