// The symbol list and the per-build lists, the multiply macros, the edge detectors, the state list and constant
// lookups, and the state time base.
#include "compilertest.h"

namespace {

using namespace txt;
using Modulecompila::state;

// A record line with its fields (field 0 first).
QString record(const QString& key, const QStringList& fields) {
    // The key must bring its own leading colon, as in :INP000; nothing but the brackets and the
    // bars between fields is added here.
    return QLatin1Char('<') + key + QLatin1Char('>') + fields.join(QLatin1Char('|'));
}

// Fields 0 to 19 with the given ones set.
QStringList fields(std::initializer_list<std::pair<int, const char*>> set) {
    // Twenty empty strings, so unset fields still produce their bars and the later ones keep their
    // positions. An index in the set must stay between 0 and 19, because f[n] does not grow the
    // list.
    QStringList f(20);
    for (const auto& [n, v] : set) f[n] = QString::fromUtf8(v);
    return f;
}

// Fixture for tests that need an application of a few records: application() builds the text
// around them, and symbols() then reads the list derived from it. Tests that need neither use
// open() and prepare() directly.
class Symbols : public CompilerTest {
protected:
    // The shipped library with an application text made of the given lines (its PRG block).
    void application(const QStringList& body) {
        // Opening comes first, since setApplication() then puts the test's own text in place. The
        // body is joined without a break at either end, so one is added in front of it, and the
        // closing lines have to bring theirs.
        open(QString());
        setApplication(testenv::lines({QStringLiteral("<PRG>Programa"), QStringLiteral("<IFZ>Interfaz")}) +
                       QStringLiteral("\r\n") + body.join(QStringLiteral("\r\n")) +
                       testenv::lines({QStringLiteral("</IFZ>"), QStringLiteral("</PRG>")}));
    }
    static QString symbols() { return Modulecompila::symbolListText(); }
};

// One application holds a record of each kind, and the test follows its fields into the symbol
// list and into the per-build lists. For example, p=4 of the input becomes #4, and the message's
// template name and number 3 become plantilla_3.
TEST_F(Symbols, ListEntriesOfVariablesConstantsAndPins) {
    application({
        QStringLiteral("<INP>Entradas"),
        record(QStringLiteral(":INP000"),
               fields({{0, "ENTRA_1"}, {2, "p=4"}, {8, "B3....."}, {14, "01A0"}, {18, "6"}})),
        QStringLiteral("</INP>"),
        QStringLiteral("<OUT>Salidas"),
        record(QStringLiteral(":OUT000"), fields({{0, "SALIDA_1"}, {2, "p=1"}, {9, "no_usado"}, {14, "3C"}})),
        QStringLiteral("</OUT>"),
        QStringLiteral("<MON>Monitores"),
        record(QStringLiteral(":MON000"), fields({{0, "monitor_1"}, {2, "p=0"}, {3, ":VRI000"}, {9, "m_propio"}})),
        QStringLiteral("</MON>"),
        QStringLiteral("<KTE>Constantes"),
        QStringLiteral("<:KTE000>Ganancia|10|Fix|||||||||"),
        QStringLiteral("</KTE>"),
        QStringLiteral("<MSG>Mensajes"),
        QStringLiteral("<:MSG003>Hola|plantilla_|3|||||"),
        QStringLiteral("</MSG>"),
        QStringLiteral("<;TSK000>T||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||"),
        QStringLiteral("<TINTSK000>Entradas"),
        QStringLiteral("<:TIN000TSK000>a|||:INP000||a||"),
        QStringLiteral("<:TIN001TSK000>b|||||b||"),
        QStringLiteral("</TINTSK000>"),
        QStringLiteral("<TOTTSK000>Salidas"),
        QStringLiteral("<:TOT000TSK000>c|||:OUT000||c||"),
        QStringLiteral("</TOTTSK000>"),
        QStringLiteral("</TSK000>"),
    });
    // The list is compared in pieces (start, two middle runs and end), so entries between them
    // that come from the library are not pinned down. The order inside each run does matter.
    const QString s = symbols();
    EXPECT_TRUE(s.startsWith(QStringLiteral("|:INP000=#4|"))) << s.toStdString();
    // An output keeps its position even with field 9; a monitor takes field 9 and its variable becomes an alias.
    EXPECT_TRUE(
        s.contains(QStringLiteral("|:OUT000=#1|:MON000=#m_propio|:VRI000=:MON000|:MSG003=#plantilla_3|"
                                  ":KTE.Ganancia=#10|:NOV000=#No_Var|:PRT004=#Port_Reg|:DET000=#0|")))
        << s.toStdString();
    // Pins: inputs to what they read, outputs both ways; an unconnected pin has no entry.
    EXPECT_TRUE(
        s.contains(QStringLiteral("|:DET007=#7|:TIN000TSK000=:INP000|:OUT000=:TOT000TSK000|"
                                  ":TOT000TSK000=:OUT000|:AMB000=#m_manbrptr0(0|")))
        << s.toStdString();
    // The pin's fourth field, which holds :INP000 in the first pin, is empty here.
    EXPECT_FALSE(s.contains(QStringLiteral(":TIN001TSK000")));
    EXPECT_TRUE(
        s.endsWith(QStringLiteral("|:AMB004=#m_manbrptr0(0|:SYB001=#1|:SYB002=#2|:SYB003=#3|:SYB004=#4|"
                                  ":SYB005=#5|:SYB006=#6")));

    // The lists of the inputs and outputs.
    EXPECT_EQ(Modulecompila::Datopunto(QStringLiteral("INP000"), 1), QStringLiteral("ENTRA_1"));
    // The second argument is a position in the point's own list, not a field number of the record:
    // B3..... was written to field 8 and is read back under 2.
    EXPECT_EQ(Modulecompila::Datopunto(QStringLiteral("INP000"), 2), QStringLiteral("B3....."));
    EXPECT_EQ(Modulecompila::Buscasalida(QStringLiteral("OUT000"), 0), QStringLiteral("OUT000"));
    EXPECT_EQ(Modulecompila::Buscasalida(QStringLiteral("OUT000"), 3), QString());
    EXPECT_EQ(Modulecompila::Datopunto(QStringLiteral("INP009"), 1), QString());
    // Positions are padded to two digits: field 18 holds 6 and gives 06. Field 14 of the same
    // input, 01A0, does not appear here.
    EXPECT_EQ(state().inputPositions, QStringList{QStringLiteral("06")});
    // The address comes from field 14 and is padded to four hexadecimal digits, so 3C becomes
    // 0x003C.
    EXPECT_EQ(state().outputAddresses, QStringList{QStringLiteral("0x003C")});
}

// Each case builds an application with the given number of records and checks the sizes derived
// from it. The inputs and outputs fall back to eight separately, as the case with two inputs and
// no outputs shows.
TEST_F(Symbols, ConfigurationListsAreSizedByInputsAndOutputs) {
    const struct {
        int inputs;
        int outputs;
        const char* confinp;
        int listInp;
        int listOut;
    } cases[] = {
        {0, 0, "11111111", 8, 8},  // without inputs and outputs: eight of each
        {3, 5, "111", 3, 5},       // the output list follows the outputs, not the inputs
        {2, 0, "11", 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confinp);
        QStringList body;
        body << QStringLiteral("<INP>Entradas");
        // Every %1 in the pattern takes the same number. The code is three digits long only while
        // i is a single digit, so a case must not ask for more than ten records.
        for (int i = 0; i < c.inputs; ++i) body << QStringLiteral("<:INP00%1>E%1|1|p=%1|||").arg(i);
        body << QStringLiteral("</INP>") << QStringLiteral("<OUT>Salidas");
        for (int i = 0; i < c.outputs; ++i) body << QStringLiteral("<:OUT00%1>S%1|1|p=%1|||").arg(i);
        body << QStringLiteral("</OUT>");
        application(body);
        // One character 1 stands for each input, so three inputs give 111.
        EXPECT_EQ(Modulecompila::generatedList(QStringLiteral("$CONFINP")), QLatin1String(c.confinp));
        EXPECT_EQ(state().listInp.size(), c.listInp);
        EXPECT_EQ(state().listOut.size(), c.listOut);
        EXPECT_EQ(Modulecompila::generatedList(QStringLiteral("$LISTOUT")),
                  QStringList(c.listOut, QStringLiteral("0x00")).join(QStringLiteral(", ")));
    }
    // Writes into the lists stay inside them.
    Modulecompila::ByteList& out = state().listOut;
    // The list is the one left by the last case, which has no outputs and so holds eight entries.
    // Index 7 is therefore the last that can be written, and a single digit is padded to 0x03.
    EXPECT_TRUE(out.setDigits(7, QStringLiteral("3")));
    EXPECT_EQ(out.entry(7), QStringLiteral("0x03"));
    // An index outside the list is refused with false on both sides. The size check after it shows
    // that a refused write does not lengthen the list, and reading past the end gives an empty
    // string.
    EXPECT_FALSE(out.setDigits(8, QStringLiteral("05")));
    EXPECT_FALSE(out.setDigits(-1, QStringLiteral("05")));
    EXPECT_EQ(out.size(), 8);
    EXPECT_EQ(out.entry(8), QString());
}

// With two plain numbers the product is worked out during the build; otherwise a call to the
// multiply routine is written, and the routine is requested through the named values. At 100 ticks
// a second, %TKSG% is 100, %TKDS% is 10 and %TKDM% is 600, so 2 by %TKDM% gives 1200.
TEST_F(Symbols, MultiplyMacrosAndTicks) {
    open(QString());
    state().taskFrequency = 100;
    const struct {
        const char* symbol;
        const char* variable;
        const char* expected;
        // The named values expected after the call: empty when the product was folded into a
        // number, since no routine is needed then.
        const char* request;
    } cases[] = {
        {"%MULT%,%TKSG%,3", "", "300", ""},
        {"%MULT%,%VAR%,%TKSG%", "V", "aritmMul_(V, 100)", "<:$FUNCMUL>Ok"},
        {"%MULX%,%VAR%,%TKDS%", "m_cmd(0)", "integMul_(m_cmd(0), 10)", "<:$FUNCMUX>Ok"},
        {"%MULT%,%VAR%,%TKDM%", "2", "1200", ""},
        {"%MULT%,700,100", "", "4464", ""},  // 70000 keeps its low 16 bits
        {"%MULT%,%VAR%", "5", "aritmMul_(5, )", "<:$FUNCMUL>Ok"},
        {"%SUMA%,1,2", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Requests accumulate in the build state, so each case starts a new build; without this, a
        // folded product would still show the request of the case before it.
        prepare();
        // Set after prepare(), so that the tick values do not depend on the frequency a new build
        // starts with.
        state().taskFrequency = 100;
        EXPECT_EQ(
            Modulecompila::Expandemultiplica(QLatin1String(c.symbol), QString(), QLatin1String(c.variable), QString()),
            QLatin1String(c.expected));
        EXPECT_EQ(Modulecompila::namedValues(), QLatin1String(c.request));
    }
    state().taskFrequency = 25;
    // A tenth of 25 ticks is kept as the fraction 2.5 and is not rounded.
    EXPECT_EQ(Modulecompila::Sustituyetick(QStringLiteral("%TKDS%"), QString()), QStringLiteral("2.5"));
    EXPECT_EQ(Modulecompila::Sustituyetick(QStringLiteral("%TKSG%"), QString()), QStringLiteral("25"));
    EXPECT_EQ(Modulecompila::Sustituyetick(QStringLiteral("%TKDM%"), QString()), QStringLiteral("150"));
    EXPECT_EQ(Modulecompila::Sustituyetick(QStringLiteral("%VAR%"), QStringLiteral("x")), QStringLiteral("x"));
    // The marker has to be the whole text: with a blank after it, it comes back unchanged.
    EXPECT_EQ(Modulecompila::Sustituyetick(QStringLiteral("%VAR% "), QStringLiteral("x")), QStringLiteral("%VAR% "));
}

TEST_F(Symbols, EdgeDetectorsKeepTheirNumbersAndTellWhenOverTheLimit) {
    open(QString());
    int limit = 2;
    // An empty name gets no number and takes no place in the table, but the limit of 2 passed here
    // holds for the calls below, which pass 0.
    EXPECT_EQ(Modulecompila::Asignadetector(QString(), limit), QString());
    int zero = 0;
    EXPECT_EQ(Modulecompila::Asignadetector(QStringLiteral("K1"), zero), QStringLiteral("00"));
    EXPECT_EQ(Modulecompila::Asignadetector(QStringLiteral("K2"), zero), QStringLiteral("01"));
    EXPECT_TRUE(dialogFake.messages().isEmpty());
    // The third detector goes over the limit of 2. It still gets its number, so the excess is
    // reported by a message and not by the returned value.
    EXPECT_EQ(Modulecompila::Asignadetector(QStringLiteral("K3"), zero), QStringLiteral("02"));
    // A known name gets its first number again and adds no entry. The count is still over the
    // limit, so this call reports it too, which makes two messages in all.
    EXPECT_EQ(Modulecompila::Asignadetector(QStringLiteral("K1"), zero), QStringLiteral("00"));
    EXPECT_EQ(dialogFake.messages(), QStringList(2, Modulecompila::msg::kDetectors));
    // The count comes first, then the entries from the newest to the oldest.
    EXPECT_EQ(Modulecompila::detectorTable(), QStringLiteral("03|02:K3|01:K2|00:K1|"));
    // A new build starts from the library's limit with no detector in use.
    prepare();
    EXPECT_EQ(Modulecompila::detectorTable(), QStringLiteral("00|"));
    EXPECT_EQ(state().detectors.limit(), 8);
}

TEST_F(Symbols, StateListLookups) {
    const QString list = QStringLiteral("|EST700.Maniobras_Encendido|EST000.Reposo|EST001.|EST002.Marcha|");
    EXPECT_EQ(Modulecompila::Nombreestado(list, QStringLiteral("EST000")), QStringLiteral("Reposo"));
    EXPECT_EQ(Modulecompila::Nombreestado(list, QStringLiteral("EST002")), QStringLiteral("Marcha"));
    // A state with an empty name and a code that is not in the list both give an empty string, so
    // a caller cannot tell them apart by the result.
    EXPECT_EQ(Modulecompila::Nombreestado(list, QStringLiteral("EST001")), QString());
    EXPECT_EQ(Modulecompila::Nombreestado(list, QStringLiteral("EST009")), QString());
    EXPECT_EQ(Modulecompila::Codigoestado(list, QStringLiteral("Marcha")), QStringLiteral("EST002"));
    EXPECT_EQ(Modulecompila::Codigoestado(list, QStringLiteral("Parada")), QString());
    // The lookup goes from the name after the dot to the text before it, which may be a routine's
    // name as well as a record code.
    EXPECT_EQ(Modulecompila::Buscareferencia(QStringLiteral("|SYS000.Acumulador_A|aritmMul_.FuncMul|"),
                                             QStringLiteral("FuncMul")),
              QStringLiteral("aritmMul_"));
}

TEST_F(Symbols, ConstantValuesAndFunctionRecords) {
    open(QStringLiteral("Dos.Kvr"));
    const struct {
        const char* argument;
        const char* constant;
        const char* index;
    } cases[] = {
        {"#Ganancia", "2.5", "2.5"},
        {"#Ganancia]", "2.5", "2.5"},
        {"#Nada", "0", "0"},
        {"2.500", "2.5", "2.5"},
        {"5]", "5", "5"},
        {"abc", "0", "0"},
        {"", "0", "0"},
    };
    // Both lookups agree on these arguments: # asks for a constant by name, a closing bracket at
    // the end is dropped, and numbers lose their trailing zeros. An unknown name, plain text or an
    // empty argument gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(Modulecompila::Valorconstante(QLatin1String(c.argument)), QLatin1String(c.constant));
        EXPECT_EQ(Modulecompila::Valorindice(QLatin1String(c.argument)), QLatin1String(c.index));
    }

    // The function list: fields 0 to 17 of the routine records, found by name.
    QString t = text();
    // Two records of the test next to the library's own.
    if (!t.contains(QStringLiteral("</FUN>")))
        t.replace(QStringLiteral("</IFZ>"), QStringLiteral("<FUN>Funciones\r\n</FUN>\r\n</IFZ>"));
    // The new records go in just before the closing line of the function block, which must exist
    // by now for the replacement to have any effect.
    t.replace(QStringLiteral("</FUN>"), QStringLiteral("<:FUN050>Alfa|a|b|3||||||||||||||||m_mul\r\n"
                                                       "<:FUN051>Beta|c||2||||||||||||||||m_div\r\n</FUN>"));
    setApplication(t);
    const QChar two(2);
    // Four fields are written out, and the 14 separators after the 2 stand for the empty fields 4
    // to 17, which makes 18 in all. The m_div at the end of the record lies beyond them and is
    // left out.
    EXPECT_EQ(Modulecompila::Buscafuncion(QStringLiteral("Beta")),
              QStringLiteral("Beta") + two + QLatin1Char('c') + two + two + QLatin1Char('2') + QString(14, two));
    EXPECT_TRUE(
        Modulecompila::Buscafuncion(QStringLiteral("Alfa")).startsWith(QStringLiteral("Alfa") + two + QLatin1Char('a')));
    // The name has to match in full; the beginning of one finds nothing.
    EXPECT_EQ(Modulecompila::Buscafuncion(QStringLiteral("Alf")), QString());
}

// Times are multiplied by the task's frequency and compared with 65535, the largest 16-bit value.
// 10:55 is 655 seconds, which at 100 gives 65500 and stays in ticks; one second more gives 65600
// and changes the state to seconds.
TEST_F(Symbols, StateTimeBaseSwitchesToSecondsAbove65535Ticks) {
    const struct {
        const char* times;
        double frequency;
        bool seconds;
    } cases[] = {
        {"10:55", 100, false},               // 65500 ticks
        {"10:56", 100, true},                // 65600 ticks
        {"655.35", 100, false},              // 65535 ticks
        {"655.36", 100, true},               // 65536 ticks
        {"0:18:12", 60, false},              // 65520 ticks
        {"1:00:00", 20, true},               // 72000 ticks
        {"", 100, false},                    // no time
        {"5;ARG.CTI001.700", 100, true},     // the longest time decides
        {"5;ARG.CTE002.99999", 100, false},  // only time constants count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        // The case's text lands inside the condition, so it can close the first constant and add a
        // second. With 5;ARG.CTI001.700 the block holds 5 and 700 seconds, and 700 by 100 is 70000
        // ticks.
        const QString block = QStringLiteral(
                                  "\r\n<:TRN000EST000TSK000>;EST001TSK000|0|0||(;OPR.TST000.Tiempo;"
                                  "CND.CMP.>=;ARG.CTI001.%1;); __||||")
                                  .arg(QLatin1String(c.times));
        const Modulecompila::TimeBase base = Modulecompila::timeBase(block, QStringLiteral("ARG.CTI001"), c.frequency);
        EXPECT_EQ(base.seconds, c.seconds);
        // The factor turns seconds into units of the chosen base: 1 when the state counts seconds,
        // otherwise the ticks in a second.
        EXPECT_EQ(base.factor, c.seconds ? 1 : c.frequency);
    }

    // On the application: the seconds line of a state and the factor of each state.
    open(QStringLiteral("Dos.Kvr"));
    // Each call below overwrites this, so its value has to be checked before the next call.
    double factor = 0;
    EXPECT_EQ(core.Calculabasetiempo(QStringLiteral("EST001TSK000"), QStringLiteral("ARG.CTI001"), factor),
              QStringLiteral("      BASTIMSEC(m_reloj(2));\r\n"));
    EXPECT_EQ(factor, 1);
    // A state that stays in ticks needs no extra line, and its factor is the frequency of its own
    // task: 100 for the first task and 50 for the second.
    EXPECT_EQ(core.Calculabasetiempo(QStringLiteral("EST000TSK000"), QStringLiteral("ARG.CTI001"), factor), QString());
    EXPECT_EQ(factor, 100);
    EXPECT_EQ(core.Calculabasetiempo(QStringLiteral("EST000TSK001"), QStringLiteral("ARG.CTI001"), factor), QString());
    EXPECT_EQ(factor, 50);
}

}  // namespace
