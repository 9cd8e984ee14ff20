// The paint of an editor on kept pictures after a change: the pictures it leaves as they were and those it draws
// again show what a paint of a new editor shows, pixel for pixel, with the same zones, lists, titles and tables;
// and it draws again only the pictures the change concerns.
#include "taskeditor/editortest.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "editcontrol/moduleedita.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/simdisplay.h"

using editortest::EditorTest;

namespace {

// The constructor gives the kept editor this size. fullPaint() takes the size from the kept canvas
// instead, so a case may resize it and the comparison still holds.
constexpr double kCanvasWidth = 19335;
constexpr double kCanvasHeight = 8895;

// Everything a paint leaves for the window and the mouse.
struct Shot {
    QImage canvas;
    // Filled for hidden windows too, but expectSame() compares the pictures and places only of
    // windows that are shown.
    std::array<QImage, EditorCanvas::kWindows> windows;
    std::array<QRectF, EditorCanvas::kWindows> places;
    QList<int> shown;    // the visible windows, bottom first
    QStringList titles;  // the visible ones
    QString zones;
    QString windowList;
    QString labelList;
    QString caption;
    QString pins;
    // Read from Moduleedita, not from the editor passed to shot().
    QString tables;
};

// One editor, kept, lives through a whole test and is painted again and again. After a change its
// state is compared with that of an editor built from nothing, and revision numbers tell which of
// its pictures were drawn in between.
class EditorRepaint : public EditorTest {
protected:
    EditorRepaint() {
        loadFixture();
        kept.canvas().setGeometry(0, 0, kCanvasWidth, kCanvasHeight);
    }

    // The casts are unchecked, so the editor passed in must draw on ImageSurface pictures. The
    // recording view that the last test uses does not belong here.
    static Shot shot(EditorCanvas& v) {
        Shot s;
        // QImage shares its pixels between copies, so the deep copy keeps a later paint from
        // reaching into a shot already taken.
        s.canvas = static_cast<ImageSurface&>(v.canvas()).image().copy();
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            Surface& w = v.window(n);
            s.windows[n] = static_cast<ImageSurface&>(w).image().copy();
            s.places[n] = QRectF(w.left(), w.top(), w.width(), w.height());
            if (w.visible()) s.shown << n;
            // A hidden window's title keeps what it showed last.
            const TitleLabel& t = v.title(n);
            if (!t.visible) continue;
            // Place and size are part of the text, so a title that only moved or changed width
            // also makes the lists differ.
            s.titles << QStringLiteral("%1 %2 %3 %4,%5 %6,%7")
                            .arg(t.caption)
                            .arg(t.bold)
                            .arg(t.visible)
                            .arg(t.left)
                            .arg(t.top)
                            .arg(t.width)
                            .arg(t.height);
        }
        // The numbers were collected in ascending order. Sorted by stacking, window 1 lying below
        // window 0 gives 1, 0, so comparing the lists also checks which window covers which.
        std::sort(s.shown.begin(), s.shown.end(),
                  [&](int a, int b) { return v.window(a).stacking() < v.window(b).stacking(); });
        s.zones = v.zones().dump();
        s.windowList = v.zones().windowList();
        s.labelList = v.zones().labelList();
        s.caption = v.caption();
        s.pins = v.Controledit(QStringLiteral("CONEX"), QString());
        s.tables = Moduleedita::positionTable() + QLatin1Char('\n') + Moduleedita::ledTable();
        return s;
    }

    // A paint of a new editor with the view state of the kept one.
    Shot fullPaint() {
        EditorCanvas fresh(TextMetrics::canvasFont());
        fresh.canvas().setGeometry(0, 0, kept.canvas().width(), kept.canvas().height());
        // The view state has to be in place before "PAINT", since the shot is taken right after
        // that one paint. A new kind of view state on the kept editor must be copied here too, or
        // the two shots will differ.
        fresh.setVerticalOffset(kept.verticalOffset());
        fresh.setSelection(kept.selection());
        fresh.Controledit(QStringLiteral("HIGLIG"), kept.highlightedPin());
        fresh.Controledit(QStringLiteral("HIGCON"), kept.highlightedConnection());
        // With no simulated states the word is not sent at all, which leaves the new editor as it
        // was built. The notice below is treated the same way.
        if (!kept.simulatedStates().isEmpty())
            fresh.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSH") + kept.simulatedStates());
        if (!kept.notice().isEmpty())
            fresh.Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOWSH") + kept.notice());
        fresh.Controledit(QStringLiteral("PAINT"), QString());
        return shot(fresh);
    }

