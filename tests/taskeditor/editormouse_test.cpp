// The editor's event procedure on the fixture application, driven with event words: hover feedback, drags and
// their write-back, the clicks and context menus handed to the edit controllers, pending connections, simulated
// inputs and the rubber bands.
#include <stdexcept>

#include "taskeditor/editorfakes.h"
#include "taskeditor/editortest.h"

#include "editcontrol/modulegral_menus.h"
#include "editing/actiontext.h"
#include "ports/dialogport.h"
#include "ports/tracerport.h"
#include "taskeditor/editormouse.h"
#include "taskeditor/rubberbands.h"
#include "taskeditor/simdisplay.h"


using namespace editortest;
using txt::NumText;

namespace {

class MouseTest : public EditorTest {
protected:
    MouseTest() : mouse(view, host) {
        loadFixture();
        paint();
        Moduleedita::Fijamodo(QStringLiteral("EDIT"));
    }

    QPointF at(const char* kind, const char* reference) {
        const QPointF p = pointIn(view.zones(), QLatin1String(kind), QLatin1String(reference));
        EXPECT_GE(p.x(), 0) << kind << " " << reference;
        return p;
    }
    // The index of the task window a reference belongs to (0 for the application view).
    static int indexOf(const QString& reference) {
        const int n = ZoneMap::Numerotarea(reference);
        return reference.startsWith(QLatin1String("FBK")) || n >= 24 ? 0 : n;
    }
    void event(const char* word, int button, QPointF p, int index = 0) {
        mouse.Picturecontrol(QLatin1String(word), button, p.x(), p.y(), index);
    }
    void hover(QPointF p, int index = 0) { event("MOVE", 0, p, index); }
    // A hover to the point (filling the hit record), then a press and a release there.
    void click(QPointF p, int index, int button = 1) {
        hover(p, index);
        event("DOWN", button, p, index);
        event("MSUP", button, p, index);
    }
    QString mode() const { return Moduleedita::Leemodo(); }
    // What the controllers were handed, without the questions for a pending connection every left press asks.
    QStringList handed() const {
        QStringList out = controllers.calls;
        out.removeIf([](const QString& c) { return c.contains(QLatin1String("|STTCON|")); });
        return out;
    }
    QStringList tracked() const { return indicatorFake.calls.filter(QStringLiteral("Muestraseguimiento(")); }
    QString taskField(const char* task, int n) {
        return txt::Item(core.Regpropval(QLatin1String(task), QStringLiteral("ALL")), n, QStringLiteral("|"));
    }

