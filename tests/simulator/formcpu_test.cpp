// The CPU simulator window offscreen, hosted by the main window: its boxes and buttons on the firmware built from
// tests/simulator/firmware/cruce.c, the pseudo-code panel, and the keyboard search of the listing.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtMath>

#include "common/virtualrunclock.h"
#include "platform/settingsstore.h"
#include "platform/twips.h"
#include "ports/simulatorport.h"
#include "shell/apptest.h"
#include "shell/modulegral_files.h"
#include "shell/modulegral_tools.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/modulegral_forms.h"
#include "simulator/cpufixtures.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_window.h"
#include "simulator/runpacer.h"
#include "simulator/ui/formcpu.h"
#include "simulator/ui/formcpuport.h"
#include "store/modulegral_version.h"
#include "taskeditor/ui/formedit.h"
#include "widgets/ui/windowplace.h"

namespace {

using namespace cputest;

void key(QWidget* w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers);
    QCoreApplication::sendEvent(w, &release);
}

void mouseMove(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

class FormcpuTest : public AppTest {
protected:
    FormcpuTest() {
        Modulesimula::resetState();
        QDir().mkpath(work + QStringLiteral("/Bin"));
        for (const char* file : {"xx.rel", "xx.map", "xx.rst"})
            QFile::copy(firmwareDir("cruce") + QLatin1Char('/') + QLatin1String(file),
                        work + QStringLiteral("/Bin/") + QLatin1String(file));
    }
    ~FormcpuTest() override { Modulesimula::resetState(); }

    void loadFirmware() {
        const QString image = readText(firmwareDir("cruce") + QStringLiteral("/xx"));
        ASSERT_FALSE(image.isEmpty());
        Modulesimula::Cargamemoria(image);
    }
    Formcpu* form() { return cpu.window(); }
    void click(int index) { form()->button(index)->click(); }
    QString firstLine(QPlainTextEdit* box) { return box->toPlainText().section(QLatin1Char('\n'), 0, 0); }
    const Hc08Registers& regs() { return Modulesimula::cpuCore().registers(); }
    int symbol(const char* name) { return Modulesimula::Hexapalabra(Modulesimula::Buscasimbolo(QLatin1String(name))); }

    PortGuard<SimulatorPort> realSimulator{&Modulesimula::port()};
    FormcpuPort cpu{w};
};

TEST_F(FormcpuTest, TheWindowIsLoadedHiddenByTheFirstImageLoadAndOnlyHidesWhenClosed) {
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcpu")), nullptr);
    loadFirmware();
    Formcpu* f = qobject_cast<Formcpu*>(w.loadedWindow(QStringLiteral("Formcpu")));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Simulador"));
    EXPECT_EQ(f->size(), QSize(twips::toPx(18135), twips::toPx(8415)));
    EXPECT_TRUE(f->registerBox()->toPlainText().startsWith(QStringLiteral("A=00\tF=00\tHX=0000\t\tSP=047F\t\tPC=")));
    EXPECT_EQ(f->viewStartBox()->text(), QStringLiteral("C000"));
    EXPECT_EQ(f->breakBox()->toolTip(), QStringLiteral("Direcciones de Parada del Programa (C000,D000)"));
    EXPECT_EQ(f->searchBox()->toolTip(), QStringLiteral("Digite aquí el Texto a Buscar"));

    // The panel shows its caption until the mouse goes over it, and closes again over the listing.
    EXPECT_EQ(f->codePanel()->height(), twips::toPx(500));
    mouseMove(f->codeLabel());
    EXPECT_EQ(f->codePanel()->height(), twips::toPx(5400));
    mouseMove(f->listing()->viewport());
    EXPECT_EQ(f->codePanel()->height(), twips::toPx(500));

    f->show();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcpu")), f);
    f->show();
    Modulegral::Ocultaforms();
    EXPECT_FALSE(f->isVisible());
}

// The window's close box while the firmware runs ends the run, as the stop command does.
TEST_F(FormcpuTest, ClosingTheWindowEndsTheRun) {
    loadFirmware();
    VirtualRunClock clock;
    clock.onWait = [&](qint64) {
        if (clock.waits == 3) form()->close();
        // A run the close did not end is ended here, so that the test ends.
        if (clock.waits == 10) Modulesimula::Fijamodosimula(QStringLiteral("STOPED"));
    };
    Modulesimula::setRunClock(&clock);
    Modulegral::Controlherramientas(QStringLiteral("INI_DEBUG"), QString());
    EXPECT_EQ(clock.waits, 3);
    EXPECT_FALSE(form()->isVisible());
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
}

// The window opens wholly inside the screen's available area and off the main window's menus and toolbar, a few
// pixels off the application view's input and output columns and the task windows' states, off the task windows
// where a room holds it, as large as a room holds up to its designed size. Where no room holds its least size it
// takes that size where it covers least of the inputs, then of the outputs, the states and the task windows.
TEST(FormcpuPlace, TheWindowOpensOffTheColumnsAndTheStatesWhollyOnTheScreen) {
    const QSize preferred(1211, 583);
    const QSize least(667, 300);
    const QRect large(0, 0, 1920, 1080);
    const QRect laptop(0, 0, 1366, 768);
    const QRect small(0, 0, 1024, 768);
    const auto barsOf = [](const QRect& area) { return QRect(area.topLeft(), QSize(area.width(), 64)); };
    // The application view: its columns, at the screen's left and right ends.
    const QRect inputs(5, 75, 146, 171);
    const auto outputsOf = [](const QRect& area) { return QRect(area.right() - 150, 70, 150, 176); };
    // An example's task window with two rows of states, and a new application's, with its one state.
    const std::vector<QRect> example{QRect(181, 285, 865, 431)};
    const std::vector<QRect> exampleStates{QRect(410, 380, 140, 75), QRect(745, 380, 140, 75), QRect(410, 580, 140, 75),
                                           QRect(745, 580, 140, 75)};
    const std::vector<QRect> blank{QRect(201, 201, 666, 465)};
    const std::vector<QRect> blankState{QRect(533, 229, 135, 68)};
    const struct {
        const char* what;
        QRect area;
        QRect inputs;
        QRect outputs;
        std::vector<QRect> windows;
        std::vector<QRect> states;
        QRect place;
        bool keepsAll;  // off the columns and the states
    } cases[] = {
        {"no view: the designed size below the toolbar", laptop, {}, {}, {}, {}, QRect(0, 64, 1211, 583), true},
        {"room below the task window: the designed size there",
         large,
         {},
         {},
         {QRect(200, 100, 600, 300)},
         {},
         QRect(0, 400, 1211, 583),
         true},
        {"a large screen: beside the task window, under the outputs", large, inputs, outputsOf(large), example,
         exampleStates, QRect(1046, 250, 874, 583), true},
        {"a laptop screen: between the columns, above the states", laptop, inputs, outputsOf(laptop), example,
         exampleStates, QRect(155, 64, 1056, 312), true},
        {"a small screen: between the columns, above the states", small, inputs, outputsOf(small), example,
         exampleStates, QRect(155, 64, 714, 312), true},
        {"a new application on a laptop screen: below its state, over the task window", laptop, inputs,
         outputsOf(laptop), blank, blankState, QRect(0, 301, 1211, 467), true},
        {"a new application on a small screen: below its state, as wide as the screen", small, inputs, outputsOf(small),
         blank, blankState, QRect(0, 301, 1024, 467), true},
        {"a panel above the area: below the toolbar, not the screen's top",
         QRect(0, 30, 1366, 738),
         inputs.translated(0, 30),
         outputsOf(laptop).translated(0, 30),
         {},
         {},
         QRect(155, 94, 1056, 583),
         true},
        {"no room: the least size over a state rather than a column",
         QRect(0, 0, 800, 600),
         inputs,
         outputsOf(QRect(0, 0, 800, 600)),
         {QRect(150, 250, 500, 350)},
         {QRect(300, 400, 135, 68)},
         QRect(0, 250, 667, 300),
         false},
        {"no room off the columns: the least size over the outputs rather than the inputs",
         QRect(0, 0, 800, 500),
         inputs,
         outputsOf(QRect(0, 0, 800, 500)),
         {},
         {},
         QRect(133, 200, 667, 300),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BesideView p;
        p.area = c.area;
        p.bars = barsOf(c.area);
        p.inputs = c.inputs;
        p.outputs = c.outputs;
        p.windows = c.windows;
        p.states = c.states;
        p.least = least;
        p.preferred = preferred;
        const QRect place = placeBesideView(p);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(c.area.contains(place));
        EXPECT_FALSE(place.intersects(p.bars));
        EXPECT_TRUE(place.width() >= least.width() && place.height() >= least.height());
        if (c.keepsAll) {
            EXPECT_FALSE(place.intersects(c.inputs));
            EXPECT_FALSE(place.intersects(c.outputs));
            for (const QRect& s : c.states) EXPECT_FALSE(place.intersects(s));
        }
    }
}

// The program as it starts on a screen of the given size with a shipped example, or with a new application from
// the default template; its editor shows the application's view and its build stands in.
class ShownProgram : public ProgramFolders {
public:
    ShownProgram(const QSize& screenSize, const QString& example) : screen(QRect(QPoint(0, 0), screenSize)) {
        const QString options = QStringLiteral("Options");
        // Not the first run, which would forget the last application.
        for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"})
            QDir().mkpath(work + QLatin1Char('/') + QLatin1String(sub));
        settingsstore::SaveSetting(options, QStringLiteral("Ultima_Version"),
                                   Modulegral::Versionprograma(QStringLiteral("TEXT")));
        if (!example.isEmpty()) {
            QFile::copy(testenv::programDir() + QStringLiteral("/Kvz/") + example,
                        work + QStringLiteral("/Kvr/") + example);
            settingsstore::SaveSetting(options, QStringLiteral("Nombre_Aplicacion"), example);
            settingsstore::SaveSetting(options, QStringLiteral("Directorio_Aplicacion"),
                                       work + QStringLiteral("/Kvr/"));
        }
        main.setTaskEditor(editor);
        started = main.Formload();
        // The window takes the screen's size as at start, its height less 240 twips.
        main.resize(screenSize.width(), twips::toPx(twips::fromPx(screenSize.height()) - 240));
        main.show();
        QCoreApplication::processEvents();
    }
    ~ShownProgram() {
        Modulesimula::resetState();
        shelltest::clearSettings();
    }

    windowplace::AreaOverride screen;
    Mformpal main;
    MformpalPorts ports{main};
    MformpalCommands commands{main};
    FormcpuPort cpu{main};
    Formedit* editor = new Formedit;
    PortGuard<EditorPort> editorGuard{editor};
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    shelltest::FakeBuild build;
    PortGuard<BuildPort> buildGuard{&build};
    FakeDialogs dialogs;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    shelltest::FakeFileDialogs files;
    PortGuard<FileDialogPort> filesGuard{&files};
    bool started = false;
};

// "Simular aplicación" on the common screens, with a new application and with each shipped example: the window
// opens wholly on the screen, off the menus and the toolbar, off the input and output columns, where the user clicks
// the inputs and watches the outputs, and off the states.
TEST(FormcpuPlace, TheColumnsAndTheStatesStayVisibleOnTheCommonScreens) {
    for (const QSize& screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        for (const char* example : {"", "Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr"}) {
            const std::string what = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " " +
                                     (*example ? example : "new application");
            SCOPED_TRACE(what);
            ShownProgram program(screen, QLatin1String(example));
            ASSERT_TRUE(program.started);
            const std::array<QRect, 2> columns = program.editor->shownColumns();
            const std::vector<QRect> states = program.editor->shownStates();
            ASSERT_FALSE(columns[0].isEmpty());
            ASSERT_FALSE(columns[1].isEmpty());
            ASSERT_FALSE(states.empty());
            program.cpu.showWindow();
            QCoreApplication::processEvents();
            Formcpu* window = program.cpu.window();
            ASSERT_NE(window, nullptr);
            const QRect place = window->frameGeometry();
            const QRect bars(program.main.frameGeometry().topLeft(),
                             QPoint(program.main.frameGeometry().right(),
                                    program.main.centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1));
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(place));
            EXPECT_FALSE(place.intersects(bars));
            EXPECT_FALSE(place.intersects(columns[0]));
            EXPECT_FALSE(place.intersects(columns[1]));
            for (const QRect& state : states) EXPECT_FALSE(place.intersects(state));
            EXPECT_TRUE(window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight());
        }
    }
}

// The window made lower, narrower or larger than designed: the top row and the register line stay where they are,
// the panels below them follow the window's size, stay inside it, do not overlap and show a few lines each. A window
// narrower than designed keeps the top row within it: the search box goes to the end of the register line's row and
// the breakpoint box narrows; narrower still, the breakpoint box, the write boxes and the search box take a second
// row and the code panel ends the first one.
TEST_F(FormcpuTest, ThePanelsFollowTheWindowsSize) {
    loadFirmware();
    Formcpu* f = form();
    f->show();
    Modulesimula::Presentamemoria();
    Modulesimula::Presentavariables();
    f->setListing(QStringLiteral("; listado\r\n").repeated(200));
    QList<QWidget*> fixed;
    for (int i = 0; i < 6; ++i) fixed << f->button(i);
    fixed << f->viewStartBox() << f->breakBox() << f->writeAddressBox() << f->writeDataBox() << f->searchBox()
          << f->registerBox() << f->statusBox();
    QList<QRect> designedPlaces;
    for (QWidget* w : fixed) designedPlaces << w->geometry();
    const QRect designedListing = f->listing()->geometry();
    const QSize designed = Formcpu::designedSize();
    const QSize least = f->minimumSize();
    EXPECT_LT(least.width(), 700);
    EXPECT_LT(least.height(), designed.height() / 2);

    const QList<QPlainTextEdit*> panels = {f->ramBox(), f->memoryBox(), f->listing()};
    const auto lines = [](const QPlainTextEdit* box) {
        const int margin = qCeil(box->document()->documentMargin());
        return (box->viewport()->height() - 2 * margin) / QFontMetrics(box->font()).lineSpacing();
    };
    const struct {
        const char* what;
        QSize asked;
        QSize size;
    } cases[] = {
        {"designed", designed, designed},
        {"the least size", least, least},
        {"between", QSize(designed.width(), (least.height() + designed.height()) / 2),
         QSize(designed.width(), (least.height() + designed.height()) / 2)},
        {"larger", designed + QSize(300, 200), designed + QSize(300, 200)},
        {"a little narrower", designed - QSize(100, 0), designed - QSize(100, 0)},
        {"narrower than the top row", QSize(1000, designed.height()), QSize(1000, designed.height())},
        {"too narrow for one top row", QSize(900, designed.height()), QSize(900, designed.height())},
        {"lower and narrower than it may be", QSize(600, 100), least},
    };
    for (const auto& c : cases) {
        f->resize(c.asked);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->size(), c.size) << c.what;
        if (c.size.width() >= designed.width()) {
            // The status line ends with the listing.
            for (int i = 0; i < fixed.size(); ++i)
                if (fixed[i] != f->statusBox()) {
                    EXPECT_EQ(fixed[i]->geometry(), designedPlaces[i])
                        << c.what << " " << fixed[i]->objectName().toStdString();
                }
            EXPECT_EQ(f->statusBox()->geometry().right(), f->listing()->geometry().right()) << c.what;
        } else {
            // The buttons up to "Continuo" are as designed; all of the top row stays within the window.
            for (int i = 0; i < fixed.size(); ++i) {
                QWidget* w = fixed[i];
                EXPECT_TRUE(f->rect().contains(w->geometry())) << c.what << " " << w->objectName().toStdString();
                if (w->y() == 0 && w->x() < f->button(2)->x() + 1) {
                    EXPECT_EQ(w->geometry(), designedPlaces[i]) << c.what << " " << w->objectName().toStdString();
                }
            }
            const QRect search = f->searchBox()->geometry();
            const QRect status = f->statusBox()->geometry();
            const QRect panel = f->codePanel()->geometry();
            const QRect registers = f->registerBox()->geometry();
            if (f->breakBox()->y() == 0) {
                // One top row: the register line is as designed and the search box ends its row.
                EXPECT_EQ(registers, designedPlaces[fixed.indexOf(f->registerBox())]) << c.what;
                EXPECT_EQ(search.top(), registers.top()) << c.what;
                EXPECT_GE(f->breakBox()->width(), twips::toPx(1335)) << c.what;
                EXPECT_LT(f->breakBox()->geometry().right(), f->button(5)->x()) << c.what;
                EXPECT_LT(f->writeDataBox()->geometry().right(), panel.left()) << c.what;
            } else {
                // Two top rows: the code panel ends the first, the second holds the breakpoint box, the write boxes
                // and the search box at its end, and the register line comes below it.
                EXPECT_LT(c.size.width(), designed.width() - 200) << c.what;
                EXPECT_EQ(f->width() - panel.right(), designed.width() - designedListing.right()) << c.what;
                EXPECT_GT(panel.left(), f->button(2)->geometry().right()) << c.what;
                const int second = f->breakBox()->y();
                EXPECT_GT(second, qMax(f->button(2)->geometry().bottom(), panel.bottom())) << c.what;
                for (QWidget* w : {(QWidget*)f->button(5), (QWidget*)f->writeAddressBox(), (QWidget*)f->writeDataBox(),
                                   (QWidget*)f->searchBox()})
                    EXPECT_EQ(w->y(), second) << c.what << " " << w->objectName().toStdString();
                EXPECT_EQ(f->breakBox()->width(), twips::toPx(2895)) << c.what;
                EXPECT_GT(registers.top(), f->breakBox()->geometry().bottom()) << c.what;
            }
            // The search box ends its row; the status line has the row below the register line, as wide as the
            // window's margins allow, above the panels.
            EXPECT_EQ(f->width() - search.right(), designed.width() - designedListing.right()) << c.what;
            EXPECT_GE(status.top(), qMax(search.bottom(), registers.bottom())) << c.what;
            EXPECT_EQ(status.left(), f->ramBox()->x()) << c.what;
            EXPECT_EQ(status.right(), search.right()) << c.what;
            for (QPlainTextEdit* p : panels) EXPECT_GT(p->y(), status.bottom()) << c.what;
            EXPECT_LT(panel.right(), f->width()) << c.what;
        }
        // No two boxes or buttons of the top rows and the register and status lines overlap, nor the closed code panel
        // any of them; neighbours may share their edges' line of pixels.
        const auto overlap = [](const QRect& a, const QRect& b) {
            const QRect both = a & b;
            return both.width() > 1 && both.height() > 1;
        };
        for (int i = 0; i < fixed.size(); ++i) {
            EXPECT_FALSE(overlap(fixed[i]->geometry(), f->codePanel()->geometry()))
                << c.what << " " << fixed[i]->objectName().toStdString();
            for (int j = i + 1; j < fixed.size(); ++j)
                EXPECT_FALSE(overlap(fixed[i]->geometry(), fixed[j]->geometry()))
                    << c.what << " " << fixed[i]->objectName().toStdString() << " "
                    << fixed[j]->objectName().toStdString();
        }
        for (int i = 0; i < panels.size(); ++i) {
            const QRect r = panels[i]->geometry();
            const std::string name = panels[i]->objectName().toStdString();
            EXPECT_TRUE(f->rect().contains(r)) << c.what << " " << name;
            EXPECT_GE(lines(panels[i]), Formcpu::kLeastLines) << c.what << " " << name;
            // The register line's last row of pixels lies under the RAM dump's frame, as designed.
            for (QWidget* w : fixed)
                EXPECT_FALSE(r.intersects(w == f->registerBox() ? w->geometry().adjusted(0, 0, 0, -1) : w->geometry()))
                    << c.what << " " << name;
            for (int j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(r.intersects(panels[j]->geometry())) << c.what << " " << name;
        }
        // The listing reaches the window's right and bottom margins as designed.
        EXPECT_EQ(f->width() - f->listing()->geometry().right(), designed.width() - designedListing.right());
        EXPECT_EQ(f->height() - f->listing()->geometry().bottom(), designed.height() - designedListing.bottom());

        // The open code panel ends with the listing, and its two boxes show a few lines each.
        mouseMove(f->codeLabel());
        const QRect panel = f->codePanel()->geometry();
        EXPECT_LE(panel.bottom(), f->listing()->geometry().bottom()) << c.what;
        EXPECT_FALSE(f->pseudoBox()->geometry().intersects(f->assembledBox()->geometry())) << c.what;
        for (const QPlainTextEdit* box : {f->pseudoBox(), f->assembledBox()}) {
            EXPECT_TRUE(f->codePanel()->rect().contains(box->geometry())) << c.what;
            EXPECT_GE(lines(box), Formcpu::kLeastLines) << c.what << " " << box->objectName().toStdString();
        }
        mouseMove(f->listing()->viewport());
    }
    // Back at the designed size, the RAM dump and the open panel are as designed.
    f->resize(designed);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->ramBox()->geometry(), twips::rectPx(120, 960, 9135, 1455));
    EXPECT_EQ(f->memoryBox()->geometry(), twips::rectPx(120, 2520, 9135, 5655));
    mouseMove(f->codeLabel());
    EXPECT_EQ(f->codePanel()->height(), twips::toPx(5400));
}

