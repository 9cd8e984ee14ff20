#pragma once
// Support of the task editor tests: a surface that records what is drawn, text metrics of fixed widths (so that
// layouts and zones can be worked out by hand), recording fakes of the ports the editor reaches, and a fixture
// with an editor on the test's application object.
#include <QLineF>
#include <QMap>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editcontrol/moduleedita.h"
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "ports/drawingsummaryport.h"
#include "ports/editstateport.h"
#include "ports/optionport.h"
#include "store/storetest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/surface.h"
#include "taskeditor/textmetrics.h"

namespace editortest {

// The application text of tests/fixtures/taskeditor/editor.txt: two tasks, both open, the focus on task 0.
inline QString fixtureText() { return ansi::readFile(testenv::fixture(QStringLiteral("taskeditor/editor.txt"))).text; }

// The editor window on the screens a user's program runs on (a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen,
// maximised), in pixels.
struct Screen {
    const char* name;
    int width;
    int height;
};
inline constexpr Screen kScreens[] = {{"1024 x 768", 1024, 678}, {"1366 x 768", 1366, 678}, {"1920 x 1080", 1920, 990}};

// An application text with inputs added after its last one (":INP" and the number before `from`) up to `count`, so
// that its input column reaches far below a view: an application with many inputs.
inline QString withInputs(QString text, int from, int count) {
    const QString last = QStringLiteral("<:INP") + txt::ZeroFill(from - 1, 3) + QLatin1Char('>');
    const qsizetype at = text.indexOf(QStringLiteral("\r\n"), text.indexOf(last));
    if (text.indexOf(last) < 0 || at < 0) return text;
    QString more;
    for (int i = from; i < count; ++i)
        more += QStringLiteral("\r\n<:INP%1>Entrada_%2|1|p=%2|||||||||||||||||").arg(txt::ZeroFill(i, 3)).arg(i);
    return text.insert(at, more);
}

inline QString hexColour(qint32 c) { return QStringLiteral("&H") + txt::HexPad(c, 6); }
inline QString n(double v) { return txt::NumText(v); }

// Every character 100 twips wide (110 in bold), every line 200 high.
class FixedMetrics : public TextMetrics {
public:
    double width(const QString& text, bool bold) const override {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, static_cast<int>(QString(line).remove(QLatin1Char('\r')).size()));
        return widest * (bold ? 110.0 : 100.0);
    }
    double lineHeight(bool) const override { return 200; }
    QFont font(bool bold) const override {
        QFont f;
        f.setBold(bold);
        return f;
    }
};

inline const FixedMetrics& fixedMetrics() {
    static FixedMetrics m;
    return m;
}

// Records every drawing operation as one line: "line x1,y1 x2,y2 &Hcolour w", "fill x,y w,h &Hcolour",
// "rect x,y w,h &Hcolour w", "arc cx,cy rx,ry start,end &Hcolour", "circle cx,cy r &Hcolour", "text x,y 'text'
// &Hcolour [bold]", "clear".
class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(const TextMetrics& m) : Surface(m) {}
    QStringList ops;

protected:
    void doClear(qint32) override { ops << QStringLiteral("clear"); }
    void doLine(double x1, double y1, double x2, double y2, qint32 c, int w) override {
        ops << QStringLiteral("line %1,%2 %3,%4 %5%6")
                   .arg(n(x1), n(y1), n(x2), n(y2), hexColour(c), w > 1 ? QStringLiteral(" w%1").arg(w) : QString());
    }
    void doBox(const QRectF& r, qint32 c, bool filled, int w) override {
        ops << QStringLiteral("%1 %2,%3 %4,%5 %6%7")
                   .arg(filled ? QStringLiteral("fill") : QStringLiteral("rect"), n(r.x()), n(r.y()), n(r.width()),
                        n(r.height()), hexColour(c), w > 1 && !filled ? QStringLiteral(" w%1").arg(w) : QString());
    }
    void doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
               int) override {
        if (full) ops << QStringLiteral("circle %1,%2 %3 %4").arg(n(cx), n(cy), n(rx), hexColour(c));
        else
            ops << QStringLiteral("arc %1,%2 %3,%4 %5,%6 %7")
                       .arg(n(cx), n(cy), n(rx), n(ry), n(start), n(end), hexColour(c));
    }
    void doText(double x, double y, const QString& text, qint32 c, bool bold) override {
        ops << QStringLiteral("text %1,%2 '%3' %4%5")
                   .arg(n(x), n(y), text, hexColour(c), bold ? QStringLiteral(" bold") : QString());
    }
};

