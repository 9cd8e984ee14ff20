// The undo ring: 32 snapshots, 31 steps back, no redo, the enabled state of the undo controls, and what an
// undo leaves marked.
#include "store/storetest.h"

#include <deque>

#include "drawing/moduledraw_store.h"
#include "ports/undocontrolport.h"
#include "store/randomtext.h"

namespace {

// Records the enabled state given to each control as "control=1" or "control=0".
class FakeUndoControls : public UndoControlPort {
public:
    QStringList calls;
    void setControlEnabled(const QString& control, bool enabled) override {
        calls << control + (enabled ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

class UndoRing : public StoreTest {
protected:
    QString state(int n) { return QStringLiteral("\r\n<PRG>v%1\r\n</PRG>").arg(n); }
    void edit(int n) { edit(state(n)); }
    void edit(const QString& t) {
        setText(t);
        core.Deshacerfunc(QStringLiteral("BACK"));
    }
    void undo() { core.Deshacerfunc(QStringLiteral("UNDO")); }
    QString status() {
        core.Deshacerfunc(QStringLiteral("STATUS"));
        return controls.last();
    }

    PortGuard<Classcore> coreGuard{&core};
    FakeUndoControls controls;
    PortGuard<UndoControlPort> controlsGuard{&controls};
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
};

TEST_F(UndoRing, ResetLeavesNothingToUndo) {
    setText(state(0));
    core.Deshacerfunc(QStringLiteral("RESET"));
    EXPECT_EQ(controls.calls, QStringList{QStringLiteral("tbnDeshacer=0")});
    EXPECT_EQ(status(), QStringLiteral("tbnDeshacer=0"));
    undo();
    EXPECT_EQ(text(), state(0));
    EXPECT_EQ(editorFake.calls, QStringList{QStringLiteral("LOAD|")});  // the editor reloads anyway
    EXPECT_TRUE(indicatorFake.calls.isEmpty());                         // nothing restored, nothing marked
    // An unchanged text records no snapshot.
    core.Deshacerfunc(QStringLiteral("BACK"));
    EXPECT_EQ(status(), QStringLiteral("tbnDeshacer=0"));
    // Unknown words do nothing.
    controls.calls.clear();
    core.Deshacerfunc(QStringLiteral("REDO"));
    EXPECT_TRUE(controls.calls.isEmpty());
}

TEST_F(UndoRing, OneStepBackMarksTheApplicationModifiedAndNeedingACompile) {
    setText(state(0));
    core.Deshacerfunc(QStringLiteral("RESET"));
    edit(1);
    EXPECT_EQ(status(), QStringLiteral("tbnDeshacer=1"));
    indicatorFake.modified = false;  // saved and built since
    indicatorFake.needsCompile = false;
    undo();
    EXPECT_EQ(text(), state(0));
    EXPECT_EQ(controls.last(), QStringLiteral("tbnDeshacer=0"));
    EXPECT_EQ(indicatorFake.calls,
              (QStringList{QStringLiteral("Marcamodificado(SAVE,0)"), QStringLiteral("Marcacompilar(SAVE)")}));
    EXPECT_TRUE(indicatorFake.modified);
    EXPECT_TRUE(indicatorFake.needsCompile);
    EXPECT_EQ(editorFake.calls, QStringList{QStringLiteral("LOAD|")});
}

TEST_F(UndoRing, ThirtyTwoSnapshotsThirtyOneStepsBack) {
    setText(state(0));
    core.Deshacerfunc(QStringLiteral("RESET"));
    for (int n = 1; n <= 40; ++n) edit(n);
    for (int n = 39; n >= 9; --n) {
        undo();
        EXPECT_EQ(text(), state(n));
    }
    EXPECT_EQ(controls.last(), QStringLiteral("tbnDeshacer=0"));
    undo();  // the 32nd step finds nothing
    EXPECT_EQ(text(), state(9));
    EXPECT_EQ(controls.last(), QStringLiteral("tbnDeshacer=0"));
    EXPECT_EQ(editorFake.calls.size(), 32);
}

TEST_F(UndoRing, NoRedo) {
    setText(state(0));
    core.Deshacerfunc(QStringLiteral("RESET"));
    edit(1);
    edit(2);
    edit(3);
    undo();
    undo();
    EXPECT_EQ(text(), state(1));
    edit(7);  // takes the place after the restored state: 2 and 3 are gone
    undo();
    EXPECT_EQ(text(), state(1));
    undo();
    EXPECT_EQ(text(), state(0));
    EXPECT_EQ(status(), QStringLiteral("tbnDeshacer=0"));
}

// An undo back to the text the application's file holds leaves it unmarked; the ring's snapshots tell whether they
// hold that text.
TEST_F(UndoRing, AnUndoBackToTheFilesTextLeavesTheApplicationUnmarked) {
    setText(state(0));
    core.keepAsFileText(Moduledraw::Textodibujos());
    core.Deshacerfunc(QStringLiteral("RESET"));
    EXPECT_TRUE(core.snapshotIsFileText());
    edit(1);
    EXPECT_FALSE(core.snapshotIsFileText());
    edit(2);
    edit(0);  // an edit back to the file's text
    EXPECT_TRUE(core.snapshotIsFileText());
    edit(3);
    const struct {
        const char* text;
        const char* mark;
    } steps[] = {{"v0", "CLEAR"}, {"v2", "SAVE"}, {"v1", "SAVE"}, {"v0", "CLEAR"}};
    for (const auto& step : steps) {
        indicatorFake.calls.clear();
        undo();
        EXPECT_TRUE(text().contains(QLatin1String(step.text))) << step.text;
        EXPECT_EQ(indicatorFake.calls,
                  (QStringList{QStringLiteral("Marcamodificado(%1,0)").arg(QLatin1String(step.mark)),
                               QStringLiteral("Marcacompilar(SAVE)")}))
            << step.text;
    }
}

TEST_F(UndoRing, StatusSetsTheControlItIsGiven) {
    setText(state(0));
    core.Deshacerfunc(QStringLiteral("RESET"), QStringLiteral("mnvEdiciones"));
    edit(1);
    core.Deshacerfunc(QStringLiteral("STATUS"), QStringLiteral("mnvEdiciones"));
    EXPECT_EQ(controls.calls, (QStringList{QStringLiteral("mnvEdiciones=0"), QStringLiteral("mnvEdiciones=1")}));
}

TEST_F(UndoRing, TheTaskCachesFollowTheRestoredText) {
    const auto task = [](int n, const char* name) {
        return QStringLiteral("\r\n<;TSK%1>%2||1|2|Secuencial|50|||SEQ_START||0|x|0;0;0;0||\r\n</TSK%1>")
            .arg(n, 3, 10, QLatin1Char('0'))
            .arg(QLatin1String(name));
    };
    const QString two = QStringLiteral("\r\n<TSK>Tareas") + task(0, "A") + task(1, "B") + QStringLiteral("\r\n</TSK>");
    const QString three = QStringLiteral("\r\n<TSK>Tareas") + task(0, "A") + task(1, "B") + task(2, "C") +
                          QStringLiteral("\r\n</TSK>");
    setText(QStringLiteral("\r\n<TSK>Tareas\r\n</TSK>"));
    core.Deshacerfunc(QStringLiteral("RESET"));
    setText(two);
    core.Deshacerfunc(QStringLiteral("BACK"));
    setText(three);
    core.Deshacerfunc(QStringLiteral("BACK"));
    core.LoadTask(3);
    EXPECT_EQ(core.Tasklist(), QStringLiteral("A|B|C"));
    undo();
    EXPECT_EQ(core.Tasklist(), QStringLiteral("A|B"));
    EXPECT_EQ(core.Tasklistcount(), 2);
    undo();  // back to no task at all
    EXPECT_EQ(core.Tasklist(), QString());
    EXPECT_EQ(core.Tasklistcount(), 0);
}

TEST_F(UndoRing, TheRingHoldsOneTextPerDistinctSnapshot) {
    setText(QString(1000, QLatin1Char('x')));
    core.Deshacerfunc(QStringLiteral("RESET"));
    const qint64 one = core.undoRingBytes();
    EXPECT_GE(one, 2000);
    core.Deshacerfunc(QStringLiteral("BACK"));  // unchanged: nothing recorded
    EXPECT_EQ(core.undoRingBytes(), one);
    setText(QString(1000, QLatin1Char('y')));
    core.Deshacerfunc(QStringLiteral("BACK"));
    EXPECT_GE(core.undoRingBytes(), 2 * one - 64);
    core.Deshacerfunc(QStringLiteral("RESET"));  // unreachable snapshots are let go
    EXPECT_LE(core.undoRingBytes(), one + 64);
}

// The ring against a plain model of it, a list of whole copies (at most 32, no redo): at every step of seeded
// series of edits, snapshots and undos, the restored text and the undo control agree with the model. Some edits
// are undone before a snapshot records them.
TEST_F(UndoRing, SeriesOfEditsAndUndosRestoreTheTextsWhole) {
    for (const unsigned seed : {5u, 6u, 7u, 8u}) {
        std::mt19937 random(seed);
        QString current = randomtext::text(random, 1500);
        setText(current);
        core.Deshacerfunc(QStringLiteral("RESET"));
        std::deque<QString> model{current};
        for (int step = 0; step < 400; ++step) {
            const int action = randomtext::below(random, 10);
            if (action < 6) {
                randomtext::edit(current, random);
                setText(current);
                if (action == 5) continue;  // not recorded yet
                core.Deshacerfunc(QStringLiteral("BACK"));
                if (model.back() != current) model.push_back(current);
                if (model.size() > 32) model.pop_front();
            } else {
                undo();
                if (model.size() > 1) {
                    model.pop_back();
                    if (!model.back().isEmpty()) current = model.back();  // an empty text is never restored
                }
            }
            ASSERT_EQ(text(), current) << "seed " << seed << " step " << step;
            ASSERT_EQ(status(), model.size() > 1 ? QStringLiteral("tbnDeshacer=1") : QStringLiteral("tbnDeshacer=0"))
                << "seed " << seed << " step " << step;
        }
    }
}

// Thirty-one small edits of a 1.7 MB text: the ring holds the text about once, not once per snapshot.
TEST_F(UndoRing, SnapshotsOfSmallEditsShareTheUnchangedText) {
    std::mt19937 random(9);
    QString current = randomtext::text(random, 10000);
    const qint64 whole = static_cast<qint64>(current.size()) * 2;
    setText(current);
    core.Deshacerfunc(QStringLiteral("RESET"));
    for (int n = 0; n < 31; ++n) {
        randomtext::edit(current, random, n % 2 == 0 ? randomtext::Edit::Field : randomtext::Edit::SeveralPlaces);
        edit(current);
    }
    EXPECT_LT(core.undoRingBytes(), whole * 2);
}

}  // namespace
