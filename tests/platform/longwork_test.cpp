// The gate of the commands that close or replace the application: at the top level they run at once, inside a long
// work they are refused with its word, and inside any other loop that serves window events (Qt's own loops count
// too) they are held and run from the top-level loop once it has returned, the last one asked for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "common/testenv.h"
#include "platform/longwork.h"

namespace {

// A loop of Qt's own that the test ends later; run() returns when it has.
struct QtLoop {
    const char* what;
    std::function<void(const std::function<void()>& insideIt)> run;
};

const QtLoop kLoops[] = {
    {"QEventLoop",
     [](const std::function<void()>& insideIt) {
         QEventLoop loop;
         QTimer::singleShot(0, &loop, [&] {
             insideIt();
             QTimer::singleShot(0, &loop, &QEventLoop::quit);
         });
         loop.exec();
     }},
    {"ModalDialog",
     [](const std::function<void()>& insideIt) {
         QDialog dialog;
         QTimer::singleShot(0, &dialog, [&] {
             insideIt();
             QTimer::singleShot(0, &dialog, &QDialog::reject);
         });
         dialog.exec();
     }},
    {"PopupMenu",
     [](const std::function<void()>& insideIt) {
         QMenu menu;
         menu.addAction(QStringLiteral("Abrir"));
         QTimer::singleShot(0, &menu, [&] {
             insideIt();
             QTimer::singleShot(0, &menu, &QMenu::close);
         });
         menu.exec(QPoint(10, 10));
     }},
};

class LongWorkGate : public ::testing::TestWithParam<QtLoop> {};

TEST_P(LongWorkGate, InsideALoopACommandIsHeldUntilTheLoopHasReturned) {
    bool inside = false;
    int ran = 0;
    bool ranInside = false;
    QString word;
    GetParam().run([&] {
        inside = true;
        EXPECT_TRUE(testenv::insideWait());
        // Two commands: the last one asked for runs.
        LongWork::gate([&] { ran += 10; });
        word = LongWork::gate([&] {
            ++ran;
            ranInside = inside;
        });
        inside = false;
    });
    EXPECT_EQ(word, LongWork::heldWord());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(testenv::commandHeld());
    testenv::serveHeld();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(ranInside);
    EXPECT_FALSE(testenv::commandHeld());
}

INSTANTIATE_TEST_SUITE_P(QtLoops, LongWorkGate, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<QtLoop>& info) { return std::string(info.param.what); });

TEST(LongWorkGateAtTheTop, ACommandRunsAtOnceAndALongWorkRefusesItWithItsWord) {
    EXPECT_FALSE(testenv::insideWait());
    EXPECT_EQ(LongWork::gate([] { FAIL() << "the gate runs nothing itself"; }), QString());
    EXPECT_FALSE(testenv::commandHeld());

    const QString building = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");
    bool ran = false;
    {
        const LongWork work(building);
        EXPECT_EQ(LongWork::gate([&] { ran = true; }), building);
        // Inside a loop of the work too: refused, not held.
        kLoops[0].run([&] { EXPECT_EQ(LongWork::gate([&] { ran = true; }), building); });
    }
    EXPECT_FALSE(testenv::commandHeld());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// A command asked at the top level once the loop has returned, before the top-level loop has run the one held for it,
// runs at once in its place: the last one asked for runs.
TEST(LongWorkGateAtTheTop, ACommandAskedBeforeTheHeldOneHasRunTakesItsPlace) {
    int ran = 0;
    kLoops[0].run([&] { EXPECT_EQ(LongWork::gate([&] { ++ran; }), LongWork::heldWord()); });
    ASSERT_TRUE(testenv::commandHeld());
    EXPECT_EQ(LongWork::gate([&] { ran += 10; }), QString());
    EXPECT_FALSE(testenv::commandHeld());
    EXPECT_EQ(ran, 0);
}

// What told a refused command the word of a work hears the work end with it. A work inside another of the same word
// (the download a build makes) leaves the word true; one of another word (a search inside the download) gives its own.
TEST(LongWorkEnds, EachWorkIsHeardEndingWithItsWordUnlessTheWorkAroundItGivesTheSame) {
    const QString building = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");
    const QString searching = QStringLiteral("Espere: Hay una Búsqueda de Puertos en Curso");
    QStringList heard;
    const LongWork::Ends ends([&](const QString& word) { heard << word; });
    {
        const LongWork build(building);
        {
            const LongWork download(building);
            { const LongWork search(searching); }
            EXPECT_EQ(LongWork::running(), building);
            EXPECT_EQ(heard, QStringList{searching});
        }
        EXPECT_EQ(heard, QStringList{searching});
    }
    EXPECT_EQ(heard, (QStringList{searching, building}));
    EXPECT_EQ(LongWork::running(), QString());
}

}  // namespace
