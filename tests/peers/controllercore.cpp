/*
 * Plays a controller's side of the serial line. receive() applies the line's limits and the
 * time-outs, then adds the bytes to one buffer, which process() consumes according to the state:
 * block data, boot queries, block headers, the programmer probe or Modbus frames. Answers leave
 * through reply(), which adds the delays and holds back what the faults silence. There is no
 * timer: time moves only with the nowMs given to receive(), so a state that has timed out changes
 * when the next bytes come.
 */
#include "peers/controllercore.h"

#include <algorithm>
#include <cmath>

namespace {

const QByteArray kIdentify = QByteArrayLiteral("Tzo?");
const QByteArray kWake = QByteArrayLiteral("Kvr?");
constexpr char kRestartLead = char(0xF5);
constexpr char kNak = 0x15;
constexpr int kGapResetMs = 50;       // a partial frame older than this is dropped
constexpr int kBootTimeoutMs = 1000;  // the bootloader gives up and runs the application
constexpr int kBlockTimeoutMs = 250;  // a block whose data stop coming is abandoned
constexpr int kPageSize = 512;

unsigned byteAt(const QByteArray& b, int i) { return static_cast<unsigned char>(b.at(i)); }
unsigned wordAt(const QByteArray& b, int i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }

void putWord(QByteArray& b, unsigned v) {
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

}  // namespace

ControllerCore::ControllerCore(Send send) : m_send(std::move(send)) {}

// Works bit by bit with the reflected polynomial 0xA001 and returns the bytes in wire order: 01 03
// 00 00 00 01 gives 84 0A.
QByteArray ControllerCore::crc(const QByteArray& bytes) {
    unsigned c = 0xFFFF;
    for (char ch : bytes) {
        c ^= static_cast<unsigned char>(ch);
        for (int i = 0; i < 8; ++i) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
    }
    QByteArray r;
    r.append(char(c & 0xFF));
    r.append(char(c >> 8));
    return r;
}

void ControllerCore::reply(const QByteArray& bytes, int extraDelay) {
    if (faults.silent || bytes.isEmpty()) return;
    if (faults.cutAfterBytes >= 0 && received.size() >= faults.cutAfterBytes) return;
    int wire = 0;
    // Ten bits a byte: at 9600 baud a request of 8 bytes ends 8.33 ms after it came and its answer
    // of 7 bytes 7.29 ms later, so 15.63 is rounded up to 16 ms of extra delay.
    if (wireBaud > 0) {
        const double due = m_wireDue + bytes.size() * 10000.0 / wireBaud;
        wire = int(std::ceil(std::max(0.0, due - double(m_now))));
    }
    m_send(bytes, replyDelayMs + extraDelay + wire);
}

void ControllerCore::receive(const QByteArray& bytesIn, qint64 nowMs, qint32 baud) {
    QByteArray bytes = bytesIn;
    if (faults.cutAfterBytes >= 0) {
        // With a cut after 10 bytes and 8 received, a chunk of 5 gets 2 bytes through; later
        // chunks leave before they touch the clock.
        bytes = bytes.left(qMax(0, faults.cutAfterBytes - int(received.size())));
        if (bytes.isEmpty()) return;
    }
    received += bytes;
    m_now = nowMs;
    // Bytes that come while earlier ones are still on the wire queue behind them; after a quiet
    // spell the count starts from now.
    if (wireBaud > 0) m_wireDue = std::max(m_wireDue, double(nowMs)) + bytes.size() * 10000.0 / wireBaud;
    // The echo bypasses reply(), so it comes back even from a silent controller.
    if (faults.echo) m_send(bytes, 1);
    if (answerBaud > 0 && baud > 0 && baud != answerBaud) {
        // At another baud the controller hears garbage.
        m_buffer.clear();
        m_lastRx = nowMs;
        return;
    }
    // This check must precede the other two: after 1200 ms without data a block falls to Boot here
    // and on to Run below, in one call. A pause of 100 ms inside a block breaks nothing.
    if (m_state == State::BootData && nowMs - m_lastRx > kBlockTimeoutMs) m_state = State::Boot;
    if (m_state != State::BootData && nowMs - m_lastRx > kGapResetMs) {
        m_buffer.clear();
        // A restart lead counts only with the identify query right behind it, not before one sent much later.
        m_restartPending = false;
    }
    if (m_state == State::Boot && nowMs - m_lastRx > kBootTimeoutMs) m_state = State::Run;
    m_lastRx = nowMs;
    m_buffer += bytes;
    process(nowMs);
}

// The wake-up, the restart lead and the identify query, understood in any state but inside a block's data.
bool ControllerCore::bootPrefix() {
    if (m_buffer.startsWith(kWake)) {
        m_buffer.remove(0, kWake.size());
        return true;
    }
    if (m_buffer.startsWith(kRestartLead)) {
        m_buffer.remove(0, 1);
        m_restartPending = true;
        return true;
    }
    if (m_buffer.startsWith(kIdentify)) {
        m_buffer.remove(0, kIdentify.size());
        // An unanswered query is consumed but not counted, and the state stays as it was.
        if (faults.unansweredIdentifies > 0) {
            --faults.unansweredIdentifies;
            return true;
        }
        ++identifies;
        QByteArray a;
        a.append(faults.wrongFirstByte ? 'X' : 'W');
        a.append(char(deviceType));
        reply(a);
        if (m_restartPending) {
            ++restarts;
            m_restartPending = false;
            m_state = State::Run;
        } else {
            m_state = State::Boot;
        }
        return true;
    }
    return false;
}

// Each round has to consume bytes, change the state or return, or the loop would not end. The
// silent switch is read every round because a finished block may set it midway.
void ControllerCore::process(qint64) {
    for (;;) {
        if (faults.silent) {
            m_buffer.clear();
            return;
        }
        if (m_state == State::BootData) {
            const int take = qMin(m_blockLeft, int(m_buffer.size()));
            for (int i = 0; i < take; ++i) {
                const unsigned b = byteAt(m_buffer, i);
                flash[(m_blockAddress + m_blockWritten) & 0xFFFF] = char(b);
                m_blockSum += b;
                ++m_blockWritten;
            }
            m_buffer.remove(0, take);
            m_blockLeft -= take;
            if (m_blockLeft > 0) return;
            // Whole pages are compared: 1030 / 512 is 2, the page of a block at 1024. Its data are
            // already in flash, and the next round clears what is left in the buffer.
            if (faults.silentAtSum >= 0 && (m_blockAddress / kPageSize) == (faults.silentAtSum / kPageSize)) {
                faults.silent = true;
                m_state = State::Boot;
                continue;
            }
            blocks << m_blockAddress;
            ++m_blocksAccepted;
            // Only the low byte is sent: 512 bytes of 0xFF add up to 0x1FE00 and answer 0x00. The
            // reply goes out before silentAfterBlocks takes effect, so the last block still gets
            // its sum.
            reply(QByteArray(1, char((m_blockSum + (faults.wrongSum ? 1 : 0)) & 0xFF)));
            if (faults.silentAfterBlocks >= 0 && m_blocksAccepted >= faults.silentAfterBlocks) faults.silent = true;
            m_state = State::Boot;
            continue;
        }
        if (m_buffer.isEmpty()) return;
        if (bootPrefix()) continue;
        // A partial wake-up or identify query waits for the rest.
        for (const QByteArray& prefix : {kIdentify, kWake})
            if (prefix.startsWith(m_buffer)) return;
        if (m_state == State::Boot) {
            if (m_buffer.size() < 5) return;
            // A header is address, count and 0x34. Dropping one byte at a time finds it again
            // after a stray one: 00 04 00 02 00 34 fits once the first 00 is gone.
            if (m_buffer.at(4) != 0x34) {
                m_buffer.remove(0, 1);
                continue;
            }
            header();
            continue;
        }
        // Without a programmer answer this byte is left to modbus(), where it can begin a frame
        // for slave 17.
        if (!programmerAnswer.isEmpty() && m_buffer.startsWith(char(0x11))) {
            m_buffer.remove(0, 1);
            reply(programmerAnswer);
            continue;
        }
        // modbus() leaves the buffer alone while a frame is incomplete, so an unchanged size means
        // waiting for more bytes.
        const int before = int(m_buffer.size());
        modbus();
        if (m_buffer.size() == before) return;
    }
}

void ControllerCore::header() {
    const quint16 address = quint16(wordAt(m_buffer, 0));
    const int count = int(wordAt(m_buffer, 2));
    m_buffer.remove(0, 5);
    const bool nak = faults.nakPage >= 0 && (address / kPageSize) == (faults.nakPage / kPageSize);
    // A refused header leaves flash untouched and the state at Boot, so another header can follow
    // at once.
    if (count < 1 || count > kPageSize || nak) {
        reply(QByteArray(1, kNak));
        return;
    }
    reply(QByteArray(1, faults.wrongFirstByte ? 'X' : 'W'));
    // The page is erased when its block is announced; the data then fill it as they come.
    const int page = address & ~(kPageSize - 1);
    flash.replace(page, kPageSize, QByteArray(kPageSize, char(0xFF)));
    m_blockAddress = address;
    m_blockLeft = count;
    m_blockWritten = 0;
    m_blockSum = 0;
    m_state = State::BootData;
}

void ControllerCore::modbus() {
    if (m_buffer.size() < 2) return;
    const unsigned fn = byteAt(m_buffer, 1);
    // Zero means the length is not known yet. A multiple write has 7 bytes before its data and 2
    // of CRC after, so two registers make 9 + 4 = 13.
    int length = 0;
    if (fn == 0x03 || fn == 0x04 || fn == 0x06) length = 8;
    else if (fn == 0x10) length = m_buffer.size() >= 7 ? 9 + int(byteAt(m_buffer, 6)) : 0;
    else {
        m_buffer.clear();  // no frame this slave knows: wait for the line to go quiet
        return;
    }
    if (length == 0 || m_buffer.size() < length) return;
    const QByteArray frame = m_buffer.left(length);
    m_buffer.remove(0, length);
    // A bad CRC or another slave's address gets silence, not an exception; the frame has already
    // left the buffer.
    if (crc(frame.left(length - 2)) != frame.right(2)) return;
    if (byteAt(frame, 0) != slaveId) return;
    ++modbusRequests;
    answer(frame);
}

void ControllerCore::answer(QByteArray frame) {
    const unsigned fn = byteAt(frame, 1);
    const unsigned address = wordAt(frame, 2);
    QByteArray a;
    a.append(char(slaveId));
    int exception = faults.exceptionCode;
    // A preset exception skips the registers altogether, so a write refused this way changes
    // nothing.
    if (!exception) {
        if (fn == 0x03 || fn == 0x04) {
            const unsigned count = wordAt(frame, 4);
            const std::vector<quint16>& regs = fn == 0x03 ? holding : input;
            // With 0x1000 holding registers, address 0x0FFF passes with a count of 1 and gives
            // exception 2 with a count of 2.
            if (count < 1 || count > 125 || address + count > regs.size()) {
                exception = 2;
            } else {
                a.append(char(fn));
                a.append(char(count * 2));
                for (unsigned i = 0; i < count; ++i) putWord(a, regs[address + i]);
            }
        } else if (fn == 0x06) {
            if (address >= holding.size()) {
                exception = 2;
            } else {
                holding[address] = quint16(wordAt(frame, 4));
                a = frame.left(6);
            }
        } else if (fn == 0x10) {
            const unsigned count = wordAt(frame, 4);
            if (count < 1 || count > 123 || byteAt(frame, 6) != count * 2 || address + count > holding.size()) {
                exception = 2;
            } else {
                for (unsigned i = 0; i < count; ++i) holding[address + i] = quint16(wordAt(frame, 7 + 2 * int(i)));
                a = frame.left(6);
            }
        }
    }
    if (exception) {
        a = QByteArray();
        a.append(char(slaveId));
        a.append(char(fn | 0x80));
        a.append(char(exception));
    }
    QByteArray c = crc(a);
    if (faults.badCrc) c[0] = char(c.at(0) ^ 0x5A);
    a += c;
    // The CRC is already appended, so the byte lost is its high one.
    if (faults.shortAnswers) a.chop(1);
    if (faults.splitAnswers) {
        const int half = int(a.size()) / 2;
        reply(a.left(half), faults.lateMs);
        reply(a.mid(half), faults.lateMs + 30);
    } else {
        reply(a, faults.lateMs);
    }
}
