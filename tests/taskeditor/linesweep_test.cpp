// A task block swept over the whole application view and beyond its edges, its pins linked to the columns' variables
// by the editor's gesture, on the canvases of a 1024, a 1366 and a 1920 pixels wide screen: wherever it stands, no
// connection line passes the end of another element's label line, nor runs through another element's connection
// point, the name of its label or its box in a column, where a way that keeps off them exists.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "../../bench/appgen.h"  // the gesture the benchmarks link by
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/textmetrics.h"

namespace {

using appgen::DropOn;
using editortest::DrawnLines;
using linkroutes::Link;
using linkroutes::Route;
using linkroutes::Scene;

// What the view lays out with its block at one place: the links and the scene the router takes, and what is drawn of
// the labels, the connection points and the boxes the lines are checked against.
struct Layout {
    std::vector<Link> links;
    Scene scene;
    DrawnLines drawn;
};

// The parts of a layout that are the block's, which move with it, a flag each, list by list.
struct Moving {
    std::vector<char> starts, ends, points, boxes, labels, names, drawnPoints, drawnLabels, drawnBoxes;
};

// The layout moved by `by`: its parts that move.
QPointF moved(const QPointF& p, QPointF by) { return p + by; }
QRectF moved(const QRectF& r, QPointF by) { return r.translated(by); }
QLineF moved(const QLineF& l, QPointF by) { return l.translated(by); }
Scene::Point moved(const Scene::Point& p, QPointF by) { return {p.zone.translated(by), p.reference}; }
// What is drawn of a label (its line and name), or of a connection point or a box.
DrawnLines::Drawn moved(const DrawnLines::Drawn& d, QPointF by) {
    const bool label = !d.line.isNull();
    return {label ? d.point : d.point.translated(by), label ? d.line.translated(by) : d.line,
            label ? d.name.translated(by) : d.name, d.element};
}

// Which parts of list a are those of list b moved by `by`, the others the same; false when any is neither.
template <class T>
bool compare(const T& a, const T& b, QPointF by, std::vector<char>& moving) {
    if (a.size() != b.size()) return false;
    moving.assign(size_t(a.size()), 0);
    for (qsizetype i = 0; i < qsizetype(a.size()); ++i) {
        if (a[i] == b[i]) continue;
        if (!(moved(a[i], by) == b[i])) return false;
        moving[size_t(i)] = 1;
    }
    return true;
}

template <class T>
void move(T& parts, const std::vector<char>& moving, QPointF by) {
    for (qsizetype i = 0; i < qsizetype(parts.size()); ++i)
        if (moving[size_t(i)]) parts[i] = moved(parts[i], by);
}

std::vector<QPointF> starts(const Layout& l) {
    std::vector<QPointF> out;
    for (const Link& link : l.links) out.push_back(link.start);
    return out;
}
std::vector<QPointF> ends(const Layout& l) {
    std::vector<QPointF> out;
    for (const Link& link : l.links) out.push_back(link.end);
    return out;
}

// The parts of layout a that moved in layout b, laid out with the block moved by `by`; false when anything else
// differs.
bool movingParts(const Layout& a, const Layout& b, QPointF by, Moving& m) {
    return a.scene.area == b.scene.area && compare(starts(a), starts(b), by, m.starts) &&
           compare(ends(a), ends(b), by, m.ends) && compare(a.scene.points, b.scene.points, by, m.points) &&
           compare(a.scene.boxes, b.scene.boxes, by, m.boxes) &&
           compare(a.scene.labels, b.scene.labels, by, m.labels) &&
           compare(a.scene.names, b.scene.names, by, m.names) &&
           compare(a.drawn.points, b.drawn.points, by, m.drawnPoints) &&
           compare(a.drawn.labels, b.drawn.labels, by, m.drawnLabels) &&
           compare(a.drawn.boxes, b.drawn.boxes, by, m.drawnBoxes);
}

// The layout with the block moved by `by`.
Layout movedBlock(Layout l, const Moving& m, QPointF by) {
    for (size_t k = 0; k < l.links.size(); ++k) {
        if (m.starts[k]) l.links[k].start += by;
        if (m.ends[k]) l.links[k].end += by;
    }
    move(l.scene.points, m.points, by);
    move(l.scene.boxes, m.boxes, by);
    move(l.scene.labels, m.labels, by);
    move(l.scene.names, m.names, by);
    move(l.drawn.points, m.drawnPoints, by);
    move(l.drawn.labels, m.drawnLabels, by);
    move(l.drawn.boxes, m.drawnBoxes, by);
    l.drawn.links = l.links;
    return l;
}

// Whether an orthogonal line of the link that leaves its start and reaches its end rightwards can keep off the
// insides of all areas, and along rows off the bands, within bounds. Every such line can be moved onto the lines at
// the areas' and the bands' edges and the ends' (it keeps within the stretches of free room between them): a flood
// over their crossings tells.
bool wayExists(const Link& link, const std::vector<QRectF>& areas, const std::vector<QRectF>& bands,
               const QRectF& bounds) {
    std::vector<double> xs{link.start.x(), link.end.x(), bounds.left(), bounds.right()};
    std::vector<double> ys{link.start.y(), link.end.y(), bounds.top(), bounds.bottom()};
    for (const std::vector<QRectF>* list : {&areas, &bands})
        for (const QRectF& r : *list) {
            xs.insert(xs.end(), {r.left(), r.right()});
            ys.insert(ys.end(), {r.top(), r.bottom()});
        }
    for (std::vector<double>* axis : {&xs, &ys}) {
        std::sort(axis->begin(), axis->end());
        axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
    }
    const auto index = [](const std::vector<double>& axis, double v) {
        return int(std::lower_bound(axis.begin(), axis.end(), v) - axis.begin());
    };
    const int nx = int(xs.size());
    const int ny = int(ys.size());
    const auto inBounds = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < nx && j < ny && bounds.contains(QPointF(xs[size_t(i)], ys[size_t(j)]));
    };
    // Whether the step from (i, j) to (i2, j2) passes through an area (or, along a row, a band).
    const auto closed = [&](int i, int j, int i2, int j2) {
        const QLineF step(xs[size_t(i)], ys[size_t(j)], xs[size_t(i2)], ys[size_t(j2)]);
        if (std::any_of(areas.begin(), areas.end(), [&](const QRectF& r) { return editortest::passes(step, r); }))
            return true;
        return j == j2 &&
               std::any_of(bands.begin(), bands.end(), [&](const QRectF& r) { return editortest::passes(step, r); });
    };
    const int si = index(xs, link.start.x());
    const int sj = index(ys, link.start.y());
    const int ei = index(xs, link.end.x());
    const int ej = index(ys, link.end.y());
    if (!inBounds(si + 1, sj) || closed(si, sj, si + 1, sj) || !inBounds(ei - 1, ej) || closed(ei - 1, ej, ei, ej))
        return false;
    std::vector<char> seen(size_t(nx) * size_t(ny), 0);
    std::vector<std::pair<int, int>> flood{{si + 1, sj}};
    seen[size_t(sj * nx + si + 1)] = 1;
    for (size_t f = 0; f < flood.size(); ++f) {
        const auto [i, j] = flood[f];
        if (i == ei - 1 && j == ej) return true;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int i2 = i + di;
            const int j2 = j + dj;
            if (!inBounds(i2, j2) || seen[size_t(j2 * nx + i2)] || closed(i, j, i2, j2)) continue;
            seen[size_t(j2 * nx + i2)] = 1;
            flood.emplace_back(i2, j2);
        }
    }
    return false;
}

