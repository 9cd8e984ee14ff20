// The Ladder and plan window: its entry words on a fake window (captions, showing and hiding, the status line),
// the plan's blanking on a recording canvas and, offscreen, on the window's own picture; the Ladder view scrolled
// through the window's scroll bar; and the window reached from the main window's tool controller.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>

#include "common/fakes.h"
#include "drawing/ui/formpict.h"
#include "drawing/ui/formpict_ports.h"
#include "laddertest.h"
#include "platform/ansicodec.h"
#include "ports/pictport.h"
#include "shell/modulegral_tools.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/modulegral_forms.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace laddertest;

namespace {

const QString kModel = QStringLiteral("KS08SH32");
const QString kPlanFile = QStringLiteral("Plano_KS08SH32.png");
constexpr QRgb kGrey = 0xFF808080;

// An application text whose application block holds the body of a Ladder fixture.
QString applicationText(const QString& body) {
    return QStringLiteral("\r\n<PRG>Programa\r\n<APP>Prueba|||") + body + QStringLiteral("</APP>\r\n</PRG>");
}

// A generated body: one task of `states` states in a chain, each entered on its own input.
QString chainBody(int states) {
    QString s = QStringLiteral("\r\n<TSK>Tareas\r\n<;TSK000>CADENA||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||");
    for (int i = 0; i < states; ++i) {
        const QString k = QStringLiteral("EST%1TSK000").arg(txt::ZeroFill(i, 3));
        s += QStringLiteral("\r\n<;%1>Estado_%2|0|0|||||").arg(k).arg(i);
        s += QStringLiteral("\r\n<:TRN000%1>;EST%2TSK000|0|0||(;OPR.TIN000.Paso_%3;CND.LOG.?;ARG.ONN000.ON;); __||||")
                 .arg(k, txt::ZeroFill((i + 1) % states, 3))
                 .arg(i);
        s += QStringLiteral("\r\n</%1>").arg(k);
    }
    return s + QStringLiteral("\r\n</TSK000>\r\n</TSK>\r\n");
}

class FormpictTest : public ::testing::Test {
protected:
    FormpictTest() : folders(work.path(), program.path()) {
        QDir().mkpath(work.path() + QStringLiteral("/Bin"));
        editorFake.answers[QStringLiteral("CONEX")] = QString();
    }

    void setModel(const QString& model) {
        Classcore::LibraryTexts lib;
        lib.rsc = QStringLiteral("\r\n<RSC>Recursos\r\n<:AUTPRP>Autómata|") + model + QStringLiteral("|X|") + model +
                  QStringLiteral("||\r\n</RSC>");
        app.setLibraryTexts(lib);
    }
    // A plan picture of one grey in the program folder.
    void writeGreyPlan() {
        QImage plan(976, 529, QImage::Format_RGB32);
        plan.fill(kGrey);
        ASSERT_TRUE(plan.save(program.path() + QLatin1Char('/') + kPlanFile));
    }
    QString errorLog() const { return ansi::readFile(work.path() + QStringLiteral("/Bin/AppErr.log")).text; }

