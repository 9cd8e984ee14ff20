// A window is told when another window of the program takes the activation, not when the activation only goes to
// nothing (a window manager's move, another application) and comes back.
#include <gtest/gtest.h>

#include <QTest>

#include "common/activation.h"
#include "widgets/ui/activationwatch.h"

namespace {

class Activation : public testing::Test {
protected:
    Activation() {
        window.show();
        other.show();
    }

    // The steps of a case, each a word: "window", "other", "dialog" (the window's own) and "nothing" give the
    // activation; "platform-other" has the window system activate the other window; "hide" and "show" the window.
    void step(const QString& word) {
        current = word;
        if (word == QLatin1String("nothing")) activation::give(nullptr);
        else if (word == QLatin1String("window")) activation::give(&window);
        else if (word == QLatin1String("other")) activation::give(&other);
        else if (word == QLatin1String("dialog")) {
            dialog.show();
            activation::give(&dialog);
        } else if (word == QLatin1String("platform-other")) {
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        } else if (word == QLatin1String("hide")) window.hide();
        else if (word == QLatin1String("show")) window.show();
        else FAIL() << word.toStdString();
        QCoreApplication::processEvents();
    }

    QString current;  // the step being taken
    activation::Window window;
    activation::Window other;
    activation::Window dialog{&window};
    QStringList told;  // "<step>:took" and "<step>:gained", as told
    ActivationWatch watch{&window, [this] { told << current + QStringLiteral(":took"); },
                          [this] { told << current + QStringLiteral(":gained"); }};
};

TEST_F(Activation, OnlyAnotherWindowOfTheProgramTakesItFromTheWindow) {
    const struct {
        const char* steps;
        QStringList told;
    } cases[] = {
        {"nothing window", {}},
        {"nothing other", {"other:took"}},
        {"other", {"other:took"}},
        {"platform-other", {"platform-other:took"}},
        {"nothing platform-other", {"platform-other:took"}},
        {"dialog", {}},
        {"dialog other", {"other:took"}},
        {"nothing dialog window", {}},
        {"nothing other nothing other window", {"other:took", "window:gained"}},
        {"other window other", {"other:took", "window:gained", "other:took"}},
        {"nothing hide other", {}},
        // Shown again, the window (activated as it shows) starts over.
        {"hide other show", {"show:gained"}},
    };
    for (const auto& c : cases) {
        // The window system and the program agree that the window is the active one.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        step(QStringLiteral("window"));
        told.clear();
        for (const QString& word : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) step(word);
        EXPECT_EQ(told.join(QLatin1Char(' ')).toStdString(), c.told.join(QLatin1Char(' ')).toStdString()) << c.steps;
        dialog.hide();
        window.show();
        step(QStringLiteral("other"));
    }
}

}  // namespace
