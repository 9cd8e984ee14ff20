// The port list, the main window's port and options menus and the driver installer.
#include <gtest/gtest.h>

#include "seriallink/linkrig.h"

namespace {

// The first six rows of portRows() are not ports, so dropping them leaves the ports alone.
// Elsewhere in these tests a port's row number is its index here plus 6: the second port is row 7.
QStringList portRows(const LinkRig& rig) { return rig.link->portRows().mid(6); }

TEST(PortList, ProbesEveryCandidateAndListsThoseThatOpen) {
    LinkRig rig;
    // These names can be opened on the fake line. ttyS1 is reported by the system but busy, and 3
    // is a candidate that does not exist, so neither may become a row.
    rig.line.existing = {QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("ttyUSB0"),
                         QStringLiteral("/dev/pts/9")};
    rig.line.busy = {QStringLiteral("ttyS1")};
    rig.ports.names = QStringList{QStringLiteral("ttyS1"), QStringLiteral("ttyUSB0")};
    rig.link->Commcontrol(QStringLiteral("INICIO"), QString());
    rig.link->Commcontrol(QStringLiteral("FINALIZA"), QString());

    // Entries: the first is probed too; a word, a number below 1 and a second name of a listed device are not.
    rig.view.inputAnswers << QStringLiteral(" 3, 4,puerto,0,7,/dev/ttyUSB0,/dev/pts/9 ");
    rig.link->Editalista();
    // Emptying both logs leaves the probe and menu checks below with what Detectapuertos alone
    // did.
    rig.view.calls.clear();
    rig.line.events.clear();
    const int rows = rig.link->Detectapuertos();
    // The system's port comes first, then the candidates in the order they were typed. COM is put
    // before the whole name, even before a path or a name such as ttyUSB0.
    EXPECT_EQ(portRows(rig), (QStringList{"COMttyUSB0", "COM4", "COM7", "COM/dev/pts/9"}));
    // The result counts all rows, not just ports: 6 leading rows + 4 ports = 10.
    EXPECT_EQ(rows, 10);
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("Modeportview|0|LST:COMttyUSB0;COM4;COM7;COM/dev/pts/9")));
    EXPECT_EQ(rig.link->selectedRow(), 0);
    EXPECT_FALSE(rig.line.isOpen());
    // One successful open per listed port: ttyUSB0 is named by the system and again as
    // /dev/ttyUSB0, yet it is opened once.
    const QStringList opened = rig.line.eventTexts().filter(QStringLiteral("OPEN "));
    EXPECT_EQ(opened, (QStringList{"OPEN ttyUSB0", "OPEN 4", "OPEN 7", "OPEN /dev/pts/9"}));
}

