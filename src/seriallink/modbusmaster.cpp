#include "seriallink/modbusmaster.h"

#include <QMetaObject>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "seriallink/commlink.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "seriallink/modbusframe.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

constexpr int kReadDelayMs = 50;
constexpr int kVerifyPolls = 11;

}  // namespace

Modbusmaster::Modbusmaster(Commlink& link) : m_link(link) {
    m_timer = m_link.clock().makeTimer([this] { ModbusProccess(QString(), QString(), 0); });
}

Modbusmaster::~Modbusmaster() = default;

QString Modbusmaster::Modbuscontrol(const QString& pstrOpcion, const QString& pstrArgumento, QObject* pobjControl,
                                    const QString& pstrModo) {
    const QString& word = pstrOpcion;
    if (word == QLatin1String("ENVIA")) return Envia(pstrArgumento, pstrModo);
    if (word == QLatin1String("BARRIDO")) {
        const QStringList items = Split(pstrArgumento + QStringLiteral(";;"), QStringLiteral(";"));
        if (items.at(0) == QLatin1String("ON"))
            ModbusProccess(QStringLiteral("OPEN"), items.at(2), ValInt(items.at(1)));
        else ModbusProccess(QStringLiteral("CLOSE"), QString(), 0);
        return QString();
    }
    if (word == QLatin1String("TRAZADO")) {
        const QStringList items = Split(pstrArgumento + QStringLiteral("|"), QStringLiteral("|"));
        m_method = items.at(0);
        m_prefix = items.value(1);
        m_target = pobjControl;
        return QString();
    }
    if (word == QLatin1String("LECTURA")) return m_image;
    if (word == QLatin1String("RECIBE")) return m_link.Commcontrol(word, pstrArgumento);
    if (word == QLatin1String("ESTADO") || word == QLatin1String("COM_MODE") || word == QLatin1String("CONECTA") ||
        word == QLatin1String("READBAUD"))
        return m_link.Commcontrol(word, QString());
    if (word == QLatin1String("PURGA") || word == QLatin1String("COM_CLR")) {
        m_link.Commcontrol(word, QString());
        return QString();
    }
    if (word == QLatin1String("SETBAUD")) {
        m_link.Commcontrol(word, pstrArgumento + QStringLiteral(",1200,9600"));
        return QString();
    }
    if (word == QLatin1String("COMBO_SET")) {
        m_link.Commcontrol(word, pstrArgumento, pobjControl);
        return QString();
    }
    if (word == QLatin1String("COMBO_CLICK") || word == QLatin1String("COMBO_SEL")) {
        m_link.Commcontrol(word, pstrArgumento);
        return QString();
    }
    if (word == QLatin1String("COMBO_TAG")) {
        m_link.setComboTag(pstrArgumento);
        return QString();
    }
    return QString();
}

bool Modbusmaster::sendFrame(const QByteArray& frame) {
    SerialLine& line = m_link.line();
    if (!line.isOpen() || line.write(frame) < 0) {
        Modulegral::Reportefallas(QStringLiteral("Formcom: Func:Commcontrol - %1").arg(linktext::kErrPortNotOpen));
        return false;
    }
    return true;
}

QString Modbusmaster::Envia(const QString& record, const QString& mode) {
    const QString count = Item(record, 4, QStringLiteral("|"));
    const std::vector<QByteArray> frames = modbus::framesOf(record);
    // "VERIFY_EXC" also tells an exception reply from no answer.
    const bool withCode = mode == QLatin1String("VERIFY_EXC");
    const bool verify = mode == QLatin1String("VERIFY") || withCode;
    // What a verified request that did not go out answers: "VERIFY_EXC" tells it from one that got no answer.
    const QString notSent = withCode ? QStringLiteral("NOSEND") : QString();
    // A download holds the line: the request is not sent, and a verified one gets no answer.
    if (m_link.lineHeld()) return verify ? notSent : count;
    // A verified write owns the line: the scan waits until it is through.
    const BusyGuard pause(m_verifying, verify);
    SerialLine& line = m_link.line();
    // Whatever waits in the input belongs to no answer of this request.
    if (!frames.empty() && line.isOpen()) line.readAll();
    for (const QByteArray& frame : frames) {
        if (!sendFrame(frame)) return verify ? (&frame == &frames.front() ? notSent : QString()) : count;
        if (!verify) continue;
        const int length = modbus::answerLength(frame);
        QByteArray answer;
        bool done = false;
        for (int poll = 0; poll < kVerifyPolls && !done; ++poll) {
            m_link.Retardocom(kReadDelayMs);
            const qint64 wanted = length > 0 ? length - answer.size() : 1;
            if (line.bytesAvailable() > 0) answer += line.read(wanted);
            if (length == 0) {
                done = !answer.isEmpty();
                continue;
            }
            int code = 0;
            const modbus::Answer check = modbus::checkAnswer(frame, answer, &code);
            if (check == modbus::Answer::Ok) done = true;
            else if (check == modbus::Answer::Exception && withCode)
                return QStringLiteral("EXC:") + QString::number(code);
            else if (check != modbus::Answer::Incomplete) return QString();
        }
        if (!done) return QString();
    }
    return count;
}

