// The left-button drags: moving task windows, task blocks, states and transition handles, sizing task windows and
// panning the views. The press starts a drag and names it in the edit-mode word, every move with the left button
// held is one step, and the release writes the result through the edit controllers (or into the view offsets).
#include <algorithm>
#include <cmath>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editormouse.h"

using namespace txt;

namespace {

QString num(double v) { return NumText(v); }

bool isTaskWindow(int n) { return n >= 0 && n < EditorCanvas::kWindows; }

// The distance from the move rubber band's corner to a state's box, and to a transition handle's place.
constexpr double kStateBand = 50;
constexpr double kHandleBandX = 170;
constexpr double kHandleBandY = 330;

}  // namespace

QPointF EditorMouse::viewOffset(int task) {
    return QPointF(Val(m_view.offsets().Leedesplazamiento(0, task)), Val(m_view.offsets().Leedesplazamiento(1, task)));
}

QPointF EditorMouse::stateDrop(double x, double y) {
    const HitRecord& hit = m_view.hit();
    const int task = ZoneMap::Numerotarea(hit.reference);
    const QPointF band(x - m_bands.grabX + kStateBand, y - m_bands.grabY + kStateBand);
    if (!isTaskWindow(task)) return band;
    // Within the window's inside as the window shows it now, no closer to its top than a state stands, and where a
    // state may stand in its view.
    const Surface& window = m_view.window(task);
    const QSizeF box(hit.width, hit.height);
    const QSizeF room(window.width(), window.height());
    const QPointF offset = viewOffset(task);
    const double least = m_view.stateLeast(task, hit.reference);
    return EditorCanvas::statePlace(EditorCanvas::statePlace(band, box, room, least) - offset, box, room, least) +
           offset;
}

QPointF EditorMouse::blockDrop(double x, double y) {
    // The band lies on the canvas, where the application view is drawn shifted by its vertical offset; the block's
    // place is 50 within the band's corner.
    const QPointF offset(0, m_view.verticalOffset());
    return m_view.blockDrop(m_view.hit().reference, QPointF(x - m_bands.grabX + 50, y - m_bands.grabY + 50) - offset) +
           offset;
}

void EditorMouse::clampWindow(double& left, double& top, double& width, double& height) {
    width = qMax(width, kMinWindowWidth);
    height = qMax(height, kMinWindowHeight);
    const Surface& canvas = m_view.canvas();
    left = qBound(0.0, left, qMax(0.0, canvas.width() - kKeptOnCanvas));
    top = qBound(0.0, top, qMax(0.0, canvas.height() - kKeptOnCanvas));
}

bool EditorMouse::startDrag(double x, double y, int index) {
    m_press = QPointF(x, y);
    HitRecord& hit = m_view.hit();
    const QString& kind = hit.kind;
    if (kind == QLatin1String("MVS")) {
        // The handle carries the window's own place.
        m_bands.grabX = x - hit.left;
        m_bands.grabY = y - hit.top;
        Moduleedita::Fijamodo(QStringLiteral("DRAG_BLOK_MVS"));
    } else if (kind == QLatin1String("MVB")) {
        m_bands.CtrlShape(QStringLiteral("SHOW_FBK"), hit.left, hit.top, 0, QString(), hit.width, hit.height);
        m_bands.CtrlShape(QStringLiteral("DRAG_MOV"), x, y, 0, QString(), 0, 0);
        m_view.zones().Rectangulotarea(hit);
        Moduleedita::Fijamodo(QStringLiteral("DRAG_BLOK_MVB"));
    } else if (kind.startsWith(QLatin1String("MV"))) {
        if (kind == QLatin1String("MVC")) {
            m_bands.CtrlShape(QStringLiteral("SHOW_TRN"), hit.left, hit.top, index, QString(), hit.width, hit.height);
        } else {
            m_bands.CtrlShape(QStringLiteral("SHOW_ETD"), hit.left, hit.top, index, QString(), hit.width, hit.height);
            Moduleedita::Fijaestado(hit.reference);
        }
        m_bands.CtrlShape(QStringLiteral("DRAG_MOV"), x, y, 0, QString(), 0, 0);
        m_view.zones().Rectangulotarea(hit);
        Moduleedita::Fijamodo(QStringLiteral("DRAG_BLOK_") + kind.toUpper());
    } else if (kind == QLatin1String("SZS")) {
        // The grip carries the window's own top-left corner.
        m_bands.grabX = hit.left;
        m_bands.grabY = hit.top;
        Moduleedita::Fijamodo(QStringLiteral("SIZE_BLOK_") + Left(hit.reference, 3).toUpper());
    } else {
        return false;
    }
    return true;
}

