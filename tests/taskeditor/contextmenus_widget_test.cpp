// The editor's context menus on the main window's own popups, through the program's edit controllers, with the input
// reaching the windows as the window system hands a user's input over: a press while a menu is open goes to the menu,
// a release to the window that got its press, a key to the menu. Every click for a menu (a right-click; a left one on
// a condition's or a maneuver's tokens) opens the menu of the element under the pointer, also a second and a third one
// made without a move after a menu closed by Escape, by a click outside it or by a click on it that picks nothing, and
// the click that closes a menu opens none. tests/xvfbtest.sh runs them again on an X server.
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editcontrol/editcontrollers.h"
#include "taskeditor/editortest.h"
#include "taskeditor/ui/formedit.h"
#include "widgets/ui/menus_widgets.h"

using namespace editortest;

namespace {

// The main window's popup service over its menus, as the program installs it.
class MenusPopup : public PopupMenuPort {
public:
    explicit MenusPopup(MainMenus& menus) : m_menus(menus) {}
    void popupMenu(const QString& title, const QMap<QString, PopupArray>& arrays) override {
        for (auto it = arrays.cbegin(); it != arrays.cend(); ++it) m_menus.applyPopupArray(it.key(), it.value());
        m_menus.execPopup(title);
    }

private:
    MainMenus& m_menus;
};

// What the application sees of the pointer: the popup menus that show and the places of the moves that arrive.
class Watch : public QObject {
public:
    std::function<void(QMenu*)> onShow;
    QPoint lastMove{-1, -1};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) lastMove = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        auto* menu = qobject_cast<QMenu*>(watched);
        if (event->type() == QEvent::Show && menu && !qobject_cast<QMenu*>(menu->parentWidget()) && onShow)
            onShow(menu);
        return false;
    }
};

// How a menu is closed without a command.
enum class Close { Escape, ClickOutside, PickNothing };

const char* nameOf(Close way) {
    switch (way) {
    case Close::Escape: return "Escape";
    case Close::ClickOutside: return "a click outside";
    case Close::PickNothing: return "a click that picks nothing";
    }
    return "";
}

class ContextMenusAgain : public EditorTest {
protected:
    ContextMenusAgain() {
        loadFixture();
        // Task 0's window only, below the task blocks, all within the offscreen screen.
        setOpen(QStringLiteral(";TSK000:"));
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||1000;5400;7000;2400"));
        QApplication::instance()->installEventFilter(&watch);
        form = std::make_unique<Formedit>();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        form->setGeometry(screen.left(), screen.top(), screen.width(), screen.height());
        form->show();
        form->Controledit(QStringLiteral("PAINT"), QString());
        // The pointer's moves reach a window the X server shows.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), 60000));
    }
    ~ContextMenusAgain() override { QApplication::instance()->removeEventFilter(&watch); }

