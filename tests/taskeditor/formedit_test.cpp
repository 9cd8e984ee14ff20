// The editor window, rendered offscreen with the pinned font: what a "PAINT" of the fixture application shows,
// the small areas that "SIMVAL" and "SIMLED" change, and the window's own behaviour.
#include "taskeditor/editortest.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "common/testenv.h"
#include "editcontrol/moduleedita.h"
#include "platform/ansicodec.h"
#include "platform/twips.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/ui/formedit.h"

using editortest::EditorTest;

namespace {

class FormeditTest : public EditorTest {
protected:
    FormeditTest() {
        loadFixture();
        form = std::make_unique<Formedit>();
        form->show();
    }
    QColor at(const QImage& image, double x, double y) { return image.pixelColor(twips::toPx(x), twips::toPx(y)); }
    QImage canvasImage() { return static_cast<ImageSurface&>(form->view().canvas()).image().copy(); }
    // The bounding rectangle, in pixels, of the pixels that differ.
    static QRect changed(const QImage& a, const QImage& b) {
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) r = r.united(QRect(x, y, 1, 1));
        return r;
    }

    std::unique_ptr<Formedit> form;
};

TEST_F(FormeditTest, PaintShowsTheApplicationViewAndTheOpenTaskWindows) {
    form->Controledit(QStringLiteral("PAINT"), QString());
    const QImage shot = form->grab().toImage();
    // The application view: an input box, a memory box, a task block's body.
    EXPECT_EQ(at(shot, 700, 400), colour::toQColor(0xE0F8FF));
    const double right = twips::fromPx(form->width()) - 1100;
    EXPECT_EQ(at(shot, right + 600, 1020), colour::toQColor(0xFFF4F4));
    EXPECT_EQ(at(shot, 5300, 2500), colour::toQColor(15790335));
    // The task windows: task 0 with its default state's box, task 1 with its background.
    EXPECT_EQ(at(shot, 5450, 4550), colour::toQColor(0xF0E0F0));
    EXPECT_EQ(at(shot, 17000, 7000), colour::toQColor(0xFFFCF8));
    EXPECT_EQ(at(shot, 16000, 3170), colour::toQColor(0xFFFFE0));  // task 1's title

    QWidget* w0 = form->taskWindow(0);
    EXPECT_TRUE(w0->isVisible());
    EXPECT_EQ(w0->geometry(), twips::rectPx(1000, 3000, 9000, 5000));
    EXPECT_TRUE(form->taskWindow(1)->isVisible());
    EXPECT_FALSE(form->taskWindow(2)->isVisible());
    EXPECT_EQ(form->taskTitle(0)->text(), QStringLiteral("PRINCIPAL - Base = 10 Hz"));
    EXPECT_TRUE(form->taskTitle(0)->font().bold());
    EXPECT_FALSE(form->taskTitle(1)->font().bold());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Editor de aplicaciones de control lógico"));
    // The focus window lies over the other one.
    const QObjectList children = form->canvasWidget()->children();
    EXPECT_GT(children.indexOf(w0), children.indexOf(form->taskWindow(1)));
}

// The states the task windows show, on the screen: the CPU simulator window leaves them visible where it can.
TEST_F(FormeditTest, ShownStatesAreTheStateBoxesWithinTheirTaskWindows) {
    form->Controledit(QStringLiteral("PAINT"), QString());
    const std::vector<QRect> states = form->shownStates();
    ASSERT_FALSE(states.empty());
    // Task 0's default state box.
    const QPoint defaultState = form->canvasWidget()->mapToGlobal(QPoint(twips::toPx(5450), twips::toPx(4550)));
    EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const QRect& s) { return s.contains(defaultState); }));
    for (const QRect& s : states) {
        bool within = false;
        for (int n = 0; n < EditorCanvas::kWindows; ++n) {
            const QWidget* w = form->taskWindow(n);
            within = within || (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(s));
        }
        EXPECT_TRUE(within);
    }
}

