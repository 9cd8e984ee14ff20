// New, Open (application, example, prototype), Save and Save As with their questions and dialogs, and the
// shut-down question; saves that write nothing never count as saved.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <string>

#include "apptest.h"
#include "drawing/moduledraw_store.h"
#include "platform/settingsstore.h"
#include "ports/commport.h"
#include "ports/filedialogport.h"
#include "ports/indicatorport.h"
#include "shell/modulegral_files.h"
#include "shell/qtspanish.h"
#include "shell/textroom.h"
#include "shell/tools.h"
#include "store/modulegral.h"
#include "widgets/ui/windowplace.h"

namespace {

// Only the question's text is shared: New and Open end the question with the caption "Cancelar",
// leaving the program with "No salir", so each expectation adds its own mode and captions around
// it.
const QString kSaveQuestion = QStringLiteral("Desea Guardar los Cambios Realizados al Programa ?");

class FileCommandsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // started program for granted.
        ASSERT_TRUE(start());
        // Starting the program makes calls of its own. They are dropped here so that the exact
        // lists the tests compare hold just what the tested command did.
        dialogs.calls.clear();
        editor.calls.clear();
        build.calls.clear();
        simulator.calls.clear();
    }
    // An edit of the application, as every editing command makes it: the splice marks, the command's end
    // records an undo step. Each edit writes a value of its own (1, 2, ...).
    void edit() { setOption(QString::number(++m_edits)); }
    // An edit command that writes a value of the edit options (0 is the shipped files' value).
    void setOption(const QString& value) {
        // The number of bars before a value is the index of its field: "|1" writes field 1 and
        // leaves field 0, the name, as it was. The saved record then reads "Opciones_Edicion|1|".
        store.Regpropsave(QStringLiteral(":DVC011"), QLatin1Char('|') + value);
        // The store call alone is not a whole edit: without this mark there is no undo step for
        // the tests that undo to go back to.
        indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
    }
    // With the mode DIALOG the file is asked for; with an empty mode the file the window names is
    // opened again without a dialog. The result is empty when nothing was opened.
    QString open(const QString& mode, QString folder = {}, QString filter = {}, QString title = {}) {
        return Modulegral::Abriraplicacion(mode, folder, filter, title);
    }
    // 57 is the length of the heading with its version, from "//ARCHIVO" to the closing bracket of
    // "(Vr.4.3.1)". A heading of another length needs another number here.
    QString header(const QString& path) const { return text(path).left(57); }
    // Whether the save button shows unsaved changes.
    bool markShown() const {
        // The mark is read from the button's tool tip and not from the indicator, because asking
        // Estamodificado can itself take a stale mark away. Where a test checks both, the button
        // has to be read first.
        return w.toolButton(QStringLiteral("tbnGuardar"))->toolTip() ==
               QStringLiteral("Guardar Aplicación Editada en Disco");
    }

    // Raised before it is used, so the first edit writes 1, which differs from the shipped 0, and
    // two edits in a row never write the same value. A new fixture object for each test starts it
    // again at 0.
    int m_edits = 0;
};

// The old application gets a switch value and a name, and the template lies outside the work
// folder. So the checks can tell what New carries over, what it drops and which folder it
// remembers.
TEST_F(FileCommandsTest, NewFromAPickedTemplateLeavesTheApplicationUnnamedAndKeepsTheClockSwitch) {
    // Five bars skip fields 0 to 4, so the 1 lands in field 5, the one read back after the
    // template has been loaded.
    store.Regpropsave(QStringLiteral(":DVC012"), QStringLiteral("|||||1"));
    w.SetAppName(work + QStringLiteral("/Kvr/Viejo.Kvr"), 0);
    // Takes off the mark that the store change above may have left; otherwise New would ask the
    // save question and the last check of the test would fail.
    indicators().Marcamodificado(QStringLiteral("CLEAR"), 0);
    QDir().mkpath(root.path() + QStringLiteral("/Otra/Kvn"));
    const QString picked = root.path() + QStringLiteral("/Otra/Kvn/Mio.Kvn");
    QFile::copy(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"), picked);
    files.answers << picked;

    EXPECT_EQ(Modulegral::Nuevaaplicacion(QString()), QStringLiteral("VARNOK"));

    // A recorded call holds the kind of dialog, the title, the file name offered, the folder and
    // the filter, with bars between them. The two bars after the title mean that no name was
    // offered; the bar inside the filter belongs to the filter.
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("OPEN|Seleccione la Plantilla||") + work +
                                       QStringLiteral("/Kvn/|Plantillas Quorvane (*.Kvn)|*.Kvn")});
    // The store remembers the template it read while the window has no application name. A plain
    // save therefore asks for a name and does not write over the template.
    EXPECT_EQ(store.Filenme(), picked);
    EXPECT_EQ(w.GetAppname(), QString());
    EXPECT_EQ(w.GetNewfileDir(), root.path() + QStringLiteral("/Otra/Kvn/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular 4.3.1"));
    EXPECT_EQ(store.Regpropval(QStringLiteral(":DVC012"), QStringLiteral("5")), QStringLiteral("1"));
    EXPECT_EQ(simulator.calls, QStringList{QStringLiteral("Fijamodosimula()")});
    // The lists are compared whole and in order: the old compile result is cleared before the new
    // text is checked, and the editor hides its notice before it takes the task and shows.
    EXPECT_EQ(build.calls, (QStringList{"Controlcompila(CLRTEST,-1)", "Verificacompilar(OPEN)"}));
    EXPECT_EQ(editor.calls, (QStringList{"AVISO|HIDE", "TASK|", "SHOW|"}));
    EXPECT_TRUE(questions().isEmpty());
}

