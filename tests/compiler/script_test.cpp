// The build script interpreter with scripts of the test and a batch of our own in place of SDCC: statements,
// loops, commands, section renaming, the report and the marks at the end, and every fault failing the build.
#include "buildtest.h"

namespace {

// The saved C text is split on this pair, so an entry's index plus one is the line number that a
// compiler message would give.
const QString kCrLf = QStringLiteral("\r\n");

// A test puts its own statements in front of `tested`, the part of the script that checks the
// compiler's result; a script that ends before reaching it is itself a fault. script() and batch()
// prepare the build, so both come before build().
class ScriptTest : public ScriptedBuildTest {};

// Leesentencia returns the name of the first statement, an "@" right after a line break, and hands
// back the text in parentheses and the rest of the line without a leading "=". A malformed
// statement comes back under the name ERROR with the fault as its argument. One without a closing
// line break also gives an empty rest and position 0, and text without a statement gives nothing
// at all.
TEST(ScriptStatements, AreSplitAsWritten) {
    const struct {
        QString script;
        const char* name;
        const char* argument;
        const char* rest;
        // Counted from 1, this is the "\r" that ends the statement in the script as written,
        // before loop values go in: in the first case "<AB>" fills 18 to 21, so the result is 22,
        // although "x07" is one character shorter. Stopping on the "\r" leaves the line break in
        // place to open the next statement.
        int position;
    } cases[] = {
        {QStringLiteral("\r\n@APPEND(CRLF)=x<AB>\r\n"), "APPEND", "CRLF", "x07", 22},
        {QStringLiteral("texto\r\n@EXIT(END)\r\n"), "EXIT", "END", "", 18},
        {QStringLiteral("\r\n@PASTE(SEC)//S\r\n"), "PASTE", "SEC", "//S", 17},
        {QStringLiteral("\r\n@APPEND\r\n"), "ERROR", "Paréntesis (", "@APPEND", 10},
        {QStringLiteral("\r\n@APPEND()=x\r\n"), "ERROR", "Paréntesis )", "@APPEND()=x", 14},
        {QStringLiteral("\r\n@APPEND(x"), "ERROR", "Retorno Carro", "", 0},
        {QStringLiteral("\r\nsolo texto\r\n"), "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        QString argument;
        QString rest;
        int position = 0;
        // The last argument holds the current loop variable followed by its value, so "x<AB>" is
        // read as "x07".
        EXPECT_EQ(Modulecompila::Leesentencia(c.script, argument, rest, position, QStringLiteral("<AB>07")),
                  QString::fromUtf8(c.name));
        EXPECT_EQ(argument, QString::fromUtf8(c.argument));
        EXPECT_EQ(rest, QString::fromUtf8(c.rest));
        EXPECT_EQ(position, c.position);
    }
}

// The end value is tested after the body: CD starts at 05, already past its end of 03, and still
// runs once in each pass of AB. Only the innermost loop's variable is replaced, which is why
// "<AB>" stays as text inside the CD loop. Outside the loops the variable is "##" with the value
// 00.
TEST_F(ScriptTest, LoopsRunAsManyTimesAsTheyCount) {
    script(QStringList{QStringLiteral("@FOR(AB;01;03;01)"), QStringLiteral("@APPEND(CRLF)=x<AB>"),
                       QStringLiteral("@FOR(CD;05;03;01)"), QStringLiteral("@APPEND(CRLF)=y<CD><AB>"),
                       QStringLiteral("@NEXT(CD)"), QStringLiteral("@NEXT(AB)"),
                       QStringLiteral("@APPEND(CRLF)=z<##>")} +
           tested);
    const QString result = build();
    // AB takes 01, 02 and 03, and each pass writes one x line and one y line; the z line follows
    // once, after the outer loop has closed.
    EXPECT_EQ(work(result), QStringLiteral("x01\r\ny05<AB>\r\nx02\r\ny05<AB>\r\nx03\r\ny05<AB>\r\nz00\r\n"));
    EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Aplicación Compilada,NO_FOCUS, )"));
}

// Each fault must reach the user in a dialog and the report as an "ERROR: " line, and must stop
// the build before the compiler starts.
TEST_F(ScriptTest, ScriptFaultsFailTheBuildWithTheirMessage) {
    // A step of zero and a missing step are the same endless loop. With 95;99;10 the next value
    // would be 105, which no longer fits two digits, so that fault is found when the loop advances
    // and names only AB; a negative start is reported with the whole argument. KILLFILES names
    // just the entry it refuses, not the full list. @EXIT(END) skips the check of the compiler's
    // result that follows in `tested`, and that alone fails the build.
    const struct {
        QStringList lines;
        const char* message;
    } cases[] = {
        {{QStringLiteral("@FOR(AB;01;02;01)"), QStringLiteral("@APPEND(CRLF)=x")},
         "Hay un For sin Next en AB;01;02;01"},
        {{QStringLiteral("@FOR(AB;01;02;01)"), QStringLiteral("@NEXT(CD)"), QStringLiteral("@NEXT(AB)")},
         "Hay un Next que No Corresponde al For CD"},
        {{QStringLiteral("@NEXT(##)"), QStringLiteral("@NEXT(##)")}, "Hay un Next en el Nivel Principal del Script ##"},
        {{QStringLiteral("@FOR(AB;01;02;00)"), QStringLiteral("@NEXT(AB)")}, "Hay un Ciclo sin Fin en AB;01;02;00"},
        {{QStringLiteral("@FOR(AB;01;02)"), QStringLiteral("@NEXT(AB)")}, "Hay un Ciclo sin Fin en AB;01;02"},
        {{QStringLiteral("@FOR(AB;95;99;10)"), QStringLiteral("@NEXT(AB)")}, "Hay un Ciclo Fuera de Rango en AB"},
        {{QStringLiteral("@FOR(AB;-5;02;01)"), QStringLiteral("@NEXT(AB)")},
         "Hay un Ciclo Fuera de Rango en AB;-5;02;01"},
        {{QStringLiteral("@APPEND()=x")}, "Hay un Error Paréntesis ) en @APPEND()=x"},
        {{QStringLiteral("@ERROR(Falla)=Librería")}, "Hay un Error Falla en Librería"},
        {{QStringLiteral("@BORRAR(x)")}, "Comando Desconocido en el Guion: BORRAR"},
        {{QStringLiteral("@KILLFILES(../Kvr/*.Kvr)")}, "Nombre de Archivo No Permitido en KILLFILES: ../Kvr/*.Kvr"},
        {{QStringLiteral("@KILLFILES(xx.txt|/etc/passwd)")},
         "Nombre de Archivo No Permitido en KILLFILES: /etc/passwd"},
        {{QStringLiteral("@APPEND(CRLF)=//SECCION_40")}, "Sección Fuera de Rango en el Guion: //SECCION_40"},
        {{QStringLiteral("@APPEND(CRLF)=x"), QStringLiteral("@EXIT(END)")},
         "El Guion de Compilación No Comprueba el Resultado del Compilador"},
        {{QStringLiteral("@APPEND(x)=") + QString(10000, QLatin1Char('x'))}, "Script Demasiado Largo..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The fault stops the script before it compiles.
        script(c.lines + tested);
        // Both fakes keep their calls from case to case, so without clearing them an earlier
        // failure could satisfy the checks below.
        dialogFake.calls.clear();
        indicatorFake.calls.clear();
        const QString result = build();
        EXPECT_TRUE(dialogFake.messages().contains(QString::fromUtf8(c.message)))
            << dialogFake.calls.join('\n').toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("ERROR: ") + QString::fromUtf8(c.message)));
        // The batch leaves xx.qut behind when it runs, so its absence shows that the script
        // stopped earlier.
        EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("xx.qut")))) << "the compiler ran";
        EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcacompilar(SAVE)")));
        EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
    }
}