// The application view's columns on the screen: the inputs with their indicators, boxes, labels and connection
// points, the outputs likewise with the top-right indicator; the CPU simulator window leaves them visible.
TEST_F(FormeditTest, ShownColumnsHoldTheInputsAndTheOutputsWithTheirIndicators) {
    form->Controledit(QStringLiteral("PAINT"), QString());
    const std::array<QRect, 2> columns = form->shownColumns();
    const auto onScreen = [&](double x, double y) {
        return form->canvasWidget()->mapToGlobal(QPoint(twips::toPx(x), twips::toPx(y)));
    };
    const double width = twips::fromPx(form->canvasWidget()->width());
    const struct {
        const char* what;
        int column;
        double x, y;
        bool inside;
    } cases[] = {
        {"the first input's indicator", 0, 125, 350, true},
        {"the first input's connection point", 0, 2255, 350, true},
        {"the last input's box", 0, 700, 1290, true},
        {"below the last input", 0, 700, 1400, false},
        {"the task block beside the inputs", 0, 3010, 1510, false},
        {"the first output's label", 1, 16885, 200, true},
        {"the first output's indicator", 1, width - 1100 + 650 + 225, 350, true},
        {"the top-right indicator", 1, width - 305, 60, true},
        {"the last output's box", 1, width - 1000, 1060, true},
        {"below the last output", 1, width - 1000, 1200, false},
        {"the task window below the outputs", 1, 17000, 3100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columns[static_cast<size_t>(c.column)].contains(onScreen(c.x, c.y)), c.inside) << c.what;
}

TEST_F(FormeditTest, SimvalAndSimledChangeOnlyTheirSmallAreas) {
    form->Controledit(QStringLiteral("PAINT"), QString());
    const QImage before = canvasImage();
    form->Controledit(QStringLiteral("SIMVAL"), QStringLiteral(":INP000=25"));
    const QImage value = canvasImage();
    const QRect v = changed(before, value);
    EXPECT_FALSE(v.isEmpty());
    // Within the input's label box (350, 250, 650 by 200 twips; its outline takes the last pixels too).
    EXPECT_TRUE(twips::rectPx(350, 250, 650, 200).adjusted(0, 0, 1, 1).contains(v)) << v.x() << "," << v.y();

    form->Controledit(QStringLiteral("SIMLED"), QStringLiteral(":INP000=00001>00000"));
    const QImage led = canvasImage();
    const QRect l = changed(value, led);
    EXPECT_TRUE(twips::rectPx(165, 315, 70, 70).adjusted(-1, -1, 1, 1).contains(l));
    EXPECT_EQ(at(led, 200, 350), colour::toQColor(0x0000FF));
    form->Controledit(QStringLiteral("SIMLED"), QStringLiteral(":INP000=00000>00000"));
    EXPECT_EQ(at(canvasImage(), 200, 350), colour::toQColor(0xFFFFFF));

    // An item the last paint did not draw changes nothing.
    const QImage now = canvasImage();
    form->Controledit(QStringLiteral("SIMVAL"), QStringLiteral(":INP009=25"));
    form->Controledit(QStringLiteral("SIMLED"), QStringLiteral(":OUT009=00001>00000"));
    EXPECT_TRUE(changed(now, canvasImage()).isEmpty());
}

TEST_F(FormeditTest, AValueClearsTheWholeInsideOfItsLabelBox) {
    // The program's default template: eight inputs one below the other, whose boxes' edges fall on every kind of
    // pixel boundary. A blank value leaves nothing of a label inside its box's outline.
    setText(ansi::readFile(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn")).text);
    form->Controledit(QStringLiteral("PAINT"), QString());
    const QStringList entries = Moduleedita::positionTable().split(QLatin1Char('$'), Qt::SkipEmptyParts);
    int boxes = 0;
    for (const QString& entry : entries) {
        const QString key = entry.left(8);
        if (!key.startsWith(QLatin1String(":INP"))) continue;
        ++boxes;
        form->Controledit(QStringLiteral("SIMVAL"), key + QStringLiteral("  "));
        const QImage image = canvasImage();
        const QStringList place = entry.mid(8).split(QLatin1Char(','));
        const QPoint centre = twips::rectPx(place.value(0).toDouble(), place.value(1).toDouble(),
                                            place.value(2).toDouble(), place.value(3).toDouble())
                                  .center();
        // The box's outline: the black pixels across from the centre and down the inside's first column, where
        // no text stands.
        const auto outline = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
        int left = centre.x();
        while (left > 0 && !outline(left, centre.y())) --left;
        int right = centre.x();
        while (right + 1 < image.width() && !outline(right, centre.y())) ++right;
        int top = centre.y();
        while (top > 0 && !outline(left + 1, top)) --top;
        int bottom = centre.y();
        while (bottom + 1 < image.height() && !outline(left + 1, bottom)) ++bottom;
        int marks = 0;
        for (int y = top + 1; y < bottom; ++y)
            for (int x = left + 1; x < right; ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white)) ++marks;
        EXPECT_EQ(marks, 0) << key.toStdString() << " inside " << left << "," << top << " " << right << "," << bottom;
    }
    EXPECT_EQ(boxes, 8);
}

TEST_F(FormeditTest, ClosingIsRefusedAndShowRepaints) {
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    form->hide();
    const int paints = form->view().paintCount();
    EXPECT_EQ(form->Controledit(QStringLiteral("SHOW"), QString()), QString());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->view().paintCount(), paints + 1);
    // "LOAD" and "INIC" hide every task window first; the paint shows the open ones again.
    setOpen(QStringLiteral(";TSK000:"));
    form->Controledit(QStringLiteral("INIC"), QString());
    EXPECT_FALSE(form->taskWindow(1)->isVisible());
    EXPECT_TRUE(form->taskWindow(0)->isVisible());
}

TEST_F(FormeditTest, StatusStripFollowsTheCoordinatesOption) {
    QWidget* strip = form->findChild<QWidget*>(QStringLiteral("Framestatus"));
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    optionFake.values[QStringLiteral("Opcion_VerCoordenadas")] = QStringLiteral("1");
    form->Controledit(QStringLiteral("INIC"), QString());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->geometry().bottom() + 1, form->canvasWidget()->height());  // along the canvas's bottom
    form->Muestraposicion(1234.5, -60);
    form->Muestramensaje(QStringLiteral("Estado_1"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Textposicion"))->text(), QStringLiteral("1234.5 , -60"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Textmensaje"))->text(), QStringLiteral("Estado_1"));
    optionFake.values[QStringLiteral("Opcion_VerCoordenadas")] = QStringLiteral("0");
    form->Controledit(QStringLiteral("INIC"), QString());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(FormeditTest, SimulatedTimeClock) {
    EXPECT_FALSE(form->clock()->isVisible());  // hidden by the window's load, with its initial text
    EXPECT_EQ(form->clock()->text(), QStringLiteral("0:0:0.0"));
    Moduleedita::Relojsimulacion(QStringLiteral("INI_TIM"));
    Moduleedita::Relojsimulacion(QStringLiteral("AVZ_TIM"));
    EXPECT_TRUE(form->clock()->isVisible());
    EXPECT_EQ(form->clock()->text(), QStringLiteral("0:00.02"));
    Moduleedita::Relojsimulacion(QStringLiteral("HID_TIM"));
    EXPECT_FALSE(form->clock()->isVisible());
}

