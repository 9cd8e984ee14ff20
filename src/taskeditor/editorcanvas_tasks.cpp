// Task windows: one window per open task, placed at the geometry stored in the task record, with its title, its
// states and special blocks, their maneuvers, the task's transitions and origins, and the window's handles.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "taskeditor/editorcanvas.h"

#include <cmath>
#include <utility>

#include "platform/basictext.h"
#include "platform/twips.h"
#include "ports/optionport.h"
#include "store/classcore.h"
#include "taskeditor/numbertext.h"
#include "taskeditor/textmetrics.h"
#include "taskeditor/textviews.h"

using namespace txt;

namespace {

const QString kBar = QString(QChar(0xA6));
// What follows a maneuver line's text in its zone key.
const QString kManeuverZone = QStringLiteral("¦ETD¦0¦0¦1¦1");
// A state's box, and the width of its inline maneuver lines, unless their texts or its title need more; the margins
// of a box's name strip on both sides of its title.
constexpr double kStateWidth = 2000;
constexpr double kStateHeight = 1000;
constexpr double kInlineManeuverWidth = 1800;
constexpr double kTitleMargins = 400 + 200;

QString num(double v) { return NumText(v); }

// The parts of a box that reach right of or below a window's inside, as far as they lie right of its left and below
// its top.
std::vector<QRectF> partsBeyond(const QRectF& box, const QRectF& inside) {
    std::vector<QRectF> parts;
    const QRectF right(QPointF(qMax(box.left(), inside.right()), qMax(box.top(), inside.top())), box.bottomRight());
    const QRectF below(QPointF(qMax(box.left(), inside.left()), qMax(box.top(), inside.bottom())),
                       QPointF(qMin(box.right(), inside.right()), box.bottom()));
    for (const QRectF& part : {right, below})
        if (part.width() > 0 && part.height() > 0) parts.push_back(part);
    return parts;
}

}  // namespace

const QString& EditorCanvas::readableText(bool condition, QStringView expression) {
    QHash<QString, QString>& kept = condition ? m_composedConditions : m_composedActions;
    auto hit = kept.constFind(QString::fromRawData(expression.data(), expression.size()));
    if (hit == kept.constEnd()) {
        if (kept.size() > kComposedTexts) kept.clear();
        const QString key = expression.toString();
        hit = kept.insert(
            key, condition ? core().Presentacondiciones(key, QString()) : core().Presentaaccion(key, QString()));
    }
    return *hit;
}

void EditorCanvas::Dibujatarea(const QString& taskKey) { drawTask(taskKey, taskTexts(taskKey)); }

EditorCanvas::TaskTexts EditorCanvas::taskTexts(const QString& taskKey) {
    TaskTexts t;
    t.list = core().Getsec(taskKey, t.sequence, t.positions, t.props);
    return t;
}

