#pragma once
// The CPU simulator window as the program hosts it: registered with the main window as the tool window
// "Formcpu" (created hidden on first use, hidden with the other tool windows, unloaded at shut-down) and installed
// as the simulator's CpuWindowPort while this object lives. It opens beside the task windows the editor shows.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

#include "ports/cpuwindowport.h"

class Formcpu;
class ToolWindowHost;

// Where a window of size `window` goes within `area` (screen coordinates) beside `view`, covering as little of it
// as it can: below the view, above it, to its right or to its left, each aligned with the view or pushed to either
// end of the area; the first of these that covers least.
QPoint besideView(const QRect& view, const QSize& window, const QRect& area);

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
    // The task windows the editor shows, on the screen; empty when none is shown.
    QRect taskView() const;

    ToolWindowHost& m_main;
    CpuWindowPort* m_previous = nullptr;
};
