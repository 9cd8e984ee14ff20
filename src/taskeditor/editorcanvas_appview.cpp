// The whole-editor paint and the application view: the input and output columns with their indicators and
// value boxes, the top-right indicator, one block per task with its pins, and the connection lines, each routed in
// lanes of its own or along buses.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "taskeditor/editorcanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/twips.h"
#include "ports/drawingsummaryport.h"
#include "store/classcore.h"
#include "taskeditor/numbertext.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/textviews.h"

using namespace txt;

namespace {

const QString kBar = QString(QChar(0xA6));
constexpr qint32 kMagenta = 0xFF00FF;

QString num(double v) { return NumText(v); }

// The farthest a task block stands from the view's corner: a position entry holds five digits. A larger number (or
// one that is no number) in a file is damaged; the block is drawn at the bound.
constexpr double kFarthest = 99999;

double withinView(double v, double least) { return std::isnan(v) ? least : qBound(least, v, kFarthest); }

// How far below the lowest block of a view whose blocks reach below what it shows at rest the lines of a view routed by
// lanes alone (more links than the router searches for) may run: the room for detours around the links' ends that the
// router takes. There the corridors between the blocks are full, and a way under the lowest blocks keeps apart lines
// that the ways between would draw on one pixel.
constexpr double kBelowBlocks = 1500;

// How far past its line's end a label's connection point takes the pointer (Puntoconexion).
constexpr double kPointReach = 160;

QString positionField(double v) { return Moduleedita::Posiciontexto(v, 5); }
QString sizeField(double v) { return Moduleedita::Posiciontexto(v, 4); }

// The entries of the value and indicator tables.
QString tableEntries() { return Moduleedita::positionTable() + QLatin1Char('\n') + Moduleedita::ledTable(); }

// The sizes a task block is drawn with, in front of its part of the application text (Dibujabloque's layout).
const QString kBlockLayout = QStringLiteral("2000|1500|1100|1100|400|250|");

// A task block of a layout, before it is placed: its tag, its body and reach from its place, and its stored place.
EditorCanvas::PlacedBlock blockOf(const QStringList& f) {
    const auto value = [&](int n) { return numbertext::value(f.value(n)); };
    const double inLength = value(2);
    const double outLength = value(3);
    const qsizetype inputs = inLength > 0 ? Split(f.value(9), QStringLiteral(";")).size() : 0;
    const qsizetype outputs = outLength > 0 ? Split(f.value(10), QStringLiteral(";")).size() : 0;
    const qsizetype rows = qMax(qMax(inputs, outputs), qsizetype(3));
    EditorCanvas::PlacedBlock placed;
    placed.tag = ZoneMap::Ultimoitem(f.value(8));
    placed.body = QRectF(0, 0, value(0), double(rows) * value(5) + value(4) - 50);
    placed.reach = QRectF(QPointF(inputs == 0 ? 0 : -inLength, 0),
                          QPointF(value(0) + (outputs == 0 ? 0 : outLength + kPointReach), placed.body.bottom()));
    placed.stored = QPointF(value(6), value(7));
    return placed;
}

// How far a block keeps off a column or a block beside it: kAcrossClearance where either has pins on the sides they
// face, else kBlockClearance.
double beside(bool pins) { return pins ? EditorCanvas::kAcrossClearance : EditorCanvas::kBlockClearance; }

// The longest the lines of the given lengths may be so that, each cut to it (none below `least`), they add up to
// `room` or less: the longest are cut first, each down to the next, then together. Infinity where they fit as they
// are; `least` where even that does not fit.
double longestFitting(std::vector<double> lengths, double room, double least) {
    double rest = 0;
    for (const double l : lengths) rest += l;
    if (rest <= room) return std::numeric_limits<double>::infinity();
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    for (size_t cut = 1; cut <= lengths.size(); ++cut) {
        rest -= lengths[cut - 1];
        const double each = std::floor((room - rest) / double(cut));
        if (cut == lengths.size() || each >= lengths[cut]) return qMax(least, each);
    }
    return least;
}

struct Column {
    double w, h, l, x, y;
    QStringList items;
};

Column column(const QString& layout) {
    const QStringList f = layout.split(QLatin1Char('|'));
    Column c{numbertext::value(f.value(0)), numbertext::value(f.value(1)), numbertext::value(f.value(2)),
             numbertext::value(f.value(3)), numbertext::value(f.value(4)), f.mid(5)};
    return c;
}

// Whether a column draws an item: one with a name.
bool drawsItems(const Column& c) {
    return std::any_of(c.items.begin(), c.items.end(),
                       [](const QString& item) { return !Item(item, 1, QStringLiteral(";")).isEmpty(); });
}

}  // namespace

void EditorCanvas::Dibujaeditor() {
    ++m_paints;
    paint(true);
}

