// The windows the program places itself stay wholly inside the screen's available area, title bar included.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "widgets/ui/windowplace.h"

namespace {

TEST(WindowPlace, AFrameIsMovedAndCutToLieWhollyInsideTheArea) {
    const QRect area(0, 30, 1366, 738);
    const struct {
        const char* what;
        QRect frame;
        QRect inside;
    } cases[] = {
        {"inside: left as it is", QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
        {"beyond the right and bottom edges", QRect(1000, 600, 600, 400), QRect(766, 368, 600, 400)},
        {"above the area's top: the title bar comes down", QRect(100, -20, 600, 400), QRect(100, 30, 600, 400)},
        {"left of the area", QRect(-300, 100, 600, 400), QRect(0, 100, 600, 400)},
        {"wider than the area", QRect(200, 100, 1500, 400), QRect(0, 100, 1366, 400)},
        {"larger than the area", QRect(-50, -50, 2000, 1000), QRect(0, 30, 1366, 738)},
    };
    for (const auto& c : cases) EXPECT_EQ(windowplace::keepInside(c.frame, area), c.inside) << c.what;
    // An area of a screen left of the primary one.
    EXPECT_EQ(windowplace::keepInside(QRect(-100, 0, 300, 200), QRect(-1024, 0, 1024, 768)), QRect(-300, 0, 300, 200));
}

TEST(WindowPlace, AWindowPlacedBeyondTheScreenIsBroughtWhollyOntoIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QPoint at;
        QSize size;
        QSize least;
    } cases[] = {
        {"beyond the bottom right corner", area.bottomRight() + QPoint(50, 50), QSize(300, 200), QSize()},
        {"above the top", area.topLeft() - QPoint(0, 500), QSize(300, 200), QSize()},
        {"larger than the area: cut to it", area.topLeft(), area.size() + QSize(200, 200), QSize()},
    };
    for (const auto& c : cases) {
        QWidget window(nullptr, Qt::Tool);
        window.resize(c.size);
        windowplace::placeInside(&window, c.at);
        window.show();
        EXPECT_TRUE(area.contains(window.frameGeometry())) << c.what;
    }
    // A window that cannot be made smaller than the area keeps its title bar at the area's top left corner.
    QWidget large(nullptr, Qt::Tool);
    large.setMinimumSize(area.size() + QSize(100, 100));
    windowplace::placeInside(&large, area.topLeft() - QPoint(40, 40));
    large.show();
    EXPECT_EQ(large.frameGeometry().topLeft(), area.topLeft());
}

// The frame the window system gives a window when it shows is not the one reckoned before: the window still opens
// with the frame rectangle it was placed with, its inside made to fit.
TEST(WindowPlace, AWindowOpensWithTheFrameItWasPlacedWith) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(area.topLeft() + QPoint(100, 80), QSize(400, 300));
    QWidget window(nullptr, Qt::Tool);
    windowplace::setFrame(&window, frame, area);
    window.show();
    EXPECT_EQ(window.frameGeometry(), frame);
}

}  // namespace
