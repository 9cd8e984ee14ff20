// Hover: the zone under the pointer, and when the pointer entered another zone its pointer shape, tool tip,
// tracking text and the selection marker that expands a state's maneuvers.
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/optionport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editormouse.h"

using namespace txt;

namespace {

QString num(double v) { return NumText(v); }

// The task name that tips show: field 0 of the task record of the reference's last six characters.
QString taskName(const QString& reference) {
    return core().Regpropval(QLatin1Char(';') + Right(reference, 6), QStringLiteral("0"));
}

}  // namespace

// The canvas pointer is stored whatever the index. The window's own entry changes only when the
// index falls inside the list, so an index such as -1 sets the canvas alone.
void EditorMouse::setPointer(int index, int pointer) {
    m_canvasPointer = pointer;
    if (index >= 0 && index < static_cast<int>(m_windowPointers.size()))
        m_windowPointers[static_cast<size_t>(index)] = pointer;
}

// The zone's kind decides whether there is a marker at all, and the reference's prefix decides its
// form. MNB012345678 and MNB013345678 both give MNB000345678, so moving between maneuvers of one
// state leaves the marker unchanged. A reference without that prefix is its own marker, and other
// kinds give an empty string.
QString EditorMouse::markerOf(const QString& kind, const QString& reference) {
    if (kind != QLatin1String("MNB") && kind != QLatin1String("CND")) return QString();
    // Any maneuver of a state marks the state's maneuver list as a whole.
    return reference.startsWith(QLatin1String("MNB")) ? QStringLiteral("MNB000") + Mid(reference, 7) : reference;
}

// Compares what follows the marker's first six characters with the box's whole reference: marker
// MNB000345678 matches a box or title with reference 345678. An empty marker, or one without the
// MNB prefix, never matches.
bool EditorMouse::onExpandedBox(const QString& kind, const QString& reference) const {
    const QString& marker = m_view.selection();
    return marker.startsWith(QLatin1String("MNB")) && (kind == QLatin1String("ETD") || kind == QLatin1String("NME")) &&
           QStringView(marker).mid(6) == reference;
}

// Collapses the expanded state when the pointer no longer rests on something that keeps it open.
// It looks the zone up by itself and leaves the hit record alone. With no selection there is
// nothing to do.
void EditorMouse::recheckPointer(bool onEditor, double x, double y) {
    // Held as a copy because the old marker is still needed for the repaint after the selection
    // has been emptied.
    const QString before = m_view.selection();
    if (before.isEmpty()) return;
    ZoneMap& zones = m_view.zones();
    // Off the editor the index is -1, which skips the zone test and goes straight to the collapse.
    const int under = onEditor ? zones.zoneAt(x, y) : -1;
    if (under >= 0) {
        const QString& key = zones.zone(under).key;
        const QString kind = ZoneMap::keyItem(key, 3).toString();
        const QString reference = ZoneMap::keyItem(key, 1).toString();
        // The same two rules that hover applies: a zone yielding the current marker, or the box or
        // title of the expanded state, keeps the selection.
        if (markerOf(kind, reference) == before || onExpandedBox(kind, reference)) return;
    }
    m_view.setSelection(QString());
    m_view.repaintSelection(before);
    zones.forgetLastHit();
}

