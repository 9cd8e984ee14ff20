// Text blocks and pictures: asking for them when a text or picture tool is placed, editing a text, deleting an
// unshared block, copying the drawing as a bitmap, and the path and line helpers behind pictures.
#include <QBuffer>

#include "drawing/moduledraw_texts.h"
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// The word is a pattern in which PAT, DIR, NAM and EXT are replaced by the folder path, the last
// folder, the bare name and the extension. A separator is put in where a folder meets the name, so
// "PATNAM" gives "C:\Datos\Planos\motor".
TEST(PictureHelpers, PathPartsAndLineBreaking) {
    const QString path = QStringLiteral("C:\\Datos\\Planos\\motor.bmp");
    // The third argument of the call comes back when the wanted part is not there: "motor.bmp" has
    // no folder path, and in "C:\motor.bmp" the drive does not count as a folder. An empty pattern
    // and ".EXT" alone give it too.
    const struct {
        const char* word;
        const char* path;
        const char* part;
    } rows[] = {{"PAT", "", "C:\\Datos\\Planos"},
                {"DIR", "", "Planos"},
                {"NAM", "", "motor"},
                {"DIR\\NAM.EXT", "", "Planos\\motor.bmp"},
                {"NAM.EXT", "", "motor.bmp"},
                {"PATNAM", "", "C:\\Datos\\Planos\\motor"},
                {".EXT", "", "(defecto)"},
                {"", "", "(defecto)"},
                {"PAT", "motor.bmp", "(defecto)"},
                {"DIR", "C:\\motor.bmp", "(defecto)"},
                {"PAT", "/home/ana/fotos/placa.png", "/home/ana/fotos"},
                {"DIRNAM.EXT", "/home/ana/fotos/placa.png", "fotos/placa.png"}};
    for (const auto& r : rows) {
        // An empty path in a row stands for the sample path above, which is why the case of a
        // truly empty path is checked on its own after the loop.
        const QString p = *r.path ? QString::fromUtf8(r.path) : path;
        EXPECT_EQ(Modulegral::Partesruta(QLatin1String(r.word), p, QStringLiteral("(defecto)")),
                  QString::fromUtf8(r.part))
            << r.word << " " << r.path;
    }
    EXPECT_EQ(Modulegral::Partesruta(QStringLiteral("PAT"), QString(), QStringLiteral("x")), QStringLiteral("x"));

    // Lines are cut at 128 characters and each one ends in a line break. Exactly 128 characters
    // make one line with no empty line after it, 129 put a single character on the second, and
    // empty input stays empty.
    EXPECT_EQ(Modulegral::Cortalineas(QString()), QString());
    EXPECT_EQ(Modulegral::Cortalineas(QString(128, QLatin1Char('A'))), QString(128, QLatin1Char('A')) + "\r\n");
    EXPECT_EQ(Modulegral::Cortalineas(QString(129, QLatin1Char('A'))), QString(128, QLatin1Char('A')) + "\r\nA\r\n");
}

TEST(PictureHelpers, UserTextThatLooksLikeATagIsRecognised) {
    // A "<" counts as a tag when a letter, "/", "%", ";" or ":" follows it directly. The spaced,
    // "<=" and "<1>" cases further down show that comparisons and numbers are still accepted as
    // text.
    for (const char* bad : {"fin </TXT>", "<DIB>", "a<b", "<%x", "<;TSK001>", "<:TOT>"})
        EXPECT_TRUE(holdsTag(QLatin1String(bad))) << bad;
    for (const char* good : {"a < b", "x<=3", "<1>", "texto", "flecha ->"})
        EXPECT_FALSE(holdsTag(QLatin1String(good))) << good;
    // The bar separates the fields of a record, so one typed by the user is swapped for the broken
    // bar; left in, it would shift every field after it.
    EXPECT_EQ(fieldValue(QStringLiteral("a|b")), QStringLiteral("a¦b"));
}

class TextsAndPictures : public EditorTest {
protected:
    // The palette is drawn before each test, since placing a text from it begins with a press at a
    // point of the palette.
    TextsAndPictures() { Dibujapaleta(Paletasimbolos(), &view.paletteCanvas, view, 2, 0); }
    // The text tool's new element record at (x, y).
    static QString textTool(float x, float y) { return Armaelemento(QStringLiteral("ET%002.ETT003"), placing(x, y)); }
    // A picture file of the given size in bytes (a PNG padded with a trailing chunk of zeros).
    QString pictureFile(int bytes) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The bytes after the end of a PNG are ignored when it is read, so the padded file still
        // opens as a picture while having the exact size asked for. The size must not be below
        // that of the encoded image, or nothing is added.
        data.append(QByteArray(bytes - data.size(), '\0'));
        const QString path = work.path() + QStringLiteral("/foto%1.png").arg(bytes);
        // The file is closed when f goes out of scope, which writes out its data before the caller
        // uses the returned path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
    int blocks() const { return static_cast<int>(Textobloques().count(QStringLiteral("</TXT>"))); }
};

