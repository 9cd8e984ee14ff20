// The drawing window's logic: the context menu, placing from the palette, dragging, sizing and deleting through
// the dispatcher and the mouse dispatcher, and the commands the window sends itself.
#include "drawing/moduledraw_engine.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// Each row hands drawingMenuList a hand-built context and compares the whole string, so order
// counts as well as presence. Entries for the element come first, then sprUno with undo and paste
// when either is available, then sprDos with the delete entry, and last the disconnect entry for a
// connected terminal. Entries are joined by a bar and each is a tag and a caption split by a
// semicolon.
TEST(DrawingMenu, ListsFollowTheElementsFieldsAndTheEditorsState) {
    // Builds the field reader a context carries. QMap::value gives an empty string for a number
    // not in the map, so a row names only the fields that matter to it.
    const auto fields = [](QMap<int, QString> f) { return [f](int n) { return f.value(n); }; };
    struct Row {
        const char* what;
        DrawMenuContext context;
        QString list;
    };
    const QString blocks = blockText();
    // blockText() is shared state, so it is saved above and put back after the loop. The two
    // blocks differ in their content line: TXT004 holds TXT= and can be edited as text, while
    // TXT005 holds IMG= and gets the grid and copy entries instead.
    blockText() = crlf({"<TEX>", "<TXT004>|", "TXT=nota", "</TXT>", "<TXT005>|", "IMG=00", "</TXT>", "</TEX>"});
    // The three flags of a context are, in order, grid hidden, an edit to undo, and a group to
    // paste. The last number is 8 for an empty area and 2 for an element.
    const Row rows[] = {
        {"empty area",
         {QString(), nullptr, false, true, false, 8},
         QStringLiteral("btnGridshow;Ocultar rejilla|btnImagecopy;Copiar Imagen|sprUno;-|btnDeshacer;Deshacer "
                        "edición")},
        {"empty area, grid hidden, group to paste",
         {QString(), nullptr, true, false, true, 8},
         QStringLiteral("btnGridshow;Mostrar rejilla|btnImagecopy;Copiar Imagen|sprUno;-|btnPegargrupo;Pegar grupo")},
        {"sizable in steps",
         {QStringLiteral("DIS:L&ETT003[00]"), fields({{6, QStringLiteral("U;n;n;n;n;n")}}), false, false, false, 2},
         QStringLiteral("btnIncSize;Aumentar dimensión|btnDecSize;Disminuir dimensión|sprDos;-|btnCancelar;Borrar "
                        "Componente")},
        {"fill and angles share positions with line type and segments",
         {QString(), fields({{6, QStringLiteral("n;n;n;B;A;n")}}), false, false, false, 2},
         QStringLiteral("btnCambiafondo;Cambiar fondo|btnEditangul;Editar inicio y fin|sprDos;-|btnCancelar;Borrar "
                        "Componente")},
        {"text block, not a picture",
         {QString(), fields({{1, QStringLiteral("TXT004")}}), false, false, false, 2},
         QStringLiteral("btnEditatexto;Editar el bloque de texto|sprDos;-|btnCancelar;Borrar Componente")},
        {"picture block",
         {QString(), fields({{1, QStringLiteral("TXT005")}}), false, false, false, 2},
         QStringLiteral("btnGridshow;Ocultar rejilla|btnImagecopy;Copiar Imagen|sprDos;-|btnCancelar;Borrar "
                        "Componente")},
        {"everything",
         {QStringLiteral("CON:R&ETT001[02]"),
          fields({{1, QStringLiteral("TXT004")},
                  {6, QStringLiteral("U;n;U;T;S;C")},
                  {19, QStringLiteral("0")},
                  {24, QStringLiteral("R")},
                  {26, QStringLiteral("A")},
                  {28, QStringLiteral("T1;LIN")}}),
          false, true, true, 2},
         QStringLiteral("btnIntercon;Interconectar dispositivos|btnRotacion;Rotar componente|btnIncSize;Aumentar "
                        "dimensión|btnDecSize;Disminuir dimensión|btnEditafuente;Editar fuente texto|btnCambiatipo;"
                        "Cambiar tipo línea|btnEditsegment;Editar segmentos de línea|btnEditcolor;Cambiar color de "
                        "línea|btnEditalabels;Editar etiquetas|btnEditarefer;Editar la referencia|btnEditatexto;"
                        "Editar el bloque de texto|sprUno;-|btnDeshacer;Deshacer edición|btnPegargrupo;Pegar grupo|"
                        "sprDos;-|btnCancelar;Borrar Componente|btnDesconectar;Desconectar terminal")},
    };
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so the block text is still
    // restored below.
    for (const Row& r : rows) EXPECT_EQ(FormdrawLogic::drawingMenuList(r.context), r.list) << r.what;
    blockText() = blocks;

    // Loading a list into the sixteen items: entries beyond them are not shown; an empty list changes nothing.
    QVector<DrawMenuItem> items(16);
    // Row 6 is "everything", which has 17 entries for 16 items. Its separator sprUno lands at
    // index 11, btnCancelar takes the last item, and btnDesconectar, which would be index 16, is
    // dropped.
    Modulegral::Cargamenudibujo(items, rows[6].list);
    EXPECT_EQ(items.at(0).tag, QStringLiteral("btnIntercon"));
    EXPECT_EQ(items.at(11).caption, QStringLiteral("-"));
    EXPECT_EQ(items.at(15).tag, QStringLiteral("btnCancelar"));
    EXPECT_TRUE(items.at(15).visible);
    Modulegral::Cargamenudibujo(items, QString());
    EXPECT_TRUE(items.at(15).visible);
    // A shorter list must also hide the items left over from the longer one: two entries fill
    // items 0 and 1, and item 2 goes invisible.
    Modulegral::Cargamenudibujo(items, QStringLiteral("btnA;Uno|btnB;Dos"));
    EXPECT_TRUE(items.at(1).visible);
    EXPECT_FALSE(items.at(2).visible);
}

