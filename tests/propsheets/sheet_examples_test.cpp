// The example download and examples folder sheets: the listing, the names refused before any transfer, the
// downloads from a local HTTP server with their failures, the replace question, and the folder chosen.
#include <QDir>
#include <QTemporaryDir>

#include "httpstub.h"
#include "platform/settingsstore.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

// Shared by the import tests, so that they all open the sheet with the same argument.
const QString kImport = QStringLiteral("Ejemplos desde la Web|EXAMPLE|");

// The parser reports two things: whether the answer is a listing at all, and which names it holds.
// An answer can be a listing and still give no names.
TEST(ExampleListing, NamesOfTheListing) {
    struct Case {
        const char* answer;
        bool listing;
        const char* names;  // joined by ";"
    };
    // Line breaks are dropped even inside a name, an empty entry ends the list, and text between
    // entries or behind the closing tag is ignored. The entry with "|" is left out while the next
    // one stays. Without a closing tag the answer still counts as a listing, but no name is taken.
    // The opening tag must be the very first text and in capitals, so a leading line break makes
    // it no listing.
    const Case cases[] = {
        {"<EJEMPLOS><L>a</L><L>b</L><L>c</L></EJEMPLOS>", true, "a;b;c"},
        {"<EJEMPLOS>\r\n<L>Mi\r\nEjemplo.Kvr</L>\r\n</EJEMPLOS>\r\n", true, "MiEjemplo.Kvr"},
        {"<EJEMPLOS><L>a</L><L>b</L><L></L><L>c</L></EJEMPLOS>", true, "a;b"},
        {"<EJEMPLOS><L>a;b</L>texto<L>c</L></EJEMPLOS><L>d</L>", true, "a;b;c"},
        {"<EJEMPLOS><L>a|b</L><L>c</L></EJEMPLOS>", true, "c"},
        {"<EJEMPLOS><L>a</L>", true, ""},
        {"<EJEMPLOS></EJEMPLOS>", true, ""},
        {"\r\n<EJEMPLOS><L>a</L></EJEMPLOS>", false, ""},
        {"<ejemplos><L>a</L></ejemplos>", false, ""},
        {"<html>No encontrado</html>", false, ""},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if exampleNames leaves
        // the flag unset.
        bool listing = !c.listing;
        const QStringList names = sheet::exampleNames(QString::fromUtf8(c.answer), &listing);
        EXPECT_EQ(listing, c.listing) << c.answer;
        EXPECT_EQ(names.join(QLatin1Char(';')), QLatin1String(c.names)) << c.answer;
    }
}

TEST(ExampleListing, NamesThatCanBeFetchedAndSaved) {
    // Spaces, "#" and letters outside ASCII are allowed. The request has to encode them, which
    // ListDownloadAndOpen checks.
    for (const char* good : {"Base.Kvr", "Mi ejemplo #1.Kvr", "Año 2024.Kvr", "a"})
        EXPECT_TRUE(sheet::isExampleName(QString::fromUtf8(good))) << good;
    // A name becomes part of a path on disk, so separators, a drive colon, a leading dot, two dots
    // in a row and control characters are refused, the last including 0x7F.
    for (const char* bad : {"", ".oculto", "..", "a..b", "../x.Kvr", "a/b", "a\\b", "C:x", "a\tb", "a\nb", "a\x7f"})
        EXPECT_FALSE(sheet::isExampleName(QString::fromUtf8(bad))) << bad;
}

