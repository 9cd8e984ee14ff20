/*
 * Drives the text window through a real Classcore loaded with a small application text, so each
 * check covers both what the box shows and what reaches the stored text. A test opens a function,
 * a document, compiler output or a listing, changes the box or sends key releases, picks from the
 * options menu, and closes the window. Text travels from the store with CR LF line ends into a box
 * that uses LF, and back again on closing if the mode and the way of closing allow it.
 */
#include <gtest/gtest.h>

#include "common/testenv.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include <ostream>

#include "shell/ui/formtext.h"
#include "store/classcore.h"

// Kept in the global namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup and prints failing strings as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testenv::lines;

// The expectations below depend on these records: Oculto differs from its neighbours in its XX
// field and is left out of the variables, the ARG fields of Parada become "Parada(a,b);", and the
// body of Filtro is what lies between its header line and its closing brace.
QString application() {
    return lines({"<PRG>Aplicación",
                  "<SYS>Especiales",
                  "<:SYS000>Reloj_sistema|||||||TX|",
                  "<:SYS001>Oculto|||||||XX|",
                  "<:SYS002>Contador|||||||TX|",
                  "</SYS>",
                  "<CLK>Relojes",
                  "<:CLK000>Decimas|",
                  "</CLK>",
                  "<PLS>Destellos",
                  "<:PLS000>Pulso_1|",
                  "</PLS>",
                  "<ROM>Tablas|1|4|1|",
                  "<:ROM000>Curva[4]|4|p=0||0;0;0;0|||||||",
                  "</ROM>",
                  "<RDR>Redirecciones",
                  "<:RDR000>Salto|",
                  "</RDR>",
                  "<FUN>Funciones",
                  "<:FUN000>Arranque|||1|||||||||ARG.x|||||||||",
                  "<:FUN001>Parada|||2|||||||||ARG.a|ARG.b||||||||",
                  "</FUN>",
                  "<KTE>Constantes",
                  "<:KTE000>Limite|10|Fix|||||||||",
                  "<:KTE001>Tope|99|Fix|||||||||",
                  "</KTE>",
                  "<COD>Funciones",
                  "<;COD000>Temporal",
                  "void Temporal(void){",
                  "}",
                  "</COD000>",
                  "<;COD001>Filtro",
                  "void Filtro(void){",
                  "a = 1;",
                  "b = (2);",
                  "}",
                  "</COD001>",
                  "</COD>",
                  "<DOC000APP>Documentación",
                  "Primera línea",
                  "</DOC000APP>",
                  "</PRG>"});
}

class FormtextTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the window already exists when the text is
    // loaded; the tests open their text after that.
    FormtextTest() { app.setCoreText(application()); }

    // Puts the text into the box with the caret after its last character, then releases a key.
    void typeAtEnd(const QString& text, int key, const QString& keyText) {
        win.box()->setPlainText(text);
        // Replacing the text puts the cursor back at the start, so the caret has to be moved
        // before the key arrives.
        win.setCaret(static_cast<int>(text.size()));
        // Without a key press the box inserts nothing itself, so the text passed in must already
        // end with the point that the release stands for.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(win.box(), &release);
    }
    // Hidden actions are skipped because the menu can hold entries that are not on offer; a
    // separator is given as "-".
    QStringList shownOptions() const {
        QStringList out;
        for (QAction* a : win.optionsMenu()->actions())
            if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    void pick(int index) {
        win.optionsMenu()->hide();
        // The index counts every action in the menu, separators and hidden ones included: in the
        // variables list 0 to 3 are the arguments, 4 is a separator and 6 is Contador.
        win.optionsMenu()->actions().at(index)->trigger();
    }

    // Members are destroyed in reverse order, so the window goes first, then the guard, and the
    // store that the guard points to goes last.
    Classcore app;
    PortGuard<Classcore> appGuard{&app};
    Formtext win;
};

}  // namespace

