// The whole-editor paint of a fixture application (two open tasks, the focus on task 0) on recording surfaces
// with fixed metrics: the zone map it leaves, the task windows, the simulation and highlight marks, the
// transitions, and the tasks that cannot be drawn.
#include "taskeditor/editortest.h"

#include <QFile>

#include <cmath>

using editortest::EditorTest;
using editortest::n;
using namespace txt;

namespace {

// The points a window's line or quarter arc runs through (an arc's ends, which its centre, radii and angles give); none
// for other drawing.
QList<QPointF> drawnPoints(const QString& op) {
    const QStringList parts = op.split(QLatin1Char(' '));
    const auto point = [&](int i) {
        return QPointF(Val(Item(parts.value(i), 0, QStringLiteral(","))),
                       Val(Item(parts.value(i), 1, QStringLiteral(","))));
    };
    QList<QPointF> points;
    if (parts.at(0) == QLatin1String("line")) {
        points << point(1) << point(2);
    } else if (parts.at(0) == QLatin1String("arc")) {
        const QPointF c = point(1);
        const QPointF r = point(2);
        for (const double a : {point(3).x(), point(3).y()})
            points << QPointF(c.x() + r.x() * std::cos(a), c.y() - r.y() * std::sin(a));
    }
    return points;
}

class EditorPaint : public EditorTest {
protected:
    EditorPaint() { loadFixture(); }
    QStringList windowLines(int n, const QString& prefix) { return windowOps(n).ops.filter(prefix); }
    bool hasOp(const QStringList& ops, const QString& op) { return ops.contains(op); }
    static QString lineOp(const QLineF& l, qint32 colour) {
        using editortest::n;
        return QStringLiteral("line %1,%2 %3,%4 %5")
            .arg(n(l.x1()), n(l.y1()), n(l.x2()), n(l.y2()), editortest::hexColour(colour));
    }
};

TEST_F(EditorPaint, ZoneMapMatchesItsExpectedTable) {
    paint();
    QFile f(testenv::fixture(QStringLiteral("taskeditor/editor_zones.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList actual = view.zones().dump().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) EXPECT_EQ(actual.at(i), expected.at(i));

    EXPECT_EQ(view.zones().labelList(),
              QStringLiteral("|0002=:INP000|0005=:INP001|0008=:CMD000|00011=:AJS000|00014=:OUT000|00016=:MON000"
                             "|00018=:ATR000|00019=:TIN000TSK000|00020=:TIN001TSK000|00021=:TOT000TSK000"
                             "|00023=:TOT001TSK000|00025=:TIN000TSK001"));
    // Hidden special blocks keep their window-list entries, with the number of the next zone.
    EXPECT_EQ(view.zones().windowList(),
              QStringLiteral("|0026=:FBK000|0030=:FBK001|0034=:TSK001|0036=:EST700TSK001|0036=:EST750TSK001"
                             "|0036=:EST800TSK001|0036=:EST900TSK001|0036=:EST000TSK001|0048=:TSK000"
                             "|0050=:EST700TSK000|0054=:EST750TSK000|0054=:EST800TSK000|0054=:EST900TSK000"
                             "|0054=:EST000TSK000|0060=:EST001TSK000|0067=:EST002TSK000"));
    EXPECT_EQ(Moduleedita::positionTable(),
              QStringLiteral(":INP000=00365,00265,0620,0170$:INP001=00365,00495,0620,0170$:CMD000=00365,00805,0620,"
                             "0170$:AJS000=00365,01115,0620,0170$:OUT000=18250,00265,0620,0170$:MON000=18250,00575,"
                             "0620,0170$:ATR000=18250,00885,0620,0170$"));
    EXPECT_EQ(Moduleedita::ledTable(),
              QStringLiteral(":INP000=00200,00350$:INP001=00200,00580$:OUT000=19035,00350$:LED000=19030,00130$"));
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(EditorPaint, TaskWindowsAreTheOpenTasksWithTheFocusOnTop) {
    paint();
    EXPECT_EQ(view.caption(), QStringLiteral("Editor de aplicaciones de control lógico"));
    const Surface& w0 = view.window(0);
    const Surface& w1 = view.window(1);
    EXPECT_TRUE(w0.visible());
    EXPECT_TRUE(w1.visible());
    EXPECT_EQ(QRectF(w0.left(), w0.top(), w0.width(), w0.height()), QRectF(1000, 3000, 9000, 5000));
    EXPECT_EQ(QRectF(w1.left(), w1.top(), w1.width(), w1.height()), QRectF(10500, 3000, 8000, 5000));
    EXPECT_GT(w0.stacking(), w1.stacking());
    for (int i = 2; i < EditorCanvas::kWindows; ++i) EXPECT_FALSE(view.window(i).visible()) << i;

    EXPECT_EQ(view.title(0).caption, QStringLiteral("PRINCIPAL - Base = 10 Hz"));
    EXPECT_TRUE(view.title(0).bold);
    EXPECT_EQ(view.title(1).caption, QStringLiteral("AUXILIAR - Base = 10 Hz   ( Hmi )"));
    EXPECT_FALSE(view.title(1).bold);
    EXPECT_EQ(view.title(1).width, 7000);
    EXPECT_EQ(view.title(1).height, 245);

    // Closing task 1 and painting again hides its window and title.
    setOpen(QStringLiteral(";TSK000:"));
    paint();
    EXPECT_FALSE(view.window(1).visible());
    EXPECT_FALSE(view.title(1).visible);
    EXPECT_TRUE(view.window(0).visible());
}

TEST_F(EditorPaint, StatesAndManeuvers) {
    Moduleedita::Fijaestado(QStringLiteral("EST001TSK000"));
    paint();
    const QStringList w0 = windowOps(0).ops;
    // The default state's box, the current state's bold title, a locked maneuver on grey.
    EXPECT_TRUE(hasOp(w0, QStringLiteral("fill 2500,600 2000,1000 &HF0E0F0")));
    EXPECT_TRUE(hasOp(w0, QStringLiteral("fill 5500,600 2000,1000 &HF0F0F0")));
    EXPECT_EQ(w0.filter(QStringLiteral("'Estado_2' &H000000 bold")).size(), 1);
    EXPECT_EQ(w0.filter(QStringLiteral("'Estado_1' &H000000 bold")).size(), 0);
    EXPECT_TRUE(hasOp(w0, QStringLiteral("fill 2560,1200 1870,220 &HC8C8C8")));
    // Only three of the four maneuvers of Estado_2 show.
    EXPECT_EQ(zonesOfKind(QStringLiteral("MNB")).filter(QStringLiteral("EST001TSK000")).size(), 3);

    // Hovered, they all show in a widened white box drawn over the window after its states.
    view.setSelection(QStringLiteral("MNB000EST001TSK000"));
    forgetOps();
    paint();
    const QStringList lines = zonesOfKind(QStringLiteral("MNB")).filter(QStringLiteral("EST001TSK000"));
    EXPECT_EQ(lines.size(), 4);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("6540,4600-8480,4800 a.$Motor = $ON¦MNB003EST001TSK000¦NOLK¦MNB¦ETD¦0¦0¦1¦1")));
    EXPECT_TRUE(zonesOfKind(QStringLiteral("ETD"))
                    .contains(QStringLiteral("6500,3600-8520,4900 Estado_2¦EST001TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1")));
    EXPECT_TRUE(hasOp(windowOps(0).ops, QStringLiteral("fill 5500,600 2020,1300 &HFFFFFF")));
}

// A state's box is as wide as its inline maneuvers need, so that each reads whole: a new maneuver's text too. A box
// whose maneuvers fit keeps its designed width. Hovered, the widened box covers the state's box.
TEST_F(EditorPaint, AStateBoxIsAsWideAsItsManeuversNeed) {
    const struct {
        const char* actions;
        const char* shown;
        const char* box;
        const char* hovered;
    } rows[] = {
        {"FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var", "a.No_Sale = No_Acción",
         "fill 2500,600 2300,1000 &HF0E0F0", "fill 2500,600 2300,1000 &HFFFFFF"},
        {"FLG.BHV000.All;VAR.OUT000.$Motor_Principal;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var",
         "a.$Motor_Principal = $ON", "fill 2500,600 2600,1000 &HF0E0F0", "fill 2500,600 2600,1000 &HFFFFFF"},
        {"FLG.BHV000.All;VAR.OUT000.$Motor;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "a.$Motor = $ON",
         "fill 2500,600 2000,1000 &HF0E0F0", "fill 2500,600 2020,1000 &HFFFFFF"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shown);
        core.Regpropsave(QStringLiteral(":MNB000EST000TSK000"), QLatin1Char('|') + QString::fromUtf8(r.actions));
        forgetOps();
        paint();
        const QStringList ops = windowOps(0).ops;
        EXPECT_FALSE(ops.filter(QStringLiteral(" '") + QString::fromUtf8(r.shown) + QStringLiteral("' ")).isEmpty());
        EXPECT_TRUE(hasOp(ops, QLatin1String(r.box)));
        view.setSelection(QStringLiteral("MNB000EST000TSK000"));
        forgetOps();
        paint();
        EXPECT_TRUE(hasOp(windowOps(0).ops, QLatin1String(r.hovered)));
        view.setSelection(QString());
    }
}

// A state box that begins within its window shows within it at rest: moved left and up as little as it must, its
// transitions meeting it there, its stored place kept. Hovered, its widened box keeps the box's place and grows right
// and down, its maneuver lines where the inline ones are; the parts that reach past the window's inside (30 in from
// its frame, 315 below its top) show on the overlay, which draws the box once more, one pixel larger for its outline,
// on the window's pixels.
TEST_F(EditorPaint, AStateBoxShowsWithinItsWindowAndItsWidenedBoxGrowsRightAndDown) {
    optionFake.values[QStringLiteral("Opcion_LineasCurvas")] = QStringLiteral("0");
    const struct {
        const char* geometry;  // of window 0 (Estado_2 stored at 5500,600 in it)
        QPointF box;           // where Estado_2's box is drawn in the window
        const char* arrival;   // the line into it from the label point of Estado_1's transition
        std::vector<QRectF> parts;
        QRectF overlay;
    } rows[] = {
        {"1000;3000;9000;5000", {5500, 600}, "line 4800,500 6500,1100 &H000000", {}, {}},
        {"1000;3000;9000;1800",
         {5500, 600},
         "line 4800,500 6500,1100 &H000000",
         {QRectF(QPointF(6500, 4770), QPointF(8535, 4915))},
         QRectF(6490, 3600, 2045, 1315)},
        {"1000;3000;7000;5000",
         {4970, 600},
         "line 4800,500 5970,1100 &H000000",  // 7000 - 30 - 2000
         {QRectF(QPointF(7970, 3600), QPointF(8005, 4915))},
         QRectF(5965, 3600, 2040, 1315)},
        {"1000;3000;7000;1500",
         {4970, 470},
         "line 4800,500 5970,970 &H000000",  // 1500 - 30 - 1000
         {QRectF(QPointF(7970, 3470), QPointF(8005, 4785)), QRectF(QPointF(5970, 4470), QPointF(7970, 4785))},
         QRectF(5965, 3465, 2040, 1320)},
    };
    const auto lines = [&] {
        QStringList out;
        for (const QString& z : zonesOfKind(QStringLiteral("MNB")).filter(QStringLiteral("EST001TSK000")))
            out << z.section(QLatin1Char(','), 0, 1).section(QLatin1Char('-'), 0, 0);  // its top-left corner
        return out;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.geometry);
        loadFixture();
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||") + QLatin1String(r.geometry));
        view.setSelection(QString());
        forgetOps();
        paint();
        const Surface& w = view.window(0);
        const QString at = n(r.box.x()) + QLatin1Char(',') + n(r.box.y());
        EXPECT_TRUE(hasOp(windowOps(0).ops, QStringLiteral("fill ") + at + QStringLiteral(" 2000,1000 &HF0F0F0")));
        EXPECT_TRUE(hasOp(windowOps(0).ops, QLatin1String(r.arrival)))
            << windowOps(0).ops.filter(QStringLiteral("line 4800,500 ")).join('\n').toStdString();
        const QStringList inline_ = lines();
        ASSERT_EQ(inline_.size(), 3);
        const double X = w.left() + r.box.x();
        const double Y = w.top() + r.box.y();
        EXPECT_EQ(inline_.first(), n(X + 40) + QLatin1Char(',') + n(Y + 400));
        EXPECT_EQ(view.overlayWindow(), -1);

        view.setSelection(QStringLiteral("MNB000EST001TSK000"));
        forgetOps();
        paint();
        EXPECT_TRUE(hasOp(windowOps(0).ops, QStringLiteral("fill ") + at + QStringLiteral(" 2020,1300 &HFFFFFF")));
        const QStringList widened = lines();
        ASSERT_EQ(widened.size(), 4);
        EXPECT_EQ(widened.mid(0, 3), inline_);
        for (const QString& handle : zonesOfKind(QStringLiteral("MVE")).filter(QStringLiteral("¦EST001TSK000¦")))
            EXPECT_TRUE(handle.startsWith(n(X) + QLatin1Char(',') + n(Y) + QLatin1Char('-'))) << handle.toStdString();
        EXPECT_EQ(view.overlayWindow(), r.parts.empty() ? -1 : 0);
        EXPECT_EQ(view.overlayParts(), r.parts);
        if (!r.parts.empty()) {
            const Surface& o = view.overlay();
            EXPECT_EQ(QRectF(o.left(), o.top(), o.width(), o.height()), r.overlay);
            const QStringList drawn = overlayOps().ops;
            EXPECT_TRUE(
                hasOp(drawn, QStringLiteral("fill %1,%2 2020,1300 &HFFFFFF").arg(n(X - o.left()), n(Y - o.top()))))
                << drawn.join('\n').toStdString();
            EXPECT_EQ(drawn.filter(QStringLiteral(" 'a.$Motor = $ON' ")).size(), 4);
        }
        EXPECT_EQ(core.Regpropval(QStringLiteral(";EST001TSK000"), QStringLiteral("1")), QStringLiteral("5500"));
    }
    // Hovered no longer, the overlay shows nothing.
    view.setSelection(QString());
    paint();
    EXPECT_EQ(view.overlayWindow(), -1);
    EXPECT_FALSE(view.overlay().visible());
}

// The labels of transitions and origins lie over the states, a hovered state's widened box too: where the box reaches
// over them they show, and the pointer finds their conditions and move handles, not the box.
TEST_F(EditorPaint, AWidenedBoxLeavesTheLabelsOfTransitionsAndOriginsOnTop) {
    QString t = text();
    t.replace(QStringLiteral("ARG.CTI001.0.2;); __|Inicio|||\r\n</ORGTSK000>"),
              QStringLiteral("ARG.CTI001.0.2;); __|Inicio|||\r\n<:ORG001TSK000>;EST002TSK000|6000|1700||(;OPR.TIN001."
                             "Orden;CND.LOG.?;ARG.ONN000.ON;); __|Otro|||\r\n</ORGTSK000>"));
    setText(t);
    view.setSelection(QStringLiteral("MNB000EST001TSK000"));
    paint();
    const QStringList boxes = zonesOfKind(QStringLiteral("ETD")).filter(QStringLiteral("¦EST001TSK000¦"));
    ASSERT_EQ(boxes.size(), 2);
    const Zone* box = nullptr;
    for (int i = 0; i < view.zones().count(); ++i) {
        const Zone& z = view.zones().zone(i);
        if (z.key.startsWith(QStringLiteral("Estado_2¦EST001TSK000¦NOLK¦ETD¦")) && z.y1 - z.y0 > 1000) box = &z;
    }
    ASSERT_NE(box, nullptr);
    const QRectF widened(QPointF(box->x0, box->y0), QPointF(box->x1, box->y1));
    for (const char* kind : {"CND", "MVC"}) {
        for (const char* reference : {"TRN000EST001TSK000", "ORG001TSK000"}) {
            SCOPED_TRACE(std::string(kind) + " " + reference);
            const Zone* label = nullptr;
            for (int i = 0; i < view.zones().count(); ++i) {
                const Zone& z = view.zones().zone(i);
                if (ZoneMap::keyItem(z.key, 3) == QLatin1String(kind) &&
                    ZoneMap::keyItem(z.key, 1) == QLatin1String(reference))
                    label = &z;
            }
            ASSERT_NE(label, nullptr);
            const QRectF under =
                widened.intersected(QRectF(QPointF(label->x0, label->y0), QPointF(label->x1, label->y1)));
            ASSERT_FALSE(under.isEmpty());
            HitRecord hit;
            view.zones().Buscazona(under.center().x(), under.center().y(), hit);
            EXPECT_EQ(hit.kind, QLatin1String(kind));
            EXPECT_EQ(hit.reference, QLatin1String(reference));
        }
    }
    // Drawn after the widened box: the origin's label and the conditions.
    const QStringList w0 = windowOps(0).ops;
    const qsizetype drawnBox = w0.indexOf(QStringLiteral("fill 5500,600 2020,1300 &HFFFFFF"));
    ASSERT_GE(drawnBox, 0);
    for (const QString& text :
         {QStringLiteral("'Otro'"), QStringLiteral("'If (Orden ? ON) '"), QStringLiteral("'If (Arranque ? ON) '")}) {
        qsizetype last = -1;
        for (qsizetype i = 0; i < w0.size(); ++i)
            if (w0.at(i).startsWith(QLatin1String("text ")) && w0.at(i).contains(text)) last = i;
        EXPECT_GT(last, drawnBox) << text.toStdString();
    }
}

// A box is as wide as its title needs too, so that the title reads whole between the name strip's margins (400 and
// 200): a state's in bold, as it shows when it is the current state; a special block's, which is never current, as
// it is printed. A short title keeps the designed width.
TEST_F(EditorPaint, ABoxIsAsWideAsItsTitleNeeds) {
    const struct {
        const char* state;
        const char* name;
        const char* box;  // on window 0
    } rows[] = {
        {";EST001TSK000", "Esperando_arranque_motor", "fill 5500,600 3240,1000 &HF0F0F0"},  // 24 × 110 + 600
        {";EST700TSK000", "Maniobras_Encendido", "fill 150,400 2501,1000 &HF0F0F0"},        // 19 × 100 + 1 + 600
        {";EST001TSK000", "Llenado", "fill 5500,600 2000,1000 &HF0F0F0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        loadFixture();
        core.Regpropsave(QLatin1String(r.state), QString::fromUtf8(r.name));
        Moduleedita::Fijaestado(QLatin1String(r.state));
        forgetOps();
        paint();
        const QStringList ops = windowOps(0).ops;
        EXPECT_TRUE(hasOp(ops, QLatin1String(r.box)))
            << ops.filter(QStringLiteral("&HF0F0F0")).join('\n').toStdString();
        EXPECT_EQ(ops.filter(QStringLiteral(" '") + QString::fromUtf8(r.name) + QStringLiteral("' ")).size(), 1)
            << ops.filter(QStringLiteral("text")).join('\n').toStdString();
    }
}

// The labels of the application view's columns read whole, an input's before its connection point: a set-point or a
// monitor shown as an array carries its length in its name ("[n]"), and every line of its column reaches as far as
// the widest name needs (its width + 101, as a label is fitted to its line less 100); short names keep the designed
// line of 1100.
TEST_F(EditorPaint, ColumnLabelsReadWhole) {
    const struct {
        const char* key;
        const char* name;
        const char* length;
        double line;
    } rows[] = {
        {":AJS000", "Tiempo[2]", "2", 1100},
        {":AJS000", "Consigna_1[2]", "2", 1401},    // 13 × 100 + 101
        {":AJS000", "Consigna_1[12]", "12", 1501},  // 14 × 100 + 101
        {":MON000", "Contador_1[2]", "2", 1401},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        loadFixture();
        core.Regpropsave(QLatin1String(r.key), QLatin1String(r.name) + QLatin1Char('|') + QLatin1String(r.length));
        forgetOps();
        paint();
        EXPECT_EQ(canvasOps().ops.filter(QStringLiteral(" '") + QLatin1String(r.name) + QStringLiteral("' ")).size(), 1)
            << canvasOps().ops.filter(QStringLiteral("'")).join('\n').toStdString();
        // The inputs' connection points (zones 220 wide from 60 before the line's end) stand in line; the outputs'
        // labels begin in line.
        const bool input = QLatin1String(r.key) == QLatin1String(":AJS000");
        const QStringList zones = zonesOfKind(input ? QStringLiteral("CON") : QStringLiteral("QIT"));
        const QStringList keys = input ? QStringList{"¦INP000¦", "¦INP001¦", "¦AJS000¦"}
                                       : QStringList{"¦OUT000¦", "¦MON000¦"};
        for (const QString& key : keys) {
            const QStringList found = zones.filter(key);
            ASSERT_EQ(found.size(), 1) << key.toStdString();
            const double start = input ? 1000 + r.line - 60 : 18235 - r.line;
            EXPECT_TRUE(found.first().startsWith(n(start) + QLatin1Char(','))) << found.first().toStdString();
        }
    }
}

// A click on a maneuver line names the character drawn under it: the line as drawn (cut to the state's width),
// measured from where it is printed. With the widened box of a hovered state the lines are drawn whole.
TEST_F(EditorPaint, AManeuverClickNamesTheCharacterDrawnUnderIt) {
    core.Regpropsave(QStringLiteral(":MNB000EST000TSK000"),
                     QStringLiteral("|FLG.BHV000.All;VAR.OUT000.$Motor_Principal;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000."
                                    "No_Var"));
    for (const QString& selection : {QString(), QStringLiteral("MNB000EST000TSK000")}) {
        SCOPED_TRACE(selection.isEmpty() ? "inline" : "widened");
        view.setSelection(selection);
        forgetOps();
        paint();
        const Surface& w = view.window(0);
        int checked = 0;
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            if (Item(z.key, 0, QStringLiteral("¦")) != QLatin1String("a.$Motor_Principal = $ON")) continue;
            const QString line = Item(z.key, 0, QStringLiteral("¦"));
            // The text printed at the zone's top: its left edge and what was kept of the line.
            QString drawn;
            double left = 0;
            for (const QString& op : windowOps(0).ops) {
                const QString at = QStringLiteral(",%1 '").arg(editortest::n(z.y0 - w.top()));
                const int p = static_cast<int>(op.indexOf(at));
                const double x = Val(Mid(op, 6)) + w.left();
                if (!op.startsWith(QLatin1String("text ")) || p < 0 || x < z.x0 || x > z.x1) continue;
                left = x;
                drawn = Mid(op, p + Len(at) + 1);
                drawn = Left(drawn, InStr(drawn, QStringLiteral("' ")) - 1);
            }
            ASSERT_FALSE(drawn.isEmpty());
            ASSERT_TRUE(line.startsWith(drawn));
            const double width = z.x1 - z.x0;
            const auto maneuverAt = [&](const QString& text, double x, double zoneWidth) {
                return view.clickedCharacter(EditorCanvas::ZoneText::Maneuver, text, x, 10, zoneWidth);
            };
            for (int k = 1; k <= Len(drawn); ++k) {
                // Fixed metrics: character k spans 100 twips from left + 100 (k - 1).
                EXPECT_EQ(maneuverAt(line, left + 100 * (k - 1) + 10 - z.x0, width), k);
                EXPECT_EQ(maneuverAt(line, left + 100 * k - 10 - z.x0, width), k);
            }
            const int beyond = maneuverAt(line, width - 1, width);
            EXPECT_EQ(beyond, drawn == line ? Len(line) + 1 : Len(drawn));
            EXPECT_EQ(maneuverAt(line, 0, width), 1);
            ++checked;
        }
        EXPECT_EQ(checked, 1);
    }
}

// A click on a condition names the character drawn under it, line by line: the label's first line, or with the widened
// label of a hovered transition every line.
TEST_F(EditorPaint, AConditionClickNamesTheCharacterDrawnUnderIt) {
    const QString key = QStringLiteral(":TRN000EST000TSK000");
    QString record = core.Regpropval(key, QStringLiteral("ALL"));
    record.replace(QStringLiteral("(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;); __"),
                   QStringLiteral("(;OPR.TIN000.Arranque_del_Motor;CND.LOG.?;ARG.ONN000.ON;); an(;OPR.TIN001.Paro;CND."
                                  "LOG.?;ARG.ONN000.ON;); __"));
    core.Regpropsave(key, record);
    for (const QString& selection : {QString(), Mid(key, 2)}) {
        SCOPED_TRACE(selection.isEmpty() ? "inline" : "widened");
        view.setSelection(selection);
        forgetOps();
        paint();
        const Surface& w = view.window(0);
        int checked = 0;
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            if (Item(z.key, 3, QStringLiteral("¦")) != QLatin1String("CND") ||
                Item(z.key, 1, QStringLiteral("¦")) != Mid(key, 2))
                continue;
            const QString text = Item(z.key, 0, QStringLiteral("¦"));
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            ASSERT_GE(lines.size(), 2);
            const double width = z.x1 - z.x0;
            // The lines printed in the zone, 200 twips apart from its top, each a start of the text's line.
            int before = 0;
            int shown = 0;
            for (int line = 0; line < lines.size(); ++line) {
                QString drawn;
                double left = 0;
                const QString at = QStringLiteral(",%1 '").arg(editortest::n(z.y0 + 200 * line - w.top()));
                for (const QString& op : windowOps(0).ops) {
                    const int p = static_cast<int>(op.indexOf(at));
                    const double x = Val(Mid(op, 6)) + w.left();
                    if (!op.startsWith(QLatin1String("text ")) || p < 0 || x < z.x0 || x > z.x1) continue;
                    left = x;
                    drawn = Mid(op, p + Len(at) + 1);
                    drawn = Left(drawn, InStr(drawn, QStringLiteral("' ")) - 1);
                }
                if (drawn.isEmpty()) break;
                ++shown;
                ASSERT_TRUE(lines.at(line).startsWith(drawn));
                const double y = 200 * line + 100;
                for (int k = 1; k <= Len(drawn); ++k) {
                    const double x0 = left + 100 * (k - 1) - z.x0;
                    if (x0 + 10 > width) break;  // the zone ends before the drawn line does
                    const auto clicked = [&](double x) {
                        return view.clickedCharacter(EditorCanvas::ZoneText::Condition, text, x, y, width);
                    };
                    EXPECT_EQ(clicked(x0 + 10), before + k);
                    if (x0 + 90 <= width) {
                        EXPECT_EQ(clicked(x0 + 90), before + k);
                    }
                }
                before += Len(lines.at(line)) + 2;
            }
            // One line inline, whole, every line when widened.
            EXPECT_EQ(shown, selection.isEmpty() ? 1 : lines.size());
            if (selection.isEmpty()) {
                EXPECT_EQ(width, 100 * Len(lines.at(0)));
            }
            ++checked;
        }
        EXPECT_EQ(checked, 1);
    }
}

// A condition label at rest reads its first line whole however long it is (a state time of 17:59:59.99 with its
// ")"), on a transition, on a locked return to the previous state and on an origin with its move handle; its zone is
// as wide as that line.
TEST_F(EditorPaint, AConditionLabelReadsItsFirstLineWhole) {
    const QString time = QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.17:59:59.99;); __");
    QString t = text();
    t.replace(QStringLiteral("(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;); __||||\r\n</TRNEST000TSK000>"),
              time + QStringLiteral("||||\r\n</TRNEST000TSK000>"));
    t.replace(QStringLiteral("ARG.CTI001.0.2;); __||X||"), QStringLiteral("ARG.CTI001.17:59:59.99;); __||X||"));
    t.replace(QStringLiteral("ARG.CTI001.0.2;); __|Inicio|||\r\n</ORGTSK000>"),
              QStringLiteral("ARG.CTI001.0.2;); __|Inicio|||\r\n<:ORG001TSK000>;EST001TSK000|7000|1500||") + time +
                  QStringLiteral("|Otro|||\r\n</ORGTSK000>"));
    setText(t);
    paint();
    const QString line = QStringLiteral("If (Tiempo >= 17:59:59.99) ");
    for (const char* reference : {"TRN000EST000TSK000", "TRN000EST002TSK000", "ORG001TSK000"}) {
        SCOPED_TRACE(reference);
        const QStringList labels = zonesOfKind(QStringLiteral("CND")).filter(QLatin1String(reference));
        ASSERT_EQ(labels.size(), 1);
        const QStringList corners = labels.at(0).section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
        const double left = Val(corners.value(0));
        const double top = Val(Mid(corners.value(0), InStr(corners.value(0), QStringLiteral(",")) + 1));
        const double right = Val(corners.value(1));
        EXPECT_EQ(right - left, 100 * Len(line));
        // Printed 40 into its zone.
        const Surface& w = view.window(0);
        EXPECT_TRUE(
            hasOp(windowOps(0).ops,
                  QStringLiteral("text %1,%2 '%3' &H000000").arg(n(left + 40 - w.left()), n(top - w.top()), line)))
            << windowOps(0).ops.filter(QStringLiteral("17:59")).join('\n').toStdString();
    }
}

