#pragma once
// The drawing window's event handlers run through guarded(): a failure is logged, never passed on to the event
// loop.
#include <QString>
#include <exception>

#include "store/modulegral.h"

namespace formdraw {

// Run-time error number of a failure trapped in an event handler.
constexpr int kFailure = 5;

template <class F>
void guarded(const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        Modulegral::Reportefallas(QStringLiteral("Formdraw: Sub:%1 - %2").arg(QLatin1String(handler)).arg(kFailure));
    }
}

}  // namespace formdraw
