// Base services: text functions, whole files, the error log, paths, waits and window outputs.
#include "store/storetest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <sys/resource.h>
#include <csignal>

#include "platform/basictext.h"

using namespace Modulegral;

namespace {

// Calls the base functions with fixed input and compares what comes back: texts, positions, bytes
// on disk and the calls recorded by fakes. The text, path and folder tests run without a fixture,
// mostly as tables of cases walked by one loop. The tests built on this fixture write into a work
// folder, where the error log lies under Bin, and read that log and the fakes to see what a
// function reported. Positions handed to and from the text functions count from 1 and travel
// through one variable, so the order of the calls in a test matters.
class BaseServices : public StoreTest {
protected:
    QString path(const QString& name) const { return work.path() + QLatin1Char('/') + name; }
};

// Builds a text from character codes, so that control characters and codes above 127 can be
// written as plain numbers in the tables below.
QString chars(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes) s += txt::Chr(c);
    return s;
}

TEST(TextFunctions, ZeroFillingKeepsTheLastCharacters) {
    struct Case {
        const char* text;
        const char* two;
        const char* three;
        const char* four;
        const char* five;
    };
    // Blanks around the text go first, then zeros fill it from the left, then the last characters
    // are kept: " 7 " becomes "7" and then "07", while "ABC" cut to two is "BC". A text that is
    // too long thus loses its beginning without any sign of it.
    const Case cases[] = {
        {"", "00", "000", "0000", "00000"},
        {" 7 ", "07", "007", "0007", "00007"},
        {"ABC", "BC", "ABC", "0ABC", "00ABC"},
        {"123456", "56", "456", "3456", "23456"},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(Rellenados(t), QString::fromUtf8(c.two)) << c.text;
        EXPECT_EQ(Rellenatres(t), QString::fromUtf8(c.three)) << c.text;
        EXPECT_EQ(Rellenacuatro(t), QString::fromUtf8(c.four)) << c.text;
        EXPECT_EQ(Rellenacinco(t), QString::fromUtf8(c.five)) << c.text;
    }
}

