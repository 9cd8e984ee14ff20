// Terminals and connections: the nearest terminal, the connection gesture with its junctions, what the context
// menu learns of a terminal, disconnecting, and the references dropped with a deleted element.
#include "drawing/moduledraw_connections.h"
#include "drawing/wirerouter.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

TEST(Terminals, TheNearestTerminalIsPickedWithTiesToTheLowerNumber) {
    // Terminals 00 (-500,0) L, 02 (500,0) R, 04 (0,-500) U at position (1000, 1000), scale 1.
    QStringList f = element(QStringLiteral("ETT004"), {{8, QStringLiteral("1")},
                                                       {16, QStringLiteral("1000")},
                                                       {17, QStringLiteral("1000")},
                                                       {29, QStringLiteral("-500;0;500;0;0;-500")},
                                                       {30, QStringLiteral("CN$;;L;;R;;U")}})
                        .split(QLatin1Char('|'));
    const struct {
        float x;
        float y;
        const char* turn;
        const char* pick;
    } rows[] = {{400, 1000, "0", "00:L&ETT004"},
                {1600, 1100, "0", "02:R&ETT004"},
                {1000, 300, "0", "04:U&ETT004"},
                // Equally far from 02 and 04, farther from 00: 02.
                {1500, 500, "0", "02:R&ETT004"},
                // Far away the distances pass 32 bits and still compare.
                {100000, 1000, "0", "02:R&ETT004"},
                // A quarter turn puts 00 above the position and 04 on its right.
                {1000, 400, "1", "00:L&ETT004"},
                {1600, 1000, "1", "04:U&ETT004"}};
    for (const auto& r : rows) {
        f[19] = QLatin1String(r.turn);
        EXPECT_EQ(Terminalcercana(f, r.x, r.y, QStringLiteral("ETT004")), QLatin1String(r.pick)) << r.x << "," << r.y;
    }
    // Without a terminal list terminal 00 is the position, its side item 1 of the connection list or "X".
    f[29].clear();
    EXPECT_EQ(Terminalcercana(f, 5000, 5000, QStringLiteral("ETT004")), QStringLiteral("00:L&ETT004"));
    f[30].clear();
    EXPECT_EQ(Terminalcercana(f, 5000, 5000, QStringLiteral("ETT004")), QStringLiteral("00:X&ETT004"));
    EXPECT_EQ(Terminalcercana(f.mid(0, 39), 0, 0, QStringLiteral("ETT004")), QString());
}

class Connections : public EditorTest {
protected:
    Connections() {
        left = add(Armaelemento(QStringLiteral("ET%001.ETT002"), placing(2000, 2000)));   // terminals at 1500 and 2500
        right = add(Armaelemento(QStringLiteral("ET%001.ETT002"), placing(5000, 2000)));  // terminals at 4500 and 5500
        Deshacerdibujo(QStringLiteral("BUFF"));
    }
    QString conn(const QString& word, float x = 0, float y = 0, const QString& argument = QString()) {
        return engine(word, argument, x, y);
    }
    QString left;
    QString right;
};

TEST_F(Connections, TwoPicksStoreAWireAtTheSecondTerminal) {
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 2500, 2000, QStringLiteral("1")), QString());  // not in the gesture
    EXPECT_EQ(conn(QStringLiteral("INI_CONN")), QStringLiteral("CONN_I"));
    EXPECT_EQ(view.mousePointer, FormdrawView::kConnecting);
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QStringLiteral("CONN_I"));
    // A press on an element takes its nearest terminal.
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 2450, 2050, QStringLiteral("1")),
              QStringLiteral("CONN_F:R&") + left + QStringLiteral("[02]"));
    EXPECT_EQ(view.mousePointer, FormdrawView::kSecondEnd);
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QStringLiteral("CONN_F"));
    view.drawingCanvas.ops.clear();
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 4600, 2000, QStringLiteral("1")), QStringLiteral("CONN_I"));
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;R&") + left + QStringLiteral("[02];L;;R"));
    EXPECT_EQ(fieldOf(left, 30), QStringLiteral("CN$;;L;;R"));
    EXPECT_EQ(view.mousePointer, FormdrawView::kConnecting);
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QStringLiteral("Ok"));
    // Redrawn with the wire: the right end (2500) faces the left end (4500) straight across.
    EXPECT_TRUE(view.drawingCanvas.of(QStringLiteral("line"))
                    .contains(QStringLiteral("line 4375,2000 2625,2000 c=1052688 w=2 s=0")));

    // A new pick on the same second terminal replaces its connection.
    conn(QStringLiteral("MAK_CONN"), 5450, 2000, QStringLiteral("1"));
    conn(QStringLiteral("MAK_CONN"), 4600, 2000, QStringLiteral("1"));
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;R&") + right + QStringLiteral("[02];L;;R"));

    // INI_CONN drops a pending first terminal; a left press on an empty spot ends the gesture.
    conn(QStringLiteral("MAK_CONN"), 2450, 2000, QStringLiteral("1"));
    EXPECT_EQ(conn(QStringLiteral("INI_CONN")), QStringLiteral("CONN_I"));
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 8000, 6000, QStringLiteral("1")), QString());
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QString());
}

