// What a press hands to the edit controllers: the target of a pending connection gesture, the start of a gesture
// from a connection point, quick edits and button actions on a left click, context menus on any other button; and
// the clicks on simulated inputs while a simulation runs.
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/simulatorport.h"
#include "store/classcore.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editormouse.h"
#include "taskeditor/simdisplay.h"

using namespace txt;

namespace {

// Turns the zone that the latest hover recorded into a call on the edit controllers or the
// simulator. For the left button, down() tries finishConnection first, then startDrag, then
// leftClick; other buttons reach contextMenu after a pause, and release() calls simulatedInput
// instead of endDrag while a simulation runs or is debugged. They share the view's hit record: its
// kind picks the branch, and its reference, name and link fill context strings of letter-tagged
// items separated by "|". What must be drawn goes back in `request`, where "UPDT" leads to the
// "ACTUAL" update, "PINT" to a paint and an empty string to neither.
QString num(double v) { return NumText(v); }

QString position(double x, double y) { return num(x) + QLatin1Char('|') + num(y); }
// A bracketed position item's value ("X[" and "[" items): each number with its leading blank, which the
// item's reader skips before x.
QString bracketedPosition(double x, double y) { return Str(x) + QLatin1Char('|') + Str(y); }

// A task block's reference ("FBK" nnn) as its task's ("TSK" nnn).
QString taskOf(const QString& reference) {
    // QString::replace edits in place, so it works on a copy; "FBK007" becomes "TSK007", and a
    // reference without "FBK" comes back unchanged.
    QString task = reference;
    task.replace(QLatin1String("FBK"), QLatin1String("TSK"));
    return task;
}

// The edit context of a task block's button strip.
QString blockContext(const HitRecord& hit) {
    const QString task = taskOf(hit.reference);
    return QStringLiteral("R:;") + task + QStringLiteral("|N:") + hit.name + QStringLiteral("|A:") + task +
           QStringLiteral("|I:") + Mid(hit.reference, 4);
}

// Takes characters four to six as a number and adds 4, so "002" there gives 6.
QString stateNumberPlus4(const QString& reference) { return num(Val(Mid(reference, 4, 3)) + 4); }

// Tests the same two words as release(). While either holds, leftClick opens no name edit on an
// input or output zone, because the release of that press goes to simulatedInput.
bool simulating() {
    const QString mode = simulators().Leemodosimula();
    return mode == QLatin1String("RUNNING") || mode == QLatin1String("DEBUGGING");
}

}  // namespace

// Asks for the application view's gesture first, then for the task window's, passing the current
// mode word with both questions. True means the press was used up: down() then calls neither
// startDrag nor leftClick.
bool EditorMouse::finishConnection(QString& request) {
    // A reference to the live record, not a copy: the new pin written below must still be there
    // when pressTail reads the hit after this call.
    HitRecord& hit = m_view.hit();
    if (Moduleedita::MenuAdmon(QStringLiteral("STTCON"), Moduleedita::Leemodo(), QString(), QString()) ==
        QLatin1String("CONIFZ")) {
        // A press on a task block (or its first button) connects the variable to a new input pin of that block.
        if (hit.kind == QLatin1String("BLK") || hit.kind == QLatin1String("BTB0")) {
            // The same "BTB0" action that a left click on the block's first button asks for; its
            // answer names the pin.
            const QString pin = Moduleedita::MenuAdmon(QStringLiteral("BTBFNC"), QStringLiteral("MENU"),
                                                       QStringLiteral("BTB0"), blockContext(hit));
            // With an empty answer the hit stays on the block, and "FINCON" below receives the
            // block's own reference.
            if (!pin.isEmpty()) {
                // Drops the answer's first character, because "FINCON" puts its own ":" in front
                // of the reference.
                hit.reference = Mid(pin, 2);
                hit.kind = QStringLiteral("VIN");
            }
        }
        // Reached for any zone, not just blocks: the gesture's end is handed over with whatever
        // reference the hit holds.
        Moduleedita::MenuAdmon(QStringLiteral("FINCON"), QStringLiteral("EDIT"), QLatin1Char(':') + hit.reference,
                               QString());
        request = QStringLiteral("UPDT");
        return true;
    }
    // Taken from the zone pressed, so the question goes to the task window that zone belongs to.
    const int task = ZoneMap::Numerotarea(hit.reference);
    if (Moduleedita::MsecAdmon(QStringLiteral("STTCON"), task, Moduleedita::Leemodo(), QString(), QString()) ==
        QLatin1String("CONEST")) {
        // Passes just the last twelve characters of the reference, marked with ";" where the
        // application view's call uses ":".
        Moduleedita::MsecAdmon(QStringLiteral("FINCON"), task, QStringLiteral("EDIT"),
                               QLatin1Char(';') + Right(hit.reference, 12), QString());
        request = QStringLiteral("UPDT");
        return true;
    }
    return false;
}

