#pragma once
// The emulated gateway on the master side of a pseudo-terminal pair, served by the thread's event loop: the
// program opens slavePath() as its serial port. Its time is the one it is given.
#include <QObject>

#include <memory>

#include "peers/gatewaycore.h"
#include "peers/ptyclock.h"
#include "peers/ptypair.h"

class QSocketNotifier;

class PtyGateway : public QObject, public ByteEnd {
    Q_OBJECT
public:
    explicit PtyGateway(PeerTime& time = PeerTime::wall());
    ~PtyGateway() override;

    bool ok() const { return m_pty.ok(); }
    QString slavePath() const { return m_pty.slavePath(); }
    GatewayCore& core() { return m_core; }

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
    GatewayCore m_core;
    qint64 m_sent = 0;
    qint64 m_taken = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
