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
#include "taskeditor/templatepins.h"
#include "taskeditor/ui/formedit.h"

namespace {

// The editor window on a screen, in pixels.
struct Screen {
    const char* name;
    int width;
    int height;
};
const Screen kScreens[] = {{"1024 x 768", 1024, 678}, {"1366 x 768", 1366, 678}, {"1920 x 1080", 1920, 990}};

// A click on the visible item of the application popup with the given caption, as the main window's click handler
// reaches the menu dispatcher while the popup is open.
class PickingPopups : public PopupMenuPort {
public:
    QString caption;
    void popupMenu(const QString&, const QMap<QString, PopupArray>& arrays) override {
        const PopupArray& items = arrays.value(QStringLiteral("mnuAppEdicores"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).visible && items.at(i).caption == caption) {
                editMenus().Menuaplicacion(QStringLiteral("Edicores"), i);
                return;
            }
        ADD_FAILURE() << "the menu offers no " << caption.toStdString();
    }
};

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

class MenuClones : public FilesTest {
protected:
    // The application of a program file opened in the editor window on the screen given; the template's task with
    // `pins` input and output pins linked.
    void open(const QString& file, const Screen& screen, int pins) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(file)), -1);
        if (pins > 0) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, pins));
        }
        editor = std::make_unique<Editor>();
        editor->form.setPause([](int) {});
        editor->form.resize(screen.width, screen.height);
        editor->form.show();
        editor->form.Controledit(QStringLiteral("LOAD"), QString());
    }
    EditorCanvas& view() { return editor->form.view(); }
    // The first task cloned by its block's menu: a right click on the block, then a click on "Clonar Tarea".
    void clone() {
        const QPointF at = editortest::pointIn(view().zones(), QStringLiteral("BLK"), QStringLiteral("FBK000"));
        Formedit& form = editor->form;
        form.Picturecontrol(QStringLiteral("MOVE"), 0, at.x(), at.y(), 0);
        popups.caption = QStringLiteral("Clonar Tarea");
        form.Picturecontrol(QStringLiteral("DOWN"), 2, at.x(), at.y(), 0);
        form.Picturecontrol(QStringLiteral("MSUP"), 2, at.x(), at.y(), 0);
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

    editortest::FakeSimulators simulators;
    PortGuard<SimulatorPort> simulatorGuard{&simulators};
    EditControllers controllers;
    PickingPopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    // The program's editor window, as the other subsystems reach it.
    struct Editor {
        Formedit form;
        PortGuard<EditorPort> guard{&form};
    };
    std::unique_ptr<Editor> editor;
};

// No two lines of different sources run nearer than two pixels along one another: they read as one wire (the
// template's INP000 ran along the top of the view to the clones on the right five twips from TAREA_1's line to
// OUT000, each on its own pin's row, and read as wired to OUT000).
TEST_F(MenuClones, LinesOfDifferentSourcesRunTwoPixelsApart) {
    std::vector<std::string> failures;
    const int views = eachClone([&](const std::string& where) {
        for (const std::string& f : linesOnOnePixel(editortest::DrawnLines(view()))) failures.push_back(where + f);
    });
    EXPECT_EQ(views, 3 * (24 + 24 + 24 + 24));
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

}  // namespace