TEST_F(TextsAndPictures, TheTextToolAsksForItsTextAndSharesEqualBlocks) {
    const QString record = textTool(1000, 1000);
    // Characters 0 to 8 are the key in its brackets and the first bar, so the block name fills
    // positions 9 to 14. The checks below rely on this layout when they cut with left(9), mid(9,
    // 6) and mid(15).
    ASSERT_EQ(record.mid(7, 9), QStringLiteral(">|TXLTXT|"));
    // One answer is used up for each prompt, in this order: text without a final line break, the
    // same text with one, and a cancel.
    view.answers = {QStringLiteral("Motor principal"), QStringLiteral("Motor principal\r\n"), view.kCancel};
    const QString first = engine(QStringLiteral("GET_TEXT"), record);
    EXPECT_EQ(first, record.left(9) + QStringLiteral("TXT000") + record.mid(15));
    ASSERT_EQ(view.prompts.size(), 1);
    EXPECT_EQ(view.prompts.at(0).title, QStringLiteral("Edición de bloques de texto"));
    EXPECT_EQ(view.prompts.at(0).message, QStringLiteral("Edite el texto"));
    EXPECT_TRUE(view.prompts.at(0).shown[TextPanel::Multi]);
    // The first answer had no line break at its end, and the stored block has one. Adding it
    // before blocks are compared is what lets the second answer match.
    EXPECT_EQ(Textobloques(), crlf({"<TEX>", "<TXT000>|", "TXT=Motor principal", "</TXT>", "</TEX>"}));
    // The same text, already ended by a line break, gets the same block.
    EXPECT_EQ(engine(QStringLiteral("GET_TEXT"), record).mid(9, 6), QStringLiteral("TXT000"));
    EXPECT_EQ(blocks(), 1);
    // Cancelled: no record, no block.
    EXPECT_EQ(engine(QStringLiteral("GET_TEXT"), record), QString());
    EXPECT_EQ(blocks(), 1);

    // Placed from the palette, the element names its block and shows its text.
    view.answers = {QStringLiteral("Bomba\r\nde agua")};
    logic.paletteDown(160, 160);
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 2000, 3000);
    ASSERT_EQ(elements().size(), 1);
    // TXT000 already holds "Motor principal", so the different text opens a second block.
    EXPECT_EQ(fieldOf(elements().at(0).mid(1, 6), 1), QStringLiteral("TXT001"));
    // The block has two lines, and each is drawn by a text operation of its own.
    EXPECT_EQ(view.drawingCanvas.of(QStringLiteral("text"), true).size(), 2);
}

TEST_F(TextsAndPictures, EditingATextChangesEveryElementThatShowsIt) {
    view.answers = {QStringLiteral("Uno")};
    const QString a = add(engine(QStringLiteral("GET_TEXT"), textTool(1000, 1000)));
    // The second element is given the block's name by hand, without a prompt, so that two elements
    // share TXT000 before the edit.
    const QString b = add(textTool(1000, 3000).replace(QStringLiteral("TXLTXT"), QStringLiteral("TXT000")));
    view.answers = {QStringLiteral("Dos\r\nlíneas")};
    EXPECT_EQ(engine(QStringLiteral("EDT_TEXT"), QStringLiteral("CON:R&") + b + QStringLiteral("[00]")), QString());
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Multi], QStringLiteral("Uno\r\n"));
    // The edit goes through element b but rewrites the block under the same key, so element a
    // shows the new text without its own record changing.
    EXPECT_EQ(Textobloques(), crlf({"<TEX>", "<TXT000>|", "TXT=Dos", "líneas", "</TXT>", "</TEX>"}));
    EXPECT_EQ(fieldOf(a, 1), QStringLiteral("TXT000"));

    // A text that would close its block is refused and the block kept.
    view.answers = {QStringLiteral("fin\r\n</TXT>\r\nmás")};
    engine(QStringLiteral("EDT_TEXT"), QStringLiteral("DIS:R&") + a + QStringLiteral("[00]"));
    EXPECT_TRUE(Textobloques().contains(QStringLiteral("TXT=Dos")));
    EXPECT_TRUE(view.status.at(3).startsWith(QStringLiteral("Texto no aceptado")));
    view.answers = {QStringLiteral("nuevo </DIB>")};
    EXPECT_EQ(engine(QStringLiteral("GET_TEXT"), textTool(0, 0)), QString());

    // The element deleted while its prompt waited: nothing is written.
    view.onPrompt = [&] {
        Guardaelemento(QString(), QStringLiteral("CL:") + drawingKey + QLatin1Char('.') + b, nullptr,
                       QStringLiteral("NO_SHOW"));
        Guardaelemento(QString(), QStringLiteral("CL:") + drawingKey + QLatin1Char('.') + a, nullptr,
                       QStringLiteral("NO_SHOW"));
        view.texts.texts[TextPanel::Multi] = QStringLiteral("Tres");
        logic.Edittextodibujo(QStringLiteral("ACEPTAR"));
    };
    engine(QStringLiteral("EDT_TEXT"), QStringLiteral("DIS:R&") + a + QStringLiteral("[00]"));
    // Deleting the elements directly through the store left their block behind, so the old text is
    // still there to show that "Tres" was not written.
    EXPECT_TRUE(Textobloques().contains(QStringLiteral("TXT=Dos")));
    // An element without a block changes nothing.
    view.onPrompt = nullptr;
    EXPECT_EQ(engine(QStringLiteral("EDT_TEXT"), QStringLiteral("DIS:R&ETT099[00]")), QString());
}

