#pragma once
// The pace of the CPU simulator's continuous run: the firmware's passes, one tick each, follow the tick's period
// in real time. Pass n starts no sooner than n periods after the run started on the run's clock, so the firmware
// never runs ahead of the controller; a run that falls behind (a slow machine, a long window event) makes up a
// short lag by running passes back to back and drops a longer one rather than hurrying through it.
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

    explicit RunPacer(RunClock& clock) : m_clock(clock) {}

    // A run starts: its first pass is due now and no time has been simulated.
    void start();
    // Waits until the next pass is due; false when stop() answered true first.
    bool awaitPass(const std::function<bool()>& stop);
    // A pass of one tick of `periodUs` ran: the simulated time and the next pass's due time move on by it.
    void passed(qint64 periodUs);
    qint64 simulatedUs() const { return m_simulated; }

    // A simulated time as minutes, seconds and hundredths ("1:05.20").
    static QString timeText(qint64 us);

private:
    RunClock& m_clock;
    qint64 m_due = 0;
    qint64 m_simulated = 0;
};
