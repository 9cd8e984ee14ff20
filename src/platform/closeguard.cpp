#include "platform/closeguard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace closeguard {

namespace {

class Guard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWindowType()) return false;
        auto* window = static_cast<QWindow*>(watched);
        if (std::find(m_closing.begin(), m_closing.end(), window) != m_closing.end()) {
            event->ignore();
            return true;
        }
        // The close is delivered from here, so that the guard knows when it has returned: the window's handler may
        // wait, and a close that arrives meanwhile comes back through this filter.
        // (A window its close destroys leaves its entry too: the pointer is only compared.)
        m_closing.push_back(window);
        static_cast<QObject*>(window)->event(event);
        const auto it = std::find(m_closing.begin(), m_closing.end(), window);
        if (it != m_closing.end()) m_closing.erase(it);
        return true;
    }

private:
    std::vector<QWindow*> m_closing;
};

Guard* g_guard = nullptr;

}  // namespace

void install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (g_guard || !app) return;
    g_guard = new Guard(app);
    QObject::connect(g_guard, &QObject::destroyed, [] { g_guard = nullptr; });
    app->installEventFilter(g_guard);
}

}  // namespace closeguard
