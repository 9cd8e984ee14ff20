// The display texts the application object composes for the task editor: the application view and one task
// window.
#include "store/storetest.h"

#include <QRegularExpression>

#include <functional>
#include <random>

#include "platform/ansicodec.h"
#include "platform/basictext.h"

namespace {

// The fixture adds one reader on top of StoreTest. The members core, setText, text and
// indicatorFake used below are inherited from that base, so the tests write the application text
// through setText and ask core for the texts composed from it.
class DisplayText : public StoreTest {
protected:
    // Calls core.Getapp with its three output texts and hands back just those the test passes a
    // pointer for. The connection text starts empty because Getapp appends to it, and the other
    // two start with a marker word because Getapp replaces them.
    QString getapp(QString* connect = nullptr, QString* reconn = nullptr, QString* docref = nullptr) {
        QString c;
        // A word that no expected text contains. If Getapp appended to this text or left it alone,
        // the exact comparisons in the tests would fail on it.
        QString r = QStringLiteral("stale");
        QString d = QStringLiteral("stale");
        const QString text = core.Getapp(c, r, d);
        if (connect) *connect = c;
        if (reconn) *reconn = r;
        if (docref) *docref = d;
        return text;
    }
};

// The worked example: two inputs, a command, a set-point, an output driven by a task pin, a monitor, a memory
// and one task with one input and one output pin.
const QString kExample = lines({
    "<PRG>Ejemplo",
    "<INP>Entradas|2||2|",
    "<:INP000>Marcha|1|p=0|||||||",
    "<:INP001>Paro|1|p=1|||||||",
    "</INP>",
    "<OUT>Salidas|1||1|",
    "<:OUT000>Motor|1|p=0|:TOT000TSK000||||||",
    "</OUT>",
    "<CMD>Comandos|1||1|",
    "<:CMD000>Reset|1|p=0|||Reset||",
    "</CMD>",
    "<AJS>Ajustes|1||1|",
    "<:AJS000>Tiempo|1|p=0|||Tiempo||",
    "</AJS>",
    "<MON>Monitores|1||1|",
    "<:MON000>Contador|1|p=0|||Contador||",
    "</MON>",
    "<ATR>Memorias|1||1|",
    "<:ATR000>Memoria|1|p=0|||Memoria||",
    "</ATR>",
    "<TSK>Tareas",
    "<;TSK000>PRINCIPAL||3000|1500|Secuencial|50||||||Base|0;0;0;0|||",
    "<DOC000TSK000>Documentación",
    "</DOC000TSK000>",
    "<TINTSK000>Entradas",
    "<:TIN000TSK000>Arranque|||:INP000||Arranque||",
    "</TINTSK000>",
    "<TOTTSK000>Salidas",
    "<:TOT000TSK000>Salida|||:OUT000||Salida||",
    "</TOTTSK000>",
    "<CNXTSK000>Conexiones",
    "</CNXTSK000>",
    "</TSK000>",
    "</TSK>",
    "</PRG>",
});

TEST_F(DisplayText, GetappGivesTheWorkedExample) {
    setText(kExample);
    QString connect;
    QString reconn;
    QString docref;
    // The parts between "<!>" are the title, the input column, the output column and then one part
    // for the task. A column entry reads label, key, name and key again, so INP000 named Marcha
    // becomes "INP_0¦INP000;Marcha¦INP000;". The last entry of a group carries "AVN", except in
    // the last group of a column. The task part begins with its two coordinates, 3000 and 1500,
    // followed by its name with the block key FBK000, its input pins and its output pins.
    EXPECT_EQ(
        getapp(&connect, &reconn, &docref),
        QStringLiteral("Editor de aplicaciones de control lógico<!>INP_0¦INP000;Marcha¦INP000;|INP_1¦INP001;Paro¦"
                       "INP001;AVN|CMD_0¦CMD000;Reset¦CMD000;AVN|AJS_0¦AJS000;Tiempo¦AJS000;<!>OUT_0¦OUT000;Motor¦"
                       "OUT000;AVN|MON_0¦MON000;Contador¦MON000;AVN|MEM_0¦ATR000;Memoria¦ATR000;<!>3000|1500|"
                       "PRINCIPAL¦FBK000|Arranque¦TIN000TSK000¦INP000|Salida¦TOT000TSK000¦OUT000"));
    // Both pairs come from pin records of the task. The receiving side stands to the left of the
    // equals sign, so an input pin comes before its source INP000, while for an output pin the
    // output OUT000 comes first and the pin second.
    EXPECT_EQ(connect, QStringLiteral("|:TIN000TSK000=:INP000|:OUT000=:TOT000TSK000"));
    // This list is built from the output's own record, whose link field holds ":TOT000TSK000", and
    // it drops the colons. Its text begins with two bars, unlike the connection list.
    EXPECT_EQ(reconn, QStringLiteral("||OUT000=TOT000TSK000"));
    // The documentation block of the task has no "DO$=" line, and the task is then listed with
    // XXX000 as its drawing.
    EXPECT_EQ(docref, QStringLiteral(";TSK000=XXX000"));
}

TEST_F(DisplayText, GetappAppendsToTheConnectionListAndReadsWithoutChanging) {
    setText(kExample);
    // The text passed in must survive at the front. A caller that wants just the current
    // connections has to pass an empty text.
    QString connect = QStringLiteral("|old");
    QString reconn;
    QString docref;
    core.Getapp(connect, reconn, docref);
    EXPECT_EQ(connect, QStringLiteral("|old|:TIN000TSK000=:INP000|:OUT000=:TOT000TSK000"));
    // Composing the texts is a pure reading: the stored text stays the same to the last character,
    // and no call reaches the indicator.
    EXPECT_EQ(text(), kExample);
    EXPECT_TRUE(indicatorFake.calls.isEmpty());
}

// Each case sets up a few record groups and compares one of the two columns. The last group of a
// column has no closing AVN. In the input column that is the set-points, or the events when they
// are shown, in which case the set-points close with AVN too.
TEST_F(DisplayText, GetappColumnsFollowTheGroupRules) {
    struct Case {
        const char* name;
        // The array behind each list lives as long as the cases array, because the lists are
        // initialised in place as members of an aggregate. The loop below can therefore read them.
        std::initializer_list<const char*> records;
        const char* column;  // the input column or, with a leading ">", the output column
    };
    // In the second case the one input closes with AVN, the one command does too, and the missing
    // set-points leave nothing after the last bar. In the two cases where a list ends early, the
    // valid record behind the stopping one must not appear: C after the unnamed INP001, and B
    // after the record without any bar. The event setting is compared as text, so "01" does not
    // count as "1".
    const Case cases[] = {
        {"no command leaves AVN standing alone",
         {"<INP>E", "<:INP000>A|1|", "</INP>", "<AJS>A", "<:AJS000>T|1|", "</AJS>"},
         "INP_0¦INP000;A¦INP000;AVN|AVN|AJS_0¦AJS000;T¦AJS000;"},
        {"no set-point ends the column in an empty item",
         {"<INP>E", "<:INP000>A|1|", "</INP>", "<CMD>C", "<:CMD000>R|1|", "</CMD>"},
         "INP_0¦INP000;A¦INP000;AVN|CMD_0¦CMD000;R¦CMD000;AVN|"},
        {"an empty name ends the list",
         {"<INP>E", "<:INP000>A|1|", "<:INP001>|1|", "<:INP002>C|1|", "</INP>"},
         "INP_0¦INP000;A¦INP000;AVN|AVN|"},
        {"a record of one field ends the list", {"<INP>E", "<:INP000>A", "<:INP001>B|1|", "</INP>"}, "AVN|AVN|"},
        {"events shown with the setting 1",
         {"<:DVC009>Eventos|1||", "<EVN>V", "<:EVN000>Alarma|1|", "</EVN>"},
         "AVN|AVN|AVN|EVN_0¦EVN000;Alarma¦EVN000;"},
        {"events hidden with the setting 01",
         {"<:DVC009>Eventos|01||", "<EVN>V", "<:EVN000>Alarma|1|", "</EVN>"},
         "AVN|AVN|"},
        {"memories carry the label MEM",
         {"<ATR>M", "<:ATR000>Mem|1|", "<:ATR001>Mem2|1|", "</ATR>"},
         ">AVN|AVN|MEM_0¦ATR000;Mem¦ATR000;|MEM_1¦ATR001;Mem2¦ATR001;"},
    };
    for (const Case& c : cases) {
        QString t;
        // CR LF goes in front of every record, so the text begins with a line break, as the editor
        // fixture does. One more break closes the last record.
        for (const char* l : c.records) t += QStringLiteral("\r\n") + QString::fromUtf8(l);
        setText(t + QStringLiteral("\r\n"));
        const QStringList parts = getapp().split(QStringLiteral("<!>"));
        // Four parts come out even without a task: title, input column, output column and an empty
        // last part. The check must stop the test on another count, since the indexes up to 3 are
        // read right after it.
        ASSERT_EQ(parts.size(), 4) << c.name;
        QString expected = QString::fromUtf8(c.column);
        // The mark is stripped before the comparison. It picks part 2, the output column, in place
        // of part 1.
        const bool output = expected.startsWith(QLatin1Char('>'));
        if (output) expected = expected.mid(1);
        EXPECT_EQ(parts.at(output ? 2 : 1), expected) << c.name;
        EXPECT_EQ(parts.at(3), QString()) << c.name;  // no task: the text ends with "<!>"
    }
}

TEST_F(DisplayText, GetappOutputSideListTakesOnlyPinKeys) {
    // OUT000 links to another output, ":OUT001", and must be left out, while the links of OUT001
    // and MON000 name output pins and are kept. Task TSK002 is not in this text, which shows that
    // the list rests on the output records alone and not on finding the pin.
    setText(lines({"<OUT>S", "<:OUT000>A|1|p=0|:OUT001|", "<:OUT001>B|1|p=1|:TOT000TSK002|", "</OUT>", "<MON>M",
                   "<:MON000>C|1|p=0|:TOT001TSK002|", "</MON>", ""}));
    QString reconn;
    getapp(nullptr, &reconn);
    // Outputs come before monitors in the list, and the record without a pin link leaves no empty
    // entry between them.
    EXPECT_EQ(reconn, QStringLiteral("||OUT001=TOT000TSK002|MON000=TOT001TSK002"));
}

TEST_F(DisplayText, GetappTaskBlocksConnectionsAndDrawings) {
    // The numbering of the tasks has a gap at TSK001, which does not end the list: TSK002 is still
    // read and keeps its own number. Pin TIN001 has no link, connection CNX001 has no source in
    // field 3, and the drawing DRW009 sits in the documentation of a state, so none of these may
    // add to the connections or the drawings.
    setText(lines({
        "<TSK>Tareas",
        "<;TSK000>UNO||100|200|||||||||||",
        "<DOC000TSK000>Doc",
        "</DOC000TSK000>",
        "<TINTSK000>E",
        "<:TIN000TSK000>a|||:VRI004||a||",
        "<:TIN001TSK000>b|||||b||",
        "</TINTSK000>",
        "<TOTTSK000>S",
        "<:TOT000TSK000>c|||:VRI004||c||",
        "<:TOT001TSK000>d|||:OUT003||d||",
        "</TOTTSK000>",
        "<CNXTSK000>C",
        "<:CNX000TSK000>k|||:TOT000TSK000||:MON001||",
        "<:CNX001TSK000>l|||||:MON002||",
        "</CNXTSK000>",
        "<ESTTSK000>Estados",
        "<;EST000TSK000>Estado_1|1|2|||||",
        "<DOC000EST000TSK000>",
        "DO$=DRW009",
        "</DOC000EST000TSK000>",
        "</EST000TSK000>",
        "</ESTTSK000>",
        "</TSK000>",
        "<;TSK002>DOS||-50|300|||||||||||",
        "<DOC000TSK002>Doc",
        "TL$=Dibujo",
        "DO$=DRW012",
        "</DOC000TSK002>",
        "<TINTSK002>E",
        "</TINTSK002>",
        "</TSK002>",
        "<;TSK003>||0|0|",
        "</TSK>",
        "",
    }));
    QString connect;
    QString docref;
    const QStringList parts = getapp(&connect, nullptr, &docref).split(QStringLiteral("<!>"));
    // Title, two columns and two tasks make five parts. TSK003 has a record but no name and adds
    // no part.
    ASSERT_EQ(parts.size(), 5);
    // Pins of one side are separated by semicolons and read name, key and linked key. The unlinked
    // pin b still shows, with nothing after its last separator. Coordinates 100 and 200 are taken
    // from the task record.
    EXPECT_EQ(parts.at(3), QStringLiteral("100|200|UNO¦FBK000|a¦TIN000TSK000¦VRI004;b¦TIN001TSK000¦|c¦TOT000TSK000¦"
                                          "VRI004;d¦TOT001TSK000¦OUT003"));
    // A task without pins keeps both bars, so the places of the input and output lists do not
    // move. The block key follows the task number, FBK002, and not the position in the list.
    EXPECT_EQ(parts.at(4), QStringLiteral("-50|300|DOS¦FBK002||"));
    // An input pin linked to an intermediate variable is a connection, an output pin is not; the connection
    // records give field 5 "=" field 3.
    EXPECT_EQ(connect, QStringLiteral("|:TIN000TSK000=:VRI004|:OUT003=:TOT001TSK000|:MON001=:TOT000TSK000"));
    // The drawing of a state does not count for its task; an empty task name ends the task list.
    EXPECT_EQ(docref, QStringLiteral(";TSK000=XXX000;TSK002=DRW012"));
}

TEST_F(DisplayText, GetappOfTheEditorFixture) {
    setText(ansi::readFile(testenv::fixture(QStringLiteral("taskeditor/editor.txt"))).text);
    QString connect;
    QString reconn;
    QString docref;
    const QString app = getapp(&connect, &reconn, &docref);
    // Three fixed parts and two tasks, TSK000 and TSK001.
    EXPECT_EQ(app.split(QStringLiteral("<!>")).size(), 5);
    // The entries run task by task, with input pins before output pins. The command CMD000 serves
    // as a source in the same way as an input, and the monitor MON000 as a target in the same way
    // as an output.
    EXPECT_EQ(connect, QStringLiteral("|:TIN000TSK000=:INP000|:TIN001TSK000=:CMD000|:OUT000=:TOT000TSK000"
                                      "|:MON000=:TOT001TSK000|:TIN000TSK001=:INP001"));
    EXPECT_EQ(reconn, QStringLiteral("||OUT000=TOT000TSK000|MON000=TOT001TSK000"));
    EXPECT_EQ(docref, QStringLiteral(";TSK000=XXX000;TSK001=DRW003"));
}

// ---- Task display text ----------------------------------------------------------------------------------------

const QString kTask = lines({
    "<TSK>Tareas",
    "<;TSK003>TRES||10|20|Secuencial|50||500;600;7000;4000|;EST000TSK003||0|Base|1;0;1;0|-200;300;||",
    "<ORGTSK003>Orígenes",
    "<:ORG000TSK003>;EST000TSK003|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __|Inicio|||",
    "<:ORG001TSK003>;EST001TSK003|100|-200|12|c1|Otro|X||",
    "<:ORG002TSK003>|1|2||c|Cortado|||",
    "<:ORG003TSK003>;EST001TSK003|1|2||c|Tras el corte|||",
    "</ORGTSK003>",
    "<ESTTSK003>Estados",
    "<;EST700TSK003>Encendido|150|200|||||",
    "<MNBEST700TSK003>Maniobras",
    "<:MNB000EST700TSK003>|m700||||||",
    "</MNBEST700TSK003>",
    "</EST700TSK003>",
    "<;EST000TSK003>Estado_1|-100|123456|||||",
    "<MNBEST000TSK003>Maniobras",
    "<:MNB000EST000TSK003>|a1|||X|||",
    "<:MNB001EST000TSK003>|a2||||||",
    "<:MNB002EST000TSK003>|||||||",
    "<:MNB003EST000TSK003>|a4||||||",
    "</MNBEST000TSK003>",
    "<TRNEST000TSK003>Transiciones",
    "<:TRN000EST000TSK003>;EST001TSK003|10|20|3|c2||X||",
    "<:TRN001EST000TSK003>|10|20||c3||||",
    "<:TRN002EST000TSK003>;EST000TSK003|10|20||c4||||",
    "</TRNEST000TSK003>",
    "</EST000TSK003>",
    "<;EST001TSK003>Estado_2|450|5|||||",
    "<MNBEST001TSK003>Maniobras",
    "<:MNB000EST001TSK003>|b1||||||",
    "</MNBEST001TSK003>",
    "<TRNEST001TSK003>Transiciones",
    "<:TRN000EST001TSK003>;DTN006=Anterior|1|2||c5||||",
    "</TRNEST001TSK003>",
    "</EST001TSK003>",
    "</ESTTSK003>",
    "</TSK003>",
    "<;TSK004>CORTA||0|0||",
    "<ESTTSK004>Estados",
    "<;EST000TSK004>Solo|1|2",
    "</ESTTSK004>",
    "</TSK004>",
    "</TSK>",
    "",
});

// The task text is arranged so that each list has something to stop it: ORG002 and TRN001 have no
// target state, and MNB002 has no text. The complete records behind them, ORG003, TRN002 and
// MNB003, must not show up in the results.
TEST_F(DisplayText, GetsecComposesTheTaskTexts) {
    setText(kTask);
    QString sequence;
    QString poslist;
    QString props;
    const QString list = core.Getsec(QStringLiteral(";TSK003"), sequence, poslist, props);
    // Origins come first, then the transitions of the states. An entry gives the coordinates, a
    // label or number, the key of the record, its target, its condition and its mark. The
    // condition of ORG000 contains semicolons and must pass through whole. The target
    // ";DTN006=Anterior" names no state and is still listed as it stands.
    EXPECT_EQ(list, QStringLiteral("|6000|1200|0:Inicio|:ORG000TSK003|;EST000TSK003|"
                                   "(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __||"
                                   "|100|-200|2:Otro|:ORG001TSK003|;EST001TSK003|c1|X|"
                                   "|10|20|3|:TRN000EST000TSK003|;EST001TSK003|c2|X|"
                                   "|1|2||:TRN000EST001TSK003|;DTN006=Anterior|c5||"));
    // The head holds the four geometry numbers with bars in place of semicolons, the view offset,
    // the key, the name joined to "Base" and the flags. Every state follows behind "<$>", in the
    // order of the text and not of the numbers, so EST700 comes before EST000. Manoeuvre a1
    // carries its mark X, while a2 has an empty place there.
    EXPECT_EQ(sequence, QStringLiteral("500|600|7000|4000|-200;300;|;TSK003|TRES - Base|1;0;1;0"
                                       "<$>150|200|;EST700TSK003|Encendido|:MNB000EST700TSK003|m700|"
                                       "<$>-100|123456|;EST000TSK003|Estado_1|:MNB000EST000TSK003|a1|X"
                                       "|:MNB001EST000TSK003|a2|"
                                       "<$>450|5|;EST001TSK003|Estado_2|:MNB000EST001TSK003|b1|"));
    // A negative coordinate keeps its sign; a long one keeps its last five characters.
    EXPECT_EQ(poslist, QStringLiteral("|00150:00200=EST700TSK003|-0100:23456=EST000TSK003|00450:00005=EST001TSK003"));
    // The state key comes from the task record, where it stands right behind the geometry.
    EXPECT_EQ(props, QStringLiteral(";EST000TSK003|"));
    EXPECT_EQ(text(), kTask);
}

TEST_F(DisplayText, GetsecEdgeCases) {
    setText(kTask);
    // A missing task leaves the texts as they were.
    QString sequence = QStringLiteral("s");
    // Three different letters are used, so that the joined comparison below shows whether any one
    // of the texts was touched.
    QString poslist = QStringLiteral("p");
    QString props = QStringLiteral("r");
    EXPECT_EQ(core.Getsec(QStringLiteral(";TSK009"), sequence, poslist, props), QString());
    EXPECT_EQ(sequence + poslist + props, QStringLiteral("spr"));

    // A short task record reads its missing fields as empty: the default geometry, no view offset.
    sequence.clear();
    poslist = QStringLiteral("|x");
    EXPECT_EQ(core.Getsec(QStringLiteral(";TSK004"), sequence, poslist, props), QString());
    // Without a geometry field the numbers 3000, 2000, 10000 and 7000 are used. The dash after the
    // name stays although nothing follows it. The state has no closing line and no manoeuvres and
    // is listed all the same, ending with its name.
    EXPECT_EQ(sequence, QStringLiteral("3000|2000|10000|7000||;TSK004|CORTA - |<$>1|2|;EST000TSK004|Solo"));
    EXPECT_EQ(poslist, QStringLiteral("|x|00001:00002=EST000TSK004"));  // appended to what was passed
    // The text still held "r" from the first call, so the lone bar shows that it is replaced when
    // the task is found, unlike the position list.
    EXPECT_EQ(props, QStringLiteral("|"));
}

// Every display text the editor reads from an application object: the application view's texts, then the texts of
// the windows of tasks 0, 1 and 7, read in that order (as the editor does) or the windows first.
QStringList displayTexts(Classcore& c, bool windowsFirst = false) {
    QStringList windows;
    const auto readWindows = [&] {
        // The editor fixture has no TSK007. It is asked for because one of the changes below puts
        // a record with that key inside task 1, and the window must appear and vanish with it.
        for (const char* task : {";TSK000", ";TSK001", ";TSK007"}) {
            // New texts for each task, since Getsec appends to the position list and leaves the
            // texts alone when the task is missing. Shared ones would carry one task's positions
            // into the next.
            QString sequence;
            QString poslist;
            QString props;
            // The inner append, and Getsec with it, runs before the later ones, so the three texts
            // are already filled when they are added. Each task gives four entries.
            windows << c.Getsec(QLatin1String(task), sequence, poslist, props) << sequence << poslist << props;
        }
    };
    if (windowsFirst) readWindows();
    QString connect;
    QString reconn;
    QString docref;
    // A braced list is evaluated from left to right, so Getapp has filled the three texts before
    // they are copied. The order of these elements matters for that reason.
    QStringList texts{c.Getapp(connect, reconn, docref), connect, reconn, docref};
    if (!windowsFirst) readWindows();
    // The windows always come after the application texts, whichever was read first. The result
    // has 4 + 3 * 4 = 16 entries in fixed places, and lists read in different orders can be
    // compared directly.
    return texts + windows;
}

// The texts of a task are read again only when the task's own lines changed: after any change, what the application
// object answers is what a first reading of the text answers.
TEST_F(DisplayText, TextsReadAgainAfterAChangeAreThoseOfAFirstReading) {
    // Puts a changed text into core as a whole, replacing every occurrence of the searched text.
    // The check makes sure that a case really changes something, but a failure there leaves just
    // this helper, not the test.
    const auto replaced = [&](const char* from, const char* to) {
        QString t = text();
        ASSERT_TRUE(t.contains(QLatin1String(from))) << from;
        setText(t.replace(QLatin1String(from), QLatin1String(to)));
    };
    setText(ansi::readFile(testenv::fixture(QStringLiteral("taskeditor/editor.txt"))).text);
    // Reads everything once, so that the first change meets texts that were already read.
    displayTexts(core);
    // The cases share one core and build on each other, so their order must stay: the record taken
    // out was put in two cases before, and the closing line that comes back was lost in the case
    // just above it.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a state of task 1 moved",
         [&] { core.Regpropsave(QStringLiteral(";EST000TSK001"), QStringLiteral("|2600")); }},
        {"a pin of task 0 renamed", [&] { core.Regpropsave(QStringLiteral(":TIN000TSK000"), QStringLiteral("Otra")); }},
        {"a line before the tasks", [&] { replaced("<:INP001>", "<:INP002>Nueva|1|p=2|||\r\n<:INP001>"); }},
        {"a task record inside task 1", [&] { replaced("</TSK001>", "<;TSK007>INTRUSA||0|0|||||||\r\n</TSK001>"); }},
        {"task 0 changed meanwhile",
         [&] { core.Regpropsave(QStringLiteral(";EST000TSK000"), QStringLiteral("Primero")); }},
        {"the record taken out again", [&] { replaced("<;TSK007>INTRUSA||0|0|||||||\r\n", ""); }},
        {"the closing line of task 0 lost", [&] { replaced("</TSK000>", "</TSKxxx>"); }},
        {"the closing line back", [&] { replaced("</TSKxxx>", "</TSK000>"); }},
        {"task 1 taken out",
         [&] {
             QString t = text();
             const qsizetype from = t.indexOf(QStringLiteral("\r\n<;TSK001>"));
             // The 9 is the length of "</TSK001>". The cut runs from the line break before the
             // record up to the end of the closing line, whose own break remains, so the
             // neighbouring lines stay separated by one break.
             const qsizetype to = t.indexOf(QStringLiteral("</TSK001>")) + 9;
             ASSERT_TRUE(from > 0 && to > from);
             setText(t.remove(from, to - from));
         }},
    };
    for (const auto& c : cases) {
        c.change();
        // An object that has read nothing yet has to work from the whole text, and its answers are
        // the measure for core.
        Classcore fresh;
        fresh.setCoreText(text());
        // The comparison also reads core again, which leaves it with texts from this state when
        // the next case changes the text.
        EXPECT_EQ(displayTexts(core), displayTexts(fresh)) << c.what;
    }
}

