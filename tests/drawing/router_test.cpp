// The wire router: the route of every pair of directions as a pure function, the directions of side letters under
// rotation, and the wires of a drawing from its element records (terminal points, junctions, scale, re-routing).
#include "drawing/wirerouter.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;
using wires::Facing;
using wires::WireEnd;

// Lines as "x1,y1 x2,y2" joined by "; ".
QString text(const QVector<QLineF>& lines) {
    QStringList out;
    for (const QLineF& l : lines)
        out << n(l.x1()) + QLatin1Char(',') + n(l.y1()) + QLatin1Char(' ') + n(l.x2()) + QLatin1Char(',') + n(l.y2());
    return out.join(QStringLiteral("; "));
}

WireEnd end(double x, double y, char side, char turn = '0', bool junction = false) {
    return {QPointF(x, y), QLatin1Char(side), QLatin1Char(turn), junction};
}

TEST(WireRouter, EveryPairOfDirectionsTakesItsShape) {
    // The holding end A faces its way from (1000, 1000); the named end B from the point given. The expected text
    // is the connecting path after the two stubs.
    struct Row {
        char a;
        char b;
        double bx;
        double by;
        const char* path;
    } rows[] = {
        {'U', 'U', 3000, 2500, "1000,875 3000,875; 3000,875 3000,2375"},
        {'U', 'U', 3000, 500, "1000,875 1000,375; 1000,375 3000,375"},
        {'U', 'U', 3000, 1000, "1000,875 3000,875; 3000,875 3000,875"},
        {'U', 'D', 2000, 3000, "1000,875 1500,875; 1500,875 1500,3125; 1500,3125 2000,3125"},
        {'U', 'D', 2000, 0, "1000,875 1000,125; 1000,125 2000,125"},
        {'U', 'L', 2000, 2000, "1000,875 1875,875; 1875,875 1875,2000"},
        {'U', 'R', 2000, 2000, "1000,875 2125,875; 2125,875 2125,2000"},
        {'D', 'U', 2000, 3000, "1000,1125 2000,1125; 2000,1125 2000,2875"},
        {'D', 'U', 2000, 0, "1000,1125 1500,1125; 1500,1125 1500,-125; 1500,-125 2000,-125"},
        {'D', 'D', 2000, 3000, "1000,1125 1000,3125; 1000,3125 2000,3125"},
        {'D', 'D', 2000, 0, "1000,1125 2000,1125; 2000,1125 2000,125"},
        {'D', 'D', 3000, 1000, "1000,1125 1000,1125; 1000,1125 3000,1125"},
        {'D', 'L', 2000, 0, "1000,1125 1875,1125; 1875,1125 1875,0"},
        {'D', 'R', 2000, 1500, "1000,1125 2125,1125; 2125,1125 2125,1500"},
        {'L', 'U', 0, 2000, "875,1000 0,1000; 0,1000 0,1875"},
        {'L', 'U', 2000, 2000, "875,1000 875,1875; 875,1875 2000,1875"},
        {'L', 'U', 0, 1000, "875,1000 875,875; 875,875 0,875"},
        {'L', 'D', 0, 0, "875,1000 0,1000; 0,1000 0,125"},
        {'L', 'D', 0, 2000, "875,1000 875,2125; 875,2125 0,2125"},
        {'L', 'L', 0, 2000, "875,1000 -125,1000; -125,1000 -125,2000"},
        {'L', 'L', 1000, 3000, "875,1000 875,1000; 875,1000 875,3000"},
        {'L', 'L', 2000, 2000, "875,1000 875,2000; 875,2000 1875,2000"},
        {'L', 'R', 2000, 2000, "875,1000 875,1500; 875,1500 2125,1500; 2125,1500 2125,2000"},
        {'L', 'R', 0, 2000, "875,1000 125,1000; 125,1000 125,2000"},
        {'R', 'U', 2000, 2000, "1125,1000 2000,1000; 2000,1000 2000,1875"},
        {'R', 'U', 0, 2000, "1125,1000 1125,1875; 1125,1875 0,1875"},
        {'R', 'D', 2000, 0, "1125,1000 2000,1000; 2000,1000 2000,125"},
        {'R', 'D', 2000, 2000, "1125,1000 1125,2125; 1125,2125 2000,2125"},
        {'R', 'L', 2000, 2000, "1125,1000 1125,2000; 1125,2000 1875,2000"},
        {'R', 'L', 500, 2000, "1125,1000 1125,1500; 1125,1500 375,1500; 375,1500 375,2000"},
        {'R', 'R', 0, 2000, "1125,1000 1125,2000; 1125,2000 125,2000"},
        {'R', 'R', 1000, 3000, "1125,1000 1125,3000; 1125,3000 1125,3000"},
        {'R', 'R', 2000, 2000, "1125,1000 2125,1000; 2125,1000 2125,2000"},
    };
    QSet<QString> pairs;
    for (const Row& r : rows) {
        const QVector<QLineF> lines = wires::route(end(1000, 1000, r.a), end(r.bx, r.by, r.b));
        ASSERT_GE(lines.size(), 4) << r.a << r.b;
        // The stubs come first: 125 twips from each terminal point in its direction.
        EXPECT_EQ(lines.at(0).p1(), QPointF(1000, 1000));
        EXPECT_EQ(lines.at(0).length(), 125);
        EXPECT_EQ(lines.at(1).p1(), QPointF(r.bx, r.by));
        EXPECT_EQ(lines.at(1).length(), 125);
        EXPECT_EQ(text(lines.mid(2)), QLatin1String(r.path)) << r.a << r.b << " to " << r.bx << "," << r.by;
        pairs << QString(QLatin1Char(r.a)) + QLatin1Char(r.b);
    }
    EXPECT_EQ(pairs.size(), 16);
}

