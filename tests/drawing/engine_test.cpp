// The edit engine: hit tests, selecting and framing, moving, sizing, turning, the placing frame, the grid
// toggle, and the palette's choice.
#include "drawing/moduledraw_engine.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// An element with a frame, at a position, with a turn, a scale and a sizing letter.
QString framed(const QString& name, const QString& frame, double x, double y, const QString& turn = QString(),
               const QString& scale = QStringLiteral("1"), const QString& sizing = QStringLiteral("S")) {
    // Field 18 is "FR$;" plus left;top;width;height relative to the position in fields 16 and 17.
    // Fields 14 and 15 stay at 400 and 200 whatever frame is passed, so a test that compares them
    // after a resize needs a 400 by 200 frame. The sizing text is put in front of the other
    // letters of field 6, so with a single letter the R is the 17th character.
    return element(QStringLiteral("ETT000"), {{1, QStringLiteral("REC")},
                                              {2, name},
                                              {6, sizing + QStringLiteral(";n;n;n;n;n;n;n;R;n;n;n")},
                                              {8, scale},
                                              {14, QStringLiteral("400")},
                                              {15, QStringLiteral("200")},
                                              {16, n(x)},
                                              {17, n(y)},
                                              {18, QStringLiteral("FR$;") + frame},
                                              {19, turn},
                                              {27, QStringLiteral("1;2;3;0")}});
}

class DrawingEngine : public DrawingTest {
protected:
    DrawingEngine() { drawingKey = newDrawing(); }
    // Sends each opcode to the same view, so the selection frame and its tag carry over from one
    // call to the next within a test.
    QString op(const QString& opcode, float x = 0, float y = 0, const QString& argument = QString()) {
        return Editadibujo(opcode, x, y, view, argument);
    }
    // Reads the drawing's content anew from the store on each call, so a hit test sees the
    // elements added so far.
    QString content() {
        int pos = 0;
        return Leeetiqueta(QStringLiteral("*|") + drawingKey + QStringLiteral("(CNT)"), drawingText(), pos);
    }
    FakeFormdrawView view;
    QString drawingKey;
};

TEST_F(DrawingEngine, HitTestFindsTheFirstElementWhoseTurnedFrameHoldsThePoint) {
    add(framed(QStringLiteral("Abajo"), QStringLiteral("0;0;1000;1000"), 0, 0));
    add(framed(QStringLiteral("Arriba"), QStringLiteral("0;0;1000;1000"), 500, 500));
    // Turn 1 swaps the axes: left is 3000 - 50 = 2950, top is 3000 - 100 = 2900, and the 400 by
    // 200 frame covers 200 by 400. It therefore ends at 3150 and 3300; both corners hit, while
    // 2949 and 3301 miss.
    add(framed(QStringLiteral("Girado"), QStringLiteral("-100;-50;400;200"), 3000, 3000, QStringLiteral("1")));
    // The width of -300 would reach from 4700 to 5000 if it were normalised, and the scale of -1
    // below would mirror its frame to 5700..6000. The presses at 4900 and 5900 expect no hit, so
    // neither is done.
    add(framed(QStringLiteral("Negativo"), QStringLiteral("0;0;-300;300"), 5000, 0));
    add(framed(QStringLiteral("Escala"), QStringLiteral("0;0;300;300"), 6000, 0, QString(), QStringLiteral("-1")));
    const struct {
        float x;
        float y;
        const char* hit;
    } rows[] = {{700, 700, "ETT000=Abajo"},
                {1200, 1200, "ETT001=Arriba"},
                {2950, 2900, "ETT002=Girado"},
                {3150, 3300, "ETT002=Girado"},
                {2949, 3000, ""},
                {3000, 3301, ""},
                {4900, 100, ""},
                {5900, 100, ""}};
    for (const auto& r : rows) {
        // The preset text shows whether a miss writes to the output frame; it must come back
        // unchanged.
        QString frame = QStringLiteral("sin cambio");
        EXPECT_EQ(Ubicaelemento(r.x, r.y, content(), frame, 0), QLatin1String(r.hit)) << r.x << "," << r.y;
        if (QLatin1String(r.hit).isEmpty()) {
            EXPECT_EQ(frame, QStringLiteral("sin cambio"));
        }
    }
    QString frame;
    Ubicaelemento(3000, 3000, content(), frame, 0);
    EXPECT_EQ(frame, QStringLiteral("2950;2900;200;400"));
}

