#pragma once
// Time for the program's serial link and the emulated peers on pseudo-terminals. A peer answers, and gives up on the
// program, on the time it is given: the machine's, or a clock that the bytes on the line and the test drive, so that
// however slow each pass of the event loop is, neither end's patience runs out while the other has had no pass to act.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/manualtimer.h"
#include "common/threadgate.h"
#include "seriallink/linkclock.h"
#include "seriallink/qtserialline.h"

// The time of an emulated peer: its time now, and what it does later (its answers go out after their delay).
class PeerTime {
public:
    virtual ~PeerTime() = default;
    virtual qint64 nowMs() = 0;
    // Runs action ms from now, unless context is gone by then.
    virtual void after(int ms, QObject* context, std::function<void()> action) = 0;

    // The machine's clock and Qt's timers, for a peer whose other end keeps the machine's time (a library's master in
    // a thread of its own).
    static PeerTime& wall();
};

// One end of a pseudo-terminal as the clock sees it: the bytes it has sent and taken so far, and whether it reads.
class ByteEnd {
public:
    virtual ~ByteEnd() = default;
    virtual qint64 bytesSent() = 0;
    virtual qint64 bytesTaken() = 0;
    virtual bool reading() = 0;
    // Where it takes bytes in: a peer on the window's thread, also while that thread is held; a port the link's own
    // thread uses, on that thread; a port the window's thread uses, with the window's events only.
    virtual bool peer() { return false; }
    virtual bool onLinkThread() { return false; }
    // Takes in what has come for it, waiting up to waitMs of real time for the system to bring what is on its way.
    virtual void takeIn(int waitMs) {}
};

// The program's real port with its bytes counted: those handed to the system and those taken from it.
class CountedLine final : public SerialLine, public ByteEnd {
public:
    void setPortName(const QString& name) override { m_line.setPortName(name); }
    QString portName() const override { return m_line.portName(); }
    bool open() override { return m_line.open(); }
    void close() override;
    bool isOpen() const override { return m_line.isOpen(); }
    LineError lastError() const override { return m_line.lastError(); }
    bool setSettings(const QString& settings) override { return m_line.setSettings(settings); }
    QString settings() const override { return m_line.settings(); }
    qint32 baud() const override { return m_line.baud(); }
    bool setDtr(bool on) override { return m_line.setDtr(on); }
    bool setRts(bool on) override { return m_line.setRts(on); }
    bool setBreak(bool on) override { return m_line.setBreak(on); }
    bool setNoHandshake() override { return m_line.setNoHandshake(); }
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override { return m_line.bytesToWrite(); }
    qint64 bytesAvailable() override { return m_line.bytesAvailable(); }
    QByteArray read(qint64 max) override;
    QByteArray readAll() override;

    void moveToThread(QThread* thread) override;
    bool waitForInput(int ms) override;
    bool waitForOutput(int ms) override;

    // Asked while the thread that uses the port is not using it.
    qint64 bytesSent() override { return m_written - m_line.bytesToWrite(); }
    qint64 bytesTaken() override { return m_taken + m_line.bytesAvailable(); }
    bool reading() override { return m_line.isOpen(); }
    bool onLinkThread() override { return m_onThread; }
    // On the link's own thread.
    void takeIn(int waitMs) override;

private:
    QtSerialLine m_line;
    qint64 m_written = 0;
    qint64 m_taken = 0;
    bool m_onThread = false;  // the link's own thread uses the port
};

// Time in whole milliseconds that moves only while the program waits (in any wait: the link's own, a dialog's, a
// menu's, another window's) and by what the test adds. While a byte is on its way between two ends it joins, it stands
// until the byte is taken; otherwise each pass of a wait moves it on to the next moment something is due (the end of
// the link's delay, a tick of the link's timers, a peer's answer, the end of a pause of the link's own thread), or by a
// millisecond when nothing is. A peer's answer thus reaches the program before its time moves on, and each wait of the
// program's lasts what it asks, however long its pass takes. The link's timers and the peers' delayed answers run on
// it. The link's own thread runs only between the window thread's steps, which wait for it: while the window's thread
// is held (advance), the peers and that thread go on.
class PtyClock final : public LinkClock, public PeerTime {
public:
    PtyClock();
    ~PtyClock() override;
    PtyClock(const PtyClock&) = delete;
    PtyClock& operator=(const PtyClock&) = delete;

    // The two ends of a pseudo-terminal, whose bytes on their way hold the time.
    void join(ByteEnd& a, ByteEnd& b);
    // Moves the time on by ms at once: a pass of the program that came that late. The peers' answers due on the way
    // go out at their times; the link's timers that fall due tick once, at the end, as the late pass takes them.
    void advance(qint64 ms);
    // From now on each pause of the link's own thread ends ms later, as on a computer busy with other programs.
    void setThreadLate(qint64 ms) { m_threadLate = std::max<qint64>(ms, 0); }
    // Whether a byte is on its way between two joined ends (sent and not yet taken by an end that reads), towards any
    // end or the ends to() picks.
    bool bytesOnTheirWay(const std::function<bool(ByteEnd&)>& to = nullptr);

    qint64 nowMs() override { return m_now; }
    void processEvents() override;
    void waitForEvents() override;
    void startDelayTimer(int ms) override;
    void stopDelayTimer() override { m_delayActive = false; }
    bool delayTimerActive() const override { return m_delayActive && m_now < m_delayDue; }
    std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) override;
    void pause(int ms) override;
    void threadBegins() override { m_gate.begin(); }
    void threadEnds() override { m_gate.end(); }
    void after(int ms, QObject* context, std::function<void()> action) override;

private:
    struct Action {
        QPointer<QObject> context;
        std::function<void()> run;
    };
    // A pass of a wait: the time moves on as the class says.
    void pass();
    // Lets the bytes on their way while the window's thread is held arrive: the peers and the link's own thread take
    // them in.
    void settleBytes();
    // The ends picked take in what is on its way to them (on the thread that uses them).
    void takeIn(const std::function<bool(ByteEnd&)>& ends);
    // Lets the link's own thread run while its wait is over; false when it does not wait or its wait goes on.
    bool releaseThread();

    qint64 m_now = 0;
    qint64 m_threadLate = 0;
    ThreadGate m_gate;
    bool m_delayActive = false;
    qint64 m_delayDue = 0;
    std::multimap<qint64, Action> m_actions;
    std::vector<ManualTimer*> m_timers;
    std::vector<std::pair<ByteEnd*, ByteEnd*>> m_joined;
    // Bounds each wait for events, so that a wait whose bytes are on their way looks again soon.
    QTimer m_wake;
    // Moves the time in the waits that are not the link's (a menu's, a dialog's, another window's), which do not ask
    // the clock to wait for events.
    QTimer m_passes;
};
