#pragma once
// The CPU simulator's memory and processor operations with the text conventions the simulator window, the
// run loop, the debug link and the pseudo-code share: memory as hex text, two upper-case digits per byte in
// address order. They all act on the program's one emulated processor and memory.
#include <QString>

#include "simulator/hc08cpu.h"
#include "simulator/hc08image.h"

namespace Modulesimula {

// The one emulated processor and memory of the program; registers are 0 and the memory holds no image until
// the first load.
Hc08Cpu& cpuCore();

// Loads the firmware image text into the memory (an empty text leaves no image). A bad record leaves the
// memory without image; the answer names its line. The symbol map, the pseudo-code and RESET that follow every
// load belong to the callers.
Hc08Image loadImage(const QString& imageText);

// n bytes from PC on as hex text; PC then advances by n (modulo 65536).
QString Leeinstruccion(int count);
// n bytes from the address (modulo 65536, -2 reads from 0xFFFE) as hex text; "" without image.
QString Leememoria(int address, int count);
// The text's digits, two per byte, from the address upwards.
void Escribememoria(const QString& hexText, int address);

int Hexabyte(const QString& text);
int Hexapalabra(const QString& text);
QString Bytehexa(int value);
QString Palabrahexa(int value);
int Extiendesigno(int value);

void Fijahx(int value);
int Leehx();

// Executes one instruction at PC; answers "". The step text is then cpuCore().stepText().
QString Ejecutainstruccion();
// The flag update by pattern (see Hc08Cpu::updateFlags).
void Actualizabanderas(int r, const QString& pattern, int p, int q);
// "CALL" pushes PC, "RETR" pops it into PC, "PUSH" pushes the byte given as two hex digits, "PULL" pops one
// byte and answers it as two hex digits; any other word does nothing. Every word but "PULL" answers "".
QString Operapila(const QString& word, const QString& data);

}  // namespace Modulesimula
