#include "simulator/ui/formcpuport.h"

#include <QMainWindow>

#include "ports/toolwindowhost.h"
#include "simulator/ui/formcpu.h"
#include "taskeditor/ui/formedit.h"
#include "widgets/ui/windowplace.h"

namespace {

qint64 areaOf(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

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

}  // namespace

QRect placeBesideView(const BesideView& p) {
    using windowplace::keepInside;
    const QRect usable = apartFrom(p.area, p.bars);
    if (usable.isEmpty()) return keepInside(QRect(p.area.topLeft(), p.preferred), p.area);
    // Without a task window the free area is all that is usable, from its top left corner on.
    const QRect view = p.view.isEmpty() ? QRect(usable.topLeft(), QSize(0, 0)) : p.view;
    enum Side { Below, Right, Above, Left };
    const QRect free[] = {
        QRect(QPoint(usable.left(), view.bottom() + 1), usable.bottomRight()).intersected(usable),
        QRect(QPoint(view.right() + 1, usable.top()), usable.bottomRight()).intersected(usable),
        QRect(usable.topLeft(), QPoint(usable.right(), view.top() - 1)).intersected(usable),
        QRect(usable.topLeft(), QPoint(view.left() - 1, usable.bottom())).intersected(usable),
    };
    // A window of the size given in a free area: against the view, and along it as far as the area lets it.
    const auto against = [&view](int side, const QRect& f, const QSize& size) {
        const int alongX = qBound(f.left(), view.left(), f.right() + 1 - size.width());
        const int alongY = qBound(f.top(), view.top(), f.bottom() + 1 - size.height());
        switch (side) {
        case Below: return QRect(QPoint(alongX, f.top()), size);
        case Right: return QRect(QPoint(f.left(), alongY), size);
        case Above: return QRect(QPoint(alongX, f.bottom() + 1 - size.height()), size);
        default: return QRect(QPoint(f.right() + 1 - size.width(), alongY), size);
        }
    };

    for (int side = Below; side <= Left; ++side)
        if (free[side].width() >= p.preferred.width() && free[side].height() >= p.preferred.height())
            return against(side, free[side], p.preferred);

    QRect best;
    for (int side = Below; side <= Left; ++side) {
        const QSize size = p.preferred.boundedTo(free[side].size());
        if (free[side].isEmpty() || size.width() < p.least.width() || size.height() < p.least.height()) continue;
        if (areaOf(QRect(QPoint(), size)) > areaOf(best)) best = against(side, free[side], size);
    }
    if (!best.isEmpty()) return best;

    // The least room: a strip at the least size where it hides least of the states, then of the view.
    const QSize size = p.least.boundedTo(usable.size());
    const int bottom = p.main.isValid() ? qBound(usable.top(), p.main.bottom(), usable.bottom()) : usable.bottom();
    const int tops[] = {qMax(usable.top(), bottom + 1 - size.height()), usable.top()};
    const int lefts[] = {qBound(usable.left(), view.left(), usable.right() + 1 - size.width()), usable.left(),
                         usable.right() + 1 - size.width()};
    qint64 leastStates = -1;
    qint64 leastView = -1;
    for (const int top : tops) {
        for (const int left : lefts) {
            const QRect r(QPoint(left, top), size);
            qint64 states = 0;
            for (const QRect& s : p.states) states += areaOf(r.intersected(s));
            const qint64 covered = areaOf(r.intersected(view));
            if (leastStates >= 0 && (states > leastStates || (states == leastStates && covered >= leastView))) continue;
            leastStates = states;
            leastView = covered;
            best = r;
        }
    }
    return keepInside(best, p.area);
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

BesideView FormcpuPort::placement(Formcpu* window, const QMargins& frame) const {
    BesideView p;
    const QWidget* main = m_main.hostWindow();
    p.main = main->frameGeometry();
    p.bars = p.main;
    if (const auto* mainWindow = qobject_cast<const QMainWindow*>(main); mainWindow && mainWindow->centralWidget())
        p.bars.setBottom(mainWindow->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1);
    p.area = windowplace::availableArea(main, p.main.center());
    if (auto* editor = qobject_cast<Formedit*>(m_main.taskEditor())) {
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const QWidget* t = editor->taskWindow(n);
            if (t && t->isVisible()) p.view |= QRect(t->mapToGlobal(QPoint(0, 0)), t->size());
        }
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
