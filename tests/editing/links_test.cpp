// Link bookkeeping: intermediate variables, connection records, connection removal and reference clean-up.
#include "editingtest.h"

namespace {

class Links : public EditingTest {};

TEST_F(Links, PurgeKeepsOnlyIntermediatesReferredToAfterTheirBlock) {
    setText(lines({"<VRI>Intermedias|3||3|", "<:VRI000>:TOT000TSK000|1|p=0|||:TOT000TSK000||",
                   "<:VRI001>:TOT001TSK000|1|p=1|||:TOT001TSK000||", "<:VRI002>:TOT002TSK000|1|p=2|||:VRI001||",
                   "<:VRI003>:TOT003TSK000|1|p=3|||:TOT003TSK000||", "</VRI>", "<:TOT000TSK000>Y|||:VRI000||Y||",
                   "<:TOT003TSK000>Z|||:VRI0031||Z||"}));
    EXPECT_EQ(editing.Adminintermedias(QStringLiteral("DEBUG"), QString(), QString()), QString());
    // VRI001 is named only inside the block, VRI002 and VRI003 nowhere as a whole field; the purge leaves
    // positions and counts to its caller.
    EXPECT_EQ(text(), lines({"<VRI>Intermedias|3||3|", "<:VRI000>:TOT000TSK000|1|p=0|||:TOT000TSK000||", "</VRI>",
                             "<:TOT000TSK000>Y|||:VRI000||Y||", "<:TOT003TSK000>Z|||:VRI0031||Z||"}));
}

TEST_F(Links, RemovalTakesThePinsIntermediateVariable) {
    const QString app = lines({"<VRI>Intermedias|2||2|", "<:VRI000>:TOT000TSK000|1|p=0|||:TOT000TSK000||",
                               "<:VRI001>:TOT001TSK000|1|p=1|||:TOT001TSK000||", "</VRI>", "<TOTTSK000>Salidas",
                               "<:TOT000TSK000>Y|||:VRI000||Y||", "<:TOT001TSK000>Z|||:OUT000||Z||", "</TOTTSK000>"});
    // "DEL", or a pin that now feeds an output: its variable goes and the positions are recounted.
    setText(app);
    EXPECT_EQ(editing.Adminintermedias(QStringLiteral(":TOT000TSK000"), QString(), QStringLiteral("DEL")), QString());
    EXPECT_FALSE(has(QStringLiteral("<:VRI000>")));
    EXPECT_TRUE(has(QStringLiteral("<VRI>Intermedias|1||1|\r\n<:VRI001>:TOT001TSK000|1|p=0|")));
    setText(app);
    editing.Adminintermedias(QString(), QStringLiteral(":TOT001TSK000"), QString());
    EXPECT_FALSE(has(QStringLiteral("<:VRI001>")));
    EXPECT_TRUE(has(QStringLiteral("<:VRI000>")));
    // Other subjects only recount.
    setText(app);
    editing.Adminintermedias(QStringLiteral(":OUT000"), QString(), QStringLiteral("DEL"));
    EXPECT_TRUE(has(QStringLiteral("<:VRI000>")) && has(QStringLiteral("<:VRI001>")));
}

TEST_F(Links, ConnectionBlockIsLeftAloneOrEmptied) {
    setText(linksApp());
    const QString before = text();
    editing.Actualizaconexiones(QStringLiteral(":TOT000TSK000"), QString(), QStringLiteral("DEL"));
    editing.Actualizaconexiones(QStringLiteral(":OUT000"), QString(), QString());
    EXPECT_EQ(text(), before);
    // A routine output pin empties its owner's block and adds nothing.
    setText(lines({"<CNXRUT001>Conexiones", "<:CNX000RUT001>Connect_1|||:ROT000RUT001||:OUT000||", "</CNXRUT001>",
                   "<OUT>Salidas", "<:OUT000>Motor|1|p=0|:ROT000RUT001|||||", "</OUT>"}));
    editing.Actualizaconexiones(QStringLiteral(":ROT000RUT001"), QString(), QString());
    EXPECT_TRUE(has(QStringLiteral("<CNXRUT001>Conexiones\r\n</CNXRUT001>")));
}

TEST_F(Links, DisconnectingAnInputPinGivesItsDefaultName) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":TIN000TSK000"), QString());
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("Varinp_1_0|||||Varinp_1_0||"));
    EXPECT_EQ(fields(QStringLiteral(":INP000")), QStringLiteral("Marcha|1|p=0|||||||||||||||||"));
    // The task's maneuver names the pin by its new name.
    EXPECT_TRUE(has(QStringLiteral("CPL.TIN000.$Varinp_1_0;")));
}