// Runs the real logic against a fake view and a fresh drawing. Words go straight to Controldibujo,
// while mouse input goes through Eventodibujo as DOWN, MOVE and MSUP with button 1 for left, 2 for
// right and 0 for none. Results are read back from the view's recorded state and from the stored
// drawing text. The chosen symbol and the shown category live outside the fixture, behind free
// functions.
class DrawingDispatcher : public DrawingTest {
protected:
    DrawingDispatcher() : logic(view) {
        drawingKey = newDrawing();
        // The palette has to be drawn before a cell can be chosen. The fourth argument is the
        // category, and later tests call this again with 1 or 2 to switch symbols.
        Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 0, 0);
    }
    QString word(const QString& w, const QString& argument = QString(), float x = 0, float y = 0) {
        return logic.Controldibujo(w, argument, x, y);
    }
    // Presses, drags and releases the left button.
    void drag(float x0, float y0, float x1, float y1) {
        logic.Eventodibujo(QStringLiteral("DOWN"), 1, x0, y0);
        logic.Eventodibujo(QStringLiteral("MOVE"), 1, (x0 + x1) / 2, (y0 + y1) / 2);
        logic.Eventodibujo(QStringLiteral("MOVE"), 1, x1, y1);
        logic.Eventodibujo(QStringLiteral("MSUP"), 1, x1, y1);
    }
    // Chooses the palette symbol of cell `cell` of the shown category and places it at (x, y).
    QString place(int cell, float x, float y) {
        // The 50 added to each cell origin puts the press inside the cell instead of on its edge.
        logic.paletteDown(Modulegral::Celdapaletax(0, cell) + 50, Modulegral::Celdapaletay(0, cell) + 50);
        logic.Eventodibujo(QStringLiteral("DOWN"), 1, x, y);
        logic.Eventodibujo(QStringLiteral("MSUP"), 1, x, y);
        // Derives the key from the count of opening tags: with two elements stored the newest is
        // ETT001. Closing tags start with "</" and are not counted. This holds only while keys run
        // on from ETT000 without gaps, so place() should not be relied on after a deletion.
        return QStringLiteral("ETT%1").arg(drawingText().count(QStringLiteral("<ETT")) - 1, 3, 10, QLatin1Char('0'));
    }
    // Must stay declared before logic, because members are initialised in declaration order and
    // logic is constructed from view.
    FakeFormdrawView view;
    FormdrawLogic logic;
    QString drawingKey;
};