// The places where a line breaks the rule (linesPastOtherLabelEnds, linesThroughOtherElements) though a way that
// keeps off what the rule keeps lines off exists: the ends of label lines, and for a line through another element,
// every connection point, name, column box and label line besides (a line through one may have no other way), but
// those that hold one of the line's own ends and the connection points of its own elements. The ways keep within the
// view, 40 twips off its edges, but to reach an end beyond them, with 1500 twips of room about it.
std::vector<std::string> breaches(const DrawnLines& drawn, const QRectF& view) {
    std::vector<std::string> out;
    const std::vector<std::string> pastEnds = editortest::linesPastOtherLabelEnds(drawn);
    const std::vector<std::string> through = editortest::linesThroughOtherElements(drawn);
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        const Link& link = drawn.links[k];
        const std::string name = drawn.name(k);
        const auto of = [&](const std::vector<std::string>& found) {
            return std::any_of(found.begin(), found.end(),
                               [&](const std::string& f) { return f.rfind(name + " ", 0) == 0; });
        };
        const bool past = of(pastEnds);
        const bool others = of(through);
        if (!past && !others) continue;
        const auto own = [&](const QRectF& r) { return r.contains(link.start) || r.contains(link.end); };
        std::vector<QRectF> areas;
        std::vector<QRectF> bands;
        QRectF all = QRectF(link.start, link.end).normalized();
        for (const DrawnLines::Drawn& label : drawn.labels) {
            const QLineF& l = label.line;
            for (const QPointF& end : {l.p1(), l.p2()}) {
                const QRectF zone(end.x() - 120, end.y() - 40, 240, 80);
                if (!own(zone)) areas.push_back(zone);
            }
            const QRectF band(std::min(l.x1(), l.x2()), l.y1() - 40, std::abs(l.dx()), 80);
            if (others && !own(band)) bands.push_back(band);
            if (others && !own(label.name)) areas.push_back(label.name);
        }
        if (others) {
            for (const DrawnLines::Drawn& point : drawn.points) {
                const QRectF drawnCircle = point.point.adjusted(-5, -5, 5, 5);
                if (point.element != link.source && point.element != link.destination && !own(drawnCircle))
                    areas.push_back(drawnCircle);
            }
            for (const DrawnLines::Drawn& box : drawn.boxes)
                if (!own(box.point)) areas.push_back(box.point);
        }
        for (const QRectF& r : areas) all |= r;
        const QRectF in = view.adjusted(40, 40, -40, -40);
        const QRectF ends = QRectF(link.start, link.end).normalized();
        const QRectF region(QPointF(ends.left() < in.left() ? ends.left() - 1500 : in.left(),
                                    ends.top() < in.top() ? ends.top() - 1500 : in.top()),
                            QPointF(ends.right() > in.right() ? ends.right() + 1500 : in.right(),
                                    ends.bottom() > in.bottom() ? ends.bottom() + 1500 : in.bottom()));
        if (!wayExists(link, areas, bands, all.adjusted(-1500, -1500, 1500, 1500) & region)) continue;
        for (const std::vector<std::string>* found : {&pastEnds, &through})
            for (const std::string& f : *found)
                if (f.rfind(name + " ", 0) == 0) out.push_back(f);
    }
    return out;
}

