// Drawing primitives and the deferred drawing list, drawn on recording surfaces with fixed metrics (every
// character 100 twips wide, every line 200 high).
#include "taskeditor/editortest.h"

using editortest::EditorTest;

namespace {

// Each test calls the view's drawing methods directly and checks two results: the operations
// recorded on the canvas or a task window, and the zones registered for the mouse. Operations on a
// task window count from that window's corner, whereas zones stay in canvas coordinates wherever
// they were drawn.
class Primitives : public EditorTest {
protected:
    // Puts the background in as zone 0 before a test draws anything, so the first zone a primitive
    // registers has index 1.
    Primitives() { view.zones().Iniciazonas(0, 0, 19335, 8895, QStringLiteral("Editor")); }
    // Lists zones as "left,top-right,bottom key", leaving out the background at index 0. The
    // second pair is a corner, unlike the width and height that recorded fills and rectangles
    // carry.
    QStringList zones(int from = 1) {
        QStringList out;
        for (int i = from; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            // All five values go into a single arg call, so a "%" sequence inside a key is not
            // taken for a later placeholder.
            out << QStringLiteral("%1,%2-%3,%4 %5")
                       .arg(editortest::n(z.x0), editortest::n(z.y0), editortest::n(z.x1), editortest::n(z.y1), z.key);
        }
        return out;
    }
    // Task window 3 placed at (1000, 2000), 8000 by 5000.
    void placeWindow() { view.window(3).setGeometry(1000, 2000, 8000, 5000); }
};

// At 100 twips a character, a width of 1000 holds ten characters and the cut adds no ellipsis. A
// zero or negative width gives an empty text.
TEST_F(Primitives, TextFitting) {
    EXPECT_EQ(view.Ajustatexto(QStringLiteral("abcd"), 1000), QStringLiteral("abcd"));
    EXPECT_EQ(view.Ajustatexto(QStringLiteral("abcdefghijklmnopqrst"), 1000), QStringLiteral("abcdefghij"));
    EXPECT_EQ(view.Ajustatexto(QStringLiteral("abcd"), 0), QString());
    EXPECT_EQ(view.Ajustatexto(QStringLiteral("abcd"), -5), QString());

    // With the pinned font a blank is narrower than a double quote: a text with blanks is cut shorter on a
    // task window than on the canvas.
    EditorCanvas pinned(TextMetrics::canvasFont(),
                        [](const TextMetrics& m) { return std::make_unique<editortest::RecordingSurface>(m); });
    // Half the text's own measured width forces both methods to cut, whatever the font's real
    // metrics are; with a wider limit both could return the whole text and the sizes would be
    // equal.
    const QString text = QStringLiteral("a b c d e f g h i j k l m n o p");
    const double half = TextMetrics::canvasFont().width(text, false) / 2;
    EXPECT_LT(pinned.Ajustatextotarea(text, half, 0).size(), pinned.Ajustatexto(text, half).size());
}

// The x given is the line's left end for Etiquetaderecha and its right end for Etiquetacentro.
// Hence the first line runs from 1000 to 2100 and the second from 1900 to 3000, whose name ends 60
// before that end: 3000 - 600 - 60 = 2340.
TEST_F(Primitives, LabelsRegisterTheirZonesAndLabelEntries) {
    view.Etiquetaderecha(QStringLiteral("Marcha¦INP000¦NOLK¦ENT"), 1000, 500, 1100);
    view.Etiquetacentro(QStringLiteral("Salida¦TOT000TSK000¦OUT000¦VIN"), 3000, 1900, 1100);
    EXPECT_EQ(canvasOps().ops, QStringList({
                                   "text 1060,300 'Marcha' &H000000",
                                   "line 1000,500 2100,500 &H000000",
                                   "fill 2125,475 50,50 &HC0C0C0",
                                   "circle 2150,500 50 &H000000",
                                   "text 2340,1700 'Salida' &H000000",
                                   "line 1900,1900 3000,1900 &H000000",
                               }));
    // The right label's zone is 100 wider than its line and reaches 30 below it; its connection point has its own.
    EXPECT_EQ(zones(), QStringList({
                           "1000,300-2200,530 Marcha¦INP000¦NOLK¦ENT¦RIGT¦0¦0¦1¦1",
                           "2040,390-2260,610 Marcha¦INP000¦NOLK¦CON¦CON¦0¦0¦1¦1",
                           "1900,1700-3000,1900 Salida¦TOT000TSK000¦OUT000¦VIN¦CENT¦0¦0¦1¦1",
                       }));
    // The numbers are zone indexes: the first label is zone 1, its connection point takes zone 2
    // without an entry, and the second label is zone 3.
    EXPECT_EQ(view.zones().labelList(), QStringLiteral("|0001=:INP000|0003=:TOT000TSK000"));
    // A name longer than the line less 100 is shortened to it, its start and its end about "…"; its zone keeps the
    // whole name.
    canvasOps().ops.clear();
    // The line of 1100 leaves 1000 for the name, so ten characters remain of sixteen: five from
    // the start, the ellipsis and four from the end. Right-aligned, they begin at 3000 - 1000 - 60
    // = 1940.
    view.Etiquetacentro(QStringLiteral("Nombre_muy_largo¦INP001¦NOLK¦QIT"), 3000, 1900, 1100);
    EXPECT_EQ(canvasOps().ops.first(), QStringLiteral("text 1940,1700 'Nombr…argo' &H000000"));
    EXPECT_EQ(zones().last(), QStringLiteral("1900,1700-3000,1900 Nombre_muy_largo¦INP001¦NOLK¦QIT¦CENT¦0¦0¦1¦1"));
    canvasOps().ops.clear();
    view.Etiquetaderecha(QStringLiteral("Nombre_muy_largo¦INP001¦NOLK¦ENT"), 1000, 500, 1100);
    EXPECT_EQ(canvasOps().ops.first(), QStringLiteral("text 1060,300 'Nombr…argo' &H000000"));
    // Exactly as wide as the line less 100: whole; where not even "…" fits, nothing.
    EXPECT_EQ(view.labelName(QStringLiteral("abcdefghij"), 1100), QStringLiteral("abcdefghij"));
    // Eleven characters exceed the ten that fit. The ellipsis takes one place and the nine left
    // are split five to four, the odd one going to the start.
    EXPECT_EQ(view.labelName(QStringLiteral("abcdefghijk"), 1100), QStringLiteral("abcde…hijk"));
    EXPECT_EQ(view.labelName(QStringLiteral("abc"), 300), QStringLiteral("a…"));
    // 200 less 100 leaves exactly the width of the ellipsis; one twip less, in the next check,
    // leaves an empty name.
    EXPECT_EQ(view.labelName(QStringLiteral("abc"), 200), QStringLiteral("…"));
    EXPECT_EQ(view.labelName(QStringLiteral("abc"), 199), QString());
}

// The radius shortens each side at both ends, so the top line runs from 100 to 900, and a quarter
// arc centred 100 in from both edges closes each corner.
TEST_F(Primitives, RoundedFrameWithRadiusZeroUsesOneHundred) {
    view.Marcoredondeado(0, 0, 1000, 600, -1, 0);
    EXPECT_EQ(canvasOps().ops, QStringList({
                                   "line 100,0 900,0 &H000000",
                                   "line 100,600 900,600 &H000000",
                                   "line 0,100 0,500 &H000000",
                                   "line 1000,100 1000,500 &H000000",
                                   "arc 100,100 100,100 1.571,3.1415 &H000000",
                                   "arc 900,100 100,100 0,1.571 &H000000",
                                   "arc 100,500 100,100 3.1415,4.712 &H000000",
                                   "arc 900,500 100,100 4.712,6.283 &H000000",
                               }));
}

// The tenth and eleventh items of the key are the left and right margins, zero when absent.
// 'Titulo' starts at (1000 - 600) / 2 = 200; 'T' starts at 400 + (2000 - 400 - 200 - 100) / 2 =
// 1050.
TEST_F(Primitives, TitledBoxesCentreBetweenTheirMargins) {
    view.Cajatitulo(0, 0, 1000, 200, 0xF0F0D0, QStringLiteral("Titulo¦X"));
    view.Cajatitulo(0, 0, 2000, 200, 0xF0F0D0, QStringLiteral("T¦a¦b¦c¦d¦e¦f¦g¦h¦400¦200"));
    EXPECT_EQ(canvasOps().ops, QStringList({
                                   "fill 0,0 1000,200 &HF0F0D0",
                                   "text 200,0 'Titulo' &H000000",
                                   "fill 0,0 2000,200 &HF0F0D0",
                                   "text 1050,0 'T' &H000000",
                               }));
    placeWindow();
    view.Cajatitulotarea(2000, 3000, 2000, 240, 0xF0F0D0, 3,
                         QStringLiteral("Estado_1¦EST000TSK003¦NOLK¦NME¦WIN¦0¦0¦1¦1¦400¦200"), -1);
    // The box at (2000, 3000) is drawn at (1000, 1000) in the window placed at (1000, 2000). The
    // name measures 880 in bold, so it starts at 1000 + 400 + (1400 - 880) / 2 = 1660; measured
    // plain, at 800, it would start at 1700.
    EXPECT_EQ(windowOps(3).ops, QStringList({"fill 1000,1000 2000,240 &HF0F0D0",
                                             "text 1660,1000 'Estado_1' &H000000 bold"}));  // centred in bold
    // Bold must be switched off again after the title, or later texts on this window would be
    // measured and drawn in bold.
    EXPECT_FALSE(view.window(3).bold());
    EXPECT_EQ(zones().last(), QStringLiteral("2000,3000-4000,3240 Estado_1¦EST000TSK003¦NOLK¦NME¦WIN¦0¦0¦1¦1¦400¦200"));
}

// The move handle is given by its top left corner, the corner button by its top right and the size
// handle by its bottom right. The button's zone therefore starts at 9000 - 283.5 = 8716.5, and its
// mark is centred in the zone, at 7858.25 within the window.
TEST_F(Primitives, HandlesAndCornerButtonsOnATaskWindow) {
    placeWindow();
    view.Manijamover(1040, 2040, 220, 200, 3, QStringLiteral("K¦TSK003¦NOLK¦MVS¦WIN¦1000¦2000¦8000¦5000"));
    view.Botonesquina(9000, 2000, 283.5, 315, 0xC0C0FF, 3, QStringLiteral("K¦TSK003¦NOLK¦CM1¦WIN¦0¦0¦1¦1"));
    view.Manijatamano(9000, 7000, 315, 315, 3, QStringLiteral("03:K¦TSK003¦NOLK¦SZS¦WIN¦1000¦2000¦8000¦5000"));
    EXPECT_EQ(windowOps(3).ops, QStringList({
                                    "fill 70,120 40,40 &H000000",
                                    "fill 190,120 40,40 &H000000",
                                    "fill 130,60 40,40 &H000000",
                                    "fill 130,180 40,40 &H000000",
                                    "fill 7798.25,97.5 120,120 &HC0C0FF",
                                    "circle 7858.25,157.5 80 &H000000",
                                    "circle 7842.5,4842.5 60 &H000000",
                                }));
    EXPECT_EQ(zones(), QStringList({
                           "1040,2040-1260,2240 K¦TSK003¦NOLK¦MVS¦WIN¦1000¦2000¦8000¦5000",
                           "8716.5,2000-9000,2315 K¦TSK003¦NOLK¦CM1¦WIN¦0¦0¦1¦1",
                           "8685,6685-9000,7000 03:K¦TSK003¦NOLK¦SZS¦WIN¦1000¦2000¦8000¦5000",
                       }));
}

TEST_F(Primitives, ButtonStrips) {
    placeWindow();
    view.Barrabotones(500, 600, 2000, -1, QStringLiteral("B¦FBK000¦NOLK¦BTB¦WIN¦0¦0¦1¦1¦BTB"));
    // Eight button faces of 250 fill the 2000 width, then come four inner rectangles and the outer
    // frame. The indexes checked below depend on this order.
    EXPECT_EQ(canvasOps().ops.size(), 8 + 4 + 1);
    EXPECT_EQ(canvasOps().ops.at(0), QStringLiteral("fill 500,600 250,200 &HC0FFFF"));
    EXPECT_EQ(canvasOps().ops.at(8), QStringLiteral("rect 750,600 250,200 &H808080"));
    EXPECT_EQ(canvasOps().ops.at(12), QStringLiteral("rect 500,600 2000,200 &H000000"));
    view.Barrabotones(3000, 4000, 2000, 3, QStringLiteral("S¦EST000TSK003¦NOLK¦BTG¦WIN¦0¦0¦1¦1¦BTG"));
    EXPECT_EQ(windowOps(3).ops.at(0), QStringLiteral("fill 2000,2000 250,150 &HF0F0F0"));
    EXPECT_EQ(windowOps(3).ops.at(6), QStringLiteral("fill 3500,2000 250,150 &HF0F0F0"));
    // The face at index 7 starts at 2000 + 7 * 250 = 3750 and has a colour of its own, unlike the
    // one before it.
    EXPECT_EQ(windowOps(3).ops.at(7), QStringLiteral("fill 3750,2000 250,150 &HC0E0FF"));
    const int before = view.zones().count();
    view.Barrabotones(0, 0, 2000, 3, QStringLiteral("S¦EST000TSK003¦NOLK¦BTX"));  // another kind: nothing at all
    EXPECT_EQ(view.zones().count(), before);
    // These are the 13 operations of the BTG strip alone, so the unknown kind has drawn nothing on
    // the window.
    EXPECT_EQ(windowOps(3).ops.size(), 13);
    EXPECT_EQ(zones(), QStringList({"500,600-2500,800 B¦FBK000¦NOLK¦BTB¦WIN¦0¦0¦1¦1¦BTB",
                                    "3000,4000-5000,4150 S¦EST000TSK003¦NOLK¦BTG¦WIN¦0¦0¦1¦1¦BTG"}));
}

// The number after the kind picks the tip, and window 0 means the canvas. A known kind without a
// tip clears the one shown before.
TEST_F(Primitives, ButtonTips) {
    view.Ayudaboton(QStringLiteral("BTE"), QStringLiteral("BTE0"), 2);
    EXPECT_EQ(view.windowTip(2), QStringLiteral("BOTÓN: Agregar Transición"));
    view.Ayudaboton(QStringLiteral("BTG"), QStringLiteral("BTG0"), 2);
    EXPECT_EQ(view.windowTip(2), QString());
    // 11 modulo 8 is 3, so this gives the tip of button 3.
    view.Ayudaboton(QStringLiteral("BTB"), QStringLiteral("BTB11"), 0);  // 11 modulo 8
    EXPECT_EQ(view.canvasTip(), QStringLiteral("BOTÓN: Documentación Aplica"));
    view.Ayudaboton(QStringLiteral("XYZ"), QStringLiteral("XYZ1"), 2);
    // An empty tip is passed on to the indicator as well, which clears its text; the unknown kind
    // makes no call.
    EXPECT_EQ(indicatorFake.calls, QStringList({"Muestraseguimiento(BOTÓN: Agregar Transición)", "Muestraseguimiento()",
                                                "Muestraseguimiento(BOTÓN: Documentación Aplica)"}));
}

// Zones are numbered as items are drawn, so the block's four come before the line's, which shows
// that the list is worked through in the order of adding.
TEST_F(Primitives, DeferredItemsAreDrawnInOrderAndTheListEmptied) {
    placeWindow();
    view.Dibujadiferidos();  // an empty list draws nothing
    EXPECT_TRUE(canvasOps().ops.isEmpty());

    DeferredItem block;
    block.kind = DeferredItem::Block;
    block.text = QStringLiteral("UNO¦FBK000¦NOLK");
    // The body, name strip, move handle and button strip each register a zone under their kind;
    // the two NOT entries register none.
    block.kinds = QStringLiteral("BLK:BTB:NMB:NOT:NOT:MVB");
    block.x = 3000;
    block.y = 1000;
    block.width = 2000;
    block.height = 450;  // shorter than its name strip plus 100 and the strip: no summary lines
    block.colour = 15790335;
    block.tag = QStringLiteral("FBK000");
    block.summary = QStringLiteral("Resumen");
    view.addDeferred(block);
    DeferredItem line;
    line.kind = DeferredItem::Maneuver;
    line.x = 2000;
    line.y = 3000;
    line.width = 1900;
    line.colour = 0xFFFFFF;
    line.window = 3;
    line.text = QStringLiteral("a.x = 1¦MNB000EST000TSK003¦NOLK¦MNB");
    view.addDeferred(line);
    view.Dibujadiferidos();
    EXPECT_TRUE(view.deferredItems().empty());
    // The block's window-list entry names the zone of its body.
    EXPECT_EQ(view.zones().windowList(), QStringLiteral("|0001=:FBK000"));
    // The move handle's key carries the block's position and size, 3000, 1000, 2000 and 450, while
    // the other keys hold the neutral 0, 0, 1, 1. The line's zone is 80 wider than the width
    // given: 2000 + 1900 + 80 = 3980.
    EXPECT_EQ(zones(), QStringList({
                           "3000,1000-5000,1450 UNO¦FBK000¦NOLK¦BLK¦WIN¦0¦0¦1¦1",
                           "3000,1000-5000,1240 UNO¦FBK000¦NOLK¦NMB¦WIN¦0¦0¦1¦1¦400¦200",
                           "3000,1000-3288,1240 UNO¦FBK000¦NOLK¦MVB¦WIN¦3000¦1000¦2000¦450",
                           "3000,1240-5000,1440 UNO¦FBK000¦NOLK¦BTB¦WIN¦0¦0¦1¦1¦BTB",
                           "2000,3000-3980,3200 a.x = 1¦MNB000EST000TSK003¦NOLK¦MNB¦ETD¦0¦0¦1¦1",
                       }));
    EXPECT_FALSE(canvasOps().ops.join(QLatin1Char('\n')).contains(QStringLiteral("Resumen")));
    EXPECT_EQ(windowOps(3).ops, QStringList({"fill 1020,1000 1970,220 &HFFFFFF", "text 1060,1000 'a.x = 1' &H000000"}));
}

TEST_F(Primitives, BlockSummaryLinesFitTheBlock) {
    view.Cajabloque(QStringLiteral("UNO¦FBK000¦NOLK"), QStringLiteral("BLK:BTB:NMB:NOT:NOT:MVB"), 0, 0, 2000, 1100,
                    15790335, QStringLiteral("Linea uno\r\nLinea dos\r\nLinea tres\r\nLinea cuatro"));
    // (1100 - 240 - 100) / 241: three lines from 50 + 40 right and 240 + 220 down.
    const QStringList texts = canvasOps().ops.filter(QStringLiteral("text "));
    // 760 / 241 gives three whole lines, so 'Linea cuatro' is dropped. 'UNO' is centred between
    // the strip's margins of 400 and 200: 400 + (1400 - 300) / 2 = 950.
    EXPECT_EQ(texts, QStringList({"text 950,0 'UNO' &H000000", "text 90,460 'Linea uno' &H000000",
                                  "text 90,660 'Linea dos' &H000000", "text 90,860 'Linea tres' &H000000"}));
}

TEST_F(Primitives, LabelBoxOfAColumnItem) {
    view.Cajaetiqueta(QStringLiteral("INP_0¦INP000"), 350, 250, 650, 200, 0xE0F8FF);
    EXPECT_EQ(canvasOps().ops, QStringList({"fill 350,250 650,200 &HE0F8FF", "rect 350,250 650,200 &H000000",
                                            "text 390,250 'INP_0' &H000000"}));
    // The text given has only a name and an identifier; the box adds the remaining key items
    // itself, and its zone matches the drawn rectangle exactly.
    EXPECT_EQ(zones(), QStringList({"350,250-1000,450 INP_0¦INP000¦NOLK¦LBL¦LBL¦0¦0¦1¦1"}));
}

}  // namespace
