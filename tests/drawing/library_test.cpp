// The symbol library file and the building of placed elements; the program's own library.
#include <QRegularExpression>
#include <QSet>

#include "drawingtest.h"

namespace {

using namespace Moduledraw;

using SymbolLibrary = DrawingTest;

TEST_F(SymbolLibrary, ReadingTakesTheFourSections) {
    EXPECT_EQ(librarySection(LibrarySection::Lib), QString());  // a block with no content line
    EXPECT_TRUE(Paletasimbolos().startsWith(QStringLiteral("<ET%000>|Basicas|\r\n")));
    EXPECT_TRUE(librarySection(LibrarySection::Blocks).startsWith(QStringLiteral("<BLK000>|")));
    EXPECT_EQ(librarySection(LibrarySection::Texts), crlf({"<TXA000>|", "TXT=Texto", "</TXA>"}));

    // An empty file changes nothing; an unreadable one empties the sections after its message.
    testenv::writeBytes(work.path() + QStringLiteral("/Vacio.kvb"), QByteArray());
    Cargasimbolos(work.path() + QStringLiteral("/Vacio.kvb"));
    EXPECT_FALSE(Paletasimbolos().isEmpty());
    FakeDialogs dialogs;
    PortGuard<DialogPort> guard(&dialogs);
    Cargasimbolos(work.path() + QStringLiteral("/Falta.kvb"));
    EXPECT_TRUE(Paletasimbolos().isEmpty());
    EXPECT_TRUE(librarySection(LibrarySection::Blocks).isEmpty());
    EXPECT_EQ(dialogs.messages().filter(QStringLiteral("Error al Recuperar el Archivo  ")).size(), 1);
}

TEST_F(SymbolLibrary, PlacingMergesTheEntryWithThePlacingRecord) {
    // One entry whose fields exercise the merge rules: 4 unmarked colour, 5 marked colour, 6 one letter,
    // 7 "LB$=" with a text key, 10 long, 14 empty, 15 not empty, 24 a reference.
    QStringList f(40);
    f[0] = QStringLiteral("<ETT009>");
    f[1] = QStringLiteral("REC");
    f[4] = QStringLiteral("FF0000");
    f[5] = QStringLiteral("*00FF00");
    f[6] = QStringLiteral("S");
    f[7] = QStringLiteral("LB$=TXLTXT");
    f[10] = QStringLiteral("P;B;n;n;n;n;n;n;n;n;n;n");
    f[15] = QStringLiteral("300");
    f[24] = QStringLiteral("R1");
    setLibrarySection(LibrarySection::Palette, QStringLiteral("<ET%000>|Prueba|\r\n") + f.join(QLatin1Char('|')) +
                                                   QStringLiteral("|</ETT>\r\n</ET%>\r\n"));
    QStringList p(40);
    p[4] = QStringLiteral("*000000");
    p[5] = QStringLiteral("*FFFFFF");
    p[14] = QStringLiteral("&150");
    p[15] = QStringLiteral("&999");
    p[16] = QStringLiteral("=1062.5");
    p[17] = QStringLiteral("=1063");
    const QString placed = Armaelemento(QStringLiteral("ET%000.ETT009"), p.join(QLatin1Char('|')));
    ASSERT_TRUE(placed.endsWith(QStringLiteral("|</ETT>")));
    const QStringList r = placed.split(QLatin1Char('|'));
    ASSERT_EQ(r.size(), 41);
    EXPECT_EQ(r.at(0), QStringLiteral("<ETT009>"));
    EXPECT_EQ(r.at(1), QStringLiteral("TXLTXT"));
    EXPECT_EQ(r.at(4), QStringLiteral("000000"));  // an unmarked library colour gives way
    EXPECT_EQ(r.at(5), QStringLiteral("00FF00"));  // a marked one stays, without its marker
    EXPECT_EQ(r.at(6), QStringLiteral("Sn;n;n;n;n;n;n;n;n;n;n;n"));
    EXPECT_EQ(r.at(7), QString());
    EXPECT_EQ(r.at(10), QStringLiteral("P;B;n;n;n;n;n;nn;n;n;n;n;n;n;n"));  // cut to 15 characters
    EXPECT_EQ(r.at(14), QStringLiteral("150"));                             // "&" fills an empty field
    EXPECT_EQ(r.at(15), QStringLiteral("300"));                             // and leaves a filled one
    EXPECT_EQ(r.at(16), QStringLiteral("1000"));
    EXPECT_EQ(r.at(17), QStringLiteral("1125"));
    EXPECT_EQ(r.at(24), QString());  // "LB$=TX" empties the reference

    // A long capability field is cut to 23 characters.
    const QString ety = Paletasimbolos();
    setLibrarySection(LibrarySection::Palette,
                      QString(ety).replace(QStringLiteral("|S|"), QStringLiteral("|S;n;U;n;n;n;n;n;n;R;n;n;x;y|")));
    EXPECT_EQ(Armaelemento(QStringLiteral("ET%000.ETT009"), p.join(QLatin1Char('|'))).split(QLatin1Char('|')).at(6),
              QStringLiteral("S;n;U;n;n;n;n;n;n;R;n;nn;n;n;n;n;n;n;n;n;n;n;n"));
}

TEST_F(SymbolLibrary, PlacingAnswersNothingForMissingOrShortRecords) {
    EXPECT_EQ(Armaelemento(QStringLiteral("ET%000.ETT077"), placing(0, 0)), QString());
    const QString full = placing(0, 0);
    EXPECT_NE(Armaelemento(QStringLiteral("ET%000.ETT000"), full), QString());
    EXPECT_EQ(Armaelemento(QStringLiteral("ET%000.ETT000"), full.chopped(1)), QString());  // 39 fields
    // A library record of 39 fields.
    setLibrarySection(LibrarySection::Palette, QStringLiteral("<ET%000>|P|\r\n<ETT000>|LIN") +
                                                   QString(37, QLatin1Char('|')) +
                                                   QStringLiteral("|</ETT>\r\n</ET%>\r\n"));
    EXPECT_EQ(Armaelemento(QStringLiteral("ET%000.ETT000"), full), QString());
    // The junction is found by its name alone; its marked radius stays.
    loadLibrary(testLibrary());
    const QStringList junction =
        Armaelemento(QStringLiteral("ETTUNI"),
                     QStringLiteral("||||*000000||||*1|*2|||||*15||=1000|=1000") + QString(22, QLatin1Char('|')))
            .split(QLatin1Char('|'));
    ASSERT_EQ(junction.size(), 41);
    EXPECT_EQ(junction.at(14), QStringLiteral("40"));
    EXPECT_EQ(junction.at(6).mid(1, 2), QStringLiteral(";G"));
}

// The program's own library: every category renders and every entry can be placed.
TEST_F(SymbolLibrary, TheShippedLibraryIsComplete) {
    loadShippedLibrary();
    const QString ety = Paletasimbolos();
    int pos = 0;
    const int categories = Listaetiquetas(QStringLiteral("ET%#I#(QUA)"), ety, pos).toInt();
    EXPECT_GE(categories, 3);  // the documentation opens on category 2
    EXPECT_LE(categories, 10);

    // Every entry has its 40 fields and a frame, and its key is unique in the palette.
    static const QRegularExpression record(QStringLiteral("^(<ETT\\w{3}>.*)</ETT>\r?$"),
                                           QRegularExpression::MultilineOption);
    QSet<QString> keys;
    for (auto it = record.globalMatch(ety); it.hasNext();) {
        const QStringList f = it.next().captured(1).split(QLatin1Char('|'));
        ASSERT_EQ(f.size(), 41) << f.at(0).toStdString();
        EXPECT_TRUE(f.at(18).startsWith(QLatin1String("FR$;"))) << f.at(0).toStdString();
        EXPECT_FALSE(keys.contains(f.at(0))) << f.at(0).toStdString();
        keys.insert(f.at(0));
        if (f.at(1).startsWith(QLatin1String("BLK"))) {
            pos = 0;
            EXPECT_FALSE(Leeetiqueta(QStringLiteral("*|") + f.at(1) + QStringLiteral("(CNT)"),
                                     librarySection(LibrarySection::Blocks), pos)
                             .isEmpty())
                << f.at(1).toStdString();
        }
    }
    EXPECT_TRUE(keys.contains(QStringLiteral("<ETTUNI>")));
    EXPECT_TRUE(ety.contains(QStringLiteral("LB$=TXLTXT")));
    EXPECT_TRUE(ety.contains(QStringLiteral("LB$=TXLIMG")));

    FakeFormdrawView view;
    for (int c = 0; c < categories; ++c) {
        view.paletteCanvas.ops.clear();
        Dibujapaleta(ety, &view.paletteCanvas, view, c, 0);
        EXPECT_GT(view.paletteCanvas.ops.size(), 5) << c;
        EXPECT_TRUE(view.categories.contains(c)) << c;
        // Every entry of the category can be placed.
        pos = 0;
        const QString block =
            Leeetiqueta(QStringLiteral("*|") + Categoriaactual().mid(3, 6) + QStringLiteral("(CNT)"), ety, pos);
        static const QRegularExpression entryKey(QStringLiteral("<(ETT\\d{3})>"));
        for (auto it = entryKey.globalMatch(block); it.hasNext();) {
            const QString path = Categoriaactual().mid(3, 6) + QLatin1Char('.') + it.next().captured(1);
            EXPECT_TRUE(Armaelemento(path, placing(2000, 2000)).endsWith(QStringLiteral("|</ETT>")))
                << path.toStdString();
        }
    }
    // The drawing of one symbol of each block shows on the drawing area too.
    const QString key = newDrawing();
    ASSERT_FALSE(key.isEmpty());
    for (const QString& path : {QStringLiteral("ET%001.ETT010"), QStringLiteral("ET%003.ETT026")}) {
        const QString placed = Armaelemento(path, placing(3000, 3000));
        ASSERT_FALSE(placed.isEmpty()) << path.toStdString();
        add(placed);
    }
    pos = 0;
    view.drawingCanvas.ops.clear();
    Dibujaplano(Leeetiqueta(QStringLiteral("*|PNT.") + key + QStringLiteral("(CNT)"), drawingText(), pos),
                &view.drawingCanvas);
    EXPECT_GT(view.drawingCanvas.of(QStringLiteral("line")).filter(QStringLiteral("c=0 ")).size(), 5);
}

}  // namespace