TEST_F(Connections, ARightPressOnAnEmptySpotPlacesAJunctionAndKeepsThePick) {
    conn(QStringLiteral("INI_CONN"));
    conn(QStringLiteral("MAK_CONN"), 2450, 2000, QStringLiteral("1"));
    const QString pending = conn(QStringLiteral("STA_CONN"));
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 3010, 3990, QStringLiteral("2")),
              QStringLiteral("CONN_F:R&") + left + QStringLiteral("[02]"));
    ASSERT_EQ(elements().size(), 3);
    const QString junction = elements().at(2).mid(1, 6);
    EXPECT_EQ(fieldOf(junction, 16), QStringLiteral("3000"));
    EXPECT_EQ(fieldOf(junction, 17), QStringLiteral("4000"));
    EXPECT_EQ(fieldOf(junction, 14), QStringLiteral("40"));  // the library keeps its own (marked "*")
    EXPECT_EQ(fieldOf(junction, 1), QStringLiteral("CIR"));
    EXPECT_EQ(pending, QStringLiteral("CONN_F"));
    // The junction's terminal completes the wire; a junction leaves without a stub.
    conn(QStringLiteral("MAK_CONN"), 3000, 4000, QStringLiteral("1"));
    EXPECT_EQ(fieldOf(junction, 30), QStringLiteral("CN$;R&") + left + QStringLiteral("[02];R"));
    EXPECT_TRUE(wires::drawingWires(currentContent()).first().isNull());
    // A second terminal without a side letter takes nothing.
    QStringList f = elementFields(junction);
    f[30] = QStringLiteral("CN$;;");
    rewriteElement(junction, f);
    conn(QStringLiteral("MAK_CONN"), 2450, 2000, QStringLiteral("1"));
    EXPECT_EQ(conn(QStringLiteral("MAK_CONN"), 3000, 4000, QStringLiteral("1")),
              QStringLiteral("CONN_F:R&") + left + QStringLiteral("[02]"));
    EXPECT_EQ(fieldOf(junction, 30), QStringLiteral("CN$;;"));
}

TEST_F(Connections, DescribingDisconnectingAndDeletingDropTheReferences) {
    // right[00] holds left[02]; a third element in another drawing holds left[00].
    conn(QStringLiteral("INI_CONN"));
    conn(QStringLiteral("MAK_CONN"), 2450, 2000, QStringLiteral("1"));
    conn(QStringLiteral("MAK_CONN"), 4600, 2000, QStringLiteral("1"));
    EXPECT_EQ(conn(QStringLiteral("GET_CONN"), 2450, 2000), QStringLiteral("CON:R&") + left + QStringLiteral("[02]"));
    EXPECT_EQ(conn(QStringLiteral("GET_CONN"), 4600, 2000), QStringLiteral("CON:L&") + right + QStringLiteral("[00]"));
    EXPECT_EQ(conn(QStringLiteral("GET_CONN"), 1550, 2000), QStringLiteral("DIS:L&") + left + QStringLiteral("[00]"));
    EXPECT_EQ(conn(QStringLiteral("GET_CONN"), 8000, 6000), QString());

    const QString first = drawingKey;
    newDrawing();
    const QString far = add(Armaelemento(QStringLiteral("ET%001.ETT002"), placing(2000, 5000)));
    QStringList f = elementFields(far);
    f[30] = QStringLiteral("CN$;L&") + left + QStringLiteral("[00];L;;R");
    rewriteElement(far, f);
    setCurrentDrawing(first);

    // Disconnecting the named end empties the connection held at the other side.
    view.drawingCanvas.ops.clear();
    EXPECT_EQ(conn(QStringLiteral("DEL_CONN"), 0, 0, QStringLiteral("CON:R&") + left + QStringLiteral("[02]")),
              QString());
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;;L;;R"));
    EXPECT_EQ(view.drawingCanvas.ops.count(QStringLiteral("clear")), 1);
    // Disconnecting a terminal with nothing changes nothing but still redraws.
    const QString before = drawingText();
    view.drawingCanvas.ops.clear();
    conn(QStringLiteral("DEL_CONN"), 0, 0, QStringLiteral("DIS:L&") + right + QStringLiteral("[00]"));
    EXPECT_EQ(drawingText(), before);
    EXPECT_EQ(view.drawingCanvas.ops.count(QStringLiteral("clear")), 1);

    // Deleting an element drops every connection naming it, in every drawing.
    Guardaelemento(QString(), QStringLiteral("CL:") + first + QLatin1Char('.') + left, nullptr, QString());
    EXPECT_EQ(fieldOf(far, 30), QStringLiteral("CN$;;L;;R"));
    EXPECT_FALSE(drawingText().contains(QLatin1Char('&') + left + QLatin1Char('[')));
}

