#pragma once
// The emulated controller on the master side of a pseudo-terminal pair, served by the thread's event loop:
// the program opens slavePath() as its serial port. Answers go out after their delay, so they only reach the
// program while it processes events, as a real device's would only be read then.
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

private:
    void readable();
    void write(const QByteArray& bytes);

    PtyPair m_pty;
    ControllerCore m_core;
    QElapsedTimer m_clock;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
