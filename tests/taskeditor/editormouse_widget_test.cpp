// The editor window driven with real mouse and key events, offscreen: hover tips and pointers on the widgets, tips
// that name what a click acts on and follow the pointer, drags that move a task window and a rubber band, drags and
// pans in panned views, a context menu, a double click, and connections made or cancelled by gesture through the event
// loop (a connection point then a pin; a state's first button then another state).
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editcontrol/editcontrollers.h"
#include "platform/twips.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/editortest.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/ui/formedit.h"

using namespace editortest;

namespace {

// A task window's frame and title strip, and how far below its top a state stands at least, in twips.
constexpr double kFrame = 30;
constexpr double kTitleStrip = 315;
constexpr double kStateTop = 450;

// The offscreen platform cannot raise a tip's window and says so at every tip shown: that warning is left out.
class QuietTipRaise {
public:
    QuietTipRaise() { s_previous = qInstallMessageHandler(&handle); }
    ~QuietTipRaise() { qInstallMessageHandler(s_previous); }
    QuietTipRaise(const QuietTipRaise&) = delete;
    QuietTipRaise& operator=(const QuietTipRaise&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text == QLatin1String("This plugin does not support raise()")) return;
        if (s_previous) s_previous(type, context, text);
        else fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
    static inline QtMessageHandler s_previous = nullptr;
};

class EditorWidgetTest : public EditorTest {
protected:
    EditorWidgetTest() {
        loadFixture();
        form = std::make_unique<Formedit>();
        form->resize(1300, 600);
        form->show();
        form->setPause([this](int ms) { pauses << ms; });
        form->Controledit(QStringLiteral("PAINT"), QString());
        controllers.acting = true;
    }

    // Where the widgets get an event for a point of the zone: the canvas or the zone's task window, and a pixel
    // whose canvas twips the hit test finds in the zone.
    struct Spot {
        QWidget* widget = nullptr;
        QPoint pixel;
        QPointF twips;
    };
    Spot spot(const char* kind, const char* reference, double dx = 0) {
        const ZoneMap& zones = form->view().zones();
        const QString ref = QLatin1String(reference);
        const int n = ZoneMap::Numerotarea(ref);
        const bool onWindow = !ref.startsWith(QLatin1String("FBK")) && n < 24 && Len(ref) >= 6 &&
                              !ref.startsWith(QLatin1String("INP")) && !ref.startsWith(QLatin1String("OUT"));
        const double left = onWindow ? form->view().window(n).left() : 0;
        const double top = onWindow ? form->view().window(n).top() : 0;
        const QString bar(QChar(0xA6));
        for (int i = zones.count() - 1; i >= 0; --i) {
            const Zone& z = zones.zone(i);
            if (txt::Item(z.key, 3, bar) != QLatin1String(kind) || txt::Item(z.key, 1, bar) != ref) continue;
            for (int py = static_cast<int>(std::ceil((z.y0 - top) / 15)) + 1; top + 15 * py < z.y1; ++py) {
                for (int px = static_cast<int>(std::ceil((z.x0 + dx - left) / 15)) + 1; left + 15 * px < z.x1; ++px) {
                    const double x = left + 15 * px;
                    const double y = top + 15 * py;
                    if (zones.zoneAt(x, y) == i)
                        return Spot{onWindow ? form->taskWindow(n) : form->canvasWidget(), QPoint(px, py),
                                    QPointF(x, y)};
                }
            }
        }
        ADD_FAILURE() << "no spot for " << kind << " " << reference;
        return Spot{form->canvasWidget(), QPoint(), QPointF()};
    }
    static int Len(const QString& s) { return static_cast<int>(s.size()); }

    static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void hover(const Spot& s) { send(s.widget, QEvent::MouseMove, s.pixel, Qt::NoButton, Qt::NoButton); }
    static void press(const Spot& s, Qt::MouseButton b = Qt::LeftButton) {
        send(s.widget, QEvent::MouseButtonPress, s.pixel, b, b);
    }
    static void drag(const Spot& s, QPoint by) {
        send(s.widget, QEvent::MouseMove, s.pixel + by, Qt::NoButton, Qt::LeftButton);
    }
    static void release(const Spot& s, QPoint by = QPoint(), Qt::MouseButton b = Qt::LeftButton) {
        send(s.widget, QEvent::MouseButtonRelease, s.pixel + by, b, Qt::NoButton);
    }
    // The pointer on a pixel of the canvas, as the window system moves it: its events go to the widget under it (the
    // overlay where the overlay shows, a task window or its title, the canvas).
    Spot at(QPoint pixel) const {
        QWidget* canvas = form->canvasWidget();
        QWidget* w = canvas->childAt(pixel);
        if (!w) w = canvas;
        return Spot{w, w->mapFrom(canvas, pixel), QPointF(15 * pixel.x(), 15 * pixel.y())};
    }
    static QPoint pixelOf(QPointF twips) { return (twips / 15).toPoint(); }
    const HitRecord& hit() const { return form->view().hit(); }
    bool widened() const { return !form->view().selection().isEmpty(); }

    // Task 0's window at the top, Estado_2 by its right edge with a long first maneuver: hovered, the state's box
    // widens past the window over task 1's block (its title, buttons and input pin), the label of the output
    // "Contador" and the top of task 1's window; task 1's block against the outputs, task 0's under its window, each
    // where a block may stand. The editor as wide as the offscreen screen, whose windows are found under a point
    // within it only. Answers the pixel on that maneuver's text just past the window.
    QPoint layOutBesideAWidenedBox() {
        form->resize(840, 600);
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||4000|2900||||1000;0;6000;4000"));
        core.Regpropsave(QStringLiteral(";EST001TSK000"), QStringLiteral("|5500|400"));
        core.Regpropsave(
            QStringLiteral(":MNB000EST001TSK000"),
            QStringLiteral("|FLG.BHV000.All;VAR.OUT000.$Motor_Principal_del_Molino_de_la_Planta_Norte_y_Sur;"
                           "FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var"));
        core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("||7200|1200||||9500;1100;2000;3000"));
        form->Controledit(QStringLiteral("PAINT"), QString());
        const Spot line = spot("MNB", "MNB000EST001TSK000");
        return QPoint(form->taskWindow(0)->geometry().right() + 10, pixelOf(line.twips).y());
    }
    // Widens the box from its maneuver's line within the window, come to from the state's button "Documentación
    // Aplica", then puts the pointer on the pixel past the window.
    void widenAndMoveTo(QPoint past) {
        hover(spot("APP", "TSK"));
        hover(spot("BTE", "EST001TSK000", 3 * 260));
        ASSERT_EQ(hit().kind, QStringLiteral("BTE3"));
        hover(spot("MNB", "MNB000EST001TSK000"));
        hover(at(past));
        ASSERT_TRUE(form->overlay()->isVisible());
        ASSERT_EQ(hit().reference, QStringLiteral("MNB000EST001TSK000"));
    }
    QStringList shown() const { return indicatorFake.calls.filter(QStringLiteral("Muestraestado(")); }

