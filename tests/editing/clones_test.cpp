// Clones of states and tasks, and the block links of the copies.
#include "editingtest.h"

#include "editing/tokenlist.h"

namespace {

using txt::Item;

QString opener(int link) {
    return QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.CTE002.0;XTN.EVL007.%1").arg(link);
}
QString elseLine(int link) {
    return closingLine(link).replace(QStringLiteral("FNC.EVL.}"), QStringLiteral("FNC.EVL.}else{"));
}
const QString kBody = QStringLiteral("FLG.BHV000.All;VAR.ATR001.$y;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var");
QString mnb(const QString& key, const QString& a) { return rec(key.toUtf8().constData(), "|" + a, 8); }

// One task whose first state holds block 1 (opener, body, else, closing line) and a last maneuver.
QString blockTaskApp() {
    QStringList l{QStringLiteral("<VRI>Intermedias|0||0|"),
                  QStringLiteral("</VRI>"),
                  QStringLiteral("<TSK>Tareas"),
                  QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||"),
                  QStringLiteral("<TINTSK000>Entradas"),
                  QStringLiteral("</TINTSK000>"),
                  QStringLiteral("<TOTTSK000>Salidas"),
                  QStringLiteral("</TOTTSK000>"),
                  QStringLiteral("<CNXTSK000>Conexiones"),
                  QStringLiteral("</CNXTSK000>"),
                  QStringLiteral("<ESTTSK000>Estados")};
    l << stateBlock(
        QStringLiteral(";EST000TSK000"), QStringLiteral("Estado_1|5000|450|||||"),
        {mnb(QStringLiteral(":MNB000EST000TSK000"), opener(1)), mnb(QStringLiteral(":MNB001EST000TSK000"), kBody),
         mnb(QStringLiteral(":MNB002EST000TSK000"), elseLine(1)),
         mnb(QStringLiteral(":MNB003EST000TSK000"), closingLine(1)), mnb(QStringLiteral(":MNB004EST000TSK000"), kBody)},
        {});
    l << QStringLiteral("</ESTTSK000>") << QStringLiteral("</TSK000>") << QStringLiteral("</TSK>");
    return joinLines(l);
}

// A task whose state block holds count states without maneuvers.
QString statesApp(int count) {
    QStringList l{QStringLiteral("<TSK>Tareas"), QStringLiteral("<;TSK000>T||0|0|||||||||0;0;0;0||"),
                  QStringLiteral("<ESTTSK000>Estados")};
    for (int n = 0; n < count; ++n)
        l << stateBlock(QStringLiteral(";EST%1TSK000").arg(n, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Estado_%1|0|0|||||").arg(n + 1), {}, {});
    l << QStringLiteral("</ESTTSK000>") << QStringLiteral("</TSK000>") << QStringLiteral("</TSK>");
    return joinLines(l);
}

// count tasks with empty blocks.
QString tasksApp(int count) {
    QStringList l{QStringLiteral("<TSK>Tareas")};
    for (int n = 0; n < count; ++n)
        l << QStringLiteral("<;TSK%1>T%2||0|0|||||||||0;0;0;0||").arg(n, 3, 10, QLatin1Char('0')).arg(n)
          << QStringLiteral("</TSK%1>").arg(n, 3, 10, QLatin1Char('0'));
    l << QStringLiteral("</TSK>");
    return joinLines(l);
}

class Clones : public EditingTest {
protected:
    void clone(const char* word, const char* key) {
        core.Adminedicion(QString::fromUtf8(word), QString::fromUtf8(key));
    }
    // The lines holding a block link, as their keys.
    QStringList holders(int link) {
        QStringList keys;
        for (const QString& l : text().split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1String("<:MNB")) && ::editing::holdsWholeToken(l, ::editing::blockLinkToken(link)))
                keys << l.section(QLatin1Char('>'), 0, 0).mid(1);
        return keys;
    }
    // The text from the line "<" open up to and including the line "</" close ">".
    QString element(const QString& open, const QString& close) {
        const qsizetype a = text().indexOf(QStringLiteral("\r\n<") + open);
        const QString end = QStringLiteral("\r\n</") + close + QLatin1Char('>');
        const qsizetype b = text().indexOf(end, a);
        return a < 0 || b < 0 ? QString() : text().mid(a, b + end.size() - a);
    }
};

TEST_F(Clones, AStateCloneIsANewStateWithTheSourcesManeuvers) {
    setText(linksApp());
    clone("EST.CLONAR", ";EST000TSK000");
    // The new state: the first free number and the default name, 300 twips right of and above its source, the
    // source's maneuvers under its own number, the template's empty documentation and transitions.
    QString expected = linksApp();
    expected.insert(
        expected.indexOf(QStringLiteral("\r\n</ESTTSK000>")),
        joinLines(stateBlock(
            QStringLiteral(";EST002TSK000"), QStringLiteral("Estado_3|5300|150|||||"),
            {mnb(QStringLiteral(":MNB000EST002TSK000"), fieldOf(QStringLiteral(":MNB000EST000TSK000"), 1))}, {})));
    EXPECT_EQ(text(), expected);

    // A state without maneuvers gives a state without maneuvers; an unknown state gives nothing.
    setText(linksApp());
    clone("EST.CLONAR", ";EST001TSK000");
    EXPECT_TRUE(has(QStringLiteral("<;EST002TSK000>Estado_3|5300|1700|||||")));
    EXPECT_EQ(element(QStringLiteral("MNBEST002TSK000>"), QStringLiteral("MNBEST002TSK000")),
              QStringLiteral("\r\n<MNBEST002TSK000>Maniobras\r\n</MNBEST002TSK000>"));
    setText(linksApp());
    clone("EST.CLONAR", ";EST009TSK000");
    EXPECT_EQ(text(), linksApp());
}

TEST_F(Clones, ATaskHoldsAtMostSixtyStatesAndTheApplicationTwentyFourTasks) {
    setText(statesApp(59));
    clone("EST.CLONAR", ";EST000TSK000");
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(";ESTTSK000")), 60);
    EXPECT_TRUE(has(QStringLiteral("<;EST059TSK000>Estado_60|300|-300|||||")));
    const QString full = text();
    clone("EST.CLONAR", ";EST000TSK000");
    EXPECT_EQ(text(), full);