void EditorCanvas::paint(bool reuse) {
    Surface& c = *m_canvas;
    // Everything drawn is queued, then every surface draws its own queue, side by side.
    c.deferDrawing();
    for (auto& w : m_windows) w->deferDrawing();
    m_overlay->deferDrawing();
    Moduleedita::Ubicareloj(c.width(), c.top());
    const QString focus = Moduleedita::Tareasabiertas(1);
    m_focusTask = focus.isEmpty() ? 0 : numbertext::intValue(Mid(focus, 4));
    m_currentState = Moduleedita::Leeestado();
    m_hmiTask = Mid(core().Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8")), 5, 2);

    // The display texts of an application text that the last paint drew from are those it read.
    const QString& text = core().coreText();
    const bool sameText = reuse && m_painted.valid && m_painted.text.constData() == text.constData() &&
                          m_painted.text.size() == text.size();
    const int zones = m_painted.valid ? m_painted.zones : -1;
    m_painted.valid = false;

    // An application read from a file shows from the view's top.
    if (core().documentsRead() != m_documentsRead) {
        m_documentsRead = core().documentsRead();
        m_offsetApp = 0;
    }

    CanvasRecord now;
    if (sameText) {
        now.app = m_canvasRecord.app;
        now.connections = m_canvasRecord.connections;
        now.reconn = m_canvasRecord.reconn;
        now.docref = m_canvasRecord.docref;
    } else {
        now.app = core().Getapp(now.connections, now.reconn, now.docref);
    }
    m_reconn = now.reconn;
    m_docref = now.docref;
    const QStringList parts = now.app.split(QStringLiteral("<!>"));
    m_caption = parts.value(0);
    for (int i = 3; i < parts.size(); ++i)
        now.summaries << (parts.at(i).isEmpty() ? QString()
                                                : drawingSummary().Resumendibujo(Mid(m_docref, 14 * i - 33, 6)));
    now.width = c.width();
    now.height = c.height();
    now.offsetApp = m_offsetApp;
    now.higlig = m_higlig;
    now.higcon = m_higcon;
    now.bus = !(numbertext::value(core().Regpropval(QStringLiteral(":DVC011"), QStringLiteral("2"))) <= 0);

    m_deferredItems.clear();
    bool keep = reuse && c.retained() && m_canvasRecord.valid && now.sameDrawing(m_canvasRecord) &&
                c.revision() == m_canvasRecord.revision && m_zones.count() == zones && tablesKept();
    if (keep) {
        m_zones.truncate(m_canvasRecord.zones);
        now.zones = m_canvasRecord.zones;
    } else {
        m_canvasRecord.valid = false;
        drawCanvas(now, parts);
        now.zones = m_zones.count();
    }
    // The view moves over the layout, which stays as it is: within its range (a layout grown shorter leaves no empty
    // view below it, and every block is in reach off the open task windows), and the least that brings a block just
    // made into sight: whole off the windows, else its name strip, else its name strip under them.
    const double lowest = lowestOffset();
    double offset = qBound(lowest, m_offsetApp, 0.0);
    if (!m_reveal.isEmpty()) {
        for (const PlacedBlock& b : m_blocks) {
            if (b.tag != m_reveal) continue;
            const QRectF title = titleOf(b).translated(b.place);
            std::optional<double> shown = offsetShowing(b.covered(), offset, lowest);
            if (!shown) shown = offsetShowing(title, offset, lowest);
            if (!shown) shown = offsetShowing(title, offset, lowest, false);
            offset = shown.value_or(offset);
        }
        m_reveal.clear();
    }
    if (offset != m_offsetApp) {
        m_offsetApp = offset;
        now.offsetApp = offset;
        keep = false;
        m_canvasRecord.valid = false;
        drawCanvas(now, parts);
        now.zones = m_zones.count();
    }
    now.revision = c.revision();
    now.tables = Moduleedita::tablesRevision();
    now.tableEntries = keep ? m_canvasRecord.tableEntries : tableEntries();
    now.valid = true;
    m_canvasRecord = std::move(now);

    const QString open = Moduleedita::Tareasabiertas(0);
    Ocultaventanas(open);
    if (!paintWindows(open, reuse, sameText)) {
        // A window drew on another one: every window is drawn again, as a paint of all of them does.
        paint(false);
        return;
    }
    flushSurfaces();
    m_painted.text = text;
    m_painted.state = m_currentState;
    m_painted.zones = m_zones.count();
}

bool EditorCanvas::tablesKept() const {
    return Moduleedita::tablesRevision() == m_canvasRecord.tables || tableEntries() == m_canvasRecord.tableEntries;
}

void EditorCanvas::drawCanvas(const CanvasRecord& from, const QStringList& parts) {
    m_paintParts = parts;
    m_viewNames.reset();
    m_labelLengths.clear();
    m_keptPlaces.clear();
    const size_t deferred = m_deferredItems.size();
    drawLayout(from, parts, nullptr);
    // Names shortened to their lines whose rows have more room ahead of them: the layout drawn again with those lines
    // longer, the columns and the blocks where they stood.
    if (!m_cutLabels.empty()) {
        m_labelLengths = rowRooms();
        if (!m_labelLengths.isEmpty()) {
            const std::array<QRectF, 2> columns = m_columns;
            for (const PlacedBlock& b : m_blocks) m_keptPlaces.push_back(b.place);
            m_deferredItems.resize(deferred);
            drawLayout(from, parts, &columns);
            m_labelLengths.clear();
            m_keptPlaces.clear();
        }
    }
    if (!from.bus) {
        Conexionesdirectas(from.connections);
    } else {
        m_router.clear();
        Conexionesbus(from.connections);
    }
    Dibujadiferidos();
}

void EditorCanvas::drawLayout(const CanvasRecord& from, const QStringList& parts,
                              const std::array<QRectF, 2>* columns) {
    Surface& c = *m_canvas;
    c.setForeColor(0);
    c.setLineWidth(1);
    c.clear();
    Moduleedita::Borraposicion(QStringLiteral("ALL"));
    Moduleedita::Borraled(QStringLiteral("ALL"));
    m_blockPins = QStringLiteral("|");
    m_labelLines.clear();
    m_labelNames.clear();
    m_shownNames.clear();
    m_cutLabels.clear();
    m_zones.Iniciazonas(0, 0, c.width(), c.height(), m_caption);
    m_columns = {};
    m_blocks.clear();
    m_drawnAt = m_offsetApp;

    const QString inputs = QStringLiteral("650|200|1100|350|250|") + parts.value(1);
    const QString outputs = QStringLiteral("650|200|1100|") + num(c.width() - 1100) + QStringLiteral("|250|") +
                            parts.value(2);
    // The columns' label lines leave room between them for the blocks.
    m_columnLabels = columnLabels(inputs, outputs, parts);
    Dibujaentradas(inputs);
    Dibujasalidas(outputs);
    m_columnLabels = std::numeric_limits<double>::infinity();
    Dibujaled(num(c.width() - 305) + QStringLiteral("|130"));
    if (columns) m_columns = *columns;
    for (int i = 3; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty()) continue;
        Dibujabloque(kBlockLayout + parts.at(i), from.summaries.value(i - 3));
    }
}

const QStringList& EditorCanvas::viewNames() const {
    if (m_viewNames) return *m_viewNames;
    QStringList names;
    const auto add = [&](const QString& key) {
        if (!key.isEmpty()) names << ZoneMap::Primeritem(key);
    };
    for (const int side : {1, 2})
        for (const QString& item : m_paintParts.value(side).split(QLatin1Char('|')))
            add(Item(item, 1, QStringLiteral(";")));
    for (qsizetype i = 3; i < m_paintParts.size(); ++i) {
        const QStringList fields = QString(kBlockLayout + m_paintParts.at(i)).split(QLatin1Char('|'));
        for (const int pins : {9, 10})
            for (const QString& pin : Split(fields.value(pins), QStringLiteral(";"))) add(pin);
    }
    names.removeDuplicates();
    m_viewNames = std::move(names);
    return *m_viewNames;
}

