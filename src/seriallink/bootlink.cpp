// The micro-bootloader link (identify, controller search, restart) and the direct-bootloader restart, with the
// send and receive steps every bootloader exchange uses.
#include <algorithm>
#include <utility>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/wait.h"
#include "ports/dialogport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

// Bauds of the controller search after the current one, in fields of 8 characters.
const QString kSearchBauds = QStringLiteral("38400___9600____19200___57600___115200__38400___");
constexpr int kSearchPasses = 6;
constexpr int kIdentifyTries = 15;

const QByteArray kIdentify = QByteArrayLiteral("Tzo?");
const QByteArray kWakeUp = QByteArrayLiteral("Kvr?");
constexpr char kRestartLead = char(0xF5);

QString spacedHex(const QByteArray& bytes) { return Modulegral::Textoahexespaciado(ansi::decode(bytes)); }

}  // namespace

int Commlink::characterTime(qint32 baud) {
    if (baud < 19200) return 13;
    if (baud < 38400) return 9;
    if (baud < 57600) return 6;
    return 3;
}

bool Commlink::sendStep(const QByteArray& bytes, int breakMs, int pauseMs) {
    if (breakMs > 0) {
        m_line.setBreak(true);
        Retardocom(breakMs);
        m_line.setBreak(false);
        if (pauseMs > 0) Retardocom(pauseMs);
    }
    // A stale byte never counts as an answer.
    m_line.readAll();
    m_early.clear();
    if (!bytes.isEmpty() && m_line.write(bytes) < 0) return false;
    drainOutput();
    keepEarlyAnswer(bytes);
    return m_line.isOpen();
}

void Commlink::keepEarlyAnswer(const QByteArray& sent) {
    // Nor does the line's echo of the bytes; but an answer that came in while the output drained (a pass of the wait
    // in which another window worked a while) is the next step's.
    m_early = m_line.readAll();
    if (m_early.startsWith(sent)) m_early.remove(0, sent.size());
    else if (sent.startsWith(m_early)) m_early.clear();
}

QByteArray Commlink::receiveStep(int length, int pollMs, int idleLimit) {
    int idle = idleLimit > 0 ? idleLimit : 1;
    QByteArray answer = std::exchange(m_early, QByteArray());
    while (answer.size() < length) {
        m_clock.processEvents();
        Retardocom(pollMs);
        if (m_line.bytesAvailable() == 0) {
            if (--idle < 1) break;
        } else {
            answer += m_line.readAll();
            idle = idleLimit;
        }
    }
    return answer.left(length);
}

QByteArray Commlink::identifyStep(int pollMs, int idleLimit) {
    if (m_set.breakWake > 0) {
        sendStep(QByteArray(), 5, 5);
    } else {
        sendStep(kWakeUp, 0, 0);
        Retardocom(int(RoundEven(pollMs / 2.0)));
    }
    sendStep(kIdentify, 0, 0);
    const QByteArray answer = receiveStep(2, pollMs, idleLimit);
    Retardocom(pollMs);
    return answer.startsWith('W') ? answer : QByteArray();
}

// ---- The exchange's steps, run by the step timer ---------------------------------------------------------------

void Commlink::after(int ms, std::function<void()> next) {
    m_step = std::move(next);
    m_stepTimer->start(std::max(ms, 1));
}

void Commlink::stepTick() {
    m_stepTimer->stop();
    // The step may leave the next one to the timer before it returns.
    if (const std::function<void()> step = std::exchange(m_step, nullptr)) step();
}

void Commlink::drainThen(std::function<void()> next) {
    const qint32 baud = m_line.baud() > 0 ? m_line.baud() : 9600;
    const qint64 wire = m_line.bytesToWrite() * 10 * 1000 / baud;
    drainPoll(m_clock.nowMs() + 2 * wire + 1000, std::move(next));
}