TEST_F(FileCommandsTest, ACancelledTemplateDialogChangesNothingButShowsTheEditor) {
    const QString before = store.coreText();
    // No file answer is queued, so the template dialog comes back empty.
    EXPECT_EQ(Modulegral::Nuevaaplicacion(QString()), QString());
    EXPECT_EQ(store.coreText(), before);
    EXPECT_EQ(indicators().Estamodificado(), 0);  // the switch is not written back into an unchanged application
    // The notice is not hidden here, as it is after a template was loaded; the editor just takes
    // its task and shows again.
    EXPECT_EQ(editor.calls, (QStringList{"TASK|", "SHOW|"}));
}

// New and Open are run one after the other with the same answer. After NO both reach their file
// dialogs, which are cancelled for want of an answer. The application therefore stays changed, and
// Open asks again after New.
TEST_F(FileCommandsTest, TheSaveQuestionOfNewAndOpen) {
    struct Case {
        const char* answer;
        bool proceeds;
    } const cases[] = {{"ESC", false}, {"NO", true}};
    for (const Case& c : cases) {
        edit();
        dialogs.calls.clear();
        editor.calls.clear();
        files.calls.clear();
        // Two answers, one for the question of New and one for that of Open.
        dialogs.answers << QLatin1String(c.answer) << QLatin1String(c.answer);
        Modulegral::Nuevaaplicacion(QString());
        open(QStringLiteral("DIALOG"));
        EXPECT_EQ(questions(), QStringList(2, QStringLiteral("CFM|OK_ESC_NO_WAIT_TIME=5000|") + kSaveQuestion +
                                                  QStringLiteral("|Sí|No|Cancelar")))
            << c.answer;
        // After ESC neither command gets as far as its file dialog; after NO each opens one, which
        // makes two.
        EXPECT_EQ(files.calls.size(), c.proceeds ? 2 : 0) << c.answer;
        // After ESC the editor is not touched at all, whereas a cancelled file dialog still shows
        // it again.
        EXPECT_EQ(editor.calls.isEmpty(), !c.proceeds) << c.answer;
    }
}

// The first half cancels the save, so the application has to stay as it is; the second half lets
// the save write and then opens another file.
TEST_F(FileCommandsTest, YesToTheSaveQuestionGoesOnOnlyWhenTheSaveWrote) {
    edit();
    const QString before = store.coreText();
    dialogs.answers << QStringLiteral("OK");
    files.answers.clear();  // the save dialog of the unnamed application is cancelled
    EXPECT_EQ(Modulegral::Nuevaaplicacion(QString()), QString());
    // The one dialog is the save dialog: New did not go on to ask for a template.
    EXPECT_EQ(files.calls.size(), 1);
    EXPECT_TRUE(files.calls.first().startsWith(QLatin1String("SAVE|")));
    EXPECT_EQ(store.coreText(), before);
    EXPECT_EQ(indicators().Estamodificado(), -1);

    const QString target = work + QStringLiteral("/Kvr/Guardada.Kvr");
    const QString other = sampleApplication(QStringLiteral("Otra.Kvr"));
    dialogs.answers << QStringLiteral("OK");
    // The answers are taken in order: the first names the file for the save, the second is the
    // file to open.
    files.answers << target << other;
    EXPECT_EQ(open(QStringLiteral("DIALOG")), QStringLiteral("VARNOK"));
    // The value 1 of the edit went into the saved file, so the write came before the other
    // application replaced the text.
    EXPECT_TRUE(text(target).contains(QStringLiteral("<:DVC011>Opciones_Edicion|1|")));
    EXPECT_EQ(store.Filenme(), other);
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Otra.Kvr"));
}

// A running task simulation would go on marking states of the application it started on in the new one.
TEST_F(FileCommandsTest, OpeningOrMakingAnApplicationEndsATaskSimulation) {
    // The second pass makes a new application over the one the first pass opened. That one is
    // unchanged, so no save question comes between.
    for (const bool make : {false, true}) {
        SCOPED_TRACE(make ? "new" : "open");
        // The state of the tools outlasts a single command, so each pass starts from a reset one
        // and the test leaves a reset one behind.
        tools::resetState();
        ASSERT_EQ(Modulegral::Controlherramientas(QStringLiteral("INI_SIMULA"), QString()), QString());
        ASSERT_FALSE(tools::state().Tareasimulada.isEmpty());
        // Forgets the calls that starting the simulation made, so that the first call left is the
        // first one opening or making the application causes.
        simulator.calls.clear();
        if (make) {
            files.answers << testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn");
            EXPECT_EQ(Modulegral::Nuevaaplicacion(QString()), QStringLiteral("VARNOK"));
        } else {
            files.answers << sampleApplication(QStringLiteral("Planta.Kvr"));
            EXPECT_EQ(open(QStringLiteral("DIALOG")), QStringLiteral("VARNOK"));
        }
        EXPECT_TRUE(tools::state().Tareasimulada.isEmpty());
        ASSERT_FALSE(simulator.calls.isEmpty());
        // The end of the simulation has to be the first thing the simulator hears, while the
        // application it runs on is still the loaded one.
        EXPECT_EQ(simulator.calls.first(), QStringLiteral("FIN_SIM"));
        EXPECT_EQ(simulator.mode, QString());
    }
    tools::resetState();
}

