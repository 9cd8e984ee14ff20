// The program's link clock serves window events only as waits of the program: a command that would close or replace
// the application, asked for inside any of its waits, is held until the wait has returned (the link's objects stay).
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "common/testenv.h"
#include "platform/longwork.h"
#include "seriallink/linkclock.h"

namespace {

struct ClockWait {
    const char* what;
    std::function<void(QtLinkClock&)> wait;
};

const ClockWait kWaits[] = {
    {"Delay", [](QtLinkClock& clock) { clock.delay(20); }},
    {"ProcessUntil",
     [](QtLinkClock& clock) {
         bool asked = false;
         QTimer::singleShot(5, [&asked] { asked = true; });
         clock.processUntil([&asked] { return asked; }, 60000);
     }},
    {"WaitForEvents", [](QtLinkClock& clock) { clock.waitForEvents(); }},
    {"ProcessEvents", [](QtLinkClock& clock) { clock.processEvents(); }},
};

class LinkClockWaits : public ::testing::TestWithParam<ClockWait> {};

TEST_P(LinkClockWaits, HoldACommandThatClosesOrReplacesTheApplication) {
    QtLinkClock clock;
    bool waiting = false;
    bool inside = false;
    bool ran = false;
    bool ranWaiting = false;
    QString word;
    QTimer::singleShot(0, [&] {
        inside = testenv::insideWait();
        word = LongWork::gate([&] {
            ran = true;
            ranWaiting = waiting;
        });
    });
    waiting = true;
    GetParam().wait(clock);
    waiting = false;
    EXPECT_TRUE(inside);
    EXPECT_EQ(word, LongWork::heldWord());
    EXPECT_FALSE(ran);
    testenv::serveHeld();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranWaiting);
}

INSTANTIATE_TEST_SUITE_P(Waits, LinkClockWaits, ::testing::ValuesIn(kWaits),
                         [](const ::testing::TestParamInfo<ClockWait>& info) { return std::string(info.param.what); });

}  // namespace
