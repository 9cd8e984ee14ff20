// Application and library files: the shipped template and library, open and save byte for byte, the library
// name, refused opens that keep the previous application, the system file and its include lines.
#include "filestest.h"

#include <functional>

#include "shell/modulegral_files.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The application text of a file: its PRG block with the CR LF before it.
QString prgOf(const QString& fileText) {
    // Both marks carry the CR LF before them, so a tag standing inside a line is not taken for the
    // block. The file must hold both; the first occurrence of each is used.
    const int open = fileText.indexOf(QStringLiteral("\r\n<PRG>"));
    const int close = fileText.indexOf(QStringLiteral("\r\n</PRG>"));
    // The 8 is the length of "\r\n</PRG>": the cut takes in the closing line but not the CR LF
    // after it, which is the form the store's text has after a load.
    return fileText.mid(open, close + 8 - open);
}

// Works on the template and library that ship with the program, so these tests fail when the
// shipped files change, even if the code does not.
class ApplicationFiles : public FilesTest {
protected:
    QString templatePath() const { return programPath(QStringLiteral("Kvn/Base.Kvn")); }
};

TEST_F(ApplicationFiles, ShippedTemplateOpensWithItsLibraryAndSavesByteForByte) {
    // Leerarchivo answers -1 for an application that is kept and 0 for one that is refused. ASSERT
    // stops here, since the checks below mean nothing without a loaded application.
    ASSERT_EQ(core.Leerarchivo(templatePath()), -1);
    EXPECT_EQ(core.Libreria(), QStringLiteral("S08SH32.Kvl"));
    EXPECT_EQ(core.Ambtag(QStringLiteral("$TIPOAMB")), QStringLiteral("VARNOK"));
    EXPECT_EQ(core.Version(), QStringLiteral("4.3.1"));
    EXPECT_EQ(core.Filenme(), templatePath());
    // The template is a fixed point of the load: nothing is upgraded or merged into something new.
    const QString original = fileText(templatePath());
    EXPECT_EQ(text(), prgOf(original));
    // Reading the template must not bring up a message; the recorded calls are printed to show
    // which one did.
    EXPECT_TRUE(dialogFake.messages().isEmpty()) << dialogFake.calls.join(QLatin1Char('\n')).toStdString();

    // The path is a plain variable because Guardarchivo can write to its argument: given an empty
    // path, it fills in the current file name.
    QString saved = workPath(QStringLiteral("Copia.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    // The decoded text is compared first for a readable difference; the byte comparison after it
    // also catches a change in the encoding.
    EXPECT_EQ(fileText(saved), original);
    EXPECT_EQ(testenv::readBytes(saved), testenv::readBytes(templatePath()));
}

TEST_F(ApplicationFiles, LibraryTextsAreReadWithTheSystemFileIncluded) {
    ASSERT_EQ(core.Leerarchivo(templatePath()), -1);
    // The load keeps the library in separate texts. The checks below show amb and rsc with their
    // own tags, the CR LF before them included, while bin may be empty.
    const Classcore::LibraryTexts& lib = files.lib();
    EXPECT_TRUE(lib.amb.startsWith(QStringLiteral("\r\n<AMB>")));
    EXPECT_TRUE(lib.rsc.startsWith(QStringLiteral("\r\n<RSC>")));
    EXPECT_TRUE(lib.rsc.endsWith(QStringLiteral("</RSC>")));
    EXPECT_TRUE(lib.bin.isEmpty());
    EXPECT_TRUE(lib.sys.contains(QStringLiteral("<CABECERA>")));
    // Coredestin gives the destination text with its include lines already replaced, so the marker
    // must be gone and the text of the system file must stand in its place.
    const QString destination = core.Coredestin();
    EXPECT_TRUE(destination.contains(QStringLiteral("#define MODO_PRUEBA 0\r\n")));
    EXPECT_FALSE(destination.contains(QStringLiteral("@INCLUDE_SYS")));
    EXPECT_TRUE(destination.contains(QStringLiteral("/* MC9S08SH32:")));
    EXPECT_EQ(core.PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1")), QStringLiteral("KS08SH32"));
    EXPECT_TRUE(core.Ambtag(QStringLiteral("$BURNFILE")).startsWith(Modulegral::Rutatrabajo()));
    // This is the one call a good open makes to the main window. An open refused for a library of
    // another type ends with Identview(7,0) instead.
    EXPECT_EQ(mainWindowFake.calls, QStringList{QStringLiteral("Identview(2,0)")});
}

// Fixtures of a small library of this program's type (Mini.Kvl, with its system file) and applications for it.
class SmallFiles : public FilesTest {
protected:
    // GoogleTest builds a new fixture object for each test, so the libraries are installed afresh.
    // Otro.Kvl is there for the refusals: its type is not the one this program accepts.
    SmallFiles() {
        installLibrary(QStringLiteral("Mini.Kvl"), QStringLiteral("Mini.Kvl"));
        installLibrary(QStringLiteral("Mini.Sys"), QStringLiteral("Mini.Sys"));
        installLibrary(QStringLiteral("Otro.Kvl"), QStringLiteral("Otro.Kvl"));
    }
    // A copy of a fixture application in the work folder, optionally edited.
    QString application(const QString& fixture, const QString& from = QString(), const QString& to = QString()) {
        QString t = fileText(fixturePath(fixture));
        // QString::replace changes every occurrence of the given text. An empty "to" deletes it;
        // an empty "from" leaves the fixture as it is.
        if (!from.isEmpty()) t.replace(from, to);
        // The copy takes the fixture's name, so a second call with the same fixture overwrites the
        // first copy. A test that needs two variants at once must write one of them under another
        // name.
        const QString path = workPath(fixture);
        testenv::writeBytes(path, ansi::encode(t));
        return path;
    }
};

TEST_F(SmallFiles, ApplicationOfThisVersionOpensAndSavesByteForByte) {
    const QString path = fixturePath(QStringLiteral("Mini.Kvr"));
    ASSERT_EQ(core.Leerarchivo(path), -1);
    EXPECT_EQ(text(), prgOf(fileText(path)));
    QString saved = workPath(QStringLiteral("Guardada.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    EXPECT_EQ(testenv::readBytes(saved), testenv::readBytes(path));
}

TEST_F(SmallFiles, FileWithLineFeedsOnlyOpensAsItsCrLfTwin) {
    // Line ends are turned into CR LF on reading, so the stored text equals that of Mini.Kvr, and
    // saving writes the CR LF form, not the line feeds the file came with.
    ASSERT_EQ(core.Leerarchivo(fixturePath(QStringLiteral("Lf.Kvr"))), -1);
    EXPECT_EQ(text(), prgOf(fileText(fixturePath(QStringLiteral("Mini.Kvr")))));
    QString saved = workPath(QStringLiteral("Guardada.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    EXPECT_EQ(testenv::readBytes(saved), testenv::readBytes(fixturePath(QStringLiteral("Mini.Kvr"))));
}

TEST_F(SmallFiles, FileWithoutVersionCountsAsThisVersionAndIsNotUpgraded) {
    const QString path = fixturePath(QStringLiteral("SinVersion.Kvr"));
    ASSERT_EQ(core.Leerarchivo(path), -1);
    // The missing version is kept as empty after the open. It is the save further down that sets
    // it, which is why the same call gives 4.3.1 there.
    EXPECT_EQ(core.Version(), QString());
    // The old forms in its maneuver ("Activar", a field "G", no "FLG." token) stay as they are.
    EXPECT_EQ(text(), prgOf(fileText(path)));
    QString saved = workPath(QStringLiteral("Guardada.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    EXPECT_EQ(core.Version(), QStringLiteral("4.3.1"));
    // What the save adds is the version in the heading; with it the file equals Mini.Kvr, so the
    // rest of the text went through untouched.
    EXPECT_EQ(fileText(saved), fileText(fixturePath(QStringLiteral("Mini.Kvr"))));
}

TEST_F(SmallFiles, SaveWritesTheFileLayout) {
    // The store is filled directly, without opening a file, so there is no library name and the
    // first save can show the layout without a LIB block.
    setText(lines({"<PRG>P", "</PRG>"}));
    core.Filenme(workPath(QStringLiteral("A.Kvr")));
    // An empty path means a save under the current name, and the name used comes back in the
    // variable.
    QString path;
    EXPECT_TRUE(core.Guardarchivo(path, QString()));
    EXPECT_EQ(path, workPath(QStringLiteral("A.Kvr")));
    // Without a library name no LIB block; an empty complement leaves the CR LF before the end line.
    EXPECT_EQ(fileText(path), QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n<PRG>P\r\n"
                                             "</PRG>\r\n//Final del Documento\r\n"));

    // The name is given without extension and written as Base.Kvl. The LIB block goes between the
    // heading and the PRG block.
    core.setLibreria(QStringLiteral("Base"));
    QString other = workPath(QStringLiteral("B.Kvr"));
    // The second argument is put between the CR LF after the closing PRG line and the end line, as
    // it stands. It must bring its own line end: "DIB\r\n" leaves the end line on a line of its
    // own.
    core.Guardarchivo(other, QStringLiteral("DIB\r\n"));
    // Saving to a given path also makes that path the name of the open application.
    EXPECT_EQ(core.Filenme(), other);
    EXPECT_EQ(fileText(other),
              QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n<LIB>Libreria\r\n"
                             "Base.Kvl\r\n</LIB>\r\n<PRG>P\r\n</PRG>\r\nDIB\r\n"
                             "//Final del Documento\r\n"));
}

TEST_F(SmallFiles, FailedWriteIsReportedAndLeavesTheNewName) {
    setText(lines({"<PRG>P", "</PRG>"}));
    // The folder NoHay does not exist, so the file cannot be created.
    QString path = workPath(QStringLiteral("NoHay/A.Kvr"));
    EXPECT_FALSE(core.Guardarchivo(path, QString()));
    EXPECT_EQ(core.Filenme(), path);
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error: Falla de Escritura en Archivo  ") + path});
}

TEST_F(SmallFiles, LibraryNameLetAndGet) {
    // The extension is added unless the name already ends in ".Kvl" in any of the letter cases
    // tried here, and the case given is kept. "Kvl" has no dot, so it counts as a bare name and
    // becomes "Kvl.Kvl".
    struct Row {
        const char* given;
        const char* stored;
    } rows[] = {
        {"Base", "Base.Kvl"}, {"Base.Kvl", "Base.Kvl"}, {"X.KVL", "X.KVL"}, {"y.kvl", "y.kvl"}, {"Kvl", "Kvl.Kvl"}};
    for (const Row& r : rows) {
        core.setLibreria(QString::fromUtf8(r.given));
        EXPECT_EQ(core.Libreria(), QString::fromUtf8(r.stored)) << r.given;
    }
    // The name was set before each reading, so the getter had no reason to ask the user.
    EXPECT_TRUE(fileDialogFake.calls.isEmpty());
}

TEST_F(SmallFiles, MissingLibraryNameIsChosenByTheUserAndOnlyItsFileNameKept) {
    // The folder of the answer does not exist here, and it need not: the getter keeps the last
    // part of the path and does not open the file.
    fileDialogFake.answers << QStringLiteral("/otra/carpeta/Mini.Kvl");
    EXPECT_EQ(core.Libreria(), QStringLiteral("Mini.Kvl"));
    ASSERT_EQ(fileDialogFake.calls.size(), 1);
    // The fake records title, proposed name, start folder and filter, parted by bars. The second
    // part is empty because there is no library yet; a change of library puts the current name
    // there.
    EXPECT_EQ(fileDialogFake.calls.at(0), QStringLiteral("Seleccione la Plataforma||") +
                                              programPath(QStringLiteral("Kvl/")) +
                                              QStringLiteral("|Librerias Quorvane (*.Kvl)|*.Kvl"));
    EXPECT_EQ(core.Libreria(), QStringLiteral("Mini.Kvl"));  // asked once

    // A file without a LIB block asks while it is opened.
    const QString path =
        application(QStringLiteral("Mini.Kvr"), QStringLiteral("\r\n<LIB>Libreria\r\nMini.Kvl\r\n</LIB>"), QString());
    // The name from the first question must not be reused for the file being opened, so a second
    // answer is needed and the count of calls goes from 1 to 2.
    fileDialogFake.answers << programPath(QStringLiteral("Kvl/Mini.Kvl"));
    EXPECT_EQ(core.Leerarchivo(path), -1);
    EXPECT_EQ(fileDialogFake.calls.size(), 2);
    QString saved = workPath(QStringLiteral("Con.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    // The chosen name is written to the file as a LIB block, which gives back exactly the block
    // that was cut out above.
    EXPECT_EQ(testenv::readBytes(saved), testenv::readBytes(fixturePath(QStringLiteral("Mini.Kvr"))));
}

TEST_F(SmallFiles, FileWithoutDrawingsStartsWithTheEmptyDrawingSet) {
    // An application with drawings is opened first, so that drawings left over from it would show
    // in the second open.
    ASSERT_EQ(core.Leerarchivo(fixturePath(QStringLiteral("Mini.Kvr"))), -1);
    ASSERT_TRUE(Moduledraw::Textodibujos().contains(QStringLiteral("<ETT000>")));
    // Renaming the opening tag hides the drawing section from the load while the rest of the file,
    // its end line included, stays whole. The file is therefore accepted, not refused as damaged.
    const QString path =
        application(QStringLiteral("Mini.Kvr"), QStringLiteral("\r\n<DIB>"), QStringLiteral("\r\n<XIB>"));
    ASSERT_EQ(core.Leerarchivo(path), -1);
    EXPECT_FALSE(Moduledraw::Textodibujos().contains(QStringLiteral("<ETT000>")));
    EXPECT_TRUE(Moduledraw::Textodibujos().contains(QStringLiteral("<PNT>\r\n</PNT>\r\n<TEX>\r\n</TEX>\r\n")));
}

// A file that is not a whole application (another kind of file, a file cut short, a UTF-8 copy) is refused with
// a message naming it, before any library question: the application open before stays, under its own name, so
// a save never writes over the refused file.
TEST_F(SmallFiles, FilesThatAreNotWholeApplicationsAreRefusedAndNeverWrittenBack) {
    const QString mini = fixturePath(QStringLiteral("Mini.Kvr"));
    const QByteArray whole = testenv::readBytes(mini);
    struct Row {
        QString what;
        QByteArray bytes;
    };
    QList<Row> rows;
    for (const char* name : {"Notas.Kvr", "Binario.Kvr", "Utf8.Kvr", "Utf8Bom.Kvr"})
        rows.append({QString::fromUtf8(name),
                     testenv::readBytes(fixturePath(QStringLiteral("damaged/") + QString::fromUtf8(name)))});
    // The blocks and the end line are present here, but no CR LF stands before "<PRG>", and that
    // is enough for a refusal.
    rows.append({QStringLiteral("application block on the first line"),
                 "<PRG>P\r\n</PRG>\r\n<LIB>Libreria\r\nMini.Kvl\r\n</LIB>\r\n//Final del Documento\r\n"});
    // Every cut at a line boundary, from the empty file up to the file without its end line.
    QList<qsizetype> cuts{0};
    // Each cut falls just after a CR LF, so the piece ends in a whole line. The last CR LF ends
    // the file itself; cutting there would give the whole, valid application, and the size check
    // leaves it out.
    for (qsizetype at = whole.indexOf("\r\n"); at >= 0; at = whole.indexOf("\r\n", at + 2))
        if (at + 2 < whole.size()) cuts << at + 2;
    for (const qsizetype at : cuts) rows.append({QStringLiteral("cut after %1 bytes").arg(at), whole.left(at)});
    // Keeps the loop from passing on too little: the five rows added by hand leave at least 36
    // cuts to be made from Mini.Kvr.
    ASSERT_GT(rows.size(), 40);
    for (const Row& r : rows) {
        // A good open comes before each damaged file, so every row starts from the same
        // application and a trace left by one row cannot hide in the next.
        ASSERT_EQ(core.Leerarchivo(mini), -1);
        const QString before = text();
        const QString path = workPath(QStringLiteral("Dañado.Kvr"));
        testenv::writeBytes(path, r.bytes);
        dialogFake.calls.clear();
        // With answers at hand, a load that asked for the library would get a usable one and go
        // on. The empty list of calls below thus shows that the refusal came before the question.
        fileDialogFake.answers = QStringList(3, programPath(QStringLiteral("Kvl/Mini.Kvl")));  // as a user would pick

        EXPECT_EQ(core.Leerarchivo(path), 0) << r.what.toStdString();
        EXPECT_TRUE(fileDialogFake.calls.isEmpty()) << r.what.toStdString();
        EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("El Archivo No es una Aplicación Válida  ") + path})
            << r.what.toStdString();
        EXPECT_EQ(text(), before) << r.what.toStdString();
        EXPECT_EQ(core.Filenme(), mini) << r.what.toStdString();

        QString saved;
        // The name is changed before saving because the open application is still called after the
        // fixture, and a save with an empty path would write over Mini.Kvr itself.
        core.Filenme(workPath(QStringLiteral("Otra.Kvr")));
        EXPECT_TRUE(core.Guardarchivo(saved, Moduledraw::Textodibujos()));
        // The save went to Otra.Kvr, so the refused file must still hold the bytes it was written
        // with.
        EXPECT_EQ(testenv::readBytes(path), r.bytes) << r.what.toStdString();
    }
}

// A refused open keeps the application that was open before, under its own name, with its library and
// drawings, and holds back the marks the half-done load made.
TEST_F(SmallFiles, FailedOpenKeepsThePreviousApplication) {
    const QString mini = fixturePath(QStringLiteral("Mini.Kvr"));
    struct Row {
        const char* what;
        QString path;
        QString message;
    };
    const QString missing = workPath(QStringLiteral("NoExiste.Kvr"));
    const QString empty = workPath(QStringLiteral("Vacio.Kvr"));
    testenv::writeBytes(empty, QByteArray());
    const QString noLibrary = application(QStringLiteral("Mini.Kvr"), QStringLiteral("\r\nMini.Kvl\r\n"),
                                          QStringLiteral("\r\nFalta.Kvl\r\n"));
    // Written by hand and not with application(), which would put it under Mini.Kvr again and
    // overwrite the copy with the missing library made just before.
    const QString otherType = workPath(QStringLiteral("Otro.Kvr"));
    testenv::writeBytes(otherType, ansi::encode(fileText(mini).replace(QStringLiteral("\r\nMini.Kvl\r\n"),
                                                                       QStringLiteral("\r\nOtro.Kvl\r\n"))));
    // The rows fail at different stages: reading the file, checking its form, reading its library,
    // checking the library's type. The later the stage, the more has already been loaded and must
    // be put back. For a missing library the message names the library's path, not the
    // application's.
    const Row rows[] = {
        {"unreadable file", missing, QStringLiteral("Error al Recuperar el Archivo  ") + missing},
        {"empty file", empty, QStringLiteral("El Archivo No es una Aplicación Válida  ") + empty},
        {"missing library", noLibrary,
         QStringLiteral("Error al Recuperar el Archivo  ") + programPath(QStringLiteral("Kvl/Falta.Kvl"))},
        {"library of another type", otherType,
         QStringLiteral("Archivo No Compatible con la presente Versión de Quorvane")},
    };
    for (const Row& r : rows) {
        ASSERT_EQ(core.Leerarchivo(mini), -1);
        const QString before = text();
        const QString drawings = Moduledraw::Textodibujos();
        Moduledraw::setCurrentDrawing(QString());
        // Cleared after the good open, so that what is checked below comes from the refused one
        // alone.
        dialogFake.calls.clear();
        indicatorFake.calls.clear();
        mainWindowFake.calls.clear();

        EXPECT_EQ(core.Leerarchivo(r.path), 0) << r.what;
        EXPECT_EQ(text(), before) << r.what;
        EXPECT_EQ(core.Filenme(), mini) << r.what;
        EXPECT_EQ(core.Libreria(), QStringLiteral("Mini.Kvl")) << r.what;
        EXPECT_EQ(core.Version(), QStringLiteral("4.3.1")) << r.what;
        EXPECT_EQ(core.Ambtag(QStringLiteral("$TIPOAMB")), QStringLiteral("VARNOK")) << r.what;
        // "linea uno" comes from Mini.Sys, so this shows that the library texts are back together
        // with the system file included in them.
        EXPECT_TRUE(core.Coredestin().contains(QStringLiteral("linea uno"))) << r.what;
        EXPECT_EQ(Moduledraw::Textodibujos(), drawings) << r.what;
        // The pseudo-code is held by the simulation module, outside the store, and so has to be
        // restored along with it.
        EXPECT_EQ(Modulesimula::pseudoCode(), QStringLiteral("{C000 JPA $$$$ #03 x}")) << r.what;
        // A load writes its fixed settings through the record writer, which marks the application
        // as modified. For a refused open those marks must not reach the indicators, or the
        // untouched application would look changed.
        EXPECT_TRUE(indicatorFake.calls.filter(QStringLiteral("SAVE")).isEmpty()) << r.what;
        EXPECT_EQ(dialogFake.messages(), r.message.isEmpty() ? QStringList() : QStringList{r.message}) << r.what;
        if (QString::fromUtf8(r.what) == QLatin1String("library of another type")) {
            EXPECT_EQ(mainWindowFake.calls.last(), QStringLiteral("Identview(7,0)"));
        }
    }
}

TEST_F(SmallFiles, FailedOpenAtStartLeavesTheStoreEmpty) {
    EXPECT_EQ(core.Leerarchivo(workPath(QStringLiteral("NoExiste.Kvr"))), 0);
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(core.Filenme(), QString());
    // This open gets further than the first: the file is whole and its library is read before the
    // type is found to be another. Nothing of either may stay in a store that was empty.
    EXPECT_EQ(core.Leerarchivo(application(QStringLiteral("Mini.Kvr"), QStringLiteral("\r\nMini.Kvl\r\n"),
                                           QStringLiteral("\r\nOtro.Kvl\r\n"))),
              0);
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(core.Ambtag(QStringLiteral("$TIPOAMB")), QString());
}

TEST_F(SmallFiles, OpenPassesTheLoadMarksOnOnlyWhenTheApplicationIsKept) {
    ASSERT_EQ(core.Leerarchivo(fixturePath(QStringLiteral("Mini.Kvr"))), -1);
    // The fixed settings of every load are written through the record writer.
    EXPECT_EQ(indicatorFake.calls,
              (QStringList{QStringLiteral("Marcamodificado(SAVE,0)"), QStringLiteral("Marcacompilar(SAVE)")}));
}

// An opened application is its file's text until it changes; a file the load upgrades is not.
TEST_F(SmallFiles, AnOpenedApplicationIsItsFilesTextUntilItChanges) {
    // Before the first open there is no file text to compare with, and the empty store does not
    // count as equal to it.
    EXPECT_FALSE(core.hasFileText());
    EXPECT_FALSE(core.isFileText());
    // V222.Kvr is changed by the upgrade on loading, so its stored text no longer matches the
    // file. V222.golden.Kvr loads without change, and a missing version does not count as a reason
    // to upgrade.
    const struct {
        const char* file;
        bool upgraded;
    } rows[] = {{"Mini.Kvr", false}, {"V222.Kvr", true}, {"V222.golden.Kvr", false}, {"SinVersion.Kvr", false}};
    for (const auto& r : rows) {
        ASSERT_EQ(core.Leerarchivo(fixturePath(QLatin1String(r.file))), -1) << r.file;
        EXPECT_TRUE(core.hasFileText()) << r.file;
        EXPECT_EQ(core.isFileText(), !r.upgraded) << r.file;
    }
    const QString opened = text();
    setText(opened + QStringLiteral("\r\n<:XXX000>cambio"));
    EXPECT_FALSE(core.isFileText());
    // Putting the old text back makes the answer true again, so the state comes from comparing
    // texts, not from a flag that the first change would have set for good.
    setText(opened);
    EXPECT_TRUE(core.isFileText());
    // The drawing section counts too.
    Moduledraw::drawingText() += QStringLiteral("<PNT999>|\r\n");
    EXPECT_FALSE(core.isFileText());
    // Drops the drawing line added above, before the next open.
    Moduledraw::Iniciadibujos();
    ASSERT_EQ(core.Leerarchivo(fixturePath(QStringLiteral("Mini.Kvr"))), -1);

    // A failed open keeps the file text of the application it keeps; a save makes the saved text the file's.
    setText(opened + QStringLiteral("\r\n<:XXX000>cambio"));
    EXPECT_EQ(core.Leerarchivo(fixturePath(QStringLiteral("NoExiste.Kvr"))), 0);
    // Mini.Kvr is the kept application and its text was changed before the failed open. The
    // comparison must still be with the text of Mini.Kvr, hence false.
    EXPECT_FALSE(core.isFileText());
    // Takes the current text and the given drawings as the file's text, without writing a file
    // here.
    core.keepAsFileText(Moduledraw::Textodibujos());
    EXPECT_TRUE(core.isFileText());
}

// The library is read from the program's library folder by its file name alone.
TEST_F(SmallFiles, LibraryIsLookedUpByItsFileNameInTheLibraryFolder) {
    // A library of this program's type outside the library folder, which a name with folders could reach.
    QFile::copy(fixturePath(QStringLiteral("Mini.Kvl")), programPath(QStringLiteral("Fuera.Kvl")));
    QFile::copy(fixturePath(QStringLiteral("Mini.Kvl")), workPath(QStringLiteral("Fuera.Kvl")));
    struct Row {
        QString name;
        int answer;
        QString read;  // the path shown when the library cannot be read
    };
    // Both slashes count as folder separators and everything up to the last one is dropped.
    // "..\Fuera.Kvl" is thus looked for as Kvl/Fuera.Kvl, which does not exist, while
    // "sub/dir/Mini.Kvl" finds the installed Mini.Kvl. For ".." no file name is left, and the
    // message shows the bare folder.
    const Row rows[] = {
        {QStringLiteral("../Fuera.Kvl"), 0, programPath(QStringLiteral("Kvl/Fuera.Kvl"))},
        {QStringLiteral("..\\Fuera.Kvl"), 0, programPath(QStringLiteral("Kvl/Fuera.Kvl"))},
        {workPath(QStringLiteral("Fuera.Kvl")), 0, programPath(QStringLiteral("Kvl/Fuera.Kvl"))},
        {QStringLiteral(".."), 0, programPath(QStringLiteral("Kvl/"))},
        {QStringLiteral("sub/dir/Mini.Kvl"), -1, QString()},
        {QStringLiteral("C:\\Quorvane\\Kvl\\Mini.Kvl"), -1, QString()},
    };
    for (const Row& r : rows) {
        dialogFake.calls.clear();
        // The name is set between the two line ends of its own line in the LIB block, so the
        // application stays whole and the answer depends on the library alone.
        const QString path =
            application(QStringLiteral("Mini.Kvr"), QStringLiteral("\r\nMini.Kvl\r\n"), kCrLf + r.name + kCrLf);
        EXPECT_EQ(core.Leerarchivo(path), r.answer) << r.name.toStdString();
        if (r.answer == 0) {
            EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error al Recuperar el Archivo  ") + r.read})
                << r.name.toStdString();
        }
    }
}

TEST_F(SmallFiles, SystemFileBlocksReplaceTheIncludeLines) {
    Classcore::LibraryTexts lib;
    // Block B includes A and holds a plain "@", which must not be taken for an include. Block C
    // has no lines at all.
    lib.sys =
        lines({"//sistema", "<A>", "a1", "a2", "</A>", "<B>", "b @ x", "@INCLUDE_SYS <A>", "</B>", "<C>", "</C>"});
    files.setLib(lib);
    // The whole include line is replaced, with whatever follows the name on it. A missing or empty
    // block leaves an empty line, so "x", include, "y" becomes "x", "", "y". A name not closed on
    // its own line ends the work: the valid include after it stays unreplaced as well.
    struct Row {
        const char* what;
        QString in;
        QString out;
    } rows[] = {
        {"plain", lines({"x", "@INCLUDE_SYS <A>", "y"}), lines({"x", "a1", "a2", "y"})},
        {"comment after the name", lines({"@INCLUDE_SYS <A> // bloque A", "y"}), lines({"a1", "a2", "y"})},
        {"nested", lines({"@INCLUDE_SYS <B>"}) + kCrLf, lines({"b @ x", "a1", "a2"}) + kCrLf},
        {"missing block", lines({"x", "@INCLUDE_SYS <Z>", "y"}), lines({"x", "", "y"})},
        {"empty block", lines({"x", "@INCLUDE_SYS <C>", "y"}), lines({"x", "", "y"})},
        {"no closing bracket ends the expansion", lines({"@INCLUDE_SYS <A", "@INCLUDE_SYS <A>"}),
         lines({"@INCLUDE_SYS <A", "@INCLUDE_SYS <A>"})},
        {"bracket on a later line", lines({"@INCLUDE_SYS <A", "x>", "@INCLUDE_SYS <A>"}),
         lines({"@INCLUDE_SYS <A", "x>", "@INCLUDE_SYS <A>"})},
        {"not at a line start", lines({"x @INCLUDE_SYS <A>"}), lines({"x @INCLUDE_SYS <A>"})},
    };
    for (const Row& r : rows) {
        QString t = r.in;
        // The text is changed in place. Inserted lines are searched too, which is how the include
        // inside block B is replaced by a1 and a2.
        files.Incluyesistema(t);
        EXPECT_EQ(t, r.out) << r.what;
    }
}

TEST_F(SmallFiles, IncludesStopAfter999Replacements) {
    Classcore::LibraryTexts lib;
    // Block R holds nothing but its own include line, so each replacement produces the same line
    // again and the expansion would not end without a limit.
    lib.sys = lines({"<R>", "@INCLUDE_SYS <R>", "</R>"});
    files.setLib(lib);
    QString t = lines({"@INCLUDE_SYS <R>"});
    files.Incluyesistema(t);
    EXPECT_EQ(t, lines({"@INCLUDE_SYS <R>"}));  // the 999th replacement left the line as it was
}

TEST_F(SmallFiles, SystemFilePathComesFromTheLibrary) {
    // The bytes made by toUtf8 are a temporary that lives until the end of the return expression,
    // so the pointer is valid while lines builds its text.
    const auto sys = [](const QString& path) { return lines({"//lib", "<SYS>", path.toUtf8().constData(), "</SYS>"}); };
    files.Leesistema(sys(QStringLiteral("@APPATH/Kvl/Mini.Sys")));
    EXPECT_TRUE(files.lib().sys.contains(QStringLiteral("linea uno")));
    files.Leesistema(sys(QStringLiteral("@APPATH\\Kvl\\Mini.Sys")));
    EXPECT_TRUE(files.lib().sys.contains(QStringLiteral("linea uno")));
    // A library without a SYS block is no error: the system text is emptied without a message. The
    // call before left it filled, so the empty result shows that old text is not kept.
    files.Leesistema(lines({"//sin sistema"}));
    EXPECT_EQ(files.lib().sys, QString());
    EXPECT_TRUE(dialogFake.calls.isEmpty());
    // @KVPATH stands for the library folder, as the path in the message shows, while @APPATH above
    // needs "/Kvl/" after it. A file that cannot be read also empties the text, but with a
    // message.
    files.Leesistema(sys(QStringLiteral("@KVPATH/Falta.Sys")));
    EXPECT_EQ(files.lib().sys, QString());
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error al Recuperar el Archivo  ") +
                                                 programPath(QStringLiteral("Kvl/Falta.Sys"))});
}

// The system file is looked up like the library: by its file name in the library folder, a regular file of a
// bounded size; a special file or a file elsewhere is never read.
TEST_F(SmallFiles, SystemFileIsARegularFileOfTheLibraryFolder) {
    const auto sys = [](const QString& path) { return lines({"//lib", "<SYS>", path.toUtf8().constData(), "</SYS>"}); };
    // This copy is a good system file in the wrong place: it exists in the work folder but not in
    // the library folder.
    QFile::copy(fixturePath(QStringLiteral("Mini.Sys")), workPath(QStringLiteral("Fuera.Sys")));
    // A folder that carries the name of a system file, to check that existing under the right name
    // is not enough.
    QDir().mkpath(programPath(QStringLiteral("Kvl/Carpeta.Sys")));
    // The link lies in the library folder, but reading its target would not come to an end, so it
    // must be turned away before the reading starts.
    QFile::link(QStringLiteral("/dev/zero"), programPath(QStringLiteral("Kvl/Cero.Sys")));
    QFile big(programPath(QStringLiteral("Kvl/Grande.Sys")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte more than 4 MiB: 4194304 + 1. The size is set without writing content.
    ASSERT_TRUE(big.resize(4 * 1024 * 1024 + 1));
    big.close();
    // The path shown is the one looked up, not the one given: "/dev/zero" is reduced to "zero" and
    // looked for in the library folder.
    struct Row {
        QString given;
        QString shown;  // the path of the message
    } const rows[] = {
        {QStringLiteral("/dev/zero"), programPath(QStringLiteral("Kvl/zero"))},
        {QStringLiteral("@KVPATH/Fuera.Sys"), programPath(QStringLiteral("Kvl/Fuera.Sys"))},
        {QStringLiteral("@APPATH/Kvl/Carpeta.Sys"), programPath(QStringLiteral("Kvl/Carpeta.Sys"))},
        {QStringLiteral("@APPATH/Kvl/Cero.Sys"), programPath(QStringLiteral("Kvl/Cero.Sys"))},
        {QStringLiteral("@APPATH/Kvl/Grande.Sys"), programPath(QStringLiteral("Kvl/Grande.Sys"))},
    };
    for (const Row& r : rows) {
        // Fills the system text with a good file first, so that the empty text below is the work
        // of the refused read.
        files.Leesistema(sys(QStringLiteral("@APPATH/Kvl/Mini.Sys")));
        dialogFake.calls.clear();
        files.Leesistema(sys(r.given));
        EXPECT_EQ(files.lib().sys, QString()) << r.given.toStdString();
        EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error al Recuperar el Archivo  ") + r.shown})
            << r.given.toStdString();
    }
}

// Change of library on Mini.Kvr, saved in the work folder and named by the main window.
class LibraryChange : public SmallFiles {
protected:
    // The two extra libraries are the ones to change to: Mini2.Kvl is accepted for this
    // application, Kx.Kvl is refused as an incompatible model.
    LibraryChange() {
        installLibrary(QStringLiteral("Mini2.Kvl"), QStringLiteral("Mini2.Kvl"));
        installLibrary(QStringLiteral("Kx.Kvl"), QStringLiteral("Kx.Kvl"));
        path = application(QStringLiteral("Mini.Kvr"));
        mainWindowFake.appName = QStringLiteral("Mini.Kvr");
        // The change saves to this folder followed directly by the application name, so the folder
        // must end in a slash.
        mainWindowFake.dirName = work.path() + QLatin1Char('/');
        // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest return from the function
        // and cannot be used in a constructor.
        EXPECT_EQ(core.Leerarchivo(path), -1);
        original = testenv::readBytes(path);
        before = text();
        indicatorFake.modified = false;  // the shell resets the marks after an open
        dialogFake.calls.clear();
        mainWindowFake.calls.clear();
    }
    // The state before the change: the file's path and bytes and the stored text. Refused changes
    // are compared with it.
    QString path;
    QByteArray original;
    QString before;
};

TEST_F(LibraryChange, CompatibleLibraryIsWrittenIntoTheFileAndReadBack) {
    fileDialogFake.answers << programPath(QStringLiteral("Kvl/Mini2.Kvl"));
    core.Cambiarlibreria();
    ASSERT_EQ(fileDialogFake.calls.size(), 1);
    EXPECT_EQ(fileDialogFake.calls.at(0), QStringLiteral("Seleccione el Autómata|Mini.Kvl|") +
                                              programPath(QStringLiteral("Kvl/")) +
                                              QStringLiteral("|Aplicaciones Quorvane (*.kvl)|*.kvl"));
    EXPECT_EQ(core.Libreria(), QStringLiteral("Mini2.Kvl"));
    // The new name is in the file on disk as well as in the store, since the application is read
    // back from that file under the new library.
    EXPECT_TRUE(fileText(path).contains(QStringLiteral("<LIB>Libreria\r\nMini2.Kvl\r\n</LIB>")));
    EXPECT_EQ(core.PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1")), QStringLiteral("KOTRO"));
    EXPECT_TRUE(text().contains(QStringLiteral("<:AUTCFG>OTRO|2")));  // the new library's settings merged
    EXPECT_EQ(mainWindowFake.calls.filter(QStringLiteral("Retardo")), QStringList{QStringLiteral("RetardoCore(1000)")});
    // The build is told to open once, after the change has gone through; the refused and failed
    // changes below leave this list empty.
    EXPECT_EQ(buildFake.calls, QStringList{QStringLiteral("OPEN")});
    EXPECT_EQ(dialogFake.calls.last(),
              QStringLiteral("MSG|TIME=10000|La Librería ha Sido Cambiada\r\n\r\nEs Posible que deba "
                             "Reconfigurar Entradas|Ok|0|"));
}

TEST_F(LibraryChange, RefusedChangesLeaveApplicationAndFileAsTheyWere) {
    // The two refusals come at different points: mustSave is decided before the library dialog
    // opens, notValid after the user has answered it.
    const QString notValid = QStringLiteral("La Librería Seleccionada No es Válida");
    const QString mustSave = QStringLiteral("Debe Salvar el Programa Antes de Cambiar de Librería");
    // A compatible library that is not in the library folder, from which the application would be read back.
    testenv::writeBytes(workPath(QStringLiteral("Suelta.Kvl")),
                        ansi::encode(fileText(fixturePath(QStringLiteral("Mini2.Kvl")))
                                         .replace(QStringLiteral("Mini2.Kvl"), QStringLiteral("Suelta.Kvl"))));
    struct Row {
        const char* what;
        bool modified;
        QString appName;
        QString answer;
        QString message;  // "" no message
    };
    // The same library is recognised by its file name whatever the folder or letter case, as
    // "/otra/MINI.KVL" against Mini.Kvl shows. An unreadable library has its own message with the
    // path; the other answers get the general one.
    const Row rows[] = {
        {"unsaved changes", true, QStringLiteral("Mini.Kvr"), QString(), mustSave},
        {"no file of its own", false, QString(), QString(), mustSave},
        {"cancelled dialog", false, QStringLiteral("Mini.Kvr"), QString(), notValid},
        {"same library", false, QStringLiteral("Mini.Kvr"), QStringLiteral("/otra/MINI.KVL"), notValid},
        {"incompatible model", false, QStringLiteral("Mini.Kvr"), programPath(QStringLiteral("Kvl/Kx.Kvl")), notValid},
        {"unreadable library", false, QStringLiteral("Mini.Kvr"), programPath(QStringLiteral("Kvl/Nada.Kvl")),
         QStringLiteral("Error al Recuperar el Archivo  ") + programPath(QStringLiteral("Kvl/Nada.Kvl"))},
        {"library outside the library folder", false, QStringLiteral("Mini.Kvr"),
         workPath(QStringLiteral("Suelta.Kvl")), notValid},
    };
    for (const Row& r : rows) {
        indicatorFake.modified = r.modified;
        mainWindowFake.appName = r.appName;
        fileDialogFake.calls.clear();
        // With no answer prepared the dialog fake stands for a cancelled dialog.
        fileDialogFake.answers = r.answer.isEmpty() ? QStringList() : QStringList{r.answer};
        dialogFake.calls.clear();
        core.Cambiarlibreria();
        EXPECT_EQ(dialogFake.messages(), QStringList{r.message}) << r.what;
        // From here on the checks are the same for every row: library, stored text and file bytes
        // must be those from before, and no build may have been started.
        EXPECT_EQ(core.Libreria(), QStringLiteral("Mini.Kvl")) << r.what;
        EXPECT_EQ(text(), before) << r.what;
        EXPECT_EQ(testenv::readBytes(path), original) << r.what;
        EXPECT_TRUE(buildFake.calls.isEmpty()) << r.what;
        if (r.message == mustSave) {
            EXPECT_TRUE(fileDialogFake.calls.isEmpty()) << r.what;
        }
    }
}

// The application is written and read back around a wait of a second, in which window events go on: an open given
// then does not run (the change would read its own file back over the application opened, under that one's name),
// the status line says why, and the change goes through.
TEST_F(LibraryChange, AnOpenGivenWhileTheChangeWaitsDoesNotRun) {
    // Plays the events a window goes on handling during the wait: the given function runs inside
    // RetardoCore, after the application has been written and before it is read back.
    class WaitingWindow : public FakeMainWindow {
    public:
        std::function<void()> meanwhile;
        void RetardoCore(int ms) override {
            FakeMainWindow::RetardoCore(ms);
            if (meanwhile) meanwhile();
        }
        // Keeps the name given, so that an open that did run would show as another application
        // name below.
        void SetAppName(const QString& name, int) override { appName = name; }
    } window;
    window.appName = mainWindowFake.appName;
    window.dirName = mainWindowFake.dirName;
    // Declared after the window, so it is destroyed before it.
    PortGuard<MainWindowPort> windowGuard(&window);
    const QString other = workPath(QStringLiteral("Otra.Kvr"));
    testenv::writeBytes(other, original);
    // The same open a user would give from the dialog; folder, filter and title are passed as
    // variables and not looked at afterwards.
    window.meanwhile = [] {
        QString folder, filter, title;
        Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title);
    };
    // The second answer would be taken by the open dialog if it came up. A single recorded call
    // therefore shows that the open stopped before asking.
    fileDialogFake.answers << programPath(QStringLiteral("Kvl/Mini2.Kvl")) << other;

    core.Cambiarlibreria();
    EXPECT_EQ(fileDialogFake.calls.size(), 1);  // the library's, no open dialog
    EXPECT_EQ(window.appName, QStringLiteral("Mini.Kvr"));
    EXPECT_EQ(core.Filenme(), path);
    EXPECT_EQ(core.Libreria(), QStringLiteral("Mini2.Kvl"));
    // The same check from the side of the other file: the change wrote to its own path and not to
    // Otra.Kvr.
    EXPECT_EQ(testenv::readBytes(other), original);
    EXPECT_FALSE(
        indicatorFake.calls.filter(QStringLiteral("Espere: Hay un Cambio de Librería en Curso,NO_FOCUS")).isEmpty())
        << indicatorFake.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LibraryChange, FailedSaveKeepsTheOldLibrary) {
    // The folder does not exist, so the change fails at its first step, writing the application
    // with the new library, and the old name has to be put back in the store.
    mainWindowFake.dirName = workPath(QStringLiteral("NoHay/"));
    fileDialogFake.answers << programPath(QStringLiteral("Kvl/Mini2.Kvl"));
    core.Cambiarlibreria();
    EXPECT_EQ(core.Libreria(), QStringLiteral("Mini.Kvl"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Error: Falla de Escritura en Archivo  ") +
                                                 workPath(QStringLiteral("NoHay/Mini.Kvr"))});
    EXPECT_TRUE(buildFake.calls.isEmpty());
}

// ---- Merging the library's groups ------------------------------------------------------------------------------

using GroupMerge = SmallFiles;

TEST_F(GroupMerge, RecordMergeForcesFillsAndKeepsFields) {
    // A field with "*" replaces the stored one, a field with "&" fills an empty one, a plain field
    // leaves the stored one. With 4800, "", "", 7, x stored, the result is 9600, 1, "", 7: the 8
    // is not used although the third field is empty, and x goes because the library record has
    // four fields.
    const QString line = QStringLiteral("\r\n<:DVC003>*9600|&1|8|");
    struct Row {
        const char* what;
        QString body;
        QString merged;
        QString after;
    } rows[] = {
        {"stored record", lines({"<:DVC003>4800|||7|x", "<:DVC004>y"}) + kCrLf, QStringLiteral("<:DVC003>9600|1||7"),
         lines({"<:DVC003>9600|1||7", "<:DVC004>y"}) + kCrLf},
        {"missing record is appended without markers", lines({"<:DVC004>y"}) + kCrLf,
         QStringLiteral("<:DVC003>9600|1|8|"), lines({"<:DVC004>y", "<:DVC003>9600|1|8|"}) + kCrLf},
        {"empty group", kCrLf, QStringLiteral("<:DVC003>9600|1|8|"), lines({"<:DVC003>9600|1|8|"}) + kCrLf},
        {"stored last record without line end", lines({"<:DVC003>4800"}), QStringLiteral("<:DVC003>9600|1||"),
         lines({"<:DVC003>9600|1||"})},
    };
    for (Row& r : rows) {
        // The merged record is the return value, without line ends, and the group's text is
        // changed in place. A record not found is added at the end, with the line's plain fields
        // included.
        EXPECT_EQ(files.Fusionaregistro(line, r.body), r.merged) << r.what;
        EXPECT_EQ(r.body, r.after) << r.what;
    }
    // A new record loses a leading "&", then a leading "*".
    QString body = kCrLf;
    // The order of the two steps decides the result: "*&a" has no leading "&", then loses "*" and
    // becomes "&a"; "&*b" loses both and becomes "b".
    EXPECT_EQ(files.Fusionaregistro(QStringLiteral("\r\n<:AUTCFG>*&a|&*b"), body), QStringLiteral("<:AUTCFG>&a|b"));
}

TEST_F(GroupMerge, GroupBlocksAreMergedInPlaceOrMadeInTheContainer) {
    setText(
        lines({"<PRG>P", "<IFZ>I", "<BHV>Comp", "<:BHV000>All|x", "</BHV>", "<TBL>T", "</TBL>", "</IFZ>", "</PRG>"}));
    // The block exists, so its heading "Comp" stays and "Nuevo" is not used. In the first record
    // "All" is forced and x stays; the second record is new and is added; the comment line is not
    // a record and is skipped.
    files.Fusionagrupo(QStringLiteral("BHV"), QStringLiteral("IFZ"),
                       lines({"<:BHV000>*All|y", "<:BHV001>*Initializing|", "// comentario"}), QStringLiteral("Nuevo"));
    files.Fusionagrupo(QStringLiteral("TBL"), QStringLiteral("IFZ"), lines({"<:TBL001>&T1|&0"}),
                       QStringLiteral("Nuevo"));
    // The block is missing, so it is made at the end of the container with the heading given.
    files.Fusionagrupo(QStringLiteral("SON"), QStringLiteral("IFZ"), lines({"<:SON000>&*ON"}),
                       QStringLiteral("Acciones"));
    // Even with no records and no heading the block is made, as an opening and a closing line.
    files.Fusionagrupo(QStringLiteral("AUT"), QStringLiteral("IFZ"), kCrLf, QString());
    EXPECT_EQ(text(), lines({"<PRG>P", "<IFZ>I", "<BHV>Comp", "<:BHV000>All|x", "<:BHV001>Initializing|", "</BHV>",
                             "<TBL>T", "<:TBL001>T1|0", "</TBL>", "<SON>Acciones", "<:SON000>ON", "</SON>", "<AUT>",
                             "</AUT>", "</IFZ>", "</PRG>"}));

    // No container: nothing is merged.
    setText(lines({"<PRG>P", "<BHV>Comp", "</BHV>", "</PRG>"}));
    // The BHV block is there, but outside the container asked for, so it is neither filled nor
    // moved.
    files.Fusionagrupo(QStringLiteral("BHV"), QStringLiteral("IFZ"), lines({"<:BHV000>*All"}), QString());
    EXPECT_EQ(text(), lines({"<PRG>P", "<BHV>Comp", "</BHV>", "</PRG>"}));
}

TEST_F(GroupMerge, GroupsAreRemovedByName) {
    setText(lines({"<PRG>P", "<IFZ>I", "<SYS>S", "<:SYS000>a", "</SYS>", "<VIS>V", "</VIS>", "<OPC>open", "</IFZ>",
                   "<SYS>segundo", "</SYS>", "</PRG>"}));
    // Only the first block of a name goes, with its line break after. A block cut short, whose closing line does not
    // come before the line of another block, goes up to that line.
    EXPECT_EQ(files.Quitagrupos(QStringLiteral("FUN|SYS|OPC|VIS")), QStringList{QStringLiteral("OPC")});
    EXPECT_EQ(text(), lines({"<PRG>P", "<IFZ>I", "</IFZ>", "<SYS>segundo", "</SYS>", "</PRG>"}));

    // A cut block never takes with it what stands up to a later closing line of its name; a routine's block, whose
    // nested blocks have longer names, goes whole.
    setText(lines({"<PRG>P",           "<IFZ>I",       "<FUN>F",       "<:FUN000>a",  "<:FUN0",
                   "<SIP>S",           "<:SIP000>b",   "</SIP>",       "<FUN>F",      "<:FUN000>a",
                   "</FUN>",           "</IFZ>",       "<RUT>Rutinas", "<;RUT001>R|", "<RINRUT001>E",
                   "<:RIN000RUT001>x", "</RINRUT001>", "</RUT001>",    "</RUT>",      "</PRG>"}));
    // The first FUN block ends at the line of SIP, its broken last record included, and the second
    // FUN block stays whole. In RUT the line "</RUT001>" must not be taken for the end of the
    // group, or "</RUT>" would be left behind.
    EXPECT_EQ(files.Quitagrupos(QStringLiteral("FUN|RUT")), QStringList{QStringLiteral("FUN")});
    EXPECT_EQ(text(), lines({"<PRG>P", "<IFZ>I", "<SIP>S", "<:SIP000>b", "</SIP>", "<FUN>F", "<:FUN000>a", "</FUN>",
                             "</IFZ>", "</PRG>"}));
}

// A group block cut short is the block the merge fills: it gets its closing line back before the next block.
TEST_F(GroupMerge, AGroupBlockCutShortIsMergedAndClosed) {
    setText(lines({"<PRG>P", "<IFZ>I", "<SON>Acciones", "<:SON000>O", "<BOL>B", "<:ONN000>ON", "</BOL>", "<SON>Otro",
                   "</SON>", "</IFZ>", "</PRG>"}));
    // True reports that the block was cut short and has been closed. The new record and the
    // closing line go before BOL, and the later block of the same name is left alone.
    EXPECT_TRUE(files.Fusionagrupo(QStringLiteral("SON"), QStringLiteral("IFZ"),
                                   lines({"<:SON000>*ON|", "<:SON001>*SET|"}), QStringLiteral("Acciones")));
    // BOL has its closing line, so the answer is false although its record was changed by the
    // merge.
    EXPECT_FALSE(files.Fusionagrupo(QStringLiteral("BOL"), QStringLiteral("IFZ"), lines({"<:ONN000>*ON|*1"}),
                                    QStringLiteral("Estados")));
    EXPECT_EQ(text(), lines({"<PRG>P", "<IFZ>I", "<SON>Acciones", "<:SON000>ON|", "<:SON001>SET|", "</SON>", "<BOL>B",
                             "<:ONN000>ON|1", "</BOL>", "<SON>Otro", "</SON>", "</IFZ>", "</PRG>"}));
}

// The load merges every library group, the automaton settings and the fixed settings.
TEST_F(GroupMerge, LoadMergesTheLibrary) {
    // The library texts are set by hand, so the merge is checked without reading a file. The
    // spaces in the CLK heading, in AUTCFG and around the SMS line are there to be trimmed.
    Classcore::LibraryTexts lib;
    lib.amb = lines({"<AMB>", "<:$OPRMED>ACC:m_med", "</AMB>"});
    lib.rsc = lines({"<RSC>", "<:AUTPRP>x|K|", "<BHV>=Comportamientos|*9", "<:BHV000>*All|", "</BHV>", "<SON>=Acciones",
                     "<:SON000>*ON", "</SON>", "<CLK>  =Relojes  ", "</CLK>", "<FUN>=Funciones", "<:FUN000>*F1",
                     "</FUN>", "<:AUTCFG>*CPU|*8   ", "<SMS>", " {0080 MV1 0080 #1 x} ", "</SMS>", "</RSC>"});
    files.setLib(lib);
    // BHV is merged in place, whereas the old FUN and KYB blocks must go: FUN is made anew from
    // the library and KYB does not come back. The two TBL records differ in the field after
    // "FIND=>", filled in one and empty in the other.
    setText(lines({"<PRG>P",
                   "<IFZ>I",
                   "<BHV>Viejo|1",
                   "<:BHV000>Todo|z",
                   "</BHV>",
                   "<FUN>F",
                   "<:FUN000>vieja",
                   "</FUN>",
                   "<KYB>K",
                   "</KYB>",
                   "<DVC>D",
                   "<:DVC011>Op|1|0|||||",
                   "<:DVC014>Tr|9600|200|0|0|0|0|0|0",
                   "</DVC>",
                   "<:TBL003>Rdr|1|FIND=>RDR|INP002;OUT001||R||",
                   "<:TBL004>Rdi|1|FIND=>RDI||||||",
                   "</IFZ>",
                   "<APP>Aplicación",
                   "</APP>",
                   "</PRG>"}));
    files.Actualizaversion();
    // In the BHV heading "Viejo" stays and "*9" is forced. CLK has no records and makes no block.
    // The empty field of TBL004 is filled with a text built on m_med from $OPRMED, while the
    // filled one of TBL003 is kept. The APP heading is padded with empty fields.
    EXPECT_EQ(text(), lines({"<PRG>P",
                             "<IFZ>I",
                             "<BHV>Viejo|9",
                             "<:BHV000>All|z",
                             "</BHV>",
                             "<DVC>D",
                             "<:DVC011>Op|0|0|||||",
                             "<:DVC014>Tr|SYSTEM|200|0|0|0|0|0|0",
                             "</DVC>",
                             "<:TBL003>Rdr|1|FIND=>RDR|INP002;OUT001||R||",
                             "<:TBL004>Rdi|1|FIND=>RDI|&m_med(2);&(1)|||||",
                             "<SON>Acciones",
                             "<:SON000>ON",
                             "</SON>",
                             "<AUT>",
                             "<:AUTCFG>CPU|8",
                             "</AUT>",
                             "<FUN>Funciones",
                             "<:FUN000>F1",
                             "</FUN>",
                             "</IFZ>",
                             "<APP>Aplicación|||||||||||||||||||||||||||||||",
                             "</APP>",
                             "</PRG>"}));
    // The SMS block does not go into the application: its line is handed to the simulation module,
    // trimmed.
    EXPECT_EQ(Modulesimula::pseudoCode(), QStringLiteral("{0080 MV1 0080 #1 x}"));
}

}  // namespace
