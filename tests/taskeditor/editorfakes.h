#pragma once
// Fakes of what the editor's event procedure hands its events to: the edit controllers (recording every call, and
// optionally answering the connection words and "PRPSAVE" as the controllers do), the window around the procedure
// and the simulators.
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/editcontrollerport.h"
#include "ports/simulatorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editormouse.h"
#include "taskeditor/zonemap.h"

namespace editortest {

// Records "MenuAdmon|event|mode|context|message" and "MsecAdmon|event|task|mode|context|message" and answers from a
// map by event word. With acting set, the words of the gestures do what the controllers do with them: the status
// word for "STTCON", the connection gesture for "BEGCON", "FINCON", "CLSCON" and the state button "BTE0", and the
// record write of "PRPSAVE".
class RecordingControllers : public EditControllerPort {
public:
    QStringList calls;
    QMap<QString, QString> answers;
    bool acting = false;

    QString MenuAdmon(const QString& e, const QString& m, const QString& c, const QString& msg) override {
        calls << QStringLiteral("MenuAdmon|%1|%2|%3|%4").arg(e, m, c, msg);
        if (acting) {
            if (e == QLatin1String("STTCON")) return core().connectionStatus();
            if (e == QLatin1String("BEGCON")) {
                Modulegral::Muestraestado(msg, 0, 0xC0FFC0, 0);
                core().setConnectionStatus(QStringLiteral("CONIFZ"));
                core().Inicioconexion(c, msg, QString(), QString());
                return QString();
            }
            if (e == QLatin1String("FINCON")) {
                if (core().Finalconexion(c) == 0) core().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
                return QString();
            }
            if (e == QLatin1String("CLSCON")) {
                core().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
                Moduleedita::Fijamodo(QStringLiteral("EDIT"));
                return QString();
            }
            if (e == QLatin1String("PRPSAVE")) {
                core().Regpropsave(msg, c);
                return QString();
            }
        }
        return answers.value(e);
    }

    QString MsecAdmon(const QString& e, int t, const QString& m, const QString& c, const QString& msg) override {
        calls << QStringLiteral("MsecAdmon|%1|%2|%3|%4|%5").arg(e).arg(t).arg(m, c, msg);
        if (acting) {
            if (e == QLatin1String("STTCON")) return core().connectionStatus();
            if (e == QLatin1String("BTEFNC") && c == QLatin1String("BTE0")) {
                // The state of the edit context; a transition from states below 600 only.
                const QString state = txt::Item(txt::Item(msg, 0, QStringLiteral("|")), 1, QStringLiteral(":"));
                if (txt::Val(txt::Mid(state, 5, 3)) < 600) {
                    const QString message =
                        QStringLiteral("Transición: Lleve El Mouse al Estado de Destino ...  o  Pulse Escape");
                    Modulegral::Muestraestado(message, 0, 0xC0FFC0, 0);
                    core().setConnectionStatus(QStringLiteral("CONEST"));
                    core().Inicioconexion(state, message, QString(), QString());
                }
                return QString();
            }
            if (e == QLatin1String("FINCON")) {
                const QString source = core().StatusConexion();
                QString target = c;
                if (target.startsWith(QLatin1String(";TSK"))) target = QStringLiteral(";DTN");
                else if (txt::Val(txt::Mid(target, 5, 3)) >= 600 || txt::Right(target, 3) != txt::Right(source, 3))
                    target = QStringLiteral("{EVITA_CONEXION}");
                if (core().Finalconexion(target) == 0) core().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
                return QString();
            }
            if (e == QLatin1String("CLSCON")) {
                core().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
                return QString();
            }
            if (e == QLatin1String("PRPSAVE")) {
                core().Regpropsave(msg, c);
                return QString();
            }
        }
        return answers.value(e);
    }

    // The calls of one event word.
    QStringList of(const QString& event) const {
        QStringList out;
        for (const QString& call : calls)
            if (txt::Item(call, 1, QStringLiteral("|")) == event) out << call;
        return out;
    }
};

// The window around the event procedure: records its calls and answers the summary label's "SHOW".
class FakeHost : public EditorWindowHost {
public:
    QStringList calls;
    QString summaryAnswer;
    QString position;
    QString message;
    void initWindow() override { calls << QStringLiteral("initWindow"); }
    QString Presentaresumen(const QString& word, const QString& reference, double x, double y, double width) override {
        calls << QStringLiteral("Presentaresumen|%1|%2|%3|%4|%5")
                     .arg(word, reference, txt::NumText(x), txt::NumText(y), txt::NumText(width));
        return word == QLatin1String("SHOW") ? summaryAnswer : QString();
    }
    void Muestraposicion(double x, double y) override { position = txt::NumText(x) + "," + txt::NumText(y); }
    void Muestramensaje(const QString& text) override { message = text; }
    void pause(int ms) override { calls << QStringLiteral("pause(%1)").arg(ms); }
};

// The simulators: a mode word, the simulated inputs' values, and every command word recorded.
class FakeSimulators : public SimulatorPort {
public:
    QString mode;
    QStringList calls;
    QMap<QString, QString> inputs;
    void Fijamodosimula(const QString& word) override { mode = word; }
    QString Leemodosimula() override { return mode; }
    QString Controlsimula(const QString& word, const QString& a, const QString& b) override {
        calls << word + QLatin1Char('|') + a + QLatin1Char('|') + b;
        return word == QLatin1String("GET_SIP") ? inputs.value(a) : QString();
    }
};

// A point inside the zone of that kind and reference that the hit test finds (the zone takes it and no later zone
// does); the kind as the zone key has it ("BTB", not "BTB3"). (-1, -1) when there is none.
inline QPointF pointIn(const ZoneMap& zones, const QString& kind, const QString& reference) {
    const QString bar(QChar(0xA6));
    for (int i = zones.count() - 1; i >= 0; --i) {
        const Zone& z = zones.zone(i);
        if (txt::Item(z.key, 3, bar) != kind || txt::Item(z.key, 1, bar) != reference) continue;
        for (double y = z.y0 + 5; y < z.y1; y += 20)
            for (double x = z.x0 + 5; x < z.x1; x += 20)
                if (zones.zoneAt(x, y) == i) return QPointF(x, y);
    }
    return QPointF(-1, -1);
}

}  // namespace editortest
