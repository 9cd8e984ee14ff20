// The application view as one picture that the view moves over, in the editor window on a 1024 x 768, a 1366 x 768 and
// a 1920 x 1080 screen, driven by its own wheel and mouse events: views of 4, 10, 16 and 24 tasks (the default
// template's task with linked pins, and each shipped example, cloned from its task, also stored far away or at a
// damaged place as a file may hold them) moved by the wheel notch by notch down to their end and back to their top, and
// by drags of their background both ways. At every offset every zone (blocks, names, labels, pins, buttons) and every
// line stands at the same place of the application, and each row of pixels the view shows is the row it showed of that
// place before; the view reaches down to its lowest line, block or column and no farther; and no line goes round below
// the lowest block and the last row the view shows at rest.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editcontrol/editcontrollers.h"
#include "platform/twips.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/editortest.h"
#include "taskeditor/editorwindowtest.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/ui/formedit.h"
#include "taskeditor/viewdrag.h"

namespace {

using editortest::kScreens;
using editortest::Screen;

// What the view shows of the application at one offset, in the application's terms (the offset taken off): its zones
// but the background's, each by its key, and its lines.
struct Layout {
    std::vector<std::pair<QString, QRectF>> zones;
    std::vector<linkroutes::Route> routes;
};

class PanView : public editortest::EditorWindowTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The application of the file given (a shipped file: "Kvn/Base.Kvn" with `pins` pins of its task linked, or an
    // example of "Kvz"), its first task cloned until it holds `tasks`, every task window closed, in the editor window
    // on the screen; every block stored at `storedAt` where one is given ("x|y", as a file may hold it).
    void open(const Screen& screen, const QString& file, int pins, int tasks, const QString& storedAt = QString()) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(file)), -1);
        if (pins > 0) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, pins));
        }
        for (int t = 1; t < tasks; ++t) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
        int made = 0;
        for (int t = 0; t < 24; ++t)
            made += !core.Regpropval(QStringLiteral(";TSK") + QString::number(t).rightJustified(3, u'0'),
                                     QStringLiteral("0"))
                         .isEmpty();
        ASSERT_EQ(made, tasks);
        if (!storedAt.isEmpty())
            for (int t = 0; t < tasks; ++t)
                core.Regpropsave(QStringLiteral(";TSK") + QString::number(t).rightJustified(3, u'0'),
                                 QStringLiteral("||") + storedAt);
        core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||*"));
        showEditor(screen);
    }
    QWidget* canvas() { return editor->form.canvasWidget(); }
    double offset() { return view().verticalOffset(); }
    QImage picture() { return dynamic_cast<ImageSurface&>(view().canvas()).image().copy(); }

    Layout layout() {
        Layout out;
        const double by = offset();
        const ZoneMap& zones = view().zones();
        for (int z = 0; z < zones.count(); ++z) {
            const Zone& zone = zones.zone(z);
            const QStringView kind = ZoneMap::keyItem(zone.key, 3);
            if (kind == u"APP") continue;
            QString key = zone.key;
            if (kind == u"MVB") {
                // A block's move handle names the place it was drawn at.
                QStringList items = key.split(QChar(0xA6));
                items[6] = txt::NumText(txt::Val(items.value(6)) - by);
                key = items.join(QChar(0xA6));
            }
            out.zones.emplace_back(key, QRectF(QPointF(zone.x0, zone.y0 - by), QPointF(zone.x1, zone.y1 - by)));
        }
        std::sort(out.zones.begin(), out.zones.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(a.first, a.second.top(), a.second.left()) <
                   std::make_tuple(b.first, b.second.top(), b.second.left());
        });
        out.routes = view().routes();
        for (linkroutes::Route& route : out.routes)
            for (QLineF& segment : route) segment.translate(0, -by);
        return out;
    }

    // A pixel of the view's background (none where it shows none), as far down as asked.
    QPoint background(double fromBottom = 0) { return editortest::backgroundPixel(view(), fromBottom); }
    void turn(int angle) {
        const QPoint at = background();
        QWheelEvent e(QPointF(at), canvas()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &e);
    }
    // The background dragged by `dy` pixels (up, towards the view's end, where negative).
    void drag(int dy) {
        const QPoint from = background(dy < 0 ? 0 : view().canvas().height() / 2);
        ASSERT_GE(from.x(), 0) << "no background to drag";
        editortest::dragFrom(canvas(), from, dy);
    }

    // What the view shows now against what it showed at rest and, row by row, at every offset before: failures, one
    // text each, prefixed.
    void expectSame(const std::string& at, const Layout& rest, std::map<int, QByteArray>& rows,
                    std::vector<std::string>& failures) {
        const Layout now = layout();
        if (now.zones != rest.zones) {
            size_t k = 0;
            while (k < now.zones.size() && k < rest.zones.size() && now.zones[k] == rest.zones[k]) ++k;
            failures.push_back(at + ": the zone " +
                               (k < rest.zones.size() ? rest.zones[k].first.left(40).toStdString() + " at " +
                                                            editortest::pointText(rest.zones[k].second.topLeft())
                                                      : std::string("count")) +
                               " moved");
        }
        if (now.routes != rest.routes) failures.push_back(at + ": lines moved");
        const QImage image = picture();
        const int shift = int(-offset() / twips::kPerPixel);
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QByteArray row(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine());
            const auto [seen, fresh] = rows.emplace(y + shift, row);
            if (!fresh && seen->second != row) ++differing;
        }
        if (differing > 0)
            failures.push_back(at + ": " + std::to_string(differing) + " rows differ from the place they showed");
    }

    struct ScrollLines {
        int kept = QApplication::wheelScrollLines();
        ScrollLines() { QApplication::setWheelScrollLines(3); }
        ~ScrollLines() { QApplication::setWheelScrollLines(kept); }
    } lines;
};