QHash<QString, double> EditorCanvas::rowRooms() const {
    QHash<QString, double> lengths;
    const double width = m_canvas->width();
    // What stands on the view (canvas twips), with the room kept off it: across, that of a block beside pins (lanes for
    // the lines to the label's free end), down, that between blocks. A column stands across every row, as it does for
    // the blocks: the lines to and from it keep to the room between the columns.
    const auto around = [](const QRectF& r) {
        return r.adjusted(-kAcrossClearance, -kBlockClearance, kAcrossClearance, kBlockClearance);
    };
    std::vector<std::pair<int, QRectF>> standing;  // by owner
    constexpr double kEveryRow = 1e9;
    for (const int k : {0, 1})
        if (const QRectF& c = m_columns[size_t(k)]; !c.isEmpty())
            standing.emplace_back(k == 0 ? kInputColumn : kOutputColumn,
                                  around(QRectF(QPointF(c.left(), -kEveryRow), QPointF(c.right(), kEveryRow))));
    for (size_t i = 0; i < m_blocks.size(); ++i)
        standing.emplace_back(int(i), around(m_blocks[i].covered().translated(0, m_offsetApp)));
    // The lines made longer, each facing the labels of the other way.
    std::vector<QRectF> longer[2];
    for (const CutLabel& label : m_cutLabels) {
        const double way = label.rightwards ? 1 : -1;
        const double reach = label.rightwards ? kPointReach : 0;
        const double top = label.y - label.height;
        const double bottom = label.y + kPointReach;
        // How far the line may reach ahead of its element: the nearest thing ahead on its row less its room, or the
        // view's side less a block's.
        double ahead = (label.rightwards ? width - label.x : label.x) - kAcrossClearance - reach;
        const double end = label.length;
        const auto stops = [&](const QRectF& r) {
            if (r.bottom() <= top || r.top() >= bottom) return;
            const double from = label.rightwards ? r.left() - label.x : label.x - r.right();
            const double to = label.rightwards ? r.right() - label.x : label.x - r.left();
            if (to <= 0) return;  // behind it
            ahead = qMin(ahead, from - reach);
        };
        for (const auto& [owner, r] : standing)
            if (owner != label.owner) stops(r);
        for (const QRectF& r : longer[label.rightwards ? 0 : 1]) stops(r);
        const double length = qMin(label.whole, std::floor(ahead));
        if (!(length > end)) continue;
        lengths.insert(label.element, length);
        const QRectF drawn(QPointF(label.x, top), QPointF(label.x + way * (length + reach), bottom));
        longer[label.rightwards ? 1 : 0].push_back(around(drawn.normalized()));
    }
    return lengths;
}

namespace {

// What the zones from number `first` on cover.
QRectF zonesFrom(const ZoneMap& zones, int first) {
    QRectF covered;
    for (int i = first; i < zones.count(); ++i) {
        const Zone& z = zones.zone(i);
        covered |= QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
    }
    return covered;
}

// The square around a circle.
QRectF aroundCircle(double x, double y, double radius) { return {x - radius, y - radius, 2 * radius, 2 * radius}; }

// The place of an item's simulated value: the whole inside of its label box, one pixel (15 twips) within the
// outline, so that a value painted there leaves nothing of the label.
void writeValueBox(const QString& key, double x, double y, double w, double h) {
    Moduleedita::Escribeposicion(QLatin1Char(':') + key + QLatin1Char('=') + positionField(x + 15) + QLatin1Char(',') +
                                 positionField(y + 15) + QLatin1Char(',') + sizeField(w - 30) + QLatin1Char(',') +
                                 sizeField(h - 30) + QLatin1Char('$'));
}

}  // namespace

void EditorCanvas::widenLabels(double& length, const QStringList& items, double longest) const {
    double whole = length;
    for (const QString& item : items) {
        const QString label = Item(item, 1, QStringLiteral(";"));
        if (!label.isEmpty()) whole = qMax(whole, std::ceil(m_canvas->textWidth(ZoneMap::Primeritem(label))) + 101);
    }
    length = qMax(length, qMin(whole, longest));
}

double EditorCanvas::columnLabels(const QString& inputs, const QString& outputs, const QStringList& parts) const {
    Column in = column(inputs);
    Column out = column(outputs);
    const double least = qMin(in.l, out.l);
    widenLabels(in.l, in.items);
    widenLabels(out.l, out.items);
    // Across the view, beside a block: the input column's boxes and connection points, its labels, the block and its
    // clearances, the output column's labels.
    std::vector<double> columns;
    double room = m_canvas->width();
    if (drawsItems(in)) {
        columns.push_back(in.l);
        room -= in.x + in.w + kPointReach;
    }
    if (drawsItems(out)) {
        columns.push_back(out.l);
        room -= m_canvas->width() - out.x;
    }
    // A block with the layout's lines on both sides, and each block of the parts with its names whole.
    const QStringList fields = kBlockLayout.split(QLatin1Char('|'));
    const double layoutLine = qMin(numbertext::value(fields.value(2)), numbertext::value(fields.value(3)));
    double longest = std::numeric_limits<double>::infinity();
    const auto across = [&](const std::vector<double>& sides, double fixed) {
        std::vector<double> lines = columns;
        lines.insert(lines.end(), sides.begin(), sides.end());
        longest = qMin(longest, longestFitting(lines, room - fixed, qMin(least, layoutLine)));
    };
    across({layoutLine, layoutLine}, numbertext::value(fields.value(0)) + kPointReach + beside(true) + beside(true));
    for (qsizetype i = 3; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty()) continue;
        const PlacedBlock b = blockOf(wholeFields(kBlockLayout + parts.at(i)));
        std::vector<double> sides;
        if (b.pinsLeft()) sides.push_back(-b.reach.left());
        if (b.pinsRight()) sides.push_back(b.reach.right() - b.body.right() - kPointReach);
        across(sides,
               b.body.width() + (b.pinsRight() ? kPointReach : 0) + beside(b.pinsLeft()) + beside(b.pinsRight()));
    }
    return longest;
}

QStringList EditorCanvas::wholeFields(const QString& layout) const {
    QStringList fields = layout.split(QLatin1Char('|'));
    for (const int side : {2, 3}) {
        double length = numbertext::value(fields.value(side));
        if (!(length > 0) || fields.size() <= side + 7) continue;
        for (const QString& pin : Split(fields.at(side + 7), QStringLiteral(";")))
            if (!pin.isEmpty()) length = qMax(length, std::ceil(m_canvas->textWidth(ZoneMap::Primeritem(pin))) + 101);
        fields[side] = num(length);
    }
    return fields;
}

