// Code of textual functions and documentation texts kept as block bodies.
#include "filestest.h"

namespace {

// Drives the core through two small in-memory applications and checks both the value returned and
// the whole text left behind. One fixture holds textual functions and documentation blocks, the
// other a block of messages and two records that use them. Each fixture's constructor loads its
// text before the test body runs, and some tests replace it with a smaller one to reach an edge
// case. Comparing the text before and after shows that a refused write changed nothing, while
// marks() tells which operations flag a change.
const QString kCrLf = QStringLiteral("\r\n");

class CodeTexts : public FilesTest {
protected:
    CodeTexts() {
        // Each block is a different case: COD000 has a body, COD001 has braces with nothing
        // between them, COD002 has no braces, DOC000APP is empty, and DOC000EST000TSK000 is never
        // closed.
        setText(lines({"<PRG>P",
                       "<APP>A",
                       "<DOC000APP>Documentación",
                       "</DOC000APP>",
                       "<COD>",
                       "<;COD000>Temporal|void|void||",
                       "void Temporal(void){",
                       "a",
                       "b",
                       "}",
                       "</COD000>",
                       "<;COD001>Vacia|void|void||",
                       "void Vacia(void){",
                       "}",
                       "</COD001>",
                       "<;COD002>Rota|void|void||",
                       "void Rota(void)",
                       "x",
                       "</COD002>",
                       "</COD>",
                       "<TSK>T",
                       "<;TSK000>TAREA_1|",
                       "<DOC000TSK000>Documentación",
                       "uno",
                       "dos",
                       "</DOC000TSK000>",
                       "<DOC000EST000TSK000>",
                       "</TSK000>",
                       "</TSK>",
                       "</APP>",
                       "</PRG>"}));
    }
};

TEST_F(CodeTexts, TextualFunctionCodeIsReadWithoutItsBraces) {
    // The line breaks next to the braces are dropped, so lines a and b come back as "a\r\nb" with
    // no trailing break. The key works with or without the name after the dot.
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD000.Temporal")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD000")), QStringLiteral("a\r\nb"));
    // An empty body, a body without braces and a missing function all read as an empty string, so
    // the caller can't tell them apart by the result.
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD001.Vacia")), QString());
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD002.Rota")), QString());
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD009.Nada")), QString());
    // ALL_COD gives the blocks whole, signature and braces included, each followed by a line
    // break. Rota therefore appears here although its own read is empty.
    EXPECT_EQ(core.Rutcode(QStringLiteral("ALL_COD")), lines({"void Temporal(void){", "a", "b", "}"}) + kCrLf +
                                                           lines({"void Vacia(void){", "}"}) + kCrLf +
                                                           lines({"void Rota(void)", "x"}) + kCrLf);
    EXPECT_EQ(marks(), 0);
}

TEST_F(CodeTexts, TextualFunctionCodeIsWrittenBetweenItsBraces) {
    core.setRutcode(QStringLiteral("COD001.Vacia"), 0, QStringLiteral("x = 1;"));
    EXPECT_EQ(core.Rutcode(QStringLiteral("COD001")), QStringLiteral("x = 1;"));
    EXPECT_TRUE(
        text().contains(lines({"<;COD001>Vacia|void|void||", "void Vacia(void){", "x = 1;", "}", "</COD001>"})));
    EXPECT_EQ(marks(), 1);
    // A body without "{" and a line break is not written.
    const QString before = text();
    core.setRutcode(QStringLiteral("COD002.Rota"), 0, QStringLiteral("y"));
    EXPECT_EQ(text(), before);
}

TEST_F(CodeTexts, NoTextualFunctionGivesNoCode) {
    // With no functions the result is empty, without even a lone line break.
    setText(lines({"<PRG>P", "<COD>", "</COD>", "</PRG>"}));
    EXPECT_EQ(core.Rutcode(QStringLiteral("ALL_COD")), QString());
}

TEST_F(CodeTexts, DocumentationIsReadAndWrittenLineByLine) {
    // Unlike function code, every documentation line keeps its line break, the last one included.
    EXPECT_EQ(core.Documento(QStringLiteral("TSK000")), QStringLiteral("uno\r\ndos\r\n"));
    // An empty block reads as an empty string; only a missing or unclosed one gives ERROR:NO_DOC.
    EXPECT_EQ(core.Documento(QStringLiteral("APP")), QString());
    EXPECT_EQ(core.Documento(QStringLiteral("TSK005")), QStringLiteral("ERROR:NO_DOC"));
    // A block without its closing line is broken.
    EXPECT_EQ(core.Documento(QStringLiteral("EST000TSK000")), QStringLiteral("ERROR:NO_DOC"));

    // The missing final line break is added, while a text that already ends in one, as in the next
    // write, gets no second.
    core.setDocumento(QStringLiteral("APP"), QStringLiteral("abc"));
    EXPECT_EQ(core.Documento(QStringLiteral("APP")), QStringLiteral("abc\r\n"));
    core.setDocumento(QStringLiteral("TSK000"), QStringLiteral("TL$=Dibujo\r\nDO$=DRW003\r\n"));
    EXPECT_EQ(core.Documento(QStringLiteral("TSK000")), QStringLiteral("TL$=Dibujo\r\nDO$=DRW003\r\n"));
    // A lone line break stores no blank line: the block becomes empty.
    core.setDocumento(QStringLiteral("APP"), kCrLf);
    EXPECT_EQ(core.Documento(QStringLiteral("APP")), QString());
    // Clearing keeps the opening and closing lines, so the block still exists.
    core.setDocumento(QStringLiteral("TSK000"), QString());
    EXPECT_TRUE(text().contains(lines({"<DOC000TSK000>Documentación", "</DOC000TSK000>"})));
    // Documentation writes set no mark; other words do nothing.
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(files.Admindocumento(QStringLiteral("BORRA"), QStringLiteral("APP"), QString()), QString());
    const QString before = text();
    // Writing to an element that has no block doesn't create one.
    core.setDocumento(QStringLiteral("TSK005"), QStringLiteral("x"));
    EXPECT_EQ(text(), before);
}

}  // namespace

