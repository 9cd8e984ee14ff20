/*
 * Serves three drawing ports with one object and registers with the host how the drawing window is
 * made. Importing and summarising go straight to Moduledraw. The other calls ask the host for the
 * window and pass on to its logic; without a window they do nothing or return an empty text.
 */
#include "drawing/ui/formdraw_ports.h"

#include "drawing/moduledraw_links.h"
#include "drawing/ui/formdraw.h"
#include "ports/drawingport.h"
#include "ports/drawingpromptport.h"
#include "ports/drawingsummaryport.h"
#include "ports/toolwindowhost.h"

namespace {

class DrawingServices final : public DrawingPort, public DrawingSummaryPort, public DrawingPromptPort {
public:
    explicit DrawingServices(ToolWindowHost& main) : m_main(main) {}

    void Importadibujos(QString& taskText, const QString& sourceText) override {
        Moduledraw::Importadibujos(taskText, sourceText);
    }
    QString Editadocumentacion(const QString& link, const QString& key, const QString& caption, int tab) override {
        if (Formdraw* w = window()) return w->logic().Editadocumentacion(link, key, caption, tab);
        return QString();
    }
    void AdminDrwmenu(const QString& word, int index) override {
        if (Formdraw* w = window()) w->logic().AdminDrwmenu(word, index);
    }
    void Menudibujo(const QString& word, const QString& argument) override {
        if (Formdraw* w = window()) w->logic().Menudibujo(word, argument);
    }

    QString Resumendibujo(const QString& drawingKey) override { return Moduledraw::Resumendibujo(drawingKey); }

    QString Edittextodibujo(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrTitulo,
                            const QString& pstrDefault, const QString& pstrDefplus) override {
        if (Formdraw* w = window())
            return w->logic().Edittextodibujo(pstrOpcion, pstrArgumento, pstrTitulo, pstrDefault, pstrDefplus);
        return QString();
    }

private:
    // Looked up on each call, so no pointer is kept that could outlive the window. The cast gives
    // null for a missing window or one of another class.
    Formdraw* window() { return qobject_cast<Formdraw*>(m_main.toolWindow(QStringLiteral("Formdraw"))); }
    ToolWindowHost& m_main;
};

}  // namespace

struct FormdrawPorts::Impl {
    explicit Impl(ToolWindowHost& main) : services(main) {}
    // Declared before the guards that take its address, so it is built first and destroyed last.
    DrawingServices services;
    PortGuard<DrawingPort> drawingGuard{&services};
    PortGuard<DrawingSummaryPort> summaryGuard{&services};
    PortGuard<DrawingPromptPort> promptGuard{&services};
};

FormdrawPorts::FormdrawPorts(ToolWindowHost& main) : d(std::make_unique<Impl>(main)) {
    main.registerToolWindow(QStringLiteral("Formdraw"), [](ToolWindowHost& m) { return new Formdraw(m.hostWindow()); });
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
FormdrawPorts::~FormdrawPorts() = default;
