#pragma once
// Reading a Motorola S-record firmware image (the linker's output, as the build composes it) for the emulated
// memory. Every record is checked before anything is loaded, so a bad image never half-loads.
#include <QString>

#include <cstdint>
#include <vector>

class Hc08Memory;

// One S1 record's data: `bytes` go to the memory from `address` upwards (wrapping past 0xFFFF).
struct Hc08ImageBlock {
    uint16_t address = 0;
    std::vector<uint8_t> bytes;
};

enum class Hc08ImageError {
    None,
    UnknownType,  // a line that is not blank does not begin with "S" and a record type
    NotHex,       // a character of the count, address, data or checksum is not a hex digit
    BadLength,    // the line does not hold exactly the bytes its count announces, or the count is too small
    BadChecksum,  // the checksum does not match the record's bytes
    BadCount,     // an S5 or S6 record's count differs from the number of data records before it
    MissingEnd,   // no end record (S7, S8 or S9)
};

struct Hc08Image {
    std::vector<Hc08ImageBlock> blocks;  // the S1 records, in text order
    int records = 0;                     // every record read, of any type
    Hc08ImageError error = Hc08ImageError::None;
    int errorLine = 0;  // line number (from 1) of the first bad record; for a missing end, the line after the last

    bool ok() const { return error == Hc08ImageError::None; }
    // "" when the image is good, else a message naming the line and the fault.
    QString errorText() const;
};

namespace hc08 {

// Reads the records of an image text. Lines end with CR LF or LF; blank lines are skipped, and every other line
// must be a record: an upper-case "S", its type and its hex digits. There is no limit on the number of records.
// Only S1 records carry data for the memory; the header and the other records are checked and then skipped; a
// record count (S5, S6) must match the data records before it, and the image must have its end record (S7,
// S8, S9). Reading stops at the first bad record, which is reported with its line number, so that nothing
// loads half-way.
Hc08Image parseImage(const QString& text);
// The same for a part cut from a whole image (the download's program and data parts): every check of a record,
// but neither the end record nor the record counts, which belong to the whole image.
Hc08Image parseRecords(const QString& text);

// Loads an image text: an empty text leaves the memory without image; a good image replaces the whole memory
// (default contents, then every S1 record); a bad image leaves the memory without image and is reported.
Hc08Image loadImage(Hc08Memory& memory, const QString& text);

}  // namespace hc08
