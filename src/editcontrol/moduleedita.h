#pragma once
// The edit state shared by the task editor, the edit controllers, the main window and the property sheets:
// the edit-mode word, the current state reference, the open-task list (kept in the application text, field 3
// of ":DVC010", as 8-character entries ";TSK" nnn ":" with the focus task last), plus the record counter and
// the simulated-time clock shown on the editor. Module state lives as long as the program.
#include <QString>

#include <functional>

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
// The task key formed by the reference's last six characters ("TSK" nnn), or "".
QString Clavetarea(const QString& reference);
// n <= 0: the whole open-task list, blanks trimmed; n >= 1: the key ("TSK" nnn) of the n-th entry from the
// end (1 = the focus task), "" when there is no such entry.
QString Tareasabiertas(int n);
// The number of lines of the application text that begin with "<" and the prefix (at most 10000).
int Cuentaregistros(const QString& prefix);

// ---- Simulated-time clock -------------------------------------------------------------------------------------------
// "INI_TIM" zeroes and shows the clock, "AVZ_TIM" advances it by two hundredths, "CAL_TIM" recomputes its
// text (minutes ":" seconds "." hundredths; "0:0:0.0" before the first computation), "SHW_TIM" shows it,
// "HID_TIM" hides it; other words do nothing.
void Relojsimulacion(const QString& word);
// The clock's text and visibility, and the view that shows them (the editor installs it; none by default).
QString clockText();
bool clockVisible();
void setClockView(std::function<void(const QString& text, bool visible)> view);

// Back to the state of program start (tests).
void resetState();

}  // namespace Moduleedita