void EditorMouse::startPan(double x, double y, int index) {
    m_press = QPointF(x, y);
    const HitRecord& hit = m_view.hit();
    m_canvasPointer = kMove;
    if (hit.kind == QLatin1String("APP")) {
        m_bands.CtrlShape(QStringLiteral("SHOW_APP"), 0, y, 0, QString(), 0, 0);
        m_bands.CtrlShape(QStringLiteral("DRAG_APP"), 0, y, 0, QString(), 0, hit.top);
        Moduleedita::Fijamodo(QStringLiteral("MOVE_BLOK_APP"));
    } else {
        m_bands.CtrlShape(QStringLiteral("SHOW_SHF"), x, y, index, hit.reference, 0, 0);
        m_bands.CtrlShape(QStringLiteral("DRAG_SHF"), x, y, 0, QString(), hit.left, hit.top);
        Moduleedita::Fijamodo(QStringLiteral("MOVE_BLOK_") + Left(hit.reference, 3).toUpper());
    }
}

void EditorMouse::dragStep(double x, double y) {
    const QString mode = Moduleedita::Leemodo();
    const int w = ZoneMap::Numerotarea(m_view.hit().reference);
    if (mode == QLatin1String("DRAG_BLOK_MVS")) {
        if (!isTaskWindow(w)) return;
        Surface& window = m_view.window(w);
        double left = x - m_bands.grabX;
        double top = y - m_bands.grabY;
        double width = window.width();
        double height = window.height();
        clampWindow(left, top, width, height);
        window.setGeometry(left, top, width, height);
    } else if (mode == QLatin1String("DRAG_BLOK_MVE")) {
        // The band shows where the state will stand.
        const QPointF box = stateDrop(x, y);
        m_bands.CtrlShape(QStringLiteral("MOVE_MOV"), box.x() - kStateBand + m_bands.grabX,
                          box.y() - kStateBand + m_bands.grabY, 0, QString(), m_bands.grabX, m_bands.grabY);
    } else if (mode == QLatin1String("DRAG_BLOK_MVB")) {
        // The band shows where the block will stand.
        const QPointF place = blockDrop(x, y);
        m_bands.CtrlShape(QStringLiteral("MOVE_MOV"), place.x() - 50 + m_bands.grabX, place.y() - 50 + m_bands.grabY, 0,
                          QString(), m_bands.grabX, m_bands.grabY);
    } else if (Left(mode, 9) == QLatin1String("DRAG_BLOK")) {
        m_bands.CtrlShape(QStringLiteral("MOVE_MOV"), x, y, 0, QString(), m_bands.grabX, m_bands.grabY);
    } else if (Left(mode, 9) == QLatin1String("SIZE_BLOK")) {
        if (!isTaskWindow(w)) return;
        Surface& window = m_view.window(w);
        double left = window.left();
        double top = window.top();
        double width = std::fabs(x - m_bands.grabX);
        double height = std::fabs(y - m_bands.grabY);
        clampWindow(left, top, width, height);
        window.setGeometry(left, top, width, height);
    } else if (mode == QLatin1String("MOVE_BLOK_APP")) {
        m_bands.CtrlShape(QStringLiteral("MOVE_APP"), 0, y, 0, QString(), 0, 0);
    } else if (mode == QLatin1String("MOVE_BLOK_TSK")) {
        m_bands.CtrlShape(QStringLiteral("MOVE_SHF"), x, y, 0, QString(), 0, 0);
    }
}

