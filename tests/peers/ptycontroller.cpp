#include "peers/ptycontroller.h"

#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>
#include <cerrno>

PtyController::PtyController()
    : m_core([this](const QByteArray& bytes, int delayMs) {
          if (delayMs <= 0) {
              write(bytes);
              return;
          }
          QTimer::singleShot(delayMs, Qt::PreciseTimer, this, [this, bytes] { write(bytes); });
      }) {
    m_clock.start();
    if (!m_pty.ok()) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pty.master(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readable(); });
}

PtyController::~PtyController() { m_notifier.reset(); }

void PtyController::readable() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        break;
    }
    if (!bytes.isEmpty()) m_core.receive(bytes, m_clock.elapsed() / m_timeScale);
}

void PtyController::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.master(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    }
}
