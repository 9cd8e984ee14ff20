// The connection gesture: its start, wait and finish, the status word, the rules that turn a source and a target
// into a link, a transition, an origin or a new target, and the label place of a new transition.
#include <QCoreApplication>
#include <QTimer>

#include <functional>

#include "editing/editingtest.h"
#include "ports/editorport.h"

using namespace txt;

namespace {

// A wait that runs a script (the events that would finish the gesture) and returns.
class ScriptedWait : public Classcore::ConnectionWait {
public:
    // An empty script makes run() return at once, which stands for a wait that ends without a
    // finish.
    std::function<void()> during;
    int runs = 0;
    // Only counted: the script runs inside run(), so the wait returns when the script does, not
    // when end() is called.
    int ends = 0;
    void run() override {
        ++runs;
        if (during) during();
    }
    void end() override { ++ends; }
};

class PointerDesktop : public FakeDesktop {
public:
    void setScreenPointer(int pointer) override { calls << QStringLiteral("screen(%1)").arg(pointer); }
};

class PointerEditor : public EditorPort {
public:
    QStringList calls;
    QString Controledit(const QString&, const QString&) override { return {}; }
    void setMousePointer(int pointer) override { calls << QStringLiteral("editor(%1)").arg(pointer); }
};

// The outcome lines as the indicator fake logs them, text and numbers together, so a change to the
// wording, an accent or a number must be repeated here.
const QString kMade = QStringLiteral("Muestraestado(Esta conexión fue Realizada Exitosamente,6295552,0,0)");
const QString kCancelled = QStringLiteral("Muestraestado(Esta conexión Fue Cancelada,1064960,0,0)");
const QString kRefused = QStringLiteral("Muestraestado(Esta conexión No se Puede Realizar,0,12648447,0)");

class Connection : public EditingTest {
protected:
    // With the scripted wait a gesture runs from start to end inside Inicioconexion, on one call
    // stack and with no event loop.
    Connection() {
        setText(linksApp());
        core.setConnectionWait(&wait);
    }
    // The status-line texts shown so far.
    QStringList shown() const { return indicatorFake.calls.filter(QStringLiteral("Muestraestado(")); }
    // A whole gesture: start from the source, finish on the target inside the wait.
    int drop(const QString& source, const QString& target, const QString& mode = QString(),
             const QString& complement = QString()) {
        // Starts at 1 because the finish is expected to return -1: if the start were ignored or
        // the wait never ran, the caller would get the 1 and fail.
        int result = 1;
        wait.during = [&] { result = core.Finalconexion(target); };
        core.Inicioconexion(source, QStringLiteral("Lleve El Mouse"), mode, complement);
        // The script refers to this call's locals and parameters, so it must not stay installed
        // after the return.
        wait.during = nullptr;
        return result;
    }

