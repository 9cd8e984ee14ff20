/*
 * Converts between Windows-1252 bytes and UTF-16 text, and reads or replaces whole files in that
 * form. Both directions share one table for bytes 0x80..0x9F; other bytes keep their value as the
 * character code. A read decodes first and then brings the line ends to CR LF, while a write
 * encodes the text exactly as given and commits it through a temporary file.
 */
#include "platform/ansicodec.h"

#include "platform/crlflines.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace ansi {
namespace {

// Bytes 0x80..0x9F of Windows-1252; the undefined ones map to the control character of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar charOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

unsigned char byteOf(QChar c, bool* lossy) {
    const char16_t u = c.unicode();
    // Codes 0x80..0x9F go on to the table: 0x81 stands there as itself and gives byte 0x81, while
    // 0x80 is absent and gives '?'.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    if (lossy) *lossy = true;
    return '?';
}

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QString(0, Qt::Uninitialized);
    // Latin-1 is the code page but for 0x80..0x9F, which are mended where they stand.
    QString s = QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QChar* out = nullptr;
    const auto mend = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            // The subtraction wraps in eight bits, so one comparison tests both ends: 0x93 gives
            // 0x13 and is mended, 0x41 gives 0xC1 and is skipped.
            if (static_cast<unsigned char>(in[i] - 0x80) >= 0x20) continue;
            if (!out) out = s.data();
            out[i] = QChar(kHigh[in[i] - 0x80]);
        }
    };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        // A zero byte of x stands for a byte 0x80..0x9F (high bits 100); most groups of eight have none.
        quint64 w;
        std::memcpy(&w, in + i, 8);
        // Only the top three bits of each byte count: 0x93 becomes 0x80 and then 0, 0xA3 becomes
        // 0xA0 and then 0x20.
        const quint64 x = (w & 0xE0E0E0E0E0E0E0E0ull) ^ 0x8080808080808080ull;
        // A borrow can flag a byte above a real zero byte, which does no harm because mend() tests
        // each byte again.
        if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0) mend(i, i + 8);
    }
    mend(i, n);
    return s;
}

QByteArray encode(const QString& text, bool* lossy) {
    QByteArray b(text.size(), Qt::Uninitialized);
    char* out = b.data();
    const char16_t* in = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        // Four characters at a time while all four are ASCII.
        quint64 w;
        std::memcpy(&w, in + i, 8);
        // The mask covers bits 7 to 15 of each character, so 0x0041 passes and 0x00E9 sends its
        // group to byteOf().
        if ((w & 0xFF80FF80FF80FF80ull) == 0) {
            for (int k = 0; k < 4; ++k) out[i + k] = static_cast<char>(in[i + k]);
            continue;
        }
        // *lossy is set but never cleared here, so the caller must start it at false.
        for (int k = 0; k < 4; ++k) out[i + k] = static_cast<char>(byteOf(QChar(in[i + k]), lossy));
    }
    for (; i < n; ++i) out[i] = static_cast<char>(byteOf(QChar(in[i]), lossy));
    return b;
}

QString normalizeLineEnds(const QString& text) {
    // Most files have CR LF throughout: they are handed back as they are.
    const QChar* c = text.constData();
    qsizetype lone = firstLoneLineFeed(text);
    if (lone < 0) return text;
    QString r;
    r.reserve(text.size() + text.size() / 32);
    qsizetype done = 0;
    for (; lone >= 0; lone = text.indexOf(QLatin1Char('\n'), lone + 1)) {
        if (lone > 0 && c[lone - 1] == QLatin1Char('\r')) continue;
        r.append(c + done, lone - done);
        r.append(QLatin1Char('\r'));
        // The line feed itself is not copied yet; it opens the next piece, right behind the CR
        // just added.
        done = lone;
    }
    r.append(c + done, text.size() - done);
    return r;
}

ReadResult readFile(const QString& path, qint64 maxBytes) {
    ReadResult r;
    if (maxBytes >= 0 && !QFileInfo(path).isFile()) return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return r;
    // The one byte beyond the limit tells a file of exactly maxBytes from a longer one.
    const QByteArray bytes = maxBytes >= 0 ? f.read(maxBytes + 1) : f.readAll();
    if (maxBytes >= 0 && bytes.size() > maxBytes) return r;
    if (f.error() != QFileDevice::NoError) return r;
    r.ok = true;
    r.text = normalizeLineEnds(decode(bytes));
    return r;
}

bool writeFileAtomic(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = encode(text);
    if (f.write(bytes) != bytes.size()) {
        // After a short write the target must keep its old content, so the temporary file is given
        // up.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace ansi
