/*
 * Drops the interval and the enabled flag alike, so callers need no check for a missing timer.
 */
#include "ports/simtimerport.h"

namespace {

class NullTimer final : public SimulationTimerPort {
public:
    void setSimulationTimer(int, bool) override {}
};

}  // namespace

SimulationTimerPort& SimulationTimerPort::nullImpl() {
    static NullTimer impl;
    return impl;
}