// Records the tasks the editor asks the edit controllers to open.
class FakeOpener : public EditStatePort {
public:
    QStringList opened;
    void Abretarea(const QString& reference) override { opened << reference; }
};

class FakeOptions : public OptionPort {
public:
    QMap<QString, QString> values;
    QString readOption(const QString& key) override {
        return values.value(key, OptionPort::nullImpl().readOption(key));
    }
};

class FakeSummary : public DrawingSummaryPort {
public:
    QMap<QString, QString> summaries;
    QStringList asked;
    QString Resumendibujo(const QString& key) override {
        asked << key;
        return summaries.value(key);
    }
};

// The ports an editor works through, faked, with the application object given.
struct FakePorts {
    explicit FakePorts(Classcore* core) : coreGuard(core) {}
    PortGuard<Classcore> coreGuard;
    FakeOpener opener;
    PortGuard<EditStatePort> openerGuard{&opener};
    FakeOptions optionFake;
    PortGuard<OptionPort> optionGuard{&optionFake};
    FakeSummary summaryFake;
    PortGuard<DrawingSummaryPort> summaryGuard{&summaryFake};
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
};

// A label the application view drew (a pin's or a column's name), read from its zone: its kind ("VIN", "VOT", "ENT",
// "QIT"), the element, the whole name and the name it shows (whole, or shortened with "…" to its line), its line
// from its element to its free end, and where the name shown stands: 60 from the line's end the zone starts from (a
// label drawn rightwards, whose zone reaches 100 beyond its line over its connection point and 30 below it) or ends at.
struct DrawnLabel {
    QString kind;
    QString element;
    QString name;
    QString shown;
    QLineF line;
    QRectF drawnName;
};
inline std::vector<DrawnLabel> drawnLabels(EditorCanvas& view) {
    std::vector<DrawnLabel> out;
    for (int z = 0; z < view.zones().count(); ++z) {
        const Zone& zone = view.zones().zone(z);
        const QString kind = ZoneMap::keyItem(zone.key, 3).toString();
        const bool rightwards = kind == u"ENT" || kind == u"VOT";
        if (!rightwards && kind != u"QIT" && kind != u"VIN") continue;
        DrawnLabel l{kind, ZoneMap::keyItem(zone.key, 1).toString(), ZoneMap::keyItem(zone.key, 0).toString(), {}, {},
                     {}};
        l.line = rightwards ? QLineF(zone.x0, zone.y1 - 30, zone.x1 - 100, zone.y1 - 30)
                            : QLineF(zone.x1, zone.y1, zone.x0, zone.y1);
        l.shown = view.shownName(l.element);
        const double width = view.canvas().textWidth(l.shown);
        l.drawnName =
            QRectF(rightwards ? l.line.x1() + 60 : l.line.x1() - 60 - width, zone.y0, width, l.line.y1() - zone.y0);
        out.push_back(std::move(l));
    }
    return out;
}

// What the application view's connection lines are checked against, read from the editor's own zones after a paint:
// the links and their routes, which links are of one source (links from one start, or into one end: two pins driving
// one variable), and what is drawn of the connection points (a circle of 50 in the middle of its zone), of the column
// boxes and of the labels (drawnLabels): their lines and the names they show. A label's line runs from its element to
// its free end, where its links attach (the right end of a label drawn rightwards, else the left end).
struct DrawnLines {
    struct Drawn {
        QRectF point;  // of a connection point, a column box
        QLineF line;
        QRectF name;
        QString element;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<linkroutes::Link> links;
    std::vector<linkroutes::Route> routes;
    std::vector<size_t> source;  // per link, the least link of its source
    QList<Drawn> points;
    QList<Drawn> labels;
    QList<Drawn> boxes;