// One script runs the text commands in sequence, and the checks look at three results: the files
// left in Bin, the working text and the C file that SAVEF writes. @EXIT(NOW) does not end this
// script, since the lines appended after it are in the result.
TEST_F(ScriptTest, CommandsOnTheWorkingText) {
    for (const char* f : {"xx.txt", "xx.qut", "uno.tmp", "dos.tmp", "queda.c"})
        testenv::writeBytes(bin(QLatin1String(f)), "x");
    const QString hide = sdccdriver::kHideLine;
    const QString show = sdccdriver::kShowLine;
    // The two anchors go with PASTE and the two "borrar" lines with CLEAR, so of the appended
    // lines "uno", the two markers, "oculto" and "fin" remain. SAVEF comes last because it writes
    // the text as it stands at that point.
    script(QStringList{QStringLiteral("@KILLFILES(xx.txt|*.tmp||queda.c)"), QStringLiteral("@EXIT(NOW)"),
                       QStringLiteral("@APPEND(CRLF)=uno"), QStringLiteral("@APPEND(CRLF)=//ANCLA"),
                       QStringLiteral("@APPEND(CRLF)=borrar esta"), QStringLiteral("@APPEND(CRLF)=") + hide,
                       QStringLiteral("@APPEND(CRLF)=oculto"), QStringLiteral("@APPEND(CRLF)=") + show,
                       QStringLiteral("@APPEND(CRLF)=borrar otra"), QStringLiteral("@APPEND(CRLF)=//OTRA"),
                       QStringLiteral("@APPEND(x)=fin"), QStringLiteral("@PASTE(x)=//ANCLA"),
                       QStringLiteral("@PASTE(x)=//OTRA"), QStringLiteral("@CLEAR(borrar)"),
                       QStringLiteral("@INCLUDE(EXTRA)"), QStringLiteral("@SAVEF($FUENTEC)")} +
           tested);
    // The block is added to a local copy of the library texts, so the build sees EXTRA only once
    // the copy has been set back.
    Classcore::LibraryTexts lib = core.libraryTexts();
    lib.scr.replace(QStringLiteral("</SCR>"),
                    QStringLiteral("<EXTRA>\r\n@APPEND(no)=se ejecuta\r\n</EXTRA>\r\n</SCR>"));
    core.setLibraryTexts(lib);
    const QString result = build();
    // KILLFILES took the named files and the wildcard, up to the first empty name.
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("uno.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("dos.tmp"))));
    EXPECT_TRUE(QFileInfo::exists(bin(QStringLiteral("queda.c"))));
    // PASTE without a block deletes the line; CLEAR deletes every line that begins with its argument; an included
    // block is text, not statements.
    const QString expected = QStringLiteral("uno\r\n") + hide + QStringLiteral("\r\noculto\r\n") + show +
                             QStringLiteral("\r\nfin\r\n@APPEND(no)=se ejecuta");
    // The marker lines are still in the working text here; they are dropped only in the file that
    // SAVEF writes.
    EXPECT_EQ(work(result), expected);
    // SAVEF drops the marker lines of hidden regions, not what they hide.
    EXPECT_EQ(binText(QStringLiteral("xx.c")), QStringLiteral("uno\r\noculto\r\nfin\r\n@APPEND(no)=se ejecuta\r\n"));
}

// Tasks count from 000 and sections from 01, so TSK001 belongs to section 02. With 3 in its
// eleventh field that section becomes //INSERTA_PST, and it uses up no number: the third section
// moves up to //SECCION_02.
TEST_F(ScriptTest, SectionsAreRenamedByTheirTaskContext) {
    core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("||||||||||3"));
    // The first loop compiles all three sections before the second one appends their markers.
    script(QStringList{QStringLiteral("@COMPILE(INIC)"), QStringLiteral("@FOR(SC;01;03;01)"),
                       QStringLiteral("@COMPILE(CODE;SEC;<SC>)=//SECCION_<SC>"), QStringLiteral("@NEXT(SC)"),
                       QStringLiteral("@FOR(SC;01;03;01)"), QStringLiteral("@APPEND(CRLF)=//SECCION_<SC>"),
                       QStringLiteral("@NEXT(SC)")} +
           tested);
    EXPECT_EQ(work(build()), QStringLiteral("//SECCION_01\r\n//INSERTA_PST\r\n//SECCION_02\r\n"));
}