TEST(WireRouter, SideLettersTurnClockwiseAndEveryCodeOfAPairRoutesAlike) {
    const Facing up = Facing::Up, right = Facing::Right, down = Facing::Down, left = Facing::Left;
    const struct {
        char side;
        Facing turns[4];
    } rows[] = {{'U', {up, right, down, left}},
                {'L', {left, up, right, down}},
                {'D', {down, left, up, right}},
                {'R', {right, down, left, up}}};
    for (const auto& r : rows) {
        for (int t = 0; t < 4; ++t) {
            Facing f = Facing::Up;
            ASSERT_TRUE(wires::facingOf(QLatin1Char(r.side), QChar(u'0' + t), f));
            EXPECT_EQ(f, r.turns[t]) << r.side << t;
        }
    }
    Facing f;
    EXPECT_FALSE(wires::facingOf(QLatin1Char('X'), QLatin1Char('0'), f));
    EXPECT_FALSE(wires::facingOf(QLatin1Char('U'), QLatin1Char('4'), f));

    // Every code standing for (down, right) routes as "D0R0".
    const QString expected = text(wires::route(end(1000, 1000, 'D'), end(2000, 1500, 'R')));
    int codes = 0;
    for (const char* a : {"D0", "R1", "U2", "L3"})
        for (const char* b : {"R0", "U1", "L2", "D3"}) {
            EXPECT_EQ(text(wires::route(end(1000, 1000, a[0], a[1]), end(2000, 1500, b[0], b[1]))), expected) << a << b;
            ++codes;
        }
    EXPECT_EQ(codes, 16);
    // A side that is no direction, at either end, routes as two right-facing ends.
    const QString rightRight = text(wires::route(end(1000, 1000, 'R'), end(2000, 1500, 'R')));
    EXPECT_EQ(text(wires::route(end(1000, 1000, 'X'), end(2000, 1500, 'U'))), rightRight);
    EXPECT_EQ(text(wires::route(end(1000, 1000, 'D'), end(2000, 1500, 'R', '7'))), rightRight);
}

TEST(WireRouter, AJunctionLeavesWithoutAStub) {
    const QVector<QLineF> lines = wires::route(end(2000, 2000, 'R', '0', true), end(1000, 3000, 'R'));
    EXPECT_EQ(text(lines), QStringLiteral("2000,2000 2000,2000; 1000,3000 1125,3000; 2000,2000 2000,3000; "
                                          "2000,3000 1125,3000"));
}

class DrawingWires : public DrawingTest {
protected:
    DrawingWires() { newDrawing(); }
    // A two-terminal symbol (terminals at -500,0 facing left and 500,0 facing right) with its connections.
    QString contact(double x, double y, const QString& turn = QStringLiteral("0"),
                    const QString& scale = QStringLiteral("1"), const QString& held = QString()) {
        return add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")},
                                                      {6, QStringLiteral("n;n;n")},
                                                      {8, scale},
                                                      {16, n(x)},
                                                      {17, n(y)},
                                                      {18, QStringLiteral("FR$;-500;-250;1000;500")},
                                                      {19, turn},
                                                      {29, QStringLiteral("-500;0;500;0")},
                                                      {30, QStringLiteral("CN$;;L;") + held + QStringLiteral(";R")}}));
    }
};

