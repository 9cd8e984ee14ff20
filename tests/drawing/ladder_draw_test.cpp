// The Ladder drawing on a recording canvas: rows, rails, contacts, coils, blocks and branches at their places,
// the texts queued and printed at the end, the warnings under the last rung and the scroll rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>

#include <algorithm>

#include "drawing/laddercanvas.h"
#include "drawing/ladderconvert.h"
#include "drawing/ladderdraw.h"
#include "laddertest.h"
#include "platform/twips.h"

using namespace laddertest;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class LadderDrawTest : public ::testing::Test {
protected:
    // Draws the listing (lines joined by CR LF, one after the last) with the option.
    void draw(const QStringList& lines, const QString& option = QStringLiteral("INIC")) {
        canvas.ops.clear();
        drawing.Dibujaladder(lines.join(kCrLf) + kCrLf, canvas, scroll, option);
    }
    bool drew(const QString& op) const { return canvas.ops.contains(op); }

    LadderConverter converter;
    LadderDrawing drawing{converter};
    RecordingCanvas canvas;
    FakeScroll scroll;
};

TEST_F(LadderDrawTest, DrawsTheRungsOfAConvertedFixture) {
    const QString listing = converter.Convierteladder(applicationBody(QStringLiteral("basic")));
    ASSERT_EQ(listing, golden(QStringLiteral("basic")).listing);
    drawing.Dibujaladder(listing, canvas, scroll, QStringLiteral("INIC"));

    // Ten lines and the empty one after the last line end.
    EXPECT_EQ(scroll.calls, (QStringList{"value=0", "max=10"}));
    // The title takes a row; the seven lines with an operand each draw one; QS and QR without operand none.
    EXPECT_EQ(
        canvas.with(QStringLiteral("line 600,0,")),
        (QStringList{"line 600,0,600,800 &HA0A0A0", "line 600,0,600,1200 &HA0A0A0", "line 600,0,600,1600 &HA0A0A0",
                     "line 600,0,600,2000 &HA0A0A0", "line 600,0,600,2400 &HA0A0A0", "line 600,0,600,2800 &HA0A0A0",
                     "line 600,0,600,3200 &HA0A0A0"}));
    EXPECT_TRUE(drew("line 14100,0,14100,3200 &HB0B0B0"));

    // Row 1 (top 400), "ST;E00T01;**F.INICIO": a contact, the wire to the coil and a set coil.
    for (const char* op :
         {"line 600,600,900,600 &H606060", "line 900,500,900,700 &H606060", "line 1000,500,1000,700 &H606060",
          "line 1000,600,1600,600 &H606060", "line 1600,600,12600,600 &H606060", "line 12600,600,12750,600 &H606060",
          "arc 12900,600,150,2.48,3.8 &H606060", "arc 12900,600,150,5.62,0.66 &H606060",
          "line 13050,600,14100,600 &H606060"})
        EXPECT_TRUE(drew(QLatin1String(op))) << op;
    // Row 2 (top 800), "XS;E00T01;**TIM01T01": a branch joined to the row above at x 11600.
    EXPECT_TRUE(drew("line 1600,1000,11600,1000 &H606060"));
    EXPECT_TRUE(drew("line 11600,1000,11600,600 &HB0B0B0"));
    // Row 3 (top 1200), "ST;E01T01;**Marcha;&&E00T01": a second contact in series at 1600.
    EXPECT_TRUE(drew("line 1600,1400,1900,1400 &H606060"));
    EXPECT_TRUE(drew("line 2600,1400,12600,1400 &H606060"));

    // Texts are printed after the rungs, each at a white point: the title, labels above the symbols, the coil
    // tags, the timer preset right-aligned before the coil.
    const QStringList texts = canvas.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("DIAGRAMA LADDER DE LA TAREA  [ MOTOR ] ... ... ... (Ver Avisos al final "
                                            "del LADDER)"));
    EXPECT_TRUE(drew("point 800,80 &HFFFFFF"));
    EXPECT_TRUE(drew("text 800,80 Arial Narrow 8 bold|" + texts.first()));
    EXPECT_TRUE(drew("text 1050,380 Arial Narrow 8 bold|F.INICIO"));
    EXPECT_TRUE(drew("text 13125,380 Arial Narrow 8 bold|E00T01"));
    EXPECT_TRUE(drew("text 12855,500 Arial Narrow 8 bold|S"));
    EXPECT_TRUE(drew("text 2050,1180 Arial Narrow 8 bold|E00T01"));
    EXPECT_EQ(texts.count(QStringLiteral("S")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("R")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("T")), 1);
    EXPECT_TRUE(drew("text 12300,2400 Arial Narrow 8 bold|2.5"));  // "==2.5": 12600 - 60 * 5, the row's top
    EXPECT_TRUE(drawing.textQueue().isEmpty());

    // The warnings come last, 560 under the last row's top.
    EXPECT_TRUE(canvas.ops.last().startsWith(QStringLiteral("text 600,3360 Arial Narrow 10 bold|********")));
}

