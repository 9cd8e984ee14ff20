#pragma once
// The wires of a drawing: every connection held in an element's connection list joins two terminals, and the
// router turns the pair into an orthogonal path of two stubs and two or three connecting segments chosen from the
// directions the two ends face. Nothing is stored: the paths are computed from the element records at every
// redraw, so moving, turning or scaling a symbol re-routes its wires. Terminal points are kept as real numbers.
#include <QLineF>
#include <QString>
#include <QVector>

class DrawCanvas;

namespace wires {

enum class Facing { Up, Down, Left, Right };

// The screen direction of a terminal: its side letter ("U", "L", "D", "R") turned clockwise by its rotation digit
// ("0" to "3"). false for any other letter or digit.
bool facingOf(QChar side, QChar turn, Facing& facing);

// One end of a wire: the terminal point, the side letter and rotation digit it faces by, and whether it belongs to a
// junction (no stub).
struct WireEnd {
    QPointF at;
    QChar side;
    QChar turn;
    bool junction = false;
};

// Length of the stub that leaves a terminal that is not a junction's.
constexpr double kStub = 125;

// The path of one wire from its holding end a to its named end b: the two stubs first, then the connecting
// segments. Ends facing no known direction are routed as two right-facing ends.
QVector<QLineF> route(const WireEnd& a, const WireEnd& b);

// Every wire path of a drawing's element records (at most 10000 records and 10000 wires). A wire whose holding or
// named terminal is not listed by its element is left out.
QVector<QLineF> drawingWires(const QString& content);
// The same paths into lines; false (lines untouched) for a drawing without terminals or without connections, whose
// wires are not drawn at all.
bool wiresOf(const QString& content, QVector<QLineF>& lines);

}  // namespace wires

namespace Moduledraw {

// Draws the wires of a drawing's content with pen width 2 and colour &H101010 (both left set); a drawing without
// terminals or without connections leaves the picture untouched.
void Dibujaconexiones(const QString& content, DrawCanvas* picture);
// Draws wire paths as Dibujaconexiones draws them.
void drawWires(const QVector<QLineF>& lines, DrawCanvas* picture);

}  // namespace Moduledraw