    RecordingControllers controllers;
    PortGuard<EditControllerPort> controllersGuard{&controllers};
    FakeSimulators simulatorFake;
    PortGuard<SimulatorPort> simulatorGuard{&simulatorFake};
    FakeHost host;
    EditorMouse mouse;
};

// ---- Hover ----------------------------------------------------------------------------------------------------------

TEST_F(MouseTest, HoverGivesEachZoneKindItsPointerTipAndTrackingText) {
    controllers.answers[QStringLiteral("LBLPRS")] = QStringLiteral("Entrada digital");
    const QString unchanged = QStringLiteral("antes");
    const QString app = QStringLiteral("Editor de aplicaciones de control lógico");
    struct Case {
        const char* kind;
        const char* reference;
        int pointer;            // -1: unchanged
        const char* canvasTip;  // nullptr: unchanged
        const char* windowTip;  // nullptr: unchanged; "" where the canvas's tip shows through the window
        const char* tracking;   // nullptr: not written
    };
    const Case cases[] = {
        {"MVC", "TRN000EST000TSK001", 15, nullptr, "Doble click cambia curvatura", "Doble click cambia curvatura"},
        {"MVB", "FBK000", 15, "Mover  Tarea  de  PRINCIPAL", "", "Mover  Tarea  de  PRINCIPAL"},
        {"MVE", "EST000TSK001", 15, nullptr, "Mover  Espera", "Mover  Espera"},
        {"MVS", "TSK001", 15, nullptr, "Mover  AUXILIAR - Base = 10 Hz", "Mover  AUXILIAR - Base = 10 Hz"},
        {"SZS", "TSK001", 8, nullptr, nullptr, nullptr},
        {"ENT", "INP000", 3, "INP:  Marcha", "", "INP:  Marcha"},
        {"QIT", "ATR000", 3, "MEM:  Memoria", "", "MEM:  Memoria"},
        {"ENT", "AJS000", 3, "AJS= :  Tiempo", "", "AJS= :  Tiempo"},
        {"NMB", "FBK000", 3, "TAREA  de  PRINCIPAL", "", "TAREA  de  PRINCIPAL"},
        {"NME", "EST000TSK001", 3, nullptr, "ESTADO: Espera  de  la  Tarea  AUXILIAR",
         "ESTADO: Espera  de  la  Tarea  AUXILIAR"},
        {"NME", "EST700TSK000", 3, nullptr, "Encendido  de  la  Tarea  PRINCIPAL",
         "Encendido  de  la  Tarea  PRINCIPAL"},
        {"VOT", "TOT000TSK000", 0, "V.OUT:   Salida", "", "V.OUT:   Salida"},
        {"VOT", "TOT001TSK000", 3, "V.OUT:   Cuenta", "", "V.OUT:   Cuenta"},  // an intermediate variable
        {"VIN", "TIN000TSK000", -1, "V.INP:   Arranque", "", "V.INP:   Arranque"},
        {"CON", "INP000", 2, "Agregar conexión a Marcha", "", nullptr},
        {"BTB", "FBK000", 0, "BOTÓN: Agregar Entrada", "", "BOTÓN: Agregar Entrada"},
        {"BTE", "EST000TSK001", 0, nullptr, "BOTÓN: Agregar Transición", "BOTÓN: Agregar Transición"},
        {"CM1", "TSK001", 0, nullptr, "Ocultar la Tarea  AUXILIAR", "Ocultar la Tarea  AUXILIAR"},
        {"CM2", "TSK001", 0, nullptr, "Hacer visibles los Estados de la Tarea  AUXILIAR",
         "Hacer visibles los Estados de la Tarea  AUXILIAR"},
        {"LBL", "INP000", -1, "Entrada digital", "", "INP_0   (Entrada digital)   []"},
        {"MNB", "MNB000EST000TSK001", 3, "a.$Motor = $ON", "", "a.$Motor = $ON"},
        {"CPS", "TSK001", 0, "", "", "AUXILIAR - Base = 10 Hz"},
    };
    hover(at("NMB", "FBK001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.reference);
        // From the background (default pointer, no canvas tip) with tips that show what stays.
        hover(at("APP", "TSK"));
        EXPECT_EQ(tracked().last(), QStringLiteral("Muestraseguimiento(") + app + QStringLiteral("   [])"));
        const int index = indexOf(QLatin1String(c.reference));
        view.setCanvasTip(unchanged);
        view.setWindowTip(index, unchanged);
        indicatorFake.calls.clear();
        hover(at(c.kind, c.reference), index);
        EXPECT_EQ(mouse.canvasPointer(), c.pointer < 0 ? 0 : c.pointer);
        EXPECT_EQ(mouse.windowPointer(index), c.pointer < 0 ? 0 : c.pointer);
        EXPECT_EQ(view.canvasTip(), c.canvasTip ? QString::fromUtf8(c.canvasTip) : unchanged);
        EXPECT_EQ(view.windowTip(index), c.windowTip ? QString::fromUtf8(c.windowTip) : unchanged);
        if (c.tracking) EXPECT_EQ(tracked(), QStringList{"Muestraseguimiento(" + QString::fromUtf8(c.tracking) + ")"});
        else EXPECT_TRUE(tracked().isEmpty());
        EXPECT_EQ(mode(), QStringLiteral("MOVE"));
    }
    // The label's tip came from the controller, asked with the current mode.
    EXPECT_EQ(controllers.of(QStringLiteral("LBLPRS")), QStringList{"MenuAdmon|LBLPRS|MOVE|INP000|"});
}

TEST_F(MouseTest, HoverWithinAZoneChangesNothingButTheLockedTextAndTheCoordinates) {
    const QPointF p = at("NME", "EST000TSK001");
    hover(p, 1);
    const int count = mouse.hoverCount();
    view.setWindowTip(1, QStringLiteral("antes"));
    indicatorFake.calls.clear();
    hover(p + QPointF(20, 0), 1);
    EXPECT_EQ(view.windowTip(1), QStringLiteral("antes"));
    EXPECT_TRUE(indicatorFake.calls.isEmpty());
    EXPECT_EQ(mouse.hoverCount(), count);
    EXPECT_TRUE(host.message.isEmpty());  // the coordinates option is off

    // A locked transition says so on every move; the move that enters it ends with its own tracking text.
    view.zones().Agregazona(100, 8000, 400, 200,
                            QStringLiteral("Cerrada¦TRN000EST000TSK000¦BLOQ¦MVC¦TRN¦100¦8000¦400¦200"));
    hover(QPointF(200, 8100));
    EXPECT_EQ(tracked(), (QStringList{"Muestraseguimiento(BLOQUEADO: Cerrada)",
                                      "Muestraseguimiento(Doble click cambia curvatura)"}));
    indicatorFake.calls.clear();
    hover(QPointF(250, 8100));
    EXPECT_EQ(tracked(), QStringList{"Muestraseguimiento(BLOQUEADO: Cerrada)"});

    // With the coordinates option the status strip shows the point and the hit record.
    optionFake.values[QStringLiteral("Opcion_VerCoordenadas")] = QStringLiteral("1");
    mouse.setHoverCount(32767);
    hover(QPointF(210, 8110));
    EXPECT_EQ(host.position, QStringLiteral("210,8110"));
    EXPECT_EQ(host.message, QStringLiteral("[32767]  X=110  Y=110  I=82  R=TRN000EST000TSK000  T=MVC  C=TRN  "
                                           "L=BLOQ  P= 100 : 8000 : 400 : 200     D= 0 : 0 : 0 : 0  M=Cerrada"));
    // The hover count starts again rather than overflow, and the hover goes on working.
    const QPointF name = at("NMB", "FBK000");
    hover(name);
    EXPECT_EQ(mouse.hoverCount(), 0);
    EXPECT_EQ(view.canvasTip(), QStringLiteral("TAREA  de  PRINCIPAL"));
    hover(name + QPointF(10, 0));
    EXPECT_TRUE(host.message.startsWith(QStringLiteral("[0]  X=")));
}

TEST_F(MouseTest, TheSelectionMarkerRepaintsOnlyWhenItChanges) {
    const int paints = view.paintCount();
    hover(at("MNB", "MNB000EST001TSK000"));
    EXPECT_EQ(view.selection(), QStringLiteral("MNB000EST001TSK000"));
    EXPECT_EQ(view.paintCount(), paints + 1);
    // Another maneuver of the same state, then the state's box: the list stays expanded, no repaint.
    hover(at("MNB", "MNB002EST001TSK000"));
    hover(at("ETD", "EST001TSK000"));
    EXPECT_EQ(view.selection(), QStringLiteral("MNB000EST001TSK000"));
    EXPECT_EQ(view.paintCount(), paints + 1);
    // A maneuver of another state, a condition, then the background.
    hover(at("MNB", "MNB000EST000TSK001"), 1);
    EXPECT_EQ(view.selection(), QStringLiteral("MNB000EST000TSK001"));
    hover(at("CND", "TRN000EST000TSK001"), 1);
    EXPECT_EQ(view.selection(), QStringLiteral("TRN000EST000TSK001"));
    EXPECT_EQ(view.paintCount(), paints + 3);
    hover(at("APP", "TSK"));
    EXPECT_EQ(view.selection(), QString());
    EXPECT_EQ(view.paintCount(), paints + 4);
    hover(at("NMB", "FBK000"));
    EXPECT_EQ(view.paintCount(), paints + 4);
}

TEST_F(MouseTest, ASelectionRepaintDrawsOnlyTheWindowsOfTheMarkers) {
    // Task 1's window is drawn first, under the focus window: its zones lie before task 0's in the map.
    const int stacking0 = view.window(0).stacking();
    const int stacking1 = view.window(1).stacking();
    const auto wholePaint = [&] {
        const QString zones = view.zones().dump();
        const QString windows = view.zones().windowList();
        const QStringList ops0 = windowOps(0).ops;
        const QStringList ops1 = windowOps(1).ops;
        forgetOps();
        paint();
        EXPECT_EQ(view.zones().dump(), zones);
        EXPECT_EQ(view.zones().windowList(), windows);
        if (!ops0.isEmpty()) {
            EXPECT_EQ(windowOps(0).ops, ops0);
        }
        if (!ops1.isEmpty()) {
            EXPECT_EQ(windowOps(1).ops, ops1);
        }
        forgetOps();
    };
    forgetOps();
    hover(at("MNB", "MNB000EST000TSK001"), 1);
    EXPECT_TRUE(canvasOps().ops.isEmpty());
    EXPECT_TRUE(windowOps(0).ops.isEmpty());
    EXPECT_EQ(windowOps(1).ops.value(0), QStringLiteral("clear"));
    EXPECT_EQ(view.window(0).stacking(), stacking0);
    EXPECT_EQ(view.window(1).stacking(), stacking1);
    wholePaint();
    // From a maneuver of task 1 to one of task 0: both windows.
    hover(at("MNB", "MNB000EST000TSK001"), 1);
    forgetOps();
    hover(at("MNB", "MNB001EST001TSK000"));
    EXPECT_TRUE(canvasOps().ops.isEmpty());
    EXPECT_FALSE(windowOps(0).ops.isEmpty());
    EXPECT_FALSE(windowOps(1).ops.isEmpty());
    wholePaint();
    // After a change of the application the whole editor is painted.
    core.Regpropsave(QStringLiteral(":INP000"), QStringLiteral("Arranque"));
    hover(at("APP", "TSK"));
    EXPECT_FALSE(canvasOps().ops.isEmpty());
}

// A state near its window's right edge, its box moved in or narrowed at rest: the pointer on any character of a
// maneuver line widens the box, and the hit record names the same maneuver, character and token (the one the maneuver
// menus open) before and after, also for a right-click there. Fixed metrics: 100 twips a character, the text printed
// 60 into its line's zone.
TEST_F(MouseTest, APointerOnAManeuverLineNamesTheSameTokenWhenItsBoxWidens) {
    const struct {
        const char* place;  // of Estado_2 in window 0 (9000 wide)
        const char* actions;
    } rows[] = {
        {"8500|600", nullptr},  // a.$Motor = $ON, the box moved in (8500 + 2000 > 9000 - 30)
        {"8500|600", "FLG.BHV000.All;VAR.CTE000.0;FNC.ASG.=!Mensaje_2 (;CPL.CTE000.0;XTN.NOV000.No_Var"},
        {"6500|4300", "FLG.BHV000.All;VAR.OUT000.$Bomba_del_Molino;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var"},
    };
    const QString maneuver = QStringLiteral("MNB000EST001TSK000");
    struct Named {
        QString reference;
        int character = 0;
        int token = -1;
    };
    const auto named = [&](QPointF p) {
        const HitRecord& hit = view.hit();
        Named n{hit.kind == QLatin1String("MNB") ? hit.reference : QString()};
        n.character = view.clickedCharacter(EditorCanvas::ZoneText::Maneuver, hit.name, p.x() - hit.left,
                                            p.y() - hit.top, hit.width);
        const QString tokens = core.Regpropval(QLatin1Char(':') + hit.reference, QStringLiteral("1"));
        n.token = actiontext::callElement(tokens, n.character);
        if (n.token < 0)
            n.token = actiontext::elementIndex(actiontext::countSeparators(hit.name, n.character).separators,
                                               (tokens + QStringLiteral(";;;;;;;;")).split(QLatin1Char(';')));
        return n;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.place);
        QString record = core.Regpropval(QStringLiteral(";EST001TSK000"), QStringLiteral("ALL"));
        core.Regpropsave(QStringLiteral(";EST001TSK000"), QLatin1Char('|') + QLatin1String(r.place));
        if (r.actions) core.Regpropsave(QLatin1Char(':') + maneuver, QLatin1Char('|') + QLatin1String(r.actions));
        hover(at("APP", "TSK"));
        paint();
        const Surface& w = view.window(0);
        // The inline line and what of it is drawn.
        QRectF zone;
        QString text;
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            if (ZoneMap::keyItem(z.key, 1) == maneuver) {
                zone = QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
                text = ZoneMap::keyItem(z.key, 0).toString();
            }
        }
        ASSERT_FALSE(zone.isEmpty());
        int drawn = 0;
        for (const QString& op : windowOps(0).ops.filter(QStringLiteral(",%1 '").arg(n(zone.top() - w.top()))))
            if (op.startsWith(QStringLiteral("text %1,").arg(n(zone.left() + 60 - w.left()))))
                drawn = txt::Len(op.section(QLatin1Char('\''), 1, -2));
        ASSERT_GT(drawn, 2);
        EXPECT_TRUE(zone.right() <= w.left() + w.width() - 30) << zone.right();  // within the window
        for (int k = 1; k <= drawn; ++k) {
            SCOPED_TRACE(text.mid(k - 1, 1).toStdString() + " at " + std::to_string(k));
            hover(at("APP", "TSK"));
            ASSERT_EQ(view.selection(), QString());
            const QPointF p(zone.left() + 60 + 100 * k - 50, zone.top() + 100);
            hover(p);
            const Named before = named(p);
            ASSERT_EQ(view.selection(), QStringLiteral("MNB000EST001TSK000"));  // widened
            hover(p);
            const Named after = named(p);
            EXPECT_EQ(before.reference, maneuver);
            EXPECT_EQ(after.reference, before.reference);
            EXPECT_EQ(after.character, k);
            EXPECT_EQ(before.character, k);
            EXPECT_EQ(after.token, before.token);
            controllers.calls.clear();
            event("DOWN", 2, p);
            event("MSUP", 2, p);
            ASSERT_EQ(controllers.of(QStringLiteral("MNUMNB")).size(), 1);
            EXPECT_TRUE(
                controllers.of(QStringLiteral("MNUMNB")).first().endsWith(QLatin1Char('|') + QString::number(k)));
        }
        core.Regpropsave(QStringLiteral(";EST001TSK000"), record);
    }
}

