/*
 * Keeps simulated passes in step with a clock by comparing its time with the moment the next pass
 * is due. After start, a caller either follows each awaitPass with passed, or uses takeDue, which
 * moves the due time itself.
 */
#include "simulator/runpacer.h"

#include <QElapsedTimer>

#include "platform/basictext.h"
#include "platform/wait.h"

namespace {

class MachineClock final : public RunClock {
public:
    MachineClock() { m_timer.start(); }
    qint64 nowUs() override { return m_timer.nsecsElapsed() / 1000; }
    void waitUs(qint64 us, const std::function<bool()>& stop) override {
        // Window events are served in whole milliseconds; the pacer asks again when a wait ends early.
        wait::until(stop, static_cast<int>(qMax<qint64>(1, us / 1000)));
    }

private:
    QElapsedTimer m_timer;
};

}  // namespace

RunClock& RunClock::real() {
    static MachineClock clock;
    return clock;
}

void RunPacer::start() {
    m_due = m_clock.nowUs();
    m_simulated = 0;
}

// Negative until the next pass is due. When late by 150000 against a limit of 100000, the due time
// jumps to now and 0 is returned.
qint64 RunPacer::lag() {
    const qint64 now = m_clock.nowUs();
    if (now - m_due > m_maxLag) m_due = now;
    return now - m_due;
}

bool RunPacer::awaitPass(const std::function<bool()>& stop) {
    for (;;) {
        if (stop()) return false;
        const qint64 lagUs = lag();
        if (lagUs >= 0) return true;
        m_clock.waitUs(-lagUs, stop);
    }
}

int RunPacer::takeDue(qint64 periodUs) {
    const qint64 lagUs = lag();
    if (lagUs < 0 || periodUs <= 0) return 0;
    // The pass due at lag 0 counts too: lag 45000 with period 20000 gives 2 + 1 = 3, and the next
    // is due in 15000.
    const qint64 due = lagUs / periodUs + 1;
    m_due += due * periodUs;
    m_simulated += due * periodUs;
    return static_cast<int>(due);
}

void RunPacer::passed(qint64 periodUs) {
    m_due += periodUs;
    m_simulated += periodUs;
}

QString RunPacer::timeText(qint64 us) { return txt::ClockText(us / 10000); }
