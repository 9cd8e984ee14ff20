#pragma once
// What the serial link needs of its window and of the main window: showing the console, the progress bar,
// the port box, the buttons and the DTR and RTS boxes; showing and hiding the window; the busy pointer; the
// mirror box of another window; the input box and the options menu; and the main window's port menu, tool
// words, command states and device manager. The communications window implements it; tests record it.
#include <QString>
#include <QStringList>

class QObject;

class CommView {
public:
    virtual ~CommView() = default;

    // The console's whole text changed.
    virtual void consoleChanged(const QString& text) {}
    virtual void progressChanged(int minimum, int maximum, int value, bool visible) {}
    // The port box's rows, selected row (-1: none) and text changed.
    virtual void portBoxChanged(const QStringList& rows, int selected, const QString& text) {}
    // Enabled states of the five buttons, in index order.
    virtual void buttonsChanged(const QList<bool>& enabled) {}
    virtual void checksChanged(int dtr, int rts) {}

    virtual void showWindow() {}
    virtual void hideWindow() {}
    virtual bool windowVisible() const { return false; }
    virtual void setBusyPointer(bool busy) {}

    // The mirror box (a combo box of another window); nullptr unregisters it.
    virtual void setMirror(QObject* box) {}
    virtual void setMirrorRows(const QStringList& rows) {}
    virtual void setMirrorText(const QString& text) {}

    // A simple input box: the typed text, "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& deflt) { return QString(); }
    // Pops up the port options menu over the window.
    virtual void popupOptions() {}

    // The main window's port menu: "LST:" and names joined by ";" rebuild its items; the title shows item index.
    virtual void Modeportview(int index, const QString& listing) {}
    // The main window's tool controller.
    virtual QString toolWord(const QString& word, const QString& argument) { return QString(); }
    // The main window's command states ("S_COM": the download commands follow the port).
    virtual void Habilitacomandos(const QString& word) {}
    // -1 while the system device manager runs, else 0; and its opening.
    virtual int Administradoractivo() { return 0; }
    virtual void Abreadministrador() {}
};
