/*
 * Passes the turn between two threads through one state under one mutex: the gated thread sets
 * Waiting or Absent, the test's thread Running or Serving. Both sleep on the same condition
 * variable, each until a state of its own comes. begin() has to precede the thread's start, since
 * settle() returns at once while the state is Absent.
 */
#include "common/threadgate.h"

ThreadGate::~ThreadGate() { settle(); }

void ThreadGate::begin() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_state = State::Running;
}

void ThreadGate::settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state == State::Waiting || m_state == State::Absent; });
}

bool ThreadGate::present() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_state != State::Absent;
}

std::optional<qint64> ThreadGate::waitsUntil() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != State::Waiting) return std::nullopt;
    return m_until;
}

bool ThreadGate::waitOver(qint64 now) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // m_over runs with the mutex held, so it must not call this gate; at now 50 and m_until 50 it
    // isn't asked.
    return m_state == State::Waiting && (now >= m_until || (m_over && m_over()));
}

void ThreadGate::release() {
    start();
    settle();
}

void ThreadGate::start() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != State::Waiting) return;
    m_state = State::Running;
    m_changed.notify_all();
}

void ThreadGate::service() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != State::Waiting) return;
        m_state = State::Serving;
        m_changed.notify_all();
    }
    // settle() locks the mutex itself, hence the scope above; Serving keeps it blocked until
    // wait() restores Waiting.
    settle();
}

void ThreadGate::wait(qint64 until, std::function<bool()> over, std::function<void()> serve) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_state = State::Waiting;
    m_until = until;
    m_over = std::move(over);
    m_changed.notify_all();
    for (;;) {
        m_changed.wait(lock, [this] { return m_state == State::Running || m_state == State::Serving; });
        if (m_state == State::Running) break;
        // Unlocked so that serve() can call present() without deadlock.
        lock.unlock();
        if (serve) serve();
        lock.lock();
        m_state = State::Waiting;
        m_changed.notify_all();
    }
    m_over = nullptr;
}

void ThreadGate::end() {
    // Notified under the lock: the test's thread may destroy the gate as soon as it sees the thread gone.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_state = State::Absent;
    m_changed.notify_all();
}
