// The micro-bootloader link (identify, controller search, restart) and the direct-bootloader restart, with the
// send and receive steps every bootloader exchange uses.
#include <algorithm>
#include <utility>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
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
    // The device waited for these bytes since the last write: what the program itself took of that time counts for
    // the page under way.
    endGap();
    if (!bytes.isEmpty() && m_line.write(bytes) < 0) return false;
    // The device may wait for the next bytes from the moment these go.
    startGap();
    drainOutput();
    // Nor does the line's echo of the bytes; but an answer that came in while the output drained (a pass of the wait
    // in which another window worked a while) is the next step's.
    m_early = m_line.readAll();
    if (m_early.startsWith(bytes)) m_early.remove(0, bytes.size());
    else if (bytes.startsWith(m_early)) m_early.clear();
    return m_line.isOpen();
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
