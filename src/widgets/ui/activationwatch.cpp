/*
 * Finds out who holds the activation and reports only changes. The window's own activation events
 * and two application signals all lead to check(), which compares the present holder with m_holds.
 */
#include "widgets/ui/activationwatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ActivationWatch::ActivationWatch(QWidget* window, std::function<void()> tookFromUs, std::function<void()> gained)
    : QObject(window), m_window(window), m_tookFromUs(std::move(tookFromUs)), m_gained(std::move(gained)) {
    window->installEventFilter(this);
    // The window hears its own activation changes; these tell where the activation went while it was elsewhere.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatch::check);
    connect(qApp, &QApplication::focusChanged, this, &ActivationWatch::check);
}

bool ActivationWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // Hiding clears the state without a callback, so the next activation after showing counts
        // as gained.
        if (event->type() == QEvent::ActivationChange) check();
        else if (event->type() == QEvent::Hide) m_holds = false;
    }
    return QObject::eventFilter(watched, event);
}

bool ActivationWatch::ownedByWindow(const QWidget* active) const {
    for (const QWidget* w = active; w; w = w->parentWidget())
        if (w == m_window) return true;
    return false;
}

void ActivationWatch::check() {
    const QWidget* active = QApplication::activeWindow();
    // Gone to nothing: wait for where it comes back.
    if (!active || !m_window->isVisible()) return;
    const bool holds = ownedByWindow(active);
    if (holds == m_holds) return;
    // Stored before the callback, which may itself move the activation and bring check() in again;
    // repeated signals for one change end at the test above.
    m_holds = holds;
    if (!holds) m_tookFromUs();
    else if (m_gained) m_gained();
}