TEST_F(Links, DisconnectingAnOutputHandsThePinToTheNextLinkedVariable) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":OUT000"), QString());
    EXPECT_EQ(fieldOf(QStringLiteral(":OUT000"), 3), QString());
    EXPECT_EQ(fields(QStringLiteral(":TOT000TSK000")), QStringLiteral("Luz|||:OUT002||Luz||"));
    // The pin's operands and its linked input pin of the other task follow its new name.
    EXPECT_TRUE(has(QStringLiteral("VAR.TOT000.$Luz;")));
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK001")), QStringLiteral("Luz|||:TOT000TSK000||Luz||"));

    // A memory disconnected while a monitor is linked too leaves the pin named after the monitor.
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":ATR000"), QString());
    EXPECT_EQ(fields(QStringLiteral(":TOT001TSK000")), QStringLiteral("Nivel|||:MON000||Nivel||"));
    EXPECT_EQ(fieldOf(QStringLiteral(":ATR000"), 3), QString());
}

TEST_F(Links, DisconnectingTheLastOutputGivesThePinItsDefaultName) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":ATR000"), QString());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":MON000"), QString());
    EXPECT_EQ(fieldOf(QStringLiteral(":TOT001TSK000"), 0), QStringLiteral("Vorout_2_0"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TOT001TSK000"), 5), QStringLiteral("Vorout_2_0"));
    // Feeding no variable any more, the pin gets an intermediate variable of its own.
    EXPECT_EQ(fieldOf(QStringLiteral(":TOT001TSK000"), 3), QStringLiteral(":VRI001"));
    EXPECT_EQ(fields(QStringLiteral(":VRI001")), QStringLiteral(":TOT001TSK000|1|p=1|||:TOT001TSK000||"));
    EXPECT_EQ(fieldOf(QStringLiteral(":MON000"), 3), QString());
    EXPECT_FALSE(has(QStringLiteral("|:TOT001TSK000||:ATR000")));  // no connection record left for it
}

TEST_F(Links, DisconnectingAnOutputPinFreesWhatItFed) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":TOT000TSK000"), QString());
    EXPECT_EQ(fieldOf(QStringLiteral(":TOT000TSK000"), 0), QStringLiteral("Vorout_1_0"));
    EXPECT_FALSE(fieldOf(QStringLiteral(":TOT000TSK000"), 3).startsWith(QLatin1String(":OUT")));
    for (const char* out : {":OUT000", ":OUT002", ":OUT003"})
        EXPECT_EQ(fieldOf(QString::fromUtf8(out), 3), QString()) << out;
    // The input pin whose field 5 carried the pin's old name takes its default name in both fields.
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK001")), QStringLiteral("Varinp_1_1|||||Varinp_1_1||"));
}

TEST_F(Links, DisconnectingAnInterfaceInputKeepsItsName) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":INP000"), QString());
    EXPECT_EQ(fieldOf(QStringLiteral(":INP000"), 0), QStringLiteral("Marcha"));
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("Varinp_1_0|||||Varinp_1_0||"));
    // Unknown words do nothing.
    const QString before = text();
    EXPECT_EQ(editing.Motorconexion(QStringLiteral("XXXX"), QStringLiteral(":INP001"), QString()), QString());
    EXPECT_EQ(text(), before);
}

TEST_F(Links, ClearingReferencesSkipsPinsAndConnections) {
    setText(lines({"<X>", "<:OUT000>Motor|1|p=0|:INP000||||", "<:TOT000TSK000>Y|||:INP000||Y||",
                   "<:COT000TSK000>Y|||:INP000||Y||", "<:CNX000TSK000>C|||:INP000||||", "<TINTSK000>Entradas",
                   "<:TIN000TSK000>Marcha|||:INP000||Otro||", "<:TIN001TSK000>Marcha|||:INP000||Guardado||",
                   "</TINTSK000>", "</X>"}));
    editing.Quitareferencias(QStringLiteral(":INP000"), QString(), QString(), QStringLiteral("Otro"));
    EXPECT_EQ(fields(QStringLiteral(":OUT000")), QStringLiteral("Motor|1|p=0|||||"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TOT000TSK000"), 3), QStringLiteral(":INP000"));
    EXPECT_EQ(fieldOf(QStringLiteral(":COT000TSK000"), 3), QStringLiteral(":INP000"));
    EXPECT_EQ(fieldOf(QStringLiteral(":CNX000TSK000"), 3), QStringLiteral(":INP000"));
    // Field 5 follows when it held the given name; a field 5 of the user's own stays.
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("Varinp_1_0|||||Varinp_1_0||"));
    EXPECT_EQ(fields(QStringLiteral(":TIN001TSK000")), QStringLiteral("Varinp_2_0|||||Guardado||"));
}

TEST_F(Links, ClearingReferencesPassesOverLinesThatAreNoRecords) {
    setText(lines({"<X>Bloque|:INP000|", "<:OUT000>Motor|1|p=0|:INP000||||", "</X>"}));
    editing.Quitareferencias(QStringLiteral(":INP000"), QString(), QString(), QString());
    EXPECT_EQ(fields(QStringLiteral(":OUT000")), QStringLiteral("Motor|1|p=0|||||"));
}

TEST_F(Links, ClearingAStateRemovesTheTransitionsOfItsTaskThatTargetIt) {
    setText(linksApp());
    editing.Quitareferencias(QStringLiteral(";EST000TSK000"), QString(), QStringLiteral(";EST000TSK000"), QString());
    // Both transitions to EST000 go, wherever they start, also two in a row; the transition to EST001 stays.
    EXPECT_FALSE(has(QStringLiteral("<:TRN001EST000TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST001TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN000EST000TSK000>;EST001TSK000|")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN001EST001TSK000>;EST001TSK000|")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG002TSK000>;EST000TSK000|")));  // origins are not transitions
}

