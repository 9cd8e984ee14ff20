// The drawing and palette redraws: grid, palette layout and cells, blocks with parent references, repetition,
// primitives, labels, text blocks and pictures; and a few pixels of the image canvas.
#include <QBuffer>
#include <QImage>

#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// Fixture for the redraws. The canvas paints nothing but writes down each operation as a line of
// text, so a test compares those lines, in drawing order, with what it expects. draw() passes
// records straight to Dibujaelemento, without the clearing and the grid that Dibujaplano adds.
class DrawingRender : public DrawingTest {
protected:
    // Draws element records (given without closing tags' line ends) on the drawing canvas.
    QStringList draw(std::initializer_list<QString> records) {
        QString content;
        for (const QString& r : records) content += r + QStringLiteral("\r\n");
        // Emptied on each call, so both the returned list and a later canvas.of() concern this
        // draw only.
        canvas.ops.clear();
        // An empty field list stands for no parent: the records are drawn at their own places, and
        // a block among them becomes the parent of its parts.
        QStringList none;
        Dibujaelemento(kDrawingArea, content, none, &canvas, 0);
        return canvas.ops;
    }
    RecordingCanvas canvas;
};

// Grid marks are 30 long and start at 1 in steps of 250, down each column before the next one. On
// 500 by 300 this gives x 1 and 251 and y 1 and 251; the next x would be 501, outside the canvas.
// The colour 14737632 is E0E0E0 in hexadecimal.
TEST_F(DrawingRender, AnEmptyDrawingShowsTheGridOnly) {
    canvas.setSize(500, 300);
    Dibujaplano(QString(), &canvas);
    EXPECT_EQ(canvas.ops, (QStringList{QStringLiteral("clear"), QStringLiteral("line 1,1 31,1 c=14737632 w=2 s=0"),
                                       QStringLiteral("line 1,251 31,251 c=14737632 w=2 s=0"),
                                       QStringLiteral("line 251,1 281,1 c=14737632 w=2 s=0"),
                                       QStringLiteral("line 251,251 281,251 c=14737632 w=2 s=0")}));
    // "TRUE" hides the grid, and the redraw then only clears.
    Estadorejilla(QStringLiteral("TRUE"));
    canvas.ops.clear();
    Dibujaplano(QString(), &canvas);
    EXPECT_EQ(canvas.ops, QStringList{QStringLiteral("clear")});
}

TEST_F(DrawingRender, PaletteLaysOutItsButtonsAndDrawsTheSelectedCategoryInCells) {
    FakeFormdrawView view;
    // Opens category 1. The buttons are 260 apart down to the open one, at 20 and 280, and its
    // cells start at 540. They take 7010, so the next button goes 20 below their end, at 540 +
    // 7010 + 20 = 7570.
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 1, 0);
    EXPECT_EQ(view.categories, (QMap<int, QString>{{0, QStringLiteral("Basicas@20")},
                                                   {1, QStringLiteral("Electricos@280")},
                                                   {2, QStringLiteral("Textos@7570")}}));
    EXPECT_EQ(view.paletteTop, 540);
    EXPECT_EQ(view.paletteHeight, 7010);
    EXPECT_EQ(Categoriaactual(), QStringLiteral("01:ET%001"));

    // Category 0: two symbols in cells 0 and 1, each with a grey frame at its cell corner.
    view.paletteCanvas.ops.clear();
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 0, 0);
    const QStringList boxes = view.paletteCanvas.of(QStringLiteral("box"));
    ASSERT_EQ(boxes.size(), 3);
    // Frames are 500 wide and start 600 apart. Their last number is the fill colour, which follows
    // what was drawn before: 0 here, but 16777215 for the frame that comes after the rectangle and
    // for the first frame of the next redraw. Changing the drawing order therefore changes these
    // strings.
    EXPECT_EQ(boxes.at(0), QStringLiteral("box 100,100 600,600 c=12632256 fill=1/0"));
    // The symbol is centred in its cell: 400 by 200 around (350, 350), the middle of the frame
    // from 100 to 600.
    EXPECT_EQ(boxes.at(1), QStringLiteral("box 150,250 550,450 c=0 fill=1/16777215"));  // the rectangle at 0.4
    EXPECT_EQ(boxes.at(2), QStringLiteral("box 700,100 1200,600 c=12632256 fill=1/16777215"));
    // The second cell starts at 700, so its middle is x 950 and the line of 400 runs from 750 to
    // 1150.
    EXPECT_EQ(view.paletteCanvas.of(QStringLiteral("line")).value(0),
              QStringLiteral("line 750,350 1150,350 c=0 w=2 s=0"));
    // Scrolled by 100, everything moves up but the frames' cells stay where they are drawn from.
    view.paletteCanvas.ops.clear();
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 0, 100);
    // The scroll is taken off y only: 100 to 600 becomes 0 to 500 while x stays.
    EXPECT_EQ(view.paletteCanvas.of(QStringLiteral("box")).value(0),
              QStringLiteral("box 100,0 600,500 c=12632256 fill=1/16777215"));

    // A category index past the last one leaves the buttons and an empty palette.
    view.paletteCanvas.ops.clear();
    const auto buttons = view.categories;
    // The three categories have the indexes 0 to 2, so 3 is the first index that opens none of
    // them.
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 3, 0);
    EXPECT_EQ(view.categories, buttons);
    EXPECT_EQ(view.paletteCanvas.ops, QStringList{QStringLiteral("clear")});
}

