// Drawing primitives of the editor: labels with their connection points, titled boxes, rounded frames, handles,
// corner buttons, button strips and their tips, text printing and fitting; the deferred drawing list and the two
// boxes of the application view. Most primitives register the zone of what they draw.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "taskeditor/editorcanvas.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/basictext.h"
#include "ports/indicatorport.h"
#include "taskeditor/numbertext.h"
#include "taskeditor/textmetrics.h"

using namespace txt;

namespace {

// Separates the items of a zone key. Items are counted from 0: the title of Cajatitulo is item 0,
// its margins are items 9 and 10.
const QString kBar = QString(QChar(0xA6));

QString num(double v) { return NumText(v); }

const QString kEllipsis = QString(QChar(0x2026));

// How many characters two texts share at their start, and at their end.
qsizetype sharedStart(const QString& a, const QString& b) {
    // The shorter text bounds the count, so at() stays in range. A name that begins the other one
    // counts whole: "Pump" and "Pump 2" share 4.
    const qsizetype most = qMin(a.size(), b.size());
    qsizetype k = 0;
    while (k < most && a.at(k) == b.at(k)) ++k;
    return k;
}

// Counted without regard to sharedStart, so the two counts may cover the same characters: "AA" and
// "AAA" share 2 at the start and 2 at the end.
qsizetype sharedEnd(const QString& a, const QString& b) {
    const qsizetype most = qMin(a.size(), b.size());
    qsizetype k = 0;
    while (k < most && a.at(a.size() - 1 - k) == b.at(b.size() - 1 - k)) ++k;
    return k;
}

// `name`, wider than `room`, shortened to it with "…" in its middle: as many characters as fit, as many of its start
// as of its end (names most often differ at their end: numbers, suffixes). Where another name of `others` would then
// read the same (it shares as long a start and end), the start or the end is taken longer until no other does, the way
// that keeps more characters; where neither way fits, the part where it parts from the name most like it is shown too,
// between two "…". "" where not even "…" fits.
QString shortenedName(const Surface& s, const QString& name, double room, const QStringList& others) {
    const qsizetype n = name.size();
    if (n == 0 || s.textWidth(kEllipsis) > room) return QString();
    // The searches add the widths of the characters (the font has no kerning); the text found is measured whole and
    // taken a character shorter while it is wider than the room.
    std::vector<double> before(size_t(n) + 1, 0);  // the width of each start
    // before[i] is the width of the first i characters, so span gets the width of a run by one
    // subtraction instead of measuring a new text at each step of the searches.
    for (qsizetype i = 0; i < n; ++i) before[size_t(i) + 1] = before[size_t(i)] + s.textWidth(name.at(i));
    const double ellipsis = s.textWidth(kEllipsis);
    const auto span = [&](qsizetype from, qsizetype count) {
        return before[size_t(from + count)] - before[size_t(from)];
    };
    // Start, "…", end; or start, "…", a part from `middle`, "…", end.
    struct Cut {
        // start, end and part are counts of characters, while middle is an index into the name; -1
        // there means a cut with a single "…".
        qsizetype start = 0, end = 0, middle = -1, part = 0;
    };
    const auto width = [&](const Cut& c) {
        return span(0, c.start) + ellipsis + span(n - c.end, c.end) +
               (c.middle < 0 ? 0 : ellipsis + span(c.middle, c.part));
    };
    const auto text = [&](const Cut& c) -> QString {
        if (c.middle < 0) return name.left(c.start) + kEllipsis + name.right(c.end);
        return name.left(c.start) + kEllipsis + name.mid(c.middle, c.part) + kEllipsis + name.right(c.end);
    };
    // The largest count in [least, most] for which `fitting` holds (widths grow with the characters taken); least - 1
    // where none does.
    const auto largest = [](qsizetype least, qsizetype most, const auto& fitting) {
        // The range is checked before the predicate runs, because an empty range can come with a
        // start longer than the name, for which span would read outside the table.
        if (most < least || !fitting(least)) return least - 1;
        // A binary search that keeps fitting(least) true. The + 1 rounds the midpoint up: with
        // least 3 and most 4 it tries 4, whereas rounding down would try 3 again without end.
        while (least < most) {
            const qsizetype k = (least + most + 1) / 2;
            if (fitting(k)) least = k;
            else most = k - 1;
        }
        return least;
    };
    // Works on its own copy of the cut and takes characters from the longest piece, so the pieces
    // stay balanced. When start and end are equally long the end gives way first. It stops at the
    // latest when no character is left beside the "…".
    const auto measured = [&](Cut c) {
        QString t = text(c);
        while (s.textWidth(t) > room && c.start + c.end + c.part > 0) {
            qsizetype& longest = c.part > qMax(c.start, c.end) ? c.part : c.start > c.end ? c.start : c.end;
            --longest;
            t = text(c);
        }
        return t;
    };
    // An odd count gives the extra character to the start: 5 becomes 3 and 2.
    const auto halves = [](qsizetype k) { return Cut{(k + 1) / 2, k / 2}; };
    // At most n - 1 characters are kept, so the "…" stands for at least one.
    const qsizetype kept = largest(0, n - 1, [&](qsizetype k) { return width(halves(k)) <= room; });
    const Cut even = halves(qMax(kept, qsizetype(0)));
    std::vector<std::pair<qsizetype, qsizetype>> shared;
    // The list may hold the name itself, or a duplicate of it. Such an entry matches any cut, so
    // keeping it would make a distinct text impossible.
    for (const QString& other : others)
        if (other != name) shared.emplace_back(sharedStart(name, other), sharedEnd(name, other));
    // Another name reads the same under a cut when it shares both the start and the end shown.
    // "Valve 12 open" and "Valve 17 open" share 7 and 5, so a cut of 3 and 3 fits both, while a
    // start of 8 tells them apart. The pointer refers into shared, which must not change after
    // this.
    const auto alike = [&](qsizetype a, qsizetype b) -> const std::pair<qsizetype, qsizetype>* {
        for (const auto& sh : shared)
            if (a <= sh.first && b <= sh.second) return &sh;
        return nullptr;
    };
    const std::pair<qsizetype, qsizetype>* same = alike(even.start, even.end);
    if (!same) return measured(even);
    std::optional<Cut> best;
    for (const bool longerStart : {true, false}) {
        Cut c = even;
        // Each pass takes the chosen side one character past what the matching name shares, so
        // that name cannot match again and the loop ends. The new cut may still match a different
        // name, hence the repeated look-up.
        for (const std::pair<qsizetype, qsizetype>* as = same; as; as = alike(c.start, c.end)) {
            if (longerStart) {
                c.start = as->first + 1;
                // The other side is filled again from nothing with the room that is left, so it
                // may come out shorter than in the even cut. -1 means that the lengthened start
                // does not fit even with an empty end.
                c.end = largest(0, n - 1 - c.start, [&](qsizetype k) { return width(Cut{c.start, k}) <= room; });
            } else {
                c.end = as->second + 1;
                c.start = largest(0, n - 1 - c.end, [&](qsizetype k) { return width(Cut{k, c.end}) <= room; });
            }
            if (c.start < 0 || c.end < 0) break;
        }
        if (c.start < 0 || c.end < 0) continue;
        // Strictly more characters are needed to replace the first result, so on a tie the longer
        // start is kept.
        if (!best || c.start + c.end > best->start + best->end) best = c;
    }
    if (best) return measured(*best);
    // Start, "…", from where it parts from the name most like it, "…", end: a third of the characters each.
    qsizetype parts = 0;
    // Among the names that match the even cut, the one sharing the longest start sets the index
    // where the middle part begins.
    for (const auto& sh : shared)
        if (even.start <= sh.first && even.end <= sh.second) parts = qMax(parts, sh.first);
    const auto thirds = [&](qsizetype k) {
        Cut c;
        c.start = qMin(k / 3, parts);
        c.end = qMin(k / 3, n - parts - 1);
        c.middle = parts;
        c.part = qMin(k - c.start - c.end, n - parts - c.end);
        return c;
    };
    const qsizetype most =
        largest(1, n - 1, [&](qsizetype k) { return thirds(k).part > 0 && width(thirds(k)) <= room; });
    // The search begins at 1, so 0 means that no cut with a middle part fits. The even cut is then
    // shown although another name reads the same.
    return measured(most < 1 ? even : thirds(most));
}

}  // namespace

