#pragma once
// The pace of the simulators' runs: passes of a given period follow that period in real time. Pass n starts no
// sooner than n periods after the run started on the run's clock, so the model never runs ahead of the controller;
// a run that falls behind (a slow machine, a long window event, a late timer) makes up a lag up to the most it makes
// up by running passes back to back, and drops a longer one rather than hurrying through it. The CPU simulator's
// continuous run waits for each pass; the task simulation, driven by the main window's timer, takes on each tick
// the passes that are due.
#include <QString>
#include <QtGlobal>

#include <functional>

// The time a run keeps to, in microseconds of a monotonic clock, and its waits.
class RunClock {
public:
    virtual ~RunClock() = default;
    virtual qint64 nowUs() = 0;
    // Waits about `us`, serving window events; returns sooner once stop() answers true.
    virtual void waitUs(qint64 us, const std::function<bool()>& stop) = 0;

    // The machine's clock.
    static RunClock& real();
};

class RunPacer {
public:
    // The most lag that is made up.
    static constexpr qint64 kMaxLagUs = 100000;

    explicit RunPacer(RunClock& clock, qint64 maxLagUs = kMaxLagUs) : m_clock(clock), m_maxLag(maxLagUs) {}

    // A run starts: its first pass is due now and no time has been simulated.
    void start();
    // Waits until the next pass is due; false when stop() answered true first.
    bool awaitPass(const std::function<bool()>& stop);
    // Without waiting: the passes of `periodUs` due now, at least 0, which the caller runs at once; the simulated
    // time and the next due time move on by them.
    int takeDue(qint64 periodUs);
    // A pass of one tick of `periodUs` ran: the simulated time and the next pass's due time move on by it.
    void passed(qint64 periodUs);
    qint64 simulatedUs() const { return m_simulated; }

    // A simulated time as minutes, seconds and hundredths ("1:05.20").
    static QString timeText(qint64 us);

private:
    // The lag now on the clock, after dropping one beyond the most made up.
    qint64 lag();

    RunClock& m_clock;
    const qint64 m_maxLag;
    qint64 m_due = 0;
    qint64 m_simulated = 0;
};
