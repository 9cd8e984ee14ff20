#pragma once
// The CPU simulator's link to the built firmware: the image load that follows every build, the firmware's symbols
// read from the compiler's object file, RESET, the run pass by pass with the debug report to the task editor,
// the single step, and the simulated inputs written into the firmware's input buffers.
//
// The firmware cooperates through seven symbols: _STKADR_ (initial stack pointer), _TASKL24_ (where one pass of
// its task loop ends), _ESTADO_ (24 state bytes, each the firmware's state number, 0 the start),
// _BUF03_ (input values, a word each, high byte first), _BUF0C_ (input flags, FF or 00), _BUFLED_ (the LED word)
// and _BUF0B_ (eight output words).
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class RunClock;

namespace Modulesimula {

// Instructions of one pass at most: window events and the editor are served at least that often.
constexpr int kPassInstructions = 30000;

// The seam the build calls after composing the firmware image (an empty text when there is none): loads the
// memory, reads the symbols, snapshots the task state tables, assembles the pseudo-code and resets the processor.
// A bad image leaves the memory without image; the failure is logged and shown in the window.
void Cargamemoria(const QString& imageText);
// Another application is opened: the processor goes back to its state at program start (no image, registers at 0),
// the symbols, the debug key, the state tables and the firmware's time are forgotten, and the window's boxes that
// showed them are emptied.
void forgetFirmware();

// ---- Symbols --------------------------------------------------------------------------------------------------------
struct FirmwareSymbol {
    QString name;
    QString address;  // four characters
};
// Reads the symbols of the work folder's Bin/xx.rel. A missing or empty file keeps the symbols read before.
// Symbols of relocatable areas are placed at their linked address from the linker map Bin/xx.map; one that the
// map does not place is left out rather than taken at its area-relative offset.
void Cargasimbolos();
// The four-character address text of a symbol (exact case), "" when absent.
QString Buscasimbolo(const QString& name);
const std::vector<FirmwareSymbol>& symbols();

// ---- Debug key ------------------------------------------------------------------------------------------------------
// The addresses of the symbols the run and the debug link use and the tasks whose states are reported; rebuilt by
// every pseudo-code assembly.
struct DebugKey {
    std::optional<int> taskLoopEnd;  // _TASKL24_
    std::optional<int> inputs;       // _BUF03_
    std::optional<int> inputFlags;   // _BUF0C_
    std::optional<int> led;          // _BUFLED_
    std::optional<int> outputs;      // _BUF0B_
    std::optional<int> states;       // _ESTADO_
    std::vector<int> tasks;          // open task windows, in the open-task list's order

    // The first symbol the run needs that the firmware does not define, "" when none is missing.
    QString missingSymbol() const;
};
// Builds the key from the symbol map and the open-task list (field 3 of ":DVC010").
void buildDebugKey();
const DebugKey& debugKey();

// ---- Processor ------------------------------------------------------------------------------------------------------
// "RESET": PC from the reset vector, SP from _STKADR_ (0 when missing); A, CCR, H and X keep their values. Any
// word then refreshes the window's register line.
void Reiniciacpu(const QString& word);

// The states of each task as the firmware numbers them, taken at the last image load.
const std::array<QStringList, 24>& stateTables();
// The reference the editor marks for a firmware state byte of a task: the table's state, or a reference that
// names no state (";EST0-1TSK" ttt) for the start and for numbers the table does not hold.
QString stateReference(int task, int stateByte);

// ---- Run and single step --------------------------------------------------------------------------------------------
// One pass: at least one instruction, at most kPassInstructions, ending when PC comes to _TASKL24_ again. False
// when it stopped on an opcode that cannot be executed.
bool runPass();
// The period of the firmware's tick, one pass of its task loop, in microseconds: the overflow period of the timer
// the firmware set up (the MC9S08SH32's TPM1 counting the 4 MHz bus clock through its prescaler up to its modulo);
// while that timer is off, one period of the application's base frequency, the library's tick (20 ms without one).
qint64 tickPeriodUs();
// The time the firmware has run since the processor's last reset (an image load or RESET), in microseconds: a
// tick's period for every pass. A new run goes on from it, as the firmware does.
qint64 firmwareTimeUs();
// Passes while the mode word is "DEBUGGING" (one pass otherwise) and the program is not being left, each followed
// by the debug report and the tool controller's "PROC_DEBUG". The passes of a debugging run keep to the tick's
// period in real time on the run clock, and the window's status box shows the firmware's time. Refused with a
// message when a needed symbol is missing; a stop on an opcode that cannot be executed is shown with its PC and
// opcode. Either way the debugging mode is left. Without an image nothing runs either. The first pass after a
// reset runs the firmware's start-up, which reads the input pins into the input buffers: the editor's inputs are
// written into them again after it.
void Ejecutacontinuo();
// The simulator window was closed: a debugging run ends with it.
void windowClosed();
// A debugging run has ended, whatever ended it: the window's status says so, with the firmware's time at the end.
void debuggingEnded();
// A debugging run under way ends: no pass of it follows (the window's "Compilar" loads new firmware after it).
void endRun();
// The clock the debugging run and the task simulation keep to; nullptr puts back the machine's clock (tests).
void setRunClock(RunClock* clock);
RunClock& runClock();
// The pseudo-code block at PC, one instruction, then the register line, memory view and RAM dump.
void Ejecutaavance();
// Marks the open tasks' firmware states in the editor and paints the LED word and the outputs.
void Reportadepuracion();

// ---- Inputs ---------------------------------------------------------------------------------------------------------
// Writes an input image (values as four hex digits each, "|", flags as two each) into _BUF03_ and _BUF0C_. Nothing
// is written without both symbols or without "|".
void writeInputBuffers(const QString& image);

// Back to the state of program start (tests): no symbols, no key, no state tables.
void resetDebugState();

}  // namespace Modulesimula