void Commlink::drainPoll(qint64 end, std::function<void()> next) {
    if (!m_line.isOpen() || m_line.bytesToWrite() == 0 || m_clock.nowMs() >= end) {
        next();
        return;
    }
    after(1, [this, end, next = std::move(next)] { drainPoll(end, next); });
}

void Commlink::sendStepThen(const QByteArray& bytes, int breakMs, int pauseMs, std::function<void(bool)> next) {
    if (breakMs <= 0) {
        writeStepThen(bytes, std::move(next));
        return;
    }
    m_line.setBreak(true);
    after(breakMs, [this, bytes, pauseMs, next = std::move(next)] {
        m_line.setBreak(false);
        if (pauseMs > 0) after(pauseMs, [this, bytes, next] { writeStepThen(bytes, next); });
        else writeStepThen(bytes, next);
    });
}

void Commlink::writeStepThen(const QByteArray& bytes, std::function<void(bool)> next) {
    // A stale byte never counts as an answer.
    m_line.readAll();
    m_early.clear();
    if (!bytes.isEmpty() && m_line.write(bytes) < 0) {
        next(false);
        return;
    }
    // The device waits for the next bytes from the moment these have left: their wire time after the write, whenever
    // the program sees them gone.
    const qint32 baud = m_line.baud() > 0 ? m_line.baud() : 9600;
    const qint64 left = m_clock.nowMs() + (qint64(bytes.size()) * 10000 + baud - 1) / baud;
    const int userWaits = wait::userWaitsBegun();
    drainThen([this, bytes, left, userWaits, next = std::move(next)] {
        m_lastSent = std::min(left, m_clock.nowMs());
        m_lastSentUserWaits = userWaits;
        keepEarlyAnswer(bytes);
        next(m_line.isOpen());
    });
}

void Commlink::receiveStepThen(int length, int pollMs, int idleLimit, std::function<void(const QByteArray&)> next) {
    Receiving r;
    r.length = length;
    r.pollMs = pollMs;
    r.idleLimit = idleLimit;
    r.idle = idleLimit > 0 ? idleLimit : 1;
    r.answer = std::exchange(m_early, QByteArray());
    r.next = std::move(next);
    receivePoll(std::move(r));
}

void Commlink::receivePoll(Receiving r) {
    if (r.answer.size() >= r.length) {
        r.next(r.answer.left(r.length));
        return;
    }
    after(r.pollMs, [this, r = std::move(r)]() mutable {
        if (m_line.bytesAvailable() == 0) {
            if (--r.idle < 1) {
                r.next(r.answer.left(r.length));
                return;
            }
        } else {
            r.answer += m_line.readAll();
            r.idle = r.idleLimit;
        }
        receivePoll(std::move(r));
    });
}

void Commlink::identifyStepThen(int pollMs, int idleLimit, std::function<void(const QByteArray&)> next) {
    auto query = [this, pollMs, idleLimit, next = std::move(next)] {
        sendStepThen(kIdentify, 0, 0, [this, pollMs, idleLimit, next](bool) {
            receiveStepThen(2, pollMs, idleLimit, [this, pollMs, next](const QByteArray& answer) {
                after(pollMs, [answer, next] { next(answer.startsWith('W') ? answer : QByteArray()); });
            });
        });
    };
    if (m_set.breakWake > 0) {
        sendStepThen(QByteArray(), 5, 5, [query](bool) { query(); });
    } else {
        sendStepThen(kWakeUp, 0, 0, [this, pollMs, query](bool) { after(int(RoundEven(pollMs / 2.0)), query); });
    }
}

int Commlink::Serialnucleo(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrModo) {
    m_view.setBusyPointer(true);
    const QString saved = Commandenable(QStringLiteral("?????"));
    Commandenable(QStringLiteral("DDDDD"));
    const int result = Serialuboot(pstrOpcion, pstrArgumento, pstrModo);
    Commandenable(QStringLiteral("X") + Mid(saved, 2, 1) + QStringLiteral("HH") + Mid(saved, 5, 1));
    m_view.setBusyPointer(false);
    return result;
}