QStringList EditorCanvas::blockFields(const QString& layout) const {
    QStringList fields = wholeFields(layout);
    const PlacedBlock whole = blockOf(fields);
    const auto [inputs, outputs] = betweenColumns();
    const double over = whole.reach.width() - (outputs - inputs - beside(whole.pinsLeft()) - beside(whole.pinsRight()));
    if (!(over > 0)) return fields;
    // The sides with pins, and the layout's lines they keep at least.
    const QStringList given = layout.split(QLatin1Char('|'));
    std::vector<int> sides;
    if (whole.pinsLeft()) sides.push_back(2);
    if (whole.pinsRight()) sides.push_back(3);
    std::vector<double> lines;
    double least = std::numeric_limits<double>::infinity();
    double total = 0;
    for (const int side : sides) {
        lines.push_back(numbertext::value(fields.at(side)));
        least = qMin(least, numbertext::value(given.value(side)));
        total += lines.back();
    }
    const double longest = longestFitting(lines, total - over, least);
    for (size_t k = 0; k < sides.size(); ++k)
        fields[sides[k]] = num(qMax(numbertext::value(given.value(sides[k])), qMin(lines[k], longest)));
    return fields;
}

std::pair<double, double> EditorCanvas::betweenColumns() const {
    const double width = m_canvas->width();
    return {m_columns[0].isEmpty() ? 0 : qMax(m_columns[0].right(), 0.0),
            m_columns[1].isEmpty() ? width : qMin(m_columns[1].left(), width)};
}

void EditorCanvas::Dibujaentradas(const QString& layout) {
    Column col = column(layout);
    Surface& s = *m_canvas;
    widenLabels(col.l, col.items, m_columnLabels);
    const double top = col.y + m_offsetApp;
    const int firstZone = m_zones.count();
    double gap = 0;
    int r = 0;
    for (const QString& item : col.items) {
        const QString p0 = Item(item, 0, QStringLiteral(";"));
        const QString p1 = Item(item, 1, QStringLiteral(";"));
        const QString p2 = Item(item, 2, QStringLiteral(";"));
        if (p1.isEmpty()) continue;
        const double y = r * col.h * 115 / 100 + gap + top;
        const double ym = y + col.h / 2;
        const QString key = Right(p0, 6);
        qint32 box = 0xF8F0FF;
        if (p0.startsWith(QLatin1String("INP"))) {
            s.circle(col.x - 150, ym, 80);
            m_columns[0] |= aroundCircle(col.x - 150, ym, 80);
            Moduleedita::Escribeled(QLatin1Char(':') + key + QLatin1Char('=') + positionField(col.x - 150) +
                                    QLatin1Char(',') + positionField(ym) + QLatin1Char('$'));
            box = 0xE0F8FF;
        }
        Cajaetiqueta(p0, col.x, y, col.w, col.h, box);
        writeValueBox(key, col.x, y, col.w, col.h);
        const bool lit = Right(p1, 6) == m_higlig;
        withColour(lit ? kMagenta : 0,
                   [&] { Etiquetaderecha(p1 + QStringLiteral("¦NOLK¦ENT"), col.x + col.w, ym, col.l); });
        if (p2 == QLatin1String("AVN")) gap += 0.4 * col.h;
        ++r;
    }
    m_columns[0] |= zonesFrom(m_zones, firstZone);
}

void EditorCanvas::Dibujasalidas(const QString& layout) {
    Column col = column(layout);
    Surface& s = *m_canvas;
    widenLabels(col.l, col.items, m_columnLabels);
    const double top = col.y + m_offsetApp;
    const int firstZone = m_zones.count();
    double gap = 0;
    int r = 0;
    for (const QString& item : col.items) {
        const QString p0 = Item(item, 0, QStringLiteral(";"));
        const QString p1 = Item(item, 1, QStringLiteral(";"));
        const QString p2 = Item(item, 2, QStringLiteral(";"));
        if (p1.isEmpty()) continue;
        const double y = r * col.h * 115 / 100 + gap + top;
        const double ym = y + col.h / 2;
        const QString key = Right(p0, 6);
        qint32 box = 0xFFF4F4;
        if (p0.startsWith(QLatin1String("OUT"))) {
            s.circle(col.x + col.w + 150, ym, 80);
            m_columns[1] |= aroundCircle(col.x + col.w + 150, ym, 80);
            Moduleedita::Escribeled(QLatin1Char(':') + key + QLatin1Char('=') + positionField(col.x + col.w + 150) +
                                    QLatin1Char(',') + positionField(ym) + QLatin1Char('$'));
            box = 0xF8FFF0;
        }
        Cajaetiqueta(p0, col.x, y, col.w, col.h, box);
        writeValueBox(key, col.x, y, col.w, col.h);
        const QString pin = ZoneMap::Conexioninterfaz(key, m_reconn);
        const bool lit = Right(p1, 6) == m_higlig || pin == m_higcon;
        withColour(lit ? kMagenta : 0,
                   [&] { Etiquetacentro(p1 + kBar + pin + QStringLiteral("¦QIT"), col.x, ym, col.l); });
        if (p2 == QLatin1String("AVN")) gap += 0.4 * col.h;
        ++r;
    }
    m_columns[1] |= zonesFrom(m_zones, firstZone);
}

void EditorCanvas::Dibujaled(const QString& layout) {
    const double x = numbertext::value(Item(layout, 0, QStringLiteral("|")));
    const double y = numbertext::value(Item(layout, 1, QStringLiteral("|"))) + m_offsetApp;
    m_canvas->circle(x, y, 80);
    m_columns[1] |= aroundCircle(x, y, 80);
    Moduleedita::Escribeled(QStringLiteral(":LED000=") + positionField(x) + QLatin1Char(',') + positionField(y) +
                            QLatin1Char('$'));
}

