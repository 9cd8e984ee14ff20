#pragma once
// The Modbus RTU master of the communications window: request records sent as frames (optionally waiting for
// a checked answer), the cyclic scan that gathers read answers into one hex image and hands it to a window
// after every pass (an empty image after a pass that no answer came to), and the port words it passes on to the
// serial-link service.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Commlink;
class LinkTimer;

class Modbusmaster {
public:
    explicit Modbusmaster(Commlink& link);
    ~Modbusmaster();
    Modbusmaster(const Modbusmaster&) = delete;
    Modbusmaster& operator=(const Modbusmaster&) = delete;

    QString Modbuscontrol(const QString& pstrOpcion, const QString& pstrArgumento, QObject* pobjControl,
                          const QString& pstrModo);
    // Sends a request record; with "VERIFY" waits up to 11 x 50 ms for each frame's answer and checks it.
    // Answers the record's count field, or "" when a verified frame got no good answer; "VERIFY_EXC" waits the
    // same way and answers "EXC:" and the code (decimal) for an exception reply, and "NOSEND" for a request that did
    // not go out (the line held by a download, or refused by the port).
    QString Envia(const QString& record, const QString& mode);
    // One scan step: a state word "OPEN" (with the scan list and period) or "CLOSE" from "BARRIDO", or ""
    // for a tick of the scan timer.
    void ModbusProccess(const QString& state, const QString& list, int period);

    const QString& image() const { return m_image; }
    const QString& state() const { return m_state; }
    // Answers of the scan that were dropped as incomplete, late or wrong.
    int droppedAnswers() const { return m_dropped; }

private:
    void tick();
    void read();
    bool takeAnswer();
    bool sendFrame(const QByteArray& frame);

    Commlink& m_link;
    std::unique_ptr<LinkTimer> m_timer;  // Timermodbus
    QString m_state;
    QStringList m_items;
    int m_index = 0;
    int m_period = 0;
    int m_count = 0;
    QByteArray m_inFlight;  // the frame whose answer the scan waits for
    QPointer<QObject> m_target;
    QString m_method;
    QString m_prefix;
    QString m_image;
    bool m_busy = false;
    bool m_verifying = false;
    int m_dropped = 0;
    int m_passAnswers = 0;  // answers taken in the current pass
};
