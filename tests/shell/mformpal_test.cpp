// The main window's controls and operations: toolbar and marks, status line, port and identity menus, the delay,
// command enabling, tool windows (placing, hiding, unloading, the start-up layout), help and device manager.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <QFileInfo>
#include <cmath>
#include "common/fakes.h"
#include "ports/commport.h"
#include "ports/propport.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "shell/ui/modulegral_forms.h"
#include "shelltest.h"
#include "store/modulegral.h"
#include "store/modulegral_desktop.h"

using namespace shelltest;

namespace {

// The communications window's port state, as a fake.
struct FakeComm : CommPort {
    // What the ESTADO query answers. Tests overwrite it between commands: "CERRADO" stands for a
    // closed port, a name such as "COM3" for an open one.
    QString state = QStringLiteral("CERRADO");
    QStringList calls;
    // Records the call as "word|argument" before answering. Only ESTADO gets a reply; every other
    // word gets an empty string.
    QString Commcontrol(const QString& word, const QString& arg, QObject*) override {
        calls << word + QLatin1Char('|') + arg;
        return word == QLatin1String("ESTADO") ? state : QString();
    }
    QString Modbuscontrol(const QString&, const QString&, QObject*, const QString&) override { return {}; }
    QString AdminPuerto(const QString&, int) override { return {}; }
    void AdminCommenu(const QString&, int) override {}
    void Instaladriver(const QString&) override {}
    int Checkrts() override { return 0; }
    void setCheckrts(int) override {}
    int Checkdtr() override { return 0; }
    void setCheckdtr(int) override {}
};

// The captions a user would read in the menu, in order. Hidden items are left out and a visible
// separator becomes "-", so one list comparison checks texts, order and visibility together.
QStringList visibleCaptions(const QList<QAction*>& items) {
    QStringList r;
    for (QAction* a : items)
        if (a->isVisible()) r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

TEST(Mformpal, MainWindowCarriesTheProgramCaption) {
    Mformpal w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Secuenciador Microcontrolado"));
    EXPECT_NE(w.mdiArea(), nullptr);
    EXPECT_EQ(Mformpal::instance(), &w);
}

TEST(Mformpal, TheMainWindowHasTheProgramsOwnIcon) {
    Mformpal w;
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    // Pixels are read from a 64 x 64 rendering: the corner must be fully transparent, the middle
    // of the top edge fully opaque, and a point further in must differ in colour from the tile.
    const QImage big = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(big.pixelColor(0, 0).alpha(), 0);                // a rounded tile
    EXPECT_EQ(big.pixelColor(32, 4).alpha(), 255);             // drawn, not empty
    EXPECT_NE(big.pixelColor(32, 4), big.pixelColor(20, 17));  // the first state stands on the tile
}

TEST(Mformpal, ToolbarButtonsCarryTheirTooltipsAndTheMarksDriveSaveAndCompile) {
    Mformpal w;
    // Pairs of button name and tooltip. The empty last tip means that the button exists but shows
    // no tooltip. The tips hold accented letters, so they are converted with fromUtf8, while the
    // plain names go through QLatin1String.
    const char* const tips[][2] = {
        {"tbnNuevo", "Nueva Aplicación"},          {"tbnGuardar", "Guardar Aplicación en Disco"},
        {"tbnDeshacer", "Deshacer Último Cambio"}, {"tbnCompilar", "Compilar la Aplicación"},
        {"tbnAyuda", "Ayudas de Varnok"},          {"tbnPrueba", ""}};
    for (const auto& t : tips) {
        ASSERT_NE(w.toolButton(QLatin1String(t[0])), nullptr) << t[0];
        EXPECT_EQ(w.toolButton(QLatin1String(t[0]))->toolTip(), QString::fromUtf8(t[1])) << t[0];
    }
    EXPECT_FALSE(w.toolButton(QStringLiteral("tbnDeshacer"))->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("tbnQuemar"))->isEnabled());

    // Sets both marks through the window's own indicators, so no MformpalPorts is needed here. The
    // marks must change the tooltips to their "Editada" wording as well as the colours.
    w.ownIndicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    w.ownIndicators().Marcacompilar(QStringLiteral("SAVE"));
    EXPECT_EQ(w.toolButton(QStringLiteral("tbnGuardar"))->toolTip(),
              QStringLiteral("Guardar Aplicación Editada en Disco"));
    EXPECT_EQ(w.toolButton(QStringLiteral("tbnCompilar"))->toolTip(), QStringLiteral("Compilar la Aplicación Editada"));
    EXPECT_EQ(w.markColour(IndicatorView::Mark::Save), 0x80FF80);
    EXPECT_EQ(w.markColour(IndicatorView::Mark::Compile), 0xFFFF80);

    QStringList clicked;
    QObject::connect(&w, &Mformpal::commandRequested, [&clicked](const QString& key) { clicked << key; });
    w.toolButton(QStringLiteral("tbnAbrir"))->click();
    EXPECT_EQ(clicked, QStringList{QStringLiteral("tbnAbrir")});
}

TEST(Mformpal, StatusLineShowsColoursBoldnessAndTheProgressBar) {
    Mformpal w;
    // Connects the Modulegral and indicators() calls below to this window. It is declared after
    // the window, so it is destroyed before the window it refers to.
    MformpalPorts ports(w);
    w.show();
    Modulegral::Muestraestado(QStringLiteral("Aplicación Compilada"), 0x0000FF, 0, -1);
    QLineEdit* line = w.textcompila();
    EXPECT_EQ(line->text(), QStringLiteral("Aplicación Compilada"));
    // Colours are passed with red in the low byte: 0x0000FF comes out as QColor(0xFF, 0, 0), red
    // and not blue.
    EXPECT_EQ(line->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    EXPECT_EQ(line->palette().color(QPalette::Base), line->palette().color(QPalette::Button));
    EXPECT_TRUE(line->font().bold());
    indicators().Muestraprogreso(QStringLiteral("#10"), QStringLiteral("STEP"), QStringLiteral("PRG"));
    indicators().Muestraprogreso(QStringLiteral("Generando"), QStringLiteral("STEP"), QStringLiteral("PRG"));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral(" 11:  Generando")));
    EXPECT_EQ(line->selectedText(), QStringLiteral(" 11: "));  // 11 \ 2 characters
    Modulegral::Muestraseguimiento(QStringLiteral("Estado_1"));
    EXPECT_EQ(w.textsegumiento()->text(), QStringLiteral("Estado_1"));

