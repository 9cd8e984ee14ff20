#pragma once
// An emulated controller, apart from any transport: it takes the bytes that reach its serial line and answers
// through a send callback with a delay. It has a micro-bootloader (wake-up, identify "Tzo?" answered with "W"
// and a device type, restart after the byte 0xF5, the block download into a 64 KB flash image with the sum of
// every block), a Modbus RTU slave over holding and input registers, an optional external-programmer answer,
// and fault switches. It computes its own CRC and parses its own frames, independent of the program's code.
#include <QByteArray>
#include <QList>

#include <functional>
#include <vector>

struct ControllerFaults {
    bool silent = false;           // answers nothing at all
    bool wrongFirstByte = false;   // identify and block headers answered with "X" instead of "W"
    bool wrongSum = false;         // the sum of a block is answered off by one
    int nakPage = -1;              // the header of the block in this page is answered with NAK (0x15)
    int silentAfterBlocks = -1;    // after this many blocks the controller stops answering
    int silentAtSum = -1;          // the data of the block in this page are taken, and neither their sum nor anything
                                   // after is answered (the line still echoes)
    int cutAfterBytes = -1;        // the cable is cut after this many bytes have reached the controller
    int unansweredIdentifies = 0;  // this many identify queries go unanswered first (a controller still starting)
    bool echo = false;             // the line returns every byte sent
    bool shortAnswers = false;     // Modbus answers lose their last byte
    bool splitAnswers = false;     // Modbus answers come in two parts 30 ms apart
    int lateMs = 0;                // Modbus answers come this much later
    bool badCrc = false;           // Modbus answers carry a wrong CRC
    int exceptionCode = 0;         // Modbus requests are answered with this exception code
};

class ControllerCore {
public:
    // Sends bytes to the program after delayMs.
    using Send = std::function<void(const QByteArray& bytes, int delayMs)>;
    explicit ControllerCore(Send send);

    // Bytes that reached the controller at nowMs; baud is the line's baud (0: not known, always understood).
    void receive(const QByteArray& bytes, qint64 nowMs, qint32 baud = 0);

    ControllerFaults faults;
    quint8 deviceType = 0x1A;
    quint8 slaveId = 1;
    qint32 answerBaud = 0;  // the only baud the controller understands; 0: any
    int replyDelayMs = 3;
    // Above 0: the controller answers as if every byte took its wire time at this baud, both ways (a
    // pseudo-terminal moves bytes at once).
    qint32 wireBaud = 0;
    QByteArray programmerAnswer;  // answer to the probe byte 0x11; empty: no programmer

    QByteArray flash = QByteArray(0x10000, char(0xFF));
    std::vector<quint16> holding = std::vector<quint16>(0x1000, 0);
    std::vector<quint16> input = std::vector<quint16>(0x100, 0);

    // What happened: block addresses in the order written, identify queries answered, restarts, Modbus
    // requests served, and every byte received.
    QList<quint16> blocks;
    int identifies = 0;
    int restarts = 0;
    int modbusRequests = 0;
    QByteArray received;
    bool inBootloader() const { return m_state != State::Run; }

    // CRC-16/MODBUS, low byte first, computed here for the peer's own use.
    static QByteArray crc(const QByteArray& bytes);

private:
    enum class State { Run, Boot, BootData };
    void process(qint64 now);
    bool bootPrefix();
    void header();
    void modbus();
    void answer(QByteArray frame);
    void reply(const QByteArray& bytes, int extraDelay = 0);

    Send m_send;
    State m_state = State::Run;
    QByteArray m_buffer;
    qint64 m_lastRx = -1000000;
    qint64 m_now = 0;
    double m_wireDue = 0;  // when the bytes received so far would have arrived on a real line
    bool m_restartPending = false;
    quint16 m_blockAddress = 0;
    int m_blockLeft = 0;
    int m_blockWritten = 0;
    unsigned m_blockSum = 0;
    int m_blocksAccepted = 0;
};
