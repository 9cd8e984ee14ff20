// Blocks that the application view's commands make, with the default template's task window open over the view as
// Archivo › Nuevo leaves it, in the editor window on a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen: each new
// block is stored at a place the user sees, off the open window while the view has room for it, nearest to where the
// command put it, and shown there; the blocks already there stay where they stood, and none moves when the window
// opens, moves or closes.
#include <QMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editcontrol/editcontrollers.h"
#include "ports/editmenuport.h"
#include "ports/popupmenuport.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/editortest.h"
#include "taskeditor/editorwindowtest.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/ui/formedit.h"

namespace {

using editortest::kScreens;
using editortest::Screen;

// What a block keeps clear of: an area and how far off it beside it and above or below it.
struct Obstacle {
    QRectF area;
    double across;
    double down;
};

// Whether a block covering `covered` stands clear of an obstacle.
bool clearOf(const QRectF& covered, const Obstacle& o) {
    return covered.right() + o.across <= o.area.left() || o.area.right() + o.across <= covered.left() ||
           covered.bottom() + o.down <= o.area.top() || o.area.bottom() + o.down <= covered.top();
}

// How far apart two blocks stand side by side: kAcrossClearance where either has pins (the blocks here have pins on
// both sides or none), else kBlockClearance.
double beside(const EditorCanvas::PlacedBlock& a, const EditorCanvas::PlacedBlock& b) {
    const auto pins = [](const EditorCanvas::PlacedBlock& p) { return p.pinsLeft() || p.pinsRight(); };
    return pins(a) || pins(b) ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance;
}

// How far a block stands off a column: kAcrossClearance where it has pins facing it, else kBlockClearance.
double offColumn(const EditorCanvas::PlacedBlock& b, bool inputs) {
    return (inputs ? b.pinsLeft() : b.pinsRight()) ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance;
}

// The room a block may stand in where the user sees it: across between the columns (offColumn() off them), down
// within what the view shows (from `top` in a panned view), off the obstacles.
struct Room {
    double left;
    double right;
    double bottom;
    std::vector<Obstacle> obstacles;
    double top = 0;
    bool free(const QRectF& covered) const {
        return covered.left() >= left && covered.right() <= right && covered.top() >= top &&
               covered.bottom() <= bottom &&
               std::all_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) { return clearOf(covered, o); });
    }
    // The free place nearest to `wanted` for a block of that reach among the places every 150 twips and those that
    // put it against an edge of the room or of an obstacle; none where the room holds none.
    std::optional<QPointF> nearestFree(const QRectF& reach, QPointF wanted) const {
        std::vector<double> xs{wanted.x(), left - reach.left(), right - reach.right()};
        std::vector<double> ys{wanted.y(), top - reach.top(), bottom - reach.bottom()};
        for (double x = left - reach.left(); x <= right - reach.right(); x += 150) xs.push_back(x);
        for (double y = top - reach.top(); y <= bottom - reach.bottom(); y += 150) ys.push_back(y);
        for (const Obstacle& o : obstacles) {
            xs.insert(xs.end(), {o.area.left() - o.across - reach.right(), o.area.right() + o.across - reach.left()});
            ys.insert(ys.end(), {o.area.top() - o.down - reach.bottom(), o.area.bottom() + o.down - reach.top()});
        }
        std::optional<QPointF> nearest;
        double least = 0;
        for (const double x : xs)
            for (const double y : ys) {
                const double d = std::hypot(x - wanted.x(), y - wanted.y());
                if ((!nearest || d < least) && free(reach.translated(x, y))) {
                    nearest = QPointF(x, y);
                    least = d;
                }
            }
        return nearest;
    }
};

class NewBlock : public editortest::EditorWindowTest {
protected:
    enum Way { Cloned, Added, Imported };

