#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/fakes.h"
#include "common/testenv.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "shell/toolfakes.h"
#include "store/classcore.h"

namespace {

QString fixtureText(const char* name) {
    return ansi::readFile(testenv::fixture(QStringLiteral("import/") + QLatin1String(name))).text;
}

using testenv::lines;

// The block of the application text from the line "<" open ">" through the line "</" name ">".
QString blockOf(const QString& text, const QString& key) {
    // The semicolon stands in the opening line but not in the closing one: ";TSK002" opens with
    // "<;TSK002>" and ends with "</TSK002>".
    const QString name = key.startsWith(QLatin1Char(';')) ? key.mid(1) : key;
    // The line break is part of the search, so a block is found at the start of a line and not on
    // the very first line of a text that lacks a leading break.
    const qsizetype from = text.indexOf(QStringLiteral("\r\n<") + key + QLatin1Char('>'));
    if (from < 0) return QString();
    const QString closing = QStringLiteral("\r\n</") + name + QLatin1Char('>');
    // Nested blocks do not end the search early: "</DOC000TSK002>" differs from "</TSK002>" right
    // after the slash.
    const qsizetype to = text.indexOf(closing, from);
    // Skips the leading line break but keeps the whole closing line. With from = 10, to = 50 and
    // the eight characters of "\r\n</MSG>", the piece starts at 12 and is 46 long, so it ends at
    // 58. Because the result starts at "<", the expectations drop the first two characters of
    // lines(). An unclosed block gives an empty string, like a missing one.
    return to < 0 ? QString() : text.mid(from + 2, to + closing.size() - from - 2);
}

class ImportTest : public ::testing::Test {
protected:
    ImportTest() : folders(work.path(), QString()) {
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
        app.setCoreText(fixtureText("destino.txt"));
        // Changes the drawing number when it is handed the text of the source application, here
        // recognised by its name Origen. The DO$=DRW007 expected in the imported task therefore
        // shows both that the right source text was passed and that the port's edit of the task
        // was kept.
        drawing.import = [](QString& task, const QString& source) {
            if (source.contains(QLatin1String("<PRG>Origen")))
                task.replace(QLatin1String("DO$=DRW001"), QLatin1String("DO$=DRW007"));
        };
    }

    QString apps() const { return testenv::fixture(QStringLiteral("import/apps")); }
    // Queues the user's choice and then starts the import. The answer is the chosen row followed
    // by the folder, as in "Origen.Kvr|ALFA|TSK000|<apps>". The folder argument is deliberately a
    // different one: it turns up at the end of the dialog request, while the file is read from the
    // folder in the answer. An empty position leaves the placement to the import.
    QString import(const QString& task, const QString& position = QString()) {
        dialogs.answers << task + QLatin1Char('|') + apps();
        return app.Importaobjetos(QStringLiteral("IMP_TAREAS"), QStringLiteral("/otra/carpeta/"), position);
    }

    // Declaration order matters. The folder override needs the path of the temporary directory,
    // and each guard follows the object it points to, so on destruction the guard goes first and
    // no port is left pointing at a dead object.
    QTemporaryDir work;
    Modulegral::FolderOverride folders;
    Classcore app;
    PortGuard<Classcore> appGuard{&app};
    FakeDialogs dialogs;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    FakeIndicators marks;
    PortGuard<IndicatorPort> marksGuard{&marks};
    FakeDrawing drawing;
    PortGuard<DrawingPort> drawingGuard{&drawing};
};

}  // namespace