TEST_F(EditorPaint, SimulatedAndNoticeStatesAreOutlined) {
    EXPECT_EQ(view.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSHOW:EST001TSK000")),
              QStringLiteral("Run"));
    forgetOps();
    EXPECT_EQ(view.Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW::EST002TSK000")), QStringLiteral("Taken"));
    EXPECT_EQ(view.notice(), QStringLiteral("EST002TSK000"));
    const QStringList w0 = windowOps(0).ops;
    EXPECT_TRUE(hasOp(w0, QStringLiteral("rect 5450,550 2100,1100 &HD00000 w2")));
    EXPECT_TRUE(hasOp(w0, QStringLiteral("rect 5450,2550 2100,1100 &H0000FF w2")));
    EXPECT_EQ(w0.filter(QStringLiteral(" w2")).size(), 2);
}

TEST_F(EditorPaint, CommandWordsRepaintOnlyOnChange) {
    const int start = view.paintCount();
    EXPECT_EQ(view.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSHOW:EST000TSK000")),
              QStringLiteral("Run"));
    EXPECT_EQ(view.Controledit(QStringLiteral("SIMULA"), QStringLiteral("RUNNSHOW:EST000TSK000")),
              QStringLiteral("Run"));
    EXPECT_EQ(view.paintCount(), start + 1);
    EXPECT_EQ(view.Controledit(QStringLiteral("SIMULA"), QStringLiteral("HIDE")), QStringLiteral("Close"));
    EXPECT_EQ(view.simulatedStates(), QString());
    EXPECT_EQ(view.paintCount(), start + 1);

    // A notice argument shorter than seven characters keeps an empty key: no repaint when none was kept.
    EXPECT_EQ(view.Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW")), QStringLiteral("Taken"));
    EXPECT_EQ(view.paintCount(), start + 1);
    view.Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW::EST000TSK000"));
    EXPECT_EQ(view.paintCount(), start + 2);
    EXPECT_EQ(view.Controledit(QStringLiteral("AVISO"), QStringLiteral("HIDE")), QStringLiteral("Close"));
    EXPECT_EQ(view.paintCount(), start + 2);

    view.Controledit(QStringLiteral("HIGLIG"), QStringLiteral("INP003"));
    view.Controledit(QStringLiteral("HIGLIG"), QStringLiteral("NOLK"));
    view.Controledit(QStringLiteral("HIGCON"), QStringLiteral("TOT000TSK001"));
    EXPECT_EQ(view.highlightedPin(), QStringLiteral("INP003"));
    EXPECT_EQ(view.highlightedConnection(), QStringLiteral("TOT000TSK001"));
    view.Controledit(QStringLiteral("HIGCLS"), QStringLiteral("x"));
    EXPECT_EQ(view.highlightedPin() + view.highlightedConnection(), QString());
    EXPECT_EQ(view.paintCount(), start + 2);
    EXPECT_EQ(view.Controledit(QStringLiteral("OTRA"), QStringLiteral("x")), QString());
}

TEST_F(EditorPaint, ConexReportsTheBlockPins) {
    EXPECT_EQ(view.Controledit(QStringLiteral("CONEX"), QString()), QStringLiteral("|"));  // before any paint
    paint();
    EXPECT_EQ(view.Controledit(QStringLiteral("CONEX"), QString()),
              QStringLiteral("|<Arranque>=<:TIN000TSK000>=<:INP000>|<Orden>=<:TIN001TSK000>=<:CMD000>|<Salida>=<:"
                             "TOT000TSK000>=<:OUT000>|<Cuenta>=<:TOT001TSK000>=<:VRI000>|<Entrada>=<:TIN000TSK001>=<:"
                             "INP001>|"));
}

TEST_F(EditorPaint, ActualMarksAndRepaintsTaskOpensTheFirstTask) {
    const int start = view.paintCount();
    Moduleedita::Fijamodo(QStringLiteral("MENU"));
    view.Controledit(QStringLiteral("ACTUAL"), QString());
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("MENU"));  // an empty argument keeps the edit mode
    view.Controledit(QStringLiteral("ACTUAL"), QStringLiteral("OCULTA"));
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("OCULTA"));
    EXPECT_EQ(view.paintCount(), start + 2);
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Marcamodificado(SAVE,-1)")).size(), 2);
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Marcacompilar(SAVE)")).size(), 2);

    view.Controledit(QStringLiteral("TASK"), QString());  // a task window is open: nothing
    EXPECT_TRUE(opener.opened.isEmpty());
    setOpen(QString());
    view.Controledit(QStringLiteral("TASK"), QString());
    EXPECT_EQ(opener.opened, QStringList({"TSK000"}));

    // "INIC" brings the current state into the focus task, repaints and sets the edit mode "EDIT".
    setOpen(QStringLiteral(";TSK001:;TSK000:"));
    Moduleedita::Fijaestado(QStringLiteral("EST000TSK001"));
    view.Controledit(QStringLiteral("INIC"), QString());
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK000"));
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("EDIT"));
    EXPECT_EQ(view.paintCount(), start + 3);
}

