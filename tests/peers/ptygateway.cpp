/*
 * A notifier on the master side hands what the program sends to the core, and the core's answers
 * return through write from a timer of the event loop.
 */
#include "peers/ptygateway.h"

#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>
#include <cerrno>

PtyGateway::PtyGateway()
    : m_core([this](const QByteArray& bytes, int delayMs) {
          // A negative delay counts as 0, and even then the answer goes out in a later pass, not
          // inside receive.
          QTimer::singleShot(qMax(0, delayMs), Qt::PreciseTimer, this, [this, bytes] { write(bytes); });
      }) {
    m_clock.start();
    if (!m_pty.ok()) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pty.master(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readable(); });
}

PtyGateway::~PtyGateway() { m_notifier.reset(); }

void PtyGateway::readable() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    if (!bytes.isEmpty()) m_core.receive(bytes, m_clock.elapsed());
}

void PtyGateway::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.master(), bytes.constData() + done, size_t(bytes.size() - done));
        // A short write goes on from the first byte not yet written.
        if (n > 0) done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    }
}
