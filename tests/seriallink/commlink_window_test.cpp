// The window's services as logic: console writer, buttons, delay timer, port box handling, mirror box, link
// events and the close request.
#include <gtest/gtest.h>

#include <QObject>

#include "platform/settingsstore.h"
#include "seriallink/linkrig.h"

namespace {

// The presence of the one key Lista_Puertos stands for the whole save, and its value is not looked
// at. An earlier save would also make this true, so the check for false must come before any step
// that stores settings.
bool settingsSaved() { return settingsstore::hasSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos")); }

// The link finds its target's method by name at run time, so Eventos_com must be Q_INVOKABLE and
// the class needs Q_OBJECT. Because the class is declared in a .cpp, the .moc include at the end
// of the file supplies its meta-object code. Without it the test does not link.
class EventSink : public QObject {
    Q_OBJECT
public:
    QList<QStringList> events;
    Q_INVOKABLE void Eventos_com(const QStringList& e) { events << e; }
};

TEST(CommWindow, ConsoleWriterModes) {
    LinkRig rig;
    Commlink& link = *rig.link;
    // INI starts the console afresh, an empty mode puts the text on a new line, LIN leaves one
    // blank line before it, and CAT joins it to the last character. The second INI further down
    // shows the replacement: nothing of Uno, Dos or Tres survives it.
    link.Escribeconsola(QStringLiteral("Uno"), QStringLiteral("INI"));
    link.Escribeconsola(QStringLiteral("Dos"), QString());
    EXPECT_EQ(rig.console(), QStringLiteral("Uno\r\nDos"));
    link.Escribeconsola(QStringLiteral("Tres"), QStringLiteral("LIN"));
    EXPECT_EQ(rig.console(), QStringLiteral("Uno\r\nDos\r\n\r\nTres"));
    link.Escribeconsola(QStringLiteral("+"), QStringLiteral("CAT"));
    EXPECT_EQ(rig.console(), QStringLiteral("Uno\r\nDos\r\n\r\nTres+"));

    // Three dots in repeat mode after a line: that line, then the dots together on the next.
    link.Escribeconsola(QStringLiteral("Linea"), QStringLiteral("INI"));
    for (int i = 0; i < 3; ++i) link.Escribeconsola(QStringLiteral("."), QStringLiteral("REP"));
    EXPECT_EQ(rig.console(), QStringLiteral("Linea\r\n..."));

    // Back mode replaces the previous write on its line.
    link.Escribeconsola(QStringLiteral("Inicio"), QStringLiteral("INI"));
    link.Escribeconsola(QStringLiteral("10%"), QString());
    link.Escribeconsola(QStringLiteral("20%"), QStringLiteral("BAK"));
    link.Escribeconsola(QStringLiteral("30%"), QStringLiteral("BAK"));
    EXPECT_EQ(rig.console(), QStringLiteral("Inicio\r\n30%"));

    // A console past 25000 characters is emptied before the next write.
    link.Escribeconsola(QString(25001, QLatin1Char('x')), QStringLiteral("INI"));
    link.Escribeconsola(QStringLiteral("nuevo"), QStringLiteral("CAT"));
    EXPECT_EQ(rig.console(), QStringLiteral("nuevo"));
    // An INI write with no text is the way to clear the console.
    link.Escribeconsola(QString(), QStringLiteral("INI"));
    EXPECT_EQ(rig.console(), QString());
}

TEST(CommWindow, ButtonPatternsFollowThePortBox) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    Commlink& link = *rig.link;
    // Setting a pattern answers an empty string; only a pattern of question marks answers the
    // states, one letter per button.
    EXPECT_EQ(link.Commandenable(QStringLiteral("DDHHD")), QString());
    EXPECT_EQ(link.Commandenable(QStringLiteral("?")), QStringLiteral("DDDDD"));  // the box shows CERRADO
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    // H depends on the port box: it read back as D while the box showed CERRADO and reads back as
    // E now that a port is chosen. A plain E enables whatever the box shows.
    link.Commandenable(QStringLiteral("DDHHD"));
    EXPECT_EQ(link.Commandenable(QStringLiteral("?????")), QStringLiteral("DDEED"));
    // Letters go by position. From DDEED, E enables the first button, X keeps the second at D, D
    // disables the third, X keeps the fourth at E, and the fifth has no letter and stays D, which
    // gives EDDED.
    link.Commandenable(QStringLiteral("EXDX"));  // X leaves a button, a short pattern leaves the rest
    EXPECT_EQ(link.Commandenable(QStringLiteral("?")), QStringLiteral("EDDED"));
    EXPECT_EQ(rig.view.buttons, (QList<bool>{true, false, false, true, false}));
}

TEST(CommWindow, DelayRequestedDuringAnotherEndsBothAtTheFirstTick) {
    LinkRig rig;
    std::vector<qint64> ended;
    // The callback runs at 100 while the outer delay of 5000 is still waiting. Its own delay of
    // 2000 ends at 2100, and the outer one ends with it instead of at 5000. The inner time is
    // pushed first, since the nested call must return before the outer one can.
    rig.clock.at(100, [&] {
        rig.link->Retardocom(2000);
        ended.push_back(rig.clock.now);
    });
    rig.link->Retardocom(5000);
    ended.push_back(rig.clock.now);
    EXPECT_EQ(ended, (std::vector<qint64>{2100, 2100}));
    // A delay never runs longer than the timer's 16-bit interval.
    rig.clock.delays.clear();
    // 40000 is cut to 32767, the largest signed 16-bit value, and the rest is not made up by a
    // second delay: the clock records just one.
    rig.link->Retardocom(40000);
    EXPECT_EQ(rig.clock.delays, std::vector<int>{32767});
}

TEST(CommWindow, SeparatorRowSelectsClosedWithoutClosingThePort) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(rig.line.isOpen());
    // Row 5 is the line of dashes between the fixed rows and the ports, which begin at row 6.
    // Afterwards ESTADO answers CERRADO although the line is open, because it follows the box and
    // not the port.
    rig.link->selectRow(5);
    EXPECT_EQ(rig.link->selectedRow(), 0);
    EXPECT_TRUE(rig.line.isOpen());
    EXPECT_EQ(rig.link->Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    // A later choice is handled normally: the busy flag was cleared.
    rig.link->selectRow(0);
    EXPECT_FALSE(rig.line.isOpen());
}

TEST(CommWindow, AutoWithoutPortsSaysSoAndSelectsClosed) {
    LinkRig rig;
    // Row 4, the one with a blank text, starts the automatic search. With no ports listed, the
    // message goes to a timed dialog while the window is hidden and to the console once it is
    // visible, so the dialog count stays at 1.
    rig.havePorts({});
    rig.link->selectRow(4);
    EXPECT_EQ(rig.dialogs.calls, QStringList{QStringLiteral("MSG|TIME=1000|No Hay Puertos Disponibles|Ok|0|CPL")});
    EXPECT_EQ(rig.link->selectedRow(), 0);

    rig.view.visible = true;
    rig.link->selectRow(4);
    EXPECT_TRUE(rig.console().endsWith(QStringLiteral("No Hay Puertos Disponibles")));
    EXPECT_EQ(rig.dialogs.calls.size(), 1);
}

TEST(CommWindow, RefreshRowRebuildsAndTellsTheStatusLine) {
    LinkRig rig;
    rig.havePorts({});
    // The new port is added after the list was built empty, so only the choice of row 3 can bring
    // it in. It takes row 6, the first after the separator, and the selection returns to row 0.
    rig.line.existing.insert(QStringLiteral("ttyACM0"));
    rig.ports.names = QStringList{QStringLiteral("ttyACM0")};
    rig.link->selectRow(3);
    EXPECT_EQ(rig.link->portRows().value(6), QStringLiteral("COMttyACM0"));
    EXPECT_EQ(rig.link->selectedRow(), 0);
    EXPECT_TRUE(rig.indicators.calls.contains(
        QStringLiteral("Muestraprogreso(Lista de Puertos Actualizada, puede Seleccionar uno,MSG,DET)")));
    EXPECT_EQ(rig.view.buttons, (QList<bool>{false, true, false, false, true}));
}

TEST(CommWindow, MirrorBoxGetsTheRowsAndFollowsTheText) {
    LinkRig rig;
    QObject box;
    rig.link->Commcontrol(QStringLiteral("COMBO_SET"), QStringLiteral("OTRO"), &box);
    EXPECT_EQ(rig.view.mirror, nullptr);
    rig.link->Modbuscontrol(QStringLiteral("COMBO_SET"), QStringLiteral("PLOT"), &box);
    EXPECT_EQ(rig.view.mirror, &box);
    rig.havePorts({QStringLiteral("ttyUSB0")});
    EXPECT_EQ(rig.view.mirrorRows,
              (QStringList{"CERRADO", "EDITAR", "AGREGAR", "REVISAR", " ", "------------------------", "COMttyUSB0"}));
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    rig.view.mirrorText.clear();
    // The mirror's text was cleared after the connection, so the name seen later can only come
    // from the periodic refresh: still empty at 299, filled at 300.
    rig.clock.advance(299);
    EXPECT_EQ(rig.view.mirrorText, QString());
    rig.clock.advance(1);
    EXPECT_EQ(rig.view.mirrorText, QStringLiteral("COMttyUSB0"));
}

TEST(CommWindow, LinkEventsReachTheTargetByName) {
    LinkRig rig;
    EventSink sink;
    rig.link->Formload(&sink);
    rig.link->Commandcom_Click(2);
    // ASSERT ends the test here if no event came, because first() on an empty list is not allowed.
    ASSERT_FALSE(sink.events.isEmpty());
    EXPECT_EQ(sink.events.first(), (QStringList{"COMPILA", "", ""}));
    // A target without the method is logged, not fatal.
    QObject plain;
    // LANZA_EVN makes the plain object the new target in place of the sink. The next event finds
    // no Eventos_com there and leaves a 438 entry in the log, after which the buttons still work.
    rig.link->Commcontrol(QStringLiteral("LANZA_EVN"), QStringLiteral("Eventos_com"), &plain);
    rig.link->Lanzaevento(QStringLiteral("X"), QString(), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formcom: Sub:Lanzaevento - 438")));
    rig.link->Commandcom_Click(4);
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("devices")));
    rig.link->Commandcom_Click(1);
    EXPECT_TRUE(rig.view.calls.contains(QStringLiteral("popup")));
}