bool EditorCanvas::drawTask(const QString& taskKey, const TaskTexts& texts) {
    const QString& sequence = texts.sequence;
    const QString& list = texts.list;
    const QString& positions = texts.positions;
    // A window drawn again shows its widened box again if it has one.
    const int n = numbertext::intValue(Mid(taskKey, 5));
    if (n == m_overlayWindow) hideOverlay();
    if (sequence.isEmpty()) return false;
    const QString defaultState = Item(texts.props, 0, QStringLiteral("|"));
    // The texts are read in place: segments, header and state items are views of the sequence.
    textviews::Parts segments;
    textviews::split(sequence, u"<$>", segments);
    textviews::Parts header;
    textviews::split(segments.at(0), u'|', header);

    // A window exists for the tasks 0 to 23 only, and is placed from a four-part geometry: a task that cannot be
    // drawn is skipped and logged, and the other windows are still drawn.
    if (n < 0 || n >= kWindows || Mid(taskKey, 5).isEmpty()) {
        logTask(taskKey, 340);
        return false;
    }
    if (header.size() < 8) {
        logTask(taskKey, 9);
        return false;
    }
    // The window stands where its record places it, moved and sized as little as keeps it within the canvas.
    const QRectF stored(numbertext::value(header.at(0)), numbertext::value(header.at(1)),
                        numbertext::value(header.at(2)), numbertext::value(header.at(3)));
    const QRectF place = fitWindow(stored, windowRoom());
    const double x = place.x();
    const double y = place.y();
    const double w = place.width();
    const double h = place.height();
    // What the window shows inside its frame, below its title strip.
    const QRectF inside(x + kWindowFrame, y + kTitleHeight, w - 2 * kWindowFrame, h - kTitleHeight - kWindowFrame);
    m_offsets.cache(n, header.at(4).toString());
    const double dx = numbertext::value(m_offsets.Leedesplazamiento(0, n));
    const double dy = numbertext::value(m_offsets.Leedesplazamiento(1, n));
    const QString id = Mid(taskKey, 2);
    m_zones.addWindow(m_zones.count(), id);
    const QString windowKey = Right(QStringLiteral("00") + QString::number(n), 2) + QLatin1Char(':') + header.at(6) +
                              kBar + id + QStringLiteral("¦NOLK");
    const QString kinds = QStringLiteral("SEC:BTN:CPS:CMX:SZS:MVS");
    if (m_recording) {
        m_recording->windowKey = windowKey;
        m_recording->stored = stored;
        m_recording->geometry = place;
        m_recording->offset = header.at(4).toString();
        m_recording->stateIds.reserve(segments.size());
        m_recording->boxes.reserve(segments.size());
    }
    TskPrint(windowKey, kinds, x, y, w, h);
    // The window's contents take the pointer where the window shows them: within its inside, and a widened box also
    // where the overlay shows it past the inside.
    const int contents = m_zones.count();

    const QStringView flags = header.at(7);

    // The state the start origin enters keeps room for the origin's label left of it.
    StartRoom& start = m_startRooms[static_cast<size_t>(n)];
    start = StartRoom();
    {
        textviews::Parts origins;
        textviews::split(QStringView(list).mid(1), u'|', origins);
        for (int g = 0; g + 7 < origins.size(); g += 8) {
            if (origins.at(g + 3).mid(1, 6) != u"ORG000") continue;
            double fitted = 0;
            const QString label = fittedLine(window(n).bold(), origins.at(g + 2).mid(2), 1200, fitted);
            start.state = origins.at(g + 4).mid(1).toString();
            start.least = startOriginLeast(window(n).textWidth(label));
            break;
        }
    }

    // Where each state and shown block stands and how wide its box is, before anything is drawn: the start origin
    // keeps clear of the blocks.
    struct Box {
        QStringView key;
        QString element;
        QString kinds;
        double x = 0;
        double y = 0;
        double width = 0;
        double natural = 0;   // the width its title and inline maneuvers need
        bool within = false;  // it begins within the window's inside
        qint32 colour = 0xF0F0F0;
        QStringList inlineTexts;
    };
    std::vector<Box> boxes;
    boxes.reserve(segments.size());
    std::vector<textviews::Parts> stateItems(segments.size());
    // The shifts are views of the window's texts, kept while its transitions are drawn.
    struct ForgetPlaces {
        QHash<ViewKey, QPointF>& table;
        ~ForgetPlaces() { table.clear(); }
    } forgetPlaces{m_drawnStates};
    // The width a maneuver's readable text needs, its blanks measured as quotes as its line's fitting does.
    const auto needed = [this](const QString& text) {
        return std::round(m_canvas->textWidth(ZoneMap::Primeritem(text).replace(QLatin1Char(' '), QLatin1Char('"'))));
    };
    const auto maneuverText = [this](const textviews::Parts& items, int t) -> QString {
        const int k = 4 + 3 * t;
        return readableAction(items.value(k + 1)) + kBar + items.value(k).mid(1) + QStringLiteral("¦NOLK¦MNB");
    };
    double row = 400;
    for (int b = 1; b < segments.size(); ++b) {
        textviews::Parts& items = stateItems[static_cast<size_t>(b)];
        textviews::split(segments.at(b), u'|', items);
        if (items.size() < 4) continue;
        Box box;
        box.key = items.at(2);
        const int number = numbertext::intValue(box.key.mid(4, 3));
        box.element = box.key.mid(1) + QLatin1Char(':') + items.at(3) + QStringLiteral("¦EST") + box.key.mid(4) +
                      QStringLiteral("¦NOLK");
        // A box is as wide as its title and the inline maneuvers it shows need, so that each reads whole: the
        // title between the name strip's margins, a state's also in bold (as the current state shows it).
        QString title = items.at(3).toString();
        const double bold = number < 600 ? m_metrics.width(title, true) : 0;
        const double plain = m_metrics.width(title.replace(QLatin1Char(' '), QLatin1Char('"')), false) + 1;
        const double titled = qMax(kStateWidth, std::ceil(qMax(plain, bold)) + kTitleMargins);
        if (number >= 600) {
            if (b > 4 || flags.mid(2 * b - 2, 1) == u"1") {
                box.x = x + numbertext::value(items.at(0));
                box.y = y + row;
                box.kinds = QStringLiteral("ETD:BTG:NME:NOT:NOT:NOT");
                row += 1100;
            }
        } else {
            const QPointF stored(numbertext::value(items.at(0)), numbertext::value(items.at(1)));
            const double least = box.key.mid(1) == start.state ? start.least : kWindowFrame;
            const QPointF held = statePlace(stored, QSizeF(titled, kStateHeight), QSizeF(w, h), least);
            box.x = dx + x + held.x();
            box.y = dy + y + held.y();
            box.kinds = QStringLiteral("ETD:BTE:NME:NOT:NOT:MVE");
            if (box.key == defaultState) box.colour = 0xF0E0F0;
        }
        box.width = titled;
        const int triples = (static_cast<int>(items.size()) - 4) / 3;
        for (int t = 0; box.x > 0 && t < triples && t < 3; ++t) {
            box.inlineTexts << maneuverText(items, t);
            box.width = qMax(box.width, needed(box.inlineTexts.last()) + kStateWidth - kInlineManeuverWidth);
        }
        box.natural = box.width;
        box.within = box.x > 0 && inside.contains(QPointF(box.x, box.y));
        // A state whose box begins within the window shows its title and its maneuvers' first characters within it:
        // narrowed to the window's inside, though no narrower than its title and its button strip need, and moved
        // left and up as little as it must. Its transitions meet a state where it is drawn.
        if (number < 600 && box.within) {
            box.width = qMax(titled, qMin(box.width, inside.right() - box.x));
            box.x = qMax(qMin(box.x, inside.right() - box.width), inside.left());
            box.y = qMax(qMin(box.y, inside.bottom() - kStateHeight), inside.top());
        }
        const QPointF drawn(box.x, box.y);
        if (number < 600 && !m_drawnStates.contains(ViewKey{box.key.mid(1)}))
            m_drawnStates.insert(ViewKey{box.key.mid(1)}, drawn);
        boxes.push_back(std::move(box));
    }

    m_blockBoxes.clear();
    for (const Box& box : boxes)
        if (box.x > 0 && numbertext::intValue(box.key.mid(4, 3)) >= 600)
            m_blockBoxes.emplace_back(box.x, box.y, box.width, kStateHeight);
    Dibujatransiciones(list, positions, x, y, dx, dy);
    m_blockBoxes.clear();

    // A hovered state's widened box: drawn over the states and under the labels of transitions and origins.
    std::vector<DeferredItem> widened;
    QRectF resting;
    std::vector<QRectF> beyond;

    size_t next = 0;
    for (int b = 1; b < segments.size(); ++b) {
        const textviews::Parts& items = stateItems[static_cast<size_t>(b)];
        if (items.size() < 4) continue;
        const Box& box = boxes[next++];
        const QStringView stateId = box.key.mid(1);
        m_zones.addWindow(m_zones.count(), QStringLiteral("EST") + box.key.mid(4));
        const double X = box.x;
        const double Y = box.y;
        const double stateWidth = box.width;
        const double inlineWidth = stateWidth - kStateWidth + kInlineManeuverWidth;
        const int triples = (static_cast<int>(items.size()) - 4) / 3;
        const auto locked = [&](int t) { return items.value(4 + 3 * t + 2) == u"X"; };
        if (!box.kinds.isEmpty()) Cajaestado(box.element, box.kinds, X, Y, stateWidth, kStateHeight, box.colour);
        if (X <= 0) continue;

        // Maneuvers: three inline, or all of them in a widened box drawn over the window while hovered.
        double offset = 400;
        if (m_recording) m_recording->stateIds << stateId.toString();
        if (maneuversOpen(stateId)) {
            QStringList texts;
            // The widened box covers the state's box as wide as its title and maneuvers need. It keeps the box's
            // left and top and its lines keep their places, so that what is under the pointer stays there; it grows
            // right and down.
            double lineWidth = qMax(1860.0, box.natural - 160);
            for (int t = 0; t < triples; ++t) {
                texts << maneuverText(items, t);
                lineWidth = qMax(lineWidth, needed(texts.last()));
            }
            const double lineHeight = m_canvas->textHeight(items.value(4).toString());
            const double boxHeight = qMax(900.0, triples * lineHeight + 400);
            DeferredItem expanded;
            expanded.kind = DeferredItem::State;
            expanded.text = box.element;
            expanded.kinds = box.kinds;
            expanded.x = X;
            expanded.y = Y;
            expanded.width = lineWidth + 160;
            expanded.height = boxHeight + 100;
            expanded.colour = 16777215;
            resting = QRectF(X, Y, stateWidth, kStateHeight);
            // Where a box that begins within the window reaches past its inside, the overlay shows it, one pixel
            // wider and taller for its outline.
            const double px = twips::kPerPixel;
            if (box.within) beyond = partsBeyond(QRectF(X, Y, expanded.width + px, expanded.height + px), inside);
            widened.push_back(std::move(expanded));
            for (int t = 0; t < triples; ++t) {
                DeferredItem line;
                line.kind = DeferredItem::Maneuver;
                line.x = X + 40;
                line.y = Y + offset;
                line.width = lineWidth;
                // As inline: the box is white, and a white fill would cover the underscores of the line above.
                line.colour = locked(t) ? 0xC8C8C8 : 0;
                line.window = n;
                line.text = texts.at(t);
                widened.push_back(std::move(line));
                offset += lineHeight;
            }
        } else {
            for (int t = 0; t < box.inlineTexts.size(); ++t) {
                if (!nearWindow(n, X + 40, Y + offset)) continue;  // a line that draws nothing takes no height
                // The zone key as Lineamaniobra makes it from the maneuver's text, built in one piece.
                offset += maneuverLine(X + 40, Y + offset, inlineWidth, locked(t) ? 0xC8C8C8 : 0, n,
                                       box.inlineTexts.at(t) + kManeuverZone);
            }
        }
    }
    const int widenedFrom = m_zones.count();
    drawWidened(widened, resting);
    const int widenedTo = m_zones.count();
    Dibujadiferidos();
    std::vector<QRectF> shown{inside};
    m_zones.clipReach(contents, widenedFrom, shown);
    m_zones.clipReach(widenedTo, m_zones.count(), shown);
    shown.insert(shown.end(), beyond.begin(), beyond.end());
    m_zones.clipReach(widenedFrom, widenedTo, shown);
    if (!beyond.empty()) drawOverlay(n, widened, std::move(beyond));
    Marcoventana(windowKey, kinds, x, y, w, h);
    return true;
}

