// The editor commands that act on the element under the context menu's anchor, the new drawing set, and the
// exact comparison of command words.
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// Each test starts with one element placed at (1000, 2000), which the right press at (1250, 2500)
// hits, so the commands have an anchor and a selection to work on.
class Commands : public EditorTest {
protected:
    Commands() {
        // The table of commands counts on these starting values: size 900 in field 14, font 10 in
        // field 11 and turn 0 in field 19.
        key = add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("TXT000")},
                                                     {6, QStringLiteral("U;n;U;B;n;C;n;n;n;n;n;")},
                                                     {8, QStringLiteral("1")},
                                                     {11, QStringLiteral("10")},
                                                     {14, QStringLiteral("900")},
                                                     {16, QStringLiteral("1000")},
                                                     {17, QStringLiteral("2000")},
                                                     {18, QStringLiteral("FR$;0;0;1000;1000")},
                                                     {19, QStringLiteral("0")},
                                                     {22, QStringLiteral("100;500;1000")}}));
        // Field 1 of the element names this block, so the text commands show up as a changed TXT=
        // line here.
        blockText() = QStringLiteral("<TEX>\r\n<TXT000>|\r\nTXT=Nota\r\n</TXT>\r\n</TEX>\r\n");
    }
    // A right press on the element: the anchor is written and the element selected.
    void rightPress() { logic.Eventodibujo(QStringLiteral("DOWN"), 2, 1250, 2500); }
    QString key;
};

// The rows share one element and their order matters: field 14 goes 900, 1000, 900 and field 11
// goes 10, 11, 10. The last two rows expect the 1 that btnCambiatipo left in field 20, which shows
// that a word in other letters changed nothing.
TEST_F(Commands, PropertyCommandsActOnTheAnchorsElement) {
    rightPress();
    EXPECT_TRUE(logic.menuAnchor().startsWith(QStringLiteral("01250;02500;DIS:X&") + key));
    const struct {
        const char* word;
        int field;
        const char* after;
        bool command;
    } rows[] = {
        {"btnRotacion", 19, "1", true},    {"btnIncSize", 14, "1000", true},  {"btnDecSize", 14, "900", true},
        {"btnSubefuente", 11, "11", true}, {"btnBajafuente", 11, "10", true}, {"btnCambiafondo", 21, "1", true},
        {"btnCambiatipo", 20, "1", true},  {"BTNCAMBIATIPO", 20, "1", false}, {"btnCambiaTipo", 20, "1", false}};
    for (const auto& r : rows) {
        logic.Menudibujo(QLatin1String(r.word), QString());
        EXPECT_EQ(fieldOf(key, r.field), QLatin1String(r.after)) << r.word;
        // A command gives the selection up; a word in other letters is no command.
        EXPECT_EQ(engine(QStringLiteral("READ")).isEmpty(), r.command) << r.word;
        // The next row needs a selection again, since a command drops it.
        rightPress();
    }
    // "btnEditatexto" and "btnTexto" both edit the element's text.
    view.answers = {QStringLiteral("Uno"), QStringLiteral("Dos")};
    // Each text command takes one queued answer, in order, and no new press comes between them.
    logic.Menudibujo(QStringLiteral("btnEditatexto"), QString());
    EXPECT_TRUE(Textobloques().contains(QStringLiteral("TXT=Uno\r\n")));
    logic.Menudibujo(QStringLiteral("btnTexto"), QString());
    EXPECT_TRUE(Textobloques().contains(QStringLiteral("TXT=Dos\r\n")));
    EXPECT_EQ(view.prompts.size(), 2);
}

TEST_F(Commands, NuevoEmptiesTheDrawingSetAndCancelsTheSelectionWithoutAnArgument) {
    rightPress();
    logic.Estadodibujo(QStringLiteral("FIL"), QStringLiteral("planos.kvp"));
    logic.Menudibujo(QStringLiteral("btnNuevo"), QStringLiteral("x"));
    EXPECT_FALSE(drawingText().contains(QStringLiteral("<ETT")));
    EXPECT_EQ(Textobloques(), QStringLiteral("<TEX>\r\n</TEX>\r\n"));
    EXPECT_EQ(view.status.at(2), QString());
    // With an argument the selection outlives the element it named; the second call, with an empty
    // one, drops it.
    EXPECT_FALSE(engine(QStringLiteral("READ")).isEmpty());
    logic.Menudibujo(QStringLiteral("btnNuevo"), QString());
    EXPECT_EQ(engine(QStringLiteral("READ")), QString());
}

}  // namespace
