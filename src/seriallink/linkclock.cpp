/*
 * Builds the link's waits out of event processing: the base class loops on waitForEvents, and the
 * Qt clock supplies the timers that wake those loops. One delay timer serves every delay, so a
 * delay started from inside an event handler restarts it and holds the outer wait until it fires
 * as well.
 */
#include "seriallink/linkclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "platform/wait.h"

void LinkClock::delay(int ms) {
    const wait::Nested waiting;
    startDelayTimer(ms);
    while (delayTimerActive()) waitForEvents();
}

bool LinkClock::processUntil(const std::function<bool()>& done, int limitMs) {
    const wait::Nested waiting;
    const qint64 end = nowMs() + limitMs;
    while (!done()) {
        // done() is asked first, so a condition met during the last wait still counts after the
        // limit. A limit of 0 asks once and processes no event.
        if (limitMs >= 0 && nowMs() >= end) return false;
        waitForEvents();
    }
    return true;
}

namespace {

class QtTimer final : public LinkTimer {
public:
    explicit QtTimer(std::function<void()> tick) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] {
            if (tick) tick();
        });
    }
    void start(int ms) override {
        m_timer.stop();
        m_timer.setInterval(ms > 0 ? ms : 0);
        // An interval of 0 must not be started, since QTimer would then fire on each pass of the
        // event loop.
        if (ms > 0) m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

}  // namespace

struct QtLinkClock::Impl {
    QElapsedTimer elapsed;
    QTimer delay;
    QTimer wake;  // bounds each wait for events, so conditions that change without an event are seen too
};

QtLinkClock::QtLinkClock() : d(std::make_unique<Impl>()) {
    d->elapsed.start();
    d->delay.setSingleShot(true);
    d->delay.setTimerType(Qt::PreciseTimer);
    d->wake.setSingleShot(true);
    d->wake.setInterval(2);
    d->wake.setTimerType(Qt::PreciseTimer);
}

QtLinkClock::~QtLinkClock() = default;

qint64 QtLinkClock::nowMs() { return d->elapsed.elapsed(); }

void QtLinkClock::processEvents() { wait::pass(); }

void QtLinkClock::waitForEvents() {
    if (!QCoreApplication::instance()) return;
    // A wake already running is not restarted, so repeated calls cannot push it back.
    if (!d->wake.isActive()) d->wake.start();
    wait::pass(true);
}

// The delay timer itself ends the wait: no other wake-up is needed.
void QtLinkClock::delay(int ms) {
    const wait::Nested waiting;
    startDelayTimer(ms);
    // Without an application no event loop would fire the timer, and the loop below could not end.
    if (!QCoreApplication::instance()) return;
    while (delayTimerActive()) wait::pass(true);
}

void QtLinkClock::startDelayTimer(int ms) { d->delay.start(ms > 0 ? ms : 0); }
void QtLinkClock::stopDelayTimer() { d->delay.stop(); }
bool QtLinkClock::delayTimerActive() const { return d->delay.isActive(); }

std::unique_ptr<LinkTimer> QtLinkClock::makeTimer(std::function<void()> tick) {
    return std::make_unique<QtTimer>(std::move(tick));
}

void QtLinkClock::pause(int ms) {
    // A negative ms cast to ulong would become a huge sleep.
    if (ms > 0) QThread::msleep(ulong(ms));
}
