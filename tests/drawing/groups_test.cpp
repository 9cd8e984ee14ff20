// Groups: the selection rectangle and its members, dragging a group, the block menu, the exact group clipboard
// text, cutting and pasting (also into another drawing and another drawing set), and crafted clipboard texts.
#include "drawing/moduledraw_groups.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

class Groups : public EditorTest {
protected:
    Groups() {
        // Three rectangles inside (500..3500, 500..2500), one on its right edge, one far away.
        for (const QPointF& at :
             {QPointF(1000, 1000), QPointF(2000, 2000), QPointF(3000, 1000), QPointF(3500, 1000), QPointF(6000, 6000)})
            keys << add(Armaelemento(QStringLiteral("ET%000.ETT000"), placing(at.x(), at.y())));
        Deshacerdibujo(QStringLiteral("INIC"));
    }
    QString group(const QString& word, float x = 0, float y = 0) {
        return engine(QStringLiteral("MOVE_GRUP"), word, x, y);
    }
    QString& state() { return Estadoedicion()[5]; }
    // Selects the three rectangles with a dragged rectangle.
    void select() {
        group(QStringLiteral("SEL"), 510, 490);
        group(QStringLiteral("MOV"), 3510, 2490);
        ASSERT_EQ(group(QStringLiteral("CLS"), 3510, 2490), QStringLiteral("GROUPE"));
    }
    // The line of an element record as the drawing text holds it.
    QString line(const QString& key) {
        for (const QString& l : elements())
            if (l.startsWith(QLatin1Char('<') + key + QLatin1Char('>'))) return l;
        return QString();
    }
    int undoSteps() {
        int n = 0;
        while (Deshacerdibujo(QStringLiteral("STAT")) == QLatin1String("Ok") && n < 20) {
            Deshacerdibujo(QStringLiteral("POPS"));
            ++n;
        }
        return n;
    }
    QStringList keys;
};

TEST_F(Groups, ARectangleGathersTheElementsWhosePositionsLieInside) {
    EXPECT_EQ(group(QStringLiteral("SEL"), 510, 490), QStringLiteral("SELECT"));
    EXPECT_EQ(state(), QStringLiteral("SELECT;000500;000500"));
    EXPECT_EQ(QRectF(view.shape.left, view.shape.top, view.shape.width, view.shape.height), QRectF(500, 500, 10, 10));
    EXPECT_TRUE(view.shape.visible);
    // Up or left of the first corner the rectangle stays; down and right it stretches.
    EXPECT_EQ(group(QStringLiteral("MOV"), 300, 3000), QStringLiteral("SELECT"));
    EXPECT_EQ(view.shape.width, 10);
    group(QStringLiteral("MOV"), 3510, 2490);
    EXPECT_EQ(QRectF(view.shape.left, view.shape.top, view.shape.width, view.shape.height),
              QRectF(500, 500, 3000, 2000));
    EXPECT_EQ(group(QStringLiteral("CLS"), 3510, 2490), QStringLiteral("GROUPE"));
    EXPECT_EQ(state(), QStringLiteral("GROUPE:000500;000500;000000;000000;") + keys.mid(0, 3).join(QLatin1Char(';')));
    EXPECT_EQ(state().size(), 34 + 7 * 3);
    // A press outside gives the group up.
    EXPECT_EQ(group(QStringLiteral("SEL"), 5000, 5000), QString());
    EXPECT_FALSE(view.shape.visible);
    EXPECT_EQ(state(), QString());

    // A click on an empty spot answers "XXXXXX" once and leaves the small frame; a dragged rectangle without
    // elements answers "" and hides it.
    group(QStringLiteral("SEL"), 5000, 5000);
    EXPECT_EQ(group(QStringLiteral("CLS"), 5000, 5000), QStringLiteral("XXXXXX"));
    EXPECT_EQ(state(), QString());
    EXPECT_TRUE(view.shape.visible);
    group(QStringLiteral("SEL"), 4000, 4000);
    group(QStringLiteral("MOV"), 5000, 5000);
    EXPECT_EQ(group(QStringLiteral("CLS"), 5000, 5000), QString());
    EXPECT_FALSE(view.shape.visible);
    // Any other release without a rectangle or a drag: "XXXXXX".
    EXPECT_EQ(group(QStringLiteral("CLS")), QStringLiteral("XXXXXX"));
    EXPECT_EQ(group(QStringLiteral("OTRA")), QString());
}