void EditorCanvas::drawOverlay(int n, const std::vector<DeferredItem>& widened, std::vector<QRectF> parts) {
    const DeferredItem& box = widened.front();
    // The box and its outline, on the window's pixels, so that its parts meet the window's drawing without a seam.
    const Surface& w = window(n);
    const double px = twips::kPerPixel;
    const double left = w.left() + std::floor((box.x - w.left()) / px) * px;
    const double top = w.top() + std::floor((box.y - w.top()) / px) * px;
    Surface& o = *m_overlay;
    o.setGeometry(left, top, box.x + box.width + px - left, box.y + box.height + px - top);
    o.setForeColor(0);
    o.setLineWidth(1);
    o.setBold(false);
    o.clear();
    // The window's own drawing operations draw the items on the overlay put in the window's place for a while.
    struct InWindowsPlace {
        EditorCanvas& view;
        int n;
        int zones;
        WindowRecord* recording;
        InWindowsPlace(EditorCanvas& v, int window)
            : view(v), n(window), zones(v.m_zones.count()), recording(std::exchange(v.m_recording, nullptr)) {
            std::swap(view.m_windows[static_cast<size_t>(n)], view.m_overlay);
        }
        ~InWindowsPlace() {
            std::swap(view.m_windows[static_cast<size_t>(n)], view.m_overlay);
            view.m_recording = recording;
            view.m_zones.truncate(zones);
        }
    } inPlace(*this, n);
    for (const DeferredItem& d : widened) drawDeferred(d);
    o.setVisible(true);
    m_overlayWindow = n;
    m_overlayParts = std::move(parts);
}

