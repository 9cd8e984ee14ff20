// The input sheet against the emulated controller: the serial link on a pseudo-terminal whose other end is the
// controller's Modbus slave. The waits are real and generous; the sheet's 300 ms timer is ticked by hand.
#include "peers/ptylink.h"
#include "platform/settingsstore.h"
#include "sheetstest.h"

namespace {

// The sheet's rig installs fakes of its own: it comes first, so the link installed after it is the one it talks to.
struct SheetRigFirst {
    sheettest::SheetRig rig;
};

class InputSheetOnALink : public testing::Test, protected SheetRigFirst, protected PtyLink {
protected:
    InputSheetOnALink() {
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Habilita_Break"), QStringLiteral(" 0"));
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        const int row = static_cast<int>(link.portRows().indexOf(QStringLiteral("COM") + controller.slavePath()));
        link.Modbuscontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
        link.Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
        controller.core().holding[0x0413] = 1234;
        controller.core().input[0x0003] = 567;
    }

    QString rate() { return link.Modbuscontrol(QStringLiteral("READBAUD"), QString()).trimmed(); }
    QString status() { return rig.read("TXT", "txt1") + QLatin1Char('/') + rig.read("TXT", "txt2"); }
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
    // A scan pass may miss one of its two answers (it comes too late for its read): the image is whole once both
    // registers have come.
    const auto image = [this] { return link.Modbuscontrol(QStringLiteral("LECTURA"), QString()); };
    ASSERT_TRUE(clock.processUntil([&] { return image() == QLatin1String("04D20237"); }, 20000))
        << image().toStdString();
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
