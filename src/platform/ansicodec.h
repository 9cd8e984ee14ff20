#pragma once
// The program's file code page: Windows-1252 with CR LF line ends. Every byte 0..255 maps to one character
// and back, so a read followed by a write is byte-exact (the five bytes 1252 leaves undefined map to the C1
// control characters of the same value).
#include <QByteArray>
#include <QChar>
#include <QString>

namespace ansi {

QChar charOf(unsigned char byte);
// Byte of a character; characters outside the code page give '?' (0x3F) and set *lossy when given.
unsigned char byteOf(QChar c, bool* lossy = nullptr);

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text, bool* lossy = nullptr);

// Every line feed not preceded by a carriage return becomes CR LF; a lone CR is left alone.
QString normalizeLineEnds(const QString& text);

struct ReadResult {
    bool ok = false;  // false when the file could not be opened or read
    QString text;     // decoded text, line ends normalised to CR LF
};
// With maxBytes >= 0 only a regular file of at most that many bytes is read; anything else fails.
ReadResult readFile(const QString& path, qint64 maxBytes = -1);

// Replaces the file with the encoded text through a temporary file in the same folder renamed over it, so a
// failure never leaves a truncated file. Returns false when nothing was written.
bool writeFileAtomic(const QString& path, const QString& text);

}  // namespace ansi