TEST_F(ImportTest, ListingOffersTheDocumentedTasksOfRecentFiles) {
    // The leading 004 is the number of rows. Rows are separated by ":" and hold file, task name,
    // description and task number. EPSILON shows that an empty description does not keep a task
    // off the list, and its number TSK004 after TSK001 that numbers may have gaps.
    const QString listing = app.Importaobjetos(QStringLiteral("LOD_TAREAS"), apps(), QString());
    EXPECT_EQ(listing, QStringLiteral("004|") + apps() +
                           QStringLiteral("||||05;25;20;60;20|4;1;1;1;7|Nro;Aplicación externa;Tarea;"
                                          "Descripción de la Tarea;||||"
                                          "Nuevo.Kvr;NUEVA;Versión 3.31;TSK007:"
                                          "Origen.Kvr;ALFA;Control de bomba;TSK000:"
                                          "Origen.Kvr;BETA;Llenado del tanque;TSK001:"
                                          "Origen.Kvr;EPSILON;;TSK004"));
    // Neither the empty file nor the other files showed a message.
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(ImportTest, AFolderWithoutApplicationsListsOneEmptyRow) {
    QTemporaryDir empty;
    // The count is 001 and not 000: the list carries one row of four empty fields, written ";;;".
    EXPECT_EQ(app.Importaobjetos(QStringLiteral("LOD_TAREAS"), empty.path(), QString()),
              QStringLiteral("001|") + empty.path() +
                  QStringLiteral("||||05;25;20;60;20|4;1;1;1;7|Nro;Aplicación externa;Tarea;"
                                 "Descripción de la Tarea;||||;;;"));
    // An unknown mode gives an empty string, not an empty list.
    EXPECT_EQ(app.Importaobjetos(QStringLiteral("OTRO"), empty.path(), QString()), QString());
}

TEST_F(ImportTest, ATaskArrivesWithItsReferencesRenamedPinsAndPlacement) {
    EXPECT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QStringLiteral("OK"));
    // value(0) yields an empty string if no dialog was asked for, so the comparison fails instead
    // of reading past the end of the list.
    EXPECT_EQ(dialogs.calls.value(0),
              QStringLiteral("ITK|OK_NO_ESC_WAIT_TIME=60000|Importar Tareas desde "
                             "Aplicaciones Externas|Importar|Explorar|Cancelar|/otra/carpeta/"));
    // In the block checked next, the pins take the two-digit task number: Marcha_02 and Bomba_02
    // for task 002, and the start condition names the renamed pin too. The short pin record
    // "Corto|x" stays as it is. The position 475|450 is the source's 100|200 plus 375 and 250.
    const QString text = app.coreText();

    // Number 002 is the lowest free one; the name is taken by task 000, so "_0" is appended; the task is the
    // last one and lies 375 right of and 250 below its source position.
    EXPECT_EQ(blockOf(text, QStringLiteral(";TSK002")),
              lines({"<;TSK002>ALFA_0||475|450|Secuencial|50|||SEQ_START||0|1 Hz|1;1;1;1||",
                     "<DOC000TSK002>Documentación",
                     "TL$=Control de bomba",
                     "DO$=DRW007",
                     "</DOC000TSK002>",
                     "<TINTSK002>Entradas",
                     "<:TIN000TSK002>Marcha_02|||||Marcha_02||",
                     "<:TIN001TSK002>Corto|x",
                     "</TINTSK002>",
                     "<TOTTSK002>Salidas",
                     "<:TOT000TSK002>Bomba_02|||:VRI000||Bomba_02||",
                     "</TOTTSK002>",
                     "<CNXTSK002>Conexiones",
                     "</CNXTSK002>",
                     "<ORGTSK002>Orígenes",
                     "<:ORG000TSK002>;EST000TSK002|6000|1200||(;OPR.TIN000.Marcha_02;CND.LOG.?;ARG.ONN000.ON;); "
                     "__|Inicio|||",
                     "</ORGTSK002>",
                     "<ESTTSK002>Estados",
                     "<;EST000TSK002>Estado_1|5000|450|||||",
                     "<DOC000EST000TSK002>",
                     "</DOC000EST000TSK002>",
                     "<MNBEST000TSK002>Maniobras",
                     "<:MNB000EST000TSK002>|FLG.BHV000.All;VAR.MSG001.#Bomba en marcha;FNC.MSG.=;"
                     "CPL.NAC003.No_Acción||||||",
                     "<:MNB001EST000TSK002>|FLG.BHV000.All;VAR.OUT000.Salida;FNC.LET.=;CPL.KTE000.#Limite;"
                     "XTN.NOV000.No_Var||||||",
                     "<:MNB002EST000TSK002>|FLG.BHV000.All;VAR.OUT000.Salida;FNC.LET.=;CPL.ROM000.$Curva[2];"
                     "XTN.NOV000.No_Var||||||",
                     "<:MNB003EST000TSK002>|FLG.BHV000.All;VAR.MSG000.#Hola;FNC.MSG.=;CPL.KTE001.#Maximo];"
                     "XTN.NOV000.No_Var||||||",
                     "<:MNB004EST000TSK002>|FLG.BHV000.All;VAR.OUT000.Salida;FNC.LET.=;CPL.ROM001.$Rampa[1];"
                     "XTN.NOV000.No_Var||||||",
                     "</MNBEST000TSK002>",
                     "<TRNEST000TSK002>Transiciones",
                     "<:TRN000EST000TSK002>Paso|;EST000TSK002||(;OPR.CMD000.Marcha2;CND.LOG.?;ARG.ONN000.ON;); "
                     "__||||",
                     "</TRNEST000TSK002>",
                     "</EST000TSK002>",
                     "</ESTTSK002>",
                     "</TSK002>"})
                  .mid(2));
    // Position in the text and number are independent: task 002 fills a gap in the numbering but
    // is written after task 003, as the last one of the block.
    EXPECT_TRUE(text.contains(QStringLiteral("</TSK003>\r\n<;TSK002>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</TSK002>\r\n</TSK>\r\n</PRG>")));

    // A new message at the end of its block; "Hola" and the constant "Limite" already existed (the input named
    // "Limite" is not a constant); "Maximo" comes from the source's constants, not from its input of that name.
    EXPECT_EQ(blockOf(text, QStringLiteral("MSG")), lines({"<MSG>Mensajes", "<:MSG000>Hola|plantilla_|0|||||",
                                                           "<:MSG001>Bomba en marcha|plantilla_|1|||||", "</MSG>"})
                                                        .mid(2));
    // Limite keeps the target's value 10, although the source holds 25 for it; a record that
    // exists by name is reused and not overwritten.
    EXPECT_EQ(blockOf(text, QStringLiteral("KTE")), lines({"<KTE>Constantes", "<:KTE000>Limite|10|Fix|||||||||",
                                                           "<:KTE001>Maximo|99|Fix|Tope del proceso||||||||", "</KTE>"})
                                                        .mid(2));
    // The existing table keeps its values; the new one is copied and placed after it.
    EXPECT_EQ(blockOf(text, QStringLiteral("ROM")), lines({"<ROM>Tablas|1|2|1|", "<:ROM000>Curva[2]|2|p=0||5;6|||||||",
                                                           "<:ROM001>Rampa[3]|3|p=2||1;2;3|||||||", "</ROM>"})
                                                        .mid(2));
    // The directory strings the tables together: Curva's two values 5;6 and then Rampa's 1;2;3,
    // five in all. Rampa's p=2 is its offset there, equal to the number of values before it.
    EXPECT_EQ(app.Regpropval(QStringLiteral(":TBL002"), QStringLiteral("ALL")),
              QStringLiteral("Directorio|5|p=0|5;6;1;2;3||R|||"));
    // The output pin's intermediate variable.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n<:VRI000>:TOT000TSK002|")));
    // Just the last two indicator calls are compared, in their order; whatever came before them is
    // left open.
    EXPECT_EQ(marks.calls.mid(marks.calls.size() - 2), (QStringList{"Marcamodificado(SAVE,0)", "Marcacompilar(SAVE)"}));
}

