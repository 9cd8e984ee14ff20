#pragma once
// The blocks that Clonar Tarea, Agregar Tarea and Importar Tarea Externa make, checked in the program's editor window
// (editorwindowtest.h) against a model of the application view: the free places of its layout for a block (between the
// columns, off the blocks standing) and the offsets of the view that show a block whole off the open task windows.
#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/basictext.h"
#include "ports/optionport.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/editorwindowtest.h"

namespace editortest {

// What a block keeps clear of: an area and how far off it on its left and right and above or below it.
struct Obstacle {
    QRectF area;
    double left;
    double right;
    double down;
    bool clear(const QRectF& covered) const {
        return covered.right() + left <= area.left() || area.right() + right <= covered.left() ||
               covered.bottom() + down <= area.top() || area.bottom() + down <= covered.top();
    }
};

// The places of the layout (the view's terms without its offset) where a block may stand: what it covers lies within
// the room across and from the layout's top down to the room's foot (and, for the places below the room, reaches
// below `above`), off the obstacles.
struct FreePlaces {
    double left;
    double right;
    double bottom;
    std::vector<Obstacle> obstacles;
    double above = -1e9;
    bool free(const QRectF& covered) const {
        return covered.left() >= left && covered.right() <= right && covered.top() >= 0 && covered.bottom() <= bottom &&
               covered.bottom() > above &&
               std::all_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) { return o.clear(covered); });
    }
};

// What the view shows: its rows from the top to the last (canvas twips) and the open task windows over it.
struct ViewRows {
    double width;
    double last;
    std::vector<QRectF> windows;
    // Whether at that offset the view shows what a block covers (layout terms) whole, kWindowClearance or more off
    // every open window.
    bool shows(const QRectF& covered, double offset) const {
        const QRectF at = covered.translated(0, offset);
        if (at.top() < 0 || at.bottom() > last || at.left() < 0 || at.right() > width) return false;
        const double c = EditorCanvas::kWindowClearance;
        return std::all_of(windows.begin(), windows.end(), [&](const QRectF& w) {
            return at.right() + c <= w.left() || w.right() + c <= at.left() || at.bottom() + c <= w.top() ||
                   w.bottom() + c <= at.top();
        });
    }
    // The offsets in whole pixels, from `highest` down to `lowest`, at which the view shows it so; with `spare`, with a
    // pixel of room more above or below it: for each span of rows the windows leave free across it, the offsets from
    // the one that puts its top on the span's first row to the one that puts its foot on the last (spans, first and
    // last offset).
    std::vector<std::pair<double, double>> showing(const QRectF& covered, double lowest, double highest = 0,
                                                   bool spare = false) const {
        std::vector<std::pair<double, double>> out;
        if (covered.left() < 0 || covered.right() > width) return out;
        const double c = EditorCanvas::kWindowClearance;
        std::vector<std::pair<double, double>> shut;
        for (const QRectF& w : windows)
            if (covered.right() + c > w.left() && w.right() + c > covered.left())
                shut.emplace_back(w.top() - c, w.bottom() + c);
        std::sort(shut.begin(), shut.end());
        double first = 0;
        const auto span = [&](double to) {
            const double high = std::floor((to - covered.bottom()) / 15) * 15;
            const double low = std::ceil((first - covered.top()) / 15) * 15;
            if (high - low < (spare ? 15 : 0)) return;
            if (std::max(lowest, low) <= std::min(highest, high))
                out.emplace_back(std::min(highest, high), std::max(lowest, low));
        };
        for (const auto& [top, bottom] : shut) {
            if (top > first) span(std::min(top, last));
            first = std::max(first, bottom);
            if (first >= last) return out;
        }
        span(last);
        return out;
    }
    bool seen(const QRectF& covered, double lowest, double highest = 0, bool spare = false) const {
        return !showing(covered, lowest, highest, spare).empty();
    }
    // The highest offset that shows it whole off the windows, if any does.
    std::optional<double> highestShowing(const QRectF& covered) const {
        std::optional<double> out;
        for (const auto& [high, low] : showing(covered, -1e9))
            if (!out || high > *out) out = high;
        return out;
    }
    // The offset that brings a row of the layout onto the last row the view shows (0 where it shows at rest).
    double ending(double row) const { return std::min(0.0, std::floor((last - row) / 15) * 15); }
};