// Reached from down() after startDrag refused the zone, and from contextMenu for conditions and
// maneuvers. The order of the tests matters: "NME" must come before the "NM" prefix, and the
// "ORG000" conditions before the other "CND" zones. A branch that leaves `request` empty relies on
// pressTail, which can also replace a request set here with "UPDT_OCULTA".
void EditorMouse::leftClick(double x, double y, int index, QString& request) {
    HitRecord& hit = m_view.hit();
    // Kind and reference are copied because a controller's menu lets nested events run, and a
    // hover among them rewrites the hit record. The name stays a reference into that record, so
    // read it only while building a call's arguments.
    const QString kind = hit.kind;
    const QString reference = hit.reference;
    const QString& name = hit.name;
    const QString at = position(x, y);
    // Shared by the condition and maneuver menus: besides the tokens it gives the zone's left, top
    // and width as X, Y and W.
    const auto tokenContext = [&](const QString& tokens) {
        return QStringLiteral("R::") + reference + QStringLiteral("|N:") + name + QStringLiteral("|P:") + tokens +
               QStringLiteral("|X:") + num(hit.left) + QStringLiteral("|Y:") + num(hit.top) + QStringLiteral("|W:") +
               num(hit.width);
    };

    if (kind == QLatin1String("CON")) {
        // The gesture holds this press until its target was picked or it was cancelled.
        Moduleedita::MenuAdmon(QStringLiteral("BEGCON"), QStringLiteral("MENU"), QLatin1Char(':') + reference,
                               QStringLiteral("Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape"));
    } else if ((hit.link.startsWith(QLatin1String("VRI")) || kind == QLatin1String("QIT") ||
                kind == QLatin1String("ENT")) &&
               !simulating()) {
        // A name with a bracket, such as "Nivel[3]", is edited under "VECT", any other under
        // "SLAV".
        const QString format = name.contains(QLatin1Char('[')) ? QStringLiteral("|F:VECT|O:Editar el Nombre|C:")
                                                               : QStringLiteral("|F:SLAV|O:Editar el Nombre|C:");
        Moduleedita::MenuAdmon(QStringLiteral("MNUCORE"), QStringLiteral("MENU"),
                               QStringLiteral("R::") + reference + QStringLiteral("|N:") + name + format, at);
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("NME")) {
        // Set before the menu opens; pressTail would do it only after the menu has returned.
        Moduleedita::Fijaestado(reference);
        Moduleedita::MsecAdmon(QStringLiteral("MNUCORE"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               QStringLiteral("R:;") + reference + QStringLiteral("|N:") + name +
                                   QStringLiteral("|F:NAME_TITLE|O:Renombrar el Estado|C:"),
                               at);
        request = QStringLiteral("UPDT");
    } else if (kind.startsWith(QLatin1String("NM"))) {
        // "NME" was taken above, so these are the other "NM" zones, whose "FBK" reference has to
        // be turned into the task's.
        Moduleedita::MenuAdmon(QStringLiteral("MNUCORE"), QStringLiteral("MENU"),
                               QStringLiteral("R:;") + taskOf(reference) + QStringLiteral("|N:") + name +
                                   QStringLiteral("|F:NAME_UCASE|O:Editar el Nombre|C:"),
                               at);
        request = QStringLiteral("UPDT");
    } else if (kind.startsWith(QLatin1String("BTB"))) {
        // The zone's kind is itself the button's name, so one branch serves the whole strip.
        Moduleedita::MenuAdmon(QStringLiteral("BTBFNC"), QStringLiteral("MENU"), kind, blockContext(hit));
        request = QStringLiteral("UPDT");
    } else if (kind.startsWith(QLatin1String("BTE")) || kind.startsWith(QLatin1String("BTG"))) {
        Moduleedita::Fijaestado(reference);
        Moduleedita::MsecAdmon(QStringLiteral("BTEFNC"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"), kind,
                               QStringLiteral("R:;") + reference + QStringLiteral("|N:") + name +
                                   QStringLiteral("|A:") + reference + QStringLiteral("|I:") +
                                   stateNumberPlus4(reference));
    } else if (kind == QLatin1String("ETD")) {
        Moduleedita::Fijaestado(reference);
        // Only the current state changed, so a paint is enough.
        request = QStringLiteral("PINT");
    } else if (kind == QLatin1String("CM1")) {
        Moduleedita::Cierratarea(reference);
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("CM2")) {
        Moduleedita::MenuAdmon(QStringLiteral("SECCET"), QStringLiteral("EDIT"), hit.link, reference);
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("APP") || kind == QLatin1String("SEC")) {
        // The press on a background starts a pan and asks for no repaint; endDrag stores the new
        // offset and requests the paint.
        startPan(x, y, index);
    } else if (kind == QLatin1String("CND") && reference.startsWith(QLatin1String("ORG000"))) {
        // These conditions get a time entry, with neither tokens nor a clicked character.
        Moduleedita::MsecAdmon(QStringLiteral("MNUCORE"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               QStringLiteral("R::") + reference + QStringLiteral("|N:") + name +
                                   QStringLiteral("|O:Tiempo Estado ...|C:"),
                               at);
    } else if (kind == QLatin1String("CND")) {
        const QString tokens = core().Regpropval(QLatin1Char(':') + reference, QStringLiteral("4"));
        // The clicked character in the text as it was drawn, so that the menu names the token under the pointer.
        const int k =
            m_view.clickedCharacter(EditorCanvas::ZoneText::Condition, name, x - hit.left, y - hit.top, hit.width);
        // The character index goes where the name edits pass the click position. The point was
        // made relative to the zone first: a click at x = 2300 in a zone starting at 2000 is
        // measured at 300.
        Moduleedita::MsecAdmon(QStringLiteral("MNUCND"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               tokenContext(tokens), QString::number(k));
    } else if (kind == QLatin1String("BLK")) {
        // The press that shows a block's summary keeps it visible (its tail leaves a "RSM" zone alone).
        if (m_host.Presentaresumen(QStringLiteral("SHOW"), taskOf(reference), hit.left, hit.top + 440, hit.width) ==
            QLatin1String("OK")) {
            // Written to the live record for pressTail. Without an "OK" the kind stays "BLK", and
            // pressTail sends "HIDE".
            hit.kind = QStringLiteral("RSM");
            m_view.setSummaryKind(QStringLiteral("RSB"));
        }
    } else if (kind == QLatin1String("MNB")) {
        Moduleedita::Fijaestado(reference);
        // A maneuver's tokens are in property "1", a condition's in property "4".
        const QString tokens = core().Regpropval(QLatin1Char(':') + reference, QStringLiteral("1"));
        // The clicked character in the line as it was drawn, so that the menu names the token under the pointer.
        const int k =
            m_view.clickedCharacter(EditorCanvas::ZoneText::Maneuver, name, x - hit.left, y - hit.top, hit.width);
        Moduleedita::MsecAdmon(QStringLiteral("MNUMNB"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               tokenContext(tokens), QString::number(k));
        request = QStringLiteral("PINT");
    }
}

// The point is still that of the press, while the zone is the one a hover during the pause may
// have left. A kind that no branch names opens no menu.
void EditorMouse::contextMenu(double x, double y, int index) {
    // Read after the pause: the menu is for the zone under the pointer now.
    const HitRecord& hit = m_view.hit();
    // Here the name is copied too, so the context strings do not change if a nested hover rewrites
    // the record.
    const QString kind = hit.kind;
    const QString reference = hit.reference;
    const QString name = hit.name;
    const QString at = position(x, y);
    const auto app = [](const char* event, const QString& context, const QString& message) {
        Moduleedita::MenuAdmon(QLatin1String(event), QStringLiteral("MENU"), context, message);
    };
    const auto data = [&] { return QStringLiteral("R::") + reference + QStringLiteral("|N:") + name; };
    // Gives one reference as both the H and the T item.
    const auto links = [](const QString& h) { return QStringLiteral("|H:") + h + QStringLiteral("|T:") + h; };

    // With the view panned by -1200, a click at (800, 3000) gives "X[ 800| 4200]|".
    if (kind == QLatin1String("APP")) {
        // The place a task added or imported there is stored at: the view's, the pan taken back.
        app("MNUAPP",
            QStringLiteral("R:") + reference + QStringLiteral("|N:") + name + QStringLiteral("|A:APP|X[") +
                bracketedPosition(x, y - m_view.verticalOffset()) + QStringLiteral("]|"),
            QString());
    } else if (kind == QLatin1String("ENT")) {
        app("MNUIFZ", data() + links(reference), at);
    } else if (kind == QLatin1String("QIT")) {
        // An "ENT" zone links to its own reference; here the link is looked up in the view's
        // reconnection list.
        app("MNUIFZ", data() + links(ZoneMap::Conexioninterfaz(reference, m_view.reconnectionList())), at);
    } else if (kind == QLatin1String("LBL")) {
        app("MNULBL", data(), at);
    } else if (kind == QLatin1String("RSB") || kind == QLatin1String("BLK") || kind.startsWith(QLatin1String("BTB"))) {
        // "RSB" is the kind leftClick sets for a block's summary, so the summary opens the menu of
        // its block.
        app("MNUBLK", QStringLiteral("R:;") + taskOf(reference) + QStringLiteral("|N:") + name, at);
    } else if (kind == QLatin1String("NMB") || kind == QLatin1String("MVB")) {
        app("MNUBLK",
            QStringLiteral("R:;") + taskOf(reference) + QStringLiteral("|N:") + name + QStringLiteral("|F:NAME_UCAS"),
            at);
    } else if (kind == QLatin1String("VIN")) {
        // An input pin links to what hit.link names, an output pin to itself; both add hit.link to
        // the position as a third part.
        app("MNULIN", data() + links(hit.link), at + QLatin1Char('|') + hit.link);
    } else if (kind == QLatin1String("VOT")) {
        app("MNULIN", data() + links(reference), at + QLatin1Char('|') + hit.link);
    } else if (kind == QLatin1String("CPS") || kind == QLatin1String("SEC") || kind == QLatin1String("MVS")) {
        // The name is cut at its first "-" and trimmed, so "Bomba - 1" gives "Bomba". The
        // bracketed position is measured from the zone's corner, not from the canvas.
        Moduleedita::MsecAdmon(
            QStringLiteral("MNUSEC"), static_cast<int>(Val(Mid(reference, 4))), QStringLiteral("MENU"),
            QStringLiteral("R:EST") + reference + QStringLiteral("|N:") + Trim(Item(name, 0, QStringLiteral("-"))) +
                QStringLiteral("|A:") + reference + QStringLiteral("|G:;") + reference + QStringLiteral("|[") +
                bracketedPosition(x - hit.left, y - hit.top) + QStringLiteral("]|"),
            QString());
    } else if (kind == QLatin1String("MVE") || kind == QLatin1String("ETD") || kind == QLatin1String("NME") ||
               kind.startsWith(QLatin1String("BTE"))) {
        // A state's handle gets here with the other buttons only, since startDrag takes it on a
        // left press.
        Moduleedita::Fijaestado(reference);
        Moduleedita::MsecAdmon(QStringLiteral("MNUEST"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               QStringLiteral("R:;") + reference + QStringLiteral("|N:") + name +
                                   QStringLiteral("|A:") + reference + QStringLiteral("|I:") +
                                   stateNumberPlus4(reference) + QStringLiteral("|F:NAME_TITL"),
                               QString());
    } else if (kind == QLatin1String("CND") || kind == QLatin1String("MNB")) {
        // As the left click, without its repaint request.
        QString ignored;
        // leftClick reads the hit record again by itself; pressTail can still fill the event's
        // real request.
        leftClick(x, y, index, ignored);
    } else if (kind == QLatin1String("MVC")) {
        const QString tokens = core().Regpropval(QLatin1Char(':') + reference, QStringLiteral("4"));
        Moduleedita::MsecAdmon(QStringLiteral("MNUTRN"), ZoneMap::Numerotarea(reference), QStringLiteral("MENU"),
                               data() + QStringLiteral("|P:") + tokens, QString());
    }
}

// "CHG_SIP" with an empty value toggles the input, and with a text it sets that value.
void EditorMouse::simulatedInput(double x, double y, const QString& mode, QString& request) {
    const HitRecord& hit = m_view.hit();
    // An input's round indicator beside its label lies on the view's background: it toggles the input as the
    // label does.
    const QString indicator = hit.kind == QLatin1String("APP") ? Moduleedita::indicatorAt(x, y) : QString();
    if (hit.kind == QLatin1String("LBL")) {
        simulators().Controlsimula(QStringLiteral("CHG_SIP"), hit.reference, QString());
    } else if (indicator.startsWith(QLatin1String(":INP"))) {
        // Drops the leading ":", so ":INP003" is passed as "INP003", without a colon like the
        // label's reference.
        simulators().Controlsimula(QStringLiteral("CHG_SIP"), Mid(indicator, 2), QString());
    } else if (mode == QLatin1String("DEBUGGING") && hit.kind == QLatin1String("ENT")) {
        // Copied because the pointer may hover elsewhere while the dialog is open, and the value
        // must go to the input that was clicked. Under "RUNNING" an "ENT" zone does not come here
        // but falls to the last branch.
        const QString reference = hit.reference;
        const QString value = simulators().Controlsimula(QStringLiteral("GET_SIP"), reference, QString());
        const QString typed = dialogs().Editatexto(QStringLiteral("_OK_NO_WAIT_TIME=20000"),
                                                   QStringLiteral("Digite el Valor de Entrada"),
                                                   QStringLiteral("Aceptar|Cancelar|"), value, x, y, 0);
        // An empty answer leaves the input as it was, so a value cannot be blanked this way.
        if (!typed.isEmpty()) simulators().Controlsimula(QStringLiteral("CHG_SIP"), reference, typed);
    } else {
        // Anywhere else the release ends tracing, the simulation and the debugging.
        Moduleedita::MsecAdmon(QStringLiteral("OCULTA"), ZoneMap::Numerotarea(hit.reference), Moduleedita::Leemodo(),
                               QString(), QString());
        request = QStringLiteral("PINT");
    }
}
