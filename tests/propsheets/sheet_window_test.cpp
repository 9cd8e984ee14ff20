// The settings sheets in the property window on the offscreen platform: the examples folder's directory list
// in the window's cover, and an input sheet's rows placed as widgets, its status texts whole.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeView>

#include <utility>
#include <vector>

#include "platform/longwork.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/settingsheets_install.h"
#include "sheetstest.h"

namespace {

class SheetWindow : public testing::Test {
protected:
    SheetWindow() {
        window.logic().setTimers(&timers);
        folders = addSettingsSheets(window);
    }
    ~SheetWindow() override { window.hide(); }

    QTreeView* list() { return window.coverFrame()->findChild<QTreeView*>(QStringLiteral("Dirlist")); }

    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    sheettest::FakeMain main;
    PortGuard<MainWindowPort> mainGuard{&main};
    sheettest::FakeComm comm;
    PortGuard<CommPort> commGuard{&comm};
    Formprop window;
    sheet::FolderListView* folders = nullptr;
};

TEST_F(SheetWindow, TheDirectoryListStandsInTheCover) {
    QTemporaryDir root;
    const QString chosen = root.path() + QStringLiteral("/Ejemplos");
    QDir().mkpath(chosen + QStringLiteral("/Sub"));
    window.Propcontrol(QStringLiteral("DIRLIST"), chosen + QStringLiteral("/|EXAMPLE|Selección del Directorio"));
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(window.coverFrame()->isVisible());
    EXPECT_EQ(window.windowTitle(), "Selección del Directorio");
    EXPECT_EQ(folders->currentFolder(), chosen);

    window.fixedButton(QStringLiteral("Aplicar"))->click();
    EXPECT_EQ(main.calls, QStringList{"SetExampleDir|" + chosen + "/"});
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(window.isVisible());

    // A folder that does not exist opens the nearest one above it.
    window.Propcontrol(QStringLiteral("DIRLIST"), chosen + QStringLiteral("/No/Existe/|EXAMPLE|Directorio"));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(folders->currentFolder(), chosen);
    window.fixedButton(QStringLiteral("Cancelar"))->click();
    EXPECT_EQ(main.calls.size(), 1);

    // Another sheet covers and uncovers the frame without the list.
    window.Propcontrol(QStringLiteral("TRAZADO"), QString());
    EXPECT_FALSE(list()->isVisible());
}

TEST_F(SheetWindow, InputSheetRowsShareTheirLines) {
    window.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003|ENTRA_4"));
    FormpropLogic& logic = window.logic();
    const int scan = 0;
    const int measured = 0;
    QWidget* button = window.rowWidget(SheetKind::But, scan);
    QWidget* text = window.rowWidget(SheetKind::Txt, measured);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(button->isVisible());
    // The button stands in front of the dotted label of the row beside it, on the same line.
    EXPECT_EQ(logic.buttons()[scan].place.top - 120, logic.texts()[measured].place.top);
    QPushButton* push = qobject_cast<QPushButton*>(button);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), "Iniciar la Lectura");
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(logic.Leecontrol(QStringLiteral("TXT"), QStringLiteral("txt1"), QString()), "Para Comunicar");
}

// Where a line box draws its text: the style's contents, less the box's text margins and the two pixels beside and
// one above and below the text that QLineEdit keeps.
QRect textArea(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, box)
        .marginsRemoved(box->textMargins())
        .adjusted(2, 1, -2, -1);
}

// The lines a word-wrapped text takes in a width, as QPainter lays them out: their tops, widths and heights.
std::vector<QRectF> laidLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<QRectF> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        lines.emplace_back(0, y, line.naturalTextWidth(), line.height());
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