void EditorCanvas::drawWidened(const std::vector<DeferredItem>& widened, const QRectF& resting) {
    std::vector<QRectF> printed;
    struct Printing {
        std::vector<QRectF>*& into;
        ~Printing() { into = nullptr; }
    } printing{m_printed};
    m_printed = &printed;
    for (const DeferredItem& d : widened) {
        const int first = m_zones.count();
        printed.assign(1, resting);
        drawDeferred(d);
        m_zones.setReach(first, printed);
    }
}

void EditorCanvas::hideOverlay() {
    m_overlayWindow = -1;
    m_overlayParts.clear();
    m_overlay->setVisible(false);
}

QRectF EditorCanvas::fitWindow(const QRectF& stored, const QSizeF& room) {
    if (room.width() <= 0 || room.height() <= 0) return stored;
    const double w = qMin(stored.width(), room.width());
    const double h = qMin(stored.height(), room.height());
    return QRectF(qBound(0.0, stored.x(), room.width() - w), qBound(0.0, stored.y(), room.height() - h), w, h);
}

QSizeF EditorCanvas::windowRoom() const {
    // The coordinates strip, shown at the canvas's foot, covers what lies under it.
    const bool strip = options().readOption(QStringLiteral("Opcion_VerCoordenadas")) == QLatin1String("1");
    return QSizeF(m_canvas->width(), m_canvas->height() - (strip ? kCoordinatesStrip : 0));
}

