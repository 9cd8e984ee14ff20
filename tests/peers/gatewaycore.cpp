/*
 * Plays a gateway's side of the serial line. receive() gathers bytes in a buffer and calls take()
 * until no complete line is left; take() recognises a command by its first letters, works on the
 * stored blocks, logs the command word and replies through answer(). Bytes that fit no command are
 * dropped one at a time, so the next valid line is still found.
 */
#include "peers/gatewaycore.h"

namespace {

constexpr int kScanBlockSize = 32;
// A line left unfinished for this long is dropped.
constexpr int kStaleMs = 1000;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parameterBlock(int b) { return b == 1 || b == 2 || b == 4 || b == 5 || b == 6; }

}  // namespace

GatewayCore::GatewayCore(Send send) : m_send(std::move(send)) { reset(); }

void GatewayCore::reset() {
    blocks.clear();
    blocks[1] = "\"red\",\"clave\"";
    blocks[2] = "\"192.168.1.10\",502";
    blocks[4] = "\"token\"";
    blocks[5] = QByteArray::fromHex("000100001234");
    blocks[6] = QByteArray::fromHex("003C");
    for (int b = 8; b <= 11; ++b) blocks[b] = QByteArray(kScanBlockSize, char(0xFF));
}

void GatewayCore::erase() {
    // The block numbers stay and only their bytes turn to 0xFF; blocks 5 and 6 keep the 6 and 2
    // bytes that reset() gives them.
    for (auto& [number, bytes] : blocks)
        bytes = QByteArray(number == 5 ? 6 : number == 6 ? 2 : number >= 8 ? 32 : 16, char(0xFF));
    ++erases;
}

void GatewayCore::receive(const QByteArray& bytes, qint64 nowMs) {
    if (!m_buffer.isEmpty() && nowMs - m_lastRx > kStaleMs) m_buffer.clear();
    m_lastRx = nowMs;
    m_buffer += bytes;
    while (take()) {
    }
}

void GatewayCore::answer(const QByteArray& bytes) {
    // Silence holds back only the answer: the command has already been carried out and logged.
    if (faults.silent || bytes.isEmpty()) return;
    if (faults.splitMs > 0 && bytes.size() > 1) {
        const int half = int(bytes.size()) / 2;
        m_send(bytes.left(half), replyDelayMs);
        m_send(bytes.mid(half), replyDelayMs + faults.splitMs);
        return;
    }
    m_send(bytes, replyDelayMs);
}

QByteArray GatewayCore::readAnswer(int block) const {
    const QByteArray bytes = blocks.count(block) ? blocks.at(block) : QByteArray();
    // Parameter blocks go out behind a length byte, scan blocks bare: after reset() block 6 reads
    // as 02 00 3C.
    return block >= 8 ? bytes : QByteArray(1, char(bytes.size())) + bytes;
}

// Takes one line from the front of the buffer; false when none is complete yet.
bool GatewayCore::take() {
    // This is a reference, so whatever is needed from the line must be read before the buffer is
    // shortened.
    const QByteArray& b = m_buffer;
    if (b.isEmpty()) return false;
    static const QByteArray identify = "VARNOK?";
    if (identify.startsWith(b.left(identify.size()))) {
        if (b.size() < identify.size()) return false;
        m_buffer.remove(0, identify.size());
        lines << QStringLiteral("VARNOK?");
        answer("CONFIG_" + code);
        return true;
    }
    if (b.startsWith("RD") || QByteArray("RD").startsWith(b)) {
        if (b.size() < 3) return false;
        const int block = hexDigit(b.at(2));
        if (parameterBlock(block)) {
            m_buffer.remove(0, 3);
        } else if (block >= 8 && block <= 11) {
            // A scan read is two bytes longer than a parameter read; those two are awaited and
            // consumed but not looked at.
            if (b.size() < 5) return false;
            m_buffer.remove(0, 5);
        } else {
            m_buffer.remove(0, 1);
            return true;
        }
        lines << QStringLiteral("RD%1").arg(block, 0, 16).toUpper();
        if (faults.linkErrorBlock == block) {
            answer("LINK ERROR");
            return true;
        }
        int source = block;
        // The next block stays within its own group and skips unused numbers: 2 gives 4, 6 gives 1
        // and 11 gives 8.
        if (faults.wrongBlock == block) source = block == 2 ? 4 : block == 6 ? 1 : block == 11 ? 8 : block + 1;
        QByteArray bytes = readAnswer(source);
        if (faults.partialBlock == block) bytes.chop(2);
        answer(bytes);
        return true;
    }
    if (b.startsWith("CL0=") || QByteArray("CL0=").startsWith(b)) {
        if (b.size() < 6) return false;
        m_buffer.remove(0, 6);
        lines << QStringLiteral("CL0=");
        erase();
        answer("OK");
        return true;
    }
    if (b.startsWith("WR") || QByteArray("WR").startsWith(b)) {
        if (b.size() < 5) return false;
        const int block = hexDigit(b.at(2));
        if (b.at(3) != '=' || !(parameterBlock(block) || (block >= 8 && block <= 11))) {
            m_buffer.remove(0, 1);
            return true;
        }
        // The length byte is read as unsigned, so it can reach 255. WR6= followed by 02 00 3C is
        // complete at 5 + 2 = 7 bytes, and the block is stored without its length byte.
        const int length = quint8(b.at(4));
        if (b.size() < 5 + length) return false;
        blocks[block] = b.mid(5, length);
        m_buffer.remove(0, 5 + length);
        lines << QStringLiteral("WR%1=").arg(block, 0, 16).toUpper();
        answer("OK");
        return true;
    }
    m_buffer.remove(0, 1);
    return true;
}
