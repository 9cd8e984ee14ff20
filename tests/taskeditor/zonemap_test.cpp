// The zone map: the hit test and its record, the label and window lists, key items and the view offsets.
#include "taskeditor/editortest.h"

#include "taskeditor/zonemap.h"

using editortest::EditorTest;

namespace {

const QString kCaption = QStringLiteral("Editor");

ZoneMap mapWithZones() {
    ZoneMap m;
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    m.Agregazona(100, 100, 1000, 500, QStringLiteral("A¦INP000¦NOLK¦LBL¦LBL¦0¦0¦1¦1"));
    m.Agregazona(600, 300, 1000, 500, QStringLiteral("B¦TSK001¦NOLK¦SEC¦WIN¦0¦0¦1¦1"));
    m.Agregazona(3000, 3000, 2000, 150, QStringLiteral("S¦EST000TSK001¦NOLK¦BTE¦WIN¦0¦0¦1¦1¦BTE"));
    m.Agregazona(5000, 5000, 200, 200, QStringLiteral("M¦EST000TSK001¦NOLK¦MVE¦WIN¦4000¦4100¦2000¦1000"));
    m.Agregazona(6000, 6000, 315, 315, QStringLiteral("00:T¦TSK001¦NOLK¦SZS¦WIN¦10¦20¦30¦40"));
    return m;
}

TEST(ZoneMap, ZoneZeroIsTheWholeCanvas) {
    ZoneMap m;
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.zone(0).key, QStringLiteral("Editor¦TSK¦NOLK¦APP¦APP¦0¦0¦19335¦8895"));
    HitRecord hit;
    m.Buscazona(19335, 8895, hit);  // its far corner is inside
    EXPECT_EQ(hit.kind, QStringLiteral("APP"));
    EXPECT_EQ(hit.change, QStringLiteral("RUN"));  // the first hit on zone 0 after creation
}

TEST(ZoneMap, HitTestFindsTheLastZoneAddedWithInclusiveBounds) {
    ZoneMap m = mapWithZones();
    struct Case {
        double x, y;
        const char* name;
        const char* kind;
        int index;
        double left, top, width, height;
    };
    const Case cases[] = {
        {100, 100, "A", "LBL", 1, 100, 100, 1000, 500},   // top left corner
        {1100, 600, "B", "SEC", 2, 600, 300, 1000, 500},  // shared by A and B: the later zone
        {1100, 299, "A", "LBL", 1, 100, 100, 1000, 500},
        {1600, 800, "B", "SEC", 2, 600, 300, 1000, 500},  // bottom right corner
        {50, 50, "Editor", "APP", 0, 0, 0, 19335, 8895},
        {3259, 3000, "S", "BTE0", 1003, 3000, 3000, 2000, 150},  // 259 twips in: button 0
        {3260, 3000, "S", "BTE1", 1004, 3000, 3000, 2000, 150},  // 260: button 1 although drawn from 250
        {5100, 5100, "M", "MVE", 4, 4000, 4100, 2000, 1000},     // a move handle reports its object
        {6100, 6100, "00:T", "SZS", 5, 10, 20, 30, 40},
    };
    for (const Case& c : cases) {
        HitRecord hit;
        m.Buscazona(c.x, c.y, hit);
        EXPECT_EQ(hit.name, QString::fromUtf8(c.name)) << c.x << "," << c.y;
        EXPECT_EQ(hit.kind, QString::fromUtf8(c.kind)) << c.x << "," << c.y;
        EXPECT_EQ(hit.zoneIndex, c.index) << c.x << "," << c.y;
        EXPECT_EQ(hit.left, c.left);
        EXPECT_EQ(hit.top, c.top);
        EXPECT_EQ(hit.width, c.width);
        EXPECT_EQ(hit.height, c.height);
    }
    HitRecord hit;
    m.Buscazona(1100, 600, hit);
    EXPECT_EQ(hit.offsetX, 500);
    EXPECT_EQ(hit.offsetY, 300);
    EXPECT_EQ(hit.reference, QStringLiteral("TSK001"));
    EXPECT_EQ(hit.link, QStringLiteral("NOLK"));
    EXPECT_EQ(hit.klass, QStringLiteral("WIN"));
}