void EditorCanvas::TskPrint(const QString& windowKey, const QString& kinds, double x, double y, double w, double h) {
    const int n = numbertext::intValue(Left(windowKey, 2));
    if (!windowIndexValid(n)) return;
    Surface& s = window(n);
    placeWindow(n, windowKey, x, y, w, h);
    s.setForeColor(0);
    s.setLineWidth(1);
    s.setBold(false);
    s.clear();
    const QString rest = Mid(windowKey, 4);
    m_zones.Agregazona(x, y, w, h, rest + kBar + Left(kinds, 3) + QStringLiteral("¦WIN¦0¦0¦1¦1"));
    m_zones.Agregazona(x, y, w, kTitleHeight, rest + QStringLiteral("¦CPS¦WIN¦0¦0¦1¦1"));
}

void EditorCanvas::placeWindow(int n, const QString& windowKey, double x, double y, double w, double h) {
    Surface& s = window(n);
    s.setGeometry(x, y, w, h);
    s.setVisible(true);
    s.setStacking(++m_stacking);
    TitleLabel& t = m_titles[static_cast<size_t>(n)];
    t.bold = n == m_focusTask;
    t.caption = ZoneMap::Primeritem(Mid(windowKey, 4));
    if (Left(windowKey, 2) == m_hmiTask) t.caption += QStringLiteral("   ( Hmi )");
    t.left = 300;
    t.top = 70;
    t.width = std::fabs(w - 1000);
    t.height = std::fabs(kTitleHeight - 70);
    t.visible = true;
}

void EditorCanvas::Marcoventana(const QString& windowKey, const QString& kinds, double x, double y, double w,
                                double h) {
    const int n = numbertext::intValue(Left(windowKey, 2));
    if (!windowIndexValid(n)) return;
    Surface& s = window(n);
    const QString rest = Mid(windowKey, 4);
    s.box(30, 30, s.width() - 60, 285, 0xFFFFE0, true);
    s.line(0, kTitleHeight, s.width(), kTitleHeight);
    Manijamover(x + 40, y + 40, 220, 200, n,
                rest + QStringLiteral("¦MVS¦WIN¦") + num(x) + kBar + num(y) + kBar + num(w) + kBar + num(h));
    const double button = 0.9 * kTitleHeight;
    const QString corner = Mid(kinds, 13, 2);
    Botonesquina(x + w, y, button, kTitleHeight, 0xC0C0FF, n, rest + kBar + corner + QStringLiteral("1¦WIN¦0¦0¦1¦1"));
    Botonesquina(x + w - button, y, button, kTitleHeight, 0xFFC0C0, n,
                 rest + kBar + corner + QStringLiteral("2¦WIN¦0¦0¦1¦1"));
    Manijatamano(x + w, y + h, kTitleHeight, kTitleHeight, n,
                 windowKey + kBar + Mid(kinds, 17, 3) + QStringLiteral("¦WIN¦") + num(x) + kBar + num(y) + kBar +
                     num(w) + kBar + num(h));
    Marcoredondeado(15, 15, s.width() - 30, s.height() - 30, n, 100);
}

void EditorCanvas::Ocultaventanas(const QString& openTasks) {
    for (int i = 0; i < kWindows; ++i) {
        Surface& s = window(i);
        if (!s.visible()) continue;
        if (!openTasks.contains(QStringLiteral(";TSK") + ZeroFill(static_cast<qint64>(i), 3))) {
            s.setVisible(false);
            m_titles[static_cast<size_t>(i)].visible = false;
            if (i == m_overlayWindow) hideOverlay();
        }
    }
}

