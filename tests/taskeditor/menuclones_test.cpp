// Views as users draw them in the program's editor window: the shipped examples and the default template (three pins
// a side linked) with the first task cloned from its block's menu up to 24 tasks, on a 1024 x 768, a 1366 x 768 and a
// 1920 x 1080 screen.
#include <QMap>

#include <memory>
#include <string>
#include <vector>

#include "../../bench/linepairs.h"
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

// The pairs of lines of different sources of a drawn view that run nearer than two pixels (30 twips) along one
// another farther than three (45): one text each.
std::vector<std::string> linesOnOnePixel(const editortest::DrawnLines& drawn) {
    std::vector<std::string> out;
    for (size_t k = 0; k < drawn.links.size(); ++k)
        for (size_t o = k + 1; o < drawn.links.size(); ++o) {
            if (drawn.source[k] == drawn.source[o]) continue;
            const linepairs::Alongside along = linepairs::alongside({drawn.links[k], drawn.links[o]},
                                                                    {drawn.routes[k], drawn.routes[o]},
                                                                    linepairs::kApart, linepairs::kAlong);
            if (along.pairs > 0)
                out.push_back(drawn.name(k) + " and " + drawn.name(o) + " along one another from " +
                              editortest::pointText(along.longestAt.p1()) + " to " +
                              editortest::pointText(along.longestAt.p2()));
        }
    return out;
}

// The segments of one source's lines (its branches) that run along one another nearer than two pixels, each on a row
// or column of pixels of its own, farther than three (Bomba of 15 tasks at 1920 drew two of INP003's branches down
// the input column 20 twips left of ten others, a pixel apart, read as one line drawn thick): one text for the view.
std::vector<std::string> branchesReadAsOneThickLine(const editortest::DrawnLines& drawn) {
    const linepairs::Branches along = linepairs::branchesAlong(drawn.links, drawn.routes);
    if (along.segments == 0) return {};
    const QLineF& at = along.longestAt;
    return {std::to_string(along.segments) + " pairs of segments of one source drawn side by side, the longest of " +
            drawn.name(along.linkA) + " and " + drawn.name(along.linkB) + " from " + editortest::pointText(at.p1()) +
            " to " + editortest::pointText(at.p2())};
}

// The pin names of a drawn view that do not read whole (cut to their label line, or beyond the view's sides) or that
// another element lies over: another label's name or line, a column's box, another element's connection point, a
// block's body. One text each.
std::vector<std::string> pinNamesNotWhole(EditorCanvas& view) {
    std::vector<std::string> out;
    const editortest::DrawnLines drawn(view);
    const auto meets = [](const QRectF& a, const QRectF& b) {
        return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    };
    for (const editortest::DrawnLabel& pin : editortest::drawnLabels(view)) {
        if (pin.kind != u"VIN" && pin.kind != u"VOT") continue;
        const std::string what = pin.name.toStdString() + " (" + pin.element.toStdString() + ")";
        if (pin.shown != pin.name) out.push_back(what + " reads " + pin.shown.toStdString());
        const QRectF& drawnName = pin.drawnName;
        if (drawnName.left() < 0 || drawnName.right() > view.canvas().width())
            out.push_back(what + " beyond the view's side");
        for (const editortest::DrawnLines::Drawn& label : drawn.labels) {
            if (label.element == pin.element) continue;
            if (meets(drawnName, label.name)) out.push_back(what + " under the name of " + label.element.toStdString());
            if (meets(drawnName, editortest::DrawnLines::box(label.line).adjusted(0, -1, 0, 1)))
                out.push_back(what + " under the label line of " + label.element.toStdString());
        }
        for (const editortest::DrawnLines::Drawn& box : drawn.boxes)
            if (meets(drawnName, box.point)) out.push_back(what + " under the box of " + box.element.toStdString());
        for (const editortest::DrawnLines::Drawn& point : drawn.points)
            if (point.element != pin.element && meets(drawnName, point.point))
                out.push_back(what + " under the connection point of " + point.element.toStdString());
        // The blocks stand in the layout; the view shows them moved by its offset.
        for (const EditorCanvas::PlacedBlock& block : view.placedBlocks())
            if (meets(drawnName, block.body.translated(block.place + QPointF(0, view.verticalOffset()))))
                out.push_back(what + " under the block " + block.tag.toStdString());
    }
    return out;
}

