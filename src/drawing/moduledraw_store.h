#pragma once
// The drawing store: the documentation drawings of the open application as two tagged texts (the drawing text
// "<CFG>...</CFG>" "<PNT>...</PNT>" and the text-block text "<TEX>...</TEX>"), read from the application file's
// drawing section at every load and written back into it at every save, with the drawing undo ring, the symbol
// library's four sections and the state the drawing editor shares (current drawing, palette category, grid flag,
// edit state). One instance for the program.
#include <QString>
#include <QStringList>
#include <array>

class DrawCanvas;

namespace Moduledraw {

// ---- Drawing section of the application file ---------------------------------------------------------------------
// "//Documentación de aplicación y tareas", "<DIB>", the drawing text, the text-block text and "</DIB>", every
// line ended by CR LF.
QString Textodibujos();

// Takes the drawing section of a file just read (from the line end before "<DIB>" through "</DIB>") into the
// store and resets the undo ring. A file without a section, and every block the section lacks, gives the empty
// drawing set, so the drawings of the application loaded before never pass into another one.
void Cargadibujos(const QString& section);

// The empty drawing set: no drawing-set file name, no drawing, no text block; the undo ring reset.
void Iniciadibujos();

// ---- Store state ----------------------------------------------------------------------------------------------------
// The current drawing key, "DRW000" while none was opened.
QString Dibujoactual();
// The drawing-set file name.
QString Archivodibujos();
// The text-block text.
QString Textobloques();
// The palette section (ETY) of the symbol library.
QString Paletasimbolos();
// The selected palette category: two digits, ":" and the category key ("02:ET%002"), as the palette redraw left it.
QString Categoriaactual();
void setCategoriaactual(const QString& selection);
// The grid-hidden flag (-1 hidden, 0 shown): "" answers it, "TRUE" hides the grid, any other word shows it.
int Estadorejilla(const QString& word);

// The drawing text and the text-block text themselves, for the tag queries that change them in place.
QString& drawingText();
QString& blockText();
// The current drawing key as set ("" until a drawing is opened), and setting it (opening an item's documentation
// drawing does).
const QString& currentDrawing();
void setCurrentDrawing(const QString& key);

// The symbol library's sections.
enum class LibrarySection { Lib, Palette, Blocks, Texts };
const QString& librarySection(LibrarySection section);
void setLibrarySection(LibrarySection section, const QString& text);

// The drawing editor's edit state, eight texts empty at start: 0 last picture file, 1 the undo ring's last
// recorded state, 2 hit frame of the last element hit, 3 the selection, 4 connection state, 5 group state, 6 hit
// frame of the last palette hit, 7 the palette selection.
std::array<QString, 8>& Estadoedicion();

// ---- Writers --------------------------------------------------------------------------------------------------------
// Records: "SV:" and a whole new record (a drawing "<DRW000>|||||" CR LF "</DRW>", or an element line ending in
// "</ETT>") stored under the first free key of its kind, inserted as the last drawing of PNT or as the last element of
// the current drawing (the first with the option ";I;"); answers the key, or "" when nothing was stored (all 1000 keys
// of the kind taken, or no drawing to insert into). "CL:" drawing key "." element key deletes that element and answers
// "". Options: "NO_SHOW" no redraw, "NO_PUSH" no undo step. Unless "NO_SHOW", the current drawing is redrawn into
// picture (none: no redraw).
QString Guardaelemento(const QString& first, const QString& command, DrawCanvas* picture, const QString& options);
// Text blocks: "SV:<TXT###>|" CR LF and the content lines ("TXT=" text, or "IMG=" picture data, ending in CR LF)
// stores a block; with the option "NEW" at the start a block of the same content is reused, else the first free
// key is taken and answered. "SV:<TXTnnn>|" rewrites block nnn (answer ""). "CL:" key deletes the block. Unless
// "NO_SHOW", the current drawing is redrawn into picture.
QString Guardatexto(const QString& first, const QString& command, DrawCanvas* picture, const QString& options);

// Undo ring of the drawing store, 16 states of both texts: "INIC" resets it, "BUFF" takes the current state as
// the last recorded one, "STAT" answers "Ok" while a step back exists, "PUSH" records a step when the texts
// changed, "POPS" goes one step back and redraws the current drawing into picture. Other words answer "".
QString Deshacerdibujo(const QString& word, DrawCanvas* picture = nullptr);

// ---- Element records ---------------------------------------------------------------------------------------------
// The record of the element at a tag path (a bare element key, or drawing key "." element key), read with the field
// markers "*" dropped and split on "|" (field 0 its tag); empty when the element is missing.
QStringList elementFields(const QString& path);
// Writes an element's fields back in place under its bare key, with the write query's options (an undo step unless
// "NO_PUSH"). An element that no longer exists is not written again: the answer is then false.
bool rewriteElement(const QString& key, const QStringList& fields, const QString& options = QString());
// The element records of the current drawing.
QString currentContent();

// Redraws the current drawing into picture (none: nothing).
void redrawCurrent(DrawCanvas* picture);
// The first free key of a kind ("ETT", "DRW", "TXT") in a text: kind and three digits, "" when all are taken.
QString freeKey(const QString& kind, const QString& text);

}  // namespace Moduledraw