// ---- Labels ---------------------------------------------------------------------------------------------------------

void EditorCanvas::Etiquetacentro(const QString& key, double x, double y, double w) {
    Surface& s = *m_canvas;
    const double h = s.textHeight(key);
    // A length stored for the element, which is item 1 of the key, replaces the one passed in.
    // This has to come before noteLabel, which shortens the name to the final length.
    w = m_labelLengths.value(ZoneMap::keyItem(key, 1).toString(), w);
    const QString name = noteLabel(key, false, x, y, h, w);
    const double width = s.textWidth(name);
    // The name ends 60 before x and stands on the line, so its left edge depends on the width of
    // the shortened text and not of the whole name.
    s.currentX = x - 60 - width;
    s.currentY = y - h;
    s.print(name);
    s.line(x - w, y, x, y);
    m_labelLines.emplace_back(x, y, x - w, y);  // its links reach its left end
    m_labelNames.emplace_back(x - 60 - width, y - h, width, h);
    // Read before the zone is added, since the count at that moment is the number by which
    // addLabel refers to the new zone.
    const int zone = m_zones.count();
    m_zones.Agregazona(x - w, y - h, w, h, key + kBar + QStringLiteral("CENT") + kBar + QStringLiteral("0¦0¦1¦1"));
    m_zones.addLabel(zone, ZoneMap::keyItem(key, 1).toString());
}

