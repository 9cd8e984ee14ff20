#pragma once
// A run clock of the tests: its time moves only by the waits the run asks for (and by what a test adds), so that a
// paced run takes no real time; each wait is counted and can act on the run (stop it, close its window).
#include <functional>

#include "simulator/runpacer.h"

class VirtualRunClock : public RunClock {
public:
    qint64 now = 0;
    int waits = 0;
    std::function<void(qint64 us)> onWait;

    qint64 nowUs() override { return now; }
    void waitUs(qint64 us, const std::function<bool()>&) override {
        ++waits;
        now += us;
        if (onWait) onWait(us);
    }
};
