// The image cut into download pages: markers, header, page map, trimming, and broken images.
#include <gtest/gtest.h>

#include "seriallink/firmwareimage.h"
#include "seriallink/firmwarepages.h"
#include "seriallink/linkrig.h"

using namespace testimage;

namespace {

QByteArray ff(int n) { return QByteArray(n, char(0xFF)); }

std::vector<FirmwarePage> pagesOf(const QStringList& program, const QStringList& data = {}) {
    const FirmwareTransfer t = firmware::buildTransfer(image(program, data), 0xFC00, true);
    EXPECT_TRUE(t.ok);
    return t.pages;
}

TEST(FirmwarePages, MarkersAreOneByteRecordsAtTheFlashEnd) {
    EXPECT_EQ(firmware::marker(0xFC00), QStringLiteral("S104FC009D"));
    EXPECT_EQ(firmware::marker(0xFC01), QStringLiteral("S104FC019D"));
    EXPECT_EQ(firmware::marker(0x10000), QStringLiteral("S10400009D"));
    EXPECT_EQ(record(0xFC00, QByteArray(1, char(0x9D))).left(10), firmware::marker(0xFC00));
}

TEST(FirmwarePages, SixteenByteRecordsFillAPageAndTheNextStartsANewOne) {
    QStringList program;
    for (int a = 0xE000; a <= 0xE200; a += 16) program << record(quint16(a), counting(16, 0x20));
    const auto pages = pagesOf(program);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].address, 0xE000);
    EXPECT_EQ(pages[0].data.size(), 512);
    EXPECT_EQ(pages[1].address, 0xE200);
    EXPECT_EQ(pages[1].data, counting(16, 0x20));
}

TEST(FirmwarePages, HeaderBytesAreFilledOnlyWhenBlank) {
    const QByteArray blank = QByteArray("\x01\x02") + ff(4) + QByteArray("\x07\x08");
    auto pages = pagesOf({record(0xE000, blank)});
    EXPECT_EQ(hexOf(pages[0].data), QStringLiteral("01 02 E0 00 12 34 07 08"));
    const QByteArray set = QByteArray("\x01\x02\xFF\x00\xFF\xFF\x07\x08", 8);
    pages = pagesOf({record(0xE000, set)});
    EXPECT_EQ(pages[0].data, set);
    // A first record too short for a header is left as it is.
    pages = pagesOf({record(0xE000, QByteArray("\x01\x02\xFF\xFF\x05", 5))});
    EXPECT_EQ(hexOf(pages[0].data), QStringLiteral("01 02 FF FF 05"));
}

TEST(FirmwarePages, TrailingBlankBytesAreTrimmedToTwo) {
    // A page whose last 300 bytes are blank is sent with 212 bytes; a blank page as two bytes.
    Memory m;
    for (int i = 0; i < 512; ++i) m[0xE000 + i] = i < 212 ? 0x11 : 0xFF;
    for (int i = 0; i < 512; ++i) m[0xE200 + i] = 0xFF;
    const auto pages = pagesOf(recordsOf(m));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].data.size(), 212);
    EXPECT_EQ(pages[1].data, ff(2));
}

TEST(FirmwarePages, GapsInsideAPageAreFilledAndRecordsCrossingAPageAreCut) {
    // Two records 4 bytes apart in one page: one block with 4 blank bytes between them.
    auto pages = pagesOf({record(0xE000, counting(8)), record(0xE00C, counting(4, 0x40))});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].data, counting(8) + ff(4) + counting(4, 0x40));

    // A record that starts 8 bytes before the page end: its first 8 bytes close the page, the other 8 open
    // the next one and join a following record of that page.
    QStringList program;
    for (int a = 0xE000; a < 0xE1F8; a += 8) program << record(quint16(a), counting(8, 1));
    program << record(0xE1F8, counting(16, 0x80)) << record(0xE208, counting(4, 0xA0));
    pages = pagesOf(program);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].data.size(), 512);
    EXPECT_EQ(pages[0].data.right(8), counting(8, 0x80));
    EXPECT_EQ(pages[1].address, 0xE200);
    EXPECT_EQ(pages[1].data, counting(8, 0x88) + counting(4, 0xA0));

    // Without a following record in that page the carried bytes form a page of their own.
    pages = pagesOf({record(0xE1F8, counting(16, 0x80)), record(0xE400, counting(4))});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].address, 0xE200);
    EXPECT_EQ(pages[1].data, counting(8, 0x88));
}

