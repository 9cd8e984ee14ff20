// Textual functions, output definitions and code parts, and display-message templates.
#include "compilertest.h"

namespace {

using namespace txt;
using Modulecompila::state;

const QString kCrLf = QStringLiteral("\r\n");

class Sections : public CompilerTest {};

TEST_F(Sections, TextualFunctionPlaceholders) {
    open(QStringLiteral("Dos.Kvr"));
    const QString lists = QStringLiteral(
        "|SYS000.Acumulador_A|SYS003.Local_A|KTE002.Ganancia|ROM000.tabla_1|"
        "aritmMul_.FuncMul|");
    const struct {
        QString code;
        QString expected;
    } cases[] = {
        // Up to 16 leading line breaks go (after one is put in front), and as many trailing ones.
        {QString(20, QChar()).replace(QChar(), kCrLf) + QStringLiteral("x") + kCrLf + kCrLf,
         QString(5, QChar()).replace(QChar(), kCrLf) + QStringLiteral("x")},
        {QStringLiteral("y = k.$Ganancia + 1;"), QStringLiteral("y = 2.5 + 1;")},
        {QStringLiteral("v.$Acumulador_A = $@Local_A;"), QStringLiteral("m_acua = m_loca(0);")},
        {QStringLiteral("x = v.$tabla_1[i + 1];"), QStringLiteral("x = m_rom(0 + i + 1);")},
        {QStringLiteral("x = v.$tabla_1[v.$Local_A];"), QStringLiteral("x = m_rom(0 + m_loca(0));")},
        {QStringLiteral("z = f.$FuncMul(a, b);"), QStringLiteral("z = aritmMul_(a, b);")},
        {QStringLiteral("s = \"$x\" ;"), QStringLiteral("s = \"$x\" ;")},
        // A placeholder at the very end is translated too.
        {QStringLiteral("y = v.$Local_A"), QStringLiteral("y = m_loca(0)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        prepare();
        EXPECT_EQ(Modulecompila::Traducetextual(c.code, 1, lists), c.expected);
    }
    // A call asks the templates for the routine by its name.
    prepare();
    Modulecompila::Traducetextual(QStringLiteral("f.$FuncMul(1, 2);"), 1, lists);
    EXPECT_EQ(Modulecompila::namedValues(), QStringLiteral("<:$FUNCMUL>Ok"));
    // Without lists the code only loses its line breaks around it.
    EXPECT_EQ(Modulecompila::Traducetextual(kCrLf + QStringLiteral("v.$x;") + kCrLf, 1, QStringLiteral("||||")),
              QStringLiteral("$@x;"));
    // A name that is in no list is a build error.
    EXPECT_EQ(
        Modulecompila::Traducetextual(QStringLiteral("y = v.$Local_Z;"), 1, lists),
        QStringLiteral("ERROR_REF=;COD000") + QChar(3) + Modulecompila::msg::kUnknownName + QStringLiteral("Local_Z"));
}

TEST_F(Sections, TheFirstSectionCarriesTheTextualCode) {
    open(QStringLiteral("Dos.Kvr"));
    QString extra = QStringLiteral("old");
    EXPECT_EQ(Modulecompila::Compilaseccion(QStringLiteral("COMPILE"), sectionName(1), QStringLiteral("S1"), cursor,
                                            count, extra),
              QString());
    EXPECT_EQ(extra, QString());
    EXPECT_EQ(cursor, 0);
    Modulecompila::Compilaseccion(QStringLiteral("CODE"), sectionName(1), QStringLiteral("S1"), cursor, count, extra);
    EXPECT_TRUE(extra.startsWith(QStringLiteral("void Temporal(void){"))) << extra.toStdString();
    EXPECT_TRUE(extra.endsWith(QStringLiteral("}") + kCrLf));
    Modulecompila::Compilaseccion(QStringLiteral("CODE"), sectionName(2), QStringLiteral("S2"), cursor, count, extra);
    EXPECT_EQ(extra, QString());
}

TEST_F(Sections, OutputDefinitionsFollowTheOutputModes) {
    open(QStringLiteral("Una.Kvr"));
    // Modes from the library calls (written here directly): 3 none, 1 medium, 5 synchronous, 2 low.
    state().listOut.setDigits(0, QStringLiteral("03"));
    state().listOut.setDigits(1, QStringLiteral("01"));
    state().listOut.setDigits(2, QStringLiteral("05"));
    state().listOut.setDigits(3, QStringLiteral("02"));
    state().usedFunctions << QStringLiteral("m_mul");
    // Output 4 is a pulse-width output; output 7 has too few fields to be defined.
    QString t = text();
    t.replace(QStringLiteral("<:OUT004>SALIDA_5|1|p=4|||||Q4|||0|0|Dig|||||||"),
              QStringLiteral("<:OUT004>SALIDA_5|1|p=4|||||Q4|100|50|0|0|Pwm|||||||"));
    t.replace(QStringLiteral("<:OUT007>SALIDA_8|1|p=7|||||Q7|||0|0|Dig|||||||"),
              QStringLiteral("<:OUT007>SALIDA_8|1|p=7|"));
    core.setCoreText(t);
    EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("MID")), QString());
    EXPECT_EQ(
        Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("DEF")),
        testenv::lines({"<//X_DEF>", "#define FNC_MUL", "#define SALIDA_DIG0_3 ", "#define SALIDA_DIG1_1 ",
                        "#define SALIDA_DIG2_5 ", "#define SALIDA_DIG3_2 ", "#define PWM_CICLO4_0 100",
                        "#define PWM_PERIODO4_0 50", "#define SALIDA_DIG5_0 ", "#define SALIDA_DIG6_0 ", "<///X_DEF>"})
                .mid(2) +
            kCrLf);
    EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("LOW")),
              testenv::lines({"<//X_LOW>", "  m_refresca3_();", "  m_refresca4_();", "  m_refresca5_();",
                              "  m_refresca6_();", "<///X_LOW>"})
                      .mid(2) +
                  kCrLf);
    EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("MID")),
              testenv::lines({"<//X_MID>", "  m_refresca1_();", "<///X_MID>"}).mid(2) + kCrLf);
    EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("SNC")),
              testenv::lines({"<//X_SNC>", "  m_refresca2_();", "<///X_SNC>"}).mid(2) + kCrLf);
    for (const char* part : {"RAP", "PST", "FST", "XYZ", "INI"})
        EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QLatin1String(part)), QString()) << part;

    // A test build defines every output with mode 0.
    Modulecompila::resetAccumulators();
    core.Ambtag(QStringLiteral("$DEFTEST"), core.Ambtag(QStringLiteral("$TESTON")));
    state().tags.clear();
    const QString test = Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("DEF"));
    EXPECT_TRUE(test.contains(QStringLiteral("#define SALIDA_DIG0_0 \r\n#define SALIDA_DIG1_0 ")))
        << test.toStdString();
    EXPECT_EQ(Modulecompila::Seccionsalidas(QStringLiteral("//X_"), QStringLiteral("MID")), QString());
}

