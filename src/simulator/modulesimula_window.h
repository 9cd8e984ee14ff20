#pragma once
// The CPU simulator window's operations: its seven buttons, the memory view, the RAM dump and the register line.
// They act on the program's one emulated processor and reach the window through CpuWindowPort.
#include <QString>
#include <QStringList>

namespace Modulesimula {

// The window's buttons by index: 0 "Presenta", 1 "Reset", 2 "Continuo", 3 "Avance", 4 "Compilar",
// 5 "Escribir", 6 "Ensamble"; any other index does nothing.
void Comandosimulador(int index);

// Lines of the emulated memory from `start` for at most `count` bytes, never past 0xFFFF: a line begins at every
// address that is a multiple of 32 with the address as four hex digits and ":"; every byte adds a blank and its
// two hex digits. Lines are joined by CR LF. "" without image.
QString memoryLines(int start, int count);
// The register line: A, F (CCR), HX, SP, PC and the step text of the last instruction, separated by TABs.
QString registerLine();
// The widest register lines there are in a font whose widest hex digit is `digit`: every register that digit
// throughout, after the longest step texts (an instruction of four bytes, an opcode that could not be executed).
QStringList widestRegisterLines(QChar digit);

// The memory view from the address in the window's start box (at most 16,384 bytes).
void Presentamemoria();
// The RAM dump: 0x1800-0x182B, then 0x0000-0x03FF.
void Presentavariables();
void Presentaregistros();
// "Compilar": builds the application, shows the window and loads the listing Bin/xx.rst into it.
void Compilasimulador();
// "Escribir": the data box's digits (blanks removed) at the address box's address; the memory view follows.
void Escribedatos();
// Writes a message into the window's status box.
void Mensajesimulador(const QString& message);

}  // namespace Modulesimula