TEST_F(DrawingDispatcher, APaletteSymbolIsPlacedOnTheGridWherePressed) {
    logic.paletteDown(160, 160);  // cell 0: the rectangle
    EXPECT_EQ(view.mousePointer, FormdrawView::kPlacing);
    EXPECT_EQ(view.status.at(1), QStringLiteral("Rectangulo"));
    EXPECT_EQ(view.shape.tag, QStringLiteral("     0;     0"));
    // The placing frame follows the pointer without a button.
    logic.Eventodibujo(QStringLiteral("MOVE"), 0, 2000, 1500);
    EXPECT_TRUE(view.shape.visible);
    EXPECT_EQ(view.shape.left, 2000);
    // The status box shows tenths of the pointer position, so x 2000 reads 200.
    EXPECT_EQ(view.status.at(0), QStringLiteral("200 ,  594"));  // y counted up from the bottom edge

    // A press over an existing element places, it does not select.
    const QString record = word(QStringLiteral("FIND_DWG"), QStringLiteral("1"), 1062, 1063);
    ASSERT_TRUE(record.endsWith(QStringLiteral("|</ETT>")));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT000"), 16), QStringLiteral("1000"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT000"), 17), QStringLiteral("1125"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT000"), 4), QStringLiteral("000000"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT000"), 8), QStringLiteral("1"));
    EXPECT_EQ(view.status.at(3), QStringLiteral("Se ha agregado Rectangulo ... Click derecho para editar"));
    // Placing uses up the chosen symbol. If it stayed chosen, the next press would place another
    // one instead of selecting.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("READ"), 0, 0, view.paletteShape, 0, QString()), QString());
    EXPECT_FALSE(view.shape.visible);
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
    // The box runs from the snapped corner to that corner plus the symbol's 1000 by 500, and it is
    // drawn exactly once.
    EXPECT_EQ(view.drawingCanvas.of(QStringLiteral("box")).filter(QStringLiteral("box 1000,1125 2000,1625")).size(), 1);

    // Placing over it: a second element, nothing selected.
    logic.paletteDown(160, 160);
    // This point lies inside the first rectangle, which covers 1000..2000 by 1125..1625, so a
    // chosen symbol has to win over selecting what is underneath.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 1100, 1200);
    EXPECT_EQ(drawingText().count(QStringLiteral("<ETT")), 2);
    EXPECT_EQ(word(QStringLiteral("HID_FRM")), QString());
    EXPECT_EQ(Editadibujo(QStringLiteral("READ"), 0, 0, view, QString()), QString());

    // A symbol that asks for its text places nothing until its text is given.
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 2, 0);
    logic.paletteDown(160, 160);
    EXPECT_EQ(view.status.at(1), QStringLiteral("Texto"));
    EXPECT_EQ(word(QStringLiteral("FIND_DWG"), QStringLiteral("1"), 3000, 3000), QString());
    EXPECT_EQ(drawingText().count(QStringLiteral("<ETT")), 2);
    // Esc cancels a chosen symbol.
    logic.paletteDown(760, 160);
    logic.keyPressed(27);
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
    // Esc has to clear the stored symbol as well as the pointer, otherwise the next press would
    // still place it.
    EXPECT_EQ(Buscasimbolo(QStringLiteral("READ"), 0, 0, view.paletteShape, 0, QString()), QString());
}

