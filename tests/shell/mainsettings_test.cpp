// The main window's settings and folders: defaults, a round trip through the settings store (a restart), the
// folder pairs and their tests, the application name and the caption.
#include <gtest/gtest.h>

#include "platform/settingsstore.h"
#include "shell/mainsettings.h"
#include "shelltest.h"

using namespace shelltest;

namespace {

// The options and the gateway text sit in Modulegral, outside any MainSettings object, so one
// test's values would reach the next. The fixture therefore resets both the store and that shared
// state.
class MainsettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    // The store is emptied before Abresettings runs: with no keys left it falls back to the
    // defaults. In the reverse order it would load the finished test's stored values back into
    // Modulegral.
    void TearDown() override {
        clearSettings();
        MainSettings defaults;
        defaults.Abresettings();  // the options and the gateway text back to their defaults
    }
    Folders f;
};

TEST_F(MainsettingsTest, AbsentKeysTakeTheirDefaults) {
    MainSettings s;
    s.Abresettings();
    EXPECT_EQ(s.GetAppname(), QStringLiteral("Base.Kvr"));
    // The default folder has no closing slash, unlike one cut from a path: here it ends in /Kvr,
    // after SetAppName in /Kvr/. Code that appends a file name has to cope with both.
    EXPECT_EQ(s.GetDirname(), f.work + QStringLiteral("/Kvr"));
    EXPECT_EQ(s.GetNewfileDir(), f.work + QStringLiteral("/Kvn/"));  // the stored default fails the Get's test
    EXPECT_EQ(s.GetTemplateDir(), f.work + QStringLiteral("/Kvp/"));
    EXPECT_EQ(s.GetExampleDir(), f.work + QStringLiteral("/Kvr/Examples"));
    EXPECT_EQ(s.GetLibDir(), f.program + QStringLiteral("/Kvl/"));
    const char* const options[][2] = {{"Opcion_Clickizquierdo", "0"}, {"Opcion_Moverfondo", "0"},
                                      {"Opcion_Edicionrapida", "1"},  {"Opcion_Opcionfuncion", "1"},
                                      {"Opcion_LineasCurvas", "1"},   {"Opcion_VerCoordenadas", "0"}};
    for (const auto& o : options) EXPECT_EQ(Modulegral::option(QLatin1String(o[0])), QLatin1String(o[1])) << o[0];
    EXPECT_EQ(Modulegral::Leeparamremoto(), QString());
    // Reading never writes: an absent key stays absent until shut-down.
    EXPECT_FALSE(settingsstore::hasSetting(QStringLiteral("Options"), QStringLiteral("Directorio_Nuevo")));
}

TEST_F(MainsettingsTest, SettingsSurviveARestart) {
    {
        MainSettings s;
        s.Abresettings();
        // One full path sets both halves of the pair: the folder up to the last separator, and the
        // name Planta.Kvr. The 0 keeps the extension.
        s.SetAppName(f.work + QStringLiteral("/Kvr/Planta.Kvr"), 0);
        s.SetNewfileDir(f.root() + QStringLiteral("/Mis/Kvn/Uno.Kvn"));
        s.SetTemplateDir(f.root() + QStringLiteral("/Proto/Kvp/Dos.Kvp"));
        s.SetExampleDir(f.root() + QStringLiteral("/Ejemplos/x.Kvr"));
        Modulegral::setOption(QStringLiteral("Opcion_Clickizquierdo"), QStringLiteral("1"));
        Modulegral::setOption(QStringLiteral("Opcion_LineasCurvas"), QStringLiteral("0"));
        Modulegral::Fijaparamremoto(QStringLiteral("9600;1;2"));
        // Cierrasettings must run before the checks below, which expect each key of
        // MainSettings::keys() in the store.
        s.Cierrasettings();
    }
    for (const QString& key : MainSettings::keys())
        EXPECT_TRUE(settingsstore::hasSetting(QStringLiteral("Options"), key)) << key.toStdString();
    // Modulegral outlives the closed MainSettings object, so the values just saved would still be
    // in memory. Overwriting the click option and the gateway text means their checks below pass
    // only if Abresettings reads them back from the store.
    Modulegral::setOption(QStringLiteral("Opcion_Clickizquierdo"), QStringLiteral("0"));
    Modulegral::Fijaparamremoto(QString());

    MainSettings s;
    s.Abresettings();
    EXPECT_EQ(s.GetAppname(), QStringLiteral("Planta.Kvr"));
    EXPECT_EQ(s.GetDirname(), f.work + QStringLiteral("/Kvr/"));
    EXPECT_EQ(s.GetNewfileDir(), f.root() + QStringLiteral("/Mis/Kvn/"));
    EXPECT_EQ(s.GetTemplateDir(), f.root() + QStringLiteral("/Proto/Kvp/"));
    EXPECT_EQ(s.GetExampleDir(), f.root() + QStringLiteral("/Ejemplos/"));
    EXPECT_EQ(Modulegral::option(QStringLiteral("Opcion_Clickizquierdo")), QStringLiteral("1"));
    EXPECT_EQ(Modulegral::option(QStringLiteral("Opcion_LineasCurvas")), QStringLiteral("0"));
    EXPECT_EQ(Modulegral::Leeparamremoto(), QStringLiteral("9600;1;2"));
    // A new key has to raise this count, and Cierrasettings has to write it, or the loop over
    // keys() above fails.
    EXPECT_EQ(MainSettings::keys().size(), 12);
}

// A stored empty name is not the same as an absent key: absent gives Base.Kvr, stored empty stays
// empty.
TEST_F(MainsettingsTest, AnEmptyStoredNameStaysEmpty) {
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Nombre_Aplicacion"), QString());
    MainSettings s;
    s.Abresettings();
    EXPECT_EQ(s.GetAppname(), QString());
}