TEST_F(DrawingRender, BlocksPlaceTheirPartsUnderTheParentsTurnAndTakeItsFields) {
    // The contact block turned a quarter at (1000, 2000): its first part (offset -500, 0, a 400 line) starts at
    // (1000, 1500) and runs down; the parent's colour and pen width reach the parts.
    const QStringList ops = draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("BLK000")},
                                                                     {4, QStringLiteral("FF0000")},
                                                                     {8, QStringLiteral("1")},
                                                                     {9, QStringLiteral("3")},
                                                                     {16, QStringLiteral("1000")},
                                                                     {17, QStringLiteral("2000")},
                                                                     {19, QStringLiteral("1")}})});
    // A quarter turn takes an offset (a, b) to (-b, a). The second line starts at (1200, 1900),
    // which is the offset (-100, -200) before the turn, and its downward direction becomes
    // leftward. FF0000 is 16711680.
    EXPECT_EQ(ops, (QStringList{QStringLiteral("line 1000,1500 1000,1900 c=16711680 w=3 s=0"),
                                QStringLiteral("line 1200,1900 800,1900 c=16711680 w=3 s=0")}));

    // A block record of fewer than 39 fields is no parent: its parts keep their own places (and read no scale).
    const QStringList plain = draw({QStringLiteral("<ETT000>|BLK000|x|</ETT>")});
    // With no scale to read, the length comes out as 0 and both ends fall on the part's own
    // offset. value(0) gives an empty string if nothing was drawn, so the check fails without
    // stopping the test.
    EXPECT_EQ(plain.value(0), QStringLiteral("line -500,0 -500,0 c=0 w=1 s=0"));

    // Parent references: a field, and an item of a field with its "'" turned into ";".
    QStringList parent(42);
    // The parent's fields are set by hand and passed directly, so the part's references are tried
    // without a block in the library.
    parent[8] = QStringLiteral("2");
    parent[16] = QStringLiteral("1000");
    parent[17] = QStringLiteral("2000");
    parent[19] = QStringLiteral("1");
    parent[24] = QStringLiteral("A;B'C");
    // A label part at offset (100, 0) that takes the parent's scale and item 1 of its field 24 as its text.
    const QString part = element(QStringLiteral("ETT000"), {{1, QStringLiteral("LBL")},
                                                            {8, QStringLiteral("@=08")},
                                                            {16, QStringLiteral("100")},
                                                            {17, QStringLiteral("0")},
                                                            {24, QStringLiteral("@=24[1]")},
                                                            {25, QStringLiteral("0;0")}});
    canvas.ops.clear();
    // The offset of 100 is scaled to 200 and turned from x into y, hence 2000 + 200. Field 11 is
    // empty, so the text takes the smallest font size, 2.
    Dibujaelemento(kDrawingArea, part + QStringLiteral("\r\n"), parent, &canvas, 0);
    // Scale 2 under a quarter turn puts it at (1000, 2200); its field 24 reads "B;C[1]", whose first text shows.
    EXPECT_EQ(canvas.of(QStringLiteral("text")), QStringList{QStringLiteral("text 1000,2200 \"B\" Small Fonts 2")});
}