// The columns from the first to the last dark pixel of an image's rows between two rows.
std::pair<int, int> ink(const QImage& image, int top, int bottom) {
    int left = image.width();
    int right = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A read-only box shows its whole text: on one line, or on as many lines of its width as the text's words need, and
// what the screen shows has each line inked from the text's start to its end, within the box.
void expectShowsWhole(QLineEdit* box, const std::string& at) {
    const QString text = box->text();
    const QFontMetrics fm = box->fontMetrics();
    const QRect area = textArea(box);
    const bool oneLine = fm.horizontalAdvance(text) <= area.width();
    const std::vector<QRectF> lines = laidLines(text, box->font(), oneLine ? QWIDGETSIZE_MAX : area.width());
    const qreal height = lines.empty() ? 0 : lines.back().bottom();
    EXPECT_TRUE(oneLine || height <= area.height())
        << at << ": " << text.toStdString() << " in " << area.width() << "x" << area.height();
    const QImage image = box->grab().toImage();
    const int top = area.top() + int(oneLine ? 0 : (area.height() - height) / 2);
    for (const QRectF& line : text.isEmpty() ? std::vector<QRectF>() : lines) {
        const auto [left, right] = oneLine ? ink(image, area.top(), area.bottom() + 1)
                                           : ink(image, top + int(line.top()), top + int(line.bottom()));
        EXPECT_NEAR(left, area.left(), 3) << at << ": " << text.toStdString();
        EXPECT_NEAR(right, area.left() + line.width(), 4) << at << ": " << text.toStdString();
        EXPECT_LE(right, area.right()) << at;
    }
}

// Every text the input sheet gives its two status rows (the reading's numbers, the words of a closed port, of an input
// without registers, of each answer to the calibration and of each long work that refuses it) shows whole: the box is
// as wide as the text, or as many lines of the box's width as the text's words need are drawn, each inked; the box
// stands clear of the buttons, the other row and its group's frame; the dotted label shows its words whole, or
// nothing, before the box.
TEST_F(SheetWindow, InputSheetStatusTextsShowWhole) {
    const QStringList works{QStringLiteral("Espere: Hay una Compilación o una Programación en Curso"),
                            QStringLiteral("Espere: Hay una Búsqueda de Puertos en Curso"),
                            QStringLiteral("Espere: Se Está Abriendo una Aplicación"),
                            QStringLiteral("Espere: Hay un Cambio de Librería en Curso"),
                            QStringLiteral("Espere: Hay un Envío al Autómata en Curso")};
    const QStringList answers{QStringLiteral("NOSEND"), QStringLiteral("EXC:02"), QStringLiteral("EXC:0B"), QString(),
                              QStringLiteral("4")};
    FormpropLogic& logic = window.logic();
    const auto open = [&](const char* input) {
        window.Propcontrol(QStringLiteral("ENTRADAS"), QLatin1String(input) + QStringLiteral("|ENTRA"));
    };
    const auto apply = [&] { window.fixedButton(QStringLiteral("Aplicar"))->click(); };
    const auto scan = [&] { qobject_cast<QPushButton*>(window.rowWidget(SheetKind::But, 0))->click(); };
    QStringList shown;
    const auto expectWhole = [&](const QString& what) {
        const QRect shape = window.rowWidget(SheetKind::Shp, 2)->geometry();
        QRect boxes[2];
        for (const int row : {0, 1}) {
            const QString at = what + QStringLiteral(", row ") + QString::number(row);
            QWidget* frame = window.rowWidget(SheetKind::Txt, row * 2);
            ASSERT_NE(frame, nullptr) << at.toStdString();
            auto* box = frame->findChild<QLineEdit*>();
            const auto* label = frame->findChild<QLabel*>();
            ASSERT_TRUE(box && label) << at.toStdString();
            shown << box->text();
            expectShowsWhole(box, at.toStdString());
            // Clear of the button on its line and within its group's frame.
            const QRect inSheet(box->mapTo(window.sheetFrame(), QPoint()), box->size());
            boxes[row] = inSheet;
            for (const QPushButton* button : window.sheetFrame()->findChildren<QPushButton*>()) {
                EXPECT_FALSE(button->isVisible() && button->geometry().intersects(inSheet)) << at.toStdString();
            }
            EXPECT_TRUE(shape.adjusted(2, 2, -2, -2).contains(inSheet)) << at.toStdString();
            // The label's words whole, or no label, before the box.
            if (!label->text().isEmpty()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << at.toStdString();
                EXPECT_LT(label->mapTo(window.sheetFrame(), QPoint(label->width(), 0)).x(), inSheet.left())
                    << at.toStdString();
                EXPECT_TRUE(
                    label->text().endsWith(row == 0 ? QLatin1String("Valor Medido") : QLatin1String("Valor Presenta")))
                    << at.toStdString();
            }
        }
        EXPECT_FALSE(boxes[0].intersects(boxes[1])) << what.toStdString();
    };

    open(":INP003");
    apply();
    expectWhole(QStringLiteral("port closed, applied"));
    scan();
    expectWhole(QStringLiteral("port closed, reading"));
    comm.status = QStringLiteral("COMttyUSB0");
    open(":INP009");
    apply();
    expectWhole(QStringLiteral("no registers, applied"));
    scan();
    expectWhole(QStringLiteral("no registers, reading"));
    open(":INP003");
    for (const QString& answer : answers) {
        comm.writeAnswer = answer;
        apply();
        expectWhole(QStringLiteral("answer ") + answer);
    }
    for (const QString& word : works) {
        {
            const LongWork work(word);
            apply();
            expectWhole(word);
        }
        // The work's word goes with the work.
        expectWhole(word + QStringLiteral(", ended"));
    }
    scan();
    for (const char* image : {"FFFFFFFF", "0000FFFF", ""}) {
        comm.image = QLatin1String(image);
        logic.timerTick(0);
        expectWhole(QStringLiteral("reading ") + QLatin1String(image));
    }
    // The reading's numbers leave the boxes at their places, with the labels' dots.
    EXPECT_TRUE(window.rowWidget(SheetKind::Txt, 0)->findChild<QLabel*>()->text().startsWith(QLatin1Char('.')));
    // Every text the sheet gives the rows came by.
    for (const QString& word : works) EXPECT_TRUE(shown.contains(word)) << word.toStdString();
    for (const char* text :
         {"Para Calibrar", "Para Comunicar", "Debe Abrir el Puerto", "La Entrada no Tiene Registros",
          "de Calibración en el Autómata", "de Lectura en el Autómata", "Calibración no Enviada",
          "Revise el Puerto Serial", "Calibración Rechazada", "Excepción Modbus 0B", "Calibración Enviada",
          "Sin Respuesta del Autómata", "y Aceptada por el Autómata", "65535", "0"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
}

// A text too wide for its box takes the room of a caption's dots, never of its words: the output sheet's caption stays
// whole beside a long text of the port's properties, which shows on two lines.
TEST_F(SheetWindow, ACaptionKeepsItsWordsBesideALongText) {
    window.Propcontrol(QStringLiteral("SALIDAS"), QStringLiteral(":OUT000|SALIDA_1"));
    const QString caption = QStringLiteral("Propiedades del puerto de salida");
    window.logic().Asignacontrol(QStringLiteral("TXT"), QStringLiteral("txtprop"),
                                 QStringLiteral("Digital, Modulación de Ancho de Pulso y Contador de Pulsos"));
    QWidget* frame = window.rowWidget(SheetKind::Txt, 1);
    ASSERT_NE(frame, nullptr);
    auto* box = frame->findChild<QLineEdit*>();
    const auto* label = frame->findChild<QLabel*>();
    ASSERT_TRUE(box && label);
    EXPECT_EQ(label->text(), caption);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(caption), label->contentsRect().width());
    EXPECT_LT(label->geometry().right(), box->geometry().left());
    EXPECT_GT(box->height(), box->fontMetrics().lineSpacing() * 2);
    expectShowsWhole(box, "txtprop");
}

}  // namespace