TEST_F(EditorPaint, PaintWithoutAnApplicationOnlyClearsTheCanvas) {
    paint();
    setText(QString());
    forgetOps();
    const int zones = view.zones().count();
    paint();
    EXPECT_EQ(canvasOps().ops, QStringList({"clear"}));
    EXPECT_EQ(view.zones().count(), zones);
}

TEST_F(EditorPaint, HighlightedPinColoursItsLabelAndConnections) {
    view.Controledit(QStringLiteral("HIGLIG"), QStringLiteral("INP000"));
    paint();
    const QStringList ops = canvasOps().ops;
    EXPECT_TRUE(hasOp(ops, QStringLiteral("text 1060,150 'Marcha' &HFF00FF")));
    EXPECT_TRUE(hasOp(ops, QStringLiteral("text 1060,380 'Paro' &H000000")));
    EXPECT_TRUE(hasOp(ops, QStringLiteral("text 4100,1700 'Arranque' &HFF00FF")));  // the pin linked to it
    // The connection from the input's label to the pin's label is magenta, the others black.
    qsizetype lit = 0;
    for (size_t k = 0; k < view.links().size(); ++k) {
        const bool input = view.links()[k].source == QLatin1String("INP000");
        for (const QLineF& segment : view.routes()[k]) EXPECT_TRUE(hasOp(ops, lineOp(segment, input ? 0xFF00FF : 0)));
        if (input) lit += qsizetype(view.routes()[k].size());
    }
    EXPECT_GT(lit, 0);
    // The input's label (name, line, connection point), the pin's label (name, line) and the connection.
    EXPECT_EQ(ops.filter(QStringLiteral("&HFF00FF")).size(), 3 + 2 + lit);
}

