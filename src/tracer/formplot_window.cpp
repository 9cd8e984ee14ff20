// The plotter window: its load, opening, combos, scale boxes, scroll bars, run buttons, timers and delay.
#include <cmath>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "seriallink/linkclock.h"
#include "store/modulegral.h"
#include "tracer/formplot_logic.h"
#include "tracer/tracertexts.h"

using namespace txt;
using namespace tracer;

// Runs the plotter's window logic: user actions and timer ticks change the texts, bars and boxes
// in ctl, m_view is told which control to show again, and axes and curves are redrawn. The
// program's own changes go through setScaleText, setSampleBar and setZeroBar; scaleEdited,
// sampleBarMoved and zeroBarMoved are their counterparts for what the window already shows, so
// they do not notify it. Waits keep events running, so the object can be destroyed or a handler
// entered again meanwhile. The state in m_shared outlives the object for that reason, and alive
// must be checked after a wait before a member is touched.
FormplotLogic::FormplotLogic(FormplotView& view, LinkClock& clock, Surface& plot)
    : m_view(view), m_clock(clock), m_plot(plot) {
    m_timerdelay = m_clock.makeTimer([this] { onTimerdelay(); });
    m_timerret = m_clock.makeTimer([this] { onTimerret(); });
    m_timertrz = m_clock.makeTimer([this] { onTimertrz(); });
    ctl.scanPeriod = QStringLiteral("0.05");
    m_image = emptyRowImage();
}

// The flag falls first, so that a wait still on the stack learns from its own copy of the shared
// state that the object is gone. The timers go next, since their callbacks hold this.
FormplotLogic::~FormplotLogic() {
    m_shared->alive = false;
    m_timertrz.reset();
    m_timerret.reset();
    m_timerdelay.reset();
}

// The local copy keeps the shared state while events run, as one of them may destroy this object.
// After false the caller must return without touching a member.
bool FormplotLogic::waitForEvents() {
    const std::shared_ptr<Shared> life = m_shared;
    m_clock.waitForEvents();
    return life->alive;
}

void FormplotLogic::status(const QString& text) {
    ctl.status = text;
    m_view.changed(PlotControl::Status, -1);
}

// ---- Load and opening ----------------------------------------------------------------------------------------------

void FormplotLogic::Formload() {
    Controlcanal(QStringLiteral("COMBO_SET"));
    Admintrzsettings(QStringLiteral("LOAD"));
    Llenacombostrz();
    Admintrzsettings(QStringLiteral("LOAD"));
    setZeroBar(ctl.zeroBar.maximum / 2);
    // The boxes are selected from the tags that LOAD brought, and Actualizacanales below derives
    // the channel codes from those selections.
    Llenaformatos();
    st.Colorcanal = {0xFF, 0xC000C0, 0xFF0000, 0x10C000};
    Actualizacanales();
    Dibujaejes(-1);
    Admingridvar(QStringLiteral("INICIO"), QStringLiteral("s"));
    ctl.lineSettings = st.Baudiostrz + QStringLiteral(",n,8,1");
    m_view.changed(PlotControl::LineSettings, -1);
    ctl.caption = tracertext::kCaption;
    m_view.changed(PlotControl::Caption, -1);
}

// pstrGridlist works both ways: a list that is not empty replaces the one in use, and on return it
// holds the list in use after all the steps.
void FormplotLogic::Inicgraficador(QString& pstrGridlist) {
    ctl.width = 16455;
    ctl.panelVisible = true;
    m_view.changed(PlotControl::Width, -1);
    if (!pstrGridlist.isEmpty()) st.Listagrid = pstrGridlist;
    Llenacombostrz();
    Admincomandos(QStringLiteral("INICIO"));
    Admintrzsettings(QStringLiteral("LOADPOST"));
    Adminlistas(QStringLiteral("LLENA"), QString());
    // LOADPOST has just replaced the format tags, so the boxes are selected again from them.
    Llenaformatos();
    Admindispositivo(QStringLiteral("INIC"));
    Admingridvar(QStringLiteral("PRESENTA"), QStringLiteral("s"));
    m_view.showInFront();
    pstrGridlist = st.Listagrid;
}