    // Archivo › Nuevo: the default template, its task's window open, in the editor window on the screen given; its
    // task with `pins` input and output pins linked; with `inputs` inputs (more than its eight: its input column
    // reaches below the view, which can then be moved down).
    void newApplication(const Screen& screen, int pins, int inputs = 8) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvn/Base.Kvn"))), -1);
        if (pins > 0) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, pins));
        }
        if (inputs > 8) core.setCoreText(editortest::withInputs(core.coreText(), 8, inputs));
        showEditor(screen);
        ASSERT_EQ(windows().size(), 1u);
    }

    // A left click on a point, or a drag from it to another.
    void click(QPointF at) { drag(at, at); }
    void drag(QPointF from, QPointF to) {
        Formedit& form = editor->form;
        form.Picturecontrol(QStringLiteral("MOVE"), 0, from.x(), from.y(), 0);
        form.Picturecontrol(QStringLiteral("DOWN"), 1, from.x(), from.y(), 0);
        if (to != from) form.Picturecontrol(QStringLiteral("MOVE"), 1, to.x(), to.y(), 0);
        form.Picturecontrol(QStringLiteral("MSUP"), 1, to.x(), to.y(), 0);
    }
    QPointF pointIn(const char* kind, const char* reference) {
        return editortest::pointIn(view().zones(), QLatin1String(kind), QLatin1String(reference));
    }
    // Where the background takes a right click nearest to the middle of the open window, on a grid of 300 twips.
    QPointF backgroundByTheWindow() {
        const QPointF middle = windows().front().center();
        std::optional<QPointF> nearest;
        for (double y = 150; y < view().canvas().height(); y += 300)
            for (double x = 150; x < view().canvas().width(); x += 300) {
                const int z = view().zones().zoneAt(x, y);
                if (z < 0 || ZoneMap::keyItem(view().zones().zone(z).key, 3) != u"APP") continue;
                if (!nearest || QLineF(QPointF(x, y), middle).length() < QLineF(*nearest, middle).length())
                    nearest = QPointF(x, y);
            }
        return nearest.value_or(QPointF());
    }

    // The open task windows as the editor shows them.
    std::vector<QRectF> windows() {
        std::vector<QRectF> out;
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const Surface& w = view().window(n);
            if (w.visible()) out.emplace_back(w.left(), w.top(), w.width(), w.height());
        }
        return out;
    }
    // The room of the view as it shows now, or as it showed at the offset given, for a block, in the blocks' terms
    // (without the view's offset): every block shown but `except` and the open windows standing.
    Room room(const QString& except) { return room(except, view().verticalOffset()); }
    Room room(const QString& except, double offset) {
        const auto block = std::find_if(view().placedBlocks().begin(), view().placedBlocks().end(),
                                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == except; });
        Room r{view().columns()[0].right() + offColumn(*block, true),
               view().columns()[1].left() - offColumn(*block, false),
               view().canvas().height() - 15 - offset,
               {},
               qMax(0.0, -offset)};
        for (const EditorCanvas::PlacedBlock& b : view().placedBlocks())
            if (b.tag != except) r.obstacles.push_back({b.covered(), beside(b, *block), EditorCanvas::kBlockClearance});
        for (const QRectF& w : windows())
            r.obstacles.push_back(
                {w.translated(0, -offset), EditorCanvas::kWindowClearance, EditorCanvas::kWindowClearance});
        return r;
    }
    // What one command that makes a task did, given the tasks and blocks before it, the view's offset then, and where
    // it put the new block: the new block is shown where its record places it and every other block where it stood;
    // where the view had room for it off the windows, it lies there, no place there is nearer to `wanted`, and the view
    // stays; else the view shows it whole. Failures go to `failures`, prefixed with `in`; whether the view had room,
    // none when no block was made.
    std::optional<bool> expectMade(const std::string& in, const QStringList& before,
                                   const std::vector<EditorCanvas::PlacedBlock>& standing, double offset,
                                   QPointF wanted, std::vector<std::string>& failures) {
        QStringList made = tasks();
        for (const QString& t : before) made.removeOne(t);
        if (made.size() != 1) {
            failures.push_back(in + "no task made");
            return std::nullopt;
        }
        const QString tag = QStringLiteral("FBK") + made.front().right(3);
        const auto shown = std::find_if(view().placedBlocks().begin(), view().placedBlocks().end(),
                                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == tag; });
        if (shown == view().placedBlocks().end()) {
            failures.push_back(in + "not shown");
            return std::nullopt;
        }
        const std::string block = in + "the new block at " + editortest::pointText(shown->place) + ": ";
        if (shown->place != stored(made.front()))
            failures.push_back(block + "stored at " + editortest::pointText(stored(made.front())));
        for (const EditorCanvas::PlacedBlock& b : standing) {
            const auto now = std::find_if(view().placedBlocks().begin(), view().placedBlocks().end(),
                                          [&](const EditorCanvas::PlacedBlock& o) { return o.tag == b.tag; });
            if (now == view().placedBlocks().end() || now->place != b.place)
                failures.push_back(in + b.tag.toStdString() + " moved from " + editortest::pointText(b.place));
        }
        // The room as it was for the new block: every block that stood before, and the windows.
        const Room had = room(tag, offset);
        const std::optional<QPointF> nearest = had.nearestFree(shown->reach, wanted);
        if (nearest && !had.free(shown->covered()))
            failures.push_back(block + "not in sight off the window, which the view had room for at " +
                               editortest::pointText(*nearest));
        if (nearest && QLineF(*nearest, wanted).length() < QLineF(shown->place, wanted).length() - 0.5)
            failures.push_back(block + "a place nearer to " + editortest::pointText(wanted) + " was free at " +
                               editortest::pointText(*nearest));
        if (nearest && view().verticalOffset() != offset)
            failures.push_back(block + "the view moved from " + std::to_string(int(offset)));
        // In sight, whole.
        const double top = -view().verticalOffset();
        const QRectF covered = shown->covered();
        if (covered.top() < top || covered.bottom() > top + view().canvas().height())
            failures.push_back(block + "out of sight, the view at " + std::to_string(int(view().verticalOffset())));
        return nearest.has_value();
    }
    QPointF stored(const QString& task) {
        return QPointF(txt::Val(core.Regpropval(task, QStringLiteral("2"))),
                       txt::Val(core.Regpropval(task, QStringLiteral("3"))));
    }
    QStringList tasks() {
        QStringList out;
        for (int t = 0; t < 24; ++t) {
            const QString key = QStringLiteral(";TSK") + QString::number(t).rightJustified(3, u'0');
            if (!core.Regpropval(key, QStringLiteral("0")).isEmpty()) out << key;
        }
        return out;
    }
};