// ---- Drags ----------------------------------------------------------------------------------------------------------

TEST_F(MouseTest, MovingAndSizingATaskWindow) {
    // The first press in a window that is not the focus focuses its task, which ends the drag before it starts.
    QPointF grip = at("MVS", "TSK001");
    hover(grip, 1);
    event("DOWN", 1, grip, 1);
    EXPECT_EQ(mode(), QStringLiteral("OCULTA"));
    event("MSUP", 1, grip, 1);
    EXPECT_TRUE(controllers.of(QStringLiteral("PRPSAVE")).isEmpty());
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK001"));

    indicatorFake.calls.clear();
    grip = at("MVS", "TSK001");
    hover(grip, 1);
    event("DOWN", 1, grip, 1);
    EXPECT_EQ(mode(), QStringLiteral("DRAG_BLOK_MVS"));
    event("MOVE", 1, grip + QPointF(-2000, 500), 1);
    const Surface& w = view.window(1);
    EXPECT_EQ(QRectF(w.left(), w.top(), w.width(), w.height()), QRectF(8500, 3500, 8000, 5000));
    event("MSUP", 1, grip + QPointF(-2000, 500), 1);
    EXPECT_EQ(controllers.of(QStringLiteral("PRPSAVE")),
              QStringList{"MenuAdmon|PRPSAVE|EDIT||||||||8500;3500;8000;5000|;TSK001"});
    EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,-1)")));

    // The title strip's corner stays on the canvas.
    struct Move {
        QPointF by;
        const char* written;
    };
    const Move moves[] = {
        {{-20000, -9000}, "0;0;8000;5000"},
        {{30000, 30000}, "18935;8495;8000;5000"},
    };
    for (const Move& m : moves) {
        controllers.calls.clear();
        paint();
        const QPointF p = at("MVS", "TSK001");
        hover(p, 1);
        event("DOWN", 1, p, 1);
        event("MOVE", 1, p + m.by, 1);
        event("MSUP", 1, p + m.by, 1);
        EXPECT_EQ(controllers.of(QStringLiteral("PRPSAVE")),
                  QStringList{"MenuAdmon|PRPSAVE|EDIT||||||||" + QString::fromUtf8(m.written) + "|;TSK001"});
    }

    // Sizing by the grip keeps the corner; past the corner the distances count; never below the least size.
    struct Size {
        QPointF to;
        const char* written;
    };
    const Size sizes[] = {
        {{16500, 6000}, "10500;3000;6000;3000"},
        {{7500, 1000}, "10500;3000;3000;2000"},
        {{10510, 3010}, "10500;3000;1500;1000"},
    };
    for (const Size& s : sizes) {
        core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("|||||||10500;3000;8000;5000"));
        paint();
        controllers.calls.clear();
        const QPointF p = at("SZS", "TSK001");
        hover(p, 1);
        event("DOWN", 1, p, 1);
        EXPECT_EQ(mode(), QStringLiteral("SIZE_BLOK_TSK"));
        event("MOVE", 1, s.to, 1);
        const QString shown = NumText(w.left()) + ";" + NumText(w.top()) + ";" + NumText(w.width()) + ";" +
                              NumText(w.height());
        EXPECT_EQ(shown, QString::fromUtf8(s.written));
        event("MSUP", 1, s.to, 1);
        EXPECT_EQ(controllers.of(QStringLiteral("PRPSAVE")),
                  QStringList{"MenuAdmon|PRPSAVE|EDIT||||||||" + QString::fromUtf8(s.written) + "|;TSK001"});
    }
}

TEST_F(MouseTest, MovingATaskBlockInAPannedView) {
    const auto drag = [&](QPointF by) {
        controllers.calls.clear();
        const QPointF p = at("MVB", "FBK000");
        hover(p);
        event("DOWN", 1, p);
        EXPECT_EQ(mode(), QStringLiteral("DRAG_BLOK_MVB"));
        EXPECT_TRUE(mouse.bands().single().visible);
        event("MOVE", 1, p + by);
        event("MSUP", 1, p + by);
        EXPECT_FALSE(mouse.bands().single().visible);
        EXPECT_EQ(mode(), QStringLiteral("EDIT"));
        return controllers.of(QStringLiteral("PRPSAVE"));
    };
    EXPECT_EQ(drag({1000, 500}), QStringList{"MenuAdmon|PRPSAVE|EDIT|||5960|2000|;TSK000"});

    // Drawn 1500 higher, stored where it was dropped.
    view.setVerticalOffset(-1500);
    paint();
    EXPECT_EQ(drag({0, 700}), QStringList{"MenuAdmon|PRPSAVE|EDIT|||4960|2200|;TSK000"});
    // A block that did not move is not written and the application is not marked.
    indicatorFake.calls.clear();
    EXPECT_TRUE(drag({0, 0}).isEmpty());
    EXPECT_FALSE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,-1)")));
}