TEST_F(DrawingDispatcher, DraggingMovesTheElementOnlyBeyondAHundredTwips) {
    const QString key = place(0, 1000, 1000);  // a 1000 by 500 rectangle at (1000, 1000)
    // The limit is strict: a shift of exactly 100 across and 50 down still counts as a click. The
    // press point is also clear of the lower-right corner, where it would start sizing.
    drag(1100, 1100, 1200, 1150);              // 100 across: no move
    EXPECT_EQ(fieldOf(key, 16), QStringLiteral("1000"));
    EXPECT_EQ(view.shape.left, 1000);  // the frame went back
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);

    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 1100, 1100);
    EXPECT_EQ(view.mousePointer, FormdrawView::kMoving);
    EXPECT_EQ(view.status.at(1), QStringLiteral("Rectangulo"));
    logic.Eventodibujo(QStringLiteral("MOVE"), 1, 1400, 1700);
    // While dragging, the frame follows the pointer without snapping. The pointer moved 300 across
    // and 600 down from the press, so the frame goes from 1000,1000 to 1300,1600.
    EXPECT_EQ(view.shape.left, 1300);
    EXPECT_EQ(view.shape.top, 1600);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 1400, 1700);
    EXPECT_EQ(fieldOf(key, 16), QStringLiteral("1250"));  // 1300 snapped
    // Snapping happens on release: 1600 is 12.8 steps of 125 and rounds to 13, which gives 1625.
    EXPECT_EQ(fieldOf(key, 17), QStringLiteral("1625"));
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
    EXPECT_FALSE(view.shape.visible);

    // Undo puts it back and hides the frame.
    logic.keyPressed(26);
    EXPECT_EQ(fieldOf(key, 16), QStringLiteral("1000"));
    EXPECT_FALSE(view.shape.visible);
}

TEST_F(DrawingDispatcher, TheCornerResizesAndAQuadrantPressTurns) {
    const QString key = place(0, 1000, 1000);
    // Left press in the lower-right fifth of the frame (1000..2000, 1000..1500): sizing.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 1900, 1450);
    EXPECT_EQ(view.mousePointer, FormdrawView::kSizing);
    logic.Eventodibujo(QStringLiteral("MOVE"), 1, 3000, 2000);
    EXPECT_EQ(QRectF(view.shape.left, view.shape.top, view.shape.width, view.shape.height),
              QRectF(1000, 1000, 2000, 1000));
    // The release is one lower than the last move, so the new height is 2001 less 1000, or 1001.
    // Each factor divides the new span by the old one plus one, hence 500 * 1001 / 501 gives 999
    // and 1000 * 2000 / 1001 gives 1998.
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 3000, 2001);
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
    // Factors 2000 / 1001 and 1001 / 501: the 1000 by 500 rectangle becomes about twice as large.
    EXPECT_EQ(fieldOf(key, 14), QStringLiteral("1998"));
    EXPECT_EQ(fieldOf(key, 15), QStringLiteral("999"));
    // The shape's own coordinates are scaled together with the size in fields 14 and 15, and the
    // two must agree.
    EXPECT_EQ(fieldOf(key, 18), QStringLiteral("FR$;0;0;1998;999"));

    // The contact of category 1 turns by the quadrant of a press made while it is selected.
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 1, 0);
    const QString contact = place(0, 5000, 3000);
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 5000, 3000);  // selects it
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 5000, 3000);
    // Only a press on an element that is already selected turns it, which is why the click before
    // this one is needed.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 5400, 3200);  // below right: the second digit of 0;1;2;3
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 5400, 3200);
    EXPECT_EQ(fieldOf(contact, 19), QStringLiteral("1"));
    // Turned a quarter, a drag puts it back where the turned frame lands.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 5000, 3000);
    logic.Eventodibujo(QStringLiteral("MOVE"), 1, 5500, 3500);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 5500, 3500);
    // The drag is 500 each way and ends on grid points, so any offset left over from the turned
    // frame would show up as a wrong position here.
    EXPECT_EQ(fieldOf(contact, 16), QStringLiteral("5500"));
    EXPECT_EQ(fieldOf(contact, 17), QStringLiteral("3500"));
}