    // A message longer than the line shows its start, not its scrolled end.
    const QString longMessage = QStringLiteral(" No se Encontró la Aplicación  ") + QString(300, QLatin1Char('x'));
    Modulegral::Muestraestado(longMessage, 0x104000, 0, 0);
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_FALSE(line->hasSelectedText());
    // The line's text would be the same however far it was scrolled, so the visible start is
    // compared as pixels. Both pictures are taken at the same size, and only the width of the
    // short message is compared because the long one goes on after it.
    QImage shown(line->size(), QImage::Format_ARGB32);
    line->render(&shown);
    Modulegral::Muestraestado(QStringLiteral(" No se Encontró la Aplicación  "), 0x104000, 0, 0);
    QImage start(line->size(), QImage::Format_ARGB32);
    line->render(&start);
    // The part the short message covers looks the same in both.
    const int w0 = line->fontMetrics().horizontalAdvance(QStringLiteral(" No se Encontró la Aplicación"));
    EXPECT_EQ(shown.copy(0, 0, w0, shown.height()), start.copy(0, 0, w0, start.height()));
}

TEST(Mformpal, PortMenuFollowsTheListedPorts) {
    Mformpal w;
    // The number is a position among all menu items, separator included: five fixed entries take 0
    // to 4, the separator 5, COM3 6 and COM7 7. "LST:" brings a new port list, separated by
    // semicolons.
    w.Modeportview(7, QStringLiteral("LST:COM3;COM7"));
    EXPECT_EQ(visibleCaptions(w.portItems()),
              (QStringList{"CERRADO", "EDITAR", "AGREGAR", "REVISAR", "AUTO", "-", "COM3", "COM7"}));
    EXPECT_EQ(w.portMenu()->title(), QStringLiteral("Puerto :  COM7"));
    // Without the "LST:" prefix the text leaves the list alone and only the chosen item changes,
    // so all eight entries stay visible.
    w.Modeportview(6, QStringLiteral("OTRO"));
    EXPECT_EQ(w.portMenu()->title(), QStringLiteral("Puerto :  COM3"));
    EXPECT_EQ(visibleCaptions(w.portItems()).size(), 8);
    // An empty list takes away the ports and also the separator, which would otherwise stand at
    // the menu's end.
    w.Modeportview(0, QStringLiteral("LST:"));
    EXPECT_EQ(visibleCaptions(w.portItems()), (QStringList{"CERRADO", "EDITAR", "AGREGAR", "REVISAR", "AUTO"}));
    EXPECT_EQ(w.portMenu()->title(), QStringLiteral("Puerto :  CERRADO"));
    // With one port the highest position is 6, so 99 names no item, and the title must read
    // CERRADO, as it did before the call.
    w.Modeportview(99, QStringLiteral("LST:COM1"));
    EXPECT_EQ(w.portMenu()->title(), QStringLiteral("Puerto :  CERRADO"));
}

