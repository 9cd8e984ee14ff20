#include "simulator/ui/formcpuport.h"

#include <QMainWindow>

#include <algorithm>
#include <tuple>

#include "ports/toolwindowhost.h"
#include "simulator/ui/formcpu.h"
#include "taskeditor/ui/formedit.h"
#include "widgets/ui/windowplace.h"

namespace {

// The room the window leaves around what stays visible.
constexpr int kClearance = 4;

qint64 areaOf(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// How much of the rectangles r covers.
qint64 coverOf(const QRect& r, const std::vector<QRect>& rects) {
    qint64 covered = 0;
    for (const QRect& k : rects) covered += areaOf(r & k);
    return covered;
}

// The largest part of r that does not overlap keep; r itself when they do not overlap.
QRect apartFrom(const QRect& r, const QRect& keep) {
    if (!r.intersects(keep)) return r;
    const QRect parts[] = {
        QRect(QPoint(r.left(), keep.bottom() + 1), r.bottomRight()),
        QRect(QPoint(keep.right() + 1, r.top()), r.bottomRight()),
        QRect(r.topLeft(), QPoint(r.right(), keep.top() - 1)),
        QRect(r.topLeft(), QPoint(keep.left() - 1, r.bottom())),
    };
    QRect largest;
    for (const QRect& part : parts)
        if (areaOf(part) > areaOf(largest)) largest = part;
    return largest;
}

// The rooms of `room` off every obstacle that hold `least`: between two lines across, each the room's edge or an
// obstacle's, the stretches that meet no obstacle. Every largest free rectangle is among them. Ordered from the top,
// then from the left.
std::vector<QRect> freeRooms(const QRect& room, std::vector<QRect> obstacles, const QSize& least) {
    std::vector<int> tops{room.top()};
    std::vector<int> bottoms{room.bottom()};
    for (const QRect& o : obstacles) {
        if (o.bottom() < room.bottom()) tops.push_back(qMax(room.top(), o.bottom() + 1));
        if (o.top() > room.top()) bottoms.push_back(qMin(room.bottom(), o.top() - 1));
    }
    for (std::vector<int>* lines : {&tops, &bottoms}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
    }
    std::sort(obstacles.begin(), obstacles.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    std::vector<QRect> rooms;
    for (const int top : tops) {
        for (const int bottom : bottoms) {
            if (bottom + 1 - top < least.height()) continue;
            int left = room.left();
            for (const QRect& o : obstacles) {
                if (o.top() > bottom || o.bottom() < top) continue;
                if (o.left() - left >= least.width())
                    rooms.emplace_back(QPoint(left, top), QPoint(o.left() - 1, bottom));
                left = qMax(left, o.right() + 1);
            }
            if (room.right() + 1 - left >= least.width())
                rooms.emplace_back(QPoint(left, top), QPoint(room.right(), bottom));
        }
    }
    std::sort(rooms.begin(), rooms.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.top(), a.left(), b.height(), b.width()) <
               std::tuple(b.top(), b.left(), a.height(), a.width());
    });
    return rooms;
}

// Of the places of a window of the given size within room, at its ends and against the edges of the given
// rectangles, the one that covers least of the groups of rectangles, the first group counting first; the top-most,
// then the left-most of those.
QRect leastCovering(const QRect& room, const QSize& size, const std::vector<QRect>& edges,
                    const std::vector<const std::vector<QRect>*>& groups) {
    std::vector<int> xs{room.left(), room.right() + 1 - size.width()};
    std::vector<int> ys{room.top(), room.bottom() + 1 - size.height()};
    for (const QRect& e : edges) {
        xs.insert(xs.end(), {e.left() - size.width(), e.right() + 1});
        ys.insert(ys.end(), {e.top() - size.height(), e.bottom() + 1});
    }
    const auto within = [](std::vector<int>& v, int low, int high) {
        for (int& x : v) x = qBound(low, x, high);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    within(xs, room.left(), room.right() + 1 - size.width());
    within(ys, room.top(), room.bottom() + 1 - size.height());
    QRect best;
    std::vector<qint64> least(groups.size());
    std::vector<std::vector<QRect>> across(groups.size());
    for (const int y : ys) {
        // The rectangles of each group that the row of places crosses.
        for (size_t g = 0; g < groups.size(); ++g) {
            across[g].clear();
            for (const QRect& r : *groups[g])
                if (r.top() < y + size.height() && r.bottom() >= y) across[g].push_back(r);
        }
        for (const int x : xs) {
            const QRect place(QPoint(x, y), size);
            // Compared group by group: a place is left as soon as it covers more of one than the best so far.
            bool less = best.isEmpty();
            std::vector<qint64> cover;
            for (size_t g = 0; g < groups.size(); ++g) {
                cover.push_back(coverOf(place, across[g]));
                if (!less && cover[g] > least[g]) break;
                less = less || cover[g] < least[g];
            }
            if (!less) continue;
            best = place;
            least = std::move(cover);
        }
    }
    return best;
}

}  // namespace

QRect placeBesideView(const BesideView& p) {
    using windowplace::keepInside;
    const QRect usable = apartFrom(p.area, p.bars);
    if (usable.isEmpty()) return keepInside(QRect(p.area.topLeft(), p.preferred), p.area);
    const QSize least = p.least.boundedTo(usable.size());
    const QSize preferred = p.preferred.expandedTo(least);
    // What stays visible, with a little room around it: the columns and the states.
    const auto clear = [](const QRect& r) {
        return r.isEmpty() ? r : r.adjusted(-kClearance, -kClearance, kClearance, kClearance);
    };
    const std::vector<QRect> inputs{clear(p.inputs)};
    const std::vector<QRect> outputs{clear(p.outputs)};
    std::vector<QRect> states;
    for (const QRect& state : p.states) states.push_back(clear(state));
    std::vector<QRect> kept = states;
    for (const QRect& column : {inputs.front(), outputs.front()})
        if (!column.isEmpty()) kept.push_back(column);

    // The largest window a free room holds, off the task windows too where one holds it, else off what stays visible,
    // where it covers least of the task windows.
    for (const bool offWindows : {true, false}) {
        std::vector<QRect> obstacles = kept;
        if (offWindows) obstacles.insert(obstacles.end(), p.windows.begin(), p.windows.end());
        QRect best;
        qint64 bestCover = 0;
        for (const QRect& room : freeRooms(usable, obstacles, least)) {
            const QSize size = preferred.boundedTo(room.size());
            const qint64 area = areaOf(QRect(QPoint(), size));
            if (area < areaOf(best)) continue;
            const QRect place = leastCovering(room, size, p.windows, {&p.windows});
            const qint64 cover = coverOf(place, p.windows);
            if (area == areaOf(best) && cover >= bestCover) continue;
            best = place;
            bestCover = cover;
        }
        if (!best.isEmpty()) return best;
    }

    // No room holds the least size: it goes where it covers least of the inputs, the outputs, the states and the
    // task windows, in that order.
    std::vector<QRect> edges = kept;
    edges.insert(edges.end(), p.windows.begin(), p.windows.end());
    return leastCovering(usable, least, edges, {&inputs, &outputs, &states, &p.windows});
}

FormcpuPort::FormcpuPort(ToolWindowHost& main) : m_main(main) {
    main.registerToolWindow(QStringLiteral("Formcpu"), [](ToolWindowHost& m) { return new Formcpu(m.hostWindow()); });
    m_previous = Port<CpuWindowPort>::install(this);
}

FormcpuPort::~FormcpuPort() { Port<CpuWindowPort>::install(m_previous); }

Formcpu* FormcpuPort::window() { return qobject_cast<Formcpu*>(m_main.toolWindow(QStringLiteral("Formcpu"))); }

QString FormcpuPort::memoryViewStart() {
    Formcpu* w = window();
    return w ? w->memoryViewStart() : QString();
}

QString FormcpuPort::writeAddress() {
    Formcpu* w = window();
    return w ? w->writeAddress() : QString();
}

QString FormcpuPort::writeData() {
    Formcpu* w = window();
    return w ? w->writeData() : QString();
}

QString FormcpuPort::pseudoInput() {
    Formcpu* w = window();
    return w ? w->pseudoInput() : QString();
}

void FormcpuPort::setMemoryView(const QString& text) {
    if (Formcpu* w = window()) w->setMemoryView(text);
}

void FormcpuPort::setRamDump(const QString& text) {
    if (Formcpu* w = window()) w->setRamDump(text);
}

void FormcpuPort::setRegisterLine(const QString& text) {
    if (Formcpu* w = window()) w->setRegisterLine(text);
}

void FormcpuPort::setAssembled(const QString& text) {
    if (Formcpu* w = window()) w->setAssembled(text);
}

void FormcpuPort::setStatus(const QString& text) {
    if (Formcpu* w = window()) w->setStatus(text);
}

void FormcpuPort::setListing(const QString& text) {
    if (Formcpu* w = window()) w->setListing(text);
}

void FormcpuPort::clearRun() {
    if (auto* w = qobject_cast<Formcpu*>(m_main.loadedWindow(QStringLiteral("Formcpu")))) w->clearRun();
}

BesideView FormcpuPort::placement(Formcpu* window, const QMargins& frame) const {
    BesideView p;
    const QWidget* main = m_main.hostWindow();
    p.bars = main->frameGeometry();
    if (const auto* mainWindow = qobject_cast<const QMainWindow*>(main); mainWindow && mainWindow->centralWidget())
        p.bars.setBottom(mainWindow->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1);
    p.area = windowplace::availableArea(main, main->frameGeometry().center());
    if (auto* editor = qobject_cast<Formedit*>(m_main.taskEditor())) {
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const QWidget* t = editor->taskWindow(n);
            if (t && t->isVisible()) p.windows.emplace_back(t->mapToGlobal(QPoint(0, 0)), t->size());
        }
        const std::array<QRect, 2> columns = editor->shownColumns();
        p.inputs = columns[0];
        p.outputs = columns[1];
        p.states = editor->shownStates();
    }
    p.least = window->minimumSize().grownBy(frame);
    p.preferred = Formcpu::designedSize().grownBy(frame);
    return p;
}

void FormcpuPort::showWindow() {
    if (Formcpu* w = window()) {
        if (!w->isVisible()) {
            const BesideView p = placement(w, windowplace::frameMargins(w));
            windowplace::setFrame(w, placeBesideView(p), p.area);
        }
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
    }
}