void Modbusmaster::ModbusProccess(const QString& state, const QString& list, int period) {
    if (state.isEmpty()) {
        // A tick while the previous one still runs, or while a verified write waits, returns at once.
        if (m_busy || m_verifying) return;
        const BusyGuard busy(m_busy);
        tick();
        return;
    }
    m_state = state;
    if (m_state == QLatin1String("CLOSE")) {
        m_timer->stop();
        m_method.clear();
        m_prefix.clear();
    } else if (m_state == QLatin1String("OPEN")) {
        m_state = QStringLiteral("SCAN");
        m_items = Split(list, QStringLiteral(":"));
        m_index = int(m_items.size()) - 1;
        m_passAnswers = 0;
        m_period = qBound(0, period, 32767);
        m_timer->start(m_period);
    }
}

void Modbusmaster::tick() {
    if (m_items.isEmpty()) return;
    if (m_state == QLatin1String("SCAN")) {
        // A closed port, or one a download holds: the scan waits for the next tick.
        if (m_link.lineHeld() ||
            !m_link.Commcontrol(QStringLiteral("ESTADO"), QString()).startsWith(QLatin1String("COM"))) {
            m_timer->start(m_period);
            return;
        }
        m_state = QStringLiteral("READ");
        m_index = (m_index + 1) % int(m_items.size());
        const QString record = Mid(m_items.at(m_index), 7);
        const std::vector<QByteArray> frames = modbus::framesOf(record);
        m_inFlight = frames.empty() ? QByteArray() : frames.front();
        m_count = ValInt(QStringLiteral("0") + Envia(record, QString()));
        m_timer->start(kReadDelayMs);
    } else if (m_state == QLatin1String("READ")) {
        read();
        // The callback may have stopped the scan.
        if (m_state == QLatin1String("READ")) {
            m_state = QStringLiteral("SCAN");
            m_timer->start(m_period);
        }
    }
}

// The answer of the request in flight: taken only when exactly the awaited answer has come and it checks;
// anything else is left for the purge before the next request, so a late or broken answer never lands in
// the image.
bool Modbusmaster::takeAnswer() {
    SerialLine& line = m_link.line();
    const int expected = 2 * m_count + 5;
    if (m_link.lineHeld() || !line.isOpen() || line.bytesAvailable() != expected) return false;
    const QByteArray answer = line.read(expected);
    if (m_inFlight.isEmpty() || modbus::checkAnswer(m_inFlight, answer) != modbus::Answer::Ok) return false;
    const QString item = m_items.at(m_index);
    const int position = ValInt(Mid(item, 1, 2));
    const int length = ValInt(Mid(item, 4, 2));
    if (position > 0 && length > 0) {
        if (Len(m_image) < position + length - 1)
            m_image += QString(position + length - 1 - Len(m_image), QLatin1Char('0'));
        QString data = Mid(Modulegral::Textoahex(ansi::decode(answer)), 7, length);
        if (Len(data) < length) data = QString(length - Len(data), QLatin1Char('0')) + data;
        m_image.replace(position - 1, length, data);
    }
    return true;
}

// After the last item of a pass the callback gets the image when that item answered, and an empty image when
// no item of the whole pass did: the device does not answer.
void Modbusmaster::read() {
    const bool answered = takeAnswer();
    if (answered) ++m_passAnswers;
    else ++m_dropped;
    if (m_index != m_items.size() - 1) return;
    const bool silent = m_passAnswers == 0;
    m_passAnswers = 0;
    if (!m_target || m_method.isEmpty() || (!answered && !silent)) return;
    const QStringList event =
        Split(m_prefix + QStringLiteral("|") + (answered ? m_image : QString()), QStringLiteral("|"));
    QMetaObject::invokeMethod(m_target, m_method.toLatin1().constData(), Qt::DirectConnection,
                              Q_ARG(QStringList, event));
}