    setText(tasksApp(23));
    clone("TSK.CLONAR", ";TSK003");
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(";TSK")), 24);
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK023"), 2), QStringLiteral("300"));
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK023"), 3), QStringLiteral("-300"));
    const QString tasks = text();
    clone("TSK.CLONAR", ";TSK003");
    EXPECT_EQ(text(), tasks);
}

TEST_F(Clones, ATaskCloneCarriesItsPinsUnderNamesOfItsOwn) {
    setText(linksApp());
    const QString source = element(QStringLiteral(";TSK000>"), QStringLiteral("TSK000"));
    clone("TSK.CLONAR", ";TSK000");

    // The task record is the template's, 300 twips right of and above its source; the rest is the source's.
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK002"), 0), QStringLiteral("TAREA_3"));
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK002"), 2), QStringLiteral("400"));
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK002"), 3), QStringLiteral("-100"));
    EXPECT_EQ(fieldOf(QStringLiteral(":ORG000TSK002"), 0), QStringLiteral(";EST001TSK002"));
    EXPECT_EQ(fieldOf(QStringLiteral(";EST001TSK002"), 0), QStringLiteral("Estado_2"));

    struct Pin {
        const char* key;
        const char* name;
        const char* link;
    } pins[] = {
        // Linked input pins keep their link; output pins drive an intermediate variable of their own.
        {":TIN000TSK002", "Marcha_02", ":INP000"},     {":TIN001TSK002", "Orden_02", ":CMD000"},
        {":TOT000TSK002", "Motor_02", ":VRI001"},      {":TOT001TSK002", "Nivel_02", ":VRI002"},
        {":TOT002TSK002", "Vorout_3_0_02", ":VRI003"},
    };
    for (const Pin& p : pins) {
        const QString key = QString::fromUtf8(p.key);
        EXPECT_EQ(fieldOf(key, 0), QString::fromUtf8(p.name)) << p.key;
        EXPECT_EQ(fieldOf(key, 5), QString::fromUtf8(p.name)) << p.key;
        EXPECT_EQ(fieldOf(key, 3), QString::fromUtf8(p.link)) << p.key;
        if (key.startsWith(QLatin1String(":TOT"))) {
            EXPECT_EQ(fieldOf(QString::fromUtf8(p.link), 0), key);
        }
    }
    // The clone's tokens name its pins by their new names.
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST000TSK002"), 1),
              QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor_02;FNC.LET.=;CPL.TIN000.$Marcha_02;XTN.NOV000.No_Var"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TRN000EST000TSK002"), 4),
              QStringLiteral("(;OPR.TIN001.Orden_02;CND.LOG.?;ARG.ONN000.ON;); __"));
    // No variable copies a pin of the clone: its connection records are gone.
    EXPECT_EQ(element(QStringLiteral("CNXTSK002>"), QStringLiteral("CNXTSK002")),
              QStringLiteral("\r\n<CNXTSK002>Conexiones\r\n</CNXTSK002>"));

    // The source task, its variables and their connections are as they were.
    EXPECT_EQ(element(QStringLiteral(";TSK000>"), QStringLiteral("TSK000")), source);
    EXPECT_EQ(fieldOf(QStringLiteral(":OUT000"), 3), QStringLiteral(":TOT000TSK000"));
    EXPECT_EQ(fieldOf(QStringLiteral(":VRI000"), 0), QStringLiteral(":TOT002TSK000"));
}