void FormplotLogic::AdminPltmenu(const QString& pstrOpcion, int pnumIndex) {
    if (pstrOpcion != QLatin1String("Edicores")) return;
    Adminlistas(QStringLiteral("SELEC"), m_menuTags.value(pnumIndex));
}

// ---- Combos -------------------------------------------------------------------------------------------------------

void FormplotLogic::Llenaformatos() {
    {
        // While this flag is set, formatChosen selects a row but leaves the tag and the channel
        // codes alone, so a selection reported during the fill does not overwrite the tag.
        const BusyGuard filling(st.Llenandoformatos);
        const QStringList rows = formatRows();
        for (ComboBox& box : ctl.format) {
            box.clear();
            box.rows = rows;
            box.tag = Trim(box.tag);
            const double v = Val(box.tag);
            box.select(v < rows.size() ? int(RoundEven(v)) : -1);
        }
    }
    m_view.changed(PlotControl::Format, -1);
}

void FormplotLogic::Admindispositivo(const QString& word) {
    if (word == QLatin1String("INIC")) {
        ctl.device.clear();
        // Row and id differ by one: row 0 is id "1". The tag keeps the row, not the id.
        for (int id = 1; id <= 99; ++id) ctl.device.add(QString::number(id));
        const double v = Val(ctl.device.tag);
        // A stored index that names no row (a typed id is stored as -1) shows the id "2".
        selectDevice(v >= 0 && v < 99 ? int(RoundEven(v)) : 1);
    } else if (word == QLatin1String("SELEC")) {
        ctl.device.tag = QString::number(ctl.device.index);
    }
}

void FormplotLogic::selectDevice(int row) {
    ctl.device.select(row);
    m_view.changed(PlotControl::Device, -1);
    Admindispositivo(QStringLiteral("SELEC"));
}

// A row outside the list becomes index -1 while the text stays as typed. The view is not told,
// since it shows the text already.
void FormplotLogic::deviceChanged(int row, const QString& text) {
    ctl.device.index = row >= 0 && row < ctl.device.count() ? row : -1;
    ctl.device.text = text;
    Admindispositivo(QStringLiteral("SELEC"));
}

// The boxes are all emptied before one is selected, because selectTrace has Actualizacanales walk
// every channel. The tag carries the selection across the refill; one that names no row falls back
// to row 0.
void FormplotLogic::Llenacombostrz() {
    for (ComboBox& box : ctl.trace) {
        box.clear();
        box.add(tracertext::kNoTrace);
    }
    for (int n = 0; n < kChannels; ++n) {
        ctl.trace[size_t(n)].add(QString());
        Admingridvar(QStringLiteral("GRID2COMBO"), QString::number(n));
        const double v = Val(ctl.trace[size_t(n)].tag);
        selectTrace(n, v >= 0 && v < ctl.trace[size_t(n)].count() ? int(RoundEven(v)) : 0);
    }
}

// A selection, by the program or the user: the channels are derived again and the display emptied.
void FormplotLogic::selectTrace(int channel, int row) {
    ComboBox& box = ctl.trace[size_t(channel)];
    box.select(row);
    Actualizacanales();
    ctl.value[size_t(channel)].clear();
    box.tag = QString::number(box.index);
    m_view.changed(PlotControl::Trace, channel);
    m_view.changed(PlotControl::Value, channel);
}

void FormplotLogic::traceChosen(int channel, int row) {
    if (channel < 0 || channel >= kChannels) return;
    selectTrace(channel, row);
}

void FormplotLogic::formatChosen(int channel, int row) {
    if (channel < 0 || channel >= kChannels) return;
    ComboBox& box = ctl.format[size_t(channel)];
    box.select(row);
    if (st.Llenandoformatos) return;
    box.tag = QString::number(box.index);
    Actualizacanales();
}

