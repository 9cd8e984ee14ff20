/*
 * Drives the value editors of a modal dialog and checks what each call answers. A test first
 * queues a lambda with at(), then calls an editor such as Editavalor or Editatiempo; the lambda
 * runs while that call waits, works the boxes, arrows and buttons, and ends the wait with Enter,
 * Escape or a click. The call then returns the answer as text, and what the lambda recorded is
 * compared after it. The editors share one dialog object within a test, so several tests also
 * check that nothing from one call shows in the next.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

#include "shell/formdlg_fixture.h"
#include "shell/textroom.h"

namespace {

// Decodes as UTF-8, so that accented words such as "está" compare equal to what the widgets show.
QString q(const char* s) { return QString::fromUtf8(s); }

const char* const kValueMode = "OK_NO_ESC_WAIT_TIME=20000";
const char* const kValueCaptions = "Aceptar|Cancelar|Borrar";

// Finds the editors' widgets by object name, so renaming a widget in the dialog breaks these
// lookups and not the compilation.
class FormdlgValuesTest : public FormdlgTest {
public:
    QLineEdit* numberBox() { return child<QLineEdit>(q("Texteditavalor")); }
    QScrollBar* numberSpin() { return child<QScrollBar>(q("VScrollconfdlg")); }
    // The index runs from the smallest unit up: 0 is hundredths, 1 seconds, 2 minutes, 3 hours.
    // The matching arrows in timeSpin use the same index.
    QLineEdit* timeBox(int i) { return child<QLineEdit>(q("Texteditatiempo%1").arg(i)); }
    QScrollBar* timeSpin(int i) { return child<QScrollBar>(q("VScrolleditatiempo%1").arg(i)); }
    QCheckBox* day(int i) { return child<QCheckBox>(q("Checkseldias%1").arg(i)); }

    // The arrows of a spin bar, as a click on them moves it.
    static void upperArrow(QScrollBar* s) { s->triggerAction(QAbstractSlider::SliderSingleStepSub); }
    // The directions are those of a scroll bar, whose value falls at the upper arrow and rises at
    // the lower one. The editor turns this round: the upper arrow takes 2 to 3, so Add is the step
    // that lowers the number.
    static void lowerArrow(QScrollBar* s) { s->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

    // Joins the box texts with blanks, by default from hours down to hundredths, so 1:30:12.5
    // reads "1 30 12 50". The texts are taken as they stand, with the hundredths' leading zero
    // kept.
    QString times(std::initializer_list<int> order = {3, 2, 1, 0}) {
        QStringList t;
        for (int i : order) t << timeBox(i)->text();
        return t.join(QLatin1Char(' '));
    }
};

// The default string is start, step, minimum and maximum: "2|1|2|128" opens at 2, steps by 1 and
// stays within 2 to 128. A number outside is not answered at the first Enter; the box is set to
// the bound and a second Enter accepts it.
TEST_F(FormdlgValuesTest, NumberEditorStepsWithinItsRangeAndLimitsTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(FormdlgValuesTest&)> act;
        const char* shown;   // the box after the action
        const char* held;    // a number beyond the range: the word the first Enter shows ("": none)
        const char* answer;  // accepted with Enter (again after the word)
    };
    // Text that is no plain number is held at the minimum, 2, as is one below it. Stepping is more
    // lenient than Enter: from "3 5" the upper arrow counts on from 3 and shows 4, with no word.
    // From "127" two steps give 128, as the second stops at the maximum.
    const Case cases[] = {
        {"unchanged", [](FormdlgValuesTest&) {}, "2", "", "2"},
        {"upper arrow", [](FormdlgValuesTest& t) { upperArrow(t.numberSpin()); }, "3", "", "3"},
        {"lower arrow at the minimum", [](FormdlgValuesTest& t) { lowerArrow(t.numberSpin()); }, "2", "", "2"},
        {"typed above the maximum", [](FormdlgValuesTest& t) { t.numberBox()->setText(q("500")); }, "500",
         "500 está fuera de los límites, de 2 a 128: queda 128.", "128"},
        {"typed below the minimum", [](FormdlgValuesTest& t) { t.numberBox()->setText(q("0,5")); }, "0,5",
         "0,5 está fuera de los límites, de 2 a 128: queda 2.", "2"},
        {"typed a letter", [](FormdlgValuesTest& t) { t.numberBox()->setText(q("x")); }, "x",
         "x está fuera de los límites, de 2 a 128: queda 2.", "2"},
        {"typed a hex prefix", [](FormdlgValuesTest& t) { t.numberBox()->setText(q("&H10")); }, "&H10",
         "&H10 está fuera de los límites, de 2 a 128: queda 2.", "2"},
        {"typed with a blank inside", [](FormdlgValuesTest& t) { t.numberBox()->setText(q("1 20")); }, "1 20",
         "1 20 está fuera de los límites, de 2 a 128: queda 2.", "2"},
        {"typed with a blank, then upper arrow",
         [](FormdlgValuesTest& t) {
             t.numberBox()->setText(q("3 5"));
             upperArrow(t.numberSpin());
         },
         "4", "", "4"},
        {"typed, then upper arrow",
         [](FormdlgValuesTest& t) {
             t.numberBox()->setText(q("127"));
             upperArrow(t.numberSpin());
             upperArrow(t.numberSpin());
         },
         "128", "", "128"},
    };
    for (const auto& c : cases) {
        QString shown;
        QString word;
        QString heldBox;
        bool selected = false;
        // The lambda captures this pass's locals by reference, so the editor call that runs it has
        // to come before the end of the same pass.
        at(0, [&] {
            // Checked before the action, which would change the selection: the box opens focused
            // with its number selected, so that typing replaces it.
            selected = numberBox()->selectedText() == q("2") && dlg.focusWidget() == numberBox();
            c.act(*this);
            shown = numberBox()->text();
            // The bar serves only as a pair of arrows. It has to return to 0 after a step, or it
            // would run to one of its own ends and later steps that way would do nothing.
            EXPECT_EQ(numberSpin()->value(), 0) << c.name;  // back at rest
            enter(numberBox());
            // Still waiting after Enter means the number was held. The word and the box are read
            // now, since the second Enter ends the call.
            if (unanswered()) {
                word = child<QLabel>(q("Textlabelvalor"))->text();
                heldBox = numberBox()->text();
                EXPECT_EQ(numberBox()->selectedText(), heldBox) << c.name;
                enter(numberBox());
            }
        });
        EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Longitud del vector"), q(kValueCaptions), q("2|1|2|128")),
                  q(c.answer))
            << c.name;
        EXPECT_EQ(shown, q(c.shown)) << c.name;
        EXPECT_TRUE(selected) << c.name;
        EXPECT_EQ(word, q(c.held)) << c.name;
        // Without a hold heldBox is not filled, so it is compared only in the cases that expect a
        // word.
        if (*c.held) {
            EXPECT_EQ(heldBox, q(c.answer)) << c.name;
        }
    }
}

// The bounds belong to the accepted range: 65535 is answered at once, while 65536 is held at 65535
// and -1 at 0. Values from 32768 up pass as they are and are not turned negative.
TEST_F(FormdlgValuesTest, ANumberBeyondTheRangeIsHeldAtItsBoundWithAWord) {
    // The range of a 16-bit word, as the task view's value commands give it.
    struct Case {
        const char* typed;
        const char* answer;
        bool held;
    };
    const Case cases[] = {
        {"0", "0", false},         {"32767", "32767", false}, {"32768", "32768", false}, {"40000", "40000", false},
        {"65535", "65535", false}, {"65536", "65535", true},  {"-1", "0", true},
    };
    for (const Case& c : cases) {
        QString word;
        at(0, [&] {
            numberBox()->setText(q(c.typed));
            enter(numberBox());
            // An accepted number has already closed the wait, so there is no word to read and no
            // button left to press.
            if (!unanswered()) return;
            word = child<QLabel>(q("Textlabelvalor"))->text();
            EXPECT_EQ(numberBox()->text(), q(c.answer)) << c.typed;
            // Still waiting: the OK button accepts the held value.
            child<QPushButton>(q("Commanddialogo%1").arg(Formdlg::OkButton))->click();
        });
        EXPECT_EQ(
            dlg.Editavalor(q(kValueMode), q("Editar Valor de Extensión ..."), q(kValueCaptions), q("7|1|0|65535")),
            q(c.answer))
            << c.typed;
        EXPECT_EQ(!word.isEmpty(), c.held) << c.typed;
        if (c.held) {
            EXPECT_EQ(word, q(c.typed) + q(" está fuera de los límites, de 0 a 65535: queda ") + q(c.answer) + q("."));
        }
    }

    // Held, then cancelled: nothing is answered; the next call shows its own message.
    at(0, [&] {
        numberBox()->setText(q("70000"));
        enter(numberBox());
        escape(numberBox());
    });
    // The hold at 65535 is only an offer until it is accepted, so Escape gives up the number
    // altogether. The next call has to put its own message back in the label that carried the
    // word.
    EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Registro"), q(kValueCaptions), q("7|1|0|65535")), q(""));
    at(0, [&] {
        EXPECT_EQ(child<QLabel>(q("Textlabelvalor"))->text(), q("Registro"));
        enter(numberBox());
    });
    EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Registro"), q(kValueCaptions), q("7|1|0|65535")), q("7"));
}

// The range limits what the user enters, not what the call was given. A start of -5 in a range of
// 0 to 65535 comes back as -5 when accepted untouched.
TEST_F(FormdlgValuesTest, TheNumberItStartedFromIsAnsweredAsItIsBeyondTheRange) {
    struct Case {
        const char* start;
        const char* typed;   // nullptr: accepted as it shows
        const char* word;    // the word of a number held ("": none)
        const char* answer;  // accepted (again after the word)
    };
    // The exemption goes by the number, not by whether the box was touched: -5 typed over -5
    // passes. Any other number outside is held at the nearest bound, even one closer to the range,
    // so -4 becomes 0 and 70001 becomes 65535.
    const Case cases[] = {
        {"-5", nullptr, "", "-5"},
        {"70000", nullptr, "", "70000"},
        {"12", nullptr, "", "12"},  // within the range, as ever
        {"-5", "-4", "-4 está fuera de los límites, de 0 a 65535: queda 0.", "0"},
        {"-5", "-5", "", "-5"},  // typed again as it was
        {"70000", "70001", "70001 está fuera de los límites, de 0 a 65535: queda 65535.", "65535"},
    };
    for (const Case& c : cases) {
        QString shown;
        QString word;
        at(0, [&] {
            shown = numberBox()->text();
            if (c.typed) numberBox()->setText(q(c.typed));
            enter(numberBox());
            if (!unanswered()) return;
            word = child<QLabel>(q("Textlabelvalor"))->text();
            enter(numberBox());
        });
        EXPECT_EQ(
            dlg.Editavalor(q(kValueMode), q("Editar Valor Condición"), q(kValueCaptions), q(c.start) + q("|1|0|65535")),
            q(c.answer))
            << c.start << " " << (c.typed ? c.typed : "");
        EXPECT_EQ(shown, q(c.start));
        EXPECT_EQ(word, q(c.word)) << c.start << " " << (c.typed ? c.typed : "");
    }
}

// Under the mode word "KEEP" an editor accepted as it showed answers nothing, as a cancelled one: whatever it started
// from, also nothing it can show. Anything typed into it is answered, also what it showed.
TEST_F(FormdlgValuesTest, AnEditorAcceptedAsItShowedAnswersNothingUnderKeep) {
    // Sends real key presses, because setText does not count as an edit by the user in QLineEdit.
    // The difference matters when the typed text equals what the box already showed, where the
    // text alone cannot tell typing from leaving it.
    const auto typeOver = [](QLineEdit* box, const char* text) {
        box->selectAll();
        for (const QChar ch : q(text)) key(box, 0, QString(ch));
    };
    struct Case {
        const char* name;
        const char* mode;
        const char* start;
        std::function<void(FormdlgValuesTest&)> act;
        const char* answer;
    };
    // An empty start shows as 0, which is why typing "0" over it is answered "0" while a bare
    // Enter answers nothing. Steps are judged by where they end: 250 to 251 is answered, but 250
    // to 251 and back to 250 counts as unchanged. Without KEEP in the mode, the same empty start
    // is answered "0".
    const Case numbers[] = {
        {"nothing", "OK_NO_KEEP_WAIT_TIME=20000", "250", [](FormdlgValuesTest&) {}, ""},
        {"nothing, from no number", "OK_NO_KEEP_WAIT_TIME=20000", "", [](FormdlgValuesTest&) {}, ""},
        {"nothing, beyond the range", "OK_NO_KEEP_WAIT_TIME=20000", "70000", [](FormdlgValuesTest&) {}, ""},
        {"the number it showed typed", "OK_NO_KEEP_WAIT_TIME=20000", "",
         [typeOver](FormdlgValuesTest& t) { typeOver(t.numberBox(), "0"); }, "0"},
        {"another number typed", "OK_NO_KEEP_WAIT_TIME=20000", "250",
         [typeOver](FormdlgValuesTest& t) { typeOver(t.numberBox(), "7"); }, "7"},
        {"stepped up", "OK_NO_KEEP_WAIT_TIME=20000", "250", [](FormdlgValuesTest& t) { upperArrow(t.numberSpin()); },
         "251"},
        {"stepped up and back", "OK_NO_KEEP_WAIT_TIME=20000", "250",
         [](FormdlgValuesTest& t) {
             upperArrow(t.numberSpin());
             lowerArrow(t.numberSpin());
         },
         ""},
        {"nothing, without the word", "OK_NO_WAIT_TIME=20000", "", [](FormdlgValuesTest&) {}, "0"},
    };
    for (const Case& c : numbers) {
        at(0, [&] {
            c.act(*this);
            enter(numberBox());
        });
        // These modes have no ESC word, so the third caption is left empty.
        EXPECT_EQ(dlg.Editavalor(q(c.mode), q("Editar Valor de Salida ..."), q("Aceptar|Cancelar|"),
                                 q(c.start) + q("|1|0|65535")),
                  q(c.answer))
            << c.name;
    }
    // The same rule for the time editor, where 1:15 is one minute fifteen seconds. Retyping 15 in
    // the seconds box is answered in full, and 7 gives "1:7", with no leading zero in the seconds.
    // The reset button sets the time to one second, which differs from the start and is answered
    // as "1".
    const Case times[] = {
        {"nothing", "OK_NO_ESC_KEEP_WAIT_TIME=20000", "1:15", [](FormdlgValuesTest&) {}, ""},
        {"the time it showed typed", "OK_NO_ESC_KEEP_WAIT_TIME=20000", "1:15",
         [typeOver](FormdlgValuesTest& t) { typeOver(t.timeBox(1), "15"); }, "1:15"},
        {"another time typed", "OK_NO_ESC_KEEP_WAIT_TIME=20000", "1:15",
         [typeOver](FormdlgValuesTest& t) { typeOver(t.timeBox(1), "7"); }, "1:7"},
        {"reset", "OK_NO_ESC_KEEP_WAIT_TIME=20000", "1:15",
         [](FormdlgValuesTest& t) { t.dlg.button(Formdlg::EscButton)->click(); }, "1"},
        {"nothing, without the word", "OK_NO_ESC_WAIT_TIME=20000", "1:15", [](FormdlgValuesTest&) {}, "1:15"},
    };
    for (const Case& c : times) {
        at(0, [&] {
            c.act(*this);
            enter(timeBox(0));
        });
        EXPECT_EQ(dlg.Editatiempo(q(c.mode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q(c.start)), q(c.answer))
            << c.name;
    }
}

// However long what was typed, the word that holds it shows whole in the dialog.
TEST_F(FormdlgValuesTest, TheWordOfALongTypedValueShowsWhole) {
    // Forty digits are far beyond the range of either editor, so both calls hold it, and the word
    // repeats the typed text. The time editor gets it in all four boxes, which makes its word
    // longer still.
    const QString typed = q("1234567890123456789012345678901234567890");
    const struct {
        const char* name;
        std::function<void(FormdlgValuesTest&)> type;
        std::function<QString(Formdlg&)> run;
    } cases[] = {
        {"number",
         [&](FormdlgValuesTest& t) {
             t.numberBox()->setText(typed);
             t.enter(t.numberBox());
         },
         [](Formdlg& d) {
             return d.Editavalor(q(kValueMode), q("Editar Valor de Extensión ..."), q(kValueCaptions),
                                 q("7|1|0|65535"));
         }},
        {"time",
         [&](FormdlgValuesTest& t) {
             for (int i = 0; i < 4; ++i) t.timeBox(i)->setText(typed);
             t.enter(t.timeBox(0));
         },
         [](Formdlg& d) {
             return d.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("2:3.07"));
         }},
    };
    for (const auto& c : cases) {
        QStringList faults;
        bool held = false;
        at(0, [&] {
            c.type(*this);
            // Both are read before Escape, while the word is still in the label. The held flag is
            // checked as well, since a dialog that had answered at once would have no long word to
            // measure.
            held = unanswered();
            faults = textroom::faults(&dlg);
            // The two editors work in different boxes, so Escape goes to whichever widget has the
            // focus.
            escape(dlg.focusWidget());
        });
        c.run(dlg);
        EXPECT_TRUE(held) << c.name;
        EXPECT_TRUE(faults.isEmpty()) << c.name << ": " << faults.join(q("\n")).toStdString();
    }
}

// Ticking the box changes how the number is written, not the number: 40000 shows as 9C40, one step
// up as 9C41, and unticking gives 40001.
TEST_F(FormdlgValuesTest, HexViewShowsAndStepsTheNumberInHex) {
    auto* hex = child<QCheckBox>(q("Checkhexvalor"));
    QStringList seen;
    at(0, [&] {
        EXPECT_FALSE(hex->isChecked());
        hex->click();
        seen << numberBox()->text();
        upperArrow(numberSpin());
        seen << numberBox()->text();
        hex->click();
        seen << numberBox()->text();
        // Leaves the view in hex for the Enter, so that the answer checks the way back as well:
        // the box shows hex digits, yet the call returns decimal "40001".
        hex->click();
        enter(numberBox());
    });
    EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Registro"), q(kValueCaptions), q("40000|1|0|65535")), q("40001"));
    EXPECT_EQ(seen, (QStringList{q("9C40"), q("9C41"), q("40001")}));

    // The switch is unticked at the next show.
    at(0, [&] {
        EXPECT_FALSE(hex->isChecked());
        EXPECT_EQ(numberBox()->text(), q("40000"));
        enter(numberBox());
    });
    EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Registro"), q(kValueCaptions), q("40000|1|0|65535")), q("40000"));
}

TEST_F(FormdlgValuesTest, TheHexCheckBoxShowsItsCaptionWhole) {
    const QCheckBox* hex = child<QCheckBox>(q("Checkhexvalor"));
    const QWidget* ascii = child<QFrame>(q("Shapeascsec"));
    // At least the width Qt asks for, or the caption would be cut. The strict comparisons below
    // keep the check box clear of its neighbours, as QRect's right() is the last column inside the
    // rectangle.
    EXPECT_GE(hex->width(), hex->sizeHint().width());
    EXPECT_LT(hex->geometry().right(), ascii->geometry().left());
    EXPECT_GT(hex->geometry().left(), numberSpin()->geometry().right());
}

// Steps of 0.1 have to give clean text, without binary fractions showing: 0.1 goes up to "0.2" and
// 25.5 down to "25.4". At 0.1 the lower arrow and at 25.5 the upper one change nothing.
TEST_F(FormdlgValuesTest, DecimalStepStopsAtBothEnds) {
    struct Case {
        const char* deflt;
        bool upper;
        const char* answer;
    };
    const Case cases[] = {
        {"0.1|0.1|0.1|25.5", false, "0.1"},
        {"0.1|0.1|0.1|25.5", true, "0.2"},
        {"25.5|0.1|0.1|25.5", true, "25.5"},
        {"25.5|0.1|0.1|25.5", false, "25.4"},
    };
    for (const auto& c : cases) {
        at(0, [&] {
            if (c.upper) upperArrow(numberSpin());
            else lowerArrow(numberSpin());
            enter(numberBox());
        });
        EXPECT_EQ(dlg.Editavalor(q(kValueMode), q("Segundos"), q(kValueCaptions), q(c.deflt)), q(c.answer)) << c.deflt;
    }
}

TEST_F(FormdlgValuesTest, PreviewShowsTheCharacterOfPrintableCodes) {
    auto* preview = child<QLabel>(q("Textascval"));
    QStringList seen;
    at(0, [&] {
        for (const char* v : {"65", "200", "-65", "97"}) {
            numberBox()->setText(q(v));
            seen << preview->text();
        }
        escape(numberBox());
    });
    dlg.Editavalor(q(kValueMode), q("Carácter"), q(kValueCaptions), q("65|1|0|255"));
    // Stops the test here if the lambda did not record all four texts, as the indexing below would
    // otherwise run past the end of the list.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], q("A"));
    EXPECT_EQ(seen[3], q("a"));
    EXPECT_EQ(seen[1], seen[2]);  // the glyph of code 3
    EXPECT_NE(seen[1], q("A"));
}

// Box and slider follow each other, but the slider holds whole positions only. 12 takes it to its
// end, 10, and the answer is "10"; 5.2 leaves it at 5, and the answer keeps the decimals of the
// box.
TEST_F(FormdlgValuesTest, SliderFollowsItsBoxAndAnswersTheBoxUnlimited) {
    auto* slider = child<QSlider>(q("Slidereditavalslide"));
    auto* box = child<QLineEdit>(q("Texteditavalslide"));
    auto* spin = child<QScrollBar>(q("VScrolleditavalslide"));
    struct Case {
        const char* name;
        std::function<void()> act;
        int position;
        const char* answer;
    };
    const Case cases[] = {
        {"unchanged", [] {}, 5, "5"},
        {"typed", [&] { box->setText(q("8")); }, 8, "8"},
        {"typed past the end", [&] { box->setText(q("12")); }, 10, "10"},
        {"typed with decimals", [&] { box->setText(q("5.2")); }, 5, "5.2"},
        {"slider moved", [&] { slider->setValue(3); }, 3, "3"},
        {"upper arrow", [&] { upperArrow(spin); }, 6, "6"},
    };
    for (const auto& c : cases) {
        int position = -1;
        at(0, [&] {
            // The dialog is reused, so this also checks that the default replaces what the
            // previous case left behind, such as 5.2 or 10.
            EXPECT_EQ(box->text(), q("5")) << c.name;
            EXPECT_EQ(slider->minimum(), 0);
            EXPECT_EQ(slider->maximum(), 10);
            c.act();
            // Read before Enter, while the slider still stands where the action put it.
            position = slider->value();
            enter(box);
        });
        EXPECT_EQ(dlg.Editaslide(q(kValueMode), q("Brillo"), q(kValueCaptions), q("5|1|0|10")), q(c.answer)) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
    // The box shows the default even when the slider already stood there.
    at(0, [&] {
        EXPECT_EQ(box->text(), q("5"));
        escape(box);
    });
    box->setText(q("9.7"));
    // Set after the box, since a change of the box moves the slider. With the slider already at 5,
    // giving it the default 5 emits no valueChanged, so the editor cannot count on that signal to
    // fill the box.
    slider->setValue(5);
    dlg.Editaslide(q(kValueMode), q("Brillo"), q(kValueCaptions), q("5|1|0|10"));
}

// Clearing and cancelling have different answers: the third button gives the marker "<.CLR.>",
// which a caller can tell from the empty answer of the No button.
TEST_F(FormdlgValuesTest, ThirdButtonBorrarClearsAValue) {
    at(0, [&] { dlg.button(Formdlg::EscButton)->click(); });
    EXPECT_EQ(dlg.Editaslide(q(kValueMode), q("Brillo"), q(kValueCaptions), q("5|1|0|10")), q("<.CLR.>"));
    at(0, [&] { dlg.button(Formdlg::NoButton)->click(); });
    EXPECT_EQ(dlg.Editaslide(q(kValueMode), q("Brillo"), q(kValueCaptions), q("5|1|0|10")), QString());
}

// A time is split into four boxes and joined again in its shortest form. The .5 of 1:30:12.5 is a
// fraction of a second and shows as 50 hundredths; on the way back the closing zero is dropped.
TEST_F(FormdlgValuesTest, TimeEditorSplitsResetsAndJoinsItsFields) {
    QString shown;
    QString reset;
    at(0, [&] {
        shown = times();
        EXPECT_EQ(dlg.focusWidget(), focusHolder());
        dlg.button(Formdlg::EscButton)->click();  // "Reponer"
        reset = times();
        // The reset button only refills the boxes, here with one second, and leaves the dialog
        // waiting.
        EXPECT_TRUE(unanswered());
        // Puts the time back into the boxes after the reset, so that Enter answers the full time
        // and not "1".
        dlg.Campostiempo(q("SPLIT"), q("1:30:12.5"));
        enter(focusHolder());
    });
    EXPECT_EQ(dlg.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("1:30:12.5")),
              q("1:30:12.5"));
    EXPECT_EQ(shown, q("1 30 12 50"));
    EXPECT_EQ(reset, q("0 0 1 00"));

    struct Case {
        const char* name;
        std::function<void(FormdlgValuesTest&)> act;
        const char* answer;
    };
    // All start from 2:3.07, two minutes, three seconds and seven hundredths. The arrows stop at
    // the ends of their own box and neither carry nor borrow: seconds lowered at 0 stay 0 and the
    // minutes keep their 2. A typed "05" is answered as 5.
    const Case cases[] = {
        {"hours stop at 17",
         [](FormdlgValuesTest& t) {
             t.timeBox(3)->setText(q("17"));
             upperArrow(t.timeSpin(3));
         },
         "17:2:3.07"},
        {"hundredths step", [](FormdlgValuesTest& t) { upperArrow(t.timeSpin(0)); }, "2:3.08"},
        {"seconds stop at 0",
         [](FormdlgValuesTest& t) {
             t.timeBox(1)->setText(q("0"));
             lowerArrow(t.timeSpin(1));
         },
         "2:0.07"},
        {"typed within the ranges",
         [](FormdlgValuesTest& t) {
             t.timeBox(3)->setText(q("17"));
             t.timeBox(1)->setText(q("05"));
         },
         "17:2:5.07"},
        {"nothing", [](FormdlgValuesTest& t) {}, "2:3.07"},
    };
    for (const auto& c : cases) {
        at(0, [&] {
            c.act(*this);
            enter(timeBox(0));
        });
        EXPECT_EQ(dlg.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("2:3.07")), q(c.answer))
            << c.name;
    }
    // A command word it does not know answers nothing.
    EXPECT_EQ(dlg.Campostiempo(q("OTRO"), q("1")), QString());
}

// Typed fields, unlike the arrows, do carry into the next one. The word has two forms: one for a
// time past the longest, 17:59:59.99, and one for a field outside its own limits whose total still
// fits.
TEST_F(FormdlgValuesTest, ATimeBeyondItsFieldsIsHeldWithAWord) {
    // Fields typed over the default 2:3.07; the first Enter holds the boxes at the time kept and says so, the second
    // answers it.
    struct Case {
        const char* name;
        std::array<const char*, 4> typed;  // hours, minutes, seconds, hundredths; nullptr leaves the box
        const char* word;                  // "": answered at the first Enter
        const char* boxes;                 // the boxes after the first Enter, hours to hundredths
        const char* answer;
    };
    // 75 seconds after 2 minutes make 3:15.07, and 150 hundredths make 1.5 seconds. 75 minutes
    // after 17 hours would carry to 18 hours and so end at the longest time. A negative field
    // counts as 0, and 5.5 seconds become 6. In a box, "4" hundredths means .04, unlike the .5 of
    // a time given as text, which means 50.
    const Case cases[] = {
        {"20 hours",
         {"20", "00", "00", "00"},
         "20:00:00.00 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99.",
         "17 59 59 99",
         "17:59:59.99"},
        {"18 hours",
         {"18", nullptr, nullptr, nullptr},
         "18:2:3.07 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99.",
         "17 59 59 99",
         "17:59:59.99"},
        {"a carry past the longest",
         {"17", "75", nullptr, nullptr},
         "17:75:3.07 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99.",
         "17 59 59 99",
         "17:59:59.99"},
        {"75 seconds",
         {nullptr, nullptr, "75", nullptr},
         "0:2:75.07 tiene un campo fuera de sus límites: queda 3:15.07.",
         "0 3 15 07",
         "3:15.07"},
        {"150 hundredths",
         {nullptr, "0", "0", "150"},
         "0:0:0.150 tiene un campo fuera de sus límites: queda 1.5.",
         "0 0 1 50",
         "1.5"},
        {"a negative field",
         {nullptr, "1", "-5", nullptr},
         "0:1:-5.07 tiene un campo fuera de sus límites: queda 1:0.07.",
         "0 1 0 07",
         "1:0.07"},
        {"seconds not whole",
         {nullptr, nullptr, "5.5", nullptr},
         "0:2:5.5.07 tiene un campo fuera de sus límites: queda 2:6.07.",
         "0 2 6 07",
         "2:6.07"},
        {"the longest", {"17", "59", "59", "99"}, "", "", "17:59:59.99"},
        {"leading zeros", {"01", "02", "03", "4"}, "", "", "1:2:3.04"},
    };
    for (const Case& c : cases) {
        QString word;
        QString boxes;
        at(0, [&] {
            for (int i = 0; i < 4; ++i)
                if (c.typed[3 - i]) timeBox(i)->setText(q(c.typed[3 - i]));
            enter(timeBox(0));
            // A time accepted at the first Enter leaves word and boxes empty, which is what its
            // case expects.
            if (!unanswered()) return;
            word = child<QLabel>(q("Textlabeltiempo"))->text();
            boxes = times();
            // Still waiting: the OK button accepts the time kept.
            dlg.button(Formdlg::OkButton)->click();
        });
        EXPECT_EQ(dlg.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("2:3.07")), q(c.answer))
            << c.name;
        EXPECT_EQ(word, q(c.word)) << c.name;
        EXPECT_EQ(boxes, q(c.boxes)) << c.name;
    }

    // Held, then cancelled: nothing is answered; the next call shows its own message.
    at(0, [&] {
        timeBox(3)->setText(q("24"));
        enter(timeBox(3));
        escape(timeBox(3));
    });
    EXPECT_EQ(dlg.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("2:3.07")), q(""));
    at(0, [&] {
        EXPECT_EQ(child<QLabel>(q("Textlabeltiempo"))->text(), q("Tiempo"));
        // The boxes start from this call's default again, not from the 17 59 59 99 at which the
        // cancelled one was held.
        EXPECT_EQ(times(), q("0 2 3 07"));
        enter(focusHolder());
    });
    EXPECT_EQ(dlg.Editatiempo(q(kValueMode), q("Tiempo"), q("Aceptar|Cancelar|Reponer"), q("2:3.07")), q("2:3.07"));
}

// Days go by position, not by letter, since the second and third are both M. In "L MJV" the blank
// skips the second day, so boxes 0, 2, 3 and 4 are ticked.
TEST_F(FormdlgValuesTest, DayEditorTicksItsLettersAndTogglesAll) {
    QList<bool> ticked;
    at(0, [&] {
        for (int i = 0; i < 8; ++i) ticked << day(i)->isChecked();
        enter(focusHolder());
    });
    // The answer is filled up with blanks to eight places, one per box, even though the start had
    // only five characters.
    EXPECT_EQ(dlg.Editadias(q(kValueMode), q("Días"), q("Aceptar|Cancelar|Todos"), q("L MJV")), q("L MJV   "));
    EXPECT_EQ(ticked, (QList<bool>{true, false, true, true, true, false, false, false}));

    at(0, [&] {
        for (int i = 0; i < 8; ++i) day(i)->setChecked(false);
        enter(focusHolder());
    });
    // No day ticked is answered as "...", which keeps it apart from the empty answer of a
    // cancelled editor. The next call takes the same "..." as its start.
    EXPECT_EQ(dlg.Editadias(q(kValueMode), q("Días"), q("Aceptar|Cancelar|Todos"), q("L MJV")), q("..."));

    QStringList captions;
    at(0, [&] {
        // The button switches between ticking all and none, and its caption names what the next
        // click will do. Three clicks from no days end with all ticked, which is why the answer is
        // the full row of letters.
        dlg.button(Formdlg::EscButton)->click();  // "Todos"
        captions << dlg.button(Formdlg::EscButton)->text();
        dlg.button(Formdlg::EscButton)->click();  // "Ninguno"
        captions << dlg.button(Formdlg::EscButton)->text();
        dlg.button(Formdlg::EscButton)->click();
        EXPECT_TRUE(unanswered());
        enter(focusHolder());
    });
    EXPECT_EQ(dlg.Editadias(q(kValueMode), q("Días"), q("Aceptar|Cancelar|Todos"), q("...")), q("LMMJVSDE"));
    EXPECT_EQ(captions, (QStringList{q("Ninguno"), q("Todos")}));

    // Cancelled, the day editor answers "".
    at(0, [&] { dlg.button(Formdlg::NoButton)->click(); });
    EXPECT_EQ(dlg.Editadias(q(kValueMode), q("Días"), q("Aceptar|Cancelar|Todos"), q("LMMJVSDE")), QString());
    EXPECT_EQ(dlg.heightTwips(), 2200);
}

// Loading fills the combo box and Armalistavalores builds the text again from its items. With no
// index given the last entry is selected, 2 of 0 to 2; given "1", that entry is.
TEST_F(FormdlgValuesTest, NameAndValueListLoadsAndClearsUnderClr) {
    auto* combo = child<QComboBox>(q("Combovaldlg"));
    auto* name = child<QLineEdit>(q("Textnamedlg"));
    dlg.Cargalistavalores(q("KTE000.Uno = 1|KTE001.Dos = 2|KTE002.Tres = 3"), QString());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setItemText(1, q("Dos ="));  // a value removed: left out and the rest renumbered
    // The number after the prefix is counted afresh over the entries kept, so Tres moves from
    // KTE002 to KTE001. The prefix itself comes from the loaded text, as the ROM list below shows.
    EXPECT_EQ(dlg.Armalistavalores(), q("KTE000.Uno = 1|KTE001.Tres = 3"));
    dlg.Cargalistavalores(q("ROM000.A = 1|ROM001.B = 2"), q("1"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(dlg.Armalistavalores(), q("ROM000.A = 1|ROM001.B = 2"));

    name->setText(q("Nombre"));
    combo->setEditText(q("X = 1"));
    at(0, [&] {
        // With CLR in the mode, the No button empties the name and the combo's edit text and
        // leaves the dialog waiting, where in the other modes it cancels. Escape is then needed to
        // end the call.
        dlg.button(Formdlg::NoButton)->click();  // empties the inputs, no answer
        EXPECT_TRUE(unanswered());
        escape(focusHolder());
    });
    dlg.Editavalor(q("OK_NO_ESC_CLR_WAIT"), q("m"), q("Aceptar|Limpiar|Cancelar"), q("1|1|0|9"));
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(combo->currentText(), QString());
}

}  // namespace
