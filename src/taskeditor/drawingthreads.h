#pragma once
// A few threads kept to share a piece of drawing work with the thread that asks for it: each round runs one job on
// every kept thread and on the asking thread, and ends when all of them have returned.
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DrawingThreads {
public:
    explicit DrawingThreads(int helpers);
    ~DrawingThreads();
    DrawingThreads(const DrawingThreads&) = delete;
    DrawingThreads& operator=(const DrawingThreads&) = delete;

    // Runs the job on every kept thread and on this one; returns when all have returned. The job must not throw.
    void run(const std::function<void()>& job);

private:
    void loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    const std::function<void()>* m_job = nullptr;
    quint64 m_round = 0;
    int m_busy = 0;
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
