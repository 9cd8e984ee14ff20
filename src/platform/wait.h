#pragma once
// The one place where the program serves window events inside its own code: waits never block window events, so
// code that waits can be re-entered by other events. Every pass served here, and every event loop of Qt's own run
// inside the top-level one (a modal dialog, a menu, a QEventLoop), counts as a wait under way: a command that would
// destroy or replace what a waiting caller goes on with asks nested() first and is held with afterWaits().
#include <functional>

namespace wait {

// Processes events until done() answers true or timeoutMs passes (timeoutMs < 0: no time-out).
// Returns true when done() ended the wait.
bool until(const std::function<bool()>& done, int timeoutMs);

// Processes events for ms milliseconds.
void delay(int ms);

// Serves the window events that are pending; waitForMore: waits for one when none is.
void pass(bool waitForMore = false);

// True while window events are served from inside a wait rather than by the top-level loop.
bool nested();

// Marks a loop that serves window events (or stands for them, on a test's clock) as a wait under way, for the
// length of its scope. until() and pass() hold it; a loop built on other waits holds it over the whole loop.
class Nested {
public:
    Nested();
    ~Nested();
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

// Runs command from the top-level loop once every wait under way has returned: never on the return of a wait,
// where the waiting caller goes on. A command held before that has not run yet is dropped: the last one asked for
// runs (nullptr only drops it).
void afterWaits(std::function<void()> command);

// Whether a command is held.
bool holding();

// A wait that only the user ends (a dialog waiting for an answer, a run, a connection gesture) says how to end it,
// for the length of its scope.
class EndedBy {
public:
    explicit EndedBy(std::function<void()> end);
    ~EndedBy();
    EndedBy(const EndedBy&) = delete;
    EndedBy& operator=(const EndedBy&) = delete;

private:
    friend void endWaits();
    std::function<void()> m_end;
};

// Ends every wait under way that said how.
void endWaits();

// Runs the program's top-level event loop until the program quits; answers its exit code.
int topLevel();

}  // namespace wait