TEST(ExamplesSheet, TheListingBuildsTheSheet) {
    SheetRig rig;
    rig.web.serve(QStringLiteral("0_Listado_Ejemplos.txt"), "<EJEMPLOS><L>a</L><L>b</L><L>c</L></EJEMPLOS>");
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_EQ(rig.view.caption, "Importación de Ejemplos desde la Web");
    // Opening the sheet transfers the listing and nothing else. The later counts of fetched files
    // start from this one.
    EXPECT_EQ(rig.web.fetched, QStringList{"0_Listado_Ejemplos.txt"});
    // Refers to a row of the sheet now open, so it is used only up to the next open.
    const sheet::ComboRow& combo = rig.logic.combos()[rig.index("CMB", "exmp")];
    EXPECT_EQ(combo.combo.items, (QStringList{"a", "b", "c"}));
    // With three names the second is selected at the start, and with a single name, further down,
    // that one.
    EXPECT_EQ(combo.combo.text, "b");
    EXPECT_TRUE(combo.editable);
    EXPECT_EQ(rig.logic.helps()[1].place.text,
              "Se presentan los ejemplos de programas de Varnok almacenados en www.ejemplo.test.\r\n\r\nSe debe "
              "seleccionar el ejemplo a descargar y pulsar el botón \"Aplicar\" para descargar hacia el PC\r\n\r\nLos "
              "ejemplos se descargan hacia la carpeta \"Example\" o la que se selccione en \"Opciones/Seleccionar Ruta "
              "Eventos ...\"");
    EXPECT_EQ(rig.read("TXT", "txtx"), "");
    EXPECT_FALSE(rig.view.covered);
    // The rows stack from the top: the help at 600 is 280 high, so the combo starts at 880. The
    // frame ends at 450 + 1130 = 1580 and the second help follows 450 below, at 2030. That one
    // ends at 2030 + 2240 = 4270, and the result text comes 200 below it, at 4470.
    EXPECT_EQ(rig.logic.helps()[0].place.top, 600);
    EXPECT_EQ(rig.logic.helps()[0].place.height, 280);
    EXPECT_EQ(combo.place.top, 880);
    EXPECT_EQ(rig.logic.shapes()[0].place.top, 450);
    EXPECT_EQ(rig.logic.shapes()[0].place.height, 1130);
    EXPECT_EQ(rig.logic.helps()[1].place.top, 2030);
    EXPECT_EQ(rig.logic.helps()[1].place.height, 2240);
    EXPECT_EQ(rig.logic.texts()[0].place.top, 4470);

    // "Aceptar" downloads nothing.
    rig.accept();
    EXPECT_EQ(rig.web.fetched.size(), 1);

    // The listing is fetched anew at each open, so a changed answer shows without a new rig.
    rig.web.serve(QStringLiteral("0_Listado_Ejemplos.txt"), "<EJEMPLOS><L>a</L></EJEMPLOS>");
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_EQ(rig.read("CMB", "exmp"), "a");
}

TEST(ExamplesSheet, WithoutAListingTheConnectionHelpShows) {
    SheetRig rig;
    // Nothing is served, so the listing fails. The sheet is then built without the combo, which
    // gives the lookup of its index a negative result.
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_LT(rig.index("CMB", "exmp"), 0);
    // An ASSERT, because the lines below index the first help and must not run on an empty list.
    ASSERT_EQ(rig.logic.helps().size(), 1u);
    EXPECT_EQ(rig.logic.helps()[0].place.top, 600);
    EXPECT_EQ(rig.logic.helps()[0].place.height, 2240);
    // The help ends at 600 + 2240 = 2840, and the result text keeps the same distance of 200.
    EXPECT_EQ(rig.logic.texts()[0].place.top, 3040);
    EXPECT_EQ(
        rig.logic.helps()[0].place.text,
        "No hay conexión con el sitio \"www.ejemplo.test.\"\r\n\r\nAbra la página web \"www.ejemplo.test.\" en la "
        "sección de \"Soporte\" e intente de nuevo la operación\r\n\r\nCierre esta ventana de diálogo pulsando el "
        "botón de \"Cancelar\"");
    // Without a combo there is no name to download. The apply reports the failure and transfers
    // nothing, so the count stays at the one try for the listing.
    rig.apply();
    EXPECT_EQ(rig.read("TXT", "txtx"), "Operación Fallida. Inténtelo de nuevo");
    EXPECT_EQ(rig.web.fetched.size(), 1);
}

