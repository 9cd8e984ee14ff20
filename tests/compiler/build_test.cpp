// Whole builds with the shipped library and the real SDCC: the fixture's C text and firmware image, the default
// template, the example applications and the test program, and the builds that must fail.
#include <QDirIterator>
#include <QRegularExpression>

#include "../../bench/appgen.h"  // the benchmarks' generated application
#include "buildtest.h"
#include "simulator/hc08image.h"

namespace {

class SdccBuild : public BuildTest {
protected:
    void SetUp() override {
        if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    }
    // Opens an application file of any folder.
    void openPath(const QString& path) {
        ASSERT_EQ(core.Leerarchivo(path), -1) << path.toStdString();
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    // The lines of the last image loaded into the CPU simulator.
    QStringList imageLines() const {
        return loads.images.isEmpty() ? QStringList() : loads.images.last().split(QStringLiteral("\r\n"));
    }
    QString compilerOutput(const QString& result) const {
        return result.mid(result.indexOf(QStringLiteral("********************")));
    }
};

// The four address digits of an S1 line, and the address that follows its data.
QString address(const QString& line) { return line.mid(4, 4); }
QString following(const QString& line) {
    const int next = line.mid(4, 4).toInt(nullptr, 16) + line.mid(2, 2).toInt(nullptr, 16) - 3;
    return QStringLiteral("%1").arg(next & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

TEST_F(SdccBuild, TheFixtureBuildsIntoItsGoldenCAndAComposedImage) {
    open(QStringLiteral("Mezcla.Kvr"));
    indicatorFake.calls.clear();
    const QString result = build();
    ASSERT_FALSE(result.contains(QStringLiteral("ERROR"))) << compilerOutput(result).toStdString();
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Marcacompilar")),
              QStringList{QStringLiteral("Marcacompilar(RESET)")});
    expectGolden(binText(QStringLiteral("xx.c")), QStringLiteral("Mezcla.golden.c"));

    // The image was written and loaded once, every record good.
    ASSERT_EQ(loads.images.size(), 1);
    const QString image = loads.images.first();
    EXPECT_EQ(binText(QStringLiteral("Firmware.s19")), image);
    EXPECT_TRUE(hc08::parseImage(image).ok());
    const QStringList lines = imageLines();
    // Header, the reset vector (not downloaded), the first marker, then the program part: the application's
    // header (its address and 0x1234 are written there by the download) and the code.
    EXPECT_EQ(lines.value(0), QStringLiteral("S00600004844521B"));
    EXPECT_EQ(lines.value(1), QStringLiteral("S105FFFE80007D"));
    EXPECT_EQ(lines.value(2), QStringLiteral("S104FC009D62"));
    EXPECT_EQ(lines.value(3).mid(12, 8), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(lines.value(3).mid(8, 4), QStringLiteral("8000"));
    // The start-up code at 8000 stands, with the records that follow it, right before the second marker, which
    // stands right before the flash data record; the end record is last.
    const qsizetype marker = lines.indexOf(QStringLiteral("S104FC019D61"));
    ASSERT_GT(marker, 3);
    EXPECT_EQ(address(lines.value(marker + 1)), QStringLiteral("F400"));
    const qsizetype run = lines.indexOf(QRegularExpression(QStringLiteral("S1..8000.*")));
    ASSERT_GT(run, 3);
    ASSERT_LT(run, marker);
    for (qsizetype i = run; i + 1 < marker; ++i) EXPECT_EQ(address(lines.at(i + 1)), following(lines.at(i))) << i;
    EXPECT_EQ(lines.last(), QStringLiteral("S9030000FC"));

    // The symbols the CPU simulator reads are absolute in the object file.
    const QString rel = binText(QStringLiteral("xx.rel"));
    for (const char* symbol : {"S _STKADR_ Def047F", "S _TASKL24_ DefF000", "S _ESTADO_ Def0100", "S _BUF03_ Def0118",
                               "S _BUF0C_ Def0128", "S _BUFLED_ Def0130", "S _BUF0B_ Def0132"})
        EXPECT_TRUE(rel.contains(QLatin1String(symbol))) << symbol;
    // The variables start after those buffers and leave the stack room below 047F.
    const QString map = binText(QStringLiteral("xx.map"));
    EXPECT_TRUE(map.contains(QStringLiteral("XSEG = 0x0150")));
}

TEST_F(SdccBuild, TheDefaultTemplateTheExamplesAndTheTestProgramBuild) {
    QStringList applications{programPath(QStringLiteral("Kvn/Base.Kvn"))};
    QDirIterator examples(programPath(QStringLiteral("Kvz")), {QStringLiteral("*.Kvr")}, QDir::Files);
    while (examples.hasNext()) applications << examples.next();
    ASSERT_EQ(applications.size(), 4);
    for (const QString& path : applications) {
        for (const char* word : {"", "KORTEST"}) {
            SCOPED_TRACE(testing::Message() << path.toStdString() << " " << word);
            openPath(path);
            loads.images.clear();
            const QString result = build(QLatin1String(word));
            EXPECT_FALSE(result.contains(QStringLiteral("ERROR"))) << compilerOutput(result).toStdString();
            EXPECT_EQ(loads.images.size(), 1);
            EXPECT_TRUE(result.contains(QStringLiteral("#define MODO_PRUEBA ") + QLatin1String(*word ? "1" : "0")));
        }
    }
}

// The linker names its output after the first dot of the path it is given: a work folder such as a user's
// "juan.perez" home must not cut the image's name.
TEST_F(SdccBuild, AWorkFolderWithDotsAndBlanksBuilds) {
    const QString folder = work.path() + QStringLiteral("/juan.perez/Mis Documentos.v2");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Bin")));
    Modulegral::FolderOverride dotted(folder, QString());
    open(QStringLiteral("Mezcla.Kvr"));
    const QString result = build();
    EXPECT_FALSE(result.contains(QStringLiteral("ERROR"))) << compilerOutput(result).toStdString();
    EXPECT_EQ(loads.images.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Bin/Firmware.s19")));
}

TEST_F(SdccBuild, BuildsThatMustFail) {
    const struct {
        const char* from;
        const char* to;
        const char* output;  // what the compiler's output says
    } cases[] = {
        // A C syntax error in a textual function.
        {"  m_acua = m_acua + 1;", "  m_acua = m_acua + ;", "syntax error"},
        // A call of a routine that neither the application nor the library's template defines.
        {"  m_acua = m_acua + 1;", "  extern void Rutina_Libreria(void);\r\n  Rutina_Libreria();",
         "Undefined Global '_Rutina_Libreria'"},
    };
    open(QStringLiteral("Mezcla.Kvr"));
    const QString original = text();
    ASSERT_TRUE(build().indexOf(QStringLiteral("ERROR")) < 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        QString changed = original;
        ASSERT_EQ(changed.count(QStringLiteral("v.$Acumulador_A = v.$Acumulador_A + 1;")), 1);
        changed.replace(QStringLiteral("  v.$Acumulador_A = v.$Acumulador_A + 1;"),
                        QString::fromUtf8(c.to).replace(QStringLiteral("m_acua"), QStringLiteral("v.$Acumulador_A")));
        setApplication(changed);
        loads.images.clear();
        indicatorFake.calls.clear();
        const QString result = build();
        EXPECT_TRUE(result.contains(QStringLiteral("ERROR:")));
        EXPECT_TRUE(result.contains(QLatin1String(c.output))) << compilerOutput(result).toStdString();
        EXPECT_TRUE(indicatorFake.needsCompile);
        EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )")));
        EXPECT_EQ(loads.images, QStringList{QString()});  // the CPU simulator is left without firmware
        EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("Firmware.s19"))));
    }
}

// C text that SDCC rejects: the message names the element the error's line belongs to, with the compiler's words.
TEST_F(SdccBuild, ACompilerErrorNamesTheElementOfItsLine) {
    const struct {
        const char* name;
        const char* from;  // in the application text ("" changes the library's template)
        const char* to;
        const char* words;    // the compiler's words
        const char* cText;    // on the line named
        const char* element;  // "" for a line of the template
    } cases[] = {
        // A maneuver that writes a value table, which the firmware keeps as constants.
        {"maniobra", "<:MNB001EST002TSK000>|FLG.BHV000.All;VAR.OUT001.$Valvula;",
         "<:MNB001EST002TSK000>|FLG.BHV000.All;VAR.ROM000.$tabla_1[1];",
         "error 33: Attempt to assign value to a constant variable", "ESCRIBE(m_rom(0), 1);",
         "Maniobra 2 del Estado Descarga de la Tarea MEZCLADORA"},
        // A condition whose comparison operator C does not have.
        {"condición", "OPR.INP000.Arranque;CND.LOG.?;ARG.ONN000.ON;", "OPR.INP000.Arranque;CND.CMP.=<;ARG.CTE002.3;",
         "syntax error: token -> '<'", "if(m_med(0) =< 3)",
         "Transición a Mezcla del Estado Espera de la Tarea MEZCLADORA"},
        {"plantilla", "", "int m_roto = ;\r\nvoid main(void)", "syntax error: token -> ';'", "int m_roto = ;", ""},
    };
    open(QStringLiteral("Mezcla.Kvr"));
    const QString original = text();
    const Classcore::LibraryTexts library = core.libraryTexts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString changed = original;
        Classcore::LibraryTexts lib = library;
        if (*c.from) {
            ASSERT_EQ(changed.count(QString::fromUtf8(c.from)), 1);
            changed.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        } else {
            ASSERT_EQ(lib.dst.count(QStringLiteral("void main(void)")), 1);
            lib.dst.replace(QStringLiteral("void main(void)"), QString::fromUtf8(c.to));
        }
        setApplication(changed);
        core.setLibraryTexts(lib);
        dialogFake.calls.clear();
        const QString result = build();

        const QStringList shown = dialogFake.messages();
        ASSERT_EQ(shown.size(), 1) << compilerOutput(result).toStdString();
        const QStringList parts = shown.first().split(QStringLiteral("\r\n"));
        ASSERT_EQ(parts.size(), 2) << shown.first().toStdString();
        const QString element = *c.element ? QString::fromUtf8(c.element)
                                           : QStringLiteral(
                                                 "una línea que no pertenece a ninguna tarea, estado, "
                                                 "transición ni maniobra");
        EXPECT_EQ(parts.at(0), QStringLiteral("Fallas de Sintaxis en ") + element);
        // "xx.c, línea N: " and the compiler's words; line N of the saved C text holds the element's text.
        static const QRegularExpression place(QStringLiteral("^xx\\.c, línea (\\d+): (.*)$"));
        const QRegularExpressionMatch m = place.match(parts.at(1));
        ASSERT_TRUE(m.hasMatch()) << parts.at(1).toStdString();
        EXPECT_TRUE(m.captured(2).startsWith(QString::fromUtf8(c.words))) << parts.at(1).toStdString();
        const int line = m.captured(1).toInt();
        const QString named = binText(QStringLiteral("xx.c")).split(QStringLiteral("\r\n")).value(line - 1);
        EXPECT_TRUE(named.contains(QString::fromUtf8(c.cText))) << named.toStdString();
        // The report says it too, and the build failed as any failed compile does.
        EXPECT_TRUE(result.contains(QStringLiteral("ERROR: xx.c, línea %1: ").arg(line) +
                                    (*c.element ? element
                                                : QStringLiteral("no pertenece a ninguna tarea, estado, transición "
                                                                 "ni maniobra"))));
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.words)));
        EXPECT_EQ(loads.images.last(), QString());
    }
}

