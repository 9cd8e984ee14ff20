// The property window's logic: opening, dispatch and closing of sheets, pages, timer rows, menu rows, the
// communications sheet's mirror and the hooks of other subsystems.
#include <QTimer>

#include "common/fakes.h"
#include "editcontrol/moduleedita.h"
#include "ports/port.h"
#include "propsheettest.h"

namespace {

class Sheets : public testing::Test {
protected:
    // Timers and view are set before a sheet can open. The Moduleedita state is reset because it
    // belongs to no object of this fixture, and a mode left by one test would otherwise reach the
    // next.
    Sheets() {
        logic.setTimers(&timers);
        logic.setView(&view);
        Moduleedita::resetState();
    }
    // A sheet procedure that builds its sheet with build() on "CARGA" and records every message.
    void sheet(const QString& name, std::function<void()> build = nullptr) {
        // On "CARGA" the order is that of a sheet being built: Cubrehoja(), Iniciahoja(), then the
        // rows. Without build the sheet opens with no rows, which is enough for the tests that
        // look only at messages.
        procs.add(logic, name, [this, build](const QString& m, const QString&) {
            if (m == QLatin1String("CARGA")) {
                logic.Cubrehoja(QStringLiteral("SHOW"));
                logic.Iniciahoja(QStringLiteral("Hoja"));
                if (build) build();
            }
        });
    }
    void add(const char* kind, const char* alias, const char* description) {
        // The description is read as UTF-8 because captions such as "Calibración" hold accented
        // letters; kind and alias are plain ASCII.
        logic.Agregacontrol(QLatin1String(kind), QLatin1String(alias), QString::fromUtf8(description));
    }

    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    proptest::RecordingView view;
    proptest::Procedures procs;
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    // Declared last and therefore destroyed first, while the timers, view and procedures it was
    // given still exist.
    FormpropLogic logic;
};

// Follows one opening from the kind word "TRAZADO" to the procedure Opcionestrazado, then switches
// pages. Each TAB row starts a page, and the rows added after it belong to that page.
TEST_F(Sheets, OpeningBuildsTheSheetAndShowsPageZero) {
    sheet(QStringLiteral("Opcionestrazado"), [this] {
        add("TAB", "", "Trazados|300|400");
        add("TXT", "a", "Uno|20|100|ED|");
        add("TAB", "", "Otra|300|400");
        add("TXT", "b", "Dos|20|100|ED|");
    });
    EXPECT_EQ(logic.Propcontrol(QStringLiteral("TRAZADO"), QStringLiteral("arg")), "");
    EXPECT_EQ(procs.calls, (QStringList{"Opcionestrazado|CARGA|arg"}));
    // The order matters: the view is shown while covered and uncovered afterwards, and the focus
    // is set last.
    EXPECT_EQ(view.calls, (QStringList{"cover", "show", "uncover", "started", "focus"}));
    EXPECT_EQ(view.caption, "Hoja");
    EXPECT_EQ(Moduleedita::Leemodo(), "OCULTA");
    EXPECT_TRUE(logic.texts()[0].visible);
    EXPECT_FALSE(logic.texts()[1].visible);
    EXPECT_TRUE(logic.tabs()[0].visible && logic.tabs()[1].visible);
    // The third tab exists although only two TAB rows were added; a tab without a page is hidden,
    // not absent.
    EXPECT_FALSE(logic.tabs()[2].visible);
    EXPECT_EQ(logic.tabs()[0].caption, "Trazados");
    EXPECT_TRUE(logic.tabs()[0].selected);

    logic.tabClicked(1);
    EXPECT_FALSE(logic.texts()[0].visible);
    EXPECT_TRUE(logic.texts()[1].visible);
    EXPECT_TRUE(logic.tabs()[1].selected);
    // A click on the tab already selected must leave its page showing.
    logic.tabClicked(1);
    EXPECT_TRUE(logic.texts()[1].visible);
}

// With no procedure behind the word the window still opens and stays covered. Cancelar must close
// it all the same, with no procedure to tell.
TEST_F(Sheets, AKindWordThatNamesNoSheet) {
    logic.Propcontrol(QStringLiteral("NADA"), QString());
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.covered);
    logic.fixedButton(QStringLiteral("Cancelar"));
    EXPECT_FALSE(view.shown);
    EXPECT_TRUE(procs.calls.isEmpty());
}

