// The task block of the default template, its three input pins linked to ENTRA_1 to ENTRA_3 and its three output pins
// to SALIDA_1 to SALIDA_3 by the editor's gesture, stored and dropped all over the application view and beyond its
// edges, on the canvases of a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen: wherever it is asked to stand, it is
// shown where its pins, its name and its lines can be read (between the columns and well off them, within the view,
// no label line on the row ahead of another's free end), and a dragged block where the band showed it; its record
// keeps what it holds until the block is moved.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editcontrol/editcontrollers.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/editormouse.h"
#include "taskeditor/editortest.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/textmetrics.h"

namespace {

using editortest::DrawnLines;

// The canvas of a screen.
struct Screen {
    const char* name;
    double width;
    double height;
};
const Screen kScreens[] = {{"1024 x 768", 15360, 10170}, {"1366 x 768", 20490, 10170}, {"1920 x 1080", 28800, 14850}};

// How far the block keeps off each column at least: two lanes of lines (20 pixels). Nearer, a line between a pin and
// a label has no lane that keeps off the ends of the others, and a pin reads as wired to the label beside it.
constexpr double kApart = 300;

// What a paint shows of a task's block and of the two columns, each as all it covers: the block's body, its pins'
// lines, names and connection points; a column's labels' lines and names, its connection points and its boxes; and
// the block's name strip.
struct Shown {
    QRectF block;
    QRectF name;
    QRectF inputs;
    QRectF outputs;
    QPointF place() const { return name.topLeft(); }
    // The block moved to another place, the columns as they are.
    Shown at(QPointF place) const {
        const QPointF by = place - this->place();
        return {block.translated(by), name.translated(by), inputs, outputs};
    }
};

Shown shown(EditorCanvas& view, const DrawnLines& drawn, const QString& task) {
    Shown s;
    const double middle = view.canvas().width() / 2;
    const auto add = [&](const QRectF& r, const QString& element) {
        if (element.endsWith(QStringLiteral("TSK") + task)) s.block |= r;
        else if (!element.contains(QLatin1String("TSK"))) (r.center().x() < middle ? s.inputs : s.outputs) |= r;
    };
    for (const DrawnLines::Drawn& label : drawn.labels) {
        add(QRectF(label.line.p1(), label.line.p2()).normalized(), label.element);
        add(label.name, label.element);
    }
    for (const DrawnLines::Drawn& point : drawn.points) add(point.point, point.element);
    for (const DrawnLines::Drawn& box : drawn.boxes) add(box.point, box.element);
    for (int z = 0; z < view.zones().count(); ++z) {
        const Zone& zone = view.zones().zone(z);
        if (ZoneMap::keyItem(zone.key, 1) != QString(QStringLiteral("FBK") + task)) continue;
        const QRectF r(QPointF(zone.x0, zone.y0), QPointF(zone.x1, zone.y1));
        if (ZoneMap::keyItem(zone.key, 3) == u"BLK") s.block |= r;
        else if (ZoneMap::keyItem(zone.key, 3) == u"NMB") s.name = r;
    }
    return s;
}

Shown shown(EditorCanvas& view, const QString& task = QStringLiteral("000")) {
    return shown(view, DrawnLines(view), task);
}

// Why the block shown cannot be read, within the room given (the view across, and down as far as it shows): one text
// each.
std::vector<std::string> unreadable(const Shown& s, const QRectF& room) {
    std::vector<std::string> out;
    if (s.name.isEmpty()) return {"not shown"};
    if (s.block.left() < s.inputs.right() + kApart) out.push_back("on or beside the inputs");
    if (s.block.right() > s.outputs.left() - kApart) out.push_back("on or beside the outputs");
    // (An edge drawn on the room's right or bottom edge lies on the pixel past it.)
    if (s.block.left() < room.left() || s.block.right() >= room.right()) out.push_back("beyond the view's sides");
    if (s.block.top() < room.top() || s.block.bottom() >= room.bottom()) out.push_back("beyond what the view shows");
    if (!room.contains(s.name)) out.push_back("its name beyond the view");
    return out;
}

class BlockPlace : public FilesTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTemplate()); }
    void openTemplate() {
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")), -1);
        ASSERT_TRUE(editortest::linkTemplatePins(core, 3));
        core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||*"));
        view.Controledit(QStringLiteral("LOAD"), QString());
    }

    void showOn(const Screen& screen) {
        view.canvas().setGeometry(0, 0, screen.width, screen.height);
        paint();
    }
    void paint() { view.Controledit(QStringLiteral("PAINT"), QString()); }
    // The block's record: its place, or the whole record.
    QString stored() {
        return core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("2")) + QLatin1Char('|') +
               core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("3"));
    }
    void store(const QString& x, const QString& y) {
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||") + x + QLatin1Char('|') + y);
    }

    // The pointer pressed on a block's move handle, as it reaches it (at a point the view shows).
    void press(const QString& block = QStringLiteral("FBK000")) {
        pressAt(editortest::pointIn(view.zones(), QStringLiteral("MVB"), block));
    }
    void pressAt(QPointF handle) {
        mouse.Picturecontrol(QStringLiteral("MOVE"), 0, handle.x(), handle.y(), 0);
        ASSERT_EQ(view.hit().kind, QStringLiteral("MVB"));
        m_grab = handle - QPointF(view.hit().left, view.hit().top);
        m_pointer = handle;
        mouse.Picturecontrol(QStringLiteral("DOWN"), 1, handle.x(), handle.y(), 0);
        ASSERT_EQ(Moduleedita::Leemodo(), QStringLiteral("DRAG_BLOK_MVB"));
    }
    // The pointer moved with the button held as far as would bring the block to `place` (canvas twips): where the band
    // shows the block.
    QPointF dragTo(QPointF place) {
        m_pointer = place + m_grab;
        mouse.Picturecontrol(QStringLiteral("MOVE"), 1, m_pointer.x(), m_pointer.y(), 0);
        const Outline& band = mouse.bands().single();
        return QPointF(band.x + 50, band.y + 50);
    }
    void release() { mouse.Picturecontrol(QStringLiteral("MSUP"), 1, m_pointer.x(), m_pointer.y(), 0); }
    // A point of a block's move handle within what the canvas shows; none (x below 0) where it shows none of it.
    QPointF shownHandle(const QString& block, const QRectF& shown) {
        const ZoneMap& zones = view.zones();
        for (int i = zones.count() - 1; i >= 0; --i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 3) != u"MVB" || ZoneMap::keyItem(z.key, 1) != block) continue;
            for (double y = z.y0 + 5; y < z.y1; y += 20)
                for (double x = z.x0 + 5; x < z.x1; x += 20)
                    if (shown.contains(x, y) && zones.zoneAt(x, y) == i) return QPointF(x, y);
        }
        return QPointF(-1, -1);
    }

    editortest::FakePorts ports{&core};
    editortest::FakeSimulators simulators;
    PortGuard<SimulatorPort> simulatorGuard{&simulators};
    EditControllers controllers;  // the program's: a drop writes the block's record
    editortest::FakeHost host;
    EditorCanvas view{TextMetrics::canvasFont()};
    EditorMouse mouse{view, host};

