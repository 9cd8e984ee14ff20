/*
 * Turns command words into outline positions. A SHOW word computes outlines from the given box or
 * from the view's zones, a DRAG word stores the grab offsets, and a MOVE word shifts what an
 * earlier SHOW left behind. Group outlines and their offsets sit in two vectors that share one
 * index, with m_inUse counting the live ones.
 */
#include "taskeditor/rubberbands.h"

#include <cmath>

#include "platform/basictext.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"

using namespace txt;

// The window's corner is taken off to reach surface coordinates, and the outline stands 50 outside
// the box on each side: with a window at left 1000, x 1200 and w 300 give x 150 and width 400.
bool RubberBands::showSingle(int surface, double x, double y, double w, double h) {
    if (surface >= EditorCanvas::kWindows) return false;
    const double left = surface < 0 ? 0 : m_view.window(surface).left();
    const double top = surface < 0 ? 0 : m_view.window(surface).top();
    m_single = Outline{surface, x - left - 50, y - top - 50, w + 100, h + 100, true};
    return true;
}

// Grows both vectors together, so an index valid in one is valid in the other. Growth may move the
// elements: do not keep a reference across calls.
Outline& RubberBands::groupOutline(int n) {
    while (static_cast<int>(m_group.size()) <= n) {
        m_group.emplace_back();
        m_offsets.emplace_back();
    }
    return m_group[static_cast<size_t>(n)];
}

void RubberBands::hideGroup() {
    for (Outline& o : m_group) o.visible = false;
}

void RubberBands::CtrlShape(const QString& word, double x, double y, int window, const QString& key, double w,
                            double h) {
    // A window index outside the task windows is a fault of the caller: logged, and what is placed stays.
    const auto badWindow = [&] {
        if (window >= 0 && window < EditorCanvas::kWindows) return false;
        Modulegral::Reportefallas(QStringLiteral("Formedit: Sub:CtrlShape - 9"));
        return true;
    };
    if (word == QLatin1String("SHOW_FBK")) {
        showSingle(-1, x, y, w, h);
    } else if (word == QLatin1String("SHOW_ETD") || word == QLatin1String("SHOW_TRN")) {
        if (badWindow()) return;
        showSingle(window, x, y, word == QLatin1String("SHOW_TRN") ? w + 250 : w, h);
    } else if (word == QLatin1String("DRAG_MOV")) {
        grabX = x - m_single.x;
        grabY = y - m_single.y;
    } else if (word == QLatin1String("MOVE_MOV")) {
        // Here w and h are the offset to take off the point, not a size: point 620 with w 150
        // gives 470.
        m_single.x = x - w;
        m_single.y = y - h;
    } else if (word == QLatin1String("HIDE_MOV")) {
        m_single.visible = false;
    } else if (word == QLatin1String("SHOW_SHF") || word == QLatin1String("SHOW_APP")) {
        const bool states = word == QLatin1String("SHOW_SHF");
        hideGroup();
        m_inUse = 0;
        if (states && badWindow()) return;
        const int surface = states ? window : -1;
        const double left = states ? m_view.window(window).left() : 0;
        const double top = states ? m_view.window(window).top() : 0;
        const ZoneMap& zones = m_view.zones();
        for (int i = 0; i < (states ? 100 : 25); ++i) {
            const QString reference = states ? QStringLiteral(":EST") + ZeroFill(i, 3) + key
                                             : QStringLiteral(":FBK") + ZeroFill(i, 3);
            const int z = zones.Zonaventana(reference);
            // A reference without a usable zone does not advance m_inUse, so the group has no gaps
            // and its index is not the number in the reference.
            if (z <= 0 || z >= zones.count()) continue;
            const Zone& zone = zones.zone(z);
            Outline& o = groupOutline(m_inUse);
            o = Outline{surface,
                        zone.x0 - left - 50,
                        zone.y0 - top - 50,
                        std::fabs(zone.x1 - zone.x0 + 100),
                        std::fabs(zone.y1 - zone.y0 + 100),
                        true};
            // The offset includes the window's corner, so MOVE_SHF turns a canvas point into
            // surface coordinates by one subtraction.
            m_offsets[static_cast<size_t>(m_inUse)] = Offset{x - o.x, y - o.y};
            ++m_inUse;
        }
    } else if (word == QLatin1String("DRAG_SHF")) {
        grabX = x - w;
        grabY = y - h;
    } else if (word == QLatin1String("DRAG_APP")) {
        grabY = y - h;
    } else if (word == QLatin1String("MOVE_SHF") || word == QLatin1String("MOVE_APP")) {
        const bool states = word == QLatin1String("MOVE_SHF");
        m_inUse = qMin(m_inUse, static_cast<int>(m_group.size()));
        for (int i = 0; i < m_inUse; ++i) {
            Outline& o = m_group[static_cast<size_t>(i)];
            const Offset& d = m_offsets[static_cast<size_t>(i)];
            // The application view's group keeps its x and moves vertically only.
            if (states) o.x = x - d.x;
            o.y = y - d.y;
        }
    } else if (word == QLatin1String("HIDE_SHF")) {
        hideGroup();
    }
}