TEST_F(MainsettingsTest, ApplicationName) {
    MainSettings s;
    // A bare file name has no folder to cut off, so the folder becomes the default under f.work.
    s.SetAppName(QStringLiteral("Suelta.Kvr"), 0);
    EXPECT_EQ(s.GetDirname(), f.work + QStringLiteral("/Kvr/"));
    EXPECT_EQ(s.GetAppname(), QStringLiteral("Suelta.Kvr"));
    // With -1 the extension is dropped, so Linea.Kvr is kept as Linea.
    s.SetAppName(QStringLiteral("/datos/planta/Linea.Kvr"), -1);
    EXPECT_EQ(s.GetDirname(), QStringLiteral("/datos/planta/"));
    EXPECT_EQ(s.GetAppname(), QStringLiteral("Linea"));
    // A backslash also ends the folder, and the separators are kept as given.
    s.SetAppName(QStringLiteral("C:\\datos\\Win.Kvr"), 0);
    EXPECT_EQ(s.GetDirname(), QStringLiteral("C:\\datos\\"));
    EXPECT_EQ(s.GetAppname(), QStringLiteral("Win.Kvr"));
    // CLEAR is a command word, not a file name: it empties the name and puts the folder back to
    // its default.
    s.SetAppName(QStringLiteral("CLEAR"), 0);
    EXPECT_EQ(s.GetAppname(), QString());
    EXPECT_EQ(s.GetDirname(), f.work + QStringLiteral("/Kvr/"));
}

TEST_F(MainsettingsTest, FolderPairsKeepOnlyFoldersThatPassTheirTest) {
    MainSettings s;
    // No folder in this path is called Kvn, so Get answers with the default, while /otra/Kvn/
    // below passes.
    s.SetNewfileDir(QStringLiteral("/otra/carpeta/t.Kvn"));
    EXPECT_EQ(s.GetNewfileDir(), f.work + QStringLiteral("/Kvn/"));
    s.SetNewfileDir(QStringLiteral("/otra/Kvn/t.Kvn"));
    EXPECT_EQ(s.GetNewfileDir(), QStringLiteral("/otra/Kvn/"));
    // A name without a folder leads to the default, not to the /otra/Kvn/ accepted just before.
    s.SetNewfileDir(QStringLiteral("sin_carpeta.Kvn"));
    EXPECT_EQ(s.GetNewfileDir(), f.work + QStringLiteral("/Kvn/"));

    s.SetTemplateDir(QStringLiteral("/otra/kvp/p.Kvp"));  // the test is exact, case included
    EXPECT_EQ(s.GetTemplateDir(), f.work + QStringLiteral("/Kvp/"));
    s.SetTemplateDir(QStringLiteral("D:\\Kvp\\p.Kvp"));
    EXPECT_EQ(s.GetTemplateDir(), QStringLiteral("D:\\Kvp\\"));

    // The example and library folders have no name test, as /libs/ below shows; only a missing
    // folder brings the fallback. For the library that fallback lies under f.work, whereas an
    // absent key gives a folder under f.program.
    s.SetExampleDir(QStringLiteral("x.Kvr"));
    EXPECT_EQ(s.GetExampleDir(), f.work + QStringLiteral("/Kvr/Examples/"));
    s.SetLibDir(QStringLiteral("lib.Kvl"));
    EXPECT_EQ(s.GetLibDir(), f.work + QStringLiteral("/Kvl/"));
    s.SetLibDir(QStringLiteral("/libs/a.Kvl"));
    EXPECT_EQ(s.GetLibDir(), QStringLiteral("/libs/"));
}

TEST(MainsettingsCaption, LongPathsLoseTheirBeginning) {
    // The odd first letters of the longer paths show exactly which character is cut.
    const QString p100(100, QLatin1Char('a'));
    const QString p101 = QStringLiteral("b") + p100;
    const QString p121 = QStringLiteral("c") + QString(120, QLatin1Char('d'));
    struct Case {
        QString path;
        int width;
        QString caption;
    } const cases[] = {
        {QString(), 15000, QStringLiteral("Tzo-Modular 4.3.1")},
        {QStringLiteral("/x/A.Kvr"), 15000, QStringLiteral("Tzo-Modular   [ /x/A.Kvr ]")},
        {p100, 15000, QStringLiteral("Tzo-Modular   [ ") + p100 + QStringLiteral(" ]")},
        {p101, 15000, QStringLiteral("Tzo-Modular   [ ... ") + p100 + QStringLiteral(" ]")},
        {p101, 16001, QStringLiteral("Tzo-Modular   [ ") + p101 + QStringLiteral(" ]")},
        {p101, 16000, QStringLiteral("Tzo-Modular   [ ... ") + p100 + QStringLiteral(" ]")},
        {p121, 16001, QStringLiteral("Tzo-Modular   [ ... ") + p121.right(120) + QStringLiteral(" ]")},
    };
    // Up to width 16000 a caption holds 100 characters of path, above it 120. A longer path keeps
    // its end behind "... ": p101 loses its b at 16000 but fits whole at 16001, where p121 loses
    // its c. An empty path gives the title with the version and no brackets.
    for (const Case& c : cases) EXPECT_EQ(MainSettings::captionText(c.path, c.width), c.caption) << c.path.size();
}

TEST(MainsettingsOptions, OnlyTheSixOptionsAreKept) {
    // An unknown name is dropped without an error and reads back as an empty string.
    Modulegral::setOption(QStringLiteral("Opcion_Desconocida"), QStringLiteral("1"));
    EXPECT_EQ(Modulegral::option(QStringLiteral("Opcion_Desconocida")), QString());
}

}  // namespace
