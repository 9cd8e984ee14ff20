// The drawing store's writers: key allocation, storing and deleting records and text blocks, the undo ring's
// redraw and the modified mark.
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

using DrawingStoreWriters = DrawingTest;

// Keys are unique across the whole document, not within one drawing: DRW000 holds ETT000 and
// ETT002 and the current DRW001 holds ETT001, so the first element added to DRW001 gets ETT003.
TEST_F(DrawingStoreWriters, NewKeysTakeTheFirstFreeNumberAcrossAllDrawings) {
    drawingText() =
        crlf({"<CFG>", "<VERNUM>|1|2|1|</VER>", "</CFG>", "<PNT>", "<DRW000>|||||", "<ETT000>|LIN|a|</ETT>",
              "<ETT002>|LIN|b|</ETT>", "</DRW>", "<DRW001>|||||", "<ETT001>|LIN|c|</ETT>", "</DRW>", "</PNT>"});
    setCurrentDrawing(QStringLiteral("DRW001"));
    EXPECT_EQ(add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")}})), QStringLiteral("ETT003"));
    Guardaelemento(QString(), QStringLiteral("CL:DRW001.ETT001"), nullptr, QStringLiteral("NO_SHOW"));
    EXPECT_FALSE(drawingText().contains(QStringLiteral("<ETT001>")));
    // Deleting ETT001 left a gap below the highest key, and the search for a key starts again from
    // the lowest number, so the gap is filled before ETT004 is used.
    EXPECT_EQ(add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")}})), QStringLiteral("ETT001"));
    EXPECT_EQ(newDrawing(), QStringLiteral("DRW002"));
    // ";I;" puts the element first in its drawing.
    Guardaelemento(QString(), QStringLiteral("SV:") + element(QStringLiteral("ETT000"), {{2, QStringLiteral("fondo")}}),
                   nullptr, QStringLiteral(";I;"));
    add(element(QStringLiteral("ETT000"), {{2, QStringLiteral("encima")}}));
    int pos = 0;
    const QString content = Leeetiqueta(QStringLiteral("*|PNT.DRW002(CNT)"), drawingText(), pos);
    // ETT000 to ETT003 are taken in the other two drawings, so the first element of DRW002 is
    // ETT004. Field 1 is empty because the record sets only field 2, which gives the two bars
    // before "fondo".
    EXPECT_TRUE(content.startsWith(QStringLiteral("<ETT004>||fondo|"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("\r\n<ETT005>||encima|")));
}

TEST_F(DrawingStoreWriters, ARecordIsRefusedWhenAllKeysAreTakenOrNothingCanHoldIt) {
    newDrawing();
    QString full;
    // The number is padded to three digits, so the loop writes ETT000 to ETT999 and leaves no
    // three-digit key free.
    for (int i = 0; i < 1000; ++i) full += QStringLiteral("<ETT%1>|LIN|e|</ETT>\r\n").arg(i, 3, 10, QLatin1Char('0'));
    drawingText().replace(QStringLiteral("<DRW000>|||||\r\n"), QStringLiteral("<DRW000>|||||\r\n") + full);
    const QString before = drawingText();
    // The record carries ETT005, a key that already exists. The answer must be empty and the text
    // unchanged, so the writer may not fall back on the key in the record.
    EXPECT_EQ(add(element(QStringLiteral("ETT005"), {{1, QStringLiteral("REC")}})), QString());
    EXPECT_EQ(drawingText(), before);  // no element was replaced or doubled
    EXPECT_FALSE(indicatorFake.calls.filter(QStringLiteral("límite es de 1000 elementos")).isEmpty());

    // A drawing key that names no drawing holds nothing: the write answers "" and is logged.
    setCurrentDrawing(QStringLiteral("DRW007"));
    drawingText() = before;
    // Taking the 1000 elements out again frees the keys. The write below can then fail only
    // because DRW007 does not exist, and not because of the limit tested above.
    drawingText().remove(full);
    EXPECT_EQ(add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("REC")}})), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Moduledraw: Func:Guardaelemento - Sin contenedor: ETT000")));
    Iniciadibujos();
    // With the block text emptied there is no TEX section left to hold a block, so the NEW request
    // answers an empty key.
    blockText().clear();
    EXPECT_EQ(Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT###>|\r\nTXT=x\r\n"), nullptr,
                          QStringLiteral("NEW|NO_SHOW")),
              QString());
}