// A zone drawn over others may take the pointer in parts of its rectangle only: elsewhere the hit test finds the
// zones under it. A part of the map kept and put back keeps those parts.
TEST(ZoneMap, AZoneTakesThePointerOnlyWithinItsReach) {
    ZoneMap m = mapWithZones();
    const int first = m.count();
    m.Agregazona(0, 0, 2000, 1000, QStringLiteral("E¦EST001TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1"));
    m.Agregazona(0, 400, 2000, 200, QStringLiteral("L¦MNB000EST001TSK000¦NOLK¦MNB¦ETD¦0¦0¦1¦1"));
    m.setReach(first, {QRectF(0, 0, 500, 1000), QRectF(0, 400, 1200, 200)});
    const struct {
        double x, y;
        const char* name;
    } cases[] = {
        {500, 200, "E"},                     // within the first part, on its edge
        {1200, 450, "L"}, {1201, 450, "B"},  // the second part ends: the zone under it
        {700, 200, "A"},  {1800, 900, "Editor"},
    };
    const ZoneMap::Tail kept = m.copy(first, m.count());
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            HitRecord hit;
            m.Buscazona(c.x, c.y, hit);
            EXPECT_EQ(hit.name, QString::fromUtf8(c.name)) << pass << ": " << c.x << "," << c.y;
            EXPECT_EQ(m.zoneAt(c.x, c.y), hit.zoneIndex);
        }
        m.truncate(first);
        m.putBack(kept);
    }
}

// What a task window shows of its contents: zones clipped to it take the pointer only where they meet what it shows,
// and only where they took it before; one within it stays whole, one that meets nothing takes it nowhere.
TEST(ZoneMap, AClippedZoneTakesThePointerOnlyWhereItMeetsWhatIsShown) {
    ZoneMap m;
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    const int first = m.count();
    m.Agregazona(1000, 1000, 1000, 500, QStringLiteral("W¦EST000TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1"));
    m.Agregazona(2500, 800, 1000, 500, QStringLiteral("R¦EST001TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1"));
    m.Agregazona(1000, 200, 500, 300, QStringLiteral("U¦EST002TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1"));
    m.Agregazona(600, 2400, 3000, 400, QStringLiteral("X¦EST003TSK000¦NOLK¦ETD¦WIN¦0¦0¦1¦1"));
    m.setReach(m.count() - 1, {QRectF(600, 2400, 400, 400), QRectF(2800, 2400, 800, 100)});
    m.clipReach(first, m.count(), {QRectF(500, 600, 2500, 2000)});
    const struct {
        double x, y;
        const char* name;
    } cases[] = {
        {1500, 1200, "W"},      {2900, 1000, "R"},      {3000, 1000, "R"},
        {3001, 1000, "Editor"}, {1200, 300, "Editor"},  // above what is shown
        {800, 2600, "X"},       {800, 2601, "Editor"},  {2900, 2450, "X"},
        {3200, 2450, "Editor"}, {1500, 2450, "Editor"},  // where it did not take the pointer before
    };
    for (const auto& c : cases) {
        const int z = m.zoneAt(c.x, c.y);
        EXPECT_EQ(ZoneMap::Primeritem(m.zone(z).key), QString::fromUtf8(c.name)) << c.x << "," << c.y;
    }
    EXPECT_TRUE(m.zone(first).reach.empty());
    EXPECT_TRUE(m.dump().split(QLatin1Char('\n')).at(first + 2).endsWith(QStringLiteral(" []")));
}

TEST(ZoneMap, ZoneChangeWord) {
    ZoneMap m = mapWithZones();
    HitRecord hit;
    m.Buscazona(3520, 3010, hit);  // button 2
    EXPECT_EQ(hit.change, QStringLiteral("TRG"));
    m.Buscazona(3600, 3100, hit);  // the same button
    EXPECT_EQ(hit.change, QStringLiteral("RUN"));
    m.Buscazona(3800, 3010, hit);  // button 3 of the same strip
    EXPECT_EQ(hit.change, QStringLiteral("TRG"));
    EXPECT_EQ(hit.kind, QStringLiteral("BTE3"));
    // Outside the canvas nothing is hit: only the word changes, the rest stays.
    m.Buscazona(-10, -10, hit);
    EXPECT_EQ(hit.change, QStringLiteral("TRG"));
    EXPECT_EQ(hit.kind, QStringLiteral("BTE3"));
    EXPECT_EQ(hit.zoneIndex, 1006);
    m.Buscazona(-10, -10, hit);
    EXPECT_EQ(hit.change, QStringLiteral("RUN"));
}