// A channel is active when its box's text is neither empty nor begins with "((". The others get
// code 0 and have text and value blanked, the view being told only of what changed. With two boxes
// set and the rest blank, Canalesactivos becomes 2.
void FormplotLogic::Actualizacanales() {
    int k = 0;
    for (size_t j = 0; j < kChannels; ++j) {
        ComboBox& box = ctl.trace[j];
        if (box.text.startsWith(QLatin1String("((")) || box.text.isEmpty()) {
            if (!box.text.isEmpty()) {
                box.text.clear();
                m_view.changed(PlotControl::Trace, int(j));
            }
            if (!ctl.value[j].isEmpty()) {
                ctl.value[j].clear();
                m_view.changed(PlotControl::Value, int(j));
            }
            st.Formatocanal[j] = 0;
        } else {
            st.Formatocanal[j] = formatCode(ctl.format[j].index);
            ++k;
        }
    }
    st.Canalesactivos = k;
}

// ---- Window events -----------------------------------------------------------------------------------------------

void FormplotLogic::activated() {
    if (!st.Seleccionpuerto) Adminpuertotrz(QStringLiteral("OPEN"));
}

void FormplotLogic::deactivated() {
    if (st.Seleccionpuerto) return;
    Adminpuertotrz(QStringLiteral("CLOSE"));
    Admintrzsettings(QStringLiteral("SAVE"));
}

// The window is only hidden, so the object and its controls live on after the trace is ended and
// the settings are saved.
void FormplotLogic::closeRequested() {
    Estadotrazado(QStringLiteral("TERMINA"));
    Admintrzsettings(QStringLiteral("SAVE"));
    m_view.hideWindow();
}

void FormplotLogic::commandtrzClicked(int index) {
    const std::shared_ptr<Shared> life = m_shared;
    try {
        if (Val(ctl.rangeTime) < 0.1) setScaleText(ScaleBox::RangeTime, QStringLiteral("0.1"));
        if (Val(ctl.rangeValue) < 10) setScaleText(ScaleBox::RangeValue, QStringLiteral("10"));
        if (index == 0 || index == 1) {
            // A start while a trace runs would nest a second acquisition loop: the buttons are disabled then. Nor does
            // the loop start inside a long work's wait (a download), which it would hold until it ends.
            if (st.Adquiriendo || workRefuses()) return;
            Estadotrazado(index == 0 ? QStringLiteral("INICIA") : QStringLiteral("CONTINUA"));
            {
                // The guard sets the flag in the shared state that life holds, so clearing it is
                // valid even when the object is gone. The inner braces end it before the second
                // runButtons, which would otherwise leave the buttons disabled.
                const BusyGuard acquiring(life->state.Adquiriendo);
                runButtons();
                Adquierevalores();
                if (!life->alive) return;
            }
            runButtons();
            Estadotrazado(QStringLiteral("TERMINA"));
        } else if (index == 3) {
            Estadotrazado(QStringLiteral("TERMINA"));
            Guardatrazado();
        } else {
            Estadotrazado(QStringLiteral("TERMINA"));
        }
    } catch (...) {
        // Reported before the check of alive, since it needs no member. Leaving the try block has
        // released the guard, so runButtons can enable the buttons again.
        Modulegral::Reportefallas(QStringLiteral("Sub Commandtrz_Click"));
        if (!life->alive) return;
        runButtons();
        Estadotrazado(QStringLiteral("TERMINA"));
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), tracertext::kReopen, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
    }
}

void FormplotLogic::runButtons() {
    ctl.runEnabled[0] = ctl.runEnabled[1] = !st.Adquiriendo;
    m_view.changed(PlotControl::RunButtons, -1);
}

void FormplotLogic::commandclrClicked() {
    m_view.focusPlot();
    // With the bar already at its minimum this returns without drawing, so the axes are drawn
    // explicitly after it.
    setSampleBar(ctl.sampleBar.minimum);
    Dibujaejes(-1);
}

void FormplotLogic::commandcenterClicked() { setZeroBar((ctl.zeroBar.maximum + ctl.zeroBar.minimum) / 2); }