TEST_F(ImportTest, ASecondImportTakesTheNextNameNumberAndPlace) {
    ASSERT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QStringLiteral("OK"));
    // Kept to show below that the second import adds no message a second time.
    const QString messages = blockOf(app.coreText(), QStringLiteral("MSG"));
    ASSERT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QStringLiteral("OK"));
    const QString task = blockOf(app.coreText(), QStringLiteral(";TSK004"));
    // The number is 004 because 002 and 003 are taken by now. Each import moves on by the same
    // step: 475 + 375 = 850 and 450 + 250 = 700.
    EXPECT_TRUE(task.startsWith(QStringLiteral("<;TSK004>ALFA_1||850|700|"))) << task.toStdString();
    EXPECT_TRUE(task.contains(QStringLiteral("VAR.MSG001.#Bomba en marcha;")));
    EXPECT_TRUE(task.contains(QStringLiteral("<:TOT000TSK004>Bomba_04|||:VRI001||Bomba_04||")));
    // Everything it refers to is there already.
    EXPECT_EQ(blockOf(app.coreText(), QStringLiteral("MSG")), messages);
    // Still five values: Rampa was found by name, so its three values were not appended again.
    EXPECT_EQ(app.Regpropval(QStringLiteral(":TBL002"), QStringLiteral("1")), QStringLiteral("5"));
}

TEST_F(ImportTest, AGivenPositionPlacesTheTask) {
    // Blanks around the numbers are ignored and no offset is added to a given position. BETA is
    // free in the target, so its name gets no suffix.
    ASSERT_EQ(import(QStringLiteral("Origen.Kvr|BETA|TSK001"), QStringLiteral(" 1200 | 3400 ")), QStringLiteral("OK"));
    EXPECT_TRUE(app.coreText().contains(QStringLiteral("<;TSK002>BETA||1200|3400|")));
}

