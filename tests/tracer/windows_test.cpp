// The two windows offscreen: their controls follow the logic and the user's actions reach it.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/activation.h"
#include "common/testenv.h"
#include "platform/longwork.h"
#include "platform/twips.h"
#include "taskeditor/imagesurface.h"
#include "tracer/tracertest.h"
#include "tracer/tracertexts.h"
#include "tracer/ui/formplot.h"
#include "tracer/ui/formremoto.h"
#include "widgets/ui/windowplace.h"

using namespace tracertest;

namespace {

template <class T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Typing and keys as the user gives them.
void keyClicks(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void keyClick(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

int pixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// Where the activation goes from a window that holds it: to nothing (a window manager's move, another application),
// back to the window or to another window of the program.
enum class To { Nothing, Window, Main };
struct ActivationCase {
    const char* what;
    std::vector<To> activations;
    QStringList portMoves;  // the openings and closings of the port that follow
};
const std::vector<ActivationCase>& activationCases() {
    static const std::vector<ActivationCase> cases{
        {"to nothing and back to the window", {To::Nothing, To::Window}, {}},
        {"to nothing, then to the main window", {To::Nothing, To::Main}, {"CLOSE"}},
        {"to nothing, the main window, back", {To::Nothing, To::Main, To::Window}, {"CLOSE", "OPEN ttyUSB0"}},
        {"straight to the main window", {To::Main}, {"CLOSE"}},
        {"the main window, nothing, back", {To::Main, To::Nothing, To::Window}, {"CLOSE", "OPEN ttyUSB0"}},
    };
    return cases;
}

// Runs the cases on a window that holds port "ttyUSB0"; choose(row) chooses a row of its port box.
void runActivationCases(QWidget& window, LinkRig& link, QComboBox* box, const std::function<void(int)>& choose) {
    FakeLine& line = link.line;
    activation::Window main;
    main.show();
    activation::give(&main);
    activation::give(&window);
    // The rows the communications window gives the port box.
    box->addItems(link.view.mirrorRows);
    choose(link.rowOf(QStringLiteral("ttyUSB0")));
    for (const ActivationCase& c : activationCases()) {
        activation::give(&window);
        ASSERT_TRUE(line.isOpen()) << c.what;
        line.events.clear();
        for (To to : c.activations)
            activation::give(to == To::Nothing ? nullptr : to == To::Main ? static_cast<QWidget*>(&main) : &window);
        QStringList moves;
        for (const QString& event : line.eventTexts())
            if (event.startsWith(QLatin1String("OPEN")) || event == QLatin1String("CLOSE")) moves << event;
        EXPECT_EQ(moves, c.portMoves) << c.what;
    }
}

}  // namespace

TEST(FormplotWindow, OnlyAnotherWindowOfTheProgramTakingTheActivationClosesThePort) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    Formplot window(nullptr, rig.link.clock);
    window.Formload();
    QString list;
    window.logic().Inicgraficador(list);
    runActivationCases(window, rig.link, window.comboport(), [&](int row) { window.logic().comboportChosen(row); });
}

TEST(FormremotoWindow, OnlyAnotherWindowOfTheProgramTakingTheActivationClosesThePort) {
    GatewayRig rig;
    Formremoto window(nullptr, rig.link.clock);
    window.Formload();
    window.logic().Controlremoto(QString(), QString());
    runActivationCases(window, rig.link, window.comboport(), [&](int row) { window.logic().comboportChosen(row); });
}

TEST(FormplotWindow, TheControlsFollowATrace) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    // A screen with room for the window at its designed width.
    const windowplace::AreaOverride screen(QRect(0, 0, 1366, 768));
    Formplot window(nullptr, rig.link.clock);
    window.Formload();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Varnok - Trazador Modbus RTU"));
    EXPECT_EQ(rig.link.view.mirror, window.comboport());
    EXPECT_EQ(child<QLineEdit>(window, "Textrangoval")->text(), QStringLiteral("512"));
    QString list;
    window.logic().Inicgraficador(list);
    EXPECT_TRUE(window.isVisible());
    auto* trace = child<QComboBox>(window, "Combotrz0");
    EXPECT_EQ(trace->count(), 3);
    EXPECT_EQ(trace->itemText(2), QStringLiteral("ENTRA_4"));
    EXPECT_EQ(child<QComboBox>(window, "Combodevice")->currentText(), QStringLiteral("2"));
    // The user's choices reach the logic.
    child<QComboBox>(window, "Combolongtrz0")->setCurrentIndex(1);
    window.logic().formatChosen(0, 1);
    window.logic().traceChosen(0, 2);
    window.logic().comboportChosen(rig.link.rowOf(QStringLiteral("ttyUSB0")));
    rig.controller().input[3] = 77;
    bool disabled = false;
    rig.link.clock.at(rig.link.clock.now + 1500, [&] {
        disabled = !window.commandtrz(0)->isEnabled() && window.commandtrz(2)->isEnabled();
        window.commandtrz(2)->click();
    });
    window.commandtrz(0)->click();
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(window.commandtrz(0)->isEnabled());
    EXPECT_EQ(child<QLineEdit>(window, "Textvaltrz0")->text(), QStringLiteral("77"));
    EXPECT_EQ(child<QLineEdit>(window, "Textcomtrz")->text(), tracertext::kStopped);
    // The curve of channel 0 is red on the picture.
    QImage image = const_cast<ImageSurface&>(window.surface()).image();
    EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 20);
    // A range typed too small is corrected when the box is left.
    auto* range = child<QLineEdit>(window, "Textrangotime");
    range->setFocus();
    keyClicks(range, QStringLiteral("x"));
    range->setText(QString());
    keyClicks(range, QStringLiteral("0.01"));
    keyClick(range, Qt::Key_Return);
    EXPECT_EQ(range->text(), QStringLiteral("0.1"));
    // Closing only hides.
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Every way a running trace ends, given while the status says that the controller answers: once the loop has returned
// nothing is read, and the status says that the trace stopped.
TEST(FormplotWindow, TheStatusSaysTheTraceStoppedHoweverItEnds) {
    struct Case {
        const char* what;
        // Given before "Iniciar" (may be null).
        std::function<void(Formplot&)> before;
        // Given while the trace runs (null: the trace ends by itself).
        std::function<void(Formplot&, PlotRig&)> stop;
    };
    activation::Window main;
    const std::vector<Case> cases{
        {"Parar", nullptr, [](Formplot& w, PlotRig&) { w.commandtrz(2)->click(); }},
        // The save dialog is cancelled.
        {"Salvar", nullptr, [](Formplot& w, PlotRig&) { w.commandtrz(3)->click(); }},
        {"the window closed", nullptr, [](Formplot& w, PlotRig&) { w.close(); }},
        {"a sample period typed", nullptr,
         [](Formplot& w, PlotRig&) { keyClicks(child<QLineEdit>(w, "Textunidtime"), QStringLiteral("5")); }},
        {"the port closed in the plotter's port box", nullptr,
         [](Formplot& w, PlotRig&) { w.logic().comboportChosen(0); }},
        // Leaving the window for another window of the program releases the port.
        {"another window of the program activated", [](Formplot& w) { activation::give(&w); },
         [&main](Formplot&, PlotRig&) {
             main.show();
             activation::give(&main);
         }},
        {"the port closed by the communications window", nullptr,
         [](Formplot&, PlotRig& rig) { rig.link.link->chooseRow(0); }},
        {"a command that closes the application", nullptr,
         [](Formplot&, PlotRig&) { EXPECT_EQ(LongWork::gate([] {}), LongWork::heldWord()); }},
        // The buffer fills at a tick of 2 ms.
        {"the buffer full",
         [](Formplot& w) {
             auto* period = child<QLineEdit>(w, "Textunidtime");
             period->clear();
             keyClicks(period, QStringLiteral("0.002"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
        Formplot window(nullptr, rig.link.clock);
        window.Formload();
        QString list;
        window.logic().Inicgraficador(list);
        window.logic().formatChosen(0, 1);
        window.logic().traceChosen(0, 2);
        window.logic().comboportChosen(rig.link.rowOf(QStringLiteral("ttyUSB0")));
        if (c.before) c.before(window);
        auto* status = child<QLineEdit>(window, "Textcomtrz");
        QString running;
        rig.link.clock.at(rig.link.clock.now + 1500, [&] {
            running = status->text();
            if (c.stop) c.stop(window, rig);
        });
        window.commandtrz(0)->click();
        testenv::serveHeld();
        EXPECT_EQ(running, tracertext::kReceiving + QStringLiteral("2"));
        EXPECT_FALSE(window.logic().st.Trazando);
        EXPECT_EQ(status->text(), tracertext::kStopped);
    }
}

// The plotter opens at its designed width where the screen has room, else as wide as the screen allows, and may be
// made narrower down to its least width: the plot, its bars and the status line narrow, the command panel keeps its
// margin, the sample period and the scan pause go under the run buttons and the other scales spread under the plot.
TEST(FormplotWindow, TheLayoutFollowsTheWindowsWidth) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    Formplot window(nullptr, rig.link.clock);
    window.Formload();
    QString list;
    const auto open = [&](const QSize& screen) {
        const windowplace::AreaOverride area(QRect(QPoint(0, 0), screen));
        window.logic().Inicgraficador(list);
        QCoreApplication::processEvents();
    };
    open(QSize(1920, 1080));
    const QSize designed = window.size();
    QHash<QWidget*, QRect> designedPlaces;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) designedPlaces[w] = w->geometry();
    QWidget* plot = window.plotArea();
    const QRect designedPlot = plot->geometry();
    auto* panel = child<QWidget>(window, "Framecomands");
    const int panelMargin = designed.width() - designedPlaces[panel].right();
    const QSize least = window.minimumSize();
    EXPECT_EQ(window.maximumWidth(), designed.width());
    EXPECT_LT(least.width(), 960);
    EXPECT_EQ(least.height(), designed.height());
    const int frame = window.frameGeometry().width() - designed.width();

    const struct {
        const char* what;
        QSize screen;  // the window opens on a screen of that size, then is made as wide as asked
        int asked;
        int width;
    } cases[] = {
        {"designed", QSize(1920, 1080), designed.width(), designed.width()},
        {"on a 1024 by 768 screen", QSize(1024, 768), 0, 1024 - frame},
        {"the least width", QSize(1920, 1080), least.width(), least.width()},
        {"narrower than it may be", QSize(1920, 1080), 600, least.width()},
        {"designed again", QSize(1366, 768), designed.width(), designed.width()},
    };
    const QStringList timing = {QStringLiteral("Textunidtime"), QStringLiteral("Textscan")};
    const QStringList underPlot = {QStringLiteral("Textgridtime"), QStringLiteral("Textgridval"),
                                   QStringLiteral("Textrangotime"), QStringLiteral("Textrangoval")};
    for (const auto& c : cases) {
        open(c.screen);
        if (c.asked > 0) window.resize(c.asked, designed.height());
        QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), QSize(c.width, designed.height())) << c.what;
        if (c.width == designed.width()) {
            for (auto at = designedPlaces.cbegin(); at != designedPlaces.cend(); ++at)
                EXPECT_EQ(at.key()->geometry(), at.value()) << c.what << " " << at.key()->objectName().toStdString();
            continue;
        }
        const int shorter = designed.width() - window.width();
        // The left column stays as designed, under its run buttons the two timing scales.
        for (auto at = designedPlaces.cbegin(); at != designedPlaces.cend(); ++at) {
            const std::string name = at.key()->objectName().toStdString();
            if (at.value().right() < designedPlot.left() && !timing.contains(at.key()->objectName())) {
                EXPECT_EQ(at.key()->geometry(), at.value()) << c.what << " " << name;
            }
            if (at.key()->isVisible()) {
                EXPECT_TRUE(window.rect().contains(at.key()->geometry())) << c.what << " " << name;
            }
        }
        int below = window.commandtrz(3)->geometry().bottom();
        for (const QString& name : timing) {
            const QRect box = child<QLineEdit>(window, name.toLatin1().constData())->geometry();
            EXPECT_LT(box.right(), designedPlot.left()) << c.what << " " << name.toStdString();
            EXPECT_GT(box.top(), below) << c.what << " " << name.toStdString();
            below = box.bottom();
        }
        // The plot, its bars and the status line narrow by as much as the window; the panel keeps its margin.
        const QRect narrowed = designedPlot.adjusted(0, 0, -shorter, 0);
        EXPECT_EQ(plot->geometry(), narrowed) << c.what;
        EXPECT_EQ(window.surface().width(), twips::fromPx(narrowed.width())) << c.what;
        const QRect zeroBar = child<QWidget>(window, "VScroltrz")->geometry();
        EXPECT_EQ(zeroBar.left(), narrowed.right() + 1) << c.what;
        EXPECT_EQ(child<QWidget>(window, "HScrolltrz")->width(), narrowed.width()) << c.what;
        EXPECT_EQ(child<QWidget>(window, "Textcomtrz")->geometry().right(), zeroBar.right()) << c.what;
        EXPECT_EQ(child<QWidget>(window, "Framevarplt")->geometry().right(), narrowed.right()) << c.what;
        EXPECT_EQ(window.width() - panel->geometry().right(), panelMargin) << c.what;
        // The other four scales stand in order under the plot, within its width.
        int left = narrowed.left();
        for (const QString& name : underPlot) {
            const QRect box = child<QLineEdit>(window, name.toLatin1().constData())->geometry();
            EXPECT_GT(box.left(), left) << c.what << " " << name.toStdString();
            EXPECT_LE(box.right(), narrowed.right()) << c.what << " " << name.toStdString();
            EXPECT_GT(box.top(), child<QWidget>(window, "HScrolltrz")->geometry().bottom()) << c.what;
            left = box.right();
        }
        // The plot is drawn again for its width: drawing it once more changes nothing.
        auto& surface = const_cast<ImageSurface&>(window.surface());
        const QImage shown = surface.image().copy();
        EXPECT_EQ(shown.width(), narrowed.width()) << c.what;
        window.logic().Dibujaejes(-1);
        window.logic().Dibujacurvas();
        EXPECT_TRUE(surface.image() == shown) << c.what;
    }
}

