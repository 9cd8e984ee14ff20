// The modified and needs-compile indicators (marks, buttons, suspension, the undo ring behind "SAVE" and
// "RESET") and the status line's messages and progress steps.
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <iterator>
#include <random>

#include "ports/undocontrolport.h"
#include "shell/indicators.h"
#include "shelltest.h"
#include "store/classcore.h"

namespace {

// Stands in for the window and keeps just the latest values it was given, so a test reads the
// state after a call, not the history of calls.
struct RecordingView : IndicatorView {
    struct Shown {
        qint32 colour = 0;
        int image = 0;
        QString tooltip;
    };
    QMap<Mark, Shown> marks;
    QString status;
    // The -1 values mean that nothing was written yet; 0 would not do, since it is a colour and a
    // selection length that the tests expect.
    qint32 fore = -1, back = -1;
    bool bold = false;
    int selected = -1;
    bool focus = false;
    QString tracking;

    void showMark(Mark mark, qint32 colour, int image, const QString& tooltip) override {
        marks[mark] = {colour, image, tooltip};
    }
    void writeStatus(const QString& text, qint32 f, qint32 b, bool bo) override {
        status = text;
        fore = f;
        back = b;
        bold = bo;
    }
    void selectStatus(int length, bool takeFocus) override {
        selected = length;
        focus = takeFocus;
    }
    void writeTracking(const QString& text) override { tracking = text; }
};

// Remembers the last enabled state sent for each control name, which lets the tests see the undo
// ring through its button.
struct RecordingUndo : UndoControlPort {
    QMap<QString, bool> enabled;
    void setControlEnabled(const QString& control, bool on) override { enabled[control] = on; }
};

class IndicatorsTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the indicators exist before the core gets this text.
    // The fixture owns no core; it resets the one that core() returns.
    void SetUp() override { core().setCoreText(QStringLiteral("\r\n<PRG>P\r\n</PRG>")); }
    // A button that was never reported counts as disabled.
    bool undoEnabled() const { return undo.enabled.value(QStringLiteral("tbnDeshacer"), false); }
    // Appends to the core text, so that it differs from the text held when RESET was given.
    void edit(const QString& text) { core().setCoreText(core().coreText() + text); }

    // The view and the undo recorder come before the guard and the indicators that hold pointers
    // to them, so they are destroyed after them.
    RecordingView view;
    RecordingUndo undo;
    PortGuard<UndoControlPort> undoGuard{&undo};
    Indicators ind{&view};
};

using Mark = IndicatorView::Mark;

// The second argument decides about undo: 0 sets the mark alone, -1 also records a step. The state
// itself is told as -1 for modified and 0 for clean.
TEST_F(IndicatorsTest, SaveMarksModifiedAndRecordsAnUndoStepOnlyWhenAsked) {
    ind.Marcamodificado(QStringLiteral("RESET"), 0);
    EXPECT_FALSE(undoEnabled());
    edit(QStringLiteral("\r\n<:X>1"));
    ind.Marcamodificado(QStringLiteral("SAVE"), 0);
    EXPECT_EQ(ind.Estamodificado(), -1);
    EXPECT_EQ(view.marks[Mark::Save].colour, Indicators::kModified);
    EXPECT_EQ(view.marks[Mark::Save].image, 41);
    EXPECT_EQ(view.marks[Mark::Save].tooltip, QStringLiteral("Guardar Aplicación Editada en Disco"));
    EXPECT_FALSE(undoEnabled());
    ind.Marcamodificado(QStringLiteral("SAVE"), -1);
    EXPECT_TRUE(undoEnabled());

    ind.Marcamodificado(QStringLiteral("CLEAR"), 0);
    EXPECT_EQ(ind.Estamodificado(), 0);
    EXPECT_EQ(view.marks[Mark::Save].colour, Indicators::kClean);
    EXPECT_EQ(view.marks[Mark::Save].image, 3);
    EXPECT_EQ(view.marks[Mark::Save].tooltip, QStringLiteral("Guardar Aplicación en Disco"));
    EXPECT_TRUE(undoEnabled());  // a save keeps the undo ring

    ind.Marcamodificado(QStringLiteral("RESET"), 0);
    // RESET drops the recorded steps, unlike CLEAR, so the button goes off again.
    EXPECT_FALSE(undoEnabled());
}

