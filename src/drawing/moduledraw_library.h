#pragma once
// The symbol library "Tzodraw.kvb" (blocks LIB, ETY the palette, BLQ composite symbols, TET library texts) and
// the building of a new element record from a palette entry.
#include <QString>

namespace Moduledraw {

// Reads the library file into the store's four library sections (a missing block gives an empty section); an
// unreadable file leaves them empty after the read's own message, an empty file changes nothing.
void Cargasimbolos(const QString& path);

// The record of a new element: the palette entry libraryPath (category key "." element key, or ETTUNI) merged with
// a placing record of at least 40 fields ("*v" replaces the library value unless the library marks its own with
// "*", "&v" fills an empty library field), its field 7 "LB$=" value moved to field 1, its capability and font
// letters padded, and its position (fields 16 and 17) snapped to the grid. "" when the entry is missing or either
// record has fewer than 40 fields.
QString Armaelemento(const QString& libraryPath, const QString& placing);

}  // namespace Moduledraw