// How the block's pins are linked: the pins it has on each side and the links made by the gesture, each from its
// source's connection point to its target.
struct Linking {
    const char* what;
    int pins;
    std::vector<std::pair<const char*, const char*>> links;
    std::vector<double> widths;  // of the canvases it is swept on
};

// Three inputs and three outputs, each linked to the block's pin of its number.
const std::vector<std::pair<const char*, const char*>> kThreeInOrder{
    {":INP000", ":TIN000TSK000"}, {":INP001", ":TIN001TSK000"}, {":INP002", ":TIN002TSK000"},
    {":TOT000TSK000", ":OUT000"}, {":TOT001TSK000", ":OUT001"}, {":TOT002TSK000", ":OUT002"}};

class SweptBlock : public FilesTest {
protected:
    // The default template with its block's pins added and linked, the view without its task window.
    void link(const Linking& linking) {
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")), -1);
        for (int p = 0; p < linking.pins; ++p)
            for (const QString& kind : {QStringLiteral("TIN"), QStringLiteral("TOT")}) {
                QString name;
                ASSERT_FALSE(core.Agregaregistro(QLatin1Char(':') + kind + QStringLiteral("000TSK000"),
                                                 kind + QStringLiteral("TSK000"), name, 0, QString(), 0)
                                 .isEmpty());
            }
        for (const auto& [source, target] : linking.links) {
            DropOn drop(core, QLatin1String(target));
            core.setConnectionWait(&drop);
            core.Inicioconexion(QLatin1String(source), QString(), QString(), QString());
            core.setConnectionWait(nullptr);
        }
        core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||*"));
        view.Controledit(QStringLiteral("LOAD"), QString());
    }
    Layout layoutAt(QPointF at) {
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||%1|%2").arg(at.x()).arg(at.y()));
        view.Controledit(QStringLiteral("PAINT"), QString());
        return {view.links(), view.routeScene(), DrawnLines(view)};
    }
    // What the view lays out with its block at a place where a block may stand, in the middle of the view, and one
    // twip across and down, with the parts that are the block's: the router's scene with the block anywhere else,
    // beyond the view's edges and over the columns too, is that layout with those parts moved.
    struct Movable {
        Layout layout;
        QPointF at;
        Moving across;
        Moving down;
        Layout movedTo(QPointF place) const {
            return movedBlock(movedBlock(layout, across, {place.x() - at.x(), 0}), down, {0, place.y() - at.y()});
        }
    };
    void movable(Movable& m) {
        m.at = QPointF(std::round(view.canvas().width() / 2) - 1000, 3000);
        m.layout = layoutAt(m.at);
        ASSERT_TRUE(movingParts(m.layout, layoutAt(m.at + QPointF(1, 0)), {1, 0}, m.across));
        ASSERT_TRUE(movingParts(m.layout, layoutAt(m.at + QPointF(0, 1)), {0, 1}, m.down));
        ASSERT_TRUE(std::count(m.across.starts.begin(), m.across.starts.end(), 1) +
                        std::count(m.across.ends.begin(), m.across.ends.end(), 1) ==
                    qsizetype(m.layout.links.size()));
    }

