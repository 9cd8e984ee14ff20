/*
 * The pair is opened and set up for a peer in the constructor, and its speed is read back from the
 * terminal's settings.
 */
#include "peers/ptypair.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // With both at -1, ok() is false and the destructor closes nothing.
        m_master = m_slave = -1;
        return;
    }
    termios t{};
    if (tcgetattr(m_slave, &t) == 0) {
        // Raw mode keeps the terminal from echoing bytes or translating line ends.
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
    }
    // Peers read until nothing is left, which would hang on a blocking master.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_path = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

qint32 PtyPair::baud() const {
    termios t{};
    if (m_master < 0 || tcgetattr(m_master, &t) != 0) return 0;
    switch (cfgetospeed(&t)) {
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