TEST_F(EditorPaint, ConnectionRoutings) {
    paint();
    // Direct: each connection along a route of its own, apart from the others.
    const QStringList ops = canvasOps().ops;
    EXPECT_EQ(view.links().size(), 5u);
    for (const linkroutes::Route& route : view.routes())
        for (const QLineF& segment : route) EXPECT_TRUE(hasOp(ops, lineOp(segment, 0)));
    editortest::expectLinesApart(view);
    // Bus: four lanes on a canvas wider than 18000 twips, three on one of 18000; the top bus two pixels wide.
    setText(QString(text()).replace(QStringLiteral("<:DVC011>Aplicación|0|0|"),
                                    QStringLiteral("<:DVC011>Aplicación|0|1|")));
    forgetOps();
    paint();
    EXPECT_TRUE(hasOp(canvasOps().ops, QStringLiteral("line 2600,100 16734,100 &H000000 w2")));
    view.canvas().setGeometry(0, 0, 18000, 8895);
    forgetOps();
    paint();
    EXPECT_TRUE(hasOp(canvasOps().ops, QStringLiteral("line 2600,100 15400,100 &H000000 w2")));
    view.canvas().setGeometry(0, 0, 18001, 8895);
    forgetOps();
    paint();
    EXPECT_TRUE(hasOp(canvasOps().ops, QStringLiteral("line 2600,100 15399,100 &H000000 w2")));
}

