/*
 * Builds application texts for the model editing tests, line by line. stateBlock() returns the
 * lines of one state with its nested blocks, and linksApp() sets such lists among interface
 * variables, pins, connections and origins, then joins all the lines into one text. Links are
 * written by hand, often at both ends, so a change to one record may need a matching change in
 * another. The tests compare whole records and label places taken from this text, so its names,
 * numbers and coordinates are part of their expected results.
 */
#include "editingtest.h"

QStringList stateBlock(const QString& key, const QString& fields, const QStringList& maneuvers,
                       const QStringList& transitions, bool withTransitionBlock) {
    // The key without its leading mark: ;EST000TSK000 gives EST000TSK000, used in
    // <DOC000EST000TSK000> and in the closing tag, while the opening tag keeps the whole key.
    const QString k = key.mid(1);
    QStringList l;
    l << QLatin1Char('<') + key + QLatin1Char('>') + fields;
    l << QStringLiteral("<DOC000") + k + QLatin1Char('>') << QStringLiteral("</DOC000") + k + QLatin1Char('>');
    // The + binds tighter than <<, so each tag is put together before it is appended; appending a
    // list adds its lines one by one, and an empty list adds none.
    l << QStringLiteral("<MNB") + k + QStringLiteral(">Maniobras") << maneuvers
      << QStringLiteral("</MNB") + k + QLatin1Char('>');
    // Without the flag not even the empty TRN tags are written, and the transitions passed are
    // ignored.
    if (withTransitionBlock)
        l << QStringLiteral("<TRN") + k + QStringLiteral(">Transiciones") << transitions
          << QStringLiteral("</TRN") + k + QLatin1Char('>');
    l << QStringLiteral("</") + k + QLatin1Char('>');
    return l;
}