TEST(ExamplesSheet, BadNamesAreRefusedBeforeAnyTransfer) {
    SheetRig rig;
    rig.web.serve(QStringLiteral("0_Listado_Ejemplos.txt"), "<EJEMPLOS><L>a</L></EJEMPLOS>");
    rig.open(QStringLiteral("IMPORT"), kImport);
    for (const char* name : {"../../.bashrc", "/etc/passwd", "a\\b", "C:x", ".oculto", "a\tb"}) {
        // The combo is editable, so a name need not come from the listing and has to be checked on
        // apply.
        rig.logic.comboTyped(rig.index("CMB", "exmp"), QString::fromUtf8(name));
        rig.apply();
        EXPECT_EQ(rig.read("TXT", "txtx"), "Operación Fallida. Nombre de Ejemplo no Válido") << name;
    }
    // Still only the listing: a refused name must not reach the web source, where it would become
    // part of a request.
    EXPECT_EQ(rig.web.fetched.size(), 1);
}

// The sheets with the real web source, against a local server. A transfer that the server answers has a time-out
// long enough for a loopback transfer on a busy machine; one that it never answers a short one, on which its outcome
// does not depend, so that no test waits long for the silence.
class ExamplesFromAServer : public testing::Test {
protected:
    // The body runs after all members are built, so the setting with the stub's address is saved
    // when the web sources already exist. That works because the first transfer comes only when a
    // test opens the sheet.
    ExamplesFromAServer() {
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Servidor_Ejemplos"), stub.address());
        // The folder is held with its closing slash; the file name is put straight behind it.
        rig.main.exampleDir = examples.path() + QLatin1Char('/');
        example = testenv::readBytes(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn"));
        // Roto.Kvr is listed but gets no reply of its own, so that a download can fail for a name
        // the listing offers.
        stub.replies[QStringLiteral("/kvde/0_Listado_Ejemplos.txt")] = {
            200, "<EJEMPLOS>\r\n<L>Base.Kvr</L>\r\n<L>Mi ejemplo #1.Kvr</L>\r\n<L>Roto.Kvr</L>\r\n</EJEMPLOS>\r\n",
            false};
        stub.replies[QStringLiteral("/kvde/Base.Kvr")] = {200, example, false};
        stub.replies[QStringLiteral("/kvde/Mi ejemplo #1.Kvr")] = {200, example, false};
        stub.replies[QStringLiteral("/kvde/Texto.Kvr")] = {200, "Esto no es una aplicación", false};
        stub.replies[QStringLiteral("/kvde/Mudo.Kvr")] = {200, {}, true};
        // 16 characters of heading and 70000 more exceed the limit of 65536 given to the sources
        // below. The heading is there so that the size, and not the content, is the reason for the
        // refusal.
        stub.replies[QStringLiteral("/kvde/Grande.Kvr")] = {200, "//ARCHIVO FUENTE" + QByteArray(70000, 'x'), false};
    }
    // The setting outlives the fixture, so it is emptied here; otherwise later tests would be sent
    // to a stub that is gone.
    ~ExamplesFromAServer() override {
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Servidor_Ejemplos"), QString());
    }
    // Does one whole round, typing the name, applying and reading the result row. The sheet must
    // have been opened with a listing first, since without one there is no combo to type in.
    QString download(const QString& name) {
        rig.logic.comboTyped(rig.index("CMB", "exmp"), name);
        rig.apply();
        return rig.read("TXT", "txtx");
    }

    // The order of the members matters: sheets takes pointers to web and to the folders of rig, so
    // it is declared last, built after them and destroyed before them.
    sheettest::HttpStub stub;
    QTemporaryDir examples;
    SheetRig rig;
    // Picks the source for each file by the stub's own reply, so a test only marks a reply as
    // silent and gets the short time-out with it.
    class BySilence final : public sheet::WebSource {
    public:
        explicit BySilence(ExamplesFromAServer& test) : m_test(test) {}
        sheet::WebAnswer fetch(const QString& fileName) override {
            // value() gives a default reply for a name the stub does not know and, unlike
            // operator[], adds none. A file without a reply therefore stays without one.
            const bool silent = m_test.stub.replies.value(QStringLiteral("/kvde/") + fileName).silent;
            return (silent ? m_test.silentSource : m_test.source).fetch(fileName);
        }
        QString siteName() const override { return m_test.source.siteName(); }

    private:
        ExamplesFromAServer& m_test;
    };
    sheet::HttpWebSource source{20000, 65536};
    sheet::HttpWebSource silentSource{300, 65536};
    BySilence web{*this};
    sheet::SettingsSheets sheets{rig.logic, &web, &rig.folders};
    QByteArray example;
};

TEST_F(ExamplesFromAServer, ListDownloadAndOpen) {
    // Without a listening stub every check below would fail for the wrong reason, so the test
    // stops here.
    ASSERT_TRUE(stub.listening());
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_EQ(rig.logic.combos()[rig.index("CMB", "exmp")].combo.items,
              (QStringList{"Base.Kvr", "Mi ejemplo #1.Kvr", "Roto.Kvr"}));
    EXPECT_EQ(rig.read("CMB", "exmp"), "Mi ejemplo #1.Kvr");
    rig.apply();
    EXPECT_EQ(rig.read("TXT", "txtx"), "Ejemplo Descargado Correctamente");
    // Space and "#" travel as %20 and %23. A bare "#" would start a fragment and cut the name off
    // in the request. The stub's replies are keyed by the plain name.
    EXPECT_EQ(stub.requests.last(), "/kvde/Mi%20ejemplo%20%231.Kvr");
    const QString saved = examples.path() + QStringLiteral("/Mi ejemplo #1.Kvr");
    EXPECT_EQ(testenv::readBytes(saved), example);
    // Equal bytes show that the transfer was complete; reading the file back shows that it opens
    // as an application. Leerarchivo gives -1 here for a file it has read.
    Classcore opened;
    EXPECT_EQ(opened.Leerarchivo(saved), -1);
    EXPECT_EQ(opened.Libreria(), "S08SH32.Kvl");

    // Downloading it again asks before replacing the file.
    testenv::writeBytes(saved, "editado");
    // No answer is queued for the question, and that counts as a refusal: the file stays as
    // edited. Only the "OK" queued further down lets the download replace it.
    EXPECT_EQ(download(QStringLiteral("Mi ejemplo #1.Kvr")), "El Ejemplo no se Reemplazó");
    EXPECT_EQ(testenv::readBytes(saved), "editado");
    EXPECT_TRUE(rig.dialogs.calls.last().startsWith(
        QStringLiteral("CFM|OK_ESC_WAIT|El Ejemplo \"Mi ejemplo #1.Kvr\" ya Existe. Desea Reemplazarlo ?")));
    rig.dialogs.answers << QStringLiteral("OK");
    EXPECT_EQ(download(QStringLiteral("Mi ejemplo #1.Kvr")), "Ejemplo Descargado Correctamente");
    EXPECT_EQ(testenv::readBytes(saved), example);
}

TEST_F(ExamplesFromAServer, EachFailureHasItsMessage) {
    rig.open(QStringLiteral("IMPORT"), kImport);
    // The names differ in where they fail: no reply from the server, content that is no
    // application, a size over the limit, and a name refused before any request.
    EXPECT_EQ(download(QStringLiteral("Roto.Kvr")), "Operación Fallida. Inténtelo de nuevo");
    EXPECT_EQ(download(QStringLiteral("Texto.Kvr")), "Operación Fallida. El Archivo no es un Ejemplo");
    EXPECT_EQ(download(QStringLiteral("Grande.Kvr")), "Operación Fallida. El Archivo es Demasiado Grande");
    EXPECT_EQ(download(QStringLiteral("../Base.Kvr")), "Operación Fallida. Nombre de Ejemplo no Válido");
    // Looked at after all four failures, so that none of them may leave a partial file behind.
    EXPECT_EQ(QDir(examples.path()).entryList(QDir::Files), QStringList());

    // A save that fails is reported as such.
    rig.main.exampleDir = examples.path() + QStringLiteral("/no/existe/");
    EXPECT_EQ(download(QStringLiteral("Base.Kvr")), "Operación Fallida. No se Pudo Guardar el Ejemplo");
    EXPECT_EQ(rig.dialogs.calls.filter(QStringLiteral("Falla de Escritura")).size(), 1);
}

TEST_F(ExamplesFromAServer, ListingsThatAreNone) {
    // The first answer fails only by its leading line break. The empty array is a marker for the
    // loop: it removes the reply, so the server has no listing to give.
    for (const QByteArray& listing : {QByteArray("\r\n<EJEMPLOS><L>Base.Kvr</L></EJEMPLOS>"), QByteArray()}) {
        if (listing.isEmpty()) stub.replies.remove(QStringLiteral("/kvde/0_Listado_Ejemplos.txt"));
        else stub.replies[QStringLiteral("/kvde/0_Listado_Ejemplos.txt")] = {200, listing, false};
        rig.open(QStringLiteral("IMPORT"), kImport);
        EXPECT_LT(rig.index("CMB", "exmp"), 0) << listing.size();
        // The site is named without the port of the stub, followed by the full stop that is part
        // of the help text.
        EXPECT_TRUE(
            rig.logic.helps()[0].place.text.startsWith(QStringLiteral("No hay conexión con el sitio \"127.0.0.1.\"")));
    }
}

// A server that never answers.
class ExamplesFromASilentServer : public ExamplesFromAServer {};

// Silence is tried at both points of transfer. The first listing is answered, so the download can
// start and time out; then the listing itself is made silent and the sheet opens without its
// combo.
TEST_F(ExamplesFromASilentServer, NoAnswerIsAFailure) {
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_EQ(download(QStringLiteral("Mudo.Kvr")), "Operación Fallida. El Servidor no Responde");
    stub.replies[QStringLiteral("/kvde/0_Listado_Ejemplos.txt")] = {200, {}, true};
    rig.open(QStringLiteral("IMPORT"), kImport);
    EXPECT_LT(rig.index("CMB", "exmp"), 0);
}

// ---- Examples folder
// ---------------------------------------------------------------------------------------------------

TEST(FolderSheet, TheChosenFolderBecomesTheExamplesFolder) {
    // The argument has three fields: the folder shown first, the use and the caption. The use
    // decides whether an apply passes the chosen folder on.
    SheetRig rig;
    rig.open(QStringLiteral("DIRLIST"),
             QStringLiteral("/datos/ejemplos/|EXAMPLE|Selección del Directorio para los Ejemplos"));
    EXPECT_EQ(rig.view.caption, "Selección del Directorio para los Ejemplos");
    EXPECT_EQ(rig.folders.calls, QStringList{"show|/datos/ejemplos/"});
    EXPECT_EQ(rig.logic.tabs()[0].caption, "Directorio");
    EXPECT_TRUE(rig.view.covered);  // the cover holds the list

    // The list gives the folder without a closing slash and the sheet adds one, so "/datos/otros"
    // arrives as "/datos/otros/". The root already ends in one and must not become "//".
    rig.folders.current = QStringLiteral("/datos/otros");
    rig.apply();
    EXPECT_EQ(rig.main.calls, QStringList{"SetExampleDir|/datos/otros/"});
    EXPECT_EQ(rig.folders.calls.last(), "hide");
    rig.folders.current = QStringLiteral("/");
    rig.accept();
    EXPECT_EQ(rig.main.calls.last(), "SetExampleDir|/");

    // Another use only hides the list; a cancel changes nothing.
    rig.main.calls.clear();
    rig.open(QStringLiteral("DIRLIST"), QStringLiteral("/datos/|OTRO|Directorio"));
    rig.accept();
    rig.open(QStringLiteral("DIRLIST"), QStringLiteral("/datos/|EXAMPLE|Directorio"));
    rig.cancel();
    EXPECT_TRUE(rig.main.calls.isEmpty());
    EXPECT_EQ(rig.folders.calls.last(), "hide");
}

}  // namespace
