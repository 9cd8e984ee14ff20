#pragma once
// Documentation links: an application item's documentation text ("TL$=" title, CR LF, "DO$=" drawing key) names
// its drawing; opening it creates the drawing on first use (turning old plain documentation text into its first
// text block), closing writes the link back. Also the task summary and the copy of linked drawings on task import.
#include <QString>

class FormdrawView;

namespace Moduledraw {

// "OPEN" with the item's documentation text: sets the title and the current drawing (creating it when the text
// is no link, or when the linked drawing is missing), resets the undo ring and draws the palette and the drawing.
// "CLOSE" and "UPDATE" with the item reference: stores the link of the current drawing as the item's
// documentation. Other words do nothing. Answers "".
QString Admindiagrama(const QString& word, FormdrawView& view, const QString& argument);

// The text of the text block named by the first element of a drawing, without its final line end; "" when the
// drawing, its first element or its text block is missing.
QString Resumendibujo(const QString& drawingKey);

// Copies the drawings that the links of an imported items' text name from another application file's text into
// this store, with fresh drawing, element and text-block keys (identical texts share one block), and puts the new
// drawing keys into the links. A link whose drawing the other file lacks stays as it was.
void Importadibujos(QString& items, const QString& otherFile);

// The documentation link text of a drawing.
QString linkText(const QString& title, const QString& drawingKey);

}  // namespace Moduledraw