TEST(Mformpal, IdentityMenuGrowsAndShowsTheIdentity) {
    Mformpal w;
    // The first number is the identity shown, the second how many entries the menu needs. Entries
    // count from 1, so the 64th reads "Id = 64". The size is asserted first because last() needs a
    // list that isn't empty.
    w.Identview(5, 64);
    ASSERT_EQ(w.identityItems().size(), 64);
    EXPECT_EQ(w.identityItems().last()->text(), QStringLiteral("Id = 64"));
    EXPECT_EQ(w.identityMenu()->title(), QStringLiteral("Id Kor :  5"));
    // A count of 0 changes the shown identity without shrinking the menu.
    w.Identview(12, 0);
    EXPECT_EQ(w.identityItems().size(), 64);
    EXPECT_EQ(w.identityMenu()->title(), QStringLiteral("Id Kor :  12"));
}

// Asserted by the order of events: the nested delay returns inside the event that asked for it, while the
// outer delay's timer still runs with its own interval.
TEST(Mformpal, DelayWaitsWithEventsAndANestedDelayReturnsAtOnce) {
    Mformpal w;
    bool tickSeen = false;
    bool nestedReturnedWhileOuterWaits = false;
    // Fires after 20 ms, inside the 150 ms wait below, and so only if that wait keeps processing
    // events.
    QTimer::singleShot(20, &w, [&] {
        tickSeen = true;
        // Ten minutes, so a nested call that really waited would hold up the test. One that
        // restarted the shared timer would be caught by the interval, which must still be 150.
        w.RetardoCore(600000);
        nestedReturnedWhileOuterWaits = w.timerretardo()->isActive() && w.timerretardo()->interval() == 150;
    });
    w.RetardoCore(150);
    EXPECT_TRUE(tickSeen);
    EXPECT_TRUE(nestedReturnedWhileOuterWaits);
    EXPECT_FALSE(w.timerretardo()->isActive());
}