    DrawnLines() = default;
    explicit DrawnLines(EditorCanvas& view) : links(view.links()), routes(view.routes()) {
        findSources();
        for (int z = 0; z < view.zones().count(); ++z) {
            const Zone& zone = view.zones().zone(z);
            const QStringView kind = ZoneMap::keyItem(zone.key, 3);
            const QString element = ZoneMap::keyItem(zone.key, 1).toString();
            if (kind == u"CON") {
                const QPointF middle((zone.x0 + zone.x1) / 2, (zone.y0 + zone.y1) / 2);
                points.append({QRectF(middle - QPointF(50, 50), QSizeF(100, 100)), {}, {}, element});
                continue;
            }
            if (kind == u"LBL") {
                boxes.append({QRectF(QPointF(zone.x0, zone.y0), QPointF(zone.x1, zone.y1)), {}, {}, element});
            }
        }
        for (const DrawnLabel& label : drawnLabels(view))
            labels.append({{}, label.line, label.drawnName, label.element});
    }
    // Links that leave one start or reach one end are of one source.
    void findSources() {
        source.resize(links.size());
        for (size_t k = 0; k < links.size(); ++k) source[k] = k;
        const auto root = [&](size_t k) {
            while (source[k] != k) k = source[k];
            return k;
        };
        for (size_t k = 0; k < links.size(); ++k)
            for (size_t o = k + 1; o < links.size(); ++o)
                if (links[k].start == links[o].start || links[k].end == links[o].end)
                    source[std::max(root(k), root(o))] = std::min(root(k), root(o));
        for (size_t k = 0; k < links.size(); ++k) source[k] = root(k);
    }
    std::string name(size_t k) const {
        return (links[k].source + QStringLiteral(" -> ") + links[k].destination).toStdString();
    }
    static bool horizontal(const QLineF& s) { return s.y1() == s.y2(); }
    static QRectF box(const QLineF& s) { return QRectF(s.p1(), s.p2()).normalized(); }
};

// Every link's line runs from its start to its end in horizontal and vertical segments.
inline void expectLinesJoinTheirEnds(const DrawnLines& drawn) {
    ASSERT_EQ(drawn.routes.size(), drawn.links.size());
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        const linkroutes::Route& route = drawn.routes[k];
        ASSERT_FALSE(route.empty()) << drawn.name(k);
        EXPECT_EQ(route.front().p1(), drawn.links[k].start) << drawn.name(k);
        EXPECT_EQ(route.back().p2(), drawn.links[k].end) << drawn.name(k);
        for (size_t t = 0; t < route.size(); ++t) {
            EXPECT_TRUE(DrawnLines::horizontal(route[t]) || route[t].x1() == route[t].x2()) << drawn.name(k);
            if (t > 0) {
                EXPECT_EQ(route[t].p1(), route[t - 1].p2()) << drawn.name(k);
            }
        }
    }
}

// Whether a segment passes through the inside of a rectangle.
inline bool passes(const QLineF& s, const QRectF& r) {
    const QRectF b = DrawnLines::box(s);
    return b.left() < r.right() && r.left() < b.right() && b.top() < r.bottom() && r.top() < b.bottom();
}

// The zone about the end of a label line that lines keep off: 120 twips (eight pixels) along the label's row and 40
// across it, and where the end carries a connection point, 120 past the point's circle.
inline QRectF endZone(const DrawnLines& drawn, const QPointF& end) {
    double right = end.x() + 120;
    for (const DrawnLines::Drawn& point : drawn.points)
        if (point.point.center().y() == end.y() && point.point.contains(end))
            right = std::max(right, point.point.right() + 120);
    return QRectF(QPointF(end.x() - 120, end.y() - 40), QPointF(right, end.y() + 40));
}

// The places where lines pass the end of a label line of an element but those of its source's links closer than 120
// twips (eight pixels) across the label's row (past its connection point, endZone()) or 40 along it, where they would
// read as wired to the label (but an end so near one of the line's own ends that every line there passes it), one text
// each.
inline std::vector<std::string> linesPastOtherLabelEnds(const DrawnLines& drawn) {
    std::vector<std::string> out;
    // The ends of the label lines by row, each with its label; the elements at the ends of each source's links.
    struct End {
        QPointF at;
        int label;
    };
    std::vector<End> ends;
    for (int l = 0; l < drawn.labels.size(); ++l)
        for (const QPointF& p : {drawn.labels[l].line.p1(), drawn.labels[l].line.p2()}) ends.push_back({p, l});
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.at.y() < b.at.y(); });
    QMultiHash<size_t, QString> elementsOf;
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        elementsOf.insert(drawn.source[k], drawn.links[k].source);
        elementsOf.insert(drawn.source[k], drawn.links[k].destination);
    }
    for (size_t k = 0; k < drawn.links.size() && k < drawn.routes.size(); ++k)
        for (const QLineF& s : drawn.routes[k]) {
            const QRectF b = DrawnLines::box(s);
            // The ends whose rows the segment may pass nearer than 40.
            auto e = std::lower_bound(ends.begin(), ends.end(), b.top() - 40,
                                      [](const End& end, double y) { return end.at.y() <= y; });
            for (; e != ends.end() && e->at.y() < b.bottom() + 40; ++e) {
                const QRectF zone = endZone(drawn, e->at);
                if (!passes(s, zone) || zone.contains(drawn.links[k].start) || zone.contains(drawn.links[k].end))
                    continue;
                const DrawnLines::Drawn& label = drawn.labels[e->label];
                if (elementsOf.contains(drawn.source[k], label.element)) continue;
                out.push_back(drawn.name(k) + " by the end of the label line of " + label.element.toStdString() +
                              " at " + std::to_string(e->at.x()) + "," + std::to_string(e->at.y()));
            }
        }
    return out;
}