void EditorMouse::endDrag(double x, double y, QString& request) {
    const QString mode = Moduleedita::Leemodo();
    // No hit test runs while the button is held: the hit record is still the press's.
    const HitRecord hit = m_view.hit();
    const QString& reference = hit.reference;
    const double gx = m_bands.grabX;
    const double gy = m_bands.grabY;
    // A release where the press was moved and sized nothing: nothing is written (no mark, no undo point).
    const bool still = QPointF(x, y) == m_press;

    if (mode == QLatin1String("DRAG_BLOK_MVB")) {
        // The block stands where the band showed it; the stored position is without the view's vertical offset. A
        // block that did not move is not written, nor one that stands where its record places it.
        if (x - gx + 50 == hit.left && y - gy + 50 == hit.top) return;
        const QPointF place = blockDrop(x, y) - QPointF(0, m_view.verticalOffset());
        QString task = reference;
        task.replace(QLatin1String("FBK"), QLatin1String("TSK"));
        const auto& blocks = m_view.placedBlocks();
        if (std::any_of(blocks.begin(), blocks.end(),
                        [&](const EditorCanvas::PlacedBlock& b) { return b.tag == reference && b.stored == place; }))
            return;
        Moduleedita::MenuAdmon(QStringLiteral("PRPSAVE"), QStringLiteral("EDIT"),
                               QStringLiteral("||") + num(place.x()) + QLatin1Char('|') + num(place.y()),
                               QLatin1Char(';') + task);
        request = QStringLiteral("UPDT");
    } else if (mode == QLatin1String("DRAG_BLOK_MVC") || mode == QLatin1String("DRAG_BLOK_MVE")) {
        if (still) return;
        // The band lies in the task window; the handle's distance from the band's corner goes on, or the state
        // stands where the band showed it, and the view offset comes off.
        const bool handle = mode == QLatin1String("DRAG_BLOK_MVC");
        const int task = ZoneMap::Numerotarea(reference);
        const QPointF place = (handle ? QPointF(x - gx + kHandleBandX, y - gy + kHandleBandY) : stateDrop(x, y)) -
                              viewOffset(task);
        Moduleedita::MsecAdmon(QStringLiteral("PRPSAVE"), task, QStringLiteral("EDIT"),
                               QLatin1Char('|') + num(place.x()) + QLatin1Char('|') + num(place.y()),
                               (handle ? QLatin1Char(':') : QLatin1Char(';')) + reference);
        request = QStringLiteral("UPDT");
    } else if (mode == QLatin1String("DRAG_BLOK_MVS") || mode == QLatin1String("SIZE_BLOK_TSK")) {
        const bool move = mode == QLatin1String("DRAG_BLOK_MVS");
        if (still) {
            // A window that followed the pointer and came back shows its stored place and size again.
            const int w = ZoneMap::Numerotarea(reference);
            if (isTaskWindow(w)) m_view.window(w).setGeometry(hit.left, hit.top, hit.width, hit.height);
            return;
        }
        double left = move ? x - gx : hit.left;
        double top = move ? y - gy : hit.top;
        double width = move ? hit.width : std::fabs(gx - x);
        double height = move ? hit.height : std::fabs(gy - y);
        clampWindow(left, top, width, height);
        Moduleedita::MenuAdmon(QStringLiteral("PRPSAVE"), QStringLiteral("EDIT"),
                               QStringLiteral("|||||||") + num(left) + QLatin1Char(';') + num(top) + QLatin1Char(';') +
                                   num(width) + QLatin1Char(';') + num(height),
                               QLatin1Char(';') + reference);
        request = QStringLiteral("UPDT");
    } else if (mode == QLatin1String("MOVE_BLOK_APP")) {
        m_canvasPointer = kDefault;
        // The offset grows by the distance dragged, within the view's bounds (never above its top).
        m_view.panView(m_view.verticalOffset() - hit.top - gy + y);
        Modulegral::Muestraestado(QStringLiteral("Pulse Doble-Click Sobre el Fondo de la Pantalla para Reubicar"),
                                  0x104000, 0, 0);
        request = QStringLiteral("PINT");
    } else if (mode == QLatin1String("MOVE_BLOK_TSK")) {
        m_canvasPointer = kDefault;
        if (still) return;
        const int w = static_cast<int>(Val(Mid(reference, 4, 3)));
        const QPointF offset = viewOffset(w);
        m_view.offsets().Guardadesplazamiento(
            num(x - gx - hit.left + offset.x()) + QLatin1Char(';') + num(y - gy - hit.top + offset.y()), w);
        request = QStringLiteral("PINT");
    }
}