TEST_F(FormcpuTest, BoxesAreUpperCasedAsTyped) {
    QLineEdit* box = form()->viewStartBox();
    box->clear();
    box->insert(QStringLiteral("c"));
    box->insert(QStringLiteral("0"));
    EXPECT_EQ(box->text(), QStringLiteral("C0"));
    EXPECT_EQ(box->cursorPosition(), 2);
    box->setCursorPosition(1);
    box->insert(QStringLiteral("a"));
    EXPECT_EQ(box->text(), QStringLiteral("CA0"));
    EXPECT_EQ(box->cursorPosition(), 2);
}

TEST_F(FormcpuTest, ButtonsStepResetWriteAndShowTheMemory) {
    loadFirmware();
    const int start = regs().pc;
    // Avance: one instruction, then the register line, the memory view and the RAM dump.
    click(3);
    EXPECT_NE(regs().pc, start);
    EXPECT_TRUE(form()->registerBox()->toPlainText().endsWith(QStringLiteral("\t\t450480")));  // LDHX #0480
    EXPECT_TRUE(firstLine(form()->memoryBox()).startsWith(QStringLiteral("C000: FF FF")));
    EXPECT_TRUE(firstLine(form()->ramBox()).startsWith(QStringLiteral("1800: FF")));
    EXPECT_EQ(form()->ramBox()->toPlainText().section(QLatin1Char('\n'), 2, 2).left(9), QStringLiteral("0000: 00 "));
    // Reset: back to the reset vector.
    click(1);
    EXPECT_EQ(regs().pc, start);

    // Escribir: the data without blanks at the address; the memory view follows, from C010 on.
    form()->viewStartBox()->setText(QStringLiteral("0070"));
    form()->writeAddressBox()->setText(QStringLiteral("00 80"));
    form()->writeDataBox()->setText(QStringLiteral("12 34"));
    click(5);
    EXPECT_EQ(Modulesimula::Leememoria(0x0080, 2), QStringLiteral("1234"));
    EXPECT_EQ(form()->memoryBox()->toPlainText().section(QLatin1Char('\n'), 1, 1).left(11),
              QStringLiteral("0080: 12 34"));
    // An empty address box writes nothing.
    form()->writeAddressBox()->clear();
    form()->writeDataBox()->setText(QStringLiteral("56"));
    click(5);
    EXPECT_EQ(Modulesimula::Leememoria(0x0000, 1), QStringLiteral("00"));

    // Presenta from C010: a first line of 16 bytes without address, then C020; from FFF0 the view ends at FFFF.
    form()->viewStartBox()->setText(QStringLiteral("c010"));
    click(0);
    EXPECT_EQ(firstLine(form()->memoryBox()), QStringLiteral(" FF").repeated(16));
    EXPECT_TRUE(
        form()->memoryBox()->toPlainText().section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("C020:")));
    form()->viewStartBox()->setText(QStringLiteral("FFF0"));
    click(0);
    EXPECT_EQ(form()->memoryBox()->toPlainText(), QStringLiteral(" FF").repeated(14) +
                                                      Modulesimula::Leememoria(0xFFFE, 1).prepend(QLatin1Char(' ')) +
                                                      Modulesimula::Leememoria(0xFFFF, 1).prepend(QLatin1Char(' ')));
}