// At the three screens: every scale's caption shows its whole text and stands clear of its box and of the pair
// after it; every label of the plot, with the zero line anywhere on its bar, stands whole in the plot and off the
// traced-variable frame over its corner.
TEST(FormplotWindow, CaptionsAndPlotLabelsStandWholeAtTheThreeScreens) {
    PlotRig rig({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")});
    Formplot window(nullptr, rig.link.clock);
    window.Formload();
    const char* const boxes[] = {"Textunidtime",  "Textgridtime", "Textgridval",
                                 "Textrangotime", "Textrangoval", "Textscan"};
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        QString list;
        const windowplace::AreaOverride area(QRect(QPoint(0, 0), screen));
        window.logic().Inicgraficador(list);
        QCoreApplication::processEvents();
        QList<QRect> pairs;
        for (const char* name : boxes) {
            const QRect box = child<QLineEdit>(window, name)->geometry();
            QLabel* caption = nullptr;
            for (QLabel* l : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l->geometry().top() == box.top() && l->geometry().right() < box.left() &&
                    (!caption || l->geometry().right() > caption->geometry().right()))
                    caption = l;
            ASSERT_NE(caption, nullptr) << name;
            const QRect c = caption->geometry();
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), c.width()) << name;
            EXPECT_GE(box.left() - c.right() - 1, 3) << name;
            EXPECT_TRUE(window.rect().contains(c) && window.rect().contains(box)) << name;
            pairs << c.united(box);
        }
        for (qsizetype i = 0; i < pairs.size(); ++i)
            for (qsizetype j = i + 1; j < pairs.size(); ++j)
                EXPECT_FALSE(pairs[i].adjusted(-3, 0, 3, 0).intersects(pairs[j])) << boxes[i] << " " << boxes[j];

        QWidget* plot = window.plotArea();
        QWidget* frame = child<QWidget>(window, "Framevarplt");
        ASSERT_TRUE(frame->isVisible());
        const QRect covered = frame->geometry().translated(-plot->geometry().topLeft());
        for (int zero = 0; zero <= 6300; zero += 150) {
            window.logic().zeroBarMoved(zero);
            const tracer::PlotScales scales = window.logic().scales();
            const std::vector<tracer::PlotLabel> labels = tracer::axisLabels(window.surface(), scales);
            EXPECT_GE(labels.size(), 30u) << zero;
            for (const tracer::PlotLabel& l : labels) {
                const QRect r = twips::rectPx(l.rect.x(), l.rect.y(), l.rect.width(), l.rect.height());
                EXPECT_TRUE(plot->rect().contains(r)) << zero << " " << l.text.toStdString();
                EXPECT_FALSE(r.intersects(covered)) << zero << " " << l.text.toStdString();
            }
            // On the picture, the pixels of every grid line and the pixels beside it hold no ink of a label: only
            // the white ground, the grid's grey and the black of the zero line.
            const QImage image = const_cast<ImageSurface&>(window.surface()).image();
            const auto ink = [&](int x, int y) {
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                return p != 0xFFFFFF && p != 0xD0D0D0 && p != 0;
            };
            const int zeroRow = twips::toPx(zero);
            const double m = scales.scrollMax;
            for (double d = 0; d <= m; d += std::nearbyint(scales.gridValue * m / scales.rangeValue)) {
                const int row = twips::toPx(m - d);
                for (int y = qMax(0, row - 1); y <= qMin(image.height() - 1, row + 1); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (ink(x, y)) ADD_FAILURE() << "ink at " << x << "," << y << " by the line at " << row;
            }
            const double a = scales.right();
            for (double x = 100; x <= a; x += std::nearbyint(scales.gridTime * a / scales.rangeTime)) {
                const int column = twips::toPx(x);
                for (int c = column - 1; c <= column + 1; ++c)
                    for (int y = 0; y < image.height(); ++y)
                        if (std::abs(y - zeroRow) > 1 && ink(c, y))
                            ADD_FAILURE() << "ink at " << c << "," << y << " by the line at " << column;
            }
        }
        window.logic().commandcenterClicked();
    }
}