// The mirror of Etiquetacentro: the line runs rightwards from x, the name starts 60 after it, and
// a connection point is drawn at the far end.
void EditorCanvas::Etiquetaderecha(const QString& key, double x, double y, double w) {
    Surface& s = *m_canvas;
    const double h = s.textHeight(key);
    w = m_labelLengths.value(ZoneMap::keyItem(key, 1).toString(), w);
    const QString name = noteLabel(key, true, x, y, h, w);
    s.currentX = x + 60;
    s.currentY = y - h;
    s.print(name);
    s.line(x, y, x + w, y);
    m_labelLines.emplace_back(x, y, x + w, y);
    m_labelNames.emplace_back(x + 60, y - h, s.textWidth(name), h);
    const int zone = m_zones.count();
    // The extra 100 of width takes in the circle of the connection point, which spans x + w to x +
    // w + 100.
    m_zones.Agregazona(x, y - h, w + 100, h + 30,
                       key + kBar + QStringLiteral("RIGT") + kBar + QStringLiteral("0¦0¦1¦1"));
    m_zones.addLabel(zone, ZoneMap::keyItem(key, 1).toString());
    Puntoconexion(ZoneMap::Antesultimo(key), x + w, y);
}

// Gets the text to show for a label and records it under its element. A name that had to be
// shortened is also put in m_cutLabels, with its geometry and the length at which it would fit
// whole.
QString EditorCanvas::noteLabel(const QString& key, bool rightwards, double x, double y, double h, double w) {
    const QString element = ZoneMap::keyItem(key, 1).toString();
    const QString whole = ZoneMap::Primeritem(key);
    const QString name = labelName(whole, w);
    m_shownNames.insert(element, name);
    if (name != whole) {
        const QString kind = ZoneMap::Ultimoitem(key);
        // Labels of neither column belong to the last entry of m_blocks, so a block must be in
        // that list before its labels are drawn.
        const int owner = kind == u"ENT" ? kInputColumn : kind == u"QIT" ? kOutputColumn : int(m_blocks.size()) - 1;
        // The length needed is the width rounded up plus the 100 that labelName holds back, and 1
        // to spare: a name 1234.5 wide asks for 1336, which leaves it a room of 1236.
        m_cutLabels.push_back({element, rightwards, x, y, h, w, std::ceil(m_canvas->textWidth(whole)) + 101, owner});
    }
    return name;
}

QString EditorCanvas::labelName(const QString& name, double length) const {
    // Of the 100 held back, 60 lie between the name and the x of its label and 40 remain at the
    // other end. A label 1000 long thus holds a name up to 900 wide.
    const double room = length - 100;
    if (m_canvas->textWidth(name) <= room) return name;
    return shortenedName(*m_canvas, name, room, viewNames());
}