TEST(TextFunctions, SmallTextFunctions) {
    // A negative number becomes a bare "0", but zero and above keep a leading blank in the place
    // of the sign, so the results for -3 and 0 differ by that blank.
    EXPECT_EQ(Textopositivo(-3), QStringLiteral("0"));
    EXPECT_EQ(Textopositivo(12), QStringLiteral(" 12"));
    EXPECT_EQ(Textopositivo(0), QStringLiteral(" 0"));

    // The whole text comes back when the mark is absent, empty or at the very start, so a caller
    // cannot tell these cases apart from the result. With several marks the first one counts.
    EXPECT_EQ(Textoantes(QStringLiteral("abc"), QStringLiteral("a")), QStringLiteral("abc"));  // at position 1
    EXPECT_EQ(Textoantes(QStringLiteral("abc"), QStringLiteral("c")), QStringLiteral("ab"));
    EXPECT_EQ(Textoantes(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(Textoantes(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(Textoantes(QStringLiteral("a;b;c"), QStringLiteral(";")), QStringLiteral("a"));

    EXPECT_EQ(Repitetexto(3, QStringLiteral("ab")), QStringLiteral("ababab"));
    EXPECT_EQ(Repitetexto(0, QStringLiteral("ab")), QString());
    EXPECT_EQ(Repitetexto(-1, QStringLiteral("ab")), QString());

    // The length goes into a single character and wraps at 256: 300 - 256 = 44. The text itself is
    // not cut, so beyond 255 characters the prefix no longer tells the real length.
    EXPECT_EQ(Prefijalongitud(QString(300, QLatin1Char('x'))), txt::Chr(44) + QString(300, QLatin1Char('x')));
    EXPECT_EQ(Prefijalongitud(QString()), txt::Chr(0));
}

TEST(TextFunctions, HexTextBothWays) {
    EXPECT_EQ(Textoahex(chars({10, 255})), QStringLiteral("0AFF"));
    EXPECT_EQ(Textoahex(QString()), QString());
    EXPECT_EQ(Textoahex(QStringLiteral("€ñ")), QStringLiteral("80F1"));  // Windows-1252 codes
    // The spaced form puts a blank after the last pair too, not just between pairs.
    EXPECT_EQ(Textoahexespaciado(QStringLiteral("AB")), QStringLiteral("41 42 "));

    struct Case {
        const char* hex;
        QString text;
    };
    // Digits are taken in twos from the left, in either letter case. "4x41" splits into "4x",
    // which gives code 4, and "41", which gives "A"; a bad pair still yields one character and
    // does not stop the reading.
    const Case cases[] = {
        {"0AFF", chars({10, 255})},
        {"414", QStringLiteral("A") + txt::Chr(4)},  // an odd last digit stands alone
        {"", QString()},
        {"G1", txt::Chr(0)},                          // no hex digit: code 0
        {"4x41", txt::Chr(4) + QStringLiteral("A")},  // a pair is read up to its first non-hex character
        {"80", QStringLiteral("€")},
        {"0aff", chars({10, 255})},
    };
    for (const Case& c : cases) EXPECT_EQ(Hexatexto(QString::fromUtf8(c.hex)), c.text) << c.hex;
    // Every byte value goes there and back.
    QString all;
    // Code 0 is the first character here, so the test also shows that a null character inside a
    // text does not end it in either direction.
    for (int i = 0; i < 256; ++i) all += txt::Chr(i);
    EXPECT_EQ(Hexatexto(Textoahex(all)), all);
}

TEST(TextFunctions, MarkersAndSections) {
    struct Case {
        const char* text;
        const char* open;
        const char* close;
        const char* result;
    };
    // A missing opening mark gives an empty text, but a missing closing mark gives everything
    // after the opening one ("1]y"). An empty closing mark gives an empty text, unlike one that is
    // not found.
    const Case between[] = {
        {"x[1]y", "[", "]", "1"}, {"x[1]y", "[", "}", "1]y"}, {"x[1]y", "(", ")", ""},
        {"x[]y", "[", "]", ""},   {"x[1]y", "[", "", ""},
    };
    for (const Case& c : between)
        EXPECT_EQ(Textoentre(QString::fromUtf8(c.text), QString::fromUtf8(c.open), QString::fromUtf8(c.close)),
                  QString::fromUtf8(c.result))
            << c.text << c.open << c.close;

    // Successive calls walk a list.
    const QString list = QStringLiteral("[[[a]]]][[[b]]]]");
    // Positions count from 1. The first item takes characters 1 to 8, so the search goes on at 9;
    // the second takes 9 to 16 and leaves 17, one past the end. A call that finds nothing leaves
    // the position alone.
    int pos = 1;
    EXPECT_EQ(Extraeentre(list, QStringLiteral("[[["), QStringLiteral("]]]]"), pos), QStringLiteral("a"));
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(Extraeentre(list, QStringLiteral("[[["), QStringLiteral("]]]]"), pos), QStringLiteral("b"));
    EXPECT_EQ(pos, 17);
    EXPECT_EQ(Extraeentre(list, QStringLiteral("[[["), QStringLiteral("]]]]"), pos), QString());
    EXPECT_EQ(pos, 17);
    // An empty item looks just like no item: empty result, position not moved. A loop that runs
    // until the result is empty therefore stops at an empty item.
    pos = 1;
    EXPECT_EQ(Extraeentre(QStringLiteral("<>x"), QStringLiteral("<"), QStringLiteral(">"), pos), QString());
    EXPECT_EQ(pos, 1);

    const QString section = QStringLiteral("x\r\n[CODIGO_MAQUINA]\r\n12\r\n[/CODIGO_MAQUINA]\r\n");
    QString endTag;
    // An empty end tag is worked out from the start tag by putting "/" after the bracket, and is
    // handed back to the caller. The position comes back at the line break before the end tag
    // (character 24 here), not behind the tag; the body comes without the line breaks around it.
    pos = 0;
    EXPECT_EQ(Extraeseccion(section, QStringLiteral("[CODIGO_MAQUINA]"), endTag, pos), QStringLiteral("12"));
    EXPECT_EQ(endTag, QStringLiteral("[/CODIGO_MAQUINA]"));
    EXPECT_EQ(txt::Mid(section, pos, 4), QStringLiteral("\r\n[/"));
    const int after = pos;
    EXPECT_EQ(Extraeseccion(section, QStringLiteral("[CODIGO_MAQUINA]"), endTag, pos), QString());  // none after pos
    EXPECT_EQ(pos, after);
    // An end tag that is not empty is used as given, so a section may close with a tag unrelated
    // to its opening one. Line breaks inside the body stay.
    endTag = QStringLiteral("[FIN]");
    pos = 0;
    EXPECT_EQ(Extraeseccion(QStringLiteral("[T]\r\na\r\nb\r\n[FIN]"), QStringLiteral("[T]"), endTag, pos),
              QStringLiteral("a\r\nb"));
    // The tag variable is input as well as output; without clearing it the next call would still
    // look for [FIN].
    endTag.clear();
    pos = 0;
    EXPECT_EQ(Extraeseccion(QStringLiteral("[T]\r\n[/T]"), QStringLiteral("[T]"), endTag, pos),
              QString());  // empty body
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Extraeseccion(QStringLiteral("[T]\r\nabc"), QStringLiteral("[T]"), endTag, pos), QString());  // no end
    EXPECT_EQ(pos, 0);

    // The position comes back as the place of the opening mark: the first ";" of "a;b;c" is
    // character 2.
    pos = 0;
    EXPECT_EQ(Cortatexto(QStringLiteral("a;b;c"), QStringLiteral(";"), QStringLiteral(";"), pos), QStringLiteral("b"));
    EXPECT_EQ(pos, 2);
    // With an empty opening mark the text is taken from the start and the position is left as it
    // was, here 5.
    pos = 5;
    EXPECT_EQ(Cortatexto(QStringLiteral("a;b;c"), QString(), QStringLiteral(";"), pos), QStringLiteral("a"));
    EXPECT_EQ(pos, 5);
    // An opening mark that is not found also means from the start, but this time the position is
    // set to 0, which lets the caller tell the two cases apart.
    EXPECT_EQ(Cortatexto(QStringLiteral("a;b;c"), QStringLiteral("x"), QStringLiteral(";"), pos), QStringLiteral("a"));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Cortatexto(QStringLiteral("a;;b"), QStringLiteral(";"), QStringLiteral(";"), pos), QString());
    // An empty closing mark means up to the end of the text, unlike in Textoentre, where it gives
    // an empty result.
    pos = 0;
    EXPECT_EQ(Cortatexto(QStringLiteral("a;b"), QStringLiteral(";"), QString(), pos), QStringLiteral("b"));
}

TEST(TextFunctions, ItemsBeyondTheLastOneAreEmpty) {
    struct Case {
        int index;
        const char* delimiter;
        const char* text;
        const char* item;
        const char* field;  // Campotexto of the same arguments
    };
    // Items count from 0, and two marks in a row enclose an empty item that counts: in "a;b;;d"
    // item 2 is empty and item 3 is "d". The two functions part ways in one case, index 0 with an
    // empty delimiter: Itemlista gives the whole text, Campotexto nothing.
    const Case cases[] = {
        {1, "|", "a|b", "b", "b"},    {2, "|", "a|b", "", ""},    {0, "|", "", "", ""},
        {0, "", "a|b", "a|b", ""},    {1, "", "a|b", "", ""},     {-1, "|", "a|b", "", ""},
        {3, ";", "a;b;;d", "d", "d"}, {2, ";", "a;b;;d", "", ""}, {1000, "|", "a", "", ""},
    };
    for (const Case& c : cases) {
        const QString d = QString::fromUtf8(c.delimiter);
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(Itemlista(c.index, d, t), QString::fromUtf8(c.item)) << c.index << c.delimiter << c.text;
        EXPECT_EQ(Campotexto(t, c.index, d), QString::fromUtf8(c.field)) << c.index << c.delimiter << c.text;
    }
}

TEST(Paths, PartearchivoTakesThePartNamedByTheWord) {
    struct Case {
        const char* word;
        const char* path;
        const char* deflt;
        const char* result;
    };
    // The type is what follows the last ".", so "app.tar.Kvr" has the name "app.tar"; a name
    // without a dot is its own type. The default stands in for a missing folder or an empty name,
    // and a folder gets a closing separator of the kind it already uses. When both separators
    // occur, the last one of either kind ends the folder. An unknown word gives the file name with
    // its type.
    const Case cases[] = {
        {"PATH", "C:\\dir\\app.tar.Kvr", "", "C:\\dir\\"},
        {"FULL", "C:\\dir\\app.tar.Kvr", "", "C:\\dir\\app.tar"},
        {"NAME", "C:\\dir\\app.tar.Kvr", "", "app.tar"},
        {"FILE", "C:\\dir\\app.tar.Kvr", "", "app.tar.Kvr"},
        {"TYPE", "C:\\dir\\app.tar.Kvr", "", "Kvr"},
        {"OTHER", "C:\\dir\\app.tar.Kvr", "", "app.tar.Kvr"},
        {"PATH", "app", "C:\\x", "C:\\x\\"},
        {"PATH", "app", "C:\\x\\", "C:\\x\\"},
        {"NAME", ".Kvr", "def", "def"},
        {"FULL", ".Kvr", "def", "def"},
        {"NAME", "app", "def", "app"},
        {"TYPE", "app", "def", "app"},
        {"FULL", "C:\\d.x\\app", "", "C:\\d"},  // the last "." of the whole path
        {"NAME", "C:\\d.x\\app", "", "app"},
        // folders written with "/"
        {"PATH", "/home/u/app.Kvr", "", "/home/u/"},
        {"NAME", "/home/u/app.Kvr", "", "app"},
        {"FILE", "/home/u/app.Kvr", "", "app.Kvr"},
        {"FULL", "/home/u/app.Kvr", "", "/home/u/app"},
        {"PATH", "app", "/tmp/x", "/tmp/x/"},
        {"PATH", "C:\\a/b\\c.txt", "", "C:\\a/b\\"},
        {"FILE", "C:\\a\\b/c.txt", "", "c.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Partearchivo(QString::fromUtf8(c.word), QString::fromUtf8(c.path), QString::fromUtf8(c.deflt)),
                  QString::fromUtf8(c.result))
            << c.word << " " << c.path;
}

TEST(Folders, WorkFolderLiesInTheDocumentsFolderAndCanBePointedElsewhere) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(Rutatrabajo(), documents + QStringLiteral("/Quorvane/Varnok"));
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    {
        // The override lasts as long as the object, so the braces decide when the former folders
        // return. A closing "/" of the work folder is dropped, which lets callers append "/" and a
        // name.
        FolderOverride o(QStringLiteral("/tmp/w/"), QStringLiteral("/tmp/p"));
        EXPECT_EQ(Rutatrabajo(), QStringLiteral("/tmp/w"));
        EXPECT_EQ(programFolder(), QStringLiteral("/tmp/p"));
        {
            // An empty work folder brings back the default one in the documents folder; it does
            // not inherit the outer override. The program folder is replaced independently of it.
            FolderOverride inner(QString(), QStringLiteral("/tmp/q"));
            EXPECT_EQ(Rutatrabajo(), documents + QStringLiteral("/Quorvane/Varnok"));
            EXPECT_EQ(programFolder(), QStringLiteral("/tmp/q"));
        }
        // The end of the inner override restores the outer one and not the default, so overrides
        // can be nested as long as they end in reverse order.
        EXPECT_EQ(Rutatrabajo(), QStringLiteral("/tmp/w"));
    }
    EXPECT_EQ(Rutatrabajo(), documents + QStringLiteral("/Quorvane/Varnok"));
}

TEST_F(BaseServices, RetrieveReadsWholeFilesOrAnswersError) {
    ASSERT_TRUE(testenv::writeBytes(path(QStringLiteral("empty.txt")), QByteArray()));
    EXPECT_EQ(Retrieve(path(QStringLiteral("empty.txt"))), QString());
    // A lone LF becomes CR LF, while an existing CR LF stays a single one and is not doubled. An
    // empty file gives an empty text, distinct from the "ERROR" of a failed reading.
    ASSERT_TRUE(testenv::writeBytes(path(QStringLiteral("lf.txt")), QByteArray("a\nb\r\nc\n")));
    EXPECT_EQ(Retrieve(path(QStringLiteral("lf.txt"))), QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(dialogFake.calls, QStringList());
    EXPECT_EQ(errorLog(), QString());

    // Quiet: neither a message nor a log entry.
    EXPECT_EQ(Retrieve(path(QStringLiteral("missing.txt")), -1), QStringLiteral("ERROR"));
    EXPECT_EQ(dialogFake.calls, QStringList());
    EXPECT_EQ(errorLog(), QString());

    // Without the -1 the same failure shows a timed message and writes a log entry. The result is
    // "ERROR" either way, so callers have to compare with that word.
    EXPECT_EQ(Retrieve(path(QStringLiteral("missing.txt"))), QStringLiteral("ERROR"));
    EXPECT_EQ(dialogFake.calls, QStringList{QStringLiteral("MSG|TIME=3000|Error al Recuperar el Archivo  %1|Ok|0|CPL")
                                                .arg(path(QStringLiteral("missing.txt")))});
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Modulegral: Func:Retrieve - 53 - 1\r\n")));
    // A folder exists but cannot be read as a file, so it is logged with 75, where the missing
    // file had 53.
    EXPECT_EQ(Retrieve(work.path()), QStringLiteral("ERROR"));  // a folder
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Modulegral: Func:Retrieve - 75 - 1\r\n")));
}

TEST_F(BaseServices, AccentsBrokenBarAndLineEndsGoThroughByteForByte) {
    const QString source = testenv::fixture(QStringLiteral("store/roundtrip.Kvr"));
    const QString text = Retrieve(source);
    // The euro sign is the telling one: Windows-1252 has it at code 128, where Latin-1 has a
    // control character, so reading the file as Latin-1 would fail here.
    for (const char* word : {"Condición", "No_Acción", "Orígenes", "¦", "€", "«", "Documentación"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    ASSERT_TRUE(text.endsWith(QStringLiteral("//Final del Documento\r\n")));
    // The writer ends the file with one CR LF after the text, as the file was written.
    const QString copy = path(QStringLiteral("copy.Kvr"));
    EXPECT_TRUE(Savefile(copy, text.left(text.size() - 2)));
    EXPECT_EQ(testenv::readBytes(copy), testenv::readBytes(source));
    // The same file with LF line ends reads as the CR LF one.
    EXPECT_EQ(Retrieve(testenv::fixture(QStringLiteral("store/lf_lines.Kvr"))), text);
}

TEST_F(BaseServices, SavefileReportsAFailureAndLeavesTheOldFileWhole) {
    // The folder does not exist and Savefile does not create it, which is a failure that needs no
    // special file rights.
    const QString missing = path(QStringLiteral("nofolder/app.Kvr"));
    EXPECT_FALSE(Savefile(missing, QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error: Falla de Escritura en Archivo  ") + missing});
    EXPECT_TRUE(dialogFake.calls.first().startsWith(QStringLiteral("MSG|TIME=3000|")));
    EXPECT_TRUE(dialogFake.calls.first().endsWith(QStringLiteral("|Ok|0|CPL")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Modulegral: Sub Savefile - 76 - 1\r\n")));

    // A write that fails half way (the file size limit of the process) leaves the old file as it was.
    const QString app = path(QStringLiteral("app.Kvr"));
    const QByteArray old = "//ARCHIVO FUENTE\r\n<PRG>old\r\n";
    ASSERT_TRUE(testenv::writeBytes(app, old));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write returns an error instead, and that is the failure the test needs.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit alone is lowered to 64 KiB, because a process may raise it again up to the
    // untouched hard limit. The text of 200 KiB is sure to exceed it.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, since the limit holds for the whole process and should
    // be lifted before anything else is written. The limit goes back before the signal handler, so
    // no write can meet the small limit with the default action in force.
    const bool written = Savefile(app, QString(200 * 1024, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(testenv::readBytes(app), old);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{QStringLiteral("app.Kvr")});  // no stray temporary
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Modulegral: Sub Savefile - 57 - 2\r\n")));
    // The failed attempt leaves nothing behind that blocks the next one: the same path can be
    // written again, and the old content is replaced as a whole.
    EXPECT_TRUE(Savefile(app, QStringLiteral("new")));
    EXPECT_EQ(testenv::readBytes(app), QByteArray("new\r\n"));
}

TEST_F(BaseServices, ReportefallasPutsTheNewestEntryFirst) {
    Reportefallas(QStringLiteral("primero"));
    Reportefallas(QStringLiteral("segundo"));
    const QString log = errorLog();
    // One line per entry, and no empty line after them.
    const QRegularExpression entry(
        QStringLiteral("^[^\r\n]+ \\d\\d:\\d\\d:\\d\\d: segundo\r\n[^\r\n]+ \\d\\d:\\d\\d:\\d\\d: primero\r\n$"));
    // The pattern is anchored at both ends and leaves the form of the date open, so it accepts
    // exactly two entries, newest first, and nothing around them.
    EXPECT_TRUE(entry.match(log).hasMatch()) << log.toStdString();
    EXPECT_EQ(desktopFake.calls, QStringList());
}

TEST_F(BaseServices, ReportefallasWritesNoEmptyEntry) {
    // This variable hides the fixture's path() inside the test, so that function cannot be called
    // by its short name here.
    const QString path = work.path() + QStringLiteral("/Bin/AppErr.log");
    // A message without a text writes nothing, not even a log.
    for (const QString& nothing : {QString(), QStringLiteral("  "), QStringLiteral("\r\n")}) Reportefallas(nothing);
    EXPECT_FALSE(QFile::exists(path));

    // An old log that ends in empty lines (as earlier versions left it) loses them at the next entry.
    ASSERT_TRUE(testenv::writeBytes(path, "01/02/26 10:00:00: viejo\r\n\r\n\r\n\r\n"));
    // An empty message does not even tidy the old log: its bytes stay the same, and the empty
    // lines go with the first real entry after it.
    Reportefallas(QString());
    EXPECT_EQ(testenv::readBytes(path), QByteArray("01/02/26 10:00:00: viejo\r\n\r\n\r\n\r\n"));
    Reportefallas(QStringLiteral("nuevo"));
    const QString log = errorLog();
    EXPECT_TRUE(log.endsWith(QStringLiteral(": nuevo\r\n01/02/26 10:00:00: viejo\r\n"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2);
}

TEST_F(BaseServices, ReportefallasCutsALongLogAtALineBreak) {
    struct Case {
        int length;
        int firstBreakFrom20000;  // where the first CR LF at or after character 20000 starts (0: none)
        int kept;                 // characters of the old log kept
    };
    // Breaks are counted from 1 and the old log is cut right before one: a break at 20100 keeps
    // 20099 characters, and one at exactly 20000 already counts. A log of 30000 characters is
    // still kept whole, and so is a longer one without a break to cut at.
    const Case cases[] = {{35000, 20100, 20099}, {35000, 20000, 19999}, {30000, 20100, 30000}, {35000, 0, 35000}};
    for (const Case& c : cases) {
        QString old(c.length, QLatin1Char('a'));
        // Two characters are replaced by two, so the length of the log stays the one in the table.
        // The index counts from 0, which is why the next line subtracts 1 from the table's
        // position.
        old.replace(99, 2, QStringLiteral("\r\n"));  // a line break before character 20000 does not count
        if (c.firstBreakFrom20000) old.replace(c.firstBreakFrom20000 - 1, 2, QStringLiteral("\r\n"));
        ASSERT_TRUE(testenv::writeBytes(work.path() + QStringLiteral("/Bin/AppErr.log"), ansi::encode(old)));
        Reportefallas(QStringLiteral("nuevo"));
        const QString log = errorLog();
        // The new entry's text ": nuevo" with its line end has 9 characters, so this is where the
        // old log begins, whatever the length of the date before it.
        const int head = log.indexOf(QStringLiteral(": nuevo\r\n")) + 9;
        EXPECT_EQ(log.mid(head), old.left(c.kept) + QStringLiteral("\r\n")) << c.length << " " << c.firstBreakFrom20000;
    }
}

TEST_F(BaseServices, ReportefallasShowsTheSystemMessageWhenTheLogCannotBeWritten) {
    // The log lies in this folder and Reportefallas does not create it again, so removing it makes
    // the writing of the log fail.
    ASSERT_TRUE(QDir(work.path() + QStringLiteral("/Bin")).removeRecursively());
    Reportefallas(QStringLiteral("x"));
    EXPECT_EQ(desktopFake.calls,
              QStringList{QStringLiteral("MsgBox(Reporte de Fallas. Pulse una Tecla para Continuar)")});
    EXPECT_FALSE(QFile::exists(work.path() + QStringLiteral("/Bin/AppErr.log")));
    // A failing write reports through the log, which fails in turn: one system message, no loop.
    desktopFake.calls.clear();
    EXPECT_FALSE(Savefile(path(QStringLiteral("none/x")), QStringLiteral("x")));
    EXPECT_EQ(desktopFake.calls.size(), 1);
}

// Asserted by the order of events, not by their duration: timers that are due go off in the order of their times.
TEST_F(BaseServices, WaitsLetEventsRunAndANestedWaitEndsBoth) {
    bool earlierEventRan = false;
    // The timer is due at 5 ms, inside the wait of 30 ms. It can go off only if the wait runs the
    // event loop; a wait that simply blocked would leave the flag false.
    QTimer::singleShot(5, [&] { earlierEventRan = true; });
    Esperageneral(30);
    EXPECT_TRUE(earlierEventRan);

    // A second wait on the same timer re-arms it: the outer wait ends with the inner one, long before its own end.
    bool nestedRan = false;
    // This goes off inside the outer wait below and starts the inner one, so both are ended by the
    // inner 20 ms.
    QTimer::singleShot(10, [&] {
        Esperageneral(20);
        nestedRan = true;
    });
    QElapsedTimer clock;
    clock.start();
    Esperageneral(120000);
    EXPECT_TRUE(nestedRan);
    // The bound is half of the outer wait, far above the roughly 30 ms expected, so a slow machine
    // does not fail the test but an outer wait that runs its full time does.
    EXPECT_LT(clock.elapsed(), 60000);

    // The two waits use their own timers: the build wait goes on after a general wait inside it ended, until a
    // second build wait ends it. Each step is the next event of the one before, whatever the machine's load.
    QObject steps;
    bool generalEnded = false;
    bool buildWaitWentOn = false;
    bool buildWaitReturned = false;
    // The steps object is the context of these timers: a call still pending when it is destroyed
    // is dropped instead of running with variables that are gone.
    QTimer::singleShot(5, &steps, [&] {
        Esperageneral(10);
        generalEnded = true;
        // This step is queued after the general wait has ended, so it runs only if the build wait
        // is still turning the event loop. Had the general wait ended both, the flag would stay
        // false.
        QTimer::singleShot(0, &steps, [&] {
            buildWaitWentOn = !buildWaitReturned;
            // A second build wait of 0 ms re-arms the build timer and so ends the outer one at
            // once, instead of after its 30 seconds.
            Esperacompila(0);
        });
    });
    Esperacompila(30000);
    buildWaitReturned = true;
    EXPECT_TRUE(generalEnded);
    EXPECT_TRUE(buildWaitWentOn);
}

TEST_F(BaseServices, WindowOutputsGoThroughThePorts) {
    // The colour-like number is recorded in decimal: 0x104000 is 1048576 + 16384 = 1064960. The
    // last argument, -1, arrives in the record as 1.
    Muestraestado(QStringLiteral("Aplicación Compilada"), 0x104000, 0, -1);
    Muestraseguimiento(QStringLiteral("x=1"));
    EXPECT_EQ(indicatorFake.calls, (QStringList{QStringLiteral("Muestraestado(Aplicación Compilada,1064960,0,1)"),
                                                QStringLiteral("Muestraseguimiento(x=1)")}));
    // An unusual number shows that the answer of the desktop port is handed back to the caller and
    // not replaced by a fixed one.
    desktopFake.captureResult = 7;
    EXPECT_EQ(Liberacaptura(), 7);
    EXPECT_EQ(desktopFake.calls, QStringList{QStringLiteral("ReleaseCapture")});
}

}  // namespace
