// The line walk and the lone line feed search against plain scans of the same texts: texts of every length up to
// five groups of 64 characters, of CR, LF, tab, other control characters, characters beyond U+00FF and U+7FFF (which
// the packing to bytes saturates) and plain ones, with the AVX2 code and with the SSE2 code.
#include <gtest/gtest.h>

#include <QStringList>

#include <random>

#include "platform/crlflines.h"

namespace {

struct Walked {
    QStringList lines;
    bool stray = false;
};

Walked walk(const QString& text) {
    Walked w;
    CrLfLines lines(text);
    EXPECT_TRUE(lines.walk([&](QStringView line) {
        w.lines << line.toString();
        return true;
    }));
    w.stray = lines.strayControls();
    return w;
}

QStringList split(const QString& text) { return text.split(QStringLiteral("\r\n")); }

bool hasStray(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; });
}

qsizetype lone(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return i;
    return -1;
}

class Wide : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { takeWideLinesCode(GetParam()); }
    void TearDown() override { takeWideLinesCode(true); }
};

TEST_P(Wide, TheLinesAreThoseOfASplitAtCrLf) {
    const char16_t alphabet[] = {u'a', u'|', u'\r', u'\n',  u'\r',  u'\n',  u'\t',  0x01,     0x1F,
                                 0x00, 0x20, 0x7F,  0x0A0A, 0x010D, 0x8000, 0xFF0A, u'\u00ed'};
    std::mt19937 random(96);
    for (int length = 0; length <= 5 * 64 + 1; ++length)
        for (int round = 0; round < 12; ++round) {
            QString text;
            // Some texts hold only plain characters and line ends, as application texts do.
            const int kinds = round % 3 == 0 ? 6 : int(std::size(alphabet));
            for (int i = 0; i < length; ++i) text += QChar(alphabet[random() % kinds]);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(length).arg(round).toStdString());
            const Walked w = walk(text);
            EXPECT_EQ(w.lines, split(text));
            EXPECT_EQ(w.stray, hasStray(text));
            EXPECT_EQ(firstLoneLineFeed(text), lone(text));
        }
}

TEST_P(Wide, AWalkEndsWhereTheVisitSaysSo) {
    QString text;
    for (int i = 0; i < 1000; ++i) text += QStringLiteral("<:TRN%1>a|b\r\n").arg(i);
    for (const int stop : {0, 1, 255, 256, 257, 999, 1000}) {
        int seen = 0;
        CrLfLines lines(text);
        EXPECT_EQ(lines.walk([&](QStringView) { return seen++ != stop; }), false);
        EXPECT_EQ(seen, stop + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CrLfLines, Wide, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Avx2" : "Sse2"; });

}  // namespace