// Aplicar sends "APLICA" each time and leaves the sheet open. Aceptar sends "ACEPTA" alone, with
// no "APLICA" before it, and closes; Cancelar sends "CANCELA" and closes.
TEST_F(Sheets, FixedButtons) {
    sheet(QStringLiteral("Opcionesaplica"));
    logic.Propcontrol(QStringLiteral("APLICA"), QStringLiteral("TSK|TITULO APP"));
    logic.fixedButton(QStringLiteral("Aplicar"));
    logic.fixedButton(QStringLiteral("Aplicar"));
    EXPECT_TRUE(view.shown);
    // Applying does not reach the editor; the "INIC|" call comes with the closing.
    EXPECT_TRUE(editorFake.calls.isEmpty());
    logic.fixedButton(QStringLiteral("Aceptar"));
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(logic.isOpen());
    EXPECT_EQ(editorFake.calls, (QStringList{"INIC|"}));
    logic.Propcontrol(QStringLiteral("APLICA"), QString());
    logic.fixedButton(QStringLiteral("Cancelar"));
    EXPECT_EQ(procs.calls,
              (QStringList{"Opcionesaplica|CARGA|TSK|TITULO APP", "Opcionesaplica|APLICA|", "Opcionesaplica|APLICA|",
                           "Opcionesaplica|ACEPTA|", "Opcionesaplica|CARGA|", "Opcionesaplica|CANCELA|"}));
    // One call for the sheet closed by Aceptar and one for the sheet closed by Cancelar.
    EXPECT_EQ(editorFake.calls.size(), 2);
}

TEST_F(Sheets, DeactivationCancels) {
    sheet(QStringLiteral("Opcionestarea"));
    logic.Propcontrol(QStringLiteral("TAREA"), QString());
    logic.deactivated();
    EXPECT_EQ(procs.calls.last(), "Opcionestarea|CANCELA|");
    EXPECT_FALSE(view.shown);
    logic.deactivated();  // already closed
    // The two calls are "CARGA" and a single "CANCELA"; the second deactivation adds none.
    EXPECT_EQ(procs.calls.size(), 2);
}

TEST_F(Sheets, ADialogOfTheSheetDoesNotCancelIt) {
    // The procedure calls deactivated() from inside its own "APLICA", as happens when a message
    // box opens in the middle of the work. The logic has to notice that it is still applying and
    // keep the sheet open.
    procs.add(logic, QStringLiteral("Opcionestarea"), [this](const QString& m, const QString&) {
        // A message shown while applying takes the activation from the property window.
        if (m == QLatin1String("APLICA")) logic.deactivated();
    });
    logic.Propcontrol(QStringLiteral("TAREA"), QString());
    logic.Aplicarhoja();
    EXPECT_TRUE(logic.isOpen());
    EXPECT_FALSE(procs.calls.contains(QStringLiteral("Opcionestarea|CANCELA|")));
}

// The sheet showing gets its "CANCELA" before the new one gets its "CARGA", so the old procedure
// can still read its own rows. The argument passes through whole, even with a "|" inside it.
TEST_F(Sheets, OpeningAnotherSheetCancelsTheOneShowing) {
    sheet(QStringLiteral("Opcionesentrada"), [this] {
        add("TAB", "", "Calibración|300|500");
        add("TIM", "timread", "0|Opcionesentrada|EVENTO");
    });
    sheet(QStringLiteral("Opcionessalida"));
    logic.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003"));
    logic.Asignacontrol(QStringLiteral("TIM"), QStringLiteral("timread"), QStringLiteral("300"));
    // Asserted so that the later check proves a running timer was stopped, not one that never ran.
    ASSERT_TRUE(timers.isRunning(0));
    logic.Propcontrol(QStringLiteral("SALIDAS"), QStringLiteral(":OUT002|Salida"));
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|CARGA|:INP003", "Opcionesentrada|CANCELA|",
                                        "Opcionessalida|CARGA|:OUT002|Salida"}));
    EXPECT_FALSE(timers.isRunning(0));
    EXPECT_TRUE(logic.isOpen());
}

// ---- Timer rows ---------------------------------------------------------------------------------------------------