    // The last zone of that kind and reference (-1 when there is none) and its rectangle.
    int zoneOf(const char* kind, const QString& reference) const {
        const ZoneMap& zones = form->view().zones();
        for (int i = zones.count() - 1; i >= 0; --i)
            if (ZoneMap::keyItem(zones.zone(i).key, 3) == QLatin1String(kind) &&
                ZoneMap::keyItem(zones.zone(i).key, 1) == reference)
                return i;
        return -1;
    }
    QRectF rectOf(int zone) const {
        const Zone& z = form->view().zones().zone(zone);
        return QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
    }
    // How much of its rectangle a zone takes the pointer in, on a grid of 10 twips (0 to 1; 0 for no zone), whatever
    // lies over it.
    double taken(int zone) const {
        if (zone < 0) return 0;
        const Zone& z = form->view().zones().zone(zone);
        int points = 0;
        int takes = 0;
        for (double y = z.y0; y <= z.y1; y += 10)
            for (double x = z.x0; x <= z.x1; x += 10, ++points)
                if (z.takes(x, y)) ++takes;
        return points ? static_cast<double>(takes) / points : 0;
    }
    // A state's place as its record holds it.
    QPointF storedPlace(const QString& state) {
        const QString record = QLatin1Char(';') + state;
        return QPointF(txt::Val(core.Regpropval(record, QStringLiteral("1"))),
                       txt::Val(core.Regpropval(record, QStringLiteral("2"))));
    }
    // Task 0's view panned by an offset ("dx;dy;"), painted.
    QPointF panTask0(const QString& offset) {
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||||||||") + offset);
        form->Controledit(QStringLiteral("PAINT"), QString());
        return QPointF(txt::Val(txt::Item(offset, 0, QStringLiteral(";"))),
                       txt::Val(txt::Item(offset, 1, QStringLiteral(";"))));
    }
    // What task window 0 shows its contents in: inside its frame, below its title strip.
    QRectF insideOfTask0() {
        const Surface& w = form->view().window(0);
        return QRectF(w.left() + kFrame, w.top() + kTitleStrip, w.width() - 2 * kFrame,
                      w.height() - kTitleStrip - kFrame);
    }

    // The tip the widget under the pointer on a pixel of the canvas offers: its own or the first up its parents, as Qt
    // finds it when the pointer rests.
    QString tipAt(QPoint pixel) const {
        for (const QWidget* w = at(pixel).widget; w; w = w->parentWidget())
            if (!w->toolTip().isEmpty()) return w->toolTip();
        return QString();
    }
    // The last tracking text.
    QString tracking() {
        const QStringList& calls = indicatorFake.calls;
        const QString word = QStringLiteral("Muestraseguimiento(");
        if (m_readCalls > calls.size()) m_readCalls = 0;
        for (; m_readCalls < calls.size(); ++m_readCalls)
            if (calls.at(m_readCalls).startsWith(word)) m_tracking = calls.at(m_readCalls).mid(word.size()).chopped(1);
        return m_tracking;
    }
    // The pointer moved onto a pixel, then a right click there (and a left click on a button): the tip that shows there
    // and the tracking text name the element the click acts on.
    void expectTheTipNamesWhatTheClickActsOn(QPoint pixel) {
        const Spot s = at(pixel);
        hover(s);
        const QString tip = tipAt(pixel);
        const QString track = tracking();
        const std::string where = std::to_string(pixel.x()) + "," + std::to_string(pixel.y()) + " (" +
                                  hit().kind.toStdString() + " " + hit().reference.toStdString() + "): tip " +
                                  tip.toStdString() + ", tracking " + track.toStdString();
        // The tip reads as the tracking text, or as a part of it.
        EXPECT_TRUE(track.contains(tip)) << where;
        controllers.calls.clear();
        press(s, Qt::RightButton);
        release(s, QPoint(), Qt::RightButton);
        const QStringList menus = controllers.calls.filter(QStringLiteral("|MNU"));
        ASSERT_EQ(menus.size(), 1) << controllers.calls.join(QLatin1Char('\n')).toStdString() << " at " << where;
        const QString& menu = menus.first();
        if (track.startsWith(QStringLiteral("BOTÓN: "))) {
            // A button names the action its left click runs.
            static const QStringList blocks = QStringLiteral(
                                                  "Agregar Entrada;Propiedades Aplica;Propiedades Tarea;Documentación "
                                                  "Aplica;Documentación Tarea;Editar la Tarea;Clonar la Tarea;Agregar "
                                                  "Salida")
                                                  .split(QLatin1Char(';'));
            static const QStringList states = QStringLiteral(
                                                  "Agregar Transición;Propiedades Aplicación;Propiedades Tarea;"
                                                  "Documentación Aplica;Documentación Tarea;Documentación estado;"
                                                  "Clonar Estado;Agregar Maniobra")
                                                  .split(QLatin1Char(';'));
            controllers.calls.clear();
            hover(s);
            press(s);
            release(s);
            const QStringList runs = controllers.calls.filter(QStringLiteral("FNC|"));
            ASSERT_EQ(runs.size(), 1) << controllers.calls.join(QLatin1Char('\n')).toStdString() << " at " << where;
            const bool block = runs.first().contains(QStringLiteral("|BTBFNC|"));
            const QString button = runs.first().section(QLatin1Char('|'), block ? 3 : 4, block ? 3 : 4);
            EXPECT_EQ(track, QStringLiteral("BOTÓN: ") + (block ? blocks : states).value(button.mid(3).toInt()))
                << where;
        } else if (menu.contains(QStringLiteral("|MNUTRN|"))) {
            EXPECT_EQ(track, QStringLiteral("Doble click cambia curvatura")) << where;  // a transition's handle
        } else {
            const QString name = menu.section(QStringLiteral("|N:"), 1).section(QLatin1Char('|'), 0, 0);
            EXPECT_TRUE(!name.isEmpty() && track.contains(name)) << menu.toStdString() << " at " << where;
        }
    }

    qsizetype m_readCalls = 0;
    QString m_tracking;
    QuietTipRaise quietTips;
    RecordingControllers controllers;
    PortGuard<EditControllerPort> controllersGuard{&controllers};
    FakeSimulators simulatorFake;
    PortGuard<SimulatorPort> simulatorGuard{&simulatorFake};
    QList<int> pauses;
    std::unique_ptr<Formedit> form;
};

