/*
 * Makes the Formpict window available to the main window and carries controller words to its
 * logic. The constructor registers a factory for the window, and each word looks the window up
 * through the host before passing it on. A lookup that yields no Formpict, or an exception from
 * the logic, gives an empty answer; exceptions are also reported.
 */
#include "drawing/ui/formpict_ports.h"

#include <QMdiArea>

#include <new>

#include "drawing/ui/formpict.h"
#include "ports/pictport.h"
#include "ports/toolwindowhost.h"
#include "store/modulegral.h"

namespace {

class PictWindow final : public PictPort {
public:
    explicit PictWindow(ToolWindowHost& main) : m_main(main) {}

    QString Controlpict(const QString& word, const QString& argument) override {
        auto* w = qobject_cast<Formpict*>(m_main.toolWindow(QStringLiteral("Formpict")));
        if (!w) return QString();
        try {
            return w->logic().Controlpict(word, argument);
        } catch (const std::bad_alloc&) {
            Modulegral::Reportefallas(QStringLiteral("Formpict: Func:Controlpict - 7 - ") + word);
        } catch (...) {
            Modulegral::Reportefallas(QStringLiteral("Formpict: Func:Controlpict - 5 - ") + word);
        }
        return QString();
    }

private:
    ToolWindowHost& m_main;
};

}  // namespace

// The port object is declared before its guard, so the guard is destroyed first and never outlives
// the object it points to.
struct FormpictPorts::Impl {
    explicit Impl(ToolWindowHost& main) : window(main) {}
    PictWindow window;
    PortGuard<PictPort> guard{&window};
};

FormpictPorts::FormpictPorts(ToolWindowHost& main) : d(std::make_unique<Impl>(main)) {
    main.registerToolWindow(QStringLiteral("Formpict"), [](ToolWindowHost& m) {
        auto* w = new Formpict;
        m.mdiArea()->addSubWindow(w);
        return w;
    });
}

FormpictPorts::~FormpictPorts() = default;
