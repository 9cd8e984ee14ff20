#pragma once
// The CPU simulator window as the program hosts it: registered with the main window as the tool window
// "Formcpu" (created hidden on first use, hidden with the other tool windows, unloaded at shut-down) and installed
// as the simulator's CpuWindowPort while this object lives. It opens beside the task windows the editor shows,
// smaller than designed when that is what keeps it off them.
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

// Where and how large a window of designed size `designed` opens within `area` beside `view` (frame sizes, screen
// coordinates). The free areas beside the view are the parts of `area` below it, to its right, above it and to its
// left. When one holds the designed size, the window keeps it and goes where besideView puts it; otherwise it
// takes the largest size (up to the designed one) that one of them holds, next to the view, provided that size is
// at least `least`; otherwise it keeps the designed size where besideView puts it, covering what it must.
QRect placeBesideView(const QRect& view, const QSize& designed, const QSize& least, const QRect& area);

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