TEST_F(ImportTest, MissingBlocksAreMadeForTheReferencedRecords) {
    // The target has no constants, tables or messages, so their blocks have to be created before
    // the task can refer to them.
    app.setCoreText(lines(
        {"<PRG>D", "<IFZ>Interfaz", "<VRI>Intermedias|0||0|", "</VRI>", "</IFZ>", "<TSK>Tareas", "</TSK>", "</PRG>"}));
    ASSERT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QStringLiteral("OK"));
    const QString text = app.coreText();
    // In a block made by the import, numbering starts at 001, not 000. Records follow the order in
    // which the task's actions mention them: Limite before Maximo.
    EXPECT_EQ(blockOf(text, QStringLiteral("KTE")), lines({"<KTE>Constantes", "<:KTE001>Limite|25|Fix|||||||||",
                                                           "<:KTE002>Maximo|99|Fix|Tope del proceso||||||||", "</KTE>"})
                                                        .mid(2));
    EXPECT_EQ(blockOf(text, QStringLiteral("ROM")), lines({"<ROM>Tablas|0|0|0|", "<:ROM001>Curva[2]|2|p=0||7;8|||||||",
                                                           "<:ROM002>Rampa[3]|3|p=2||1;2;3|||||||", "</ROM>"})
                                                        .mid(2));
    EXPECT_EQ(blockOf(text, QStringLiteral("MSG")),
              lines({"<MSG>Mensajes", "<:MSG001>Bomba en marcha|plantilla_|1|||||", "<:MSG002>Hola|plantilla_|2|||||",
                     "</MSG>"})
                  .mid(2));
    // Tables go inside the interface block, whereas messages get a block of their own behind it.
    EXPECT_TRUE(text.contains(QStringLiteral("</ROM>\r\n</IFZ>\r\n<MSG>Mensajes")));
    const QString task = blockOf(text, QStringLiteral(";TSK000"));
    // Checks the other half of the work: the references inside the task must carry the numbers
    // just given to the new records, or they would point to the wrong ones.
    for (const char* ref : {"VAR.MSG001.#Bomba", "VAR.MSG002.#Hola", "CPL.KTE001.#Limite", "CPL.KTE002.#Maximo]",
                            "CPL.ROM001.$Curva[", "CPL.ROM002.$Rampa["})
        EXPECT_TRUE(task.contains(QLatin1String(ref))) << ref;
}

TEST_F(ImportTest, NothingIsImportedWhenTheChoiceOrTheApplicationDoesNotAllowIt) {
    // The first call below queues no answer, which stands for a cancelled dialog.
    const QString before = app.coreText();
    // Cancelled dialog.
    EXPECT_EQ(app.Importaobjetos(QStringLiteral("IMP_TAREAS"), QString(), QString()), QString());
    // The empty row of a folder without tasks, a missing file, a task the file does not hold.
    EXPECT_EQ(import(QStringLiteral("||")), QString());
    EXPECT_EQ(import(QStringLiteral("Falta.Kvr|ALFA|TSK000")), QString());
    // One message after three refusals: cancelling and choosing the empty row stay silent.
    EXPECT_EQ(dialogs.messages().size(), 1);  // the file that cannot be read
    EXPECT_EQ(import(QStringLiteral("Origen.Kvr|OMEGA|TSK009")), QString());
    EXPECT_EQ(app.coreText(), before);

    // No task block.
    app.setCoreText(lines({"<PRG>D", "</PRG>"}));
    EXPECT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QString());

    // All 24 task numbers taken.
    QStringList full{"<PRG>D", "<TSK>Tareas"};
    // Fills numbers 000 to 023. One arg() call replaces both %1 in the opening line, so number and
    // name agree, as in TSK005 and T005.
    for (int n = 0; n < 24; ++n)
        full << QStringLiteral("<;TSK%1>T%1||0|0|||||||||||").arg(n, 3, 10, QLatin1Char('0'))
             << QStringLiteral("</TSK%1>").arg(n, 3, 10, QLatin1Char('0'));
    full << QStringLiteral("</TSK>") << QStringLiteral("</PRG>");
    QString text;
    for (const QString& l : full) text += QStringLiteral("\r\n") + l;
    app.setCoreText(text);
    EXPECT_EQ(import(QStringLiteral("Origen.Kvr|ALFA|TSK000")), QString());
    EXPECT_EQ(app.coreText(), text);
    // None of the refused imports got as far as the drawing port, so no drawing is copied for a
    // task that never arrives.
    EXPECT_TRUE(drawing.calls.isEmpty());
}