// The port opened when closed, with no handshaking.
bool Commlink::prepare() {
    if (!m_line.isOpen() && !m_line.open()) return false;
    m_line.setNoHandshake();
    return true;
}

// A port that failed under a bootloader exchange: logged, the window hidden and the failure shown as it was.
void Commlink::reportPortFailure(const QString& logText) {
    Modulegral::Reportefallas(logText);
    m_view.hideWindow();
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), portFailureText(), QStringLiteral("Ok"), 0,
                               QStringLiteral("CPL"));
}

int Commlink::Serialuboot(const QString& pstrOpcion, const QString&, const QString& pstrModo) {
    // A download prepares the port itself and keeps its failures on the console.
    if (pstrOpcion == QLatin1String("FULL") || pstrOpcion == QLatin1String("UPDATE"))
        return download(pstrOpcion, pstrModo);
    const QString logText = QStringLiteral("Function Serialuboot");
    if (!prepare()) {
        reportPortFailure(logText);
        return 0;
    }
    const int charTime = characterTime(m_set.baud);
    int result = 0;
    if (pstrOpcion == QLatin1String("DETECTA")) {
        result = detect();
    } else if (pstrOpcion == QLatin1String("RESTART")) {
        result = -1;
        m_line.setSettings(serialline::settingsFor(m_set.defaultBaud));
        if (!sendStep(QByteArray(1, kRestartLead) + kIdentify, 50, 2)) {
            reportPortFailure(logText);
            return result;
        }
        if (!receiveStep(2, charTime, 4).startsWith('W')) result = 0;
    }
    return result;
}

int Commlink::detect() {
    qint32 passBaud = m_set.baud;
    for (int pass = 0; pass < kSearchPasses; ++pass) {
        const int charTime = characterTime(passBaud);
        m_line.setSettings(serialline::settingsFor(passBaud));
        Purgapuerto();
        Escribeconsola(kCrLf + QString::number(pass + 1) + QStringLiteral(":  Revisando a ") +
                           QString::number(passBaud) + QStringLiteral(" Baud     \t"),
                       QStringLiteral("CAT"));
        for (int attempt = 1; attempt <= kIdentifyTries; ++attempt) {
            const QByteArray answer = identifyStep(charTime, 4);
            Escribeconsola(spacedHex(answer), QStringLiteral("CAT"));
            if (!answer.isEmpty()) {
                m_deviceType = answer.size() > 1 ? HexPad(static_cast<unsigned char>(answer.at(1)), 2) : QString();
                m_set.baud = passBaud;
                Escribeconsola(kCrLf + QStringLiteral("Dispositivo Detectado ... ") + m_deviceType,
                               QStringLiteral("CAT"));
                return -1;
            }
            Escribeconsola(Hex(attempt) + QStringLiteral("  "), QStringLiteral("CAT"));
            m_deviceType.clear();
            Retardocom(charTime);
            if (!m_line.isOpen()) return 0;
        }
        passBaud = ValInt(Mid(kSearchBauds, pass * 8 + 1, 8));
    }
    return 0;
}

int Commlink::Serialdirecto(const QString& pstrOpcion, const QString&, const QString&) {
    const QString logText = QStringLiteral("Function Serialdirecto");
    const qint32 baud = m_set.baud;
    if (!prepare()) {
        reportPortFailure(logText);
        return 0;
    }
    const int charTime = characterTime(baud);
    if (pstrOpcion != QLatin1String("RESTART")) return 0;
    int result = -1;
    m_line.setSettings(serialline::settingsFor(baud));
    // The direct bootloader is always woken with a BREAK, whatever the break setting says.
    if (!sendStep(kIdentify, 50, 2)) {
        reportPortFailure(logText);
        return result;
    }
    if (!receiveStep(2, charTime, 4).startsWith('W')) result = 0;
    return result;
}