TEST_F(LadderDrawTest, AnEmptyListingDrawsNothingAndLeavesTheScrollBar) {
    scroll.val = 7;
    scroll.max = 30;
    drawing.Dibujaladder(QString(), canvas, scroll, QStringLiteral("INIC"));
    EXPECT_TRUE(canvas.ops.isEmpty());
    EXPECT_TRUE(scroll.calls.isEmpty());
}

TEST_F(LadderDrawTest, TheFirstLineDrawnFollowsTheScrollBar) {
    // Titles of numbered lines show which line comes first and at which height.
    const auto titles = [](int count) {
        QStringList l;
        for (int i = 0; i < count; ++i) l << QStringLiteral("MS;Linea %1").arg(i);
        return l;
    };
    const struct {
        int lines;  // listing lines before the empty last one
        const char* option;
        int value;
        const char* first;  // the first text op
    } cases[] = {
        {20, "INIC", 9, "text 800,80 Arial Narrow 8 bold|Linea 0"},  // INIC returns to the top
        {20, "CHNG", 3, "text 800,280 Arial Narrow 8 bold|Linea 3"},
        {20, "CHNG", 4, "text 800,280 Arial Narrow 8 bold|Linea 4"},   // 20 - 15 = 5 is the last first line
        {20, "CHNG", 19, "text 800,280 Arial Narrow 8 bold|Linea 5"},  // scrolled to the end
        {14, "CHNG", 6, "text 800,80 Arial Narrow 8 bold|Linea 0"},    // 15 lines with the empty one: from 0
        {16, "CHNG", 6, "text 800,280 Arial Narrow 8 bold|Linea 1"},   // 17 lines: at most one line down
    };
    for (const auto& c : cases) {
        scroll.val = c.value;
        scroll.max = c.lines;  // as an earlier drawing from the top left it
        draw(titles(c.lines), QLatin1String(c.option));
        const QStringList texts = canvas.with(QStringLiteral("text "));
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), QLatin1String(c.first)) << c.lines << " " << c.option << " " << c.value;
    }
    draw(titles(20), QStringLiteral("INIC"));
    EXPECT_EQ(scroll.val, 0);
    EXPECT_EQ(scroll.max, 20);
}

TEST_F(LadderDrawTest, LinesWithoutOperandTakeNoRow) {
    draw({"ST;E02T00", "QT;Luz", "QS;Luz", "RS;E02T00", "ST;E01T00;**A"});
    EXPECT_EQ(canvas.with(QStringLiteral("line 600,0,")), QStringList{"line 600,0,600,400 &HA0A0A0"});
}

TEST_F(LadderDrawTest, ContactsShowTheirNameNegationAndTheAlwaysTrueWire) {
    draw({"ST;E00T00;**Nombre_de_contacto_largo", "RS;E00T00;*~Tope", "ST;E80T01;**$%TRUE%$"});
    const QStringList texts = canvas.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Nombre_de_contac")));  // the first 16 characters
    EXPECT_TRUE(texts.contains(QStringLiteral("Tope")));              // no "~" in the label
    // The negation slash of the second row's contact (row top 400, contact 500 to 700).
    EXPECT_TRUE(drew("line 850,520,1050,680 &H606060"));
    EXPECT_EQ(canvas.with(QStringLiteral("line 850,")).size(), 1);
    // The always-true condition is a plain wire with no label and no bars.
    EXPECT_TRUE(drew("line 600,1000,1600,1000 &H606060"));
    EXPECT_FALSE(drew("line 900,900,900,1100 &H606060"));
    EXPECT_FALSE(texts.contains(QStringLiteral("$%TRUE%$")));
}

