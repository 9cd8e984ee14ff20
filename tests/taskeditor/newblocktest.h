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
// the room across and from the layout's top down to the room's foot, off the obstacles.
struct FreePlaces {
    double left;
    double right;
    double bottom;
    std::vector<Obstacle> obstacles;
    bool free(const QRectF& covered) const {
        return covered.left() >= left && covered.right() <= right && covered.top() >= 0 && covered.bottom() <= bottom &&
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
    // The offsets in whole pixels from `lowest` (no lower than the one that puts the block's top on the first row) to 0
    // at which the view shows it, with a pixel of room more above or below it.
    std::vector<double> showing(const QRectF& covered, double lowest, bool spare) const {
        std::vector<double> out;
        const double from = std::max(lowest, -std::ceil(covered.top() / 15) * 15 - 15);
        for (double o = std::min(0.0, std::floor((last - covered.bottom()) / 15) * 15 + 15); o >= from; o -= 15)
            if (spare ? shows(covered.adjusted(0, 0, 0, 15), o) || shows(covered.adjusted(0, -15, 0, 0), o)
                      : shows(covered, o))
                out.push_back(o);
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
    // wheel, as a user would, while the block is out of sight or under a window. (-1, -1) when it is not found.
    QPointF sourcePoint(const char* tag) {
        for (int turns = 0; turns < 400; ++turns) {
            const QPointF at = pointIn("BLK", tag);
            if (at.x() >= 0 && at.y() >= 0 && at.y() < rows().last) return at;
            if (view().verticalOffset() >= 0) break;
            editor->form.wheel(120, 3000, 3000, -1);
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
    // The free places of the layout as the last paint drew it for the block of that tag: every other block standing.
    FreePlaces freePlaces(const QString& tag) {
        const std::vector<EditorCanvas::PlacedBlock>& blocks = view().placedBlocks();
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == tag; });
        const auto beside = [](bool pins) {
            return pins ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance;
        };
        const double drawnAt = view().verticalOffset();
        double bottom = rows().last;
        for (const QRectF& column : view().columns())
            if (!column.isEmpty()) bottom = std::max(bottom, column.bottom() - drawnAt);
        FreePlaces out{view().columns()[0].right() + beside(block->pinsLeft()),
                       view().columns()[1].left() - beside(block->pinsRight()),
                       bottom,
                       {}};
        for (const EditorCanvas::PlacedBlock& b : blocks)
            if (b.tag != tag)
                out.obstacles.push_back({b.covered(), beside(b.pinsLeft() || block->pinsRight()),
                                         beside(b.pinsRight() || block->pinsLeft()), EditorCanvas::kBlockClearance});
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

    // The view as it stood before a command: its blocks, its offset and its end.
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

    // The free place nearest to `wanted` for a block of that reach that the view can show whole off the windows at an
    // offset in whole pixels from 0 down to `lowest` of what it covers there, with a pixel of room to spare, among the
    // places every 150 twips and those against an edge of the room, of an obstacle or of a window's rows (the view
    // then at 0 or at `deepest`), nearer than `within`; none where the room holds none.
    template <class Lowest>
    std::optional<QPointF> nearestFree(const FreePlaces& places, const ViewRows& view, const QRectF& reach,
                                       QPointF wanted, double deepest, Lowest lowest, double within = 1e9) {
        std::vector<double> xs{wanted.x(), places.left - reach.left(), places.right - reach.right()};
        std::vector<double> ys{wanted.y(), -reach.top(), places.bottom - reach.bottom()};
        for (double x = places.left - reach.left(); x <= places.right - reach.right(); x += 150) xs.push_back(x);
        for (double y = -reach.top(); y <= places.bottom - reach.bottom(); y += 150) ys.push_back(y);
        for (const Obstacle& o : places.obstacles) {
            xs.insert(xs.end(), {o.area.left() - o.left - reach.right(), o.area.right() + o.right - reach.left()});
            ys.insert(ys.end(), {o.area.top() - o.down - reach.bottom(), o.area.bottom() + o.down - reach.top()});
        }
        const double c = EditorCanvas::kWindowClearance;
        for (const QRectF& w : view.windows) {
            xs.insert(xs.end(), {w.left() - c - reach.right(), w.right() + c - reach.left()});
            for (const double row : {w.top() - c - reach.height() - 15, w.bottom() + c + 15})
                for (const double o : {0.0, deepest}) ys.push_back(row - o - reach.top());
        }
        std::vector<std::pair<double, QPointF>> candidates;
        for (const double x : xs)
            for (const double y : ys)
                if (const double d = QLineF(QPointF(x, y), wanted).length(); d < within)
                    candidates.emplace_back(d, QPointF(x, y));
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distance, p] : candidates) {
            const QRectF at = reach.translated(p);
            if (places.free(at) && !view.showing(at, lowest(at), true).empty()) return p;
        }
        return std::nullopt;
    }

    // What one command that makes a task did, given the view before it and the place it put the new block at (layout
    // terms): the new block is shown where its record places it and every other block where it stood; the view shows
    // it whole off every open window at the offset it moves to, the least move from where it stood that does; and it
    // stands at the free place nearest to `wanted` for which an offset within the view's bounds (down to its end with
    // the block in it, or to where it stood past it) shows it so, or, where no such place is free, an offset past the
    // end. Failures go to `failures`, prefixed with `in`; how the view shows it, none when no block was made.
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
        const ViewRows rows = this->rows();
        const double offset = view().verticalOffset();
        const QRectF covered = shown->covered();
        const FreePlaces places = freePlaces(tag);
        // The offsets the view keeps: down to its end, or as far as it was moved past it.
        const double kept = std::min({was.offset, was.lowest, view().endOffset()});
        // The lowest offset the view takes for a place of the block, as it stood before: its end with the block there.
        const double bounded = std::min({was.offset, was.lowest, was.end});
        const auto lowest = [&](const QRectF& at) { return std::min(bounded, rows.ending(at.bottom())); };
        const auto anyDepth = [](const QRectF&) { return -1e9; };
        // In sight, whole, off the windows; else, where no offset shows it so at any free place, its name strip.
        Shown how = Shown::InBounds;
        if (rows.shows(covered, offset)) {
            if (offset < kept) how = Shown::PastTheEnd;
        } else {
            const QRectF title = zoneRect(QStringLiteral("NMB"), tag).translated(0, -offset);
            how = !title.isEmpty() && rows.shows(title, offset) ? Shown::TitleOnly : Shown::Hidden;
            if (const std::optional<QPointF> whole = nearestFree(places, rows, shown->reach, wanted, bounded, anyDepth))
                failures.push_back(block + (how == Shown::TitleOnly ? "only its name strip" : "not") +
                                   " in sight off the windows, the view at " + std::to_string(int(offset)) +
                                   ", though the view could show it whole at " + pointText(*whole));
            else if (how == Shown::Hidden)
                failures.push_back(block + "its name strip not in sight off the windows, the view at " +
                                   std::to_string(int(offset)));
        }
        if (how == Shown::TitleOnly || how == Shown::Hidden) return how;
        // Within the layout's room while it has a free place, the nearest, and the least move.
        if (covered.bottom() > places.bottom) {
            if (const std::optional<QPointF> free = nearestFree(places, rows, shown->reach, wanted, bounded, anyDepth))
                failures.push_back(block + "below the layout's room, which had room for it at " + pointText(*free));
            return how;
        }
        if (how == Shown::PastTheEnd)
            if (const std::optional<QPointF> within = nearestFree(places, rows, shown->reach, wanted, bounded, lowest))
                failures.push_back(block + "shown past the layout's end, though the view could show it within its " +
                                   "bounds at " + pointText(*within));
        const double distance = QLineF(shown->place, wanted).length() - 0.5;
        if (const std::optional<QPointF> nearer =
                how == Shown::PastTheEnd ? nearestFree(places, rows, shown->reach, wanted, bounded, anyDepth, distance)
                                         : nearestFree(places, rows, shown->reach, wanted, bounded, lowest, distance))
            failures.push_back(block + "a place nearer to " + pointText(wanted) + " was free at " + pointText(*nearer));
        for (const double o : rows.showing(covered, how == Shown::PastTheEnd ? -1e9 : kept, false))
            if (std::abs(o - was.offset) < std::abs(offset - was.offset)) {
                failures.push_back(block + "the view moved from " + std::to_string(int(was.offset)) + " to " +
                                   std::to_string(int(offset)) + ", and " + std::to_string(int(o)) + " shows it");
                break;
            }
        return how;
    }
};

}  // namespace editortest