    ScriptedWait wait;
    // Each fake is declared before the guard that points to it, so the guard is destroyed first
    // and never refers to a dead object.
    PointerDesktop pointerDesktop;
    PortGuard<DesktopPort> pointerGuard{&pointerDesktop};
    PointerEditor pointerEditor;
    PortGuard<EditorPort> editorGuard{&pointerEditor};
};

TEST_F(Connection, AGestureWaitsUntilItsFinishAndLeavesNothingBehind) {
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(core.Conectando(), 0);
    core.setConnectionStatus(QStringLiteral("CONIFZ"));
    QStringList seen;
    wait.during = [&] {
        seen << core.StatusConexion() << QString::number(core.Conectando()) << core.connectionStatus();
        // A second start is ignored twice over, and so is the status word it would set.
        core.setConnectionStatus(QStringLiteral("CONEST"));
        // This start differs in source, message and mode, and each has its check below: the
        // recorded source, the status lines and the link finally written.
        core.Inicioconexion(QStringLiteral(";EST000TSK000"), QStringLiteral("otra"), QStringLiteral("Cambia"),
                            QStringLiteral("x"));
        seen << core.StatusConexion() << core.connectionStatus();
        EXPECT_EQ(core.Finalconexion(QStringLiteral(":TIN000TSK001")), -1);
        seen << core.StatusConexion() << QString::number(core.Conectando());
    };
    core.Inicioconexion(QStringLiteral(":INP001"), QStringLiteral("Conexión: Lleve El Mouse"), QString(), QString());
    // The first three entries are the source, -1 while connecting and the word set beforehand. The
    // next two show the same source and word after the ignored start, so CONEST did not replace
    // CONIFZ. The last two, empty and 0, are read inside the wait, so the finish itself clears the
    // gesture before Inicioconexion returns.
    EXPECT_EQ(seen, (QStringList{":INP001", "-1", "CONIFZ", ":INP001", "CONIFZ", "", "0"}));
    EXPECT_EQ(wait.runs, 1);  // the ignored start did not wait
    EXPECT_EQ(wait.ends, 1);
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(core.Conectando(), 0);
    EXPECT_EQ(core.connectionStatus(), QStringLiteral("CONOK"));
    // The first gesture's mode was kept: a plain link, not a retarget.
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN000TSK001"), 3), QStringLiteral(":INP001"));
    // Just the prompt and the result: the message of the ignored start, "otra", is absent.
    EXPECT_EQ(shown(), (QStringList{"Muestraestado(Conexión: Lleve El Mouse,0,12648384,0)", kMade}));
    EXPECT_EQ(pointerDesktop.calls, (QStringList{"screen(13)", "screen(0)"}));
    EXPECT_EQ(pointerEditor.calls, (QStringList{"editor(13)", "editor(0)"}));

    // A wait that ends without a finish (the program quitting) leaves no gesture and restores the pointers.
    wait.during = nullptr;
    pointerDesktop.calls.clear();
    // No finish is scripted, so the clean-up checked next has to come from Inicioconexion itself
    // once the wait returns.
    core.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(core.Conectando(), 0);
    EXPECT_EQ(pointerDesktop.calls, (QStringList{"screen(13)", "screen(0)"}));
    // A start without a source starts nothing, and the status word set for it is taken back.
    core.setConnectionStatus(QStringLiteral("CONEST"));
    core.Inicioconexion(QString(), QStringLiteral("m"), QString(), QString());
    EXPECT_EQ(core.connectionStatus(), QStringLiteral("CONOK"));
    EXPECT_EQ(core.Conectando(), 0);
    // The list was not cleared after the previous gesture, so the same two entries mean that the
    // start without a source touched no pointer.
    EXPECT_EQ(pointerDesktop.calls, (QStringList{"screen(13)", "screen(0)"}));
    // A finish with no gesture pending writes nothing and ends no wait.
    const QString before = text();
    EXPECT_EQ(core.Finalconexion(QStringLiteral(":TIN000TSK000")), -1);
    EXPECT_EQ(text(), before);
    // Still the 1 of the first gesture: neither the wait that returned by itself nor the finish
    // without a gesture called end().
    EXPECT_EQ(wait.ends, 1);
    EXPECT_EQ(core.Quitarconexion(QStringLiteral(":INP000")), 0);
}

TEST_F(Connection, TheEventLoopWaitEndsAtTheFinish) {
    core.setConnectionWait(nullptr);
    QStringList order;
    // A zero timer fires only when events are processed, so "finish" before "returned" proves that
    // Inicioconexion processed events itself and did not return until the finish had come.
    QTimer::singleShot(0, [&] {
        order << QStringLiteral("finish");
        core.Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
    });
    core.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
    order << QStringLiteral("returned");
    EXPECT_EQ(order, (QStringList{"finish", "returned"}));
    EXPECT_EQ(shown().last(), kCancelled);
}

TEST_F(Connection, ReplacingTheDocumentCancelsThePendingGesture) {
    core.Deshacerfunc(QStringLiteral("RESET"));
    wait.during = [&] {
        core.Regpropsave(QStringLiteral(":INP000"), QStringLiteral("Cambiado"));
        core.Deshacerfunc(QStringLiteral("BACK"));
        core.Deshacerfunc(QStringLiteral("UNDO"));
        // No finish has been called, so the empty source here and the cancelled line below come
        // from the calls that replaced the document.
        EXPECT_EQ(core.StatusConexion(), QString());
    };
    core.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
    EXPECT_EQ(shown().last(), kCancelled);
    EXPECT_EQ(wait.ends, 1);

    // So does opening another application, before anything of it is read.
    wait.during = [&] {
        // Clearing the log makes entry 0 the first status line shown by the opening, which must be
        // the cancellation; value(0) gives an empty text if nothing was logged.
        indicatorFake.calls.clear();
        core.Leerarchivo(testenv::fixture(QStringLiteral("files/Mini.Kvr")));
        EXPECT_EQ(core.StatusConexion(), QString());
        EXPECT_EQ(shown().value(0), kCancelled);
    };
    core.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
    EXPECT_EQ(wait.ends, 2);
    setText(linksApp());

    // A source removed while the gesture waited gets no link.
    wait.during = [&] {
        core.Quitarregistro(QStringLiteral(":INP001"), QStringLiteral("INP"), 0, 0);
        core.Finalconexion(QStringLiteral(":TIN000TSK000"));
    };
    core.Inicioconexion(QStringLiteral(":INP001"), QStringLiteral("m"), QString(), QString());
    // INP000 is the link this pin has in linksApp(); INP001 here would mean that a removed
    // variable had been linked.
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN000TSK000"), 3), QStringLiteral(":INP000"));
    EXPECT_EQ(shown().last(), kRefused);

    // Nor a state removed while a new transition from it waited for its target.
    wait.during = [&] {
        core.Quitarregistro(QStringLiteral(";EST001TSK000"), QStringLiteral("ESTTSK000"), 0, 0);
        EXPECT_EQ(core.Finalconexion(QStringLiteral(";EST000TSK000")), -1);
    };
    core.Inicioconexion(QStringLiteral(";EST001TSK000"), QStringLiteral("m"), QString(), QString());
    // With the closing bracket the sample matches the tags of the state, its sub-blocks and its
    // transitions, such as <TRN000EST001TSK000>, but not a mention inside another record, such as
    // ;EST001TSK000|6000.
    EXPECT_FALSE(text().contains(QStringLiteral("EST001TSK000>")));
    EXPECT_EQ(shown().last(), kRefused);
    EXPECT_EQ(core.StatusConexion(), QString());
}

TEST_F(Connection, Rules) {
    struct Case {
        const char* what;
        std::function<void(Classcore&)> setup;
        const char* source;
        const char* mode;
        const char* complement;
        const char* target;
        const char* status;                          // the outcome shown
        QList<std::pair<QString, QString>> records;  // key and its whole field text afterwards
        // True for the refused and cancelled rows, whose text must equal the copy taken after the
        // setup.
        bool unchanged;                              // nothing written at all
    };
    const auto none = [](Classcore&) {};
    // A routine with an input and an output pin, and task pins of the older kinds.
    const auto routines = [](Classcore& c) {
        QString t = c.coreText();
        // joinLines puts CR LF before each line, so the replacement begins with the same break as
        // the anchor and ends with the anchor itself; the routine block lands just before the
        // tasks.
        t.replace(QStringLiteral("\r\n<TSK>Tareas"),
                  joinLines({QStringLiteral("<RUT>Rutinas"), QStringLiteral("<;RUT001>Rutina_1|||||||"),
                             QStringLiteral("<RINRUT001>Entradas"), QStringLiteral("<:RIN000RUT001>Ent|||||Ent||"),
                             QStringLiteral("</RINRUT001>"), QStringLiteral("<ROTRUT001>Salidas"),
                             QStringLiteral("<:ROT000RUT001>Sal|||||Sal||"), QStringLiteral("</ROTRUT001>"),
                             QStringLiteral("</RUT001>"), QStringLiteral("</RUT>"), QStringLiteral("<TSK>Tareas")}));
        // Matches in task 0 only: task 1 has no documentation block, and the closing tags of the
        // states carry their own key, as in </DOC000EST000TSK000>.
        t.replace(QStringLiteral("\r\n</DOC000TSK000>"),
                  joinLines({QStringLiteral("</DOC000TSK000>"), QStringLiteral("<CINTSK000>Entradas"),
                             QStringLiteral("<:CIN000TSK000>Varinp|||:INP000||Varinp||"),
                             QStringLiteral("</CINTSK000>"), QStringLiteral("<COTTSK000>Salidas"),
                             QStringLiteral("<:COT000TSK000>Vorout|||||Vorout||"), QStringLiteral("</COTTSK000>")}));
        c.setCoreText(t);
    };
    const Case cases[] = {
        {"input variable on a pin whose names are equal: both names follow",
         none,
         ":INP001",
         "",
         "",
         ":TIN000TSK000",
         "made",
         {{":TIN000TSK000", "Paro|||:INP001||Paro||"}},
         false},
        {"a pin with a second name of its own keeps it",
         [](Classcore& c) { c.Regpropsave(QStringLiteral(":TIN001TSK000"), QStringLiteral("|||||Propio")); },
         ":INP000",
         "",
         "",
         ":TIN001TSK000",
         "made",
         {{":TIN001TSK000", "Marcha|||:INP000||Propio||"}},
         false},
        {"task output pin on another task's input pin",
         none,
         ":TOT001TSK000",
         "",
         "",
         ":TIN000TSK001",
         "made",
         {{":TIN000TSK001", "Nivel|||:TOT001TSK000||Nivel||"}},
         false},
        {"output pin on a memory while an output is linked to it: the output's name stays",
         none,
         ":TOT000TSK000",
         "",
         "",
         ":ATR000",
         "made",
         {{":TOT000TSK000", "Motor|||:OUT000||Motor||"}, {":ATR000", "Cuenta|1|p=0|:TOT000TSK000||Cuenta||||||"}},
         false},
        {"output pin on the output of another pin it was the first variable of: the old connection goes",
         none,
         ":TOT001TSK000",
         "",
         "",
         ":OUT000",
         "made",
         {{":TOT000TSK000", "Luz|||:OUT002||Luz||"}, {":TOT001TSK000", "Motor|||:OUT000||Motor||"}},
         false},
        {"command on a task input pin",
         none,
         ":CMD000",
         "",
         "",
         ":TIN000TSK001",
         "made",
         {{":TIN000TSK001", "Orden|||:CMD000||Orden||"}},
         false},
        {"task input pin on a routine input: only the link field",
         routines,
         ":CIN000TSK000",
         "",
         "",
         ":RIN000RUT001",
         "made",
         {{":RIN000RUT001", "Ent|||:CIN000TSK000||Ent||"}},
         false},
        {"routine output on a routine input",
         routines,
         ":ROT000RUT001",
         "",
         "",
         ":RIN000RUT001",
         "made",
         {{":RIN000RUT001", "Ent|||:ROT000RUT001||Ent||"}},
         false},
        {"routine output on a task output pin",
         routines,
         ":ROT000RUT001",
         "",
         "",
         ":COT000TSK000",
         "made",
         {{":COT000TSK000", "Vorout|||:ROT000RUT001||Vorout||"}},
         false},
        {"an input variable on a routine input has no rule",
         routines,
         ":INP000",
         "",
         "",
         ":RIN000RUT001",
         "refused",
         {},
         true},
        {"a pin dropped on an interface variable has no rule",
         none,
         ":TIN000TSK000",
         "",
         "",
         ":INP001",
         "refused",
         {},
         true},
        {"retarget of a transition: only its field 0",
         none,
         ":TRN000EST000TSK000",
         "Cambia",
         "",
         ";EST000TSK000",
         "made",
         {{":TRN000EST000TSK000", ";EST000TSK000|10|20||(;OPR.TIN001.Orden;CND.LOG.?;ARG.ONN000.ON;); __||||"}},
         false},
        {"new origin with its name and place",
         none,
         ":ORG000TSK001",
         "Agrega",
         "Todos|3000|4000",
         ";EST001TSK001",
         "made",
         {{":ORG001TSK001", ";EST001TSK001|3000|4000||" + kNoCondition + "|Todos|||"}},
         false},
        {"new transition between states, its label placed",
         none,
         ";EST000TSK000",
         "",
         "",
         ";EST001TSK000",
         "made",
         {},
         false},
        {"a state dropped on itself writes nothing and is refused",
         none,
         ";EST000TSK000",
         "",
         "",
         ";EST000TSK000",
         "refused",
         {},
         true},
        {"cancel", none, ":INP000", "", "", "{CANCEL_CONEXION}", "cancelled", {}, true},
        {"refused drop", none, ";EST000TSK000", "", "", "{EVITA_CONEXION}", "refused", {}, true},
        {"no rule for the pair", none, ":INP000", "", "", ":OUT000", "refused", {}, true},
        {"a retarget dropped on the task has no state to add to",
         none,
         ":TRN000EST000TSK000",
         "Cambia",
         "",
         ";DTN",
         "refused",
         {},
         true},
        {"an origin is never led back", none, ":ORG000TSK001", "Agrega", "Todos|1|2", ";DTN", "refused", {}, true},
    };
    // Loading linksApp() again keeps each row independent of the links written by the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setText(linksApp());
        c.setup(core);
        indicatorFake.calls.clear();
        const QString before = text();
        // Every row expects -1, the refused ones included, so the return value proves only that
        // the finish ran; the outcome is read from the status line.
        EXPECT_EQ(drop(QString::fromUtf8(c.source), QString::fromUtf8(c.target), QString::fromUtf8(c.mode),
                       QString::fromUtf8(c.complement)),
                  -1);
        const QString status = QString::fromUtf8(c.status);
        EXPECT_EQ(shown().last(), status == QLatin1String("made")        ? kMade
                                  : status == QLatin1String("cancelled") ? kCancelled
                                                                         : kRefused);
        // Checking the last line alone would miss a success shown twice, or one shown before a
        // refusal.
        EXPECT_EQ(shown().filter(QStringLiteral("Exitosamente")).size(), status == QLatin1String("made") ? 1 : 0);
        // Whole records are compared, trailing empty fields included. The row of the new
        // transition lists none, so only its status is checked here; the next test reads what such
        // a drop writes.
        for (const auto& r : c.records) EXPECT_EQ(fields(r.first), r.second);
        if (c.unchanged) {
            EXPECT_EQ(text(), before);
        }
        EXPECT_EQ(core.StatusConexion(), QString());
        EXPECT_EQ(core.connectionStatus(), QStringLiteral("CONOK"));
    }
}