// The report opens only if noReport is 0, the box is ticked, and either quiet is 0 or the compile
// failed. Quiet therefore hides the report of a good build but not that of a failed one, while
// noReport and an unticked box hide both.
TEST_F(ScriptTest, TheReportIsShownAsTheFlagsAndTheBoxSay) {
    script(tested);
    const struct {
        int noReport;
        int quiet;
        int box;
        bool compiles;
        bool shown;
    } cases[] = {
        {0, 0, 1, true, true},   {0, -1, 1, true, false},  {0, -1, 1, false, true},
        {0, 0, 0, false, false}, {-1, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noReport << " " << c.quiet << " " << c.box << " " << c.compiles);
        // The `false` line supplies the failing exit status that decides the verdict; the echoed
        // message is only output.
        batch(c.compiles ? goodBatch : QStringLiteral("echo 'xx.c:1: syntax error'\nfalse\n") + done);
        windowFake.box = c.box;
        textWindowFake.reports.clear();
        int noReport = c.noReport;
        int quiet = c.quiet;
        Modulecompila::Ejecutascript(noReport, quiet, QString());
        EXPECT_EQ(textWindowFake.reports.size(), c.shown ? 1 : 0);
        // The status line follows the compile alone, whatever the flags do to the report.
        EXPECT_EQ(lastStatus(), c.compiles ? QStringLiteral("Muestraprogreso(Aplicación Compilada,NO_FOCUS, )")
                                           : QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
    }
}

// Three builds in one fixture: a good one, one whose compiler fails, and one whose compiler
// succeeds but whose image cannot be composed. Only the first may write Firmware.s19 and load an
// image.
TEST_F(ScriptTest, OnlyAGoodCompileIsComposedWrittenAndLoaded) {
    const QString compose = QStringLiteral("@COMPOSE_S(@KVPATH/Bin/xx)=<@a>$BURNFILE</a>");
    // KILLFILES runs first, so the Firmware.s19 of the good build is gone when the failed build is
    // checked for it.
    script(QStringList{QStringLiteral("@KILLFILES(Firmware.s19)")} + tested + QStringList{compose});
    EXPECT_FALSE(build().contains(QStringLiteral("ERROR:")));
    ASSERT_EQ(loads.images.size(), 1);
    const QString image = loads.images.first();
    // Each record ends in the complement of the sum of its bytes: for S104FC009D62, 04+FC+00+9D
    // gives 19D, and the complement of 9D is 62. The start and end are compared as text, so the
    // order of the records matters too.
    EXPECT_TRUE(image.startsWith(QStringLiteral("S00600004844521B\r\nS105FFFE80007D\r\nS104FC009D62\r\nS10B8000")));
    EXPECT_TRUE(image.endsWith(QStringLiteral("S104FC019D61\r\nS107F40000010203FE\r\nS9030000FC")));
    EXPECT_EQ(binText(QStringLiteral("Firmware.s19")), image);

    // A failed compile leaves no image: nothing written, and the CPU simulator is left without firmware.
    batch(QStringLiteral("printf 'S9030000FC\\n' > xx\necho 'xx.c:1: syntax error'\nfalse\n") + done);
    loads.images.clear();
    EXPECT_TRUE(build().contains(QStringLiteral("ERROR:")));
    EXPECT_EQ(loads.images, QStringList{QString()});
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("Firmware.s19"))));

    // A linker output without the marker fails the build instead of losing records.
    batch(QStringLiteral("printf 'S105FC009D9DC4\\nS9030000FC\\n' > xx\n") + done);
    dialogFake.calls.clear();
    loads.images.clear();
    EXPECT_TRUE(build().contains(QStringLiteral("ERROR: Falta la Marca S104FC019D61 en la Imagen del Compilador")));
    EXPECT_EQ(loads.images, QStringList{QString()});
    EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
}

