// The build controller's words with a batch of our own in place of SDCC and a scripted serial link: preconditions,
// when it builds, when it downloads, the test mode, and one build at a time.
#include "buildtest.h"
#include "ports/buildport.h"

namespace {

class ControllerTest : public ScriptedBuildTest {
protected:
    ControllerTest() {
        script(tested + QStringList{QStringLiteral("@COMPOSE_S(@KVPATH/Bin/xx)=<@a>$BURNFILE</a>")});
        link.status = QStringLiteral("COMttyUSB0");
        // The controller refreshes the batch before each build; it rewrites it only when the library changes it.
        Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
        batch(goodBatch);
    }
    void word(const char* w, int flag = 0) { Modulecompila::Controlcompila(QLatin1String(w), flag); }
    // A build ran: the batch's output is there (the driver deletes it before every run).
    bool built() {
        const bool ran = QFileInfo::exists(bin(QStringLiteral("xx.qut")));
        QFile::remove(bin(QStringLiteral("xx.qut")));
        return ran;
    }
    QStringList downloads() const {
        QStringList d = link.calls.filter(QStringLiteral("PROGRAMA|"));
        d += link.calls.filter(QStringLiteral("ACTUALIZA|"));
        return d;
    }
    bool said(const char* status) const {
        return indicatorFake.calls.contains(
            QStringLiteral("Muestraprogreso(%1,NO_FOCUS, )").arg(QString::fromUtf8(status)));
    }
    void clearRecords() {
        dialogFake.calls.clear();
        indicatorFake.calls.clear();
        link.calls.clear();
        textWindowFake.reports.clear();
    }
};

TEST_F(ControllerTest, CompilarTicksTheBoxOnlyForTheUser) {
    word("COMPILAR", 0);
    EXPECT_TRUE(built());
    EXPECT_EQ(windowFake.box, 1);
    EXPECT_EQ(textWindowFake.reports.size(), 1);
    word("COMPILAR", -1);
    EXPECT_TRUE(built());
    EXPECT_EQ(windowFake.box, 0);
    EXPECT_EQ(textWindowFake.reports.size(), 1);
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(ControllerTest, DownloadsNeedAMethodAndAnOpenPort) {
    const struct {
        const char* method;
        const char* status;
        const char* message;
    } cases[] = {
        {"", "COMttyUSB0", "MSG|TIME=3000|Función No Permitida|Ok|0|CPL"},
        {"COREPROG", "CERRADO", "MSG|TIME=2000|Primero Debe Abrir el Puerto Serial|Ok|0|CPL"},
    };
    for (const char* w : {"QUEMAR", "ACTUAL"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << w << " " << c.message);
            core.Ambtag(QStringLiteral("$TIPOPROG"), QLatin1String(c.method));
            if (!*c.method) {
                // A tag cannot be emptied through Ambtag: take it out of the library text.
                Classcore::LibraryTexts lib = core.libraryTexts();
                lib.amb.replace(QStringLiteral("<:$TIPOPROG>COREPROG"), QStringLiteral("<:$TIPOPROG>"));
                core.setLibraryTexts(lib);
            }
            link.status = QLatin1String(c.status);
            indicatorFake.needsCompile = true;
            clearRecords();
            word(w);
            EXPECT_EQ(dialogFake.calls, QStringList{QString::fromUtf8(c.message)});
            EXPECT_FALSE(built());
            EXPECT_TRUE(downloads().isEmpty());
            core.Ambtag(QStringLiteral("$TIPOPROG"), QStringLiteral("COREPROG"));
            Classcore::LibraryTexts lib = core.libraryTexts();
            lib.amb.replace(QStringLiteral("<:$TIPOPROG>\r\n"), QStringLiteral("<:$TIPOPROG>COREPROG\r\n"));
            core.setLibraryTexts(lib);
        }
    }
}

TEST_F(ControllerTest, DownloadsBuildOnlyWhenNeededAndStopOnAFailedBuild) {
    // Nothing changed since the last build: the image is downloaded as it is.
    indicatorFake.needsCompile = false;
    word("QUEMAR");
    EXPECT_FALSE(built());
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("PROGRAMA|SHOW")});
    EXPECT_TRUE(said("Programación Terminada"));

    // A change: built first, then downloaded; the box stays unticked.
    clearRecords();
    indicatorFake.needsCompile = true;
    windowFake.box = 1;
    word("ACTUAL");
    EXPECT_TRUE(built());
    EXPECT_EQ(windowFake.box, 0);
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("ACTUALIZA|SHOW")});
    EXPECT_FALSE(indicatorFake.needsCompile);

    // A failed compile downloads nothing.
    clearRecords();
    batch(QStringLiteral("echo 'xx.c:9: syntax error'\nfalse\n") + done);
    indicatorFake.needsCompile = true;
    word("QUEMAR");
    EXPECT_TRUE(built());
    EXPECT_TRUE(downloads().isEmpty());
    EXPECT_TRUE(indicatorFake.needsCompile);
    EXPECT_FALSE(said("Programación Terminada"));
}