class MenuClones : public editortest::EditorWindowTest {
protected:
    // The application of a program file opened in the editor window on the screen given; the template's task with
    // `pins` input and output pins linked.
    void open(const QString& file, const Screen& screen, int pins) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(file)), -1);
        if (pins > 0) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, pins));
        }
        showEditor(screen);
    }
    // The first task cloned by its block's menu: a right click on the block, then a click on "Clonar Tarea".
    void clone() {
        pick(editortest::pointIn(view().zones(), QStringLiteral("BLK"), QStringLiteral("FBK000")),
             QStringLiteral("Clonar Tarea"));
    }
    // Each example and the template, its first task cloned up to 24 tasks, on each screen: check(where) after each
    // clone (and before the first); the views checked.
    template <class Check>
    int eachClone(Check check) {
        int views = 0;
        for (const char* file : {"Kvz/Semaforo.Kvr", "Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvn/Base.Kvn"})
            for (const Screen& screen : kScreens) {
                const bool base = QLatin1String(file).endsWith(QLatin1String(".Kvn"));
                open(QLatin1String(file), screen, base ? 3 : 0);
                if (::testing::Test::HasFatalFailure()) return views;
                for (int tasks = core.Tasklistcount(); tasks <= 24; ++tasks) {
                    if (tasks > core.Tasklistcount()) clone();
                    EXPECT_EQ(core.Tasklistcount(), tasks) << file << " at " << screen.name;
                    ++views;
                    check(std::string(file) + " at " + screen.name + " with " + std::to_string(tasks) + " tasks: ");
                }
            }
        return views;
    }
};

// No line reads as wired to what it is not: no two lines of different sources run nearer than two pixels along one
// another, where they read as one wire (the template's INP000 ran along the top of the view to the clones on the
// right five twips from TAREA_1's line to OUT000, each on its own pin's row, and read as wired to OUT000), no two
// lines of one source run so near side by side, where they read as one line drawn thick, and no line passes the end
// of another label, its connection point included, nearer than eight pixels across its row (at 1366 Semaforo's
// Luz_Verde rose three pixels past the points of Luz_Ambar and Luz_Roja).
TEST_F(MenuClones, NoLineReadsAsJoinedToAnother) {
    std::vector<std::string> failures;
    const int views = eachClone([&](const std::string& where) {
        const editortest::DrawnLines drawn(view());
        for (const std::string& f : linesOnOnePixel(drawn)) failures.push_back(where + f);
        for (const std::string& f : branchesReadAsOneThickLine(drawn)) failures.push_back(where + f);
        for (const std::string& f : editortest::linesPastOtherLabelEnds(drawn)) failures.push_back(where + f);
    });
    EXPECT_EQ(views, 3 * (24 + 24 + 24 + 24));
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// Every pin name reads whole, its label line as long as it needs, and nothing of another element lies over it (every
// clone of Bomba read "Nivel_Alto_0" and "Nivel_Bajo_", a clone's Luz_Ambar_01 "Luz_Ambar_").
TEST_F(MenuClones, EveryPinNameReadsWhole) {
    std::vector<std::string> failures;
    const int views = eachClone([&](const std::string& where) {
        for (const std::string& f : pinNamesNotWhole(view())) failures.push_back(where + f);
    });
    EXPECT_EQ(views, 3 * (24 + 24 + 24 + 24));
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The template's task with an input and an output pin named with one to kLongest characters (letters, digits and "_",
// as the name rule allows; longer names on both sides of a clone's block, which adds "_01" to them, leave it too little
// room between the columns of the narrowest screen, where they are shortened: LongNames), then cloned from its block's
// menu twice, on each screen: every pin name reads whole, nothing of another element over it.
TEST_F(MenuClones, PinNamesOfEveryLengthReadWhole) {
    constexpr int kLongest = 21;
    std::vector<std::string> failures;
    int views = 0;
    for (const Screen& screen : kScreens)
        for (int length = 1; length <= kLongest; ++length) {
            open(QStringLiteral("Kvn/Base.Kvn"), screen, 2);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            for (const char* pin : {":TIN000TSK000", ":TOT001TSK000"}) {
                QString name = QStringLiteral("M");
                while (name.size() < length) name += QLatin1String("a_W9x").at(name.size() % 5);
                ASSERT_EQ(core.Editanombre(QLatin1String(pin), name, QString(), QString(), 0, 0, 0, 0, 0), name);
            }
            editor->form.Controledit(QStringLiteral("PAINT"), QString());
            for (int clones = 0; clones <= 2; ++clones) {
                if (clones > 0) clone();
                ++views;
                for (const std::string& f : pinNamesNotWhole(view()))
                    failures.push_back(std::string(screen.name) + ", names of " + std::to_string(length) +
                                       " characters, " + std::to_string(clones) + " clones: " + f);
            }
        }
    EXPECT_EQ(views, 3 * kLongest * 3);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

}  // namespace