TEST_F(EditorPaint, StraightTransitionsWithCurvesOff) {
    optionFake.values[QStringLiteral("Opcion_LineasCurvas")] = QStringLiteral("0");
    paint();
    const QStringList w0 = windowOps(0).ops;
    // Estado_1 -> label point -> Estado_2: a plain line, then a line with its arrowhead halfway.
    EXPECT_TRUE(hasOp(w0, QStringLiteral("line 3500,1100 4800,500 &H000000")));
    EXPECT_TRUE(hasOp(w0, QStringLiteral("line 4800,500 6500,1100 &H000000")));
    EXPECT_EQ(w0.filter(QStringLiteral("line 5650,800 ")).size(), 2);
    for (const QString& op : w0.filter(QStringLiteral("arc ")))
        EXPECT_TRUE(op.contains(QStringLiteral(" 100,100 ")) || op.contains(QStringLiteral(" 60,60 ")))
            << op.toStdString();
}

TEST_F(EditorPaint, CurvedTransitionsFollowTheirArcTables) {
    paint();
    const QStringList w0 = windowOps(0).ops;
    // Leaving Estado_1 (3500,1100) for the label point (4800,500): quadrant 2, form A, start shifted by 500.
    EXPECT_EQ(w0.filter(QStringLiteral("arc 4800,1100 800,599.25")).size(), 1);
    EXPECT_EQ(w0.filter(QStringLiteral(" 1.570796,3.141592 ")).size(), 1);
    // Arriving at Estado_2 (6500,1100) from (4800,500): quadrant 1, form A, end shifted by 500, the arrowhead
    // at the start.
    EXPECT_EQ(w0.filter(QStringLiteral("arc 5000,1100 1200,599.5")).size(), 1);
    EXPECT_TRUE(hasOp(w0, QStringLiteral("line 5000,500 4900,600 &H000000")));
    EXPECT_TRUE(hasOp(w0, QStringLiteral("line 5000,500 4900,400 &H000000")));
    // The start origin stands 300 above its target's centre and left of it, with no move handle: its condition
    // would reach the target's box from 2600 left of the centre, so it stands as far left as its box "Inicio"
    // stays in the window, its condition cut before the target's box.
    EXPECT_TRUE(hasOp(w0, QStringLiteral("text 80,700 'Inicio' &H000000")));
    EXPECT_EQ(zonesOfKind(QStringLiteral("MVC")).filter(QStringLiteral("ORG000TSK000")).size(), 0);
    // The return to the previous state: a box "Anterior", one arrowed arc from its source, locked grey label.
    EXPECT_TRUE(hasOp(w0, QStringLiteral("text 3780,2720 'Anterior' &H000000")));
    EXPECT_TRUE(hasOp(w0, QStringLiteral("fill 4920,2720 1970,220 &HD0D0D0")));
}