// TAREA_1 cloned from its block's menu, a task added from the background's menu and one imported from the template
// there (each time at the background point nearest to the window's middle), 1 to 12 times, its pins unlinked and
// linked, on each screen. After each command: the new block is shown where its record places it and every other block
// where it stood; where the view had room for it off the window, it lies off the window, within what the view shows,
// no place there is nearer to where the command put it, and the view stays; else the view shows it whole. And in no
// view at rest a block lies more than half under the window while the view has room for it (a view moved to show a
// new block may show others under the window: the blocks stay where they stood).
TEST_F(NewBlock, ANewBlockIsStoredInSightOffTheOpenWindowNearestToWhereTheCommandPutIt) {
    const char* const wayNames[] = {"cloned", "added", "imported"};
    std::vector<std::string> failures;
    int views = 0;
    int hidden = 0;  // blocks more than half under the window while the view had room for them
    std::vector<std::string> hiddenViews;
    int plainHidden = 0;  // the same in the views of the task as the template holds it, cloned or added
    int plainViews = 0;
    int roomy = 0;  // blocks made while the view had room for them off the window, and while it had none
    int crowded = 0;
    for (const Screen& screen : kScreens)
        for (const int pins : {0, 3})
            for (const Way way : {Cloned, Added, Imported}) {
                ASSERT_NO_FATAL_FAILURE(newApplication(screen, pins));
                const std::string on = std::string(screen.name) + ", " + std::to_string(pins) + " pins, " +
                                       wayNames[way] + " ";
                for (int count = 0; count <= 12; ++count) {
                    const std::string in = on + std::to_string(count) + " times: ";
                    if (count > 0) {
                        const QStringList before = tasks();
                        const std::vector<EditorCanvas::PlacedBlock> standing = view().placedBlocks();
                        const double offset = view().verticalOffset();
                        QPointF wanted;
                        if (way == Cloned) {
                            wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
                            pick(pointIn("BLK", "FBK000"), "Clonar Tarea");
                        } else {
                            wanted = backgroundByTheWindow();
                            if (way == Imported)
                                dialogFake.answers
                                    << QStringLiteral("Base.Kvn|TAREA_1|TSK000|") + programPath(QStringLiteral("Kvn"));
                            pick(wanted, way == Added ? "Agregar Tarea" : "Importar Tarea Externa");
                        }
                        const std::optional<bool> hadRoom = expectMade(in, before, standing, offset, wanted, failures);
                        ASSERT_TRUE(hadRoom.has_value()) << failures.back();
                        ++(*hadRoom ? roomy : crowded);
                    }
                    ++views;
                    bool seen = true;
                    if (view().verticalOffset() != 0) continue;
                    for (const EditorCanvas::PlacedBlock& b : view().placedBlocks()) {
                        const QRectF body = b.body.translated(b.place);
                        double under = 0;
                        for (const QRectF& w : windows()) {
                            const QRectF in = body & w;
                            under += in.width() * in.height();
                        }
                        if (under <= body.width() * body.height() / 2) continue;
                        const std::optional<QPointF> free = room(b.tag).nearestFree(b.reach, b.place);
                        if (!free) continue;
                        ++hidden;
                        if (pins == 0 && way != Imported) ++plainHidden;
                        seen = false;
                        failures.push_back(in + b.tag.toStdString() + " more than half under the window, the view " +
                                           "having room for it at " + editortest::pointText(*free));
                    }
                    if (!seen) hiddenViews.push_back(in);
                    if (pins == 0 && way != Imported && !seen) ++plainViews;
                }
            }
    EXPECT_EQ(views, 234);
    EXPECT_GT(roomy, 100);
    EXPECT_GT(crowded, 10);
    EXPECT_EQ(hidden, 0) << "in " << hiddenViews.size()
                         << " views; of the template's task cloned or added: " << plainHidden << " in " << plainViews
                         << " of 78 views";
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
}

