#pragma once
// The emulated controller on the master side of a pseudo-terminal pair, served by the thread's event loop:
// the program opens slavePath() as its serial port. Answers go out after their delay, so they only reach the
// program while it processes events, as a real device's would only be read then. The controller knows the baud
// the program set on its side, so that with answerBaud set it hears garbage at any other. Its time, by which it
// answers and gives up on a block, is the one it is given.
#include <QObject>

#include <memory>

#include "peers/controllercore.h"
#include "peers/ptyclock.h"
#include "peers/ptypair.h"

class QSocketNotifier;

class PtyController : public QObject, public ByteEnd {
    Q_OBJECT
public:
    explicit PtyController(PeerTime& time = PeerTime::wall());
    ~PtyController() override;

    bool ok() const { return m_pty.ok(); }
    QString slavePath() const { return m_pty.slavePath(); }
    ControllerCore& core() { return m_core; }

    qint64 bytesSent() override { return m_sent; }
    qint64 bytesTaken() override { return m_taken; }
    bool reading() override { return true; }
    bool peer() override { return true; }
    // Reads what has come, waiting up to waitMs for it.
    void takeIn(int waitMs) override;

private:
    void readable();
    void write(const QByteArray& bytes);

    PtyPair m_pty;
    PeerTime& m_time;
    ControllerCore m_core;
    qint64 m_sent = 0;
    qint64 m_taken = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
