#include "peers/ptycontroller.h"

#include <QSocketNotifier>

#include <poll.h>
#include <termios.h>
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

PtyController::~PtyController() { m_notifier.reset(); }

// The baud the program's side of the pair is set to (the master reads the slave's settings), 0 when unknown.
qint32 PtyController::lineBaud() const {
    termios t{};
    if (::tcgetattr(m_pty.master(), &t) != 0) return 0;
    switch (::cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

void PtyController::readable() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    m_taken += bytes.size();
    if (!bytes.isEmpty()) m_core.receive(bytes, m_time.nowMs(), lineBaud());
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