private:
    QPointF m_grab;
    QPointF m_pointer;
};

// The block's record placing it over and beyond the whole view: left of the view, over and against the input column,
// between the columns, against and over the output column, beyond the right edge and where a wider view holds it;
// above the view, down the columns' first rows, below the view and far below; beside and over the columns and beyond
// the sides every 70 twips down those rows (a label's row is 230 below the one before, a pin's 250: in 23 steps a
// pin's row takes every place between two rows of labels, ten twips apart); and numbers a damaged file may hold. The
// block is shown where it can be read, the application text is left as it is, and a click on the block's handle
// writes nothing either.
TEST_F(BlockPlace, AStoredBlockIsShownWhereItCanBeReadAndKeptUntilItIsMoved) {
    std::vector<std::string> failures;
    int places = 0;
    for (const Screen& screen : kScreens) {
        const double w = screen.width;
        const double h = screen.height;
        std::vector<std::pair<QString, QString>> stores;
        const auto add = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
            for (const double x : xs)
                for (const double y : ys) stores.emplace_back(QString::number(x), QString::number(y));
        };
        std::vector<double> rows{-3000, -70};
        for (double y = 0; y <= 23 * 70; y += 70) rows.push_back(y);
        rows.insert(rows.end(), {h - 500, h + 1500, 99999});
        add({-3000, 600, 3400, w - 3600, w - 900, w + 900}, rows);
        add({2400, w / 2, w - 5000, w - 1800, 26800}, {-3000, -70, 0, 700, 1400, h - 500, h + 1500, 99999});
        for (const char* damaged : {"3E18", "-3E18", "1E400", "-1E400", "abc", ""}) {
            const QString d = QLatin1String(damaged);
            stores.insert(stores.end(), {{d, QStringLiteral("600")}, {QString::number(w / 2), d}, {d, d}});
        }
        view.canvas().setGeometry(0, 0, w, h);
        for (const auto& [x, y] : stores) {
            ++places;
            const std::string where = std::string(screen.name) + ", stored at " + x.toStdString() + "|" +
                                      y.toStdString() + ": ";
            store(x, y);
            const QString before = core.coreText();
            paint();
            const DrawnLines drawn(view);
            for (const std::string& u : unreadable(shown(view, drawn, QStringLiteral("000")), QRectF(0, 0, w, 1e6)))
                failures.push_back(where + u);
            for (const std::string& u : editortest::labelsAheadOfOthers(drawn)) failures.push_back(where + u);
            if (core.coreText() != before) failures.push_back(where + "the paint changed the text");
        }
        // Held where the outputs are, clicked on its handle: nothing is written.
        store(QString::number(w - 1800), QStringLiteral("300"));
        paint();
        const QString before = core.coreText();
        ASSERT_NO_FATAL_FAILURE(press());
        release();
        EXPECT_EQ(core.coreText(), before) << screen.name;
    }
    EXPECT_GT(places, 600);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The tasks of the default template made one by one up to 24 in each way a user makes them: cloned from the first