TEST_F(EditorWidgetTest, HoverSetsTheWidgetsPointerAndTip) {
    hover(spot("MVB", "FBK000"));
    EXPECT_EQ(form->canvasWidget()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(form->canvasWidget()->toolTip(), QStringLiteral("Mover  Tarea  de  PRINCIPAL"));
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Muestraseguimiento(")).last(),
              QStringLiteral("Muestraseguimiento(Mover  Tarea  de  PRINCIPAL)"));
    const Spot name = spot("NME", "EST001TSK000");
    hover(name);
    EXPECT_EQ(name.widget, form->taskWindow(0));
    EXPECT_EQ(form->taskWindow(0)->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(form->taskWindow(0)->toolTip(), QStringLiteral("ESTADO: Estado_2  de  la  Tarea  PRINCIPAL"));
    hover(spot("SZS", "TSK000"));
    EXPECT_EQ(form->taskWindow(0)->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST_F(EditorWidgetTest, DraggingATaskWindowByItsMoveStrip) {
    const Spot strip = spot("MVS", "TSK000");
    QWidget* window = form->taskWindow(0);
    const QPoint before = window->pos();
    hover(strip);
    press(strip);
    drag(strip, QPoint(40, 20));
    EXPECT_EQ(window->pos(), before + QPoint(40, 20));  // the window follows the pointer
    // The window moved with the pointer: in it the pointer is where it was pressed.
    release(strip);
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("7")), QStringLiteral("1600;3300;9000;5000"));
    EXPECT_EQ(window->pos(), before + QPoint(40, 20));  // and stays there once written and repainted
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("EDIT"));
}

TEST_F(EditorWidgetTest, ABlockDragShowsItsRubberBandUntilTheRelease) {
    const Spot handle = spot("MVB", "FBK001");
    hover(handle);
    press(handle);
    QWidget* band = form->singleBand();
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->parentWidget(), form->canvasWidget());
    EXPECT_EQ(band->geometry(), twips::rectPx(10870, 250, 2100, 1200));
    drag(handle, QPoint(100, 30));
    EXPECT_EQ(band->geometry(), twips::rectPx(10870, 250, 2100, 1200).translated(100, 30));
    release(handle, QPoint(100, 30));
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK001"), QStringLiteral("2")), QStringLiteral("12420"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK001"), QStringLiteral("3")), QStringLiteral("750"));
}

// In panned views the elements land where they were dropped: their stored places move by the distance dragged.
TEST_F(EditorWidgetTest, DragsInPannedViewsStoreWhereTheElementWasDropped) {
    // The task view panned so that the state stays below the window's title strip; the blocks stored where the view
    // shows them, the second out of the first one's way.
    core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||4960|1500|||||||||||-1000;-200;"));
    core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("||10120|4000"));
    form->view().setVerticalOffset(-1000);
    form->Controledit(QStringLiteral("PAINT"), QString());
    struct Case {
        const char* kind;
        const char* reference;
        const char* record;
        int fx;  // the fields of the position
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"MVE", "EST001TSK000", ";EST001TSK000", 1, "5500|600", "5800|750"},
        {"MVC", "TRN000EST000TSK000", ":TRN000EST000TSK000", 1, "4800|500", "5100|650"},
        {"MVB", "FBK000", ";TSK000", 2, "4960|1500", "5260|1650"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString record = QLatin1String(c.record);
        const auto place = [&] {
            return core.Regpropval(record, QString::number(c.fx)) + "|" +
                   core.Regpropval(record, QString::number(c.fx + 1));
        };
        EXPECT_EQ(place(), QLatin1String(c.before));
        const Spot handle = spot(c.kind, c.reference);
        hover(handle);
        press(handle);
        drag(handle, QPoint(20, 10));
        release(handle, QPoint(20, 10));
        EXPECT_EQ(place(), QLatin1String(c.after));
        EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("EDIT"));
    }
}

// The default state dragged by its handle and dropped all over and around its task window, in steps over the window
// and past each of its sides and corners, stands within the window's inside (within the frame, far enough below the
// title strip for its start origin's condition) where the band showed it while it was dragged, its box and its handle
// shown and taking the pointer there, and its start origin's condition too where the state leaves it room on its left.
// The view may be panned: the state stands where it was dropped in the view, no further up or left than the view's
// first corner (where the view at rest shows its first state at the earliest).
TEST_F(EditorWidgetTest, AStateDroppedAnywhereStandsWithinItsWindowWhereTheBandShowedIt) {
    const QString state = QStringLiteral("EST000TSK000");
    // The other states taken out of the task, and the state's transition to them, so that nothing covers the state:
    // every state stands within the window.
    QString text = core.coreText();
    const qsizetype others = text.indexOf(QStringLiteral("<;EST001TSK000>"));
    const QString end = QStringLiteral("</EST002TSK000>\r\n");
    ASSERT_GT(others, 0);
    text.remove(others, text.indexOf(end) + end.size() - others);
    text.remove(QRegularExpression(QStringLiteral("<:TRN000EST000TSK000>[^\r]*\r\n")));
    setText(text);
    for (const char* offset : {"0;0;", "600;400;", "-1500;-700;"}) {
        SCOPED_TRACE(offset);
        const QPointF pan = panTask0(QLatin1String(offset));
        const QRectF inside = insideOfTask0();
        const Surface& window = form->view().window(0);
        const QPointF corner(window.left(), window.top());
        const QPointF first = corner + pan + QPointF(kFrame, kStateTop);
        const QRect shown = form->taskWindow(0)->geometry();
        for (int ty = shown.top() - 60; ty <= shown.bottom() + 60; ty += 40) {
            for (int tx = shown.left() - 60; tx <= shown.right() + 60; tx += 40) {
                const std::string where = std::to_string(tx) + "," + std::to_string(ty);
                const Spot handle = spot("MVE", "EST000TSK000");
                const QPoint by = QPoint(tx, ty) - (shown.topLeft() + handle.pixel);
                hover(handle);
                press(handle);
                drag(handle, by);
                const Outline band = form->mouse().bands().single();
                release(handle, by);
                const int box = zoneOf("ETD", state);
                ASSERT_GE(box, 0) << where;
                const QRectF drawn = rectOf(box);
                EXPECT_TRUE(inside.contains(drawn)) << where;
                EXPECT_GE(drawn.top(), corner.y() + kStateTop) << where;
                EXPECT_GE(drawn.left(), first.x()) << where;
                EXPECT_GE(drawn.top(), first.y()) << where;
                // Shown where its record places it, and where the band was.
                EXPECT_EQ(drawn.topLeft(), corner + pan + storedPlace(state)) << where;
                EXPECT_EQ(drawn.topLeft(), corner + QPointF(band.x + 50, band.y + 50)) << where;
                EXPECT_EQ(taken(zoneOf("MVE", state)), 1) << where;
                // The start origin's label stands some 2600 left of the state's centre.
                if (drawn.left() >= inside.left() + 3000) {
                    EXPECT_EQ(taken(zoneOf("CND", "ORG000TSK000")), 1) << where;
                }
                if (HasFailure()) return;
            }
        }
    }
}