    // A spot of a zone, on the screen, where the hit test finds the zone: the pixel nearest its middle, on the canvas
    // or on its task window.
    QPoint spotOf(const char* kind, const char* reference) {
        const ZoneMap& zones = form->view().zones();
        const QString ref = QLatin1String(reference);
        const int zone = zoneOf(kind, ref);
        if (zone < 0) {
            ADD_FAILURE() << "no zone " << kind << " " << reference;
            return QPoint();
        }
        const Zone& z = zones.zone(zone);
        const QPointF middle((z.x0 + z.x1) / 2, (z.y0 + z.y1) / 2);
        QPoint best;
        double nearest = -1;
        for (double y = z.y0; y <= z.y1; y += 15) {
            for (double x = z.x0; x <= z.x1; x += 15) {
                const QPoint global = globalOf(QPointF(x, y));
                const std::optional<QPointF> at = twipsOf(global);
                if (!at || zones.zoneAt(at->x(), at->y()) != zone) continue;
                const double d = std::hypot(at->x() - middle.x(), at->y() - middle.y());
                if (nearest < 0 || d < nearest) {
                    nearest = d;
                    best = global;
                }
            }
        }
        if (nearest < 0) ADD_FAILURE() << "no spot in " << kind << " " << reference;
        return best;
    }
    // The last zone of the kind (its key's item 3 beginning so) and reference; -1 when there is none.
    int zoneOf(const char* kind, const QString& reference) const {
        const ZoneMap& zones = form->view().zones();
        for (int i = zones.count() - 1; i >= 0; --i)
            if (ZoneMap::keyItem(zones.zone(i).key, 3).startsWith(QLatin1String(kind)) &&
                ZoneMap::keyItem(zones.zone(i).key, 1) == reference)
                return i;
        return -1;
    }
    // The screen's pixel of canvas twips, through the widget that shows them.
    QPoint globalOf(const QPointF& twips) {
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const Surface& w = form->view().window(n);
            const QRectF shown(w.left(), w.top(), w.width(), w.height());
            if (!w.visible() || !shown.contains(twips)) continue;
            const QPoint pixel(static_cast<int>(std::lround((twips.x() - w.left()) / 15)),
                               static_cast<int>(std::lround((twips.y() - w.top()) / 15)));
            return form->taskWindow(n)->mapToGlobal(pixel);
        }
        return form->canvasWidget()->mapToGlobal((twips / 15).toPoint());
    }
    // The canvas twips the editor's widget at a point of the screen (whatever menu stands over it) hands a press there
    // over with; none off the editor.
    std::optional<QPointF> twipsOf(const QPoint& global) {
        QWidget* canvas = form->canvasWidget();
        const QPoint local = canvas->mapFromGlobal(global);
        if (!canvas->rect().contains(local)) return std::nullopt;
        const QWidget* under = canvas->childAt(local);
        const auto within = [under](const QWidget* w) { return under && (w == under || w->isAncestorOf(under)); };
        if (within(form->overlay())) {
            const Surface& o = form->view().overlay();
            const QPoint at = form->overlay()->mapFromGlobal(global);
            return QPointF(o.left() + 15 * at.x(), o.top() + 15 * at.y());
        }
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            if (!within(form->taskWindow(n))) continue;
            const QPoint at = form->taskWindow(n)->mapFromGlobal(global);
            return QPointF(form->view().window(n).left() + 15 * at.x(), form->view().window(n).top() + 15 * at.y());
        }
        return QPointF(15 * local);
    }
    // The zone at a point of the screen; -1 off the editor and its zones.
    int zoneAt(const QPoint& global) {
        const std::optional<QPointF> at = twipsOf(global);
        return at ? form->view().zones().zoneAt(at->x(), at->y()) : -1;
    }
    // Of the pixels given, nearest the pointer first, one on the element under the pointer, else one on a view's
    // background (where a menu always opens), else the first.
    QPoint onTheSameElement(std::vector<QPoint> pixels) {
        const QPoint at = QCursor::pos();
        std::stable_sort(pixels.begin(), pixels.end(), [at](const QPoint& a, const QPoint& b) {
            return (a - at).manhattanLength() < (b - at).manhattanLength();
        });
        const int zone = zoneAt(at);
        for (const QPoint& p : pixels)
            if (zone >= 0 && zoneAt(p) == zone) return p;
        for (const QPoint& p : pixels) {
            const int z = zoneAt(p);
            const QStringView kind = z >= 0 ? ZoneMap::keyItem(form->view().zones().zone(z).key, 3) : QStringView();
            if (kind == u"APP" || kind == u"SEC") return p;
        }
        return pixels.empty() ? at : pixels.front();
    }

    // The pointer moved to a point of the screen, as the user moves it: the move reaches the window under it, or the
    // menu that is open.
    void pointTo(const QPoint& global) {
        if (QCursor::pos() == global && watch.lastMove == global) return;
        QCursor::setPos(global);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.lastMove == global; }, 60000)) << "no move reached the program";
    }
    // A mouse event as the window system hands it to a window: at a point of the screen, with the buttons held.
    void mouse(QWindow* window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPoint& at) {
        m_time += 1000;  // never a double click
        qt_handleMouseEvent(window, window->mapFromGlobal(at), at, held, button, type, Qt::NoModifier, m_time);
    }
    QWindow* editorWindow() { return form->windowHandle(); }

    // What a click where the pointer rests opened: the reference in the edit context of the menu that showed ("" when
    // none showed), closed the way given from inside its loop. A right-click's release comes while the editor pauses
    // before the menu, as in a quick click; a left click's, which opens its menu at once, goes to the menu.
    QString click(Qt::MouseButton button, Close way) {
        const QPoint at = QCursor::pos();
        bool released = false;
        const auto release = [&](QWindow* to) {
            released = true;
            mouse(to, QEvent::MouseButtonRelease, button, {}, at);
        };
        form->setPause([&](int) { release(editorWindow()); });
        QString shown;
        QPoint outside;
        int menus = 0;
        watch.onShow = [&](QMenu* menu) {
            if (++menus > 1) {
                // The click that closed the menu opened another.
                QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu->windowHandle(), Qt::Key_Escape); });
                return;
            }
            shown = Moduleedita::Leeargumento(QStringLiteral("R"));
            if (shown.isEmpty()) shown = QStringLiteral("?");
            QTimer::singleShot(0, menu, [&, menu] {
                if (!released) release(menu->windowHandle());
                close(menu, way, outside);
            });
        };
        mouse(editorWindow(), QEvent::MouseButtonPress, button, button, at);
        if (!released) release(editorWindow());
        // What the press and the menu left queued runs; the click outside the menu ends with its release, on the
        // window under the pointer.
        QCoreApplication::processEvents();
        if (!outside.isNull()) {
            mouse(editorWindow(), QEvent::MouseButtonRelease, Qt::LeftButton, {}, outside);
            QCoreApplication::processEvents();
        }
        watch.onShow = nullptr;
        EXPECT_LE(menus, 1) << "the click that closed the menu opened another";
        return shown;
    }
    // Closes the open menu without a command. A click outside lands round the menu, a click that picks nothing on the
    // line under its first item, each on the element under the pointer where it may, as near the pointer as may be.
    void close(QMenu* menu, Close way, QPoint& outside) {
        QWindow* popup = menu->windowHandle();
        const QRect shown = menu->geometry();
        switch (way) {
        case Close::Escape: QTest::keyClick(popup, Qt::Key_Escape); break;
        case Close::ClickOutside: {
            // The pixels round the menu.
            std::vector<QPoint> round;
            const QRect ring = shown.adjusted(-1, -1, 1, 1);
            for (int x = ring.left(); x <= ring.right(); ++x)
                round.insert(round.end(), {{x, ring.top()}, {x, ring.bottom()}});
            for (int y = ring.top(); y <= ring.bottom(); ++y)
                round.insert(round.end(), {{ring.left(), y}, {ring.right(), y}});
            outside = onTheSameElement(round);
            pointTo(outside);
            mouse(popup, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, outside);
            break;
        }
        case Close::PickNothing: {
            std::vector<QPoint> pixels;
            for (QAction* a : menu->actions()) {
                if (!a->isVisible() || !a->isSeparator()) continue;
                const QRect r = menu->actionGeometry(a);
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) pixels.push_back(menu->mapToGlobal(QPoint(x, y)));
                break;
            }
            const QPoint line = onTheSameElement(pixels);
            pointTo(line);
            mouse(popup, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, line);
            mouse(popup, QEvent::MouseButtonRelease, Qt::LeftButton, {}, line);
            break;
        }
        }
        if (menu->isVisible()) {
            ADD_FAILURE() << nameOf(way) << " left the menu open";
            menu->close();
        }
    }
    // The pointer comes to a point of the screen from elsewhere on the editor.
    void comeTo(const QPoint& global) {
        pointTo(form->canvasWidget()->mapToGlobal(QPoint(2, 2)));
        pointTo(global);
    }

    QMainWindow window;
    MainMenus menus{&window};
    MenusPopup popup{menus};
    PortGuard<PopupMenuPort> popupGuard{&popup};
    EditControllers controllers;
    Watch watch;
    std::unique_ptr<Formedit> form;
    int m_time = 0;
};

