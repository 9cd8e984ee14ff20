// The edit state, the open-task list, the record counter and the simulated-time clock.
#include "editcontrol/moduleedita.h"

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita {
namespace {

struct EditState {
    QString mode;
    QString state;
    qint32 clockCount = 0;
    QString clockText = QStringLiteral("0:0:0.0");  // the clock's text until its first computation
    bool clockVisible = false;
    std::function<void(const QString&, bool)> clockView;
};

EditState& st() {
    static EditState s;
    return s;
}

void showClock() {
    if (st().clockView) st().clockView(st().clockText, st().clockVisible);
}

}  // namespace

void Fijamodo(const QString& word) { st().mode = word; }

QString Leemodo() { return st().mode; }

void Fijaestado(const QString& text) {
    const int p = InStr(text, QStringLiteral("EST"));
    if (p > 0 && Val(Mid(text, p + 3, 3)) < 600) st().state = Mid(text, p);
}

QString Leeestado() { return st().state; }

QString Estadoenfoque() {
    const QString k = Tareasabiertas(1);
    if (k.isEmpty()) st().state.clear();
    else if (Right(st().state, 6) != k) st().state = QStringLiteral("EST000") + k;
    return st().state;
}

QString Clavetarea(const QString& reference) {
    const QString k = Right(reference, 6);
    return Len(k) == 6 && k.startsWith(QLatin1String("TSK")) ? k : QString();
}

QString Tareasabiertas(int n) { return core().openTasks(n); }

int Cuentaregistros(const QString& prefix) { return core().countRecordLines(prefix); }

void Relojsimulacion(const QString& word) {
    EditState& s = st();
    if (word == QLatin1String("HID_TIM")) {
        s.clockVisible = false;
        showClock();
    } else if (word == QLatin1String("SHW_TIM")) {
        s.clockVisible = true;
        showClock();
    } else if (word == QLatin1String("INI_TIM")) {
        s.clockCount = 0;
        Relojsimulacion(QStringLiteral("CAL_TIM"));
        Relojsimulacion(QStringLiteral("SHW_TIM"));
    } else if (word == QLatin1String("AVZ_TIM")) {
        s.clockCount += 2;
        Relojsimulacion(QStringLiteral("CAL_TIM"));
    } else if (word == QLatin1String("CAL_TIM")) {
        s.clockText = QString::number(s.clockCount / 6000) + QLatin1Char(':') +
                      QString::number((s.clockCount / 100) % 60) + QLatin1Char('.') +
                      QString::number(s.clockCount % 100);
        showClock();
    }
}

QString clockText() { return st().clockText; }

bool clockVisible() { return st().clockVisible; }

void setClockView(std::function<void(const QString&, bool)> view) { st().clockView = std::move(view); }

void resetState() { st() = EditState(); }

}  // namespace Moduleedita
