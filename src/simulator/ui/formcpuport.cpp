#include "simulator/ui/formcpuport.h"

#include <QScreen>
#include <QStyle>

#include "ports/toolwindowhost.h"
#include "simulator/ui/formcpu.h"
#include "taskeditor/ui/formedit.h"

QPoint besideView(const QRect& view, const QSize& window, const QRect& area) {
    const int w = window.width();
    const int h = window.height();
    const int leftEnd = area.left();
    const int rightEnd = area.right() + 1 - w;
    const int topEnd = area.top();
    const int bottomEnd = area.bottom() + 1 - h;
    const QPoint candidates[] = {
        {view.left(), view.bottom() + 1}, {rightEnd, view.bottom() + 1}, {leftEnd, view.bottom() + 1},
        {view.left(), view.top() - h},    {rightEnd, view.top() - h},    {leftEnd, view.top() - h},
        {view.right() + 1, view.top()},   {view.right() + 1, bottomEnd}, {view.right() + 1, topEnd},
        {view.left() - w, view.top()},    {view.left() - w, bottomEnd},  {view.left() - w, topEnd},
    };
    QPoint best;
    qint64 least = -1;
    for (const QPoint& c : candidates) {
        // Inside the area; a window larger than the area keeps its top left corner in it.
        const QPoint p(qMax(leftEnd, qMin(c.x(), rightEnd)), qMax(topEnd, qMin(c.y(), bottomEnd)));
        const QRect covered = QRect(p, window).intersected(view);
        const qint64 size = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || size < least) {
            least = size;
            best = p;
        }
    }
    return best;
}

QRect placeBesideView(const QRect& view, const QSize& designed, const QSize& least, const QRect& area) {
    enum Side { Below, Right, Above, Left };
    const QRect room[] = {
        QRect(QPoint(area.left(), view.bottom() + 1), area.bottomRight()).intersected(area),
        QRect(QPoint(view.right() + 1, area.top()), area.bottomRight()).intersected(area),
        QRect(area.topLeft(), QPoint(area.right(), view.top() - 1)).intersected(area),
        QRect(area.topLeft(), QPoint(view.left() - 1, area.bottom())).intersected(area),
    };
    for (const QRect& f : room)
        if (f.width() >= designed.width() && f.height() >= designed.height())
            return QRect(besideView(view, designed, area), designed);

    QRect best;
    qint64 largest = 0;
    for (int side = Below; side <= Left; ++side) {
        const QRect& f = room[side];
        const QSize size = designed.boundedTo(f.size());
        if (f.isEmpty() || size.width() < least.width() || size.height() < least.height()) continue;
        if (qint64(size.width()) * size.height() <= largest) continue;
        largest = qint64(size.width()) * size.height();
        // Against the view, and along it as far as the free area lets it.
        const int alongX = qBound(f.left(), view.left(), f.right() + 1 - size.width());
        const int alongY = qBound(f.top(), view.top(), f.bottom() + 1 - size.height());
        switch (side) {
        case Below: best = QRect(QPoint(alongX, f.top()), size); break;
        case Right: best = QRect(QPoint(f.left(), alongY), size); break;
        case Above: best = QRect(QPoint(alongX, f.bottom() + 1 - size.height()), size); break;
        default: best = QRect(QPoint(f.right() + 1 - size.width(), alongY), size); break;
        }
    }
    return best.isValid() ? best : QRect(besideView(view, designed, area), designed);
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

QRect FormcpuPort::taskView() const {
    QRect view;
    if (auto* editor = qobject_cast<Formedit*>(m_main.taskEditor())) {
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const QWidget* t = editor->taskWindow(n);
            if (t && t->isVisible()) view |= QRect(t->mapToGlobal(QPoint(0, 0)), t->size());
        }
    }
    return view;
}

void FormcpuPort::showWindow() {
    if (Formcpu* w = window()) {
        const QRect view = taskView();
        if (!w->isVisible() && !view.isEmpty()) {
            // What the frame adds to the window; before its first showing the frame is not known yet, and its title
            // bar is reckoned in.
            QSize frame = w->frameGeometry().size() - w->size();
            if (frame.isNull()) frame.rheight() += w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            const QScreen* screen = m_main.hostWindow()->screen();
            const QRect place =
                placeBesideView(view, Formcpu::designedSize() + frame, w->minimumSize() + frame,
                                screen ? screen->availableGeometry() : m_main.hostWindow()->frameGeometry());
            w->resize(place.size() - frame);
            w->move(place.topLeft());
        }
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
    }
}