TEST_F(Links, FindsTheFirstLinkOfAKindAndThePreferredLink) {
    setText(linksApp());
    EXPECT_EQ(editing.Primerenlace(QStringLiteral(":TOT000TSK000"), QStringLiteral(":ATR:MON:OUT:")),
              QStringLiteral(":OUT000"));
    EXPECT_EQ(editing.Primerenlace(QStringLiteral(":TOT000TSK000"), QStringLiteral(":TIN:")),
              QStringLiteral(":TIN000"));
    EXPECT_EQ(editing.Primerenlace(QStringLiteral(":TOT001TSK000"), QStringLiteral(":ATR:")),
              QStringLiteral(":ATR000"));
    EXPECT_EQ(editing.Primerenlace(QStringLiteral(":TOT009TSK000"), QStringLiteral(":ATR:MON:OUT:")), QString());

    struct Case {
        const char* a;
        const char* b;
        const char* preferred;
    };
    const Case cases[] = {
        {":OUT003", ":MON000", ":OUT003"},                                     // OUT stands later in the list
        {":ATR001", ":MON000", ":MON000"}, {":OUT003", ":OUT001", ":OUT001"},  // same kind: the lower number
        {":OUT001", ":OUT003", ":OUT001"}, {"", ":ATR000", ":ATR000"},         // a missing key loses
        {":ATR000", "", ":ATR000"},        {":INP000", ":ATR000", ":ATR000"},  // a kind outside the list loses
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditingProbe::Enlacepreferido(QString::fromUtf8(c.a), QString::fromUtf8(c.b),
                                                QStringLiteral(":ATR:MON:OUT:")),
                  QString::fromUtf8(c.preferred))
            << c.a << " " << c.b;
}

}  // namespace

namespace {

class Connections : public EditingTest {
protected:
    QString block() {
        const int a = text().indexOf(QStringLiteral("<CNXTSK000>"));
        const int b = text().indexOf(QStringLiteral("</CNXTSK000>"));
        return text().mid(a, b - a);
    }
};

TEST_F(Connections, RebuildWalksTheVariablesThatExist) {
    setText(linksApp());
    const QString expected = block();
    setText(QString(linksApp())
                .replace(expected, QStringLiteral("<CNXTSK000>Conexiones\r\n<:CNX007TSK000>Viejo|||:TOT009TSK000||:"
                                                  "OUT009||\r\n")));
    editing.Actualizaconexiones(QStringLiteral(":TOT000TSK000"), QString(), QString());
    // OUT001 is missing: OUT002 and OUT003 still get their records; OUT000, the pin's first referrer, and
    // MON000 likewise for its pin, get none.
    EXPECT_EQ(block(), expected);
    EXPECT_EQ(expected,
              QStringLiteral("<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Connect_1|||:TOT000TSK000||:OUT002||\r\n"
                             "<:CNX001TSK000>Connect_2|||:TOT000TSK000||:OUT003||\r\n"
                             "<:CNX002TSK000>Connect_3|||:TOT001TSK000||:ATR000||\r\n"));
}

TEST_F(Connections, DisconnectingAnOutputRebuildsTheRecords) {
    setText(linksApp());
    editing.Motorconexion(QStringLiteral("DELT"), QStringLiteral(":OUT000"), QString());
    // OUT002 is now the pin's first referrer and its preferred link.
    EXPECT_EQ(block(), QStringLiteral("<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Connect_1|||:TOT000TSK000||:OUT003||\r\n"
                                      "<:CNX001TSK000>Connect_2|||:TOT001TSK000||:ATR000||\r\n"));
    EXPECT_FALSE(has(QStringLiteral("<:VRI001>")));  // the pin still feeds an output
}

}  // namespace
