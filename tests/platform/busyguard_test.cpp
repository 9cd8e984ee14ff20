// The busy guard: set for its scope, the value it found back afterwards, nested runs and inactive guards.
#include <gtest/gtest.h>

#include "platform/busyguard.h"

TEST(BusyGuard, MarksItsScopeAndPutsBackWhatItFound) {
    bool busy = false;
    {
        const BusyGuard outer(busy);
        EXPECT_TRUE(busy);
        {
            const BusyGuard nested(busy);
            EXPECT_TRUE(busy);
        }
        EXPECT_TRUE(busy);  // the outer run still holds it
        {
            const BusyGuard inactive(busy, false);
            EXPECT_TRUE(busy);
        }
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
    {
        const BusyGuard inactive(busy, false);
        EXPECT_FALSE(busy);
    }
    EXPECT_FALSE(busy);
}