TEST(PortList, EditingWithNothingRestoresTheDefaultList) {
    LinkRig rig;
    rig.view.inputAnswers << QStringLiteral("5,6");
    rig.link->Editalista();
    EXPECT_EQ(rig.link->settings().candidates, (QStringList{"5", "6"}));
    // The prompt comes with the current list as its text, here the default 1 to 16, so the user
    // edits it instead of typing it anew.
    EXPECT_EQ(rig.view.calls.value(0),
              QStringLiteral("input|Agregue o Quite Puertos de La Lista|1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
    // No answer is queued for this second prompt. An empty result does not keep 5,6 but brings
    // back the 16 default entries.
    rig.link->Editalista();  // cancelled
    EXPECT_EQ(rig.link->settings().candidates.size(), 16);
}

TEST(PortList, AddingARowByHand) {
    struct Case {
        const char* answer;
        const char* row;  // "" adds nothing
    };
    const Case cases[] = {{"0", ""},
                          {"-3", ""},
                          {"", ""},
                          {"palabra", ""},
                          {"12", "COM12"},
                          {" 5 ", "COM5"},
                          {"/dev/pts/4", "COM/dev/pts/4"}};
    for (const Case& c : cases) {
        // A new rig for each answer keeps a row added by one case from being counted in the next.
        LinkRig rig;
        rig.havePorts({});
        // Spaces around the answer are trimmed, so " 5 " gives COM5. Numbers below 1, plain words
        // and an empty answer are refused, while a device path is taken as it stands.
        rig.view.inputAnswers << QLatin1String(c.answer);
        rig.link->Agregaport();
        const QStringList rows = portRows(rig);
        const QStringList listings = rig.view.calls.filter(QStringLiteral("Modeportview|0|LST:"));
        if (*c.row) {
            EXPECT_EQ(rows, QStringList{QLatin1String(c.row)}) << c.answer;
            // The main window's port menu and the mirror box list it too.
            EXPECT_EQ(listings.value(listings.size() - 1), QStringLiteral("Modeportview|0|LST:") + QLatin1String(c.row))
                << c.answer;
            // The mirror box has the same six leading rows, so the first port sits at index 6.
            // After a refused answer its size stays at 6.
            EXPECT_EQ(rig.view.mirrorRows.value(6), QLatin1String(c.row)) << c.answer;
        } else {
            EXPECT_TRUE(rows.isEmpty()) << c.answer;
            EXPECT_EQ(rig.view.mirrorRows.size(), 6) << c.answer;
        }
        // Adding a row does not select it: the selection is on row 0 whether the answer was taken
        // or refused.
        EXPECT_EQ(rig.link->selectedRow(), 0);
    }
}

// A pseudo-terminal the system does not list, added from the main window's port menu, is listed in the menu after
// the ports found, once, and choosing it connects.
TEST(PortList, AnAddedDeviceIsListedInThePortMenuAndConnects) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.line.existing << QStringLiteral("/dev/pts/7");
    // The same device is given twice through row 2 of the port menu, the row that asks for a
    // device. The second round must find it already listed and add no second row.
    for (int i = 0; i < 2; ++i) {
        rig.view.inputAnswers << QStringLiteral("/dev/pts/7");
        rig.link->AdminPuerto(QStringLiteral("SEL"), 2);
    }
    EXPECT_EQ(portRows(rig), (QStringList{"COMttyUSB0", "COM/dev/pts/7"}));
    EXPECT_EQ(rig.view.calls.filter(QStringLiteral("Modeportview|0|LST:")).last(),
              QStringLiteral("Modeportview|0|LST:COMttyUSB0;COM/dev/pts/7"));
    // Row 7 is the six leading rows plus index 1, the added device. The call returns an empty
    // string, so the connection is checked through ESTADO.
    EXPECT_EQ(rig.link->Modbuscontrol(QStringLiteral("COMBO_SEL"), QStringLiteral("7")), QString());
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COM/dev/pts/7"));
}

// A device added by hand is kept in the candidate list: the refreshed port list and the next run list it, until the
// user takes it out of the list.
TEST(PortList, AnAddedDeviceIsKeptUntilTheUserTakesItOut) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.line.existing << QStringLiteral("/dev/pts/7");
    rig.view.inputAnswers << QStringLiteral("/dev/pts/7");
    rig.link->AdminPuerto(QStringLiteral("SEL"), 2);
    EXPECT_TRUE(rig.view.calls.filter(QStringLiteral("input|")).value(0).contains(QStringLiteral("Dispositivo")));

    // Replacing the Commlink stands for a restart: the fakes stay, but whatever the old object
    // held in memory is gone. A device still listed afterwards must therefore have come from the
    // saved settings. The new object is built before the old one is destroyed, so the two overlap
    // for a moment.
    const auto nextRun = [&rig] {
        rig.link = std::make_unique<Commlink>(rig.line, rig.ports, rig.clock, rig.view);
        rig.link->Commcontrol(QStringLiteral("INICIO"), QString());
    };
    const QStringList both{"COMttyUSB0", "COM/dev/pts/7"};
    // Row 3 rebuilds the list by probing again, so the device must now be found as a candidate
    // rather than survive as a leftover row.
    rig.link->AdminPuerto(QStringLiteral("SEL"), 3);
    EXPECT_EQ(portRows(rig), both);
    nextRun();
    EXPECT_EQ(portRows(rig), both);

    // Row 1 edits the candidate list, and the answer replaces it whole: leaving the device out of
    // 1,2,3 is what removes it. ttyUSB0 stays because the system reports it.
    rig.view.inputAnswers << QStringLiteral("1,2,3");
    rig.link->AdminPuerto(QStringLiteral("SEL"), 1);
    rig.link->AdminPuerto(QStringLiteral("SEL"), 3);
    EXPECT_EQ(portRows(rig), QStringList{"COMttyUSB0"});
    // The removal has to be saved as well, or the device would return at the next start.
    nextRun();
    EXPECT_EQ(portRows(rig), QStringList{"COMttyUSB0"});
}

TEST(PortList, RebuildClosesAnOpenPort) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(rig.line.isOpen());
    // The rebuild probes ports by opening them on the same line, so the current connection is
    // given up and not restored afterwards.
    rig.link->Detectapuertos();
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
}