// The row ahead of a label line's free end, 600 twips along it and 120 above and below it: a line along it there reads
// as the label line going on, wired to whatever it reaches.
inline QRectF aheadOf(const QLineF& label) {
    const double from = label.x2() > label.x1() ? label.x2() : label.x2() - 600;
    return QRectF(from, label.y2() - 120, 600, 240);
}

inline std::string pointText(const QPointF& p) { return std::to_string(int(p.x())) + "," + std::to_string(int(p.y())); }

// The places where a row of a line runs ahead of the free end of a label line but from or to that end (a line with no
// end in the row ahead), one text each.
inline std::vector<std::string> linesAheadOfOtherLabels(const DrawnLines& drawn) {
    std::vector<std::string> out;
    for (const DrawnLines::Drawn& label : drawn.labels) {
        const QRectF ahead = aheadOf(label.line);
        for (size_t k = 0; k < drawn.links.size() && k < drawn.routes.size(); ++k) {
            if (ahead.contains(drawn.links[k].start) || ahead.contains(drawn.links[k].end)) continue;
            for (const QLineF& s : drawn.routes[k])
                if (DrawnLines::horizontal(s) && passes(s, ahead))
                    out.push_back(drawn.name(k) + " along the row ahead of the label line of " +
                                  label.element.toStdString() + " ending at " + pointText(label.line.p2()) + ", from " +
                                  pointText(s.p1()) + " to " + pointText(s.p2()));
        }
    }
    return out;
}

// The label lines that reach the row ahead of another's free end, its edges included, where the two read as wired:
// one text each.
inline std::vector<std::string> labelsAheadOfOthers(const DrawnLines& drawn) {
    std::vector<std::string> out;
    const auto reaches = [](const QLineF& s, const QRectF& r) {
        const QRectF b = DrawnLines::box(s);
        return b.left() <= r.right() && r.left() <= b.right() && b.top() <= r.bottom() && r.top() <= b.bottom();
    };
    for (const DrawnLines::Drawn& label : drawn.labels)
        for (const DrawnLines::Drawn& other : drawn.labels)
            if (&other != &label && reaches(other.line, aheadOf(label.line)))
                out.push_back("the label line of " + other.element.toStdString() + " ahead of the label line of " +
                              label.element.toStdString() + " ending at " + pointText(label.line.p2()));
    return out;
}

// No line passes the end of another element's label line (linesPastOtherLabelEnds) nor runs along the row ahead of its
// free end (linesAheadOfOtherLabels), and no label line lies there (labelsAheadOfOthers).
inline void expectLinesOffOtherLabelEnds(const DrawnLines& drawn) {
    for (const std::string& passed : linesPastOtherLabelEnds(drawn)) ADD_FAILURE() << passed;
    for (const std::string& ahead : linesAheadOfOtherLabels(drawn)) ADD_FAILURE() << ahead;
    for (const std::string& ahead : labelsAheadOfOthers(drawn)) ADD_FAILURE() << ahead;
}

