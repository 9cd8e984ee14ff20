// The router of the application view's connection lines on scenes laid out as the view lays them: it ends within its
// budget whatever the coordinates, a view moved as a whole keeps its routes moved with it, and no routing depends on
// the one before.
#include "routing/router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../../bench/linepairs.h"

namespace {

using linkroutes::Link;
using linkroutes::Route;
using linkroutes::Scene;

// A column of inputs (label lines from 1000 to 2100, connection points right of them) and a task block at (x, y) with
// one input pin per input (label lines from the block leftwards, to where their links attach), each linked to its
// input; all moved by offset.
struct View {
    std::vector<Link> links;
    Scene scene;
};
View inputsToBlock(int inputs, double x, double y, QPointF offset = {}) {
    View v;
    for (int i = 0; i < inputs; ++i) {
        const QString input = QStringLiteral("INP00") + QString::number(i);
        const QString pin = QStringLiteral("TIN00") + QString::number(i) + QStringLiteral("TSK000");
        const double row = 350 + 230 * i;
        const double pinRow = y + 400 + 250 * i;
        v.scene.points.push_back({QRectF(2040, row - 110, 220, 220).translated(offset), input});
        v.scene.labels.push_back(QLineF(1000, row, 2100, row).translated(offset));
        v.scene.names.push_back(QRectF(1060, row - 200, 600, 200).translated(offset));
        v.scene.boxes.push_back(QRectF(350, row - 100, 650, 200).translated(offset));
        v.scene.labels.push_back(QLineF(x, pinRow, x - 1100, pinRow).translated(offset));
        v.scene.names.push_back(QRectF(x - 700, pinRow - 200, 640, 200).translated(offset));
        v.links.push_back({QPointF(2200, row + 5) + offset, QPointF(x - 1100, pinRow) + offset, input, pin});
    }
    v.scene.boxes.push_back(QRectF(x, y, 2000, std::max(3, inputs) * 250 + 350).translated(offset));
    return v;
}

bool joinsItsEnds(const Route& route, const Link& link) {
    return !route.empty() && route.front().p1() == link.start && route.back().p2() == link.end;
}

// Links with ends as far out as a damaged file could put them (before the view kept its blocks within its bounds),
// with ends that are no numbers, and very many links: every routing ends within its budget, with a search table
// bounded whatever the coordinates, not by how far apart a link's ends lie; the links it could search for join their
// ends.
TEST(LinkRoutes, EveryRoutingEndsWithinItsBudgetWhateverTheCoordinates) {
    const double far = 3e18;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<Link> links;
        bool joined;  // whether every route joins its link's ends
    };
    std::vector<Case> cases = {
        {"both ends 3E18 down", {{QPointF(9200, far), QPointF(7900, far + 400), "TOT000TSK000", "TIN000TSK001"}}, true},
        {"one end 3E18 down", {{QPointF(2200, 355), QPointF(7900, far), "INP000", "TIN000TSK000"}}, true},
        {"6E6 twips apart", {{QPointF(2200, 355), QPointF(6e6, 1000), "INP000", "TIN000TSK000"}}, true},
        {"ends no numbers", {{QPointF(nan, 355), QPointF(7900, inf), "INP000", "TIN000TSK000"}}, false},
    };
    // A block at 3E18 as the view drew it before: its pins' rows all round to the same number.
    View damaged = inputsToBlock(4, 5000, far);
    cases.push_back({"a block 3E18 down", damaged.links, true});
    // Four thousand links from 64 inputs to pins in ten columns.
    std::vector<Link> many;
    for (int k = 0; k < 4000; ++k)
        many.push_back({QPointF(2200, 355 + 230 * (k % 64)), QPointF(4000 + 2500 * (k % 10), 1000 + 10 * k),
                        QStringLiteral("INP%1").arg(k % 64), QStringLiteral("TIN%1").arg(k)});
    cases.push_back({"4000 links", many, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        linkroutes::Router router;
        const std::vector<Route>& routes = router.route(c.links, damaged.scene);
        ASSERT_EQ(routes.size(), c.links.size());
        const linkroutes::Effort& effort = router.effort();
        EXPECT_GT(effort.budget, 0);
        EXPECT_LE(effort.steps, effort.budget);
        EXPECT_LE(effort.table, 2 * linkroutes::kMostNodes);
        if (c.joined) {
            for (size_t k = 0; k < routes.size(); ++k) EXPECT_TRUE(joinsItsEnds(routes[k], c.links[k])) << k;
        }
    }
}

// The view moved up by a pixel, and across and down: the routes are those of the view before, moved, taken over
// without a search, and the same as a routing of the moved view of its own.
TEST(LinkRoutes, AViewMovedAsAWholeKeepsItsRoutesMoved) {
    const View before = inputsToBlock(6, 5000, 600);
    linkroutes::Router router;
    const std::vector<Route> first = router.route(before.links, before.scene);
    EXPECT_EQ(router.effort().found, 6);
    for (const QPointF by : {QPointF(0, -15), QPointF(150, 2000)}) {
        const View moved = inputsToBlock(6, 5000, 600, by);
        const std::vector<Route>& routes = router.route(moved.links, moved.scene);
        EXPECT_EQ(router.effort().kept, 6);
        EXPECT_EQ(router.effort().steps, 0);
        EXPECT_EQ(routes, linkroutes::route(moved.links, moved.scene));
        for (size_t k = 0; k < routes.size(); ++k) {
            Route expected = first[k];
            for (QLineF& segment : expected) segment.translate(by);
            EXPECT_EQ(routes[k], expected);
        }
    }
}

// A block moved down, then back: each routing is that of its view alone, whatever the router routed before.
TEST(LinkRoutes, NoRoutingDependsOnTheOneBefore) {
    const View first = inputsToBlock(6, 5000, 600);
    const View moved = inputsToBlock(6, 5000, 1400);
    linkroutes::Router router;
    const std::vector<Route> before = router.route(first.links, first.scene);
    EXPECT_EQ(router.route(moved.links, moved.scene), linkroutes::route(moved.links, moved.scene));
    EXPECT_EQ(router.effort().kept, 0);
    EXPECT_EQ(router.route(first.links, first.scene), before);
}

// Inputs, each linked to a pin its block's box hides, so that no line is searched for: each line runs down a lane
// between the column and the block, 4600 twips, along the lines of forty other inputs, twenty at a time, with room for
// thirty lanes. Lines of different sources keep lanes of their own, also where so many lines leave each line few lanes
// to try (400 inputs): no two run closer than kNear along one another.
TEST(LinkRoutes, LinesWithoutASearchKeepLanesApartWhereThereIsRoom) {
    for (const int inputs : {60, 400}) {
        SCOPED_TRACE(inputs);
        View v;
        for (int i = 0; i < inputs; ++i) {
            const QString input = QStringLiteral("INP%1").arg(i, 3, 10, QLatin1Char('0'));
            const double row = 350 + 230 * i;
            const double pinRow = row + 4600;
            v.scene.points.push_back({QRectF(2040, row - 110, 220, 220), input});
            v.scene.labels.push_back(QLineF(1000, row, 2100, row));
            v.scene.names.push_back(QRectF(1060, row - 200, 600, 200));
            v.scene.boxes.push_back(QRectF(350, row - 100, 650, 200));
            v.links.push_back({QPointF(2200, row + 5), QPointF(4000, pinRow), input,
                               QStringLiteral("TIN%1TSK000").arg(i, 3, 10, QLatin1Char('0'))});
        }
        v.scene.boxes.push_back(QRectF(3950, 0, 2000, 230 * inputs + 6000));
        linkroutes::Router router;
        const std::vector<Route>& routes = router.route(v.links, v.scene);
        EXPECT_EQ(router.effort().searched, 0);
        for (size_t k = 0; k < routes.size(); ++k) ASSERT_TRUE(joinsItsEnds(routes[k], v.links[k])) << k;
        const linepairs::Alongside along = linepairs::alongside(v.links, routes, linepairs::kNear);
        EXPECT_EQ(along.pairs, 0) << along.longestAt.x1() << "," << along.longestAt.y1() << " " << along.longest;
        EXPECT_LE(along.mostOnOne, 1) << along.mostOnOneAt;
    }
}

// A block of two to five output pins (label lines rightwards from its right edge, connection points at their free
// ends), its first pin linked to a label to the right whose row takes every place ten twips apart from the block's
// first pin row to below its last: no line runs along a row nearer than eight pixels (120 twips) to another pin's row
// ahead of its free end (600 along it), where it reads as that pin's line going on (the line turned down just right
// of the pin below and ran along its end's row five pixels under that pin's).
TEST(LinkRoutes, LinesLeavingAPinKeepOffTheRowsAheadOfItsNeighbours) {
    int views = 0;
    for (int pins = 2; pins <= 5; ++pins)
        for (const double to : {9000.0, 12000.0, 15000.0, 18000.0})
            for (double row = 1400; row <= 1400 + 250 * pins; row += 10) {
                Scene scene;
                for (int p = 0; p < pins; ++p) {
                    const double y = 1400 + 250 * p;
                    scene.labels.push_back(QLineF(7000, y, 8100, y));
                    scene.names.push_back(QRectF(7060, y - 200, 700, 200));
                    scene.points.push_back({QRectF(8040, y - 110, 220, 220), QStringLiteral("TOT00%1TSK000").arg(p)});
                }
                scene.boxes.push_back(QRectF(5000, 1000, 2000, std::max(3, pins) * 250 + 350));
                scene.labels.push_back(QLineF(to + 1100, row, to, row));
                scene.names.push_back(QRectF(to + 300, row - 200, 740, 200));
                scene.boxes.push_back(QRectF(to + 1100, row - 100, 650, 200));
                scene.area = QRectF(0, 0, 28800, 199998);
                const std::vector<Link> links{{QPointF(8200, 1405), QPointF(to, row), "TOT000TSK000", "OUT000"}};
                const std::vector<Route> routes = linkroutes::route(links, scene);
                ++views;
                ASSERT_TRUE(joinsItsEnds(routes[0], links[0]));
                for (const QLineF& s : routes[0])
                    for (int p = 1; p < pins; ++p) {
                        const double y = 1400 + 250 * p;
                        const bool ahead = s.y1() == s.y2() && std::abs(s.y1() - y) < 120 &&
                                           std::max(s.x1(), s.x2()) > 8100 && std::min(s.x1(), s.x2()) < 8700;
                        EXPECT_FALSE(ahead) << pins << " pins, the end at " << to << "," << row << ": along " << s.y1()
                                            << " from " << s.x1() << " to " << s.x2() << ", ahead of pin " << p;
                    }
            }
    EXPECT_EQ(views, 4 * (51 + 76 + 101 + 126));
}

// Four inputs, each linked to an input pin of a block beside them and to one of a block farther off, INP000 and INP001
// to pins of a block far below as well, INP000 to one far right too (the links and scene of the example Bomba of four
// tasks on a 1920 pixels wide screen cut down to what makes the fault: a column's box, the block beside the inputs and
// a label of each); the far block's pins moved over places across and down. The branches of one source run on one line
// where they go the same way, or apart as lines of different sources keep (INP002's two lines ran down 19 twips apart,
// drawn a pixel apart, and read as one line drawn thick; where the far pins' rows lay 5 twips above the inputs', a line
// stepped to its end's row on leaving INP000's row and ran along its sibling a pixel apart): no two of their segments
// run along one another nearer than kApart, each on a row or column of pixels of its own; nor do lines of different
// sources.
TEST(LinkRoutes, BranchesOfOneSourceRunOnOneLineOrApart) {
    const std::vector<Link> links = {{QPointF(2200, 355), QPointF(4900, 1150), "INP000", "TIN000TSK000"},
                                     {QPointF(2200, 585), QPointF(4900, 1400), "INP001", "TIN001TSK000"},
                                     {QPointF(2200, 815), QPointF(4900, 1650), "INP002", "TIN002TSK000"},
                                     {QPointF(2200, 1045), QPointF(4900, 1900), "INP003", "TIN003TSK000"},
                                     {QPointF(2200, 355), QPointF(10860, 850), "INP000", "TIN000TSK001"},
                                     {QPointF(2200, 585), QPointF(10860, 1100), "INP001", "TIN001TSK001"},
                                     {QPointF(2200, 815), QPointF(10860, 1350), "INP002", "TIN002TSK001"},
                                     {QPointF(2200, 1045), QPointF(10860, 1600), "INP003", "TIN003TSK001"},
                                     {QPointF(2200, 355), QPointF(5049, 10185), "INP000", "TIN000TSK002"},
                                     {QPointF(2200, 585), QPointF(5049, 10435), "INP001", "TIN001TSK002"},
                                     {QPointF(2200, 355), QPointF(15705, 2800), "INP000", "TIN000TSK003"}};
    Scene scene;
    scene.boxes = {QRectF(350, 2480, 650, 200), QRectF(6000, 750, 2000, 1350)};
    scene.labels = {QLineF(1000, 1960, 2100, 1960), QLineF(6000, 1400, 4900, 1400)};
    scene.area = QRectF(0, 0, 28800, 14835);
    scene.outer = QRectF(0, 0, 28800, 199998);
    int views = 0;
    for (double dx = -3000; dx <= 3000; dx += 250)
        for (double dy = -500; dy <= 2000; dy += 125) {
            std::vector<Link> moved = links;
            for (size_t k = 4; k < 8; ++k) moved[k].end += QPointF(dx, dy);
            const std::vector<Route> routes = linkroutes::route(moved, scene);
            ++views;
            ASSERT_EQ(routes.size(), moved.size());
            for (size_t k = 0; k < routes.size(); ++k) ASSERT_TRUE(joinsItsEnds(routes[k], moved[k])) << k;
            const linepairs::Branches branches = linepairs::branchesAlong(moved, routes);
            const QLineF& at = branches.longestAt;
            EXPECT_EQ(branches.segments, 0) << "the far pins moved by " << dx << "," << dy << ": the lines to "
                                            << moved[branches.linkA].destination.toStdString() << " and "
                                            << moved[branches.linkB].destination.toStdString() << " from " << at.x1()
                                            << "," << at.y1() << " to " << at.x2() << "," << at.y2();
            EXPECT_EQ(linepairs::alongside(moved, routes, linepairs::kApart, linepairs::kAlong).pairs, 0)
                << "the far pins moved by " << dx << "," << dy;
        }
    EXPECT_EQ(views, 25 * 21);
}

// Whether a line turns back along the row or column it came on: a segment followed, past any of no length, by one the
// other way along its row or column, or one that leaves its start or reaches its end leftwards, over its own label
// line.
bool turnsBack(const Route& route) {
    QPointF way(1, 0);
    for (const QLineF& s : route) {
        const QPointF d = s.p2() - s.p1();
        if (d.isNull()) continue;
        if (d.x() * way.x() < 0 || d.y() * way.y() < 0) return true;
        way = d;
    }
    return way.x() < 0;
}

// Scenes cut down to what makes a line turn back: two outputs of a block over the output column linked to the outputs
// up and right of them (the search went right from the first pin, back past it and up); an input linked to a pin beyond
// a column of labels on the view's right edge, with an output's line over them (the way over the lattice went up a
// column and back down it); and nine lines of a view users draw, where an input's line and another crossing it twice
// swapped columns (the input's column went past its pin, and its line back into the pin over the pin's label line); and
// an output whose way lies up and back past it, a lane of the coarser searches right of it, and the next left of it
// (the line went right to the one, back past its start to the other, later round by a row below its start). No line
// turns back, nor passes back through its own start's connection point; each joins its ends.
TEST(LinkRoutes, NoLineTurnsBackAlongItself) {
    const auto link = [](double x0, double y0, double x1, double y1, const char* source, const char* destination) {
        return Link{QPointF(x0, y0), QPointF(x1, y1), QLatin1String(source), QLatin1String(destination)};
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        Scene scene;
    };
    Case cases[] = {
        {"two outputs of a block over the output column",
         {link(17990, 895, 18290, 350, "TOT000TSK000", "OUT000"),
          link(17990, 1395, 18290, 810, "TOT002TSK000", "OUT002")},
         {}},
        {"an input past a column of labels on the view's edge",
         {link(2200, 355, 14260, 540, "INP000", "TIN000TSK000"),
          link(18560, 545, 13160, 350, "TOT000TSK000", "OUT000")},
         {}},
        {"two lines crossing twice",
         {link(2200, 1965, 8200, 3000, "INP007", "TIN000TSK001"),
          link(12500, 3005, 13160, 2270, "TOT000TSK001", "MON000"),
          link(2200, 1505, 5200, 7800, "INP005", "TIN000TSK002"),
          link(7540, 4705, 13160, 1960, "TOT000TSK004", "OUT007"),
          link(2200, 355, 2860, 1000, "INP000", "TIN000TSK005"), link(2200, 2275, 3240, 3000, "CMD000", "TIN000TSK006"),
          link(7540, 3005, 13160, 1730, "TOT000TSK006", "OUT006"),
          link(2200, 1735, 8200, 12900, "INP006", "TIN000TSK009"),
          link(2200, 815, 3240, 11200, "INP002", "TIN000TSK010")},
         {}},
        {"an output whose way lies back past it",
         {link(2200, 1275, 18800, 1500, "INP004", "TIN000TSK001"),
          link(12740, 3405, 26600, 1270, "TOT000TSK004", "OUT004"),
          link(16500, 7905, 26600, 2270, "TOT000TSK005", "MON000")},
         {}},
    };
    cases[0].scene.points.push_back({QRectF(17830, 780, 220, 220), QStringLiteral("TOT000TSK000")});
    cases[0].scene.area = QRectF(0, 0, 20490, 199998);
    for (const double row : {350, 580, 810}) {
        cases[1].scene.labels.push_back(QLineF(13160, row, 14260, row));
        cases[1].scene.names.push_back(QRectF(13414, row - 192, 786, 192));
    }
    cases[1].scene.area = QRectF(0, 0, 15360, 199998);
    cases[2].scene.boxes = {QRectF(350, 250, 650, 200), QRectF(9300, 2600, 2000, 1100), QRectF(6300, 7400, 2000, 1100),
                            QRectF(4340, 4300, 2000, 1100)};
    cases[2].scene.labels = {QLineF(1000, 810, 2100, 810), QLineF(1000, 1500, 2100, 1500)};
    cases[2].scene.names = {QRectF(1060, 1078, 743, 192), QRectF(13274, 2388, 926, 192), QRectF(8497, 2808, 743, 192),
                            QRectF(11360, 2808, 833, 192), QRectF(3329, 2808, 951, 192)};
    cases[2].scene.area = QRectF(0, 0, 15360, 199998);
    cases[3].scene.points.push_back({QRectF(12580, 3290, 220, 220), QStringLiteral("TOT000TSK004")});
    cases[3].scene.boxes = {QRectF(14500, 2300, 2000, 1100), QRectF(5200, 500, 2000, 1100)};
    cases[3].scene.labels = {QLineF(17160, 7900, 18260, 7900)};
    cases[3].scene.names = {QRectF(13580, 2508, 860, 192)};
    cases[3].scene.area = QRectF(0, 0, 28800, 199998);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Route> routes = linkroutes::route(c.links, c.scene);
        ASSERT_EQ(routes.size(), c.links.size());
        for (size_t k = 0; k < routes.size(); ++k) {
            EXPECT_TRUE(joinsItsEnds(routes[k], c.links[k])) << k;
            EXPECT_FALSE(turnsBack(routes[k])) << k;
            for (const Scene::Point& point : c.scene.points) {
                if (point.reference != c.links[k].source || !point.zone.contains(c.links[k].start)) continue;
                for (size_t t = 1; t < routes[k].size(); ++t) {
                    const QRectF s = QRectF(routes[k][t].p1(), routes[k][t].p2()).normalized();
                    const QRectF& z = point.zone;
                    EXPECT_FALSE(s.left() <= z.right() && z.left() <= s.right() && s.top() <= z.bottom() &&
                                 z.top() <= s.bottom())
                        << k << " segment " << t;
                }
            }
        }
    }
}

}  // namespace