TEST_F(ControllerTest, ProgrammingEndsOnlyWhenTheDownloadWentThrough) {
    indicatorFake.needsCompile = false;
    link.downloadAnswer = QStringLiteral("ERROR: DISPOSITIVO NO PREPARADO");
    word("QUEMAR");
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("PROGRAMA|SHOW")});
    EXPECT_TRUE(said("Programación Fallida"));
    EXPECT_FALSE(said("Programación Terminada"));
}

TEST_F(ControllerTest, AnUnassignedOperandIsShownWithItsElementAndNothingIsDownloaded) {
    QString changed = text();
    changed.replace(QStringLiteral("OPR.INP000.Arranque"), QStringLiteral("OPR.NOV000.No_Var"));
    setApplication(changed);
    script(QStringList{QStringLiteral("@COMPILE(INIC)"), QStringLiteral("@FOR(SC;01;24;01)"),
                       QStringLiteral("@COMPILE(CODE;SEC;<SC>)=//SECCION_<SC>"), QStringLiteral("@NEXT(SC)")} +
           tested);
    for (const char* w : {"COMPILAR", "QUEMAR"}) {
        SCOPED_TRACE(w);
        indicatorFake.needsCompile = true;
        clearRecords();
        word(w);
        EXPECT_FALSE(built());
        EXPECT_EQ(dialogFake.calls,
                  QStringList{QStringLiteral("MSG||Falta Asignar Variable\r\n\r\nTransición a Mezcla del Estado "
                                             "Espera de la Tarea MEZCLADORA|Ok|0|")});
        EXPECT_TRUE(downloads().isEmpty());
        EXPECT_TRUE(said("Compilación Fallida"));
    }
}

// A maneuver is named by its line in its state's list, as the task window draws it (not by its record number), also
// after it moved up a line. Its task's window opens as the focus task and its state becomes the current state,
// outlined in the editor; the next build clears the outline.
TEST_F(ControllerTest, AnUnassignedOperandsManeuverIsNamedByItsLineAndItsStateIsShown) {
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    const QString original = text();
    QString changed = original;
    // The second maneuver of Descarga.
    const QString second = QStringLiteral("<:MNB001EST002TSK000>|FLG.BHV000.All;VAR.OUT001.$Valvula;FNC.ASG.=;CPL.");
    ASSERT_EQ(changed.count(second + QStringLiteral("CTE002.1;")), 1);
    changed.replace(second + QStringLiteral("CTE002.1;"), second + QStringLiteral("NOV000.No_Var;"));
    setApplication(changed);
    script(QStringList{QStringLiteral("@COMPILE(INIC)"), QStringLiteral("@FOR(SC;01;24;01)"),
                       QStringLiteral("@COMPILE(CODE;SEC;<SC>)=//SECCION_<SC>"), QStringLiteral("@NEXT(SC)")} +
           tested);
    Moduleedita::Cierratarea(QStringLiteral("TSK000"));
    ASSERT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK001"));
    const auto shown = [&] { return dialogFake.calls.value(0).section(QStringLiteral("\r\n"), 2).section('|', 0, 0); };

    clearRecords();
    word("COMPILAR");
    EXPECT_EQ(shown(), QStringLiteral("Maniobra 2 del Estado Descarga de la Tarea MEZCLADORA"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK000"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST002TSK000"));
    ASSERT_GE(editorFake.calls.size(), 2);
    EXPECT_EQ(editorFake.calls.mid(editorFake.calls.size() - 2),
              (QStringList{QStringLiteral("AVISO|SHOW:;EST002TSK000"), QStringLiteral("PAINT|")}));

    core.Adminedicion(QStringLiteral("MNB.SUBIR"), QStringLiteral(":MNB001EST002TSK000"));
    clearRecords();
    word("COMPILAR");
    EXPECT_EQ(shown(), QStringLiteral("Maniobra 1 del Estado Descarga de la Tarea MEZCLADORA"));

    setApplication(original);
    clearRecords();
    editorFake.calls.clear();
    word("COMPILAR");
    EXPECT_TRUE(dialogFake.calls.isEmpty()) << dialogFake.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(editorFake.calls, QStringList{QStringLiteral("AVISO|SHOW:")});
}