void EditorCanvas::Dibujabloque(const QString& layout, const QString& summary) {
    const QStringList f = blockFields(layout);
    const auto field = [&](int n) { return f.value(n); };
    const double width = numbertext::value(field(0));
    const double inLength = numbertext::value(field(2));
    const double outLength = numbertext::value(field(3));
    const double first = numbertext::value(field(4));
    const double pitch = numbertext::value(field(5));
    const QStringList inputs = inLength > 0 ? Split(field(9), QStringLiteral(";")) : QStringList();
    const QStringList outputs = outLength > 0 ? Split(field(10), QStringLiteral(";")) : QStringList();
    PlacedBlock placed = blockOf(f);
    std::vector<Standing> standing;
    for (const PlacedBlock& b : m_blocks) standing.push_back(standingOf(b));
    // Within the room of the layout, whatever the view's offset.
    placed.place = m_blocks.size() < m_keptPlaces.size() ? m_keptPlaces[m_blocks.size()]
                                                         : keptPlace(placed, placed.stored, standing);
    m_blocks.push_back(placed);
    const double x = placed.place.x();
    const double y = placed.place.y() + m_offsetApp;
    m_blockPins += field(9) + QLatin1Char('|') + field(10) + QLatin1Char('|');

    for (qsizetype k = 0; k < inputs.size(); ++k) {
        const QString& pin = inputs.at(k);
        const bool lit = !m_higlig.isEmpty() && pin.endsWith(m_higlig);
        withColour(lit ? kMagenta : 0,
                   [&] { Etiquetacentro(pin + QStringLiteral("¦VIN"), x, y + first + double(k) * pitch, inLength); });
    }
    for (qsizetype k = 0; k < outputs.size(); ++k) {
        const QString& pin = outputs.at(k);
        const bool lit = !m_higlig.isEmpty() && (pin.endsWith(m_higlig) || Left(Right(pin, 19), 12) == m_higlig);
        withColour(lit ? kMagenta : 0, [&] {
            Etiquetaderecha(pin + QStringLiteral("¦VOT"), x + width, y + first + double(k) * pitch, outLength);
        });
    }
    DeferredItem block;
    block.kind = DeferredItem::Block;
    block.text = field(8) + QStringLiteral("¦NOLK");
    block.kinds = QStringLiteral("BLK:BTB:NMB:NOT:NOT:MVB");
    block.x = x;
    block.y = y;
    block.width = width;
    block.height = placed.body.height();
    block.colour = 15790335;
    block.tag = placed.tag;
    block.summary = summary;
    m_deferredItems.push_back(block);
}

QPointF EditorCanvas::blockPlace(const PlacedBlock& block, QPointF wanted, double top, double bottom,
                                 const std::vector<Standing>& standing, const Sight* sight) const {
    const double width = m_canvas->width();
    const QRectF& reach = block.reach;
    wanted = QPointF(withinView(wanted.x(), -kFarthest), withinView(wanted.y(), 0));
    // The places across: between the columns and within the view's sides. Where there is too little room, against
    // the inputs, the body within the sides.
    const auto [inputs, outputs] = betweenColumns();
    double left = inputs + beside(block.pinsLeft()) - reach.left();
    double right = outputs - beside(block.pinsRight()) - reach.right();
    if (right < left) left = right = qMax(qMin(left, width - block.body.right()), -block.body.left());
    // And down, the top first.
    const double high = top - reach.top();
    const double low = qMax(high, bottom - reach.bottom());
    // The places nearer than kBlockClearance above or below a block standing, or kAcrossClearance beside it (where
    // either has pins on the sides they face, else kBlockClearance), are shut. The nearest open place lies across at
    // the place asked (held within the room) or on a side of the room or of a shut area; on each such column, down at
    // the open place nearest the place asked.
    std::vector<QRectF> shut;
    std::vector<double> xs{qBound(left, wanted.x(), right), left, right};
    for (const Standing& other : standing) {
        const QRectF& s = other.covered;
        const QRectF r(QPointF(s.left() - beside(other.pinsLeft || block.pinsRight()) - reach.right(),
                               s.top() - kBlockClearance - reach.bottom()),
                       QPointF(s.right() + beside(other.pinsRight || block.pinsLeft()) - reach.left(),
                               s.bottom() + kBlockClearance - reach.top()));
        shut.push_back(r);
        for (const double x : {r.left(), r.right()})
            if (left <= x && x <= right) xs.push_back(x);
    }
    // Where a part must be seen, the places across that put it beside a window too.
    if (sight)
        for (const QRectF& w : windowsAround())
            for (const double x : {w.left() - sight->part.right(), w.right() - sight->part.left()})
                if (left <= x && x <= right) xs.push_back(x);
    const auto across = [&](double x) { return (x - wanted.x()) * (x - wanted.x()); };
    std::stable_sort(xs.begin(), xs.end(), [&](double a, double b) { return across(a) < across(b); });
    std::optional<QPointF> nearest;
    double least = 0;
    std::vector<std::pair<double, double>> spans;
    for (const double x : xs) {
        if (nearest && across(x) >= least) break;
        // The spans of the column the shut areas close, and those where the view cannot show the part, joined where
        // they overlap.
        spans.clear();
        for (const QRectF& r : shut)
            if (r.left() < x && x < r.right()) spans.emplace_back(r.top(), r.bottom());
        if (sight) {
            constexpr double kEnd = std::numeric_limits<double>::infinity();
            double from = -kEnd;
            for (const auto& [first, last] : seenPlaces(block, *sight, x)) {
                spans.emplace_back(from, first);
                from = last;
            }
            if (from < kEnd) spans.emplace_back(from, kEnd);
        }
        std::sort(spans.begin(), spans.end());
        double y = qBound(high, wanted.y(), low);
        for (size_t k = 0; k < spans.size();) {
            double from = spans[k].first;
            double to = spans[k].second;
            for (++k; k < spans.size() && spans[k].first < to; ++k) to = qMax(to, spans[k].second);
            if (!(from < y && y < to)) continue;
            // Within a closed span: its nearer end that lies in the room.
            const bool up = from >= high && (to > low || y - from <= to - y);
            if (!up && to > low) y = qQNaN();
            else y = up ? from : to;
            break;
        }
        if (std::isnan(y)) continue;
        const double distance = across(x) + (y - wanted.y()) * (y - wanted.y());
        if (!nearest || distance < least) {
            nearest = QPointF(x, y);
            least = distance;
        }
    }
    if (nearest) return *nearest;
    // No open place in the room: the nearest below it, and where none is left, below every block standing.
    const double farthest = kFarthest + reach.bottom();
    if (bottom < farthest) return blockPlace(block, wanted, top, farthest, standing, sight);
    double under = high;
    for (const Standing& s : standing) under = qMax(under, s.covered.bottom() + kBlockClearance - reach.top());
    return {qBound(left, wanted.x(), right), under};
}

QPointF EditorCanvas::keptPlace(const PlacedBlock& block, QPointF stored, const std::vector<Standing>& standing) const {
    const double room = layoutBottom();
    if (stored.y() + block.reach.bottom() > room) {
        const QPointF there = blockPlace(block, stored, 0, keptFoot(block, standing), standing);
        if (there == stored) return there;
    }
    return blockPlace(block, stored, 0, room, standing);
}

double EditorCanvas::keptFoot(const PlacedBlock& block, const std::vector<Standing>& standing) const {
    double foot = layoutBottom();
    for (const Standing& s : standing) foot = qMax(foot, s.covered.bottom());
    return foot + kBlockClearance + block.reach.height();
}

