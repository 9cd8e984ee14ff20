#pragma once
// Text and number helpers with the semantics the whole program assumes: positions count from 1 with 0 for
// "not found", substring functions tolerate any argument, numbers are read like a BASIC Val() ("&H" hex as a
// signed 16- or 32-bit value) and rounded half to even. Every subsystem uses these; none re-implements them.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace txt {

// Position (from 1) of needle in hay at or after start; 0 when not found or start is past the end.
// An empty needle is found at start when start <= Len(hay) (at 1 in an empty text), as BASIC does.
int InStr(const QString& hay, const QString& needle, int start = 1);
// Last position (from 1) of needle in hay that begins at or before start (-1: from the end); 0 when not found.
int InStrRev(const QString& hay, const QString& needle, int start = -1);

// Substrings: start counts from 1; start < 1 is taken as 1; a negative length means "to the end".
QString Mid(const QString& s, int start, int length = -1);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
inline int Len(const QString& s) { return static_cast<int>(s.size()); }

// Blanks only (not tabs), as BASIC trims.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
inline QString UCase(const QString& s) { return s.toUpper(); }
inline QString LCase(const QString& s) { return s.toLower(); }
QString Space(int n);
QString String(int n, QChar c);
// Replace every occurrence; an empty find text leaves s unchanged.
QString Replace(const QString& s, const QString& find, const QString& with);

// Split keeps empty items; an empty text gives an empty list (no items), as BASIC does.
QStringList Split(const QString& s, const QString& delimiter);
// Item n (from 0) of a delimited text; "" beyond the last item or for a negative n.
QString Item(const QString& s, int n, const QString& delimiter);

// Character codes in the Windows-1252 code page (the program's file and text code page).
int Asc(const QString& s);  // code of the first character, 0 for an empty text
QString Chr(int code);      // one character for a code 0..255 (taken modulo 256)

// Reads the longest number at the start of s like BASIC's Val(): blanks, tabs and line feeds are skipped
// anywhere; "&H" reads hex and "&O" octal, as a signed 16-bit value when it has at most 4 hex digits (or 6
// octal digits that fit 16 bits), else as a signed 32-bit value; otherwise a decimal with an optional sign,
// one ".", and an exponent "E" or "D". Anything else ends the number; no number reads as 0.
double Val(const QString& s);
// Numbers read from files are converted to integers only through these helpers, which saturate instead of
// overflowing. ValInt() gives the 32-bit range: sums and products of two such numbers computed in 64 bits (qint64)
// cannot overflow. RoundEven() gives the range of integers a double holds exactly (2^53): sums and multiples by
// factors below 1000 cannot overflow 64 bits. A 64-bit result goes back to an int through SaturateInt().
//
// Val() converted to an integer with half-to-even rounding and saturated to 32 bits.
qint32 ValInt(const QString& s);

// Half-to-even rounding of a double (as CInt/CLng do), saturated to -2^53 .. 2^53; NaN gives 0.
qint64 RoundEven(double v);
// A 64-bit value saturated to 32 bits.
qint32 SaturateInt(qint64 v);
// Upper-case hex of a 32-bit value, two's complement for negative values ("FFFFFFFF" for -1).
QString Hex(qint64 v);
// Hex of the low 16 bits of v when v fits in 16 bits signed, as BASIC's Hex of an Integer.
QString Hex16(qint64 v);
// Hex with at least `width` digits, zero filled (wider values keep all their digits).
QString HexPad(qint64 v, int width);
// Decimal text of a number as BASIC's CStr(): integers without a point, at most 15 significant digits,
// no trailing zeros, "." as decimal point, "E+nn" for large or small magnitudes.
QString NumText(double v);
// BASIC's Str(): NumText with a leading blank for values >= 0.
QString Str(double v);
// Right-aligned zero filling to `width` characters that keeps the last characters ("7" -> "007",
// "1234" -> "234" for width 3). Negative numbers keep their sign in front: -7 -> "-07".
QString ZeroFill(const QString& s, int width);
QString ZeroFill(qint64 v, int width);
// A simulated time of hundredths of a second as minutes, seconds and hundredths: "1:05.02" (negative gives 0).
QString ClockText(qint64 hundredths);
// True when s reads completely as a number (blanks around it allowed).
bool IsNumeric(const QString& s);

}  // namespace txt