TEST_F(DrawingRender, RepetitionStepsCopiesAlongTheTurnedAxisAndShowsTheReferenceOnce) {
    // Field 23 asks for 3 more copies along field 16, the x position, 250 apart. At scale 2 the
    // step becomes 500, so the four labels stand at x 1000, 1500, 2000 and 2500.
    const auto label = [](const QString& turn) {
        return element(QStringLiteral("ETT000"), {{1, QStringLiteral("LBL")},
                                                  {8, QStringLiteral("2")},
                                                  {10, QStringLiteral("X;n")},
                                                  {11, QStringLiteral("5")},
                                                  {16, QStringLiteral("1000")},
                                                  {17, QStringLiteral("1000")},
                                                  {19, turn},
                                                  {23, QStringLiteral("NX$;16;3;250")},
                                                  {24, QStringLiteral("R1")},
                                                  {25, QStringLiteral("0;0")}});
    };
    draw({label(QStringLiteral("0"))});
    QStringList texts = canvas.of(QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 4);
    // The copies still draw a text, but an empty one; only the first carries the reference "R1".
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(texts.at(i).startsWith(
            QStringLiteral("text %1,1000 \"%2\"").arg(1000 + 500 * i).arg(i ? QString() : QStringLiteral("R1"))))
            << texts.at(i).toStdString();
    draw({label(QStringLiteral("1"))});
    texts = canvas.of(QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 4);
    // Under a quarter turn the same steps go down: x stays 1000 and the last copy reaches 1000 + 3
    // * 500 = 2500.
    EXPECT_TRUE(texts.at(3).startsWith(QStringLiteral("text 1000,2500 "))) << texts.at(3).toStdString();
}

TEST_F(DrawingRender, BlocksNamingThemselvesStopAtTheDepthLimit) {
    // The block's first part is the block itself and its second a line. Each level goes into the
    // next before it draws its own line, so without a limit this would not end.
    setLibrarySection(
        LibrarySection::Blocks,
        crlf({"<BLK009>|Bucle|",
              element(QStringLiteral("ETT000"), {{1, QStringLiteral("BLK009")}, {8, QStringLiteral("1")}}),
              element(QStringLiteral("ETT001"), {{1, QStringLiteral("LIN")}, {8, QStringLiteral("1")}}), "</BLK>"}));
    const QStringList ops =
        draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("BLK009")}, {8, QStringLiteral("1")}})});
    // Reaching the limit must cut off only the deeper levels: the line of each level entered is
    // still drawn on the way back.
    EXPECT_EQ(ops.size(), kMaxBlockDepth);  // one line on each level

    // A part without its fields is skipped; the parts after it are drawn.
    setLibrarySection(
        LibrarySection::Blocks,
        crlf({"<BLK001>|Corto|", "<ETT000>|LIN|corto|</ETT>",
              element(QStringLiteral("ETT001"),
                      {{1, QStringLiteral("LIN")}, {8, QStringLiteral("1")}, {14, QStringLiteral("100")}}),
              "</BLK>"}));
    // The short part holds just a tag, a name and one field, so reading its position or length
    // would go past its end. The line after it, 100 long at the origin, shows that the loop went
    // on.
    EXPECT_EQ(draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("BLK001")}, {8, QStringLiteral("1")}})}),
              QStringList{QStringLiteral("line 0,0 100,0 c=0 w=1 s=0")});
}

