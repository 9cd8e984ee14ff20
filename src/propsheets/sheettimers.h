#pragma once
// The property window's timers: the eight timer rows (ids 0 to 7) and the delay timer. The window's logic
// starts and stops them by id and is told each tick; tests install their own implementation and tick by hand,
// so no test waits on real time.
#include <QObject>

#include <functional>
#include <map>

class QTimer;

class SheetTimers {
public:
    static constexpr int kRowTimers = 8;       // ids 0..7: timer rows
    static constexpr int kDelay = kRowTimers;  // the delay timer

    virtual ~SheetTimers() = default;
    // Starts timer id ticking every ms milliseconds (restarting it when it runs).
    virtual void start(int id, int ms) = 0;
    virtual void stop(int id) = 0;
    virtual bool isRunning(int id) const = 0;
};

// Timers on the event loop: each tick calls the handler with the timer's id.
class QtSheetTimers final : public SheetTimers {
public:
    explicit QtSheetTimers(std::function<void(int)> tick);
    ~QtSheetTimers() override;
    void start(int id, int ms) override;
    void stop(int id) override;
    bool isRunning(int id) const override;

private:
    std::function<void(int)> m_tick;
    QObject m_owner;
    std::map<int, QTimer*> m_timers;
};
