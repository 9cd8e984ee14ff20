// The plot: axes, grid and labels, and the curves of the sample buffer, drawn on the retained picture.
#include <cmath>

#include "platform/basictext.h"
#include "store/modulegral.h"
#include "taskeditor/surface.h"
#include "tracer/formplot_logic.h"

using namespace txt;
using namespace tracer;

PlotScales FormplotLogic::scales() const {
    PlotScales s;
    s.width = m_plot.width() > 0 ? m_plot.width() : 11550;
    s.height = m_plot.height() > 0 ? m_plot.height() : 6375;
    s.scrollMax = ctl.zeroBar.maximum;
    s.zero = ctl.zeroBar.value;
    s.first = ctl.sampleBar.value;
    s.firstMin = ctl.sampleBar.minimum;
    s.period = Val(ctl.scanTime);
    s.rangeTime = Val(ctl.rangeTime);
    s.rangeValue = Val(ctl.rangeValue);
    s.gridTime = Val(ctl.gridTime);
    s.gridValue = Val(ctl.gridValue);
    // The frame's title bar always covers that corner; the open grid covers its whole column, labels and curves.
    s.covered = QRectF(s.width - kVariableFrameWidth, 0, kVariableFrameWidth, kVariableFrameTitle);
    return s;
}

void FormplotLogic::Dibujaejes(int clearFlag) {
    // Scales that cannot be drawn are corrected in their boxes first.
    if (Val(ctl.scanTime) == 0) setScaleText(ScaleBox::ScanTime, QStringLiteral(".2"));
    if (Val(ctl.rangeValue) < 10) setScaleText(ScaleBox::RangeValue, QStringLiteral("10"));
    if (Val(ctl.rangeTime) < 0.1) setScaleText(ScaleBox::RangeTime, QStringLiteral("0.1"));
    drawAxes(m_plot, scales(), clearFlag == -1);
    m_view.plotDrawn();
}

void FormplotLogic::Dibujacurvas() {
    const PlotScales s = scales();
    // Scales typed since the axes were drawn may not divide: the trace ends as on any drawing fault.
    if (!(s.rangeTime > 0) || !(s.rangeValue > 0) || !std::isfinite(s.period) || !std::isfinite(s.rangeTime) ||
        !std::isfinite(s.rangeValue)) {
        Modulegral::Reportefallas(QStringLiteral("Sub Dibujacurvas"));
        Estadotrazado(QStringLiteral("TERMINA"));
        return;
    }
    CurveData d;
    d.samples = &st.Muestras;
    d.count = st.Cantmuestras;
    d.missing = st.Muestrasperdidas;
    d.activeChannels = st.Canalesactivos;
    d.formats = st.Formatocanal;
    d.colours = st.Colorcanal;
    drawCurves(m_plot, s, d);
    m_view.plotDrawn();
}
