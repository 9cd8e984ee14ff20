/*
 * Runs a table of mode and version pairs through one static call and compares each answer as text.
 */
#include <gtest/gtest.h>

#include "store/modulegral_version.h"

TEST(Versionprograma, AnswersTextOrValueOfAVersion) {
    struct Case {
        const char* mode;
        const char* version;
        const char* expected;
    };
    // Under VAL, missing parts count as zeros: 2.2 gives 220 and 3 gives 300, yet 0.0.0 gives a
    // single 0.
    const Case cases[] = {
        {"TEXT", "", "4.3.1"}, {"VAL", "", "431"},    {"VAL", "2.2", "220"},      {"VAL", "2.2.3", "223"},
        {"VAL", "3", "300"},   {"VAL", "0.0.0", "0"}, {"TEXT", "2.2.3", "2.2.3"}, {"text", "", ""},
        {"", "", ""},          {"VER", "4.3.1", ""},
    };
    // A mismatch doesn't stop the loop, so the message names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(Modulegral::Versionprograma(QString::fromUtf8(c.mode), QString::fromUtf8(c.version)),
                  QString::fromUtf8(c.expected))
            << c.mode << " " << c.version;
}
