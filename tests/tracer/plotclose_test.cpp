// The plotter closed while a download runs, wherever in the download: its close writes its settings, which held the
// window's thread up to 1.6 s on a computer whose disk was busy, and holds it that long here; the download goes on
// meanwhile on the link's own thread, and the controller is programmed whole.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ansicodec.h"
#include "seriallink/firmwareimage.h"
#include "tracer/tracertest.h"

using namespace testimage;
using namespace tracertest;

namespace {

constexpr qint64 kCloseMs = 1600;

// Four pages of program and the reset vector.
Memory program() {
    Memory m;
    for (int a = 0xE000; a < 0xE700; ++a) m[a] = static_cast<unsigned char>((a * 11) % 247);
    m[0xFFFE] = 0xE0;
    m[0xFFFF] = 0x00;
    return m;
}

// The plotter open on the controller's port, ready to download program(); closeAt: ms after the download starts at
// which the plotter is closed (below 0: never).
struct Download {
    explicit Download(qint64 closeAt) {
        rig.open();
        rig.connect();
        LinkRig& link = rig.link;
        link.link->Commcontrol(QStringLiteral("FIJATIPO"), QStringLiteral("COREPROG"));
        link.link->Commcontrol(QStringLiteral("FLSHFIN"), QStringLiteral("FC00"));
        link.tags[QStringLiteral("$BURNFILE")] = dir.path() + QStringLiteral("/xx.s19");
        ansi::writeFileAtomic(link.tags.value(QStringLiteral("$BURNFILE")), image(recordsOf(program())));
        if (closeAt >= 0)
            link.clock.at(link.clock.now + closeAt, [this] {
                rig.logic->closeRequested();
                rig.link.clock.stall(kCloseMs);
            });
        start = link.clock.now;
        answer = link.link->Commcontrol(QStringLiteral("PROGRAMA"), QString());
        length = link.clock.now - start;
    }
    // Addresses whose flash byte differs from the image.
    QList<int> differences() {
        QList<int> r;
        for (const auto& [a, v] : program())
            if (static_cast<unsigned char>(rig.controller().flash.at(a)) != v) r << a;
        return r;
    }

    QTemporaryDir dir;
    PlotRig rig;
    qint64 start = 0;
    qint64 length = 0;
    QString answer;
};

TEST(PlotterDuringADownload, ClosedAnywhereTheControllerIsProgrammedWhole) {
    qint64 length = 0;
    {
        Download clean(-1);
        ASSERT_EQ(clean.answer, QStringLiteral("COMttyUSB0")) << clean.rig.link.console().toStdString();
        length = clean.length;
    }
    ASSERT_GT(length, 100);
    for (qint64 at = 1; at < length; at += 13) {
        Download d(at);
        EXPECT_TRUE(d.rig.view.calls.contains(QStringLiteral("hide"))) << "closed at " << at;
        EXPECT_EQ(d.answer, QStringLiteral("COMttyUSB0"))
            << "closed at " << at << ": " << d.rig.link.console().toStdString();
        EXPECT_TRUE(d.differences().isEmpty()) << "closed at " << at;
    }
}

}  // namespace
