// The connection search with its probes, the port control, and the line settings applied at every opening.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/settingsstore.h"
#include "seriallink/linkrig.h"

namespace {

// The order matters: the automatic search tries the ports as they are listed, so ttyUSB0 comes
// first.
const QStringList kThree{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1"), QStringLiteral("ttyUSB2")};

QString consoleLines(const LinkRig& rig) { return rig.console(); }

TEST(ConnectionSearch, AutoStopsAtTheFirstPortThatAnswersTheProbe) {
    LinkRig rig;
    rig.havePorts(kThree);
    // Only the middle port has a device that answers. ttyUSB0 is opened and given up, ttyUSB1
    // answers, and ttyUSB2 must never be opened.
    rig.device(QStringLiteral("ttyUSB1")).programmerAnswer = bytesOf("61");
    // Events up to here are dropped so that the list of openings holds those of this search alone.
    rig.line.events.clear();
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QStringLiteral("4")), QStringLiteral("COMttyUSB1"));
    const QStringList opened = rig.line.eventTexts().filter(QStringLiteral("OPEN"));
    EXPECT_EQ(opened, (QStringList{"OPEN ttyUSB0", "OPEN ttyUSB1"}));
    EXPECT_TRUE(rig.console().startsWith(QStringLiteral("Buscando Puertos ... Espere por Favor")));
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("Conectado a Puerto  COMttyUSB1")));
    EXPECT_EQ(rig.link->selectedRow(), rig.rowOf(QStringLiteral("ttyUSB1")));
    // The owner word tells what was found: PROG for the answer 61 here, FRMW for 52 31, BOOT when
    // a controller answers directly, and PLOT for a Modbus connection, which sends no probe.
    EXPECT_EQ(rig.link->ownerWord(), QStringLiteral("PROG"));
    EXPECT_TRUE(rig.line.isOpen());
}

TEST(ConnectionSearch, AutoWhereNothingAnswersClosesEveryPort) {
    LinkRig rig;
    rig.havePorts(kThree);
    rig.line.events.clear();
    rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QStringLiteral("4"));
    EXPECT_EQ(rig.line.eventTexts().filter(QStringLiteral("OPEN")).size(), 3);
    // Each port that opened must be closed again before the search gives up, or it would stay
    // taken. Three openings therefore need three closings.
    EXPECT_EQ(rig.line.eventTexts().filter(QStringLiteral("CLOSE")).size(), 3);
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_TRUE(rig.console().endsWith(
        QStringLiteral("Se Abrieron los Puertos, pero Ningún Programador ni Controlador Respondió\r\n\r\n"
                       "No se Encuentra el Programador  ...  Intente Prendiendo y Apagando el Programador")));
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
}

TEST(ConnectionSearch, AutoWhereNoPortOpensSaysThereAreNone) {
    LinkRig rig;
    rig.havePorts(kThree);
    // With every port busy none can be opened, so the report must differ from the one for ports
    // that opened but stayed silent.
    rig.line.busy = QSet<QString>(kThree.begin(), kThree.end());
    rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QStringLiteral("4"));
    EXPECT_TRUE(
        rig.console().endsWith(QStringLiteral("No se Pudo Conectar al Puerto Serial\r\n\r\n"
                                              "No hay Puertos Disponibles\r\nConsulte  al Proveedor del P.C.")));
}

TEST(ConnectionSearch, OneRowThatFailsReportsOnlyThatRow) {
    LinkRig rig;
    rig.havePorts(kThree);
    rig.line.events.clear();
    // A port's own row limits the search to that port, where row 4 goes through all of them. After
    // the failure the selection falls back to row 0, CERRADO.
    rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(rig.rowOf(QStringLiteral("ttyUSB2"))));
    EXPECT_EQ(rig.line.eventTexts().filter(QStringLiteral("OPEN")), QStringList{QStringLiteral("OPEN ttyUSB2")});
    EXPECT_TRUE(rig.console().contains(
        QStringLiteral("El Puerto COMttyUSB2 Se Abrió, pero Ningún Programador ni Controlador Respondió")));
    EXPECT_EQ(rig.link->selectedRow(), 0);
}

