// Trace acquisition: the run-state words, the loop that polls the controller one request at a time, the
// decoding of its answers into the grid and the channel displays, the sample taken at each tick of the sample
// timer, and the levels of the bit channels.
#include <QScopeGuard>

#include <cmath>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/wait.h"
#include "seriallink/linkclock.h"
#include "seriallink/modbusframe.h"
#include "tracer/formplot_logic.h"
#include "tracer/tracertexts.h"

using namespace txt;
using namespace tracer;

namespace {

constexpr int kAnswerTimeoutMs = 300;
// The pause between requests is at least this long on every pass.
constexpr int kMinRequestPeriodMs = 20;
// From the ninth request in a row without an answer the status box says so.
constexpr int kFailuresShown = 8;

qint32 toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    return qint32(qBound<qint64>(qint64(-2147483647) - 1, RoundEven(v), qint64(2147483647)));
}

}  // namespace

void FormplotLogic::Estadotrazado(const QString& word) {
    const bool start = word == QLatin1String("INICIA");
    if (start) {
        st.Cantmuestras = 0;
        st.Muestrasperdidas = 0;
        for (std::vector<qint32>& c : st.Muestras) std::fill(c.begin(), c.end(), 0);
        st.Esperadesplazamiento = 0;
        st.Desplazaprograma = true;
        setSampleBar(ctl.sampleBar.minimum);
    }
    if (start || word == QLatin1String("CONTINUA")) {
        if (!start) st.Esperadesplazamiento = 0;
        Actualizacanales();
        Dibujaejes(-1);
        st.Trazando = true;
    } else if (word == QLatin1String("TERMINA")) {
        st.Trazando = false;
        m_timertrz->stop();
    }
}

int FormplotLogic::requestPeriodMs() {
    const double seconds = Val(Replace(ctl.scanPeriod, QStringLiteral(","), QStringLiteral(".")));
    const double ms = std::isfinite(seconds) ? seconds * 1000 : 0;
    return int(qBound<qint64>(qint64(kMinRequestPeriodMs), RoundEven(qBound(-1e9, ms, 1e9)), qint64(32767)));
}

bool FormplotLogic::validSlave(QString* slave) {
    const QString id = Trim(ctl.device.text);
    bool ok = false;
    const int n = id.toInt(&ok);
    if (!ok || n < 1 || n > 247) {
        status(tracertext::kBadDevice);
        return false;
    }
    if (slave) *slave = QString::number(n);
    return true;
}

void FormplotLogic::Adquierevalores() {
    if (st.Tramapendiente) return;
    if (!Controlcanal(QStringLiteral("ESTADO")).startsWith(QLatin1String("COM"))) {
        status(tracertext::kNoPort);
        return;
    }
    Controlcanal(QStringLiteral("SETBAUD"), st.Baudiostrz);
    if (Val(Admingridvar(QStringLiteral("CANTIDAD"), QString())) < 1 || st.Canalesactivos <= 0) {
        status(tracertext::kNoVariables);
        return;
    }
    if (!validSlave(nullptr)) return;
    Calculabasebit();
    const double period = Val(ctl.scanTime) * 1000;
    const int interval = int(qBound<qint64>(qint64(2), std::isfinite(period) ? RoundEven(qBound(-1e9, period, 1e9)) : 2,
                                            qint64(2147483647)));
    if (Val(Replace(ctl.scanPeriod, QStringLiteral(","), QStringLiteral("."))) < 0.02)
        setScaleText(ScaleBox::ScanPeriod, QStringLiteral("0.02"));
    int k = 0;
    for (const ComboBox& box : ctl.trace)
        if (box.index > 1) ++k;
    QStringList references;
    for (int r = 1; r < ctl.grid.rows() && !ctl.grid.cell(r, 0).isEmpty(); ++r) references << ctl.grid.cell(r, 3);
    st.Listapeticiones = buildRequests(references);
    m_image = emptyRowImage();
    st.Posicionpeticion = 0;
    if (st.Listapeticiones.isEmpty() || k == 0) {
        status(tracertext::kNoVariable);
        return;
    }
    Controlcanal(QStringLiteral("PURGA"));
    status(tracertext::kTracing);
    m_timertrz->start(interval);
    m_failures = 0;
    const std::shared_ptr<Shared> life = m_shared;
    // However the loop ends, nothing is read any more: the status says so in the place of the words of the run.
    const auto stopped = qScopeGuard([this, life] {
        if (life->alive) status(tracertext::kStopped);
    });
    // A command that closes or replaces the application ends the acquisition before it runs.
    const wait::EndedBy ending([this, life] {
        if (life->alive) Estadotrazado(QStringLiteral("TERMINA"));
    });
    while (st.Trazando) {
        if (!pass()) break;
    }
    if (!life->alive) return;
    ctl.redDot = ctl.greenDot = false;
    m_view.changed(PlotControl::Dots, -1);
}