    editortest::FakePorts ports{&core};
    EditorCanvas view{TextMetrics::canvasFont()};
};

// The rows the block's top takes: every 70 twips down the first rows of the columns (a label's row is 230 below the one
// before, a pin's 250: 70 is no divisor of either, so that in 23 steps a pin's row takes every place, ten twips apart,
// between two rows of labels, and meets every row of labels it lines up with), below the columns and far below.
std::vector<double> rows() {
    std::vector<double> out;
    for (double y = 0; y <= 23 * 70; y += 70) out.push_back(y);
    for (const double y : {2500.0, 4000.0, 99999.0}) out.push_back(y);
    return out;
}

// The places across of the block's left edge: beyond the left edge, over and against the inputs, between the columns,
// against and over the outputs, beyond the right edge, and where a view saved on the widest screen holds it.
std::vector<double> columns(double width) {
    std::vector<double> out{-3000, -2100, -1200, -300, 600, 1500, 2400, 3000, 3400, 4200, width / 2};
    for (const double fromRight : {6600, 5700, 5000, 4500, 3600, 2700, 1800, 900, 0, -900})
        out.push_back(width - fromRight);
    for (const double x : {23800.0, 26800.0})
        if (x > width + 900) out.push_back(x);
    return out;
}

TEST_F(SweptBlock, NoLinePassesAnotherElementsLabelEndPointNameOrBox) {
    const Linking linkings[] = {
        {"one input, one output", 1, {{":INP000", ":TIN000TSK000"}, {":TOT000TSK000", ":OUT000"}}, {15360, 28800}},
        {"three inputs and outputs in order", 3, kThreeInOrder, {20490, 28800}},
        {"three inputs and outputs crossed, one input to two pins",
         3,
         {{":INP007", ":TIN000TSK000"},
          {":INP001", ":TIN001TSK000"},
          {":INP001", ":TIN002TSK000"},
          {":TOT000TSK000", ":OUT002"},
          {":TOT001TSK000", ":OUT007"},
          {":TOT002TSK000", ":OUT000"}},
         {20490, 28800}},
        {"a block of eight pins a side, three of each linked apart",
         8,
         {{":INP000", ":TIN004TSK000"},
          {":INP003", ":TIN000TSK000"},
          {":INP006", ":TIN007TSK000"},
          {":TOT001TSK000", ":OUT005"},
          {":TOT004TSK000", ":OUT000"},
          {":TOT007TSK000", ":OUT003"}},
         {15360, 28800}},
    };
    // Each linking at each width is laid out by the view, its block's parts found; every place of the block is that
    // layout with those parts moved.
    struct Sweep {
        std::string what;
        Movable layout;
        std::vector<QPointF> places;
        QRectF view;
    };
    std::vector<Sweep> sweeps;
    for (const Linking& linking : linkings) {
        SCOPED_TRACE(linking.what);
        link(linking);
        for (const double width : linking.widths) {
            view.canvas().setGeometry(0, 0, width, 10170);
            Sweep s{std::string(linking.what) + ", " + std::to_string(int(width)) + " wide",
                    {},
                    {},
                    QRectF(0, 0, width, 10170)};
            ASSERT_NO_FATAL_FAILURE(movable(s.layout));
            ASSERT_EQ(s.layout.layout.links.size(), linking.links.size());
            for (const double x : columns(width))
                for (const double y : rows()) s.places.emplace_back(x, y);
            sweeps.push_back(std::move(s));
        }
    }
    // The places routed on threads of their own, each with a router of its own.
    std::vector<std::pair<size_t, size_t>> places;
    for (size_t s = 0; s < sweeps.size(); ++s)
        for (size_t p = 0; p < sweeps[s].places.size(); ++p) places.emplace_back(s, p);
    std::vector<std::vector<std::string>> found(places.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8); ++t)
        threads.emplace_back([&] {
            linkroutes::Router router;
            for (size_t n = next++; n < places.size(); n = next++) {
                const Sweep& s = sweeps[places[n].first];
                const QPointF at = s.places[places[n].second];
                Layout l = s.layout.movedTo(at);
                l.drawn.routes = router.route(l.links, l.scene);
                l.drawn.findSources();
                found[n] = breaches(l.drawn, s.view);
            }
        });
    for (std::thread& t : threads) t.join();
    std::vector<std::string> failures;
    for (size_t n = 0; n < places.size(); ++n) {
        const Sweep& s = sweeps[places[n].first];
        const QPointF at = s.places[places[n].second];
        for (const std::string& f : found[n])
            failures.push_back(s.what + ", the block at " + std::to_string(int(at.x())) + "," +
                               std::to_string(int(at.y())) + ": " + f);
    }
    EXPECT_GT(places.size(), 4000u);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The default template with its block placed at the right of the view of a 1920 pixels wide screen, three inputs and