TEST(FirmwarePages, RecordOrderDoesNotMatterAndShortRecordsCount) {
    const QStringList ordered{record(0xE000, counting(20)), record(0xE014, counting(20, 20)),
                              record(0xFFFE, QByteArray("\xE0\x00", 2)), record(0xF000, QByteArray(1, 'x'))};
    QStringList shuffled{ordered[2], ordered[1], ordered[3], ordered[0]};
    const auto a = pagesOf(ordered);
    const auto b = pagesOf(shuffled);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[1].address, 0xF000);
    EXPECT_EQ(a[1].data, QByteArray("x"));
    EXPECT_EQ(a[2].address, 0xFFFE);
    EXPECT_EQ(hexOf(a[2].data), QStringLiteral("E0 00"));
    // A record without data adds nothing.
    EXPECT_EQ(pagesOf(ordered + QStringList{QStringLiteral("S1030000FC")}), a);
}

TEST(FirmwarePages, DataPartIsTakenOnlyForTheFullProgram) {
    const QString text = image({record(0xE000, counting(4))}, {record(0x1000, counting(4, 9))});
    EXPECT_EQ(firmware::buildTransfer(text, 0xFC00, true).pages.size(), 2u);
    EXPECT_EQ(firmware::buildTransfer(text, 0xFC00, false).pages.size(), 1u);
    // Records before the first marker are never downloaded; LF line ends read the same.
    QString lf = image({record(0xE000, counting(4))}, {}, 0xFC00, {record(0x8000, counting(4))});
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const auto pages = firmware::buildTransfer(lf, 0xFC00, true).pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].address, 0xE000);
}

TEST(FirmwarePages, BrokenImagesAreRefused) {
    const QString good = image({record(0xE000, counting(8))});
    QString badSum = good;
    badSum.replace(record(0xE000, counting(8)), record(0xE000, counting(8)).left(20) + QStringLiteral("00"));
    const QString cases[] = {
        QString(),
        QStringLiteral("S9030000FC\r\n"),
        QString(good).remove(QStringLiteral("S9030000FC")),                                 // no end record
        QString(good).replace(QStringLiteral("S104FC009D"), QStringLiteral("S104FB009D")),  // no first marker
        QString(good).replace(QStringLiteral("S104FC019D"), QStringLiteral("S104FB019D")),  // no second marker
        image({}),                                                                          // no program record
        badSum,
        QString(good).replace(QStringLiteral("S10BE000"), QStringLiteral("S10BE0G0")),
    };
    for (const QString& text : cases)
        EXPECT_FALSE(firmware::buildTransfer(text, 0xFC00, true).ok) << text.toStdString();
    EXPECT_TRUE(firmware::buildTransfer(good, 0xFC00, true).ok);
    EXPECT_FALSE(firmware::buildTransfer(good, 0xF000, true).ok);
}

TEST(FirmwarePages, EveryCutOfAnImageIsReadWithoutHarm) {
    QStringList program;
    for (int a = 0xE000; a < 0xE300; a += 32) program << record(quint16(a), counting(32, a));
    const QString text = image(program, {record(0x0100, counting(5))});
    for (int n = 0; n <= text.size(); ++n) {
        const FirmwareTransfer head = firmware::buildTransfer(text.left(n), 0xFC00, true);
        const FirmwareTransfer tail = firmware::buildTransfer(text.mid(n), 0xFC00, true);
        for (const FirmwarePage& p : head.pages) EXPECT_LE(p.data.size(), 512);
        for (const FirmwarePage& p : tail.pages) EXPECT_LE(p.data.size(), 512);
    }
}

}  // namespace
