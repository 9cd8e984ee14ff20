// Special maneuver blocks of a task: the flags of the fixed blocks and the reusable blocks added and removed.
#include "editingtest.h"

#include "ports/editingport.h"

namespace {

// Task 1 with its power-up block, reusable blocks 600 and 601 (each with a maneuver) and its first state.
QString blocksTaskApp(const char* flags = "0;0;0;0", bool firstState = true) {
    QStringList l{
        QStringLiteral("<TSK>Tareas"),
        QStringLiteral("<;TSK001>PRINCIPAL||100|200|Secuencial|50|||SEQ_START||0|Base|%1||").arg(QLatin1String(flags)),
        QStringLiteral("<ESTTSK001>Estados")};
    l << stateBlock(QStringLiteral(";EST700TSK001"), QStringLiteral("Maniobras_Encendido|150|200|||||"), {}, {}, false);
    l << stateBlock(QStringLiteral(";EST600TSK001"), QStringLiteral("Maniobras_00|150|200|||||"),
                    {rec(":MNB000EST600TSK001", "|" + kNoAction, 8)}, {}, false);
    l << stateBlock(QStringLiteral(";EST601TSK001"), QStringLiteral("Maniobras_01|150|200|||||"),
                    {rec(":MNB000EST601TSK001", "|" + kNoAction, 8)}, {}, false);
    if (firstState) l << stateBlock(QStringLiteral(";EST000TSK001"), QStringLiteral("Estado_1|5000|450|||||"), {}, {});
    l << QStringLiteral("</ESTTSK001>") << QStringLiteral("</TSK001>") << QStringLiteral("</TSK>");
    return joinLines(l);
}

class SpecialBlocks : public EditingTest {
protected:
    void activate(const char* word, const char* name) {
        core.Activabloques(QString::fromUtf8(word), QStringLiteral("ESTTSK001"), QString::fromUtf8(name));
    }
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
};

TEST_F(SpecialBlocks, FixedBlocksAreShownAndHiddenByTheirFlags) {
    struct Case {
        const char* word;
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"OPEN", "EST800", "0;0;0;0", "0;0;1;0"}, {"CLOSE", "EST700", "1;1;0;1", "0;1;0;1"},
        {"OPEN", "EST750", "0;0;0;0", "0;1;0;0"}, {"OPEN", "EST900", "0;0;0;0", "0;0;0;1"},
        {"OPEN", "EST700", "1;0;0;0", "1;0;0;0"}, {"OTRA", "EST700", "1;0;0;0", "1;0;0;0"},
        {"OPEN", "EST123", "0;0;0;0", "0;0;0;0"},  // no such block
        {"OPEN", "EST", "0;0;0;0", "0;0;0;0"},
    };
    for (const Case& c : cases) {
        setText(blocksTaskApp(c.before));
        editorFake.calls.clear();
        activate(c.word, c.name);
        EXPECT_EQ(text(), blocksTaskApp(c.after)) << c.word << " " << c.name << " " << c.before;
        EXPECT_EQ(editorFake.calls, QStringList{QStringLiteral("ACTUAL|OCULTA")}) << c.word << " " << c.name;
    }
    // Without the seven characters of the flags nothing happens at all.
    for (const char* flags : {"0;0", ""}) {
        setText(blocksTaskApp(flags));
        editorFake.calls.clear();
        activate("OPEN", "EST800");
        activate("OPEN", "EST600");
        EXPECT_EQ(text(), blocksTaskApp(flags));
        EXPECT_TRUE(editorFake.calls.isEmpty());
    }
}

TEST_F(SpecialBlocks, ReusableBlocksAreAddedInFrontOfTheFirstStateAndRemoved) {
    setText(blocksTaskApp());
    activate("OPEN", "EST600");
    QString expected = blocksTaskApp();
    expected.insert(expected.indexOf(QStringLiteral("\r\n<;EST000TSK001>")),
                    joinLines(stateBlock(QStringLiteral(";EST602TSK001"), QStringLiteral("Maniobras_02|150|200|||||"),
                                         {}, {}, false)));
    EXPECT_EQ(text(), expected);
    EXPECT_GT(marks(), 0);

    // Removing a block takes its maneuvers; the other blocks keep their numbers.
    setText(blocksTaskApp());
    activate("CLOSE", "EST601");
    EXPECT_FALSE(has(QStringLiteral("EST601TSK001")));
    EXPECT_TRUE(has(QStringLiteral("<:MNB000EST600TSK001>")));
    EXPECT_EQ(editorFake.calls, (QStringList{QStringLiteral("ACTUAL|OCULTA"), QStringLiteral("ACTUAL|OCULTA")}));

    // Without a first state, or with every number from 600 to 699 taken, nothing is added.
    setText(blocksTaskApp("0;0;0;0", false));
    activate("OPEN", "EST600");
    EXPECT_EQ(text(), blocksTaskApp("0;0;0;0", false));
    QString full = blocksTaskApp();
    QString more;
    for (int n = 602; n <= 699; ++n)
        more += joinLines(
            stateBlock(QStringLiteral(";EST%1TSK001").arg(n), QStringLiteral("M|150|200|||||"), {}, {}, false));
    full.insert(full.indexOf(QStringLiteral("\r\n<;EST000TSK001>")), more);
    setText(full);
    activate("OPEN", "EST600");
    EXPECT_EQ(text(), full);
}

TEST_F(SpecialBlocks, TheMainWindowsCommandsReachTheApplicationObject) {
    // The program's ports (installed for the whole test run as in the program) hand the menu's block command on.
    PortGuard<Classcore> coreGuard{&core};
    setText(blocksTaskApp());
    modelEditing().Activabloques(QStringLiteral("OPEN"), QStringLiteral("ESTTSK001"), QStringLiteral("EST750"));
    EXPECT_EQ(text(), blocksTaskApp("0;1;0;0"));
}

}  // namespace