TEST(CommWindow, CloseRequestHidesAndKeepsTheWindowUnlessTheProgramEnds) {
    LinkRig rig;
    // Any refusal must come before the save: with the device manager open the request is turned
    // down with a message and no settings are stored. With it closed the answer is still false,
    // but the window hides and the settings are written.
    rig.view.deviceManager = -1;
    EXPECT_FALSE(rig.link->queryClose());
    EXPECT_EQ(rig.dialogs.messages(),
              QStringList{QStringLiteral("Debe Cerrar Primero el Administrador de Dispositivos")});
    EXPECT_FALSE(settingsSaved());

    rig.view.deviceManager = 0;
    rig.view.calls.clear();
    EXPECT_FALSE(rig.link->queryClose());  // the main window is not closing
    EXPECT_EQ(rig.view.calls, QStringList{QStringLiteral("hide")});
    EXPECT_TRUE(settingsSaved());
}

TEST(CommWindow, DisplayModesSetTheButtons) {
    LinkRig rig;
    rig.link->Showcomdialog(QStringLiteral("ENLACE"));
    EXPECT_EQ(rig.link->Commandenable(QStringLiteral("?")), QStringLiteral("DDDDD"));
    EXPECT_TRUE(rig.view.visible);
    // All five buttons are enabled by hand so that the next mode has something to disturb. ENLACE
    // disabled them all, while OTRO leaves the pattern as it is and only becomes the window mode.
    rig.link->Commandenable(QStringLiteral("EEEEE"));
    rig.link->Showcomdialog(QStringLiteral("OTRO"));
    EXPECT_EQ(rig.link->Commandenable(QStringLiteral("?")), QStringLiteral("EEEEE"));
    EXPECT_EQ(rig.link->windowMode(), QStringLiteral("OTRO"));
}

}  // namespace

#include "commlink_window_test.moc"
