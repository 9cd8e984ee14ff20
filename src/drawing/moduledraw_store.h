#pragma once
// The drawing store: the documentation drawings of the open application as two tagged texts (the drawing text
// "<CFG>...</CFG>" "<PNT>...</PNT>" and the text-block text "<TEX>...</TEX>"), read from the application file's
// drawing section at every load and written back into it at every save, with the drawing undo ring.
#include <QString>

namespace Moduledraw {

// The drawing section of the application file: "//Documentación de aplicación y tareas", "<DIB>", the drawing
// text, the text-block text and "</DIB>", every line ended by CR LF.
QString Textodibujos();

// Takes the drawing section of a file just read (from the line end before "<DIB>" through "</DIB>") into the
// store and resets the undo ring. A file without a section, and every block the section lacks, gives the empty
// drawing set, so the drawings of the application loaded before never pass into another one.
void Cargadibujos(const QString& section);

// The empty drawing set: no drawing-set file name, no drawing, no text block; the undo ring reset.
void Iniciadibujos();

// The current drawing key, "DRW000" while none was opened.
QString Dibujoactual();
// The drawing-set file name.
QString Archivodibujos();
// The text-block text.
QString Textobloques();

// Undo ring of the drawing store, 16 states of both texts: "INIC" resets it, "BUFF" takes the current state as
// the last recorded one, "STAT" answers "Ok" while a step back exists, "PUSH" records a step when the texts
// changed, "POPS" goes one step back. Other words answer "".
QString Deshacerdibujo(const QString& word);

// The drawing text itself, for the tag queries that change it in place.
QString& drawingText();
// The text-block text itself.
QString& blockText();
// Makes key the current drawing (opening an item's documentation drawing sets it).
void setCurrentDrawing(const QString& key);

}  // namespace Moduledraw
