#pragma once
// The routes of the application view's connection lines: each link becomes an orthogonal line from its start (the
// right end of its source's connection point, left rightwards) to its end (the left end of its destination's label
// line, reached from the left), in lanes of its own. Lines of different sources never run along one another, never
// pass through a connection point other than those of their own ends, keep off task blocks and column boxes, never
// run along a label line nor touch its ends, and cross one another and labels as little as they can. The search for
// them is bounded: a link it finds no way for within its bound, or whose end a block or box hides, takes the lanes
// the lines took before (forward across the middle, backward around both ends, each lane 50 twips from the last).
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace linkroutes {

struct Link {
    QPointF start;
    QPointF end;
    QString source;       // the references of the elements at the two ends (without ":")
    QString destination;  // a connection point of either is the link's own
    bool operator==(const Link&) const = default;
};

// What the lines keep clear of.
struct Scene {
    struct Point {
        QRectF zone;
        QString reference;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> points;   // connection points, with the reference of the element they belong to
    std::vector<QRectF> boxes;   // task blocks and column boxes
    std::vector<QLineF> labels;  // horizontal label lines
    bool operator==(const Scene&) const = default;
};

using Route = std::vector<QLineF>;

// One route per link, in the order of the links: its segments from the start to the end, each horizontal or
// vertical. Links that leave one start share a source and may share their lines.
std::vector<Route> route(const std::vector<Link>& links, const Scene& scene);

}  // namespace linkroutes