TEST_F(FormtextTest, ATextualFunctionIsEditedWithItsPickListsAndWrittenBackWithCrLf) {
    win.Editatextual(QStringLiteral("COD001.Filtro"), QStringLiteral("Código de la Función Textual  Filtro"));
    EXPECT_EQ(win.logic().Modotexto(), QStringLiteral("FUNCIONAL"));
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Código de la Función Textual  Filtro"));
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("a = 1;\nb = (2);"));
    EXPECT_FALSE(win.box()->isReadOnly());
    EXPECT_EQ(win.statusLabel()->text(), QStringLiteral("  Digite \"v.\" Para Agregar Variables, \"k.\" Para Agregar "
                                                        "Constantes o \"f.\" Para Agregar Funciones."));
    // Entries are split by "|". "X:-" turns into a separator in the menu and "X: " into the blank
    // item that closes the list.
    EXPECT_EQ(win.logic().variables(),
              QStringLiteral("|A:<ARG2>|A:<ARG3>|A:<ARG4>|A:<ARG5>|X:-|R:Reloj_sistema|R:Contador|X:-|R:Decimas|"
                             "R:Pulso_1|X:-|R:Curva[4]|R:Salto|X: |"));
    EXPECT_EQ(win.logic().functions(), QStringLiteral("|R:Arranque(x);|R:Parada(a,b);"));
    EXPECT_EQ(win.logic().constants(), QStringLiteral("|R:#Limite|R:#Tope"));

    // "v." after a line break offers the variables.
    typeAtEnd(QStringLiteral("a = 1;\nb = (2);\nv."), Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(shownOptions(), (QStringList{"<ARG2>", "<ARG3>", "<ARG4>", "<ARG5>", "-", "Reloj_sistema", "Contador",
                                           "-", "Decimas", "Pulso_1", "-", "Curva[4]", "Salto", " "}));
    pick(6);
    // The picked name goes in after the point with a "$" before it, and the caret must end up
    // behind it so that typing can go on.
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("a = 1;\nb = (2);\nv.$Contador"));
    EXPECT_EQ(win.caret(), QStringLiteral("a = 1;\nb = (2);\nv.$Contador").size());

    // "F." after "=" offers the functions; "k." after "(" the constants.
    typeAtEnd(win.box()->toPlainText() + QStringLiteral(" = F."), Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(shownOptions(), (QStringList{"Arranque(x);", "Parada(a,b);"}));
    pick(1);
    typeAtEnd(win.box()->toPlainText() + QStringLiteral("(k."), Qt::Key_Period, QStringLiteral("."));
    pick(0);
    // The capital "F." typed above comes back as "f.", and the constant listed as "#Limite" is
    // inserted as "$Limite", without its "#".
    const QString edited = QStringLiteral("a = 1;\nb = (2);\nv.$Contador = f.$Parada(a,b);(k.$Limite");
    EXPECT_EQ(win.box()->toPlainText(), edited);

    // Closing writes the function back with CR LF line ends.
    win.close();
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(app.Rutcode(QStringLiteral("COD001")),
              QString(edited).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    // Checks the surroundings too: the header line, the closing brace and the end mark must
    // survive when the body between them is replaced.
    EXPECT_TRUE(
        app.coreText().contains(QStringLiteral("void Filtro(void){\r\na = 1;\r\nb = (2);\r\nv.$Contador = "
                                               "f.$Parada(a,b);(k.$Limite\r\n}\r\n</COD001>")));
}

TEST_F(FormtextTest, PickListsOpenOnlyAfterASeparatorAndWithTwoItems) {
    win.Editatextual(QStringLiteral("COD001.Filtro"), QStringLiteral("t"));
    struct Case {
        const char* text;
        bool opens;
    };
    // The character before the letter decides. Start of text, space, bracket or operator opens the
    // list in either letter case; a letter, digit or underscore means the point belongs to a
    // longer name, as in "xv.".
    const Case cases[] = {{"v.", true},   {"x v.", true}, {"(V.", true}, {"]v.", true}, {"*k.", true}, {"xv.", false},
                          {"_v.", false}, {"1f.", false}, {"a.", false}, {".", false},  {"=f.", true}, {"-K.", true}};
    for (const auto& c : cases) {
        win.optionsMenu()->hide();
        // Clears what the previous case left visible, otherwise a case that opens nothing would
        // still find options shown.
        for (QAction* a : win.optionsMenu()->actions()) a->setVisible(false);
        typeAtEnd(QString::fromUtf8(c.text), Qt::Key_Period, QStringLiteral("."));
        EXPECT_EQ(!shownOptions().isEmpty(), c.opens) << c.text;
    }
    // With one constant only no list opens; an empty sub-list ends the variables list.
    EXPECT_EQ(FormtextLogic::optionCaptions(QStringLiteral("|R:#Limite")), QStringList());
    EXPECT_EQ(FormtextLogic::optionCaptions(QStringLiteral("|")), QStringList());
    // The empty entry in "||" stops the reading after "<ARG2>" and "-", so Decimas is dropped.
    EXPECT_EQ(FormtextLogic::optionCaptions(QStringLiteral("|A:<ARG2>|X:-||X:-|R:Decimas")),
              (QStringList{"<ARG2>", "-"}));
}

TEST_F(FormtextTest, EscapeAndTheBlankItemRemoveTheLetterAndThePoint) {
    win.Editatextual(QStringLiteral("COD001.Filtro"), QStringLiteral("t"));
    typeAtEnd(QStringLiteral("x = v."), Qt::Key_Period, QStringLiteral("."));
    pick(13);  // the blank item
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("x = "));
    typeAtEnd(QStringLiteral("ab"), Qt::Key_Escape, QString());
    EXPECT_EQ(win.box()->toPlainText(), QString());
    // Two characters are needed: "ab" became empty, while a single "a" stays as it is.
    typeAtEnd(QStringLiteral("a"), Qt::Key_Escape, QString());
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("a"));
    // Closing at once writes nothing back.
    win.Cierratexto(-1);
    // The box holds "a" at this point, so the old body in the store shows that the close wrote
    // nothing.
    EXPECT_EQ(app.Rutcode(QStringLiteral("COD001")), QStringLiteral("a = 1;\r\nb = (2);"));
}

