#pragma once
// The CPU simulator window as the program hosts it: registered with the main window as the tool window
// "Formcpu" (created hidden on first use, hidden with the other tool windows, unloaded at shut-down) and installed
// as the simulator's CpuWindowPort while this object lives.
#include <memory>

#include "ports/cpuwindowport.h"

class Formcpu;
class ToolWindowHost;

class FormcpuPort final : public CpuWindowPort {
public:
    explicit FormcpuPort(ToolWindowHost& main);
    ~FormcpuPort() override;

    // The window, loaded hidden when it was not; nullptr while it cannot be loaded.
    Formcpu* window();

    QString memoryViewStart() override;
    QString writeAddress() override;
    QString writeData() override;
    QString pseudoInput() override;
    void setMemoryView(const QString& text) override;
    void setRamDump(const QString& text) override;
    void setRegisterLine(const QString& text) override;
    void setAssembled(const QString& text) override;
    void setStatus(const QString& text) override;
    void setListing(const QString& text) override;
    void showWindow() override;

private:
    ToolWindowHost& m_main;
    CpuWindowPort* m_previous = nullptr;
};
