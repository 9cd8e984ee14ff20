// The plotter window's state: load and opening, settings, the scale boxes and scroll bars, the port channel and
// the baud dialog, the sample step and the bit levels.
#include <gtest/gtest.h>

#include "common/testenv.h"
#include "platform/settingsstore.h"
#include "tracer/tracertest.h"
#include "tracer/tracertexts.h"

using namespace tracertest;
using tracer::ScaleBox;

namespace {

const QStringList kRecords{QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|"),
                           QStringLiteral("<:TRZ002>SALIDA_1|OUT000|OUT|E|0|")};

QString setting(const char* key) { return settingsstore::GetSetting(QStringLiteral("Options"), QLatin1String(key)); }
void store(const char* key, const char* value) {
    settingsstore::SaveSetting(QStringLiteral("Options"), QLatin1String(key), QLatin1String(value));
}

}  // namespace

TEST(Formplot, AFreshStoreGivesTheDefaults) {
    PlotRig rig(kRecords);
    const tracer::PlotControls& c = rig.logic->ctl;
    EXPECT_EQ(c.caption, QStringLiteral("Varnok - Trazador Modbus RTU"));
    EXPECT_EQ(c.gridTime, QStringLiteral("5"));
    EXPECT_EQ(c.gridValue, QStringLiteral("40"));
    EXPECT_EQ(c.rangeTime, QStringLiteral("100"));
    EXPECT_EQ(c.rangeValue, QStringLiteral("512"));
    EXPECT_EQ(c.scanTime, QStringLiteral(".2"));
    EXPECT_EQ(c.scanPeriod, QStringLiteral(".05"));
    EXPECT_EQ(c.lineSettings, QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(c.zeroBar.value, 3150);
    EXPECT_EQ(c.variableButton, QStringLiteral("v"));
    for (const tracer::ComboBox& f : c.format) EXPECT_EQ(f.text, QStringLiteral("Long:  8"));
    EXPECT_EQ(rig.logic->st.Colorcanal, (std::array<qint32, 4>{0xFF, 0xC000C0, 0xFF0000, 0x10C000}));
    // The port box is the communications window's mirror.
    EXPECT_EQ(rig.link.view.mirror, &rig.view.box);
    rig.open();
    EXPECT_EQ(c.device.text, QStringLiteral("2"));
    EXPECT_TRUE(c.panelVisible);
    EXPECT_EQ(c.width, 16455);
    EXPECT_EQ(rig.view.calls, QStringList{"show"});
}

TEST(Formplot, OpeningHandsBackTheListOfTheTraceRecords) {
    PlotRig rig(kRecords);
    EXPECT_EQ(rig.open(QStringLiteral("Eotra,")), QStringLiteral("EENTRA_4,ESALIDA_1,"));
    EXPECT_EQ(rig.logic->st.Listareferencias, QStringLiteral(",TRZ001=#INP003,TRZ002=#OUT000,"));
    EXPECT_EQ(rig.logic->ctl.trace[0].rows,
              (QStringList{tracertext::kNoTrace, QString(), QStringLiteral("ENTRA_4"), QStringLiteral("SALIDA_1")}));
    EXPECT_EQ(rig.logic->Admingridvar(QStringLiteral("CANTIDAD"), QString()), QStringLiteral("4"));
}

TEST(Formplot, ChannelsFollowTheirCombos) {
    PlotRig rig(kRecords);
    rig.open();
    EXPECT_EQ(rig.logic->st.Canalesactivos, 0);
    rig.channel(0, 1, 9);  // "Bit: 3"
    rig.channel(1, 2, 4);  // "Long: ±16"
    EXPECT_EQ(rig.logic->st.Formatocanal[0], 13);
    EXPECT_EQ(rig.logic->st.Formatocanal[1], 6);
    EXPECT_EQ(rig.logic->st.Canalesactivos, 2);
    rig.logic->traceChosen(1, 0);  // "(( No Trazar ))"
    EXPECT_EQ(rig.logic->st.Formatocanal[1], 0);
    EXPECT_EQ(rig.logic->st.Canalesactivos, 1);
    EXPECT_EQ(rig.logic->ctl.trace[1].tag, QStringLiteral("0"));
    EXPECT_EQ(rig.logic->ctl.format[0].tag, QStringLiteral("9"));
}

TEST(Formplot, SettingsAreSavedAndReadBack) {
    {
        PlotRig rig(kRecords);
        rig.open();
        rig.channel(1, 2, 4);
        rig.logic->scaleEdited(ScaleBox::GridTime, QStringLiteral("10"));
        rig.logic->zeroBarMoved(3149);
        rig.logic->deviceChanged(-1, QStringLiteral("120"));
        rig.logic->panelValueEdited(3, QStringLiteral("77"));
        rig.logic->panelCheckEdited(3, 1);
        rig.logic->panelPositionChosen(3, 2);
        rig.logic->closeRequested();
        EXPECT_EQ(setting("Zero_Offeset"), QStringLiteral("49"));
        EXPECT_EQ(setting("Grid_Time"), QStringLiteral("10"));
        EXPECT_EQ(setting("Var_Trz_1"), QStringLiteral("3"));
        EXPECT_EQ(setting("Long_Chan_1"), QStringLiteral("4"));
        EXPECT_EQ(setting("Selec_Device"), QStringLiteral("-1"));
        EXPECT_EQ(setting("Indica_combo_3"), QStringLiteral("2"));
        EXPECT_EQ(setting("Indica_combo_15"), QStringLiteral("0"));
        EXPECT_EQ(setting("Opcion_componente_3"), QStringLiteral("1"));
        EXPECT_EQ(setting("Texto_componente_3"), QStringLiteral("77"));
        EXPECT_EQ(rig.view.calls.last(), QStringLiteral("hide"));
        EXPECT_FALSE(rig.logic->st.Trazando);
        // A second close writes the same values.
        rig.logic->closeRequested();
        EXPECT_EQ(setting("Zero_Offeset"), QStringLiteral("49"));
    }
    store("Opcion_componente_4", "2");
    store("Indica_combo_5", "9");
    // The settings store of the next run: LinkRig empties the group, so it is rebuilt here by hand.
    PlotRig next(kRecords);
    store("Grid_Time", "10");
    store("Var_Trz_1", "3");
    store("Long_Chan_1", "4");
    store("Opcion_componente_3", "1");
    store("Opcion_componente_4", "2");
    store("Indica_combo_3", "2");
    store("Indica_combo_5", "9");
    store("Texto_componente_3", "77");
    store("Selec_Device", "1");
    next.logic->Admintrzsettings(QStringLiteral("LOAD"));
    next.open();
    const tracer::PlotControls& c = next.logic->ctl;
    EXPECT_EQ(c.gridTime, QStringLiteral("10"));
    EXPECT_EQ(c.trace[1].index, 3);
    EXPECT_EQ(c.format[1].index, 4);
    EXPECT_EQ(c.panelCheck[3], 1);
    EXPECT_EQ(c.panelCheck[4], 0);  // a greyed box stored as 2 reads as clear
    EXPECT_EQ(c.panelPosition[3].index, 2);
    EXPECT_EQ(c.panelPosition[5].index, 0);  // beyond the rows
    EXPECT_EQ(c.panelValue[3], QStringLiteral("77"));
    EXPECT_EQ(c.device.text, QStringLiteral("2"));
}

// Closing the window, or leaving it, writes its settings to disk with one write of the settings file (a write for each
// setting held the program for a second on a machine busy writing to its disk), and none when nothing changed.
TEST(Formplot, ClosingOrLeavingWritesTheSettingsWithOneWrite) {
    using Way = void (FormplotLogic::*)();
    for (const Way way : {&FormplotLogic::closeRequested, &FormplotLogic::deactivated}) {
        PlotRig rig(kRecords);
        rig.open();
        rig.channel(1, 2, 4);
        rig.logic->scaleEdited(ScaleBox::GridTime, QStringLiteral("10"));
        rig.logic->panelValueEdited(15, QStringLiteral("77"));
        {
            const testenv::SettingsWrites writes;
            ((*rig.logic).*way)();
            EXPECT_EQ(writes.count(), 1);
        }
        {
            const testenv::SettingsWrites writes;
            ((*rig.logic).*way)();
            EXPECT_EQ(writes.count(), 0);
        }
        // The rig starts from an empty group: the window's 66 settings alone are there.
        const QMap<QString, QString> disk = testenv::settingsOnDisk();
        EXPECT_EQ(disk.size(), 66) << disk.keys().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(disk.value(QStringLiteral("Grid_Time")), QStringLiteral("10"));
        EXPECT_EQ(disk.value(QStringLiteral("Var_Trz_1")), QStringLiteral("3"));
        EXPECT_EQ(disk.value(QStringLiteral("Long_Chan_1")), QStringLiteral("4"));
        EXPECT_EQ(disk.value(QStringLiteral("Texto_componente_15")), QStringLiteral("77"));
        EXPECT_EQ(disk.value(QStringLiteral("Caption_Varplt")), QStringLiteral("v"));
    }
}

TEST(Formplot, ScaleBoxesAreCorrectedNotRefused) {
    PlotRig rig(kRecords);
    rig.open();
    rig.logic->st.Trazando = true;
    rig.logic->scaleEdited(ScaleBox::RangeTime, QStringLiteral("0.05"));
    EXPECT_FALSE(rig.logic->st.Trazando);
    rig.logic->scaleKey(ScaleBox::RangeTime, 13);
    EXPECT_EQ(rig.logic->ctl.rangeTime, QStringLiteral("0.1"));
    rig.logic->scaleEdited(ScaleBox::RangeValue, QStringLiteral("5"));
    const int clears = rig.plot.clears;
    rig.logic->scaleLeft(ScaleBox::RangeValue);
    EXPECT_EQ(rig.logic->ctl.rangeValue, QStringLiteral("10"));
    EXPECT_GT(rig.plot.clears, clears);
    // Typed as 0 and drawn: the box shows 10 before anything divides by it.
    rig.logic->scaleEdited(ScaleBox::RangeValue, QStringLiteral("0"));
    rig.logic->Dibujaejes(-1);
    EXPECT_EQ(rig.logic->ctl.rangeValue, QStringLiteral("10"));
    rig.logic->scaleEdited(ScaleBox::ScanTime, QStringLiteral("0"));
    rig.logic->Dibujaejes(-1);
    EXPECT_EQ(rig.logic->ctl.scanTime, QStringLiteral(".2"));
    // A grid step change stops a trace; the request period does not.
    for (ScaleBox box : {ScaleBox::GridTime, ScaleBox::GridValue, ScaleBox::ScanTime}) {
        rig.logic->st.Trazando = true;
        rig.logic->scaleEdited(box, QStringLiteral("3"));
        EXPECT_FALSE(rig.logic->st.Trazando);
    }
    rig.logic->st.Trazando = true;
    rig.logic->scaleEdited(ScaleBox::ScanPeriod, QStringLiteral("0.1"));
    EXPECT_TRUE(rig.logic->st.Trazando);
    // The run buttons correct the ranges first.
    rig.logic->st.Trazando = false;
    rig.logic->scaleEdited(ScaleBox::RangeTime, QStringLiteral("0"));
    rig.logic->commandtrzClicked(2);
    EXPECT_EQ(rig.logic->ctl.rangeTime, QStringLiteral("0.1"));
}

TEST(Formplot, MovingTheSampleBarByHandHoldsTheScrolling) {
    PlotRig rig(kRecords);
    rig.open();
    rig.logic->sampleBarMoved(50);
    EXPECT_EQ(rig.logic->st.Esperadesplazamiento, 100);  // 20 s of 0.2 s samples
    rig.logic->scaleEdited(ScaleBox::ScanTime, QStringLiteral("0"));
    rig.logic->sampleBarMoved(60);
    EXPECT_EQ(rig.logic->st.Esperadesplazamiento, 100);
    rig.logic->scaleEdited(ScaleBox::ScanTime, QStringLiteral("0.5"));
    rig.logic->sampleBarMoved(70);
    EXPECT_EQ(rig.logic->st.Esperadesplazamiento, 40);
    // "Borrar" goes back to the start and clears the plot; the centre button centres the zero line.
    rig.logic->commandclrClicked();
    EXPECT_EQ(rig.logic->ctl.sampleBar.value, 1);
    EXPECT_EQ(rig.view.calls.last(), QStringLiteral("focus"));
    rig.logic->zeroBarMoved(100);
    rig.logic->commandcenterClicked();
    EXPECT_EQ(rig.logic->ctl.zeroBar.value, 3150);
}

TEST(Formplot, TheSampleStepFillsGapsAndScrolls) {
    PlotRig rig(kRecords);
    rig.open();
    rig.channel(0, 1);
    tracer::PlotState& st = rig.logic->st;
    rig.logic->Estadotrazado(QStringLiteral("INICIA"));
    const auto tick = [&](const char* value, bool answered) {
        rig.logic->ctl.value[0] = QLatin1String(value);
        if (answered) ++st.Contadorrespuestas;
        return rig.logic->Tomamuestra();
    };
    EXPECT_TRUE(tick("5", true));
    EXPECT_TRUE(tick("10", true));
    EXPECT_FALSE(tick("10", false));
    EXPECT_FALSE(tick("10", false));
    EXPECT_FALSE(tick("10", false));
    EXPECT_EQ(st.Muestrasperdidas, 3);
    EXPECT_TRUE(tick("30", true));
    EXPECT_EQ(st.Muestrasperdidas, 0);
    EXPECT_EQ((std::vector<qint32>(st.Muestras[0].begin(), st.Muestras[0].begin() + 6)),
              (std::vector<qint32>{5, 10, 15, 20, 25, 30}));
    EXPECT_FALSE(tick("0", false));
    EXPECT_FALSE(tick("0", false));
    EXPECT_FALSE(tick("0", false));
    EXPECT_TRUE(tick("20", true));
    EXPECT_EQ((std::vector<qint32>(st.Muestras[0].begin() + 6, st.Muestras[0].begin() + 10)),
              (std::vector<qint32>{28, 25, 23, 20}));
    // Scrolling starts when the samples pass 90 % of the 500 visible ones.
    st.Cantmuestras = 450;
    tick("1", true);
    EXPECT_EQ(rig.logic->ctl.sampleBar.value, 1);
    tick("1", true);
    EXPECT_EQ(rig.logic->ctl.sampleBar.value, 126);
    EXPECT_EQ(st.Esperadesplazamiento, 0);  // a move by the program holds nothing
    // A full buffer ends the trace at the next tick.
    st.Trazando = true;
    st.Cantmuestras = 4095;
    EXPECT_FALSE(tick("1", true));
    EXPECT_FALSE(st.Trazando);
    EXPECT_EQ(st.Cantmuestras, 4095);
}

TEST(Formplot, BitChannelsLieInBandsFromTheTop) {
    PlotRig rig(kRecords);
    rig.open();
    rig.logic->scaleEdited(ScaleBox::RangeValue, QStringLiteral("255"));
    rig.logic->zeroBarMoved(6300);
    EXPECT_EQ(rig.logic->st.Alturabit, 45);
    EXPECT_EQ(rig.logic->st.Basebit, (std::array<qint32, 4>{240, 180, 120, 60}));
    rig.channel(2, 1, 6);
    rig.logic->Estadotrazado(QStringLiteral("INICIA"));
    rig.logic->ctl.value[2] = QStringLiteral("V");
    ++rig.logic->st.Contadorrespuestas;
    rig.logic->Tomamuestra();
    rig.logic->ctl.value[2] = QString();
    ++rig.logic->st.Contadorrespuestas;
    rig.logic->Tomamuestra();
    EXPECT_EQ(rig.logic->st.Muestras[2][0], 120);
    EXPECT_EQ(rig.logic->st.Muestras[2][1], 75);
}

TEST(Formplot, PortChoicesGoThroughTheCommunicationsWindow) {
    PlotRig rig(kRecords);
    rig.link.havePorts({QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    rig.open();
    const int second = rig.link.rowOf(QStringLiteral("ttyUSB1"));
    ASSERT_EQ(second, 7);
    rig.link.clock.delays.clear();
    rig.logic->comboportChosen(second);
    EXPECT_EQ(rig.link.link->ownerWord(), QStringLiteral("PLOT"));
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB1"));
    EXPECT_FALSE(rig.logic->st.Seleccionpuerto);
    // Leaving the window closes the port held for the tools; the owner stays recorded.
    rig.logic->deactivated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("COM_MODE"), QString()), QStringLiteral("PLOT:COMttyUSB1"));
    // Coming back opens the same port by its name, not the first of the list.
    rig.logic->activated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB1"));
    // "CERRADO" closes the port and forgets its owner: leaving and coming back open nothing.
    rig.logic->comboportChosen(0);
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("COM_MODE"), QString()), QStringLiteral("NONE"));
    rig.logic->deactivated();
    rig.logic->activated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    // A download port is not the tracer's to close.
    rig.connect();
    rig.link.link->Commcontrol(QStringLiteral("COM_CLR"), QString());
    rig.logic->deactivated();
    EXPECT_EQ(rig.link.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB0"));
    rig.logic->comboportFocused();
    EXPECT_EQ(rig.link.link->comboTag(), QStringLiteral("PLOT"));
}

