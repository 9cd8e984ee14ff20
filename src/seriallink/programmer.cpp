// The external programmer's frames: the transaction, its receive step and the programmer search.
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "seriallink/commlink.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"

using namespace txt;
using namespace linktext;

namespace {

// The most bytes one Transaccion() call sends; whatever the frame text holds beyond them is not
// sent.
constexpr int kMaxFrameBytes = 16;

// Takes upper-case digits only, so a lower-case "a" ends the frame just as "_" does.
bool isHexDigit(const QString& c) {
    return c.size() == 1 && ((c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9')) ||
                             (c.at(0) >= QLatin1Char('A') && c.at(0) <= QLatin1Char('F')));
}

// Received bytes in the frame form: two hex digits and "," each, then "_".
QString frameText(const QByteArray& bytes) {
    QString text;
    for (char b : bytes) text += HexPad(static_cast<unsigned char>(b), 2) + QLatin1Char(',');
    return text + QLatin1Char('_');
}

}  // namespace

// Answers 0 with the line closed or when the received frame differs from the expected one,
// otherwise -1. With nothing awaited it answers -1 right after writing.
int Commlink::Transaccion(QString frame, QString& expected, QString& answer, int timeoutMs) {
    if (!m_line.isOpen()) return 0;
    // A text ending in "_" is counted at three characters a byte: "_" gives 0 and "52,31,_" gives
    // (7 - 1) / 3 = 2.
    const int awaited = expected.endsWith(QLatin1Char('_')) ? (Len(expected) - 1) / 3 : Valorhex(expected, 1, 2);
    if (!m_deviceType.isEmpty() && Left(frame, 1) == QLatin1String("5")) {
        frame = QStringLiteral("3") + Mid(frame, 2);
        Retardocom(10);
    }
    // The second digit becomes the frame's byte count: "50,31,32,_" has (10 - 1) / 3 = 3 bytes and
    // goes out as "53,31,32,_". Frames starting with "0" keep theirs.
    if (!frame.isEmpty() && Left(frame, 1) != QLatin1String("0") && Len(frame) >= 2)
        frame = Left(frame, 1) + Right(Hex((Len(frame) - 1) / 3), 1) + Mid(frame, 3);

    QByteArray bytes;
    for (int i = 0; i < kMaxFrameBytes; ++i) {
        const int pos = 3 * i + 1;
        if (!isHexDigit(Mid(frame, pos, 1))) break;
        bytes.append(char(Valorhex(frame, pos, 2)));
    }
    // In echo mode the sent bytes come back ahead of the answer, so the receive step must count
    // and skip them.
    m_echoCount = m_echoMode == QLatin1String("Ok") ? int(bytes.size()) : 0;

    QString received;
    // Emptied before writing, so that bytes left from earlier are not counted as this frame's
    // answer.
    if (m_line.bytesAvailable() > 0) {
        const QByteArray waiting = m_line.readAll();
        if (awaited == 0) received = ansi::decode(waiting);
    }
    if (!bytes.isEmpty()) m_line.write(bytes);
    Escribeconsola(QStringLiteral("."), QStringLiteral("REP"));

    int result = -1;
    if (awaited > 0) {
        receiveFromProgrammer(received, awaited, timeoutMs > 0 ? timeoutMs : 200);
        if (Left(expected, 1) == QLatin1String("_")) expected = received;
        result = expected == received ? -1 : 0;
    }
    answer = received;
    return result;
}

// Serves events until the echo and count bytes are in. With one echoed byte and a count of 2,
// "11,52,31,_" is cut from position 4 to "52,31,_". A timeout or a closed line leaves the answer
// empty.
void Commlink::receiveFromProgrammer(QString& answer, int count, int timeoutMs) {
    answer.clear();
    m_clock.startDelayTimer(timeoutMs);
    const int wanted = count + m_echoCount;
    for (;;) {
        m_clock.waitForEvents();
        if (!m_line.isOpen()) break;
        if (m_line.bytesAvailable() >= wanted) {
            answer = Mid(frameText(m_line.readAll().left(wanted)), 3 * m_echoCount + 1);
            break;
        }
        // Tested after the byte count, so an answer that is complete when the time runs out still
        // counts.
        if (!m_clock.delayTimerActive()) {
            answer.clear();
            break;
        }
    }
    m_clock.stopDelayTimer();
}

QString Commlink::findProgrammer(const QString& word) {
    QString result;
    if (word == QLatin1String("BUSCAR")) {
        QString expected = QStringLiteral("_");
        QString answer;
        Retardocom(50);
        Transaccion(QStringLiteral("11,_"), expected, answer, 0);
        // The "_" above makes Transaccion() return without waiting, so the answer is collected
        // here with its own count and limit.
        receiveFromProgrammer(answer, 2, 500);
        m_deviceType.clear();
        if (Left(answer, 2) == QLatin1String("11")) {
            Retardocom(50);
            expected = QStringLiteral("_");
            Transaccion(QStringLiteral("11,_"), expected, answer, 0);
            receiveFromProgrammer(answer, 3, 500);
            // Drops the echoed "11,", leaving the same seven-character form that a programmer
            // without echo gives.
            answer = Mid(answer, 4);
            m_echoMode = QStringLiteral("Ok");
        }
        if (Len(answer) == 7 && Left(answer, 2) == QLatin1String("52")) {
            // The second byte is kept as the type: "52,31,_" gives "31".
            m_deviceType = Mid(answer, 4, 2);
            result = QStringLiteral("Ok");
        }
    } else if (word == QLatin1String("BUSCA_DIRECTO")) {
        if (Serialnucleo(QStringLiteral("DETECTA"), QString(), QString())) result = QStringLiteral("Ok");
    }
    if (!m_programmerFound.isEmpty()) {
        m_set.firmwareType = kFirmwareExterno;
        m_programmerFound.clear();
    }
    return result;
}