// The linker map's RAM areas against the stack that starts at $INISTACK (0x047F) and grows down.
TEST_F(ScriptTest, VariablesThatRunIntoTheStackFailTheBuild) {
    const QString compose = QStringLiteral("@COMPOSE_S(@KVPATH/Bin/xx)=<@a>$BURNFILE</a>");
    script(tested + QStringList{compose});
    // The batch itself writes the map, because the driver deletes an xx.map left from before when
    // it starts a run. The length is passed as eight hex digits, as in the other map lines.
    const auto withMap = [this](const char* xsegLength) {
        batch(QStringLiteral("printf 'C:   00000080  s_DSEG \\nC:   00000006  l_DSEG \\nC:   00000150  s_XSEG \\n"
                             "C:   %1  l_XSEG \\n' > xx.map\n")
                  .arg(QLatin1String(xsegLength)) +
              goodBatch);
    };
    // Variables up to 0x024F leave room enough.
    withMap("00000100");
    loads.images.clear();
    EXPECT_FALSE(build().contains(QStringLiteral("ERROR:")));
    ASSERT_EQ(loads.images.size(), 1);
    EXPECT_FALSE(loads.images.first().isEmpty());

    // Up to 0x044F they would be overwritten by the stack: no firmware, and the message says why.
    withMap("00000300");
    loads.images.clear();
    dialogFake.calls.clear();
    const QString message =
        QStringLiteral("Memoria RAM Insuficiente: las Variables Ocupan hasta 0x044F y la Pila Necesita desde 0x0440");
    EXPECT_TRUE(build().contains(QStringLiteral("ERROR: ") + message));
    // One empty image is still loaded, which takes the firmware of the previous build out of the
    // simulator.
    EXPECT_EQ(loads.images, QStringList{QString()});
    EXPECT_TRUE(dialogFake.messages().contains(message));
    EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
}

