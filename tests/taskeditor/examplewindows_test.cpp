// Blocks that Clonar Tarea, Agregar Tarea and Importar Tarea Externa make in the shipped examples with their own task
// windows open (the places and sizes their files store), alone and with the window of another task the program opens
// where it opens a window its task stores no place for, in the editor window on a 1024 x 768, a 1366 x 768 and a
// 1920 x 1080 screen: the example's task cloned from its block's menu 1 to 12 times, and tasks added and imported at
// clicks all over the view, the example as shipped and cloned to ten tasks, at rest and with the view moved down. Every
// new block is shown whole, kWindowClearance or more off every open window, at the free place nearest to where the
// command put it that the view can show so, the view moved the least that shows it (NewBlockTest::expectMade); an add
// or an import at a click where a block stands free and in sight stands at the click, and the view stays.
#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/newblocktest.h"

namespace {

using editortest::kScreens;
using editortest::pointText;
using editortest::Screen;

struct Example {
    const char* name;
    const char* file;
};
constexpr Example kExamples[] = {
    {"Bomba", "Kvz/Bomba.Kvr"}, {"Semaforo", "Kvz/Semaforo.Kvr"}, {"Marcha_Paro", "Kvz/Marcha_Paro.Kvr"}};

// An example on a screen.
struct Case {
    Screen screen;
    Example example;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.example.name << " at " << c.screen.name; }
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Screen& screen : kScreens)
        for (const Example& example : kExamples) out.push_back({screen, example});
    return out;
}

class ExampleWindows : public editortest::NewBlockTest, public ::testing::WithParamInterface<Case> {
protected:
    const Screen& screen() const { return GetParam().screen; }
    const Example& example() const { return GetParam().example; }