class NewBlockTest : public EditorWindowTest {
protected:
    // How the view shows a block a command made: whole at an offset within its bounds or past its end, only its name
    // strip, or neither.
    enum class Shown { InBounds, PastTheEnd, TitleOnly, Hidden };

    // A left click on a point, or a drag from it to another.
    void click(QPointF at) { drag(at, at); }
    void drag(QPointF from, QPointF to) {
        Formedit& form = editor->form;
        form.Picturecontrol(QStringLiteral("MOVE"), 0, from.x(), from.y(), 0);
        form.Picturecontrol(QStringLiteral("DOWN"), 1, from.x(), from.y(), 0);
        if (to != from) form.Picturecontrol(QStringLiteral("MOVE"), 1, to.x(), to.y(), 0);
        form.Picturecontrol(QStringLiteral("MSUP"), 1, to.x(), to.y(), 0);
    }
    QPointF pointIn(const char* kind, const char* reference) {
        return editortest::pointIn(view().zones(), QLatin1String(kind), QLatin1String(reference));
    }
    // A point of the block of the task given that the canvas shows and takes a right click: the view moved up by the
    // wheel, as a user would, while the block is out of sight or under a window, then down. (-1, -1) when it is not
    // found.
    QPointF sourcePoint(const char* tag) {
        for (const int way : {1, -1})
            for (int turns = 0; turns < 400; ++turns) {
                const QPointF at = pointIn("BLK", tag);
                if (at.x() >= 0 && at.y() >= 0 && at.y() < rows().last) return at;
                const double before = view().verticalOffset();
                editor->form.wheel(120 * way, 3000, 3000, -1);
                if (view().verticalOffset() == before) break;
            }
        return QPointF(-1, -1);
    }

