// The input sheet against the emulated controller: the serial link on a pseudo-terminal whose other end is the
// controller's Modbus slave. The waits are real and generous; the sheet's 300 ms timer is ticked by hand.
#include <QSettings>

#include "peers/ptycontroller.h"
#include "platform/settingsstore.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/qtserialline.h"
#include "sheetstest.h"

namespace {

class NoPorts final : public PortEnumerator {
public:
    QStringList availablePorts() override { return {}; }
};

class InputSheetOnALink : public testing::Test {
protected:
    InputSheetOnALink() {
        QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .remove(QStringLiteral("Options"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), controller.slavePath());
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Habilita_Break"), QStringLiteral(" 0"));
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        const int row = static_cast<int>(link.portRows().indexOf(QStringLiteral("COM") + controller.slavePath()));
        link.Modbuscontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
        link.Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
        controller.core().holding[0x0413] = 1234;
        controller.core().input[0x0003] = 567;
    }
    ~InputSheetOnALink() override { line.close(); }

    QString rate() { return link.Modbuscontrol(QStringLiteral("READBAUD"), QString()).trimmed(); }
    QString status() { return rig.read("TXT", "txt1") + QLatin1Char('/') + rig.read("TXT", "txt2"); }

    sheettest::SheetRig rig;
    PtyController controller;
    QtSerialLine line;
    QtLinkClock clock;
    NoPorts ports;
    CommView view;
    Commlink link{line, ports, clock, view};
    PortGuard<CommPort> linkGuard{&link};
};

TEST_F(InputSheetOnALink, CalibrationLiveReadingAndTheRateRestored) {
    ASSERT_TRUE(controller.ok());
    ASSERT_EQ(link.Modbuscontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COM") + controller.slavePath());

    rig.open(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003|ENTRA_4"));
    rig.set("VAL", "MedcL", QStringLiteral("300"));
    rig.apply();
    EXPECT_EQ(status(), "Calibración Enviada/y Aceptada por el Autómata");
    const std::vector<quint16>& holding = controller.core().holding;
    EXPECT_EQ((std::vector<quint16>(holding.begin() + 0x080C, holding.begin() + 0x0810)),
              (std::vector<quint16>{4000, 300, 1000, 0}));
    EXPECT_EQ(rate(), "38400");

    rig.logic.buttonClicked(rig.index("BUT", "scan"));
    EXPECT_EQ(rate(), "9600");
    ASSERT_TRUE(clock.processUntil(
        [this] { return link.Modbuscontrol(QStringLiteral("LECTURA"), QString()).size() >= 8; }, 20000));
    rig.logic.timerTick(rig.index("TIM", "timread"));
    EXPECT_EQ(status(), "1234/567");

    rig.cancel();
    EXPECT_EQ(rate(), "38400");
}

TEST_F(InputSheetOnALink, RefusedAndUnansweredCalibration) {
    rig.open(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003|ENTRA_4"));
    controller.core().faults.exceptionCode = 2;
    rig.apply();
    EXPECT_EQ(status(), "Calibración Rechazada/Excepción Modbus 2");
    controller.core().faults.exceptionCode = 0;
    controller.core().faults.silent = true;
    rig.apply();
    EXPECT_EQ(status(), "Calibración Enviada/Sin Respuesta del Autómata");
    EXPECT_EQ(rate(), "38400");
}

}  // namespace