TEST_F(FormtextTest, CompilerOutputAndListingsAreReadOnlyAndNeverWrittenBack) {
    const QString before = app.coreText();
    win.Presentacompila(QStringLiteral("xx.c:3: error\r\nlínea 2"));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Resultado de la Compilación"));
    EXPECT_TRUE(win.box()->isReadOnly());
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("xx.c:3: error\nlínea 2"));
    EXPECT_EQ(win.statusLabel()->text(), QString());
    win.close();
    win.Presentalistado(QStringLiteral("<PRG>\r\nuno"), QStringLiteral("Listado de Edición"));
    EXPECT_EQ(win.logic().Modotexto(), QStringLiteral("LISTADO"));
    EXPECT_TRUE(win.box()->isReadOnly());
    // The read-only flag stops the user, not calls from code, so Escape does alter the box here.
    // The stored text must stay the same because of the mode, not because the box was unchanged.
    typeAtEnd(QStringLiteral("<PRG>\nuno"), Qt::Key_Escape, QString());  // removes two characters, writes nothing
    win.close();
    EXPECT_EQ(app.coreText(), before);
}

TEST_F(FormtextTest, DocumentsAreWrittenBackOnlyWhenChanged) {
    win.Editadocumentos(QStringLiteral("Aplicación"), app.Documento(QStringLiteral("APP")), QStringLiteral("APP"));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Documentación de Aplicación"));
    EXPECT_EQ(win.box()->toPlainText(), QStringLiteral("Primera línea\n"));
    // Taken after opening, so the comparison covers the closing alone.
    const QString before = app.coreText();
    win.close();
    EXPECT_EQ(app.coreText(), before);
    win.Editadocumentos(QStringLiteral("Aplicación"), app.Documento(QStringLiteral("APP")), QStringLiteral("APP"));
    win.box()->setPlainText(QStringLiteral("Primera línea\nSegunda"));
    win.close();
    // The new text has no line end after "Segunda"; the stored document gains one, and its inner
    // LF becomes CR LF.
    EXPECT_EQ(app.Documento(QStringLiteral("APP")), QStringLiteral("Primera línea\r\nSegunda\r\n"));
}

TEST_F(FormtextTest, TheMainWindowClosingLetsTheWindowCloseWithoutWritingBack) {
    win.Editatextual(QStringLiteral("COD001.Filtro"), QStringLiteral("t"));
    win.box()->setPlainText(QStringLiteral("cambiado"));
    // A flag of -1 says the main window is closing; the changed box is then dropped and the
    // function keeps its old body.
    win.setClosingFlag([] { return -1; });
    win.close();
    EXPECT_EQ(app.Rutcode(QStringLiteral("COD001")), QStringLiteral("a = 1;\r\nb = (2);"));
}
