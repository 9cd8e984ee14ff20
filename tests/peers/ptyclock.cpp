#include "peers/ptyclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <limits>

#include "platform/wait.h"

// ---- PeerTime ----------------------------------------------------------------------------------------------------

namespace {

class WallTime final : public PeerTime {
public:
    WallTime() { m_clock.start(); }
    qint64 nowMs() override { return m_clock.elapsed(); }
    void after(int ms, QObject* context, std::function<void()> action) override {
        if (ms <= 0) action();
        else QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(action));
    }

private:
    QElapsedTimer m_clock;
};

}  // namespace

PeerTime& PeerTime::wall() {
    static WallTime time;
    return time;
}

// ---- CountedLine -------------------------------------------------------------------------------------------------

void CountedLine::close() {
    // What the port still held goes with it: never sent, never taken.
    m_written -= m_line.bytesToWrite();
    m_taken += m_line.bytesAvailable();
    m_line.close();
}

qint64 CountedLine::write(const QByteArray& bytes) {
    const qint64 n = m_line.write(bytes);
    if (n > 0) m_written += n;
    return n;
}

QByteArray CountedLine::read(qint64 max) {
    const QByteArray bytes = m_line.read(max);
    m_taken += bytes.size();
    return bytes;
}

QByteArray CountedLine::readAll() {
    const QByteArray bytes = m_line.readAll();
    m_taken += bytes.size();
    return bytes;
}

void CountedLine::moveToThread(QThread* thread) {
    m_line.moveToThread(thread);
    m_onThread = thread != QCoreApplication::instance()->thread();
}

bool CountedLine::waitForInput(int ms) { return m_line.waitForInput(ms); }
bool CountedLine::waitForOutput(int ms) { return m_line.waitForOutput(ms); }

void CountedLine::takeIn(int waitMs) {
    if (m_onThread) m_line.waitForInput(waitMs);
}

// ---- PtyClock ----------------------------------------------------------------------------------------------------

PtyClock::PtyClock() {
    m_wake.setSingleShot(true);
    m_wake.setInterval(1);
    m_wake.setTimerType(Qt::PreciseTimer);
    m_passes.setInterval(1);
    m_passes.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_passes, &QTimer::timeout, [this] { pass(); });
    m_passes.start();
}

PtyClock::~PtyClock() = default;

void PtyClock::join(ByteEnd& a, ByteEnd& b) { m_joined.emplace_back(&a, &b); }

bool PtyClock::bytesOnTheirWay(const std::function<bool(ByteEnd&)>& to) {
    const auto waiting = [&to](ByteEnd& from, ByteEnd& end) {
        return (!to || to(end)) && end.reading() && from.bytesSent() > end.bytesTaken();
    };
    return std::any_of(m_joined.begin(), m_joined.end(), [&](const auto& ends) {
        return waiting(*ends.first, *ends.second) || waiting(*ends.second, *ends.first);
    });
}

void PtyClock::takeIn(const std::function<bool(ByteEnd&)>& ends) {
    // Bytes sent reach the other end of a pseudo-terminal at once: the wait for them is short.
    for (int tries = 0; tries < 100 && bytesOnTheirWay(ends); ++tries)
        for (const auto& [a, b] : m_joined)
            for (ByteEnd* end : {a, b})
                if (ends(*end)) end->takeIn(10);
}

void PtyClock::processEvents() { wait::pass(); }

void PtyClock::waitForEvents() {
    if (!QCoreApplication::instance()) return;
    if (!m_wake.isActive()) m_wake.start();
    wait::pass(true);
    pass();
}

void PtyClock::pass() {
    // The test's own code between its waits is no pass of the program's.
    if (!wait::nested()) return;
    m_gate.settle();
    m_gate.service();
    if (bytesOnTheirWay()) return;
    // On to the next moment something is due, or by a millisecond when nothing is.
    qint64 due = std::numeric_limits<qint64>::max();
    if (delayTimerActive()) due = m_delayDue;
    if (!m_actions.empty()) due = std::min(due, m_actions.begin()->first);
    for (const ManualTimer* t : m_timers)
        if (t->active) due = std::min(due, t->due);
    if (const std::optional<qint64> thread = m_gate.waitsUntil()) due = std::min(due, *thread);
    advance(due == std::numeric_limits<qint64>::max() ? 1 : std::max<qint64>(due - m_now, 1));
}

void PtyClock::pause(int ms) {
    // The link's own thread takes in what comes for its port while it waits, and has it all when its wait ends.
    const auto own = [](ByteEnd& end) { return end.onLinkThread(); };
    m_gate.wait(m_now + std::max(ms, 0) + m_threadLate, nullptr, [this, own] { takeIn(own); });
    takeIn(own);
}

void PtyClock::settleBytes() {
    const auto held = [](ByteEnd& end) { return end.peer() || end.onLinkThread(); };
    for (int tries = 0; tries < 100; ++tries) {
        m_gate.settle();
        m_gate.service();
        if (!bytesOnTheirWay(held)) return;
        takeIn([](ByteEnd& end) { return end.peer(); });
    }
}

bool PtyClock::releaseThread() {
    m_gate.settle();
    if (!m_gate.waitOver(m_now)) return false;
    m_gate.release();
    return true;
}

void PtyClock::startDelayTimer(int ms) {
    m_delayActive = true;
    m_delayDue = m_now + std::max(ms, 0);
}

std::unique_ptr<LinkTimer> PtyClock::makeTimer(std::function<void()> tick) {
    return std::make_unique<ManualTimer>(m_timers, m_now, std::move(tick));
}

void PtyClock::after(int ms, QObject* context, std::function<void()> action) {
    m_actions.emplace(m_now + std::max(ms, 0), Action{context, std::move(action)});
}

void PtyClock::advance(qint64 ms) {
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    // The peers' actions and the link's own thread up to the target, at their times; what goes between them meanwhile
    // arrives before the time moves on.
    for (;;) {
        settleBytes();
        if (releaseThread()) continue;
        const std::optional<qint64> thread = m_gate.waitsUntil();
        const bool action = !m_actions.empty() && m_actions.begin()->first <= target &&
                            (!thread || m_actions.begin()->first <= *thread);
        if (action) {
            m_now = std::max(m_now, m_actions.begin()->first);
            Action next = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            if (next.context) next.run();
        } else if (thread && *thread <= target) {
            m_now = std::max(m_now, *thread);
        } else {
            break;
        }
    }
    m_now = target;
    // The link's timers that fell due, once each in the order they fell due (a tick may start or stop another).
    for (;;) {
        ManualTimer* timer = nullptr;
        for (ManualTimer* t : m_timers)
            if (t->active && t->due <= m_now && (!timer || t->due < timer->due)) timer = t;
        if (!timer) break;
        timer->due = m_now + std::max(timer->period, 1);
        timer->tick();
    }
}