TEST(PortMenu, SelectingItemsConnectsDisconnectsAndRefreshes) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.link->AdminPuerto(QStringLiteral("GOT"), 0);
    EXPECT_EQ(rig.link->comboTag(), QStringLiteral("PROG"));

    // A port row: the port answers the probe (a programmer) and the clock is sent.
    rig.device().programmerAnswer = bytesOf("61");
    rig.indicators.calls.clear();
    // The full row number is passed, leading rows included. Choosing a port here goes through the
    // search, which gives the "Buscando" message, its clearing and then the connected message, in
    // that order.
    rig.link->AdminPuerto(QStringLiteral("SEL"), rig.rowOf(QStringLiteral("ttyUSB0")));
    EXPECT_EQ(rig.link->linkMode(), QStringLiteral("BOOT"));
    EXPECT_EQ(
        rig.indicators.calls,
        (QStringList{QStringLiteral("Muestraprogreso(Buscando Puertos ... Espere por Favor,MSG,BUS)"),
                     QStringLiteral("clearMessage(BUS)"),
                     QStringLiteral("Muestraprogreso(Puerto Serial Conectado a través de  [ COMttyUSB0 ],MSG,CON)")}));
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("tool|SND_RTCK|")));
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("enable|S_COM")));

    rig.indicators.calls.clear();
    // Row 0 disconnects, with a single message, and also tells the tools that tracing has ended.
    rig.link->AdminPuerto(QStringLiteral("SEL"), 0);
    EXPECT_EQ(rig.indicators.calls, QStringList{QStringLiteral("Muestraprogreso(Puerto Serial Desconectado,MSG,DES)")});
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("tool|FIN_TRAZADO|")));

    // The refresh row says so and not that the port was closed.
    rig.indicators.calls.clear();
    rig.link->AdminPuerto(QStringLiteral("SEL"), 3);
    EXPECT_EQ(rig.indicators.calls.first(),
              QStringLiteral("Muestraprogreso(Actualizando la lista de Puertos ... Espere unos Segundos,MSG,REV)"));
    EXPECT_FALSE(rig.indicators.calls.join(QLatin1Char(' ')).contains(QStringLiteral("Desconectado")));

    rig.view.calls.clear();
    // SET marks a row without acting on it. A negative row becomes 0, but there is no upper limit:
    // with one port the last row is 6, and 7 is still passed on as given.
    rig.link->AdminPuerto(QStringLiteral("SET"), -2);
    rig.link->AdminPuerto(QStringLiteral("SET"), 7);
    EXPECT_EQ(rig.view.calls, (QStringList{"Modeportview|0|", "Modeportview|7|"}));
}

TEST(PortMenu, ModbusUsersNeverSearchAllPorts) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    // Row 4 searches all ports for a controller or programmer. Chosen through Modbuscontrol it
    // falls back to row 0 and opens nothing, so the two opens counted below are one probe for each
    // port in havePorts.
    rig.link->Modbuscontrol(QStringLiteral("COMBO_SEL"), QStringLiteral("4"));
    EXPECT_EQ(rig.link->selectedRow(), 0);
    EXPECT_TRUE(rig.line.eventTexts().filter(QStringLiteral("OPEN")).size() == 2);  // only the rebuild's probes

    rig.device(QStringLiteral("ttyUSB1")).programmerAnswer = bytesOf("61");
    // The same row through Commcontrol does search: ttyUSB0 has no device answering, so the search
    // goes on to ttyUSB1, where the programmer's 61 ends it.
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QStringLiteral("4")), QStringLiteral("COMttyUSB1"));
    EXPECT_EQ(rig.view.calls.filter(QStringLiteral("show")).size(), 1);  // the window showed in link mode
    EXPECT_FALSE(rig.view.visible);                                      // and hid a second later
}

TEST(DriverInstaller, SaysThereIsNoInstallerAndRefusesWithAPortOpen) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.link->Instaladriver(QStringLiteral("Instalar CH340"));
    rig.link->Instaladriver(QStringLiteral("Desinstalar CH340"));
    EXPECT_EQ(rig.dialogs.messages(), (QStringList{"El Instalador del Driver CH340 no Existe en este Sistema",
                                                   "El Instalador del Driver CH340 no Existe en este Sistema"}));
    // From here the port is open, and both installer words are refused with a message box before
    // any installer is looked for. That is why the dialog count below remains at the 2 from the
    // closed port.
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    rig.link->Instaladriver(QStringLiteral("Instalar CH340"));
    rig.link->Instaladriver(QStringLiteral("Desinstalar CH340"));
    // The exit entry does nothing: it adds neither a box nor a dialog to the counts below.
    rig.link->Instaladriver(QStringLiteral("Salir de este Menú"));
    EXPECT_EQ(rig.desktop.boxes, (QStringList{"No es Necesario Instalar el Driver...\r\nEl Puerto Ya Está Conectado.",
                                              "Debe Cerrar el Puerto Antes de Desinstalar el Driver.\r\n"
                                              "Asegurese de que el cable Esté Desconectado del PC."}));
    EXPECT_EQ(rig.dialogs.calls.size(), 2);
    rig.link->AdminCommenu(QStringLiteral("Otro"), 2);
    rig.link->Instaladriver(QStringLiteral("Iniciar"));
    // The two calls above bring up the popup menu once between them.
    EXPECT_EQ(rig.view.calls.filter(QStringLiteral("popup")).size(), 1);
}

}  // namespace
