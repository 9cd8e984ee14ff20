#pragma once
// The edit state shared by the task editor, the edit controllers, the main window and the property sheets:
// the edit-mode word, the current state reference, the open-task list (kept in the application text, field 3
// of ":DVC010", as 8-character entries ";TSK" nnn ":" with the focus task last), plus the record counter and
// the simulated-time clock shown on the editor. Module state lives as long as the program.
#include <QMap>
#include <QString>

#include <functional>

#include "ports/popupmenuport.h"

namespace Moduleedita {

// ---- Edit state ---------------------------------------------------------------------------------------------------
// The edit-mode word ("MENU", "EDIT", "OCULTA", a pending drag such as "SIZE_BLOK_TSK"); stored, not interpreted.
void Fijamodo(const QString& word);
QString Leemodo();
// Sets the current state from the first "EST" of the text on ("xx;EST012TSK004" -> "EST012TSK004") when its
// number is below 600; otherwise nothing changes.
void Fijaestado(const QString& text);
// The current state reference ("EST" nnn "TSK" nnn), or "".
QString Leeestado();
// The current state after it was brought into the focus task: "EST000" and the focus task's key when it
// belonged to another task; "" when no task window is open.
QString Estadoenfoque();
// The current state of an application just read in the place of another: the first state of its focus task, as
// opening that task makes it, or "" when no task window is open. No state of the application before stays current.
void resetCurrentState();
// The task key formed by the reference's last six characters ("TSK" nnn), or "".
QString Clavetarea(const QString& reference);
// n <= 0: the whole open-task list, blanks trimmed; n >= 1: the key ("TSK" nnn) of the n-th entry from the
// end (1 = the focus task), "" when there is no such entry.
QString Tareasabiertas(int n);
// The number of lines of the application text that begin with "<" and the prefix (at most 10000).
int Cuentaregistros(const QString& prefix);
// Opening, closing and focusing task windows in the open-task list (a reference ending in a task key; any other
// reference does nothing). Opening moves the task to the end of the list (the focus) and makes its first state
// current; closing removes it and makes the new focus task's first state current.
void Abretarea(const QString& reference);
void Cierratarea(const QString& reference);
// When the task is open but not the focus task: opens it (it becomes the focus) and answers its key; else "".
QString Enfocatarea(const QString& reference);

// ---- Edit controllers -----------------------------------------------------------------------------------------------
// The editor's entries into the application-view and task-view controllers: the mode becomes the edit-mode word,
// then the installed controller handles the event. A failure inside the controller is logged and answers "".
QString MenuAdmon(const QString& event, const QString& mode, const QString& context, const QString& message);
QString MsecAdmon(const QString& event, int task, const QString& mode, const QString& context, const QString& message);

// ---- Simulated-time clock -------------------------------------------------------------------------------------------
// "INI_TIM" zeroes and shows the clock, "AVZ_TIM" advances it by two hundredths, "CAL_TIM" recomputes its
// text (minutes ":" seconds "." hundredths; "0:0:0.0" before the first computation), "SHW_TIM" shows it,
// "HID_TIM" hides it; other words do nothing.
void Relojsimulacion(const QString& word);
// Sets the clock to a simulated time in microseconds (its whole hundredths) and recomputes its text.
void setClockTime(qint64 us);
// The clock's text and visibility, and the view that shows them (the editor installs it; none by default).
QString clockText();
bool clockVisible();
void setClockView(std::function<void(const QString& text, bool visible)> view);

// ---- Dialog position and popup gate --------------------------------------------------------------------------------
// Where the last editor event happened (twips); the model's edit dialogs are placed there.
struct DialogPosition {
    float x = 0;
    float y = 0;
    float correction = 0;
};
DialogPosition& dialogPosition();
// -1 while a context popup is shown, until it has closed or a command executor starts; else 0.
int popupPending();
void setPopupPending(int flag);
// Whether a popup request is served: always with show code 2, otherwise unless a popup is shown. A refused request
// sets the flag to 0.
bool popupGate(int showCode);
// Shows a context popup (PopupMenuPort) with the flag at -1; once it has closed, however it was closed (a pick,
// Escape, a click outside it or on it that picks nothing), the flag is as before, and the next request is served.
void showPopup(const QString& title, const QMap<QString, PopupArray>& arrays);

// ---- Menu spec and edit context -------------------------------------------------------------------------------------
// The module's menu spec and edit context (Modulegral::Armamenu / Armacontexto rules), kept from one menu to the
// next: a controller builds both for its menu and the command executor reads them.
void Escribemenu(const QString& entry);
QString Leemenu(const QString& key);
void Escribecontexto(const QString& entry);
QString Leeargumento(const QString& key);
QString menuSpec();
QString editContext();
// The whole tagged entry (tag, ".", caption) of a caption in the spec's tagged list of the key; the caption
// itself when the list has no tag width or the caption is not found.
QString Buscaetiqueta(const QString& caption, const QString& key);
// "PRPMNB": when field 5 of the record names an input (characters 2 to 4 "INP"), adds "T:" with field 5 and
// the extra text (every "|" as the character of code 3) to the context and the entry to the spec. "EVLMNB": adds
// the entry when field 1 of the record holds no ";FNC.EVL.". Other words add nothing.
void Agregacondicional(const QString& word, const QString& entry, const QString& reference, const QString& extra);
// The trimmed text before the first separator; "" when the separator is missing or first.
QString Textoprevio(const QString& text, const QString& separator);

// ---- Task popup -----------------------------------------------------------------------------------------------------
// Applies the menu spec to the task popup (mnuTskEdicore: task list, list submenus, function groups, items) and
// shows it, subject to the popup gate; an empty spec shows nothing. A pick made while it is open runs once it has
// closed.
void Muestramenutarea(int showCode);
// The six function groups of the spec's list of the key, split at the marks "FUNxx", and their lists.
void Cargafunciones(PopupArray& groups, const QString& spec, const QString& key);
// The menu of the state or special block named by the context's R, shown with the show code.
void Statemenu(int showCode);
// The task popup's item arrays as they were last applied, by array name ("mnuTskEdicores" ...).
const QMap<QString, PopupArray>& taskPopup();
// A pick in the task popup: the word of its item array, the item's index and, for the function lists, its
// caption. The command is identified by the item's number and by the caption and tag the menu spec gave it.
void Menutarea(const QString& word, int index, const QString& caption);

// ---- Task-view controller -------------------------------------------------------------------------------------------
// One event of a task window (Moduleedita.MsecAdmon's event, element reference and message); answers the
// connection status word for "STTCON", else "". A failure is logged and answers "".
QString SecControl(const QString& event, const QString& reference, const QString& message);
// The clicked condition as the condition menu reads it: its displayed text, the clicked character's position
// (from 1), the transition's reference and its condition token list.
struct ConditionClick {
    QString text;
    int selStart = 0;
    QString reference;
    QString tokens;
};
ConditionClick& conditionClick();
// The menu of the clicked element of a condition, shown with the show code.
void Menutransicion(ConditionClick& click, int showCode);
// The menu of the clicked token of a maneuver (displayed text, clicked position, action token list).
void Menumaniobra(const QString& text, int position, const QString& tokens, int showCode);

// ---- Command executors ----------------------------------------------------------------------------------------------
// Runs a task-view command: a caption with its item number, a list's selection word with the picked entry, or a
// command the controller runs at once. A command that changes the application ends with one undo point and a
// repaint; one that changes nothing leaves no undo point (a refusal says why in the status line).
void Comandotarea(const QString& command, const QString& item, const QString& number);
// Observes every task-view command as it arrives, before it runs (tests).
void setCommandObserver(std::function<void(const QString& command, const QString& item, const QString& number)> f);
// Runs an application-view command: a caption with its selection (a list index, or the value of a command the
// controller runs at once) and item number. Answers the new pin's key for "Agregar Entrada" and "Agregar Salida",
// else "". The undo point and the repaint follow the task-view executor's rule.
QString Comandoaplicacion(const QString& caption, const QString& selection, const QString& number);

// ---- Application view -----------------------------------------------------------------------------------------------
// One event of the application view (Moduleedita::MenuAdmon's event, element text and message). Answers the
// connection status word for "STTCON", the hover text for "LBLPRS" and the new input pin's key for "BTBFNC" with
// "BTB0"; else "". A failure is logged and answers "".
QString AppControl(const QString& event, const QString& element, const QString& message);
// The menu of the task block named by the edit context, shown with the show code.
void Menubloque(int showCode);
// Applies the menu spec to the application popup (mnuAppEdicore: task list, additions list, items) and shows it,
// subject to the popup gate. A pick made while it is open runs once it has closed.
void Muestramenuapp(int showCode);
// The application popup's item arrays as they were last applied, by array name ("mnuAppEdicores" ...).
const QMap<QString, PopupArray>& appPopup();
// A pick in the application popup: the word of its item array and the item's index.
void Menuaplicacion(const QString& word, int index);

// Back to the state of program start (tests).
void resetState();

}  // namespace Moduleedita
