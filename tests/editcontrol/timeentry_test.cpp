// Time dialogs of conditions: every one starts from the time the element holds, wherever its label was clicked and
// whatever menu came before, and "Aceptar" with nothing changed leaves the application as it was; the start origin's
// delay and the times of the other origins are held at the longest their task's time counts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "compiler/compilertest.h"
#include "editcontrol/editcontroltest.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editormouse.h"
#include "taskeditor/textmetrics.h"
#include "taskeditor/zonemap.h"
#include "widgets/ui/formdlg.h"

namespace {

using namespace editcontroltest;

// The program's time dialog, accepted as it shows: what it showed, and the word of a time it held (then accepted
// again). Without its window (window false) it answers what the window answers accepted as it shows: its time boxes
// split from the default, joined.
class AcceptedTimeDialog : public PlacedDialogs {
public:
    AcceptedTimeDialog() {
        dlg.setClock([] { return qint64{0}; });
    }
    QString Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        defaults << d;
        if (!window) return dlgval::joinTime(dlgval::splitTime(d.section(QLatin1Char('|'), 0, 0)));
        acceptWhenShown();
        return dlg.Editatiempo(m, t, c, d, x, y, cx);
    }
    // The four boxes as "hours:minutes:seconds.hundredths".
    QString boxes() {
        const auto box = [this](int i) {
            return dlg.findChild<QLineEdit*>(QStringLiteral("Texteditatiempo%1").arg(i))->text();
        };
        return box(3) + QLatin1Char(':') + box(2) + QLatin1Char(':') + box(1) + QLatin1Char('.') + box(0);
    }
    QStringList defaults;
    QStringList shown;
    QStringList words;
    QStringList typed;  // the hours, minutes, seconds and hundredths typed into the next dialog before "Aceptar"
    bool window = true;
    Formdlg dlg;

private:
    void acceptWhenShown() {
        QTimer::singleShot(0, &dlg, [this] {
            if (!dlg.isVisible() || !dlg.isBusy()) return acceptWhenShown();
            shown << boxes();
            for (int i = 0; i < typed.size(); ++i)
                dlg.findChild<QLineEdit*>(QStringLiteral("Texteditatiempo%1").arg(3 - i))->setText(typed.at(i));
            typed.clear();
            QLabel* message = dlg.findChild<QLabel*>(QStringLiteral("Textlabeltiempo"));
            const QString prompt = message->text();
            dlg.button(Formdlg::OkButton)->click();
            if (message->text() == prompt) return;
            words << message->text();
            dlg.button(Formdlg::OkButton)->click();
        });
    }
};

// Picks the time item of the task popup that shows, if it offers one.
void pickTimeItem() {
    const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores"));
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).visible && (items.at(i).caption == QLatin1String("Tiempo Estado ...") ||
                                    items.at(i).caption == QLatin1String("Valor Tiempo ...")))
            return editMenus().Menutarea(QStringLiteral("Edicores"), i, QString());
}

class TimeEntry : public EditControlTest {
protected:
    TimeEntry() {
        // A second origin, and a second group of the first state's transition, that compare times too.
        QString t = text();
        t.replace(QStringLiteral("\r\n</ORGTSK000>"),
                  QStringLiteral("\r\n<:ORG002TSK000>;EST001TSK000|6000|2200||(;OPR.TST000.Tiempo;CND.CMP.<=;ARG."
                                 "CTI001.1;); __||||\r\n</ORGTSK000>"));
        t.replace(QStringLiteral("(;OPR.TIN001.Pedido;CND.CMP.>=;ARG.CTE002.12.5;)"),
                  QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.1;)"));
        setText(t);
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    // Stores the time as the argument of the condition's group that holds a time.
    void store(const QString& key, const QString& time) {
        QString tokens = field(key, 4);
        const qsizetype at = tokens.indexOf(QStringLiteral("ARG.CTI001."));
        ASSERT_GE(at, 0);
        tokens.replace(at + 11, tokens.indexOf(QLatin1Char(';'), at) - at - 11, time);
        core.Regpropsave(key, QStringLiteral("||||") + tokens);
    }
    // In the next popup, the time item it offers for the group of the condition's token time, if any.
    void pickTime(int time = 3) {
        popups.pick = [time] {
            if (txt::ValInt(txt::Mid(Moduleedita::Leemenu(QStringLiteral("00")), 8, 2)) / 6 == time / 6) pickTimeItem();
        };
    }
    // A right click on character position of the condition's label, as the editor hands it over.
    void clickCondition(const QString& key, int position) {
        const QString tokens = field(key, 4);
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R:%1|N:%2|P:%3|X:4000|Y:3000|W:900").arg(key, conditionText(tokens), tokens),
              QString::number(position));
    }
    // The click on the start origin's label: the editor runs its time command with no menu.
    void clickStartOrigin() {
        event(QStringLiteral("MNUCORE"),
              QStringLiteral("R::ORG000TSK000|N:%1|O:Tiempo Estado ...|C:").arg(conditionText(field(kStart, 4))),
              QStringLiteral("100|900"));
    }