// The places where lines pass through the connection point, the name of a label or the box in a column of an element
// but those at their own ends (or one that holds one of their ends, which every line there passes), one text each.
inline std::vector<std::string> linesThroughOtherElements(const DrawnLines& drawn) {
    std::vector<std::string> out;
    for (size_t k = 0; k < drawn.links.size() && k < drawn.routes.size(); ++k) {
        const linkroutes::Link& link = drawn.links[k];
        const auto own = [&](const QString& element) { return element == link.source || element == link.destination; };
        const auto holdsAnEnd = [&](const QRectF& r) { return r.contains(link.start) || r.contains(link.end); };
        for (const QLineF& s : drawn.routes[k]) {
            for (const DrawnLines::Drawn& point : drawn.points) {
                const QRectF b = DrawnLines::box(s);
                const bool through = b.left() <= point.point.right() && point.point.left() <= b.right() &&
                                     b.top() <= point.point.bottom() && point.point.top() <= b.bottom();
                if (through && !own(point.element) && !holdsAnEnd(point.point))
                    out.push_back(drawn.name(k) + " through the connection point of " + point.element.toStdString());
            }
            for (const DrawnLines::Drawn& label : drawn.labels)
                if (passes(s, label.name) && !holdsAnEnd(label.name) && !own(label.element))
                    out.push_back(drawn.name(k) + " through the name of " + label.element.toStdString());
            for (const DrawnLines::Drawn& box : drawn.boxes)
                if (passes(s, box.point) && !holdsAnEnd(box.point) && !own(box.element))
                    out.push_back(drawn.name(k) + " through the box of " + box.element.toStdString());
        }
    }
    return out;
}

// No two lines of different sources run along one another closer than 40 twips: they would read as one.
inline void expectLinesOfSourcesApart(const DrawnLines& drawn) {
    // The stretch along which two parallel segments run closer than 40 twips.
    const auto alongside = [](const QLineF& a, const QLineF& b) {
        if (DrawnLines::horizontal(a) != DrawnLines::horizontal(b)) return 0.0;
        const bool h = DrawnLines::horizontal(a);
        if (qAbs(h ? a.y1() - b.y1() : a.x1() - b.x1()) >= 40) return 0.0;
        const auto low = [h](const QLineF& s) { return h ? qMin(s.x1(), s.x2()) : qMin(s.y1(), s.y2()); };
        const auto high = [h](const QLineF& s) { return h ? qMax(s.x1(), s.x2()) : qMax(s.y1(), s.y2()); };
        return qMin(high(a), high(b)) - qMax(low(a), low(b));
    };
    for (size_t k = 0; k < drawn.links.size(); ++k)
        for (size_t o = k + 1; o < drawn.links.size(); ++o) {
            if (drawn.source[k] == drawn.source[o]) continue;
            for (const QLineF& a : drawn.routes[k])
                for (const QLineF& b : drawn.routes[o])
                    EXPECT_LE(alongside(a, b), 0) << drawn.name(k) << " / " << drawn.name(o);
        }
}