// ---- Damaged texts ---------------------------------------------------------------------------------------------

// The editor fixture as a list of lines (the first one empty: the text begins with CR LF).
QStringList fixtureLines() {
    return ansi::readFile(testenv::fixture(QStringLiteral("taskeditor/editor.txt"))).text.split(QStringLiteral("\r\n"));
}

// Texts whose blocks do not nest or whose record lines repeat, as the loader accepts them: the texts the application
// object keeps for a task are those of a fresh reading after every edit and every undo step.
TEST_F(DisplayText, KeptTextsOfDamagedTextsAreThoseOfAFreshReading) {
    // The first line that begins with the text.
    const auto find = [](const QStringList& l, const char* start) {
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l.at(i).startsWith(QLatin1String(start))) return i;
        // The cast keeps both return statements of the same type, which the deduced return type of
        // the lambda requires.
        return qsizetype(-1);
    };
    // A line taken out and put before another one.
    const auto moved = [&](const char* line, const char* before) {
        // The inner lambda runs after the outer call has ended, so it copies its parameters. A
        // reference to them would dangle.
        return [=](QStringList& l) {
            const qsizetype from = find(l, line);
            ASSERT_GE(from, 0) << line;
            const QString taken = l.takeAt(from);
            // Searched after the line was taken out, so the index already counts in the shortened
            // list.
            const qsizetype to = find(l, before);
            ASSERT_GE(to, 0) << before;
            l.insert(to, taken);
        };
    };
    // A copy of a record line with another name put before a line.
    const auto copied = [&](const char* line, const char* name, const char* before) {
        return [=](QStringList& l) {
            const qsizetype from = find(l, line);
            const qsizetype to = find(l, before);
            ASSERT_TRUE(from >= 0 && to >= 0) << line << before;
            const QString copy = l.at(from);
            const qsizetype gt = copy.indexOf(QLatin1Char('>'));
            // Keeps the key up to ">", puts in the new name and goes on from the first bar behind
            // it. With the name COPIA, the line "<;TSK001>X|a" would become "<;TSK001>COPIA|a".
            l.insert(to, copy.left(gt + 1) + QLatin1String(name) + copy.mid(copy.indexOf(QLatin1Char('|'), gt)));
        };
    };
    // An edit of the lines of the application text.
    const auto edited = [&](const std::function<void(QStringList&)>& edit) {
        // Splitting and joining with the same separator gives back the untouched lines exactly,
        // including the empty one at the front.
        QStringList l = text().split(QStringLiteral("\r\n"));
        edit(l);
        setText(l.join(QStringLiteral("\r\n")));
    };
    // The damage is applied before core reads the text for the first time in a case, and the edit
    // comes after that reading. The edits are aimed at records that the damage has put on the
    // wrong side of a closing line or has doubled.
    const struct {
        const char* what;
        std::function<void(QStringList&)> damage;
        std::function<void()> edit;
    } cases[] = {
        {"a state after its task's closing line, moved", moved("</TSK000>", "<;EST002TSK000>"),
         [&] { core.Regpropsave(QStringLiteral(";EST002TSK000"), QStringLiteral("|4500")); }},
        {"a transition after its task's closing line, moved", moved("</TSK000>", "<:TRN000EST001TSK000>"),
         [&] { core.Regpropsave(QStringLiteral(":TRN000EST001TSK000"), QStringLiteral("|4000")); }},
        {"the pins of task 0 closed after a pin of task 1, that pin renamed", moved("</TINTSK000>", "</TINTSK001>"),
         [&] { core.Regpropsave(QStringLiteral(":TIN000TSK001"), QStringLiteral("Otra")); }},
        {"the documentation of task 0 closed after that of task 1, whose drawing changes",
         moved("</DOC000TSK000>", "</DOC000TSK001>"),
         [&] { edited([&](QStringList& l) { l.replace(find(l, "DO$=DRW003"), QStringLiteral("DO$=DRW004")); }); }},
        {"task 1's record line without a name in place of a line of task 0 as long", [](QStringList&) {},
         [&] {
             edited([&](QStringList& l) {
                 const qsizetype at = find(l, "<:TIN001TSK000>");
                 // The new line is filled with bars to the length of the old one. The text keeps
                 // its length and the lines behind it their positions, so the change can be
                 // noticed from the content alone.
                 l.replace(at, QStringLiteral("<;TSK001>").leftJustified(l.at(at).size(), QLatin1Char('|')));
             });
         }},
        {"task 1's record line twice, the first one renamed", copied("<;TSK001>", "COPIA", "<TSK>"),
         [&] { core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("OTRA")); }},
    };
    for (const auto& c : cases) {
        QStringList l = fixtureLines();
        c.damage(l);
        setText(l.join(QStringLiteral("\r\n")));
        // The calls keep this order in every case: RESET once the damaged text is in place, BACK
        // after the edit, and UNDO after a comparison.
        core.Deshacerfunc(QStringLiteral("RESET"));
        // Has core read the damaged text now. Without it the edit would meet nothing read from
        // this text.
        displayTexts(core);
        c.edit();
        core.Deshacerfunc(QStringLiteral("BACK"));
        // The first round compares after the edit, the second after the UNDO at the end of the
        // first. The UNDO that ends the second round is not compared, and the next case sets a
        // whole new text.
        for (const char* step : {"edited", "undone"}) {
            Classcore fresh;
            fresh.setCoreText(text());
            EXPECT_EQ(displayTexts(core), displayTexts(fresh)) << c.what << ", " << step;
            core.Deshacerfunc(QStringLiteral("UNDO"));
        }
    }
}