// The start origin is origin 000 whatever its label, as the build and the simulator read it: it stands left of and
// above its target, with no move handle; any other origin stands at its own point and can be moved, even one
// labelled "Inicio".
TEST_F(EditorPaint, TheStartOriginGoesByItsNumberNotItsLabel) {
    QString t = text();
    t.replace(QStringLiteral("ARG.CTI001.0.2;); __|Inicio|||\r\n</ORGTSK000>"),
              QStringLiteral("ARG.CTI001.0.2;); __|Arranque|||\r\n"
                             "<:ORG001TSK000>;EST001TSK000|7000|1500||(;OPR.TIN001.Orden;CND.LOG.?;ARG.ONN000.ON;); "
                             "__|Inicio|||\r\n</ORGTSK000>"));
    setText(t);
    paint();
    const struct {
        const char* origin;
        const char* labelZone;  // where its condition label starts
        int handles;
    } cases[] = {
        {"ORG000TSK000", "2060,3520-", 0},  // 300 above Estado_1's centre (4500,4100), left of it
        {"ORG001TSK000", "8120,4220-", 1},  // at its point (8000,4500)
    };
    for (const auto& c : cases) {
        const QStringList labels = zonesOfKind(QStringLiteral("CND")).filter(QLatin1String(c.origin));
        ASSERT_EQ(labels.size(), 1) << c.origin;
        EXPECT_TRUE(labels.at(0).startsWith(QLatin1String(c.labelZone))) << labels.at(0).toStdString();
        EXPECT_EQ(zonesOfKind(QStringLiteral("MVC")).filter(QLatin1String(c.origin)).size(), c.handles) << c.origin;
    }
}

