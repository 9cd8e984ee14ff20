// The edit state, the open-task list, the record counter and the simulated-time clock.
#include "editcontrol/moduleedita.h"

#include <QStringList>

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

QString Tareasabiertas(int n) {
    const QStringList fields = Split(core().Regpropval(QStringLiteral(":DVC010"), QStringLiteral("ALL")),
                                     QStringLiteral("|"));
    const QString t = Trim(fields.size() > 3 ? fields.at(3) : QString());
    if (n <= 0) return t;
    const QString k = Mid(Right(t, 8 * qMin(n, 1 << 20)), 2, 6);
    return Len(k) == 6 && k.startsWith(QLatin1String("TSK")) ? k : QString();
}

int Cuentaregistros(const QString& prefix) {
    const QString& text = core().coreText();
    const QString find = QStringLiteral("\r\n<") + prefix;
    int count = 0;
    qsizetype from = 0;
    while (count < 10000) {
        const qsizetype hit = text.indexOf(find, from);
        if (hit < 0) break;
        ++count;
        from = hit + 1;
    }
    return count;
}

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

QString relojTexto() { return st().clockText; }

bool relojVisible() { return st().clockVisible; }

void setRelojView(std::function<void(const QString&, bool)> view) { st().clockView = std::move(view); }

void resetState() { st() = EditState(); }

}  // namespace Moduleedita
