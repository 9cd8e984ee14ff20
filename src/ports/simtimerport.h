#pragma once
// The main window's simulation timer (Timersim) as the task simulator sets it: its interval and whether it runs.
// Every tick of the timer sends "PROC_SIM" to the simulator.
#include "ports/port.h"

class SimulationTimerPort {
public:
    virtual ~SimulationTimerPort() = default;
    virtual void setSimulationTimer(int intervalMs, bool enabled) = 0;

    // Without the main window there is no timer: nothing ticks.
    static SimulationTimerPort& nullImpl();
};

inline SimulationTimerPort& simulationTimer() { return Port<SimulationTimerPort>::get(); }