double EditorCanvas::shownBottom() const { return windowRoom().height() - twips::kPerPixel - m_offsetApp; }

double EditorCanvas::layoutBottom() const {
    double bottom = windowRoom().height() - twips::kPerPixel;
    for (const QRectF& column : m_columns)
        if (!column.isEmpty()) bottom = qMax(bottom, column.bottom() - m_drawnAt);
    return bottom;
}

double EditorCanvas::lowestRow(const QStringList& except) const {
    // The columns were drawn shifted by the offset of the last paint, the blocks and the routes are the layout's own.
    double lowest = 0;
    for (const QRectF& column : m_columns)
        if (!column.isEmpty()) lowest = qMax(lowest, column.bottom() - m_drawnAt);
    for (const PlacedBlock& b : m_blocks)
        if (!except.contains(b.tag)) lowest = qMax(lowest, b.covered().bottom());
    if (!m_canvasRecord.bus)
        for (const linkroutes::Route& route : m_router.routes())
            for (const QLineF& segment : route) lowest = qMax(lowest, qMax(segment.y1(), segment.y2()));
    return lowest;
}

double EditorCanvas::endingAt(double row) const {
    return qMin(0.0, std::floor((lastRow() - row) / twips::kPerPixel) * twips::kPerPixel);
}

double EditorCanvas::endOffset() const { return endingAt(lowestRow()); }

double EditorCanvas::lowestOffset(const QStringList& except) const {
    double lowest = endingAt(lowestRow(except));
    // The highest offset that shows each block whole off the windows, else its name strip.
    constexpr double kAnyDepth = -std::numeric_limits<double>::infinity();
    for (const PlacedBlock& b : m_blocks) {
        if (except.contains(b.tag)) continue;
        std::optional<double> shown = offsetShowing(b.covered(), 0, kAnyDepth);
        if (!shown) shown = offsetShowing(titleOf(b).translated(b.place), 0, kAnyDepth);
        if (shown) lowest = qMin(lowest, *shown);
    }
    return lowest;
}

double EditorCanvas::panView(double offset) {
    setVerticalOffset(qBound(lowestOffset(), offset, 0.0));
    return m_offsetApp;
}

const std::vector<QRectF>& EditorCanvas::windowsAround() const {
    const QString& text = core().coreText();
    const QSizeF room = windowRoom();
    OpenWindows& w = m_openWindows;
    if (w.text.constData() == text.constData() && w.text.size() == text.size() && w.room == room) return w.around;
    w.text = text;
    w.room = room;
    w.around.clear();
    // As the paint draws them: a window for each task of the list numbered 0 to 23 whose record holds a four-part
    // geometry (Dibujatarea).
    const QString open = Moduleedita::Tareasabiertas(0);
    for (int p = 1; p + 7 <= Len(open); p += 8) {
        const QString key = Mid(open, p, 7);
        if (Mid(key, 5).isEmpty() || !windowIndexValid(numbertext::intValue(Mid(key, 5)))) continue;
        const QStringList g = core().taskWindowGeometry(key).split(QLatin1Char(';'));
        if (g.size() < 4) continue;
        const QRectF stored(numbertext::value(g.at(0)), numbertext::value(g.at(1)), numbertext::value(g.at(2)),
                            numbertext::value(g.at(3)));
        w.around.push_back(
            fitWindow(stored, room).adjusted(-kWindowClearance, -kWindowClearance, kWindowClearance, kWindowClearance));
    }
    return w.around;
}

std::vector<std::pair<double, double>> EditorCanvas::freeRows(double left, double right) const {
    std::vector<std::pair<double, double>> covered;
    for (const QRectF& w : windowsAround())
        if (w.left() < right && left < w.right()) covered.emplace_back(w.top(), w.bottom());
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<double, double>> out;
    const double last = lastRow();
    double from = 0;
    for (const auto& [top, bottom] : covered) {
        if (top > from) out.emplace_back(from, qMin(top, last));
        from = qMax(from, bottom);
        if (from >= last) return out;
    }
    out.emplace_back(from, last);
    return out;
}

std::vector<std::pair<double, double>> EditorCanvas::seenPlaces(const PlacedBlock& block, const Sight& sight,
                                                                double x) const {
    const QRectF& part = sight.part;
    // The part shows on the view's row `row - part.top()` below where the block's foot shows on the last row.
    const double ending = lastRow() - (block.reach.bottom() - part.top());
    // At one offset the part shows where its rows are free; over a range of them, where it has a pixel of room more
    // (which lets a whole-pixel offset hit them).
    const bool still = sight.lowest >= sight.highest;
    std::vector<std::pair<double, double>> tops;
    for (const auto& [first, last] : freeRows(x + part.left(), x + part.right())) {
        const double room = last - part.height();
        if (room - first < (still ? 0 : twips::kPerPixel)) continue;
        // Its top on these rows at an offset from the highest down to the lowest.
        tops.emplace_back(first - sight.highest, room - sight.lowest);
        // And as the layout's lowest, the view at its end, from where that puts it here on: the end comes down with it.
        if (!still && first <= ending - twips::kPerPixel && ending <= room)
            tops.emplace_back(ending, std::numeric_limits<double>::infinity());
    }
    std::sort(tops.begin(), tops.end());
    std::vector<std::pair<double, double>> out;
    for (const auto& [first, last] : tops) {
        if (!out.empty() && first <= out.back().second) out.back().second = qMax(out.back().second, last);
        else out.emplace_back(first, last);
    }
    for (auto& [first, last] : out) {
        first -= part.top();
        last -= part.top();
    }
    return out;
}

std::optional<double> EditorCanvas::offsetShowing(const QRectF& part, double from, double lowest, bool offWindows,
                                                  double highest) const {
    const double last = lastRow();
    const std::vector<std::pair<double, double>> rows = offWindows ? freeRows(part.left(), part.right())
                                                                   : std::vector<std::pair<double, double>>{{0, last}};
    // On each span of free rows, the offsets in whole pixels that show the part there: from the one that puts its top
    // on the span's first row to the one that puts its foot on the span's last, within the bounds.
    std::optional<double> nearest;
    for (const auto& [first, foot] : rows) {
        const double high = std::ceil((first - part.top()) / twips::kPerPixel) * twips::kPerPixel;
        const double low = qMin(highest, std::floor((foot - part.bottom()) / twips::kPerPixel) * twips::kPerPixel);
        if (qMax(high, lowest) > low) continue;
        const double offset = qBound(qMax(high, lowest), from, low);
        if (!nearest || std::abs(offset - from) < std::abs(*nearest - from)) nearest = offset;
    }
    return nearest;
}