    // The pictures a paint draws again: "c" for the application view, then the numbers of the task windows.
    QString paintDrawing(const std::function<void()>& paint) {
        // The revisions are noted before the call and only tested for being different afterwards,
        // so a picture drawn twice within the call is still reported once.
        const quint64 canvas = kept.canvas().revision();
        std::array<quint64, EditorCanvas::kWindows> windows{};
        for (int n = 0; n < EditorCanvas::kWindows; ++n) windows[n] = kept.window(n).revision();
        paint();
        QString drawn = kept.canvas().revision() != canvas ? QStringLiteral("c") : QString();
        // Windows follow in ascending order without a separator: the canvas and window 1 give
        // "c1", both windows give "01", and nothing drawn gives an empty string.
        for (int n = 0; n < EditorCanvas::kWindows; ++n)
            if (kept.window(n).revision() != windows[n]) drawn += QString::number(n);
        return drawn;
    }

    static void expectSame(const Shot& a, const Shot& b, const char* what) {
        EXPECT_TRUE(a.canvas == b.canvas) << what << ": the application view";
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            // A window hidden in the first shot may hold an old picture. If it is visible in the
            // second one, the comparison of the shown lists below still fails.
            if (!a.shown.contains(n)) continue;
            EXPECT_TRUE(a.windows[n] == b.windows[n]) << what << ": window " << n;
            EXPECT_EQ(a.places[n], b.places[n]) << what << ": window " << n;
        }
        EXPECT_EQ(a.shown, b.shown) << what;
        EXPECT_EQ(a.titles, b.titles) << what;
        EXPECT_EQ(a.zones, b.zones) << what;
        EXPECT_EQ(a.windowList, b.windowList) << what;
        EXPECT_EQ(a.labelList, b.labelList) << what;
        EXPECT_EQ(a.caption, b.caption) << what;
        EXPECT_EQ(a.pins, b.pins) << what;
        EXPECT_EQ(a.tables, b.tables) << what;
    }

    QString paint() {
        return paintDrawing([&] { kept.Controledit(QStringLiteral("PAINT"), QString()); });
    }

    // The test framework builds a new fixture for each test, so every test starts with an editor
    // that has not been painted.
    EditorCanvas kept{TextMetrics::canvasFont()};
};