void FormplotLogic::commandcomponClicked(int index) {
    if (index == 0) Admincomandos(QStringLiteral("COMANDO"));
    else if (index == 1) Admincomandos(QStringLiteral("AJUSTE"));
}

void FormplotLogic::gridClicked(int row, int column) {
    ctl.grid.row = row;
    ctl.grid.column = column;
    Adminlistas(QStringLiteral("LISTA"), QString());
}

// A row outside 0 to kPanelRows - 1 is ignored, here and in the two handlers below. They change
// only ctl, which the next SAVE stores.
void FormplotLogic::panelValueEdited(int row, const QString& text) {
    if (row >= 0 && row < kPanelRows) ctl.panelValue[size_t(row)] = text;
}

void FormplotLogic::panelCheckEdited(int row, int value) {
    if (row >= 0 && row < kPanelRows) ctl.panelCheck[size_t(row)] = value;
}

void FormplotLogic::panelPositionChosen(int row, int index) {
    if (row >= 0 && row < kPanelRows) ctl.panelPosition[size_t(row)].select(index);
}

// ---- Scroll bars ---------------------------------------------------------------------------------------------------

void FormplotLogic::setSampleBar(int value) {
    value = ctl.sampleBar.clamp(value);
    // The value is clamped first, so with the bar at a maximum of 200 a request for 250 counts as
    // no change and draws nothing.
    if (value == ctl.sampleBar.value) return;
    ctl.sampleBar.value = value;
    m_view.changed(PlotControl::SampleBar, -1);
    sampleBarChanged();
}

void FormplotLogic::setZeroBar(int value) {
    value = ctl.zeroBar.clamp(value);
    if (value == ctl.zeroBar.value) return;
    ctl.zeroBar.value = value;
    m_view.changed(PlotControl::ZeroBar, -1);
    zeroBarChanged();
}

void FormplotLogic::sampleBarMoved(int value) {
    value = ctl.sampleBar.clamp(value);
    if (value == ctl.sampleBar.value) return;
    ctl.sampleBar.value = value;
    sampleBarChanged();
}

void FormplotLogic::zeroBarMoved(int value) {
    value = ctl.zeroBar.clamp(value);
    if (value == ctl.zeroBar.value) return;
    ctl.zeroBar.value = value;
    zeroBarChanged();
}

// A move by the user holds the automatic scrolling for about 20 seconds of samples.
void FormplotLogic::sampleBarChanged() {
    // Desplazaprograma marks one move as the program's own: it leaves the hold alone, and the flag
    // is cleared below so that the next move counts as the user's.
    if (!st.Desplazaprograma) {
        const double t = Val(ctl.scanTime);
        const double hold = t != 0 ? std::floor(20 / t) : 100;
        // A scan time of 0.5 gives 40 samples; zero, or one so small that the division overflows,
        // gives 100. The bound comes before the cast because a double outside the range of qint32
        // has no defined conversion.
        st.Esperadesplazamiento = std::isfinite(hold) ? qint32(qBound(-2147483648.0, hold, 2147483647.0)) : 100;
    }
    st.Desplazaprograma = false;
    Dibujaejes(-1);
    Dibujacurvas();
}

void FormplotLogic::zeroBarChanged() {
    Calculabasebit();
    Dibujaejes(-1);
    Dibujacurvas();
}

// ---- Scale boxes ---------------------------------------------------------------------------------------------------

QString& FormplotLogic::scaleText(ScaleBox box) {
    switch (box) {
    case ScaleBox::ScanTime: return ctl.scanTime;
    case ScaleBox::ScanPeriod: return ctl.scanPeriod;
    case ScaleBox::GridTime: return ctl.gridTime;
    case ScaleBox::GridValue: return ctl.gridValue;
    case ScaleBox::RangeTime: return ctl.rangeTime;
    case ScaleBox::RangeValue: break;
    }
    return ctl.rangeValue;
}