TEST_F(DrawingEngine, FindSelectsFramesAndArmsSizingInTheElementsOwnCorner) {
    add(framed(QStringLiteral("Motor"), QStringLiteral("-100;-50;400;200"), 1000, 1000, QStringLiteral("1")));
    add(framed(QStringLiteral("Fijo"), QStringLiteral("0;0;1000;1000"), 5000, 5000, QStringLiteral("0"),
               QStringLiteral("1"), QStringLiteral("n")));
    // Odd values no element could produce, so that a FIND that misses and still touches the frame
    // is noticed.
    view.shape.move(1, 2, 3, 4);
    EXPECT_EQ(op(QStringLiteral("FIND"), 100, 100), QString());
    EXPECT_EQ(op(QStringLiteral("READ")), QString());
    EXPECT_EQ(view.shape.left, 1);  // the frame stays where it was

    // The character after the drawing key tells the state: "." for a plain selection, "," when the
    // press also armed sizing.
    EXPECT_EQ(op(QStringLiteral("FIND"), 1000, 1000), drawingKey + QStringLiteral(".ETT000=Motor"));
    EXPECT_TRUE(view.shape.visible);
    EXPECT_EQ(QRectF(view.shape.left, view.shape.top, view.shape.width, view.shape.height), QRectF(950, 900, 200, 400));
    // The tag keeps the unturned offsets -100 and -50 but the turned size 200 by 400, then the
    // turn and the scale. The four lengths are padded to six characters.
    EXPECT_EQ(view.shape.tag, QStringLiteral("  -100;   -50;   200;   400;1;1"));
    // The lower-right fifth of the element's own frame arms sizing, for a sizable element only.
    EXPECT_EQ(op(QStringLiteral("FIND"), 1140, 1250), drawingKey + QStringLiteral(",ETT000=Motor"));
    // (5900, 5900) is also in the last fifth of its frame, which begins at 5800, but the sizing
    // letter "n" keeps the answer at ".".
    EXPECT_EQ(op(QStringLiteral("FIND"), 5900, 5900), drawingKey + QStringLiteral(".ETT001=Fijo"));
    EXPECT_EQ(view.shape.tag, QStringLiteral("     0;     0;  1000;  1000;0;1"));
    // A first press on an element is judged by its own frame, not by the frame shown before.
    EXPECT_EQ(op(QStringLiteral("FIND"), 1000, 1000), drawingKey + QStringLiteral(".ETT000=Motor"));

    op(QStringLiteral("CLEAR"));
    EXPECT_FALSE(view.shape.visible);
    EXPECT_EQ(op(QStringLiteral("READ")), QString());
    EXPECT_EQ(Estadoedicion()[2], QString());
}

TEST_F(DrawingEngine, PutsMovesTheSelectionToTheGrid) {
    const QString key = add(framed(QStringLiteral("A"), QStringLiteral("0;0;400;200"), 1000, 1000));
    op(QStringLiteral("FIND"), 1100, 1100);
    // The point is the new position, not a distance: from 1000,1000 the element goes to 250,0,
    // with 187.5 taken up to 250 and 62.5 down to 0.
    op(QStringLiteral("PUTS"), 187.5f, 62.5f);
    EXPECT_EQ(fieldOf(key, 16), QStringLiteral("250"));
    EXPECT_EQ(fieldOf(key, 17), QStringLiteral("0"));
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QStringLiteral("Ok"));
    EXPECT_EQ(view.drawingCanvas.ops.value(0), QStringLiteral("clear"));  // redrawn
    // The selection stays valid after the move.
    EXPECT_EQ(op(QStringLiteral("READ")).mid(7, 6), key);
}