TEST_F(EditorRepaint, AfterEachChangeTheKeptAndTheRedrawnPicturesShowAWholePaint) {
    // Set before the first paint, so that the later case setting it to "0" is a real change.
    optionFake.values[QStringLiteral("Opcion_LineasCurvas")] = QStringLiteral("1");
    EXPECT_EQ(paint(), QStringLiteral("c01"));
    expectSame(shot(kept), fullPaint(), "the first paint");
    const struct {
        const char* what;
        std::function<void()> change;  // some changes paint by themselves
        // An empty string demands that nothing is drawn, while std::nullopt leaves the drawn
        // pictures unchecked and only the comparison with a new editor counts.
        std::optional<QString> drawn;  // by the change and the paint after it
    } cases[] = {
        {"nothing changed", [] {}, QString()},
        {"a state of task 1 moved", [&] { core.Regpropsave(QStringLiteral(";EST000TSK001"), QStringLiteral("|2600")); },
         QStringLiteral("1")},
        {"a state of task 0 renamed",
         [&] { core.Regpropsave(QStringLiteral(";EST000TSK000"), QStringLiteral("Primero")); }, QStringLiteral("0")},
        {"an input renamed", [&] { core.Regpropsave(QStringLiteral(":INP000"), QStringLiteral("Arranque")); },
         std::nullopt},
        {"a state of task 0 simulated",
         [&] { kept.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSHOW:EST000TSK000")); },
         QStringLiteral("0")},
        {"nothing changed while simulating", [] {}, QString()},
        {"the simulation moved to task 1",
         [&] { kept.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSHOW:EST000TSK001")); },
         QStringLiteral("01")},
        {"a notice on a state of task 0",
         [&] { kept.Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW::EST001TSK000")); }, QStringLiteral("0")},
        {"the simulation ended", [&] { kept.Controledit(QStringLiteral("SIMULA"), QStringLiteral("HIDE")); },
         QStringLiteral("1")},
        {"the current state in task 1", [] { Moduleedita::Fijaestado(QStringLiteral("EST000TSK001")); },
         QStringLiteral("1")},
        {"the maneuvers of a state of task 0 opened", [&] { kept.setSelection(QStringLiteral("MNB000EST700TSK000")); },
         QStringLiteral("0")},
        {"a transition of task 1 marked instead", [&] { kept.setSelection(QStringLiteral("TRN000EST000TSK001")); },
         QStringLiteral("01")},
        {"a pin of task 0 renamed", [&] { core.Regpropsave(QStringLiteral(":TIN000TSK000"), QStringLiteral("Otra")); },
         std::nullopt},
        {"an input highlighted", [&] { kept.Controledit(QStringLiteral("HIGLIG"), QStringLiteral("INP001")); },
         QStringLiteral("c")},
        {"the focus on task 1", [&] { setOpen(QStringLiteral(";TSK000:;TSK001:")); }, QString()},
        {"task 1 closed", [&] { setOpen(QStringLiteral(";TSK000:")); }, QString()},
        {"task 1 open again", [&] { setOpen(QStringLiteral(";TSK000:;TSK001:")); }, QString()},
        {"a value shown on the view", [&] { kept.Controledit(QStringLiteral("SIMVAL"), QStringLiteral(":INP000=25")); },
         QStringLiteral("c")},
        {"a window moved by its handle",
         [&] {
             // Only the place changes, so no picture may be drawn again, yet the places are still
             // compared with those of a new editor.
             Surface& w = kept.window(1);
             w.setGeometry(w.left() + 500, w.top() + 300, w.width(), w.height());
         },
         QString()},
        {"a window sized by its handle",
         [&] {
             Surface& w = kept.window(0);
             w.setGeometry(w.left(), w.top(), w.width() + 500, w.height());
         },
         QStringLiteral("0")},
        {"a window drawn on", [&] { kept.window(1).box(100, 400, 3000, 2000, 0xFF00FF, true); }, QStringLiteral("1")},
        {"the view scrolled", [&] { kept.setVerticalOffset(-300); }, QStringLiteral("c")},
        {"straight transition lines",
         [&] { optionFake.values[QStringLiteral("Opcion_LineasCurvas")] = QStringLiteral("0"); }, QStringLiteral("01")},
        {"the same application read again", [&] { setText(QString(text())); }, QString()},
        // Task window 1 no longer fits and is moved into the canvas; window 0 still fits where it stands.
        {"the editor's window made smaller", [&] { kept.canvas().setGeometry(0, 0, 15000, 8000); },
         QStringLiteral("c1")},
    };
    // The cases build on each other, so their order matters. Ending the simulation expects only
    // "1" because an earlier case had moved it from task 0 to task 1.
    for (const auto& c : cases) {
        const QString drawn = paintDrawing([&] {
            c.change();
            kept.Controledit(QStringLiteral("PAINT"), QString());
        });
        if (c.drawn) {
            EXPECT_EQ(drawn, *c.drawn) << c.what;
        }
        expectSame(shot(kept), fullPaint(), c.what);
    }
}

TEST_F(EditorRepaint, ASelectionRepaintLeavesPicturesAWholePaintKeeps) {
    paint();
    // Read before setSelection() replaces it, because repaintSelection() is given the previous
    // selection.
    const QString before = kept.selection();
    kept.setSelection(QStringLiteral("MNB000EST001TSK000"));
    EXPECT_EQ(paintDrawing([&] { kept.repaintSelection(before); }), QStringLiteral("0"));
    expectSame(shot(kept), fullPaint(), "the selection repaint");
    // An ordinary paint now finds nothing to draw, so the selection repaint must have left the
    // pictures marked as up to date.
    EXPECT_EQ(paint(), QString());
    expectSame(shot(kept), fullPaint(), "the paint after it");
}

// Pictures that keep nothing (such as a recording) are drawn by every paint.
TEST_F(EditorRepaint, PicturesThatKeepNothingAreAlwaysDrawn) {
    view.Controledit(QStringLiteral("PAINT"), QString());
    // Drops the record of the first paint, so the "clear" found below can only come from the
    // second.
    forgetOps();
    view.Controledit(QStringLiteral("PAINT"), QString());
    // value(0) yields an empty string for an empty list, so a surface that was not drawn fails the
    // check instead of reading out of range.
    EXPECT_EQ(canvasOps().ops.value(0), QStringLiteral("clear"));
    EXPECT_EQ(windowOps(0).ops.value(0), QStringLiteral("clear"));
    EXPECT_EQ(windowOps(1).ops.value(0), QStringLiteral("clear"));
}

}  // namespace