TEST_F(DrawingStoreWriters, TextBlocksAreSharedByContentAndRewrittenInPlace) {
    // The "###" stands where the key goes: the writer picks the number and returns the key, or
    // returns the key of a block that already has the same text.
    const auto store = [](const QString& text) {
        return Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT###>|\r\nTXT=") + text, nullptr,
                           QStringLiteral("NEW|NO_SHOW"));
    };
    EXPECT_EQ(store(QStringLiteral("uno\r\n")), QStringLiteral("TXT000"));
    EXPECT_EQ(store(QStringLiteral("uno\r\ndos\r\n")), QStringLiteral("TXT001"));  // only begins like TXT000
    EXPECT_EQ(store(QStringLiteral("uno\r\n")), QStringLiteral("TXT000"));         // the same text: shared
    // Three calls left two blocks, so the shared one was found and not written again.
    EXPECT_EQ(blockText().count(QStringLiteral("<TXT")), 2);
    // Rewriting a block to another block's text keeps both.
    EXPECT_EQ(Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT000>|\r\nTXT=uno\r\ndos\r\n"), nullptr,
                          QStringLiteral("EDT|NO_SHOW")),
              QString());
    // TXT000 now reads the same as TXT001, yet the two stay apart. Equal text is merged only when
    // a block is new, since elements may already name either key.
    EXPECT_EQ(blockText(), crlf({"<TEX>", "<TXT000>|", "TXT=uno", "dos", "</TXT>", "<TXT001>|", "TXT=uno", "dos",
                                 "</TXT>", "</TEX>"}));
    Guardatexto(QStringLiteral("TEX"), QStringLiteral("CL:TXT000"), nullptr, QStringLiteral("NO_SHOW"));
    EXPECT_EQ(blockText(), crlf({"<TEX>", "<TXT001>|", "TXT=uno", "dos", "</TXT>", "</TEX>"}));
    // TXT001 is still stored, but the number freed by the deletion is lower and is taken first.
    EXPECT_EQ(store(QStringLiteral("tres\r\n")), QStringLiteral("TXT000"));
}

TEST_F(DrawingStoreWriters, ChangesMarkTheApplicationModifiedAndUndoRedraws) {
    const QString key = newDrawing();
    EXPECT_EQ(modifiedMarks(), 1);  // the new drawing
    // The undo ring is started after the drawing exists, so undoing the element below leads back
    // to the empty drawing and not to a state without it.
    Deshacerdibujo(QStringLiteral("INIC"));
    RecordingCanvas canvas;
    canvas.setSize(1000, 500);
    Guardaelemento(QString(),
                   QStringLiteral("SV:") + element(QStringLiteral("ETT000"), {{1, QStringLiteral("LIN")},
                                                                              {4, QStringLiteral("0000FF")},
                                                                              {8, QStringLiteral("1")},
                                                                              {14, QStringLiteral("100")},
                                                                              {16, QStringLiteral("50")},
                                                                              {17, QStringLiteral("50")}}),
                   &canvas, QString());
    // Field 4 holds the colour in hexadecimal: "0000FF" is 255, which the canvas records as c=255.
    // The empty option string, in place of NO_SHOW, lets the store draw on the canvas it was
    // given.
    EXPECT_EQ(canvas.of(QStringLiteral("line")).filter(QStringLiteral("c=255")).size(), 1);
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QStringLiteral("Ok"));
    const int marks = modifiedMarks();
    EXPECT_GE(marks, 2);
    Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT###>|\r\nTXT=nota\r\n"), nullptr,
                QStringLiteral("NEW|NO_SHOW"));
    // Storing a text block adds exactly one mark, even though NO_SHOW keeps it from drawing.
    EXPECT_EQ(modifiedMarks(), marks + 1);

    // The recorded operations are dropped so that the first one checked below belongs to the
    // redraw made by the undo.
    canvas.ops.clear();
    // One step back removes both the element and the text block stored after it, so the drawing
    // text and the block text must be restored together.
    Deshacerdibujo(QStringLiteral("POPS"), &canvas);
    EXPECT_FALSE(drawingText().contains(QStringLiteral("<ETT000>")));
    EXPECT_FALSE(blockText().contains(QStringLiteral("nota")));  // the text block went back too
    EXPECT_EQ(canvas.ops.value(0), QStringLiteral("clear"));
    EXPECT_TRUE(canvas.of(QStringLiteral("line")).filter(QStringLiteral("c=255")).isEmpty());
    EXPECT_EQ(currentDrawing(), key);

    // Loading a drawing section marks nothing.
    indicatorFake.calls.clear();
    // The recorded calls were emptied just before, so the count of 0 speaks for the load alone.
    Cargadibujos(QStringLiteral("\r\n<DIB>\r\n</DIB>"));
    EXPECT_EQ(modifiedMarks(), 0);
}

}  // namespace
