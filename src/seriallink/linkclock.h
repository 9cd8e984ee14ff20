#pragma once
// Time as the serial link sees it: the current time, the processing of window events, the delay timer that
// every wait of the link shares, the periodic timers of the communications window, and the pauses of the link's own
// thread (the exchanges with the controller's bootloader). The program runs on Qt timers; tests run on a virtual clock
// so that no test waits for real time.
#include <QtGlobal>

#include <functional>
#include <memory>

// A repeating timer whose tick runs a callback.
class LinkTimer {
public:
    virtual ~LinkTimer() = default;
    // (Re)starts the timer with the interval; an interval of 0 or below leaves it stopped.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
};

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Milliseconds since an arbitrary start, never going back; asked from the window's thread and from the link's own.
    virtual qint64 nowMs() = 0;
    // Processes the window events that are pending, without waiting for more.
    virtual void processEvents() = 0;
    // Processes window events, waiting a little for one when none is pending.
    virtual void waitForEvents() = 0;
    // The delay timer: one single-shot timer for all the waits of the link. Starting it while it runs
    // restarts it, so every wait running on it ends at its next tick.
    virtual void startDelayTimer(int ms) = 0;
    virtual void stopDelayTimer() = 0;
    virtual bool delayTimerActive() const = 0;
    virtual std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) = 0;

    // ---- The link's own thread, which serves no window event ----
    // Blocks the calling thread for ms.
    virtual void pause(int ms) = 0;
    // The link's own thread is about to start, and has ended: the program's clock has nothing to do; a test's clock,
    // whose time moves in steps of its own, lets the thread run between them.
    virtual void threadBegins() {}
    virtual void threadEnds() {}

    // Waits on the delay timer, processing window events, until it has fired.
    virtual void delay(int ms);
    // Processes window events until done() holds or limitMs passed (below 0: until done() holds); true when done()
    // ended the wait.
    bool processUntil(const std::function<bool()>& done, int limitMs);
};

// The program's clock: Qt timers and the application's event loop.
class QtLinkClock final : public LinkClock {
public:
    QtLinkClock();
    ~QtLinkClock() override;
    qint64 nowMs() override;
    void processEvents() override;
    void waitForEvents() override;
    void delay(int ms) override;
    void startDelayTimer(int ms) override;
    void stopDelayTimer() override;
    bool delayTimerActive() const override;
    std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) override;
    void pause(int ms) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
