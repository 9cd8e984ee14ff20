// What New and Open leave of the application they replace, in the whole program offscreen with its own editor, build
// and simulators, driven by its commands: nothing on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

#include "compiler/modulecompila.h"
#include "drawing/moduledraw_store.h"
#include "drawing/ui/formpict_ports.h"
#include "editcontrol/moduleedita.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/toolport.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/ui/settingsheets_install.h"
#include "realworktest.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/formtext.h"
#include "simulator/modulesimula_commands.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/ui/formedit.h"
#include "widgets/ui/formdlg.h"

namespace {

class ReopenTest : public RealWorkTest {
protected:
    ReopenTest() {
        resetAll();
        installSettingsSheets(properties);
    }
    ~ReopenTest() override { resetAll(); }
    static void resetAll() {
        Modulecompila::resetControlState();
        Modulesimula::resetState();
        tools::resetState();
    }

    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
        w.show();
    }
    // The example Semaforo with a maneuver of its state Amarillo (EST001TSK000) that writes no variable's value: its
    // build fails on that state.
    QString faultySemaforo() {
        const QString path = work + QStringLiteral("/Kvr/Semaforo.Kvr");
        QString app = text(example("Semaforo"));
        const QString maneuver =
            QStringLiteral("<:MNB001EST001TSK000>|FLG.BHV000.All;VAR.TOT001.$Luz_Ambar;FNC.LET.=;");
        EXPECT_EQ(app.count(maneuver + QStringLiteral("CPL.SON000.$ON;")), 1);
        app.replace(maneuver + QStringLiteral("CPL.SON000.$ON;"), maneuver + QStringLiteral("CPL.NOV000.No_Var;"));
        EXPECT_TRUE(ansi::writeFileAtomic(path, app));
        return path;
    }
    // Open with the file the user picks; "No" to the save question when it is asked.
    void open(const QString& path) {
        if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
        files.answers << path;
        command("tbnAbrir");
        ASSERT_EQ(store.Filenme(), path);
    }
    void makeNew() {
        if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
        files.answers << work + QStringLiteral("/Kvn/Base.Kvn");
        command("tbnNuevo");
        ASSERT_EQ(store.Filenme(), work + QStringLiteral("/Kvn/Base.Kvn"));
    }

    FormpropInstall properties{w};
    FormpictPorts pictures{w};
};

