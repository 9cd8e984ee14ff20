// Start-up on a fresh home, with a stored application, with a stored application that is gone, without any
// default template, and with a window that fails to load; the settings across a restart.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include <QApplication>
#include <QLabel>

#include "apptest.h"
#include "platform/settingsstore.h"
#include "ports/indicatorport.h"
#include "shell/mainsettings.h"
#include "shell/modulegral_files.h"
#include "taskeditor/ui/formedit.h"

namespace {

// The same group name that shelltest::clearSettings() removes; the two must stay alike for that
// function to clear what these tests store.
const QString kOptions = QStringLiteral("Options");

TEST_F(AppTest, AFreshHomeStartsOnTheDefaultTemplate) {
    ASSERT_TRUE(start());

    for (const char* sub : {"Kvn", "Kvp", "Kvr", "Kvr/Examples", "Bin"})
        EXPECT_TRUE(QFileInfo(work + "/" + sub).isDir()) << sub;
    // The file has to open with an empty line and then the documents folder, both ended by CR LF.
    // What follows is left unchecked by startsWith().
    EXPECT_TRUE(text(work + QStringLiteral("/Bin/zyinictrz.Txt"))
                    .startsWith(QStringLiteral("\r\n") + docs + QStringLiteral("\r\n")));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/Kvn/Base.Kvn")).isFile());

    // The template's path is known to the store while the window's application name stays empty,
    // which is why the title below carries the version instead of a path.
    EXPECT_EQ(store.Filenme(), work + QStringLiteral("/Kvn/Base.Kvn"));
    EXPECT_TRUE(store.coreText().contains(QStringLiteral("<;TSK000>TAREA_1")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular 4.3.1"));
    EXPECT_EQ(w.GetAppname(), QString());
    EXPECT_EQ(w.textcompila()->text(), QString());
    // The whole list is compared, so an extra, missing or reordered editor call fails. "TASK|"
    // belongs to the start on the template; the reopened application further down gives the same
    // list without it.
    EXPECT_EQ(editor.calls, (QStringList{"AVISO|HIDE", "TASK|", "SHOW|", "PAINT|"}));
    EXPECT_EQ(indicators().Estamodificado(), 0);
    EXPECT_EQ(indicators().Requierecompilar(), -1);
    EXPECT_EQ(w.toolButton(QStringLiteral("tbnCompilar"))->toolTip(), QStringLiteral("Compilar la Aplicación Editada"));
    EXPECT_EQ(w.toolButton(QStringLiteral("tbnGuardar"))->toolTip(), QStringLiteral("Guardar Aplicación en Disco"));
    EXPECT_FALSE(w.toolButton(QStringLiteral("tbnDeshacer"))->isEnabled());
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // The stage tells how far the start came: 5 here, but 4 in the test where no template is found
    // and start() returns false.
    EXPECT_EQ(w.startupStage(), 5);
    // Terminar() must run before build.calls is read, because the expected list covers the start
    // and the ending together.
    EXPECT_EQ(w.Terminar(), 0);
    EXPECT_EQ(build.calls, (QStringList{"Controlcompila(CLRTEST,-1)", "Verificacompilar(OPEN)"}));
}

TEST_F(AppTest, TheProgramStartsWithTheTaskEditorShowingTheFirstTask) {
    auto* taskEditor = new Formedit;
    w.setTaskEditor(taskEditor);
    // One object plays two parts, the window's task editor and the editor port. Both are set
    // before start(), so that the start works on the real editor and not on the recording one.
    PortGuard<EditorPort> realEditor(taskEditor);
    ASSERT_TRUE(start());
    // isVisible() is true only if all the parents up to the window are shown too, so the checks
    // need the main window shown and its events handled first.
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(taskEditor->isVisible());
    EXPECT_TRUE(taskEditor->taskWindow(0)->isVisible());
    EXPECT_TRUE(taskEditor->taskTitle(0)->text().contains(QStringLiteral("TAREA_1")));
    // The maximised child window adds its own caption, as a multiple-document frame does.
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Tzo-Modular 4.3.1 - ["))) << w.windowTitle().toStdString();
}

TEST_F(AppTest, TheStoredApplicationIsReopenedWithoutADialog) {
    const QString path = sampleApplication(QStringLiteral("Planta.Kvr"));
    for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"}) QDir().mkpath(work + "/" + sub);
    settingsstore::SaveSetting(kOptions, QStringLiteral("Ultima_Version"), QStringLiteral("4.3.1"));
    settingsstore::SaveSetting(kOptions, QStringLiteral("Nombre_Aplicacion"), QStringLiteral("Planta.Kvr"));
    // Folder and file name are stored apart, the folder with its closing slash: work/Kvr/ and
    // Planta.Kvr together must give the path that sampleApplication() returned.
    settingsstore::SaveSetting(kOptions, QStringLiteral("Directorio_Aplicacion"), work + QStringLiteral("/Kvr/"));

    ASSERT_TRUE(start());

    EXPECT_EQ(store.Filenme(), path);
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular   [ ") + path + QStringLiteral(" ]"));
    // The fake notes a dialog even when its answer queue is empty, so an empty list proves that
    // none was opened.
    EXPECT_TRUE(files.calls.isEmpty());
    EXPECT_EQ(editor.calls, (QStringList{"AVISO|HIDE", "SHOW|", "PAINT|"}));
    EXPECT_EQ(indicators().Estamodificado(), 0);
    EXPECT_EQ(indicators().Requierecompilar(), -1);
}

TEST_F(AppTest, AStoredApplicationThatIsGoneGivesTheDefaultTemplateAndSaysSo) {
    for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"}) QDir().mkpath(work + "/" + sub);
    // QFile::copy() creates no folders, so the loop above has to make work/Kvn first.
    QFile::copy(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"), work + QStringLiteral("/Kvn/Base.Kvn"));
    settingsstore::SaveSetting(kOptions, QStringLiteral("Ultima_Version"), QStringLiteral("4.3.1"));
    // Nothing in this test creates Borrada.Kvr, so the stored folder and name lead to a missing
    // file.
    settingsstore::SaveSetting(kOptions, QStringLiteral("Nombre_Aplicacion"), QStringLiteral("Borrada.Kvr"));
    settingsstore::SaveSetting(kOptions, QStringLiteral("Directorio_Aplicacion"), work + QStringLiteral("/Kvr/"));

    ASSERT_TRUE(start());

    EXPECT_EQ(store.Filenme(), work + QStringLiteral("/Kvn/Base.Kvn"));
    EXPECT_TRUE(store.coreText().contains(QStringLiteral("<;TSK000>")));
    EXPECT_EQ(w.textcompila()->text(),
              QStringLiteral(" No se Encontró la Aplicación  ") + work + QStringLiteral("/Kvr/Borrada.Kvr"));
    EXPECT_EQ(w.textcompila()->cursorPosition(), 0);  // the line shows the message's start
    // Unnamed, so that a plain save never writes the template over the vanished file's name.
    EXPECT_EQ(w.GetAppname(), QString());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular 4.3.1"));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(indicators().Estamodificado(), 0);

    // A later open that succeeds takes the old message away.
    files.answers << sampleApplication(QStringLiteral("Otra.Kvr"));
    QString folder;
    QString filter;
    QString title;
    // The dialog fake hands out the path queued above. Without it the fake would return an empty
    // string, which counts as a cancelled dialog.
    EXPECT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QStringLiteral("VARNOK"));
    EXPECT_EQ(w.textcompila()->text(), QString());
}

TEST_F(AppTest, WithoutADefaultTemplateAnywhereTheProgramEnds) {
    QTemporaryDir program;
    // Declared after the temporary folder, so it is destroyed first and the override never
    // outlives the folder it points to.
    Modulegral::FolderOverride emptyProgram(QString(), program.path());
    EXPECT_FALSE(start());
    EXPECT_EQ(desk.boxes, QStringList{QStringLiteral("       Debe Recargar los Complementos en el menú Edición.\r\n\r\n"
                                                     "También puede Recargar los Prototipos")});
    EXPECT_EQ(w.startupStage(), 4);
}

TEST_F(AppTest, TemplateAttemptsThatFailNeverAskTheSaveQuestion) {
    // The template is there but not its library: every attempt reads the file and fails.
    QTemporaryDir program;
    Modulegral::FolderOverride noLibrary(QString(), program.path());
    QDir().mkpath(program.path() + QStringLiteral("/Kvn"));
    QFile::copy(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"),
                program.path() + QStringLiteral("/Kvn/Base.Kvn"));
    QFile::copy(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"), program.path() + QStringLiteral("/Base.Kvn"));

    // Finding the template is not enough for a start: the file is present in two places, yet the
    // result is the same false as with an empty program folder.
    EXPECT_FALSE(start());

    EXPECT_TRUE(questions().isEmpty());
    // Two channels are counted apart: the desktop shows one box for the whole start, while the
    // dialog port gets a message for each failed attempt.
    EXPECT_EQ(desk.boxes.size(), 1);
    EXPECT_EQ(dialogs.messages().size(), 3);  // the missing library, once per attempt
}

TEST_F(AppTest, AWindowThatFailsToLoadSkipsTheRestOfTheStartAndIsLogged) {
    w.registerToolWindow(QStringLiteral("Formcom"), [](Mformpal&) { return nullptr; });
    // The start still reports success although the Formcom factory returned null; the failure
    // shows only in the log and in the steps that were skipped.
    ASSERT_TRUE(start());
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": MDIForm: Sub:MDIForm_Load - 91 - 6\r\n")));
    // "PAINT|" is the last editor call of a normal start, so its absence shows that the load was
    // left before its end.
    EXPECT_FALSE(editor.calls.contains(QStringLiteral("PAINT|")));
    // The new application's inherited setting marked it; the final reset of the indicators did not run.
    EXPECT_EQ(w.markColour(IndicatorView::Mark::Save), Indicators::kModified);
}

// An application that was never read from a file nor written to one, and has no name, would be lost.
TEST_F(AppTest, LeavingAnApplicationWithoutNameOrFileAsksWhetherToSave) {
    store.setCoreText(QStringLiteral("\r\n<PRG>Aplicación\r\n</PRG>"));
    dialogs.answers << QStringLiteral("ESC");
    // The ESC queued above gives 1, which keeps the window open; the restart test answers OK to
    // leave and gets 0. The answer must be queued before this call asks for it.
    EXPECT_EQ(w.QueryUnload(), 1);
    EXPECT_EQ(questions(),
              QStringList{QStringLiteral("CFM|OK_ESC_NO_WAIT_TIME=5000|Desea Guardar los Cambios Realizados "
                                         "al Programa ?|Sí|No|No salir")});
}

TEST_F(AppTest, StartUpLoadsTheDrawingPlotterAndCommunicationsWindowsHidden) {
    QStringList made;
    for (const char* name : {"Formdraw", "Formplot", "Formcom"}) {
        const QString n = QLatin1String(name);
        // The name is captured by value because n ends with each turn of the loop, whereas the
        // factory runs later, inside start(). The list is captured by reference so that the test
        // sees the order of creation.
        w.registerToolWindow(n, [&made, n](Mformpal& main) {
            made << n;
            // The parent owns the new widget, while Qt::Tool makes it a window of its own instead
            // of a child drawn inside the main window.
            return new QWidget(&main, Qt::Tool);
        });
    }
    QWidget* editorWindow = new QWidget;
    w.setTaskEditor(editorWindow);
    ASSERT_TRUE(start());
    EXPECT_EQ(made, (QStringList{"Formdraw", "Formplot", "Formcom"}));
    for (const char* name : {"Formdraw", "Formplot", "Formcom"})
        EXPECT_FALSE(w.loadedWindow(QLatin1String(name))->isVisible());
    // Showing the main window brings up the task editor with it, though the test never calls
    // show() on the editor.
    w.show();
    EXPECT_TRUE(editorWindow->isVisible());
}

TEST_F(AppTest, SettingsSurviveARestart) {
    ASSERT_TRUE(start());
    const QString path = sampleApplication(QStringLiteral("Linea.Kvr"));
    QString folder, filter, title;
    files.answers << path;
    ASSERT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QStringLiteral("VARNOK"));
    w.SetExampleDir(root.path() + QStringLiteral("/Ejemplos/"));
    Modulegral::setOption(QStringLiteral("Opcion_VerCoordenadas"), QStringLiteral("1"));
    dialogs.answers << QStringLiteral("OK");
    ASSERT_EQ(w.QueryUnload(), 0);

    // The options are shared by both windows of this process. Setting this one back to 0 means
    // that the 1 expected below must come from the stored settings and not from memory.
    Modulegral::setOption(QStringLiteral("Opcion_VerCoordenadas"), QStringLiteral("0"));
    Classcore second;
    PortGuard<Classcore> secondGuard(&second);
    Mformpal again;
    MformpalPorts againPorts(again);
    // The fakes are put in place after the second window's own ports and before Formload(), so
    // that its questions, file dialogs and boxes reach the recorders.
    PortGuard<DialogPort> quiet(&dialogs);
    PortGuard<FileDialogPort> noDialogs(&files);
    PortGuard<DesktopPort> noBoxes(&desk);
    ASSERT_TRUE(again.Formload());
    EXPECT_EQ(second.Filenme(), path);
    EXPECT_EQ(again.GetAppname(), QStringLiteral("Linea.Kvr"));
    EXPECT_EQ(again.GetExampleDir(), root.path() + QStringLiteral("/Ejemplos/"));
    EXPECT_EQ(Modulegral::option(QStringLiteral("Opcion_VerCoordenadas")), QStringLiteral("1"));
    // The option outlives both windows, so it is put back to 0 for the tests that follow.
    Modulegral::setOption(QStringLiteral("Opcion_VerCoordenadas"), QStringLiteral("0"));
}

}  // namespace
