#pragma once
// The CPU simulator window as the program hosts it: registered with the main window as the tool window
// "Formcpu" (created hidden on first use, hidden with the other tool windows, unloaded at shut-down) and installed
// as the simulator's CpuWindowPort while this object lives. It opens beside the task windows the editor shows,
// smaller than designed when that is what keeps it off them, and always wholly on the screen.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

#include "ports/cpuwindowport.h"

class Formcpu;
class ToolWindowHost;

// What the placement of the CPU simulator window knows, on the screen in logical pixels; window sizes include the
// frame.
struct BesideView {
    QRect area;                 // the screen's available area
    QRect main;                 // the main window's frame
    QRect bars;                 // its title, menus and toolbar, which stay visible
    QRect view;                 // the task windows shown; empty when none is
    std::vector<QRect> states;  // the states they show, which stay visible where they can
    QSize least;                // the window's least size
    QSize preferred;            // its designed size
};

// Where and how large the window opens: always wholly inside the area and off the bars. The free areas are the parts
// of the area off the bars below the view, to its right, above it and to its left. When one holds the preferred size
// the window takes it there, against the view and along it; otherwise it takes the largest size one of them holds, up
// to the preferred one, when that is at least the least size. Otherwise it takes the least size, in a lower strip of
// the main window or an upper one below the bars, at the view's left or at either end, wherever it covers least of
// the states, then of the view.
QRect placeBesideView(const BesideView& place);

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
    // What the placement knows of the main window, the task editor and this window.
    BesideView placement(Formcpu* window, const QMargins& frame) const;

    ToolWindowHost& m_main;
    CpuWindowPort* m_previous = nullptr;
};
