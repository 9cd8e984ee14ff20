#pragma once
// The serial link's own thread on a test's virtual clock: it runs only while the test's thread, which moves the time,
// lets it, so that the two never run at once and every run goes the same way. Each of its waits blocks until the test's
// thread releases it, once the time the wait ends at has come or what it waits for has happened.
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class ThreadGate {
public:
    ThreadGate() = default;
    // Waits until the thread has ended (or waits: it must not).
    ~ThreadGate();
    ThreadGate(const ThreadGate&) = delete;
    ThreadGate& operator=(const ThreadGate&) = delete;

    // ---- The test's thread ----
    // The thread is about to start: it runs until its first wait.
    void begin();
    // Waits until the thread waits or has ended.
    void settle();
    // Whether the thread has begun and not ended.
    bool present();
    // While the thread waits: the time its wait ends at.
    std::optional<qint64> waitsUntil();
    // Whether the thread waits and its wait is over at now (its time has come, or what it waits for has happened).
    bool waitOver(qint64 now);
    // Ends the thread's wait and waits until it waits again or has ended.
    void release();
    // Ends the thread's wait and lets it run meanwhile: settle() waits for it.
    void start();
    // Has the waiting thread run its wait's service (taking in what came for it), and waits until it waits again.
    void service();

    // ---- The thread ----
    // Blocks until released: once until has come, or earlier once over() holds (asked on the test's thread). The
    // thread runs serve() meanwhile whenever the test's thread asks for the service.
    void wait(qint64 until, std::function<bool()> over = nullptr, std::function<void()> serve = nullptr);
    void end();

private:
    enum class State { Absent, Running, Waiting, Serving };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Absent;
    qint64 m_until = 0;
    std::function<bool()> m_over;
};