// RSIZ takes factors along the screen's axes. With turn 1 they swap for the element: factors 2 and
// 3 make 400 by 200 into 1200 by 400, since the element's width now runs down the screen. "R" and
// "E" use the x factor for both lengths, so 1.5 and 1.2 give 600 by 300. "H" and "V" change one
// length and its offset only.
TEST_F(DrawingEngine, ResizeScalesTheLengthsByTheSizingMode) {
    const struct {
        const char* what;
        const char* sizing;
        const char* turn;
        float x;
        float y;
        // Field 22 follows a free resize, where 100;0;0;200 becomes 200;0;0;600 by the factors 2
        // and 3, but the proportional row's 0;90 must stay as it is.
        const char* steps;
        const char* frame;   // field 18 after
        const char* f12_15;  // fields 12 to 15 after
        const char* stepsAfter;
    } rows[] = {
        {"free", "S", "0", 2, 3, "100;0;0;200", "FR$;-200;-150;800;600", "-200;-150;800;600", "200;0;0;600"},
        {"proportional", "R", "0", 1.5f, 1.2f, "0;90", "FR$;-150;-75;600;300", "-150;-75;600;300", "0;90"},
        {"aspect", "E", "0", 2, 1, "", "FR$;-200;-100;800;400", "-200;-100;800;0.4975124", ""},
        {"vertical, turned", "V", "1", 2, 1, "", "FR$;-100;-100;400;400", "-100;-100;400;400", ""},
        {"free, turned", "S", "1", 2, 3, "", "FR$;-300;-100;1200;400", "-300;-100;1200;400", ""},
        {"horizontal", "H", "0", 2, 3, "", "FR$;-200;-50;800;200", "-200;-50;800;200", ""},
    };
    for (const auto& r : rows) {
        // Each row starts with an empty store and one new drawing, so no element or selection of
        // the row before can be hit.
        Iniciadibujos();
        newDrawing();
        QString record = framed(QStringLiteral("X"), QStringLiteral("-100;-50;400;200"), 1000, 1000,
                                QLatin1String(r.turn), QStringLiteral("1"), QLatin1String(r.sizing));
        // The indexes of the split record are the field numbers, so fields that framed() does not
        // fill can be set here before the record is joined again.
        QStringList f = record.split(QLatin1Char('|'));
        f[12] = QStringLiteral("-100");
        f[13] = QStringLiteral("-50");
        f[22] = QLatin1String(r.steps);
        const QString key = add(f.join(QLatin1Char('|')));
        // The position lies inside the frame, turned or not, and short of its last fifths, so this
        // selects without arming sizing.
        op(QStringLiteral("FIND"), 1000, 1000);
        op(QStringLiteral("RSIZ"), r.x, r.y);
        EXPECT_EQ(fieldOf(key, 18), QLatin1String(r.frame)) << r.what;
        EXPECT_EQ(QStringList({fieldOf(key, 12), fieldOf(key, 13), fieldOf(key, 14), fieldOf(key, 15)}).join(';'),
                  QLatin1String(r.f12_15))
            << r.what;
        EXPECT_EQ(fieldOf(key, 22), QLatin1String(r.stepsAfter)) << r.what;
        EXPECT_EQ(op(QStringLiteral("READ")).mid(6, 1), QStringLiteral(".")) << r.what;
    }
    // A free resize moves the position by half the growth of the second point: (800 - 400) / 2 along x and
    // (600 - 200) / 2 along y.
    Iniciadibujos();
    newDrawing();
    const QString key = add(framed(QStringLiteral("X"), QStringLiteral("0;0;400;200"), 1000, 1000));
    op(QStringLiteral("FIND"), 1100, 1100);
    op(QStringLiteral("RSIZ"), 2, 3);
    EXPECT_EQ(fieldOf(key, 16), QStringLiteral("1200"));
    EXPECT_EQ(fieldOf(key, 17), QStringLiteral("1200"));
}

TEST_F(DrawingEngine, APressInAQuadrantTurnsTheSelectedElement) {
    const QString key =
        add(framed(QStringLiteral("A"), QStringLiteral("-200;-100;400;200"), 1000, 1000, QStringLiteral("0")));
    op(QStringLiteral("FIND"), 1000, 1000);
    const struct {
        float x;
        float y;
        const char* turn;
    } rows[] = {{1100, 1000, "0"}, {1200, 900, "1"}, {1200, 1100, "2"}, {800, 1100, "3"}, {800, 900, "0"}};
    // The presses follow one another without a new FIND, so the selection has to outlast each
    // turn. A press level with the position leaves turn 0; the corners, clockwise from the upper
    // right, then give 1, 2, 3 and 0.
    for (const auto& r : rows) {
        op(QStringLiteral("ROT_DIR"), r.x, r.y);
        EXPECT_EQ(fieldOf(key, 19), QLatin1String(r.turn)) << r.x << "," << r.y;
    }
    // Without ";R;" at characters 16 to 18 of field 6 nothing turns.
    const QString fixed =
        add(framed(QStringLiteral("B"), QStringLiteral("-200;-100;400;200"), 3000, 1000, QStringLiteral("0"),
                   QStringLiteral("1"), QStringLiteral("S;n;n;n;n;n;n;n;n;n;n;n")));
    // The twelve letters passed as sizing push the R added by framed() further along, leaving "n"
    // as the 17th character. The press is 200 right and 100 above the position, the same offset
    // that turned the first element.
    op(QStringLiteral("FIND"), 3000, 1000);
    op(QStringLiteral("ROT_DIR"), 3200, 900);
    EXPECT_EQ(fieldOf(fixed, 19), QStringLiteral("0"));
}

