// A repaint for another selection marker: only the task windows of the old and the new marker are drawn again.
#include <new>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "ports/optionport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"

using namespace txt;

void EditorCanvas::repaintSelection(const QString& before) {
    const auto taskOf = [](const QString& marker) { return marker.isEmpty() ? -1 : ZoneMap::Numerotarea(marker); };
    const int a = taskOf(before);
    const int b = taskOf(m_selection);
    // Everything else must be as the last whole paint drew it: the same application text (its copy still shares
    // it), the same current state, the zones it left; otherwise the whole editor is painted.
    const QString& text = core().coreText();
    const bool unchanged = m_painted.valid && !m_painting && m_painted.text.constData() == text.constData() &&
                           m_painted.text.size() == text.size() && m_painted.state == Moduleedita::Leeestado() &&
                           m_zones.count() == m_painted.zones;
    if (!unchanged) {
        Controledit(QStringLiteral("PAINT"), QString());
        return;
    }
    bool failed = false;
    {
        const BusyGuard painting(m_painting);
        try {
            ++m_paints;
            // The windows' zones follow the view's, in the order of the last paint: the two windows drawn again
            // keep their place in it and in the stacking of windows.
            m_painted.valid = false;
            m_zones.truncate(m_canvasRecord.zones);
            const bool curves = options().readOption(QStringLiteral("Opcion_LineasCurvas")) == QLatin1String("1");
            for (const auto& [n, key] : m_painted.windows) {
                if (!windowIndexValid(n)) continue;
                WindowRecord& r = m_windowRecords[static_cast<size_t>(n)];
                if (n != a && n != b) {
                    if (r.valid) m_zones.putBack(r.zones);
                    continue;
                }
                const int stacking = window(n).stacking();
                const int counter = m_stacking;
                drawWindow(n, key, r.texts, curves);
                window(n).setStacking(stacking);
                m_stacking = counter;
            }
            m_painted.zones = m_zones.count();
            m_painted.valid = true;
        } catch (...) {
            Modulegral::Reportefallas(QStringLiteral("Formedit: Func:Controledit - 5"));
            failed = true;
        }
    }
    if (failed) Controledit(QStringLiteral("PAINT"), QString());
}