TEST_F(MouseTest, MovingStatesAndTransitionHandlesInAPannedTaskView) {
    core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||||||||-1000;-500;"));
    paint();
    struct Case {
        const char* kind;
        const char* reference;
        const char* written;
        double extraWidth;
    };
    const Case cases[] = {
        {"MVC", "TRN000EST001TSK000", "MsecAdmon|PRPSAVE|0|EDIT||4170|2830|:TRN000EST001TSK000", 350},
        {"MVE", "EST000TSK000", "MsecAdmon|PRPSAVE|0|EDIT||4050|2550|;EST000TSK000", 100},
    };
    for (const Case& c : cases) {
        controllers.calls.clear();
        Moduleedita::Fijaestado(QStringLiteral("EST001TSK000"));
        const QPointF p = at(c.kind, c.reference);
        hover(p);
        const HitRecord hit = view.hit();
        event("DOWN", 1, p);
        const Outline& band = mouse.bands().single();
        EXPECT_EQ(band.surface, 0);
        EXPECT_EQ(band.width, hit.width + c.extraWidth);
        // Released with the band's corner at (3000, 2000) in the task window.
        const QPointF release(3000 + mouse.bands().grabX, 2000 + mouse.bands().grabY);
        event("MOVE", 1, release);
        EXPECT_EQ(QPointF(band.x, band.y), QPointF(3000, 2000));
        event("MSUP", 1, release);
        EXPECT_EQ(controllers.of(QStringLiteral("PRPSAVE")), QStringList{QString::fromUtf8(c.written)});
    }
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK000"));  // a state taken up becomes current
}

// The state the start origin enters dragged beyond its window's left edge: the band holds it where the origin's label
// and condition stay within the window, and it is stored and drawn there, the origin within the window.
TEST_F(MouseTest, TheStartOriginsStateDraggedLeftKeepsRoomForTheOrigin) {
    const QPointF p = at("MVE", "EST000TSK000");
    hover(p);
    event("DOWN", 1, p);
    const Outline& band = mouse.bands().single();
    const QPointF release(-3000 + mouse.bands().grabX, 2000 + mouse.bands().grabY);
    event("MOVE", 1, release);
    const double held = band.x + 50;
    EXPECT_GT(held, 1500);
    event("MSUP", 1, release);
    EXPECT_EQ(controllers.of(QStringLiteral("PRPSAVE")),
              QStringList{QStringLiteral("MsecAdmon|PRPSAVE|0|EDIT||") + txt::NumText(held) + QStringLiteral("|2050|") +
                          QStringLiteral(";EST000TSK000")});
    core.Regpropsave(QStringLiteral(";EST000TSK000"),
                     QStringLiteral("|") + txt::NumText(held) + QStringLiteral("|2050"));
    paint();
    const QPointF origin = at("CND", "ORG000TSK000");
    const Surface& w = view.window(0);
    EXPECT_GT(origin.x(), w.left());
}

// A press and a release at one place, a click, change nothing: no write, no mark, no undo point, whatever was
// pressed, also after moves that came back to where the press was.
TEST_F(MouseTest, AClickWithoutAMoveWritesNothing) {
    setOpen(QStringLiteral(";TSK000:;TSK001:"));
    const QPointF away(-700, 400);
    struct Case {
        const char* kind;
        const char* reference;
        const char* mode;
        QPointF detour;  // moved by this and back before the release
    };
    const Case cases[] = {
        {"SEC", "TSK001", "MOVE_BLOK_TSK", {}},  // the background of a task window
        {"SEC", "TSK001", "MOVE_BLOK_TSK", away},       {"MVE", "EST000TSK001", "DRAG_BLOK_MVE", {}},
        {"MVE", "EST000TSK001", "DRAG_BLOK_MVE", away}, {"MVC", "TRN000EST000TSK001", "DRAG_BLOK_MVC", {}},
        {"MVS", "TSK001", "DRAG_BLOK_MVS", {}},         {"MVS", "TSK001", "DRAG_BLOK_MVS", away},
        {"SZS", "TSK001", "SIZE_BLOK_TSK", {}},         {"SZS", "TSK001", "SIZE_BLOK_TSK", away},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.detour.isNull() ? "" : " and back"));
        paint();
        const QString before = core.coreText();
        const Surface& w = view.window(1);
        const QRectF geometry(w.left(), w.top(), w.width(), w.height());
        controllers.calls.clear();
        indicatorFake.calls.clear();
        const QPointF p = at(c.kind, c.reference);
        hover(p, 1);
        event("DOWN", 1, p, 1);
        ASSERT_EQ(mode(), QLatin1String(c.mode));
        if (!c.detour.isNull()) {
            event("MOVE", 1, p + c.detour, 1);
            event("MOVE", 1, p, 1);
        }
        event("MSUP", 1, p, 1);
        EXPECT_EQ(core.coreText(), before);
        EXPECT_TRUE(controllers.of(QStringLiteral("PRPSAVE")).isEmpty());
        EXPECT_TRUE(indicatorFake.calls.filter(QStringLiteral("Marcamodificado(SAVE")).isEmpty());
        EXPECT_EQ(QRectF(w.left(), w.top(), w.width(), w.height()), geometry);
        EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    }
}

TEST_F(MouseTest, PanningTheViews) {
    setOpen(QStringLiteral(";TSK000:;TSK001:"));
    paint();
    const auto pan = [&](double dy) {
        const QPointF p = at("APP", "TSK");
        hover(p);
        event("DOWN", 1, p);
        EXPECT_EQ(mode(), QStringLiteral("MOVE_BLOK_APP"));
        EXPECT_EQ(mouse.canvasPointer(), 15);
        EXPECT_EQ(mouse.bands().groupInUse(), 2);  // the two task blocks
        const double left = mouse.bands().group().at(0).x;
        event("MOVE", 1, p + QPointF(700, dy));
        EXPECT_EQ(mouse.bands().group().at(0).x, left);  // vertically only
        event("MSUP", 1, p + QPointF(700, dy));
        EXPECT_EQ(mouse.canvasPointer(), 0);
        EXPECT_FALSE(mouse.bands().group().at(0).visible);
        return view.verticalOffset();
    };
    // Eighty inputs: the view's layout reaches below the canvas. The view moves by the distance dragged, never showing
    // space above its top nor below its end.
    setText(withInputs(text(), 2, 80));
    paint();
    const double end = view.endOffset();
    ASSERT_LT(end, -2000);
    const int paints = view.paintCount();
    EXPECT_EQ(pan(510), 0);
    EXPECT_EQ(pan(-2010), -2010);
    EXPECT_EQ(pan(510), -1500);
    EXPECT_EQ(pan(-99990), end);
    EXPECT_EQ(view.paintCount(), paints + 4);
    EXPECT_EQ(
        indicatorFake.calls.filter(QStringLiteral("Muestraestado(")).last(),
        QStringLiteral("Muestraestado(Pulse Doble-Click Sobre el Fondo de la Pantalla para Reubicar,1064960,0,0)"));
    // A double click on the background puts the view back.
    hover(at("APP", "TSK"));
    event("DBCK", 0, QPointF(0, 0));
    EXPECT_EQ(view.verticalOffset(), 0);

    // A task view's pan moves its states' outlines and writes its offset.
    const QPointF p = at("SEC", "TSK001");
    hover(p, 1);
    event("DOWN", 1, p, 1);
    EXPECT_EQ(mode(), QStringLiteral("MOVE_BLOK_TSK"));
    EXPECT_EQ(mouse.bands().groupInUse(), 1);  // its one ordinary state
    const Outline start = mouse.bands().group().at(0);
    event("MOVE", 1, p + QPointF(-300, 200), 1);
    EXPECT_EQ(mouse.bands().group().at(0).x, start.x - 300);
    EXPECT_EQ(mouse.bands().group().at(0).y, start.y + 200);
    event("MSUP", 1, p + QPointF(-300, 200), 1);
    EXPECT_EQ(taskField(";TSK001", 13), QStringLiteral("-300;200;"));
}