void EditorCanvas::Puntoconexion(const QString& key, double x, double y) {
    Surface& s = *m_canvas;
    s.box(x + 25, y - 25, 50, 50, 0xC0C0C0, true);
    s.circle(x + 50, y, 50);
    // The zone is centred on the circle, at x + 50, and reaches 60 beyond it on each side, which
    // makes the small point easier to hit.
    m_zones.Agregazona(x - 60, y - 110, 220, 220, key + QStringLiteral("¦CON¦CON¦0¦0¦1¦1"));
}

// ---- Boxes and frames -----------------------------------------------------------------------------------------------

void EditorCanvas::Marcoredondeado(double x, double y, double w, double h, int surface, double radius) {
    // The coordinates are used as given, without taking off the surface's left and top as the
    // handles do. No zone is registered here.
    Surface& s = surfaceOf(surface);
    // A radius of 0 stands for 100. Neither side should be shorter than twice the radius, or the
    // straight lines run backwards: with a width of 150 the top would go from x + 100 to x + 50.
    const double r = radius == 0 ? 100 : radius;
    s.line(x + r, y, x + w - r, y);
    s.line(x + r, y + h, x + w - r, y + h);
    s.line(x, y + r, x, y + h - r);
    s.line(x + w, y + r, x + w, y + h - r);
    // The angles are radians, running anticlockwise from the right: a quarter turn to a half turn
    // is the top left corner. The sides stop one radius short of the corners, and the arcs join
    // them.
    s.arc(x + r, y + r, r, 1.571, 3.1415, 1);
    s.arc(x + w - r, y + r, r, 0, 1.571, 1);
    s.arc(x + r, y + h - r, r, 3.1415, 4.712, 1);
    s.arc(x + w - r, y + h - r, r, 4.712, 6.283, 1);
}

void EditorCanvas::Cajatitulo(double x, double y, double w, double h, qint32 colour, const QString& key) {
    m_zones.Agregazona(x, y, w, h, key);
    Surface& s = *m_canvas;
    s.box(x, y, w, h, colour, true);
    // Items 9 and 10 of the key are the widths kept free at the left and right of the title, for
    // instance for a handle. The title is fitted and centred between them: with w 3000, margins
    // 400 and 200 and a title 1000 wide, it starts at x + 1100.
    const double a = numbertext::value(ZoneMap::keyItem(key, 9));
    const double b = numbertext::value(ZoneMap::keyItem(key, 10));
    const QString title = Ajustatexto(ZoneMap::keyItem(key, 0).toString(), w - a - b);
    Imprimelienzo(title, x + a + (w - a - b - s.textWidth(title)) / 2, y);
}

void EditorCanvas::Cajatitulotarea(double x, double y, double w, double h, qint32 colour, int n, const QString& key,
                                   int bold) {
    m_zones.Agregazona(x, y, w, h, key);
    Surface& s = window(n);
    // The zone above takes x and y as they come, while drawing in a window is relative to its
    // corner, so left and top are taken off here. Imprimetarea takes them off itself and must be
    // given the plain x and y.
    s.box(x - s.left(), y - s.top(), w, h, colour, true);
    const double a = numbertext::value(ZoneMap::keyItem(key, 9));
    const double b = numbertext::value(ZoneMap::keyItem(key, 10));
    double measured = 0;
    const QString title = fittedLine(s.bold(), ZoneMap::keyItem(key, 0), w - a - b, measured);  // as Ajustatextotarea
    // -1 asks for a bold title. The weight is set before the width is measured for centring, and
    // the window is left not bold afterwards.
    if (bold == -1) s.setBold(true);
    Imprimetarea(title, x + a + (w - a - b - s.textWidth(title)) / 2, y, n);
    if (bold == -1) s.setBold(false);
}

// ---- Handles and buttons --------------------------------------------------------------------------------------------