TEST_F(Groups, DraggingTheGroupMovesEveryMemberInOneUndoStep) {
    select();
    EXPECT_EQ(group(QStringLiteral("SEL"), 2500, 1500), QStringLiteral("MOVING"));
    EXPECT_EQ(group(QStringLiteral("MOV"), 3000, 2000), QStringLiteral("MOVING"));
    EXPECT_EQ(view.shape.left, 1000);
    EXPECT_EQ(view.shape.top, 1000);
    // A member deleted meanwhile is skipped; the others still move.
    Guardaelemento(QString(), QStringLiteral("CL:") + drawingKey + QLatin1Char('.') + keys.at(1), nullptr,
                   QStringLiteral("NO_PUSH:NO_SHOW"));
    Deshacerdibujo(QStringLiteral("INIC"));
    view.drawingCanvas.ops.clear();
    EXPECT_EQ(group(QStringLiteral("CLS"), 3000, 2000), QString());
    EXPECT_FALSE(view.shape.visible);
    EXPECT_EQ(fieldOf(keys.at(0), 16) + QLatin1Char(',') + fieldOf(keys.at(0), 17), QStringLiteral("1500,1500"));
    EXPECT_EQ(fieldOf(keys.at(2), 16) + QLatin1Char(',') + fieldOf(keys.at(2), 17), QStringLiteral("3500,1500"));
    EXPECT_EQ(fieldOf(keys.at(3), 16), QStringLiteral("3500"));  // not a member
    EXPECT_EQ(view.drawingCanvas.ops.count(QStringLiteral("clear")), 1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(fieldOf(keys.at(0), 16), QStringLiteral("1000"));
}

TEST_F(Groups, CopyWritesTheExactClipboardTextAndPasteMakesNewElements) {
    select();
    // A right press inside the group pops the block menu with copy and cut.
    EXPECT_EQ(group(QStringLiteral("MNU"), 2500, 1250), QStringLiteral("GROUP"));
    EXPECT_EQ(view.blockPopups, 1);
    EXPECT_EQ(view.blocks.items.at(0).tag, QStringLiteral("CPY"));
    EXPECT_EQ(view.blocks.items.at(1).tag, QStringLiteral("CUT"));
    EXPECT_TRUE(view.blocks.items.at(1).visible);
    EXPECT_FALSE(view.blocks.items.at(2).visible);
    // An element placed inside the frame since is copied too.
    keys << add(Armaelemento(QStringLiteral("ET%000.ETT000"), placing(1500, 2000)));
    logic.AdminDrwmenu(QStringLiteral("Bloques"), 0);
    const QString expected = QStringLiteral("[KVP_GROUP]\r\n<CPY>|002500;001250\r\n") + line(keys.at(0)) + "\r\n" +
                             line(keys.at(1)) + "\r\n" + line(keys.at(2)) + "\r\n" + line(keys.at(5)) +
                             "\r\n</CPY>\r\n";
    EXPECT_EQ(desktopFake.text, expected);
    EXPECT_EQ(state(), QString());
    EXPECT_TRUE(view.shape.visible);

    // Elsewhere a right press offers paste and keeps the paste point.
    EXPECT_EQ(group(QStringLiteral("MNU"), 5010, 4990), QStringLiteral("PASTE"));
    EXPECT_EQ(view.blocks.tag, QStringLiteral("005000;005000"));
    EXPECT_EQ(view.blocks.items.at(2).tag, QStringLiteral("PST"));
    // Pasted at (5000, 5000): the group keeps its offset from the copy point (2500, 1250), with new keys.
    Deshacerdibujo(QStringLiteral("INIC"));
    group(QStringLiteral("PST"));
    ASSERT_EQ(elements().size(), 10);
    const QStringList pasted = elements().mid(6);
    EXPECT_EQ(pasted.at(0).left(8), QStringLiteral("<ETT006>"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT006"), 16) + QLatin1Char(',') + fieldOf(QStringLiteral("ETT006"), 17),
              QStringLiteral("3500,4750"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT009"), 16) + QLatin1Char(',') + fieldOf(QStringLiteral("ETT009"), 17),
              QStringLiteral("4000,5750"));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(elements().size(), 6);

    // Pasted at the copy point, the copies lie over the originals; twice gives two more.
    view.blocks.tag = QStringLiteral("002500;001250");
    group(QStringLiteral("PST"));
    group(QStringLiteral("PST"));
    EXPECT_EQ(elements().size(), 14);
    EXPECT_EQ(fieldOf(QStringLiteral("ETT013"), 16), fieldOf(keys.at(5), 16));
}

TEST_F(Groups, PastedElementsKeepTheirOwnConnectionsAndBringTheirTexts) {
    // Two members wired together, one wired to an element outside the group, and a text element.
    QStringList f = elementFields(keys.at(1));
    f[30] = QStringLiteral("CN$;R&") + keys.at(0) + QStringLiteral("[02];L;L&") + keys.at(4) + QStringLiteral("[00];R");
    rewriteElement(keys.at(1), f);
    view.answers = {QStringLiteral("Nota del grupo")};
    Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 2, 0);
    const QString text =
        add(engine(QStringLiteral("GET_TEXT"), Armaelemento(QStringLiteral("ET%002.ETT003"), placing(2500, 2250))));
    select();
    group(QStringLiteral("MNU"), 2500, 1250);
    group(QStringLiteral("CPY"));
    EXPECT_TRUE(
        desktopFake.text.endsWith(QStringLiteral("\r\n<TXT000>|\r\nTXT=Nota del grupo\r\n</TXT>\r\n</CPY>\r\n")));

    // Into another drawing of a new drawing set (another application): new keys, connections among the pasted
    // elements renumbered, the others dropped, the text stored anew.
    Iniciadibujos();
    newDrawing();
    blockText() = QStringLiteral("<TEX>\r\n<TXT000>|\r\nTXT=Otro texto\r\n</TXT>\r\n</TEX>\r\n");
    group(QStringLiteral("MNU"), 2500, 1250);
    group(QStringLiteral("PST"));
    ASSERT_EQ(elements().size(), 4);
    EXPECT_EQ(fieldOf(QStringLiteral("ETT001"), 30), QStringLiteral("CN$;R&ETT000[02];L;;R"));
    EXPECT_EQ(fieldOf(QStringLiteral("ETT003"), 1), QStringLiteral("TXT001"));
    EXPECT_TRUE(Textobloques().contains(QStringLiteral("<TXT001>|\r\nTXT=Nota del grupo\r\n</TXT>")));
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(Groups, CutRemovesTheMembersAndTheirConnectionsInOneStep) {
    QStringList f = elementFields(keys.at(4));
    f[30] = QStringLiteral("CN$;R&") + keys.at(0) + QStringLiteral("[00];L");
    rewriteElement(keys.at(4), f);
    Deshacerdibujo(QStringLiteral("INIC"));
    select();
    group(QStringLiteral("MNU"), 2500, 1250);
    logic.AdminDrwmenu(QStringLiteral("Bloques"), 1);
    EXPECT_EQ(elements().size(), 2);
    EXPECT_EQ(fieldOf(keys.at(4), 30), QStringLiteral("CN$;;L"));
    EXPECT_TRUE(desktopFake.text.startsWith(QStringLiteral("[KVP_GROUP]\r\n<CPY>|002500;001250\r\n<ETT000>")));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(elements().size(), 5);
}

TEST_F(Groups, CraftedClipboardTextsAreRefused) {
    const QString good = QStringLiteral("[KVP_GROUP]\r\n<CPY>|000000;000000\r\n") + line(keys.at(0)) +
                         QStringLiteral("\r\n</CPY>\r\n");
    EXPECT_TRUE(validGroupText(good));
    const QString record = line(keys.at(0));
    QStringList f = record.split(QLatin1Char('|'));
    const auto with = [&](int n, const QString& v) {
        QStringList g = f;
        g[n] = v;
        return QStringLiteral("[KVP_GROUP]\r\n<CPY>|000000;000000\r\n") + g.join(QLatin1Char('|')) +
               QStringLiteral("\r\n</CPY>\r\n");
    };
    const QString crafted[] = {
        with(2, QStringLiteral("x</ETT>\r\n</DRW>\r\n<DRW009>|")),  // tags in a field
        with(24, QStringLiteral("</PNT>")),
        with(16, QStringLiteral("1000abc")),                                                             // not a number
        with(0, QStringLiteral("<TXX000>")),                                                             // another kind
        QString(good).replace(record, f.mid(0, 39).join(QLatin1Char('|')) + QStringLiteral("|</ETT>")),  // 38 fields
        QString(good).replace(QStringLiteral("000000;000000"), QStringLiteral("0a0000;000000")),
        QString(good).replace(QStringLiteral("\r\n</CPY>"),
                              QStringLiteral("\r\n<TXT000>|\r\nTXT=</TEX>\r\n</TXT>\r\n</CPY>")),
        QString(good).replace(QStringLiteral("\r\n</CPY>"),
                              QStringLiteral("\r\n<TXT000>|\r\nIMG=0G\r\n</TXT>\r\n</CPY>")),
        QString(good).replace(QStringLiteral("\r\n</CPY>"), QStringLiteral("\r\nbasura\r\n</CPY>")),
        QString(good).remove(QStringLiteral("\r\n</CPY>\r\n")),
    };
    view.blocks.tag = QStringLiteral("001000;001000");
    const QString before = drawingText();
    for (const QString& t : crafted) {
        EXPECT_FALSE(validGroupText(t)) << t.toStdString();
        desktopFake.text = t;
        group(QStringLiteral("PST"));
        EXPECT_EQ(drawingText(), before);
    }
    EXPECT_EQ(view.status.at(3), QStringLiteral("El portapapeles no contiene un grupo válido: no se pegó nada"));
    // A text that is no group at all changes nothing and says nothing.
    view.status[3].clear();
    desktopFake.text = QStringLiteral("hola");
    group(QStringLiteral("PST"));
    EXPECT_EQ(view.status.at(3), QString());
    EXPECT_EQ(group(QStringLiteral("MNU"), 5000, 5000), QString());
}

TEST_F(Groups, TheMouseAndTheMenusDriveTheGroup) {
    const auto rectangle = [&] {
        logic.Eventodibujo(QStringLiteral("DOWN"), 1, 510, 490);
        logic.Eventodibujo(QStringLiteral("MOVE"), 1, 2000, 2000);
        EXPECT_EQ(view.mousePointer, FormdrawView::kSelecting);
        logic.Eventodibujo(QStringLiteral("MOVE"), 1, 3510, 2490);
        logic.Eventodibujo(QStringLiteral("MSUP"), 1, 3510, 2490);
        EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
        EXPECT_EQ(state().left(6), QStringLiteral("GROUPE"));
    };
    // A left drag on an empty spot draws the rectangle (pointer 10) and forms the group; a left press on an empty
    // spot inside grabs it (pointer 5) and the release moves it.
    rectangle();
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 2500, 1500);
    EXPECT_EQ(view.mousePointer, FormdrawView::kMoving);
    logic.Eventodibujo(QStringLiteral("MOVE"), 1, 2500, 2500);
    EXPECT_EQ(view.mousePointer, FormdrawView::kMoving);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 2500, 2500);
    EXPECT_EQ(view.mousePointer, FormdrawView::kDefault);
    EXPECT_EQ(fieldOf(keys.at(1), 17), QStringLiteral("3000"));

    // A right press inside shows the block menu, not the drawing menu; its first item copies.
    rectangle();
    const int popups = view.popups;
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 2500, 1250);
    EXPECT_EQ(view.blockPopups, 1);
    EXPECT_EQ(view.popups, popups);
    logic.AdminDrwmenu(QStringLiteral("Bloques"), 0);
    logic.Eventodibujo(QStringLiteral("MSUP"), 2, 2500, 1250);
    EXPECT_EQ(state(), QString());
    EXPECT_TRUE(desktopFake.text.startsWith(QStringLiteral("[KVP_GROUP]\r\n<CPY>|002500;001250\r\n<ETT000>")));

    // "Pegar grupo" of the context menu pastes at the right press.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 8000, 6000);
    ASSERT_TRUE(view.menuList().endsWith(QStringLiteral("|btnPegargrupo;Pegar grupo")))
        << view.menuList().toStdString();
    logic.Menudibujo(QStringLiteral("btnPegargrupo"), QString());
    EXPECT_EQ(elements().size(), 7);
    EXPECT_EQ(fieldOf(QStringLiteral("ETT005"), 16) + QLatin1Char(',') + fieldOf(QStringLiteral("ETT005"), 17),
              QStringLiteral("6500,6750"));
}

}  // namespace
