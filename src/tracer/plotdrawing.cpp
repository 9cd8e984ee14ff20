#include "tracer/plotdrawing.h"

#include "platform/basictext.h"
#include "taskeditor/surface.h"

using namespace txt;

namespace tracer {

namespace {
double N(double v) { return double(RoundEven(v)); }
}  // namespace

double PlotScales::right() const { return N(width - 100); }

void drawAxes(Surface& surface, const PlotScales& s, bool clear) {
    surface.setLineWidth(1);
    if (clear) surface.clear();
    const double a = s.right();
    const double m = s.scrollMax;
    const double step = N(s.gridValue * m / s.rangeValue);
    if (step >= 200) {
        const double zeroLabel = N((m - s.zero) * s.rangeValue / m);
        for (double d = 0; d <= m; d += step) {
            surface.line(0, m - d, a, m - d, kGridColour);
            surface.currentX = 25;
            surface.currentY = m - d;
            surface.print(NumText(N(d * s.rangeValue / m) - zeroLabel));
        }
    }
    const double timeStep = N(s.gridTime * a / s.rangeTime);
    if (timeStep >= 200) {
        const double offset = N((s.first - s.firstMin) * s.period);
        for (double x = 100; x <= a; x += timeStep) {
            surface.line(x, 0, x, m, kGridColour);
            surface.currentX = x;
            surface.currentY = s.zero;
            surface.print(NumText(N((x - 100) * s.rangeTime / a) + offset));
        }
    }
    surface.line(0, s.zero, a, s.zero, 0);
}

void drawCurves(Surface& surface, const PlotScales& s, const CurveData& d) {
    const double a = s.right();
    surface.setLineWidth(2);
    const double k = s.height / s.rangeValue;
    const double p = a * s.period / s.rangeTime;
    if (!d.samples || s.first > d.count - 1 || d.count - d.missing < 1 || d.activeChannels < 1) return;
    const int last = d.count - 1 - d.missing;
    for (int i = s.first; i <= last; ++i) {
        const double x1 = N((i - 1 - s.first) * p + 100);
        if (x1 > s.width) break;
        const double x2 = N((i - s.first) * p + 100);
        for (size_t j = 0; j < d.formats.size() && j < d.samples->size(); ++j) {
            if (d.formats[j] <= 0) continue;
            const std::vector<qint32>& c = (*d.samples)[j];
            if (i < 1 || size_t(i) >= c.size()) continue;
            surface.line(x1, s.zero - k * c[size_t(i - 1)], x2, s.zero - k * c[size_t(i)], d.colours[j]);
        }
    }
}

}  // namespace tracer
