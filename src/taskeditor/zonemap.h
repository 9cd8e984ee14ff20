#pragma once
// The editor's map of clickable zones: every drawn element that reacts to the mouse leaves a rectangle (canvas
// twips) and a key text ("¦"-separated items: name, reference, link, zone kind, class, then the object's
// rectangle for move and size handles, or "0", "0", "1", "1"). Zones are searched from the last added to the
// first, so later zones lie on top; a zone may take the pointer in parts of its rectangle only, and elsewhere the
// zones under it take it. The map has no fixed capacity. It also keeps the label list and the window list, which
// find the zone of a drawn label, task window, state or task block by its reference.
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct Zone {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    QString key;
    // The parts of the rectangle where the zone takes the pointer (bounds inclusive); empty: all of it, unless the
    // zone takes it nowhere.
    std::vector<QRectF> reach;
    bool nowhere = false;

    bool takes(double x, double y) const;
};

// What the hit test found under a point.
struct HitRecord {
    double offsetX = 0;
    double offsetY = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString name;
    QString reference;
    QString link;
    QString kind;       // for button strips with the button number appended ("BTB3")
    QString klass;      // "WIN", "TRN", "CENT", "RIGT", "CON", "LBL", "ETD", "APP"
    int zoneIndex = 0;  // for button strips the zone's number + button number + 1000
    double ownerLeft = 0;
    double ownerTop = 0;
    double ownerWidth = 0;
    double ownerHeight = 0;
    QString change;  // "TRG" when the zone differs from the previous test's, "RUN" when it is the same
};

class ZoneMap {
public:
    // Empties the map and its lists and adds zone 0, the whole canvas, keyed by the caption.
    void Iniciazonas(double left, double top, double width, double height, const QString& caption);
    void Agregazona(double x, double y, double width, double height, const QString& key);
    // The zones from number `from` on take the pointer only within these parts of their rectangles: an element drawn
    // over others that leaves them the pointer elsewhere.
    void setReach(int from, const std::vector<QRectF>& parts);
    // The zones from number `from` up to `to` (excluded) take the pointer only where they meet these parts (bounds
    // inclusive), as far as they took it before: what a task window shows of its contents. A zone that meets none
    // takes it nowhere.
    void clipReach(int from, int to, const std::vector<QRectF>& shown);
    // The hit test: the last zone that takes the point (bounds inclusive). When none does, only the
    // zone-change word changes.
    void Buscazona(double x, double y, HitRecord& hit);
    // The number of the zone the hit test finds at the point, the hit record and the zone-change word left alone; -1
    // when no zone takes the point.
    int zoneAt(double x, double y) const;
    // The next hit test gives "TRG", as when the pointer enters its zone.
    void forgetLastHit() {
        m_lastHit = -1;
        m_lastKept = false;
    }

    int count() const { return static_cast<int>(m_zones.size()); }
    const Zone& zone(int i) const { return m_zones.at(static_cast<size_t>(i)); }
    // One line per zone, "n: x0,y0-x1,y1 key" and the parts it takes the pointer in as " [x0,y0-x1,y1]" (" []" for
    // none), numbers as shortest decimal text, line ends in keys shown as \r and \n.
    QString dump() const;

    // ---- Label list and window list ------------------------------------------------------------------------------
    // "|000" zone "=:" reference for a label; "|" four-digit zone "=:" reference for a window, block or state.
    void addLabel(int zone, const QString& reference);
    void addWindow(int zone, const QString& reference);
    const QString& labelList() const { return m_labels; }
    const QString& windowList() const { return m_windows; }
    // The zone of the first entry with "=" and the text (":" and a reference); 0 when there is none.
    int Zonaetiqueta(const QString& text) const;
    int Zonaventana(const QString& text) const;
    // Fills the owner rectangle of the hit: the zone of the task that owns the hit's state, origin or
    // transition, else zone 0.
    void Rectangulotarea(HitRecord& hit) const;

    // ---- Keeping a part of the map ----------------------------------------------------------------------------------
    // Zones from number `from` on, with the window-list entries that name them, kept to be put back later.
    struct Tail {
        int from = 0;
        std::vector<Zone> zones;
        std::vector<std::pair<int, QString>> windows;  // zone number and reference
    };
    // Puts a part back after the zones the map now holds, numbered on from the current count.
    void putBack(const Tail& tail);
    // Drops the zones from number `from` on and the window-list entries that name them.
    void truncate(int from);
    // A copy of the zones from number `from` up to `to` (excluded) with the window-list entries that name them, to
    // be put back later as a whole.
    Tail copy(int from, int to) const;

    // ---- Key items --------------------------------------------------------------------------------------------------
    // Splits the text and keeps the parts; answers part n.
    QString Partezona(const QString& text, const QString& delimiter, int n);
    // Part n of the parts kept by the last split ("" beyond the last part).
    QString Itemzona(int n) const;
    // The text before the first "¦" (the whole text without one; "" when it begins with one).
    static QString Primeritem(const QString& key);
    // The text before the last "¦" ("" without one or when it begins with its only one).
    static QString Antesultimo(const QString& key);
    // The text after the last "¦" (the whole text without one).
    static QString Ultimoitem(const QString& key);
    // Item n of a key, read in place ("" beyond the last item).
    static QStringView keyItem(const QString& key, int n);
    // The "x:y" text in front of "=" and the key in a position list ("|" x ":" y "=" key entries); "".
    static QString Posicionlista(const QString& key, const QString& list);
    // The task pin that drives an output-side item: the twelve characters after "|" reference "=" in the
    // output-side list (the last such entry); "NOLK" when there is none.
    static QString Conexioninterfaz(const QString& reference, const QString& reconn);
    // The number in the last three characters of a reference; 100 for a short reference not beginning "TSK".
    static int Numerotarea(const QString& reference);

private:
    int lookup(const QHash<QString, int>& index, const QString& list, const QString& text) const;
    // The first window-list entry that names zone `zone` or a later one.
    size_t firstEntryFrom(int zone) const;

    std::vector<Zone> m_zones;
    // The previous hit test's zone (-1 a miss) with its button, and, once a zone was hit, that zone itself: a map
    // rebuilt by a paint numbers its zones afresh, so a zone counts as the same by its rectangle and key.
    int m_lastHit = 0;
    int m_lastButton = -1;
    bool m_lastKept = false;
    Zone m_lastZone;
    QString m_labels;
    QString m_windows;
    // Every window-list entry: its zone and where it begins in the list.
    std::vector<std::pair<int, qsizetype>> m_windowEntries;
    // The zone of each reference's first entry, by the reference.
    QHash<QString, int> m_labelIndex;
    QHash<QString, int> m_windowIndex;
    QStringList m_parts;
};

// The view offset of every task window (its content's horizontal and vertical shift, each followed by ";"),
// refreshed from the task records by every paint and written back when a view is panned.
class ViewOffsets {
public:
    static constexpr int kTasks = 24;
    void cache(int task, const QString& offset);
    const QString& cached(int task) const;
    // Merges the new parts of the text into task n's offset and writes it as field 13 of the task record.
    void Guardadesplazamiento(const QString& text, int task);
    // Part i of task n's offset split at ";" (n of 24 or more reuses the parts of the previous call).
    QString Leedesplazamiento(int i, int task);

private:
    QString m_offsets[kTasks];
    QStringList m_parts;
};
