/*
 * Keeps a stack of rectangles with key texts and answers which one takes a point, the last added
 * first. Iniciazonas starts a map; the zones are added after it, and the label and window entries
 * then name them by number. Buscazona turns a point into a hit record, and Rectangulotarea adds
 * the owner's rectangle to it through the window list. That list lives in three members, its text,
 * the start of each entry and an index by reference, which have to change together. ViewOffsets
 * stands apart: it merges partial view offsets per task and hands them to the store.
 */
#include "taskeditor/zonemap.h"

#include <algorithm>

#include "platform/basictext.h"
#include "store/classcore.h"
#include "taskeditor/numbertext.h"

using namespace txt;

namespace {

// Built from the character code, so the separator does not depend on the encoding of the source
// text.
const QString kBar = QString(QChar(0xA6));

QString num(double v) { return NumText(v); }

// Indexes the reference to the zone unless it is indexed already, with one search of the index.
void firstEntry(QHash<QString, int>& index, const QString& reference, int zone) {
    // A new slot starts at 0, which is also a valid zone number, so the growth of the index and
    // not the slot's value tells that the reference is new.
    const qsizetype before = index.size();
    int& slot = index[reference];
    if (index.size() != before) slot = zone;
}

}  // namespace

// The record of the previous hit test is not reset, so Buscazona can still recognise the same zone
// after a rebuild.
void ZoneMap::Iniciazonas(double left, double top, double width, double height, const QString& caption) {
    // Emptied, keeping room for as many entries as the last paint made.
    m_zones.clear();
    m_labels.resize(0);
    m_windows.resize(0);
    m_windowEntries.clear();
    // Clearing a hash gives up its table, so the sizes are read first and the room is reserved
    // again afterwards.
    const qsizetype labels = m_labelIndex.size();
    const qsizetype windows = m_windowIndex.size();
    m_labelIndex.clear();
    m_windowIndex.clear();
    m_labelIndex.reserve(labels);
    m_windowIndex.reserve(windows);
    const QString key = caption + kBar + QStringLiteral("TSK") + kBar + QStringLiteral("NOLK") + kBar +
                        QStringLiteral("APP") + kBar + QStringLiteral("APP") + kBar + num(left) + kBar + num(top) +
                        kBar + num(width) + kBar + num(height);
    // Being the first, this zone gets number 0, the number lookup answers for a text it does not
    // find.
    m_zones.push_back(Zone{left, top, width, height, key, {}});
}

void ZoneMap::Agregazona(double x, double y, double width, double height, const QString& key) {
    m_zones.push_back(Zone{x, y, x + width, y + height, key, {}});
}

bool Zone::takes(double x, double y) const {
    const auto within = [x, y](double left, double top, double right, double bottom) {
        return left <= x && x <= right && top <= y && y <= bottom;
    };
    // The flag is tested before the parts, because an empty list of parts alone means the whole
    // rectangle. The parts are tried only for points inside the rectangle, so a part that sticks
    // out adds nothing.
    if (nowhere || !within(x0, y0, x1, y1)) return false;
    if (reach.empty()) return true;
    return std::any_of(reach.begin(), reach.end(),
                       [&](const QRectF& r) { return within(r.left(), r.top(), r.right(), r.bottom()); });
}

// Replaces earlier parts rather than narrowing them, and leaves the nowhere flag as it is: a zone
// clipped away by clipReach stays out of reach.
void ZoneMap::setReach(int from, const std::vector<QRectF>& parts) {
    for (size_t i = static_cast<size_t>(qMax(from, 0)); i < m_zones.size(); ++i) m_zones[i].reach = parts;
}

