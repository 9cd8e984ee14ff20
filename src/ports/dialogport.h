#pragma once
// What logic code needs of the generic dialog window (Formdlg): messages, questions and one-value editors.
// Answers are texts: "OK", "NO" or "ESC" for questions; the value, "<.CLR.>" or "" for the editors.
#include <QString>

#include "ports/port.h"

class DialogPort {
public:
    virtual ~DialogPort() = default;

    // time: "TIME=" and milliseconds, or "" for no time-out; iniwait: ms to wait before showing;
    // redir "CPL" also writes the message to the status line.
    virtual void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption = QString(),
                                  int iniwait = 0, const QString& redir = QString()) = 0;
    virtual QString Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption,
                                   const QString& deflt = QString(), int iniwait = 0) = 0;
    virtual QString Editatexto(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX = 0, double posY = 0, double corrX = 0) = 0;
    virtual QString Editavalor(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX = 0, double posY = 0, double corrX = 0) = 0;
    virtual QString Editaslide(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX = 0, double posY = 0, double corrX = 0) = 0;
    // deflt: the time shown, then "|" and the longest time taken ("" for the longest the time fields hold).
    virtual QString Editatiempo(const QString& mode, const QString& mensaje, const QString& caption,
                                const QString& deflt, double posX = 0, double posY = 0, double corrX = 0) = 0;
    virtual QString Editadias(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                              double posX = 0, double posY = 0, double corrX = 0) = 0;
    virtual QString Importatareas(const QString& mode, const QString& mensaje, const QString& caption,
                                  const QString& deflt, double posX = 0, double posY = 0, double corrX = 0) = 0;
    // Ends a pending dialog as cancelled.
    virtual void Forzarcierre() = 0;

    // Without a dialog window every message is dropped and every question and editor is cancelled.
    static DialogPort& nullImpl();
};

// Drops every message and cancels every question and editor; a base for dialogs that answer only some of them.
class SilentDialogs : public DialogPort {
public:
    void Presentamensajes(const QString&, const QString&, const QString&, int, const QString&) override {}
    QString Confirmaopcion(const QString&, const QString&, const QString&, const QString&, int) override {
        return QStringLiteral("ESC");
    }
    QString Editatexto(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editavalor(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editaslide(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editatiempo(const QString&, const QString&, const QString&, const QString&, double, double,
                        double) override {
        return {};
    }
    QString Editadias(const QString&, const QString&, const QString&, const QString&, double, double, double) override {
        return {};
    }
    QString Importatareas(const QString&, const QString&, const QString&, const QString&, double, double,
                          double) override {
        return {};
    }
    void Forzarcierre() override {}
};

inline DialogPort& dialogs() { return Port<DialogPort>::get(); }