// Every kind of element with a context menu, in the application view and in a task window: its menu opens at a
// right-click, and again at the second and the third made without a move, each menu closed by Escape, by a click
// outside it or by a click on it that picks nothing. The second and the third open what a click there opens after a
// move, where the menu before left the pointer (on the element where it could).
TEST_F(ContextMenusAgain, EveryClickForAMenuOpensIt) {
    const struct {
        const char* kind;
        const char* reference;
        Qt::MouseButton button;
    } elements[] = {
        {"APP", "TSK", Qt::RightButton},                 // the application view's background
        {"ENT", "INP000", Qt::RightButton},              // an input's name
        {"QIT", "OUT000", Qt::RightButton},              // an output's name
        {"QIT", "ATR000", Qt::RightButton},              // a memory's name
        {"LBL", "INP001", Qt::RightButton},              // an input's label
        {"BLK", "FBK001", Qt::RightButton},              // a task block
        {"NMB", "FBK001", Qt::RightButton},              // its name
        {"BTB", "FBK001", Qt::RightButton},              // its buttons
        {"VIN", "TIN000TSK001", Qt::RightButton},        // its input pin's line
        {"VOT", "TOT000TSK000", Qt::RightButton},        // an output pin's line
        {"CPS", "TSK000", Qt::RightButton},              // a task window's title
        {"SEC", "TSK000", Qt::RightButton},              // its background
        {"ETD", "EST001TSK000", Qt::RightButton},        // a state
        {"NME", "EST001TSK000", Qt::RightButton},        // its name
        {"ETD", "EST700TSK000", Qt::RightButton},        // a special block
        {"MVC", "TRN000EST000TSK000", Qt::RightButton},  // a transition's handle
        {"CND", "TRN000EST001TSK000", Qt::RightButton},  // a condition's tokens
        {"MNB", "MNB001EST001TSK000", Qt::RightButton},  // a maneuver's tokens
        {"CND", "TRN000EST001TSK000", Qt::LeftButton},   // which open their menus at a left click too
        {"MNB", "MNB001EST001TSK000", Qt::LeftButton},
    };
    for (const auto& e : elements) {
        for (const Close way : {Close::Escape, Close::ClickOutside, Close::PickNothing}) {
            // The line under a token menu's first item lies below the one-line text, where a left click opens none.
            if (e.button == Qt::LeftButton && way == Close::PickNothing) continue;
            SCOPED_TRACE(std::string(e.kind) + " " + e.reference + (e.button == Qt::LeftButton ? ", left" : "") +
                         ", closed by " + nameOf(way));
            comeTo(spotOf(e.kind, e.reference));
            ASSERT_EQ(form->view().hit().reference, QLatin1String(e.reference));
            QString reference = QLatin1String(e.reference);
            reference.replace(QLatin1String("FBK"), QLatin1String("TSK"));
            EXPECT_TRUE(click(e.button, way).contains(reference));
            QStringList shown;
            std::vector<QPoint> spots;
            for (int again = 0; again < 2; ++again) {
                spots.push_back(QCursor::pos());
                shown << click(e.button, way);
            }
            for (int again = 0; again < 2; ++again) {
                SCOPED_TRACE(again + 2);
                const QPoint& spot = spots[static_cast<size_t>(again)];
                comeTo(spot);
                const QString opens = click(e.button, Close::Escape);
                EXPECT_FALSE(opens.isEmpty()) << "no menu at " << spot.x() << "," << spot.y();
                EXPECT_EQ(shown.at(again), opens);
            }
        }
    }
}

}  // namespace