TEST_F(TextsAndPictures, ASharedBlockGoesWithItsLastElement) {
    view.answers = {QStringLiteral("Compartido")};
    const QString a = add(engine(QStringLiteral("GET_TEXT"), textTool(1000, 1000)));
    const QString b = add(textTool(1000, 3000).replace(QStringLiteral("TXLTXT"), QStringLiteral("TXT000")));
    // Deleting through the dispatcher: select, then "Borrar Componente".
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 1100, 1100);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 1100, 1100);
    logic.Menudibujo(QStringLiteral("btnCancelar"), QString());
    EXPECT_FALSE(drawingText().contains(QLatin1Char('<') + a + QLatin1Char('>')));
    // Element b still names TXT000, so the block must outlive the first deletion; only the second
    // one, which leaves no element using it, brings the count to 0.
    EXPECT_EQ(blocks(), 1);
    logic.Eventodibujo(QStringLiteral("DOWN"), 1, 1100, 3100);
    logic.Eventodibujo(QStringLiteral("MSUP"), 1, 1100, 3100);
    logic.Menudibujo(QStringLiteral("btnCancelar"), QString());
    EXPECT_FALSE(drawingText().contains(QLatin1Char('<') + b + QLatin1Char('>')));
    EXPECT_EQ(blocks(), 0);
}

