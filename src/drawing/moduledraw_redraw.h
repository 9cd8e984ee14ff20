#pragma once
// The redraw of a whole drawing on a surface that keeps its picture: after a change of some element records (a
// symbol moved, a text edited), only the region those elements left and entered is drawn again, with every grid
// point, element and wire that reaches into it, as a whole redraw draws there.
#include <QRectF>
#include <QString>
#include <vector>

#include "drawing/drawcanvas.h"

namespace Moduledraw {

// One element of the top of a drawing as a whole redraw went through it: where its record begins in the content,
// the drawing state before and after it, what it may have touched and how many pictures it showed.
struct ElementTrace {
    qsizetype at = 0;
    DrawCanvas::State before{};
    DrawCanvas::State after{};
    QRectF reach;
    int pictures = 0;
};

// Draws on a surface that keeps its picture only what changed since its last whole redraw of a drawing, when the
// change allows it: the same records, some of them changed in place. False when the whole drawing must be drawn
// (nothing was drawn then).
bool redrawChanges(const QString& content, DrawCanvas& picture);
// Keeps with a surface that keeps its picture what its whole redraw of the content drew: the state it began with,
// its elements and its wires.
void keepDrawing(const QString& content, DrawCanvas& picture, const DrawCanvas::State& start,
                 std::vector<ElementTrace> elements, const QVector<QLineF>& wires, bool wired);
// Draws the one element record of the text on the surface, as a drawing's top element.
void drawElement(const QString& text, DrawCanvas* picture);
// Draws the grid points that reach into the rectangle (twips), as the grid of the whole surface draws them.
void drawGridWithin(DrawCanvas* picture, const QRectF& within);

}  // namespace Moduledraw