TEST(ZoneMap, HasNoFixedCapacity) {
    ZoneMap m;
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    for (int i = 0; i < 20000; ++i) m.Agregazona(i, 0, 1, 1, QStringLiteral("Z%1¦R¦NOLK¦ETD¦WIN¦0¦0¦1¦1").arg(i));
    EXPECT_EQ(m.count(), 20001);
    HitRecord hit;
    m.Buscazona(15000.5, 0.5, hit);
    EXPECT_EQ(hit.name, QStringLiteral("Z15000"));
    EXPECT_EQ(hit.zoneIndex, 15001);
    // Lists keep numbers past 9999 whole.
    m.addLabel(12345, QStringLiteral("INP003"));
    m.addWindow(10007, QStringLiteral("EST000TSK001"));
    EXPECT_EQ(m.Zonaetiqueta(QStringLiteral(":INP003")), 12345);
    EXPECT_EQ(m.Zonaventana(QStringLiteral(":EST000TSK001")), 10007);
}

TEST(ZoneMap, LabelAndWindowLists) {
    ZoneMap m = mapWithZones();
    m.addLabel(7, QStringLiteral("INP000"));
    m.addLabel(9, QStringLiteral("INP000"));
    m.addWindow(2, QStringLiteral("TSK001"));
    m.addWindow(3, QStringLiteral("EST000TSK001"));
    EXPECT_EQ(m.labelList(), QStringLiteral("|0007=:INP000|0009=:INP000"));
    EXPECT_EQ(m.windowList(), QStringLiteral("|0002=:TSK001|0003=:EST000TSK001"));
    EXPECT_EQ(m.Zonaetiqueta(QStringLiteral(":INP000")), 7);  // the first entry
    EXPECT_EQ(m.Zonaetiqueta(QStringLiteral(":OUT000")), 0);  // not drawn
    EXPECT_EQ(m.Zonaventana(QStringLiteral(":TSK001")), 2);
    EXPECT_EQ(m.Zonaventana(QStringLiteral(":EST000")), 3);  // a text is found as the start of a reference
    EXPECT_EQ(m.Zonaventana(QStringLiteral(":TSK009")), 0);

    HitRecord hit;
    hit.reference = QStringLiteral("EST000TSK001");
    m.Rectangulotarea(hit);
    EXPECT_EQ(hit.ownerLeft, 600);
    EXPECT_EQ(hit.ownerWidth, 1000);
    hit.reference = QStringLiteral("TRN000EST000TSK009");  // a window that was not drawn: the whole canvas
    m.Rectangulotarea(hit);
    EXPECT_EQ(hit.ownerWidth, 19335);
    EXPECT_EQ(hit.ownerHeight, 8895);
}

TEST(ZoneMap, KeyItems) {
    struct Case {
        const char* key;
        const char* first;
        const char* beforeLast;
        const char* last;
    };
    const Case cases[] = {
        {"A¦B¦C", "A", "A¦B", "C"},
        {"ABC", "ABC", "", "ABC"},
        {"¦B", "", "", "B"},
        {"A¦", "A", "A", ""},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ZoneMap::Primeritem(key), QString::fromUtf8(c.first)) << c.key;
        EXPECT_EQ(ZoneMap::Antesultimo(key), QString::fromUtf8(c.beforeLast)) << c.key;
        EXPECT_EQ(ZoneMap::Ultimoitem(key), QString::fromUtf8(c.last)) << c.key;
    }
    ZoneMap m;
    EXPECT_EQ(m.Partezona(QStringLiteral("a¦b¦c"), QStringLiteral("¦"), 1), QStringLiteral("b"));
    EXPECT_EQ(m.Itemzona(2), QStringLiteral("c"));
    EXPECT_EQ(m.Itemzona(3), QString());

    EXPECT_EQ(ZoneMap::Numerotarea(QStringLiteral("TSK005")), 5);
    EXPECT_EQ(ZoneMap::Numerotarea(QStringLiteral("EST002TSK007")), 7);
    EXPECT_EQ(ZoneMap::Numerotarea(QStringLiteral("MNB000")), 100);

    const QString reconn = QStringLiteral("||OUT000=TOT000TSK000|OUT000=TOT001TSK002");
    EXPECT_EQ(ZoneMap::Conexioninterfaz(QStringLiteral("OUT000"), reconn), QStringLiteral("TOT001TSK002"));
    EXPECT_EQ(ZoneMap::Conexioninterfaz(QStringLiteral("MON000"), reconn), QStringLiteral("NOLK"));
}