TEST_F(MouseTest, AReleaseWithoutADragWritesNothing) {
    for (const char* m : {"EDIT", "MOVE"}) {
        Moduleedita::Fijamodo(QLatin1String(m));
        mouse.bands().CtrlShape(QStringLiteral("SHOW_FBK"), 100, 100, 0, QString(), 100, 100);
        const QString before = core.coreText();
        event("MSUP", 1, QPointF(5000, 5000));
        EXPECT_EQ(core.coreText(), before);
        EXPECT_TRUE(controllers.calls.isEmpty());
        EXPECT_FALSE(mouse.bands().single().visible);
        EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    }
    // A move with another button, and an unknown word, change nothing.
    const int paints = view.paintCount();
    event("MOVE", 2, QPointF(100, 100));
    event("OTRO", 1, QPointF(100, 100));
    EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    EXPECT_EQ(view.paintCount(), paints);
    // "LOAD" repaints once, through "INIC".
    event("LOAD", 1, QPointF(0, 0));
    EXPECT_EQ(view.paintCount(), paints + 1);
    EXPECT_EQ(host.calls.filter(QStringLiteral("initWindow")).size(), 1);
}

// A failure inside an event is logged; the rest of that event, its repaint included, is skipped, and the next
// hover goes on as usual.
TEST_F(MouseTest, AFailureEndsTheEventAndIsLogged) {
    struct Failing : FakeSimulators {
        QString Leemodosimula() override { throw std::runtime_error("simulador"); }
    } failing;
    const QPointF p = at("MVB", "FBK000");
    hover(p);
    event("DOWN", 1, p);
    {
        PortGuard<SimulatorPort> guard(&failing);
        const int paints = view.paintCount();
        event("MSUP", 1, p + QPointF(500, 0));
        EXPECT_EQ(view.paintCount(), paints);
    }
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formedit: Sub:Picturecontrol - 5")));
    EXPECT_TRUE(controllers.of(QStringLiteral("PRPSAVE")).isEmpty());
    EXPECT_EQ(mode(), QStringLiteral("DRAG_BLOK_MVB"));
    hover(at("NMB", "FBK000"));
    EXPECT_EQ(mode(), QStringLiteral("MOVE"));
    EXPECT_EQ(view.canvasTip(), QStringLiteral("TAREA  de  PRINCIPAL"));
}

// ---- Clicks -----------------------------------------------------------------------------------------------------------

TEST_F(MouseTest, LeftClicksHandTheirElementToTheControllers) {
    host.summaryAnswer = QStringLiteral("OK");
    struct Case {
        const char* kind;
        const char* reference;
        int button;  // of a button strip
        QStringList calls;
        const char* state;  // the current state afterwards; nullptr unchanged
    };
    const Case cases[] = {
        {"CON",
         "INP000",
         -1,
         {"MenuAdmon|BEGCON|MENU|:INP000|Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape"},
         nullptr},
        {"ENT", "INP000", -1, {"MenuAdmon|MNUCORE|MENU|R::INP000|N:Marcha|F:SLAV|O:Editar el Nombre|C:|@"}, nullptr},
        {"QIT", "OUT000", -1, {"MenuAdmon|MNUCORE|MENU|R::OUT000|N:Motor|F:SLAV|O:Editar el Nombre|C:|@"}, nullptr},
        {"VOT",
         "TOT001TSK000",
         -1,
         {"MenuAdmon|MNUCORE|MENU|R::TOT001TSK000|N:Cuenta|F:SLAV|O:Editar el Nombre|C:|@"},
         nullptr},
        {"VOT", "TOT000TSK000", -1, {}, nullptr},
        {"NME",
         "EST000TSK001",
         -1,
         {"MsecAdmon|MNUCORE|1|MENU|R:;EST000TSK001|N:Espera|F:NAME_TITLE|O:Renombrar el Estado|C:|@"},
         "EST000TSK001"},
        {"NMB",
         "FBK001",
         -1,
         {"MenuAdmon|MNUCORE|MENU|R:;TSK001|N:AUXILIAR|F:NAME_UCASE|O:Editar el Nombre|C:|@"},
         nullptr},
        {"BTB", "FBK001", 3, {"MenuAdmon|BTBFNC|MENU|BTB3|R:;TSK001|N:AUXILIAR|A:TSK001|I:001"}, nullptr},
        {"BTE",
         "EST001TSK000",
         0,
         {"MsecAdmon|BTEFNC|0|MENU|BTE0|R:;EST001TSK000|N:Estado_2|A:EST001TSK000|I:5"},
         "EST001TSK000"},
        {"ETD", "EST002TSK000", -1, {}, "EST002TSK000"},
        {"CM2", "TSK000", -1, {"MenuAdmon|SECCET|EDIT|NOLK|TSK000"}, nullptr},
        {"CND",
         "ORG000TSK000",
         -1,
         {"MsecAdmon|MNUCORE|0|MENU|R::ORG000TSK000|N:If (Tiempo >= 0.2) \r\n__|O:Tiempo Estado ...|C:|@"},
         nullptr},
        {"SEC", "TSK000", -1, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.reference);
        paint();
        Moduleedita::Fijaestado(QStringLiteral("EST000TSK000"));
        controllers.calls.clear();
        QPointF p = at(c.kind, c.reference);
        const int index = indexOf(QLatin1String(c.reference));
        if (c.button >= 0) {
            hover(p, index);
            p.setX(view.hit().left + 260 * c.button + 10);
        }
        click(p, index);
        QStringList expected;
        for (QString call : c.calls)
            expected << call.replace(QStringLiteral("@"), NumText(p.x()) + "|" + NumText(p.y()));
        EXPECT_EQ(handed(), expected);
        if (c.state) {
            EXPECT_EQ(Moduleedita::Leeestado(), QString::fromUtf8(c.state));
        }
    }
}