void EditorCanvas::Manijamover(double x, double y, double w, double h, int surface, const QString& key) {
    Surface& s = surfaceOf(surface);
    // The drawing is moved into the surface's own coordinates, while the zone keeps those passed
    // in. The four squares form a cross about the centre, and the zone covers the whole rectangle.
    const double cx = x + w / 2 - leftOf(surface);
    const double cy = y + h / 2 - topOf(surface);
    s.box(cx - 80, cy - 20, 40, 40, colour::kFore, true);
    s.box(cx + 40, cy - 20, 40, 40, colour::kFore, true);
    s.box(cx - 20, cy - 80, 40, 40, colour::kFore, true);
    s.box(cx - 20, cy + 40, 40, 40, colour::kFore, true);
    m_zones.Agregazona(x, y, w, h, key);
}

void EditorCanvas::Botonesquina(double x, double y, double w, double h, qint32 colour, int surface,
                                const QString& key) {
    Surface& s = surfaceOf(surface);
    // x is the right edge: the button and its zone extend leftwards from it, so callers pass the
    // top right corner of what the button belongs to.
    const double cx = x - w / 2 - leftOf(surface);
    const double cy = y + h / 2 - topOf(surface);
    s.box(cx - 60, cy - 60, 120, 120, colour, true);
    s.circle(cx, cy, 80);
    m_zones.Agregazona(x - w, y, w, h, key);
}

void EditorCanvas::Manijatamano(double x, double y, double w, double h, int surface, const QString& key) {
    Surface& s = surfaceOf(surface);
    // Here x and y are the bottom right corner, and both the circle and the zone lie up and to the
    // left of it.
    s.circle(x - w / 2 - leftOf(surface), y - h / 2 - topOf(surface), 60);
    m_zones.Agregazona(x - w, y - h, w, h, key);
}

// ---- Text -----------------------------------------------------------------------------------------------------------

void EditorCanvas::Imprimelienzo(const QString& text, double x, double y) {
    m_canvas->currentX = x;
    m_canvas->currentY = y;
    m_canvas->print(text);
}

void EditorCanvas::Imprimetarea(const QString& text, double x, double y, int n) {
    Surface& s = window(n);
    // While a list is attached, the rectangle of each text printed in a window is collected, in
    // the coordinates passed in and not those of the window.
    if (m_printed) m_printed->emplace_back(x, y, s.textWidth(text), s.textHeight(text));
    s.currentX = x - s.left();
    s.currentY = y - s.top();
    s.print(text);
}

namespace {

// The first k characters, k the share of the width that the text's measured width allows.
QString fitted(const QString& text, double width, double measured) {
    if (width <= 0) return QString();
    // Assumes characters of average width: 20 characters measuring 999 in a width of 500 give 500
    // / 1000 * 20 = 10. The result is an estimate, so a text of wide letters can come out somewhat
    // wider than asked. The + 1 keeps an empty text from dividing by zero.
    const qint64 k = RoundEven(width / (measured + 1) * Len(text));
    if (k >= Len(text)) return text;
    return Left(text, static_cast<int>(qMax<qint64>(k, 0)));
}

}  // namespace

QString EditorCanvas::Ajustatexto(const QString& text, double width) {
    if (width <= 0) return QString();
    return fitted(text, width, m_canvas->textWidth(text));
}

QString EditorCanvas::Ajustatextotarea(const QString& text, double width, int n) {
    // The window's texts are fitted alike and kept from one paint to the next.
    double measured = 0;
    return fittedLine(window(n).bold(), text, width, measured);
}

// ---- Button strips --------------------------------------------------------------------------------------------------

