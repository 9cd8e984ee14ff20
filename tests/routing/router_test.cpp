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

}  // namespace