TEST_F(MouseTest, ClicksOnConditionsManeuversBlocksAndTheHideButton) {
    // A condition and a maneuver hand over the clicked character; the condition's tokens and the zone go along.
    QPointF p = at("CND", "TRN000EST000TSK000");
    click(p, 0);
    const HitRecord cnd = view.hit();
    const int k = view.clickedCharacter(EditorCanvas::ZoneText::Condition, cnd.name, p.x() - cnd.left, p.y() - cnd.top,
                                        cnd.width);
    EXPECT_EQ(handed(),
              QStringList{QStringLiteral("MsecAdmon|MNUCND|0|MENU|R::TRN000EST000TSK000|N:%1|P:(;OPR.TIN000.Arranque;"
                                         "CND.LOG.?;ARG.ONN000.ON;); __|X:%2|Y:%3|W:%4|%5")
                              .arg(cnd.name, NumText(cnd.left), NumText(cnd.top), NumText(cnd.width))
                              .arg(k)});
    // The right edge of a character names that character, not the one after it (fixed metrics: 100 twips a character
    // and 200 a line, the text printed 40 twips into the zone): the blank after "Arranque" would open the comparison's
    // menu instead of the operand's, the ")" after "ON" the head's instead of the argument's. On the second line (the
    // hovered label shows every line) the line break before it counts two.
    const struct {
        int line;
        int column;   // of the character on its line
        int clicked;  // in the whole text "If (Arranque ? ON) \r\n__"
    } edges[] = {{0, 12, 12}, {0, 17, 17}, {1, 2, 23}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.clicked);
        controllers.calls.clear();
        click(QPointF(cnd.left + 40 + 100 * e.column - 10, cnd.top + 200 * e.line + 100), 0);
        ASSERT_EQ(view.hit().name, cnd.name);
        ASSERT_EQ(handed().size(), 1);
        EXPECT_TRUE(handed().first().endsWith(QLatin1Char('|') + QString::number(e.clicked)))
            << handed().first().toStdString();
    }
    controllers.calls.clear();
    const int paints = view.paintCount();
    p = at("MNB", "MNB001EST000TSK000");
    click(p, 0);
    const HitRecord mnb = view.hit();
    EXPECT_EQ(handed(),
              QStringList{QStringLiteral("MsecAdmon|MNUMNB|0|MENU|R::MNB001EST000TSK000|N:a.$Motor = $ON|P:FLG.BHV000."
                                         "All;VAR.OUT000.$Motor;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var|X:%1|Y:%2|"
                                         "W:%3|%4")
                              .arg(NumText(mnb.left), NumText(mnb.top), NumText(mnb.width))
                              .arg(view.clickedCharacter(EditorCanvas::ZoneText::Maneuver, mnb.name, p.x() - mnb.left,
                                                         p.y() - mnb.top, mnb.width))});
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK000"));
    EXPECT_GT(view.paintCount(), paints);
    // The right edge of the "r" of "$Motor" (fixed metrics: 100 twips a character, the text printed 60 twips into
    // the zone, which the selection has widened) names the "r", not the blank after it, which would open the
    // operator's menu.
    controllers.calls.clear();
    hover(p, 0);
    const double left = view.hit().left;
    click(QPointF(left + 60 + 100 * 8 - 10, p.y()), 0);
    ASSERT_EQ(handed().size(), 1);
    EXPECT_TRUE(handed().first().endsWith(QLatin1String("|8"))) << handed().first().toStdString();

    // A block with a summary shows it below its name strip, and the same press does not hide it.
    host.calls.clear();
    host.summaryAnswer = QStringLiteral("OK");
    click(at("BLK", "FBK001"), 0);
    EXPECT_EQ(host.calls, QStringList{"Presentaresumen|SHOW|TSK001|10920|740|2000"});
    EXPECT_EQ(view.summaryKind(), QStringLiteral("RSB"));
    host.calls.clear();
    click(at("APP", "TSK"), 0);  // the next press anywhere else hides it
    EXPECT_EQ(host.calls.filter(QStringLiteral("HIDE")).size(), 1);

    // The hide button closes the window.
    click(at("CM1", "TSK001"), 1);
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK000:"));

    // While a simulation runs an input item opens no rename.
    controllers.calls.clear();
    simulatorFake.mode = QStringLiteral("RUNNING");
    hover(at("ENT", "INP001"));
    event("DOWN", 1, at("ENT", "INP001"));
    EXPECT_TRUE(controllers.of(QStringLiteral("MNUCORE")).isEmpty());
}

// Every press that the controllers do not hold clears the highlights and hides the gateway window first.
TEST_F(MouseTest, ThePressPreamble) {
    struct Remote : TracerPort {
        int hidden = 0;
        void Inicgraficador(QString&) override {}
        void AdminPltmenu(const QString&, int) override {}
        void Controlremoto(const QString&, const QString&) override {}
        void hideRemoto() override { ++hidden; }
    } remote;
    PortGuard<TracerPort> guard(&remote);
    const QPointF p = at("APP", "TSK");
    for (const char* held : {"MENU", "EDIT"}) {
        SCOPED_TRACE(held);
        view.Controledit(QStringLiteral("HIGLIG"), QStringLiteral(":TIN000TSK000"));
        view.Controledit(QStringLiteral("HIGCON"), QStringLiteral(":CNX000TSK000"));
        hover(p);
        Moduleedita::Fijamodo(QLatin1String(held));
        event("DOWN", 2, p);
        const bool menu = QLatin1String(held) == QLatin1String("MENU");
        EXPECT_EQ(view.highlightedPin().isEmpty(), !menu);
        EXPECT_EQ(view.highlightedConnection().isEmpty(), !menu);
        EXPECT_EQ(remote.hidden, menu ? 0 : 1);
        EXPECT_EQ(controllers.of(QStringLiteral("MNUAPP")).size(), menu ? 0 : 1);
    }
}

TEST_F(MouseTest, APressInAnotherTaskWindowFocusesItsTask) {
    click(at("ETD", "EST000TSK001"), 1);
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK001"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK001"));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,-1)")));
    // The press ended with "ACTUAL" "OCULTA"; the release then set "EDIT".
    EXPECT_EQ(mode(), QStringLiteral("EDIT"));

    // A press while the controllers hold a menu only refocuses.
    hover(at("BTB", "FBK000"));
    Moduleedita::Fijamodo(QStringLiteral("MENU"));
    host.calls.clear();
    controllers.calls.clear();
    event("DOWN", 1, at("BTB", "FBK000"));
    event("DOWN", 2, at("BTB", "FBK000"));
    EXPECT_TRUE(controllers.calls.isEmpty());
    EXPECT_EQ(host.calls, (QStringList{"Presentaresumen|HIDE||0|0|0", "Presentaresumen|HIDE||0|0|0"}));
    EXPECT_EQ(mode(), QStringLiteral("MENU"));
}