TEST_F(IndicatorsTest, SuspendedMarkingKeepsTheMarkAndEnableKeepsWhatIsShown) {
    struct Case {
        const char* before;  // word shown before the suspension
        // SAVE is ignored while marking is suspended, so the expected value is simply the state
        // before DISABLE: -1 after SAVE, 0 after CLEAR.
        int expected;        // Estamodificado after DISABLE, SAVE, ENABLE
    } const cases[] = {{"SAVE", -1}, {"CLEAR", 0}};
    for (const Case& c : cases) {
        // Sets the starting state explicitly, because the previous round ends with the modified
        // mark set.
        ind.Marcamodificado(QLatin1String(c.before), 0);
        ind.Marcacompilar(QLatin1String(c.before));
        ind.Marcamodificado(QStringLiteral("DISABLE"), 0);
        ind.Marcacompilar(QStringLiteral("DISABLE"));
        // Asks for an undo step as well, so the suspension is tried with the fuller form of the
        // word.
        ind.Marcamodificado(QStringLiteral("SAVE"), -1);
        ind.Marcacompilar(QStringLiteral("SAVE"));
        EXPECT_EQ(ind.Estamodificado(), c.expected) << c.before;
        EXPECT_EQ(ind.Requierecompilar(), c.expected) << c.before;
        // Turning marking on again never loses a pending change nor invents one.
        ind.Marcamodificado(QStringLiteral("ENABLE"), 0);
        ind.Marcacompilar(QStringLiteral("ENABLE"));
        EXPECT_EQ(ind.Estamodificado(), c.expected) << c.before;
        EXPECT_EQ(ind.Requierecompilar(), c.expected) << c.before;
        // Proves that ENABLE really lifted the suspension; an unchanged state alone could also
        // mean that marking was still off.
        ind.Marcamodificado(QStringLiteral("SAVE"), 0);
        EXPECT_EQ(ind.Estamodificado(), -1);
    }
    ind.Marcamodificado(QStringLiteral("DISABLE"), 0);
    ind.Marcamodificado(QStringLiteral("RESET"), 0);  // RESET turns marking on and shows clean
    EXPECT_EQ(ind.Estamodificado(), 0);
    // If RESET had cleared the mark but left marking suspended, this SAVE would be ignored and the
    // state would stay 0.
    ind.Marcamodificado(QStringLiteral("SAVE"), 0);
    EXPECT_EQ(ind.Estamodificado(), -1);
}

TEST_F(IndicatorsTest, NeedsCompileIndicator) {
    ind.Marcacompilar(QStringLiteral("SAVE"));
    EXPECT_EQ(ind.Requierecompilar(), -1);
    EXPECT_EQ(view.marks[Mark::Compile].colour, Indicators::kChanged);
    EXPECT_EQ(view.marks[Mark::Compile].image, 39);
    EXPECT_EQ(view.marks[Mark::Compile].tooltip, QStringLiteral("Compilar la Aplicación Editada"));
    ind.Marcacompilar(QStringLiteral("CLEAR"));
    EXPECT_EQ(ind.Requierecompilar(), 0);
    EXPECT_EQ(view.marks[Mark::Compile].image, 9);
    EXPECT_EQ(view.marks[Mark::Compile].tooltip, QStringLiteral("Compilar la Aplicación"));
    ind.Marcacompilar(QStringLiteral("DISABLE"));
    // RESET follows DISABLE directly, without ENABLE, so the SAVE below marks again only if RESET
    // lifts the suspension for this indicator too.
    ind.Marcacompilar(QStringLiteral("RESET"));
    EXPECT_EQ(ind.compileColour(), Indicators::kClean);
    ind.Marcacompilar(QStringLiteral("SAVE"));
    EXPECT_EQ(ind.Requierecompilar(), -1);
}