// The three openings differ in folder, title and filter. The plain one names the application after
// its file; the two whose filter starts with "ND:" leave it without a name.
TEST_F(FileCommandsTest, OpeningAnApplicationAnExampleAndAPrototype) {
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << app;
    EXPECT_EQ(open(QStringLiteral("DIALOG")), QStringLiteral("VARNOK"));
    // The stored default of the application folder has no separator at its end.
    EXPECT_EQ(files.calls.last(), QString(QStringLiteral("OPEN|Abrir una Aplicación||") + work +
                                          QStringLiteral("/Kvr|Aplicaciones Quorvane (*.Kvr)|*.Kvr")));
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
    // The opened file's folder is kept with a separator at its end, unlike the stored default. The
    // save dialog further down is therefore offered "/Kvr/" and not "/Kvr".
    EXPECT_EQ(w.GetDirname(), work + QStringLiteral("/Kvr/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular   [ ") + app + QStringLiteral(" ]"));
    EXPECT_EQ(indicators().Estamodificado(), 0);
    EXPECT_EQ(simulator.mode, QString());

    QDir().mkpath(work + QStringLiteral("/Kvr/Examples"));
    const QString example = work + QStringLiteral("/Kvr/Examples/Ej.Kvr");
    QFile::copy(app, example);
    files.answers << example;
    EXPECT_EQ(open(QStringLiteral("DIALOG"), w.GetExampleDir(), QStringLiteral("ND:Ejemplos Quorvane (*.Kvr)|*.Kvr"),
                   QStringLiteral("Abrir un Ejemplo")),
              QStringLiteral("VARNOK"));
    EXPECT_EQ(w.GetAppname(), QString());
    // The title shows the example's path although the application has no name, so the title can't
    // tell whether a plain save will ask.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular   [ ") + example + QStringLiteral(" ]"));
    // Edited and saved plainly, an example asks for a name in the work folder's applications.
    edit();
    files.calls.clear();
    // No answer is queued, so the dialog is cancelled and nothing is written; the result is not
    // looked at here.
    Modulegral::Guardaraplicacion(QStringLiteral("SAVE"));
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("SAVE|Guardar una Aplicación||") + work +
                                       QStringLiteral("/Kvr/|Aplicaciones Quorvane (*.Kvr)|*.Kvr")});
    // The example was copied from the application, so equal texts show that the edit did not reach
    // the example's file.
    EXPECT_EQ(text(example), text(app));

    QDir().mkpath(root.path() + QStringLiteral("/Protos/Kvp"));
    const QString proto = root.path() + QStringLiteral("/Protos/Kvp/P.Kvp");
    QFile::copy(app, proto);
    files.answers << proto;
    // The example still holds its unsaved edit, so opening the prototype first asks whether to
    // save.
    dialogs.answers << QStringLiteral("NO");
    EXPECT_EQ(open(QStringLiteral("DIALOG"), w.GetTemplateDir(), QStringLiteral("ND:Plantillas Quorvane (*.Kvp)|*.Kvp"),
                   QStringLiteral("Abrir una Plantilla")),
              QStringLiteral("VARNOK"));
    // The folder of the picked prototype becomes the one offered next time.
    EXPECT_EQ(w.GetTemplateDir(), root.path() + QStringLiteral("/Protos/Kvp/"));
    EXPECT_EQ(w.GetAppname(), QString());
}

TEST_F(FileCommandsTest, ReopeningAMissingFileReadsAndShowsNothing) {
    // Names a file that is not on the disk; the empty mode below then tries to read that one
    // without asking.
    w.SetAppName(work + QStringLiteral("/Kvr/NoEsta.Kvr"), 0);
    const QString before = store.coreText();
    EXPECT_EQ(open(QString()), QString());
    EXPECT_EQ(store.coreText(), before);
    EXPECT_TRUE(files.calls.isEmpty());
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // The editor is shown again, but it gets no task because no text was loaded.
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("SHOW|")});
}

TEST_F(FileCommandsTest, SaveWritesANamedApplicationWithoutADialog) {
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << app;
    open(QStringLiteral("DIALOG"));
    edit();
    // The opening left its own dialog in the records; without this the check for no file dialog
    // would fail.
    files.calls.clear();
    dialogs.calls.clear();

    EXPECT_TRUE(Modulegral::Guardaraplicacion(QStringLiteral("SAVE")));

    EXPECT_TRUE(files.calls.isEmpty());
    // The word that the file was saved is a message with a time of 500, not a question, so no
    // answer has to be queued.
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("MSG|TIME=500|Archivo Guardado en Disco|Ok|0|CPL")});
    EXPECT_EQ(header(app), QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)"));
    EXPECT_TRUE(text(app).contains(QStringLiteral("<:DVC011>Opciones_Edicion|1|")));
    // The closing line with its line end shows that the text was written to its end.
    EXPECT_TRUE(text(app).endsWith(QStringLiteral("//Final del Documento\r\n")));
    EXPECT_EQ(indicators().Estamodificado(), 0);
    EXPECT_TRUE(w.toolButton(QStringLiteral("tbnDeshacer"))->isEnabled());  // a save keeps the undo ring
}