// Works in two stages: the lines up to the TRG test run on every call, the rest only when the
// search reports a change of zone. The request is written only when the selection marker changes,
// and is otherwise left as the caller passed it.
void EditorMouse::hover(double x, double y, int index, QString& request) {
    HitRecord& hit = m_view.hit();
    m_view.zones().Buscazona(x, y, hit);

    // Comes before the TRG test so that the coordinates follow every move. The number in brackets
    // counts zone changes, so it stands still while the pointer moves within one zone.
    if (options().readOption(QStringLiteral("Opcion_VerCoordenadas")) == QLatin1String("1")) {
        m_host.Muestraposicion(x, y);
        m_host.Muestramensaje(
            QStringLiteral("[") + QString::number(m_hoverCount) + QStringLiteral("]  X=") + num(hit.offsetX) +
            QStringLiteral("  Y=") + num(hit.offsetY) + QStringLiteral("  I=") + QString::number(hit.zoneIndex) +
            QStringLiteral("  R=") + hit.reference + QStringLiteral("  T=") + hit.kind + QStringLiteral("  C=") +
            hit.klass + QStringLiteral("  L=") + hit.link + QStringLiteral("  P= ") + num(hit.left) +
            QStringLiteral(" : ") + num(hit.top) + QStringLiteral(" : ") + num(hit.width) + QStringLiteral(" : ") +
            num(hit.height) + QStringLiteral("     D= ") + num(hit.ownerLeft) + QStringLiteral(" : ") +
            num(hit.ownerTop) + QStringLiteral(" : ") + num(hit.ownerWidth) + QStringLiteral(" : ") +
            num(hit.ownerHeight) + QStringLiteral("  M=") + hit.name);
    }
    // A locked transition or origin says so on every move over it.
    if (hit.klass == QLatin1String("TRN") && hit.link == QLatin1String("BLOQ"))
        Modulegral::Muestraseguimiento(QStringLiteral("BLOQUEADO: ") + hit.name);
    if (hit.change != QLatin1String("TRG")) return;

    // A 16-bit count that starts again instead of overflowing.
    m_hoverCount = m_hoverCount >= 32767 ? 0 : m_hoverCount + 1;

    const QString& kind = hit.kind;
    const QString& name = hit.name;
    const QString& reference = hit.reference;
    // Decided once, since it both spares the selection here and picks the branch that sets a new
    // marker below.
    const bool maneuverOrCondition = kind == QLatin1String("MNB") || kind == QLatin1String("CND");
    // Moving from a maneuver onto its state's box or title keeps the state expanded; any other zone collapses it.
    if (!maneuverOrCondition && !onExpandedBox(kind, reference)) {
        // The repaint is requested before the marker is emptied, because the test needs the old
        // value.
        if (!m_view.selection().isEmpty()) request = QStringLiteral("PINT");
        m_view.setSelection(QString());
    }

    const auto windowTip = [&](const QString& tip) {
        // An index outside the range of windows means there is no window to carry the tip, so it
        // is dropped.
        if (index >= 0 && index < EditorCanvas::kWindows) m_view.setWindowTip(index, tip);
    };
    // A tip of the canvas shows through the task window (or the widened box over it) the pointer is on: a tip the
    // window kept from another element would hide it.
    const auto canvasTip = [&](const QString& tip) {
        m_view.setCanvasTip(tip);
        windowTip(QString());
    };
    const auto track = [](const QString& text) { Modulegral::Muestraseguimiento(text); };
    // Sets pointer, tip and tracking text together. With a window tip the canvas's tip is left as
    // it was.
    const auto both = [&](int pointer, const QString& tip, bool onWindow) {
        setPointer(index, pointer);
        if (onWindow) windowTip(tip);
        else canvasTip(tip);
        track(tip);
    };

    if (kind == QLatin1String("MVC")) {
        both(kMove, QStringLiteral("Doble click cambia curvatura"), true);
    } else if (kind == QLatin1String("MVB")) {
        both(kMove, QStringLiteral("Mover  Tarea  de  ") + name, false);
    } else if (kind.startsWith(QLatin1String("MV"))) {
        // The general MV prefix must be tested after MVC and MVB, which it would otherwise
        // swallow.
        both(kMove, QStringLiteral("Mover  ") + name, true);
    } else if (kind == QLatin1String("SZS")) {
        // Only the pointer shape changes here; tips and tracking text stay from the zone before.
        setPointer(index, kSize);
    } else if (kind == QLatin1String("QIT") || kind == QLatin1String("ENT")) {
        if (reference.startsWith(QLatin1String("AJS"))) {
            const QString value =
                core().Adminarreglo(QStringLiteral("GETVAL"), QLatin1Char(':') + reference, name, 0, 0, 0);
            both(kText, QStringLiteral("AJS= ") + value + QStringLiteral(":  ") + name, false);
        } else {
            // A reference beginning with ATR is shown as MEM; other prefixes appear unchanged.
            QString prefix = Left(reference, 3);
            prefix.replace(QLatin1String("ATR"), QLatin1String("MEM"));
            both(kText, prefix + QStringLiteral(":  ") + name, false);
        }
    } else if (kind == QLatin1String("NMB")) {
        both(kText, QStringLiteral("TAREA  de  ") + name, false);
    } else if (kind == QLatin1String("NME")) {
        // Characters 4 to 6 of the reference are read as a number: 599 keeps the ESTADO prefix,
        // 600 and above drop it.
        const bool special = Val(Mid(reference, 4, 3)) >= 600;
        both(kText,
             (special ? QString() : QStringLiteral("ESTADO: ")) + name + QStringLiteral("  de  la  Tarea  ") +
                 taskName(reference),
             true);
    } else if (kind == QLatin1String("VOT")) {
        both(hit.link.startsWith(QLatin1String("VRI")) ? kText : kDefault, QStringLiteral("V.OUT:   ") + name, false);
    } else if (kind == QLatin1String("VIN")) {
        // The pointer shape is not set in this branch, so the previous one remains.
        canvasTip(QStringLiteral("V.INP:   ") + name);
        track(m_view.canvasTip());
    } else if (kind == QLatin1String("CON")) {
        setPointer(index, kCross);
        canvasTip(QStringLiteral("Agregar conexión a ") + name);
    } else if (kind.startsWith(QLatin1String("BT"))) {
        setPointer(index, kDefault);
        if (kind.startsWith(QLatin1String("BTB"))) windowTip(QString());  // a task block's tip is the canvas's
        // The button's number comes from the reference's last three characters, so an ending of
        // 012 passes 12.
        m_view.Ayudaboton(Left(kind, 3), kind, static_cast<int>(Val(Right(reference, 3))));
    } else if (kind == QLatin1String("CM1")) {
        both(kDefault, QStringLiteral("Ocultar la Tarea  ") + taskName(reference), true);
    } else if (kind == QLatin1String("CM2")) {
        both(kDefault, QStringLiteral("Hacer visibles los Estados de la Tarea  ") + taskName(reference), true);
    } else if (kind == QLatin1String("LBL")) {
        const QString tip =
            Moduleedita::MenuAdmon(QStringLiteral("LBLPRS"), Moduleedita::Leemodo(), reference, QString());
        canvasTip(tip);
        track(name + QStringLiteral("   (") + tip + QStringLiteral(")   [") + core().Libreria() + QLatin1Char(']'));
    } else if (kind == QLatin1String("APP")) {
        setPointer(index, kDefault);
        canvasTip(QString());
        track(name + QStringLiteral("   [") + core().Libreria() + QLatin1Char(']'));
    } else if (maneuverOrCondition) {
        setPointer(index, kText);
        canvasTip(name);
        track(name);
        const QString marker = markerOf(kind, reference);
        // Compared before the new marker is stored, so moving between maneuvers of one state asks
        // for no repaint.
        if (marker != m_view.selection()) request = QStringLiteral("PINT");
        m_view.setSelection(marker);
    } else {
        // Every remaining kind ends here, and both tips are emptied so that none lingers from the
        // zone before.
        setPointer(index, kDefault);
        windowTip(QString());
        m_view.setCanvasTip(QString());
        track(name);
    }
}
