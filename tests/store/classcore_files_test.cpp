// Application and library files: the shipped template and library, open and save byte for byte, the library
// name, refused opens that keep the previous application, the system file and its include lines.
#include "filestest.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The application text of a file: its PRG block with the CR LF before it.
QString prgOf(const QString& fileText) {
    const int open = fileText.indexOf(QStringLiteral("\r\n<PRG>"));
    const int close = fileText.indexOf(QStringLiteral("\r\n</PRG>"));
    return fileText.mid(open, close + 8 - open);
}

class ApplicationFiles : public FilesTest {
protected:
    QString templatePath() const { return programPath(QStringLiteral("Kvn/Base.Kvn")); }
};

TEST_F(ApplicationFiles, ShippedTemplateOpensWithItsLibraryAndSavesByteForByte) {
    ASSERT_EQ(core.Leerarchivo(templatePath()), -1);
    EXPECT_EQ(core.Libreria(), QStringLiteral("S08SH32.Kvl"));
    EXPECT_EQ(core.Ambtag(QStringLiteral("$TIPOAMB")), QStringLiteral("VARNOK"));
    EXPECT_EQ(core.Version(), QStringLiteral("4.3.1"));
    EXPECT_EQ(core.Filenme(), templatePath());
    // The template is a fixed point of the load: nothing is upgraded or merged into something new.
    const QString original = fileText(templatePath());
    EXPECT_EQ(text(), prgOf(original));
    EXPECT_TRUE(dialogFake.messages().isEmpty()) << dialogFake.calls.join(QLatin1Char('\n')).toStdString();

    QString saved = workPath(QStringLiteral("Copia.Kvr"));
    core.Guardarchivo(saved, Moduledraw::Textodibujos());
    EXPECT_EQ(fileText(saved), original);
    EXPECT_EQ(testenv::readBytes(saved), testenv::readBytes(templatePath()));
}

TEST_F(ApplicationFiles, LibraryTextsAreReadWithTheSystemFileIncluded) {
    ASSERT_EQ(core.Leerarchivo(templatePath()), -1);
    const Classcore::LibraryTexts& lib = files.lib();
    EXPECT_TRUE(lib.amb.startsWith(QStringLiteral("\r\n<AMB>")));
    EXPECT_TRUE(lib.rsc.startsWith(QStringLiteral("\r\n<RSC>")));
    EXPECT_TRUE(lib.rsc.endsWith(QStringLiteral("</RSC>")));
    EXPECT_TRUE(lib.bin.isEmpty());
    EXPECT_TRUE(lib.sys.contains(QStringLiteral("<CABECERA>")));
    const QString destination = core.Coredestin();
    EXPECT_TRUE(destination.contains(QStringLiteral("#define MODO_PRUEBA 0\r\n")));
    EXPECT_FALSE(destination.contains(QStringLiteral("@INCLUDE_SYS")));
    EXPECT_TRUE(destination.contains(QStringLiteral("/* MC9S08SH32:")));
    EXPECT_EQ(core.PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1")), QStringLiteral("KS08SH32"));
    EXPECT_TRUE(core.Ambtag(QStringLiteral("$BURNFILE")).startsWith(Modulegral::Rutatrabajo()));
    EXPECT_EQ(mainWindowFake.calls, QStringList{QStringLiteral("Identview(2,0)")});
}

}  // namespace