TEST_F(Connections, TheDispatcherAndTheMenuDriveTheGesture) {
    // "Interconectar dispositivos" at the right press starts with the pressed terminal.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 2450, 2000);
    EXPECT_TRUE(view.menuList().startsWith(QStringLiteral("btnIntercon;Interconectar dispositivos")));
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), 0);
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QStringLiteral("CONN_F"));
    // The next press is the gesture's: nothing is selected and the message asks for the other terminal.
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 4600, 2000);
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;R&") + left + QStringLiteral("[02];L;;R"));
    EXPECT_EQ(engine(QStringLiteral("READ")), QString());
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 2450, 2000);
    EXPECT_EQ(view.status.at(3), QStringLiteral("Lleve el cursor a la otra terminal a conectar"));
    logic.keyPressed(27);
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QString());

    // A connected terminal offers "Desconectar terminal", which disconnects it.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 4600, 2000);
    logic.Eventodibujo(QStringLiteral("MSUP"), 2, 4600, 2000);
    const QStringList entries = view.menuList().split(QLatin1Char('|'));
    ASSERT_EQ(entries.last(), QStringLiteral("btnDesconectar;Desconectar terminal"));
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), static_cast<int>(entries.size()) - 1);
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;;L;;R"));

    // Moving a connected element re-routes its wire at the next redraw.
    conn(QStringLiteral("INI_CONN"));
    conn(QStringLiteral("MAK_CONN"), 2450, 2000, QStringLiteral("1"));
    conn(QStringLiteral("MAK_CONN"), 4600, 2000, QStringLiteral("1"));
    conn(QStringLiteral("END_CONN"));
    const auto wiresNow = [] {
        QStringList out;
        for (const QLineF& l : wires::drawingWires(currentContent()))
            out << QStringLiteral("%1,%2 %3,%4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
        return out.join(QStringLiteral("; "));
    };
    EXPECT_EQ(wiresNow(), QStringLiteral("4500,2000 4375,2000; 2500,2000 2625,2000; 4375,2000 2625,2000; "
                                         "2625,2000 2625,2000"));
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 5000, 2000);
    logic.Eventodibujo(QStringLiteral("MOVE"), 1, 5000, 3000);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 5000, 3000);
    EXPECT_EQ(fieldOf(right, 17), QStringLiteral("3000"));
    EXPECT_EQ(wiresNow(), QStringLiteral("4500,3000 4375,3000; 2500,2000 2625,2000; 4375,3000 2625,3000; "
                                         "2625,3000 2625,2000"));
}

// "Interconectar dispositivos" on a terminal, then a press on that same terminal: no stub is stored, the message
// box says why and the next two terminals make a wire.
TEST_F(Connections, ATerminalIsNotWiredToItself) {
    const QString before = drawingText();
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 2450, 2000);
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), 0);
    ASSERT_EQ(conn(QStringLiteral("STA_CONN")), QStringLiteral("CONN_F"));
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 2450, 2050);
    EXPECT_EQ(drawingText(), before);
    EXPECT_TRUE(wires::drawingWires(currentContent()).isEmpty());
    EXPECT_EQ(view.status.at(3), QStringLiteral("No se puede conectar una terminal consigo misma"));
    EXPECT_EQ(conn(QStringLiteral("STA_CONN")), QStringLiteral("CONN_I"));
    EXPECT_EQ(view.mousePointer, FormdrawView::kConnecting);

    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 2450, 2000);
    EXPECT_EQ(view.status.at(3), QStringLiteral("Lleve el cursor a la otra terminal a conectar"));
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 4600, 2000);
    EXPECT_EQ(fieldOf(right, 30), QStringLiteral("CN$;R&") + left + QStringLiteral("[02];L;;R"));
    EXPECT_EQ(fieldOf(left, 30), QStringLiteral("CN$;;L;;R"));
}

}  // namespace