TEST_F(ControllerTest, TheTestProgram) {
    // Refused or unanswered: nothing changes, not even the needs-compile mark.
    for (const char* answer : {"NO", "ESC"}) {
        clearRecords();
        dialogFake.answers = QStringList{QLatin1String(answer)};
        word("KORTEST");
        EXPECT_EQ(dialogFake.calls, QStringList{QStringLiteral(
                                        "CFM|OK_NO_WAIT_TIME=5000|Desea Enviar al Autómata el Programa de Prueba ?|"
                                        "Sí|No|Cancelar")});
        EXPECT_TRUE(indicatorFake.calls.isEmpty());
        EXPECT_FALSE(built());
    }
    // Accepted: the test program is built and downloaded; the application must be built again afterwards.
    clearRecords();
    dialogFake.answers = QStringList{QStringLiteral("OK")};
    word("KORTEST");
    EXPECT_TRUE(built());
    EXPECT_EQ(core.Ambtag(QStringLiteral("$DEFTEST")), core.Ambtag(QStringLiteral("$TESTON")));
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("PROGRAMA|SHOW")});
    EXPECT_EQ(Modulecompila::testModeWord(), QStringLiteral("TEST"));
    EXPECT_TRUE(indicatorFake.needsCompile);
    // Again: sent without asking and without building.
    clearRecords();
    word("KORTEST");
    EXPECT_TRUE(dialogFake.calls.isEmpty());
    EXPECT_FALSE(built());
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("PROGRAMA|SHOW")});
    // A new application leaves test mode; a failed test build stays out of it.
    word("CLRTEST", -1);
    EXPECT_EQ(Modulecompila::testModeWord(), QString());
    batch(QStringLiteral("false\n") + done);
    clearRecords();
    dialogFake.answers = QStringList{QStringLiteral("OK")};
    word("KORTEST");
    EXPECT_TRUE(built());
    EXPECT_TRUE(downloads().isEmpty());
    EXPECT_EQ(Modulecompila::testModeWord(), QString());
    EXPECT_TRUE(indicatorFake.needsCompile);
}

TEST_F(ControllerTest, RestartOnlyWithAnOpenPortAndOtherWordsDoNothing) {
    word("KORINIC");
    EXPECT_TRUE(link.calls.contains(QStringLiteral("REINICIO|")));
    link.status = QStringLiteral("CERRADO");
    clearRecords();
    word("KORINIC");
    EXPECT_FALSE(link.calls.contains(QStringLiteral("REINICIO|")));
    EXPECT_TRUE(dialogFake.calls.isEmpty());
    for (const char* w : {"", "COMPILA", "compilar"}) {
        clearRecords();
        word(w);
        EXPECT_TRUE(dialogFake.calls.isEmpty() && indicatorFake.calls.isEmpty() && link.calls.isEmpty()) << w;
        EXPECT_FALSE(built());
    }
}

TEST_F(ControllerTest, OneBuildAtATime) {
    // While the batch runs, window events may bring another build command: it is refused.
    int nested = 0;
    sdccdriver::WaitOverride polls{[&nested](int ms, QProcess* batch) {
        if (nested++ == 0) Modulecompila::Controlcompila(QStringLiteral("COMPILAR"), 0);
        batchPoll(ms, batch);
    }};
    word("COMPILAR");
    EXPECT_TRUE(built());
    EXPECT_TRUE(dialogFake.calls.contains(
        QStringLiteral("MSG|TIME=2000|Espere: Hay una Compilación o una Programación en Curso|Ok|0|CPL")));
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Aplicación Compilada")).size(), 1);
    // Once it has ended, the next one runs.
    clearRecords();
    word("COMPILAR");
    EXPECT_TRUE(built());
    EXPECT_FALSE(dialogFake.calls.join(QLatin1Char('\n')).contains(QStringLiteral("Espere")));
}

TEST_F(ControllerTest, TheRealBuildPortRunsTheController) {
    BuildPort& port = Modulecompila::port();
    port.Controlcompila(QStringLiteral("COMPILAR"), -1);
    EXPECT_TRUE(built());
    QFile::remove(bin(QStringLiteral("Compilar.bat")));
    port.Verificacompilar(QStringLiteral("OPEN"));
    port.Verificacompilar(QStringLiteral("VERIFY"));
    EXPECT_TRUE(fileText(bin(QStringLiteral("Compilar.bat"))).contains(QStringLiteral("sdcc xx.c ")));
}

}  // namespace
