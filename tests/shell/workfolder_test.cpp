// Preparation of the work folder: the work tree, the first-run copy and its limits, the start-up log, the
// resource reload and the platform marker.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/fakes.h"
#include "platform/settingsstore.h"
#include "shelltest.h"
#include "store/modulegral_workfolder.h"

using namespace shelltest;

namespace {

// The tests lay out small files in temporary program and work folders, run the start-up through
// Modulegral::Iniciaentorno or call one of its helpers, and then compare the files on disk, the
// stored settings and the log Bin/zyinictrz.Txt. Folder creation, copying and logging are checked
// together, since the log records the folders made, the version change and the names found for
// each pattern. The stored Ultima_Version and the presence of the work folders decide whether the
// copy runs, so tests change one of them at a time. Settings outlive a single start and are
// therefore cleared around each test.
const QString kOptions = QStringLiteral("Options");

class WorkFolderTest : public ::testing::Test {
protected:
    // A version stored by an earlier test would otherwise appear in the log where the first start
    // expects 0.0.0.
    void SetUp() override { clearSettings(); }
    void TearDown() override { clearSettings(); }

    // Splitting at CR LF leaves an empty entry for a break at either end: "\r\nX\r\n" gives "",
    // "X" and "".
    QStringList logLines() const {
        const QByteArray bytes = testenv::readBytes(f.work + QStringLiteral("/Bin/zyinictrz.Txt"));
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
    // Matches the label at the start of the line and returns the rest in log order, so "*.Kvn="
    // does not pick up the lines labelled "Kvn\*.Kvn=".
    QStringList linesWith(const QString& label) const {
        QStringList r;
        for (const QString& l : logLines())
            if (l.startsWith(label)) r << l.mid(label.size());
        return r;
    }
    QByteArray work(const QString& rel) const { return testenv::readBytes(f.work + QLatin1Char('/') + rel); }
    bool exists(const QString& rel) const { return QFileInfo::exists(f.work + QLatin1Char('/') + rel); }

    Folders f;
};

TEST_F(WorkFolderTest, FirstStartCreatesTheTreeLogsItAndCopiesTheInstalledFiles) {
    // An old application name is planted here so that the check at the end can show that the start
    // empties it.
    settingsstore::SaveSetting(kOptions, QStringLiteral("Nombre_Aplicacion"), QStringLiteral("Viejo.Kvr"));
    // The sources lie partly in subfolders and partly in the program folder itself, because both
    // places are searched. Kvz is the one whose files land under another name, Kvr/Examples.
    put(f.program + QStringLiteral("/Kvn/Base.Kvn"), "template");
    put(f.program + QStringLiteral("/Uno.Kvp"), "proto");
    put(f.program + QStringLiteral("/Kvr/Demo.Kvr"), "sample");
    put(f.program + QStringLiteral("/Kvz/Ej1.Kvr"), "example");
    put(f.program + QStringLiteral("/sdcc.exe"), "tool");

    Modulegral::Iniciaentorno();

    const QString q = f.docs + QStringLiteral("/Quorvane");
    // The first entry is empty because the log opens with CR LF. Folders follow parent first, and
    // 0.0.0 stands where no version was stored. The comparison is case-sensitive: the log line
    // says "bin" while the folder is checked as "Bin".
    const QStringList expectedStart = {QString(),
                                       f.docs,
                                       q,
                                       f.work,
                                       f.work + QStringLiteral("/Kvn"),
                                       f.work + QStringLiteral("/Kvp"),
                                       f.work + QStringLiteral("/Kvr"),
                                       f.work + QStringLiteral("/Kvr/Examples"),
                                       f.work + QStringLiteral("/bin"),
                                       QStringLiteral("Ver=0.0.0 : 4.3.1")};
    EXPECT_EQ(logLines().mid(0, expectedStart.size()), expectedStart);
    for (const char* sub : {"Kvn", "Kvp", "Kvr", "Kvr/Examples", "Bin"})
        EXPECT_TRUE(QFileInfo(f.work + "/" + sub).isDir()) << sub;

    // A search writes a line for each name and one with an empty name when it runs out. Base.Kvn
    // lies in the Kvn subfolder, so the program folder's own pattern gives just the empty line.
    EXPECT_EQ(linesWith(QStringLiteral("*.Kvn=")), QStringList{QString()});
    EXPECT_EQ(linesWith(QStringLiteral("Kvn\\*.Kvn=")), (QStringList{QStringLiteral("Base.Kvn"), QString()}));
    EXPECT_EQ(linesWith(QStringLiteral("*.Kvp=")), (QStringList{QStringLiteral("Uno.Kvp"), QString()}));
    EXPECT_EQ(linesWith(QStringLiteral("Examples\\*.Kvr=")), (QStringList{QStringLiteral("Ej1.Kvr"), QString()}));
    // The closing CR LF makes the last entry empty, so the last line written is at size - 2.
    EXPECT_EQ(logLines().at(logLines().size() - 2), f.work + QStringLiteral("/Bin/sdcc.exe"));
    EXPECT_EQ(logLines().last(), QString());  // the file ends with one CR LF

    EXPECT_EQ(work(QStringLiteral("Kvn/Base.Kvn")), "template");
    EXPECT_EQ(work(QStringLiteral("Kvp/Uno.Kvp")), "proto");
    EXPECT_EQ(work(QStringLiteral("Kvr/Demo.Kvr")), "sample");
    EXPECT_EQ(work(QStringLiteral("Kvr/Examples/Ej1.Kvr")), "example");
    EXPECT_EQ(work(QStringLiteral("Bin/sdcc.exe")), "tool");

    // The "?" differs from the expected empty text, so an empty answer means the name was stored
    // as empty.
    EXPECT_EQ(settingsstore::GetSetting(kOptions, QStringLiteral("Nombre_Aplicacion"), QStringLiteral("?")), QString());
    EXPECT_EQ(settingsstore::GetSetting(kOptions, QStringLiteral("Ultima_Version")), QStringLiteral("4.3.1"));
}

TEST_F(WorkFolderTest, SecondStartOfTheSameVersionCopiesNothingAndLogsOnlyTheDocumentsFolder) {
    put(f.program + QStringLiteral("/Kvn/Base.Kvn"), "template");
    Modulegral::Iniciaentorno();
    // The changed text would turn back into "template" if the second start copied again.
    put(f.work + QStringLiteral("/Kvn/Base.Kvn"), "edited by the user");

    Modulegral::Iniciaentorno();

    // Comparing the whole file also shows that each start writes the log anew instead of adding to
    // the longer one of the first start.
    EXPECT_EQ(testenv::readBytes(f.work + QStringLiteral("/Bin/zyinictrz.Txt")), ("\r\n" + f.docs + "\r\n").toLatin1());
    EXPECT_EQ(work(QStringLiteral("Kvn/Base.Kvn")), "edited by the user");
}

TEST_F(WorkFolderTest, ANewVersionOrAMissingFolderRunsTheCopyAgain) {
    put(f.program + QStringLiteral("/Kvn/Base.Kvn"), "v2");
    Modulegral::Iniciaentorno();
    // "old" marks the file: it reads "v2" again only if the copy ran.
    put(f.work + QStringLiteral("/Kvn/Base.Kvn"), "old");

    settingsstore::SaveSetting(kOptions, QStringLiteral("Ultima_Version"), QStringLiteral("4.3.0"));
    Modulegral::Iniciaentorno();
    EXPECT_EQ(work(QStringLiteral("Kvn/Base.Kvn")), "v2");
    EXPECT_TRUE(logLines().contains(QStringLiteral("Ver=4.3.0 : 4.3.1")));

    put(f.work + QStringLiteral("/Kvn/Base.Kvn"), "old");
    // The previous start stored 4.3.1, so the version no longer differs and the missing folder
    // alone has to trigger the copy. The log line "Ver=4.3.1 : 4.3.1" below confirms that.
    QDir(f.work + QStringLiteral("/Kvp")).removeRecursively();
    Modulegral::Iniciaentorno();
    EXPECT_EQ(work(QStringLiteral("Kvn/Base.Kvn")), "v2");
    EXPECT_TRUE(logLines().contains(f.work + QStringLiteral("/Kvp")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Ver=4.3.1 : 4.3.1")));
}

TEST_F(WorkFolderTest, AtMostAHundredFilesAreCopiedPerPatternAndTheLogShowsTheNextOne) {
    // Numbers are padded to three digits, T000 to T149, so that name order is number order;
    // unpadded, T10 would sort before T2.
    for (int i = 0; i < 150; ++i) put(f.program + QStringLiteral("/T%1.Kvn").arg(i, 3, 10, QLatin1Char('0')), "t");

    Modulegral::Iniciaentorno();

    const QStringList names = linesWith(QStringLiteral("*.Kvn="));
    // The 100 copied names T000 to T099 plus T100, which is logged but not copied. No empty line
    // follows, because the search stops before it runs out. The assertion also protects first()
    // and last() from an empty list.
    ASSERT_EQ(names.size(), 101);
    EXPECT_EQ(names.first(), QStringLiteral("T000.Kvn"));
    EXPECT_EQ(names.last(), QStringLiteral("T100.Kvn"));
    EXPECT_EQ(QDir(f.work + QStringLiteral("/Kvn")).entryList(QDir::Files).size(), 100);
}

TEST_F(WorkFolderTest, TheCopyNeverReplacesAUsersApplicationButRefreshesTemplatesAndPrototypes) {
    // Two shipped files aim at the same Kvr/Base.Kvr, one from the subfolder and one from the
    // program folder, and neither may replace the user's file.
    put(f.program + QStringLiteral("/Kvr/Base.Kvr"), "shipped sample");
    put(f.program + QStringLiteral("/Base.Kvr"), "shipped sample too");
    put(f.program + QStringLiteral("/Kvn/Base.Kvn"), "new template");
    put(f.program + QStringLiteral("/Kvp/Base.Kvp"), "new prototype");
    put(f.work + QStringLiteral("/Kvr/Base.Kvr"), "the user's own work");
    put(f.work + QStringLiteral("/Kvn/Base.Kvn"), "old template");
    put(f.work + QStringLiteral("/Kvp/Base.Kvp"), "old prototype");

    Modulegral::Iniciaentorno();

    EXPECT_EQ(work(QStringLiteral("Kvr/Base.Kvr")), "the user's own work");
    EXPECT_EQ(work(QStringLiteral("Kvn/Base.Kvn")), "new template");
    EXPECT_EQ(work(QStringLiteral("Kvp/Base.Kvp")), "new prototype");
    // The log lists names found, not files written: Base.Kvr appears although its copy was held
    // back.
    EXPECT_EQ(linesWith(QStringLiteral("Kvr\\*.Kvr=")), (QStringList{QStringLiteral("Base.Kvr"), QString()}));
}

TEST_F(WorkFolderTest, WithoutAnyTemplateOrPrototypeTheBuiltInResourcesAreReloaded) {
    put(f.program + QStringLiteral("/s08.lib"), "library");
    put(f.program + QStringLiteral("/sdld6808.exe"), "linker");
    put(f.program + QStringLiteral("/sdcpp.exe"), "x");  // shorter than 3 bytes: skipped by the reload
    put(f.program + QStringLiteral("/Kvr/Base.Kvr"), "sample");

    Modulegral::Iniciaentorno();

    EXPECT_EQ(work(QStringLiteral("Bin/s08.lib")), "library");
    EXPECT_EQ(work(QStringLiteral("Bin/sdld6808.exe")), "linker");
    // The first-run copy itself copies every tool found, whatever its size.
    EXPECT_EQ(work(QStringLiteral("Bin/sdcpp.exe")), "x");
    EXPECT_TRUE(QDir(f.work + QStringLiteral("/Kvn")).isEmpty());
}

TEST_F(WorkFolderTest, ResourceReloadReplacesDestinationsExactlyAndShowsItsMessage) {
    FakeDialogs dialogs;
    // The fake is declared before the guard, so it outlives the guard that holds its address.
    PortGuard<DialogPort> guard(&dialogs);
    put(f.program + QStringLiteral("/Kvn/S08QG8.Kvn"), "short");
    put(f.program + QStringLiteral("/Kvr/Base.Kvr"), "sample");
    put(f.program + QStringLiteral("/Kvp/S08SH32.Kvp"), "proto");
    // Longer than the new content on purpose: overwriting without truncating would leave the tail
    // of the old text behind "short".
    put(f.work + QStringLiteral("/Kvn/S08QG8.Kvn"), "a much longer old template");

    Modulegral::Copiarecursos(QString(), QString());
    EXPECT_EQ(work(QStringLiteral("Kvn/S08QG8.Kvn")), "short");
    EXPECT_FALSE(exists(QStringLiteral("Kvr/Base.Kvr")));
    EXPECT_TRUE(dialogs.calls.isEmpty());

    // A destination that cannot be written ends the reload there, without the message.
    Modulegral::Copiarecursos(QStringLiteral("Prototipos Recargados"), QStringLiteral("PROTO"));
    EXPECT_TRUE(dialogs.calls.isEmpty());

    // With both folders present the same call reaches its end. The single entry expected in
    // dialogs.calls also proves that the two earlier calls showed nothing.
    QDir().mkpath(f.work + QStringLiteral("/Kvr"));
    QDir().mkpath(f.work + QStringLiteral("/Kvp"));
    Modulegral::Copiarecursos(QStringLiteral("Prototipos Recargados"), QStringLiteral("PROTO"));
    EXPECT_EQ(work(QStringLiteral("Kvr/Base.Kvr")), "sample");
    EXPECT_EQ(work(QStringLiteral("Kvp/S08SH32.Kvp")), "proto");
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("MSG|TIME=4000|Prototipos Recargados|Ok|0|")});
}

TEST_F(WorkFolderTest, CopyOfOneFileKeepsTheNameForAFolderAndIgnoresFailures) {
    put(f.root() + QStringLiteral("/a.txt"), "abc");
    QDir().mkpath(f.root() + QStringLiteral("/dest"));
    // The trailing slash marks the destination as a folder, and the file name a.txt is taken from
    // the source.
    Modulegral::Copiaarchivo(f.root() + QStringLiteral("/a.txt"), f.root() + QStringLiteral("/dest/"));
    EXPECT_EQ(testenv::readBytes(f.root() + QStringLiteral("/dest/a.txt")), "abc");
    put(f.root() + QStringLiteral("/dest/b.txt"), "longer old text");
    Modulegral::Copiaarchivo(f.root() + QStringLiteral("/a.txt"), f.root() + QStringLiteral("/dest/b.txt"));
    EXPECT_EQ(testenv::readBytes(f.root() + QStringLiteral("/dest/b.txt")), "abc");
    // A missing source must not leave an empty destination file, and below, a missing destination
    // folder is not created.
    Modulegral::Copiaarchivo(f.root() + QStringLiteral("/missing.txt"), f.root() + QStringLiteral("/dest/c.txt"));
    EXPECT_FALSE(QFileInfo::exists(f.root() + QStringLiteral("/dest/c.txt")));
    Modulegral::Copiaarchivo(f.root() + QStringLiteral("/a.txt"), f.root() + QStringLiteral("/nofolder/d.txt"));
    EXPECT_FALSE(QFileInfo::exists(f.root() + QStringLiteral("/nofolder/d.txt")));
}

TEST_F(WorkFolderTest, PlatformMarkerIsFoundInAnyCaseAndAnsweredInUpperCase) {
    Modulegral::Marcaplataforma(QStringLiteral("INIC"));
    EXPECT_EQ(Modulegral::Marcaplataforma(QStringLiteral("LEE")), QString());
    put(f.program + QStringLiteral("/plataforma.hbl"));
    // INIC answers with empty text even when the marker exists; the name comes from a later call,
    // and "X" shows that its argument need not be LEE.
    EXPECT_EQ(Modulegral::Marcaplataforma(QStringLiteral("INIC")), QString());
    EXPECT_EQ(Modulegral::Marcaplataforma(QStringLiteral("X")), QStringLiteral("PLATAFORMA.HBL"));
}

TEST(WorkFolderWithoutDocuments, TheProgramFolderBecomesTheWorkFolder) {
    // This test has no fixture, so it clears the settings itself, before and after.
    clearSettings();
    QTemporaryDir program;
    // An empty documents path stands for a system without a documents folder; the override must
    // stay in scope for the whole test.
    Modulegral::DocumentsOverride none{QString()};
    Modulegral::FolderOverride guard(QString(), program.path());
    EXPECT_EQ(Modulegral::Rutamisdocumentos(), QString());
    EXPECT_EQ(Modulegral::Rutatrabajo(), program.path());

    Modulegral::Iniciaentorno();

    for (const char* sub : {"Kvn", "Kvp", "Kvr", "Kvr/Examples", "Bin"})
        EXPECT_TRUE(QFileInfo(program.path() + "/" + sub).isDir()) << sub;
    const QString log = QString::fromLatin1(testenv::readBytes(program.path() + QStringLiteral("/Bin/zyinictrz.Txt")));
    // The first CR LF opens the log and the second ends the empty documents line. The program
    // folder already exists, so Kvn is the first folder logged.
    EXPECT_TRUE(log.startsWith(QStringLiteral("\r\n\r\n") + program.path() + QStringLiteral("/Kvn\r\n")));
    // Reached even when a check above fails, since the EXPECT macros do not leave the test.
    clearSettings();
}

}  // namespace