TEST(FormremotoWindow, ButtonsGridsAndEditBoxes) {
    GatewayRig rig;
    Formremoto window(nullptr, rig.link.clock);
    window.Formload();
    window.logic().Controlremoto(QString(), QString());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Módulo Externo de Comunicaciones  [ Cliente Modbus TCP ]"));
    EXPECT_EQ(window.commandgate(0)->text(), QStringLiteral("Conectar pasarela"));
    EXPECT_FALSE(window.commandgate(0)->isEnabled());
    EXPECT_TRUE(window.commandgate(4)->isEnabled());
    EXPECT_EQ(window.parameterGrid()->rowCount(), 16);
    EXPECT_EQ(window.parameterGrid()->item(0, 0)->text(), QStringLiteral("Nombre de la red"));
    // "Sel. Dispositivo" twice: the MQTT client with its topic columns.
    window.commandgate(4)->click();
    window.commandgate(4)->click();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[ Cliente Mqtt IoT ]")));
    EXPECT_EQ(window.scanGrid()->columnCount(), 10);
    EXPECT_EQ(window.scanGrid()->rowCount(), 32);
    // A click on a value cell opens its edit box; the key's box hides what is typed; Enter stores.
    window.logic().parameterGridClicked(2, 1);
    EXPECT_TRUE(window.parameterEdit()->isVisible());
    EXPECT_EQ(window.parameterEdit()->echoMode(), QLineEdit::Password);
    keyClicks(window.parameterEdit(), QStringLiteral("abc"));
    keyClick(window.parameterEdit(), Qt::Key_Return);
    EXPECT_FALSE(window.parameterEdit()->isVisible());
    EXPECT_EQ(window.parameterGrid()->item(1, 1)->text(), QStringLiteral("***"));
    EXPECT_EQ(window.logic().ctl.values[2], QStringLiteral("abc"));
    // The scan table's edit box: Escape keeps the cell.
    window.logic().scanGridClicked(1, 0);
    EXPECT_TRUE(window.scanEdit()->isVisible());
    keyClicks(window.scanEdit(), QStringLiteral("Pub"));
    keyClick(window.scanEdit(), Qt::Key_Return);
    EXPECT_EQ(window.scanGrid()->item(0, 8)->text(), QStringLiteral("tzo0000/p02/400103"));
    window.logic().scanGridClicked(1, 1);
    keyClicks(window.scanEdit(), QStringLiteral("9"));
    keyClick(window.scanEdit(), Qt::Key_Escape);
    EXPECT_EQ(window.scanGrid()->item(0, 1)->text(), QStringLiteral("1"));
    window.close();
    EXPECT_FALSE(window.isVisible());
}