TEST(ZoneMap, PositionListKeepsNegativeCoordinates) {
    const QString list = QStringLiteral("|00150:00200=EST700TSK003|-0100:23456=EST000TSK003|-12345:-0050=EST001TSK003");
    EXPECT_EQ(ZoneMap::Posicionlista(QStringLiteral("EST700TSK003"), list), QStringLiteral("00150:00200"));
    EXPECT_EQ(ZoneMap::Posicionlista(QStringLiteral("EST000TSK003"), list), QStringLiteral("-0100:23456"));
    EXPECT_EQ(ZoneMap::Posicionlista(QStringLiteral("EST001TSK003"), list), QStringLiteral("-12345:-0050"));
    EXPECT_EQ(ZoneMap::Posicionlista(QStringLiteral("EST009TSK003"), list), QString());
}

class ViewOffsetTest : public EditorTest {};

TEST_F(ViewOffsetTest, GuardadesplazamientoMergesAndWritesFieldThirteen) {
    setText(lines({"<TSK>Tareas", "<;TSK002>T|1|2|3|4|5|6|7|8|9|10|11|12|-200;300;|14", "</TSK>", ""}));
    ViewOffsets& o = view.offsets();
    o.cache(2, QStringLiteral("-200;300;"));
    o.Guardadesplazamiento(QStringLiteral("1200"), 2);  // only the first part changes
    EXPECT_EQ(o.cached(2), QStringLiteral("1200;300;"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK002"), QStringLiteral("13")), QStringLiteral("1200;300;"));
    o.Guardadesplazamiento(QStringLiteral(";-50"), 2);  // only the second part changes
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK002"), QStringLiteral("13")), QStringLiteral("1200;-50;"));
    EXPECT_EQ(o.Leedesplazamiento(1, 2), QStringLiteral("-50"));
    EXPECT_EQ(o.Leedesplazamiento(0, 24), QStringLiteral("1200"));  // reuses the parts of the previous call
    const QString before = text();
    o.Guardadesplazamiento(QStringLiteral("5"), 24);
    o.Guardadesplazamiento(QString(), 2);
    EXPECT_EQ(text(), before);
}

TEST_F(ViewOffsetTest, TextPositions) {
    // Fixed metrics: 100 twips per character, 200 per line.
    EXPECT_EQ(view.Posicionlinea(QStringLiteral("abcd"), 25), 1);
    EXPECT_EQ(view.Posicionlinea(QStringLiteral("abcd"), 225), 2);
    EXPECT_EQ(view.Posicionlinea(QStringLiteral("abcd"), 226), 3);
    EXPECT_EQ(view.Posicionlinea(QStringLiteral("abcd"), 9000), 5);
    const QString text = QStringLiteral("abcd\r\nefgh");
    EXPECT_EQ(view.Posiciontexto(text, 150, 100), 2);
    EXPECT_EQ(view.Posiciontexto(text, 150, 300), 6 + 2);
    EXPECT_EQ(view.Posiciontexto(text, 150, 500), 12);  // below every line
}

}  // namespace

TEST(ZoneMap, ARebuiltMapComparesZonesNotTheirNumbers) {
    ZoneMap m;
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    m.Agregazona(100, 100, 500, 200, QStringLiteral("A¦EST000TSK000¦NOLK¦MNB¦ETD"));
    HitRecord hit;
    m.Buscazona(200, 200, hit);
    EXPECT_EQ(hit.change, QStringLiteral("TRG"));
    // The next paint puts another zone under the same number: entering it is a change.
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    m.Agregazona(1000, 100, 500, 200, QStringLiteral("B¦TRN000EST000TSK000¦NOLK¦CND¦TRN"));
    m.Buscazona(1100, 200, hit);
    EXPECT_EQ(hit.change, QStringLiteral("TRG"));
    EXPECT_EQ(hit.name, QStringLiteral("B"));
    // The same zone under another number is no change.
    m.Iniciazonas(0, 0, 19335, 8895, kCaption);
    m.Agregazona(0, 5000, 10, 10, QStringLiteral("C¦X¦NOLK¦ETD¦WIN"));
    m.Agregazona(1000, 100, 500, 200, QStringLiteral("B¦TRN000EST000TSK000¦NOLK¦CND¦TRN"));
    m.Buscazona(1150, 250, hit);
    EXPECT_EQ(hit.change, QStringLiteral("RUN"));
}