class Timers : public Sheets {
protected:
    // Two pages with one timer row each: row 0 is "otro" on page zero, row 1 is "timread" on the
    // second page. Both start with interval 0. The recorded "CARGA" is cleared so that the tests
    // count only their own calls.
    Timers() {
        sheet(QStringLiteral("Opcionesentrada"), [this] {
            add("TAB", "", "Calibración|300|500");
            add("TIM", "otro", "0|Opcionesentrada|OTRO");
            add("TAB", "", "Lectura|300|500");
            add("TIM", "timread", "0|Opcionesentrada|EVENTO");
        });
        logic.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003"));
        procs.calls.clear();
    }
    void assign(const char* alias, const char* value) {
        logic.Asignacontrol(QStringLiteral("TIM"), QLatin1String(alias), QLatin1String(value));
    }
};

// Follows row 1 through page changes and new intervals. It runs only while its page shows and an
// interval has been assigned; leaving the page stops it and coming back starts it with the
// interval it kept.
TEST_F(Timers, RunOnlyOnTheirPage) {
    EXPECT_TRUE(timers.running.empty());  // interval 0: silent until one is assigned
    logic.tabClicked(1);
    EXPECT_TRUE(timers.running.empty());
    assign("timread", "300");
    EXPECT_EQ(timers.interval(1), 300);
    logic.tabClicked(0);
    EXPECT_FALSE(timers.isRunning(1));
    logic.tabClicked(1);
    EXPECT_EQ(timers.interval(1), 300);  // again, without a new interval
    assign("timread", "0");
    EXPECT_FALSE(timers.isRunning(1));
    logic.tabClicked(0);
    logic.tabClicked(1);
    EXPECT_EQ(timers.interval(1), 300);  // "0" stopped it but kept its interval
    assign("timread", "70000");          // beyond what a timer row takes
    EXPECT_FALSE(timers.isRunning(1));
    assign("timread", "250");
    // The timer has just been given 250 on the page showing, so accepting the sheet is what has to
    // stop it.
    logic.Aceptarhoja();
    EXPECT_TRUE(timers.running.empty());
}

// The tick number is the row's position over the whole sheet. The procedure and message come from
// the row's description, "0|Opcionesentrada|EVENTO", and the alias is the argument.
TEST_F(Timers, TickCallsTheRowProcedureWithItsAlias) {
    // Row 1 is not on the page showing, yet its tick is delivered: pages decide which timers run,
    // not which ticks are passed on.
    logic.timerTick(1);
    logic.timerTick(0);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|EVENTO|timread", "Opcionesentrada|OTRO|otro"}));
    logic.timerTick(5);  // no such row
    EXPECT_EQ(procs.calls.size(), 2);
}

TEST_F(Timers, ATickWhileTheSameTimerRunsIsDropped) {
    int nested = 0;
    procs.add(logic, QStringLiteral("Opcionesentrada"), [&](const QString& m, const QString&) {
        // The counter moves only on "EVENTO", because && and || stop early. The first "EVENTO"
        // goes on to the nested ticks; a later one returns at once, so the test cannot recurse
        // without end.
        if (m != QLatin1String("EVENTO") || nested++ > 0) return;
        // The procedure waits; meanwhile both timers tick.
        logic.timerTick(1);
        // Only the row whose procedure is running is held back; the other row's tick goes through,
        // which gives the "OTRO" call.
        logic.timerTick(0);
    });
    logic.timerTick(1);
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|EVENTO|timread", "Opcionesentrada|OTRO|otro"}));
    logic.timerTick(1);
    // Once the first call has returned the row takes ticks again, so the third call is a new
    // "EVENTO".
    EXPECT_EQ(procs.calls.size(), 3);
}

// A sheet takes eight timer rows. The ninth, "t8", is kept out of both the rows and the register
// of controls, and the refusal is written to the error log.
TEST_F(Timers, NoNinthTimerRow) {
    logic.Iniciahoja(QStringLiteral("Ocho"));
    for (int i = 0; i < 9; ++i)
        logic.Agregacontrol(QStringLiteral("TIM"), QStringLiteral("t%1").arg(i), QStringLiteral("100|P|M"));
    EXPECT_EQ(logic.timers().size(), 8u);
    EXPECT_FALSE(logic.Registrocontroles().contains(QStringLiteral("t8")));
    EXPECT_TRUE(work.errorLog().contains(QStringLiteral(": Formprop: Sub:Agregacontrol - 9 - TIM\r\n")));
}