TEST_F(MouseTest, ContextMenusGoToTheControllersAfterThePause) {
    struct Case {
        const char* kind;
        const char* reference;
        const char* call;  // "@" the press position
    };
    const Case cases[] = {
        {"APP", "TSK", "MenuAdmon|MNUAPP|MENU|R:TSK|N:Editor de aplicaciones de control lógico|A:APP|X[@]||"},
        {"ENT", "INP000", "MenuAdmon|MNUIFZ|MENU|R::INP000|N:Marcha|H:INP000|T:INP000|@"},
        {"QIT", "OUT000", "MenuAdmon|MNUIFZ|MENU|R::OUT000|N:Motor|H:TOT000TSK000|T:TOT000TSK000|@"},
        {"QIT", "ATR000", "MenuAdmon|MNUIFZ|MENU|R::ATR000|N:Memoria|H:NOLK|T:NOLK|@"},
        {"LBL", "OUT000", "MenuAdmon|MNULBL|MENU|R::OUT000|N:OUT_0|@"},
        {"BLK", "FBK001", "MenuAdmon|MNUBLK|MENU|R:;TSK001|N:AUXILIAR|@"},
        {"BTB", "FBK001", "MenuAdmon|MNUBLK|MENU|R:;TSK001|N:AUXILIAR|@"},
        {"NMB", "FBK001", "MenuAdmon|MNUBLK|MENU|R:;TSK001|N:AUXILIAR|F:NAME_UCAS|@"},
        {"MVB", "FBK000", "MenuAdmon|MNUBLK|MENU|R:;TSK000|N:PRINCIPAL|F:NAME_UCAS|@"},
        {"VIN", "TIN000TSK000", "MenuAdmon|MNULIN|MENU|R::TIN000TSK000|N:Arranque|H:INP000|T:INP000|@|INP000"},
        {"VOT", "TOT000TSK000",
         "MenuAdmon|MNULIN|MENU|R::TOT000TSK000|N:Salida|H:TOT000TSK000|T:TOT000TSK000|@|OUT000"},
        {"CPS", "TSK000", "MsecAdmon|MNUSEC|0|MENU|R:ESTTSK000|N:PRINCIPAL|A:TSK000|G:;TSK000|[%1|%2]||"},
        {"NME", "EST700TSK000",
         "MsecAdmon|MNUEST|0|MENU|R:;EST700TSK000|N:Encendido|A:EST700TSK000|I:704|F:NAME_TITL|"},
        {"MVC", "TRN000EST000TSK000",
         "MsecAdmon|MNUTRN|0|MENU|R::TRN000EST000TSK000|N:If (Arranque ? ON) \r\n__|P:(;OPR.TIN000.Arranque;CND.LOG."
         "?;ARG.ONN000.ON;); __|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.reference);
        paint();
        Moduleedita::Fijaestado(QStringLiteral("EST001TSK000"));
        const QPointF p = at(c.kind, c.reference);
        hover(p);
        controllers.calls.clear();
        host.calls.clear();
        event("DOWN", 2, p);
        const HitRecord& hit = view.hit();
        const QString expected =
            QString::fromUtf8(c.call)
                .replace(QStringLiteral("X[@]"), "X[" + txt::Str(p.x()) + "|" + txt::Str(p.y()) + "]")
                .replace(QStringLiteral("@"), NumText(p.x()) + "|" + NumText(p.y()))
                .replace(QStringLiteral("%1"), txt::Str(p.x() - hit.left))
                .replace(QStringLiteral("%2"), txt::Str(p.y() - hit.top));
        EXPECT_EQ(controllers.calls, QStringList{expected});
        // The commands read the press point back from the bracketed item: x whole, y with its blank.
        const QString context = controllers.calls.value(0);
        if (context.contains(QLatin1String("|X["))) {
            EXPECT_EQ(Modulegral::Leecontexto(context, QStringLiteral("X[")), NumText(p.x()) + "|" + txt::Str(p.y()));
        }
        if (context.contains(QLatin1String("|["))) {
            EXPECT_EQ(Modulegral::Leecontexto(context, QStringLiteral("[")),
                      NumText(p.x() - hit.left) + "|" + txt::Str(p.y() - hit.top));
        }
        EXPECT_EQ(host.calls.value(0), QStringLiteral("pause(100)"));
        // A special block never becomes the current state.
        EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST001TSK000"));
        event("MSUP", 2, p);
    }
    // A maneuver and a state: the state becomes current.
    controllers.calls.clear();
    hover(at("MVE", "EST002TSK000"));
    event("DOWN", 2, at("MVE", "EST002TSK000"));
    EXPECT_EQ(controllers.of(QStringLiteral("MNUEST")).size(), 1);
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST002TSK000"));
    const int paints = view.paintCount();
    hover(at("MNB", "MNB000EST001TSK000"));
    const int afterHover = view.paintCount();
    event("DOWN", 2, at("MNB", "MNB000EST001TSK000"));
    EXPECT_EQ(controllers.of(QStringLiteral("MNUMNB")).size(), 1);
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST001TSK000"));
    EXPECT_EQ(view.paintCount(), afterHover);  // without the left click's repaint
    EXPECT_GE(afterHover, paints);
}

TEST_F(MouseTest, DoubleClicks) {
    struct Case {
        const char* kind;
        const char* reference;
        const char* call;  // nullptr: none
    };
    const Case cases[] = {
        {"MVC", "TRN000EST002TSK000",
         "MsecAdmon|MNUCRV|0|MENU|R::TRN000EST002TSK000|N:If (Tiempo >= 0.2) \r\n__|L:ANTR|"},
        {"BLK", "FBK001", "MenuAdmon|BTBFNC|EDIT|BTB5|R:;TSK001|N:AUXILIAR|A:TSK001|I:001"},
        {"SEC", "TSK001", "MenuAdmon|SECCET|EDIT|NOLK|TSK001"},
        {"ETD", "EST000TSK000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        controllers.calls.clear();
        const QPointF p = at(c.kind, c.reference);
        hover(p, indexOf(QLatin1String(c.reference)));
        Moduleedita::Fijamodo(QStringLiteral("MENU"));
        event("DBCK", 1, QPointF(0, 0));
        EXPECT_EQ(controllers.calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList());
        EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    }
}

// ---- Connections and simulated inputs ------------------------------------------------------------------------------

TEST_F(MouseTest, APressFinishesAPendingConnection) {
    // An application-view gesture: a pin, then a task block that answers a new input pin, then one that does not.
    controllers.answers[QStringLiteral("STTCON")] = QStringLiteral("CONIFZ");
    click(at("VIN", "TIN000TSK000"), 0);
    controllers.answers[QStringLiteral("BTBFNC")] = QStringLiteral(":TIN001TSK001");
    click(at("BLK", "FBK001"), 0);
    controllers.answers[QStringLiteral("BTBFNC")] = QString();
    click(at("BTB", "FBK000"), 0);
    EXPECT_EQ(controllers.calls,
              (QStringList{"MenuAdmon|STTCON|MOVE||", "MenuAdmon|FINCON|EDIT|:TIN000TSK000|", "MenuAdmon|STTCON|MOVE||",
                           "MenuAdmon|BTBFNC|MENU|BTB0|R:;TSK001|N:AUXILIAR|A:TSK001|I:001",
                           "MenuAdmon|FINCON|EDIT|:TIN001TSK001|", "MenuAdmon|STTCON|MOVE||",
                           "MenuAdmon|BTBFNC|MENU|BTB0|R:;TSK000|N:PRINCIPAL|A:TSK000|I:000",
                           "MenuAdmon|FINCON|EDIT|:FBK000|"}));
    EXPECT_EQ(view.hit().kind, QStringLiteral("BTB0"));
}

TEST_F(MouseTest, TaskViewGesturesFinishOnTheTaskController) {
    // The application-view controller answers no pending gesture; the task-view one does.
    struct Split : RecordingControllers {
        QString MenuAdmon(const QString& e, const QString& m, const QString& c, const QString& msg) override {
            RecordingControllers::MenuAdmon(e, m, c, msg);
            return QString();
        }
    } split;
    split.answers[QStringLiteral("STTCON")] = QStringLiteral("CONEST");
    PortGuard<EditControllerPort> guard(&split);
    click(at("NME", "EST002TSK000"), 0);
    click(at("SEC", "TSK000"), 0);
    EXPECT_EQ(split.calls.filter(QStringLiteral("FINCON")),
              (QStringList{"MsecAdmon|FINCON|0|EDIT|;EST002TSK000|", "MsecAdmon|FINCON|0|EDIT|;TSK000|"}));
    EXPECT_TRUE(split.of(QStringLiteral("MNUCORE")).isEmpty());  // the press named the target, nothing else
}

TEST_F(MouseTest, EscapeCancelsOnlyThePendingGestureOfItsView) {
    struct Wait : Classcore::ConnectionWait {
        std::function<void()> during;
        void run() override { during(); }
        void end() override {}
    } wait;
    core.setConnectionWait(&wait);
    const auto pending = [&](const char* status, const std::function<void()>& during) {
        controllers.calls.clear();
        wait.during = during;
        core.setConnectionStatus(QLatin1String(status));
        core.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
        return controllers.of(QStringLiteral("CLSCON"));
    };
    EXPECT_EQ(pending("CONIFZ", [&] { mouse.keyDown(27, 1); }), QStringList());
    EXPECT_EQ(pending("CONIFZ", [&] { mouse.keyDown(27, -1); }), QStringList{"MenuAdmon|CLSCON|EDIT||"});
    EXPECT_EQ(pending("CONEST", [&] { mouse.keyDown(27, -1); }), QStringList());
    EXPECT_EQ(pending("CONEST", [&] { mouse.keyDown(27, 3); }), QStringList{"MsecAdmon|CLSCON|3|EDIT||"});
    EXPECT_EQ(pending("CONEST", [&] { mouse.keyDown(13, 3); }), QStringList());
    // No gesture pending: nothing.
    core.setConnectionStatus(QStringLiteral("CONIFZ"));
    mouse.keyDown(27, -1);
    EXPECT_TRUE(controllers.calls.isEmpty());
}

TEST_F(MouseTest, ClicksOnSimulatedInputs) {
    struct Case {
        const char* mode;
        const char* kind;
        const char* reference;
        QStringList simulator;
        bool ended;  // the simulation was ended ("OCULTA") and the view repainted
    };
    // "LED": on the round indicator beside the item's label, within its circle.
    const Case cases[] = {
        {"RUNNING", "LBL", "INP001", {"CHG_SIP|INP001|"}, false},
        {"RUNNING", "LED", "INP001", {"CHG_SIP|INP001|"}, false},
        {"RUNNING", "ENT", "INP001", {}, true},
        {"RUNNING", "APP", "TSK", {}, true},
        {"RUNNING", "LED", "OUT000", {}, true},
        {"DEBUGGING", "LBL", "INP000", {"CHG_SIP|INP000|"}, false},
        {"DEBUGGING", "LED", "INP000", {"CHG_SIP|INP000|"}, false},
        {"DEBUGGING", "ENT", "INP000", {"GET_SIP|INP000|", "CHG_SIP|INP000|7"}, false},
        {"DEBUGGING", "QIT", "OUT000", {}, true},
    };
    const auto indicator = [](const char* reference) {
        const QString entry = Modulegral::Textoentre(Moduleedita::ledTable(),
                                                     QLatin1Char(':') + QLatin1String(reference) + QLatin1Char('='),
                                                     QStringLiteral("$"));
        EXPECT_FALSE(entry.isEmpty()) << reference;
        return QPointF(txt::Val(entry.section(QLatin1Char(','), 0, 0)) + 50,
                       txt::Val(entry.section(QLatin1Char(','), 1, 1)) - 50);
    };
    simulatorFake.inputs[QStringLiteral("INP000")] = QStringLiteral("3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.kind);
        simulatorFake.mode = QLatin1String(c.mode);
        simulatorFake.calls.clear();
        controllers.calls.clear();
        dialogFake.answers = QStringList{"7"};
        const int paints = view.paintCount();
        const QPointF p = QLatin1String(c.kind) == QLatin1String("LED") ? indicator(c.reference)
                                                                        : at(c.kind, c.reference);
        hover(p);
        event("DOWN", 1, p);
        event("MSUP", 1, p);
        EXPECT_EQ(simulatorFake.calls, c.simulator);
        EXPECT_EQ(controllers.of(QStringLiteral("OCULTA")).size(), c.ended ? 1 : 0);
        EXPECT_EQ(view.paintCount() > paints, c.ended);
        EXPECT_EQ(mode(), QStringLiteral("EDIT"));
    }
    EXPECT_TRUE(dialogFake.calls.filter(QStringLiteral("Digite el Valor de Entrada")).size() == 1);
    // A cancelled value dialog leaves the input as it was.
    dialogFake.answers.clear();
    simulatorFake.calls.clear();
    const QPointF p = at("ENT", "INP000");
    hover(p);
    event("DOWN", 1, p);
    event("MSUP", 1, p);
    EXPECT_EQ(simulatorFake.calls, QStringList{"GET_SIP|INP000|"});
}

// ---- Rubber bands ---------------------------------------------------------------------------------------------------

TEST_F(MouseTest, RubberBands) {
    RubberBands& bands = mouse.bands();
    // A single outline: "MOVE_MOV" before any "SHOW_" word moves it hidden; a transition's is 250 wider.
    bands.CtrlShape(QStringLiteral("MOVE_MOV"), 500, 600, 0, QString(), 100, 100);
    EXPECT_FALSE(bands.single().visible);
    EXPECT_EQ(QPointF(bands.single().x, bands.single().y), QPointF(400, 500));
    bands.CtrlShape(QStringLiteral("SHOW_ETD"), 12000, 4000, 1, QString(), 2000, 1000);
    const Outline state = bands.single();
    EXPECT_EQ(state.surface, 1);
    EXPECT_EQ(QRectF(state.x, state.y, state.width, state.height), QRectF(1450, 950, 2100, 1100));
    bands.CtrlShape(QStringLiteral("SHOW_TRN"), 12000, 4000, 1, QString(), 2000, 1000);
    EXPECT_EQ(bands.single().width, state.width + 250);
    bands.CtrlShape(QStringLiteral("DRAG_MOV"), 12100, 4100, 0, QString(), 0, 0);
    EXPECT_EQ(QPointF(bands.grabX, bands.grabY), QPointF(12100 - 1450, 4100 - 950));
    bands.CtrlShape(QStringLiteral("HIDE_MOV"), 0, 0, 0, QString(), 0, 0);
    EXPECT_FALSE(bands.single().visible);

    // A task with no drawn state shows no group outline, and a following move does nothing.
    bands.CtrlShape(QStringLiteral("SHOW_SHF"), 100, 100, 5, QStringLiteral("TSK005"), 0, 0);
    EXPECT_EQ(bands.groupInUse(), 0);
    bands.CtrlShape(QStringLiteral("MOVE_SHF"), 900, 900, 0, QString(), 0, 0);
    EXPECT_TRUE(bands.group().empty());
    // The task blocks: moved vertically only; a second "SHOW_APP" reuses the outlines.
    bands.CtrlShape(QStringLiteral("SHOW_APP"), 0, 1000, 0, QString(), 0, 0);
    ASSERT_EQ(bands.groupInUse(), 2);
    EXPECT_EQ(QRectF(bands.group()[0].x, bands.group()[0].y, bands.group()[0].width, bands.group()[0].height),
              QRectF(4910, 1450, 2100, 1200));
    bands.CtrlShape(QStringLiteral("MOVE_APP"), 7777, 1300, 0, QString(), 0, 0);
    EXPECT_EQ(QPointF(bands.group()[0].x, bands.group()[0].y), QPointF(4910, 1750));
    bands.CtrlShape(QStringLiteral("SHOW_APP"), 0, 1000, 0, QString(), 0, 0);
    EXPECT_EQ(bands.group().size(), 2u);
    bands.CtrlShape(QStringLiteral("HIDE_SHF"), 0, 0, 0, QString(), 0, 0);
    EXPECT_FALSE(bands.group()[1].visible);
    // A window index beyond the task windows is logged and places nothing.
    bands.CtrlShape(QStringLiteral("SHOW_ETD"), 1, 1, 24, QString(), 1, 1);
    EXPECT_FALSE(bands.single().visible);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formedit: Sub:CtrlShape - 9")));
}

}  // namespace

namespace {

// A paint never waits, and nothing it calls may start another: such a paint is refused and logged.
TEST_F(MouseTest, APaintIsNeverReentered) {
    struct Reentering : FakeSummary {
        EditorCanvas* view = nullptr;
        QString Resumendibujo(const QString& key) override {
            if (view) view->Controledit(QStringLiteral("PAINT"), QString());
            return FakeSummary::Resumendibujo(key);
        }
    } summary;
    summary.view = &view;
    PortGuard<DrawingSummaryPort> guard(&summary);
    const int paints = view.paintCount();
    paint();
    EXPECT_EQ(view.paintCount(), paints + 1);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formedit: Func:Controledit - 5")));
    EXPECT_GT(view.zones().count(), 50);  // the outer paint went on to the end
}

}  // namespace