TEST_F(DrawingWires, WiresJoinListedTerminalsWithRealCoordinates) {
    // Terminal 02 of the first contact (right end, 2500,1000) is named by terminal 00 of the second (left end).
    contact(2000, 1000);
    contact(4000, 3000, QStringLiteral("0"), QStringLiteral("1"));
    QString record = elementFields(QStringLiteral("ETT001")).join(QLatin1Char('|'));
    record.replace(QStringLiteral("CN$;;L;;R"), QStringLiteral("CN$;R&ETT000[02];L;;R"));
    ASSERT_TRUE(rewriteElement(QStringLiteral("ETT001"), record.split(QLatin1Char('|')), QStringLiteral("NO_PUSH")));
    // Left holding end at (3500, 3000), right named end at (2500, 1000): x of B is below x of A, so Q.
    EXPECT_EQ(text(wires::drawingWires(currentContent())),
              QStringLiteral("3500,3000 3375,3000; 2500,1000 2625,1000; 3375,3000 2625,3000; 2625,3000 2625,1000"));

    // Negative, large and fractional points are carried as they are.
    const struct {
        const char* x;
        const char* y;
        const char* scale;
        const char* start;
    } rows[] = {{"-2000", "-700", "1", "-2500,-700"},
                {"150000", "20", "1", "149500,20"},
                {"1000", "1000", "0.75", "625,1000"},
                {"1062.5", "1000", "1.5", "312.5,1000"}};
    for (const auto& r : rows) {
        QStringList second = elementFields(QStringLiteral("ETT001"));
        second[16] = QLatin1String(r.x);
        second[17] = QLatin1String(r.y);
        second[8] = QLatin1String(r.scale);
        rewriteElement(QStringLiteral("ETT001"), second, QStringLiteral("NO_PUSH"));
        EXPECT_TRUE(text(wires::drawingWires(currentContent())).startsWith(QLatin1String(r.start))) << r.x;
    }
}

TEST_F(DrawingWires, WiresFollowTurnsAndMissingEndsAreLeftOut) {
    contact(2000, 1000);
    contact(4000, 1000, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("R&ETT000[02]"));
    // Turned a quarter, the holding contact's right terminal (500, 0) lies below its position and faces down.
    QStringList f = elementFields(QStringLiteral("ETT001"));
    f[19] = QStringLiteral("1");
    rewriteElement(QStringLiteral("ETT001"), f, QStringLiteral("NO_PUSH"));
    EXPECT_EQ(text(wires::drawingWires(currentContent())),
              QStringLiteral("4000,1500 4000,1625; 2500,1000 2625,1000; 4000,1625 2625,1625; 2625,1625 2625,1000"));

    // A wire naming a deleted element, a terminal beyond the list or another drawing's element is not drawn.
    for (const char* held : {"R&ETT009[02]", "R&ETT000[04]", "Rx"}) {
        f = elementFields(QStringLiteral("ETT001"));
        f[30] = QStringLiteral("CN$;") + QLatin1String(held) + QStringLiteral(";L;;R");
        rewriteElement(QStringLiteral("ETT001"), f, QStringLiteral("NO_PUSH"));
        EXPECT_EQ(text(wires::drawingWires(currentContent())), QString()) << held;
    }
}

TEST_F(DrawingWires, TheRedrawDrawsWiresLastWithTheirPen) {
    RecordingCanvas canvas;
    canvas.setSize(12550, 7440);
    contact(2000, 1000);
    contact(4000, 1000);
    // Terminals without connections: no wire, the pen left as the elements set it.
    Dibujaplano(currentContent(), &canvas);
    canvas.setDrawWidth(7);
    canvas.foreColor = 5;
    Dibujaconexiones(currentContent(), &canvas);
    EXPECT_EQ(canvas.drawWidth(), 7);
    EXPECT_EQ(canvas.foreColor, 5);

    QStringList f = elementFields(QStringLiteral("ETT001"));
    f[30] = QStringLiteral("CN$;R&ETT000[02];L;;R");
    rewriteElement(QStringLiteral("ETT001"), f, QStringLiteral("NO_PUSH"));
    canvas.ops.clear();
    Dibujaplano(currentContent(), &canvas);
    const QStringList lines = canvas.of(QStringLiteral("line"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("line 2625,1000 2625,1000 c=1052688 w=2 ")))
        << lines.last().toStdString();
    EXPECT_EQ(canvas.drawWidth(), 2);
    EXPECT_EQ(canvas.foreColor, 0x101010);
}

}  // namespace
