#pragma once
// The trace plot in twips of the plot picture (y downwards): the value and time grids with their labels and the
// zero line, and the curves of the sample buffer. Colours are numbers written blue, green, red.
#include <QtGlobal>

#include <array>
#include <vector>

class Surface;

namespace tracer {

constexpr qint32 kGridColour = 0xD0D0D0;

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

    // A = the right end of the drawn area; x = 100 is the time origin.
    double right() const;
};

// Grid lines and labels (none in a direction whose step is below 200 twips) and the zero line; the scales must
// already be corrected (T > 0, RT >= 0.1, RV >= 10).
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