// The mark follows whether the application differs from what its file held when it was opened or last saved:
// an undo or an edit back to that text leaves it clean; a drawing changed alone leaves it marked.
TEST_F(FileCommandsTest, TheModifiedMarkFollowsWhetherTheApplicationDiffersFromItsFile) {
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << app;
    open(QStringLiteral("DIALOG"));
    // Takes back one step at a time, so a test has to call it as often as it edited.
    const auto undo = [this] { store.Deshacerfunc(QStringLiteral("UNDO")); };

    // The file holds 0 and the edits write 1 and 2. The first undo gives 1, still different from
    // the file; the second gives 0, and the mark goes.
    edit();
    edit();
    undo();
    // The button is read before the indicator is asked, since the asking could clear the mark and
    // hide a button that had not followed.
    EXPECT_TRUE(markShown());
    EXPECT_EQ(indicators().Estamodificado(), -1);
    undo();
    EXPECT_FALSE(markShown());
    EXPECT_EQ(indicators().Estamodificado(), 0);

    // An edit command that writes the file's value back.
    edit();
    ASSERT_TRUE(markShown());
    // The text is compared, not the number of edits: after the 3 written above, a further edit
    // back to 0 leaves the application clean although the undo ring has grown.
    setOption(QStringLiteral("0"));
    EXPECT_FALSE(markShown());
    EXPECT_EQ(indicators().Estamodificado(), 0);

    // Changes without an undo step, put back: the mark goes when the indicator is asked.
    store.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("|5"));
    store.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("|0"));
    // The store marks the application at each change but does not compare it with the file, so the
    // mark stays although the value is 0 again. The question on the next line compares the texts
    // and takes it off.
    EXPECT_TRUE(markShown());
    EXPECT_EQ(indicators().Estamodificado(), 0);
    EXPECT_FALSE(markShown());

    // The drawing section counts too.
    const QString drawings = Moduledraw::drawingText();
    Moduledraw::drawingText() += QStringLiteral("<PNT999>|\r\n");
    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    EXPECT_EQ(indicators().Estamodificado(), -1);
    // Writes the file's own value, so the application's text equals the file and just the added
    // drawing line keeps the mark.
    setOption(QStringLiteral("0"));
    EXPECT_TRUE(markShown());
    Moduledraw::drawingText() = drawings;
    EXPECT_EQ(indicators().Estamodificado(), 0);

    // Once saved, the saved text is the file's: the opened one differs from it.
    edit();
    // The edit wrote 4, so the text to compare with now holds 4. The undo goes back to 0, which
    // was clean before the save and is a change after it.
    ASSERT_TRUE(Modulegral::Guardaraplicacion(QStringLiteral("SAVE")));
    EXPECT_FALSE(markShown());
    undo();
    EXPECT_TRUE(markShown());
    EXPECT_EQ(indicators().Estamodificado(), -1);
}