// Meets every present part of a zone with every shown one, so the reach can only shrink. A zone
// 0,0-100,100 without parts and a shown part 50,50-200,200 give the single part 50,50-100,100.
// With no shown parts the zones in the range take the pointer nowhere.
void ZoneMap::clipReach(int from, int to, const std::vector<QRectF>& shown) {
    // Rectangles with their bounds inclusive: one that meets another at an edge keeps that edge.
    const auto inside = [](const QRectF& r, const QRectF& s) {
        return s.left() <= r.left() && r.right() <= s.right() && s.top() <= r.top() && r.bottom() <= s.bottom();
    };
    const size_t end = static_cast<size_t>(qBound(0, to, count()));
    for (size_t i = static_cast<size_t>(qMax(from, 0)); i < end; ++i) {
        Zone& z = m_zones[i];
        // Its list of parts is empty, so going on would read it as a whole rectangle and bring the
        // zone back.
        if (z.nowhere) continue;
        const QRectF whole(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
        const auto kept = [&](const QRectF& r) {
            return std::any_of(shown.begin(), shown.end(), [&](const QRectF& s) { return inside(r, s); });
        };
        // A zone whose parts each lie within a single shown rectangle stays as it is. A part that
        // straddles two of them goes on and is split.
        if (z.reach.empty() ? kept(whole) : std::all_of(z.reach.begin(), z.reach.end(), kept)) continue;
        const std::vector<QRectF> parts = z.reach.empty() ? std::vector<QRectF>{whole} : std::move(z.reach);
        std::vector<QRectF> met;
        for (const QRectF& r : parts)
            for (const QRectF& s : shown) {
                const QPointF topLeft(qMax(r.left(), s.left()), qMax(r.top(), s.top()));
                const QPointF bottomRight(qMin(r.right(), s.right()), qMin(r.bottom(), s.bottom()));
                // Equal bounds count as a meeting: a part ending at x 100 and a shown one starting
                // there leave a part of width 0, which still takes x 100.
                if (topLeft.x() <= bottomRight.x() && topLeft.y() <= bottomRight.y())
                    met.emplace_back(topLeft, bottomRight);
            }
        // Without the flag, a zone left with no parts would take the pointer in its whole
        // rectangle.
        z.nowhere = met.empty();
        z.reach = std::move(met);
    }
}

int ZoneMap::zoneAt(double x, double y) const {
    for (int i = count() - 1; i >= 0; --i)
        if (m_zones[static_cast<size_t>(i)].takes(x, y)) return i;
    return -1;
}

void ZoneMap::Buscazona(double x, double y, HitRecord& hit) {
    int a = zoneAt(x, y);
    // Keeps the plain index into the zones, since the other number is raised by 1000 and more for
    // button strips.
    int found = a;
    int button = -1;
    if (a >= 0) {
        const Zone& z = m_zones[static_cast<size_t>(a)];
        hit.offsetX = x - z.x0;
        hit.offsetY = y - z.y0;
        hit.left = z.x0;
        hit.top = z.y0;
        hit.width = z.x1 - z.x0;
        hit.height = z.y1 - z.y0;
        const QStringList items = z.key.split(kBar);
        // A key with fewer items gives empty texts for the rest.
        const auto item = [&](int n) { return n < items.size() ? items.at(n) : QString(); };
        hit.name = item(0);
        hit.reference = item(1);
        hit.link = item(2);
        hit.kind = item(3);
        hit.klass = item(4);
        // The rectangle of the object comes from the key in place of the handle's own; the offsets
        // stay measured from the handle's corner.
        if (hit.kind == QLatin1String("SZS") || hit.kind.startsWith(QLatin1String("MV"))) {
            hit.left = numbertext::value(item(5));
            hit.top = numbertext::value(item(6));
            hit.width = numbertext::value(item(7));
            hit.height = numbertext::value(item(8));
        } else if (hit.kind.startsWith(QLatin1String("BT"))) {
            // Each button is 260 wide: in zone 12, an offset of 600 gives button 2, kind "BTB"
            // becomes "BTB2" and the zone index 1014.
            const int b = static_cast<int>(hit.offsetX / 260);
            hit.kind += QString::number(b);
            a = a + b + 1000;
            button = b;
        }
        hit.zoneIndex = a;
    }
    // Decides when this test or the previous one has no zone to compare: two misses in a row are
    // both -1 and give "RUN".
    bool same = a == m_lastHit;
    // Replaces the comparison by number. Zone 7 that a repaint numbers 9 still gives "RUN" if
    // rectangle, key and button agree, while moving to the next button of one strip gives "TRG".
    if (found >= 0 && m_lastKept) {
        const Zone& z = m_zones[static_cast<size_t>(found)];
        same = button == m_lastButton && z.x0 == m_lastZone.x0 && z.y0 == m_lastZone.y0 && z.x1 == m_lastZone.x1 &&
               z.y1 == m_lastZone.y1 && z.key == m_lastZone.key;
    }
    hit.change = same ? QStringLiteral("RUN") : QStringLiteral("TRG");
    m_lastHit = a;
    m_lastButton = button;
    if (found >= 0) {
        // A copy, because the zones are cleared by the next Iniciazonas.
        m_lastZone = m_zones[static_cast<size_t>(found)];
        m_lastKept = true;
    } else {
        m_lastKept = false;
    }
}

QString ZoneMap::dump() const {
    QString out;
    for (int i = 0; i < count(); ++i) {
        const Zone& z = m_zones[static_cast<size_t>(i)];
        QString key = z.key;
        key.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // The texts go in with one call, so a "%1" inside a key is not taken for a marker.
        out += QStringLiteral("%1: %2,%3-%4,%5 %6").arg(i).arg(num(z.x0), num(z.y0), num(z.x1), num(z.y1), key);
        if (z.nowhere) out += QStringLiteral(" []");
        for (const QRectF& r : z.reach)
            out += QStringLiteral(" [%1,%2-%3,%4]").arg(num(r.left()), num(r.top()), num(r.right()), num(r.bottom()));
        out += QLatin1Char('\n');
    }
    return out;
}

void ZoneMap::addLabel(int zone, const QString& reference) {
    m_labels += QLatin1String("|000");
    if (zone >= 0) numbertext::appendDigits(m_labels, zone);
    else m_labels += QString::number(zone);
    m_labels += QLatin1String("=:");
    m_labels += reference;
    firstEntry(m_labelIndex, reference, zone);  // the first entry of a reference wins
}

// Zones must come in rising order, repeats allowed, because firstEntryFrom searches the entries by
// halving.
void ZoneMap::addWindow(int zone, const QString& reference) {
    // The start is noted before the "|" is added: truncate cuts the text there and copy reads from
    // there.
    m_windowEntries.emplace_back(zone, m_windows.size());
    m_windows += QLatin1Char('|');
    if (zone >= 0) numbertext::appendDigits(m_windows, zone, 4);
    else m_windows += ZeroFill(static_cast<qint64>(zone), 4);
    m_windows += QLatin1String("=:");
    m_windows += reference;
    firstEntry(m_windowIndex, reference, zone);
}

int ZoneMap::lookup(const QHash<QString, int>& index, const QString& list, const QString& text) const {
    // Whole references are found through the index; any other text is looked for in the list itself, as the
    // text after an "=".
    if (text.isEmpty()) return 0;
    // Exact references go first. If TSK0012 was listed before TSK001, a text search for ":TSK001"
    // would stop at the longer one.
    if (text.startsWith(QLatin1Char(':'))) {
        const auto hit = index.constFind(text.mid(1));
        if (hit != index.constEnd()) return *hit;
    }
    // A ":" text missing from the index also comes here, so the beginning of a reference finds the
    // first entry that starts with it.
    const int p = InStr(list, QLatin1Char('=') + text);
    if (p < 5) return 0;
    // In "|0003=:TSK001" the "=" is at 6 and the bar at 1, so the four characters between them
    // give zone 3.
    const int bar = InStrRev(list, QStringLiteral("|"), p);
    return numbertext::intValue(Mid(list, bar + 1, p - bar - 1));
}

size_t ZoneMap::firstEntryFrom(int zone) const {
    // Entries are added in the order of their zones.
    const auto first = std::lower_bound(m_windowEntries.begin(), m_windowEntries.end(), zone,
                                        [](const std::pair<int, qsizetype>& e, int z) { return e.first < z; });
    return static_cast<size_t>(first - m_windowEntries.begin());
}

// A number outside the map changes nothing. The label list is not cut.
void ZoneMap::truncate(int from) {
    if (from < 0 || from > count()) return;
    m_zones.resize(static_cast<size_t>(from));
    const auto first = m_windowEntries.begin() + static_cast<qsizetype>(firstEntryFrom(from));
    if (first == m_windowEntries.end()) return;
    // The start is read before the erase makes the iterator invalid.
    m_windows.truncate(first->second);
    m_windowEntries.erase(first, m_windowEntries.end());
    for (auto it = m_windowIndex.begin(); it != m_windowIndex.end();) {
        // The index holds the zone of a reference's first entry. As entries follow zone order, a
        // reference whose first entry is dropped has none left, and the others stay right.
        if (it.value() >= from) it = m_windowIndex.erase(it);
        else ++it;
    }
}

ZoneMap::Tail ZoneMap::copy(int from, int to) const {
    Tail part;
    part.from = from;
    if (from < 0 || to > count() || from > to) return part;
    part.zones.assign(m_zones.begin() + from, m_zones.begin() + to);
    for (size_t i = firstEntryFrom(from); i < m_windowEntries.size(); ++i) {
        const int zone = m_windowEntries[i].first;
        if (zone >= to) break;
        const qsizetype begin = m_windowEntries[i].second;
        const qsizetype end = i + 1 < m_windowEntries.size() ? m_windowEntries[i + 1].second : m_windows.size();
        // The reference runs to the start of the next entry and not to the next "|", so it may
        // contain that character.
        const qsizetype at = m_windows.indexOf(QLatin1String("=:"), begin);
        part.windows.emplace_back(zone, m_windows.mid(at + 2, end - at - 2));
    }
    return part;
}

void ZoneMap::putBack(const Tail& tail) {
    // Taken before the insert, as it is the new number of the first zone put back: with base 9 and
    // a part copied from 5, zone 7 becomes 11.
    const int base = count();
    m_zones.insert(m_zones.end(), tail.zones.begin(), tail.zones.end());
    for (const auto& [zone, reference] : tail.windows) addWindow(base + zone - tail.from, reference);
}

int ZoneMap::Zonaetiqueta(const QString& text) const { return lookup(m_labelIndex, m_labels, text); }

int ZoneMap::Zonaventana(const QString& text) const { return lookup(m_windowIndex, m_windows, text); }

void ZoneMap::Rectangulotarea(HitRecord& hit) const {
    const QString& r = hit.reference;
    QString task;
    // Positions count from 1: "EST001TSK002" gives "TSK002". Other references give no task and so
    // zone 0.
    if (r.startsWith(QLatin1String("EST")) || r.startsWith(QLatin1String("ORG"))) task = Mid(r, 7);
    else if (r.startsWith(QLatin1String("TRN"))) task = Mid(r, 13);
    int z = task.isEmpty() ? 0 : Zonaventana(QLatin1Char(':') + task);
    if (z < 0 || z >= count()) z = 0;
    // An empty map gives a rectangle of zeros. The reference keeps the temporary alive to the end
    // of the method.
    const Zone& zone = m_zones.empty() ? Zone{} : m_zones[static_cast<size_t>(z)];
    hit.ownerLeft = zone.x0;
    hit.ownerTop = zone.y0;
    hit.ownerWidth = zone.x1 - zone.x0;
    hit.ownerHeight = zone.y1 - zone.y0;
}

QString ZoneMap::Partezona(const QString& text, const QString& delimiter, int n) {
    // Replaces the parts of the previous split, so later Itemzona calls read this text.
    m_parts = Split(text, delimiter);
    return Itemzona(n);
}

QString ZoneMap::Itemzona(int n) const { return n >= 0 && n < m_parts.size() ? m_parts.at(n) : QString(); }

QString ZoneMap::Primeritem(const QString& key) {
    const int p = InStr(key, kBar);
    return p == 0 ? key : Left(key, p - 1);
}

QString ZoneMap::Antesultimo(const QString& key) {
    const int p = InStrRev(key, kBar);
    return p <= 1 ? QString() : Left(key, p - 1);
}

QString ZoneMap::Ultimoitem(const QString& key) {
    const int p = InStrRev(key, kBar);
    return p == 0 ? key : Mid(key, p + 1);
}

// The result points into the key, which must outlive it. Item 1 of "A¦B¦C" starts at 2, ends
// before 3 and reads "B".
QStringView ZoneMap::keyItem(const QString& key, int n) {
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        from = key.indexOf(QChar(0xA6), from);
        if (from < 0) return QStringView();
        ++from;
    }
    const qsizetype to = key.indexOf(QChar(0xA6), from);
    return QStringView(key).mid(from, to < 0 ? -1 : to - from);
}