QRectF EditorCanvas::titleOf(const PlacedBlock& block) const {
    // As Cajabloque draws it: as high as a line of text and 40 more.
    return QRectF(0, 0, block.body.width(), m_canvas->textHeight(block.tag) + 40);
}

QPointF EditorCanvas::blockDrop(const QString& tag, const QPointF& wanted) const {
    const auto dropped =
        std::find_if(m_blocks.begin(), m_blocks.end(), [&](const PlacedBlock& b) { return b.tag == tag; });
    if (dropped == m_blocks.end()) return wanted;
    std::vector<Standing> standing;
    for (const PlacedBlock& b : m_blocks)
        if (&b != &*dropped) standing.push_back(standingOf(b));
    // The blocks the paint places before it.
    const std::vector<Standing> before(standing.begin(), standing.begin() + (dropped - m_blocks.begin()));
    // Within what the view shows now, its body's lower edge on the last row of pixels.
    const double bottom = shownBottom();
    QPointF place = blockPlace(*dropped, wanted, shownTop(), bottom, standing);
    // Where what the view shows holds no place off every other block, the blocks placed after it make way.
    if (place.y() + dropped->reach.bottom() > bottom) place = blockPlace(*dropped, wanted, shownTop(), bottom, before);
    // A place below the layout's room, which the paint keeps only while the room holds none for the block: the room's
    // nearest off every other block, where it holds one.
    const double room = layoutBottom();
    if (place.y() + dropped->reach.bottom() > room) {
        const QPointF inRoom = blockPlace(*dropped, place, 0, room, standing);
        if (inRoom.y() + dropped->reach.bottom() <= room) place = inRoom;
    }
    // Where the paint places a block stored there: off the blocks before it, within the layout's room.
    return blockPlace(*dropped, place, 0, room, before);
}

std::vector<std::pair<QString, QPointF>> EditorCanvas::newBlockPlaces(const QStringList& tags) {
    std::vector<std::pair<QString, QPointF>> out;
    QString connections;
    QString reconn;
    QString docref;
    const QStringList parts = core().Getapp(connections, reconn, docref).split(QStringLiteral("<!>"));
    // The blocks in the order the paint places them: those the last paint placed, as it placed them, and the new ones
    // as made, standing once placed here.
    struct Entry {
        PlacedBlock block;
        bool stands;
    };
    std::vector<Entry> order;
    for (qsizetype i = 3; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty()) continue;
        const QString tag = ZoneMap::Ultimoitem(Item(parts.at(i), 2, QStringLiteral("|")));
        if (tags.contains(tag)) {
            // As the paint draws it.
            order.push_back({blockOf(blockFields(kBlockLayout + parts.at(i))), false});
            continue;
        }
        const auto placed =
            std::find_if(m_blocks.begin(), m_blocks.end(), [&](const PlacedBlock& b) { return b.tag == tag; });
        if (placed != m_blocks.end()) order.push_back({*placed, true});
    }
    std::vector<Standing> standing;
    for (const PlacedBlock& b : m_blocks)
        if (!tags.contains(b.tag)) standing.push_back(standingOf(b));
    const double room = layoutBottom();
    // The lowest of the layout but the new blocks, and the view's range without them.
    double lowest = lowestRow(tags);
    const double range = lowestOffset(tags);
    const double now = m_offsetApp;
    constexpr double kAnyDepth = -std::numeric_limits<double>::infinity();
    for (const QString& tag : tags) {
        const auto made =
            std::find_if(order.begin(), order.end(), [&](const Entry& e) { return !e.stands && e.block.tag == tag; });
        if (made == order.end()) continue;
        PlacedBlock& block = made->block;
        // What the paint places it off, and whether it shows it where it is stored.
        std::vector<Standing> before;
        for (auto e = order.begin(); e != made; ++e)
            if (e->stands) before.push_back(standingOf(e->block));
        const auto kept = [&](QPointF p) { return keptPlace(block, p, before) == p; };
        const double under = keptFoot(block, before);
        // The lowest offset within the range with the block there, the layout ending where it ends or at the block.
        const auto inRange = [&](QPointF p) {
            return qMin(range, endingAt(qMax(lowest, p.y() + block.reach.bottom())));
        };
        // The nearest to where the command put it that the view shows whole off the windows as it stands (in the room
        // or below it); else in the room at an offset within the range or, past it, at any; else below the room the
        // same. Then the same for its name strip; else where the layout shows it.
        const auto seen = [&]() -> std::optional<QPointF> {
            for (const QRectF& part : {block.reach, titleOf(block)}) {
                const Sight still{part, now, now};
                const Sight within{part, range};
                const Sight anywhere{part, kAnyDepth};
                const std::pair<const Sight*, double> tries[] = {{&still, room},   {&still, under},
                                                                 {&within, room},  {&anywhere, room},
                                                                 {&within, under}, {&anywhere, under}};
                for (const auto& [sight, bottom] : tries) {
                    const QPointF p = blockPlace(block, block.stored, 0, bottom, standing, sight);
                    if (p.y() + block.reach.bottom() > bottom || !kept(p)) continue;
                    const double least = sight == &within ? inRange(p) : sight->lowest;
                    if (offsetShowing(part.translated(p), now, least, true, sight->highest)) return p;
                }
            }
            return std::nullopt;
        };
        const QPointF place = seen().value_or(blockPlace(block, block.stored, 0, room, standing));
        block.place = place;
        made->stands = true;
        lowest = qMax(lowest, block.covered().bottom());
        standing.push_back(standingOf(block));
        out.emplace_back(tag, place);
        m_reveal = tag;
    }
    return out;
}

namespace {

// The two ends of a connection: the right edge of its source label's zone, 25 above its bottom, and the left
// edge and bottom of its destination label's zone. A connection with an end that has no label (a link to an element
// that the view does not draw or that does not exist) is left out: the canvas's corner, which does not move with the
// view, is no place of the layout.
struct Ends {
    QString destination;
    QString source;
    double xs, ys, xd, yd;
};

std::vector<Ends> connectionEnds(const QString& connections, const ZoneMap& zones) {
    std::vector<Ends> out;
    // Each "|" entry is destination "=" source, any further "=" ending the source; read in place.
    textviews::Parts entries;
    textviews::split(connections, QLatin1Char('|'), entries);
    for (const QStringView entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString destination = (eq < 0 ? entry : entry.left(eq)).toString();
        if (destination.isEmpty()) continue;
        QStringView rest = eq < 0 ? QStringView() : entry.mid(eq + 1);
        const qsizetype more = rest.indexOf(QLatin1Char('='));
        const QString source = (more < 0 ? rest : rest.left(more)).toString();
        const int from = zones.Zonaetiqueta(source);
        const int to = zones.Zonaetiqueta(destination);
        if (from <= 0 || from >= zones.count() || to <= 0 || to >= zones.count()) continue;
        const Zone& s = zones.zone(from);
        const Zone& d = zones.zone(to);
        out.push_back(Ends{destination, source, s.x1, s.y1 - 25, d.x0, d.y1});
    }
    return out;
}

}  // namespace