void FormplotLogic::setScaleText(ScaleBox box, const QString& text) {
    QString& t = scaleText(box);
    if (t == text) return;
    t = text;
    // Indexed by the value of the box, so the entries must stay in the order of ScaleBox.
    static const PlotControl controls[] = {PlotControl::ScanTime,  PlotControl::ScanPeriod, PlotControl::GridTime,
                                           PlotControl::GridValue, PlotControl::RangeTime,  PlotControl::RangeValue};
    m_view.changed(controls[int(box)], -1);
    scaleChanged(box);
}

// A range below its minimum is not corrected while the user types: "5" on the way to "50" in the
// value range ends the trace, and scaleKey or scaleLeft raises what remains too small.
void FormplotLogic::scaleEdited(ScaleBox box, const QString& text) {
    QString& t = scaleText(box);
    if (t == text) return;
    t = text;
    scaleChanged(box);
}

// A changed grid step or sample period stops the trace, as do ranges below their minimum.
void FormplotLogic::scaleChanged(ScaleBox box) {
    switch (box) {
    case ScaleBox::GridTime:
    case ScaleBox::GridValue:
    case ScaleBox::ScanTime: Estadotrazado(QStringLiteral("TERMINA")); break;
    case ScaleBox::RangeTime:
        if (Val(ctl.rangeTime) < 0.1) Estadotrazado(QStringLiteral("TERMINA"));
        break;
    case ScaleBox::RangeValue:
        if (Val(ctl.rangeValue) < 10) Estadotrazado(QStringLiteral("TERMINA"));
        break;
    case ScaleBox::ScanPeriod: break;
    }
}

void FormplotLogic::scaleKey(ScaleBox box, int key) {
    // 13 is the Enter key. The ranges are only raised to their minimum here; their redraw follows
    // in scaleLeft.
    if (key != 13) return;
    switch (box) {
    case ScaleBox::GridTime:
    case ScaleBox::GridValue: Dibujaejes(-1); break;
    case ScaleBox::RangeTime:
        if (Val(ctl.rangeTime) < 0.1) setScaleText(box, QStringLiteral("0.1"));
        break;
    case ScaleBox::RangeValue:
        if (Val(ctl.rangeValue) < 10) setScaleText(box, QStringLiteral("10"));
        break;
    default: break;
    }
}

void FormplotLogic::scaleLeft(ScaleBox box) {
    switch (box) {
    case ScaleBox::GridTime:
    case ScaleBox::GridValue: Dibujaejes(-1); break;
    case ScaleBox::RangeTime:
        if (Val(ctl.rangeTime) < 0.1) setScaleText(box, QStringLiteral("0.1"));
        Dibujaejes(-1);
        Dibujacurvas();
        break;
    case ScaleBox::RangeValue:
        if (Val(ctl.rangeValue) < 10) setScaleText(box, QStringLiteral("10"));
        Dibujaejes(-1);
        Dibujacurvas();
        break;
    default: break;
    }
}

// ---- Timers and the delay --------------------------------------------------------------------------------------

void FormplotLogic::onTimerdelay() {
    // A tick during the handler's own run is dropped. The timer is stopped at its first tick,
    // which is what ends the loop in Esperatrz.
    if (st.Ocupadotimer[0]) return;
    const BusyGuard busy(st.Ocupadotimer[0]);
    m_timerdelay->stop();
}

void FormplotLogic::onTimerret() {
    if (st.Ocupadotimer[1]) return;
    const BusyGuard busy(st.Ocupadotimer[1]);
    m_timerret->stop();
}

void FormplotLogic::onTimertrz() {
    // A tick that arrives while the last sample is still being taken is dropped, not queued.
    if (st.Ocupadotimer[2]) return;
    const std::shared_ptr<Shared> keep = m_shared;
    const BusyGuard busy(keep->state.Ocupadotimer[2]);
    if (Tomamuestra()) Dibujacurvas();
}

void FormplotLogic::Esperatrz(int milliseconds) {
    m_timerdelay->start(milliseconds);
    // Events go on until onTimerdelay stops the timer. When waitForEvents answers false the timer
    // is gone with the object, hence the return that skips the stop below.
    while (m_timerdelay->isActive())
        if (!waitForEvents()) return;
    m_timerdelay->stop();
}
