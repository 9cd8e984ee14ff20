// Documentation links: opening an item's drawing (linked, new, from old plain text, missing), storing the link,
// the task summary and the copy of linked drawings on task import.
#include "drawing/moduledraw_engine.h"
#include "drawing/moduledraw_links.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

class DocumentationLinks : public DrawingTest {
protected:
    DocumentationLinks() : logic(view) {
        core.setCoreText(testenv::lines({"<DOC000APP>Documentación", "</DOC000APP>", "<DOC000TSK001>Documentación",
                                         "línea uno", "línea dos", "línea tres", "</DOC000TSK001>",
                                         "<DOC000TSK002>Documentación", "</DOC000TSK002>"}));
    }
    void open(const QString& item, const QString& caption = QStringLiteral("Motor")) {
        logic.Editadocumentacion(core.Documento(item), item, caption, 2);
    }
    FakeFormdrawView view;
    FormdrawLogic logic;
};

TEST_F(DocumentationLinks, OldPlainTextBecomesTheFirstTextOfANewDrawing) {
    open(QStringLiteral("TSK001"));
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.captionText, QStringLiteral("Documentación de Motor"));
    EXPECT_EQ(view.titleText, QStringLiteral("línea unolínea doslínea tres"));
    EXPECT_EQ(currentDrawing(), QStringLiteral("DRW000"));
    EXPECT_EQ(Categoriaactual(), QStringLiteral("02:ET%002"));  // the palette opens on category 2
    EXPECT_EQ(Resumendibujo(QStringLiteral("DRW000")), QStringLiteral("línea uno\r\nlínea dos\r\nlínea tres"));
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QString());  // the undo ring starts at the opened drawing
    EXPECT_EQ(view.drawingCanvas.of(QStringLiteral("text"), true).size(), 3);

    // Closing the window stores the link, marks the application modified and repaints the task editor.
    indicatorFake.calls.clear();
    EXPECT_FALSE(logic.closeRequested());
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(core.Documento(QStringLiteral("TSK001")),
              QStringLiteral("TL$=línea unolínea doslínea tres\r\nDO$=DRW000\r\n"));
    EXPECT_EQ(modifiedMarks(), 1);
    EXPECT_EQ(editorFake.calls, QStringList{QStringLiteral("PAINT|")});

    // Opening it again finds the linked drawing and creates nothing.
    const QString drawings = drawingText();
    open(QStringLiteral("TSK001"));
    EXPECT_EQ(drawingText(), drawings);
    EXPECT_EQ(view.titleText, QStringLiteral("línea unolínea doslínea tres"));
    indicatorFake.calls.clear();
    logic.Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("FALSE"));
    EXPECT_EQ(modifiedMarks(), 0);  // the same link
}

TEST_F(DocumentationLinks, AnEmptyTextGivesAnEmptyDrawingTitledByTheCaption) {
    const QString caption = QString(120, QLatin1Char('x'));
    open(QStringLiteral("APP"), caption);
    EXPECT_EQ(view.captionText, QStringLiteral("Documentación de ") + QString(100, QLatin1Char('x')));
    EXPECT_EQ(view.titleText, view.captionText);
    int pos = 0;
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|PNT.DRW000(CNT)"), drawingText(), pos), QString());
    logic.Menudibujo(QStringLiteral("btnActualizar"), QString());
    EXPECT_EQ(core.Documento(QStringLiteral("APP")),
              QStringLiteral("TL$=") + view.captionText + QStringLiteral("\r\nDO$=DRW000\r\n"));
    // A link with an empty title opens its drawing with an empty title box.
    core.setDocumento(QStringLiteral("TSK002"), QStringLiteral("TL$=\r\nDO$=DRW000"));
    open(QStringLiteral("TSK002"));
    EXPECT_EQ(view.titleText, QString());
    EXPECT_EQ(currentDrawing(), QStringLiteral("DRW000"));
}