TEST_F(DrawingRender, PrimitivesFollowTheTurnAndTheirStyles) {
    // The length is 500 along x before the turn. Turn 1 sends the end to (1000, 1500) and turn 2
    // to (500, 1000), while the start stays in place. A width of 0 and an empty one are both drawn
    // as 1.
    const auto line = [](const QString& turn, const QString& width) {
        return element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")},
                                                  {8, QStringLiteral("1")},
                                                  {9, width},
                                                  {14, QStringLiteral("500")},
                                                  {15, QStringLiteral("0")},
                                                  {16, QStringLiteral("1000")},
                                                  {17, QStringLiteral("1000")},
                                                  {19, turn}});
    };
    EXPECT_EQ(draw({line(QStringLiteral("0"), QStringLiteral("2")), line(QStringLiteral("1"), QStringLiteral("0")),
                    line(QStringLiteral("2"), QString())}),
              (QStringList{QStringLiteral("line 1000,1000 1500,1000 c=0 w=2 s=0"),
                           QStringLiteral("line 1000,1000 1000,1500 c=0 w=1 s=0"),
                           QStringLiteral("line 1000,1000 500,1000 c=0 w=1 s=0")}));

    // One record for each shape, with empty positions read as 0. The seven records give seven
    // operations because PLI draws two lines and the unknown QQQ draws nothing, which also shows
    // that an unknown name does not stop the others.
    const QStringList shapes = draw({
        element(QStringLiteral("ETT000"), {{1, QStringLiteral("TRZ")},
                                           {8, QStringLiteral("1")},
                                           {14, QStringLiteral("100")},
                                           {20, QStringLiteral("2")}}),
        element(QStringLiteral("ETT001"), {{1, QStringLiteral("REC")},
                                           {5, QStringLiteral("00FF00")},
                                           {8, QStringLiteral("1")},
                                           {14, QStringLiteral("100")},
                                           {15, QStringLiteral("50")},
                                           {21, QStringLiteral("4")}}),
        element(QStringLiteral("ETT002"), {{1, QStringLiteral("ELP")},
                                           {8, QStringLiteral("2")},
                                           {14, QStringLiteral("100")},
                                           {15, QStringLiteral("0.5")},
                                           {16, QStringLiteral("300")},
                                           {19, QStringLiteral("1")},
                                           {21, QStringLiteral("1")}}),
        element(QStringLiteral("ETT003"), {{1, QStringLiteral("ARC")},
                                           {8, QStringLiteral("1")},
                                           {14, QStringLiteral("100")},
                                           {15, QStringLiteral("7")},
                                           {19, QStringLiteral("1")},
                                           {22, QStringLiteral("0;90")}}),
        element(QStringLiteral("ETT004"),
                {{1, QStringLiteral("PLI")}, {8, QStringLiteral("1")}, {22, QStringLiteral("100;0;0;100;;5")}}),
        element(QStringLiteral("ETT005"), {{1, QStringLiteral("NOD")},
                                           {8, QStringLiteral("2")},
                                           {9, QStringLiteral("2")},
                                           {16, QStringLiteral("100")},
                                           {17, QStringLiteral("100")}}),
        element(QStringLiteral("ETT006"), {{1, QStringLiteral("QQQ")}, {8, QStringLiteral("1")}}),
    });
    // Worked values: the ellipse is 100 * 2 = 200 wide and, at aspect 0.5, 100 high. The arc from
    // 0 to 90 degrees is moved on by the quarter turn to between pi/2 and pi. The node's pen is 2
    // * 2 = 4 wide and its point lies 8 before (100, 100) on both axes.
    EXPECT_EQ(shapes,
              (QStringList{
                  QStringLiteral("line 0,0 100,0 c=0 w=1 s=2"),
                  QStringLiteral("box 0,0 100,50 c=0 fill=4/65280"),
                  QStringLiteral("ellipse 300,0 200x100 c=0 fill=1"),          // the turn does not swap the axes
                  QStringLiteral("arc 0,0 100x99.99 1.570796..3.141593 c=0"),  // ARC takes aspect 1 (less a little)
                  QStringLiteral("line 0,0 100,0 c=0 w=1 s=0"),
                  QStringLiteral("line 100,0 100,100 c=0 w=1 s=0"),  // stops at the first empty step
                  QStringLiteral("point 92,92 c=0 w=4"),
              }));
}