// Retardoprop() returns only when the tick of its own timer arrives. That timer has number 8, just
// past the numbers 0 to 7 of the timer rows.
TEST_F(Timers, DelayWaitsForItsOwnTick) {
    logic.Retardoprop(0);  // no interval: no wait
    EXPECT_TRUE(timers.log.isEmpty() || !timers.log.last().startsWith(QStringLiteral("start 8")));
    // The tick is queued beforehand because the next call does not return without it; it fires
    // while Retardoprop() runs the event loop.
    QTimer::singleShot(0, [this] { logic.timerTick(SheetTimers::kDelay); });
    logic.Retardoprop(50);
    EXPECT_EQ(timers.log.mid(timers.log.size() - 2), (QStringList{"start 8 50", "stop 8"}));
}

// ---- Menu rows ----------------------------------------------------------------------------------------------------

TEST_F(Sheets, MenuReportsTheChosenItem) {
    // A menu row holds procedure, message, item words, captions and a context, separated by "|". A
    // choice is reported as message, two-digit position, word and context. Row "lcd" has no words,
    // so the caption "Tres" is reported in their place.
    sheet(QStringLiteral("Opcionesdisplay"), [this] {
        add("TAB", "", "Formatos|300|400");
        add("MNU", "dsp1",
            "Opcionesdisplay|GRIDSEL|AGREGAR;DUPLICAR;QUITAR|Agregar formato;Duplicar formato;"
            "Quitar formato|");
        add("MNU", "lcd", "Funcionlcd|LISTSEL||Uno;-;Tres|fijo");
    });
    procs.add(logic, QStringLiteral("Funcionlcd"));
    logic.Propcontrol(QStringLiteral("DISPLAY"), QString());
    int choice = 1;
    // The choice is made while the menu is up. The variable is captured by reference, so the later
    // value 2 is used by the same lambda.
    view.onPopup = [&] { logic.menuChosen(choice); };
    // The last argument lists the positions that can be chosen: 0 and 2 are in it, so item 1 comes
    // out disabled.
    logic.Lanzamenu(QStringLiteral("dsp1"), QStringLiteral("c"), QStringLiteral("0;2"));
    ASSERT_EQ(view.menu.size(), 3);
    EXPECT_FALSE(view.menu[1].enabled);
    EXPECT_EQ(procs.calls.last(), "Opcionesdisplay|GRIDSEL|01|DUPLICAR|c");
    logic.Lanzamenu(QStringLiteral("dsp1"), QString(), QString());  // the stored context is reported again
    EXPECT_EQ(procs.calls.last(), "Opcionesdisplay|GRIDSEL|01|DUPLICAR|c");
    choice = 2;  // the separator counts
    logic.Lanzamenu(QStringLiteral("lcd"), QString(), QString());
    EXPECT_EQ(procs.calls.last(), "Funcionlcd|LISTSEL|02|Tres|fijo");
    logic.Lanzamenu(QStringLiteral("nadie"), QString(), QString());
    // Still three after the call with "nadie": an alias without a menu row shows nothing.
    EXPECT_EQ(view.calls.count(QStringLiteral("popup")), 3);
}

// ---- Communications sheet -----------------------------------------------------------------------------------------