QString linksApp() {
    QStringList l;
    l << QStringLiteral("<PRG>Prueba");
    l << QStringLiteral("<INP>Entradas|2||2|") << rec(":INP000", "Marcha|1|p=0", 20) << rec(":INP001", "Paro|1|p=1", 20)
      << QStringLiteral("</INP>");
    l << QStringLiteral("<CMD>Comandos|1||1|") << rec(":CMD000", "Orden|1|p=0|||Orden", 12) << QStringLiteral("</CMD>");
    l << QStringLiteral("<OUT>Salidas|3||3|") << rec(":OUT000", "Motor|1|p=0|:TOT000TSK000", 20)
      << rec(":OUT002", "Luz|1|p=1|:TOT000TSK000", 20) << rec(":OUT003", "Sirena|1|p=2|:TOT000TSK000", 20)
      << QStringLiteral("</OUT>");
    l << QStringLiteral("<MON>Monitores|1||1|") << rec(":MON000", "Nivel|1|p=0|:TOT001TSK000||Nivel", 12)
      << QStringLiteral("</MON>");
    l << QStringLiteral("<ATR>Memorias|1||1|") << rec(":ATR000", "Cuenta|1|p=0|:TOT001TSK000||Cuenta", 12)
      << QStringLiteral("</ATR>");
    l << QStringLiteral("<VRI>Intermedias|1||1|") << rec(":VRI000", ":TOT002TSK000|1|p=0|||:TOT002TSK000", 8)
      << QStringLiteral("</VRI>");
    l << QStringLiteral("<TSK>Tareas");
    l << QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||");
    l << QStringLiteral("<DOC000TSK000>Documentación") << QStringLiteral("</DOC000TSK000>");
    l << QStringLiteral("<TINTSK000>Entradas") << rec(":TIN000TSK000", "Marcha|||:INP000||Marcha", 8)
      << rec(":TIN001TSK000", "Orden|||:CMD000||Orden", 8) << QStringLiteral("</TINTSK000>");
    l << QStringLiteral("<TOTTSK000>Salidas") << rec(":TOT000TSK000", "Motor|||:OUT000||Motor", 8)
      << rec(":TOT001TSK000", "Nivel|||:MON000||Nivel", 8)
      << rec(":TOT002TSK000", "Vorout_3_0|||:VRI000||Vorout_3_0", 8) << QStringLiteral("</TOTTSK000>");
    // One record for each further target of an output pin, with the pin in field 3 and the target
    // in field 5: TOT000TSK000 names OUT000 in its own record and reaches OUT002 and OUT003
    // through these.
    l << QStringLiteral("<CNXTSK000>Conexiones") << rec(":CNX000TSK000", "Connect_1|||:TOT000TSK000||:OUT002", 8)
      << rec(":CNX001TSK000", "Connect_2|||:TOT000TSK000||:OUT003", 8)
      << rec(":CNX002TSK000", "Connect_3|||:TOT001TSK000||:ATR000", 8) << QStringLiteral("</CNXTSK000>");
    l << QStringLiteral("<ORGTSK000>Orígenes")
      << rec(":ORG000TSK000", ";EST001TSK000|6000|1200||" + kNoCondition + "|Inicio", 9)
      << rec(":ORG001TSK000", ";EST001TSK000|7000|1200||" + kNoCondition + "|Otro", 9)
      << rec(":ORG002TSK000", ";EST000TSK000|8000|1200||" + kNoCondition + "|Tercero", 9)
      << QStringLiteral("</ORGTSK000>");
    l << QStringLiteral("<ESTTSK000>Estados");
    // The maneuver and the first transition mention pins by number and name, so renaming a pin in
    // this text means changing them too.
    l << stateBlock(
        QStringLiteral(";EST000TSK000"), QStringLiteral("Estado_1|5000|450|||||"),
        {rec(":MNB000EST000TSK000", "|FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Marcha;XTN.NOV000.No_Var",
             8)},
        {rec(":TRN000EST000TSK000", ";EST001TSK000|10|20||(;OPR.TIN001.Orden;CND.LOG.?;ARG.ONN000.ON;); __", 9),
         rec(":TRN001EST000TSK000", ";EST000TSK000|10|20||" + kNoCondition, 9)});
    l << stateBlock(QStringLiteral(";EST001TSK000"), QStringLiteral("Estado_2|5000|2000|||||"), {},
                    {rec(":TRN000EST001TSK000", ";EST000TSK000|10|20||" + kNoCondition, 9),
                     rec(":TRN001EST001TSK000", ";EST001TSK000|10|20||" + kNoCondition, 9)});
    l << QStringLiteral("</ESTTSK000>") << QStringLiteral("</TSK000>");
    // Its only state is EST001, a number that task 0 uses too, so the two keys differ only in
    // their TSK part.
    l << QStringLiteral("<;TSK001>AUXILIAR||100|900|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||");
    l << QStringLiteral("<TINTSK001>Entradas") << rec(":TIN000TSK001", "Motor|||:TOT000TSK000||Motor", 8)
      << QStringLiteral("</TINTSK001>");
    l << QStringLiteral("<TOTTSK001>Salidas") << QStringLiteral("</TOTTSK001>");
    l << QStringLiteral("<CNXTSK001>Conexiones") << QStringLiteral("</CNXTSK001>");
    l << QStringLiteral("<ORGTSK001>Orígenes")
      << rec(":ORG000TSK001", ";EST001TSK001|6000|1200||" + kNoCondition + "|Inicio", 9)
      << QStringLiteral("</ORGTSK001>");
    l << QStringLiteral("<ESTTSK001>Estados");
    l << stateBlock(
        QStringLiteral(";EST001TSK001"), QStringLiteral("Estado_2|5000|450|||||"), {},
        {rec(":TRN000EST001TSK001", ";EST001TSK001|10|20||(;OPR.TIN000.Motor;CND.LOG.?;ARG.ONN000.ON;); __", 9)});
    l << QStringLiteral("</ESTTSK001>") << QStringLiteral("</TSK001>");
    l << QStringLiteral("</TSK>") << QStringLiteral("</PRG>");
    QString t;
    // The break goes before each line, so the text starts with CR LF and does not end with one; a
    // replacement anchored on a break plus a tag relies on this.
    for (const QString& line : l) t += QStringLiteral("\r\n") + line;
    return t;
}