void EditorCanvas::Cajaestado(const QString& element, const QString& kinds, double x, double y, double w, double h,
                              qint32 colour) {
    // The parts of the element and of the kinds are read in place (Mid and Left of them).
    const QStringView e(element);
    const QStringView k(kinds);
    const int n = numbertext::intValue(e.mid(10, 2));
    if (!windowIndexValid(n)) return;
    if (!nearWindow(n, x, y)) return;
    Surface& s = window(n);
    const double L = s.left();
    const double T = s.top();
    const QString rest = e.mid(13).toString();
    const QStringView state = e.left(12);
    if (m_recording) m_recording->boxes << state.toString();
    const int marks = stateMarks(state);
    const double strip = s.textHeight(rest) + 40;
    s.box(x - L, y - T, w, h, colour, true);
    m_zones.Agregazona(x, y, w, h, rest + kBar + k.left(3) + QStringLiteral("¦WIN¦0¦0¦1¦1"));
    Cajatitulotarea(x, y, w, strip, colour - 32, n, rest + kBar + k.mid(8, 3) + QStringLiteral("¦WIN¦0¦0¦1¦1¦400¦200"),
                    marks & 1 ? -1 : 0);
    const QStringView move = k.mid(20, 3);
    if (move != u"NOT") {
        QString key;
        key.reserve(rest.size() + 64);
        key += rest + kBar + move + QStringLiteral("¦WIN¦");
        numbertext::append(key, x);
        key += kBar;
        numbertext::append(key, y);
        key += kBar;
        numbertext::append(key, w);
        key += kBar;
        numbertext::append(key, h);
        Manijamover(x, y, 1.2 * strip, strip, n, key);
    }
    const QStringView buttons = k.mid(4, 3);
    Barrabotones(x, y + strip, w, n, rest + kBar + buttons + QStringLiteral("¦WIN¦0¦0¦1¦1¦") + buttons);
    Marcoredondeado(x - L, y - T, w, h, n, 100);
    qint32 outline = -1;
    if (marks & 2) outline = 0xD00000;
    else if (marks & 4) outline = 0x0000FF;
    if (outline >= 0) {
        s.setLineWidth(2);
        s.box(x - L - 50, y - T - 50, w + 100, h + 100, outline);
        s.setLineWidth(1);
    }
}

bool EditorCanvas::nearWindow(int n, double x, double y) {
    const Surface& s = window(n);
    const double L = s.left();
    const double T = s.top();
    return L - 1000 < x && x < L + s.width() + 1000 && T - 1000 < y && y < T + s.height() + 1000;
}

namespace {

// Where a maneuver line's text stands: Lineamaniobra hands Textotarea the zone's left plus kManeuverTextLeft, and
// Textotarea prints kTaskTextIndent further in; the zone is kManeuverZoneExtra wider than the text's width.
constexpr double kManeuverTextLeft = 20;
constexpr double kTaskTextIndent = 40;
constexpr double kManeuverZoneExtra = 80;

// A line of a task window text fitted to the width as Ajustatextotarea fits it, and (measured) the width of what
// is kept with its blanks measured as quotes, all from one measured copy of the line.
QString fitLine(const TextMetrics& m, bool bold, QStringView line, double width, double& measured) {
    if (width <= 0) {
        measured = m.width(QString(), bold);
        return QString();
    }
    QString shown = line.toString();
    shown.replace(QLatin1Char(' '), QLatin1Char('"'));
    const double full = m.width(shown, bold);
    const qint64 k = RoundEven(width / (full + 1) * line.size());
    if (k >= line.size()) {
        measured = full;
        return line.toString();
    }
    const qsizetype keep = static_cast<qsizetype>(qMax<qint64>(k, 0));
    measured = m.width(shown.left(keep), bold);
    return keep == 0 ? QString() : line.left(keep).toString();
}

}  // namespace

QString EditorCanvas::fittedLine(bool bold, QStringView line, double width, double& measured) {
    // Looked for through a key on the line's own characters; a line kept gets a copy of them.
    auto hit = m_fits.constFind(FitKey{bold, width, QString::fromRawData(line.data(), line.size())});
    if (hit == m_fits.constEnd()) {
        if (m_fits.size() > kFittedLines) m_fits.clear();
        Fit fit;
        fit.kept = fitLine(m_metrics, bold, line, width, fit.measured);
        hit = m_fits.insert(FitKey{bold, width, line.toString()}, fit);
    }
    measured = hit->measured;
    return hit->kept;
}