QString ZoneMap::Posicionlista(const QString& key, const QString& list) {
    if (key.isEmpty()) return QString();
    // An entry whose key merely begins with this one matches too, and the first match counts.
    const int p = InStr(list, QLatin1Char('=') + key);
    if (p < 12) return QString();
    // The entry's "x:y" runs from the "|" in front of it; with five-character coordinates these are the eleven
    // characters before the "=", and a wider (signed) coordinate still reads whole.
    const int bar = InStrRev(list, QStringLiteral("|"), p);
    if (bar == 0 || p - bar - 1 < 11) return Mid(list, p - 11, 11);
    return Mid(list, bar + 1, p - bar - 1);
}

QString ZoneMap::Conexioninterfaz(const QString& reference, const QString& reconn) {
    // The "|" and "=" around the reference make it match whole. Adding 2 to its length steps over
    // both.
    const int p = InStrRev(reconn, QLatin1Char('|') + reference + QLatin1Char('='));
    if (p == 0) return QStringLiteral("NOLK");
    return Mid(reconn, p + Len(reference) + 2, 12);
}

int ZoneMap::Numerotarea(const QString& reference) {
    if (Len(reference) < 8 && !reference.startsWith(QLatin1String("TSK"))) return 100;
    return numbertext::intValue(Right(reference, 3));
}

