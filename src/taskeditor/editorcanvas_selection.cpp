// A repaint for another selection marker: only the task windows of the old and the new marker are drawn again.
#include <new>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"

using namespace txt;

void EditorCanvas::repaintSelection(const QString& before) {
    const auto taskOf = [](const QString& marker) { return marker.isEmpty() ? -1 : ZoneMap::Numerotarea(marker); };
    const int a = taskOf(before);
    const int b = taskOf(m_selection);
    // Everything else must be as the last whole paint drew it: the same application text (its copy still shares
    // it), the same current state; otherwise the whole editor is painted.
    const QString& text = core().coreText();
    const bool unchanged = m_painted.valid && !m_painting && m_painted.text.constData() == text.constData() &&
                           m_painted.text.size() == text.size() && m_painted.state == Moduleedita::Leeestado();
    if (!unchanged) {
        Controledit(QStringLiteral("PAINT"), QString());
        return;
    }
    bool failed = false;
    {
        const BusyGuard painting(m_painting);
        try {
            ++m_paints;
            if (windowIndexValid(a)) redrawWindow(a);
            if (windowIndexValid(b) && b != a) redrawWindow(b);
        } catch (...) {
            Modulegral::Reportefallas(QStringLiteral("Formedit: Func:Controledit - 5"));
            failed = true;
        }
    }
    if (failed) Controledit(QStringLiteral("PAINT"), QString());
}

void EditorCanvas::redrawWindow(int n) {
    PaintedFrom::Range& range = m_painted.windows[static_cast<size_t>(n)];
    if (range.start < 0) return;
    const ZoneMap::Tail tail = m_zones.takeFrom(range.start);
    // The window keeps its place in the stacking of windows.
    const int stacking = window(n).stacking();
    const int counter = m_stacking;
    Dibujatarea(QStringLiteral(";TSK") + ZeroFill(n, 3));
    window(n).setStacking(stacking);
    m_stacking = counter;
    window(n).flush();
    const int end = m_zones.count();
    const int shift = end - range.end;
    m_zones.putBack(tail, range.end - range.start);
    range.end = end;
    for (PaintedFrom::Range& other : m_painted.windows)
        if (&other != &range && other.start > range.start) {
            other.start += shift;
            other.end += shift;
        }
}