TEST_F(LadderDrawTest, BlocksGrowWithTheirOperandsAndTakeARowForEach) {
    draw({"EP;F0001;%%>=;##Temperatura;##80", "EG;F0002;**Pulsador", "FN;Total;%%SUMA_3;**E01T00;##Parcial;##Extra",
          "XF;Total;%%SUMA_3;**E02T00;##Resto;##5"});
    // EP: two rows (tops 0 and 400), a comparison block from 2600 to 3600 with two inputs, a coil.
    EXPECT_TRUE(drew("box 2600,100,1000,600 &H606060"));
    EXPECT_TRUE(drew("line 1600,200,2600,200 &H606060"));
    EXPECT_TRUE(drew("line 1600,600,2600,600 &H606060"));
    EXPECT_TRUE(drew("line 3600,200,12600,200 &H606060"));
    EXPECT_TRUE(drew("box 900,140,100,120 &H606060"));  // the value box of "Temperatura"
    // EG (top 800): one input, "EDGE".
    EXPECT_TRUE(drew("box 2600,900,1000,200 &H606060"));
    // FN (top 1200): three rows, the function block 9600 to 11600 over three inputs, the output box.
    EXPECT_TRUE(drew("box 9600,1300,2000,1000 &H606060"));
    for (const char* op : {"line 1600,1400,9600,1400 &H606060", "line 1600,1800,9600,1800 &H606060",
                           "line 1600,2200,9600,2200 &H606060", "box 12750,1320,300,160 &H606060"})
        EXPECT_TRUE(drew(QLatin1String(op))) << op;
    // XF (top 2400): the same function in another state is drawn as its own row of the same kind.
    EXPECT_TRUE(drew("box 9600,2500,2000,1000 &H606060"));
    EXPECT_EQ(canvas.with(QStringLiteral("line 600,0,")).size(), 9);
    const QStringList texts = canvas.texts();
    for (const char* t : {">=", "EDGE", "SUMA_3", "Total", "Temperatura", "80", "Parcial", "Extra", "Resto", "5"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    EXPECT_EQ(texts.count(QStringLiteral("SUMA_3")), 2);
}

TEST_F(LadderDrawTest, ContinuationRowsStackAndJoinTheRowAbove) {
    draw({"ST;E00T00;**F.INICIO", "XS;E00T00;**A;&&E01T00", "XS;E00T00;**B", "QT;Luz;**E01T00", "XQ;Luz;**E02T00"});
    EXPECT_TRUE(drew("line 11600,600,11600,200 &HB0B0B0"));
    EXPECT_TRUE(drew("line 11600,1000,11600,600 &HB0B0B0"));
    EXPECT_TRUE(drew("line 11600,1800,11600,1400 &HB0B0B0"));
    EXPECT_TRUE(drew("line 2600,600,11600,600 &H606060"));  // after the series contact
    EXPECT_TRUE(drew("line 1600,1000,11600,1000 &H606060"));
}

TEST_F(LadderDrawTest, ContactsInSeriesFollowOneAnotherToTheCoilOrTheBranch) {
    draw({"ST;E01T00;**A;&~B;&&E00T00", "XS;E01T00;**C;&&D;&&E02T00"});
    // Row 0: three contacts from 600, 1600 and 2600, the second one negated, then the wire to the coil.
    for (const char* op :
         {"line 600,200,900,200 &H606060", "line 1600,200,1900,200 &H606060", "line 1850,120,2050,280 &H606060",
          "line 2600,200,2900,200 &H606060", "line 3600,200,12600,200 &H606060"})
        EXPECT_TRUE(drew(QLatin1String(op))) << op;
    // Row 1: three contacts, then the wire to the branch joining the row above.
    for (const char* op :
         {"line 2600,600,2900,600 &H606060", "line 3600,600,11600,600 &H606060", "line 11600,600,11600,200 &HB0B0B0"})
        EXPECT_TRUE(drew(QLatin1String(op))) << op;
    const QStringList texts = canvas.texts();
    for (const char* t : {"A", "B", "E00T00", "C", "D", "E02T00"}) EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
}

TEST_F(LadderDrawTest, AnErrorLineShowsItsTextAtTheTop) {
    draw({"ER;fallo de conversion largo"});
    EXPECT_TRUE(drew("text 600,200 Arial Narrow 8 bold|FALLO DE CONVERS"));
}

// A picture of known height draws only the rows that reach into it: it shows what a picture tall enough for the
// whole listing shows in its top part, from any scroll position, error titles of later lines included, and the
// warnings come at the same place.
TEST_F(LadderDrawTest, APictureShowsTheTopOfWhatTheWholeListingDraws) {
    const QStringList block = {"MS;TAREA",
                               "MS;",
                               "MS;",
                               "ST;E00T00;**F.INICIO",
                               "XS;E00T00;**A;&&E01T00",
                               "ST;E02T00",
                               "RS;E00T00;*~Tope",
                               "EP;F0001;%%>=;##Temperatura;##80",
                               "EG;F0002;**Pulsador",
                               "TM;TIM01T00;**E01T00;==2.5",
                               "FN;Total;%%SUMA_3;**E01T00;##Parcial;##Extra",
                               "XF;Total;%%SUMA_3;**E02T00;##Resto;##5",
                               "QT;Luz;**E01T00",
                               "XQ;Luz;**E02T00",
                               "QS;Luz"};
    QStringList lines;
    for (int b = 0; b < 4; ++b) lines << block;
    lines << "ER;error al final";
    const QString listing = lines.join(kCrLf) + kCrLf;
    constexpr double kWidth = 3000;   // the left rail, the contacts and the titles
    constexpr double kWhole = 32000;  // every row of the listing from any position
    converter.Avisosladder(QStringLiteral("NEW:Avisos"));
    scroll.max = static_cast<int>(lines.size());
    // Every position and height puts another line at the picture's bottom, three titles without rails among them.
    for (const int value : {0, 1, 9, 11, 12, 13, 20, 30, 44})
        for (double height = 700; height <= 2700; height += 200) {
            scroll.val = value;
            LadderImageCanvas view;
            view.setSize(kWidth, height);
            LadderImageCanvas whole;
            whole.setSize(kWidth, kWhole);
            for (LadderImageCanvas* p : {&view, &whole}) drawing.Dibujaladder(listing, *p, scroll, "CHNG");
            const QImage shown = view.image();
            EXPECT_EQ(shown, whole.image().copy(shown.rect())) << value << " " << height;

            RecordingCanvas bounded;
            bounded.setSize(kWidth, height);
            RecordingCanvas unbounded;
            for (RecordingCanvas* p : {&bounded, &unbounded}) drawing.Dibujaladder(listing, *p, scroll, "CHNG");
            EXPECT_LT(bounded.ops.size(), unbounded.ops.size()) << value;
            // The warnings come under the last row.
            EXPECT_EQ(bounded.ops.last(), unbounded.ops.last()) << value << " " << height;
            EXPECT_TRUE(bounded.ops.contains("text 600,200 Arial Narrow 8 bold|ERROR AL FINAL")) << value;
        }
}

// The picture as the window shows it, in the program's font, noting where each text is printed (with its width in
// the font it is printed in), each box and each arc.
class MeasuredCanvas : public LadderImageCanvas {
public:
    struct Text {
        QString text;
        QRectF place;  // from the print position, as wide as the text, one line high
    };
    QList<Text> texts;
    QList<QRectF> boxes;
    QList<QRectF> arcs;  // the circles they lie on

    const Text* text(const QString& t) const {
        for (const Text& p : texts)
            if (p.text == t) return &p;
        return nullptr;
    }

protected:
    void doText(double x, double y, const QString& text, qint32 colour) override {
        texts.append({text, QRectF(x, y, textWidth(text), lineHeight())});
        LadderImageCanvas::doText(x, y, text, colour);
    }
    void doBox(double x, double y, double w, double h, qint32 colour, bool filled, int width) override {
        boxes << QRectF(x, y, w, h).normalized();
        LadderImageCanvas::doBox(x, y, w, h, colour, filled, width);
    }
    void doArc(double cx, double cy, double r, double start, double end, qint32 colour, int width) override {
        arcs << QRectF(cx - r, cy - r, 2 * r, 2 * r);
        LadderImageCanvas::doArc(cx, cy, r, start, end, colour, width);
    }
};

// The long names of a display message with values, an edge counter and a task output: each function's name stays
// inside its block, each output's and coil's name follows its symbol and ends before the right rail; a name too
// wide for any place is cut with "…". Measured in the font the window prints them in.
TEST_F(LadderDrawTest, NamesFitTheirBlocksAndEndBeforeTheRightRail) {
    const QStringList lines = {
        "FN;Cuenta (###), total (##);%%MENSAJE_VALORES_5;**E01T00;##Acumulador_A;##Nivel;##7;##0",
        "FN;Pulsos_de_entrada;%%CUENTA_FLANCOS_2;**E02T00;##Pulsador",
        "QT;Bomba_del_Molino;**E01T00",
        "XQ;Bomba_del_Molino;**E02T00",
        "QS;WWWWWWWWWWWWWWWWWWWW;**E03T00",
        "FN;Luz;%%LOAD;**E04T00;##1",
    };
    MeasuredCanvas picture;
    picture.setSize(14415, 7935);
    drawing.Dibujaladder(lines.join(kCrLf) + kCrLf, picture, scroll, QStringLiteral("INIC"));
    constexpr double kRightRail = 14100;

    // The functions' names inside their blocks (the block's top is the title's); a short name keeps the block's
    // own place.
    const struct {
        const char* name;
        bool widened;
    } functions[] = {{"MENSAJE_VALORES_5", true}, {"CUENTA_FLANCOS_2", true}, {"LOAD", false}};
    for (const auto& f : functions) {
        SCOPED_TRACE(f.name);
        const MeasuredCanvas::Text* title = picture.text(QLatin1String(f.name));
        ASSERT_NE(title, nullptr);
        const auto block = std::find_if(picture.boxes.begin(), picture.boxes.end(), [&](const QRectF& b) {
            return b.right() == 11600 && b.top() == title->place.top();
        });
        ASSERT_NE(block, picture.boxes.end());
        EXPECT_LT(block->left(), title->place.left());
        EXPECT_LT(title->place.right(), block->right());
        EXPECT_EQ(block->left() < 9600, f.widened) << block->left();
    }

    // The outputs' and the coils' names after their symbols (the output's box, the coil's arcs of the same row),
    // before the right rail.
    for (const char* name : {"Cuenta (###), to", "Pulsos_de_entrad", "Bomba_del_Molino", "Luz"}) {
        SCOPED_TRACE(name);
        const MeasuredCanvas::Text* label = picture.text(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        EXPECT_LT(label->place.right(), kRightRail);
        const QRectF row(0, label->place.top() + 100, kRightRail, 250);
        for (const QRectF& symbol : picture.boxes + picture.arcs) {
            if (symbol.left() > 11600 && row.contains(symbol.center())) {
                EXPECT_LE(symbol.right(), label->place.left());
            }
        }
    }
    const auto cut = std::find_if(picture.texts.begin(), picture.texts.end(), [](const MeasuredCanvas::Text& t) {
        return t.text.startsWith(QLatin1String("WWW"));
    });
    ASSERT_NE(cut, picture.texts.end());
    EXPECT_TRUE(cut->text.endsWith(QChar(0x2026))) << cut->text.toStdString();
    EXPECT_LT(cut->place.right(), kRightRail);

    // Nothing is drawn past the right rail.
    const QImage image = picture.image();
    const int rail = twips::toPx(kRightRail);
    for (int y = 0; y < image.height(); ++y)
        for (int x = rail + 2; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

// The shapes of a drawing in the program's font, nothing painted: each text's place (from its print position, as
// wide as the text, one line high), each line, box and arc (the box of its circle).
class ShapeCanvas : public LadderImageCanvas {
public:
    struct Text {
        QString text;
        QRectF place;
        double size;
    };
    QList<Text> texts;
    QList<QLineF> lines;
    QList<QRectF> shapes;  // boxes and arcs

    void reset() {
        texts.clear();
        lines.clear();
        shapes.clear();
        clear();
    }
    // The texts printed in the font size.
    QList<Text> printed(double size) const {
        QList<Text> r;
        for (const Text& t : texts)
            if (t.size == size) r << t;
        return r;
    }
    // The first text that meets another text, a line or a symbol it does not lie wholly inside (a block's title,
    // a coil's tag), or a rail (the lines from the top at x 600 and 14100, the right one two pixels wide),
    // described; "" when none does.
    std::string clash() const {
        const auto show = [](const QRectF& r) {
            return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        const auto meet = [](const QRectF& a, const QRectF& b) {
            return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
        };
        // The texts by their tops; those that may reach into a band of y.
        QList<Text> sorted = texts;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Text& a, const Text& b) { return a.place.top() < b.place.top(); });
        constexpr double kTallest = 300;
        const auto near = [&](double top, double bottom) {
            const auto from = std::lower_bound(sorted.cbegin(), sorted.cend(), top - kTallest,
                                               [](const Text& t, double y) { return t.place.top() < y; });
            const auto to = std::upper_bound(from, sorted.cend(), bottom,
                                             [](double y, const Text& t) { return y < t.place.top(); });
            return std::pair{from, to};
        };
        for (auto t = sorted.cbegin(); t != sorted.cend(); ++t) {
            if (t->place.left() <= 600 || t->place.right() > 14100 - 15)
                return t->text.toStdString() + " meets a rail " + show(t->place);
            for (auto u = t + 1; u != near(0, t->place.bottom()).second; ++u)
                if (meet(t->place, u->place))
                    return t->text.toStdString() + " meets " + u->text.toStdString() + " " + show(t->place);
        }
        for (const QLineF& l : lines) {
            if (l.x1() == l.x2() && qMin(l.y1(), l.y2()) == 0) continue;  // a rail
            // A line's ends and the points between.
            QRectF span = QRectF(l.p1(), l.p2()).normalized();
            span.adjust(0, 0, span.width() == 0 ? 0.001 : 0, span.height() == 0 ? 0.001 : 0);
            const auto [from, to] = near(span.top(), span.bottom());
            for (auto t = from; t != to; ++t)
                if (meet(t->place, span))
                    return t->text.toStdString() + " meets a line " + show(span) + " " + show(t->place);
        }
        for (const QRectF& r : shapes) {
            const auto [from, to] = near(r.top(), r.bottom());
            for (auto t = from; t != to; ++t)
                if (meet(t->place, r) && !r.contains(t->place))
                    return t->text.toStdString() + " meets a symbol " + show(r) + " " + show(t->place);
        }
        return std::string();
    }

protected:
    void doClear(const QImage&) override {}
    void doLine(double x1, double y1, double x2, double y2, qint32, int) override { lines << QLineF(x1, y1, x2, y2); }
    void doBox(double x, double y, double w, double h, qint32, bool, int) override {
        shapes << QRectF(x, y, w, h).normalized();
    }
    void doArc(double cx, double cy, double r, double, double, qint32, int) override {
        shapes << QRectF(cx - r, cy - r, 2 * r, 2 * r);
    }
    void doPoint(double, double, qint32, int) override {}
    void doText(double x, double y, const QString& text, qint32) override {
        texts.append({text, QRectF(x, y, textWidth(text), lineHeight()), fontSize});
    }
};

// Names of every length up to the label's 16 characters, in wide, narrow and ordinary letters.
QStringList sweptNames() {
    QStringList names;
    for (const QString& letters :
         {QStringLiteral("WWWWWWWWWWWWWWWW"), QStringLiteral("iiiiiiiiiiiiiiii"), QStringLiteral("Nivel_BajoE00T00")})
        for (int length = 1; length <= 16; ++length) names << letters.left(length);
    return names;
}

// Contacts in series keep their labels apart and clear of every symbol, whatever the names: two contacts of any
// two names and rungs of up to the most contacts in series, on a set rung and on a branch of it, negated or not.
// Up to three contacts every name is read whole; more share the rung up to its branches, the widest names cut
// with "…". The contacts and their labels end before the branches join at 11600.
TEST_F(LadderDrawTest, LabelsOfContactsInSeriesNeverMeet) {
    // Draws the rungs as the rows of one listing, each a set rung or a branch, its contacts after the first negated
    // or not; the rows are 400 apart from the top, the labels over them 20 above.
    const auto check = [&](const QList<QStringList>& rungs, bool branch, bool negated) {
        QStringList lines;
        for (const QStringList& names : rungs) {
            QString line = (branch ? QStringLiteral("XS;E01T00;**") : QStringLiteral("ST;E01T00;**")) + names.first();
            for (qsizetype k = 1; k < names.size(); ++k)
                line += (negated ? QStringLiteral(";&~") : QStringLiteral(";&&")) + names.at(k);
            lines << line;
        }
        ShapeCanvas picture;  // of no height: every row drawn
        drawing.Dibujaladder(lines.join(kCrLf) + kCrLf, picture, scroll, QStringLiteral("INIC"));
        ASSERT_EQ(picture.clash(), std::string()) << branch << negated;
        for (qsizetype r = 0; r < rungs.size(); ++r) {
            const QStringList& names = rungs.at(r);
            const std::string trace = lines.at(r).toStdString();
            QStringList labels;  // the contacts', not the coil's
            for (const ShapeCanvas::Text& t : picture.texts) {
                if (t.place.top() != r * 400 - 20 || t.place.left() >= 11600) continue;
                labels << t.text;
                EXPECT_LE(t.place.right(), 11600) << trace;
            }
            ASSERT_EQ(labels.size(), names.size()) << trace;
            for (qsizetype k = 0; k < names.size(); ++k) {
                const bool whole = labels.at(k) == names.at(k);
                const bool cut = labels.at(k).endsWith(QChar(0x2026)) &&
                                 names.at(k).startsWith(labels.at(k).chopped(1));
                EXPECT_TRUE(whole || (cut && names.size() > 3)) << trace << " " << labels.at(k).toStdString();
            }
        }
        // The contacts' bars, each 600 before its contact's end.
        for (const QLineF& l : picture.lines) {
            if (l.x1() == l.x2() && l.y2() - l.y1() == 200) {
                EXPECT_LE(l.x1(), 11000);
            }
        }
    };
    const QStringList names = sweptNames();
    for (const bool negated : {false, true})
        for (const QString& first : names) {
            QList<QStringList> pairs;
            for (const QString& second : names) pairs.append({first, second});
            check(pairs, false, negated);
        }
    // A set rung of plain contacts and a branch of negated ones.
    for (const bool branch : {false, true})
        for (int count = 3; count <= LadderConverter::kMaxContacts; ++count) {
            QList<QStringList> rungs;
            for (const QString& name : names) {
                rungs.append(QStringList(count, name));
                QStringList mixed(count, QStringLiteral("A"));
                mixed[count / 2] = name;
                rungs.append(mixed);
            }
            check(rungs, branch, branch);
        }
}

// Names whose labels end before the next contact's bars leave the contacts a contact's width apart, as always.
TEST_F(LadderDrawTest, ContactsWithShortNamesKeepTheirPlaces) {
    ShapeCanvas picture;
    picture.setSize(14415, 7935);
    drawing.Dibujaladder(QStringLiteral("ST;E01T00;**Pulsador;&&F.INICIO;&~Nivel_Ba;&&E00T00") + kCrLf, picture, scroll,
                         QStringLiteral("INIC"));
    QList<double> bars;
    for (const QLineF& l : picture.lines)
        if (l.x1() == l.x2() && l.y1() == 100) bars << l.x1();
    EXPECT_EQ(bars, (QList<double>{900, 1000, 1900, 2000, 2900, 3000, 3900, 4000}));
}

// The label over the contact or value box before a comparison or an edge block ends before the block, which
// moves right, as wide as before, when the label needs it.
TEST_F(LadderDrawTest, ComparisonAndEdgeBlocksKeepClearOfTheLabelBeforeThem) {
    ShapeCanvas picture;
    picture.setSize(14415, 7935);
    for (const QString& name : sweptNames())
        for (const QString& line : {QStringLiteral("EG;F0001;**") + name,
                                    QStringLiteral("EP;F0001;%%>=;##") + name + QStringLiteral(";##") + name}) {
            picture.reset();
            drawing.Dibujaladder(line + kCrLf, picture, scroll, QStringLiteral("INIC"));
            ASSERT_EQ(picture.clash(), std::string()) << line.toStdString();
            const auto block = std::find_if(picture.shapes.begin(), picture.shapes.end(),
                                            [](const QRectF& r) { return r.width() == 1000; });
            ASSERT_NE(block, picture.shapes.end()) << line.toStdString();
            if (name.size() <= 5) {
                EXPECT_EQ(block->left(), 2600) << line.toStdString();
            }
        }
}

// The warnings under the diagram end before the right rail: the banner keeps its one line, losing blanks from its
// runs of blanks; a longer warning is broken at its blanks into lines, none lost.
TEST_F(LadderDrawTest, WarningsEndBeforeTheRightRail) {
    const QString listing = converter.Convierteladder(applicationBody(QStringLiteral("basic")));
    const QString banner = converter.warnings().section(kCrLf, 0, 0);
    QString words;
    for (int i = 1; i <= 40; ++i) words += QStringLiteral(" Contacto_%1").arg(i);
    converter.Avisosladder(QStringLiteral("ADD:Aviso ... La transición 001 tiene una rama de su condición (") +
                           words.mid(1) + QStringLiteral(") que se omite"));
    ShapeCanvas picture;
    picture.setSize(14415, 7935);
    drawing.Dibujaladder(listing, picture, scroll, QStringLiteral("INIC"));
    const QList<ShapeCanvas::Text> printed = picture.printed(10);
    ASSERT_GE(printed.size(), 3);
    for (const ShapeCanvas::Text& t : printed) {
        EXPECT_EQ(t.place.left(), 600);
        EXPECT_LE(t.place.right(), 14100 - 30) << t.text.toStdString();  // before the rail's two pixels
    }
    EXPECT_EQ(printed.first().text.simplified(), banner.simplified());
    EXPECT_TRUE(printed.first().text.startsWith(QLatin1String("********  ")));
    EXPECT_TRUE(printed.first().text.endsWith(QLatin1String("  ********")));
    QStringList shown;
    for (const ShapeCanvas::Text& t : printed) shown << t.text;
    EXPECT_EQ(shown.join(QLatin1Char(' ')).simplified(),
              QString(converter.warnings()).replace(kCrLf, " ").simplified());
}

// Whatever room the warnings have, every printed line ends within it and the text keeps its words in order; a word
// wider than the room is broken where the room ends.
TEST(LadderWarnings, PrintedLinesEndWithinTheirRoom) {
    LadderConverter converter;
    converter.Avisosladder(
        QStringLiteral("NEW:********        La conversión cubre sólamente las funciones soportadas "
                       "en forma directa por el Lenguaje LADDER        ********"));
    converter.Avisosladder(QStringLiteral("ADD:Aviso ... El renglón ST;E01T01 no admite más de 64 ramas"));
    converter.Avisosladder(QStringLiteral("ADD:"));
    converter.Avisosladder(QStringLiteral("ADD:Nombre_muy_largo_sin_blancos_WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    ShapeCanvas picture;
    picture.setSize(14415, 7935);
    for (double right = 2600; right <= 15000; right += 400) {
        picture.reset();
        converter.Avisosladder(QStringLiteral("MSG"), &picture, 600, 100, right);
        QStringList shown;
        for (const ShapeCanvas::Text& t : picture.texts) {
            EXPECT_LE(t.place.right(), right) << right << " " << t.text.toStdString();
            shown << t.text;
        }
        QString all = shown.join(QLatin1Char(' ')).simplified();
        EXPECT_EQ(all.remove(QLatin1Char(' ')), QString(converter.warnings()).remove(QLatin1Char(' ')).remove(kCrLf))
            << right;
        // Lines that fit are printed as they stand.
        if (right >= 15000) {
            EXPECT_EQ(shown.join(kCrLf), converter.warnings());
        }
    }
}

TEST(LadderTexts, QueuedTextsArePrintedAtWhitePoints) {
    RecordingCanvas canvas;
    canvas.foreColor = 0x606060;
    LadderDrawing::Escribetextos(QStringLiteral("|uno|10|20|dos|30.5|-40"), canvas);
    EXPECT_EQ(canvas.ops, (QStringList{"point 10,20 &HFFFFFF", "text 10,20 Arial Narrow 8 bold|uno",
                                       "point 30.5,-40 &HFFFFFF", "text 30.5,-40 Arial Narrow 8 bold|dos"}));
    canvas.ops.clear();
    LadderDrawing::Escribetextos(QString(), canvas);
    EXPECT_TRUE(canvas.ops.isEmpty());
}

}  // namespace
