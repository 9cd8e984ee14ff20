#pragma once
// The CPU simulator window (Formcpu) as the simulator's logic reaches it: the boxes it reads and the boxes it
// writes. The program creates the window hidden on the first call.
#include <QString>

#include "ports/port.h"

class CpuWindowPort {
public:
    virtual ~CpuWindowPort() = default;
    // Textsimval: start address of the memory view.
    virtual QString memoryViewStart() = 0;
    // Textsimwrdir and Textsimwrval: write address and data.
    virtual QString writeAddress() = 0;
    virtual QString writeData() = 0;
    // Textpseudo: the pseudo-code the user typed.
    virtual QString pseudoInput() = 0;
    // Texts with CR LF line ends: Textsim, Textvarsim, Textsimres, Textsimcod, Textsimstat, the listing.
    virtual void setMemoryView(const QString& text) = 0;
    virtual void setRamDump(const QString& text) = 0;
    virtual void setRegisterLine(const QString& text) = 0;
    virtual void setAssembled(const QString& text) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void setListing(const QString& text) = 0;
    // Shows the window without waiting for it.
    virtual void showWindow() = 0;
    // Empties the boxes that show the processor and its firmware (memory view, RAM dump, register line, assembled
    // pseudo-code, status and listing); what the user typed stays. A window not yet created is not created.
    virtual void clearRun() = 0;

    // Without the window the boxes read "" and what is written is dropped.
    static CpuWindowPort& nullImpl();
};

inline CpuWindowPort& cpuWindow() { return Port<CpuWindowPort>::get(); }
