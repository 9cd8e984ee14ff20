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

bool RunPacer::awaitPass(const std::function<bool()>& stop) {
    for (;;) {
        if (stop()) return false;
        const qint64 now = m_clock.nowUs();
        if (now >= m_due) {
            if (now - m_due > kMaxLagUs) m_due = now;
            return true;
        }
        m_clock.waitUs(m_due - now, stop);
    }
}

void RunPacer::passed(qint64 periodUs) {
    m_due += periodUs;
    m_simulated += periodUs;
}

QString RunPacer::timeText(qint64 us) { return txt::ClockText(us / 10000); }
