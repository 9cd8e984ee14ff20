#pragma once
// The routes of the application view's connection lines: each link becomes an orthogonal line from its start (the right
// end of its source's connection point, left rightwards) to its end (the left end of its destination's label line,
// reached from the left), in lanes of its own. Lines of different sources keep apart (nearer than forty twips they read
// as one) where the room between what they keep off allows; in a corridor too narrow for every line that passes it they
// are spread as far apart as it allows (a corridor of very many, over the rows ahead of labels' free ends too), and may
// run on one pixel. They never pass through a connection point other than those of their own ends, keep off task
// blocks, column boxes and the names of labels, never run along a label line nor pass nearer than eight pixels to the
// end of one (or of the connection point at its end) but those beside their own ends, nor run along the row ahead of a
// label line's free end (forty pixels along it and eight about it) but from or to that end (they would read as wired to
// it), never turn back along the row or column they came on, and cross one another and label lines as little as they
// can. The search for them is bounded: a link it finds no way for within its bound, or whose end a block or box hides,
// takes lanes moved over, 50 twips at a time, to the nearest that keep off what the rule keeps lines off and, where
// room allows, off the other lines, blocks and boxes. Every line is checked against the rule: one that passes the end
// of another label line or runs along the row ahead of one, runs through another element's connection point, a name or
// a column's box, or along a label line, or that leaves the view though neither of its ends lies beyond it, takes a way
// found over a lattice of the areas the rule keeps lines off that keeps the rule wherever one exists (else off the
// ends, the rows ahead of them and the points, else off the ends and the rows ahead, else off the ends), apart from the
// lines of other sources where there is room. Lines of one source run on one line where they go the same way, or apart
// as lines of different sources are (drawn side by side a few pixels apart, they read as one line drawn thick).
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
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
    std::vector<QLineF> labels;  // horizontal label lines, each from its element to its free end (where its links
                                 // attach)
    std::vector<QRectF> names;   // the names over them
    QRectF area;                 // where the lines show (they keep within it but to reach an end outside it); empty:
                                 // anywhere
    QRectF outer;                // where a line goes beyond the area where no way within it keeps the rule (as far
                                 // as within it); empty: nowhere
    bool operator==(const Scene&) const = default;
};

using Route = std::vector<QLineF>;

// A routing of more links lays no grid and searches for none: the search's budget would leave each link too few steps
// to find a way (some 470), so that most take the fallback's ways anyway, and the few lines found cross others no
// less than those ways do, at the cost of the grid and of the whole budget.
constexpr size_t kMostSearched = 64;

// How far along the row ahead of a label line's free end lines keep off it, but those from or to that end.
constexpr double kAheadOfLabel = 600;

// A routing's grid holds at most this many nodes, whatever the coordinates: its lanes are spread wider on a larger one.
constexpr int kMostNodes = 400000;

// What one routing did.
struct Effort {
    int kept = 0;      // routes taken over from the routing before, the same or moved
    int searched = 0;  // links searched for (those with no end hidden under a box)
    int found = 0;     // of those, links a way was found for
    int steps = 0;     // steps of all searches, never more than budget
    int budget = 0;
    int table = 0;  // the states a search's table holds: two a node of the grid
};

// Routes links and keeps, for the next routing, its working arrays and what it routed: the same links and scene, or
// both moved by one offset (a view moved as a whole), keep their routes, moved with them.
class Router {
public:
    Router();
    ~Router();
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // One route per link, in the order of the links: its segments from the start to the end, each horizontal or
    // vertical. Links that leave one start share a source and may share their lines.
    const std::vector<Route>& route(const std::vector<Link>& links, const Scene& scene);
    // The links, scene and routes of the last routing, and what it did.
    const std::vector<Link>& links() const;
    const Scene& scene() const;
    const std::vector<Route>& routes() const;
    const Effort& effort() const;
    // Forgets the last routing (its arrays stay).
    void clear();

    struct Work;

private:
    std::unique_ptr<Work> m_work;
};

// A routing of its own, with nothing kept from before.
std::vector<Route> route(const std::vector<Link>& links, const Scene& scene);

}  // namespace linkroutes
