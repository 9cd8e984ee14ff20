#include "platform/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace wait {

bool until(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // A short poll timer wakes the loop so that conditions changed without an event are seen too.
    QTimer poll;
    poll.setInterval(5);
    poll.start();
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void delay(int ms) {
    until([] { return false; }, ms);
}

}  // namespace wait