TEST_F(Sections, DisplayMessageTemplates) {
    open(QString());
    const struct {
        QString text;
        const char* bytes;
    } cases[] = {
        // Fields: digits from the right, characters from the left; at most four placeholders each.
        {QStringLiteral("(00.0)"), "0xA0, 0x90, 0x2E, 0x80"},
        {QStringLiteral("(0)(#0)"), "0x80, 0xD1, 0x81"},
        {QStringLiteral("(0)(0)(@@@)"), "0x80, 0x81, 0x8A, 0x9A, 0xAA"},
        {QStringLiteral("(00000)"), "0x30, 0xB0, 0xA0, 0x90, 0x80"},
        {QStringLiteral("(x) (0"), "0x28, 0x78, 0x29, 0x20, 0x28, 0x30"},
        // Characters of the upper half of the code page would read as placeholders: their plain letters.
        {QStringLiteral("Presión"), "0x50, 0x72, 0x65, 0x73, 0x69, 0x6F, 0x6E"},
        {QStringLiteral("ÁÉÍÓÚÑÜ"), "0x41, 0x45, 0x49, 0x4F, 0x55, 0x4E, 0x55"},
        {QStringLiteral("áéíóúñü"), "0x61, 0x65, 0x69, 0x6F, 0x75, 0x6E, 0x75"},
        {QStringLiteral("¿¡º°€"), "0x3F, 0x21, 0x6F, 0x6F, 0x45"},
        // An empty message shows one blank.
        {QString(), "0x20"},
        // Twenty bytes end their line with a comma; more go on the next line.
        {QString(20, QLatin1Char('A')),
         "0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, "
         "0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,"},
        {QString(22, QLatin1Char('B')),
         "0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, "
         "0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, \r\n                0x42, 0x42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        setApplication(testenv::lines({QStringLiteral("<PRG>Programa"), QStringLiteral("<MSG>Mensajes"),
                                       QStringLiteral("<:MSG005>") + c.text + QStringLiteral("|plantilla_|5|||||"),
                                       QStringLiteral("</MSG>"), QStringLiteral("</PRG>")}));
        EXPECT_EQ(
            Moduleedita::Codificamensajes(QStringLiteral("LISTADO")),
            QStringLiteral("const unsigned char plantilla_5[] = { ") + QLatin1String(c.bytes) + QStringLiteral(" };"));
    }

    // Every message in the order of its records, named as the symbol list names it; the index of the encoding.
    setApplication(testenv::lines({"<PRG>Programa", "<MSG>Mensajes", "<:MSG001>A|plantilla_|1|||||",
                                   "<:MSG000>B|plantilla_|0|||||", "</MSG>", "</PRG>"}));
    EXPECT_EQ(Modulecompila::Listamensajes(QStringLiteral("//MSG")),
              testenv::lines({"<//MSG>", "const unsigned char plantilla_1[] = { 0x41 };",
                              "const unsigned char plantilla_0[] = { 0x42 };", "<///MSG>"})
                      .mid(2) +
                  kCrLf);
    EXPECT_EQ(Moduleedita::Buscaplantilla(QStringLiteral("MSG000.B")), QStringLiteral("002"));
    EXPECT_EQ(Moduleedita::Buscaplantilla(QStringLiteral("MSG001.A")), QStringLiteral("001"));
    EXPECT_EQ(Moduleedita::Buscaplantilla(QStringLiteral("MSG002.C")), QString());
    setApplication(testenv::lines({"<PRG>Programa", "</PRG>"}));
    EXPECT_TRUE(Moduleedita::Codificamensajes(QStringLiteral("ONLYREAD")).contains(QStringLiteral("plantilla_0")));
    EXPECT_EQ(Moduleedita::Codificamensajes(QStringLiteral("LISTADO")), QString());
}

}  // namespace