TEST_F(Clones, AnUnlinkedInputPinOfATaskCloneTakesItsDefaultName) {
    setText(linksApp());
    core.Regpropsave(QStringLiteral(":TIN001TSK000"), QStringLiteral("|||*"));
    clone("TSK.CLONAR", ";TSK000");
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN001TSK002"), 0), QStringLiteral("Varinp_2_2"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN001TSK002"), 5), QStringLiteral("Varinp_2_2"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TRN000EST000TSK002"), 4),
              QStringLiteral("(;OPR.TIN001.Varinp_2_2;CND.LOG.?;ARG.ONN000.ON;); __"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TRN000EST000TSK000"), 4),
              QStringLiteral("(;OPR.TIN001.Orden;CND.LOG.?;ARG.ONN000.ON;); __"));
}

TEST_F(Clones, RemovingACopysBlockLineLeavesTheOriginalBlockWhole) {
    const QStringList source{QStringLiteral(":MNB000EST000TSK000"), QStringLiteral(":MNB002EST000TSK000"),
                             QStringLiteral(":MNB003EST000TSK000")};
    struct Case {
        const char* word;
        const char* key;
        QStringList copy;  // the copy's block lines, all on link 0
    };
    const Case cases[] = {
        {"EST.CLONAR", ";EST000TSK000", {":MNB000EST001TSK000", ":MNB002EST001TSK000", ":MNB003EST001TSK000"}},
        {"TSK.CLONAR", ";TSK000", {":MNB000EST000TSK001", ":MNB002EST000TSK001", ":MNB003EST000TSK001"}},
    };
    for (const Case& c : cases) {
        setText(blockTaskApp());
        clone(c.word, c.key);
        EXPECT_EQ(holders(1), source) << c.word;
        EXPECT_EQ(holders(0), c.copy) << c.word;

        // The copy's opener takes its own else and closing lines; the copy's body and the original stay.
        core.Quitamaniobra(c.copy.at(0), QStringLiteral("MNB") + c.copy.at(0).mid(7));
        EXPECT_TRUE(holders(0).isEmpty()) << c.word;
        EXPECT_EQ(holders(1), source) << c.word;
        const QString copyBody = c.copy.at(0).left(4) + QStringLiteral("001") + c.copy.at(0).mid(7);
        EXPECT_EQ(fieldOf(copyBody, 1), kBody) << c.word;

        // And the other way round.
        setText(blockTaskApp());
        clone(c.word, c.key);
        core.Quitamaniobra(source.at(2), QStringLiteral("MNBEST000TSK000"));
        EXPECT_TRUE(holders(1).isEmpty()) << c.word;
        EXPECT_EQ(holders(0), c.copy) << c.word;
    }
}

TEST_F(Clones, AnApplicationWithoutFreeLinksRefusesCopiesOfBlocks) {
    // Links 0 to 99 taken: the state with block 1 is not cloned, the task holding it neither.
    QString app = blockTaskApp();
    QString closers;
    for (int n = 2; n <= 99; ++n)
        closers += QStringLiteral("\r\n") + mnb(QStringLiteral(":MNB099EST000TSK000"), closingLine(n));
    closers += QStringLiteral("\r\n") + mnb(QStringLiteral(":MNB099EST000TSK000"), closingLine(0));
    app.insert(app.indexOf(QStringLiteral("\r\n</MNBEST000TSK000>")), closers);
    for (const char* c : {"EST.CLONAR ;EST000TSK000", "TSK.CLONAR ;TSK000"}) {
        setText(app);
        dialogFake.calls.clear();
        const QStringList words = QString::fromUtf8(c).split(QLatin1Char(' '));
        core.Adminedicion(words.at(0), words.at(1));
        EXPECT_EQ(text(), app) << c;
        EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... "
                                                                    "Quite Algún Bloque Condicional")})
            << c;
    }
}

}  // namespace