// (each copy stored at one place, right of and above it), added at one place of the view, imported from the template
// (each stored a little farther right and down), and every task stored at one place beyond the view's right edge; on
// each screen, after each task made: every block is shown, apart from every other and where it can be read, within
// what the view shows while the view holds a place for it (one with room to spare), below it only when it holds
// none, its name clear of every other block, no label line on the row ahead of another's free end; and the paint
// leaves the application text as it is. With the 24 tasks' windows open, each start origin's condition shows within
// its window wherever its state is stored.
TEST_F(BlockPlace, EveryBlockIsShownApartAndWithinTheViewWhileItHasRoom) {
    enum Way { Cloned, Added, Imported, StoredAtOnePlace };
    const char* const wayNames[] = {"cloned", "added", "imported", "stored at one place"};
    std::vector<std::string> failures;
    int below = 0;
    for (const Screen& screen : kScreens)
        for (const Way way : {Cloned, Added, Imported, StoredAtOnePlace}) {
            ASSERT_NO_FATAL_FAILURE(openTemplate());
            showOn(screen);
            const double w = screen.width;
            const double h = screen.height;
            for (int count = 1; count <= 24; ++count) {
                const std::string on = std::string(screen.name) + ", " + wayNames[way] + ", " + std::to_string(count) +
                                       " tasks: ";
                const QString made = QStringLiteral(";TSK") + QString::number(count - 1).rightJustified(3, u'0');
                if (count > 1) {
                    QString name;
                    const QString templates = programPath(QStringLiteral("Kvn"));
                    if (way == Added) {
                        core.Agregaregistro(QStringLiteral(";TSK000"), QStringLiteral("TSK"), name, 0,
                                            QStringLiteral("6000|2000"), 0);
                    } else if (way == Imported) {
                        dialogFake.answers << QStringLiteral("Base.Kvn|TAREA_1|TSK000|") + templates;
                        core.Importaobjetos(QStringLiteral("IMP_TAREAS"), templates, QString());
                    } else {
                        core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
                    }
                    ASSERT_FALSE(core.Regpropval(made, QStringLiteral("0")).isEmpty()) << on << "not made";
                }
                if (way == StoredAtOnePlace) core.Regpropsave(made, QStringLiteral("||23040|3550"));
                view.Controledit(QStringLiteral("LOAD"), QString());
                const QString before = core.coreText();
                paint();
                if (core.coreText() != before) failures.push_back(on + "the paint changed the text");
                const DrawnLines drawn(view);
                for (const std::string& u : editortest::labelsAheadOfOthers(drawn)) failures.push_back(on + u);
                std::vector<Shown> blocks;
                for (int t = 0; t < count; ++t)
                    blocks.push_back(shown(view, drawn, QString::number(t).rightJustified(3, u'0')));
                for (size_t t = 0; t < blocks.size(); ++t) {
                    const Shown& s = blocks[t];
                    const std::string block = on + "block " + std::to_string(t) + " at " +
                                              editortest::pointText(s.place()) + ": ";
                    for (const std::string& u : unreadable(s, QRectF(0, 0, w, 1e6))) failures.push_back(block + u);
                    for (size_t o = 0; o < blocks.size(); ++o) {
                        if (o == t) continue;
                        if (o > t && s.block.adjusted(-kApart, -kApart, kApart, kApart).intersects(blocks[o].block))
                            failures.push_back(block + "beside block " + std::to_string(o));
                        if (s.name.intersects(blocks[o].block))
                            failures.push_back(block + "its name under block " + std::to_string(o));
                    }
                    // (An edge drawn on the view's bottom lies on the pixel past it.)
                    if (s.name.isEmpty() || s.block.bottom() < h) continue;
                    ++below;
                    // Below the view: no place within it keeps the block well off the columns and the other blocks
                    // (across, beside their labels, and above and below them).
                    constexpr double kWell = EditorCanvas::kBlockClearance + 200;
                    constexpr double kWellAcross = EditorCanvas::kAcrossClearance + 200;
                    const QPointF corner = s.place() - s.block.topLeft();
                    for (double y = 0; y + s.block.height() < h - 200; y += 150)
                        for (double x = s.inputs.right() + kWellAcross;
                             x + s.block.width() < s.outputs.left() - kWellAcross; x += 150) {
                            const QRectF there(QPointF(x, y), s.block.size());
                            const bool free = std::none_of(blocks.begin(), blocks.end(), [&](const Shown& o) {
                                return &o != &s &&
                                       o.block.adjusted(-kWellAcross, -kWell, kWellAcross, kWell).intersects(there);
                            });
                            if (!free) continue;
                            failures.push_back(block + "below the view, which has room at " +
                                               editortest::pointText(there.topLeft() + corner));
                            y = h;
                            break;
                        }
                }
                if (failures.size() > 30) break;
            }
            // Every task's window open, the state its start origin enters stored somewhere across it, from beyond its
            // left edge to beyond its right edge: every start origin's condition is drawn within its window.
            const char* const across[] = {"-99999", "0", "30", "1000", "2500", "6000", "99999"};
            QString open;
            for (int t = 0; t < 24; ++t) {
                const QString task = QStringLiteral("TSK") + QString::number(t).rightJustified(3, u'0');
                open += QLatin1Char(';') + task + QLatin1Char(':');
                core.Regpropsave(QLatin1Char(';') + task, QStringLiteral("|||||||4000;1500;12000;8000"));
                core.Regpropsave(QStringLiteral(";EST000") + task,
                                 QLatin1Char('|') + QLatin1String(across[t % 7]) + QStringLiteral("|450"));
            }
            core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||") + open);
            view.Controledit(QStringLiteral("LOAD"), QString());
            paint();
            for (int t = 0; t < 24; ++t) {
                const QString origin = QStringLiteral("ORG000TSK") + QString::number(t).rightJustified(3, u'0');
                const std::string where = std::string(screen.name) + ", " + wayNames[way] + ", " +
                                          origin.toStdString() + ", its state stored at " + across[t % 7] + ": ";
                const Surface& window = view.window(t);
                const QRectF inside = QRectF(window.left(), window.top(), window.width(), window.height())
                                          .adjusted(EditorCanvas::kWindowFrame, EditorCanvas::kTitleHeight,
                                                    -EditorCanvas::kWindowFrame, -EditorCanvas::kWindowFrame);
                int conditions = 0;
                for (int z = 0; z < view.zones().count(); ++z) {
                    const Zone& zone = view.zones().zone(z);
                    if (ZoneMap::keyItem(zone.key, 3) != u"CND" || ZoneMap::keyItem(zone.key, 1) != origin) continue;
                    ++conditions;
                    if (!inside.contains(QPointF(zone.x0, zone.y0)))
                        failures.push_back(where + "its condition beyond the window");
                }
                if (conditions != 1) failures.push_back(where + "its condition drawn " + std::to_string(conditions));
            }
        }
    // The smallest screen holds fewer than 24 blocks.
    EXPECT_GT(below, 0);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The block dragged by its move handle over and beyond the whole view, in steps of 10 pixels across and 5 down (so a
// pin's row takes the places between two rows of labels), on each screen: the band shows the block where it can be
// read within what the view shows, where it was dragged when that is well within the room between the columns, and
// farther on as the pointer goes farther (the block is held, not thrown back). Dropped over and beyond the view, it
// stands where the band showed it and its record holds that place. The view may be panned: the block stands within
// what it shows.
TEST_F(BlockPlace, ADraggedBlockStandsWhereTheBandShowedItWhereItCanBeRead) {
    std::vector<std::string> failures;
    int steps = 0;
    int drops = 0;
    for (const Screen& screen : kScreens)
        for (const double offset : {0.0, -1500.0}) {
            if (offset != 0 && screen.width != 20490) continue;
            const double w = screen.width;
            const double h = screen.height;
            const std::string on = std::string(screen.name) + (offset != 0 ? ", panned" : "") + ", ";
            if (offset != 0) {
                // Ninety inputs: the input column reaches far below the view, which can then be moved down.
                core.setCoreText(editortest::withInputs(core.coreText(), 8, 90));
                view.Controledit(QStringLiteral("LOAD"), QString());
            }
            view.setVerticalOffset(offset);
            showOn(screen);
            ASSERT_EQ(view.verticalOffset(), offset) << on;
            // What the view shows, in canvas twips.
            const QRectF room(0, 0, w, h);
            // Where a block is asked well within the room between the columns (600 beyond the clearance across off
            // them, 1200 off the view's top and bottom).
            const Shown first = shown(view);
            const QPointF reach = first.place() - first.block.topLeft();
            constexpr double kOff = EditorCanvas::kAcrossClearance + 600;
            const QRectF inside = QRectF(QPointF(first.inputs.right(), 0), QPointF(first.outputs.left(), h))
                                      .adjusted(kOff + reach.x(), 1200 + reach.y(),
                                                -kOff - first.block.width() + reach.x(),
                                                -1200 - first.block.height() + reach.y());
            ASSERT_NO_FATAL_FAILURE(press());
            std::vector<QPointF> across;  // the band of the row before
            for (double y = -1500; y <= h + 1500; y += 75) {
                QPointF before(-1e9, -1e9);
                std::vector<QPointF> row;
                for (double x = -3000; x <= w + 3000; x += 150) {
                    ++steps;
                    const QPointF asked(x, y);
                    const QPointF band = dragTo(asked);
                    const std::string where = on + "dragged to " + editortest::pointText(asked) + ", the band at " +
                                              editortest::pointText(band) + ": ";
                    for (const std::string& u : unreadable(first.at(band), room)) failures.push_back(where + u);
                    if (inside.contains(asked) && band != asked) failures.push_back(where + "not where it was dragged");
                    if (band.x() < before.x()) failures.push_back(where + "thrown back across");
                    if (!across.empty() && band.y() < across[row.size()].y())
                        failures.push_back(where + "thrown back down");
                    before = band;
                    row.push_back(band);
                }
                across = row;
            }
            release();
            // Drops over and beyond the view.
            for (double y = -1500; y <= h + 1500; y += 1350)
                for (double x = -3000; x <= w + 3000; x += 1800) {
                    ++drops;
                    paint();
                    ASSERT_NO_FATAL_FAILURE(press());
                    const QPointF band = dragTo({x, y});
                    release();
                    const std::string where = on + "dropped at " + editortest::pointText({x, y}) + ": ";
                    const DrawnLines drawn(view);
                    const Shown s = shown(view, drawn, QStringLiteral("000"));
                    for (const std::string& u : unreadable(s, room)) failures.push_back(where + u);
                    for (const std::string& u : editortest::labelsAheadOfOthers(drawn)) failures.push_back(where + u);
                    if (s.place() != band)
                        failures.push_back(where + "not where the band showed it: " + editortest::pointText(s.place()));
                    const QPointF record = band - QPointF(0, offset);
                    if (stored() != txt::NumText(record.x()) + QLatin1Char('|') + txt::NumText(record.y()))
                        failures.push_back(where + "stored at " + stored().toStdString());
                }
            view.setVerticalOffset(0);
            ASSERT_NO_FATAL_FAILURE(openTemplate());
        }
    EXPECT_GT(steps, 100000);
    EXPECT_GT(drops, 500);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The task cloned to six, with ninety inputs (the view can be moved down), on each screen; the first, a middle and the
// last block in the paint's order dragged by its handle where the view shows it, the view at rest, panned 750 down,
// panned till the block's top lies 150 above what it shows (its handle shown in part) and till its foot lies 150 below;
// dropped over and beyond the view, where other blocks stand and where the view has room: the paint shows the block
// where the band showed it, apart from the other blocks and where it can be read, and its record holds that place. (The
// lines run along buses, which leaves every place as it is and keeps the sweep short; at the end, one drop with the
// lines routed.)
TEST_F(BlockPlace, InAPannedViewABlockDroppedAmongOthersStandsWhereTheBandShowedIt) {
    std::vector<std::string> failures;
    int dragged = 0;
    int drops = 0;
    for (const Screen& screen : kScreens) {
        ASSERT_NO_FATAL_FAILURE(openTemplate());
        for (int c = 0; c < 5; ++c) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
        ASSERT_FALSE(core.Regpropval(QStringLiteral(";TSK005"), QStringLiteral("0")).isEmpty());
        core.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("||1"));
        // Ninety inputs: the view can be moved down on every screen.
        core.setCoreText(editortest::withInputs(core.coreText(), 8, 90));
        view.Controledit(QStringLiteral("LOAD"), QString());
        showOn(screen);
        const double w = screen.width;
        const double h = screen.height;
        const QString made = core.coreText();
        std::vector<QString> tags;
        std::vector<QRectF> stand;
        for (const EditorCanvas::PlacedBlock& b : view.placedBlocks()) {
            tags.push_back(b.tag);
            stand.push_back(b.covered());
        }
        ASSERT_EQ(tags.size(), 6u);
        for (const size_t k : {size_t(0), size_t(2), size_t(5)}) {
            const QString& tag = tags[k];
            const QString task = tag.right(3);
            const QString record = QStringLiteral(";TSK") + task;
            // The view at rest and panned 750 down; the block's top 150 above what the view shows (its handle shown in
            // part); its foot 150 below the view's last row.
            const QRectF& covered = stand[k];
            const std::set<double> asked{0, -750, -covered.top() - 150, h - 15 - covered.bottom() - 150};
            std::set<double> pans;
            for (const double a : asked) {
                if (a > 0) continue;
                // Where the view can be moved so far.
                core.setCoreText(made);
                view.setVerticalOffset(a);
                paint();
                const double pan = view.verticalOffset();
                if (!pans.insert(pan).second) continue;
                // A block is dragged by its handle where the view shows it.
                const QPointF handle = shownHandle(tag, QRectF(0, 0, w, h));
                if (handle.x() < 0) continue;
                ++dragged;
                for (double y = -1500; y <= h + 1500 && failures.size() <= 30; y += 1800)
                    for (double x = -3000; x <= w + 3000; x += 2400) {
                        ++drops;
                        core.setCoreText(made);
                        view.setVerticalOffset(pan);
                        paint();
                        ASSERT_NO_FATAL_FAILURE(pressAt(handle));
                        const QPointF band = dragTo({x, y});
                        release();
                        const std::string where = std::string(screen.name) + ", panned " + std::to_string(int(pan)) +
                                                  ", " + tag.toStdString() + " dropped at " +
                                                  editortest::pointText({x, y}) + ", the band at " +
                                                  editortest::pointText(band) + ": ";
                        // Where the band showed it in the application: the view may have moved up where the drop
                        // made the layout shorter.
                        const DrawnLines drawn(view);
                        const Shown s = shown(view, drawn, task);
                        const QPointF place = band - QPointF(0, pan);
                        if (s.place() - QPointF(0, view.verticalOffset()) != place)
                            failures.push_back(where + "shown at " + editortest::pointText(s.place()));
                        const QString stored = core.Regpropval(record, QStringLiteral("2")) + QLatin1Char('|') +
                                               core.Regpropval(record, QStringLiteral("3"));
                        if (stored != txt::NumText(place.x()) + QLatin1Char('|') + txt::NumText(place.y()))
                            failures.push_back(where + "stored at " + stored.toStdString());
                        for (const std::string& u : unreadable(s, QRectF(0, -1e6, w, 2e6)))
                            failures.push_back(where + u);
                        for (const QString& other : tags)
                            if (other != tag && s.block.adjusted(-kApart, -kApart, kApart, kApart)
                                                    .intersects(shown(view, drawn, other.right(3)).block))
                                failures.push_back(where + "beside " + other.toStdString());
                    }
            }
        }
    }
    // On the smallest screen, the first block into a panned view with no room off the others, the lines routed (ninety
    // inputs: the view can be moved down).
    ASSERT_NO_FATAL_FAILURE(openTemplate());
    for (int c = 0; c < 5; ++c) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
    core.setCoreText(editortest::withInputs(core.coreText(), 8, 90));
    view.Controledit(QStringLiteral("LOAD"), QString());
    view.setVerticalOffset(-750);
    showOn(kScreens[0]);
    ASSERT_EQ(view.verticalOffset(), -750);
    ASSERT_NO_FATAL_FAILURE(pressAt(shownHandle(QStringLiteral("FBK000"), QRectF(0, 0, kScreens[0].width, 10170))));
    const QPointF band = dragTo({-3000, -1500});
    release();
    EXPECT_FALSE(view.routes().empty());
    EXPECT_EQ(shown(view).place(), band);
    EXPECT_EQ(stored(), txt::NumText(band.x()) + QLatin1Char('|') + txt::NumText(band.y() - view.verticalOffset()));
    view.setVerticalOffset(0);
    EXPECT_GT(dragged, 20);
    EXPECT_GT(drops, 2000);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The block against the outputs on a 1366 x 768 screen (where a view saved before stands), saved and opened on a 1024
// x 768 screen, where the block would lie beyond the view's right edge over the outputs: it is shown where it can be
// read; saved again, the file holds it where it was, as does a click on its handle; moved, its record holds the place
// it is shown at.
TEST_F(BlockPlace, ABlockSavedOnAWideScreenIsShownWithinANarrowOneAndKeptUntilMoved) {
    store(QStringLiteral("15300"), QStringLiteral("300"));
    showOn(kScreens[1]);
    QString saved = workPath(QStringLiteral("Ancha.Kvr"));
    ASSERT_TRUE(core.Guardarchivo(saved, QString()));
    const QString file = fileText(saved);
    ASSERT_TRUE(file.contains(QLatin1String("<;TSK000>TAREA_1||15300|300|")));
    ASSERT_EQ(core.Leerarchivo(saved), -1);
    view.Controledit(QStringLiteral("LOAD"), QString());
    showOn(kScreens[0]);
    const Shown s = shown(view);
    for (const std::string& u : unreadable(s, QRectF(0, 0, kScreens[0].width, kScreens[0].height))) ADD_FAILURE() << u;
    EXPECT_EQ(stored(), QStringLiteral("15300|300"));
    QString again = workPath(QStringLiteral("Otra.Kvr"));
    ASSERT_TRUE(core.Guardarchivo(again, QString()));
    EXPECT_EQ(fileText(again), file);
    ASSERT_NO_FATAL_FAILURE(press());
    release();
    EXPECT_EQ(stored(), QStringLiteral("15300|300"));
    // Dragged down a row of pins: stored where it is shown.
    ASSERT_NO_FATAL_FAILURE(press());
    EXPECT_EQ(dragTo(s.place() + QPointF(0, 250)), s.place() + QPointF(0, 250));
    release();
    EXPECT_EQ(stored(), txt::NumText(s.place().x()) + QStringLiteral("|550"));
    EXPECT_EQ(shown(view).place(), s.place() + QPointF(0, 250));
}

// The task cloned by its menu command, its copy placed 300 twips right of and above it, over its pins: the copy is
// shown off the block; dragged over the block and all about it, on the 1366 x 768 screen, it is held off it, where
// both can be read, and dropped there.
TEST_F(BlockPlace, ABlockIsHeldOffAnother) {
    core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
    ASSERT_FALSE(core.Regpropval(QStringLiteral(";TSK001"), QStringLiteral("0")).isEmpty());
    view.Controledit(QStringLiteral("LOAD"), QString());
    showOn(kScreens[1]);
    const QRectF room(0, 0, kScreens[1].width, kScreens[1].height);
    const auto apart = [&](const std::string& where) {
        const Shown first = shown(view);
        const Shown copy = shown(view, QStringLiteral("001"));
        for (const Shown& s : {first, copy})
            for (const std::string& u : unreadable(s, room)) ADD_FAILURE() << where << u;
        const QRectF between = first.block.adjusted(-kApart, -kApart, kApart, kApart);
        EXPECT_FALSE(between.intersects(copy.block)) << where << "the copy beside the block";
    };
    apart("cloned: ");
    const QPointF block = shown(view).place();
    for (double dy = -1500; dy <= 1500; dy += 250)
        for (double dx = -4500; dx <= 4500; dx += 750) {
            ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("FBK001")));
            const QPointF band = dragTo(block + QPointF(dx, dy));
            release();
            const std::string where = "dropped at " + editortest::pointText(block + QPointF(dx, dy)) + ": ";
            EXPECT_EQ(shown(view, QStringLiteral("001")).place(), band) << where;
            apart(where);
            if (HasFailure()) return;
        }
}

// A view too narrow or too short for the block (a window made small): the block stands against the inputs, clear of
// them where the view's width allows, its name within the view; in a view shorter than the block, a dropped block
// stands with its top at the view's top.
TEST_F(BlockPlace, AViewTooSmallForTheBlockShowsItsNameAndInputs) {
    const struct {
        double width;
        double height;
        bool inputsClear;
    } views[] = {{6000, 10170, true}, {4500, 10170, false}, {15360, 900, true}};
    for (const auto& v : views) {
        const std::string on = std::to_string(int(v.width)) + " x " + std::to_string(int(v.height)) + ": ";
        store(QStringLiteral("99999"), QStringLiteral("600"));
        showOn({"", v.width, v.height});
        for (const QPointF& to : {QPointF(-3000, -3000), QPointF(99999, 99999)}) {
            ASSERT_NO_FATAL_FAILURE(press());
            const QPointF band = dragTo(to);
            release();
            const Shown s = shown(view);
            const std::string where = on + "dropped at " + editortest::pointText(to) + ": ";
            EXPECT_EQ(s.place(), band) << where;
            EXPECT_TRUE(QRectF(0, 0, v.width, v.height).contains(s.name)) << where;
            EXPECT_EQ(s.place().y(), v.height < 1500 ? 0 : to.y() < 0 ? 0 : v.height - 15 - 1100) << where;
            if (v.inputsClear) {
                EXPECT_GE(s.block.left(), s.inputs.right() + kApart) << where;
            }
        }
    }
}

}  // namespace