// The expression between <$1> and </1> names a record without a field in brackets. The bracket of
// the C array around it does not count, and the message quotes the expression with its tags.
TEST_F(ScriptTest, AFaultOfTheTemplateFailsTheBuild) {
    Classcore::LibraryTexts lib = core.libraryTexts();
    lib.dst = QStringLiteral("<DST>\r\nint a[<$1>:SHD000</1>];\r\n</DST>");
    core.setLibraryTexts(lib);
    script(QStringList{QStringLiteral("@INCLUDE(DST)"), QStringLiteral("@INCLUDE(PRECOMP)")} + tested);
    const QString result = build();
    EXPECT_TRUE(result.contains(QStringLiteral("ERROR: Falta el Corchete [ en la Plantilla: <$1>:SHD000</1>")));
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("xx.qut"))));
}

// An operand without a variable is found while the code of section 01 is generated. The whole
// report is then one reference to the transition, its state and its task, a character 3 and the
// message, without the "ERROR: " prefix of a script fault.
TEST_F(ScriptTest, AGeneratorFaultStopsTheBuildBeforeTheCompiler) {
    QString changed = text();
    changed.replace(QStringLiteral("OPR.INP000.Arranque"), QStringLiteral("OPR.NOV000.No_Var"));
    setApplication(changed);
    script(QStringList{QStringLiteral("@COMPILE(INIC)"), QStringLiteral("@COMPILE(CODE;SEC;01)=//SECCION_01")} +
           tested);
    indicatorFake.calls.clear();
    const QString result = build();
    EXPECT_EQ(result,
              QStringLiteral("ERROR_REF=:TRN000EST000TSK000") + QChar(3) + QStringLiteral("Falta Asignar Variable"));
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("xx.qut"))));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcacompilar(SAVE)")));
    EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
}