TEST_F(DrawingRender, WavesDrawHalfEllipsesOneAfterTheOther) {
    // Field 22 is read in pairs of half width and height, one pair for each half ellipse. The
    // second centre lies two half widths on, at 1000 + 2 * 100 = 1200.
    const QStringList ops = draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("SIN")},
                                                                     {8, QStringLiteral("1")},
                                                                     {16, QStringLiteral("1000")},
                                                                     {17, QStringLiteral("1000")},
                                                                     {22, QStringLiteral("100;200;100;-200")}})});
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops.at(0), QStringLiteral("arc 1000,1000 100.0001x200 0..3.141593 c=0"));
    // A negative height keeps the radius at 200 and exchanges the start and end angles, so the
    // other half of the ellipse is drawn.
    EXPECT_EQ(ops.at(1), QStringLiteral("arc 1200,1000 100.0001x200 3.141593..0 c=0"));
}

TEST_F(DrawingRender, LabelsReadByTheirOrientationAndTurn) {
    // Only the flags and the turn vary. The first flag sets how the label reads, the second
    // whether it is bold, and fields 12 and 13 differ so that an exchange of the two shifts shows
    // in the result.
    const auto label = [](const QString& flags, const QString& turn) {
        return element(QStringLiteral("ETT000"), {{1, QStringLiteral("LBL")},
                                                  {8, QStringLiteral("1")},
                                                  {10, flags},
                                                  {11, QStringLiteral("10")},
                                                  {12, QStringLiteral("100")},
                                                  {13, QStringLiteral("50")},
                                                  {16, QStringLiteral("1000")},
                                                  {17, QStringLiteral("1000")},
                                                  {19, turn},
                                                  {24, QStringLiteral("AB")},
                                                  {25, QStringLiteral("0;0")}});
    };
    // "P" labels are shifted by fields 12 and 13; a quarter turn is drawn as three quarters.
    draw({label(QStringLiteral("P;B"), QStringLiteral("0"))});
    // The shifts are taken off: 1000 - 100 = 900 and 1000 - 50 = 950.
    EXPECT_EQ(canvas.of(QStringLiteral("text")),
              QStringList{QStringLiteral("text 900,950 \"AB\" MS Sans Serif 10 bold")});
    draw({label(QStringLiteral("P;n"), QStringLiteral("1"))});
    // The turn exchanges the shifts: field 13 now moves x to 950 and field 12 moves y to 900.
    EXPECT_TRUE(canvas.of(QStringLiteral("text")).value(0).startsWith(QStringLiteral("text 950,900 ")))
        << canvas.ops.join(' ').toStdString();
    // A horizontal label turned a quarter prints its characters one under the other.
    draw({label(QStringLiteral("H;n"), QStringLiteral("1"))});
    const QStringList column = canvas.of(QStringLiteral("text"));
    ASSERT_EQ(column.size(), 2);
    // Cuts the x out of "text x,y ..." in both operations. Equal x values mean that the two
    // letters stand in one column.
    EXPECT_EQ(column.at(0).section(QLatin1Char(' '), 1, 1).section(QLatin1Char(','), 0, 0),
              column.at(1).section(QLatin1Char(' '), 1, 1).section(QLatin1Char(','), 0, 0));
}

