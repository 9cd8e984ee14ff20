#pragma once
// The CPU simulator window as the program hosts it: registered with the main window as the tool window
// "Formcpu" (created hidden on first use, hidden with the other tool windows, unloaded at shut-down) and installed
// as the simulator's CpuWindowPort while this object lives. It opens off the editor's input and output columns and
// the states it shows, smaller than designed when that is what keeps it off them, and always wholly on the screen.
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
    QRect area;                  // the screen's available area
    QRect bars;                  // the main window's title, menus and toolbar, which stay visible
    QRect inputs;                // the application view's input column, where the user clicks the inputs
    QRect outputs;               // its output column
    std::vector<QRect> states;   // the states the task windows show
    std::vector<QRect> windows;  // the task windows shown
    QSize least;                 // the window's least size
    QSize preferred;             // its designed size
};

// Where and how large the window opens: wholly inside the area and off the bars, a few pixels off the input and
// output columns and the states, and off the task windows where it can. Of the free rooms, those off the task
// windows first, then those off the columns and the states only, the one that holds the largest size up to the
// preferred one (at least the least size) takes the window, where it covers least of the task windows. When no room
// holds the least size, the window takes that size where it covers least of the input column, then of the output
// column, then of the states, then of the task windows: the inputs are what the user clicks, the outputs and then
// the states what he watches.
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
    void clearRun() override;

private:
    // What the placement knows of the main window, the task editor and this window.
    BesideView placement(Formcpu* window, const QMargins& frame) const;

    ToolWindowHost& m_main;
    CpuWindowPort* m_previous = nullptr;
};
