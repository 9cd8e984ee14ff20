#pragma once
// An emulated external communication gateway, apart from any transport: it takes the bytes that reach its serial
// line, frames the configuration lines by their command word and length (they have no terminator), and answers
// through a send callback with a delay. It keeps parameter blocks 1, 2, 4, 5 and 6 and scan blocks 8 to B, and
// has fault switches.
#include <QByteArray>
#include <QStringList>

#include <functional>
#include <map>

struct GatewayFaults {
    bool silent = false;     // answers nothing at all
    int partialBlock = 0;    // the answer to the read of this block loses its last two bytes
    int wrongBlock = 0;      // the read of this block is answered with the next block's bytes
    int linkErrorBlock = 0;  // the read of this block is answered "LINK ERROR"
    int splitMs = 0;         // above 0: every answer's second half comes this much later
};

class GatewayCore {
public:
    using Send = std::function<void(const QByteArray& bytes, int delayMs)>;
    explicit GatewayCore(Send send);

    // Bytes that reached the gateway at nowMs.
    void receive(const QByteArray& bytes, qint64 nowMs);

    GatewayFaults faults;
    QByteArray code = "CLTMQT";  // the client code of the identify answer
    int replyDelayMs = 5;
    // Blocks by number (8 to 11 for the scan blocks 8 to B).
    std::map<int, QByteArray> blocks;
    // What happened: the command words of the lines served, in order, and the erases.
    QStringList lines;
    int erases = 0;

    // The stored blocks of a fresh gateway, and of an erased one.
    void reset();
    void erase();

private:
    bool take();
    void answer(const QByteArray& bytes);
    QByteArray readAnswer(int block) const;

    Send m_send;
    QByteArray m_buffer;
    qint64 m_lastRx = 0;
};