// Damaged variants of the editor fixture, edited and stepped back at random. A task of it is damaged: its closing
// line moved up, a closing line inside it moved down, or its record line copied elsewhere (with or without a name);
// then fields are written, lines copied or dropped, and undo steps taken.
TEST_F(DisplayText, KeptTextsOfRandomlyDamagedTextsAreThoseOfAFreshReading) {
    const QStringList fixture = fixtureLines();
    // Gives a number from 0 to n - 1, and 0 when n is zero or negative, which avoids a division by
    // zero for empty ranges.
    const auto below = [](std::mt19937& random, qsizetype n) { return n > 0 ? qsizetype(random() % n) : 0; };
    // A line at random (not the empty one in front of the text).
    const auto anywhere = [&](std::mt19937& random, const QStringList& l) { return 1 + below(random, l.size() - 1); };
    // A line at random among those between two lines that begin with a text.
    const auto among = [&](std::mt19937& random, const QStringList& l, const QString& start, qsizetype from,
                           qsizetype to) {
        QList<qsizetype> found;
        // Both ends are excluded, and the upper one may lie beyond the list, as it can with the 40
        // lines of margin used below. When no line matches, the answer is the lower end itself.
        for (qsizetype i = from + 1; i < qMin(to, l.size()); ++i)
            if (l.at(i).startsWith(start)) found << i;
        return found.isEmpty() ? from : found.at(below(random, found.size()));
    };
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // The number sequence of mt19937 is laid down by the standard, and plain remainders are
        // taken from it, so a seed reported by a failure brings back the same damage and the same
        // steps.
        std::mt19937 random(seed);
        QStringList l = fixture;
        const QString task = random() % 2 ? QStringLiteral("TSK000") : QStringLiteral("TSK001");
        // A search in a string list by regular expression needs a match of the whole line, hence
        // the ".*" for the fields behind the key. The closing line has no fields and is searched
        // as plain text.
        const qsizetype first = l.indexOf(QRegularExpression(QStringLiteral("<;%1>.*").arg(task)));
        const qsizetype last = l.indexOf(QStringLiteral("</%1>").arg(task));
        ASSERT_TRUE(first > 0 && last > first);
        switch (random() % 3) {
        // With first at 10 and last at 20 the new place is between 11 and 19, so the closing line
        // moves up but stays below the record line.
        case 0: l.move(last, first + 1 + below(random, last - first - 1)); break;
        case 1: {
            // The shift may be zero, which leaves the line in place, and reaches at most the last
            // line of the text.
            const qsizetype closing = among(random, l, QStringLiteral("</"), first, last);
            l.move(closing, closing + below(random, l.size() - closing));
            break;
        }
        default: {
            QString copy = l.at(first);
            const qsizetype gt = copy.indexOf(QLatin1Char('>'));
            // In half of the copies the name between ">" and the first bar is removed. An empty
            // name ends the task list in Getapp, so such a copy can hide the tasks behind it.
            if (random() % 2) copy.remove(gt + 1, copy.indexOf(QLatin1Char('|')) - gt - 1);
            l.insert(anywhere(random, l), copy);
        }
        }
        setText(l.join(QStringLiteral("\r\n")));
        core.Deshacerfunc(QStringLiteral("RESET"));
        displayTexts(core);
        for (int step = 0; step < 10; ++step) {
            // Split again in every step, because field writes and undo steps change the text
            // without going through this list.
            l = text().split(QStringLiteral("\r\n"));
            const unsigned kind = random() % 4;
            if (kind == 0) {
                // The range runs from the task's record line to 39 lines past its closing line, as
                // they stood in the undamaged fixture. The two indexes are not adjusted to later
                // edits, so they mark a region and not the exact task.
                const QString line = l.at(among(random, l, QStringLiteral("<"), first - 1, last + 40));
                // The key is what stands between the angle brackets: "<;TSK000>" has its ">" at
                // index 8, and 7 characters from index 1 give ";TSK000". The line may also be a
                // closing one, whose key then begins with a slash.
                core.Regpropsave(line.mid(1, line.indexOf(QLatin1Char('>')) - 1),
                                 QStringLiteral("|%1").arg(random() % 9000));
            } else if (kind == 3) {
                core.Deshacerfunc(QStringLiteral("UNDO"));
            } else {
                // Held within the list, since dropped lines may have made it shorter than the
                // region and removeAt needs a valid index.
                const qsizetype at = qMin(first + below(random, last + 40 - first), l.size() - 1);
                if (kind == 1) l.insert(at, l.at(anywhere(random, l)));
                else l.removeAt(at);
                setText(l.join(QStringLiteral("\r\n")));
            }
            // Follows each write, copied line or dropped line, but not an UNDO step.
            if (kind != 3) core.Deshacerfunc(QStringLiteral("BACK"));
            // A new object, its windows read before its application view.
            Classcore fresh;
            fresh.setCoreText(text());
            // Both lists have the same layout although they were read in opposite orders, so the
            // answers may not depend on which text was asked for first. The test stops at the
            // first difference, as the later steps build on this text, and the message gives the
            // seed and step to repeat.
            ASSERT_EQ(displayTexts(core), displayTexts(fresh, true)) << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace
