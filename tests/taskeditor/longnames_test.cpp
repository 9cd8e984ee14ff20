// Pin names and interface names of one to 200 characters in the shipped examples and the default template (three pins
// a side linked), their first task cloned once, in the program's editor window on a 1024 x 768, a 1366 x 768 and a 1920
// x 1080 screen, names differing at their start, middle or end: every name reads whole where the room of its own row
// holds it, else its start and its end about "…" within its line, apart from every other name, and lies over no
// column, label, box or block; no line passes under a block's body or along a name.
#include <QApplication>
#include <QMap>
#include <QScreen>
#include <QToolTip>

#include <string>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/editorwindowtest.h"
#include "taskeditor/templatepins.h"

namespace {

using editortest::DrawnLabel;
using editortest::DrawnLines;
using editortest::kScreens;
using editortest::Screen;

// The k-th name (k below 37) of `length` characters as the name rule allows (a letter, then letters, digits and "_"):
// the names differ from one another at their start, in their middle or at their end (by k modulo 3), each by one
// character that no name has there but its own, and nowhere else however long they are (the names of one letter, two
// differing at their end, read alike when only their start shows).
QString nameOf(int k, int length) {
    static const QString stem = QStringLiteral("s_bombeo_tanque_principal_9");
    static const QString apart = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZdfghjkvwxyz");
    QString name;
    while (name.size() < length) name += stem.at(name.size() % stem.size());
    name[k % 3 == 0 ? 0 : k % 3 == 1 ? length / 2 : length - 1] = apart.at(k);
    return name;
}

bool meets(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// A label's line as a rectangle one twip above and below it.
QRectF lineBox(const QLineF& line) { return DrawnLines::box(line).adjusted(0, -1, 0, 1); }

// What a block needs across, beside the columns: all it covers and its clearances off them.
double acrossNeeded(const EditorCanvas::PlacedBlock& b) {
    const auto beside = [](bool pins) { return pins ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance; };
    return b.reach.width() + beside(b.pinsLeft()) + beside(b.pinsRight());
}

// Whether a name shown shortened reads as the name: its start, "…", its end (and, between two "…", a part of its
// middle).
bool readsAsItsStartAndEnd(const QString& name, const QString& shown) {
    const QStringList pieces = shown.split(QChar(0x2026));
    if (pieces.size() < 2 || pieces.size() > 3 || !name.startsWith(pieces.first()) || !name.endsWith(pieces.last()))
        return false;
    const qsizetype middle = pieces.size() == 3 ? name.indexOf(pieces[1], pieces.first().size())
                                                : pieces.first().size();
    return middle >= 0 && middle + (pieces.size() == 3 ? pieces[1].size() : 0) + pieces.last().size() < name.size();
}

// How much farther than its line a label's row leaves it room: to what stands ahead of the line's free end (its
// connection point's reach included) within kBlockClearance above or below the row, a block (all it covers) or a label
// drawn the other way, or across every row, a column, kAcrossClearance off it, or to kAcrossClearance off the view's
// side.
double roomAhead(EditorCanvas& view, const DrawnLabel& label, const std::vector<DrawnLabel>& labels,
                 const QRectF& own) {
    const bool rightwards = label.line.x2() > label.line.x1();
    const double reach = rightwards ? 160 : 0;
    const double top = label.drawnName.top() - EditorCanvas::kBlockClearance;
    const double bottom = label.line.y1() + 160 + EditorCanvas::kBlockClearance;
    const double from = label.line.x1();
    const double end = label.line.length() + reach;
    double room = (rightwards ? view.canvas().width() - from : from) - EditorCanvas::kAcrossClearance - end;
    const auto ahead = [&](const QRectF& r) {
        if (r.isEmpty() || r.bottom() <= top || r.top() >= bottom || r == own) return;
        const double near = rightwards ? r.left() - from : from - r.right();
        const double far = rightwards ? r.right() - from : from - r.left();
        if (far > 0) room = std::min(room, near - EditorCanvas::kAcrossClearance - end);
    };
    for (const QRectF& column : view.columns())
        if (!column.isEmpty() && column != own) ahead(QRectF(column.left(), -1e9, column.width(), 2e9));
    for (const EditorCanvas::PlacedBlock& b : view.placedBlocks())
        ahead(b.covered().translated(0, view.verticalOffset()));
    for (const DrawnLabel& other : labels)
        if ((other.line.x2() > other.line.x1()) != rightwards)
            ahead(DrawnLines::box(other.line)
                      .united(other.drawnName)
                      .adjusted(0, 0, other.kind == u"ENT" || other.kind == u"VOT" ? 160 : 0, 160));
    return room;
}

// The faults of the names of a drawn view, one text each: a name that is neither whole nor its start and its end about
// "…", that reads as another name shortened, that reaches past its line or the view's sides, or that lies over another
// element (a label's name or line, a box, a connection point, a block); a label line over another label, a box or
// another element's connection point; a name shortened where there is more room (a block's name where its block does
// not fill the room between the columns, the longer side of a block's names whole where the other is cut, a name whose
// own row leaves its line room to grow).
std::vector<std::string> namesFaults(EditorCanvas& view) {
    std::vector<std::string> out;
    const DrawnLines drawn(view);
    const std::vector<DrawnLabel> labels = editortest::drawnLabels(view);
    const std::vector<EditorCanvas::PlacedBlock>& blocks = view.placedBlocks();
    const auto bodyOf = [&](const EditorCanvas::PlacedBlock& b) {
        return b.body.translated(b.place + QPointF(0, view.verticalOffset()));
    };
    const double room = view.columns()[1].left() - view.columns()[0].right();
    const auto fills = [&](const EditorCanvas::PlacedBlock& b) { return acrossNeeded(b) > room - 15; };
    const auto blockOf = [&](const DrawnLabel& label) -> const EditorCanvas::PlacedBlock* {
        for (const EditorCanvas::PlacedBlock& b : blocks)
            if (label.element.endsWith(QStringLiteral("TSK") + b.tag.mid(3))) return &b;
        return nullptr;
    };
    QMap<QString, QString> read;  // each shortened text, by the name it shows
    for (const DrawnLabel& label : labels) {
        const std::string what = label.name.left(40).toStdString() + " (" + label.element.toStdString() + ")";
        const bool cut = label.shown != label.name;
        if (cut && !readsAsItsStartAndEnd(label.name, label.shown))
            out.push_back(what + " reads " + label.shown.toStdString());
        if (cut && read.contains(label.shown) && read.value(label.shown) != label.name)
            out.push_back(what + " reads as " + read.value(label.shown).left(40).toStdString() + ": " +
                          label.shown.toStdString());
        if (cut) read.insert(label.shown, label.name);
        const QRectF& name = label.drawnName;
        const QRectF span = DrawnLines::box(label.line);
        if (name.left() < span.left() || name.right() > span.right()) out.push_back(what + " past its line");
        if (name.left() < 0 || name.right() > view.canvas().width() || span.left() < 0 ||
            span.right() > view.canvas().width())
            out.push_back(what + " beyond the view's side");
        for (const DrawnLabel& other : labels) {
            if (other.element == label.element) continue;
            if (meets(name, other.drawnName)) out.push_back(what + " under the name of " + other.element.toStdString());
            if (meets(name, lineBox(other.line)) || meets(lineBox(label.line), lineBox(other.line)))
                out.push_back(what + " over the label line of " + other.element.toStdString());
        }
        for (const DrawnLines::Drawn& box : drawn.boxes)
            if (meets(name, box.point) || meets(lineBox(label.line), box.point))
                out.push_back(what + " over the box of " + box.element.toStdString());
        for (const DrawnLines::Drawn& point : drawn.points)
            if (point.element != label.element && (meets(name, point.point) || meets(lineBox(label.line), point.point)))
                out.push_back(what + " over the connection point of " + point.element.toStdString());
        for (const EditorCanvas::PlacedBlock& b : blocks)
            if (meets(name, bodyOf(b)) || meets(lineBox(label.line), bodyOf(b)))
                out.push_back(what + " over the block " + b.tag.toStdString());
        if (!cut) continue;
        const EditorCanvas::PlacedBlock* own = blockOf(label);
        if (own) {
            if (!fills(*own)) out.push_back(what + " shortened though its block has room");
            // A line of the other side longer than its name needs.
            for (const DrawnLabel& other : labels)
                if (blockOf(other) == own && other.kind != label.kind &&
                    other.line.length() > label.line.length() + 1 &&
                    other.line.length() > std::ceil(view.canvas().textWidth(other.name)) + 102)
                    out.push_back(what + " shortened though " + other.element.toStdString() + "'s line is longer");
        }
        const QRectF ownArea = own ? own->covered().translated(0, view.verticalOffset())
                                   : view.columns()[label.kind == u"ENT" ? 0 : 1];
        if (const double more = roomAhead(view, label, labels, ownArea); more > 15)
            out.push_back(what + " shortened though its row leaves its line " + std::to_string(int(more)) +
                          " twips more");
    }
    // The lines: none under a block's body, through another element's name, point or box, or along a name (within a
    // pixel above it).
    for (size_t k = 0; k < drawn.links.size(); ++k)
        for (const QLineF& s : drawn.routes[k]) {
            for (const EditorCanvas::PlacedBlock& b : blocks)
                if (editortest::passes(s, bodyOf(b)))
                    out.push_back(drawn.name(k) + " under the block " + b.tag.toStdString());
            for (const DrawnLabel& label : labels)
                if (label.element != drawn.links[k].source && label.element != drawn.links[k].destination &&
                    editortest::passes(s, label.drawnName.adjusted(0, -15, 0, 0)))
                    out.push_back(drawn.name(k) + " along the name of " + label.element.toStdString());
        }
    for (const std::string& f : editortest::linesThroughOtherElements(drawn)) out.push_back(f);
    return out;
}

class LongNames : public editortest::EditorWindowTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The keys of the records of a kind that the application holds (":TIN" and "TSK000" its first task's input pins).
    QStringList keys(const QString& kind, const QString& after = QString()) {
        QStringList out;
        for (int n = 0; n < 100; ++n) {
            const QString key = kind + txt::ZeroFill(n, 3) + after;
            if (core.Regpropval(key, QStringLiteral("0")).isEmpty()) break;
            out << key;
        }
        return out;
    }
    // Every record of the keys given named with `length` characters, each with a name of its own from the `first` on.
    void rename(const QStringList& records, int first, int length) {
        for (qsizetype r = 0; r < records.size(); ++r) {
            const QString name = nameOf(first + int(r), length);
            ASSERT_EQ(core.Editanombre(records.at(r), name, QString(), QString(), 0, 0, 0, 0, 0), name);
        }
    }
};

TEST_P(LongNames, NamesReadWholeOrShortenedWithinTheRoomBetweenTheColumns) {
    const Screen& screen = GetParam();
    constexpr int kLongest = 200;
    std::vector<std::string> failures;
    int views = 0;
    int shortened = 0;
    for (const char* file : {"Kvz/Semaforo.Kvr", "Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvn/Base.Kvn"}) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QLatin1String(file))), -1);
        if (QLatin1String(file).endsWith(QLatin1String(".Kvn"))) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, 3));
        }
        showEditor(screen);
        // The first task cloned from its block's menu: a second block beside or below the first.
        pick(editortest::pointIn(view().zones(), QStringLiteral("BLK"), QStringLiteral("FBK000")),
             QStringLiteral("Clonar Tarea"));
        ASSERT_EQ(core.Tasklistcount(), 2);
        QStringList pins;
        for (const QString& task : {QStringLiteral("TSK000"), QStringLiteral("TSK001")})
            pins += keys(QStringLiteral(":TIN"), task) + keys(QStringLiteral(":TOT"), task);
        const QStringList variables = keys(QStringLiteral(":INP")) + keys(QStringLiteral(":OUT"));
        ASSERT_FALSE(pins.isEmpty());
        ASSERT_EQ(variables.size(), 16);
        ASSERT_LE(pins.size() + variables.size(), 37);
        for (const bool interface : {false, true})
            for (int length = 1; length <= kLongest; ++length) {
                ASSERT_NO_FATAL_FAILURE(rename(pins, 0, length));
                if (interface) {
                    ASSERT_NO_FATAL_FAILURE(rename(variables, int(pins.size()), length));
                }
                editor->form.Controledit(QStringLiteral("PAINT"), QString());
                ++views;
                for (const DrawnLabel& label : editortest::drawnLabels(view()))
                    if (label.shown != label.name) ++shortened;
                for (const std::string& f : namesFaults(view()))
                    failures.push_back(std::string(file) + (interface ? ", pins and variables" : ", pins") +
                                       " named with " + std::to_string(length) + " characters: " + f);
            }
    }
    EXPECT_EQ(views, 4 * 2 * kLongest);
    EXPECT_GT(shortened, 0);
    EXPECT_EQ(failures.size(), 0u) << screen.name;
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// Names as users write them, long and numbered: the inputs "Pulsador_del_tablero_principal_01" on, the outputs
// "Sensor_Nivel_Tanque_Principal_01" on, the first task's pins likewise, in each shipped example and the template, the
// first task cloned up to six times (the clones' pins end in "_01" and on): every name reads whole where its row holds
// it, else its start and end, apart from every other (at 1024 the inputs read "Pulsador_del_tabler…" alike, and names
// that their rows held whole were shortened to the room the widest block left between the columns).
TEST_P(LongNames, NumberedNamesReadApartEachInTheRoomOfItsRow) {
    const Screen& screen = GetParam();
    std::vector<std::string> failures;
    int shortened = 0;
    for (const char* file : {"Kvz/Semaforo.Kvr", "Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvn/Base.Kvn"}) {
        editor.reset();
        ASSERT_EQ(core.Leerarchivo(programPath(QLatin1String(file))), -1);
        if (QLatin1String(file).endsWith(QLatin1String(".Kvn"))) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, 3));
        }
        const auto name = [&](const QStringList& records, const QString& stem) {
            for (qsizetype r = 0; r < records.size(); ++r) {
                const QString numbered = stem + txt::ZeroFill(int(r) + 1, 2);
                ASSERT_EQ(core.Editanombre(records.at(r), numbered, QString(), QString(), 0, 0, 0, 0, 0), numbered);
            }
        };
        const QString pushButton = QStringLiteral("Pulsador_del_tablero_principal_");
        const QString sensor = QStringLiteral("Sensor_Nivel_Tanque_Principal_");
        ASSERT_NO_FATAL_FAILURE(name(keys(QStringLiteral(":INP")), pushButton));
        ASSERT_NO_FATAL_FAILURE(name(keys(QStringLiteral(":OUT")), sensor));
        ASSERT_NO_FATAL_FAILURE(name(keys(QStringLiteral(":TIN"), QStringLiteral("TSK000")), pushButton));
        ASSERT_NO_FATAL_FAILURE(name(keys(QStringLiteral(":TOT"), QStringLiteral("TSK000")), sensor));
        showEditor(screen);
        for (int clones = 0; clones <= 6; ++clones) {
            if (clones > 0)
                pick(editortest::pointIn(view().zones(), QStringLiteral("BLK"), QStringLiteral("FBK000")),
                     QStringLiteral("Clonar Tarea"));
            ASSERT_EQ(core.Tasklistcount(), 1 + clones);
            for (const DrawnLabel& label : editortest::drawnLabels(view()))
                if (label.shown != label.name) ++shortened;
            for (const std::string& f : namesFaults(view()))
                failures.push_back(std::string(file) + " with " + std::to_string(clones) + " clones: " + f);
        }
    }
    if (screen.width == 1024) {
        EXPECT_GT(shortened, 0);
    }
    EXPECT_EQ(failures.size(), 0u) << screen.name;
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// Semaforo's pins and inputs and outputs named with 200 characters on the narrowest screen, each name shortened:
// the pointer over each label shows the whole name in its tip, whose window is no wider than the screen (the name is
// wider than the screen: the tip reads it in lines), and in the tracking text, and "Editar el Nombre" on an input's
// label and on the output pin that names an intermediate variable (Pedido) opens its dialog on the whole name.
TEST_F(LongNames, AShortenedNameShowsWholeInItsTipAndItsDialog) {
    ASSERT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/Semaforo.Kvr"))), -1);
    showEditor(kScreens[0]);
    ASSERT_NO_FATAL_FAILURE(rename(keys(QStringLiteral(":TIN"), QStringLiteral("TSK000")), 0, 200));
    ASSERT_NO_FATAL_FAILURE(rename(keys(QStringLiteral(":TOT"), QStringLiteral("TSK000")), 10, 200));
    ASSERT_NO_FATAL_FAILURE(rename(keys(QStringLiteral(":INP")) + keys(QStringLiteral(":OUT")), 20, 200));
    editor->form.Controledit(QStringLiteral("PAINT"), QString());
    int renamed = 0;
    const QMap<QString, QString> tips{{QStringLiteral("VIN"), QStringLiteral("V.INP:   ")},
                                      {QStringLiteral("VOT"), QStringLiteral("V.OUT:   ")},
                                      {QStringLiteral("ENT"), QStringLiteral("INP:  ")},
                                      {QStringLiteral("QIT"), QStringLiteral("OUT:  ")}};
    for (const DrawnLabel& label : editortest::drawnLabels(view())) {
        if (label.name.size() != 200) continue;
        ++renamed;
        EXPECT_TRUE(readsAsItsStartAndEnd(label.name, label.shown)) << label.element.toStdString();
        const QPointF at = editortest::pointIn(view().zones(), label.kind, label.element);
        editor->form.Picturecontrol(QStringLiteral("MOVE"), 0, at.x(), at.y(), 0);
        EXPECT_EQ(view().canvasTip(), tips.value(label.kind) + label.name) << label.element.toStdString();
        EXPECT_EQ(indicatorFake.calls.last(),
                  QStringLiteral("Muestraseguimiento(") + tips.value(label.kind) + label.name + QLatin1Char(')'));
        // Its tip window, shown where the pointer rests, is no wider than the screen, in lines that read the whole tip
        // (Qt places a tip window so that it lies within the screen).
        QWidget* canvas = editor->form.canvasWidget();
        const QString tip = canvas->toolTip();
        EXPECT_EQ(QString(tip).remove(QLatin1Char('\n')), view().canvasTip());
        QToolTip::showText(canvas->mapToGlobal(QPoint(twips::toPx(at.x()), twips::toPx(at.y()))), tip, canvas);
        const QWidget* window = nullptr;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) window = w;
        ASSERT_NE(window, nullptr);
        const int screen = canvas->screen()->availableGeometry().width();
        EXPECT_LE(window->width(), screen) << label.element.toStdString();
        EXPECT_LE(window->sizeHint().width(), screen) << label.element.toStdString();
        QToolTip::hideText();
    }
    EXPECT_EQ(renamed, 1 + 5 + 16);
    for (const auto& [kind, element] : {std::pair{"ENT", "INP000"}, {"VOT", "TOT004TSK000"}}) {
        const QString name = core.Regpropval(QLatin1Char(':') + QLatin1String(element), QStringLiteral("0"));
        ASSERT_EQ(name.size(), 200);
        dialogFake.calls.clear();
        pick(editortest::pointIn(view().zones(), QLatin1String(kind), QLatin1String(element)),
             QStringLiteral("Editar el Nombre"));
        ASSERT_EQ(dialogFake.calls.size(), 1) << kind;
        EXPECT_TRUE(dialogFake.calls.first().startsWith(QStringLiteral("TXT|")));
        EXPECT_TRUE(dialogFake.calls.first().endsWith(QLatin1Char('|') + name))
            << dialogFake.calls.first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LongNames, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::to_string(info.param.width); });

}  // namespace