// A state whose record places it where its window cannot show it (above or under the title strip, left of the window,
// far away: a damaged file or an older version) is shown and taken up at the nearest place where it may stand, within
// the window's inside, with its start origin's condition; none of its zones takes the pointer past the window's
// inside. The state the start origin enters stands far enough right for the origin's label "Inicio" (its box reaches
// 50 past the text), 2600 left of the state's centre, to show within the frame.
// The record keeps its place while the state is only shown, hovered or clicked, until the state is moved.
TEST_F(EditorWidgetTest, AStateStoredOutsideItsWindowIsShownWithinItAndKeptUntilMoved) {
    const QString state = QStringLiteral("EST000TSK000");
    const double startLeft = 30 + form->view().window(0).textWidth(QStringLiteral("Inicio")) + 50 + 2600 - 1000;
    const struct {
        const char* place;
        const char* offset;
        QPointF shown;  // in the view, from the window's top-left corner before the pan
    } cases[] = {
        {"5500|-300", "0;0;", {5500, 450}},       // above the window
        {"5500|100", "0;0;", {5500, 450}},        // under the title strip
        {"-3000|600", "0;0;", {startLeft, 600}},  // left of the window
        {"-500|-800", "0;0;", {startLeft, 450}},  // above its top-left corner
        {"5500|-10000000", "0;0;", {5500, 450}},  // far above
        {"5500|-300",
         "-1500;-1000;",
         {5500, 450}},                          // in a view panned right and down: out of view, in reach by panning
        {"5500|-300", "0;1000;", {5500, 450}},  // in a view panned up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.offset);
        core.Regpropsave(QLatin1Char(';') + state, QLatin1Char('|') + QLatin1String(c.place));
        const QPointF pan = panTask0(QLatin1String(c.offset));
        const QRectF inside = insideOfTask0();
        const Surface& window = form->view().window(0);
        const QPointF at = QPointF(window.left(), window.top()) + pan + c.shown;
        const int box = zoneOf("ETD", state);
        ASSERT_GE(box, 0) << form->view().zones().dump().toStdString();
        EXPECT_EQ(rectOf(box).topLeft(), at);
        // Only within the inside its zones take the pointer.
        const ZoneMap& zones = form->view().zones();
        for (int i = 0; i < zones.count(); ++i) {
            if (ZoneMap::keyItem(zones.zone(i).key, 1) != state) continue;
            const QRectF r = rectOf(i);
            for (double y = r.top(); y <= r.bottom(); y += 10)
                for (double x = r.left(); x <= r.right(); x += 10)
                    if (!inside.contains(QPointF(x, y))) {
                        EXPECT_NE(zones.zoneAt(x, y), i) << x << "," << y;
                    }
        }
        if (!inside.contains(rectOf(box))) continue;  // panned out of view
        EXPECT_EQ(taken(zoneOf("MVE", state)), 1);
        EXPECT_EQ(taken(zoneOf("CND", "ORG000TSK000")), 1);
        // Hovered and clicked: kept.
        const Spot handle = spot("MVE", "EST000TSK000");
        hover(handle);
        EXPECT_EQ(form->taskWindow(0)->toolTip(), QStringLiteral("Mover  Estado_1"));
        press(handle);
        release(handle);
        const Spot title = spot("NME", "EST000TSK000");
        hover(title);
        press(title, Qt::RightButton);
        release(title, QPoint(), Qt::RightButton);
        EXPECT_EQ(core.Regpropval(QLatin1Char(';') + state, QStringLiteral("2")),
                  txt::Item(QLatin1String(c.place), 1, QStringLiteral("|")));
        // Moved: stored where it was dropped.
        hover(handle);
        press(handle);
        drag(handle, QPoint(20, 10));
        release(handle, QPoint(20, 10));
        EXPECT_EQ(storedPlace(state), c.shown + QPointF(300, 150));
    }
}

TEST_F(EditorWidgetTest, PansFollowThePointerAndTheApplicationViewStopsAtItsTop) {
    const auto pan = [&](int dy) {
        const Spot background = spot("APP", "TSK");
        hover(background);
        press(background);
        EXPECT_EQ(form->canvasWidget()->cursor().shape(), Qt::SizeAllCursor);
        drag(background, QPoint(30, dy));
        release(background, QPoint(30, dy));
        EXPECT_EQ(form->canvasWidget()->cursor().shape(), Qt::ArrowCursor);
        return form->view().verticalOffset();
    };
    // Eighty inputs: the view's layout reaches below the window. The view follows the pointer, down no farther than its
    // end.
    setText(withInputs(text(), 2, 80));
    form->Controledit(QStringLiteral("PAINT"), QString());
    const double end = form->view().endOffset();
    ASSERT_LT(end, -1500);
    EXPECT_EQ(pan(-100), -1500);
    EXPECT_EQ(pan(40), -900);
    EXPECT_EQ(pan(200), 0);
    EXPECT_EQ(pan(20), 0);
    EXPECT_EQ(pan(-2000), end);

    // A task view's offset grows by the distance dragged, both ways.
    const Spot background = spot("SEC", "TSK000");
    EXPECT_EQ(background.widget, form->taskWindow(0));
    hover(background);
    press(background);
    EXPECT_FALSE(form->groupBands().empty());
    drag(background, QPoint(-20, 10));
    release(background, QPoint(-20, 10));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("13")), QStringLiteral("-300;150;"));
    for (QWidget* band : form->groupBands()) EXPECT_FALSE(band->isVisible());
}