// ---- View offsets -------------------------------------------------------------------------------------------------

void ViewOffsets::cache(int task, const QString& offset) {
    if (task >= 0 && task < kTasks) m_offsets[task] = offset;
}

const QString& ViewOffsets::cached(int task) const {
    // Gives the returned reference something lasting to point to for a task out of range.
    static const QString none;
    return task >= 0 && task < kTasks ? m_offsets[task] : none;
}

void ViewOffsets::Guardadesplazamiento(const QString& text, int task) {
    if (text.isEmpty() || task < 0 || task >= kTasks) return;
    QStringList parts = m_offsets[task].split(QLatin1Char(';'));
    while (parts.size() < 3) parts << QString();
    parts = parts.mid(0, 3);
    const QStringList incoming = (text + QStringLiteral(";;")).split(QLatin1Char(';'));
    // Empty parts leave the stored ones alone: "100;200;" merged with ";350" gives "100;350;". A
    // shift is therefore reset with "0", not with an empty part.
    for (int i = 0; i < 3; ++i)
        if (i < incoming.size() && !incoming.at(i).isEmpty()) parts[i] = incoming.at(i);
    m_offsets[task] = parts.join(QLatin1Char(';'));
    core().Regpropsave(QStringLiteral(";TSK") + ZeroFill(static_cast<qint64>(task), 3),
                       QStringLiteral("|||||||||||||") + m_offsets[task], 0, 0, QString(), 0);
}

QString ViewOffsets::Leedesplazamiento(int i, int task) {
    if (task >= 0 && task < kTasks) m_parts = Split(m_offsets[task], QStringLiteral(";"));
    return i >= 0 && i < m_parts.size() ? m_parts.at(i) : QString();
}