TEST_F(FormcpuTest, ContinuoRunsOnePassAndCompilarLoadsTheListing) {
    store.setCoreText(ansi::readFile(testenv::fixture(QStringLiteral("simulator/cruce.Kvr"))).text);
    loadFirmware();
    click(2);
    EXPECT_EQ(regs().pc, symbol("_TASKL24_"));
    EXPECT_TRUE(editor.calls.contains(QStringLiteral("SIMULA|SHOW:;EST0-1TSK001;EST0-1TSK000")));

    click(4);
    EXPECT_EQ(build.calls, QStringList{"Controlcompila(COMPILAR,-1)"});
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(form()->listing()->toPlainText().contains(QStringLiteral("_TASKL24_")));
}

TEST_F(FormcpuTest, TheCodePanelAssemblesAndTheStepRunsTheBlock) {
    loadFirmware();
    form()->pseudoBox()->setPlainText(QStringLiteral("{c000 mv1 0090 #55\n jpa $$$$ $10\n}"));
    click(6);
    EXPECT_EQ(form()->assembledBox()->toPlainText(), QStringLiteral("{C000 MV1 0090 #55 \n JPA $$$$ $10 \n} \n"));
    EXPECT_EQ(Modulesimula::Leememoria(0xC000, 3), QStringLiteral("CC00E5"));  // tokens 2 and 3: 0090 + 55
    Modulesimula::cpuCore().registers().pc = 0xC000;
    click(3);
    EXPECT_EQ(Modulesimula::Leememoria(0x0090, 1), QStringLiteral("55"));
    // JPA moved PC to C010, where the erased flash (FF: STX ,X) ran.
    EXPECT_EQ(regs().pc, 0xC011);
}