    const QString kStart = QStringLiteral(":ORG000TSK000");
    AcceptedTimeDialog accepted;
    PortGuard<DialogPort> acceptedGuard{&accepted};
};

// Stored times as the dialog shows them (hours:minutes:seconds.hundredths); written otherwise than the dialog writes
// them, some of them.
const struct {
    const char* stored;
    const char* shown;
} kStoredTimes[] = {
    {"0.2", "0:0:0.20"},    {"1.5", "0:0:1.50"},
    {"0.05", "0:0:0.05"},   {"1:15", "0:1:15.00"},
    {"2.35", "0:0:2.35"},   {"0", "0:0:0.00"},
    {"12", "0:0:12.00"},    {"1:0:5.5", "1:0:5.50"},
    {"30:00", "0:30:0.00"}, {"17:59:59.99", "17:59:59.99"},
    {"0.20", "0:0:0.20"},   {"90", "0:1:30.00"},
    {"0:0:3", "0:0:3.00"},  {"21:50.71", "0:21:50.71"},
};

TEST_F(TimeEntry, EveryPlaceOnAConditionsLabelStartsItsTimeDialogFromTheStoredTime) {
    // The conditions, their time token (the second group's, of a condition whose first group is no time) and the
    // longest time their dialog takes: an origin's, the longest the task counts at its 50 Hz.
    const struct {
        const char* key;
        int time;
        const char* longest;
    } conditions[] = {{":TRN000EST001TSK000", 3, ""}, {":TRN000EST000TSK000", 9, ""}, {":ORG002TSK000", 3, "21:50.71"}};
    accepted.window = false;
    for (const auto& [condition, time, longest] : conditions) {
        const QString key = QLatin1String(condition);
        for (const auto& t : kStoredTimes) {
            SCOPED_TRACE(std::string(condition) + " " + t.stored);
            store(key, QLatin1String(t.stored));
            const QString before = text();
            const int undo = undoPoints();
            const int marked = marks();
            const int length = static_cast<int>(conditionText(field(key, 4)).size());
            int opened = 0;
            for (int position = 0; position <= length + 1; ++position) {
                accepted.defaults.clear();
                pickTime(time);
                clickCondition(key, position);
                if (accepted.defaults.isEmpty()) continue;  // a place whose menu offers no time
                ++opened;
                EXPECT_EQ(accepted.defaults,
                          QStringList{QLatin1String(t.stored) + QLatin1Char('|') + QLatin1String(longest)})
                    << position;
                EXPECT_EQ(text(), before) << position;
            }
            EXPECT_GE(opened, 10);
            EXPECT_TRUE(accepted.words.isEmpty());
            EXPECT_EQ(undoPoints(), undo);
            EXPECT_EQ(marks(), marked);
        }
    }
}

TEST_F(TimeEntry, TheStartOriginsDelayStartsFromTheStoredTimeWhateverMenuCameBefore) {
    const QString other = QStringLiteral(":TRN000EST000TSK000");
    const QString otherText = conditionText(field(other, 4));
    const QString maneuver = QStringLiteral(":MNB000EST000TSK000");
    const QString actions = field(maneuver, 1);
    const QString maneuverText = core.Presentaaccion(actions);
    for (const auto& t : kStoredTimes) {
        // Longer than the build takes at the task's 50 Hz: held (below).
        if (modeltime::seconds(QLatin1String(t.stored)) * 100 > modeltime::longestHundredths(50)) continue;
        SCOPED_TRACE(t.stored);
        store(kStart, QLatin1String(t.stored));
        const QString before = text();
        const int undo = undoPoints();
        const int marked = marks();
        // The menus an earlier click left: none, every element of another condition, every token of a maneuver.
        QList<std::function<void()>> earlier{[] {}};
        for (int position = 0; position <= otherText.size() + 1; ++position)
            earlier << [&, position] { clickCondition(other, position); };
        for (int position = 0; position <= maneuverText.size() + 1; ++position)
            earlier << [&, position] {
                event(QStringLiteral("MNUMNB"),
                      QStringLiteral("R:%1|N:%2|P:%3|X:4000|Y:3000|W:900").arg(maneuver, maneuverText, actions),
                      QString::number(position));
            };
        for (int e = 0; e < earlier.size(); ++e) {
            earlier.at(e)();
            accepted.defaults.clear();
            accepted.shown.clear();
            accepted.window = e == 0;  // the first time with the dialog's window
            clickStartOrigin();
            EXPECT_EQ(accepted.defaults, QStringList{QLatin1String(t.stored) + QStringLiteral("|21:50.71")}) << e;
            if (e == 0) {
                EXPECT_EQ(accepted.shown, QStringList{QLatin1String(t.shown)});
            }
            EXPECT_EQ(text(), before) << e;
        }
        EXPECT_TRUE(accepted.words.isEmpty());
        EXPECT_EQ(undoPoints(), undo);
        EXPECT_EQ(marks(), marked);
    }
}