    // The example read in the editor window, with `inputs` inputs (more than its eight: its input column reaches below
    // the view, which can then be moved down), its task's window open where its file stores it; with `several`, the
    // default template's task imported too (at the background point nearest to the view's middle) and its window
    // opened from its block's menu. Failures of the import go to `failures`.
    void open(bool several, std::vector<std::string>& failures, int inputs = 8) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QLatin1String(example().file))), -1);
        if (inputs > 8) core.setCoreText(editortest::withInputs(core.coreText(), 8, inputs));
        showEditor(screen());
        ASSERT_EQ(windows().size(), 1u);
        if (!several) return;
        const ViewBefore was = beforeCommand();
        const QPointF at = backgroundNear(QPointF(view().canvas().width() / 2, rows().last / 2));
        dialogFake.answers << QStringLiteral("Base.Kvn|TAREA_1|TSK000|") + programPath(QStringLiteral("Kvn"));
        pick(at, QStringLiteral("Importar Tarea Externa"));
        ASSERT_TRUE(
            expectMade(on(several) + "the template's task imported: ", was, at - QPointF(0, was.offset), failures));
        pick(sourcePoint("FBK001"), QStringLiteral("Editar la Tarea"));
        ASSERT_EQ(windows().size(), 2u);
    }
    std::string on(bool several) const {
        return std::string(screen().name) + ", " + example().name + (several ? ", two windows, " : ", one window, ");
    }
    // The example's task cloned from its block's menu, the view first moved up by the wheel where the block is out
    // of sight or under a window, as a user does; failures to `failures`, prefixed.
    std::optional<Shown> clone(const std::string& in, std::vector<std::string>& failures) {
        const QPointF source = sourcePoint("FBK000");
        if (source.x() < 0) {
            failures.push_back(in + "the task's block out of reach");
            return std::nullopt;
        }
        const ViewBefore was = beforeCommand();
        const QPointF wanted = stored(QStringLiteral(";TSK000")) + QPointF(300, -300);
        pick(source, QStringLiteral("Clonar Tarea"));
        return expectMade(in, was, wanted, failures);
    }
    // What a sweep of clicks did.
    struct Sweep {
        int commands = 0;
        int atTheClick = 0;
    };
    // At each offset given, a task added or imported (the example's own task; the two take turns) at each point of a
    // grid of that many columns and rows over the view where the background takes the click, from the application and
    // the view as they stand (no offset given: from the application and the view each command left): each new block
    // shown whole off the windows (expectMade), and where a block at the click stands free and in sight, there, the
    // view as it was.
    void clicks(const std::string& on, std::vector<double> offsets, int columns, int rows, Sweep& sweep,
                std::vector<std::string>& failures) {
        const bool afresh = !offsets.empty();
        if (!afresh) offsets.push_back(view().verticalOffset());
        const QString made = core.coreText();
        const double w = view().canvas().width();
        const double h = this->rows().last;
        for (const double offset : offsets) {
            bool changed = true;
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i) {
                    const QPointF at(std::round((i + 0.5) * w / columns / 15) * 15,
                                     std::round((j + 0.5) * h / rows / 15) * 15);
                    // The application and the view as they were, after a command.
                    if (changed && afresh) {
                        core.setCoreText(made);
                        editor->form.Controledit(QStringLiteral("LOAD"), QString());
                        view().setVerticalOffset(offset);
                        editor->form.Controledit(QStringLiteral("PAINT"), QString());
                        ASSERT_EQ(view().verticalOffset(), offset);
                        changed = false;
                    }
                    const int z = view().zones().zoneAt(at.x(), at.y());
                    if (z < 0 || ZoneMap::keyItem(view().zones().zone(z).key, 3) != u"APP") continue;
                    changed = true;
                    const bool imported = (i + j) % 2 == 1;
                    const double standing = view().verticalOffset();
                    const std::string in = on + "the view at " + std::to_string(int(standing)) +
                                           (imported ? ", imported at " : ", added at ") + pointText(at) + ": ";
                    const ViewBefore was = beforeCommand();
                    if (imported)
                        dialogFake.answers << QStringLiteral("%1|%2|TSK000|%3")
                                                  .arg(QLatin1String(example().file).mid(4),
                                                       core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("0")),
                                                       programPath(QStringLiteral("Kvz")));
                    pick(at, imported ? QStringLiteral("Importar Tarea Externa") : QStringLiteral("Agregar Tarea"));
                    ++sweep.commands;
                    const QPointF wanted = at - QPointF(0, standing);
                    ASSERT_TRUE(expectMade(in, was, wanted, failures).has_value()) << failures.back();
                    const EditorCanvas::PlacedBlock& block = view().placedBlocks().back();
                    const QRectF there = block.reach.translated(wanted);
                    if (!freePlaces(block.tag).free(there) || !this->rows().shows(there, standing)) continue;
                    ++sweep.atTheClick;
                    if (block.place != wanted || view().verticalOffset() != standing)
                        failures.push_back(in + "shown at " + pointText(block.place) + ", the view at " +
                                           std::to_string(int(view().verticalOffset())));
                }
        }
    }
    static void report(const std::vector<std::string>& failures) {
        EXPECT_EQ(failures.size(), 0u);
        for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
    }
};

// Twelve clones, one after the other, with the example's window and with two windows open.
TEST_P(ExampleWindows, TwelveClonesFromTheBlocksMenuEachInSightOffTheWindows) {
    std::vector<std::string> failures;
    for (const bool several : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(open(several, failures));
        int whole = 0;
        for (int count = 1; count <= 12; ++count) {
            const std::optional<Shown> how = clone(on(several) + "clone " + std::to_string(count) + ": ", failures);
            ASSERT_TRUE(how.has_value()) << failures.back();
            whole += *how != Shown::TitleOnly;
        }
        // The example's window leaves room for every clone; where the two windows leave none for a whole block
        // (Semaforo's, at 1024 Bomba's too), its name strip shows (expectMade).
        if (!several) {
            EXPECT_EQ(whole, 12) << on(several);
        }
    }
    report(failures);
}

// Tasks added and imported (the example's own task) at clicks on the background all over the view as shipped, at rest,
// with one and two windows open.
TEST_P(ExampleWindows, TasksAddedAndImportedAtClicksAllOverTheView) {
    std::vector<std::string> failures;
    Sweep sweep;
    for (const bool several : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(open(several, failures));
        ASSERT_NO_FATAL_FAILURE(clicks(on(several), {0}, 36, 20, sweep, failures));
    }
    EXPECT_GT(sweep.commands, 300);
    // At 1024 the examples' windows leave no room for a block at a click.
    if (screen().width > 1024) {
        EXPECT_GT(sweep.atTheClick, 10);
    }
    report(failures);
}

