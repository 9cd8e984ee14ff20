/*
 * Connects the program's port interfaces to the main window, so that code which knows only the
 * ports can reach its dialogs, settings, menus and simulation timer. Small adapters pass each call
 * on, most of them through a plain reference to Mformpal. MformpalPorts::Impl owns the adapters
 * together with a PortGuard for each port. The Mformpal must outlive the MformpalPorts object,
 * because neither the references nor the indicator port keep it alive.
 */
#include "shell/ui/mformpal_ports.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QTimer>

#include "ports/dialogport.h"
#include "ports/filedialogport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "ports/optionport.h"
#include "ports/port.h"
#include "ports/simtimerport.h"
#include "ports/undocontrolport.h"
#include "shell/mainsettings.h"
#include "shell/modulegral_files.h"
#include "shell/ui/filedialogs.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/systemdesktop.h"
#include "widgets/ui/formdlg.h"

namespace {

// The generic dialog, loaded on first use like the window it stands for.
class DialogForwarder final : public DialogPort {
public:
    explicit DialogForwarder(Mformpal& main) : m_main(main) {}

    void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int iniwait,
                          const QString& redir) override {
        dlg().Presentamensajes(time, mensaje, caption, iniwait, redir);
    }
    QString Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                           int iniwait) override {
        return dlg().Confirmaopcion(mode, mensaje, caption, deflt, iniwait);
    }
    QString Editatexto(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg().Editatexto(m, t, c, d, x, y, cx);
    }
    QString Editavalor(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg().Editavalor(m, t, c, d, x, y, cx);
    }
    QString Editaslide(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg().Editaslide(m, t, c, d, x, y, cx);
    }
    QString Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        return dlg().Editatiempo(m, t, c, d, x, y, cx);
    }
    QString Editadias(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                      double cx) override {
        return dlg().Editadias(m, t, c, d, x, y, cx);
    }
    QString Importatareas(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                          double cx) override {
        return dlg().Importatareas(m, t, c, d, x, y, cx);
    }
    // Does not go through dlg() like the other calls, since that would load the dialog merely to
    // close it.
    void Forzarcierre() override {
        // Only a loaded dialog can be pending.
        if (auto* w = qobject_cast<Formdlg*>(m_main.loadedWindow(QStringLiteral("Formdlg")))) w->Forzarcierre();
    }

private:
    // Looked up anew for each call, so no pointer is left over when the dialog is unloaded in
    // between; the next call loads it again. When there is no dialog to be had, the null
    // implementation takes the call, and the forwarding methods need no check of their own.
    DialogPort& dlg() {
        if (Formdlg* w = m_main.dialogWindow()) return *w;
        return DialogPort::nullImpl();
    }
    Mformpal& m_main;
};

// The control name is resolved by Mformpal::setControlEnabled: toolbar buttons first, then all
// menu actions of that name.
class UndoControls final : public UndoControlPort {
public:
    explicit UndoControls(Mformpal& main) : m_main(main) {}
    void setControlEnabled(const QString& control, bool enabled) override {
        m_main.setControlEnabled(control, enabled);
    }

private:
    Mformpal& m_main;
};

// Mostly plain forwarding; only the check box needs a conversion between its state and the port's
// whole numbers.
class MainWindowAdapter final : public MainWindowPort {
public:
    explicit MainWindowAdapter(Mformpal& main) : m_main(main) {}
    QString GetAppname() override { return m_main.GetAppname(); }
    QString GetDirname() override { return m_main.GetDirname(); }
    QString GetLibDir() override { return m_main.GetLibDir(); }
    // Events are handled before this returns, so the caller must be ready for its own code to be
    // entered again meanwhile. A call made during another delay comes back at once.
    void RetardoCore(int ms) override { m_main.RetardoCore(ms); }
    void Identview(int identity, int count) override { m_main.Identview(identity, count); }
    void Modeportview(int index, const QString& listing) override { m_main.Modeportview(index, listing); }
    void SetAppName(const QString& path, int noext) override { m_main.SetAppName(path, noext); }
    void Tituloapp(const QString& path) override { m_main.Tituloapp(path); }
    void SetLibDir(const QString& p) override { m_main.SetLibDir(p); }
    QString GetNewfileDir() override { return m_main.GetNewfileDir(); }
    void SetNewfileDir(const QString& p) override { m_main.SetNewfileDir(p); }
    QString GetExampleDir() override { return m_main.GetExampleDir(); }
    void SetExampleDir(const QString& p) override { m_main.SetExampleDir(p); }
    QString GetTemplateDir() override { return m_main.GetTemplateDir(); }
    void SetTemplateDir(const QString& p) override { m_main.SetTemplateDir(p); }
    // The flag is -1, not 1, once leaving is confirmed, so callers should test for non-zero.
    int Terminar() override { return m_main.Terminar(); }
    int Checkvercompila() override { return m_main.checkvercompila()->isChecked() ? 1 : 0; }
    // Any non-zero value ticks the box, so -1 and 1 mean the same, whereas Checkvercompila answers
    // only 1 or 0.
    void setCheckvercompila(int value) override { m_main.checkvercompila()->setChecked(value != 0); }

private:
    Mformpal& m_main;
};

