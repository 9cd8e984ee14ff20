#include "platform/ansicodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    if (lossy) *lossy = true;
    return '?';
}

QString decode(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = charOf(static_cast<unsigned char>(bytes[i]));
    return s;
}

QByteArray encode(const QString& text, bool* lossy) {
    QByteArray b(text.size(), Qt::Uninitialized);
    char* out = b.data();
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = static_cast<char>(byteOf(text[i], lossy));
    return b;
}

QString normalizeLineEnds(const QString& text) {
    if (!text.contains(QLatin1Char('\n'))) return text;
    QString r;
    r.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r'))) r.append(QLatin1Char('\r'));
        r.append(c);
    }
    return r;
}

ReadResult readFile(const QString& path, qint64 maxBytes) {
    ReadResult r;
    if (maxBytes >= 0 && !QFileInfo(path).isFile()) return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return r;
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
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace ansi
