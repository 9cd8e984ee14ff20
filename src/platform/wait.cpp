#include "platform/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace wait {

namespace {

// The program's own waits under way.
int g_depth = 0;
// Event loops of Qt's own that make the top level: 1 while the program's main loop runs (0 in tests, whose
// bodies are the top level).
int g_topLoops = 0;
std::vector<EndedBy*> g_ended;
std::function<void()> g_held;
bool g_posted = false;

// A held command waiting for a modal dialog or a menu of Qt's own to close looks again this often.
constexpr int kQtLoopRetryMs = 20;

bool insideQtLoop() { return QThread::currentThread()->loopLevel() > g_topLoops; }

void runHeld();

void post(int ms) {
    if (g_posted || !QCoreApplication::instance()) return;
    g_posted = true;
    QTimer::singleShot(ms, QCoreApplication::instance(), [] {
        g_posted = false;
        runHeld();
    });
}

void runHeld() {
    if (!g_held) return;
    // The outermost of the program's own waits posts it again as it returns.
    if (g_depth > 0) return;
    if (insideQtLoop()) {
        post(kQtLoopRetryMs);
        return;
    }
    const std::function<void()> command = std::exchange(g_held, nullptr);
    command();
}

}  // namespace

Nested::Nested() { ++g_depth; }

Nested::~Nested() {
    if (--g_depth == 0 && g_held) post(0);
}

bool until(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // A short poll timer wakes the loop so that conditions changed without an event are seen too.
    QTimer poll;
    poll.setInterval(5);
    poll.start();
    const Nested waiting;
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void delay(int ms) {
    until([] { return false; }, ms);
}

void pass(bool waitForMore) {
    if (!QCoreApplication::instance()) return;
    const Nested waiting;
    QCoreApplication::processEvents(waitForMore ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                                : QEventLoop::AllEvents);
}

bool nested() { return g_depth > 0 || insideQtLoop(); }

void afterWaits(std::function<void()> command) {
    g_held = std::move(command);
    if (g_held) post(0);
}

bool holding() { return static_cast<bool>(g_held); }

EndedBy::EndedBy(std::function<void()> end) : m_end(std::move(end)) { g_ended.push_back(this); }

EndedBy::~EndedBy() { g_ended.erase(std::remove(g_ended.begin(), g_ended.end(), this), g_ended.end()); }

void endWaits() {
    // Innermost first; an end that returns a wait early leaves the others registered until they return.
    const std::vector<EndedBy*> ended = g_ended;
    for (auto it = ended.rbegin(); it != ended.rend(); ++it)
        if (std::find(g_ended.begin(), g_ended.end(), *it) != g_ended.end() && (*it)->m_end) (*it)->m_end();
}

int topLevel() {
    g_topLoops = 1;
    const int code = QCoreApplication::exec();
    g_topLoops = 0;
    return code;
}

}  // namespace wait
