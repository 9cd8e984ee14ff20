// The plotter's settings in the settings store, group "Options".
#include <cmath>

#include "platform/basictext.h"
#include "platform/settingsstore.h"
#include "tracer/formplot_logic.h"

using namespace txt;
using namespace tracer;

namespace {

// Moves the plotter's settings between the store and the controls, as the word given to
// Admintrzsettings asks. LOAD fills the scales, the zero bar and the tags of the device and format
// boxes; LOADPOST brings the trace tags, the format tags again and the panel rows; SAVE writes
// them all back and SAVE_KEY a single pair. A tag carries a box's row as text, so Llenacombostrz,
// Llenaformatos or Admindispositivo must select from it afterwards. Keys have to be spelled alike
// in the load and save branches.
const QString kSection = QStringLiteral("Options");

QString get(const QString& key, const char* deflt) {
    return settingsstore::GetSetting(kSection, key, QLatin1String(deflt));
}
void put(const QString& key, const QString& value) { settingsstore::SaveSetting(kSection, key, value); }
QString key(const char* prefix, int i) { return QLatin1String(prefix) + QString::number(i); }

}  // namespace

void FormplotLogic::Admintrzsettings(const QString& word, const QString& settingKey, const QString& value) {
    if (word == QLatin1String("LOAD")) {
        st.Baudiostrz = get(QStringLiteral("Trz_Baudios"), "9600");
        // setScaleText acts only on a text that differs from the current one; a different grid
        // step or scan time also ends the trace through scaleChanged.
        setScaleText(ScaleBox::GridTime, get(QStringLiteral("Grid_Time"), "5"));
        setScaleText(ScaleBox::GridValue, get(QStringLiteral("Grid_Valr"), "40"));
        setScaleText(ScaleBox::RangeTime, get(QStringLiteral("Rango_Time"), "100"));
        setScaleText(ScaleBox::RangeValue, get(QStringLiteral("Rango_Valr"), "512"));
        setScaleText(ScaleBox::ScanTime, get(QStringLiteral("Scan_Time"), ".2"));
        setScaleText(ScaleBox::ScanPeriod, get(QStringLiteral("Scan_Period"), ".05"));
        ctl.device.tag = get(QStringLiteral("Selec_Device"), "1");
        // A percentage of the bar; one outside 0 to 100 is brought into the bar's range.
        const double offset = Val(get(QStringLiteral("Zero_Offeset"), "50"));
        // The percentage becomes a bar position: 50 with a maximum of 200 gives 100. It is bounded
        // before the cast so that the int cannot overflow; setZeroBar then clamps it to the bar.
        setZeroBar(int(qBound<qint64>(qint64(-1), RoundEven(offset / 100 * ctl.zeroBar.maximum), qint64(1000000))));
        for (int n = 0; n < kChannels; ++n) ctl.format[size_t(n)].tag = get(key("Long_Chan_", n), "0");
        ctl.variableButton = get(QStringLiteral("Caption_Varplt"), "v");
        m_view.changed(PlotControl::VariableFrame, -1);
    } else if (word == QLatin1String("LOADPOST")) {
        for (int n = 0; n < kChannels; ++n) ctl.trace[size_t(n)].tag = get(key("Var_Trz_", n), "0");
        for (int n = 0; n < kChannels; ++n) ctl.format[size_t(n)].tag = Trim(get(key("Long_Chan_", n), "0"));
        for (int i = 0; i < kPanelRows; ++i) {
            ComboBox& box = ctl.panelPosition[size_t(i)];
            const double v = Val(get(key("Indica_combo_", i), "0"));
            // A stored row that the box does not have falls back to row 0, as 7 does in a box of
            // five.
            box.select(v >= 0 && v < box.count() ? int(RoundEven(v)) : 0);
            ctl.panelValue[size_t(i)] = get(key("Texto_componente_", i), "");
            // Only the lowest bit counts, so 3 gives 1 and 2 gives 0; the leading zero turns an
            // empty text into "0".
            ctl.panelCheck[size_t(i)] =
                int(qint64(Val(QStringLiteral("0") + get(key("Opcion_componente_", i), "0"))) & 1);
        }
        m_view.changed(PlotControl::PanelPosition, -1);
        m_view.changed(PlotControl::PanelValue, -1);
        m_view.changed(PlotControl::PanelCheck, -1);
    } else if (word == QLatin1String("SAVE")) {
        // One write of the settings file for them all.
        const settingsstore::Batch batch;
        put(QStringLiteral("Trz_Baudios"), st.Baudiostrz);
        put(QStringLiteral("Grid_Time"), ctl.gridTime);
        put(QStringLiteral("Grid_Valr"), ctl.gridValue);
        put(QStringLiteral("Rango_Time"), ctl.rangeTime);
        put(QStringLiteral("Rango_Valr"), ctl.rangeValue);
        put(QStringLiteral("Scan_Time"), ctl.scanTime);
        put(QStringLiteral("Scan_Period"), ctl.scanPeriod);
        put(QStringLiteral("Selec_Device"), ctl.device.tag);
        for (int n = 0; n < kChannels; ++n) put(key("Var_Trz_", n), ctl.trace[size_t(n)].tag);
        // Stored as a whole percentage rounded down: 101 of 200 is written as 50 and loads as 100.
        const int offset = int(std::floor(double(ctl.zeroBar.value) / ctl.zeroBar.maximum * 100));
        put(QStringLiteral("Zero_Offeset"), QString::number(offset));
        for (int n = 0; n < kChannels; ++n) put(key("Long_Chan_", n), ctl.format[size_t(n)].tag);
        put(QStringLiteral("Caption_Varplt"), ctl.variableButton);
        for (int i = 0; i < kPanelRows; ++i) {
            ComboBox& box = ctl.panelPosition[size_t(i)];
            // A box with rows but no selection is set to its first row here, so that 0 and not -1
            // is stored.
            if (box.count() > 0 && box.index < 0) box.select(0);
            put(key("Indica_combo_", i), QString::number(box.index));
            put(key("Texto_componente_", i), ctl.panelValue[size_t(i)]);
            put(key("Opcion_componente_", i), QString::number(ctl.panelCheck[size_t(i)]));
        }
    } else if (word == QLatin1String("SAVE_KEY")) {
        put(settingKey, value);
    }
}