    // The open task windows as the editor shows them.
    std::vector<QRectF> windows() {
        std::vector<QRectF> out;
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const Surface& w = view().window(n);
            if (w.visible()) out.emplace_back(w.left(), w.top(), w.width(), w.height());
        }
        return out;
    }
    ViewRows rows() {
        const bool strip = options().readOption(QStringLiteral("Opcion_VerCoordenadas")) == QLatin1String("1");
        return {view().canvas().width(), view().canvas().height() - 15 - (strip ? EditorCanvas::kCoordinatesStrip : 0),
                windows()};
    }
    // The free places of the layout as the last paint drew it for the block of that tag: every other block standing;
    // within the room (down to the last row the view shows at rest, or the foot of a column that reaches lower), or,
    // with `below`, below it where the layout keeps a block stored there: its top no more than kBlockClearance under
    // the foot of the room or of the lowest block the paint places before it.
    FreePlaces freePlaces(const QString& tag, bool below = false) {
        const std::vector<EditorCanvas::PlacedBlock>& blocks = view().placedBlocks();
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == tag; });
        const auto beside = [](bool pins) {
            return pins ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance;
        };
        const double drawnAt = view().verticalOffset();
        double room = rows().last;
        for (const QRectF& column : view().columns())
            if (!column.isEmpty()) room = std::max(room, column.bottom() - drawnAt);
        FreePlaces out{view().columns()[0].right() + beside(block->pinsLeft()),
                       view().columns()[1].left() - beside(block->pinsRight()),
                       room,
                       {}};
        for (const EditorCanvas::PlacedBlock& b : blocks)
            if (b.tag != tag)
                out.obstacles.push_back({b.covered(), beside(b.pinsLeft() || block->pinsRight()),
                                         beside(b.pinsRight() || block->pinsLeft()), EditorCanvas::kBlockClearance});
        if (below) {
            double foot = room;
            for (auto b = blocks.begin(); b != block; ++b) foot = std::max(foot, b->covered().bottom());
            out.above = room;
            out.bottom = foot + EditorCanvas::kBlockClearance + block->reach.height();
        }
        return out;
    }

    QPointF stored(const QString& task) {
        return QPointF(txt::Val(core.Regpropval(task, QStringLiteral("2"))),
                       txt::Val(core.Regpropval(task, QStringLiteral("3"))));
    }
    QStringList tasks() {
        QStringList out;
        for (int t = 0; t < 24; ++t) {
            const QString key = QStringLiteral(";TSK") + QString::number(t).rightJustified(3, u'0');
            if (!core.Regpropval(key, QStringLiteral("0")).isEmpty()) out << key;
        }
        return out;
    }

    // The view as it stood before a command: its blocks, its offset, its end and its range.
    struct ViewBefore {
        QStringList tasks;
        std::vector<EditorCanvas::PlacedBlock> blocks;
        double offset;
        double end;
        double lowest;
    };
    ViewBefore beforeCommand() {
        return {tasks(), view().placedBlocks(), view().verticalOffset(), view().endOffset(), view().lowestOffset()};
    }

    // Every open task window dragged by its title strip down the view, `down` of the way from the view's top to where
    // its foot stands on the view's last row (0.5: the middle, 1: the bottom), the windows side by side across: the
    // first a third of the way to where it stands against the view's right edge, the second two thirds, the third
    // there. Each window opened after the others is dragged, so that none covers another's handle.
    void dragWindows(double down) {
        std::vector<int> open;
        for (int n = 0; n < EditorCanvas::kWindows; ++n)
            if (view().window(n).visible()) open.push_back(n);
        const auto target = [&](size_t k) {
            const Surface& w = view().window(open[k]);
            const double across = view().canvas().width() - w.width();
            return QPointF(std::round(across * double(std::min<size_t>(k, 2) + 1) / 3 / 15) * 15,
                           std::round((rows().last - w.height()) * down / 15) * 15);
        };
        // Each where it goes, in turn where one window covers another's handle.
        for (size_t pass = 0; pass <= open.size(); ++pass) {
            bool left = false;
            for (size_t k = 0; k < open.size(); ++k) {
                const Surface& w = view().window(open[k]);
                if (QPointF(w.left(), w.top()) == target(k)) continue;
                left = true;
                const QString task = QStringLiteral("TSK") + QString::number(open[k]).rightJustified(3, u'0');
                if (editortest::pointIn(view().zones(), QStringLiteral("MVS"), task).x() < 0) continue;
                // A press on a window other than the focus one brings it to the focus, as a user does first.
                click(editortest::pointIn(view().zones(), QStringLiteral("MVS"), task));
                const QPointF strip = editortest::pointIn(view().zones(), QStringLiteral("MVS"), task);
                drag(strip, strip + target(k) - QPointF(w.left(), w.top()));
            }
            if (!left) return;
        }
        std::string where;
        for (const int n : open)
            where += " TSK" + std::to_string(n) + " at " +
                     pointText(QPointF(view().window(n).left(), view().window(n).top()));
        FAIL() << "windows not dragged where they go:" << where;
    }
    // The wheel turned by whole notches (down where negative) over the background.
    void turn(int notches) {
        const QPointF at = backgroundNear(QPointF(view().canvas().width() / 2, 0));
        editor->form.wheel(120 * notches, at.x(), at.y(), -1);
    }
    // The wheel turned one way until the view stops.
    void turnUntilItStops(int way) {
        for (int n = 0; n < 400; ++n) {
            const double before = view().verticalOffset();
            turn(way);
            if (view().verticalOffset() == before) return;
        }
    }
    // The view moved by the user as it stands after a command: up to its top and down by the wheel until it stops, one
    // notch up and thirty down, dragged up by its background beyond its end, painted: each time it stops at the end of
    // its range (lowestOffset), and every block is in its range (expectInReach); then a double click on the background
    // brings it to its top. No block moves. Failures to `failures`, prefixed with `in`.
    void expectWheelAndDragsReachEveryBlock(const std::string& in, std::vector<std::string>& failures) {
        const std::vector<EditorCanvas::PlacedBlock> placed = view().placedBlocks();
        const double offset = view().verticalOffset();
        if (offset < view().lowestOffset() || offset > 0)
            failures.push_back(in + "the view at " + std::to_string(int(offset)) + ", beyond its range");
        Formedit& form = editor->form;
        const auto expectAtTheEnd = [&](const std::string& after) {
            const double end = view().lowestOffset();
            if (view().verticalOffset() != end)
                failures.push_back(in + after + ": the view at " + std::to_string(int(view().verticalOffset())) +
                                   ", its range ending at " + std::to_string(int(end)));
            expectInReach(in + after + ": ", failures);
        };
        turnUntilItStops(1);
        if (view().verticalOffset() != 0) failures.push_back(in + "turned up: the view not at its top");
        turnUntilItStops(-1);
        expectAtTheEnd("turned up, then down until it stops");
        turn(1);
        for (int n = 0; n < 30; ++n) turn(-1);
        expectAtTheEnd("one notch up and thirty down");
        const QPointF at = backgroundNear(QPointF(view().canvas().width() / 2, rows().last));
        drag(at, at - QPointF(0, 3000));
        expectAtTheEnd("dragged up beyond the end");
        form.Controledit(QStringLiteral("PAINT"), QString());
        expectAtTheEnd("painted");
        const QPointF on = backgroundNear(QPointF(view().canvas().width() / 2, 0));
        form.Picturecontrol(QStringLiteral("MOVE"), 0, on.x(), on.y(), 0);
        form.Picturecontrol(QStringLiteral("DOWN"), 1, on.x(), on.y(), 0);
        form.Picturecontrol(QStringLiteral("MSUP"), 1, on.x(), on.y(), 0);
        form.Picturecontrol(QStringLiteral("DBCK"), 1, on.x(), on.y(), 0);
        if (view().verticalOffset() != 0) failures.push_back(in + "a double click: the view not at its top");
        const std::vector<EditorCanvas::PlacedBlock>& now = view().placedBlocks();
        for (size_t b = 0; b < placed.size(); ++b)
            if (b >= now.size() || now[b].place != placed[b].place)
                failures.push_back(in + placed[b].tag.toStdString() + " moved");
    }

    // Where the background takes a right click nearest to a point, on a grid of 300 twips.
    QPointF backgroundNear(QPointF target) {
        std::optional<QPointF> nearest;
        for (double y = 150; y < rows().last; y += 300)
            for (double x = 150; x < view().canvas().width(); x += 300) {
                const int z = view().zones().zoneAt(x, y);
                if (z < 0 || ZoneMap::keyItem(view().zones().zone(z).key, 3) != u"APP") continue;
                if (!nearest || QLineF(QPointF(x, y), target).length() < QLineF(*nearest, target).length())
                    nearest = QPointF(x, y);
            }
        return nearest.value_or(QPointF());
    }

    // A rectangle of the zone of that kind and reference (canvas twips); empty where there is none.
    QRectF zoneRect(const QString& kind, const QString& reference) {
        const ZoneMap& zones = view().zones();
        for (int i = 0; i < zones.count(); ++i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 3) == kind && ZoneMap::keyItem(z.key, 1) == reference)
                return QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
        }
        return QRectF();
    }

    // The free place nearest to `wanted` for a block of that reach that the view shows whole off the windows as `seen`
    // tells (from what it covers there), among the places every 150 twips and those against an edge of the room, of
    // an obstacle or of a window's rows (the view at one of the offsets given), nearer than `within`; none where the
    // room holds none.
    template <class Seen>
    std::optional<QPointF> nearestFree(const FreePlaces& places, const ViewRows& view, const QRectF& reach,
                                       QPointF wanted, const std::vector<double>& offsets, Seen seen,
                                       double within = 1e9) {
        std::vector<double> xs{wanted.x(), places.left - reach.left(), places.right - reach.right()};
        std::vector<double> ys{wanted.y(), -reach.top(), places.bottom - reach.bottom()};
        for (double x = places.left - reach.left(); x <= places.right - reach.right(); x += 150) xs.push_back(x);
        for (double y = std::max(-reach.top(), std::floor((places.above - reach.bottom()) / 150) * 150);
             y <= places.bottom - reach.bottom(); y += 150)
            ys.push_back(y);
        for (const Obstacle& o : places.obstacles) {
            xs.insert(xs.end(), {o.area.left() - o.left - reach.right(), o.area.right() + o.right - reach.left()});
            ys.insert(ys.end(), {o.area.top() - o.down - reach.bottom(), o.area.bottom() + o.down - reach.top()});
        }
        const double c = EditorCanvas::kWindowClearance;
        for (const QRectF& w : view.windows) {
            xs.insert(xs.end(), {w.left() - c - reach.right(), w.right() + c - reach.left()});
            for (const double row : {w.top() - c - reach.height() - 15, w.bottom() + c + 15})
                for (const double o : offsets) ys.push_back(row - o - reach.top());
        }
        for (const double o : offsets) ys.push_back(view.last - o - reach.bottom());
        std::vector<std::pair<double, QPointF>> candidates;
        for (const double x : xs)
            for (const double y : ys)
                if (const double d = QLineF(QPointF(x, y), wanted).length(); d < within)
                    candidates.emplace_back(d, QPointF(x, y));
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distance, p] : candidates) {
            const QRectF at = reach.translated(p);
            if (places.free(at) && seen(at)) return p;
        }
        return std::nullopt;
    }

    // Every block of the view, and in its range: where an offset shows a block whole off the open windows (else its
    // name strip), one from lowestOffset() to 0 does; and the range reaches no lower than the highest such offset of
    // the block that needs the lowest, or the layout's end. Failures to `failures`, prefixed with `in`.
    void expectInReach(const std::string& in, std::vector<std::string>& failures) {
        const ViewRows rows = this->rows();
        const double lowest = view().lowestOffset();
        double needed = view().endOffset();
        for (const EditorCanvas::PlacedBlock& b : view().placedBlocks()) {
            std::optional<double> highest = rows.highestShowing(b.covered());
            const char* what = "";
            if (!highest) {
                highest =
                    rows.highestShowing(zoneRect(QStringLiteral("NMB"), b.tag).translated(0, -view().verticalOffset()));
                what = "'s name strip";
            }
            if (!highest) continue;
            needed = std::min(needed, *highest);
            if (*highest < lowest)
                failures.push_back(in + b.tag.toStdString() + what + " shown off the windows at " +
                                   std::to_string(int(*highest)) + " and lower only, below the view's range (to " +
                                   std::to_string(int(lowest)) + ")");
        }
        if (lowest < needed)
            failures.push_back(in + "the view's range reaches " + std::to_string(int(lowest)) + ", below " +
                               std::to_string(int(needed)));
    }

    // What one command that makes a task did, given the view before it and the place it put the new block at (layout
    // terms): the new block is shown where its record places it and every other block where it stood; the view shows
    // it whole off every open window, and it stands at the free place nearest to `wanted`, first of those the view
    // shows as it stood (within the room or below it), then of those in the room for which an offset within the view's
    // range (down to its end with the block in it) or any offset shows it, then of those below the room where the
    // layout keeps it, the same; the view moves the least that shows it, within its range. Where no offset shows a
    // block whole at any such place, its name strip shows. Then every block is in the view's range (expectInReach).
    // Failures go to `failures`, prefixed with `in`; how the view shows it, none when no block was made.
    std::optional<Shown> expectMade(const std::string& in, const ViewBefore& was, QPointF wanted,
                                    std::vector<std::string>& failures) {
        QStringList made = tasks();
        for (const QString& t : was.tasks) made.removeOne(t);
        if (made.size() != 1) {
            failures.push_back(in + "no task made");
            return std::nullopt;
        }
        const QString tag = QStringLiteral("FBK") + made.front().right(3);
        const std::vector<EditorCanvas::PlacedBlock>& blocks = view().placedBlocks();
        const auto shown = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == tag; });
        if (shown == blocks.end()) {
            failures.push_back(in + "not shown");
            return std::nullopt;
        }
        const std::string block = in + "the new block at " + pointText(shown->place) + ": ";
        if (shown->place != stored(made.front()))
            failures.push_back(block + "stored at " + pointText(stored(made.front())));
        for (const EditorCanvas::PlacedBlock& b : was.blocks) {
            const auto now = std::find_if(blocks.begin(), blocks.end(),
                                          [&](const EditorCanvas::PlacedBlock& o) { return o.tag == b.tag; });
            if (now == blocks.end() || now->place != b.place)
                failures.push_back(in + b.tag.toStdString() + " moved from " + pointText(b.place));
        }
        expectInReach(block, failures);
        const ViewRows rows = this->rows();
        const double offset = view().verticalOffset();
        const QRectF covered = shown->covered();
        const FreePlaces room = freePlaces(tag);
        const FreePlaces below = freePlaces(tag, true);
        // The ways the view may show a place, in their order: as it stood; at an offset within its range, which reaches
        // down to its end with the block there; at any.
        const std::vector<double> offsets{0, was.offset, was.lowest};
        const auto still = [&](const QRectF& at) { return rows.shows(at, was.offset); };
        const auto within = [&](const QRectF& at) {
            return rows.seen(at, std::min(was.lowest, rows.ending(at.bottom())), 0, true);
        };
        const auto anywhere = [&](const QRectF& at) { return rows.seen(at, -1e9, 0, true); };
        const auto nearest = [&](int way, double distance = 1e9) -> std::optional<QPointF> {
            const QRectF& r = shown->reach;
            switch (way) {
            case 0: return nearestFree(room, rows, r, wanted, offsets, still, distance);
            case 1: return nearestFree(below, rows, r, wanted, offsets, still, distance);
            case 2: return nearestFree(room, rows, r, wanted, offsets, within, distance);
            case 3: return nearestFree(room, rows, r, wanted, offsets, anywhere, distance);
            case 4: return nearestFree(below, rows, r, wanted, offsets, within, distance);
            default: return nearestFree(below, rows, r, wanted, offsets, anywhere, distance);
            }
        };
        const char* const ways[] = {"in the room as the view stood",          "below the room as the view stood",
                                    "in the room within the view's range",    "in the room past the view's range",
                                    "below the room within the view's range", "below the room past the view's range"};
        constexpr int kWays = 6;
        // In sight, whole, off the windows; else, where no offset shows it so at any free place, its name strip.
        Shown how = offset < view().endOffset() ? Shown::PastTheEnd : Shown::InBounds;
        if (!rows.shows(covered, offset)) {
            const QRectF title = zoneRect(QStringLiteral("NMB"), tag).translated(0, -offset);
            how = !title.isEmpty() && rows.shows(title, offset) ? Shown::TitleOnly : Shown::Hidden;
            for (int way = 0; way < kWays; ++way)
                if (const std::optional<QPointF> whole = nearest(way)) {
                    failures.push_back(block + (how == Shown::TitleOnly ? "only its name strip" : "not") +
                                       " in sight off the windows, the view at " + std::to_string(int(offset)) +
                                       ", though a place " + ways[way] + " was free at " + pointText(*whole));
                    break;
                }
            if (how == Shown::Hidden)
                failures.push_back(block + "its name strip not in sight off the windows, the view at " +
                                   std::to_string(int(offset)));
            return how;
        }
        // The way it stands: the first that shows it.
        const bool inRoom = room.free(covered);
        int way = inRoom ? 0 : 1;
        if (!still(covered)) way = inRoom ? (within(covered) ? 2 : 3) : (within(covered) ? 4 : 5);
        if (!inRoom && !below.free(covered)) failures.push_back(block + "neither in the room nor kept below it");
        for (int earlier = 0; earlier < way; ++earlier)
            if (const std::optional<QPointF> first = nearest(earlier)) {
                failures.push_back(block + "shown " + ways[way] + ", though a place " + ways[earlier] +
                                   " was free at " + pointText(*first));
                break;
            }
        if (const std::optional<QPointF> nearer = nearest(way, QLineF(shown->place, wanted).length() - 0.5))
            failures.push_back(block + "a place nearer to " + pointText(wanted) + " " + ways[way] + " was free at " +
                               pointText(*nearer));
        if (way <= 1 && offset != was.offset)
            failures.push_back(block + "the view moved from " + std::to_string(int(was.offset)) + " to " +
                               std::to_string(int(offset)) + ", though it showed it");
        for (const auto& [high, low] : rows.showing(covered, view().lowestOffset()))
            for (const double o : {high, low, std::clamp(was.offset, low, high)})
                if (std::abs(o - was.offset) < std::abs(offset - was.offset)) {
                    failures.push_back(block + "the view moved from " + std::to_string(int(was.offset)) + " to " +
                                       std::to_string(int(offset)) + ", and " + std::to_string(int(o)) + " shows it");
                    return how;
                }
        return how;
    }
};

}  // namespace editortest