// One request and its answer; false when the loop must end (the port closed, or the window is gone).
bool FormplotLogic::pass() {
    const std::shared_ptr<Shared> life = m_shared;
    m_clock.processEvents();
    if (!life->alive) return false;
    if (!Controlcanal(QStringLiteral("ESTADO")).startsWith(QLatin1String("COM"))) return false;
    if (st.Tramapendiente) {
        Enviatrama();
        if (!life->alive) return false;
    }
    if (st.Listapeticiones.isEmpty()) return false;
    if (st.Posicionpeticion < 0 || st.Posicionpeticion >= st.Listapeticiones.size()) st.Posicionpeticion = 0;
    const RequestBlock block = st.Listapeticiones.at(st.Posicionpeticion);
    QString slave;
    bool answered = false;
    if (validSlave(&slave)) {
        const QString record = block.record(slave);
        Controlcanal(QStringLiteral("ENVIA"), record);
        m_timerret->start(kAnswerTimeoutMs);
        Esperatrz(requestPeriodMs());
        if (!life->alive) return false;
        // The answer is taken when its whole length has come, and only when it answers this request: a late,
        // broken or foreign answer never reaches the image, and the purge before the next request drops it.
        const std::vector<QByteArray> frames = modbus::framesOf(record);
        for (;;) {
            if (!waitForEvents()) return false;
            const QString got = Controlcanal(QStringLiteral("RECIBE"), QString::number(block.answerLength()));
            if (!got.isEmpty()) {
                m_timerret->stop();
                const QByteArray bytes = ansi::encode(got);
                if (!frames.empty() && modbus::checkAnswer(frames.front(), bytes) == modbus::Answer::Ok) {
                    answered = true;
                    status(tracertext::kReceiving + slave);
                    decodeAnswer(block, bytes, m_image);
                }
                break;
            }
            if (!m_timerret->isActive()) break;
        }
    } else {
        // A slave id that is no Modbus address is not sent; the loop waits for the user to correct it.
        Esperatrz(requestPeriodMs());
        return life->alive;
    }
    if (answered) {
        if (++st.Posicionpeticion >= st.Listapeticiones.size()) {
            st.Posicionpeticion = 0;
            if (!m_image.isEmpty()) Admingridvar(QStringLiteral("VALORES"), m_image);
        }
        if (++st.Contadorrespuestas > 5000) st.Contadorrespuestas = 0;
        refreshDisplays();
        m_failures = 0;
    } else if (++m_failures > kFailuresShown) {
        status(tracertext::kNoContact);
    }
    if (ctl.redDot) {
        ctl.redDot = false;
        ctl.greenDot = true;
    } else {
        ctl.greenDot = false;
        ctl.redDot = true;
    }
    m_view.changed(PlotControl::Dots, -1);
    return true;
}

void FormplotLogic::refreshDisplays() {
    for (int c = 0; c < kChannels; ++c) {
        const int r = ctl.trace[size_t(c)].index - 1;
        if (r <= 0 || r >= ctl.grid.rows()) continue;
        const QString shown = channelDisplay(ctl.format[size_t(c)].index, ctl.grid.cell(r, 2));
        if (shown == ctl.value[size_t(c)]) continue;
        ctl.value[size_t(c)] = shown;
        m_view.changed(PlotControl::Value, c);
    }
}

bool FormplotLogic::Tomamuestra() {
    if (st.Cantmuestras > kSampleSlots - 2) {
        Estadotrazado(QStringLiteral("TERMINA"));
        return false;
    }
    const size_t n = size_t(st.Cantmuestras);
    bool stored = false;
    if (st.Contadorrespuestas == st.Respuestasvistas) {
        ++st.Muestrasperdidas;
    } else {
        for (size_t c = 0; c < kChannels; ++c) {
            if (st.Formatocanal[c] < 10) st.Muestras[c][n] = toInt32(Val(ctl.value[c]));
            else st.Muestras[c][n] = ctl.value[c] == QLatin1String("V") ? st.Basebit[c] : st.Basebit[c] - st.Alturabit;
        }
        // The ticks that brought no answer are filled on the straight line to the new sample.
        if (st.Muestrasperdidas > 0 && st.Cantmuestras > 1) {
            st.Muestrasperdidas = qMin(st.Muestrasperdidas, st.Cantmuestras - 1);
            const size_t b = size_t(st.Cantmuestras - st.Muestrasperdidas - 1);
            const double g = st.Muestrasperdidas + 1;
            for (size_t c = 0; c < kChannels; ++c) {
                std::vector<qint32>& m = st.Muestras[c];
                const double s = (double(m[n]) - double(m[b])) / g;
                for (int i = 1; i <= st.Muestrasperdidas; ++i) m[b + size_t(i)] = toInt32(m[b] + std::trunc(i * s));
            }
        }
        st.Muestrasperdidas = 0;
        stored = true;
    }
    if (st.Esperadesplazamiento > 0) --st.Esperadesplazamiento;
    st.Respuestasvistas = st.Contadorrespuestas;
    ++st.Cantmuestras;
    double w = 0;
    const double t = Val(ctl.scanTime);
    if (t > 0) {
        w = double(RoundEven(Val(ctl.rangeTime) / t));
    } else {
        setScaleText(ScaleBox::ScanTime, QStringLiteral(".2"));
        w = double(RoundEven(Val(ctl.rangeTime) * 5));
    }
    const int value = ctl.sampleBar.value;
    if (0.9 * w + value < st.Cantmuestras && st.Esperadesplazamiento == 0 &&
        ctl.sampleBar.maximum - std::floor(1.25 * w) > value) {
        st.Desplazaprograma = true;
        setSampleBar(value + int(std::floor(0.25 * w)));
    }
    return stored;
}

void FormplotLogic::Calculabasebit() {
    const double r = Val(ctl.rangeValue);
    const double m = ctl.zeroBar.maximum;
    const double v = ctl.zeroBar.value;
    const qint32 k = toInt32(std::floor(r / 17));
    st.Alturabit = 3 * k;
    st.Basebit[0] = toInt32(16.0 * k - (m - v) * r / m);
    for (size_t c = 1; c < kChannels; ++c) st.Basebit[c] = st.Basebit[c - 1] - 4 * k;
}
