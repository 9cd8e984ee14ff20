/*
 * Bytes the program sends are read off the master side when the notifier fires or a clock calls
 * takeIn, counted, and handed to the core with the time and the line's baud. The core's answers
 * come back through write, at once or after their delay.
 */
#include "peers/ptycontroller.h"

#include <QSocketNotifier>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

PtyController::PtyController(PeerTime& time)
    : m_time(time), m_core([this](const QByteArray& bytes, int delayMs) {
          if (delayMs <= 0) write(bytes);
          else m_time.after(delayMs, this, [this, bytes] { write(bytes); });
      }) {
    if (!m_pty.ok()) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pty.master(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readable(); });
}

// The notifier watches the master's descriptor, so it goes before the pair closes it.
PtyController::~PtyController() { m_notifier.reset(); }

void PtyController::readable() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        // The master does not block: a read that finds nothing returns -1 and ends the loop.
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    m_taken += bytes.size();
    if (!bytes.isEmpty()) m_core.receive(bytes, m_time.nowMs(), m_pty.baud());
}

void PtyController::takeIn(int waitMs) {
    pollfd fd{m_pty.master(), POLLIN, 0};
    if (::poll(&fd, 1, waitMs) > 0) readable();
}

void PtyController::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.master(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            m_sent += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    }
}
