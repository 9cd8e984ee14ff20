// The task windows of a paint: each window of the open list is drawn again, or, when it keeps its picture and
// would show the same, left as it is with the zones it drew last put back in their place in the map.
#include <algorithm>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/optionport.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/numbertext.h"

using namespace txt;

// The selection must be "MNB", three further characters, then exactly this state id, since the
// comparison starts at index 6.
bool EditorCanvas::maneuversOpen(QStringView stateId) const {
    return m_selection.startsWith(QLatin1String("MNB")) && QStringView(m_selection).mid(6) == stateId;
}

// Packs the conditions into bits 1, 2 and 4, so the sum stays within 0 to 7: a state that is both
// current and simulated gives 3.
int EditorCanvas::stateMarks(QStringView state) const {
    int marks = 0;
    if (state == m_currentState) marks |= 1;
    if (!m_simulatedStates.isEmpty() && m_simulatedStates.contains(state)) marks |= 2;
    if (state == m_notice) marks |= 4;
    return marks;
}

QString EditorCanvas::selectedIn(const WindowRecord& record) const {
    QString selected;
    for (const QString& id : record.stateIds)
        if (maneuversOpen(id)) selected += QStringLiteral("M:") + id;
    for (const QString& id : record.transitionIds)
        if (transitionMarked(id)) selected += QStringLiteral("T:") + id;
    return selected;
}

// One digit per box, in box order, so two results are equal only if each box has the same marks;
// marks of 3 become the character '3'.
QString EditorCanvas::marksOf(const WindowRecord& record) const {
    QString marks;
    marks.reserve(record.boxes.size());
    for (const QString& state : record.boxes) marks += QChar(u'0' + stateMarks(state));
    return marks;
}

bool EditorCanvas::paintWindows(const QString& open, bool reuse, bool sameText) {
    std::vector<std::pair<int, QString>> order;
    std::array<bool, kWindows> listed{};
    bool once = true;  // no window twice
    // Entries lie 8 characters apart: a 7-character key, whose characters from the fifth on give
    // the window number, and one more character, without which the entry is not read.
    for (int p = 1; p + 7 <= Len(open); p += 8) {
        const QString key = Mid(open, p, 7);
        const int n = numbertext::intValue(Mid(key, 5));
        order.emplace_back(n, key);
        if (!windowIndexValid(n)) continue;
        once = once && !listed[static_cast<size_t>(n)];
        listed[static_cast<size_t>(n)] = true;
    }
    // A window absent from the list loses its texts' freshness, so they are read again when it
    // reopens, even if sameText is set.
    for (int n = 0; n < kWindows; ++n)
        if (!listed[static_cast<size_t>(n)]) m_windowRecords[static_cast<size_t>(n)].fresh = false;
    reuse = reuse && once;
    const bool curves = options().readOption(QStringLiteral("Opcion_LineasCurvas")) == QLatin1String("1");

    bool kept = false;
    bool crossed = false;
    for (const auto& [n, key] : order) {
        if (!windowIndexValid(n)) {
            Dibujatarea(key);
            continue;
        }
        WindowRecord& r = m_windowRecords[static_cast<size_t>(n)];
        const TaskTexts texts = sameText && r.fresh && r.task == key ? r.texts : taskTexts(key);
        const Surface& s = window(n);
        // Any difference forces a redraw; the revision check catches drawing done on this surface
        // after its record was made.
        if (reuse && s.retained() && r.valid && r.task == key && r.texts == texts && r.curves == curves &&
            fitWindow(r.stored, windowRoom()) == r.geometry && r.revision == s.revision() &&
            r.selected == selectedIn(r) && r.marks == marksOf(r)) {
            keepWindow(n, r);
            kept = true;
            continue;
        }
        std::array<quint64, kWindows> before{};
        for (int k = 0; k < kWindows; ++k) before[static_cast<size_t>(k)] = window(k).revision();
        drawWindow(n, key, texts, curves);
        // A task can draw outside its own window, as Dibujatransiciones picks the surface from
        // each transition's key; a changed revision elsewhere reveals it.
        for (int k = 0; k < kWindows; ++k) crossed = crossed || (k != n && window(k).revision() != before[k]);
    }
    m_painted.windows = std::move(order);
    m_painted.valid = once && !crossed;
    if (!crossed) return true;
    // Which windows show what is uncertain: the next paint draws all of them again.
    for (WindowRecord& r : m_windowRecords) r.valid = false;
    // False means a kept picture may be mixed with this paint's drawing; if none was kept, every
    // valid window was drawn anew.
    return !kept;
}

void EditorCanvas::drawWindow(int n, const QString& taskKey, TaskTexts texts, bool curves) {
    WindowRecord& r = m_windowRecords[static_cast<size_t>(n)];
    // The reset leaves valid false until the end, so a failed drawTask means a redraw next time,
    // though the fresh texts can still be reused.
    r = WindowRecord{};
    r.task = taskKey;
    r.texts = std::move(texts);
    r.fresh = true;
    r.curves = curves;
    const int start = m_zones.count();
    // Clears m_recording on both ways out, so later drawing cannot add ids to this record.
    struct Recording {
        WindowRecord*& into;
        ~Recording() { into = nullptr; }
    } recording{m_recording};
    m_recording = &r;
    if (!drawTask(taskKey, r.texts)) return;
    const Surface& s = window(n);
    r.zones = m_zones.copy(start, m_zones.count());
    // Read after drawing, because the transition ids it goes through are collected by
    // Dibujatransiciones meanwhile.
    r.selected = selectedIn(r);
    r.marks = marksOf(r);
    r.revision = s.revision();
    r.valid = true;
}

void EditorCanvas::keepWindow(int n, WindowRecord& record) {
    const QRectF& g = record.geometry;
    placeWindow(n, record.windowKey, g.x(), g.y(), g.width(), g.height());
    m_offsets.cache(n, record.offset);
    m_zones.putBack(record.zones);
}