// The six editor options the main window keeps for the run.
class Options final : public OptionPort {
public:
    // Reads straight from Modulegral, so this adapter needs no reference to the window.
    QString readOption(const QString& key) override { return Modulegral::option(key); }
};

// The main window's common dialog.
class CommonDialog final : public FileDialogPort {
public:
    explicit CommonDialog(Mformpal& main) : m_main(main) {}
    QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter,
                         const QString& title) override {
        return run(QFileDialog::AcceptOpen, fileName, folder, filter, title);
    }
    QString Dialogoguardar(const QString& fileName, const QString& folder, const QString& filter,
                           const QString& title) override {
        return run(QFileDialog::AcceptSave, fileName, folder, filter, title);
    }

private:
    // Shared by opening and saving. It blocks until the dialog closes and answers the chosen path,
    // or an empty string when the user cancels, so callers must test for empty before using the
    // result.
    QString run(QFileDialog::AcceptMode mode, const QString& fileName, const QString& folder, const QString& filter,
                const QString& title) {
        QFileDialog dialog(&m_main, title, folder, Modulegral::dialogFilter(filter));
        dialog.setAcceptMode(mode);
        // Opening accepts only a file that exists; saving accepts a new name as well.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (mode == QFileDialog::AcceptSave) {
            // A name saved without an extension gets the one of the chosen filter (".Kvr").
            dialog.setDefaultSuffix(Modulegral::filterExtension(dialog.selectedNameFilter()));
            // The signal comes only when the filter changes, so the first suffix is set above and
            // later ones here. Without this, a name typed after changing the filter would get the
            // old extension. Capturing the dialog by reference holds because the connection ends
            // with it.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
                dialog.setDefaultSuffix(Modulegral::filterExtension(chosen));
            });
        }
        // With no name given, nothing is preselected and the dialog just opens in the folder.
        if (!fileName.isEmpty()) dialog.selectFile(fileName);
        filedialogs::fitColumns(dialog);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.selectedFiles().value(0);
    }
    Mformpal& m_main;
};

// Timersim, which the task simulator starts and stops.
class SimulationTimer final : public SimulationTimerPort {
public:
    explicit SimulationTimer(Mformpal& main) : m_main(main) {}
    // The interval is stored even when the timer is being stopped, and it replaces the one set by
    // the main window. Calling start() on a running timer begins its count again: with an interval
    // of 40 ms, enabling it every 30 ms would keep it from ever firing.
    void setSimulationTimer(int intervalMs, bool enabled) override {
        QTimer* timer = m_main.timersim();
        timer->setInterval(intervalMs);
        if (enabled) timer->start();
        else timer->stop();
    }

private:
    Mformpal& m_main;
};

}  // namespace

// Members are built in the order they are declared and destroyed in reverse, whatever the order of
// the initializer list. The adapters must stay declared before the guards: each guard then
// receives the address of a finished object and is gone before that object is destroyed.
struct MformpalPorts::Impl {
    explicit Impl(Mformpal& main)
        : dialogs(main),
          undo(main),
          window(main),
          common(main),
          timer(main),
          indicatorGuard(&main.ownIndicators()),
          dialogGuard(&dialogs),
          desktopGuard(&desktop),
          undoGuard(&undo),
          windowGuard(&window),
          commonGuard(&common),
          optionGuard(&options),
          timerGuard(&timer) {}

    DialogForwarder dialogs;
    SystemDesktop desktop;
    UndoControls undo;
    MainWindowAdapter window;
    CommonDialog common;
    Options options;
    SimulationTimer timer;
    // Unlike the other guards, this one refers to an object inside the main window, its own
    // Indicators, and not to a member of Impl.
    PortGuard<IndicatorPort> indicatorGuard;
    PortGuard<DialogPort> dialogGuard;
    PortGuard<DesktopPort> desktopGuard;
    PortGuard<UndoControlPort> undoGuard;
    PortGuard<MainWindowPort> windowGuard;
    PortGuard<FileDialogPort> commonGuard;
    PortGuard<OptionPort> optionGuard;
    PortGuard<SimulationTimerPort> timerGuard;
};

MformpalPorts::MformpalPorts(Mformpal& main) : d(std::make_unique<Impl>(main)) {}
// Defaulted here and not in the class definition, because unique_ptr needs the complete Impl type
// to delete it.
MformpalPorts::~MformpalPorts() = default;