TEST_F(FormcpuTest, TheCodePanelsCaptionIsShownWholeBesideItsButton) {
    const QLabel* caption = form()->findChild<QLabel*>(QStringLiteral("Labelsimcod"));
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    EXPECT_LE(caption->geometry().right(), form()->button(6)->geometry().left());
}

TEST_F(FormcpuTest, TheListingSearch) {
    Formcpu* f = form();
    QPlainTextEdit* listing = f->listing();
    QLineEdit* box = f->searchBox();
    f->setListing(
        QStringLiteral("; listado\r\nmain:\tlda #1\r\n\tsta _BUF0C_\r\nloop:\tjsr main\r\n\tlda _BUF0C_\r\n"));
    const auto status = [f] { return f->statusBox()->text(); };

    key(listing, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("No hay Búsquedas Previas"));
    key(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("Digite el Texto a Buscar en el Cuadro de Texto Superior Derecho"));

    // Ctrl+F in the box, then F3 in the listing and Ctrl+B in the box find the next ones, whatever the case.
    box->setText(QStringLiteral("  MAIN "));
    key(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(listing->textCursor().selectionStart(), 10);
    EXPECT_EQ(listing->textCursor().selectedText(), QStringLiteral("main"));
    EXPECT_EQ(status(), QStringLiteral("Encontrado \"MAIN\""));
    key(box, Qt::Key_F3);  // F3 in the box does nothing
    EXPECT_EQ(listing->textCursor().selectionStart(), 10);
    key(listing, Qt::Key_F3);
    EXPECT_EQ(listing->textCursor().selectionStart(), 46);
    key(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("No se ha Encontrado el Texto \"MAIN\""));
    EXPECT_EQ(f->findHistory(), QStringLiteral(":0000046:0000010"));
    EXPECT_EQ(box->text(), QStringLiteral("  MAIN "));  // the search keys are not the box's own shortcuts

    // Ctrl+U goes back through the finds, newest first, selecting up to the next blank, ":" or line end.
    key(listing, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(listing->textCursor().selectionStart(), 46);
    EXPECT_EQ(status(), QStringLiteral("Encontrado \"main\""));
    key(listing, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(listing->textCursor().selectionStart(), 10);
    EXPECT_EQ(listing->textCursor().selectedText(), QStringLiteral("main"));
    key(listing, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("No hay Búsquedas Previas"));

    // Ctrl+P searches the word at the caret.
    QTextCursor caret = listing->textCursor();
    caret.setPosition(29);  // inside the first _BUF0C_
    listing->setTextCursor(caret);
    key(listing, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(listing->textCursor().selectedText(), QStringLiteral("_BUF0C_"));
    EXPECT_EQ(listing->textCursor().selectionStart(), 56);
    EXPECT_EQ(status(), QStringLiteral("Encontrado \"_BUF0C_\""));

    key(listing, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("No se ha Encontrado el Texto \"ORG\""));
    key(listing, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Ctrl< O >=ORG    Ctrl< F >=Texto")));

    // A find at the listing's very first character is selected silently and not remembered.
    caret.setPosition(0);
    listing->setTextCursor(caret);
    box->setText(QStringLiteral("; LIS"));
    const QString history = f->findHistory();
    key(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(listing->textCursor().selectionStart(), 0);
    EXPECT_EQ(listing->textCursor().selectedText(), QStringLiteral("; lis"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Ctrl< O >")));
    EXPECT_EQ(f->findHistory(), history);
}

}  // namespace
