// Pictures whose drawing is queued and then drawn by flushes on several threads at once show what drawing at once
// shows, pixel for pixel: the queue keeps the order, a clear drops what it hides, and the texts, fonts and curves
// the pictures share or keep are read and kept safely side by side.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "taskeditor/imagesurface.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr int kPictures = 8;

// A drawing of every kind, varied by the picture's number so that the threads meet texts both shared and new:
// texts over a uniform and a mixed ground, bold and not, at fractions of a pixel, reaching out of the picture,
// drawn twice at one place; thin and wide lines and outlines, fills, arcs and circles.
void drawScene(Surface& s, int k) {
    s.setBackColor(0xFFFCF8);
    s.clear();
    s.setLineWidth(1);
    s.box(300, 300, 4000, 1200, 0xC0FFC0, true);
    s.box(300, 300, 4000, 1200, 0);
    s.line(0, 0, 6000, 4000, 0x0000FF);
    s.arc(3000, 2000, 1500 + 30 * k, 0.3, 4.0, 0.6, 0xFF0000);
    s.circle(1200 + 40 * k, 2600, 500, 0);
    s.setLineWidth(3);
    s.line(200, 3500, 5800, 3300 + 17 * k, 0x008000);
    s.box(4500, 500, 1200, 900, 0x800080);
    s.arc(4500, 3000, 700, 1.0, 5.5, 1.4, 0x004080);
    s.setLineWidth(1);
    const QString shared = QStringLiteral("Estado_Inicial");
    const QString own = QStringLiteral("Texto %1 en la ventana").arg(k);
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < 6; ++row) {
            s.setBold(row % 2 == 1);
            s.setForeColor(row == 3 ? 0x0000C0 : 0);
            s.currentX = 400 + 7 * row + 3 * k;  // fractions of a pixel
            s.currentY = 350 + 190 * row;
            s.print(row % 3 == 0 ? shared : own);
        }
    }
    s.setBold(false);
    s.setForeColor(0);
    s.currentX = 5500;
    s.currentY = 3850;
    s.print(QStringLiteral("Corta el borde de la imagen %1").arg(k));
    s.currentX = -300;
    s.currentY = 1800;
    s.print(QStringLiteral("Entra desde la izquierda"));
}

std::unique_ptr<ImageSurface> picture() {
    auto s = std::make_unique<ImageSurface>(TextMetrics::canvasFont());
    s->setGeometry(0, 0, 6000, 4000);
    return s;
}

TEST(QueuedDrawing, PicturesFlushedOnSeveralThreadsShowWhatDrawingAtOnceShows) {
    std::array<QImage, kPictures> atOnce;
    for (int k = 0; k < kPictures; ++k) {
        const auto s = picture();
        drawScene(*s, k);
        atOnce[k] = s->image().copy();
    }

    std::vector<std::unique_ptr<ImageSurface>> queued;
    for (int k = 0; k < kPictures; ++k) queued.push_back(picture());
    // Twice: a first flush finds nothing kept yet, a second one copies the texts kept by the first.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < kPictures; ++k) {
            queued[k]->deferDrawing();
            queued[k]->setBackColor(0x000000);
            queued[k]->clear();
            queued[k]->line(0, 4000, 6000, 0, 0xFFFFFF);  // hidden by the scene's own clear
            drawScene(*queued[k], k);
        }
        std::vector<std::thread> threads;
        for (int k = 0; k < kPictures; ++k) threads.emplace_back([&, k] { queued[k]->flush(); });
        for (std::thread& t : threads) t.join();
        for (int k = 0; k < kPictures; ++k) EXPECT_EQ(queued[k]->image(), atOnce[k]) << "round " << round << ", " << k;
    }
}

// A picture painted again with the same drawing shows the same pixels: a wide line keeps its width whether or not a
// text painted before it in the same paint (a text drawn again is copied, not painted).
TEST(RepeatedDrawing, EveryPaintOfTheSameDrawingShowsTheSamePicture) {
    for (const bool deferred : {false, true}) {
        const auto s = picture();
        std::array<QImage, 3> paints;
        for (QImage& shown : paints) {
            if (deferred) s->deferDrawing();
            s->setBackColor(0xFFFFFF);
            s->clear();
            s->setLineWidth(1);
            s->setForeColor(0);
            s->currentX = 400;
            s->currentY = 400;
            s->print(QStringLiteral("Marcha_Paro"));
            s->setLineWidth(2);
            s->line(300, 2000, 5000, 2000, 0);
            s->setLineWidth(1);
            shown = s->image().copy();
        }
        EXPECT_TRUE(paints[1] == paints[0]) << "second paint, deferred " << deferred;
        EXPECT_TRUE(paints[2] == paints[0]) << "third paint, deferred " << deferred;
    }
}

}  // namespace
