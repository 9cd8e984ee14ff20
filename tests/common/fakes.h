#pragma once
// Recording fakes of the ports, installed by tests with PortGuard.
#include <QMap>
#include <QString>
#include <QStringList>

#include "ports/dialogport.h"
#include "ports/indicatorport.h"

// Records every dialog call as "Kind|arg|arg..." and answers from a queue of scripted answers
// (an empty queue answers as a cancelled dialog).
class FakeDialogs : public DialogPort {
public:
    QStringList calls;
    QStringList answers;

    void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int iniwait,
                          const QString& redir) override;
    QString Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                           int iniwait) override;
    QString Editatexto(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double, double, double) override;
    QString Editavalor(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double, double, double) override;
    QString Editaslide(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double, double, double) override;
    QString Editatiempo(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                        double, double, double) override;
    QString Editadias(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt, double,
                      double, double) override;
    QString Importatareas(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                          double, double, double) override;
    // Closes a dialog that waits: the fake's never wait, and no dialog is shown.
    void Forzarcierre() override {}

    // Messages shown so far (the message texts only).
    QStringList messages() const;

private:
    QString answer(const QString& cancelled);
    QString editor(const char* kind, const QString& mode, const QString& mensaje, const QString& caption,
                   const QString& deflt);
};

// Records every indicator call as "Word(args)" and keeps the two states the way the main window does.
class FakeIndicators : public IndicatorPort {
public:
    QStringList calls;
    bool modified = false;
    bool needsCompile = false;

    void Marcamodificado(const QString& word, int undo) override;
    int Estamodificado() override { return modified ? -1 : 0; }
    void Marcacompilar(const QString& word) override;
    int Requierecompilar() override { return needsCompile ? -1 : 0; }
    void Muestraprogreso(const QString& text, const QString& mode, const QString& owner) override;
    void Muestraestado(const QString& text, int foreColor, int backColor, bool bold) override;
    void Muestraseguimiento(const QString& text) override;
    void clearMessage(const QString& owner) override;
};

#include "ports/editorport.h"

// Records every editor word as "WORD|argument" and answers from a map of word -> answer ("" otherwise).
class FakeEditor : public EditorPort {
public:
    QStringList calls;
    QMap<QString, QString> answers;
    QSizeF size;  // the window's inner size in twips
    QSizeF innerSize() const override { return size; }
    QString Controledit(const QString& word, const QString& argument) override {
        calls << word + QLatin1Char('|') + argument;
        return answers.value(word);
    }
};