TEST_F(TimeEntry, AnOriginsTimeIsHeldAtTheLongestItsTaskCounts) {
    const struct {
        const char* key;
        const char* frequency;
        const char* stored;
        QStringList typed;  // hours, minutes, seconds, hundredths; none: accepted unchanged
        const char* word;   // "": not held
        const char* written;
    } cases[] = {
        {":ORG000TSK000",
         "50",
         "0.2",
         {"0", "22", "0", "00"},
         "0:22:0.00 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         "21:50.71"},
        {":ORG000TSK000",
         "50",
         "0.2",
         {"0", "21", "50", "72"},
         "0:21:50.72 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         "21:50.71"},
        {":ORG000TSK000", "50", "0.2", {"0", "21", "50", "71"}, "", "21:50.71"},
        {":ORG000TSK000",
         "100",
         "0.2",
         {"0", "22", "0", "00"},
         "0:22:0.00 está fuera de los límites, de 0 a 10:55.35: queda 10:55.35.",
         "10:55.35"},
        {":ORG000TSK000",
         "20",
         "0.2",
         {"17", "59", "59", "99"},
         "17:59:59.99 está fuera de los límites, de 0 a 54:36.79: queda 54:36.79.",
         "54:36.79"},
        // A stored delay the build refuses, accepted as it shows.
        {":ORG000TSK000",
         "50",
         "30:00",
         {},
         "0:30:0.00 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         "21:50.71"},
        // Another origin compares the time at its task's frequency too: a longer time would never pass.
        {":ORG002TSK000",
         "50",
         "0.2",
         {"0", "22", "0", "00"},
         "0:22:0.00 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         "21:50.71"},
        {":ORG002TSK000", "50", "0.2", {"0", "21", "50", "71"}, "", "21:50.71"},
        {":ORG002TSK000",
         "100",
         "1",
         {"17", "59", "59", "99"},
         "17:59:59.99 está fuera de los límites, de 0 a 10:55.35: queda 10:55.35.",
         "10:55.35"},
        {":ORG002TSK000",
         "50",
         "30:00",
         {},
         "0:30:0.00 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         "21:50.71"},
        // A transition's time has no such limit: its state counts seconds when its times need more ticks.
        {":TRN000EST001TSK000", "50", "0.2", {"0", "22", "0", "00"}, "", "22:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.frequency + " " + c.stored);
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||") + QLatin1String(c.frequency));
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        const QString key = QLatin1String(c.key);
        store(key, QLatin1String(c.stored));
        accepted.words.clear();
        accepted.typed = c.typed;
        if (key == kStart) {
            clickStartOrigin();
        } else {
            pickTime();
            clickCondition(key, 8);  // on "Tiempo"
        }
        EXPECT_EQ(accepted.words, *c.word ? QStringList{QString::fromUtf8(c.word)} : QStringList());
        EXPECT_TRUE(field(key, 4).contains(QStringLiteral(";ARG.CTI001.") + QLatin1String(c.written) + ';'))
            << field(key, 4).toStdString();
    }
}

// ---- The shipped examples, clicked in the editor --------------------------------------------------------------

class NoPause : public EditorWindowHost {
public:
    void pause(int) override {}
};

// The shipped examples opened as the program opens them, drawn by the editor with the program's font and
// right-clicked through its event procedure; the edit controllers, the task popup (picking the time item it offers)
// and the time dialog (accepted as it shows) answer as in the program. The C is the build's, made without SDCC.
class ExampleLabels : public CompilerTest {
protected:
    void openExample(const QString& name) {
        ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/") + name)), -1);
        view.Controledit(QStringLiteral("LOAD"), QString());
        Moduleedita::Fijamodo(QStringLiteral("EDIT"));
    }
    QString generatedC() {
        prepare();
        return Generation::run(cursor, count);
    }
    // The condition label of a transition or origin, as drawn: its zone and its text.
    Zone label(const QString& reference) {
        view.Controledit(QStringLiteral("PAINT"), QString());
        const QString bar(QChar(0xA6));
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            if (txt::Item(z.key, 3, bar) == QLatin1String("CND") && txt::Item(z.key, 1, bar) == reference) return z;
        }
        ADD_FAILURE() << "no label for " << reference.toStdString();
        return {};
    }
    // A right click at a point of a task window.
    void rightClick(double x, double y, int window) {
        mouse.Picturecontrol(QStringLiteral("MOVE"), 0, x, y, window);
        mouse.Picturecontrol(QStringLiteral("DOWN"), 2, x, y, window);
        mouse.Picturecontrol(QStringLiteral("MSUP"), 2, x, y, window);
    }
    // Right clicks along the middle of the label's first line: on every character it shows and just beside the
    // label on either side. Answers the dialogs' defaults.
    QStringList clickAcross(const QString& reference) {
        const Zone z = label(reference);
        const QString text = txt::Item(z.key, 0, QString(QChar(0xA6)));
        const double y = z.y0 + TextMetrics::canvasFont().lineHeight(false) / 2;
        accepted.defaults.clear();
        int last = -2;
        for (double x = z.x0 - 15; x <= z.x1 + 15; x += 15) {
            const bool on = x >= z.x0 && x <= z.x1;
            const int character =
                on ? view.clickedCharacter(EditorCanvas::ZoneText::Condition, text, x - z.x0, y - z.y0, z.x1 - z.x0)
                   : -1;
            if (character == last && on) continue;
            last = character;
            popups.pick = pickTimeItem;
            rightClick(x, y, ZoneMap::Numerotarea(reference));
            popups.pick = {};
        }
        return accepted.defaults;
    }
    // The time a condition holds (its one group's argument).
    QString storedTime(const QString& reference) {
        const QString tokens = core.Regpropval(QLatin1Char(':') + reference, QStringLiteral("4"));
        return tokens.section(QStringLiteral(";ARG.CTI001."), 1).section(QLatin1Char(';'), 0, 0);
    }
    int undoPoints() const { return static_cast<int>(editorFake.calls.count(QStringLiteral("ACTUAL|OCULTA"))); }

    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    FakePopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    AcceptedTimeDialog accepted;
    PortGuard<DialogPort> acceptedGuard{&accepted};
    EditorCanvas view{TextMetrics::canvasFont()};
    NoPause host;
    EditorMouse mouse{view, host};
};

TEST_F(ExampleLabels, EveryPlaceOnATimeLabelOfTheExamplesStartsFromItsTimeAndAnUnchangedAcceptKeepsTheC) {
    // The labels that show a time, the start origin's with the longest delay the build takes at its task's 50 Hz.
    const struct {
        const char* example;
        QStringList transitions;
    } examples[] = {
        {"Marcha_Paro.Kvr", {}},
        {"Semaforo.Kvr", {"TRN001EST000TSK000", "TRN000EST001TSK000", "TRN000EST002TSK000", "TRN000EST003TSK000"}},
        {"Bomba.Kvr", {"TRN002EST001TSK000"}},
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(e.example);
        openExample(QLatin1String(e.example));
        const QString before = text();
        const QString c = generatedC();
        ASSERT_EQ(firstError(c), QString());
        const int marked = marks();
        QStringList labels = e.transitions;
        labels.prepend(QStringLiteral("ORG000TSK000"));
        for (const QString& reference : labels) {
            SCOPED_TRACE(reference.toStdString());
            const QString start =
                storedTime(reference) + QLatin1Char('|') +
                (reference.startsWith(QLatin1String("ORG000")) ? QStringLiteral("21:50.71") : QString());
            const QStringList defaults = clickAcross(reference);
            EXPECT_GE(defaults.size(), 10);
            EXPECT_EQ(defaults.count(start), defaults.size()) << defaults.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(text(), before);
        }
        EXPECT_EQ(generatedC(), c);
        EXPECT_EQ(undoPoints(), 0);
        EXPECT_EQ(marks(), marked);
    }
}

TEST_F(ExampleLabels, TheStartOriginOfMarchaParoKeepsEveryStoredTimeItIsOpenedAt) {
    openExample(QStringLiteral("Marcha_Paro.Kvr"));
    const QString origin = QStringLiteral(":ORG000TSK000");
    for (const auto& t : kStoredTimes) {
        if (modeltime::seconds(QLatin1String(t.stored)) * 100 > modeltime::longestHundredths(50)) continue;
        SCOPED_TRACE(t.stored);
        core.Regpropsave(origin, QStringLiteral("||||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.") +
                                     QLatin1String(t.stored) + QStringLiteral(";); __"));
        const QString before = text();
        const int marked = marks();
        accepted.shown.clear();
        const QStringList defaults = clickAcross(QStringLiteral("ORG000TSK000"));
        EXPECT_GE(defaults.size(), 10);
        EXPECT_EQ(defaults.count(QLatin1String(t.stored) + QStringLiteral("|21:50.71")), defaults.size());
        EXPECT_EQ(accepted.shown.count(QLatin1String(t.shown)), accepted.shown.size());
        EXPECT_EQ(text(), before);
        EXPECT_EQ(marks(), marked);
    }
    EXPECT_EQ(undoPoints(), 0);
}

}  // namespace