TEST_F(DocumentationLinks, SwitchingItemsStoresTheOpenItemsLinkFirst) {
    open(QStringLiteral("APP"));
    // A selection in this drawing does not outlive it.
    add(element(QStringLiteral("ETT000"),
                {{1, QStringLiteral("REC")}, {8, QStringLiteral("1")}, {18, QStringLiteral("FR$;0;0;500;500")}}));
    ASSERT_FALSE(logic.Controldibujo(QStringLiteral("FIND_DWG"), QStringLiteral("1"), 100, 100).isEmpty());
    // Another item opens while the first one is shown: the first keeps its new drawing.
    open(QStringLiteral("TSK002"));
    EXPECT_EQ(core.Documento(QStringLiteral("APP")), QStringLiteral("TL$=Documentación de Motor\r\nDO$=DRW000\r\n"));
    EXPECT_EQ(currentDrawing(), QStringLiteral("DRW001"));
    EXPECT_EQ(Editadibujo(QStringLiteral("READ"), 0, 0, view, QString()), QString());
    EXPECT_FALSE(view.shape.visible);
    // The same item again (its link not stored yet when the caller read it): no second drawing.
    open(QStringLiteral("TSK002"));
    EXPECT_EQ(currentDrawing(), QStringLiteral("DRW001"));
    EXPECT_FALSE(drawingText().contains(QStringLiteral("<DRW002>")));
    // A build's end hides the window: the link is stored all the same.
    core.setDocumento(QStringLiteral("TSK002"), QString());
    logic.Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("TRUE"));
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(core.Documento(QStringLiteral("TSK002")), QStringLiteral("TL$=Documentación de Motor\r\nDO$=DRW001\r\n"));
}

TEST_F(DocumentationLinks, ALinkToAMissingDrawingGetsItsDrawingBack) {
    core.setDocumento(QStringLiteral("TSK002"), QStringLiteral("TL$=Perdido\r\nDO$=DRW007"));
    open(QStringLiteral("TSK002"));
    EXPECT_EQ(currentDrawing(), QStringLiteral("DRW007"));
    ASSERT_TRUE(drawingText().contains(QStringLiteral("<DRW007>|||||\r\n</DRW>\r\n</PNT>")));
    // What is placed in it is kept.
    EXPECT_EQ(add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")}})), QStringLiteral("ETT000"));

    // With every drawing key taken nothing can be created, and no link is written to a drawing that is not there.
    QString full = QStringLiteral("<PNT>\r\n");
    for (int i = 0; i < 1000; ++i) full += QStringLiteral("<DRW%1>|||||\r\n</DRW>\r\n").arg(i, 3, 10, QLatin1Char('0'));
    drawingText() = QStringLiteral("<CFG>\r\n</CFG>\r\n") + full + QStringLiteral("</PNT>\r\n");
    logic.Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("FALSE"));
    open(QStringLiteral("APP"));
    EXPECT_EQ(currentDrawing(), QString());
    logic.Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("FALSE"));
    EXPECT_EQ(core.Documento(QStringLiteral("APP")), QString());
}

TEST_F(DocumentationLinks, SummaryIsTheTextOfTheFirstElementsBlock) {
    drawingText() = crlf({"<CFG>", "</CFG>", "<PNT>", "<DRW000>|||||", "<ETT000>|TXT001|Texto|</ETT>", "</DRW>",
                          "<DRW001>|||||", "<ETT001>|REC|Caja|</ETT>", "<ETT002>|TXT001|Texto|</ETT>", "</DRW>",
                          "<DRW002>|||||", "<ETT003>|TXT000|Imagen|</ETT>", "</DRW>", "<DRW003>|||||", "</DRW>",
                          "<DRW004>|||||", "<ETT004>|TXT002|Vacio|</ETT>", "</DRW>", "</PNT>"});
    blockText() = crlf({"<TEX>", "<TXT000>|", "IMG=0011", "</TXT>", "<TXT001>|", "TXT=Bomba", "de agua", "</TXT>",
                        "<TXT002>|", "TXT=", "</TXT>", "</TEX>"});
    const struct {
        const char* key;
        QString summary;
    } rows[] = {{"DRW000", QStringLiteral("Bomba\r\nde agua")},
                {"DRW001", QString()},
                {"DRW002", QString()},
                {"DRW003", QString()},
                {"DRW004", QString()},
                {"DRW009", QString()}};
    for (const auto& r : rows) EXPECT_EQ(Resumendibujo(QLatin1String(r.key)), r.summary) << r.key;
}