TEST_P(PanView, TheWheelAndDragsMoveTheViewOverOneLayoutThatStays) {
    const Screen& screen = GetParam();
    const struct {
        const char* name;
        const char* file;
        int pins;
        const char* storedAt;
    } sources[] = {{"the template, 4 pins linked", "Kvn/Base.Kvn", 4, ""},
                   {"Semaforo", "Kvz/Semaforo.Kvr", 0, ""},
                   {"Bomba", "Kvz/Bomba.Kvr", 0, ""},
                   {"Marcha_Paro", "Kvz/Marcha_Paro.Kvr", 0, ""},
                   {"the template, every block stored far away", "Kvn/Base.Kvn", 4, "99999|99999"},
                   {"Bomba, every block at a damaged place", "Kvz/Bomba.Kvr", 0, "3E18|abc"}};
    std::vector<std::string> failures;
    int steps = 0;
    int panned = 0;  // views that reach below what the view shows at rest (two of the largest at least)
    for (const auto& source : sources)
        for (const int tasks : {4, 10, 16, 24}) {
            ASSERT_NO_FATAL_FAILURE(
                open(screen, QLatin1String(source.file), source.pins, tasks, QLatin1String(source.storedAt)));
            const std::string on = std::string(screen.name) + ", " + source.name + ", " + std::to_string(tasks) +
                                   " tasks";
            EXPECT_EQ(offset(), 0) << on;
            const Layout rest = layout();
            std::map<int, QByteArray> rows;
            expectSame(on + " at rest", rest, rows, failures);
            const double end = view().endOffset();
            if (end < 0) ++panned;
            // The lowest block, column and line of the layout. No line goes round below the last row the view
            // shows at rest and the lowest block.
            double lowest = 0;
            for (const EditorCanvas::PlacedBlock& b : view().placedBlocks())
                lowest = qMax(lowest, b.covered().bottom());
            for (const QRectF& column : view().columns()) lowest = qMax(lowest, column.bottom());
            const double floor = qMax(lowest, view().canvas().height() - 15);
            for (size_t k = 0; k < rest.routes.size(); ++k)
                for (const QLineF& s : rest.routes[k]) {
                    lowest = qMax(lowest, qMax(s.y1(), s.y2()));
                    if (qMax(s.y1(), s.y2()) <= floor) continue;
                    failures.push_back(on + ": the line " + view().links()[k].source.toStdString() + " -> " +
                                       view().links()[k].destination.toStdString() +
                                       " goes round below the lowest block and the view");
                    break;
                }
            // Notch by notch to the end, then back to the top.
            int notch = 0;
            for (double before = 1; offset() != before && notch < 200; ++notch) {
                before = offset();
                turn(-120);
                ++steps;
                expectSame(on + ", " + std::to_string(notch + 1) + " notches down", rest, rows, failures);
            }
            // There the lowest shows, on the last rows.
            EXPECT_EQ(offset(), end) << on;
            EXPECT_LT(lowest + end, view().canvas().height()) << on;
            if (end < 0) {
                EXPECT_GT(lowest + end, view().canvas().height() - 2 * EditorCanvas::kCoordinatesStrip) << on;
            }
            for (int up = 0; offset() < 0 && up < 200; ++up) {
                turn(120);
                ++steps;
                expectSame(on + ", " + std::to_string(up + 1) + " notches up", rest, rows, failures);
            }
            EXPECT_EQ(offset(), 0) << on;
            // Drags of the background: down the view a few pixels, a view's height, up again, and beyond its end.
            for (const int dy : {-50, -7, -333, 120, -2000, 61, 2000}) {
                ASSERT_NO_FATAL_FAILURE(drag(dy));
                ++steps;
                expectSame(on + ", dragged " + std::to_string(dy), rest, rows, failures);
                EXPECT_GE(offset(), end) << on << ", dragged " << dy;
                EXPECT_LE(offset(), 0) << on << ", dragged " << dy;
            }
            if (failures.size() > 40) break;
        }
    EXPECT_GT(steps, 100);
    EXPECT_GE(panned, 2);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 40); ++f) ADD_FAILURE() << failures[f];
}

INSTANTIATE_TEST_SUITE_P(Screens, PanView, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::to_string(info.param.width); });

}  // namespace
