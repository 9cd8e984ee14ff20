/*
 * Joins one main window to the rest of the program through four ports. Calls arriving at a port go
 * to a single Host, which passes them on to the window, its menus, the Modulegral functions or the
 * text window and holds no data of its own beyond two references. In the other direction, the
 * window's commandRequested signal runs the command executor. The constructor also registers how
 * the text window and the dialog are made, so that each new dialog gets its import and table
 * frames.
 */
#include "shell/ui/commands_host.h"

#include <QApplication>
#include <QToolButton>

#include "globaldata/ui/formdlg_tables.h"
#include "platform/twips.h"
#include "ports/formtextport.h"
#include "ports/popupmenuport.h"
#include "ports/port.h"
#include "ports/tracebuttonport.h"
#include "shell/commands.h"
#include "shell/modulegral_files.h"
#include "shell/ui/formdlg_import.h"
#include "shell/ui/formtext.h"
#include "shell/ui/imagelist.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/modulegral_forms.h"
#include "store/classcore.h"
#include "store/modulegral_desktop.h"
#include "store/modulegral_workfolder.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/menus_widgets.h"

namespace {

// One object serves all four ports, so the menus that a command changes are the same ones that the
// trace button and the popups use.
class Host final : public CommandHost, public TraceButtonPort, public TextWindowPort, public PopupMenuPort {
public:
    Host(Mformpal& main, MainMenus& menus) : m_main(main), m_menus(menus) {}

    // ---- CommandHost ----
    void Ubicaforms() override { Modulegral::Ubicaforms(); }
    void hideApplicationWindows() override { Modulegral::hideApplicationWindows(); }
    // Pointer 11 shows the wait cursor; any other number goes back to the arrow.
    void setMousePointer(int pointer) override { m_main.setCursor(pointer == 11 ? Qt::WaitCursor : Qt::ArrowCursor); }
    QRect windowTwips() const override {
        // Qt's geometry leaves out the title bar and borders, so position and size are those of
        // the inner area, in screen coordinates for a top-level window. clientTwips gives an area
        // that starts at 0, 0 instead.
        const QRect g = m_main.geometry();
        return QRect(twips::fromPx(g.x()), twips::fromPx(g.y()), twips::fromPx(g.width()), twips::fromPx(g.height()));
    }
    QRect clientTwips() const override { return QRect(0, 0, m_main.clientWidthTwips(), m_main.clientHeightTwips()); }
    void setItemEnabled(const QString& a, int i, bool e) override { m_menus.setItemEnabled(a, i, e); }
    void setItemChecked(const QString& a, int i, bool c) override { m_menus.setItemChecked(a, i, c); }
    bool itemChecked(const QString& a, int i) const override { return m_menus.itemChecked(a, i); }
    QString itemCaption(const QString& a, int i) const override { return m_menus.itemCaption(a, i); }
    void setArrayItems(const QString& a, const QStringList& c) override { m_menus.setArrayItems(a, c); }
    void popup(const QString& title) override { m_menus.popup(title); }

    // ---- PopupMenuPort ----
    void popupMenu(const QString& title, const QMap<QString, PopupArray>& arrays) override {
        // The entries are applied before the menu opens, so that it shows the new ones.
        for (auto it = arrays.cbegin(); it != arrays.cend(); ++it) m_menus.applyPopupArray(it.key(), it.value());
        m_menus.execPopup(title);
    }
    void setButtonToolTip(const QString& key, const QString& tip) override { m_menus.setButtonToolTip(key, tip); }
    void closeMainWindow() override { m_main.close(); }
    void Nuevaaplicacion(const QString& t) override { Modulegral::Nuevaaplicacion(t); }
    void Abriraplicacion(const QString& mode, const QString& folder, const QString& filter,
                         const QString& title) override {
        // Local copies are handed over, so no change made to them during the call reaches this
        // method's caller.
        QString f = folder;
        QString x = filter;
        QString t = title;
        Modulegral::Abriraplicacion(mode, f, x, t);
    }
    void Guardaraplicacion(const QString& mode) override { Modulegral::Guardaraplicacion(mode); }
    QString GetDirname() const override { return m_main.GetDirname(); }
    QString GetExampleDir() const override { return m_main.GetExampleDir(); }
    QString GetTemplateDir() const override { return m_main.GetTemplateDir(); }
    void Copiarecursos(const QString& m, const QString& w) override { Modulegral::Copiarecursos(m, w); }
    void Abreadministrador() override { Modulegral::Abreadministrador(); }
    void Rutaejemplos(const QString& w, const QString& a) override { Modulegral::Rutaejemplos(w, a); }
    void Muestraayuda(const QString& t, const QString& x, const QString& topic) override {
        Modulegral::Muestraayuda(t, x, topic);
    }
    void Abredocumento(const QString& a) override { Modulegral::Abredocumento(a); }
    void Habilitacomandos(const QString& w) override { Modulegral::Habilitacomandos(w); }
    void Cambiarlibreria() override { core().Cambiarlibreria(); }