TEST_F(FormeditTest, SummaryLabel) {
    summaryFake.summaries[QStringLiteral("DRW003")] = QStringLiteral("Bombeo auxiliar");
    form->Controledit(QStringLiteral("PAINT"), QString());
    EXPECT_EQ(form->Presentaresumen(QStringLiteral("SHOW"), QStringLiteral("TSK000"), 100, 100, 2000), QString());
    EXPECT_FALSE(form->summaryLabel()->isVisible());
    EXPECT_EQ(form->Presentaresumen(QStringLiteral("SHOW"), QStringLiteral("TSK001"), 3000, 1500, 9000),
              QStringLiteral("OK"));
    EXPECT_TRUE(form->summaryLabel()->isVisible());
    EXPECT_TRUE(form->summaryLabel()->text().startsWith(QStringLiteral("   Bombeo auxiliar   \r\n   ")));
    EXPECT_TRUE(form->summaryLabel()->text().endsWith(txt::Space(188)));  // 9000 / 48, widened to the block
    EXPECT_EQ(form->summaryLabel()->pos(), QPoint(200, 100));
    form->Presentaresumen(QStringLiteral("HIDE"), QString(), 0, 0, 0);
    EXPECT_FALSE(form->summaryLabel()->isVisible());
}

}  // namespace

TEST_F(FormeditTest, TheCanvasFollowsTheWindowAndRepaints) {
    // A window laid out at a small size (as before the main window is first shown) gets a canvas of that size;
    // growing the window must give the canvas the new size and draw it again.
    form->resize(90, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(twips::toPx(form->view().canvas().width()), 90);
    form->resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(twips::toPx(form->view().canvas().width()), 900);
    EXPECT_EQ(twips::toPx(form->view().canvas().height()), 600);
    const QImage image = canvasImage();
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 3)
        for (int x = 0; x < image.width() && !drawn; x += 3) drawn = image.pixelColor(x, y) != background;
    EXPECT_TRUE(drawn) << "the resized canvas was not painted";
}
