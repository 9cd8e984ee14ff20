#include "peers/ptybridge.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Copies what one master has to the other; false when the source is gone.
void relay(int from, int to) {
    char buffer[4096];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t w = ::write(to, buffer + done, size_t(n - done));
        if (w > 0) done += w;
        else if (w < 0 && errno != EAGAIN && errno != EINTR) break;
    }
}

}  // namespace

PtyBridge::PtyBridge() {
    if (!m_a.ok() || !m_b.ok() || ::pipe(m_wake) != 0) {
        m_wake[0] = m_wake[1] = -1;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

PtyBridge::~PtyBridge() {
    if (m_thread.joinable()) {
        const char stop = 0;
        (void)::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
}

void PtyBridge::run() {
    for (;;) {
        pollfd fds[3] = {{m_a.master(), POLLIN, 0}, {m_b.master(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[2].revents) return;
        if (fds[0].revents & POLLIN) relay(m_a.master(), m_b.master());
        if (fds[1].revents & POLLIN) relay(m_b.master(), m_a.master());
        // A side whose device is closed reports a hang-up until it is opened again: do not spin on it.
        if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR)) ::usleep(1000);
    }
}
