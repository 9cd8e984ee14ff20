// The drawing store that the application file carries: tag-path queries, the drawing section and the undo ring.
#include "drawing/moduledraw_tags.h"
#include "store/filestest.h"

namespace {

using namespace Moduledraw;

const QString kCrLf = QStringLiteral("\r\n");

// Text of CR LF lines (each line followed by CR LF).
QString tagged(std::initializer_list<const char*> list) {
    QString t;
    for (const char* l : list) t += QString::fromUtf8(l) + kCrLf;
    return t;
}

const QString kDrawings = tagged({"<CFG>", "<VERNUM>|1|2|1|</VER>", "</CFG>", "<PNT>", "<DRW000>|||||",
                                  "<ETT000>|a|*b|c|</ETT>", "<ETT001>|d|e|f|</ETT>", "</DRW>", "<DRW001>|||||",
                                  "</DRW>", "<DRW002>|||||", "<ETT002>|g|h|i|</ETT>", "</DRW>", "</PNT>"});

using DrawingTags = FilesTest;

TEST_F(DrawingTags, ReadQueriesAnswerContentPropertiesFieldsAndWholeElements) {
    struct Row {
        const char* query;
        QString answer;
    } rows[] = {
        {"*|CFG.VERNUM(PRP)", QStringLiteral("<VERNUM>|1|2|1|")},
        {"*|CFG.VERNUM([3])", QStringLiteral("1")},
        {"*|CFG.VERNUM([4])", QString()},
        {"*|CFG.VERNUM(CNT)", QString()},  // a one-line record has no content
        {"*|PNT.DRW001(CNT)", QString()},  // a drawing without elements
        {"*|PNT.DRW000(CNT)", tagged({"<ETT000>|a|*b|c|</ETT>", "<ETT001>|d|e|f|</ETT>"})},
        {"*|PNT.(CNT)", QString()},  // an empty current drawing key
        {"*|ETT000(PRP)", QStringLiteral("<ETT000>|a|b|c|")},
        {"x|ETT000(PRP)", QStringLiteral("<ETT000>|a|*b|c|")},
        {"*|ETT000([2])", QStringLiteral("b")},
        {"x|ETT000([2])", QStringLiteral("*b")},
        {"*|DRW002.ETT#I#([1])", QStringLiteral("g")},
        {"*|PNT.ETT#U#([3])", QStringLiteral("i")},
        {"*|CFG(ALL)", tagged({"<CFG>", "<VERNUM>|1|2|1|</VER>"})},
        {"*|ETT000(XYZ)", QString()},
        {"*|ETT009(PRP)", QString()},
        {"*(PRP)", QString()},
    };
    for (const Row& r : rows) {
        int pos = 0;
        EXPECT_EQ(Leeetiqueta(QString::fromUtf8(r.query), kDrawings, pos), r.answer) << r.query;
    }
}

TEST_F(DrawingTags, SelectorsWalkTheElementsOfAKind) {
    int pos = 0;
    int scope = 0;
    QStringList names;
    for (QString path = QStringLiteral("ETT#I#"); names.size() < 10 && Buscaetiqueta(path, kDrawings, scope, pos) > 0;
         path = QStringLiteral("ETT#S#"))
        names << kDrawings.mid(pos - 1, 8);
    EXPECT_EQ(names, (QStringList{QStringLiteral("<ETT000>"), QStringLiteral("<ETT001>"), QStringLiteral("<ETT002>")}));
    // After the last element "#S#" finds nothing and the search position stays there.
    const int last = pos;
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|ETT#S#(PRP)"), kDrawings, pos), QString());
    EXPECT_EQ(pos, last);
    // "#A#" finds the last element that ends before the search position.
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|ETT#A#([1])"), kDrawings, pos), QStringLiteral("d"));

    EXPECT_EQ(Listaetiquetas(QStringLiteral("ETT#I#(QUA)"), kDrawings, pos = 0), QStringLiteral("3"));
    EXPECT_EQ(Listaetiquetas(QStringLiteral("ETT#I#(QUA)"), QStringLiteral("<PNT>\r\n</PNT>\r\n"), pos = 0),
              QStringLiteral("0"));
    pos = 0;
    EXPECT_EQ(Listaetiquetas(QStringLiteral("ETT#S#(LST);3;1;9"), kDrawings, pos), QStringLiteral("c;a|f;d|i;g"));

    QString many;
    for (int i = 0; i < 1000; ++i) many += QStringLiteral("<ETT%1>|</ETT>\r\n").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(
        Listaetiquetas(QStringLiteral("ETT#I#(QUA)"), many.left(many.lastIndexOf(QStringLiteral("<ETT999>"))), pos = 0),
        QStringLiteral("999"));
    EXPECT_EQ(Listaetiquetas(QStringLiteral("ETT#I#(QUA)"), many, pos = 0), QString());
}

TEST_F(DrawingTags, AnElementEndsAtTheFirstClosingTagOfItsKind) {
    const QString t = tagged({"<DRW000>|||||", "<DRW001>|||||", "</DRW>", "<ETT000>|x|</ETT>", "</DRW>"});
    int pos = 0;
    EXPECT_EQ(Leeetiqueta(QStringLiteral("*|DRW000(CNT)"), t, pos), tagged({"<DRW001>|||||"}));
}

TEST_F(DrawingTags, WriteQueriesReplaceInsertAndRemove) {
    QString& text = drawingText();
    text = kDrawings;
    setCurrentDrawing(QStringLiteral("DRW001"));
    Deshacerdibujo(QStringLiteral("INIC"));
    int pos = 0;
    // An existing element is replaced wherever it stands.
    Grabaetiqueta(QStringLiteral("ETT002(SAV)"), QStringLiteral("<ETT002>|G|"), text, pos, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("<ETT002>|G|</ETT>\r\n")));
    // A new element goes to the end of the current drawing, or first with ";I;".
    Grabaetiqueta(QStringLiteral("ETT003(SAV)"), QStringLiteral("<ETT003>|n|</ETT>"), text, pos = 0, QString());
    Grabaetiqueta(QStringLiteral("ETT004(SAV)"), QStringLiteral("<ETT004>|m|</ETT>"), text, pos = 0,
                  QStringLiteral(";I;"));
    EXPECT_TRUE(text.contains(tagged({"<DRW001>|||||", "<ETT004>|m|</ETT>", "<ETT003>|n|</ETT>", "</DRW>"})));
    // A drawing path always inserts, as the last drawing.
    Grabaetiqueta(QStringLiteral("DRW000(SAV)"), QStringLiteral("<DRW000>|||||\r\n</DRW>"), text, pos = 0, QString());
    EXPECT_TRUE(text.endsWith(tagged({"<DRW000>|||||", "</DRW>", "</PNT>"})));
    EXPECT_EQ(text.count(QStringLiteral("<DRW000>")), 2);
    // Removing the last element of a drawing leaves its closing tag at a line start.
    Grabaetiqueta(QStringLiteral("DRW002.ETT002(CLR)"), QString(), text, pos = 0, QString());
    EXPECT_TRUE(text.contains(tagged({"<DRW002>|||||", "</DRW>"})));
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QStringLiteral("Ok"));

    // Without a drawing of the current key nothing is inserted and no undo step is recorded.
    Deshacerdibujo(QStringLiteral("INIC"));
    setCurrentDrawing(QStringLiteral("DRW007"));
    const QString before = text;
    Grabaetiqueta(QStringLiteral("ETT009(SAV)"), QStringLiteral("<ETT009>|</ETT>"), text, pos = 0, QString());
    EXPECT_EQ(text, before);
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QString());
}