// A state whose record places it beyond its window's inside, just beyond an edge or a corner or as far as a damaged
// file puts it (-99999999999), is drawn at the nearest place within the inside where a state may stand, and the lines
// of the transitions to and from it meet it there: every line and arc the window draws lies within its inside, but
// those of the window's own frame. Its record keeps the place. With straight and with curved lines.
TEST_F(EditorPaint, AStateStoredBeyondItsWindowIsDrawnWithinItAndSoAreItsLines) {
    // Task 0's window stands at 1000,3000 and is 9000 by 5000; Estado_2's box, 2000 by 1000, may stand from 30 to 6970
    // across and from 450 to 3970 down.
    const QRectF inside(30, 315, 8940, 4655);
    const struct {
        const char* stored;
        double held;
    } across[] = {{"-99999999999", 30}, {"29", 30}, {"3000", 3000}, {"6971", 6970}, {"99999999999", 6970}},
      down[] = {{"-99999999999", 450}, {"449", 450}, {"2000", 2000}, {"3971", 3970}, {"99999999999", 3970}};
    // A line or an arc of the frame lies within 130 of the window's edges, or on the title strip's edge.
    const auto ofTheFrame = [](const QList<QPointF>& points) {
        for (const QPointF& p : points)
            if (p.x() > 130 && p.x() < 8870 && p.y() > 130 && p.y() < 4870 && p.y() != 315) return false;
        return true;
    };
    for (const char* curves : {"0", "1"}) {
        optionFake.values[QStringLiteral("Opcion_LineasCurvas")] = QLatin1String(curves);
        for (const auto& x : across) {
            for (const auto& y : down) {
                if (x.held == 3000 && y.held == 2000) continue;
                const QString stored = QLatin1String(x.stored) + QLatin1Char('|') + QLatin1String(y.stored);
                SCOPED_TRACE(stored.toStdString() + (curves[0] == '1' ? " curved" : " straight"));
                core.Regpropsave(QStringLiteral(";EST001TSK000"), QLatin1Char('|') + stored);
                forgetOps();
                paint();
                const QStringList box = zonesOfKind(QStringLiteral("ETD")).filter(QStringLiteral("¦EST001TSK000¦"));
                ASSERT_EQ(box.size(), 1);
                EXPECT_TRUE(box.at(0).startsWith(
                    QStringLiteral("%1,%2-%3,%4 ")
                        .arg(n(1000 + x.held), n(3000 + y.held), n(3000 + x.held), n(4000 + y.held))))
                    << box.at(0).toStdString();
                for (const QString& op : windowOps(0).ops) {
                    const QList<QPointF> points = drawnPoints(op);
                    if (points.isEmpty() || ofTheFrame(points)) continue;
                    for (const QPointF& p : points)
                        EXPECT_TRUE(inside.adjusted(-1, -1, 1, 1).contains(p)) << op.toStdString();
                }
                EXPECT_EQ(core.Regpropval(QStringLiteral(";EST001TSK000"), QStringLiteral("1")) + QLatin1Char('|') +
                              core.Regpropval(QStringLiteral(";EST001TSK000"), QStringLiteral("2")),
                          stored);
                if (HasFailure()) return;
            }
        }
    }
}