// Six clones of TAREA_1 made with its window open, on each screen; then its window closed by its corner button, opened
// again from its block's menu, dragged by its title strip all over the view (every 1500 twips across and 1200 down),
// closed again, and a clone's window opened: after each step every block is shown where it stood and every record
// holds the place it held.
TEST_F(NewBlock, BlocksStayWhereTheyStoodWhenAWindowOpensMovesOrCloses) {
    std::vector<std::string> failures;
    int steps = 0;
    for (const Screen& screen : kScreens) {
        ASSERT_NO_FATAL_FAILURE(newApplication(screen, 3));
        for (int c = 0; c < 6; ++c) pick(pointIn("BLK", "FBK000"), "Clonar Tarea");
        ASSERT_EQ(tasks().size(), 7);
        const std::vector<EditorCanvas::PlacedBlock> placed = view().placedBlocks();
        std::vector<QPointF> records;
        for (const QString& t : tasks()) records.push_back(stored(t));
        const auto expectKept = [&](const std::string& step) {
            ++steps;
            const std::string at = std::string(screen.name) + ", " + step + ": ";
            const std::vector<EditorCanvas::PlacedBlock>& now = view().placedBlocks();
            if (now.size() != placed.size()) failures.push_back(at + std::to_string(now.size()) + " blocks shown");
            for (size_t b = 0; b < placed.size() && b < now.size(); ++b)
                if (now[b].tag != placed[b].tag || now[b].place != placed[b].place)
                    failures.push_back(at + placed[b].tag.toStdString() + " moved from " +
                                       editortest::pointText(placed[b].place) + " to " +
                                       editortest::pointText(now[b].place));
            const QStringList keys = tasks();
            for (qsizetype t = 0; t < keys.size(); ++t)
                if (stored(keys[t]) != records[size_t(t)])
                    failures.push_back(at + keys[t].toStdString() + " stored at " +
                                       editortest::pointText(stored(keys[t])));
        };
        click(pointIn("CM1", "TSK000"));
        ASSERT_TRUE(windows().empty()) << screen.name;
        expectKept("the window closed");
        pick(pointIn("BLK", "FBK000"), "Editar la Tarea");
        ASSERT_EQ(windows().size(), 1u) << screen.name;
        expectKept("the window opened");
        const double w = view().canvas().width();
        const double h = view().canvas().height();
        std::vector<QPointF> places;
        for (double y = 0; y < h; y += 1200)
            for (double x = 0; x < w; x += 1500) {
                const QPointF strip = pointIn("MVS", "TSK000");
                drag(strip, strip + QPointF(x, y) - windows().front().topLeft());
                const QPointF moved = windows().front().topLeft();
                if (std::find(places.begin(), places.end(), moved) == places.end()) places.push_back(moved);
                expectKept("the window moved to " + editortest::pointText(moved));
            }
        EXPECT_GE(places.size(), 12u) << screen.name;
        click(pointIn("CM1", "TSK000"));
        expectKept("the window closed again");
        pick(pointIn("BLK", "FBK003"), "Editar la Tarea");
        ASSERT_EQ(windows().size(), 1u) << screen.name;
        expectKept("a clone's window opened");
    }
    EXPECT_GT(steps, 100);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// In a view panned down (0 to 3000 twips; ninety inputs, so that it can be) with no window open, a task added or
// imported from the background's menu at a point of a grid over the view: where a block standing at that point is
// free, it is stored and shown there, under the pointer, and the view stays.
TEST_F(NewBlock, ATaskAddedInAPannedViewStandsWhereTheBackgroundWasClicked) {
    const char* const wayNames[] = {"cloned", "added", "imported"};
    std::vector<std::string> failures;
    int free = 0;
    const Screen& screen = kScreens[1];
    for (const Way way : {Added, Imported})
        for (const double offset : {0.0, -750.0, -1500.0, -3000.0})
            for (double y = 600; y < 9000; y += 1800)
                for (double x = 2400; x < 16000; x += 3000) {
                    ASSERT_NO_FATAL_FAILURE(newApplication(screen, 0, 90));
                    click(pointIn("CM1", "TSK000"));
                    ASSERT_TRUE(windows().empty());
                    view().setVerticalOffset(offset);
                    editor->form.Controledit(QStringLiteral("PAINT"), QString());
                    ASSERT_EQ(view().verticalOffset(), offset);
                    const QPointF at(x, y);
                    const int z = view().zones().zoneAt(x, y);
                    if (z < 0 || ZoneMap::keyItem(view().zones().zone(z).key, 3) != u"APP") continue;
                    if (way == Imported)
                        dialogFake.answers
                            << QStringLiteral("Base.Kvn|TAREA_1|TSK000|") + programPath(QStringLiteral("Kvn"));
                    pick(at, way == Added ? "Agregar Tarea" : "Importar Tarea Externa");
                    const std::vector<EditorCanvas::PlacedBlock>& placed = view().placedBlocks();
                    ASSERT_EQ(placed.size(), 2u);
                    const EditorCanvas::PlacedBlock& made = placed.back();
                    // The view's room for it, in the records' terms: what the view shows, off TAREA_1.
                    const QPointF wanted = at - QPointF(0, offset);
                    if (!room(made.tag).free(made.reach.translated(wanted))) continue;
                    ++free;
                    if (made.place != wanted || stored(QStringLiteral(";TSK001")) != wanted ||
                        view().verticalOffset() != offset)
                        failures.push_back(std::string(wayNames[way]) + " at " + editortest::pointText(at) +
                                           ", panned " + std::to_string(int(offset)) + ": shown at " +
                                           editortest::pointText(made.place + QPointF(0, offset)) + ", stored at " +
                                           editortest::pointText(stored(QStringLiteral(";TSK001"))));
                }
    EXPECT_GT(free, 40);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// TAREA_1 cloned three times with its window dragged by its title strip to places all over the view (every 3000 twips
// across and 2400 down) and the view panned down 0 to 3000 twips (ninety inputs, so that it can be), on each screen:
// each clone lies off the window within what the view shows, nearest to where the command put it, while the view has
// room for it there, and no block moves; else the view moves to show it. Where the window covers TAREA_1's block,
// whose menu the user then cannot reach, no clone is made.
TEST_F(NewBlock, ANewBlockKeepsOffTheWindowWhereverItStandsAndHoweverFarTheViewIsPanned) {
    std::vector<std::string> failures;
    int roomy = 0;
    int views = 0;
    const double offsets[] = {0, -750, -1500, -2250, -3000};
    for (const Screen& screen : kScreens) {
        ASSERT_NO_FATAL_FAILURE(newApplication(screen, 0));
        const double w = view().canvas().width();
        const double h = view().canvas().height();
        for (double y = 0; y < h; y += 2400)
            for (double x = 0; x < w; x += 3000) {
                ASSERT_NO_FATAL_FAILURE(newApplication(screen, 3, 90));
                const QPointF strip = pointIn("MVS", "TSK000");
                drag(strip, strip + QPointF(x, y) - windows().front().topLeft());
                const double offset = offsets[size_t(views++) % std::size(offsets)];
                view().setVerticalOffset(offset);
                editor->form.Controledit(QStringLiteral("PAINT"), QString());
                ASSERT_EQ(view().verticalOffset(), offset);
                const std::string on = std::string(screen.name) + ", the window at " +
                                       editortest::pointText(windows().front().topLeft()) + ", panned " +
                                       std::to_string(int(offset)) + ", clone ";
                for (int count = 1; count <= 3; ++count) {
                    const QPointF source = pointIn("BLK", "FBK000");
                    if (source.x() < 0) break;
                    const QStringList before = tasks();
                    const std::vector<EditorCanvas::PlacedBlock> standing = view().placedBlocks();
                    const double at = view().verticalOffset();
                    const QPointF wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
                    pick(source, "Clonar Tarea");
                    const std::optional<bool> hadRoom =
                        expectMade(on + std::to_string(count) + ": ", before, standing, at, wanted, failures);
                    if (!hadRoom) break;
                    roomy += *hadRoom;
                }
            }
    }
    EXPECT_GT(views, 100);
    EXPECT_GT(roomy, 300);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
}

// The example's task BOMBA (four input pins and two output pins, with long names) imported from the background's menu
// at points all over the view (every 1500 twips across and 1200 down), the default template's window open, on each
// screen, the view at rest and moved 1500 down (ninety inputs, so that it can be): where a block standing at the click
// is free (off the window too), it stands there; else it lies whole off the window, within what the view shows,
// nearest to the click, while the view has room for it.
TEST_F(NewBlock, AnImportedTaskStandsAtTheClickOrOffTheWindowNearestToIt) {
    std::vector<std::string> failures;
    int atTheClick = 0;
    int imports = 0;
    for (const Screen& screen : kScreens)
        for (const double offset : {0.0, -1500.0}) {
            ASSERT_NO_FATAL_FAILURE(newApplication(screen, 0, offset < 0 ? 90 : 8));
            const double w = view().canvas().width();
            const double h = view().canvas().height();
            const QString made = core.coreText();
            for (double y = 300; y < h; y += 1200)
                for (double x = 300; x < w; x += 1500) {
                    core.setCoreText(made);
                    editor->form.Controledit(QStringLiteral("LOAD"), QString());
                    view().setVerticalOffset(offset);
                    editor->form.Controledit(QStringLiteral("PAINT"), QString());
                    ASSERT_EQ(view().verticalOffset(), offset);
                    const int z = view().zones().zoneAt(x, y);
                    if (z < 0 || ZoneMap::keyItem(view().zones().zone(z).key, 3) != u"APP") continue;
                    ++imports;
                    const QStringList before = tasks();
                    const std::vector<EditorCanvas::PlacedBlock> standing = view().placedBlocks();
                    const QPointF at(x, y);
                    dialogFake.answers << QStringLiteral("Bomba.Kvr|BOMBA|TSK000|") +
                                              programPath(QStringLiteral("Kvz"));
                    pick(at, "Importar Tarea Externa");
                    const std::string in = std::string(screen.name) + ", the view at " + std::to_string(int(offset)) +
                                           ", imported at " + editortest::pointText(at) + ": ";
                    const QPointF wanted = at - QPointF(0, offset);
                    const std::optional<bool> hadRoom = expectMade(in, before, standing, offset, wanted, failures);
                    ASSERT_TRUE(hadRoom.has_value()) << failures.back();
                    const EditorCanvas::PlacedBlock& block = view().placedBlocks().back();
                    if (!room(block.tag, offset).free(block.reach.translated(wanted))) continue;
                    ++atTheClick;
                    if (block.place != wanted)
                        failures.push_back(in + "shown at " + editortest::pointText(block.place));
                }
        }
    EXPECT_GT(imports, 60);
    EXPECT_GT(atTheClick, 20);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
}

}  // namespace