double EditorCanvas::Lineamaniobra(double x, double y, double w, qint32 colour, int n, const QString& text) {
    if (!nearWindow(n, x, y)) return 0;
    return maneuverLine(x, y, w, colour, n, text + kManeuverZone);
}

double EditorCanvas::maneuverLine(double x, double y, double w, qint32 colour, int n, const QString& key) {
    double width = w;
    const double height = Textotarea(x + kManeuverTextLeft, y, width, 1, colour, -1, n, key);
    m_zones.Agregazona(x, y, w + kManeuverZoneExtra, height, key);
    return height;
}

int EditorCanvas::clickedCharacter(ZoneText zone, const QString& text, double x, double y, double zoneWidth) {
    // The character of a line under a point offset twips right of where the line is printed; its length + 1 right of
    // the line.
    const auto inLine = [this](const QString& line, double offset) {
        for (int n = 1; n <= Len(line); ++n)
            if (m_metrics.width(Left(line, n), false) >= offset) return n;
        return Len(line) + 1;
    };
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (zone == ZoneText::Maneuver) {
        const QString& line = lines.at(0);
        double measured = 0;
        const QString drawn = fittedLine(false, line, zoneWidth - kManeuverZoneExtra, measured);
        const int n = inLine(drawn, x - kManeuverTextLeft - kTaskTextIndent);
        return drawn.size() == line.size() ? n : qMin(n, Len(drawn));
    }
    // A condition's zone is no wider than its widest drawn line and ends left of where that line's print ends, so
    // a point in it falls on the drawn part of a line: the lines are measured whole.
    const double h = m_metrics.lineHeight(false);
    int before = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if ((i + 1) * h > y) return before + inLine(lines.at(i), x - kTaskTextIndent);
        before += Len(lines.at(i)) + 2;
    }
    return before;
}

double EditorCanvas::Textotarea(double x, double y, double& w, int lineLimit, qint32 colour, int fixed, int n,
                                const QString& text) {
    Surface& s = window(n);
    // The lines of the text's first item, at most lineLimit of them, each fitted to the width.
    const QStringView whole(text);
    const qsizetype bar = whole.indexOf(QChar(0xA6));
    textviews::Parts parts;
    textviews::split(bar < 0 ? whole : whole.left(bar), u"\r\n", parts);
    const qsizetype count = qMin<qsizetype>(parts.size(), qMax(0, lineLimit));
    QVarLengthArray<QString, 4> lines;
    QVarLengthArray<double, 4> heights;
    double height = 0;
    double widest = 0;
    for (qsizetype i = 0; i < count; ++i) {
        double measured = 0;
        lines.append(fittedLine(s.bold(), parts.at(i), w, measured));
        widest = qMax(widest, measured);
        heights.append(s.textHeight(lines.back()));
        height += heights.back();
    }
    if (fixed == 0 && w > widest) w = widest;
    const double L = s.left();
    const double T = s.top();
    if (colour > 0) s.box(x - L, y - T, w + 70, height + 20, colour, true);
    double at = y;
    for (int i = 0; i < lines.size(); ++i) {
        Imprimetarea(lines.at(i), x + kTaskTextIndent, at, n);
        at += heights.at(i);
    }
    return height;
}

double EditorCanvas::Textolienzo(double x, double y, double& w, int lineLimit, qint32 colour, int fixed,
                                 const QString& text) {
    Surface& s = *m_canvas;
    QStringList lines = text.split(QStringLiteral("\r\n")).mid(0, qMax(0, lineLimit));
    double height = 0;
    double widest = 0;
    QList<double> heights;
    for (QString& line : lines) {
        line = Ajustatexto(line, w);
        widest = qMax(widest, s.textWidth(line));
        heights << s.textHeight(line);
        height += heights.last();
    }
    if (fixed == 0 && w > widest) w = widest;
    if (colour > 0) s.box(x, y, w + 80, height, colour, true);
    double at = y;
    for (int i = 0; i < lines.size(); ++i) {
        Imprimelienzo(lines.at(i), x + 40, at);
        at += heights.at(i);
    }
    return height;
}
