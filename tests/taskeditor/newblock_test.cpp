// Blocks that the application view's commands make, with the default template's task window open over the view as
// Archivo › Nuevo leaves it, in the editor window on a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen: each new
// block is stored at the free place nearest to where the command put it that the view can show whole off the open
// window, and the view moves the least that shows it so (NewBlockTest::expectMade); the blocks already there stay
// where they stood, and none moves when the window opens, moves or closes.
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
#include "taskeditor/newblocktest.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/ui/formedit.h"

namespace {

using editortest::kScreens;
using editortest::Screen;

class NewBlock : public editortest::NewBlockTest {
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

    // Where the background takes a right click nearest to the middle of the open window.
    QPointF backgroundByTheWindow() { return backgroundNear(windows().front().center()); }

    // A free place of the layout for the block of that tag, other than its own, that the view at rest shows whole off
    // the open windows.
    std::optional<QPointF> freeAtRest(const EditorCanvas::PlacedBlock& b) {
        const editortest::ViewRows view = rows();
        return nearestFree(freePlaces(b.tag), view, b.reach, b.place, {0.0},
                           [&](const QRectF& at) { return view.seen(at, 0, 0, true); });
    }
};

// TAREA_1 cloned from its block's menu, a task added from the background's menu and one imported from the template
// there (each time at the background point nearest to the window's middle), 1 to 12 times, its pins unlinked and
// linked, on each screen. After each command: the new block is shown where its record places it and every other block
// where it stood, and the view shows it whole off the window (expectMade). And in no view at rest a block lies more
// than half under the window while the view has room for it (a view moved to show a new block may show others under
// the window: the blocks stay where they stood).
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
                        // The user brings TAREA_1's block into sight to clone it.
                        const QPointF source = way == Cloned ? sourcePoint("FBK000") : QPointF();
                        const ViewBefore was = beforeCommand();
                        QPointF wanted;
                        if (way == Cloned) {
                            wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
                            pick(source, "Clonar Tarea");
                        } else {
                            const QPointF at = backgroundByTheWindow();
                            wanted = at - QPointF(0, was.offset);
                            if (way == Imported)
                                dialogFake.answers
                                    << QStringLiteral("Base.Kvn|TAREA_1|TSK000|") + programPath(QStringLiteral("Kvn"));
                            pick(at, way == Added ? "Agregar Tarea" : "Importar Tarea Externa");
                        }
                        const std::optional<Shown> how = expectMade(in, was, wanted, failures);
                        ASSERT_TRUE(how.has_value()) << failures.back();
                        ++(*how == Shown::InBounds ? roomy : crowded);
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
                        const std::optional<QPointF> free = freeAtRest(b);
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
                    // In the records' terms, where the view shows it whole at the click, off TAREA_1.
                    const QPointF wanted = at - QPointF(0, offset);
                    const QRectF there = made.reach.translated(wanted);
                    if (!freePlaces(made.tag).free(there) || !rows().shows(there, offset)) continue;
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
// each clone is shown whole off the window, nearest to where the command put it (expectMade), and no block moves.
// Where the window covers TAREA_1's block, whose menu the user then cannot reach, no clone is made.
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
                    const ViewBefore was = beforeCommand();
                    const QPointF wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
                    pick(source, "Clonar Tarea");
                    const std::optional<Shown> how =
                        expectMade(on + std::to_string(count) + ": ", was, wanted, failures);
                    if (!how) break;
                    roomy += *how == Shown::InBounds;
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
// is free and in sight off the window, it stands there; else it is shown whole off the window, nearest to the click
// (expectMade).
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
                    const ViewBefore was = beforeCommand();
                    const QPointF at(x, y);
                    dialogFake.answers << QStringLiteral("Bomba.Kvr|BOMBA|TSK000|") +
                                              programPath(QStringLiteral("Kvz"));
                    pick(at, "Importar Tarea Externa");
                    const std::string in = std::string(screen.name) + ", the view at " + std::to_string(int(offset)) +
                                           ", imported at " + editortest::pointText(at) + ": ";
                    const QPointF wanted = at - QPointF(0, offset);
                    ASSERT_TRUE(expectMade(in, was, wanted, failures).has_value()) << failures.back();
                    const EditorCanvas::PlacedBlock& block = view().placedBlocks().back();
                    const QRectF there = block.reach.translated(wanted);
                    if (!freePlaces(block.tag).free(there) || !rows().shows(there, offset)) continue;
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

// The example Bomba's window moved by its title strip to the view's left edge, 40 pixels down, and sized by its grip
// over the rest of the view, on each screen: no offset shows a whole block off it, so a task added at a click on the
// background above it stands where its name strip shows whole off the window, and its move handle takes the press
// that drags it.
TEST_F(NewBlock, WhereTheWindowLeavesOnlyAStripANewBlockShowsItsNameStripThere) {
    std::vector<std::string> failures;
    for (const Screen& screen : kScreens) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/Bomba.Kvr"))), -1);
        showEditor(screen);
        ASSERT_EQ(windows().size(), 1u);
        const QPointF strip = pointIn("MVS", "TSK000");
        drag(strip, strip + QPointF(0, 600) - windows().front().topLeft());
        drag(pointIn("SZS", "TSK000"), QPointF(view().canvas().width() - 15, rows().last - 15));
        const QRectF window = windows().front();
        ASSERT_EQ(window.topLeft(), QPointF(0, 600)) << screen.name;
        ASSERT_GE(window.right(), view().canvas().width() - 45) << screen.name;
        ASSERT_GE(window.bottom(), rows().last - 45) << screen.name;
        const ViewBefore was = beforeCommand();
        const QPointF at = backgroundNear(QPointF(view().canvas().width() / 2, 300));
        ASSERT_LT(at.y(), 600) << screen.name;
        pick(at, "Agregar Tarea");
        const std::string in = std::string(screen.name) + ", added at " + editortest::pointText(at) + ": ";
        const std::optional<Shown> how = expectMade(in, was, at, failures);
        ASSERT_TRUE(how.has_value()) << failures.back();
        EXPECT_EQ(*how, Shown::TitleOnly) << in;
        const QString tag = view().placedBlocks().back().tag;
        const QPointF handle = editortest::pointIn(view().zones(), QStringLiteral("MVB"), tag);
        ASSERT_GE(handle.x(), 0) << in << "no move handle takes the pointer";
        Formedit& form = editor->form;
        form.Picturecontrol(QStringLiteral("MOVE"), 0, handle.x(), handle.y(), 0);
        form.Picturecontrol(QStringLiteral("DOWN"), 1, handle.x(), handle.y(), 0);
        EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("DRAG_BLOK_MVB")) << in;
        form.Picturecontrol(QStringLiteral("MSUP"), 1, handle.x(), handle.y(), 0);
    }
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The example Bomba on the 1366 x 768 screen, its window dragged by its title strip to (6981, 398) over the upper two
// thirds of the view, its task cloned seven times from its block's menu: the first two clones stand in the strip below
// the window, the third below them, where the view moved down the least shows it whole below the window, and so on;
// each is shown whole off the window at the free place nearest to where the command put it that the view shows so
// (expectMade), and the wheel and drags bring every block into sight (expectWheelAndDragsReachEveryBlock).
TEST_F(NewBlock, ClonesUnderAWindowDraggedOverTheUpperViewStandWholeInTheStripBelowIt) {
    std::vector<std::string> failures;
    editor.reset();
    ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/Bomba.Kvr"))), -1);
    showEditor(kScreens[1]);
    const QPointF strip = pointIn("MVS", "TSK000");
    drag(strip, strip + QPointF(6981, 398) - windows().front().topLeft());
    ASSERT_EQ(windows().front(), QRectF(6981, 398, 12975, 6480));
    for (int count = 1; count <= 7; ++count) {
        const std::string in = "clone " + std::to_string(count) + ": ";
        const QPointF source = sourcePoint("FBK000");
        const ViewBefore was = beforeCommand();
        const QPointF wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
        pick(source, "Clonar Tarea");
        const std::optional<Shown> how = expectMade(in, was, wanted, failures);
        ASSERT_TRUE(how.has_value()) << failures.back();
        EXPECT_NE(*how, Shown::TitleOnly) << in;
        const EditorCanvas::PlacedBlock& made = view().placedBlocks().back();
        if (count <= 2) {
            EXPECT_EQ(made.place.y(), 6908) << in << "not in the strip below the window";
        } else if (count == 3) {
            EXPECT_GE(made.place.y(), 6908 + made.body.height() + EditorCanvas::kBlockClearance) << in;
            EXPECT_LT(view().verticalOffset(), 0) << in;
        }
    }
    expectWheelAndDragsReachEveryBlock("seven clones: ", failures);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The default template on the 1920 x 1080 screen, its task's pins linked, with one, two and three task windows open
// (TAREA_1's, then those of its first clones), dragged by their title strips to the view's middle and to its bottom,
// side by side: TAREA_1 cloned from its block's menu until the application holds 20 tasks. Each clone is shown whole
// off the windows at the free place nearest to where the command put it, first of those the view shows as it stood
// (expectMade), and the wheel and drags bring every block into sight (expectWheelAndDragsReachEveryBlock).
TEST_F(NewBlock, TwentyTasksOfTheTemplateWithItsWindowsDraggedDown) {
    std::vector<std::string> failures;
    int clones = 0;
    for (const int count : {1, 2, 3})
        for (const double down : {0.5, 1.0}) {
            ASSERT_NO_FATAL_FAILURE(newApplication(kScreens[2], 3));
            const std::string on = std::to_string(count) + " windows at the " + (down < 1 ? "middle" : "bottom") + ", ";
            const auto cloneFirst = [&]() {
                const QPointF source = sourcePoint("FBK000");
                ASSERT_GE(source.x(), 0) << on << "TAREA_1's block out of reach";
                const ViewBefore was = beforeCommand();
                const QPointF wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
                pick(source, "Clonar Tarea");
                ++clones;
                const std::optional<Shown> how =
                    expectMade(on + std::to_string(tasks().size()) + " tasks: ", was, wanted, failures);
                ASSERT_TRUE(how.has_value()) << failures.back();
            };
            for (int n = 1; n < count; ++n) {
                ASSERT_NO_FATAL_FAILURE(dragWindows(down));
                ASSERT_NO_FATAL_FAILURE(cloneFirst());
                pick(sourcePoint(n == 1 ? "FBK001" : "FBK002"), "Editar la Tarea");
            }
            ASSERT_EQ(windows().size(), size_t(count)) << on;
            ASSERT_NO_FATAL_FAILURE(dragWindows(down));
            while (tasks().size() < 20) ASSERT_NO_FATAL_FAILURE(cloneFirst());
            expectWheelAndDragsReachEveryBlock(on + "20 tasks: ", failures);
            if (failures.size() > 40) break;
        }
    EXPECT_EQ(clones, 6 * 19);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
}

// The wheel and drags of the background where a command put a block that only a view moved down shows off the open
// task window, on each screen: the example Bomba with its window open, cloned to ten tasks from its block's menu, then
// a task added at the background point nearest to (1350, 9525); the default template with its window open and the
// example's BOMBA imported at the point nearest to (15750, 5775). The view stands within its range; turned up to its
// top and down until it stops, one notch up and thirty down, dragged up beyond its end and painted, it stops at the
// end of its range each time, which reaches every block whole off the window (its name strip where no offset shows
// it whole); a double click brings it to its top; no block moves (expectWheelAndDragsReachEveryBlock).
TEST_F(NewBlock, TheWheelAndDragsBringEveryBlockIntoSightOffTheWindow) {
    std::vector<std::string> failures;
    for (const Screen& screen : kScreens) {
        const std::string on = std::string(screen.name) + ", ";
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/Bomba.Kvr"))), -1);
        showEditor(screen);
        for (int c = 0; c < 9; ++c) {
            const QPointF source = sourcePoint("FBK000");
            const ViewBefore was = beforeCommand();
            pick(source, "Clonar Tarea");
            ASSERT_TRUE(expectMade(on + "Bomba cloned: ", was, stored(QStringLiteral(";TSK000")) + QPointF(300, -300),
                                   failures));
        }
        const QPointF at = backgroundNear(QPointF(1350, 9525));
        ViewBefore was = beforeCommand();
        pick(at, "Agregar Tarea");
        ASSERT_TRUE(expectMade(on + "ten tasks, added: ", was, at - QPointF(0, was.offset), failures));
        expectWheelAndDragsReachEveryBlock(on + "Bomba, ten tasks, one added: ", failures);

        ASSERT_NO_FATAL_FAILURE(newApplication(screen, 0));
        const QPointF click = backgroundNear(QPointF(15750, 5775));
        was = beforeCommand();
        dialogFake.answers << QStringLiteral("Bomba.Kvr|BOMBA|TSK000|") + programPath(QStringLiteral("Kvz"));
        pick(click, "Importar Tarea Externa");
        ASSERT_TRUE(expectMade(on + "BOMBA imported: ", was, click, failures));
        expectWheelAndDragsReachEveryBlock(on + "the template, BOMBA imported: ", failures);
    }
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

}  // namespace
