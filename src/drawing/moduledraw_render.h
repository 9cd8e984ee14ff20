#pragma once
// The redraw of the drawing area and of the symbol palette from the drawing store's texts: element records are
// walked in text order, library blocks are expanded under their parent's position, turn and scale, elements are
// repeated, and each element is drawn by its kind (primitives, labels, text blocks, pictures). Nothing is cached
// between redraws and nothing here changes a stored drawing.
#include <QString>
#include <QStringList>

class DrawCanvas;

// The palette column of the drawing window as the palette redraw lays it out (twips).
class PaletteLayout {
public:
    virtual ~PaletteLayout() = default;
    // Height of the column that holds the category buttons and the palette.
    virtual double containerHeight() const = 0;
    // Top and height of the palette picture.
    virtual void placePalette(double top, double height) = 0;
    // Category button index (0 to 9): shown with its caption at its top, or hidden.
    virtual void showCategory(int index, const QString& caption, double top) = 0;
    virtual void hideCategory(int index) = 0;
};

namespace Moduledraw {

// Kind words of a redraw: the drawing area or the palette.
inline const QString kDrawingArea = QStringLiteral("DRW");
inline const QString kPalette = QStringLiteral("LIB");

// Clears the picture and draws the grid, every element of one drawing's content and the wires between them.
void Dibujaplano(const QString& content, DrawCanvas* picture);
// Lays out the category buttons and draws category `selected` of the palette section into the palette picture,
// shifted up by the palette's scroll value.
void Dibujapaleta(const QString& palette, DrawCanvas* picture, PaletteLayout& layout, int selected, int offset);
// Draws every element record of the text (at most 10000): blocks expanded, repetitions drawn, palette symbols
// placed in their cells. parent: the fields of the element that names the block being drawn (empty at the top).
void Dibujaelemento(const QString& kind, const QString& text, QStringList& parent, DrawCanvas* picture, int offset);
// Parks every picture member of the drawing area or of the palette and restarts their count.
void Arrimageinic(const QString& kind, DrawCanvas* picture);

// One element by its kind (field 1): "NOD", "LIN", "TRZ", "REC", "CIR", "ELP", "ARC", "EAR", "PLI", "SIN", "LBL",
// "REF"; any other kind draws nothing.
void Dibujaprimitiva(QStringList& fields, DrawCanvas* picture, int offset);
// The figure of a word: "GRD" grid, "FRM" palette cell frame, "PLI" polyline, "SIN" wave, "ARC" arc, "LBL" labels.
void Trazabasico(const QString& word, QStringList& fields, DrawCanvas* picture, float scale, int offset);
// Sets the font and colour of an element's texts; answers the font size used.
int Fuentetexto(const QStringList& fields, DrawCanvas* picture);
// A text block ("TXT=" and lines) printed in the element's box, or a picture ("IMG=" and hex digits) shown in the
// next picture member of the drawing area or (kind "LIB") the palette.
void Dibujatexto(const QString& kind, const QStringList& fields, const QString& content, DrawCanvas* picture,
                 double offset);

// The number of pictures shown since the last redraw of the drawing area or (kind "LIB") the palette.
int& pictureCounter(const QString& kind);

// How deep blocks may nest inside blocks; a deeper block (or one naming itself) draws nothing.
constexpr int kMaxBlockDepth = 8;
// Most elements a drawing draws.
constexpr int kMaxElements = 10000;
// The palette shows at most this many symbols of a category.
constexpr int kPaletteCells = 110;

}  // namespace Moduledraw
