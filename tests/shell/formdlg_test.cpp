/*
 * Tests the dialog calls that ask a question, edit a value, text, time or days, or show a message.
 * Such a call runs its own wait, so a test first schedules an action with at() or whenShown(),
 * then makes the call and checks what it returns. Buttons, keys, the time-out, a forced close and
 * the loss of activation compete to end the wait, and the first of them decides the answer.
 * Time-outs run on the fixture's clock, so they end at an exact millisecond however slow the
 * machine is. The last tests plug in a recording frame to check what the dialog asks of a frame,
 * and in which order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>

#include "common/activation.h"
#include "common/fakes.h"
#include "platform/twips.h"
#include "shell/commands.h"
#include "shell/formdlg_fixture.h"
#include "widgets/ui/formdlg_frame.h"

namespace {

// The captions and messages hold accented letters, so the literals are read as UTF-8.
QString q(const char* s) { return QString::fromUtf8(s); }

TEST_F(FormdlgTest, CaptionCarriesTheProgramVersion) {
    EXPECT_EQ(dlg.windowTitle(), q("Tzo-Modular para KOR  Vr.4.3.1"));
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::Tool));
    // Not being modal, the dialog leaves the main window open to clicks during a wait; the
    // activation tests further down cover what such a click does.
    EXPECT_FALSE(dlg.isModal());
}

TEST_F(FormdlgTest, ButtonsStandRightToLeftInTheirSlots) {
    struct Case {
        const char* mode;
        const char* captions;
        // Left edge in twips of OK, NO and ESC; -1 for a hidden button.
        std::array<int, 3> left;
        std::array<const char*, 3> caption;
    };
    // The slots start at 120, 1860 and 3600 twips, 1740 apart, and the shown buttons fill them
    // from the right: with OK and ESC alone, ESC takes 3600 and OK 1860. The mode decides which
    // buttons show. Captions go by position, so a hidden button gets its text too, as the "WAIT"
    // case checks.
    const Case cases[] = {
        {"OK_ESC_WAIT_TIME=5000", "Sí||No salir", {1860, -1, 3600}, {"Sí", "", "No salir"}},
        {"OK_NO_WAIT_TIME=5000", "Sí|No|Cancelar", {1860, 3600, -1}, {"Sí", "No", "Cancelar"}},
        {"OK_NO_ESC_WAIT_TIME=20000", "Sí|No|Cancelar", {120, 1860, 3600}, {"Sí", "No", "Cancelar"}},
        {"OK_WAIT_", "Ok", {3600, -1, -1}, {"Ok", "", ""}},
        {"WAIT", "a|b|c", {-1, -1, -1}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        at(0, [&] {
            for (int i = 0; i < 3; ++i) {
                QPushButton* b = dlg.button(i);
                EXPECT_EQ(b->isVisible(), c.left[i] >= 0) << c.mode << " button " << i;
                if (c.left[i] >= 0) {
                    EXPECT_EQ(twips::fromPx(b->x()), c.left[i]) << c.mode << " button " << i;
                }
                EXPECT_EQ(b->text(), q(c.caption[i])) << c.mode << " button " << i;
                // The button row stands 800 twips above the bottom of the 2300 twips window.
                EXPECT_EQ(twips::fromPx(b->y()), 1500);
            }
            EXPECT_EQ(dlg.heightTwips(), 2300);
            EXPECT_EQ(dlg.widthTwips(), 5280);
            // Key 27 is Escape. It ends the wait without a button, which the "WAIT" case needs
            // because it shows none; that is why the call below answers "ESC" in each case.
            dlg.Procesateclas(27, q("OK_ESC"));
        });
        EXPECT_EQ(dlg.Confirmaopcion(q(c.mode), q("¿Salir?"), q(c.captions)), q("ESC")) << c.mode;
    }
}

TEST_F(FormdlgTest, EachButtonAnswersItsTag) {
    struct Case {
        const char* kind;
        const char* captions;
        int button;
        const char* answer;
    };
    // The answer of the third button depends on its caption as well as on the kind of dialog.
    // "Borrar" gives "CLR" to a question, "<.CLR.>" to a value and an empty text to the text
    // editor, while "Cancelar" cancels. OK answers a value with the first field of its default,
    // here the 7 of "7|1|0|10".
    const Case cases[] = {
        {"CFM", "Sí|No|Cancelar", Formdlg::OkButton, "OK"},
        {"CFM", "Sí|No|Cancelar", Formdlg::NoButton, "NO"},
        {"CFM", "Sí|No|Cancelar", Formdlg::EscButton, "ESC"},
        {"CFM", "Sí|No|Borrar", Formdlg::EscButton, "CLR"},
        {"VAL", "Aceptar|Cancelar|Borrar", Formdlg::EscButton, "<.CLR.>"},
        {"VAL", "Aceptar|Cancelar|Borrar", Formdlg::NoButton, ""},
        {"VAL", "Aceptar|Cancelar|Cancelar", Formdlg::EscButton, ""},
        {"VAL", "Aceptar|Cancelar|Borrar", Formdlg::OkButton, "7"},
        {"TXT", "Aceptar|Cancelar|Borrar", Formdlg::EscButton, ""},
        {"TXT", "Aceptar|Cancelar|Borrar", Formdlg::OkButton, "nombre"},
    };
    for (const auto& c : cases) {
        // Queued before the call, the click runs once the call has entered its wait.
        at(0, [&] { dlg.button(c.button)->click(); });
        const QString mode = q("OK_NO_ESC_WAIT_TIME=5000");
        QString answer;
        if (QLatin1String(c.kind) == QLatin1String("CFM")) answer = dlg.Confirmaopcion(mode, q("m"), q(c.captions));
        else if (QLatin1String(c.kind) == QLatin1String("VAL"))
            answer = dlg.Editavalor(mode, q("m"), q(c.captions), q("7|1|0|10"));
        else answer = dlg.Editatexto(mode, q("m"), q(c.captions), q("nombre"));
        EXPECT_EQ(answer, q(c.answer)) << c.kind << " " << c.captions << " button " << c.button;
        // The cases share one dialog, so a call has to leave it hidden and idle before the next
        // one starts.
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.isBusy());
    }
}

TEST_F(FormdlgTest, EnterAndEscapeAnswerWhetherOrNotTheirButtonsShow) {
    // Only the NO button shows in this first question, yet Enter answers "OK"; in the second,
    // Escape answers "ESC" with the ESC button hidden.
    at(0, [&] { enter(focusHolder()); });
    EXPECT_EQ(dlg.Confirmaopcion(q("NO_WAIT"), q("m"), q("|No|")), q("OK"));
    at(0, [&] { escape(focusHolder()); });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("m"), q("Sí|No|")), q("ESC"));
    // Keys reaching the window itself (a day box has the focus) answer the same way.
    at(0, [&] { enter(&dlg); });
    // No day box was changed, so Enter returns the default days as they were given.
    EXPECT_EQ(dlg.Editadias(q("OK_WAIT"), q("m"), q("Aceptar"), q("LMMJVSDE")), q("LMMJVSDE"));
    at(0, [&] { escape(&dlg); });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("m"), q("Sí|No|")), q("ESC"));
}

TEST_F(FormdlgTest, TextEditorStartsSelectedAndAnswersInTheModesCase) {
    auto* box = child<QLineEdit>(q("Textedicion"));
    struct Case {
        const char* mode;
        const char* typed;
        const char* answer;
    };
    // NAME keeps one capital at the start and lowers the rest, UCAS raises the whole text, and a
    // mode with neither leaves the text as typed.
    const Case cases[] = {
        {"NAME_TITL_OK_NO_WAIT_TIME=20000", "MOTOR PRINCIPAL", "Motor principal"},
        {"UCAS_TITL_OK_NO_WAIT_TIME=20000", "motor", "MOTOR"},
        {"OK_NO_WAIT_TIME=20000", "MoTor", "MoTor"},
    };
    for (const auto& c : cases) {
        at(0, [&] {
            EXPECT_EQ(box->text(), q("Primero"));  // the default up to its first "|"
            EXPECT_EQ(box->selectedText(), q("Primero"));
            EXPECT_EQ(dlg.focusWidget(), box);
            box->setText(q(c.typed));
            // Enter is sent to the box, which holds the focus, and not to the focus holder that
            // the questions use.
            enter(box);
        });
        EXPECT_EQ(dlg.Editatexto(q(c.mode), q("Nombre"), q("Aceptar|Cancelar"), q("Primero|Segundo")), q(c.answer))
            << c.mode;
    }
}

TEST_F(FormdlgTest, TimeOutEndsAWaitingDialogAsCancelled) {
    bool waitingBefore = false;
    at(0, [&] {
        // At 5999 of 6000 ms the dialog must still be waiting; the one millisecond that follows
        // ends it. The state is read between the two steps, because after the call the window is
        // hidden either way.
        advance(5999);
        waitingBefore = dlg.isVisible() && unanswered();
        advance(1);
    });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_ESC_WAIT_TIME=6000"), q("¿Salir?"), q("Sí||No salir")), q("ESC"));
    EXPECT_TRUE(waitingBefore);
    EXPECT_FALSE(dlg.isVisible());
    at(0, [&] { advance(40); });
    // A value or a time cancelled by its time-out answers an empty string, where a question
    // answers "ESC".
    EXPECT_EQ(dlg.Editavalor(q("OK_NO_WAIT_TIME=40"), q("m"), q("Aceptar|Cancelar"), q("5|1|0|9")), QString());
    at(0, [&] { advance(40); });
    EXPECT_EQ(dlg.Editatiempo(q("OK_NO_WAIT_TIME=40"), q("m"), q("Aceptar|Cancelar"), q("1:2")), QString());
    at(0, [&] { advance(50); });
    // A message takes its time-out from "TIME=" without a "WAIT" in the mode and still waits until
    // it ends. It returns nothing, so the stopped timer is what can be checked.
    dlg.Presentamensajes(q("TIME=50"), q("Guardado"), q("Ok"));
    EXPECT_FALSE(dlg.isTimerOn());
}

// The timer goes off when its interval has passed on the clock, whenever its ticks come.
TEST_F(FormdlgTest, AnEarlyTickWaitsForTheRestOfTheTimeOut) {
    // Starts at -2 because -1 is what timeOutRemaining() gives when no time-out is running, as the
    // last line of the test checks.
    qint64 leftAfterEarlyTick = -2;
    bool waitingAfterEarlyTick = false;
    at(0, [&] {
        // Moves the clock without advance(), so that the early tick is delivered by hand. 1500 of
        // 2000 ms are gone and 500 remain; the tick must not end the dialog, and the advance(500)
        // that follows reaches the end exactly.
        now += 1500;
        dlg.timerstatusTick();
        leftAfterEarlyTick = dlg.timeOutRemaining();
        waitingAfterEarlyTick = dlg.isTimerOn() && unanswered();
        advance(500);
    });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT_TIME=2000"), q("m"), q("Sí|No")), q("ESC"));
    EXPECT_EQ(leftAfterEarlyTick, 500);
    EXPECT_TRUE(waitingAfterEarlyTick);
    EXPECT_EQ(dlg.timeOutRemaining(), -1);
}

TEST_F(FormdlgTest, NoTimeOutWithoutANumberOrWithZero) {
    for (const char* mode : {"OK_WAIT_TIME=0", "OK_WAIT"}) {
        bool stillWaiting = false;
        // These 200 ms are real time, not the test's clock. If a zero counted as an interval
        // already over, the dialog would have ended by then and Enter would come too late to
        // answer "OK".
        at(200, [&] {
            stillWaiting = dlg.isVisible() && unanswered();
            enter(focusHolder());
        });
        EXPECT_EQ(dlg.Confirmaopcion(q(mode), q("m"), q("Sí")), q("OK")) << mode;
        EXPECT_TRUE(stillWaiting) << mode;
    }
    // A message without a time waits for a click.
    bool shown = false;
    at(200, [&] {
        shown = dlg.isVisible() && unanswered();
        dlg.button(Formdlg::OkButton)->click();
    });
    dlg.Presentamensajes(QString(), q("Pulse Ok"), q("Ok"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dlg.isVisible());
}

// Each case runs one dialog with a 2 s time-out, acts 1 s later and reads how long the time-out still has.
TEST_F(FormdlgTest, InputKeysAndSomeButtonsRestartTheTimeOut) {
    // open makes the blocking call and act runs inside its wait; restarts tells whether the act
    // gives the time-out its full length again.
    struct Case {
        const char* name;
        std::function<QString(Formdlg&)> open;
        std::function<void(FormdlgTest&)> act;
        bool restarts;
    };
    const auto question = [](const char* mode, const char* caps) {
        // The lambda returned here copies the two pointers. That is enough because they point to
        // string literals, which live as long as the program.
        return [=](Formdlg& d) { return d.Confirmaopcion(q(mode), q("m"), q(caps)); };
    };
    const auto value = [](const char* mode, const char* caps) {
        return [=](Formdlg& d) { return d.Editavalor(q(mode), q("m"), q(caps), q("5|1|0|100")); };
    };
    const auto time = [](Formdlg& d) {
        return d.Editatiempo(q("OK_NO_ESC_WAIT_TIME=2000"), q("m"), q("Aceptar|Cancelar|Reponer"), q("1:2.5"));
    };
    const auto days = [](Formdlg& d) {
        return d.Editadias(q("OK_NO_ESC_WAIT_TIME=2000"), q("m"), q("Aceptar|Cancelar|Todos"), q("L"));
    };
    const auto text = [](Formdlg& d) {
        return d.Editatexto(q("OK_NO_WAIT_TIME=2000"), q("m"), q("Aceptar|Cancelar"), q("abc"));
    };
    const Case cases[] = {
        {"ordinary key", question("OK_ESC_WAIT_TIME=2000", "Sí||No salir"),
         [](FormdlgTest& t) { key(t.focusHolder(), Qt::Key_A, q("a")); }, true},
        {"click on the message", question("OK_ESC_WAIT_TIME=2000", "Sí||No salir"),
         [](FormdlgTest& t) { mouseDown(t.child<QPlainTextEdit>(q("Textmensaje"))->viewport()); }, false},
        {"OK under APL", question("OK_ESC_APL_WAIT_TIME=2000", "Aplicar||Cerrar"),
         [](FormdlgTest& t) { t.dlg.button(Formdlg::OkButton)->click(); }, true},
        {"NO under CLR", value("OK_NO_CLR_WAIT_TIME=2000", "Aceptar|Limpiar"),
         [](FormdlgTest& t) { t.dlg.button(Formdlg::NoButton)->click(); }, true},
        {"number typed", value("OK_NO_WAIT_TIME=2000", "Aceptar|Cancelar"),
         [](FormdlgTest& t) { t.child<QLineEdit>(q("Texteditavalor"))->setText(q("42")); }, true},
        {"mouse down on the number", value("OK_NO_WAIT_TIME=2000", "Aceptar|Cancelar"),
         [](FormdlgTest& t) { mouseDown(t.child<QLineEdit>(q("Texteditavalor"))); }, true},
        {"spin arrow", value("OK_NO_WAIT_TIME=2000", "Aceptar|Cancelar"),
         [](FormdlgTest& t) { t.child<QWidget>(q("VScrollconfdlg"))->setProperty("value", -1); }, true},
        {"key in the text box", text,
         [](FormdlgTest& t) { key(t.child<QLineEdit>(q("Textedicion")), Qt::Key_X, q("x")); }, true},
        {"mouse down on a time box", time, [](FormdlgTest& t) { mouseDown(t.child<QLineEdit>(q("Texteditatiempo2"))); },
         true},
        {"Reponer", time, [](FormdlgTest& t) { t.dlg.button(Formdlg::EscButton)->click(); }, false},
        {"ticking a day", days,
         [](FormdlgTest& t) { t.child<QWidget>(q("Checkseldias3"))->setProperty("checked", true); }, false},
        {"Todos", days, [](FormdlgTest& t) { t.dlg.button(Formdlg::EscButton)->click(); }, false},
    };
    for (const auto& c : cases) {
        qint64 remaining = -1;
        bool stillWaiting = false;
        at(0, [&] {
            // Only the clock moves here and no tick is delivered, so what is measured next is the
            // effect of the act alone.
            now += 1000;
            c.act(*this);
            // Read before the forced close, since an ended dialog has no time-out left to report.
            remaining = dlg.timeOutRemaining();
            stillWaiting = unanswered();
            dlg.Forzarcierre();
        });
        c.open(dlg);
        EXPECT_TRUE(stillWaiting) << c.name;
        // After 1000 of 2000 ms an untouched time-out has 1000 left; a restarted one counts from
        // the present moment and has the full 2000.
        EXPECT_EQ(remaining, c.restarts ? 2000 : 1000) << c.name;
    }
}

TEST_F(FormdlgTest, ForzarcierreEndsAWaitingDialogAsCancelled) {
    // The mode gives no time-out, so the forced close is what ends the wait.
    at(30, [&] { dlg.Forzarcierre(); });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("m"), q("Sí|No")), q("ESC"));
    at(30, [&] { dlg.Forzarcierre(); });
    EXPECT_EQ(dlg.Editatexto(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("abc")), QString());
    EXPECT_FALSE(dlg.isVisible());
}

// The dialog ended from outside (a command that closes or replaces the application) and, in the same pass before its
// wait sees it, a button or a key of the user's: the first answer stands.
TEST_F(FormdlgTest, AnAnswerAfterTheDialogWasEndedChangesNothing) {
    const struct {
        const char* what;
        std::function<void(Formdlg&)> answer;
    } cases[] = {
        {"OK", [](Formdlg& d) { d.button(Formdlg::OkButton)->click(); }},
        {"NO", [](Formdlg& d) { d.button(Formdlg::NoButton)->click(); }},
        {"Enter", [](Formdlg& d) { d.Procesateclas(13, QStringLiteral("OK_ESC")); }},
    };
    for (const auto& c : cases) {
        at(30, [&] {
            dlg.Forzarcierre();
            c.answer(dlg);
        });
        EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("m"), q("Sí|No")), q("ESC")) << c.what;
        at(30, [&] {
            dlg.Forzarcierre();
            c.answer(dlg);
        });
        // OK or Enter taken after the forced close would have returned "abc". NO gives an empty
        // text in either case, so for that button the question above is the check that tells the
        // two apart.
        EXPECT_EQ(dlg.Editatexto(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("abc")), QString()) << c.what;
    }
}

TEST_F(FormdlgTest, ClickOnAnotherWindowCancelsOnlyAnUnansweredDialog) {
    // Calls the handler directly, so this test does not depend on a window system moving the
    // activation.
    at(30, [&] { dlg.windowDeactivated(); });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("¿Guardar?"), q("Sí|No")), q("ESC"));
    // Answered first, the deactivation that follows keeps the answer.
    at(30, [&] {
        dlg.button(Formdlg::NoButton)->click();
        dlg.windowDeactivated();
    });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("¿Guardar?"), q("Sí|No")), q("NO"));
}

TEST_F(FormdlgTest, ActivatingTheMainWindowCancelsAWaitingQuestion) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    // Declared after the main window and so destroyed before it: a child still alive when its
    // parent goes would be deleted by the parent, although it stands on the stack.
    Formdlg question(&main);
    watch(question);  // its time-out never comes: only the activation can end it
    at(100, [&] { main.activateWindow(); });
    EXPECT_EQ(question.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("¿Guardar?"), q("Sí|No")), q("ESC"));
    // Shown again, the dialog is not cancelled by the activation changes its hiding caused.
    at(100, [&] { enter(question.findChild<QWidget*>(q("Textfocus"))); });
    EXPECT_EQ(question.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("¿Guardar?"), q("Sí|No")), q("OK"));
}

TEST_F(FormdlgTest, OnlyAnotherWindowOfTheProgramTakingTheActivationCancelsAWaitingQuestion) {
    activation::Window main;
    main.show();
    activation::give(&main);
    Formdlg question(&main);
    watch(question);  // its time-out never comes: the activation or Enter ends it
    const struct {
        const char* what;
        std::vector<QWidget*> activations;  // nullptr: to nothing (a window manager's move, another application)
        const char* answer;
    } cases[] = {
        {"to nothing and back to the dialog", {nullptr, &question}, "OK"},
        {"to nothing, then to the main window", {nullptr, &main}, "ESC"},
        {"straight to the main window", {&main}, "ESC"},
    };
    for (const auto& c : cases) {
        at(100, [&] {
            // Gives the dialog the activation first, so that each case starts from the same state
            // whatever the one before left.
            activation::give(&question);
            for (QWidget* window : c.activations) activation::give(window);
            // Enter is sent only if the moves have not cancelled the question. An "OK" therefore
            // means that it was still waiting after them, and an "ESC" that the moves themselves
            // ended it.
            if (question.tag(Formdlg::EscButton).isEmpty()) enter(question.findChild<QWidget*>(q("Textfocus")));
        });
        EXPECT_EQ(question.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("¿Guardar?"), q("Sí|No")), q(c.answer))
            << c.what;
    }
}

TEST_F(FormdlgTest, ButtonPressedAsTheTimeOutEndsKeepsItsAnswer) {
    at(30, [&] {
        // Button and time-out come in one action, so the wait cannot return between them. The
        // press is recorded first, and the clock reaching 5000 must not turn it into a cancel.
        dlg.button(Formdlg::OkButton)->click();
        advance(5000);
    });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("m"), q("Sí|No")), q("OK"));
}

TEST_F(FormdlgTest, DialogAskedForWhileAnotherWaitsEndsBothAsCancelled) {
    struct Case {
        const char* name;
        std::function<QString(Formdlg&)> outer;
        const char* outerAnswer;
    };
    // A cancelled question answers "ESC", the editors an empty string; both forms have to come
    // back from an outer call that was interrupted.
    const Case outers[] = {
        {"question", [](Formdlg& d) { return d.Confirmaopcion(q("OK_NO_WAIT"), q("m"), q("Sí|No")); }, "ESC"},
        {"question with time-out",
         [](Formdlg& d) { return d.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("m"), q("Sí|No")); }, "ESC"},
        {"value", [](Formdlg& d) { return d.Editavalor(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("1|1|0|9")); },
         ""},
        {"text", [](Formdlg& d) { return d.Editatexto(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("a")); }, ""},
        {"time", [](Formdlg& d) { return d.Editatiempo(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("5")); }, ""},
        {"days", [](Formdlg& d) { return d.Editadias(q("OK_NO_WAIT"), q("m"), q("Aceptar|Cancelar"), q("L")); }, ""},
    };
    struct Nested {
        const char* name;
        std::function<QString(Formdlg&)> call;
        const char* answer;
    };
    const Nested nesteds[] = {
        {"message",
         [](Formdlg& d) {
             // A message returns nothing, so a fixed "ESC" fills the result the table needs. For
             // this entry the real checks are that the call ends and that the window is hidden.
             d.Presentamensajes(q("TIME=3000"), q("Aviso"), q("Ok"));
             return q("ESC");
         },
         "ESC"},
        {"question", [](Formdlg& d) { return d.Confirmaopcion(q("OK_NO_WAIT_TIME=3000"), q("n"), q("Sí|No")); }, "ESC"},
        {"value", [](Formdlg& d) { return d.Editavalor(q("OK_WAIT"), q("n"), q("Aceptar"), q("1|1|0|9")); }, ""},
        {"task import", [](Formdlg& d) { return d.Importatareas(q("OK_NO_ESC_WAIT"), q("n"), q("I|E|C"), q("/")); },
         ""},
    };
    // The six outer dialogs meet the four nested ones, 24 pairs on one dialog object. A pair that
    // left something behind would disturb the next.
    for (const auto& o : outers) {
        for (const auto& n : nesteds) {
            // No time-out comes on the test's clock: both calls end without anybody answering.
            QString nestedAnswer = q("unset");
            bool hiddenAfterNested = false;
            at(30, [&] {
                // Runs on top of the outer call's wait, so the outer call cannot return before
                // this one has. If the nested call waited for an answer, both would hang until the
                // watchdog.
                nestedAnswer = n.call(dlg);
                hiddenAfterNested = !dlg.isVisible();
            });
            EXPECT_EQ(o.outer(dlg), q(o.outerAnswer)) << o.name << " / " << n.name;
            // The variable starts as "unset", so an empty answer from a cancelled call differs
            // from a nested call that never ran.
            EXPECT_EQ(nestedAnswer, q(n.answer)) << o.name << " / " << n.name;
            EXPECT_TRUE(hiddenAfterNested) << o.name << " / " << n.name;
            EXPECT_FALSE(dlg.isBusy());
        }
    }
    // The dialog works normally afterwards.
    at(0, [&] { enter(focusHolder()); });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO_WAIT"), q("m"), q("Sí|No")), q("OK"));
}

TEST_F(FormdlgTest, CallWithoutWaitReturnsAtOnceAndLeavesTheWindowShown) {
    // Without WAIT in the mode the call shows the window and returns an empty answer, since nobody
    // has had time to give one.
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_NO"), q("m"), q("Sí|No")), QString());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isBusy());
    EXPECT_EQ(dlg.Editavalor(q("OK_NO"), q("m"), q("Sí|No"), q("3|1|0|9")), QString());
    EXPECT_TRUE(dlg.isVisible());
    at(0, [&] { advance(20); });
    // The window is still shown from the calls above. This call waits, and its end hides the
    // window even though it was already there.
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_WAIT_TIME=20"), q("m"), q("Sí")), q("ESC"));
    EXPECT_FALSE(dlg.isVisible());
    // Closed from outside, a waiting dialog is cancelled; a dialog left shown just closes.
    bool stillShown = false;
    at(0, [&] {
        // During a wait, close() records a cancel and leaves the window up; it is hidden when the
        // call ends. That is why stillShown is expected to be true while the answer is "ESC".
        dlg.close();
        stillShown = dlg.isVisible();
    });
    EXPECT_EQ(dlg.Confirmaopcion(q("OK_WAIT"), q("m"), q("Sí")), q("ESC"));
    EXPECT_TRUE(stillShown);
    dlg.Confirmaopcion(q("OK_NO"), q("m"), q("Sí|No"));
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(FormdlgTest, MessageWaitsItsInitialDelayThenWritesTheStatusLine) {
    FakeIndicators status;
    PortGuard<IndicatorPort> guard(&status);
    // The variables start with values that fail the checks, so an action that never runs is
    // noticed.
    bool shownDuringDelay = true;
    QStringList callsDuringDelay;
    bool shownAfterDelay = false;
    QStringList callsAfterDelay;
    at(0, [&] {
        // One millisecond short of the delay of 150, neither the window nor the status line may
        // have been touched.
        advance(149);
        shownDuringDelay = dlg.isVisible();
        callsDuringDelay = status.calls;
        advance(1);
        // The delay is over on the clock, but the window appears only when the call goes on, after
        // this action returns. whenShown() queues itself again until then.
        whenShown([&] {
            shownAfterDelay = true;
            callsAfterDelay = status.calls;
            enter(focusHolder());
        });
    });
    dlg.Presentamensajes(q("TIME=3000"), q("Compilación Exitosa"), q("Ok"), 150, q("CPL"));
    EXPECT_FALSE(shownDuringDelay);
    EXPECT_TRUE(callsDuringDelay.isEmpty());
    EXPECT_TRUE(shownAfterDelay);
    EXPECT_EQ(callsAfterDelay, QStringList{q("Muestraestado( Compilación Exitosa,1064960,0,0)")});
    EXPECT_EQ(child<QPlainTextEdit>(q("Textmensaje"))->toPlainText(), q("Compilación Exitosa"));

    // Without "CPL" nothing reaches the status line.
    status.calls.clear();
    whenShown([&] { advance(20); });
    // The lower-case tag checks that "CPL" is matched by case.
    dlg.Presentamensajes(q("TIME=20"), q("Otro"), q("Ok"), 0, q("cpl"));
    EXPECT_TRUE(status.calls.isEmpty());
}

// The delay of 8 s never ends on the test's clock: only the dialog asked for during it can end it.
TEST_F(FormdlgTest, DialogDuringAnInitialDelayRunsAndEndsTheDelay) {
    QString inner;
    at(0, [&] {
        // Has to be queued before the inner call, which blocks. It answers the question with Enter
        // and leaves the message to the next action.
        whenShown([&] { enter(focusHolder()); });
        inner = dlg.Confirmaopcion(q("OK_NO_WAIT_TIME=5000"), q("n"), q("Sí|No"));
        // Runs after the question has ended. The message is not up yet, so the action keeps
        // queueing itself until the cut-short delay lets the message show, and then closes it with
        // Enter.
        whenShown([&] { enter(focusHolder()); });
    });
    dlg.Presentamensajes(q("TIME=5000"), q("m"), q("Ok"), 8000);
    EXPECT_EQ(inner, q("OK"));
}

TEST_F(FormdlgTest, WindowIsPlacedOverTheMainWindowsClientArea) {
    QMainWindow main;
    // The main window takes ownership of its central widget, so this one is not deleted here.
    auto* client = new QWidget;
    main.setCentralWidget(client);
    main.setGeometry(40, 30, 800, 600);
    main.show();
    client->setFixedSize(800, 600);  // 12000 x 9000 twips
    main.adjustSize();
    Formdlg placed(&main);
    struct Case {
        double x, y, corrX;
        int left, top;
    };
    // The dialog is 5280 twips wide and the area 12000. From x = 9000 it would reach 14280 and not
    // fit, so it goes to the left of the point: 9000 - 5280 + 300 = 4020. An x of 0 centres it:
    // (12000 - 5280) / 2 = 3360. From 1500 it ends at 6780 and fits, so it stays there and the
    // correction of 300 is not used.
    const Case cases[] = {{9000, 0, 300, 4020, 3500}, {0, 0, 0, 3360, 3500}, {1500, 600, 300, 1500, 600}};
    for (const auto& c : cases) {
        QPoint offset;
        at(0, [&] {
            // Measured from the client area's corner on the screen, which leaves out where the
            // main window itself stands. It is read during the wait, while the window is shown.
            offset = placed.pos() - client->mapToGlobal(QPoint(0, 0));
            placed.Forzarcierre();
        });
        placed.Editavalor(q("OK_WAIT"), q("m"), q("Aceptar"), q("1|1|0|9"), c.x, c.y, c.corrX);
        EXPECT_EQ(placed.leftTwips(), c.left) << c.x;
        EXPECT_EQ(placed.topTwips(), c.top) << c.y;
        EXPECT_EQ(offset, QPoint(twips::toPx(c.left), twips::toPx(c.top))) << c.x;
    }
}

TEST_F(FormdlgTest, TheAboutMessageFitsWithoutAScrollBar) {
    int scroll = -1;
    int lines = 0;
    bool shownBar = true;
    at(0, [&] {
        auto* box = child<QPlainTextEdit>(q("Textmensaje"));
        QApplication::processEvents();  // the box lays its text out
        scroll = box->verticalScrollBar()->maximum();
        lines = box->document()->lineCount();
        shownBar = box->verticalScrollBar()->isVisible() || box->horizontalScrollBar()->isVisible();
        dlg.Forzarcierre();
    });
    dlg.Presentamensajes(q("TIME=20000"), commands::aboutText(), q("Ok"));
    EXPECT_EQ(lines, 4);  // no line is wrapped
    // A maximum of 0 means there is nothing to scroll to, a stronger check than the bar being out
    // of sight.
    EXPECT_EQ(scroll, 0);
    EXPECT_FALSE(shownBar);
}

// A message of more lines than the box shows (as what a load mended in a damaged file) makes the box and the window
// taller by those lines, up to fourteen, with the button row at the foot: it reads without a scroll bar. A short
// message keeps the message's heights, and the next one after a long one too.
TEST_F(FormdlgTest, AMessageOfMoreLinesThanTheBoxShowsGrowsToShowThemAll) {
    const QString item = q("- BOMBA: se quitó la transición de Espera a Bombeo, que estaba cortada");
    // Builds a heading and n - 1 items, n lines in all, joined by line breaks.
    const auto lines = [&](int n) {
        QStringList text{q("El archivo está dañado. Al abrirlo:")};
        while (text.size() < n) text << item;
        return text.join(q("\r\n"));
    };
    // Two of these lines still fit the usual box and three make it grow; forty pass the limit and
    // scroll. Short messages stand between the long ones, so that a height kept from the call
    // before would show.
    const struct {
        QString text;
        bool grows;
        bool scrolls;  // more than the most the box grows to
    } cases[] = {{q("Archivo Guardado en Disco"), false, false},
                 {lines(7), true, false},
                 {q("Compilación Exitosa"), false, false},
                 {lines(3), true, false},
                 {lines(2), false, false},
                 {lines(40), true, true}};
    for (const auto& c : cases) {
        int scroll = -1;
        int height = 0;
        int boxBottom = 0;
        int buttonTop = 0;
        at(0, [&] {
            auto* box = child<QPlainTextEdit>(q("Textmensaje"));
            QApplication::processEvents();  // the box lays its text out
            scroll = box->verticalScrollBar()->maximum();
            height = dlg.heightTwips();
            // The box's foot is mapped into the dialog's coordinates so that it can be compared
            // with the top of the button row.
            boxBottom = box->mapTo(&dlg, QPoint(0, box->height())).y();
            buttonTop = dlg.button(0)->y();
            dlg.Forzarcierre();
        });
        dlg.Presentamensajes(QString(), c.text, q("Ok"));
        SCOPED_TRACE(c.text.left(40).toStdString());
        EXPECT_EQ(height > 2300, c.grows) << height;
        EXPECT_EQ(scroll > 0, c.scrolls) << scroll;
        EXPECT_LT(boxBottom, buttonTop);
        // The button row stays 800 twips above the foot at any height: 1500 in the usual window of
        // 2300, and further down by as much as the window grows.
        EXPECT_EQ(twips::fromPx(buttonTop), height - 800);
    }
}

TEST_F(FormdlgTest, AMessageBeforeTheMainWindowShowsIsCentredOnTheScreen) {
    QMainWindow main;  // not shown yet, as while the program starts
    main.setCentralWidget(new QWidget);
    main.resize(1000, 700);
    Formdlg early(&main);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed;
    at(0, [&] {
        // geometry() leaves out the window's own frame, and the checks below allow 8 pixels across
        // and 24 down from the exact centre.
        placed = early.geometry();
        early.Forzarcierre();
    });
    early.Presentamensajes(q("TIME=3000"), q("Archivo No Compatible con la presente Versión de Quorvane"), q("Ok"));
    EXPECT_GE(placed.left(), screen.left());
    EXPECT_GE(placed.top(), screen.top());
    EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 8) << placed.center().x();
    EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 24) << placed.center().y();
}

// A frame that records what the dialog asks of it.
class RecordingFrame : public FormdlgFrame {
public:
    explicit RecordingFrame(Formdlg& dlg) : m_dlg(dlg) {}
    QStringList calls;
    int widthSeen = 0;
    // What declining() returns: true tells the dialog that the frame has dealt with NO, so the
    // press gives no answer.
    bool handlesNo = true;

    void hideFrame() override { calls << q("hide"); }
    void hideFloating(bool withMenuList) override {
        calls << (withMenuList ? q("hideFloating+menu") : q("hideFloating"));
    }
    void showFrame(const QString& kind, const QString& message, const QString& deflt) override {
        calls << q("show %1 %2 %3").arg(kind, message, deflt);
        // Read at this moment to check that the dialog takes its width before it shows the frame.
        // OK is then disabled and the height changed, so that the tests can see both kept by the
        // dialog.
        widthSeen = m_dlg.widthTwips();
        m_dlg.button(Formdlg::OkButton)->setEnabled(false);
        m_dlg.setHeightTwips(3400);
    }
    void accepting(const QString& kind) override {
        calls << q("accepting ") + kind;
        // Stores the selection when OK is pressed; acceptedAnswer() hands the same text back once
        // the wait is over.
        m_dlg.setPendingAnswer(q("App.Kvr|TAREA|TSK001|/tmp"));
    }
    bool declining(const QString& kind) override {
        calls << q("declining ") + kind;
        return handlesNo;
    }
    void entering(const QString& kind) override { calls << q("entering ") + kind; }
    void applying(const QString& kind) override {
        calls << q("applying ") + kind;
        m_dlg.setPendingAnswer(q("aplicado"));
    }
    QString acceptedAnswer(const QString& kind) override {
        calls << q("answer ") + kind;
        return m_dlg.pendingAnswer();
    }

private:
    Formdlg& m_dlg;
};

// Nobody answers and no time-out comes on the test's clock: the calls end by themselves.
TEST_F(FormdlgTest, KindsOfOtherFramesAnswerCancelledUntilTheirFrameIsThere) {
    EXPECT_EQ(dlg.Importatareas(q("OK_NO_ESC_WAIT_TIME=60000"), q("Importar"), q("Importar|Explorar|Cancelar"), q("/")),
              QString());
    EXPECT_EQ(dlg.Editatabla(q("OK_ESC_WAIT"), q("Tabla"), q("Aceptar||Cancelar"), q("1;2;3")), QString());
    // The modes ask for a wait, but with no frame to fill the window the calls must neither wait
    // nor leave it shown.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.isBusy());
}

TEST_F(FormdlgTest, ImportFrameIsShownWideAndAnswersItsSelection) {
    RecordingFrame frame(dlg);
    dlg.setFrame(q("ITK"), &frame);
    const QString mode = q("OK_NO_ESC_WAIT_TIME=60000");
    const QString captions = q("Importar|Explorar|Cancelar");

    bool okDisabled = false;
    at(0, [&] {
        okDisabled = !dlg.button(Formdlg::OkButton)->isEnabled();
        dlg.button(Formdlg::NoButton)->click();  // the frame opens its folder list: no answer
        EXPECT_TRUE(unanswered());
        dlg.button(Formdlg::OkButton)->setEnabled(true);  // as the frame does once a task is picked
        dlg.button(Formdlg::OkButton)->click();
    });
    EXPECT_EQ(dlg.Importatareas(mode, q("Importar Tareas"), captions, q("/home")), q("App.Kvr|TAREA|TSK001|/tmp"));
    EXPECT_TRUE(okDisabled);
    EXPECT_TRUE(dlg.button(Formdlg::OkButton)->isEnabled());
    // The import is laid out 9705 twips wide, against 5280 for the ordinary dialogs.
    EXPECT_EQ(frame.widthSeen, 9705);
    // The order matters: the frame is hidden before it is shown, and it stores its selection in
    // accepting() before the dialog asks for the answer.
    EXPECT_EQ(frame.calls, (QStringList{q("hide"), q("show ITK Importar Tareas /home"), q("declining ITK"),
                                        q("accepting ITK"), q("answer ITK")}));

    // Cancelled, the import answers its pending answer, emptied at every show.
    frame.calls.clear();
    dlg.setPendingAnswer(q("old"));
    at(0, [&] { dlg.button(Formdlg::EscButton)->click(); });
    EXPECT_EQ(dlg.Importatareas(mode, q("Importar Tareas"), captions, q("/home")), QString());
    // Enter answers "OK" without the frame storing a selection.
    at(0, [&] { enter(focusHolder()); });
    // Enter does not go through accepting(), so the pending answer is still the one emptied at the
    // show.
    EXPECT_EQ(dlg.Importatareas(mode, q("Importar Tareas"), captions, q("/home")), QString());
    // The frame is a local and dies before the dialog, so it is taken out first; otherwise the
    // dialog would keep a pointer to a destroyed object.
    dlg.setFrame(q("ITK"), nullptr);
}

TEST_F(FormdlgTest, TableFrameAppliesAndTakesItsKeys) {
    RecordingFrame frame(dlg);
    for (const char* kind : {"TAB", "KTE", "ROM", "RDR"}) dlg.setFrame(q(kind), &frame);
    at(0, [&] {
        dlg.button(Formdlg::EscButton)->click();  // "Aplica": applies without answering
        // With "ENT_HID" Enter goes to the frame's entering() and Escape hides its floating parts;
        // neither answers. The mouse press on the dialog hides them too, this time with the menu
        // list.
        dlg.Procesateclas(13, q("ENT_HID"));
        dlg.Procesateclas(27, q("ENT_HID"));
        mouseDown(&dlg);
        EXPECT_TRUE(unanswered());
        dlg.Procesateclas(27, q("ESC"));
    });
    // The dialog is ended with Escape and still answers "aplicado": what was applied earlier stays
    // as the pending answer.
    EXPECT_EQ(dlg.Editaconstantes(q("OK_ESC_WAIT"), q("Constantes"), q("Aceptar||Aplica"), q("lista")), q("aplicado"));
    EXPECT_EQ(frame.calls, (QStringList{q("hide"), q("show KTE Constantes lista"), q("applying KTE"), q("entering KTE"),
                                        q("hideFloating"), q("hideFloating+menu")}));
    // The height the frame set while it was being shown is still there after the call.
    EXPECT_EQ(dlg.heightTwips(), 3400);
    for (const char* kind : {"TAB", "KTE", "ROM", "RDR"}) dlg.setFrame(q(kind), nullptr);
}

}  // namespace
