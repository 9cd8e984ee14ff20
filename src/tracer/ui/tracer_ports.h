#pragma once
// Connects the trace plotter and the gateway window to the main window: both are registered as its tool windows
// ("Formplot", loaded hidden at start-up, and "Formremoto", made on first use) and, while this object lives, the
// main window and the tool controller reach them through the tracer port. Made after the main window's own ports.
#include <memory>

class ToolWindowHost;
class LinkClock;

class TracerPorts {
public:
    explicit TracerPorts(ToolWindowHost& main);
    ~TracerPorts();
    TracerPorts(const TracerPorts&) = delete;
    TracerPorts& operator=(const TracerPorts&) = delete;

    // The clock of the two windows' timers and waits.
    LinkClock& clock();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