TEST_F(TextsAndPictures, PicturesComeFromTheClipboardOrAFile) {
    // The picture record is the text tool's record with the placeholder TXLIMG in place of TXLTXT,
    // so the block name sits at the same positions 9 to 14.
    const QString record = Armaelemento(QStringLiteral("ET%002.ETT003"), placing(0, 0))
                               .replace(QStringLiteral("TXLTXT"), QStringLiteral("TXLIMG"));
    // Without a bitmap on the clipboard the file dialog opens at once, in the last picture's folder.
    const QString small = pictureFile(100);
    // Entry 0 of the editing state keeps the full path of the last picture. The dialog is opened
    // with its folder only, and an accepted file replaces the entry.
    Estadoedicion()[0] = work.path() + QStringLiteral("/viejas/antes.png");
    openDialog.answers = {small};
    const QString placed = engine(QStringLiteral("GET_IMAG"), record);
    EXPECT_EQ(placed.mid(9, 6), QStringLiteral("TXT000"));
    EXPECT_TRUE(desktopFake.questions.isEmpty());
    EXPECT_EQ(openDialog.calls,
              QStringList{work.path() + QStringLiteral("/viejas|Archivos gráficos|*.bmp;*.ico;*.jpg;*.png|"
                                                       "Abrir archivo gráficos")});
    EXPECT_EQ(Estadoedicion()[0], small);
    QFile f(small);
    f.open(QIODevice::ReadOnly);
    // A picture is stored as upper-case hexadecimal, two digits a byte, cut like any long text:
    // 100 bytes give 200 digits, one line of 128 and one of 72.
    const QString hex = QString::fromLatin1(f.readAll().toHex()).toUpper();
    EXPECT_EQ(Textobloques(), QStringLiteral("<TEX>\r\n<TXT000>|\r\nIMG=") + hex.left(128) + "\r\n" + hex.mid(128) +
                                  QStringLiteral("\r\n</TXT>\r\n</TEX>\r\n"));

    // A cancelled dialog keeps the folder; 30000 bytes are taken in 469 lines, 30001 are not.
    EXPECT_EQ(engine(QStringLiteral("GET_IMAG"), record), QString());
    EXPECT_EQ(Estadoedicion()[0], small);
    // 30000 bytes are 60000 digits: 468 full lines of 128 take 59904 and the last line holds the
    // remaining 96, which makes 469. The third path was never created, so there is nothing to read
    // from it.
    openDialog.answers = {pictureFile(30000), pictureFile(30001), work.path() + QStringLiteral("/falta.png")};
    const QString big = engine(QStringLiteral("GET_IMAG"), record);
    int at = 0;
    const QString content =
        Leeetiqueta(QStringLiteral("*|") + big.mid(9, 6) + QStringLiteral("(CNT)"), Textobloques(), at);
    // The first four characters are "IMG=", and the empty part after the final line break is
    // skipped, so only lines of digits are counted.
    const QStringList lines = content.mid(4).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 469);
    EXPECT_EQ(lines.last().size(), 96);
    EXPECT_EQ(engine(QStringLiteral("GET_IMAG"), record), QString());
    EXPECT_EQ(engine(QStringLiteral("GET_IMAG"), record), QString());  // not a picture

    // A bitmap on the clipboard: asked first; Yes takes it, No opens the dialog, Cancel stops.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    desktopFake.image = image;
    desktopFake.answers = {QStringLiteral("YES"), QStringLiteral("CANCEL"), QStringLiteral("NO")};
    const QString pasted = engine(QStringLiteral("GET_IMAG"), record);
    ASSERT_FALSE(pasted.isEmpty());
    EXPECT_EQ(desktopFake.questions.first(), QStringLiteral("Desea cargar imagen desde el portapapeles?\r\n"
                                                            "Seleccione \"No\" para abrir un archivo"));
    at = 0;
    const QString stored =
        Leeetiqueta(QStringLiteral("*|") + pasted.mid(9, 6) + QStringLiteral("(CNT)"), Textobloques(), at);
    // Reading the stored digits back into an image proves that the clipboard bitmap was encoded as
    // a complete picture and not merely written as some text.
    const QImage back = QImage::fromData(QByteArray::fromHex(stored.mid(4).remove(QStringLiteral("\r\n")).toLatin1()));
    EXPECT_EQ(back.size(), QSize(2, 2));
    // The count is taken here so that the next two calls can be told apart, since both answer an
    // empty record: Cancel must open no dialog, while No opens one that has no file to give.
    const int dialogs = static_cast<int>(openDialog.calls.size());
    EXPECT_EQ(engine(QStringLiteral("GET_IMAG"), record), QString());
    EXPECT_EQ(openDialog.calls.size(), dialogs);
    EXPECT_EQ(engine(QStringLiteral("GET_IMAG"), record), QString());
    EXPECT_EQ(openDialog.calls.size(), dialogs + 1);

    // An owner that hands its bitmap over once and quits while the question is open: the bitmap asked about is the
    // one taken.
    desktopFake.image = image;
    // The bitmap can be fetched a single time, so it has to be read before the question and kept.
    // A second fetch after the Yes would find nothing and give an empty record.
    desktopFake.imageOnce = true;
    desktopFake.answers = {QStringLiteral("YES")};
    EXPECT_FALSE(engine(QStringLiteral("GET_IMAG"), record).isEmpty());
    EXPECT_EQ(openDialog.calls.size(), dialogs + 1);
}

TEST_F(TextsAndPictures, CopiarImagenPutsTheDrawingOnTheClipboard) {
    ImageCanvas canvas;
    canvas.setSize(300, 300);
    canvas.clear();
    canvas.setDrawWidth(1);
    canvas.line(0, 0, 300, 300, 0);
    // The copy takes its pixels from the view's drawing canvas, so this view hands out a canvas
    // that really paints. The pointer must be set before the command runs, because drawing()
    // dereferences it.
    struct CanvasView : FakeFormdrawView {
        ImageCanvas* image = nullptr;
        DrawCanvas& drawing() override { return *image; }
    } v;
    v.image = &canvas;
    // Old text is put on the clipboard so that the checks can show it was cleared before the
    // bitmap was set.
    desktopFake.text = QStringLiteral("antes");
    Editadibujo(QStringLiteral("IMG_COPY"), 0, 0, v, QString());
    EXPECT_EQ(desktopFake.clears, 1);
    EXPECT_EQ(desktopFake.text, QString());
    // The canvas measures 300 units a side and the bitmap 20 pixels, so 15 units make one pixel.
    // The diagonal line therefore passes through pixel (5, 5), which must be black.
    EXPECT_EQ(desktopFake.image.size(), QSize(20, 20));
    EXPECT_EQ(desktopFake.image.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Muestraestado(Imagen Copiada al Portapapeles,16,0,0)")))
        << indicatorFake.calls.join(QLatin1Char(' ')).toStdString();
    // The same through the menu of an empty area.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 4000, 4000);
    EXPECT_TRUE(view.menuList().contains(QStringLiteral("btnImagecopy;Copiar Imagen")));
    logic.AdminDrwmenu(QStringLiteral("Ediciones"), 1);
    // The count went from 1 to 2, so choosing the menu entry ran the copy once more.
    EXPECT_EQ(desktopFake.clears, 2);
}

}  // namespace
