#pragma once
// The stored forms of the application's global data and the number forms its editors show: constant records
// of the KTE block, value and redirection table records of the ROM and RDR blocks with their running offsets,
// the TBL list records the build reads (found by their marker field), the translated redirection list, and the
// initial values of set-point arrays kept as bytes, two per word.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace globaldata {

// ---- Numbers shown in the grids -------------------------------------------------------------------------------

// The number a decimal cell begins with (0 when none) in hexadecimal: upper-case digits without leading zeros,
// a negative number as the eight digits of its 32-bit two's complement. Nothing for a number beyond the signed
// 32-bit range.
std::optional<QString> decimalToHex(const QString& cell);
// The hexadecimal digits a cell begins with, in decimal: up to four digits are a signed 16-bit number (8000 to
// FFFF give -32768 to -1), five to eight a signed 32-bit number; no digits give "0". Nothing for more than eight.
std::optional<QString> hexToDecimal(const QString& cell);

// ---- Constants ----------------------------------------------------------------------------------------------------

// "<" key ">" name "|" value "|Fix|||||||||".
QString constantRecord(const QString& key, const QString& name, const QString& value);
// Replaces the body of the KTE block with the record lines (nothing when there are none).
void writeConstants(const QStringList& lines);

// ---- Value and redirection tables ----------------------------------------------------------------------------------

constexpr int kMaxTableEntries = 128;

struct StoredTable {
    QString key;          // ":ROM001"
    QString name;         // without its count in brackets
    QStringList entries;  // decimal numbers (ROM) or operand codes (RDR)
};

// "<" key ">" name "[" n "]|" n "|p=" offset "||" entries "|||||||"; a table without entries is written with the
// single entry "0", and at most kMaxTableEntries entries are written.
QString tableRecord(const StoredTable& table, int offset);
// The entries as they are written (never empty, at most kMaxTableEntries).
QStringList storedEntries(const QStringList& entries);

// Writes the tables of kind "ROM" or "RDR" in their order: the block body, the list record (listKey) with the
// total and all entries, and for redirections the translated list record (rdiKey).
void writeTables(const QString& kind, const std::vector<StoredTable>& tables, const QString& listKey,
                 const QString& rdiKey);

// The key of the TBL record that has a field made of exactly the marker ("FIND=>ROM"); "" when none.
QString markedRecord(const QString& marker);

// ---- Set-point arrays ------------------------------------------------------------------------------------------

// Word k of an array at word position p: 256 x byte 2(p + k) + byte 2(p + k) + 1 (missing bytes count 0).
QList<qint64> arrayWords(const QStringList& bytes, int position, int length);

constexpr qint64 kMinWord = -32768;
constexpr qint64 kMaxWord = 65535;

// Writes words from position p into a byte list, high byte first, both bytes masked to 8 bits; a word whose
// two bytes do not both lie in the list is skipped. Nothing is written when a word lies outside kMinWord to
// kMaxWord: the answer is then the index of the first such word.
std::optional<int> writeArrayWords(QStringList& bytes, int position, const QList<qint64>& words);

}  // namespace globaldata
