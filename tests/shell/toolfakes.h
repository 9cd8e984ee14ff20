#pragma once
// Recording fakes of the ports the tool controller and the command executor reach, and an application object
// installed for a test.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

#include <QObject>

#include "common/fakes.h"
#include "ports/commport.h"
#include "ports/drawingport.h"
#include "ports/pictport.h"
#include "ports/propport.h"
#include "ports/simulatorport.h"
#include "ports/tracebuttonport.h"
#include "ports/tracerport.h"
#include "store/classcore.h"

// Records "Word|argument" of both services; "ESTADO" answers the port state, "BREAKSTAT" the break switch.
class FakeComm : public CommPort {
public:
    QStringList calls;
    QString port = QStringLiteral("CERRADO");
    QString breakstat = QStringLiteral("0");
    int rts = 0;
    int dtr = 0;
    QObject* target = nullptr;

    QString Commcontrol(const QString& word, const QString& argument, QObject*) override {
        calls << QStringLiteral("COM|%1|%2").arg(word, argument);
        return answer(word);
    }
    QString Modbuscontrol(const QString& word, const QString& argument, QObject* t, const QString& mode) override {
        calls << QStringLiteral("MB|%1|%2").arg(word, argument);
        if (word == QLatin1String("TRAZADO")) target = t;
        return answer(word);
    }
    QString AdminPuerto(const QString& word, int index) override {
        calls << QStringLiteral("AdminPuerto|%1|%2").arg(word).arg(index);
        return {};
    }
    void AdminCommenu(const QString& word, int index) override {
        calls << QStringLiteral("AdminCommenu|%1|%2").arg(word).arg(index);
    }
    void Instaladriver(const QString& word) override { calls << QStringLiteral("Instaladriver|") + word; }
    int Checkrts() override { return rts; }
    void setCheckrts(int v) override { rts = v; }
    int Checkdtr() override { return dtr; }
    void setCheckdtr(int v) override { dtr = v; }

    // The Modbus calls only, without the state questions.
    QStringList modbus() const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(QLatin1String("MB|")) && !c.startsWith(QLatin1String("MB|ESTADO"))) out << c.mid(3);
        return out;
    }

private:
    QString answer(const QString& word) const {
        if (word == QLatin1String("ESTADO")) return port;
        if (word == QLatin1String("BREAKSTAT")) return breakstat;
        return {};
    }
};

// Records simulator words as "Word|arg|arg2", state displays as "UBICA|states|mode"; keeps the mode word.
class FakeSimulator : public SimulatorPort {
public:
    QStringList calls;
    QString mode;
    bool editorAnswers = true;
    std::function<void()> onRun;  // what the continuous run does
    qint64 firmwareUs = 0;        // the firmware's time since its reset

    void Fijamodosimula(const QString& word) override { mode = word; }
    QString Leemodosimula() override { return mode; }
    QString Controlsimula(const QString& word, const QString& a, const QString& b) override {
        calls << QStringLiteral("%1|%2|%3").arg(word, a, b);
        return {};
    }
    void Ejecutacontinuo() override {
        calls << QStringLiteral("RUN|") + mode;
        if (onRun) onRun();
    }
    bool Ubicaeestados(const QString& states, const QString& m) override {
        calls << QStringLiteral("UBICA|%1|%2").arg(states, m);
        return editorAnswers;
    }
    qint64 firmwareTimeUs() override { return firmwareUs; }
};

class FakeTracer : public TracerPort {
public:
    QStringList calls;
    QString plotterList;  // what the plotter hands back ("" keeps the list it got)
    void Inicgraficador(QString& gridList) override {
        calls << QStringLiteral("Inicgraficador|") + gridList;
        if (!plotterList.isEmpty()) gridList = plotterList;
    }
    void AdminPltmenu(const QString& word, int index) override {
        calls << QStringLiteral("AdminPltmenu|%1|%2").arg(word).arg(index);
    }
    void setPlotterLeft(int left) override { calls << QStringLiteral("PlotLeft|%1").arg(left); }
    void Controlremoto(const QString& a, const QString& b) override {
        calls << QStringLiteral("Controlremoto|%1|%2").arg(a, b);
    }
    void placeRemoto(int left, int top) override { calls << QStringLiteral("placeRemoto|%1|%2").arg(left).arg(top); }
    void hideRemoto() override { calls << QStringLiteral("hideRemoto"); }
};

// Records the drawing window's calls and the Ladder and plan window's.
class FakeDrawing : public DrawingPort, public PictPort {
public:
    QStringList calls;
    std::function<void(QString&, const QString&)> import;  // what Importadibujos does to the task text
    void Importadibujos(QString& task, const QString& source) override {
        calls << QStringLiteral("Importadibujos");
        if (import) import(task, source);
    }
    QString Editadocumentacion(const QString& link, const QString& key, const QString& caption, int tab) override {
        calls << QStringLiteral("Editadocumentacion|%1|%2|%3|%4").arg(link, key, caption).arg(tab);
        return {};
    }
    void AdminDrwmenu(const QString& word, int index) override {
        calls << QStringLiteral("AdminDrwmenu|%1|%2").arg(word).arg(index);
    }
    QString Controlpict(const QString& word, const QString& argument) override {
        calls << QStringLiteral("Controlpict|%1|%2").arg(word, argument);
        return {};
    }
};

class FakeProperties : public PropPort {
public:
    QStringList calls;
    QString Propcontrol(const QString& kind, const QString& argument) override {
        calls << QStringLiteral("%1|%2").arg(kind, argument);
        return {};
    }
};

class FakeTraceButton : public TraceButtonPort {
public:
    int picture = 37;
    QString tooltip;
    void setTraceButton(int p, const QString& t) override {
        picture = p;
        tooltip = t;
    }
    int traceButtonPicture() override { return picture; }
};

// The application object and the ports the tool controller and the command executor reach, each with its
// recording fake installed for the lifetime of a test.
struct ToolFakes {
    Classcore app;
    PortGuard<Classcore> appGuard{&app};
    FakeComm comm;
    PortGuard<CommPort> commGuard{&comm};
    FakeSimulator sim;
    PortGuard<SimulatorPort> simGuard{&sim};
    FakeTracer plot;
    PortGuard<TracerPort> plotGuard{&plot};
    FakeDrawing drawing;
    PortGuard<DrawingPort> drawingGuard{&drawing};
    PortGuard<PictPort> pictGuard{&drawing};
    FakeProperties props;
    PortGuard<PropPort> propsGuard{&props};
    FakeTraceButton button;
    PortGuard<TraceButtonPort> buttonGuard{&button};
    FakeDialogs dialogs;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    FakeIndicators marks;
    PortGuard<IndicatorPort> marksGuard{&marks};
    FakeEditor editor;
    PortGuard<EditorPort> editorGuard{&editor};
};