TEST_F(Sheets, CommunicationsSheetMirrorsItsNumberRows) {
    // The two number rows repeat each other. After a change in one the logic sends "SINCRO" with
    // the row's number, and this procedure copies the value to the other row.
    procs.add(logic, QStringLiteral("Opcionescomunica"), [this](const QString& m, const QString& a) {
        if (m == QLatin1String("CARGA")) {
            logic.Iniciahoja(QStringLiteral("Comunicaciones"));
            add("TAB", "", "Interno|300|400");
            add("VAL", "repcmdx", "Reposición|70|100|0|100|1|5");
            add("VAL", "repcmd", "Reposición|70|100|0|100|1|5");
        }
        if (m != QLatin1String("SINCRO")) return;
        // The number arrives with a leading blank, " 0" for repcmdx and " 1" for repcmd; a
        // comparison with "0" would never match.
        const QString other = a == QLatin1String(" 0") ? QStringLiteral("repcmd") : QStringLiteral("repcmdx");
        const QString self = other == QLatin1String("repcmd") ? QStringLiteral("repcmdx") : QStringLiteral("repcmd");
        logic.Asignacontrol(QStringLiteral("VAL"), other, logic.Leecontrol(QStringLiteral("VAL"), self, QString()));
    });
    logic.Propcontrol(QStringLiteral("COMUNICA"), QString());
    ASSERT_EQ(logic.values().size(), 2u);
    procs.calls.clear();
    logic.valueTyped(0, QStringLiteral("42"));
    // Just one "SINCRO": the value written by Asignacontrol() does not send another, or the two
    // rows would call each other for ever.
    EXPECT_EQ(procs.calls, (QStringList{"Opcionescomunica|SINCRO| 0"}));
    EXPECT_EQ(logic.values()[1].text, "42");
    // 50 is the middle of the range 0 to 100, so it stands for the value 50 whichever way the bar
    // runs.
    logic.valueScrolled(1, 50);
    EXPECT_EQ(procs.calls.last(), "Opcionescomunica|SINCRO| 1");
    EXPECT_EQ(logic.values()[0].text, "50");
    EXPECT_EQ(procs.calls.size(), 2);
}

// ---- Hooks --------------------------------------------------------------------------------------------------------

TEST_F(Sheets, RowKindOfAnotherSubsystem) {
    QStringList lcd;
    // Stands in for a subsystem with its own row kind. It records each message with the row's
    // position and text, and what it returns for "APLICA" becomes the value that Leecontrol()
    // gives.
    logic.registerKind(QStringLiteral("LCD"), [&](const QString& m, int i, const QString& t, int) {
        lcd << QStringLiteral("%1 %2 %3").arg(m).arg(i).arg(t);
        if (m == QLatin1String("CARGA")) {
            // The hook moves the layout on by itself, so that the next row would start below its
            // own.
            logic.layout().setDisplayCells(logic.layout().displayCells() + 16);
            logic.layout().setCurrentTop(logic.layout().currentTop() + 495 + logic.layout().rowHeight() + 50);
        }
        return m == QLatin1String("APLICA") ? QStringLiteral("[01] Hola") : QString();
    });
    sheet(QStringLiteral("Opcionesdisplay"), [this] {
        add("TAB", "", "Formatos|300|400");
        add("LCD", "lcd1", "descripcion");
    });
    logic.Propcontrol(QStringLiteral("DISPLAY"), QString());
    EXPECT_EQ(logic.layout().displayCells(), 16);
    // The page starts at 300 and its row height is 400, both from the TAB row; with the 495 and 50
    // added by the hook the top ends at 1245.
    EXPECT_EQ(logic.layout().currentTop(), 300 + 495 + 400 + 50);
    EXPECT_EQ(logic.Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString()), "[01] Hola");
    logic.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QStringLiteral("[02] Adios"));
    // The order a hook can rely on: "INIC" and "CARGA" as the row is added, "OCULTA" before
    // "MUESTRA" when the page is shown, then one message for each read or assignment.
    EXPECT_EQ(lcd, (QStringList{"INIC 0 ", "CARGA 0 descripcion", "OCULTA 0 ", "MUESTRA 0 ", "APLICA 0 ",
                                "ASIGNA 0 [02] Adios"}));
}

// A line break is refused in any field. The optional third argument names a further character that
// the field cannot hold, here the ";" that separates list entries. Each refusal gives one message
// that begins with the field's name.
TEST_F(Sheets, TextBoundForARecordIsRefusedWithAMessage) {
    FakeDialogs dialogs;
    PortGuard<DialogPort> guard(&dialogs);
    EXPECT_TRUE(logic.checkFieldText(QStringLiteral("Nombre"), QStringLiteral("Motor 1")));
    EXPECT_FALSE(logic.checkFieldText(QStringLiteral("Nombre"), QStringLiteral("Motor\r\n1")));
    EXPECT_FALSE(logic.checkFieldText(QStringLiteral("Lista"), QStringLiteral("a;b"), QStringLiteral(";")));
    EXPECT_EQ(dialogs.messages(), (QStringList{"Nombre: El texto no puede contener saltos de línea.",
                                               "Lista: El texto no puede contener el carácter \";\"."}));
}

}  // namespace
