// The Ladder converter: golden listings of fixture applications, one per rule, and the operand, flag, edge and
// warning helpers it is built on.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "drawing/ladderconvert.h"
#include "laddertest.h"

using namespace laddertest;

namespace {

const QString kBanner = QStringLiteral(
    "********        La conversión cubre sólamente las funciones soportadas en forma directa por el Lenguaje "
    "LADDER        ********");
const QString kCrLf = QStringLiteral("\r\n");

// ---- Golden listings ---------------------------------------------------------------------------------------------

class LadderGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(LadderGolden, ListingAndWarningsMatchTheGolden) {
    const QString name = QLatin1String(GetParam());
    const QString body = applicationBody(name);
    ASSERT_FALSE(body.trimmed().isEmpty()) << "missing fixture " << GetParam();
    const Golden expected = golden(name);
    LadderConverter converter;
    EXPECT_EQ(shown(converter.Convierteladder(body)), shown(expected.listing));
    EXPECT_EQ(shown(converter.warnings()), shown(expected.warnings));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LadderGolden,
                         ::testing::Values("basic",       // states, set and reset rungs, timer, coil, first state
                                           "notasks",     // no task: an empty listing
                                           "origins",     // origins but the start (000), a state nothing enters
                                           "edges",       // negated contacts, edges shared across tasks
                                           "compares",    // every comparison, a linked term, no condition
                                           "links",       // terms in series and in parallel, what is left out
                                           "returns",     // returns to the previous state
                                           "coils",       // set, reset and plain coils, names that prefix others
                                           "functions",   // assignments, calls, a function in a second state
                                           "blocks",      // special blocks
                                           "collisions",  // states that share a bit
                                           "timers",      // a state timing several presets, one of them twice
                                           "locks"),      // locked origins, transitions and maneuvers, which do not run
                         [](const auto& info) { return std::string(info.param); });

TEST(LadderConverter, AnEmptyTextGivesAnEmptyListingAndTheBannerAlone) {
    LadderConverter converter;
    converter.Avisosladder(QStringLiteral("NEW:viejo"));
    EXPECT_EQ(converter.Convierteladder(QString()), QString());
    EXPECT_EQ(converter.warnings(), kBanner);
    EXPECT_EQ(converter.Convierteladder(kCrLf), QString());
}

TEST(LadderConverter, EachConversionStartsItsWarningsAnew) {
    LadderConverter converter;
    converter.Convierteladder(applicationBody(QStringLiteral("returns")));
    converter.Convierteladder(applicationBody(QStringLiteral("returns")));
    EXPECT_EQ(converter.warnings().count(QStringLiteral("Retornos")), 2);
}

// A task of one state with `lines` documentation lines before its states, and its closing line when asked.
QString longTask(int task, int lines, bool closed) {
    const QString t = QStringLiteral("TSK") + txt::ZeroFill(task, 3);
    QString s = QStringLiteral("\r\n<;%1>LARGA_%2||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||").arg(t).arg(task);
    s += QStringLiteral("\r\n<DOC000%1>Documentación").arg(t);
    for (int i = 0; i < lines; ++i) s += QStringLiteral("\r\nLínea %1 de la documentación").arg(i);
    s += QStringLiteral("\r\n</DOC000%1>").arg(t);
    s += QStringLiteral("\r\n<;EST000%1>Unico|0|0|||||\r\n</EST000%1>").arg(t);
    if (closed) s += QStringLiteral("\r\n</%1>").arg(t);
    return s;
}

TEST(LadderConverter, EveryTaskIsConvertedOnceHoweverLongAndWithoutItsClosingLine) {
    LadderConverter converter;
    // A task of more than 10000 lines, then a short one.
    QString listing = converter.Convierteladder(longTask(0, 10050, true) + longTask(1, 3, true) + kCrLf);
    EXPECT_EQ(listing.count(QStringLiteral("MS;")), 2);
    EXPECT_TRUE(listing.contains(QStringLiteral("[ LARGA_0 ]")));
    EXPECT_TRUE(listing.contains(QStringLiteral("ST;E00T01;**F.INICIO")));
    // A task whose closing line is missing runs to the end of the text, once.
    listing = converter.Convierteladder(longTask(4, 2, false) + kCrLf);
    EXPECT_EQ(shown(listing),
              shown(QStringLiteral("MS;DIAGRAMA LADDER DE LA TAREA  [ LARGA_4 ] ... ... ... (Ver Avisos "
                                   "al final del LADDER)\r\nST;E00T04;**F.INICIO\r\nRS;E00T04\r\n")));
}

TEST(LadderConverter, AtMostTwentyFourTasksAreConverted) {
    QString app;
    for (int t = 0; t < 26; ++t) app += longTask(t, 0, true);
    LadderConverter converter;
    const QString listing = converter.Convierteladder(app + kCrLf);
    EXPECT_EQ(listing.count(QStringLiteral("MS;")), 24);
    EXPECT_TRUE(listing.contains(QStringLiteral("[ LARGA_23 ]")));
    EXPECT_FALSE(listing.contains(QStringLiteral("[ LARGA_24 ]")));
}

TEST(LadderConverter, ALineTakesSixtyFourBranchesAndAFurtherOperandIsDroppedWithAWarning) {
    // 66 transitions into state 001: one operand on the line, 64 continuation lines, one dropped.
    QString app = QStringLiteral("\r\n<;TSK000>RAMAS||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||");
    app += QStringLiteral("\r\n<;EST000TSK000>A|0|0|||||");
    for (int i = 0; i < 66; ++i)
        app += QStringLiteral(
                   "\r\n<:TRN%1EST000TSK000>;EST001TSK000|0|0||(;OPR.TIN000.E%2;CND.LOG.?;ARG.ONN000.ON;); __||||")
                   .arg(txt::ZeroFill(i, 3))
                   .arg(i);
    app += QStringLiteral("\r\n</EST000TSK000>\r\n<;EST001TSK000>B|0|0|||||\r\n</EST001TSK000>\r\n</TSK000>\r\n");
    LadderConverter converter;
    const QStringList lines = converter.Convierteladder(app).split(kCrLf);
    EXPECT_EQ(lines.filter(QStringLiteral("ST;E01T00;**E0;&&E00T00")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^XS;E01T00;"))).size(), 64);
    EXPECT_TRUE(lines.contains(QStringLiteral("XS;E01T00;**E64;&&E00T00")));
    EXPECT_FALSE(lines.contains(QStringLiteral("XS;E01T00;**E65;&&E00T00")));
    // The reset line of the source takes all 66 operands in the same way.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^XR;E00T00;"))).size(), 64);
    EXPECT_EQ(converter.warnings().split(kCrLf),
              (QStringList{kBanner,
                           QStringLiteral("Aviso ... El renglón ST;E01T00 no admite más de 64 ramas en paralelo: se "
                                          "omite E65;&&E00T00"),
                           QStringLiteral("Aviso ... El renglón RS;E00T00 no admite más de 64 ramas en paralelo: se "
                                          "omite E65")}));
}

// ---- Adding operands -------------------------------------------------------------------------------------------

struct InsertCase {
    const char* pattern;
    const char* operand;
    const char* mode;
    const char* before;
    const char* after;
};

class LadderInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(LadderInsert, AddsTheOperandToTheWholeLineItNames) {
    const InsertCase& c = GetParam();
    QString listing = QString::fromUtf8(c.before);
    LadderConverter converter;
    converter.Insertavarkop(QString::fromUtf8(c.pattern), QString::fromUtf8(c.operand), listing,
                            QString::fromUtf8(c.mode));
    EXPECT_EQ(shown(listing), shown(QString::fromUtf8(c.after)));
    EXPECT_EQ(converter.warnings(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LadderInsert,
    ::testing::Values(
        // The first operand of a line.
        InsertCase{"ST;E01T01", "Marcha;&&E00T01", "", "ST;E00T01\r\nST;E01T01\r\n",
                   "ST;E00T01\r\nST;E01T01;**Marcha;&&E00T01\r\n"},
        // A negated operand takes the mark "*" before its "~".
        InsertCase{"RS;E01T01", "~Tope", "", "RS;E01T01\r\n", "RS;E01T01;*~Tope\r\n"},
        // Coil lines always take "**".
        InsertCase{"QT;Luz", "~E01T01", "", "QT;Luz\r\n", "QT;Luz;**~E01T01\r\n"},
        // A second operand becomes a continuation line after the last one of its line.
        InsertCase{"ST;E00T01", "B", "", "ST;E00T01;**F.INICIO\r\nXS;E00T01;**A\r\nST;E01T01\r\n",
                   "ST;E00T01;**F.INICIO\r\nXS;E00T01;**A\r\nXS;E00T01;**B\r\nST;E01T01\r\n"},
        InsertCase{"QS;Luz", "E60T01", "", "QT;Luz;**E80T01\r\nQS;Luz;**E70T01\r\nQR;Luz\r\n",
                   "QT;Luz;**E80T01\r\nQS;Luz;**E70T01\r\nXQ;Luz;**E60T01\r\nQR;Luz\r\n"},
        InsertCase{"FN;x;%%LOAD", "E02T00;##7", "ADDVAR", "FN;x;%%LOAD;**E01T00;##5\r\n",
                   "FN;x;%%LOAD;**E01T00;##5\r\nXF;x;%%LOAD;**E02T00;##7\r\n"},
        // A name that begins another name's line never reaches that line.
        InsertCase{"QT;Motor", "E01T00", "", "QT;Motor2\r\nQT;Motor\r\n", "QT;Motor2\r\nQT;Motor;**E01T00\r\n"},
        InsertCase{"QT;Motor", "E01T00", "", "QT;Motor2;**E00T00\r\n", "QT;Motor2;**E00T00\r\n"},
        InsertCase{"ST;E01T01", "A", "", "XS;E00T01;**ST;E01T01\r\nST;E01T01\r\n",
                   "XS;E00T01;**ST;E01T01\r\nST;E01T01;**A\r\n"},
        // A missing line is made only when asked.
        InsertCase{"FN;Total;%%SUMA_3", "E01T00;##a;##b", "ADDVAR", "FN;Total2;%%SUMA_3;**E00T00\r\n",
                   "FN;Total2;%%SUMA_3;**E00T00\r\nFN;Total;%%SUMA_3;**E01T00;##a;##b\r\n"},
        InsertCase{"QT;Marca", "E02T00", "", "QT;Motor\r\n", "QT;Motor\r\n"},
        // An empty operand does nothing.
        InsertCase{"ST;E01T01", "", "ADDVAR", "ST;E01T01\r\n", "ST;E01T01\r\n"}));

// ---- Flags, edges and warnings ---------------------------------------------------------------------------------

TEST(LadderConverter, FlagsCountUpInFourDigitsAndWrapAfterTheLast) {
    const struct {
        const char* counter;
        const char* mode;
        const char* answer;
    } cases[] = {{"", "NEW", "F0001"},      {"F0001", "NEW", "F0002"}, {"F0099", "NEW", "F0100"},
                 {"F9999", "NEW", "F0000"}, {"F0007", "", "F0007"},    {"", "OLD", ""}};
    for (const auto& c : cases) {
        QString counter = QString::fromUtf8(c.counter);
        EXPECT_EQ(LadderConverter::Getnewflag(counter, QString::fromUtf8(c.mode)), QString::fromUtf8(c.answer))
            << c.counter << " " << c.mode;
        EXPECT_EQ(counter, QString::fromUtf8(c.answer));
    }
}

TEST(LadderConverter, AnEdgeGetsItsFlagOnceAndKeepsIt) {
    QString edges;
    QString flags = QStringLiteral("F0004");
    EXPECT_EQ(LadderConverter::Getnewedge(edges, QString(), flags), QString());
    EXPECT_EQ(LadderConverter::Getnewedge(edges, QStringLiteral("Marcha2"), flags), QStringLiteral("N:F0005"));
    EXPECT_EQ(LadderConverter::Getnewedge(edges, QStringLiteral("Marcha"), flags), QStringLiteral("N:F0006"));
    EXPECT_EQ(LadderConverter::Getnewedge(edges, QStringLiteral("Marcha2"), flags), QStringLiteral("F0005"));
    EXPECT_EQ(LadderConverter::Getnewedge(edges, QStringLiteral("Marcha"), flags), QStringLiteral("F0006"));
    EXPECT_EQ(edges, QStringLiteral("F0005=Marcha2|F0006=Marcha|"));
    EXPECT_EQ(flags, QStringLiteral("F0006"));
}

TEST(LadderConverter, WarningCommandsReplaceAppendAndAddLines) {
    LadderConverter converter;
    converter.Avisosladder(QStringLiteral("ADD:primera"));
    EXPECT_EQ(converter.warnings(), QStringLiteral("primera"));
    converter.Avisosladder(QStringLiteral("ADD:segunda"));
    converter.Avisosladder(QStringLiteral("LNK: y más"));
    converter.Avisosladder(QStringLiteral("XYZ:nada"));
    converter.Avisosladder(QStringLiteral("MSG"));  // no picture: nothing
    EXPECT_EQ(converter.warnings(), QStringLiteral("primera\r\nsegunda y más"));
    converter.Avisosladder(QStringLiteral("NEW:otra"));
    EXPECT_EQ(converter.warnings(), QStringLiteral("otra"));
}

TEST(LadderConverter, WarningsArePrintedLineUnderLineAtTheirPlace) {
    LadderConverter converter;
    RecordingCanvas canvas;
    converter.Avisosladder(QStringLiteral("NEW:uno"));
    converter.Avisosladder(QStringLiteral("ADD:dos"));
    converter.Avisosladder(QStringLiteral("MSG"), &canvas, 600, 3000);
    EXPECT_EQ(canvas.ops,
              (QStringList{"text 600,3000 Arial Narrow 10 bold|uno", "text 600,3200 Arial Narrow 10 bold|dos"}));
    // An empty warnings text prints nothing but still sets the font and the position.
    converter.Avisosladder(QStringLiteral("NEW:"));
    canvas.ops.clear();
    converter.Avisosladder(QStringLiteral("MSG"), &canvas, 600, 5000);
    EXPECT_TRUE(canvas.ops.isEmpty());
    EXPECT_EQ(canvas.currentY, 5000);
}

}  // namespace