void EditorCanvas::Barrabotones(double x, double y, double width, int n, const QString& key) {
    // The last three characters of the key choose the strip: BTB goes on the canvas, BTE and BTG
    // on window n. With other endings nothing is drawn and no zone is added.
    const QStringView strip = QStringView(key).right(3);
    if (strip == QLatin1String("BTB")) {
        static const qint32 colours[8] = {0xC0FFFF, 0xB0F0E0, 0xB0FFB0, 0xFFC0A8,
                                          0xFFB0B8, 0xFFC0FF, 0xC0B0F0, 0xFFFFC0};
        m_zones.Agregazona(x, y, width, 200, key);
        Surface& s = *m_canvas;
        for (int b = 0; b < 8; ++b) s.box(x + 250 * b, y, 250, 200, colours[b], true);
        // Outlining every second button is enough to draw all the dividing lines, as each outline
        // supplies the border on both of its sides.
        for (int b = 1; b < 8; b += 2) s.box(x + 250 * b, y, 250, 200, 0x808080);
        s.box(x, y, width, 200);
    } else if (strip == QLatin1String("BTE") || strip == QLatin1String("BTG")) {
        const bool state = strip == QLatin1String("BTE");
        // BTG has the first and seventh buttons in light grey, the same two that have no caption
        // in Ayudaboton. A change to one place needs the other.
        const qint32 colours[8] = {state ? 0xC0C0C0 : 0xF0F0F0, 0xB0F0E0, 0xB0FFB0, 0xFFC0A8, 0xFFB0B8, 0xFFA0D0,
                                   state ? 0xB8A8E8 : 0xF0F0F0, 0xC0E0FF};
        m_zones.Agregazona(x, y, width, 150, key);
        Surface& s = window(n);
        const double wx = x - s.left();
        const double wy = y - s.top();
        for (int b = 0; b < 8; ++b) s.box(wx + 250 * b, wy, 250, 150, colours[b], true);
        for (int b = 1; b < 8; b += 2) s.box(wx + 250 * b, wy, 250, 150, 0x808080);
        s.box(wx, wy, width, 150);
    }
}

void EditorCanvas::Ayudaboton(const QString& strip, const QString& zoneKind, int n) {
    QString captions;
    if (strip == QLatin1String("BTB"))
        captions = QStringLiteral(
            "Agregar Entrada;Propiedades Aplica;Propiedades Tarea;Documentación Aplica;"
            "Documentación Tarea;Editar la Tarea;Clonar la Tarea;Agregar Salida");
    else if (strip == QLatin1String("BTE"))
        captions = QStringLiteral(
            "Agregar Transición;Propiedades Aplicación;Propiedades Tarea;Documentación Aplica;"
            "Documentación Tarea;Documentación estado;Clonar Estado;Agregar Maniobra");
    else if (strip == QLatin1String("BTG"))
        captions = QStringLiteral(
            ";Propiedades Aplicación;Propiedades Tarea;Documentación Aplica;Documentación Tarea;"
            "Documentación estado;;Agregar Maniobra");
    else return;
    // The button number follows the three letters of the kind, so "BTE6" gives 6. The mask holds
    // it within the eight captions: 9 would become 1.
    const int b = numbertext::intValue(Mid(zoneKind, 4)) & 7;
    const QString caption = Item(captions, b, QStringLiteral(";"));
    // A tip of BTE or BTG is kept with its window. If the index is not valid it goes to the canvas
    // tip, as those of BTB do.
    const bool onWindow = strip != QLatin1String("BTB") && windowIndexValid(n);
    // A button without a caption clears the tip of its window and the indicator text, so the tip
    // of the button pointed at before does not linger.
    if (caption.isEmpty()) {
        if (onWindow) m_windowTips[static_cast<size_t>(n)].clear();
        indicators().Muestraseguimiento(QString());
        return;
    }
    const QString tip = QStringLiteral("BOTÓN: ") + caption;
    if (onWindow) m_windowTips[static_cast<size_t>(n)] = tip;
    else m_canvasTip = tip;
    indicators().Muestraseguimiento(tip);
}

// ---- Deferred drawing list and application-view boxes ---------------------------------------------------------------

void EditorCanvas::Dibujadiferidos() {
    // The list is taken out before drawing, so an item deferred meanwhile goes into the emptied
    // member and waits for the next call instead of disturbing this loop. Items are drawn in the
    // order they were added, later ones over earlier ones.
    const std::vector<DeferredItem> items = std::move(m_deferredItems);
    m_deferredItems.clear();
    for (const DeferredItem& d : items) drawDeferred(d);
}