// A failed search says what happened: whether the port opened, and that nothing answered at any baud when the
// controller was looked for over the bauds. The window keeps it up and its download buttons follow the closed
// port; the status line of the main window says it too.
TEST(ConnectionSearch, AFailedSearchSaysWhatHappenedAndStaysUp) {
    // The field exists tells whether the port can be opened, and direct whether the controller is
    // looked for over the bauds instead of by the single probe. Together they choose the message
    // and its owner: NOC, NOP or NPC.
    struct Case {
        const char* name;
        bool exists;
        bool direct;
        const char* line;    // the console's line and the status line
        const char* reason;  // the console's next line
        const char* owner;   // its owner on the status line
    };
    const Case cases[] = {
        {"nothing answers", true, true,
         "El Puerto COMttyUSB0 Se Abrió, pero Ningún Controlador Respondió a Ninguna Velocidad",
         "Revise el Cable y la Alimentación del Controlador, y Elija de Nuevo el Puerto", "NOC"},
        {"no programmer", true, false,
         "El Puerto COMttyUSB0 Se Abrió, pero Ningún Programador ni Controlador Respondió",
         "Revise el Cable y la Alimentación del Controlador, y Elija de Nuevo el Puerto", "NOP"},
        {"unplugged", false, true, "No se Pudo Conectar al Puerto Serial", "No se Encuentra el Puerto Serial ttyUSB0",
         "NPC"},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        rig.havePorts({QStringLiteral("ttyUSB0")});
        // The open application's library tells how its controller is programmed.
        if (c.direct) rig.tags[QStringLiteral("$TIPOPROG")] = QStringLiteral("COREPROG");
        // The port leaves the line only after the list was built, so its row can still be chosen
        // but the opening fails, as with an adapter pulled out after the listing.
        if (!c.exists) rig.line.existing.clear();
        rig.view.calls.clear();
        rig.indicators.calls.clear();
        rig.link->AdminPuerto(QStringLiteral("SEL"), rig.rowOf(QStringLiteral("ttyUSB0")));
        EXPECT_TRUE(
            rig.console().endsWith(QString::fromUtf8(c.line) + QStringLiteral("\r\n") + QString::fromUtf8(c.reason)))
            << c.name << ": " << rig.console().toStdString();
        // The anchored pattern lets through only the exact calls show and hide. A single show
        // means that the window came up and was not hidden again after the failure.
        EXPECT_EQ(rig.view.calls.filter(QRegularExpression(QStringLiteral("^(show|hide)$"))), QStringList{"show"})
            << c.name;
        EXPECT_EQ(rig.link->Commandenable(QStringLiteral("?")), QStringLiteral("DEDDE")) << c.name;
        // While the search runs the status line says so; then what happened.
        EXPECT_EQ(rig.indicators.calls,
                  (QStringList{QStringLiteral("Muestraprogreso(Buscando Puertos ... Espere por Favor,MSG,BUS)"),
                               QStringLiteral("clearMessage(BUS)"),
                               QStringLiteral("Muestraprogreso(") + QString::fromUtf8(c.line) +
                                   QStringLiteral(",MSG,") + QLatin1String(c.owner) + QLatin1Char(')')}))
            << c.name;
    }
}

TEST(ConnectionSearch, NothingHappensWithoutAPortRow) {
    LinkRig rig;
    rig.havePorts({});
    rig.link->Escribeconsola(QStringLiteral("antes"), QStringLiteral("INI"));
    // With no port rows the call returns before it writes anything, so not even the search message
    // replaces the text already there.
    rig.link->Conectapuerto(-1, QString());
    EXPECT_EQ(rig.console(), QStringLiteral("antes"));

    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.link->selectRow(1);  // EDITAR (cancelled)
    rig.line.events.clear();
    // Row 1 is a command and not a port. The call puts the selection back to CERRADO and opens
    // nothing, although a port is listed.
    rig.link->Conectapuerto(-1, QString());
    EXPECT_EQ(rig.link->selectedRow(), 0);
    EXPECT_TRUE(rig.line.eventTexts().filter(QStringLiteral("OPEN")).isEmpty());
}

TEST(ConnectionSearch, ModbusModeTakesTheFirstPortWithoutSendingAByte) {
    LinkRig rig;
    rig.havePorts(kThree);
    // COMBO_SEL connects without a probe, where COMBO_CLICK sends one. A silent device is
    // therefore accepted, and the empty written buffer shows that nothing was sent to it.
    rig.link->Commcontrol(QStringLiteral("COMBO_SEL"), QString::number(rig.rowOf(QStringLiteral("ttyUSB0"))));
    EXPECT_EQ(rig.link->ownerWord(), QStringLiteral("PLOT"));
    EXPECT_TRUE(rig.line.written.isEmpty());
    // Line settings: the boxes' DTR and RTS, no handshaking, the default baud.
    const QStringList events = rig.line.eventTexts();
    // Taking the last opening skips any earlier one. The four events right after it must come in
    // this order, so the control lines are set before the baud.
    const int open = int(events.lastIndexOf(QStringLiteral("OPEN ttyUSB0")));
    EXPECT_EQ(events.mid(open + 1, 4), (QStringList{"DTR 0", "RTS 1", "FLOW", "SET 9600,n,8,1"}));
}