using DrawingStore = FilesTest;

TEST_F(DrawingStore, SectionOfAnEmptySetReadsBackTheSame) {
    const QString section = Textodibujos();
    EXPECT_EQ(section, tagged({"//Documentación de aplicación y tareas", "<DIB>", "<CFG>", "<VERNUM>|1|2|1|</VER>",
                               "</CFG>", "<PNT>", "</PNT>", "<TEX>", "</TEX>", "</DIB>"}));
    EXPECT_EQ(Dibujoactual(), QStringLiteral("DRW000"));
    Cargadibujos(kCrLf + section.mid(section.indexOf(QStringLiteral("<DIB>"))).chopped(2));
    EXPECT_EQ(Textodibujos(), section);
}

TEST_F(DrawingStore, LoadTakesEachBlockAndFillsTheMissingOnes) {
    const QString empty = Textodibujos();
    Cargadibujos(kCrLf +
                 tagged({"<DIB>", "basura", "<PNT>", "<DRW000>|||||", "</DRW>", "</PNT>", "<TEX>", "<TXT000>|",
                         "TXT=hola", "</TXT>", "</TEX>"}) +
                 QStringLiteral("</DIB>"));
    EXPECT_EQ(Textodibujos(), tagged({"//Documentación de aplicación y tareas", "<DIB>", "<CFG>",
                                      "<VERNUM>|1|2|1|</VER>", "</CFG>", "<PNT>", "<DRW000>|||||", "</DRW>", "</PNT>",
                                      "<TEX>", "<TXT000>|", "TXT=hola", "</TXT>", "</TEX>", "</DIB>"}));
    EXPECT_EQ(Textobloques(), tagged({"<TEX>", "<TXT000>|", "TXT=hola", "</TXT>", "</TEX>"}));
    // A file without a drawing section gives the empty set, never the drawings of the application before.
    Cargadibujos(QString());
    EXPECT_EQ(Textodibujos(), empty);
    Cargadibujos(QStringLiteral("ERROR"));
    EXPECT_EQ(Textodibujos(), empty);
}

TEST_F(DrawingStore, UndoRingKeepsFifteenStepsBack) {
    Deshacerdibujo(QStringLiteral("INIC"));
    EXPECT_EQ(Deshacerdibujo(QStringLiteral("STAT")), QString());
    for (int i = 0; i < 17; ++i) {
        drawingText() += QStringLiteral("x");
        Deshacerdibujo(QStringLiteral("PUSH"));
        Deshacerdibujo(QStringLiteral("PUSH"));  // no change in between: no second step
    }
    int steps = 0;
    while (Deshacerdibujo(QStringLiteral("STAT")) == QLatin1String("Ok") && steps < 20) {
        Deshacerdibujo(QStringLiteral("POPS"));
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    // The oldest state kept is two changes after the start.
    EXPECT_TRUE(drawingText().endsWith(QStringLiteral("</PNT>\r\nxx")));
    const QString kept = drawingText();
    Deshacerdibujo(QStringLiteral("POPS"));
    EXPECT_EQ(drawingText(), kept);
}

}  // namespace