TEST_F(DrawingRender, FontsFollowSizeAndScale) {
    RecordingCanvas c;
    const struct {
        // The first item of field 11 is the size in use, and it is scaled before the font is
        // chosen: 10 at 0.5 gives 5 and so the small font, 9 at 2 gives 18. The change of font
        // lies between 7 and 8, and a size of 1 is raised to 2.
        const char* size;
        const char* scale;
        const char* name;
        int used;
    } rows[] = {{"7", "1", "Small Fonts", 7},
                {"8", "1", "MS Sans Serif", 8},
                {"1", "1", "Small Fonts", 2},
                {"10;1;2;24", "0.5", "Small Fonts", 5},
                {"9", "2", "MS Sans Serif", 18}};
    for (const auto& r : rows) {
        // 40 empty fields, so that the indexes set below exist; this calls the font choice
        // directly without drawing a label.
        QStringList e(40);
        e[8] = QLatin1String(r.scale);
        e[11] = QLatin1String(r.size);
        e[10] = QStringLiteral("H;B");
        Fuentetexto(e, &c);
        EXPECT_EQ(c.fontName, QLatin1String(r.name)) << r.size;
        EXPECT_EQ(c.fontSize, r.used) << r.size;
        EXPECT_TRUE(c.fontBold);
    }
}

TEST_F(DrawingRender, TextBlocksWrapAtTheBoxWidthAndAtLineBreaks) {
    // The drawing's own text block: 25 letters with no space to break at, then a second line. The
    // "TXT=" in front marks the content as text and is not drawn.
    blockText() = crlf({"<TEX>", "<TXT000>|", "TXT=" + QString(25, QLatin1Char('a')) + "", "bb", "</TXT>", "</TEX>"});
    draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("TXT000")},
                                             {8, QStringLiteral("1")},
                                             {11, QStringLiteral("10")},
                                             {12, QStringLiteral("100")},
                                             {14, QStringLiteral("1900")},
                                             {16, QStringLiteral("1000")},
                                             {17, QStringLiteral("1000")}})});
    const QStringList texts = canvas.of(QStringLiteral("text"));
    // The box of 1900 takes 20 letters a line at this size, so the 25 are cut into 20 and 5, and
    // "bb" starts a line of its own although the one before it has room left.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("text 1100,1000 \"") + QString(20, QLatin1Char('a')) + "\""));
    // A wrapped line starts at the same x as the first one, 1000 plus the margin of 100 from field
    // 12.
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("text 1100,")));
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("\"aaaaa\"")));
    EXPECT_TRUE(texts.at(2).contains(QStringLiteral("\"bb\"")));
    // A library text is found when the drawing has no block of that key.
    draw({element(QStringLiteral("ETT000"), {{1, QStringLiteral("TXA000")},
                                             {8, QStringLiteral("1")},
                                             {11, QStringLiteral("10")},
                                             {14, QStringLiteral("4000")}})});
    // TXA000 is not in the block text set above, so a text drawn here can only come from the
    // library.
    EXPECT_EQ(canvas.of(QStringLiteral("text")).size(), 1);
}