TEST(ConnectionSearch, RefusedControlLinesAndALowStoredBaudDoNotStopTheOpening) {
    LinkRig rig;
    // Both bauds are stored after the rig has built its link but before the first opening. That
    // settings().baud ends at 9600 and not at its default of 38400 shows that the stored 100 was
    // read and then replaced.
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Baudios_Default"), QStringLiteral(" 0"));
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Baudios_Puerto"), QStringLiteral("100"));
    // A port that refuses DTR and RTS must still open, and the later steps must still run, which
    // the final 9600,n,8,1 confirms.
    rig.line.refuseControlLines = true;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    EXPECT_EQ(rig.connectModbus(QStringLiteral("ttyUSB0")), QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.link->settings().defaultBaud, 9600);
    EXPECT_EQ(rig.link->settings().baud, 9600);
    EXPECT_EQ(rig.line.settings(), QStringLiteral("9600,n,8,1"));
}

TEST(ConnectionSearch, DirectBootloaderTypeSearchesTheControllerOverTheBauds) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("COREPROG"));
    rig.link->Commcontrol(QStringLiteral("BREAKDISB"), QString());
    // The controller answers at 19200 only, while the link starts from 38400, so the first baud
    // tried cannot simply be kept. The baud that got an answer becomes the stored one.
    rig.device().answerBaud = 19200;
    rig.tags[QStringLiteral("$TIPOPROG")] = QStringLiteral("COREPROG");
    EXPECT_EQ(
        rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(rig.rowOf(QStringLiteral("ttyUSB0")))),
        QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(rig.link->ownerWord(), QStringLiteral("BOOT"));
    EXPECT_EQ(rig.link->settings().baud, 19200);
    EXPECT_TRUE(rig.console().contains(QStringLiteral("Dispositivo Detectado ... 1A")));
}

TEST(ConnectionSearch, EchoingLineWithAProgrammerIsFoundByTheSearchWord) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    // With echo on, the link's own bytes come back to it and must not be taken for the answer. The
    // device's reply is 52 31, and its second byte becomes the device type, 31.
    rig.device().faults.echo = true;
    rig.device().programmerAnswer = bytesOf("52 31");
    rig.link->Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(rig.rowOf(QStringLiteral("ttyUSB0"))));
    EXPECT_EQ(rig.link->ownerWord(), QStringLiteral("FRMW"));
    EXPECT_EQ(rig.link->echoMode(), QStringLiteral("Ok"));
    EXPECT_EQ(rig.link->deviceType(), QStringLiteral("31"));
}

TEST(PortControl, ChangesTheBaudOfAnOpenPortWithoutClosingIt) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    // This brings the line to 38400 first, so that the 9600 checked below is a real change and not
    // the baud left from the opening.
    rig.link->Commcontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400,1200,9600"));
    rig.line.events.clear();
    EXPECT_EQ(rig.link->Controlpuerto(-1, QStringLiteral("9600")), -1);
    EXPECT_EQ(rig.line.settings(), QStringLiteral("9600,n,8,1"));
    // A first argument of 0 with no baud also answers -1 here, and the port stays open with its
    // name still in the box.
    EXPECT_EQ(rig.link->Controlpuerto(0, QString()), -1);
    EXPECT_TRUE(rig.line.isOpen());
    EXPECT_TRUE(rig.line.eventTexts().filter(QStringLiteral("CLOSE")).isEmpty());
    EXPECT_EQ(rig.link->portBoxText(), QStringLiteral("COMttyUSB0"));
}

TEST(PortControl, FailureTellsWhatReallyHappened) {
    // The two causes need different logs and texts: a port that exists but is busy gives 8005 and
    // blames another application, while one that does not exist gives 8002 and is named in the
    // message.
    struct Case {
        const char* name;
        bool exists;
        bool busy;
        const char* log;
        const char* console;
    };
    const Case cases[] = {
        {"ttyUSB0", true, true, "Formcom: Func:Controlpuerto - 8005 - 1",
         "Hay Otra Aplicación Utilizando el Puerto. Por Favor Desconéctela"},
        {"ttyUSB9", false, false, "Formcom: Func:Controlpuerto - 8002 - 1", "No se Encuentra el Puerto Serial ttyUSB9"},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        if (c.exists) rig.line.existing.insert(QLatin1String(c.name));
        if (c.busy) rig.line.busy.insert(QLatin1String(c.name));
        // The name is set on the line itself and no row is chosen, so the port control is tested
        // without the search around it.
        rig.line.setPortName(QLatin1String(c.name));
        // The answer is 0 when the port could not be opened, against -1 for a port that is open.
        EXPECT_EQ(rig.link->Controlpuerto(-1, QString()), 0) << c.name;
        EXPECT_TRUE(errorLog().contains(QLatin1String(c.log))) << c.name;
        EXPECT_TRUE(consoleLines(rig).endsWith(QString::fromUtf8(c.console))) << c.name;
    }
}

}  // namespace
