#pragma once
// Tagged drawing text: elements "<" name ">" ... "</" kind ">" addressed by tag paths ("PNT.DRW003",
// "ETT#S#"), with the path search, the property-line reader and the read, write and list queries every drawing
// text goes through. Positions count from 1 with 0 for "not found".
#include <QString>

namespace Moduledraw {

// Position of the element addressed by the last part of the path (0 when not found). scopeEnd receives the
// position of the "<" of its closing tag; searchPos is read by the selectors "#S#" and "#A#" and holds the
// position of each part found.
int Buscaetiqueta(const QString& path, const QString& text, int& scopeEnd, int& searchPos);

// The property line of a record preceded by two characters (the first one the mode: "*" removes the field
// markers "*"), or its field fieldNumber ("" beyond the last field).
QString Campoetiqueta(const QString& record, const QString& fieldNumber);

// Read query: mode character, one more character, tag path and a suffix "(CNT)", "(PRP)", "(ALL)" or "([n])".
QString Leeetiqueta(const QString& query, const QString& text, int& searchPos);

// Write query: tag path and "(SAV)" (replace the element, or insert a new one into the current drawing, into
// PNT for a path beginning "DRW") or "(CLR)" (remove the element with its line end). Options ";I;" at the
// start insert as the first content line; "NO_PUSH" records no undo step. Always answers "".
QString Grabaetiqueta(const QString& query, const QString& value, QString& text, int& searchPos,
                      const QString& options);

// What a write query did to the text.
enum class TagWrite { Nothing, Replaced, Inserted, Removed };
// The write query with its outcome.
TagWrite writeTag(const QString& query, const QString& value, QString& text, int& searchPos, const QString& options);

// List query: kind + "#I#" or "#S#" and "(QUA)" (count, at most 999) or "(LST);" and field numbers joined by ";".
QString Listaetiquetas(const QString& query, const QString& text, int& searchPos);

}  // namespace Moduledraw
