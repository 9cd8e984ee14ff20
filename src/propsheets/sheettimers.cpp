/*
 * Keeps one repeating QTimer per id on Qt's event loop: the first start of an id creates it, later
 * starts and stops reuse it, and an id that was not started yet counts as not running.
 */
#include "propsheets/sheettimers.h"

#include <QTimer>

QtSheetTimers::QtSheetTimers(std::function<void(int)> tick) : m_tick(std::move(tick)) {}

QtSheetTimers::~QtSheetTimers() = default;  // the timers are children of m_owner

void QtSheetTimers::start(int id, int ms) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(&m_owner);
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] {
            if (m_tick) m_tick(id);
        });
    }
    timer->start(ms);
}

void QtSheetTimers::stop(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

bool QtSheetTimers::isRunning(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}
