/*
 * Numbers the rounds so that each kept thread takes a job once per call of run, then sleeps until
 * the next. The job, the count of busy threads and the quit mark are shared under m_lock, and only
 * one thread at a time may call run.
 */
#include "taskeditor/drawingthreads.h"

DrawingThreads::DrawingThreads(int helpers) {
    for (int k = 0; k < helpers; ++k) m_threads.emplace_back([this] { loop(); });
}

DrawingThreads::~DrawingThreads() {
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void DrawingThreads::run(const std::function<void()>& job) {
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_job = &job;
        m_busy = static_cast<int>(m_threads.size());
        ++m_round;
    }
    m_wake.notify_all();
    job();
    std::unique_lock<std::mutex> locked(m_lock);
    m_idle.wait(locked, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void DrawingThreads::loop() {
    quint64 seen = 0;
    std::unique_lock<std::mutex> locked(m_lock);
    for (;;) {
        // Comparing with the round last seen ignores spurious wakes and lets a thread that starts
        // late still join the round counting on it.
        m_wake.wait(locked, [&] { return m_quit || m_round != seen; });
        if (m_quit) return;
        seen = m_round;
        const std::function<void()>* job = m_job;
        locked.unlock();
        (*job)();
        locked.lock();
        if (--m_busy == 0) m_idle.notify_one();
    }
}