// The same in the example cloned to ten tasks, with ninety inputs (its input column reaches below the view, which can
// then be moved down), its window open, at rest and moved down half way and to its end, and with two windows open, the
// view moved down to its end.
TEST_P(ExampleWindows, TasksAddedAndImportedAtClicksAllOverAViewMovedDown) {
    std::vector<std::string> failures;
    Sweep sweep;
    for (const bool several : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(open(several, failures, 90));
        for (int c = 0; c < 9; ++c) ASSERT_TRUE(clone(on(several) + "cloning: ", failures).has_value());
        view().setVerticalOffset(0);
        editor->form.Controledit(QStringLiteral("PAINT"), QString());
        const double end = view().endOffset();
        ASSERT_LT(end, 0);
        const std::vector<double> offsets = several ? std::vector<double>{end}
                                                    : std::vector<double>{0, std::round(end / 30) * 15, end};
        ASSERT_NO_FATAL_FAILURE(clicks(on(several) + "ten tasks, ", offsets, 12, 8, sweep, failures));
    }
    EXPECT_GT(sweep.commands, 60);
    report(failures);
}

// With one, two and three windows open (the example's own; the template's task imported and its window opened; the
// example's task cloned and the clone's window opened), each dragged by its title strip to the view's middle and to
// its bottom, side by side across (NewBlockTest::dragWindows): the example's task cloned five times from its block's
// menu, then tasks added and imported at clicks on the background over the view (a grid of 4 x 3). Each new block is
// shown whole off the windows at the free place nearest to where the command put it, first of those the view shows as
// it stood, then in the room, then below it (expectMade); and the wheel and drags bring every block into sight
// (expectWheelAndDragsReachEveryBlock).
TEST_P(ExampleWindows, ClonesAddsAndImportsWithTheWindowsDraggedToTheMiddleAndTheBottom) {
    std::vector<std::string> failures;
    Sweep sweep;
    int clones = 0;
    for (const int count : {1, 2, 3})
        for (const double down : {0.5, 1.0}) {
            ASSERT_NO_FATAL_FAILURE(open(count > 1, failures));
            const std::string on = std::string(screen().name) + ", " + example().name + ", " + std::to_string(count) +
                                   " windows at the " + (down < 1 ? "middle" : "bottom") + ", ";
            ASSERT_NO_FATAL_FAILURE(dragWindows(down));
            if (count == 3) {
                ASSERT_TRUE(clone(on + "the task cloned: ", failures).has_value()) << failures.back();
                pick(sourcePoint("FBK002"), QStringLiteral("Editar la Tarea"));
                ASSERT_EQ(windows().size(), 3u) << on;
            }
            const std::vector<EditorCanvas::PlacedBlock> placed = view().placedBlocks();
            ASSERT_NO_FATAL_FAILURE(dragWindows(down));
            for (size_t b = 0; b < placed.size(); ++b)
                EXPECT_EQ(view().placedBlocks().at(b).place, placed[b].place) << on << "a window dragged";
            for (int c = 1; c <= 5; ++c) {
                const std::optional<Shown> how = clone(on + "clone " + std::to_string(c) + ": ", failures);
                ASSERT_TRUE(how.has_value()) << failures.back();
                ++clones;
            }
            ASSERT_NO_FATAL_FAILURE(clicks(on, {}, 4, 3, sweep, failures));
            expectWheelAndDragsReachEveryBlock(on, failures);
            if (failures.size() > 40) break;
        }
    EXPECT_EQ(clones, 30);
    EXPECT_GT(sweep.commands, 20);
    report(failures);
}

INSTANTIATE_TEST_SUITE_P(Screens, ExampleWindows, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.param.screen.width) + "_" + info.param.example.name;
                         });

}  // namespace
