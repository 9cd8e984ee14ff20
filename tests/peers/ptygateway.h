#pragma once
// The emulated gateway on the master side of a pseudo-terminal pair, served by the thread's event loop: the
// program opens slavePath() as its serial port.
#include <QElapsedTimer>
#include <QObject>

#include <memory>

#include "peers/gatewaycore.h"
#include "peers/ptypair.h"

class QSocketNotifier;

class PtyGateway : public QObject {
    Q_OBJECT
public:
    PtyGateway();
    ~PtyGateway() override;

    bool ok() const { return m_pty.ok(); }
    QString slavePath() const { return m_pty.slavePath(); }
    GatewayCore& core() { return m_core; }

private:
    void readable();
    void write(const QByteArray& bytes);

    PtyPair m_pty;
    GatewayCore m_core;
    QElapsedTimer m_clock;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