// S_COM passes on the port's state, E_SEC sets the sequence flag, D_SEC clears it, and P_SEC
// applies the result to the debug items. A change therefore shows in those items only after a
// P_SEC.
TEST(Mformpal, CommandEnablingFollowsThePortAndTheSequenceFlag) {
    Mformpal w;
    FakeComm comm;
    PortGuard<CommPort> guard(&comm);
    // Starts from a cleared flag and a closed port, whatever an earlier test left behind.
    Modulegral::Habilitacomandos(QStringLiteral("D_SEC"));
    Modulegral::Habilitacomandos(QStringLiteral("S_COM"));
    // Enabled by hand first, so that finding them disabled afterwards proves P_SEC switched them
    // off.
    w.debugItems().at(1)->setEnabled(true);
    w.debugItems().at(2)->setEnabled(true);
    Modulegral::Habilitacomandos(QStringLiteral("P_SEC"));
    EXPECT_FALSE(w.debugItems().at(1)->isEnabled());
    EXPECT_FALSE(w.debugItems().at(2)->isEnabled());

    // With the flag set and the port still closed, item 2 comes on but item 1 stays off: item 1
    // also needs an open port.
    Modulegral::Habilitacomandos(QStringLiteral("E_SEC"));
    Modulegral::Habilitacomandos(QStringLiteral("P_SEC"));
    EXPECT_FALSE(w.debugItems().at(1)->isEnabled());
    EXPECT_TRUE(w.debugItems().at(2)->isEnabled());

    // The fake's new state has no effect by itself; S_COM has to run for the window to ask for it.
    comm.state = QStringLiteral("COM3");
    Modulegral::Habilitacomandos(QStringLiteral("S_COM"));
    for (const char* key : {"tbnQuemar", "tbnActualizar", "tbnTestKor", "tbnInicKor"})
        EXPECT_TRUE(w.toolButton(QLatin1String(key))->isEnabled()) << key;
    Modulegral::Habilitacomandos(QStringLiteral("P_SEC"));
    EXPECT_TRUE(w.debugItems().at(1)->isEnabled());
    EXPECT_TRUE(w.debugItems().at(0)->isEnabled());

    comm.state = QStringLiteral("CERRADO");
    Modulegral::Habilitacomandos(QStringLiteral("S_COM"));
    EXPECT_FALSE(w.toolButton(QStringLiteral("tbnQuemar"))->isEnabled());
    Modulegral::Habilitacomandos(QStringLiteral("D_SEC"));
    Modulegral::Habilitacomandos(QStringLiteral("P_SEC"));
    EXPECT_FALSE(w.debugItems().at(2)->isEnabled());
}

// Tool windows made by recording factories.
class ToolWindowsTest : public ::testing::Test {
protected:
    // Registers a factory for each name. Nothing is created yet: a factory runs when its window is
    // first needed and adds the name to made, which thus holds the loading order.
    void SetUp() override {
        for (const char* name : {"Formprop", "Formdraw", "Formtext", "Formplot", "Formeven", "Formcpu", "Formremoto",
                                 "Formcom", "Formpict"}) {
            const QString n = QLatin1String(name);
            w.registerToolWindow(n, [this, n](Mformpal& main) {
                made << n;
                // A child of the main window, which owns and deletes it. Qt::Tool still makes it a
                // window of its own, so its pos() is in screen coordinates and can be compared
                // with positions worked out from the main window's.
                auto* window = new QWidget(&main, Qt::Tool);
                window->setObjectName(n);
                window->resize(200, 100);
                return window;
            });
        }
    }
    Mformpal w;
    QStringList made;
};

TEST_F(ToolWindowsTest, PlacementFollowsTheClientAreaAndEachRowReadsThePreviousOne) {
    w.setGeometry(100, 80, 1000, 700);
    Modulegral::Ubicaforms();
    EXPECT_EQ(made, (QStringList{"Formprop", "Formdraw", "Formtext", "Formplot", "Formeven"}));
    // The layout is computed in twips, 15 to a pixel, and the expected values repeat that
    // arithmetic before rounding to pixels.
    const double cw = w.clientWidthTwips(), ch = w.clientHeightTwips();
    const double l = w.x() * 15.0, t = w.y() * 15.0;
    auto px = [](double tw) { return int(std::lround(tw / 15)); };
    QWidget* prop = w.loadedWindow(QStringLiteral("Formprop"));
    QWidget* draw = w.loadedWindow(QStringLiteral("Formdraw"));
    QWidget* text = w.loadedWindow(QStringLiteral("Formtext"));
    QWidget* plot = w.loadedWindow(QStringLiteral("Formplot"));
    QWidget* even = w.loadedWindow(QStringLiteral("Formeven"));
    // With the window at x = 100 and a client area 1000 pixels wide, l is 1500 and cw 15000:
    // Formprop stands at (1500 + 4500) / 15 = 400, Formdraw at 250 and Formplot at 200. Formdraw
    // takes its y from Formprop, Formtext its x from Formdraw, Formplot its y from Formdraw, and
    // Formeven both from Formplot, so the order of placing matters.
    EXPECT_EQ(prop->pos(), QPoint(px(l + 0.3 * cw), px(t + 0.2 * ch)));
    EXPECT_EQ(draw->pos(), QPoint(px(l + 0.15 * cw), prop->y()));
    EXPECT_EQ(text->pos(), QPoint(draw->x(), px(t + 0.1 * ch)));
    EXPECT_EQ(plot->pos(), QPoint(px(l + 0.1 * cw), draw->y()));
    EXPECT_EQ(even->pos(), plot->pos());
    // Placing loads the windows but must not show them.
    for (QWidget* tool : {prop, draw, text, plot, even}) EXPECT_FALSE(tool->isVisible());
}