// What the application view's connection lines must be, checked against the editor's own zones after a paint: every
// link's line runs within the view (below its top, as it is scrolled; beyond its right edge only when an end lies
// there) from its start to its end in horizontal and vertical segments; lines of different sources keep apart
// (expectLinesOfSourcesApart); no line passes through the connection point or the name of an element but those at its
// two ends, nor runs along a label line or across one (unless the layout leaves no way round: LabelLines::Crossed),
// nor passes the end of another element's label line or runs along the row ahead of it (expectLinesOffOtherLabelEnds);
// and no label covers the connection point of another element.
enum class LabelLines { Kept, Crossed };
inline void expectLinesApart(EditorCanvas& view, LabelLines labelLines = LabelLines::Kept) {
    const DrawnLines drawn(view);
    const std::vector<linkroutes::Link>& links = drawn.links;
    const std::vector<linkroutes::Route>& routes = drawn.routes;
    const auto name = [&](size_t k) { return drawn.name(k); };
    const auto horizontal = DrawnLines::horizontal;
    const auto box = DrawnLines::box;
    expectLinesJoinTheirEnds(drawn);
    for (size_t k = 0; k < links.size(); ++k) {
        const bool endBeyond = qMax(links[k].start.x(), links[k].end.x()) > view.canvas().width();
        for (const QLineF& segment : routes[k]) {
            for (const QPointF& p : {segment.p1(), segment.p2()})
                EXPECT_TRUE(p.y() >= view.verticalOffset() && p.x() >= 0 &&
                            (p.x() <= view.canvas().width() || endBeyond))
                    << name(k) << " out of the view";
        }
    }
    expectLinesOfSourcesApart(drawn);
    // Whether the insides of two rectangles (or a rectangle and a segment) meet.
    const auto meet = [](const QRectF& r, const QRectF& s) {
        return s.left() < r.right() && r.left() < s.right() && s.top() < r.bottom() && r.top() < s.bottom();
    };
    for (const DrawnLines::Drawn& point : drawn.points) {
        for (size_t k = 0; k < links.size(); ++k) {
            if (point.element == links[k].source || point.element == links[k].destination) continue;
            for (const QLineF& s : routes[k]) {
                const QRectF covered = box(s);
                const bool through = covered.left() <= point.point.right() && point.point.left() <= covered.right() &&
                                     covered.top() <= point.point.bottom() && point.point.top() <= covered.bottom();
                EXPECT_FALSE(through) << name(k) << " through the connection point of " << point.element.toStdString();
            }
        }
        for (const DrawnLines::Drawn& label : drawn.labels)
            EXPECT_TRUE(label.element == point.element ||
                        (!meet(point.point, label.name) && !meet(point.point, box(label.line).adjusted(0, -1, 0, 1))))
                << "the label of " << label.element.toStdString() << " over the connection point of "
                << point.element.toStdString();
    }
    expectLinesOffOtherLabelEnds(drawn);
    for (const DrawnLines::Drawn& label : drawn.labels)
        for (size_t k = 0; k < links.size(); ++k) {
            if (label.element == links[k].source || label.element == links[k].destination) continue;
            const double y = label.line.y1();
            const double a = qMin(label.line.x1(), label.line.x2());
            const double b = qMax(label.line.x1(), label.line.x2());
            for (const QLineF& s : routes[k]) {
                const QRectF r = box(s);
                EXPECT_FALSE(meet(label.name, r)) << name(k) << " through the name of " << label.element.toStdString();
                const bool across = labelLines == LabelLines::Kept && !horizontal(s) && a < r.left() && r.left() < b &&
                                    r.top() < y && y < r.bottom();
                const bool along = horizontal(s) && qAbs(r.top() - y) < 40 && r.left() < b && a < r.right();
                EXPECT_FALSE(across || along) << name(k) << (across ? " across" : " along") << " the label line of "
                                              << label.element.toStdString();
            }
        }
}

// An editor on recording surfaces with fixed metrics, the test's application object and fake ports.
class EditorTest : public StoreTest {
protected:
    EditorTest() : view(fixedMetrics(), [](const TextMetrics& m) { return std::make_unique<RecordingSurface>(m); }) {
        Moduleedita::Borraposicion(QStringLiteral("ALL"));
        Moduleedita::Borraled(QStringLiteral("ALL"));
        Moduleedita::resetState();
        forgetOps();
    }
    ~EditorTest() override { Moduleedita::resetState(); }

    void forgetOps() {
        canvasOps().ops.clear();
        for (int i = 0; i < EditorCanvas::kWindows; ++i) windowOps(i).ops.clear();
        overlayOps().ops.clear();
    }

    RecordingSurface& canvasOps() { return static_cast<RecordingSurface&>(view.canvas()); }
    RecordingSurface& windowOps(int n) { return static_cast<RecordingSurface&>(view.window(n)); }
    RecordingSurface& overlayOps() { return static_cast<RecordingSurface&>(view.overlay()); }
    // The fixture opens task 1, then task 0 (the focus).
    void loadFixture() { setText(fixtureText()); }
    // Replaces the open-task list (field 3 of ":DVC010").
    void setOpen(const QString& list) {
        core.Regpropsave(QStringLiteral(":DVC010"),
                         QStringLiteral("|||") + (list.isEmpty() ? QStringLiteral("*") : list));
    }
    QString paint() { return view.Controledit(QStringLiteral("PAINT"), QString()); }
    // The zones whose key has the given kind (item 3), as "x0,y0-x1,y1 key".
    QStringList zonesOfKind(const QString& kind) {
        QStringList out;
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            if (txt::Item(z.key, 3, QString(QChar(0xA6))) == kind)
                out << QStringLiteral("%1,%2-%3,%4 %5").arg(n(z.x0), n(z.y0), n(z.x1), n(z.y1), z.key);
        }
        return out;
    }

    FakePorts ports{&core};
    FakeOpener& opener = ports.opener;
    FakeOptions& optionFake = ports.optionFake;
    FakeSummary& summaryFake = ports.summaryFake;
    EditorCanvas view;
};

}  // namespace editortest
