/*
 * Makes the plotter and the gateway window reachable through one port. The constructor registers a
 * factory for each with the host; a call on the port then asks the host for the window by name and
 * forwards to its logic. Both windows run on the one clock held in Impl.
 */
#include "tracer/ui/tracer_ports.h"

#include "platform/twips.h"
#include "ports/toolwindowhost.h"
#include "ports/tracerport.h"
#include "seriallink/linkclock.h"
#include "tracer/ui/formplot.h"
#include "tracer/ui/formremoto.h"
#include "widgets/ui/windowplace.h"

namespace {

class TracerWindows final : public TracerPort {
public:
    explicit TracerWindows(ToolWindowHost& main) : m_main(main) {}

    void Inicgraficador(QString& gridList) override {
        if (Formplot* w = plot()) w->logic().Inicgraficador(gridList);
    }
    void AdminPltmenu(const QString& menuWord, int index) override {
        if (Formplot* w = plot()) w->logic().AdminPltmenu(menuWord, index);
    }
    void Controlremoto(const QString& word, const QString& argument) override {
        if (Formremoto* w = remoto()) w->logic().Controlremoto(word, argument);
    }
    void setPlotterLeft(int left) override {
        if (Formplot* w = plot()) windowplace::placeInside(w, QPoint(twips::toPx(left), w->y()));
    }
    void placeRemoto(int left, int top) override {
        if (Formremoto* w = remoto()) windowplace::placeInside(w, QPoint(twips::toPx(left), twips::toPx(top)));
    }
    void hideRemoto() override {
        // Asks only for a window that is already loaded, so that hiding does not first make one.
        if (QWidget* w = m_main.loadedWindow(QStringLiteral("Formremoto"))) w->hide();
    }

private:
    // The cast gives null for no window or one of another class, and the callers above then do
    // nothing.
    Formplot* plot() { return qobject_cast<Formplot*>(m_main.toolWindow(QStringLiteral("Formplot"))); }
    Formremoto* remoto() { return qobject_cast<Formremoto*>(m_main.toolWindow(QStringLiteral("Formremoto"))); }

    ToolWindowHost& m_main;
};

}  // namespace

// The guard points at windows, so it is declared after it and destroyed before it.
struct TracerPorts::Impl {
    explicit Impl(ToolWindowHost& main) : windows(main) {}
    QtLinkClock clock;
    TracerWindows windows;
    PortGuard<TracerPort> guard{&windows};
};

TracerPorts::TracerPorts(ToolWindowHost& main) : d(std::make_unique<Impl>(main)) {
    // The factories keep this pointer, so they must not run after this object is gone.
    LinkClock* clock = &d->clock;
    // Both windows reach the serial link at their load: the communications window is loaded first.
    main.registerToolWindow(QStringLiteral("Formplot"), [clock](ToolWindowHost& m) {
        m.toolWindow(QStringLiteral("Formcom"));
        auto* w = new Formplot(m.hostWindow(), *clock);
        w->Formload();
        return w;
    });
    main.registerToolWindow(QStringLiteral("Formremoto"), [clock](ToolWindowHost& m) {
        m.toolWindow(QStringLiteral("Formcom"));
        auto* w = new Formremoto(m.hostWindow(), *clock);
        w->Formload();
        return w;
    });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TracerPorts::~TracerPorts() = default;

LinkClock& TracerPorts::clock() { return d->clock; }