TEST(Formplot, TheBaudDialogStoresAndSendsOnlyUsableSpeeds) {
    PlotRig rig(kRecords);
    rig.connect();
    rig.link.dialogs.answers << QStringLiteral("600");
    rig.logic->commandcommClicked();
    EXPECT_EQ(rig.logic->ctl.lineSettings, QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(setting("Trz_Baudios"), QString());
    rig.link.line.events.clear();
    rig.link.dialogs.answers << QStringLiteral(" 19200");
    rig.logic->commandcommClicked();
    EXPECT_EQ(rig.logic->ctl.lineSettings, QStringLiteral("19200,n,8,1"));
    EXPECT_EQ(setting("Trz_Baudios"), QStringLiteral("19200"));
    EXPECT_TRUE(rig.link.line.eventTexts().contains(QStringLiteral("SET 19200,n,8,1")));
    EXPECT_TRUE(rig.link.dialogs.calls.last().contains(QStringLiteral("OK_NO_WAIT_TIME=5000")));
    // A stored speed below 1200 is offered as 1200.
    rig.logic->st.Baudiostrz = QStringLiteral("300");
    rig.logic->commandcommClicked();
    EXPECT_TRUE(rig.link.dialogs.calls.last().contains(QStringLiteral("|1200")));
}