// A file the load upgrades opens as a change the user has to save.
TEST_F(FileCommandsTest, AnApplicationTheLoadUpgradedOpensMarked) {
    // Opens an old file and then the same application in its upgraded form. The first has to come
    // up marked, the second unmarked, which shows that the upgrade does not change its own result
    // again.
    QTemporaryDir program;
    // The program folder is the temporary one while this object lives. It is declared after that
    // folder, so it goes first, before the folder is removed.
    Modulegral::FolderOverride library(QString(), program.path());
    QDir().mkpath(program.path() + QStringLiteral("/Kvl"));
    // Both files of the small library go into the temporary program folder before the first
    // application is loaded.
    for (const char* file : {"Mini.Kvl", "Mini.Sys"})
        QFile::copy(testenv::fixture(QStringLiteral("files/") + QLatin1String(file)),
                    program.path() + QStringLiteral("/Kvl/") + QLatin1String(file));
    struct Case {
        const char* file;
        bool upgraded;
    };
    // The order matters: the upgraded one comes first, so that opening the second has a marked
    // application to leave.
    const Case cases[] = {{"V222.Kvr", true}, {"V222.golden.Kvr", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = work + QStringLiteral("/Kvr/") + QLatin1String(c.file);
        QFile::copy(testenv::fixture(QStringLiteral("files/") + QLatin1String(c.file)), path);
        files.answers << path;
        if (!c.upgraded) dialogs.answers << QStringLiteral("NO");  // leaving the upgraded one asks
        ASSERT_EQ(open(QStringLiteral("DIALOG")), QStringLiteral("VARNOK"));
        // As elsewhere, the button is read before the indicator, which may correct the mark when
        // asked.
        EXPECT_EQ(markShown(), c.upgraded);
        EXPECT_EQ(indicators().Estamodificado(), c.upgraded ? -1 : 0);
    }
}

// The application has a name, so the save goes straight to the write without a dialog. The write
// fails because the folder does not exist.
TEST_F(FileCommandsTest, AFailedWriteIsNotReportedAsSaved) {
    w.SetAppName(root.path() + QStringLiteral("/NoHayCarpeta/Planta.Kvr"), 0);
    edit();
    dialogs.calls.clear();
    EXPECT_FALSE(Modulegral::Guardaraplicacion(QStringLiteral("SAVE")));
    EXPECT_FALSE(dialogs.messages().contains(QStringLiteral("Archivo Guardado en Disco")));
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Error: Falla de Escritura en Archivo  ")));
    // The change is still unsaved after the failure, so leaving or opening another file will ask
    // again; the name stays too, for another try.
    EXPECT_EQ(indicators().Estamodificado(), -1);
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
}

// Three saves under another name: as a template, as an application, and cancelled. Just the second
// makes the chosen file the application's own.
TEST_F(FileCommandsTest, SaveAsOffersEveryKindAndATemplateLeavesTheApplicationAsItWas) {
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << app;
    open(QStringLiteral("DIALOG"));
    edit();
    files.calls.clear();
    const QString tmpl = work + QStringLiteral("/Kvn/Nueva.Kvn");
    // The extension of the answer decides the kind of file written: .Kvn makes it a template.
    files.answers << tmpl;

    EXPECT_TRUE(Modulegral::Guardaraplicacion(QStringLiteral("SAVEAS")));

    EXPECT_EQ(files.calls, QStringList{QStringLiteral("SAVE|Guardar una Plantilla|Planta.Kvr|") + work +
                                       QStringLiteral("/Kvr/|Aplicaciones Quorvane (*.Kvr)|*.Kvr|Plantillas Quorvane  "
                                                      "(*.Kvn)|*.Kvn|Prototipos Quorvane  (*.Kvp)|*.Kvp")});
    EXPECT_TRUE(QFileInfo(tmpl).isFile());
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular   [ ") + app + QStringLiteral(" ]"));
    // The template holds the edit but Planta.Kvr does not, so the application still counts as
    // changed against its own file.
    EXPECT_EQ(indicators().Estamodificado(), -1);

    const QString renamed = work + QStringLiteral("/Kvr/Renombrada.Kvr");
    files.answers << renamed;
    EXPECT_TRUE(Modulegral::Guardaraplicacion(QStringLiteral("SAVEAS")));
    EXPECT_EQ(w.GetAppname(), QStringLiteral("Renombrada.Kvr"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tzo-Modular   [ ") + renamed + QStringLiteral(" ]"));
    // The new file holds the edit and is now the application's file, so nothing is left to save.
    EXPECT_EQ(indicators().Estamodificado(), 0);

    edit();
    dialogs.calls.clear();
    EXPECT_FALSE(Modulegral::Guardaraplicacion(QStringLiteral("SAVEAS")));  // dialog cancelled
    // A cancelled dialog is not a failure: the save returns false but no message comes up.
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_EQ(indicators().Estamodificado(), -1);
    // A mode the command does not know is refused with false as well.
    EXPECT_FALSE(Modulegral::Guardaraplicacion(QStringLiteral("OTRO")));
}

// A given folder wins and is passed on as it is, with its closing slash. Otherwise the name is cut
// at its last separator, slash or backslash: "/a/b/c.Kvr" gives "/a/b". A bare name, or one
// directly below the root, gives an empty folder.
TEST(FileDialogFolder, TheFileNamesFolderWhenNoneIsGiven) {
    struct Case {
        const char* file;
        const char* folder;
        const char* expected;
    } const cases[] = {
        {"/a/b/c.Kvr", "/x/", "/x/"}, {"/a/b/c.Kvr", "", "/a/b"}, {"C:\\a\\c.Kvr", "", "C:\\a"}, {"c.Kvr", "", ""},
        {"/c.Kvr", "", ""},           {"\\c.Kvr", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Modulegral::dialogFolder(QLatin1String(c.file), QLatin1String(c.folder)), QLatin1String(c.expected))
            << c.file;
}

// Every second part of the text holds the patterns; the part before it gives the description. A
// pattern is listed as given, in small letters and in capitals, so the match does not depend on
// how the system compares names.
TEST(FileDialogFilter, PairsBecomeQtFiltersMatchingAnyCase) {
    EXPECT_EQ(Modulegral::dialogFilter(QStringLiteral("Aplicaciones Quorvane (*.Kvr)|*.Kvr")),
              QStringLiteral("Aplicaciones Quorvane (*.Kvr *.kvr *.KVR)"));
    // The pairs are joined with two semicolons, as Qt expects, and the double space before the
    // bracket in the description becomes a single one.
    EXPECT_EQ(Modulegral::dialogFilter(
                  QStringLiteral("Aplicaciones Quorvane (*.Kvr)|*.Kvr|Plantillas Quorvane  (*.Kvn)|*.Kvn")),
              QStringLiteral("Aplicaciones Quorvane (*.Kvr *.kvr *.KVR);;Plantillas Quorvane (*.Kvn *.kvn *.KVN)"));
    // Several patterns of one pair are separated by semicolons. "*.trz" is in small letters
    // already, so it appears twice and not three times.
    EXPECT_EQ(Modulegral::dialogFilter(QStringLiteral("Trazas|*.trz;*.txt")),
              QStringLiteral("Trazas (*.trz *.TRZ *.txt *.TXT)"));
    EXPECT_EQ(Modulegral::dialogFilter(QString()), QString());
    // A description without a pattern gives no filter at all, like an empty text.
    EXPECT_EQ(Modulegral::dialogFilter(QStringLiteral("Sin patrón")), QString());
}

// The main window's own save dialog: a name typed without an extension gets the chosen filter's one.
TEST(FileDialogSave, ANameWithoutAnExtensionGetsTheChosenFiltersOne) {
    QTemporaryDir folder;
    Mformpal main;
    MformpalPorts ports(main);
    const QString filter = QStringLiteral(
        "Aplicaciones Quorvane (*.Kvr)|*.Kvr|Plantillas Quorvane  (*.Kvn)|*.Kvn|Prototipos Quorvane  (*.Kvp)|*.Kvp");
    struct Case {
        int filter;  // the filter chosen in the dialog, -1 to keep the first
        const char* typed;
        const char* saved;
    };
    // Both kinds of name are covered: without an extension the filter supplies it, with one the
    // name stays. "otra.txt" keeps its extension even though the prototypes' filter is chosen.
    const Case cases[] = {{-1, "nueva", "nueva.Kvr"},
                          {1, "plantilla", "plantilla.Kvn"},
                          {-1, "con.punto.Kvr", "con.punto.Kvr"},
                          {2, "otra.txt", "otra.txt"}};
    for (const Case& c : cases) {
        // The save call does not return while its dialog is open. The work on the dialog is
        // therefore queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = main.findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            if (c.filter >= 0) {
                const QStringList entries = dialog->nameFilters();
                dialog->selectNameFilter(entries.at(c.filter));
                // Announces the choice as well as making it, as happens when the user picks a
                // filter, for code that listens to the signal.
                emit dialog->filterSelected(entries.at(c.filter));
            }
            dialog->selectFile(QLatin1String(c.typed));
            // QFileDialog hides its accept from outside. Called through the base class, where it
            // is public, the virtual call still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its Save button does
        });
        const QString saved = fileDialogs().Dialogoguardar(QString(), folder.path(), filter, QStringLiteral("Guardar"));
        EXPECT_EQ(QFileInfo(saved).fileName(), QLatin1String(c.saved)) << c.typed;
    }
    // Takes the extension from the first pattern of a Qt filter. A pattern for all files has none,
    // nor has a text without a pattern, and the typed name then gets nothing added.
    EXPECT_EQ(Modulegral::filterExtension(QStringLiteral("Trazas (*.trz *.TRZ)")), QStringLiteral("trz"));
    EXPECT_EQ(Modulegral::filterExtension(QStringLiteral("Todos (*)")), QString());
    EXPECT_EQ(Modulegral::filterExtension(QStringLiteral("Sin patrón")), QString());
}

// The main window's open dialog in its detail view, on the smallest and on common screens: it stays within the
// screen and every name, size, kind and date shows whole, the dates, sizes and kinds in Spanish, and so do the
// places beside the view. An application is of the kind its filter names, not the C its first comment suggests.
TEST(FileDialogColumns, TheDetailViewShowsEveryTextWhole) {
    QTemporaryDir folder;
    // A fixed time makes the expected text certain: 15/12/26 21:14, with the seconds left out.
    const QDateTime stamp(QDate(2026, 12, 15), QTime(21, 14, 15));
    const struct {
        const char* name;
        int bytes;
    } files[] = {{"Semaforo.Kvr", 13800}, {"programa.c", 40}, {"notas.txt", 12}, {"Ayuda del programa.htm", 60}};
    for (const auto& f : files) {
        QFile file(folder.filePath(QLatin1String(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An application starts with a comment, which the system's file types take for C.
        const QByteArray start = QFileInfo(QLatin1String(f.name)).suffix() == QLatin1String("Kvr") ? "// " : "";
        // The filler makes up the rest, so the file has exactly the size in the table: 3 bytes of
        // comment start and 13797 of filler for the application. 13800 / 1024 is 13.48, shown as
        // "13,48 KiB".
        file.write(start + QByteArray(f.bytes - start.size(), 'x'));
        // The bytes have to reach the file before its time is set; a write at closing would change
        // the modification time again.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // With the four files this makes the five rows the wait below counts. The folder's date is not
    // set, so just its kind is checked.
    QDir(folder.path()).mkdir(QStringLiteral("Ejemplos"));
    // Keeps the default locale as it was before the Spanish one is installed, to put it back at
    // the end for the tests that follow.
    const QLocale before;
    QObject translations;
    qtspanish::install(&translations);

    for (const QSize& screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        // Makes the windows place themselves as on a screen of this size, whatever the machine's
        // own; it has to be there before the main window is made.
        windowplace::AreaOverride area(QRect(QPoint(0, 0), screen));
        Mformpal main;
        MformpalPorts ports(main);
        main.resize(screen);
        QMap<QString, QStringList> rows;  // each row's texts by its name
        QStringList faults;
        // Runs inside the dialog's event loop, since the open call below returns only when the
        // dialog has closed.
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = main.findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            // Without the view the dialog is closed first. The assertion below just leaves this
            // function, and the open call would otherwise go on waiting.
            if (!view) dialog->reject();
            ASSERT_NE(view, nullptr);
            const QAbstractItemModel* model = view->model();
            // The names come first, their kinds and dates as the model gathers them.
            const auto text = [&](int row, int column) {
                // Rows are counted below the view's root index, the folder shown, and not below
                // the model's own root.
                return model->index(row, column, view->rootIndex()).data().toString();
            };
            // Waits up to a minute for the five rows and for the kind and date of each. A failure
            // is noted but does not leave the function, so that the dialog still gets closed at
            // its end.
            const bool loaded = QTest::qWaitFor(
                [&] {
                    if (model->rowCount(view->rootIndex()) != 5) return false;
                    for (int r = 0; r < 5; ++r)
                        if (text(r, 2).isEmpty() || text(r, 3).isEmpty()) return false;
                    return true;
                },
                60000);
            EXPECT_TRUE(loaded);
            // Lets the events that the late texts caused be handled, so that the columns have
            // their final widths when they are measured.
            QApplication::processEvents();
            EXPECT_LE(dialog->frameGeometry().width(), screen.width());
            QStyleOptionViewItem option;
            option.initFrom(view);
            // The view may have no icon size of its own; 16 pixels then stand for the icon,
            // without which the needed width would come out too small.
            option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                    const QModelIndex index = model->index(r, c, view->rootIndex());
                    // The columns are added in order, so the list under a name holds the name, the
                    // size, the kind and the date at 0 to 3. The checks after the dialog count on
                    // this.
                    rows[text(r, 0)] << text(r, c);
                    // The delegate's size hint is the width at which the text shows whole; a
                    // narrower column would cut it off, so it is noted as a fault.
                    const int need = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
                    if (need > view->columnWidth(c))
                        faults << QStringLiteral("\"%1\" needs %2, has %3")
                                      .arg(text(r, c))
                                      .arg(need)
                                      .arg(view->columnWidth(c));
                }
            }
            faults << textroom::faults(view);
            // The places beside the view: the computer and the home folder.
            auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            // When the dialog has no side list, the loop does not run and no fault is noted for
            // it.
            for (int r = 0; places && r < places->model()->rowCount(); ++r) {
                const QModelIndex index = places->model()->index(r, 0);
                const int need = places->sizeHintForIndex(index).width();
                if (need > places->viewport()->width())
                    faults << QStringLiteral("place \"%1\" needs %2, has %3")
                                  .arg(index.data().toString())
                                  .arg(need)
                                  .arg(places->viewport()->width());
            }
            // Ends the dialog without a choice, which lets the open call return and the collected
            // texts be checked.
            dialog->reject();
        });
        // The filter for all files comes first, so that every kind shows; the second one gives the
        // name expected for the application's kind.
        fileDialogs().Dialogoabrir(QString(), folder.path(),
                                   QStringLiteral("Todos|*|Aplicaciones Quorvane (*.Kvr)|*.Kvr"),
                                   QStringLiteral("Abrir"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
        // The name itself is skipped; size, kind and date follow in the order of the columns.
        EXPECT_EQ(rows.value(QStringLiteral("Semaforo.Kvr")).mid(1),
                  QStringList({"13,48 KiB", "Aplicaciones Quorvane", "15/12/26 21:14"}));
        EXPECT_EQ(rows.value(QStringLiteral("programa.c")).value(2), QStringLiteral("código fuente en C"));
        EXPECT_EQ(rows.value(QStringLiteral("Ejemplos")).value(2), QStringLiteral("Carpeta"));
    }
    // The default locale belongs to the whole test program, not to this test.
    QLocale::setDefault(before);
}

// ---- Shut-down --------------------------------------------------------------------------------------------------

class ShutdownTest : public FileCommandsTest {};

// QueryUnload returns 1 to stay and 0 to leave. Terminar keeps the outcome: 0 after a refusal, -1
// once leaving was agreed.
TEST_F(ShutdownTest, ANamedUnchangedApplicationOnlyAsksWhetherToLeave) {
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << app;
    open(QStringLiteral("DIALOG"));
    dialogs.calls.clear();
    dialogs.answers << QStringLiteral("ESC");
    EXPECT_EQ(w.QueryUnload(), 1);
    EXPECT_EQ(questions(),
              QStringList{QStringLiteral("CFM|OK_ESC_WAIT_TIME=5000|Desea Salir del Programa ?|Sí||No salir")});
    EXPECT_EQ(w.Terminar(), 0);

    dialogs.answers << QStringLiteral("OK");
    EXPECT_EQ(w.QueryUnload(), 0);
    EXPECT_EQ(w.Terminar(), -1);
}

// While the question waits, other windows go on and may mark the application: a cancelled exit leaves an
// application whose text did not change as it was, and keeps the mark of one that did change.
TEST_F(ShutdownTest, ACancelledExitLeavesAnUnchangedApplicationUnmarked) {
    struct Case {
        const char* name;
        bool modifiedBefore;
        bool editWhileAsking;
        bool modifiedAfter;
    };
    // The last column follows whether the text changed, before or during the question, and not
    // whether something set the mark.
    const Case cases[] = {
        {"unchanged", false, false, false},
        {"changed while asking", false, true, true},
        {"changed before", true, false, true},
    };
    const QString app = sampleApplication(QStringLiteral("Planta.Kvr"));
    for (const Case& c : cases) {
        // The application of the previous case is left without a question.
        dialogs.answers << QStringLiteral("NO");
        files.answers << app;
        open(QStringLiteral("DIALOG"));
        ASSERT_EQ(indicators().Estamodificado(), 0) << c.name;
        if (c.modifiedBefore) edit();
        struct MarkingDialogs : FakeDialogs {
            std::function<void()> whileAsking;
            QString Confirmaopcion(const QString& mode, const QString& m, const QString& caption, const QString& d,
                                   int wait) override {
                whileAsking();
                return FakeDialogs::Confirmaopcion(mode, m, caption, d, wait);
            }
        } asking;
        asking.answers << QStringLiteral("ESC");
        asking.whileAsking = [&] {
            // The other branch marks the application without changing its text; the cancelled exit
            // has to take that mark away again.
            if (c.editWhileAsking) edit();
            else indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
        };
        {
            PortGuard<DialogPort> guard(&asking);
            EXPECT_EQ(w.QueryUnload(), 1) << c.name;
        }
        EXPECT_EQ(indicators().Estamodificado(), c.modifiedAfter ? -1 : 0) << c.name;
        EXPECT_EQ(w.Terminar(), 0) << c.name;
    }
}

// Leaving asks whether to save only what would be lost: a shipped example or a new application left as it was
// opened is unnamed, yet its file holds it.
TEST_F(ShutdownTest, LeavingAnUntouchedExampleOrNewApplicationAsksOnlyWhetherToLeave) {
    const QString leave = QStringLiteral("CFM|OK_ESC_WAIT_TIME=5000|Desea Salir del Programa ?|Sí||No salir");
    const QString save = QStringLiteral("CFM|OK_ESC_NO_WAIT_TIME=5000|") + kSaveQuestion +
                         QStringLiteral("|Sí|No|No salir");
    QDir().mkpath(work + QStringLiteral("/Kvr/Examples"));
    struct Case {
        const char* file;  // an example of the program folder's Kvz, or "" for a new application
        bool edited;
    };
    // The changed one comes last: leaving it would ask.
    const Case cases[] = {
        {"Semaforo.Kvr", false}, {"Bomba.Kvr", false}, {"Marcha_Paro.Kvr", false}, {"", false}, {"Semaforo.Kvr", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.edited ? " edited" : ""));
        const QString name = QLatin1String(c.file);
        if (name.isEmpty()) {
            files.answers << testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn");
            ASSERT_EQ(Modulegral::Nuevaaplicacion(QString()), QStringLiteral("VARNOK"));
        } else {
            const QString example = work + QStringLiteral("/Kvr/Examples/") + name;
            // QFile::copy does not write over a file that exists, and Semaforo.Kvr comes twice in
            // the table.
            QFile::remove(example);
            QFile::copy(testenv::programDir() + QStringLiteral("/Kvz/") + name, example);
            files.answers << example;
            ASSERT_EQ(open(QStringLiteral("DIALOG"), w.GetExampleDir(),
                           QStringLiteral("ND:Ejemplos Quorvane (*.Kvr)|*.Kvr"), QStringLiteral("Abrir un Ejemplo")),
                      QStringLiteral("VARNOK"));
        }
        // The application has no name in each of the cases, so the choice between the two
        // questions can't come from the name.
        ASSERT_EQ(w.GetAppname(), QString());
        EXPECT_TRUE(questions().isEmpty());  // the one before was left without a question
        if (c.edited) edit();
        EXPECT_EQ(indicators().Estamodificado(), c.edited ? -1 : 0);
        dialogs.calls.clear();
        // Leaving is cancelled so that the window stays and the next case can use it.
        dialogs.answers << QStringLiteral("ESC");
        EXPECT_EQ(w.QueryUnload(), 1);
        EXPECT_EQ(questions(), QStringList{c.edited ? save : leave});
        // The next pass checks that opening asked nothing, so this pass's question has to be gone
        // from the records.
        dialogs.calls.clear();
    }
}

// Yes is answered three times: the save dialog is cancelled, the write fails, the write succeeds.
// Just the last may let the program close.
TEST_F(ShutdownTest, YesClosesOnlyWhenTheSaveWrote) {
    edit();
    dialogs.answers << QStringLiteral("OK");  // the save dialog is cancelled
    EXPECT_EQ(w.QueryUnload(), 1);
    EXPECT_EQ(w.Terminar(), 0);
    EXPECT_EQ(indicators().Estamodificado(), -1);

    // With a name set the save asks for no file, so this time it is the missing folder that makes
    // it fail.
    w.SetAppName(root.path() + QStringLiteral("/NoHayCarpeta/Planta.Kvr"), 0);
    dialogs.answers << QStringLiteral("OK");  // the write fails
    EXPECT_EQ(w.QueryUnload(), 1);
    EXPECT_EQ(indicators().Estamodificado(), -1);

    const QString target = work + QStringLiteral("/Kvr/Final.Kvr");
    // Takes the name away again, so the save asks for a file and gets the one queued below.
    w.SetAppName(QStringLiteral("CLEAR"), 0);
    dialogs.answers << QStringLiteral("OK");
    files.answers << target;
    EXPECT_EQ(w.QueryUnload(), 0);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(w.Terminar(), -1);
}

TEST_F(ShutdownTest, ClosingWritesTheSettingsTellsTheLinkAndUnloadsTheToolWindows) {
    // Records just the words sent to the link; the other functions are there because the port
    // requires them and do nothing.
    struct Comm : CommPort {
        QStringList calls;
        QString Commcontrol(const QString& word, const QString& arg, QObject*) override {
            calls << word + QLatin1Char('|') + arg;
            return QStringLiteral("CERRADO");
        }
        QString Modbuscontrol(const QString&, const QString&, QObject*, const QString&) override { return {}; }
        QString AdminPuerto(const QString&, int) override { return {}; }
        void AdminCommenu(const QString&, int) override {}
        void Instaladriver(const QString&) override {}
        int Checkrts() override { return 0; }
        void setCheckrts(int) override {}
        int Checkdtr() override { return 0; }
        void setCheckdtr(int) override {}
    } comm;
    PortGuard<CommPort> commGuard(&comm);
    w.registerToolWindow(QStringLiteral("Formtext"), [](Mformpal& m) { return new QWidget(&m, Qt::Tool); });
    // Registering gives just the way to make the window; this call makes it. The check after
    // closing uses loadedWindow, which looks it up without making a new one.
    w.toolWindow(QStringLiteral("Formtext"));
    // Given with a file name at its end; the setting written at closing holds the folder alone,
    // with its separator.
    w.SetNewfileDir(root.path() + QStringLiteral("/Kvn/x.Kvn"));
    dialogs.answers << QStringLiteral("NO");

    EXPECT_TRUE(w.close());

    EXPECT_EQ(comm.calls, QStringList{QStringLiteral("FINALIZA|")});
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formtext")), nullptr);
    EXPECT_EQ(settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Directorio_Nuevo")),
              root.path() + QStringLiteral("/Kvn/"));
}

TEST_F(ShutdownTest, ClosingEndsAPendingConnection) {
    // Stands in for the wait of a connection. It runs the test's step and returns at once, so end
    // has nothing to stop.
    struct Wait : Classcore::ConnectionWait {
        std::function<void()> during;
        void run() override { during(); }
        void end() override {}
    } wait;
    store.setConnectionWait(&wait);
    // A text that no status gives: if the step during the wait did not run, the comparison below
    // fails instead of passing on an empty text.
    QString pendingAfterClosing = QStringLiteral("not asked");
    wait.during = [&] {
        dialogs.answers << QStringLiteral("ESC");
        // The closing is refused, yet the connection that was pending has to be over: the status
        // read right after it is expected to be empty.
        EXPECT_FALSE(w.close());
        pendingAfterClosing = store.StatusConexion();
    };
    // Starting the connection runs the wait, so the attempt to close happens inside this call,
    // before it returns.
    store.Inicioconexion(QStringLiteral(":INP000"), QStringLiteral("m"), QString(), QString());
    EXPECT_EQ(pendingAfterClosing, QString());
    EXPECT_EQ(store.connectionStatus(), QStringLiteral("CONOK"));
    store.setConnectionWait(nullptr);
}

TEST_F(ShutdownTest, AClosingThatIsCancelledKeepsEverything) {
    edit();
    dialogs.answers << QStringLiteral("ESC");
    EXPECT_FALSE(w.close());
    // The settings are written once closing is agreed, not when it is asked, so a cancelled
    // closing leaves no entry.
    EXPECT_FALSE(settingsstore::hasSetting(QStringLiteral("Options"), QStringLiteral("Directorio_Nuevo")));
    EXPECT_EQ(indicators().Estamodificado(), -1);
}

}  // namespace