// Eighty inputs: the input column reaches below the window. The wheel turned over the application view moves it as a
// pan of its background does: a notch three lines of 16 pixels, down as the wheel turns towards the user, the paint
// showing the view moved that far; up no farther than its top and down no farther than its last input shows on the
// window's last row; a part of a notch moves what it comes to. Over a task window it moves the view too, the window
// and its own view staying as they are. A turn during a drag does nothing. After a turn the pointer's zone is the
// one now under it.
TEST_F(EditorWidgetTest, TheWheelMovesTheApplicationViewAsAPanOfItsBackgroundDoes) {
    setText(withInputs(text(), 2, 80));
    form->Controledit(QStringLiteral("PAINT"), QString());
    struct ScrollLines {
        int kept = QApplication::wheelScrollLines();
        ~ScrollLines() { QApplication::setWheelScrollLines(kept); }
    } lines;
    QApplication::setWheelScrollLines(3);
    QWidget* canvas = form->canvasWidget();
    const auto turn = [](QWidget* w, QPoint pixel, int angle, Qt::MouseButtons held = Qt::NoButton) {
        QWheelEvent e(QPointF(pixel), w->mapToGlobal(QPointF(pixel)), QPoint(), QPoint(0, angle), held, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    const auto offset = [&] { return form->view().verticalOffset(); };
    const auto picture = [&] { return dynamic_cast<ImageSurface&>(form->view().canvas()).image().copy(); };
    const Spot background = spot("APP", "TSK");
    const QRect column = form->shownColumns()[0];
    ASSERT_GT(form->view().columns()[0].bottom(), twips::fromPx(canvas->height()));  // it reaches below

    // At the top, up: nothing moves, nothing is drawn.
    const int paints = form->view().paintCount();
    turn(canvas, background.pixel, 120);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(form->view().paintCount(), paints);
    // A notch down: the view drawn 48 pixels higher; the input column's strip is the picture moved up.
    QImage before = picture();
    turn(canvas, background.pixel, -120);
    EXPECT_EQ(offset(), -720);
    EXPECT_EQ(shown().value(shown().size() - 1), QStringLiteral("Muestraestado(Pulse Doble-Click Sobre el Fondo de la "
                                                                "Pantalla para Reubicar,1064960,0,0)"));
    const int strip = column.width();
    EXPECT_EQ(picture().copy(0, 0, strip, canvas->height() - 48), before.copy(0, 48, strip, canvas->height() - 48));
    EXPECT_EQ(form->shownColumns()[0].top(), canvas->mapToGlobal(QPoint()).y());  // its top now above the window
    // A third of a notch at a time.
    for (int k = 0; k < 3; ++k) turn(canvas, background.pixel, -40);
    EXPECT_EQ(offset(), -1440);
    turn(canvas, background.pixel, 240);
    EXPECT_EQ(offset(), 0);

    // Down to the end: the last input on the window's last row, and there it stays.
    for (int k = 0; k < 30; ++k) turn(canvas, background.pixel, -120);
    const double end = offset();
    EXPECT_LT(end, -720);
    EXPECT_EQ(end, form->view().endOffset());
    EXPECT_LE(form->view().columns()[0].bottom(), twips::fromPx(canvas->height() - 1));
    EXPECT_GT(form->view().columns()[0].bottom(), twips::fromPx(canvas->height() - 2));
    turn(canvas, background.pixel, -120);
    EXPECT_EQ(offset(), end);

    // Over a task window, and its title: the application view moves, the window and its view stay.
    form->view().setVerticalOffset(0);
    form->Controledit(QStringLiteral("PAINT"), QString());
    QWidget* window = form->taskWindow(0);
    const QRect geometry = window->geometry();
    const QString task = core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("13"));
    turn(window, QPoint(40, 60), -120);
    EXPECT_EQ(offset(), -720);
    turn(form->taskTitle(0), QPoint(10, 5), -120);
    EXPECT_EQ(offset(), -1440);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("13")), task);

    // During a pan of the background the wheel does nothing.
    const Spot pan = spot("APP", "TSK");
    hover(pan);
    press(pan);
    turn(canvas, pan.pixel, -120, Qt::LeftButton);
    EXPECT_EQ(offset(), -1440);
    release(pan);

    // The pointer on an input's label: after a notch, the zone it takes the pointer in is the one now under it.
    form->view().setVerticalOffset(0);
    form->Controledit(QStringLiteral("PAINT"), QString());
    const Spot label = spot("ENT", "INP005");
    hover(label);
    ASSERT_EQ(hit().reference, QStringLiteral("INP005"));
    turn(canvas, label.pixel, -120);
    const ZoneMap& zones = form->view().zones();
    const int under = zones.zoneAt(label.twips.x(), label.twips.y());
    ASSERT_GE(under, 0);
    EXPECT_NE(hit().reference, QStringLiteral("INP005"));
    EXPECT_EQ(hit().reference, ZoneMap::keyItem(zones.zone(under).key, 1).toString());
}

TEST_F(EditorWidgetTest, ARightClickOnAStateReachesTheTaskController) {
    const Spot state = spot("ETD", "EST002TSK000");
    hover(state);
    press(state, Qt::RightButton);
    release(state, QPoint(), Qt::RightButton);
    EXPECT_EQ(pauses, QList<int>{100});
    EXPECT_EQ(controllers.of(QStringLiteral("MNUEST")),
              QStringList{"MsecAdmon|MNUEST|0|MENU|R:;EST002TSK000|N:Estado_3|A:EST002TSK000|I:6|F:NAME_TITL|"});
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST002TSK000"));
}

// A hovered state's widened box that reaches past its window shows there on the overlay, right above the window and
// over its edge, and not over the window's inside; the pointer on that part finds the box's maneuver line, and a
// right-click there opens that maneuver's menu.
TEST_F(EditorWidgetTest, AWidenedBoxReachesPastItsWindowOnTheOverlay) {
    core.Regpropsave(QStringLiteral(";EST001TSK000"), QStringLiteral("|8500|600"));
    core.Regpropsave(QStringLiteral(":MNB003EST001TSK000"),
                     QStringLiteral("|FLG.BHV000.All;VAR.OUT000.$Motor_Principal_del_Molino;FNC.LET.=;CPL.SON000.$ON;"
                                    "XTN.NOV000.No_Var"));
    form->Controledit(QStringLiteral("PAINT"), QString());
    QWidget* overlay = form->overlay();
    EXPECT_FALSE(overlay->isVisible());
    hover(spot("MNB", "MNB000EST001TSK000"));
    ASSERT_EQ(form->view().selection(), QStringLiteral("MNB000EST001TSK000"));
    ASSERT_TRUE(overlay->isVisible());
    const Surface& o = form->view().overlay();
    EXPECT_EQ(overlay->geometry(), twips::rectPx(o.left(), o.top(), o.width(), o.height()));
    const QObjectList& children = form->canvasWidget()->children();
    EXPECT_EQ(children.indexOf(overlay), children.indexOf(form->taskWindow(0)) + 1);
    const QRect window = form->taskWindow(0)->geometry();
    ASSERT_GT(overlay->geometry().right(), window.right() + 20);
    const QRegion shown = overlay->mask();
    const int row = 5;
    EXPECT_FALSE(shown.contains(QPoint(window.right() - 5 - overlay->x(), row)));
    EXPECT_TRUE(shown.contains(QPoint(window.right() - overlay->x(), row)));  // over the window's edge
    EXPECT_TRUE(shown.contains(QPoint(window.right() + 20 - overlay->x(), row)));

    // The long maneuver's line past the window's edge.
    const ZoneMap& zones = form->view().zones();
    QRectF line;
    for (int i = 0; i < zones.count(); ++i) {
        const Zone& z = zones.zone(i);
        if (ZoneMap::keyItem(z.key, 1) == QLatin1String("MNB003EST001TSK000"))
            line = QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
    }
    const QPoint pixel(window.right() + 10 - overlay->x(),
                       static_cast<int>(std::ceil((line.center().y() - o.top()) / 15)));
    ASSERT_LT(o.left() + 15 * pixel.x(), line.right());
    ASSERT_TRUE(shown.contains(pixel));
    const Spot past{overlay, pixel, QPointF(o.left() + 15 * pixel.x(), o.top() + 15 * pixel.y())};
    hover(past);
    EXPECT_EQ(form->view().hit().reference, QStringLiteral("MNB003EST001TSK000"));
    EXPECT_EQ(form->view().selection(), QStringLiteral("MNB000EST001TSK000"));
    EXPECT_EQ(overlay->cursor().shape(), Qt::IBeamCursor);
    press(past, Qt::RightButton);
    release(past, QPoint(), Qt::RightButton);
    const QStringList menus = controllers.of(QStringLiteral("MNUMNB"));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_TRUE(menus.first().startsWith(QStringLiteral("MsecAdmon|MNUMNB|0|MENU|R::MNB003EST001TSK000|")))
        << menus.first().toStdString();

    // Off the box, the overlay goes.
    hover(spot("APP", "TSK"));
    EXPECT_FALSE(overlay->isVisible());
}

