#pragma once
// The one wait helper: processes pending window events until a condition holds or a time-out passes.
// Waits never block window events, so code that waits can be re-entered by other events.
#include <functional>

namespace wait {

// Processes events until done() answers true or timeoutMs passes (timeoutMs < 0: no time-out).
// Returns true when done() ended the wait.
bool until(const std::function<bool()>& done, int timeoutMs);

// Processes events for ms milliseconds.
void delay(int ms);

}  // namespace wait