namespace {

class Messages : public FilesTest {
protected:
    Messages() {
        // MSG001 is used twice, after ";" within the action list of MNB000 and right after a bar
        // in MNB001; MSG004 is used once, after a bar.
        setText(
            lines({"<PRG>P", "<APP>A", "<MSG>Mensajes", "<:MSG001>[01] Hola|plantilla_|1|||||",
                   "<:MSG004>[02] Chau|plantilla_|4|||||", "</MSG>", "<TSK>T",
                   "<:MNB000EST000TSK000>|FLG.BHV000.All;VAR.MSG001.$[01] Hola;FNC.MSG.=|x|VAR.MSG004.$[02] Chau;|||||",
                   "<:MNB001EST000TSK000>|x|VAR.MSG001.$[01] Hola;|||||", "</TSK>", "</APP>", "</PRG>"}));
    }
};

TEST_F(Messages, MessagesAreReadByKeyAndListed) {
    EXPECT_EQ(core.Lcdstr(QStringLiteral(":MSG004")), QStringLiteral("[02] Chau"));
    // A key without a number gives the first message of the block, here MSG001.
    EXPECT_EQ(core.Lcdstr(QStringLiteral(":MSG")), QStringLiteral("[01] Hola"));
    EXPECT_EQ(core.Lcdstr(QStringLiteral(":MSG009")), QString());
    // An empty key lists every message as key, dot and text, joined by bars.
    EXPECT_EQ(core.Lcdstr(QString()), QStringLiteral("MSG001.[01] Hola|MSG004.[02] Chau"));
}

TEST_F(Messages, NewMessageTakesTheNumberAfterTheLast) {
    // An empty key adds a message. The last one is 004, so the new one is 005 and the gaps at 000,
    // 002 and 003 stay unfilled; the number is repeated unpadded in its third field.
    core.setLcdstr(QString(), QStringLiteral("[03] Nuevo"));
    EXPECT_TRUE(text().contains(
        lines({"<:MSG004>[02] Chau|plantilla_|4|||||", "<:MSG005>[03] Nuevo|plantilla_|5|||||", "</MSG>"})));
    EXPECT_EQ(marks(), 1);

    setText(lines({"<PRG>P", "<MSG>Mensajes", "</MSG>", "</PRG>"}));
    // An empty block starts numbering at 000.
    core.setLcdstr(QString(), QStringLiteral("[01] Uno"));
    EXPECT_EQ(text(), lines({"<PRG>P", "<MSG>Mensajes", "<:MSG000>[01] Uno|plantilla_|0|||||", "</MSG>", "</PRG>"}));

    // After :MSG999 the first free number is taken.
    setText(lines({"<PRG>P", "<MSG>Mensajes", "<:MSG999>x|plantilla_|999|||||", "</MSG>", "</PRG>"}));
    core.setLcdstr(QString(), QStringLiteral("y"));
    EXPECT_TRUE(text().contains(QStringLiteral("<:MSG000>y|plantilla_|0|||||")));

    // Without a block of messages nothing is added.
    setText(lines({"<PRG>P", "</PRG>"}));
    core.setLcdstr(QString(), QStringLiteral("y"));
    EXPECT_EQ(text(), lines({"<PRG>P", "</PRG>"}));
}

TEST_F(Messages, ChangedTextReachesTheUsesWrittenAfterABar) {
    const QString before = text();
    // Setting the text a message already has leaves the application unchanged.
    core.setLcdstr(QStringLiteral(":MSG001"), QStringLiteral("[01] Hola"));
    EXPECT_EQ(text(), before);

    core.setLcdstr(QStringLiteral(":MSG001"), QStringLiteral("[01] Buenas"));
    EXPECT_EQ(core.Lcdstr(QStringLiteral(":MSG001")), QStringLiteral("[01] Buenas"));
    EXPECT_TRUE(text().contains(QStringLiteral("|x|VAR.MSG001.$[01] Buenas;|")));
    // A use inside an action list (after ";") is not reached.
    EXPECT_TRUE(text().contains(QStringLiteral(";VAR.MSG001.$[01] Hola;")));
}

TEST_F(Messages, RemovedMessageLeavesAPlaceholderInItsUses) {
    // An empty text removes the message. Its use stays in the record, with xxx for the number and
    // 32 spaces for the text.
    core.setLcdstr(QStringLiteral(":MSG004"), QString());
    EXPECT_FALSE(text().contains(QStringLiteral("<:MSG004>")));
    EXPECT_TRUE(
        text().contains(QStringLiteral("|VAR.MSGxxx.$") + QString(32, QLatin1Char(' ')) + QStringLiteral(";|")));
    // Removal sets no mark, whereas adding a message sets one.
    EXPECT_EQ(marks(), 0);
}

}  // namespace