// A compiler error on a line of the saved C text names the element of the application that line comes from, and the
// editor shows it: its task's window opens and the state it belongs to is outlined.
TEST_F(ScriptTest, ACompilerErrorNamesTheElementOfItsLine) {
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    open(QStringLiteral("Dos.Kvr"));
    // This good build writes the xx.c in which the lines are looked up; the application does not
    // change afterwards, so the numbers hold for the builds in the loop.
    ASSERT_FALSE(build().contains(QStringLiteral("ERROR")));
    const QStringList saved = binText(QStringLiteral("xx.c")).split(kCrLf);
    // Lines that belong to no element have an empty name in the table, and the dialog shows this
    // text instead.
    const QString none = QStringLiteral("una línea que no pertenece a ninguna tarea, estado, transición ni maniobra");
    const struct {
        const char* line;  // its first occurrence in the C text
        const char* element;
        const char* state;  // outlined
    } cases[] = {
        {"  SECANT(BOMBA_S1)", "Tarea BOMBA", ""},
        {"    default:", "Tarea BOMBA", ""},
        {"      if(m_tiempo(0) >= 20)", "Origen Inicio de la Tarea BOMBA", ""},
        {"      if(m_flanco(0, m_inp(7)))", "Origen Emergencia de la Tarea BOMBA", ""},
        {"    ESTADO(ESPERA_S1):", "Estado Espera de la Tarea BOMBA", "EST000TSK000"},
        {"      ESCRIBE(m_out(2), 0);", "Maniobra 1 del Estado Espera de la Tarea BOMBA", "EST000TSK000"},
        {"      BASTIMSEC(m_reloj(2));", "Estado Bombeo de la Tarea BOMBA", "EST001TSK000"},
        {"      if((m_med(3) <= 200) || (m_cmd(0) == 1))", "Transición a Espera del Estado Bombeo de la Tarea BOMBA",
         "EST001TSK000"},
        {"         TRANSAN(BOMBA_S1);", "Transición a Anterior del Estado Falla de la Tarea BOMBA", "EST002TSK000"},
        // The clear request of a compare-and-clear operand, after the pass.
        {"  ESCRIBE(m_cmdclr(0), 1);", "Transición a Espera del Estado Bombeo de la Tarea BOMBA", "EST001TSK000"},
        {"    ESCRIBE(m_mon(0), m_out(2));", "Conexión 0 de la Tarea BOMBA", ""},
        // A maneuver block's function, and the restart maneuvers placed in the template.
        {"void Apaga_Luz(void){", "Estado Apaga_Luz de la Tarea AVISO", "EST601TSK001"},
        {"    ESCRIBE(m_out(4), 0);", "Maniobra 1 del Estado Apaga_Luz de la Tarea AVISO", "EST601TSK001"},
        {"    ESCRIBE(m_vri(0), 0);", "Maniobra 1 del Estado Maniobras_Iniciales de la Tarea BOMBA", "EST750TSK000"},
        {"  m_acua = 2.5 * m_rom(0 + 2) + m_loca(0);", "Funciones Textuales", ""},
        {"void main(void)", "", ""},
        {"    m_tarea01();", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The whole line must match, indentation included. A line that is not found gives -1 + 1 =
        // 0, which the next check refuses.
        const int line = static_cast<int>(saved.indexOf(QString::fromUtf8(c.line))) + 1;
        ASSERT_GT(line, 0);
        // The compiler names the file with its folder, and a warning before the error does not count.
        batch(QStringLiteral("echo '%1/xx.c:1: warning 94: comparison is always true'\n"
                             "echo '%1/xx.c:%2: error 20: Undefined identifier'\nfalse\n")
                  .arg(bin(QString()))
                  .arg(line) +
              done);
        dialogFake.calls.clear();
        const QString result = build();
        const QString element = *c.element ? QString::fromUtf8(c.element) : none;
        EXPECT_EQ(dialogFake.messages(),
                  QStringList{QStringLiteral("Fallas de Sintaxis en ") + element +
                              QStringLiteral("\r\nxx.c, línea %1: error 20: Undefined identifier").arg(line)});
        EXPECT_TRUE(result.contains(QStringLiteral("ERROR: xx.c, línea %1: ").arg(line)));
        EXPECT_EQ(lastStatus(), QStringLiteral("Muestraprogreso(Compilación Fallida,NO_FOCUS, )"));
        // The calls pile up over the cases, so only the last two are compared. Without a state the
        // SHOW call ends at ";", which leaves nothing outlined.
        EXPECT_EQ(editorFake.calls.mid(editorFake.calls.size() - 2),
                  (QStringList{QStringLiteral("AVISO|SHOW:;") + QLatin1String(c.state), QStringLiteral("PAINT|")}));
        if (element.endsWith(QLatin1String("Tarea AVISO"))) {
            EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK001"));
        }
    }
    // An error in another file is told as before.
    batch(QStringLiteral("echo 'cabecera.h:3: error 20: Undefined identifier'\nfalse\n") + done);
    dialogFake.calls.clear();
    EXPECT_TRUE(build().contains(QStringLiteral("ERROR:\r\n")));
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Fallas de Sintaxis en el Programa")});
}

// The second, plain build shows that the switch is set anew by each build and does not stay on
// after a test build.
TEST_F(ScriptTest, TheTestBuildSetsTheTestSwitch) {
    script(tested);
    build(QStringLiteral("KORTEST"));
    EXPECT_EQ(core.Ambtag(QStringLiteral("$DEFTEST")), core.Ambtag(QStringLiteral("$TESTON")));
    build();
    EXPECT_EQ(core.Ambtag(QStringLiteral("$DEFTEST")), core.Ambtag(QStringLiteral("$TESTOFF")));
}

}  // namespace