TEST_F(IndicatorsTest, ProgressStepsCountAndGrowTheirSelection) {
    const QString padA = QStringLiteral("A") + QString(126, QLatin1Char(' '));
    // A word starting with "#" shows no text: it sets the count, blanks the line and empties the
    // selection.
    ind.Muestraprogreso(QStringLiteral("#5"), QStringLiteral("STEP"), QStringLiteral("PRG"));
    EXPECT_EQ(view.status, QString());
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(ind.stepCounter(), 5);
    ind.Muestraprogreso(QStringLiteral("A"), QStringLiteral("STEP"), QStringLiteral("PRG"));
    // The number is padded to three places and the word to 127 characters, here "A" and 126
    // spaces.
    EXPECT_EQ(view.status, QStringLiteral("  6:  ") + padA);
    EXPECT_EQ(view.fore, 0);
    // The selection is half the step count of the run, rounded down: step 6 gives 3, and step 7
    // below gives 3 again.
    EXPECT_EQ(view.selected, 3);
    EXPECT_TRUE(view.focus);
    // An empty word repeats the last one, so the line shows "A" again with the next number.
    ind.Muestraprogreso(QString(), QStringLiteral("STEP"), QString());
    EXPECT_EQ(view.status, QStringLiteral("  7:  ") + padA);
    EXPECT_EQ(view.selected, 3);
    ind.Muestraprogreso(QStringLiteral("#999"), QStringLiteral("STEP"), QString());
    // Counts on from 999 to 1000. The word is cut from 200 to 127 characters, while the four-digit
    // number is not cut to the three places; NO_FOCUS selects nothing and leaves the focus alone.
    ind.Muestraprogreso(QString(QStringLiteral("B")).repeated(200), QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    EXPECT_EQ(view.status, QStringLiteral("1000:  ") + QString(127, QLatin1Char('B')));  // the number whole
    EXPECT_EQ(view.selected, 0);
    EXPECT_FALSE(view.focus);
    // A run started below the counter goes on counting from it, its selection growing from nothing.
    ind.Muestraprogreso(QStringLiteral("#"), QStringLiteral("STEP"), QString());
    EXPECT_EQ(ind.stepCounter(), 1000);
    ind.Muestraprogreso(QStringLiteral("D"), QStringLiteral("STEP"), QString());
    EXPECT_TRUE(view.status.startsWith(QStringLiteral("1001:  D")));
    EXPECT_EQ(view.selected, 0);
    ind.Muestraprogreso(QString(), QStringLiteral("STEP"), QString());
    EXPECT_EQ(view.selected, 1);
    // With 2.5 taken as 2, the next step is 3 and selects 1; rounding up to 3 would make it step 4
    // and select 2.
    ind.Muestraprogreso(QStringLiteral("#2.5"), QStringLiteral("STEP"), QString());
    ind.Muestraprogreso(QString(), QStringLiteral("STEP"), QString());
    EXPECT_EQ(view.selected, 1);  // 2.5 made whole to the nearest even, and a step
    ind.Muestraprogreso(QStringLiteral("#99999"), QStringLiteral("STEP"), QString());
    ind.Muestraprogreso(QStringLiteral("C"), QStringLiteral("STEP"), QString());
    // The counter stops at 32767, the largest signed 16-bit value: neither the start at 99999 nor
    // the step after it goes further.
    EXPECT_EQ(ind.stepCounter(), 32767);
}

// Whatever writes the status line in whatever order (builds starting their runs of steps at any count, refused
// commands' words, results, messages, a word taken back), no numbered word carries a number below one shown before
// it, through a thousand and up to the counter's end.
TEST_F(IndicatorsTest, ANumberedWordNeverCarriesANumberBelowOneShownBefore) {
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // order of calls on each run, so a failing call number can be reproduced.
    std::mt19937 pick(95);
    // The repeated 0 makes runs that start below the counter more frequent; 40000 lies above the
    // counter's limit and -3 below zero.
    const int starts[] = {0, 0, 0, 1, 5, 185, 999, 1000, 40000, -3};
    int shown = 0;
    for (int call = 0; call < 60000; ++call) {
        const QString before = view.status;
        switch (pick() % 8) {
        case 0:
            // A new run starts in about one call of 400, which leaves room for long stretches of
            // steps between starts.
            if (pick() % 50 == 0)
                ind.Muestraprogreso(QLatin1Char('#') + QString::number(starts[pick() % std::size(starts)]), QString(),
                                    QStringLiteral("PRG"));
            break;
        case 1: ind.Muestraprogreso(QStringLiteral("LINKCOD"), QString(), QStringLiteral("PRG")); break;
        case 2: ind.Muestraprogreso(QString(), QString(), QString()); break;
        case 3:
            ind.Muestraprogreso(QStringLiteral("Espere: Hay una Compilación o una Programación en Curso"),
                                QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
            break;
        case 4:
            ind.Muestraprogreso(QStringLiteral("Aplicación Compilada"), QStringLiteral("NO_FOCUS"),
                                QStringLiteral(" "));
            break;
        case 5: ind.Muestraprogreso(QStringLiteral("Conectado"), QStringLiteral("MSG"), QStringLiteral("CON")); break;
        // Taken back at random moments, so also when this word is not the one on the line; the
        // number after it must still be higher than the last one shown.
        case 6: ind.takeBackProgress(QStringLiteral("Espere: Hay una Compilación o una Programación en Curso")); break;
        default: ind.Muestraprogreso(QStringLiteral("PASTE"), QString(), QStringLiteral("PRG")); break;
        }
        // An unchanged line still carries the number already checked, which would fail the strict
        // comparison below.
        if (view.status == before) continue;
        static const QRegularExpression numbered(QStringLiteral("^ *(\\d+):  "));
        const QRegularExpressionMatch m = numbered.match(view.status);
        // Messages such as "Conectado" carry no number and say nothing about the order.
        if (!m.hasMatch()) continue;
        const int number = m.captured(1).toInt();
        // Equal numbers are allowed at 32767 alone, where the counter stands still and different
        // words share the last number.
        ASSERT_TRUE(number > shown || number == 32767) << number << " after " << shown << ", call " << call;
        shown = number;
    }
    // Makes sure the sequence went all the way to the limit, so the checks above were not limited
    // to low numbers.
    EXPECT_EQ(shown, 32767);
}

TEST_F(IndicatorsTest, MessagesOfOneOwnerShowOnceAndNeverWhileTheBuildHoldsTheLine) {
    ind.Muestraprogreso(QStringLiteral("Conectado"), QStringLiteral("MSG"), QStringLiteral("CON"));
    EXPECT_EQ(view.status, QStringLiteral("Conectado"));
    EXPECT_EQ(view.fore, Indicators::kMessageFore);
    EXPECT_EQ(view.back, 0);
    // Blanks the recorded line by hand; if the second message of the same owner were written, it
    // would show up here.
    view.status.clear();
    ind.Muestraprogreso(QStringLiteral("Otra vez"), QStringLiteral("MSG"), QStringLiteral("CON"));
    EXPECT_EQ(view.status, QString());
    ind.Muestraprogreso(QStringLiteral("Revisando"), QStringLiteral("MSG"), QStringLiteral("REV"));
    EXPECT_EQ(view.status, QStringLiteral("Revisando"));

    // A step shown for PRG holds the line, so the messages of the owners tried below must leave it
    // untouched.
    ind.Muestraprogreso(QStringLiteral("Compilando"), QStringLiteral("STEP"), QStringLiteral("PRG"));
    const QString building = view.status;
    for (const char* owner : {"CON", "DET", "BUT"}) {
        ind.Muestraprogreso(QStringLiteral("x"), QStringLiteral("MSG"), QLatin1String(owner));
        EXPECT_EQ(view.status, building) << owner;
    }
    // The result word with a blank owner releases the line. The last owner becomes empty, so CON
    // may speak again although it spoke before.
    ind.Muestraprogreso(QStringLiteral("Listo"), QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    EXPECT_EQ(ind.lastOwner(), QString());
    ind.Muestraprogreso(QStringLiteral("Conectado"), QStringLiteral("MSG"), QStringLiteral("CON"));
    EXPECT_EQ(view.status, QStringLiteral("Conectado"));
    EXPECT_EQ(ind.lastOwner(), QStringLiteral("CON"));
}

// A message taken back blanks the line only while it is the last one shown, and its owner speaks again at once.
TEST_F(IndicatorsTest, AMessageTakenBackLeavesOthersAlone) {
    ind.Muestraprogreso(QStringLiteral("Trazando"), QStringLiteral("MSG"), QStringLiteral("TRZ"));
    ind.Muestraprogreso(QStringLiteral("Desconectado"), QStringLiteral("MSG"), QStringLiteral("DES"));
    // TRZ is no longer the last owner, so taking its message back must not blank the text of DES.
    ind.clearMessage(QStringLiteral("TRZ"));
    EXPECT_EQ(view.status, QStringLiteral("Desconectado"));
    ind.clearMessage(QStringLiteral("DES"));
    EXPECT_EQ(view.status, QString());
    // The same owner and text would be held back as a repeat if taking the message back had not
    // also cleared the last owner.
    ind.Muestraprogreso(QStringLiteral("Desconectado"), QStringLiteral("MSG"), QStringLiteral("DES"));
    EXPECT_EQ(view.status, QStringLiteral("Desconectado"));
}

TEST_F(IndicatorsTest, StatusAndTrackingBoxesPassThrough) {
    ind.Muestraestado(QStringLiteral("Hola"), 0xFF, 0xFFFFFF, true);
    EXPECT_EQ(view.status, QStringLiteral("Hola"));
    EXPECT_EQ(view.fore, 0xFF);
    EXPECT_EQ(view.back, 0xFFFFFF);
    EXPECT_TRUE(view.bold);
    ind.Muestraseguimiento(QStringLiteral("X=10"));
    EXPECT_EQ(view.tracking, QStringLiteral("X=10"));
    // Built without a view, so marking must work with nothing to draw on.
    Indicators blind;  // without a view the states are kept all the same
    blind.Marcamodificado(QStringLiteral("SAVE"), 0);
    EXPECT_EQ(blind.Estamodificado(), -1);
}

}  // namespace