// three outputs linked, saved, and opened on a 1024 pixels wide screen, where the block lies beyond the view's right
// edge: no line passes the end of another element's label line or runs through another element's point, name or box.
TEST_F(SweptBlock, AViewSavedWideAndOpenedNarrowKeepsItsLinesOffOtherLabels) {
    const Linking linking{"three inputs and outputs", 3, kThreeInOrder, {}};
    for (const QPointF at : {QPointF(23800, 600), QPointF(25800, 300), QPointF(25800, 1500), QPointF(26800, 900)}) {
        SCOPED_TRACE(std::to_string(int(at.x())) + "," + std::to_string(int(at.y())));
        link(linking);
        view.canvas().setGeometry(0, 0, 28800, 15000);
        layoutAt(at);
        QString saved = workPath(QStringLiteral("Ancha.Kvr"));
        ASSERT_TRUE(core.Guardarchivo(saved, QString()));
        ASSERT_EQ(core.Leerarchivo(saved), -1);
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.canvas().setGeometry(0, 0, 15360, 10170);
        view.Controledit(QStringLiteral("PAINT"), QString());
        const DrawnLines drawn(view);
        ASSERT_EQ(drawn.links.size(), 6u);
        editortest::expectLinesJoinTheirEnds(drawn);
        for (const std::string& breach : breaches(drawn, QRectF(0, 0, 15360, 10170))) ADD_FAILURE() << breach;
    }
}


// The places where a segment of one line lies on the column (or row) of a segment of another source's line, nearer
// than 40 across, and begins less than a lane (150) beyond its end or corner: on screen the two read as one wire with a
// junction, each line wired to the other's end. One text each.
std::vector<std::string> continuations(const DrawnLines& drawn) {
    std::vector<std::string> out;
    const auto low = [](const QLineF& s, bool h) { return h ? std::min(s.x1(), s.x2()) : std::min(s.y1(), s.y2()); };
    const auto high = [](const QLineF& s, bool h) { return h ? std::max(s.x1(), s.x2()) : std::max(s.y1(), s.y2()); };
    for (size_t k = 0; k < drawn.links.size(); ++k)
        for (size_t o = k + 1; o < drawn.links.size(); ++o) {
            if (drawn.source[k] == drawn.source[o]) continue;
            for (const QLineF& a : drawn.routes[k])
                for (const QLineF& b : drawn.routes[o]) {
                    const bool h = DrawnLines::horizontal(a);
                    if (DrawnLines::horizontal(b) != h || std::abs(h ? a.y1() - b.y1() : a.x1() - b.x1()) >= 40)
                        continue;
                    const double gap = std::max(low(b, h) - high(a, h), low(a, h) - high(b, h));
                    if (gap >= 0 && gap < 150)
                        out.push_back(drawn.name(k) + " and " + drawn.name(o) + " meet end to end, " +
                                      std::to_string(gap) + " apart");
                }
        }
    return out;
}

// The default template with its block at the top, right of the inputs (nearer them than the view places a block: the
// router's scene with the block moved there), its two input pins linked to the first two inputs, on each screen: the
// second input's line does not go on along the column of the first one's corner.
TEST_F(SweptBlock, LinesOfTwoInputsDoNotContinueOneAnother) {
    const Linking linking{"two inputs", 2, {{":INP000", ":TIN000TSK000"}, {":INP001", ":TIN001TSK000"}}, {}};
    link(linking);
    for (const double width : {15360.0, 20490.0, 28800.0}) {
        SCOPED_TRACE(std::to_string(int(width)) + " wide");
        view.canvas().setGeometry(0, 0, width, 10170);
        Movable m;
        ASSERT_NO_FATAL_FAILURE(movable(m));
        Layout l = m.movedTo({3400, 600});
        l.drawn.routes = linkroutes::route(l.links, l.scene);
        l.drawn.findSources();
        ASSERT_EQ(l.drawn.links.size(), 2u);
        editortest::expectLinesJoinTheirEnds(l.drawn);
        for (const std::string& c : continuations(l.drawn)) ADD_FAILURE() << c;
    }
}

}  // namespace
