#pragma once
// The trace plot in twips of the plot picture (y downwards): the value and time grids with their labels and the
// zero line, and the curves of the sample buffer. Colours are numbers written blue, green, red.
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class Surface;

namespace tracer {

constexpr qint32 kGridColour = 0xD0D0D0;
// The plot's font, "Small Fonts" 6.75 points: the pinned family at that size, in twips.
constexpr double kPlotFontSize = 135;

struct PlotScales {
    double width = 11550;     // W: the picture's width
    double height = 6375;     // H: the picture's height, the scale of the curves
    int scrollMax = 6300;     // M: the zero-line bar's maximum, the scale of the value grid
    int zero = 3150;          // V: y of the zero line
    int first = 1;            // S: the first visible sample
    int firstMin = 1;         // S0: the sample bar's minimum
    double period = 0.2;      // T: seconds a sample
    double rangeTime = 100;   // RT: seconds across the drawn width
    double rangeValue = 512;  // RV: value units over the height
    double gridTime = 5;      // GT: seconds between time lines
    double gridValue = 40;    // GV: value units between value lines
    // The part of the picture a window stands over (the traced-variable frame's title): no label stands there.
    QRectF covered;

    // A = the right end of the drawn area; x = 100 is the time origin.
    double right() const;
};

// Twips between a label and any line or other label: a pixel over and under it (the first and last rows of a line of
// text hold no ink of digits), three beside it (a line stands on the nearest whole pixel, a text where it begins).
constexpr double kLabelGap = 15;
constexpr double kLabelSideGap = 45;

// A label of the grid: its text and the rectangle the text takes in the picture.
struct PlotLabel {
    QString text;
    QRectF rect;
};

// The labels of the grid, each whole in the picture, off its covered part and the gaps clear of every other label.
// The time labels stand in one row: the nearest to the zero line (under it before over it) that no value line and
// not the zero line pass and that leaves every value line a place for its label; they are those of every k-th time
// line from the origin, k the least that puts them side by side, each right of its line (the last one left of it
// where the picture ends first). A value line's label stands under its line, else over it, off the time labels'
// row and off the zero line where it can, right of the time origin or of the labels in its way.
std::vector<PlotLabel> axisLabels(const Surface& surface, const PlotScales& scales);

// Grid lines and their labels (none in a direction whose step is below 200 twips) and the zero line; a line that
// passes a label is drawn around it, the gaps clear. The scales must already be corrected (T > 0, RT >= 0.1,
// RV >= 10).
void drawAxes(Surface& surface, const PlotScales& scales, bool clear);

struct CurveData {
    const std::vector<std::vector<qint32>>* samples = nullptr;  // [channel][sample]
    int count = 0;                                              // samples stored
    int missing = 0;                                            // trailing samples not drawn (ticks without new data)
    int activeChannels = 0;
    std::array<int, 4> formats{};  // 0: the channel is off
    std::array<qint32, 4> colours{};
};

// Each visible sample joined to the one before it, in its channel's colour, 2 twips wide. Samples past the
// right edge are not drawn; they would be clipped.
void drawCurves(Surface& surface, const PlotScales& scales, const CurveData& data);

}  // namespace tracer
