#pragma once
// The emulated controller on the master side of a pseudo-terminal pair, served by the thread's event loop:
// the program opens slavePath() as its serial port. Answers go out after their delay, so they only reach the
// program while it processes events, as a real device's would only be read then. The controller knows the baud
// the program set on its side, so that with answerBaud set it hears garbage at any other.
#include <QElapsedTimer>
#include <QObject>

#include <memory>

#include "peers/controllercore.h"
#include "peers/ptypair.h"

class QSocketNotifier;

class PtyController : public QObject {
    Q_OBJECT
public:
    PtyController();
    ~PtyController() override;

    bool ok() const { return m_pty.ok(); }
    QString slavePath() const { return m_pty.slavePath(); }
    ControllerCore& core() { return m_core; }
    // Time runs slower for the controller by the factor (1: as on the wall): its gaps and time-outs stretch with it.
    void setTimeScale(int factor) { m_timeScale = factor > 0 ? factor : 1; }

private:
    void readable();
    qint32 lineBaud() const;
    void write(const QByteArray& bytes);

    PtyPair m_pty;
    ControllerCore m_core;
    QElapsedTimer m_clock;
    int m_timeScale = 1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