// Where a widened box covers other elements (past its resting box, within its window or past it on the overlay) it
// keeps the pointer only on the text it shows: the pointer moved in small steps from its maneuver onto a task block's
// title or buttons, a pin, an output's label where a link ends, another window or another state that the box covers
// leaves the box where it leaves the maneuver's text; from there on the box is at rest, and the element under the
// pointer gets the hover and the right-click. At every step the tip and the tracking text name what a click there acts
// on. The box's title keeps the pointer as its maneuvers do.
TEST_F(EditorWidgetTest, AWidenedBoxKeepsThePointerOnlyOnItsTextWhereItCoversOthers) {
    controllers.acting = false;
    core.Regpropsave(QStringLiteral(";EST002TSK000"), QStringLiteral("|4000|1000"));  // under the box's last line
    const QPoint past = layOutBesideAWidenedBox();
    const struct {
        const char* kind;
        const char* reference;
        QPoint by;  // from the zone's first pixel that no other zone covers at rest
        const char* menu;
        const char* names;
        const char* from;  // the maneuver whose text the pointer starts on: the first, past the window, by default
    } cases[] = {
        {"NMB", "FBK001", {}, "MNUBLK", "R:;TSK001|N:AUXILIAR|F:NAME_UCAS|", nullptr},  // the block's title
        {"BTB", "FBK001", {}, "MNUBLK", "R:;TSK001|N:AUXILIAR|", nullptr},              // its buttons
        {"VIN", "TIN000TSK001", {}, "MNULIN", "R::TIN000TSK001|", nullptr},             // its input pin
        {"QIT", "MON000", {}, "MNUIFZ", "R::MON000|", nullptr},    // where the link from task 0 ends
        {"CPS", "TSK001", {}, "MNUSEC", "R:ESTTSK001|", nullptr},  // task 1's window
        // Another state of the window, from the last maneuver, which shows only in the widened box.
        {"ETD", "EST002TSK000", {120, 8}, "MNUEST", "R:;EST002TSK000|", "MNB003EST001TSK000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.reference);
        hover(spot("APP", "TSK"));
        const QPoint target = pixelOf(spot(c.kind, c.reference).twips) + c.by;
        widenAndMoveTo(past);
        // The widened box and the line the pointer starts on.
        const ZoneMap& zones = form->view().zones();
        QRectF box;
        QPoint start = past;
        for (int i = 0; i < zones.count(); ++i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 1) == u"EST001TSK000" && ZoneMap::keyItem(z.key, 3) == u"ETD")
                box = QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
            if (c.from && ZoneMap::keyItem(z.key, 1) == QLatin1String(c.from))
                start = pixelOf(QPointF(z.x0 + 200, (z.y0 + z.y1) / 2));
        }
        ASSERT_TRUE(box.contains(15 * QPointF(target)));  // the widened box covers the target
        hover(at(start));
        ASSERT_TRUE(widened());
        bool left = false;
        const QPoint way = target - start;
        const int steps = qMax(std::abs(way.x()), std::abs(way.y()));
        for (int k = 1; k <= steps; ++k) {
            const QPoint p = start + way * k / steps;
            expectTheTipNamesWhatTheClickActsOn(p);
            if (widened()) {
                ASSERT_FALSE(left) << "widened again at " << p.x() << "," << p.y();
                ASSERT_TRUE(hit().reference.startsWith(QLatin1String("MNB")) &&
                            hit().reference.endsWith(QLatin1String("EST001TSK000")))
                    << hit().reference.toStdString() << " at " << p.x() << "," << p.y();
            }
            left = left || !widened();
            ASSERT_EQ(form->overlay()->isVisible(), !left) << "at " << p.x() << "," << p.y();
        }
        EXPECT_TRUE(left);
        EXPECT_EQ(hit().kind.left(3), QLatin1String(c.kind));
        EXPECT_EQ(hit().reference, QLatin1String(c.reference));
        controllers.calls.clear();
        press(at(target), Qt::RightButton);
        release(at(target), QPoint(), Qt::RightButton);
        const QStringList menus = controllers.of(QLatin1String(c.menu));
        ASSERT_EQ(menus.size(), 1) << controllers.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(menus.first().contains(QLatin1String(c.names))) << menus.first().toStdString();
    }

    // The box's title, centred in the widened box and so past the window, keeps the pointer and the box widened.
    widenAndMoveTo(past);
    const ZoneMap& zones = form->view().zones();
    QRectF title;
    for (int i = 0; i < zones.count(); ++i) {
        const Zone& z = zones.zone(i);
        if (ZoneMap::keyItem(z.key, 3) == u"NME" && ZoneMap::keyItem(z.key, 1) == u"EST001TSK000" &&
            z.reach.size() == 2)
            title = z.reach.back();
    }
    const QPoint onTitle = pixelOf(title.center());
    ASSERT_GT(onTitle.x(), form->taskWindow(0)->geometry().right());
    hover(at(onTitle));
    EXPECT_TRUE(widened());
    EXPECT_EQ(hit().kind, QStringLiteral("NME"));
    EXPECT_EQ(hit().reference, QStringLiteral("EST001TSK000"));
    controllers.calls.clear();
    press(at(onTitle), Qt::RightButton);
    release(at(onTitle), QPoint(), Qt::RightButton);
    EXPECT_EQ(controllers.of(QStringLiteral("MNUEST")).size(), 1)
        << controllers.calls.join(QLatin1Char('\n')).toStdString();
}