// The state the start origin enters stored anywhere across its window, from beyond its left edge to beyond its right
// edge, in windows from wide to just wide enough for the origin and the box: the origin's label "Inicio" and its
// condition show within the window's inside (so does its line, straight or a quarter arc between the label's point and
// the state), and so does the state's box; its record keeps its place. In the widest window, where the other
// transitions' handles stand, every line the window draws lies within its inside. A window too narrow for both shows
// the state's box within it.
TEST_F(EditorPaint, TheStartOriginShowsWithinItsWindowWhereverItsStateIsStored) {
    const char* const across[] = {"-99999999999", "-500", "0",    "29",   "30",         "1000",
                                  "1700",         "2200", "3000", "5000", "99999999999"};
    // A line or an arc of the frame lies within 130 of the window's edges, or on the title strip's edge.
    const auto ofTheFrame = [](const QList<QPointF>& points, double width) {
        for (const QPointF& p : points)
            if (p.x() > 130 && p.x() < width - 130 && p.y() > 130 && p.y() < 4870 && p.y() != 315) return false;
        return true;
    };
    for (const double width : {9000.0, 6000.0, 4500.0, 3000.0}) {
        core.Regpropsave(QStringLiteral(";TSK000"),
                         QStringLiteral("|||||||1000;3000;") + n(width) + QStringLiteral(";5000"));
        const bool both = width >= 4500;
        // In the window, and on the canvas.
        const QRectF inside(30, 315, width - 60, 4655);
        const QRectF shown = inside.translated(1000, 3000);
        for (const char* x : across) {
            const QString stored = QLatin1String(x) + QStringLiteral("|2500");
            SCOPED_TRACE((n(width) + QStringLiteral(" wide, stored at ") + stored).toStdString());
            core.Regpropsave(QStringLiteral(";EST000TSK000"), QLatin1Char('|') + stored);
            forgetOps();
            paint();
            const QStringList box = zonesOfKind(QStringLiteral("ETD")).filter(QStringLiteral("¦EST000TSK000¦"));
            ASSERT_EQ(box.size(), 1);
            const QPointF corner(Val(Item(box.at(0), 0, QStringLiteral(","))),
                                 Val(Item(Item(box.at(0), 1, QStringLiteral(",")), 0, QStringLiteral("-"))));
            EXPECT_TRUE(shown.contains(corner)) << box.at(0).toStdString();
            EXPECT_EQ(core.Regpropval(QStringLiteral(";EST000TSK000"), QStringLiteral("1")) + QLatin1Char('|') +
                          core.Regpropval(QStringLiteral(";EST000TSK000"), QStringLiteral("2")),
                      stored);
            if (!both) continue;
            const QStringList label = windowOps(0).ops.filter(QStringLiteral(" 'Inicio' "));
            ASSERT_EQ(label.size(), 1);
            const QString at = Item(label.at(0), 1, QStringLiteral(" "));
            EXPECT_TRUE(
                inside.contains(QPointF(Val(Item(at, 0, QStringLiteral(","))), Val(Item(at, 1, QStringLiteral(","))))))
                << label.at(0).toStdString();
            const QStringList condition = zonesOfKind(QStringLiteral("CND")).filter(QStringLiteral("ORG000TSK000"));
            ASSERT_EQ(condition.size(), 1);
            EXPECT_TRUE(shown.contains(
                QPointF(Val(Item(condition.at(0), 0, QStringLiteral(","))),
                        Val(Item(Item(condition.at(0), 1, QStringLiteral(",")), 0, QStringLiteral("-"))))))
                << condition.at(0).toStdString();
            for (const QString& op : width == 9000 ? windowOps(0).ops : QStringList()) {
                const QList<QPointF> points = drawnPoints(op);
                if (points.isEmpty() || ofTheFrame(points, width)) continue;
                for (const QPointF& p : points)
                    EXPECT_TRUE(inside.adjusted(-1, -1, 1, 1).contains(p)) << op.toStdString();
            }
            if (HasFailure()) return;
        }
    }
}

TEST_F(EditorPaint, ElementsOutsideTheirWindowDrawNothing) {
    setText(QString(text()).replace(QStringLiteral("|1;0;0;0|0;0;|"), QStringLiteral("|1;0;0;0|-20000;0;|")));
    paint();
    EXPECT_EQ(zonesOfKind(QStringLiteral("ETD")).filter(QStringLiteral("TSK000")).size(), 1);  // the special block
    EXPECT_EQ(zonesOfKind(QStringLiteral("CND")).filter(QStringLiteral("TSK000")).size(), 0);
    EXPECT_TRUE(view.zones().windowList().contains(QStringLiteral("=:EST002TSK000")));
    EXPECT_EQ(view.offsets().cached(0), QStringLiteral("-20000;0;"));
}

// A task numbered 24 or more, or whose window geometry is malformed, is skipped and logged; the other windows,
// the focus window included, are still drawn and get their zones.
TEST_F(EditorPaint, TasksThatCannotBeDrawnAreSkippedAndLogged) {
    const QString extra = QStringLiteral(
        "<;TSK024>SOBRANTE||0|0|Secuencial|50||1000;1000;4000;3000|||0|X|0;0;0;0|||\r\n</TSK024>\r\n</TSK>");
    QString t = text();
    t.replace(QStringLiteral("</TSK>"), extra);
    t.replace(QStringLiteral("|10500;3000;8000;5000|"), QStringLiteral("|10500;3000|"));
    setText(t);
    setOpen(QStringLiteral(";TSK024:;TSK001:;TSK000:"));
    paint();
    EXPECT_EQ(zonesOfKind(QStringLiteral("SEC")),
              QStringList({"1000,3000-10000,8000 PRINCIPAL - Base = 10 Hz¦TSK000¦NOLK¦SEC¦WIN¦0¦0¦1¦1"}));
    EXPECT_EQ(zonesOfKind(QStringLiteral("SZS")).size(), 1);
    EXPECT_TRUE(view.window(0).visible());
    EXPECT_FALSE(view.window(1).visible());
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Formedit: Sub:Dibujatarea - 340 - ;TSK024"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Formedit: Sub:Dibujatarea - 9 - ;TSK001"))) << log.toStdString();
}

TEST_F(EditorPaint, ShortTaskRecordsAndTasksWithoutStates) {
    // A task record with few fields reads them as empty (default geometry); a task without states still shows
    // its window with its handles. The canvas of a 1024 × 768 screen holds the default geometry.
    view.canvas().setGeometry(0, 0, 15360, 10170);
    QString t = text();
    t.replace(QStringLiteral("</TSK>"),
              QStringLiteral("<;TSK005>CORTA||0|0\r\n<ESTTSK005>Estados\r\n</ESTTSK005>\r\n</TSK005>\r\n</TSK>"));
    setText(t);
    setOpen(QStringLiteral(";TSK005:;TSK000:"));
    paint();
    const Surface& w = view.window(5);
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(QRectF(w.left(), w.top(), w.width(), w.height()), QRectF(3000, 2000, 10000, 7000));
    EXPECT_EQ(zonesOfKind(QStringLiteral("SZS")).size(), 2);
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(EditorPaint, SummariesOfTaskBlocks) {
    summaryFake.summaries[QStringLiteral("DRW003")] = QStringLiteral("Bombeo\r\nAuxiliar");
    paint();
    EXPECT_EQ(summaryFake.asked, QStringList({"XXX000", "DRW003"}));
    EXPECT_TRUE(hasOp(canvasOps().ops, QStringLiteral("text 11010,760 'Bombeo' &H000000")));
    EXPECT_EQ(view.summaryText(QStringLiteral("TSK001")), QStringLiteral("   Bombeo   \r\n   Auxiliar   \r\n   "));
    EXPECT_EQ(view.summaryText(QStringLiteral("TSK000")), QString());
    EXPECT_EQ(view.summaryText(QStringLiteral("TSK009")), QString());
}

}  // namespace