TEST_F(SdccBuild, AnUnassignedOperandStopsTheBuildBeforeSdcc) {
    open(QStringLiteral("Mezcla.Kvr"));
    QString changed = text();
    changed.replace(QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var"),
                    QStringLiteral("CPL.NOV000.No_Var;XTN.NOV000.No_Var"));
    setApplication(changed);
    QFile::remove(bin(QStringLiteral("xx.qut")));
    Modulecompila::Controlcompila(QStringLiteral("COMPILAR"), 0);
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("xx.qut"))));
    EXPECT_EQ(loads.images, QStringList{QString()});
    const QStringList shown = dialogFake.messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown.first().startsWith(QStringLiteral("Falta Asignar Variable\r\n\r\nManiobra 1 del Estado Mezcla de la "
                                                "Tarea MEZCLADORA")))
        << shown.first().toStdString();
}

// The benchmarks' application of 24 tasks with 4 states each, its inputs and outputs kept to the library's
// eight: SDCC compiles all of it (it crashed on one function holding every task), and the build then refuses a
// firmware whose variables do not fit the chip's RAM.
TEST_F(SdccBuild, TwentyFourTasksCompileAndTooManyVariablesAreRefused) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    const QString t = appgen::buildable(appgen::application(4));
    const QString path = workPath(QStringLiteral("Banco.Kvr"));
    ASSERT_TRUE(
        ansi::writeFileAtomic(path, QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n"
                                                   "<LIB>Libreria\r\nS08SH32.Kvl\r\n</LIB>") +
                                        t + QStringLiteral("\r\n//Final del Documento\r\n")));
    ASSERT_EQ(core.Leerarchivo(path), -1);
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));

    const QString result = build();
    EXPECT_FALSE(result.contains(QStringLiteral("ERROR_"))) << result.left(300).toStdString();
    EXPECT_FALSE(result.contains(QStringLiteral("Segmentation fault")));
    EXPECT_TRUE(result.contains(QStringLiteral("ERROR: Memoria RAM Insuficiente: las Variables Ocupan hasta 0x")))
        << result.right(2000).toStdString();
    EXPECT_EQ(loads.images, QStringList{QString()});
}

}  // namespace