// A failed build frames its faulty state in red; the application opened or made next is not framed, not even its
// state with the same number.
TEST_F(ReopenTest, AFailedBuildsErrorFrameGoesWithItsApplication) {
    const struct {
        const char* what;
        const char* example;  // "" a new application from the default template
        const char* state;    // the name of the state EST001TSK000 there
    } cases[] = {
        {"Open Bomba", "Bomba", "Bombeo"},
        {"Open Marcha_Paro", "Marcha_Paro", "Marcha"},
        {"New", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(faultySemaforo());
        command("tbnCompilar");
        ASSERT_EQ(form->view().notice(), QStringLiteral("EST001TSK000"));

        if (*c.example) {
            open(example(c.example));
            EXPECT_EQ(store.Regpropval(QStringLiteral(";EST001TSK000"), QStringLiteral("0")), QLatin1String(c.state));
        } else {
            makeNew();
        }
        EXPECT_EQ(form->view().notice(), QString());
    }
}

// The windows that showed the application before close, and the tracking box loses its hover text: the build's output
// in the text window, the application's property sheet and the Ladder view.
TEST_F(ReopenTest, TheWindowsAndTextsOfTheApplicationBeforeGo) {
    for (const bool make : {false, true}) {
        SCOPED_TRACE(make ? "New" : "Open");
        open(example("Semaforo"));
        // The hover over the task window's title, the output of a build whose compile failed, and two windows the
        // user opened.
        indicators().Muestraseguimiento(QStringLiteral("SEMAFORO - Contexto_Normal = 50 Hz"));
        textWindow().Presentacompila(QStringLiteral("ERROR: xx.c, línea 12: error 20: Undefined identifier"));
        command("tbnLaddView");
        command("tbnPropApp");
        QList<QWidget*> shown;
        for (const char* name : {"Formtext", "Formprop", "Formpict"}) {
            QWidget* window = w.loadedWindow(QLatin1String(name));
            ASSERT_TRUE(window && window->isVisible()) << name;
            shown << window;
        }

        if (make) makeNew();
        else open(example("Bomba"));
        EXPECT_EQ(w.textsegumiento()->text(), QString());
        for (QWidget* window : shown) EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

// The state the user picked last is the current one, drawn bold; an application opened or made next starts on its
// focus task's first state, not on the state of the same reference that the one before had current.
TEST_F(ReopenTest, TheCurrentStateIsTheNewApplicationsOwn) {
    const struct {
        const char* what;
        const char* example;  // "" a new application from the default template
    } cases[] = {{"Open Bomba", "Bomba"}, {"Open Semaforo", "Semaforo"}, {"New", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(example("Marcha_Paro"));
        // A click on Marcha (EST001TSK000) makes it current, as the editor does.
        Moduleedita::Fijaestado(QStringLiteral("EST001TSK000"));
        ASSERT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST001TSK000"));

        if (*c.example) open(example(c.example));
        else makeNew();
        EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK000"));
    }
}

// A textual function being edited in the text window when another application is opened, or the program is left,
// belongs to the application it was opened in: it is written back there before the save question, which then asks
// for it, and nothing of it is lost or reaches the application opened next.
TEST_F(ReopenTest, AFunctionBeingEditedStaysWithItsApplication) {
    const QString typed = QStringLiteral("Acumulador_A = 1234;");
    const struct {
        const char* what;
        bool open;  // else the program is left
        bool save;
    } cases[] = {{"Open, saved", true, true}, {"Open, not saved", true, false}, {"Exit, saved", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = work + QStringLiteral("/Kvr/Mio.Kvr");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(example("Semaforo"), path));
        open(path);
        dialogs.calls.clear();
        textWindow().Editatextual(QStringLiteral("COD000.Temporal"), QStringLiteral("Código de la Función Textual"));
        auto* text = qobject_cast<Formtext*>(w.loadedWindow(QStringLiteral("Formtext")));
        ASSERT_TRUE(text && text->isVisible());
        text->box()->setPlainText(typed);

        dialogs.answers << QLatin1String(c.save ? "OK" : "NO");
        if (c.open) {
            files.answers << example("Bomba");
            command("tbnAbrir");
            ASSERT_EQ(store.Filenme(), example("Bomba"));
            EXPECT_FALSE(store.coreText().contains(typed));
            EXPECT_FALSE(text->isVisible());
        } else {
            EXPECT_EQ(w.QueryUnload(), 0);
        }
        EXPECT_EQ(questions().size(), 1);
        EXPECT_EQ(this->text(path).contains(typed), c.save);
    }
}

// The user asks to import a task and, while the import dialog waits, opens another application or makes a new one:
// the dialog was the application's before and closes unanswered at once; the open runs once the import has returned,
// so that nothing is imported into the one opened.
TEST_F(ReopenTest, AnImportWaitingWhileAnotherApplicationOpensImportsNothing) {
    // The program's own dialog for the import, the recording fake for the rest.
    class ImportDialog final : public FakeDialogs {
    public:
        explicit ImportDialog(Mformpal& m) : main(m) {}
        QString Importatareas(const QString& m, const QString& t, const QString& c, const QString& d, double x,
                              double y, double cx) override {
            return main.dialogWindow()->Importatareas(m, t, c, d, x, y, cx);
        }
        void Forzarcierre() override {
            if (auto* d = qobject_cast<Formdlg*>(main.loadedWindow(QStringLiteral("Formdlg")))) d->Forzarcierre();
        }
        Mformpal& main;
    } importDialog(w);
    PortGuard<DialogPort> guard{&importDialog};

    for (const bool make : {false, true}) {
        SCOPED_TRACE(make ? "New" : "Open");
        open(example("Marcha_Paro"));
        const QString before = store.coreText();
        const QString opened = make ? work + QStringLiteral("/Kvn/Base.Kvn") : example("Bomba");
        bool given = false;
        bool answered = false;
        QTimer user;
        user.setSingleShot(true);
        QObject::connect(&user, &QTimer::timeout, [&] {
            Formdlg* dialog = w.dialogWindow();
            if (!dialog->isVisible() || dialog->isAnswered()) return;
            if (!given) {
                given = true;
                if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
                files.answers << opened;
                commands::Ejecutacomando(QLatin1String(make ? "tbnNuevo" : "tbnAbrir"));
                user.start(0);
                return;
            }
            // The dialog still waits: the user picks the first task listed and imports it.
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("MSFlexGridimport"));
            ASSERT_TRUE(grid && grid->rowCount() > 0);
            Q_EMIT grid->cellClicked(0, 2);
            dialog->button(Formdlg::OkButton)->click();
            answered = true;
        });
        user.start(0);
        toolController().Controlherramientas(QStringLiteral("IMPORTASK"), QString());
        user.stop();

        ASSERT_TRUE(given);
        EXPECT_FALSE(answered);
        EXPECT_FALSE(w.dialogWindow()->isVisible());
        EXPECT_EQ(store.Filenme(), example("Marcha_Paro"));
        EXPECT_EQ(store.coreText(), before);
        testenv::serveHeld();
        EXPECT_EQ(store.Filenme(), opened);
    }
}

// Every command that puts an application in the editor shows it from the view's top, however far the view of the one
// before was moved down by the wheel: New, Open of the same file again and of another, each shipped example, a
// prototype. The same file opened again shows what its first opening showed.
TEST_F(ReopenTest, AnApplicationComesIntoTheViewAtItsTop) {
    // Semaforo cloned to 24 tasks, saved as an application and as a prototype: its view reaches below the window.
    QString large = work + QStringLiteral("/Kvr/Largo.Kvr");
    ASSERT_TRUE(QFile::copy(example("Semaforo"), large));
    open(large);
    for (int t = 1; t < 24; ++t) store.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
    ASSERT_FALSE(store.Regpropval(QStringLiteral(";TSK023"), QStringLiteral("0")).isEmpty());
    ASSERT_TRUE(store.Guardarchivo(large, Moduledraw::Textodibujos()));
    QString prototype = work + QStringLiteral("/Kvp/Largo.Kvp");
    ASSERT_TRUE(store.Guardarchivo(prototype, Moduledraw::Textodibujos()));
    ASSERT_TRUE(store.Guardarchivo(large, Moduledraw::Textodibujos()));
    form->resize(1000, 600);
    const auto picture = [&] { return dynamic_cast<ImageSurface&>(form->view().canvas()).image().copy(); };
    open(large);
    const QImage first = picture();
    ASSERT_LT(form->view().endOffset(), 0);
    // The view turned down to its end by the wheel over its background.
    const auto toTheEnd = [&] {
        QWidget* canvas = form->canvasWidget();
        for (int notch = 0; notch < 100; ++notch) {
            QWheelEvent e(QPointF(3, 3), canvas->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas, &e);
        }
        return form->view().verticalOffset();
    };
    const struct {
        const char* what;
        const char* command;
        QString file;
    } cases[] = {
        {"Open, the same file", "tbnAbrir", large},
        {"New", "tbnNuevo", work + QStringLiteral("/Kvn/Base.Kvn")},
        {"Open, Bomba", "tbnAbrir", example("Bomba")},
        {"Example, Semaforo", "tbnEjemplo", example("Semaforo")},
        {"Example, Bomba", "tbnEjemplo", example("Bomba")},
        {"Example, Marcha_Paro", "tbnEjemplo", example("Marcha_Paro")},
        {"Prototype", "tbnPlantilla", prototype},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(large);
        ASSERT_LT(toTheEnd(), 0);
        if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
        files.answers << c.file;
        command(c.command);
        ASSERT_EQ(store.Filenme(), c.file);
        EXPECT_EQ(form->view().verticalOffset(), 0);
        if (c.file == large) {
            EXPECT_TRUE(picture() == first);
        }
    }
}

}  // namespace