void EditorCanvas::drawDeferred(const DeferredItem& d) {
    switch (d.kind) {
    case DeferredItem::Block:
        // Must come before Cajabloque: the count is then the number of the first zone it adds, the
        // one for the whole block.
        m_zones.addWindow(m_zones.count(), d.tag);
        Cajabloque(d.text, d.kinds, d.x, d.y, d.width, d.height, d.colour, d.summary);
        break;
    case DeferredItem::State: Cajaestado(d.text, d.kinds, d.x, d.y, d.width, d.height, d.colour); break;
    case DeferredItem::Maneuver:
        // A window may have gone since the item was deferred, so items drawn on one are skipped
        // when its index is no longer valid.
        if (windowIndexValid(d.window)) Lineamaniobra(d.x, d.y, d.width, d.colour, d.window, d.text);
        break;
    case DeferredItem::Condition:
        if (windowIndexValid(d.window)) Etiquetacondicion(d.x, d.y, d.width, d.lineLimit, d.colour, d.window, d.text);
        break;
    case DeferredItem::OriginLabel:
        if (windowIndexValid(d.window)) {
            Surface& s = window(d.window);
            // The box is drawn directly and needs the window's corner taken off, whereas textAt is
            // passed on unchanged because Imprimetarea does that itself.
            s.box(d.x - s.left(), d.y - s.top(), d.width, d.height);
            Imprimetarea(d.text, d.textAt.x(), d.textAt.y(), d.window);
        }
        break;
    }
}

void EditorCanvas::Cajabloque(const QString& name, const QString& kinds, double x, double y, double w, double h,
                              qint32 colour, const QString& summary) {
    Surface& s = *m_canvas;
    const double strip = s.textHeight(name) + 40;
    s.box(x, y, w, h, colour, true);
    // kinds holds three-letter codes at fixed positions counted from 1: the block at 1, the
    // buttons at 5, the title at 9 and the move handle at 21. The zone of the whole block is added
    // before those of the parts lying on it.
    m_zones.Agregazona(x, y, w, h, name + kBar + Mid(kinds, 1, 3) + QStringLiteral("¦WIN¦0¦0¦1¦1"));
    // The 400 and 200 at the end are the title's margins. They land on items 9 and 10 when name
    // itself consists of three items. Taking 32 from the colour sets the title apart from the
    // body; the lowest byte must be at least 32, or the next one changes too.
    Cajatitulo(x, y, w, strip, colour - 32, name + kBar + Mid(kinds, 9, 3) + QStringLiteral("¦WIN¦0¦0¦1¦1¦400¦200"));
    const QString move = Mid(kinds, 21, 3);
    if (move != QLatin1String("NOT"))
        Manijamover(
            x, y, 1.2 * strip, strip, -1,
            name + kBar + move + QStringLiteral("¦WIN¦") + num(x) + kBar + num(y) + kBar + num(w) + kBar + num(h));
    const QString buttons = Mid(kinds, 5, 3);
    // The button code is repeated at the end of the key because Barrabotones chooses the strip by
    // its last three characters.
    Barrabotones(x, y + strip, w, -1, name + kBar + buttons + QStringLiteral("¦WIN¦0¦0¦1¦1¦") + buttons);
    double width = w - 150;
    // The lines that fit below the title, one per strip + 1: with h 2000 and strip 240, 1660 / 241
    // gives 6. A block too low for one line shows no summary.
    const int lines = static_cast<int>(std::floor((h - strip - 100) / (strip + 1)));
    if (lines > 0) Textolienzo(x + 50, y + strip + 220, width, lines, 0, -1, summary);
    // Drawn last so that the fills of the body, title and buttons do not cover the frame.
    Marcoredondeado(x, y, w, h, -1, 100);
}

void EditorCanvas::Cajaetiqueta(const QString& text, double x, double y, double w, double h, qint32 colour) {
    Surface& s = *m_canvas;
    s.box(x, y, w, h, colour, true);
    s.box(x, y, w, h);
    // The text serves as the start of the key as well, and its first item alone is printed.
    // Fitting it to 0.9 of the width leaves space for the 40 at the left: in a box 1000 wide it
    // gets 900.
    m_zones.Agregazona(x, y, w, h, text + QStringLiteral("¦NOLK¦LBL¦LBL¦0¦0¦1¦1"));
    Imprimelienzo(Ajustatexto(ZoneMap::Primeritem(text), 0.9 * w), x + 40, y);
}
