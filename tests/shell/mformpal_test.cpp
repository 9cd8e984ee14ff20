#include <gtest/gtest.h>

#include "shell/ui/mformpal.h"

TEST(Mformpal, MainWindowCarriesTheProgramCaption) {
    Mformpal w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Secuenciador Microcontrolado"));
    EXPECT_NE(w.mdiArea(), nullptr);
}