    // ---- TraceButtonPort ----
    void setTraceButton(int picture, const QString& tooltip) override {
        // The number is recorded even when the toolbar has no such button; traceButtonPicture
        // reads it back from there, not from the icon.
        m_menus.setButtonPicture(QStringLiteral("tbnTrazar"), picture);
        if (QToolButton* b = m_menus.button(QStringLiteral("tbnTrazar"))) {
            b->setIcon(imagelist::picture(picture));
            b->setToolTip(tooltip);
        }
    }
    int traceButtonPicture() override {
        const int picture = m_menus.buttonPicture(QStringLiteral("tbnTrazar"));
        // While no picture has been recorded the menus give 0, and 37 is reported in its place.
        return picture ? picture : 37;
    }

    // ---- TextWindowPort ----
    void Presentacompila(const QString& c) override {
        // The text window is looked up anew on every call and may be absent. Then this does
        // nothing, and the methods below that return a text answer with an empty one.
        if (Formtext* t = text()) t->Presentacompila(c);
    }
    QString Editatextual(const QString& r, const QString& t) override {
        return text() ? text()->Editatextual(r, t) : QString();
    }
    QString Editadocumentos(const QString& t, const QString& d, const QString& r) override {
        return text() ? text()->Editadocumentos(t, d, r) : QString();
    }
    QString Presentalistado(const QString& d, const QString& t) override {
        return text() ? text()->Presentalistado(d, t) : QString();
    }
    void AdminTxtmenu(const QString& o, int i) override {
        if (Formtext* t = text()) t->AdminTxtmenu(o, i);
    }
    void keepEdits() override {
        // Looks the window up with loadedWindow, not with text(), and does nothing when there is
        // none.
        if (auto* t = qobject_cast<Formtext*>(m_main.loadedWindow(QStringLiteral("Formtext")))) t->keepEdits();
    }

private:
    // The cast gives null when the window is absent or is not a Formtext, so callers must test the
    // result.
    Formtext* text() { return qobject_cast<Formtext*>(m_main.toolWindow(QStringLiteral("Formtext"))); }

    Mformpal& m_main;
    MainMenus& m_menus;
};

}  // namespace

// The order of the members matters. The menus come first because the host is built from them, and
// the guards come last so that they are destroyed before the host whose address they hold.
struct MformpalCommands::Impl {
    explicit Impl(Mformpal& main) : menus(new MainMenus(&main)), host(main, *menus) {}
    // Not deleted with Impl, so the menus can outlive the MformpalCommands object.
    MainMenus* menus;  // owned by the main window
    Host host;
    PortGuard<CommandHost> hostGuard{&host};
    PortGuard<TraceButtonPort> buttonGuard{&host};
    PortGuard<TextWindowPort> textGuard{&host};
    PortGuard<PopupMenuPort> popupGuard{&host};
};

MformpalCommands::MformpalCommands(Mformpal& main) : d(std::make_unique<Impl>(main)) {
    // The menus are the connection's context: it ends with them or with the main window, not with
    // this object. The lambda captures nothing, so it needs nothing of this object either.
    QObject::connect(&main, &Mformpal::commandRequested, d->menus,
                     [](const QString& key) { commands::Ejecutacomando(key); });
    // The text window shows its pick lists in a menu of its own, whose clicks it handles itself.
    main.registerToolWindow(QStringLiteral("Formtext"), [](Mformpal& m) {
        auto* text = new Formtext(&m);
        Mformpal* owner = &m;
        // The flag is a function that asks the main window at each call, so the text window gets
        // the current answer and not the one from its creation.
        text->setClosingFlag([owner] { return owner->Terminar(); });
        return text;
    });
    main.registerToolWindow(QStringLiteral("Formdlg"), [](Mformpal& m) {
        auto* dialog = new Formdlg(&m);
        // The frames are not kept here. FormdlgImport enters itself in the dialog and deletes
        // itself when the dialog is destroyed.
        new FormdlgImport(dialog);
        new FormdlgTables(dialog);
        return dialog;
    });
    // A dialog loaded before this registration was not made by the function above, so it gets its
    // two frames here.
    if (auto* dialog = qobject_cast<Formdlg*>(main.loadedWindow(QStringLiteral("Formdlg")))) {
        new FormdlgImport(dialog);
        new FormdlgTables(dialog);
    }
}

// Defined here because unique_ptr can only delete Impl where its definition is known.
MformpalCommands::~MformpalCommands() = default;

// The reference is good only as long as the main window, which owns the menus.
MainMenus& MformpalCommands::menus() { return *d->menus; }