TEST_F(ToolWindowsTest, AResizeHidesEveryToolWindowOfTheList) {
    // The main window has to be shown first, because Qt holds back the resize event of a hidden
    // widget until it is shown.
    w.show();
    QWidget* prop = w.toolWindow(QStringLiteral("Formprop"));
    prop->show();
    w.resize(w.width() + 40, w.height() + 30);
    QApplication::processEvents();
    EXPECT_FALSE(prop->isVisible());
    // None of these was touched before the resize: hiding the list loads its missing windows too.
    // Formcom isn't on the list and so stays unloaded.
    for (const char* name : {"Formdraw", "Formtext", "Formplot", "Formeven", "Formcpu", "Formremoto"})
        EXPECT_NE(w.loadedWindow(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcom")), nullptr);
}

TEST_F(ToolWindowsTest, UnloadingDestroysTheWindowsOfTheListAndATouchLoadsThemAgain) {
    for (const char* name : {"Formcom", "Formtext", "Formprop", "Formpict", "Formplot"})
        w.toolWindow(QLatin1String(name));
    w.toolWindow(QStringLiteral("Formdraw"));
    // Loads the dialog, which has no factory in this fixture but is found under the name Formdlg
    // and belongs to the unload list.
    w.dialogWindow();
    Modulegral::Descargaforms();
    for (const char* name : {"Formcom", "Formtext", "Formdlg", "Formprop", "Formpict", "Formplot"})
        EXPECT_EQ(w.loadedWindow(QLatin1String(name)), nullptr) << name;
    EXPECT_NE(w.loadedWindow(QStringLiteral("Formdraw")), nullptr);  // not in the unload list
    // Forgets the first loading, so that made shows only what the next touch creates.
    made.clear();
    EXPECT_NE(w.toolWindow(QStringLiteral("Formtext")), nullptr);
    EXPECT_EQ(made, QStringList{QStringLiteral("Formtext")});
    // A name without a registered factory gives a null pointer and no window.
    EXPECT_EQ(w.toolWindow(QStringLiteral("Sinventana")), nullptr);
}

TEST_F(ToolWindowsTest, StartupLayoutLoadsThePlotterAndFitsTheStatusFrame) {
    w.resize(1500, 600);
    // Read before the window is shown, so this is a computed position. It is compared below with
    // the place the laid-out frame really takes.
    const int left = w.framebuttLeftTwips();
    Modulegral::Cargaforms();
    EXPECT_EQ(made, QStringList{QStringLiteral("Formplot")});
    // The frame gets what is left of the window's width after its left edge and a margin of 250
    // twips. If left were 7500, that would be (22500 - 7500 - 250) / 15 = 983.3, so 983 pixels.
    EXPECT_EQ(w.framebutt()->width(), int(std::lround(std::abs(1500 * 15 - left - 250) / 15.0)));
    // Worked out from the frame's width after rounding: 983 pixels give (14745 - 120) / 15 = 975,
    // 8 pixels less than the frame.
    EXPECT_EQ(w.textsegumiento()->width(), int(std::lround(std::abs(w.framebutt()->width() * 15 - 120) / 15.0)));
    // The frame stands after the toolbar's buttons, where it was expected, and fits in the window; the status line
    // runs along the window's foot, below the client area, about as wide as the window.
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.framebutt()->mapTo(&w, QPoint(0, 0)).x() * 15, left);
    EXPECT_TRUE(w.framebutt()->isVisible());
    EXPECT_LE(w.framebutt()->mapTo(&w, QPoint(0, 0)).x() + w.framebutt()->width(), w.width());
    const QRect status(w.textcompila()->mapTo(&w, QPoint(0, 0)), w.textcompila()->size());
    EXPECT_TRUE(w.textcompila()->isVisible());
    EXPECT_GE(status.top(), w.mdiArea()->geometry().bottom());
    EXPECT_LE(status.bottom(), w.height());
    EXPECT_GE(status.width(), w.width() - 20);
}

TEST(Mformpal, EverySimulationTickRunsOneSimulatorStep) {
    Mformpal w;
    FakeSimulator sim;
    PortGuard<SimulatorPort> guard(&sim);
    EXPECT_EQ(w.timersim()->interval(), 40);
    EXPECT_FALSE(w.timersim()->isActive());
    w.timersim()->start();
    QElapsedTimer clock;
    clock.start();
    // A generous bound that only a broken timer reaches; the loop ends at the second tick.
    while (sim.calls.size() < 2 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Stopped while the fake simulator is still installed, so that no later tick runs against
    // another one.
    w.timersim()->stop();
    // At least two and not exactly two, since one round of event processing may deliver more than
    // one tick.
    EXPECT_GE(sim.calls.size(), 2);
    EXPECT_EQ(sim.calls.first(), QStringLiteral("PROC_SIM"));
}

TEST(Mformpal, TheSerialLinkCallbackIsReachedByItsName) {
    Mformpal w;
    const QStringList trace{QStringLiteral("TRAZADOR"), QStringLiteral("00FF")};
    // The method is looked up by its name at run time: renaming it or changing its parameter type
    // would still compile, but invokeMethod would then return false.
    EXPECT_TRUE(QMetaObject::invokeMethod(&w, "Eventos_com", Q_ARG(QStringList, trace)));
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&w, "Eventos_com", Q_ARG(QStringList, QStringList{QStringLiteral("COMPILA")})));
    // An empty list must be accepted, although there is no first word to read; returning normally
    // is all that is checked.
    w.Eventos_com({});
}

