// A damaged application whose states stand far outside their task window, and just outside each of its edges, opened
// by the user in the whole program offscreen with its own editor: every state shows within the window, a save leaves
// the file as it was, and a state the user moves is stored where it was dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include "platform/basictext.h"
#include "ports/indicatorport.h"
#include "realworktest.h"
#include "shell/commands.h"
#include "taskeditor/ui/formedit.h"

namespace {

// A task window's frame and title strip, and how far below its top a state stands at least, in twips.
constexpr double kFrame = 30;
constexpr double kTitleStrip = 315;
constexpr double kStateTop = 450;

class FarStatesTest : public RealWorkTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
        w.show();
    }
    // Task 0's window and what it shows its contents in, on the canvas (twips).
    QRectF window() const {
        const Surface& s = form->view().window(0);
        return QRectF(s.left(), s.top(), s.width(), s.height());
    }
    QRectF inside() const {
        const QRectF r = window();
        return r.adjusted(kFrame, kTitleStrip, -kFrame, -kFrame);
    }
    // The box the editor shows a state in (twips), empty when it shows none.
    QRectF box(const QString& state) const {
        const ZoneMap& zones = form->view().zones();
        for (int i = 0; i < zones.count(); ++i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 3) == u"ETD" && ZoneMap::keyItem(z.key, 1) == state)
                return QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
        }
        return QRectF();
    }
    // A pixel of task window 0 inside the zone of the kind of the state, which the hit test finds there.
    QPoint pixelOn(const char* kind, const QString& state) const {
        const ZoneMap& zones = form->view().zones();
        const QRectF w = window();
        for (int i = zones.count() - 1; i >= 0; --i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 3) != QLatin1String(kind) || ZoneMap::keyItem(z.key, 1) != state) continue;
            for (double y = z.y0 + 15; y < z.y1; y += 15)
                for (double x = z.x0 + 15; x < z.x1; x += 15)
                    if (zones.zoneAt(x, y) == i) return QPointF((x - w.left()) / 15, (y - w.top()) / 15).toPoint();
        }
        ADD_FAILURE() << "no pixel on " << kind << " " << state.toStdString();
        return QPoint();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* target = form->taskWindow(0);
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // The state dragged by its move handle by a distance in pixels.
    void drag(const QString& state, QPoint by) {
        const QPoint handle = pixelOn("MVE", state);
        mouse(QEvent::MouseMove, handle, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, handle + by, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, handle + by, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    QString place(const QString& state) {
        const QString record = QLatin1Char(';') + state;
        return store.Regpropval(record, QStringLiteral("1")) + QLatin1Char('|') +
               store.Regpropval(record, QStringLiteral("2"));
    }
};

TEST_F(FarStatesTest, StatesStoredOutsideTheirWindowShowWithinItAndAreStoredOnlyWhenMoved) {
    const QString path = work + QStringLiteral("/Kvr/Lejanos.Kvr");
    const QByteArray bytes = testenv::readBytes(testenv::fixture(QStringLiteral("files/damaged/Lejanos.Kvr")));
    ASSERT_TRUE(testenv::writeBytes(path, bytes));
    files.answers << path;
    command("tbnAbrir");
    ASSERT_EQ(store.Filenme(), path);
    ASSERT_TRUE(form->taskWindow(0)->isVisible());

    // Each state as the file places it: far beyond a corner, just beyond an edge. The state the start origin enters
    // (EST000TSK000) stands far enough right of the left edge for the origin's label "Inicio" (its box reaches 50 past
    // the text), 2600 left of the state's centre, to show within the frame.
    const double startLeft = kFrame + form->view().window(0).textWidth(QStringLiteral("Inicio")) + 50 + 2600 - 1000;
    const struct {
        const char* state;
        const char* stored;
        Qt::Edges edges;  // the edges of the window's inside the state's box is held against
    } states[] = {
        {"EST000TSK000", "-99999999999|99999999999", Qt::LeftEdge | Qt::BottomEdge},
        {"EST001TSK000", "99999999999|-99999999999", Qt::RightEdge | Qt::TopEdge},
        {"EST002TSK000", "99999999999|99999999999", Qt::RightEdge | Qt::BottomEdge},
        {"EST003TSK000", "-99999999999|-99999999999", Qt::LeftEdge | Qt::TopEdge},
        {"EST004TSK000", "9871|1800", Qt::RightEdge},
        {"EST005TSK000", "3000|4471", Qt::BottomEdge},
        {"EST006TSK000", "29|1800", Qt::LeftEdge},
        {"EST007TSK000", "4500|449", Qt::TopEdge},
    };
    const QRectF in = inside();
    const QPointF corner = window().topLeft();
    for (const auto& s : states) {
        const QString state = QLatin1String(s.state);
        SCOPED_TRACE(s.state);
        ASSERT_EQ(place(state), QLatin1String(s.stored));
        const QRectF shown = box(state);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(in.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width();
        // Against the edges it lies beyond, where it stands in its other direction.
        const QPointF stored(txt::Val(txt::Item(QLatin1String(s.stored), 0, QStringLiteral("|"))),
                             txt::Val(txt::Item(QLatin1String(s.stored), 1, QStringLiteral("|"))));
        const double least = state == QLatin1String("EST000TSK000") ? corner.x() + startLeft : in.left();
        const double left = s.edges & Qt::LeftEdge    ? least
                            : s.edges & Qt::RightEdge ? in.right() - shown.width()
                                                      : corner.x() + stored.x();
        const double top = s.edges & Qt::TopEdge      ? corner.y() + kStateTop
                           : s.edges & Qt::BottomEdge ? in.bottom() - shown.height()
                                                      : corner.y() + stored.y();
        EXPECT_EQ(shown.topLeft(), QPointF(left, top));
    }

    // Hovered, clicked and saved: the file is as it was.
    const QPoint handle = pixelOn("MVE", QStringLiteral("EST000TSK000"));
    mouse(QEvent::MouseMove, handle, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, handle, Qt::LeftButton, Qt::NoButton);
    indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
    command("tbnGuardar");
    EXPECT_EQ(testenv::readBytes(path), bytes);

    // Moved: stored where it was dropped, its other coordinate as it was shown; the other states keep their places.
    const QRectF before = box(QStringLiteral("EST000TSK000"));
    drag(QStringLiteral("EST000TSK000"), QPoint(20, -10));
    const QPointF moved = before.topLeft() - corner + QPointF(300, -150);
    EXPECT_EQ(place(QStringLiteral("EST000TSK000")),
              txt::NumText(moved.x()) + QLatin1Char('|') + txt::NumText(moved.y()));
    EXPECT_EQ(box(QStringLiteral("EST000TSK000")).topLeft(), corner + moved);
    command("tbnGuardar");
    QString expected = QString::fromLatin1(bytes);
    expected.replace(QStringLiteral("<;EST000TSK000>Parado|-99999999999|99999999999|"),
                     QStringLiteral("<;EST000TSK000>Parado|") + txt::NumText(moved.x()) + QLatin1Char('|') +
                         txt::NumText(moved.y()) + QLatin1Char('|'));
    EXPECT_EQ(QString::fromLatin1(testenv::readBytes(path)), expected);
}

}  // namespace