// Every pixel of a widened box's texts and of its resting box, hovered and clicked: the tip that shows there and the
// tracking text name what the click acts on (a maneuver, the state's title, box, handle or buttons, or what lies
// over the box), however the pointer came there.
TEST_F(EditorWidgetTest, OnAWidenedBoxTheTipNamesWhatTheClickActsOnAtEveryPixel) {
    controllers.acting = false;
    const QPoint past = layOutBesideAWidenedBox();
    const QPoint onManeuver = pixelOf(spot("MNB", "MNB000EST001TSK000").twips);
    widenAndMoveTo(past);
    // The parts the widened box's zones take the pointer in: its resting box and the texts it prints.
    std::vector<QPoint> pixels;
    QRect resting;
    {
        // The pixels whose canvas twips lie within a part.
        const auto within = [](const QRectF& r) {
            return QRect(
                QPoint(static_cast<int>(std::ceil(r.left() / 15)), static_cast<int>(std::ceil(r.top() / 15))),
                QPoint(static_cast<int>(std::floor(r.right() / 15)), static_cast<int>(std::floor(r.bottom() / 15))));
        };
        const ZoneMap& zones = form->view().zones();
        QSet<std::pair<int, int>> seen;
        for (int i = 0; i < zones.count(); ++i) {
            const Zone& z = zones.zone(i);
            if (z.reach.empty() || !ZoneMap::keyItem(z.key, 1).endsWith(u"EST001TSK000")) continue;
            resting = within(z.reach.front());
            for (const QRectF& r : z.reach) {
                const QRect part = within(r);
                for (int py = part.top(); py <= part.bottom(); ++py)
                    for (int px = part.left(); px <= part.right(); ++px)
                        if (!seen.contains({py, px})) {
                            seen.insert({py, px});
                            pixels.emplace_back(px, py);
                        }
            }
        }
    }
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    ASSERT_GT(pixels.size(), 1000u);
    // Row by row as the pointer moves: where it rests on the state's buttons or handle, or on what lies over the box,
    // the box goes to rest, and it is widened again (from its first maneuver) for the next row and for its texts past
    // the resting box, which show only while it is widened.
    const QString marker = QStringLiteral("MNB000EST001TSK000");
    for (size_t i = 0; i < pixels.size(); ++i) {
        const QPoint p = pixels[i];
        const bool rowStart = i == 0 || pixels[i - 1].y() != p.y();
        if ((rowStart || !resting.contains(p)) && form->view().selection() != marker) hover(at(onManeuver));
        ASSERT_TRUE(form->view().selection() == marker || resting.contains(p));
        expectTheTipNamesWhatTheClickActsOn(p);
        if (HasFailure()) return;
    }
}