TEST(Mformpal, ExamplesFolderCommandOpensTheFolderSheet) {
    struct Sheets : PropPort {
        QStringList calls;
        QString Propcontrol(const QString& kind, const QString& arg) override {
            calls << kind + QLatin1Char('|') + arg;
            return {};
        }
    } sheets;
    PortGuard<PropPort> guard(&sheets);
    Mformpal w;
    MformpalPorts ports(w);
    // A whole file path is given, and the sheet must receive only its folder, up to and including
    // the last slash.
    w.SetExampleDir(QStringLiteral("/datos/Ejemplos/x.Kvr"));
    // Any word but EXAMPLE tried here must open no sheet. In the call after it, the second
    // argument must leave no trace in what the sheet receives.
    Modulegral::Rutaejemplos(QStringLiteral("OTRO"));
    EXPECT_TRUE(sheets.calls.isEmpty());
    Modulegral::Rutaejemplos(QStringLiteral("EXAMPLE"), QStringLiteral("ignorado"));
    EXPECT_EQ(sheets.calls, QStringList{QStringLiteral("DIRLIST|/datos/Ejemplos/|EXAMPLE|Selección del Directorio para "
                                                       "los Ejemplos")});
}

TEST(Mformpal, ActivarventanaShowsCaptionsAndRaises) {
    Mformpal w;
    QWidget tool(nullptr, Qt::Tool);
    tool.setWindowTitle(QStringLiteral("Antes"));
    // An empty caption shows the window but keeps its title; a caption that isn't empty replaces
    // it.
    w.Activarventana(&tool, QString());
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Antes"));
    w.Activarventana(&tool, QStringLiteral("Listado de Edición"));
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Listado de Edición"));
    // A null window must be tolerated; there is nothing to check afterwards except that the call
    // returns.
    w.Activarventana(nullptr, QStringLiteral("x"));
}