TEST_F(DrawingDispatcher, RightPressesOpenTheContextMenuAndDeleteWorks) {
    const QString key = place(0, 1000, 1000);
    // The rectangle ends at 1500 down, so this point is empty. Undo is offered because the
    // placement above can be taken back.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 1250, 2500);  // an empty area
    EXPECT_EQ(view.popups, 1);
    EXPECT_EQ(view.menuList(), QStringLiteral("btnGridshow;Ocultar rejilla|btnImagecopy;Copiar Imagen|sprUno;-|"
                                              "btnDeshacer;Deshacer edición"));
    // The anchor begins with the press position, each coordinate padded to five digits.
    EXPECT_TRUE(logic.menuAnchor().startsWith(QStringLiteral("01250;02500;")));
    // A left press on an empty area shows nothing.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 4000, 4000);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 4000, 4000);
    EXPECT_EQ(view.popups, 1);

    // A right press on the element selects it and offers to delete it.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 1200, 1200);
    EXPECT_EQ(view.popups, 2);
    EXPECT_TRUE(view.menuList().endsWith(QStringLiteral("sprDos;-|btnCancelar;Borrar Componente")));
    // The delete entry is the last one, but its index depends on which entries the element adds,
    // so it is counted from the list.
    const int index = static_cast<int>(view.menuList().split(QLatin1Char('|')).size()) - 1;
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), index);
    EXPECT_FALSE(drawingText().contains(QLatin1Char('<') + key + QLatin1Char('>')));
    EXPECT_FALSE(view.shape.visible);

    // The grid command of the menu hides the grid.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 4000, 4000);
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), 0);
    EXPECT_EQ(Estadorejilla(QString()), -1);
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 4000, 4000);
    EXPECT_TRUE(view.menuList().startsWith(QStringLiteral("btnGridshow;Mostrar rejilla")));

    // With the resize pointer still set the list is loaded but no menu shows.
    view.mousePointer = FormdrawView::kSizing;
    word(QStringLiteral("POP_MENU"), QStringLiteral("8"), 4000, 4000);
    // Four right presses have opened a menu so far, and this word adds no fifth, although the
    // anchor does move.
    EXPECT_EQ(view.popups, 4);
    EXPECT_TRUE(logic.menuAnchor().startsWith(QStringLiteral("04000;04000;")));
    // With argument 4 the anchor keeps its earlier position; taking the new point would make it
    // start with 00010.
    word(QStringLiteral("POP_MENU"), QStringLiteral("4"), 10, 10);
    EXPECT_TRUE(logic.menuAnchor().startsWith(QStringLiteral("04000;")));
}

TEST_F(DrawingDispatcher, PaletteWordsStatusBoxesAndUnknownWords) {
    EXPECT_EQ(logic.paletteToolTip(760, 160), QStringLiteral("Linea horizontal"));
    logic.categoryClicked(1);
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("resetPaletteScroll")});
    EXPECT_EQ(Categoriaactual(), QStringLiteral("01:ET%001"));
    view.scroll = 100;
    // Drops what the constructor and the category click drew, so the first box found below comes
    // from the scroll redraw. value(0) gives an empty string if nothing was drawn, which fails the
    // check without an out-of-range access.
    view.paletteCanvas.ops.clear();
    logic.paletteScrolled();
    EXPECT_EQ(Categoriaactual(), QStringLiteral("01:ET%001"));
    EXPECT_TRUE(view.paletteCanvas.of(QStringLiteral("box"))
                    .value(0)
                    .startsWith(QStringLiteral("box 100,0 600,500 c=12632256")));

    // Called directly, the position is only divided by ten and cut, not rounded: 1234 gives 123
    // and 9 gives 0. The count from the bottom edge seen with mouse moves is not applied here.
    logic.Posicioncursor(1234, 100);
    EXPECT_EQ(view.status.at(0), QStringLiteral("123 ,  10"));
    logic.Posicioncursor(9, 0);
    EXPECT_EQ(view.status.at(0), QStringLiteral("0 ,  0"));
    logic.Estadodibujo(QStringLiteral("FIL"), QStringLiteral("archivo"));
    logic.Estadodibujo(QStringLiteral("XXX"), QStringLiteral("nada"));
    // Comparing the whole list shows that FIL writes the third box and that the unknown XXX
    // touches none.
    EXPECT_EQ(view.status, (QStringList{QStringLiteral("0 ,  0"), QString(), QStringLiteral("archivo"), QString()}));

    // Unknown words, these two menu commands and a menu name other than "Ediciones" must all leave
    // the stored drawing text exactly as it was.
    const QString before = drawingText();
    EXPECT_EQ(word(QStringLiteral("NO_EXISTE")), QString());
    logic.Menudibujo(QStringLiteral("BTNPUNTERO"), QString());
    logic.Menudibujo(QStringLiteral("btnPrueba"), QString());
    logic.AdminDrwmenu(QStringLiteral("Otro"), 0);
    EXPECT_EQ(drawingText(), before);
}

}  // namespace