TEST_F(DocumentationLinks, ImportCopiesLinkedDrawingsWithFreshKeys) {
    // This application already has a drawing with elements ETT000 and ETT001 and a text block.
    drawingText() = crlf({"<CFG>", "</CFG>", "<PNT>", "<DRW000>|||||", "<ETT000>|LIN|a|</ETT>", "<ETT001>|LIN|b|</ETT>",
                          "</DRW>", "</PNT>"});
    blockText() = crlf({"<TEX>", "<TXT000>|", "TXT=Compartido", "</TXT>", "</TEX>"});
    // The other file: drawing DRW005 with a text element and two wired elements, one of them wired to an element
    // of another drawing.
    const QString other = QStringLiteral("<PRG>\r\n</PRG>\r\n//Documentación de aplicación y tareas\r\n") +
                          crlf({"<DIB>",
                                "<CFG>",
                                "</CFG>",
                                "<PNT>",
                                "<DRW005>|||||",
                                "<ETT000>|TXT004|Texto|</ETT>",
                                "<ETT001>|BLK000|A|CN$;;L;L&ETT002[02];R|</ETT>",
                                "<ETT002>|BLK000|B|CN$;R&ETT001[00];L;D&ETT009[00];R|</ETT>",
                                "</DRW>",
                                "<DRW006>|||||",
                                "<ETT009>|LIN|c|</ETT>",
                                "</DRW>",
                                "</PNT>",
                                "<TEX>",
                                "<TXT003>|",
                                "TXT=Otro",
                                "</TXT>",
                                "<TXT004>|",
                                "TXT=Compartido",
                                "</TXT>",
                                "</TEX>",
                                "</DIB>"});
    QString items = QStringLiteral(
        "<DOC000TSK003>\r\nTL$=Uno\r\nDO$=DRW005\r\n</DOC000TSK003>\r\n"
        "<DOC000TSK004>\r\nTL$=Dos\r\nDO$=DRW005\r\n</DOC000TSK004>\r\n"
        "<DOC000TSK005>\r\nTL$=Tres\r\nDO$=DRW008\r\n</DOC000TSK005>\r\n");
    Importadibujos(items, other);
    EXPECT_TRUE(items.contains(QStringLiteral("TL$=Uno\r\nDO$=DRW001\r\n")));
    EXPECT_TRUE(items.contains(QStringLiteral("TL$=Dos\r\nDO$=DRW002\r\n")));
    EXPECT_TRUE(items.contains(QStringLiteral("TL$=Tres\r\nDO$=DRW008\r\n")));  // not in the other file: unchanged
    int pos = 0;
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|DRW001(CNT)"), drawingText(), pos),
              crlf({"<ETT002>|TXT000|Texto|</ETT>", "<ETT003>|BLK000|A|CN$;;L;L&ETT004[02];R|</ETT>",
                    "<ETT004>|BLK000|B|CN$;R&ETT003[00];L;;R|</ETT>"}));
    pos = 0;
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|DRW002(CNT)"), drawingText(), pos),
              crlf({"<ETT005>|TXT000|Texto|</ETT>", "<ETT006>|BLK000|A|CN$;;L;L&ETT007[02];R|</ETT>",
                    "<ETT007>|BLK000|B|CN$;R&ETT006[00];L;;R|</ETT>"}));
    // The text identical to this application's own block shares it.
    EXPECT_EQ(blockText().count(QStringLiteral("<TXT")), 1);
    // A file without drawings leaves every link as it was.
    QString again = items;
    Importadibujos(again, QStringLiteral("<PRG>\r\n</PRG>\r\n"));
    EXPECT_EQ(again, items);
}

}  // namespace