TEST(Mformpal, WindowListSelectsOnlyExistingEntries) {
    Mformpal w;
    w.comboventana()->addItems({QStringLiteral("Formedit"), QStringLiteral("Formpict")});
    w.Selcomboitem(1);
    EXPECT_EQ(w.comboventana()->currentIndex(), 1);
    // With two entries, 2 is the first position past the end. Qt itself would take -1 as "no
    // selection", so the check that 1 stays current shows that both values are turned away before
    // they reach the combo box.
    w.Selcomboitem(2);
    w.Selcomboitem(-1);
    EXPECT_EQ(w.comboventana()->currentIndex(), 1);
}

TEST(Mformpal, HelpOpensThePageOfItsContext) {
    RecordingDesktop desk;
    PortGuard<DesktopPort> guard(&desk);
    // Makes the help pages resolve against the tests' program folder, where their existence can be
    // checked too.
    Modulegral::FolderOverride program(QString(), testenv::programDir());
    // Contexts are compared with case: "APP" has its own page, while "app" falls back to the
    // index, as an empty context does.
    const char* const cases[][2] = {
        {"APP", "1030.html"}, {"SEC", "1020.html"}, {"CON", "1040.html"}, {"", "index.html"}, {"app", "index.html"}};
    for (const auto& c : cases) {
        Modulegral::Muestraayuda(QStringLiteral("Ayuda"), QString(), QLatin1String(c[0]));
        const QString expected = testenv::programDir() + QStringLiteral("/help/") + QLatin1String(c[1]);
        EXPECT_EQ(desk.opened.last(), expected) << c[0];
        EXPECT_TRUE(QFileInfo::exists(expected)) << c[1];
    }
}

TEST(Mformpal, DeviceManagerSaysItIsMissingAndIgnoresANestedCall) {
    struct NestingDialogs : FakeDialogs {
        int flagDuringMessage = 0;
        void Presentamensajes(const QString& time, const QString& m, const QString& c, int w,
                              const QString& r) override {
            // The base fake records the message first; only then is the flag read and the second
            // call made. If that call were not ignored, it would bring up the message again from
            // within itself.
            FakeDialogs::Presentamensajes(time, m, c, w, r);
            flagDuringMessage = Modulegral::Administradoractivo();
            Modulegral::Abreadministrador();  // a click that arrives while the first one waits
        }
    } dialogs;
    PortGuard<DialogPort> guard(&dialogs);
    Modulegral::Abreadministrador();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("El Administrador de Dispositivos no Existe en este Sistema")});
    // The flag is -1 while the message is up and must be back at 0 afterwards, or later calls
    // would be ignored as well.
    EXPECT_EQ(dialogs.flagDuringMessage, -1);
    EXPECT_EQ(Modulegral::Administradoractivo(), 0);
}

TEST(Mformpal, DialogPortReachesTheMainWindowsDialog) {
    Mformpal w;
    MformpalPorts ports(w);
    EXPECT_EQ(w.loadedWindow(QStringLiteral("Formdlg")), nullptr);
    // Set up before the message because the call below returns only once the dialog closes. It
    // runs from the events processed during that wait and closes the dialog early.
    QTimer::singleShot(50, &w, [] { dialogs().Forzarcierre(); });
    dialogs().Presentamensajes(QStringLiteral("TIME=5000"), QStringLiteral("Hola"), QStringLiteral("Ok"), 0, QString());
    // The dialog is created on first use and stays loaded after it has closed.
    EXPECT_NE(w.loadedWindow(QStringLiteral("Formdlg")), nullptr);
}

}  // namespace