void EditorCanvas::Conexionesdirectas(const QString& connections) {
    // Routed in the layout's coordinates (what was drawn, moved back by the view's offset), so that a view moved over
    // the layout routes nothing anew, and drawn where the view shows them.
    const QPointF drawn(0, m_offsetApp);
    const std::vector<Ends> ends = connectionEnds(connections, m_zones);
    std::vector<linkroutes::Link> links;
    links.reserve(ends.size());
    for (const Ends& e : ends)
        links.push_back(
            {QPointF(e.xs, e.ys) - drawn, QPointF(e.xd, e.yd) - drawn, Mid(e.source, 2), Mid(e.destination, 2)});
    // The lines keep off the connection points and the column boxes drawn, the blocks about to be drawn over them and
    // the labels.
    linkroutes::Scene scene;
    for (int i = 0; i < m_zones.count(); ++i) {
        const Zone& z = m_zones.zone(i);
        const QStringView kind = ZoneMap::keyItem(z.key, 3);
        const QRectF zone = QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1)).translated(-drawn);
        if (kind == u"CON") scene.points.push_back({zone, ZoneMap::keyItem(z.key, 1).toString()});
        else if (kind == u"LBL") scene.boxes.push_back(zone);
    }
    for (const DeferredItem& item : m_deferredItems)
        if (item.kind == DeferredItem::Block)
            scene.boxes.push_back(QRectF(item.x, item.y, item.width, item.height).translated(-drawn));
    scene.labels.reserve(m_labelLines.size());
    for (const QLineF& label : m_labelLines) scene.labels.push_back(label.translated(-drawn));
    scene.names.reserve(m_labelNames.size());
    for (const QRectF& name : m_labelNames) scene.names.push_back(name.translated(-drawn));
    // The lines show within the layout: from its top down to the last row the view shows at rest (or the foot of a
    // column that reaches lower), or, where blocks stand below that, to the foot of the lowest (in a view routed by
    // lanes alone, kBelowBlocks under it); they go beyond only where no way within keeps the rule.
    const double bottom = layoutBottom();
    double lowest = bottom;
    for (const PlacedBlock& b : m_blocks) lowest = qMax(lowest, b.covered().bottom());
    if (lowest > bottom && links.size() > linkroutes::kMostSearched) lowest += kBelowBlocks;
    scene.area = QRectF(0, 0, m_canvas->width(), lowest);
    scene.outer = QRectF(0, 0, m_canvas->width(), 2 * kFarthest);
    const std::vector<linkroutes::Route>& routes = m_router.route(links, scene);
    m_drawnLinks.clear();
    m_drawnRoutes.clear();
    if (m_offsetApp != 0) {
        m_drawnLinks = links;
        for (linkroutes::Link& link : m_drawnLinks) {
            link.start += drawn;
            link.end += drawn;
        }
        m_drawnRoutes = routes;
        for (linkroutes::Route& route : m_drawnRoutes)
            for (QLineF& segment : route) segment.translate(drawn);
    }
    Surface& s = *m_canvas;
    for (size_t k = 0; k < ends.size(); ++k) {
        const Ends& e = ends[k];
        const bool lit = !m_higlig.isEmpty() && (Mid(e.destination, 2) == m_higlig || Mid(e.source, 2) == m_higlig);
        withColour(lit ? kMagenta : 0, [&] {
            for (const QLineF& segment : routes[k])
                s.line(segment.x1(), segment.y1() + m_offsetApp, segment.x2(), segment.y2() + m_offsetApp);
        });
    }
}

void EditorCanvas::Conexionesbus(const QString& connections) {
    Surface& s = *m_canvas;
    const int n = s.width() > 18000 ? 4 : 3;
    const double spacing = std::floor((s.width() - 5000) / (n - 1));
    std::vector<double> lane(static_cast<size_t>(n));
    std::vector<double> lowest(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) lane[static_cast<size_t>(i)] = 2500 + i * spacing;

    for (const Ends& e : connectionEnds(connections, m_zones)) {
        const bool lit = !m_higlig.isEmpty() && (Mid(e.destination, 2) == m_higlig || Mid(e.source, 2) == m_higlig);
        withColour(lit ? kMagenta : 0, [&] {
            int i = n - 1;
            for (int k = 0; k <= n - 2; ++k)
                if (lane[static_cast<size_t>(k)] > e.xs) {
                    i = k;
                    break;
                }
            lowest[static_cast<size_t>(i)] = qMax(lowest[static_cast<size_t>(i)], e.ys);
            const double li = lane[static_cast<size_t>(i)];
            s.line(e.xs, e.ys, li - 100, e.ys);
            s.line(li - 100, e.ys, li, e.ys - 100);
            int j = 0;
            for (int k = n - 1; k >= 1; --k)
                if (lane[static_cast<size_t>(k)] < e.xd) {
                    j = k;
                    break;
                }
            lowest[static_cast<size_t>(j)] = qMax(lowest[static_cast<size_t>(j)], e.yd);
            const double lj = lane[static_cast<size_t>(j)];
            s.line(e.xd, e.yd, lj + 100, e.yd);
            s.line(lj + 100, e.yd, lj, e.yd - 100);
        });
    }

    s.setLineWidth(2);
    const double top = m_offsetApp + 100;
    s.line(lane.front() + 100, top, lane.back() - 100, top);
    for (int i = 0; i < n; ++i) {
        const double low = lowest[static_cast<size_t>(i)];
        if (low <= 0) continue;
        const double x = lane[static_cast<size_t>(i)];
        s.line(x, low - 100, x, m_offsetApp + 200);
        if (i < n / 2.0) s.line(x, m_offsetApp + 200, x + 100, m_offsetApp + 100);
        else s.line(x, m_offsetApp + 200, x - 100, m_offsetApp + 100);
    }
    s.setLineWidth(1);
}