    QTemporaryDir work;
    QTemporaryDir program;
    Modulegral::FolderOverride folders;
    Classcore app;
    PortGuard<Classcore> appGuard{&app};
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    FakeIndicators marks;
    PortGuard<IndicatorPort> marksGuard{&marks};
    FakePictView view;
    FormpictLogic logic{view};
};

// ---- The entry words -------------------------------------------------------------------------------------------

TEST_F(FormpictTest, LadderDrawsTheApplicationFromTheTopAndShowsTheWindow) {
    app.setCoreText(applicationText(applicationBody(QStringLiteral("basic"))));
    view.scroll.val = 4;
    EXPECT_EQ(logic.Controlpict(QStringLiteral("LADDER"), QStringLiteral("x")), QString());
    EXPECT_EQ(view.calls, (QStringList{"caption|Diagrama en Escalera de la Aplicación", "refresh", "show"}));
    EXPECT_EQ(view.scroll.calls, (QStringList{"value=0", "max=10"}));
    EXPECT_EQ(view.canvas.ops.first(), QStringLiteral("clear"));
    EXPECT_FALSE(view.canvas.hasPicture());
    EXPECT_TRUE(view.canvas.texts().contains(QStringLiteral("Bomba")));
}

TEST_F(FormpictTest, WithoutAnApplicationTheLadderViewIsEmptyAndWhite) {
    for (const QString& text : {QString(), applicationText(applicationBody(QStringLiteral("notasks")))}) {
        app.setCoreText(text);
        view.canvas.ops.clear();
        view.scroll.calls.clear();
        logic.Controlpict(QStringLiteral("LADDER"), QString());
        EXPECT_EQ(view.canvas.ops, QStringList{"clear"});
        EXPECT_TRUE(view.scroll.calls.isEmpty());
        EXPECT_EQ(view.calls.last(), QStringLiteral("show"));
    }
}

TEST_F(FormpictTest, EveryScrollChangeConvertsTheApplicationAgainFromTheNewPosition) {
    app.setCoreText(applicationText(chainBody(30)));
    logic.Controlpict(QStringLiteral("LADDER"), QString());
    // The title, 30 set lines and the first state's continuation line, 30 reset lines and the empty last line.
    EXPECT_EQ(view.scroll.max, 62);
    view.scroll.val = 10;
    view.canvas.ops.clear();
    logic.Adminpict(QStringLiteral("KOP"), QStringLiteral("CHNG"));
    // Line 10 is the set line of state 08; drawing starts 200 above the top, so its row's top is 200.
    EXPECT_TRUE(view.canvas.ops.contains(QStringLiteral("line 600,0,600,600 &HA0A0A0")));
    EXPECT_FALSE(
        view.canvas.texts().contains(QStringLiteral("DIAGRAMA LADDER DE LA TAREA  [ CADENA ] ... ... ... (Ver "
                                                    "Avisos al final del LADDER)")));
    // An edit made meanwhile shows on the next step.
    app.setCoreText(applicationText(chainBody(30).replace(QStringLiteral("Paso_5;"), QStringLiteral("Otro_5;"))));
    view.scroll.val = 11;
    logic.Adminpict(QStringLiteral("KOP"), QStringLiteral("CHNG"));
    EXPECT_TRUE(view.canvas.texts().contains(QStringLiteral("Otro_5")));
}

TEST_F(FormpictTest, AStepWithoutAConversionShowsTheWarningsOfTheApplication) {
    app.setCoreText(applicationText(applicationBody(QStringLiteral("basic"))));
    logic.Controlpict(QStringLiteral("LADDER"), QString());
    const QStringList first = view.canvas.ops;
    // The converter's warnings were replaced meanwhile: the step shows the application's own again.
    logic.converter().Avisosladder(QStringLiteral("NEW:Otro aviso"));
    view.canvas.ops.clear();
    logic.Adminpict(QStringLiteral("KOP"), QStringLiteral("CHNG"));
    EXPECT_EQ(view.canvas.ops, first);
    EXPECT_EQ(logic.converter().warnings(), golden(QStringLiteral("basic")).warnings);
}

TEST_F(FormpictTest, LoadPutsTheScrollBarAtTheRightEdgeAndThePictureBesideIt) {
    EXPECT_EQ(logic.Adminpict(QStringLiteral("LOAD"), QString()), QString());
    EXPECT_EQ(view.calls, QStringList{"place|14640|7935|14640"});
    EXPECT_EQ(logic.Adminpict(QStringLiteral("OTRO"), QString()), QString());
    EXPECT_EQ(logic.Controlpict(QStringLiteral("ladder"), QString()), QString());
    EXPECT_EQ(view.calls.size(), 1);
}

TEST_F(FormpictTest, AModelWithoutAPlanHidesTheWindowAndSaysSo) {
    writeGreyPlan();
    for (const QString& model : {QString(), QStringLiteral("KOTRO")}) {
        setModel(model);
        view.calls.clear();
        marks.calls.clear();
        EXPECT_EQ(logic.Adminpict(QStringLiteral("PICT"), QString()), QString());
        EXPECT_FALSE(view.canvas.hasPicture());
        logic.Controlpict(QStringLiteral("CIRCUIT"), QString());
        EXPECT_EQ(view.calls, (QStringList{"caption|Diagrama Electrico de la Aplicación", "hide"}))
            << model.toStdString();
        EXPECT_EQ(marks.calls,
                  QStringList{"Muestraestado(No hay diagrama para este modelo de autómata programable,16,0,0)"});
        EXPECT_TRUE(view.canvas.with(QStringLiteral("box")).isEmpty());
    }
}

TEST_F(FormpictTest, AMissingPlanPictureGivesAStatusMessageAndALogLine) {
    setModel(kModel);
    logic.Controlpict(QStringLiteral("CIRCUIT"), QString());
    const QString path = program.path() + QLatin1Char('/') + kPlanFile;
    EXPECT_EQ(view.calls.last(), QStringLiteral("hide"));
    EXPECT_EQ(
        marks.calls,
        QStringList{QStringLiteral("Muestraestado(No se puede leer el diagrama eléctrico  %1,16,0,0)").arg(path)});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formpict: Func:Adminpict - 53 - PICT - ") + path));
    // A file that is no picture.
    ASSERT_TRUE(testenv::writeBytes(path, "no es una imagen"));
    logic.Controlpict(QStringLiteral("CIRCUIT"), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Formpict: Func:Adminpict - 481 - PICT - ") + path));
}

// The white boxes a plan with the connection list gets.
QStringList blanks(const RecordingCanvas& canvas) { return canvas.with(QStringLiteral("box ")); }

TEST_F(FormpictTest, ThePlanBlanksEveryChannelNoBlockConnects) {
    setModel(kModel);
    writeGreyPlan();
    EXPECT_EQ(logic.Adminpict(QStringLiteral("PICT"), QString()), kModel);
    EXPECT_TRUE(view.canvas.hasPicture());
    // No drawing of the application view yet: all 8 channels of the 5 rows, in the rows' order.
    QStringList boxes = blanks(view.canvas);
    ASSERT_EQ(boxes.size(), 40);
    EXPECT_EQ(boxes.at(0), QStringLiteral("box 9380,1180,440,470 &HFFFFFF filled"));
    EXPECT_EQ(boxes.at(3), QStringLiteral("box 8060,1180,440,470 &HFFFFFF filled"));   // input 3, first row
    EXPECT_EQ(boxes.at(11), QStringLiteral("box 9375,6060,365,510 &HFFFFFF filled"));  // input 3, second row
    EXPECT_EQ(boxes.at(16), QStringLiteral("box 9380,3950,440,420 &HFFFFFF filled"));
    EXPECT_EQ(boxes.at(31), QStringLiteral("box 2510,4430,1070,1570 &HFFFFFF filled"));  // output 7, relays
    EXPECT_EQ(boxes.at(39), QStringLiteral("box 3775,6060,365,510 &HFFFFFF filled"));

    // Connected channels keep their drawing; a name that only begins like a channel's does not count.
    editorFake.answers[QStringLiteral("CONEX")] = QStringLiteral("|<:INP003>|<:OUT000>|<:TIN000TSK000>|<:INP01>|");
    view.canvas.ops.clear();
    view.calls.clear();
    logic.Controlpict(QStringLiteral("CIRCUIT"), QString());
    EXPECT_EQ(view.calls, (QStringList{"caption|Diagrama Electrico de la Aplicación", "refresh", "show"}));
    EXPECT_EQ(editorFake.calls.last(), QStringLiteral("CONEX|"));
    boxes = blanks(view.canvas);
    EXPECT_EQ(boxes.size(), 35);
    for (const char* kept : {"box 8060,1180,440,470", "box 9375,6060,365,510", "box 9380,3950,440,420",
                             "box 10000,4430,1070,1570", "box 6330,6060,365,510"})
        EXPECT_TRUE(boxes.filter(QLatin1String(kept)).isEmpty()) << kept;
    EXPECT_FALSE(boxes.filter(QStringLiteral("box 8940,1180,440,470")).isEmpty());  // input 1 stays blank
}

// ---- The window, offscreen -------------------------------------------------------------------------------------

// The pixel at the middle of a channel's box (twips) on the window's picture.
QRgb channelPixel(const QImage& image, double left, double top, double w, double h) {
    return image.pixel(static_cast<int>((left + w / 2) / 15), static_cast<int>((top + h / 2) / 15)) | 0xFF000000;
}

// Whether every pixel of a channel's box, a pixel inside its edges, is white.
bool allWhite(const QImage& image, double left, double top, double w, double h) {
    for (int y = static_cast<int>(top / 15) + 1; y < static_cast<int>((top + h) / 15) - 1; ++y)
        for (int x = static_cast<int>(left / 15) + 1; x < static_cast<int>((left + w) / 15) - 1; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
}

TEST_F(FormpictTest, ThePlanViewShowsThePictureWithUnconnectedChannelsBlanked) {
    setModel(kModel);
    writeGreyPlan();
    editorFake.answers[QStringLiteral("CONEX")] = QStringLiteral("<:INP003>|<:OUT006>");
    Formpict window;
    window.logic().Controlpict(QStringLiteral("CIRCUIT"), QString());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Diagrama Electrico de la Aplicación"));
    const QImage image = window.image();
    ASSERT_EQ(image.size(), QSize(976, 529));
    EXPECT_EQ(image.pixel(20, 20) | 0xFF000000, kGrey);                 // outside every channel
    EXPECT_EQ(channelPixel(image, 8060, 1180, 440, 470), kGrey);        // input 3
    EXPECT_EQ(channelPixel(image, 9375, 6060, 365, 510), kGrey);        // input 3, second row
    EXPECT_EQ(channelPixel(image, 8500, 1180, 440, 470), 0xFFFFFFFFu);  // input 2
    EXPECT_EQ(channelPixel(image, 9380, 1180, 440, 470), 0xFFFFFFFFu);  // input 0
    EXPECT_EQ(channelPixel(image, 6740, 3950, 440, 420), kGrey);        // output 6 in each of its rows
    EXPECT_EQ(channelPixel(image, 3580, 4430, 1070, 1570), kGrey);
    EXPECT_EQ(channelPixel(image, 4140, 6060, 365, 510), kGrey);
    EXPECT_EQ(channelPixel(image, 4650, 4430, 1070, 1570), 0xFFFFFFFFu);  // output 5
}

TEST_F(FormpictTest, TheShippedPlanLoadsAndBlanksItsChannels) {
    Modulegral::FolderOverride shipped(work.path(), testenv::dataDir());
    setModel(kModel);
    editorFake.answers[QStringLiteral("CONEX")] = QStringLiteral("<:INP000>|<:OUT002>");
    Formpict window;
    window.logic().Controlpict(QStringLiteral("CIRCUIT"), QString());
    ASSERT_TRUE(window.isVisible()) << marks.calls.join(QLatin1Char('\n')).toStdString();
    const QImage image = window.image();
    for (const FormpictLogic::ChannelRow& row : FormpictLogic::channelRows()) {
        const bool input = QLatin1String(row.kind) == QLatin1String("INP");
        for (int n = 0; n < 8; ++n) {
            const bool connected = input ? n == 0 : n == 2;
            EXPECT_EQ(allWhite(image, row.left0 - n * row.pitch, row.top, row.pitch, row.height), !connected)
                << row.kind << " " << row.top << " " << n;
        }
    }
}

TEST_F(FormpictTest, TheScrollBarRedrawsTheLadderView) {
    app.setCoreText(applicationText(chainBody(30)));
    Formpict window;
    window.logic().Controlpict(QStringLiteral("LADDER"), QString());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Diagrama en Escalera de la Aplicación"));
    QScrollBar* bar = window.scrollControl();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 62);
    EXPECT_EQ(bar->pageStep(), 5);
    const QImage top = window.image().copy();
    // The picture box and the scroll bar share the inner area.
    EXPECT_EQ(window.pictureBox()->geometry(), QRect(0, 0, 976, 529));
    EXPECT_EQ(bar->geometry(), QRect(976, 0, 17, 529));
    EXPECT_EQ(top.size(), QSize(976, 529));

    bar->setValue(40);
    const QImage scrolled = window.image().copy();
    EXPECT_NE(scrolled, top);
    // Back at the top by the scroll bar, the picture is the first one again.
    bar->setValue(0);
    EXPECT_EQ(window.image(), top);
    // A new "LADDER" returns to the top.
    bar->setValue(40);
    window.logic().Controlpict(QStringLiteral("LADDER"), QString());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.image(), top);
}

// ---- From the main window ----------------------------------------------------------------------------------

TEST_F(FormpictTest, TheToolControllerOpensTheWindowInTheMainWindowsFrame) {
    app.setCoreText(applicationText(applicationBody(QStringLiteral("basic"))));
    Mformpal main;
    FormpictPorts ports(main);
    EXPECT_TRUE(main.hasToolWindow(QStringLiteral("Formpict")));
    main.show();
    Modulegral::Controlherramientas(QStringLiteral("LADDER"), QString());
    auto* window = qobject_cast<Formpict*>(main.loadedWindow(QStringLiteral("Formpict")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(main.mdiArea()->subWindowList().contains(window));
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), window);
    // The close box hides the window; the next "LADDER" shows the same one.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(main.loadedWindow(QStringLiteral("Formpict")), window);
    pictView().Controlpict(QStringLiteral("LADDER"), QString());
    EXPECT_TRUE(window->isVisible());
    // A model without a plan hides it again.
    pictView().Controlpict(QStringLiteral("CIRCUIT"), QString());
    EXPECT_FALSE(window->isVisible());
    Modulegral::Descargaforms();
    EXPECT_EQ(main.loadedWindow(QStringLiteral("Formpict")), nullptr);
}

TEST_F(FormpictTest, ReopenedAfterItsCloseBoxTheWindowShowsItsPictureAndScrollBar) {
    app.setCoreText(applicationText(chainBody(30)));
    setModel(kModel);
    writeGreyPlan();
    Mformpal main;
    FormpictPorts ports(main);
    main.show();
    for (const char* word : {"LADDER", "CIRCUIT"}) {
        SCOPED_TRACE(word);
        Modulegral::Controlherramientas(QLatin1String(word), QString());
        auto* window = qobject_cast<Formpict*>(main.loadedWindow(QStringLiteral("Formpict")));
        ASSERT_NE(window, nullptr);
        window->close();
        ASSERT_FALSE(window->isVisible());
        pictView().Controlpict(QLatin1String(word), QString());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->pictureBox()->isVisible());
        EXPECT_TRUE(window->scrollControl()->isVisible());
    }
    Modulegral::Descargaforms();
}

}  // namespace