// A tip that shows follows the pointer from element to element at once, and goes where the pointer reaches an element
// that has none, within the task window, from it to the canvas and on the canvas.
TEST_F(EditorWidgetTest, AShownTipFollowsThePointerAndGoesWhereThereIsNone) {
    // The tip Qt shows once the pointer rests on the spot.
    const auto rest = [](const Spot& s) {
        QHelpEvent e(QEvent::ToolTip, s.pixel, s.widget->mapToGlobal(s.pixel));
        QApplication::sendEvent(s.widget, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Whether a shown tip goes within a generous while (a tip is put away in a fraction of a second).
    const auto goes = [] {
        for (int k = 0; k < 150 && QToolTip::isVisible(); ++k) {
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        }
        return !QToolTip::isVisible();
    };
    struct Place {
        const char* kind;
        const char* reference;
        double dx;  // into the zone, as spot() takes it
    };
    const Place button{"BTE", "EST001TSK000", 3 * 260};
    const struct {
        Place from;
        const char* shown;
        Place to;
        const char* then;  // nullptr: no tip
    } cases[] = {
        {{"NME", "EST001TSK000", 0},
         "ESTADO: Estado_2  de  la  Tarea  PRINCIPAL",
         button,
         "BOTÓN: Documentación Aplica"},
        {button, "BOTÓN: Documentación Aplica", {"ETD", "EST001TSK000", 0}, nullptr},
        {button, "BOTÓN: Documentación Aplica", {"MNB", "MNB000EST001TSK000", 0}, "a.$Motor = $ON"},
        {{"MVS", "TSK000", 0}, "Mover  PRINCIPAL - Base = 10 Hz", {"APP", "TSK", 0}, nullptr},
        {{"NMB", "FBK000", 0}, "TAREA  de  PRINCIPAL", {"APP", "TSK", 0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from.kind) + " to " + c.to.kind);
        const Spot from = spot(c.from.kind, c.from.reference, c.from.dx);
        hover(from);
        ASSERT_EQ(rest(from), QString::fromUtf8(c.shown));
        hover(spot(c.to.kind, c.to.reference, c.to.dx));
        if (c.then) EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(c.then));
        else EXPECT_TRUE(goes()) << QToolTip::text().toStdString();
    }
}

// A sheet that closes gives the editor back the pointer wherever it is then: a widened box the pointer left while the
// sheet was open is at rest at once; the box the pointer still rests on stays widened.
TEST_F(EditorWidgetTest, ASheetThatClosesPutsAWidenedBoxThePointerLeftToRest) {
    const QPoint start = layOutBesideAWidenedBox();
    QWidget* canvas = form->canvasWidget();
    const struct {
        const char* where;
        QPoint global;
        bool widened;
    } cases[] = {
        {"on the maneuver", canvas->mapToGlobal(start), true},
        {"on the canvas", canvas->mapToGlobal(QPoint(300, 450)), false},
        {"off the editor", form->mapToGlobal(QPoint(form->width() + 40, 20)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        widenAndMoveTo(start);
        QCursor::setPos(canvas->mapToGlobal(start));
        QApplication::processEvents();
        QDialog sheet;
        sheet.setModal(true);
        sheet.setGeometry(QRect(canvas->mapToGlobal(QPoint(400, 500)), QSize(200, 60)));
        sheet.show();
        QApplication::processEvents();
        // The editor gets no moves while the sheet is open.
        QCursor::setPos(c.global);
        QApplication::processEvents();
        EXPECT_TRUE(widened());
        sheet.accept();
        QApplication::processEvents();
        EXPECT_EQ(widened(), c.widened);
        EXPECT_EQ(form->overlay()->isVisible(), c.widened);
    }
}

TEST_F(EditorWidgetTest, ABlocksSummaryStaysUntilTheNextPressAndItsRightClickOpensTheBlocksMenu) {
    summaryFake.summaries[QStringLiteral("DRW003")] = QStringLiteral("Bombeo auxiliar");
    form->Controledit(QStringLiteral("PAINT"), QString());
    const Spot block = spot("BLK", "FBK001");
    hover(block);
    press(block);
    release(block);
    QLabel* summary = form->summaryLabel();
    EXPECT_TRUE(summary->isVisible());
    const HitRecord hit = form->view().hit();
    EXPECT_EQ(summary->pos(), QPoint(twips::toPx(hit.left), twips::toPx(hit.top + 440)));

    // The label stands for the block under the pointer at the last hover.
    const QPoint inside(5, 5);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(inside), summary->mapToGlobal(QPointF(inside)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(summary, &right);
    const QString at = txt::NumText(twips::fromPx(summary->x() + 5)) + "|" +
                       txt::NumText(twips::fromPx(summary->y() + 5));
    EXPECT_EQ(controllers.of(QStringLiteral("MNUBLK")),
              QStringList{"MenuAdmon|MNUBLK|MENU|R:;TSK001|N:AUXILIAR|" + at});
    EXPECT_EQ(pauses, QList<int>{100});

    // Shown again, then a press anywhere else hides it.
    hover(block);
    press(block);
    release(block);
    EXPECT_TRUE(summary->isVisible());
    const Spot background = spot("APP", "TSK");
    hover(background);
    press(background);
    release(background);
    EXPECT_FALSE(summary->isVisible());
}

TEST_F(EditorWidgetTest, ADoubleClickOnTheBackgroundPutsThePannedViewBack) {
    form->view().setVerticalOffset(-1500);
    form->Controledit(QStringLiteral("PAINT"), QString());
    const Spot background = spot("APP", "TSK");
    hover(background);
    press(background);
    release(background);
    send(background.widget, QEvent::MouseButtonDblClick, background.pixel, Qt::LeftButton, Qt::LeftButton);
    release(background);
    EXPECT_EQ(form->view().verticalOffset(), 0);
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("EDIT"));
}

TEST_F(EditorWidgetTest, AConnectionPointThenAPinMakesTheLink) {
    const Spot point = spot("CON", "INP001");
    bool finished = false;
    // While the press waits for its target: the release, a move to a task's input pin, a click on it.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(core.Conectando(), -1);
        EXPECT_EQ(core.StatusConexion(), QStringLiteral(":INP001"));
        release(point);
        const Spot pin = spot("VIN", "TIN000TSK001");
        hover(pin);
        press(pin);
        release(pin);
        finished = true;
    });
    hover(point);
    press(point);
    EXPECT_TRUE(finished);
    EXPECT_EQ(core.Conectando(), 0);
    EXPECT_EQ(core.connectionStatus(), QStringLiteral("CONOK"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TIN000TSK001"), QStringLiteral("ALL")),
              QStringLiteral("Paro|||:INP001||Paro||"));
    EXPECT_EQ(shown(),
              (QStringList{"Muestraestado(Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape,0,"
                           "12648384,0)",
                           "Muestraestado(Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape,0,"
                           "12648384,0)",
                           "Muestraestado(Esta conexión fue Realizada Exitosamente,6295552,0,0)"}));
    EXPECT_EQ(controllers.of(QStringLiteral("FINCON")), QStringList{"MenuAdmon|FINCON|EDIT|:TIN000TSK001|"});
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,-1)")));
    release(point);
}

TEST_F(EditorWidgetTest, EscapeOnTheCanvasCancelsAConnectionOfTheApplicationView) {
    const Spot point = spot("CON", "INP001");
    const QString before = core.Regpropval(QStringLiteral(":TIN000TSK001"), QStringLiteral("ALL"));
    QTimer::singleShot(0, [&] {
        release(point);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // A task window leaves a gesture of the application view alone.
        QApplication::sendEvent(form->taskWindow(0), &escape);
        EXPECT_EQ(core.StatusConexion(), QStringLiteral(":INP001"));
        QApplication::sendEvent(form->canvasWidget(), &escape);
    });
    hover(point);
    press(point);
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(core.Conectando(), 0);
    EXPECT_EQ(controllers.of(QStringLiteral("CLSCON")), QStringList{"MenuAdmon|CLSCON|EDIT||"});
    EXPECT_TRUE(controllers.of(QStringLiteral("FINCON")).isEmpty());
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TIN000TSK001"), QStringLiteral("ALL")), before);
    EXPECT_EQ(shown().last(), QStringLiteral("Muestraestado(Esta conexión Fue Cancelada,1064960,0,0)"));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditorWidgetTest, AStatesFirstButtonThenAnotherStateMakesATransition) {
    const Spot button = spot("BTE", "EST001TSK000");
    QTimer::singleShot(0, [&] {
        release(button);
        const Spot target = spot("NME", "EST002TSK000");
        hover(target);
        press(target);
        release(target);
    });
    hover(button);
    press(button);
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(controllers.of(QStringLiteral("FINCON")), QStringList{"MsecAdmon|FINCON|0|EDIT|;EST002TSK000|"});
    // The new transition of the source state, its label between the two states.
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TRN001EST001TSK000"), QStringLiteral("ALL")),
              QStringLiteral(";EST002TSK000|8000|1980||(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __||||"));
    EXPECT_EQ(shown().last(), QStringLiteral("Muestraestado(Esta conexión fue Realizada Exitosamente,6295552,0,0)"));

    // Escape in the task window cancels the next one; a state of another task would have been refused.
    QTimer::singleShot(0, [&] {
        release(button);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->taskWindow(0), &escape);
    });
    hover(button);
    press(button);
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(controllers.of(QStringLiteral("CLSCON")), QStringList{"MsecAdmon|CLSCON|0|EDIT||"});
    EXPECT_EQ(shown().last(), QStringLiteral("Muestraestado(Esta conexión Fue Cancelada,1064960,0,0)"));
}

// The same gesture through the task-view controller of the program.
TEST_F(EditorWidgetTest, TheTaskViewControllerMakesTheTransition) {
    EditControllers programControllers;
    const Spot button = spot("BTE", "EST000TSK000");
    QTimer::singleShot(0, [&] {
        release(button);
        const Spot target = spot("ETD", "EST001TSK000");
        hover(target);
        press(target);
        release(target);
    });
    hover(button);
    press(button);
    release(button);
    EXPECT_EQ(core.StatusConexion(), QString());
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TRN001EST000TSK000"), QStringLiteral("0")),
              QStringLiteral(";EST001TSK000"));
    EXPECT_EQ(shown().last(), QStringLiteral("Muestraestado(Esta conexión fue Realizada Exitosamente,6295552,0,0)"));
}

}  // namespace