TEST_F(Connection, NewTransitionsAndTheirLabels) {
    // EST000TSK000 already has TRN000 and TRN001, hence 002. The states stand at 5000|450 and
    // 5000|2000: halfway down is 1225, and the label lies 380 below that, at 1605, and 2500 to the
    // right.
    drop(QStringLiteral(";EST000TSK000"), QStringLiteral(";EST001TSK000"));
    // The next free number, the target as its name, the label between the two states, the empty condition.
    EXPECT_EQ(fields(QStringLiteral(":TRN002EST000TSK000")),
              QStringLiteral(";EST001TSK000|7500|1605||") + kNoCondition + QStringLiteral("||||"));
    // A drop on ;DTN is stored as ;DTN006=Anterior. The label is placed from the source alone:
    // 5000|450 gives 7300|2080, which is 2300 to the right and 1630 down.
    drop(QStringLiteral(";EST001TSK001"), QStringLiteral(";DTN"));
    EXPECT_EQ(fields(QStringLiteral(":TRN001EST001TSK001")),
              QStringLiteral(";DTN006=Anterior|7300|2080||") + kNoCondition + QStringLiteral("||||"));

    struct Case {
        double x1, y1, x2, y2;
        const char* target;
        const char* label;
    };
    // The label's y is the midpoint of the two states plus 380 when the target is level or lower,
    // and plus 660 in the row where it is higher: 4000 and 1000 give 2500, then 3160. The ;DTN row
    // adds 2300 and 1630 to 1000|2000, the same distances as in the gesture above, so the 0|0 of
    // the other state does not show in the result.
    const Case cases[] = {
        {1000, 2000, 5000, 2000, ";EST002TSK000", "4300|2380"},
        {5000, 4000, 1000, 1000, ";EST002TSK000", "3200|3160"},
        {1000, 2000, 0, 0, ";DTN", "3300|3630"},
        {3000, 1000, 3000, 5000, ";EST002TSK000", "5500|3380"},
        {1000, 1000, 2234, 1000, ";EST002TSK000", "3746.4|1380"},  // a fraction of the width stays
    };
    for (const Case& c : cases) {
        setText(appText({rec(";EST001TSK000", QStringLiteral("A|%1|%2").arg(c.x1).arg(c.y1), 8),
                         rec(";EST002TSK000", QStringLiteral("B|%1|%2").arg(c.x2).arg(c.y2), 8),
                         QStringLiteral("</ESTTSK000>")}));
        // Called through the probe, without a gesture, so the placing is tested apart from the
        // linking.
        EXPECT_EQ(editing.Ubicaetiqueta(QStringLiteral(";EST001TSK000"), QString::fromUtf8(c.target), 100, 160),
                  QString::fromUtf8(c.label))
            << c.x1 << "," << c.y1 << " " << c.target;
    }
}

}  // namespace