TEST_F(DrawingEngine, PlacingFrameGridToggleAndPaletteChoice) {
    FakeFormdrawView palette;
    Dibujapaleta(Paletasimbolos(), &palette.paletteCanvas, palette, 0, 0);
    // With TOOLTIP the lookup answers only the symbol's name and chooses nothing, as the empty
    // READ after it shows.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("FIND"), 800, 200, view.paletteShape, 0, QStringLiteral("TOOLTIP")),
              QStringLiteral("Linea horizontal"));
    EXPECT_EQ(Buscasimbolo(QStringLiteral("READ"), 0, 0, view.paletteShape, 0, QString()), QString());
    // Scrolled by 100: the dispatcher passes y less the scroll value; the cell is found all the same.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("FIND"), 800, 100, view.paletteShape, 100, QString()),
              QStringLiteral("ET%000.ETT001=Linea"));
    EXPECT_EQ(QRectF(view.paletteShape.left, view.paletteShape.top, view.paletteShape.width, view.paletteShape.height),
              QRectF(700, 0, 500, 500));
    EXPECT_TRUE(view.paletteShape.visible);
    // A press outside the cells answers nothing but keeps the earlier choice, which READ still
    // gives.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("FIND"), 100, 5000, view.paletteShape, 0, QString()), QString());
    EXPECT_EQ(Buscasimbolo(QStringLiteral("READ"), 0, 0, view.paletteShape, 0, QString()),
              QStringLiteral("ET%000.ETT001=Linea"));

    op(QStringLiteral("INI_FRM"), 0, 0, QStringLiteral("ET%000.ETT000=Rectangulo"));
    // The placing frame's tag has just the two offsets, unlike the six values of a selected
    // element's tag.
    EXPECT_EQ(view.shape.tag, QStringLiteral("     0;     0"));
    EXPECT_EQ(view.shape.width, 1000);
    EXPECT_EQ(view.shape.height, 500);
    // While an element is selected the placing frame is left alone.
    add(framed(QStringLiteral("A"), QStringLiteral("0;0;400;200"), 3000, 3000));
    op(QStringLiteral("FIND"), 3100, 3100);
    const QString tag = view.shape.tag;
    op(QStringLiteral("INI_FRM"), 0, 0, QStringLiteral("ET%000.ETT001=Linea"));
    EXPECT_EQ(view.shape.tag, tag);

    // A palette of more than 110 symbols: the 111th cell is never found.
    QString many = QStringLiteral("<ET%000>|Muchos|\r\n");
    // framed() gives each record the key ETT000, so the key is replaced to number the symbols
    // ETT000 to ETT111.
    for (int i = 0; i < 112; ++i)
        many += framed(QStringLiteral("S"), QStringLiteral("0;0;100;100"), 0, 0)
                    .replace(QStringLiteral("<ETT000>"), QStringLiteral("<ETT%1>").arg(i, 3, 10, QLatin1Char('0'))) +
                QStringLiteral("\r\n");
    setLibrarySection(LibrarySection::Palette, many + QStringLiteral("</ET%>\r\n"));
    setCategoriaactual(QStringLiteral("00:ET%000"));
    // Cells count from 0, so cell 109 is the 110th and the last one that can be found; cell 110
    // has a symbol but answers nothing.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("FIND"), 800, Modulegral::Celdapaletay(0, 109) + 10, view.paletteShape, 0,
                           QString()),
              QStringLiteral("ET%000.ETT109=S"));
    EXPECT_EQ(Buscasimbolo(QStringLiteral("FIND"), 200, Modulegral::Celdapaletay(0, 110) + 10, view.paletteShape, 0,
                           QString()),
              QString());
    // ETT109 is still the choice here, because the miss did not drop it; CLEAR both hides the
    // frame and empties the choice.
    Buscasimbolo(QStringLiteral("CLEAR"), 0, 0, view.paletteShape, 0, QString());
    EXPECT_FALSE(view.paletteShape.visible);
    EXPECT_EQ(Buscasimbolo(QStringLiteral("READ"), 0, 0, view.paletteShape, 0, QString()), QString());

    // An empty argument reads the grid state without changing it: 0 is off and -1 is on.
    EXPECT_EQ(Estadorejilla(QString()), 0);
    op(QStringLiteral("GRD_TOGL"));
    EXPECT_EQ(Estadorejilla(QString()), -1);
    op(QStringLiteral("GRD_TOGL"));
    EXPECT_EQ(Estadorejilla(QString()), 0);
    // GETS takes its address from the argument and ignores the selection point; "([2])" picks
    // field 2, the element's name.
    EXPECT_EQ(op(QStringLiteral("GETS"), 0, 0, drawingKey + QStringLiteral(".ETT000([2])")), QStringLiteral("A"));
    EXPECT_EQ(op(QStringLiteral("NO_EXISTE")), QString());
}

}  // namespace