TEST_F(DrawingRender, PicturesShowInTheirMembersUpToTheLargestStored) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Pictures are stored as hexadecimal digits, two for each byte. That makes the 60000 digits
    // below 30000 bytes, the largest size still shown, and 60002 digits one byte too many.
    const QString small = QStringLiteral("IMG=") + QString::fromLatin1(png.toHex().toUpper()) + QStringLiteral("\r\n");
    // Zeros are no real image. This block is there for its length: it must take a picture member,
    // whatever the decoder makes of it.
    const QString largest = QStringLiteral("IMG=") + QString(60000, QLatin1Char('0')) + QStringLiteral("\r\n");
    const QString tooLarge = QStringLiteral("IMG=") + QString(60002, QLatin1Char('0')) + QStringLiteral("\r\n");
    blockText() = QStringLiteral("<TEX>\r\n<TXT000>|\r\n") + small + QStringLiteral("</TXT>\r\n<TXT001>|\r\n") +
                  largest + QStringLiteral("</TXT>\r\n<TXT002>|\r\n") + tooLarge +
                  QStringLiteral("</TXT>\r\n</TEX>\r\n");
    const auto picture = [](const QString& block, const QString& turn) {
        return element(QStringLiteral("ETT000"), {{1, block},
                                                  {8, QStringLiteral("1")},
                                                  {14, QStringLiteral("300")},
                                                  {15, QStringLiteral("200")},
                                                  {16, QStringLiteral("1000")},
                                                  {17, QStringLiteral("500")},
                                                  {19, turn}});
    };
    canvas.setSize(3000, 3000);
    // draw() does not go through Dibujaplano, which would restart the picture count, so the
    // counting for this area is started here.
    Arrimageinic(kDrawingArea, &canvas);
    draw(
        {picture(QStringLiteral("TXT000"), QStringLiteral("0")), picture(QStringLiteral("TXT002"), QStringLiteral("0")),
         picture(QStringLiteral("TXT001"), QStringLiteral("0")), picture(QStringLiteral("TXT000"), QStringLiteral("0")),
         picture(QStringLiteral("TXT000"), QStringLiteral("1"))});
    // Five records are drawn, with the one that is too large in second place. It takes no member,
    // so member 1 is the largest allowed picture and member 3 the turned one. The check is an
    // ASSERT because the lines below index up to member 3.
    ASSERT_EQ(canvas.pictureCount(), 4);  // the picture of 30001 bytes is not shown
    EXPECT_EQ(pictureCounter(kDrawingArea), 4);
    // Each area has its own counter, so pictures on the drawing must not move the palette's.
    EXPECT_EQ(pictureCounter(kPalette), 0);
    EXPECT_EQ(canvas.picture(0).box, QRectF(1000, 500, 300, 200));
    EXPECT_EQ(canvas.picture(0).image.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_TRUE(canvas.picture(1).visible);
    // The corner stays at (1000, 500) under the turn; only the sides change places, from 300 by
    // 200 to 200 by 300.
    EXPECT_EQ(canvas.picture(3).box, QRectF(1000, 500, 200, 300));  // odd turns exchange width and height
    // A redraw parks every member and starts counting again.
    Dibujaplano(QString(), &canvas);
    // Members are hidden and not removed, so an empty drawing must leave none of the old pictures
    // showing.
    EXPECT_FALSE(canvas.picture(0).visible);
    EXPECT_EQ(pictureCounter(kDrawingArea), 0);
}

TEST_F(DrawingRender, TheImageCanvasPaintsGridAndLinesInTheirColours) {
    ImageCanvas image;
    // 1500 drawing units become 100 pixels, so one pixel covers 15 units. The pixel positions
    // below are drawing positions divided by 15.
    image.setSize(1500, 1500);
    const QString content = element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")},
                                                               {8, QStringLiteral("1")},
                                                               {9, QStringLiteral("1")},
                                                               {14, QStringLiteral("600")},
                                                               {16, QStringLiteral("300")},
                                                               {17, QStringLiteral("600")}}) +
                            QStringLiteral("\r\n");
    Dibujaplano(content, &image);
    const QImage& px = image.image();
    ASSERT_EQ(px.size(), QSize(100, 100));
    EXPECT_EQ(QColor(px.pixel(0, 0)), QColor(0xE0, 0xE0, 0xE0));  // a grid mark at (1, 1)
    // Pixel 8 starts at 120, well past the mark that ends at 31 and before the next one at 251.
    EXPECT_EQ(QColor(px.pixel(8, 8)), QColor(Qt::white));         // between the marks
    // Pixel (30, 40) starts at (450, 600), on the line that runs from pixel 20 to pixel 60. The
    // last check looks five pixels lower, at y 675, where the paper must still be white.
    EXPECT_EQ(QColor(px.pixel(30, 40)), QColor(Qt::black));       // the line from (300, 600) to (900, 600)
    EXPECT_EQ(QColor(px.pixel(30, 45)), QColor(Qt::white));
}

}  // namespace
