// The drawing window in the whole program, offscreen: the documentation commands open it, the mouse places,
// selects, drags, sizes, turns and deletes, Ctrl+Z undoes, closing stores the link that the task editor's summary
// and the save question then see, and a task import brings its drawings along.
#include "drawing/ui/formdraw.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "drawing/drawgeometry.h"
#include "drawing/moduledraw_links.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/ui/formdraw_ports.h"
#include "editcontrol/moduleedita.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/systemdesktop.h"
#include "taskeditor/ui/formedit.h"

namespace {

using namespace Moduledraw;

// Runs the whole program with real windows and sends them synthetic events. Checks read the
// drawing text from the store rather than the window's own state, so they see what would be saved.
// The ports are members, hence in place before the constructor body calls start().
class DrawingWindow : public AppTest {
protected:
    DrawingWindow() {
        // The task editor is handed over before start(), and the drawing window is looked up after
        // it, because start() is what loads the windows. If it is not loaded the cast gives null,
        // which the first test checks.
        w.setTaskEditor(taskEditor);
        start();
        draw = qobject_cast<Formdraw*>(w.loadedWindow(QStringLiteral("Formdraw")));
    }

    // A mouse event on a widget at a point given in twips.
    static void mouse(QWidget* widget, QEvent::Type type, double x, double y, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        // There are 15 twips to a pixel. Tests give twips, the unit stored in the elements, and Qt
        // gets pixels.
        const QPointF at(x / 15, y / 15);
        QMouseEvent e(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
    }
    void press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        mouse(draw->drawingArea(), QEvent::MouseButtonPress, x, y, button, button);
    }
    void moveTo(double x, double y, Qt::MouseButtons buttons = Qt::LeftButton) {
        // A move has no button of its own and reports the held ones instead; the default of the
        // left button makes it a drag.
        mouse(draw->drawingArea(), QEvent::MouseMove, x, y, Qt::NoButton, buttons);
    }
    void release(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        mouse(draw->drawingArea(), QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // Passes through the midpoint so that the window gets a move before the last one. With equal
    // end points it acts as a click that selects.
    void drag(double x0, double y0, double x1, double y1) {
        press(x0, y0);
        moveTo((x0 + x1) / 2, (y0 + y1) / 2);
        moveTo(x1, y1);
        release(x1, y1);
    }
    // Chooses the symbol of a palette cell of a category and places it at (x, y).
    void place(int category, int cell, double x, double y) {
        // The category comes first, since the cell number counts within the palette it shows. The
        // added 100 twips put the press inside the cell instead of on its edge.
        draw->categoryButton(category)->click();
        mouse(draw->paletteArea(), QEvent::MouseButtonPress, Modulegral::Celdapaletax(0, cell) + 100,
              Modulegral::Celdapaletay(0, cell) + 100, Qt::LeftButton, Qt::LeftButton);
        press(x, y);
        release(x, y);
    }
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(draw->keyCatcher(), &e);
    }
    // The element records of the current drawing.
    QStringList elements() {
        int pos = 0;
        const QString content =
            Leeetiqueta(QStringLiteral("*|PNT.") + currentDrawing() + QStringLiteral("(CNT)"), drawingText(), pos);
        // Dropping empty parts removes the piece after the last line break, so the size of the
        // list is the number of elements.
        return content.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // value() gives an empty text for an element or field that does not exist, so a failed check
    // reports a difference instead of ending the program.
    QString field(int element, int n) { return elements().value(element).split(QLatin1Char('|')).value(n); }
    // Picks the context-menu item with a command word, as the main window's menu does.
    void choose(const QString& word) {
        const QVector<DrawMenuItem>& items = draw->logic().menuItems();
        // The index sent is the item's place in the whole list, hidden items included, so hidden
        // ones are skipped without renumbering the rest.
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).visible && items.at(i).tag == word) {
                commands::itemClicked(QStringLiteral("mnuDrwEdiciones"), i);
                return;
            }
        ADD_FAILURE() << "no menu item " << word.toStdString();
    }

    MformpalCommands commands{w};
    FormdrawPorts drawings{w};
    Formedit* taskEditor = new Formedit;
    PortGuard<EditorPort> taskEditorGuard{taskEditor};
    Formdraw* draw = nullptr;
};

TEST_F(DrawingWindow, DocumentationCommandsOpenTheItemsDrawings) {
    ASSERT_NE(draw, nullptr);
    // The window is already loaded at start but stays hidden until a documentation command asks
    // for it.
    EXPECT_FALSE(draw->isVisible());
    EXPECT_TRUE(Paletasimbolos().contains(QStringLiteral("<ET%002>")));  // the program's library was read

    // The application's drawing is captioned with the application's name.
    w.SetAppName(QStringLiteral("/apps/Planta.Kvr"), 0);
    commands::Ejecutacomando(QStringLiteral("tbnDocappl"));
    EXPECT_TRUE(draw->isVisible());
    EXPECT_EQ(draw->windowTitle(), QStringLiteral("Documentación de Planta"));
    EXPECT_EQ(Categoriaactual().left(2), QStringLiteral("02"));
    EXPECT_TRUE(draw->categoryButton(2)->isVisible());
    // Closing writes the item's link: a TL$ line with the title and a DO$ line with the drawing's
    // key. It also marks the application as modified, shown by -1.
    draw->close();
    EXPECT_FALSE(draw->isVisible());
    EXPECT_EQ(store.Documento(QStringLiteral("APP")),
              QStringLiteral("TL$=Documentación de Planta\r\nDO$=") + currentDrawing() + QStringLiteral("\r\n"));
    EXPECT_EQ(w.ownIndicators().Estamodificado(), -1);

    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    EXPECT_EQ(draw->windowTitle(), QStringLiteral("Documentación de TAREA_1"));
    // The state command works on the state chosen in the editor, so one is set first.
    Moduleedita::Fijaestado(QStringLiteral("EST000TSK000"));
    commands::Ejecutacomando(QStringLiteral("tbnDocstate"));
    EXPECT_EQ(draw->windowTitle(), QStringLiteral("Documentación de Estado_1"));
    // The window was not closed between the two commands; moving on to the state's drawing has
    // already stored the task's link.
    EXPECT_TRUE(store.Documento(QStringLiteral("TSK000")).startsWith(QStringLiteral("TL$=Documentación de TAREA_1")));
    draw->close();
    // The state is the third item opened, after the application and the task, and its drawing has
    // the key DRW002.
    EXPECT_TRUE(store.Documento(QStringLiteral("EST000TSK000")).contains(QStringLiteral("DO$=DRW002")));

    // Quitting now asks whether to save the changes.
    dialogs.answers << QStringLiteral("ESC");
    EXPECT_EQ(w.QueryUnload(), 1);
    EXPECT_TRUE(questions().value(0).contains(QStringLiteral("Desea Guardar los Cambios")));
}

TEST_F(DrawingWindow, TheMousePlacesMovesSizesTurnsAndDeletes) {
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    ASSERT_TRUE(draw->isVisible());
    // A rectangle of the basic shapes (cell 2) placed at (2030, 1480): on the grid at (2000, 1500).
    place(0, 2, 2030, 1480);
    ASSERT_EQ(elements().size(), 1);
    EXPECT_EQ(field(0, 2), QStringLiteral("Rectángulo"));
    EXPECT_EQ(field(0, 16), QStringLiteral("2000"));
    EXPECT_EQ(field(0, 17), QStringLiteral("1500"));
    EXPECT_EQ(draw->statusBox(3)->text(),
              QStringLiteral("Se ha agregado Rectángulo con fondo ... Click derecho para editar"));
    // The rectangle's left side is at x 2000 and runs from y 1500 to 2100, so pixel (133, 113)
    // falls on its line.
    EXPECT_EQ(QColor(draw->drawingImage().pixel(2000 / 15, 1700 / 15)), QColor(Qt::black));  // its left side

    // Dragged by (510, 260): the move lands on the grid.
    drag(2500, 1700, 3010, 1960);
    EXPECT_EQ(field(0, 16), QStringLiteral("2500"));
    EXPECT_EQ(field(0, 17), QStringLiteral("1750"));

    // Its lower-right corner (the frame 2500..3500, 1750..2350) dragged out doubles it.
    press(3450, 2300);
    EXPECT_EQ(draw->pointer(), FormdrawView::kSizing);
    moveTo(4500, 2950);
    release(4500, 2950);
    EXPECT_EQ(field(0, 14), QStringLiteral("1998"));
    EXPECT_EQ(field(0, 15), QStringLiteral("1198"));
    EXPECT_EQ(draw->pointer(), FormdrawView::kDefault);

    // A contact (electrical symbols, cell 0) turns by the quadrant of a press while it is selected.
    place(1, 0, 6000, 5000);
    ASSERT_EQ(elements().size(), 2);
    drag(6000, 5000, 6000, 5000);  // selects it
    drag(6400, 5300, 6400, 5300);  // below right
    EXPECT_EQ(field(1, 19), QStringLiteral("1"));

    // Deleted from its context menu, and back with Ctrl+Z.
    press(6000, 5000, Qt::RightButton);
    release(6000, 5000, Qt::RightButton);
    // The item that deletes carries the command word btnCancelar; items are found by this word and
    // not by their caption.
    choose(QStringLiteral("btnCancelar"));
    EXPECT_EQ(elements().size(), 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements().size(), 2);
    // Esc cancels a chosen palette symbol.
    draw->categoryButton(0)->click();
    mouse(draw->paletteArea(), QEvent::MouseButtonPress, 200, 200, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(draw->pointer(), FormdrawView::kPlacing);
    key(Qt::Key_Escape);
    EXPECT_EQ(draw->pointer(), FormdrawView::kDefault);
    // The press on an empty spot would place the symbol if Esc had only reset the pointer; the
    // count of 2 shows that the choice was dropped too.
    press(8000, 6000);
    release(8000, 6000);
    EXPECT_EQ(elements().size(), 2);
}

TEST_F(DrawingWindow, ClosingStoresTheLinkAndTheTaskEditorShowsTheSummary) {
    // The task has a plain description and no TL$ line yet. The title box takes it as the title
    // and joins the two lines without a space between them.
    store.setDocumento(QStringLiteral("TSK000"), QStringLiteral("Llena el tanque\r\nhasta el nivel alto"));
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    ASSERT_TRUE(draw->isVisible());
    EXPECT_EQ(draw->titleBox()->text(), QStringLiteral("Llena el tanquehasta el nivel alto"));
    draw->close();
    EXPECT_TRUE(store.Documento(QStringLiteral("TSK000")).startsWith(QStringLiteral("TL$=Llena el tanque")));
    // The stored link still holds both lines, and the summary shows them with the break set
    // between three spaces on each side.
    EXPECT_EQ(taskEditor->Presentaresumen(QStringLiteral("SHOW"), QStringLiteral("TSK000"), 0, 0, 1000),
              QStringLiteral("OK"));
    EXPECT_TRUE(
        taskEditor->summaryLabel()->text().contains(QStringLiteral("Llena el tanque   \r\n   hasta el nivel alto")));

    // Saved and opened again, the drawing and its link come back byte for byte.
    const QString drawings = Textodibujos();
    QString path = work + QStringLiteral("/Dibujo.Kvr");
    ASSERT_TRUE(store.Guardarchivo(path, Textodibujos()));
    // The store is emptied before reading, so the text compared below can only come from the file.
    // Leerarchivo answers -1 when it has read it.
    Iniciadibujos();
    ASSERT_EQ(store.Leerarchivo(path), -1);
    EXPECT_EQ(Textodibujos(), drawings);
}

TEST_F(DrawingWindow, TaskImportBringsTheTasksDrawings) {
    // The source application: the default template whose task links a drawing with a text.
    QString source = ansi::readFile(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn")).text;
    // Both replacements look for exact template text and change nothing if it is not there; the
    // check on the imported link would then fail.
    source.replace(QStringLiteral("<DOC000TSK000>Documentación\r\n"),
                   QStringLiteral("<DOC000TSK000>Documentación\r\nTL$=Bomba\r\nDO$=DRW004\r\n"));
    // Fills the empty sections with drawing DRW004, whose one element refers to TXT000, and with
    // that text. The import thus has two levels of references to follow.
    source.replace(QStringLiteral("<PNT>\r\n</PNT>\r\n<TEX>\r\n</TEX>\r\n"),
                   QStringLiteral("<PNT>\r\n<DRW004>|||||\r\n<ETT000>|TXT000|Texto||000000||S;n;U|</ETT>\r\n</DRW>\r\n"
                                  "</PNT>\r\n<TEX>\r\n<TXT000>|\r\nTXT=Bomba de agua\r\n</TXT>\r\n</TEX>\r\n"));
    const QString folder = work + QStringLiteral("/Fuente");
    QDir().mkpath(folder);
    ASSERT_TRUE(ansi::writeFileAtomic(folder + QStringLiteral("/Fuente.Kvr"), source));
    // The queued answer names the source file, the task's name, its key and the folder, separated
    // by "|".
    dialogs.answers << QStringLiteral("Fuente.Kvr|TAREA_1|TSK000|") + folder;
    ASSERT_EQ(store.Importaobjetos(QStringLiteral("IMP_TAREAS"), folder, QString()), QStringLiteral("OK"));

    // TSK000 is taken by the application's own task, so the imported one becomes TSK001.
    const QString link = store.Documento(QStringLiteral("TSK001"));
    ASSERT_TRUE(link.startsWith(QStringLiteral("TL$=Bomba\r\nDO$=DRW"))) << link.toStdString();
    // The key is the six characters after "DO$=". It must differ from DRW004, as the drawing is
    // numbered anew, and its summary proves that the text came along under the new key.
    const QString key = link.mid(link.indexOf(QStringLiteral("DO$=")) + 4, 6);
    EXPECT_NE(key, QStringLiteral("DRW004"));
    EXPECT_EQ(Resumendibujo(key), QStringLiteral("Bomba de agua"));
}

TEST_F(DrawingWindow, TextsAreAskedForInAModalPanelOverTheDrawing) {
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    ASSERT_TRUE(draw->isVisible());
    auto* panel = qobject_cast<QDialog*>(draw->textFrame());
    ASSERT_NE(panel, nullptr);
    // The text tool (texts, cell 0) asks for its text; the panel waits, modal, until "Aceptar".
    bool wasModal = false;
    QString title;
    // The timer is set before place(), because the modal panel keeps that call from returning
    // until it is answered. It fires in the panel's own event loop and stores what it sees for the
    // checks afterwards.
    QTimer::singleShot(0, draw, [&] {
        wasModal = panel->isVisible() && panel->isModal();
        title = panel->findChild<QLabel*>(QStringLiteral("Labeledittitle"))->text();
        panel->findChild<QPlainTextEdit*>(QStringLiteral("Texteditmulti"))
            ->setPlainText(QStringLiteral("Bomba\nde agua"));
        panel->findChild<QPushButton*>(QStringLiteral("Commandedit(0)"))->click();
    });
    place(2, 0, 1000, 1000);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(title, QStringLiteral("Edición de bloques de texto"));
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(elements().size(), 1);
    // The element holds only the key of the text block; the words are in the text section, with
    // the typed line break stored as a carriage return and line feed.
    EXPECT_EQ(field(0, 1), QStringLiteral("TXT000"));
    EXPECT_EQ(Textobloques(), QStringLiteral("<TEX>\r\n<TXT000>|\r\nTXT=Bomba\r\nde agua\r\n</TXT>\r\n</TEX>\r\n"));

    // The title box asks in one line: Escape cancels, Enter accepts.
    QTimer::singleShot(0, draw, [&] {
        // The key event goes to the line itself, so the test does not depend on which widget has
        // the focus offscreen.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(panel->findChild<QLineEdit*>(QStringLiteral("Texteditline")), &esc);
    });
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(draw->titleBox(), &click);
    EXPECT_EQ(draw->titleBox()->text(), QStringLiteral("Documentación de TAREA_1"));
    QTimer::singleShot(0, draw, [&] {
        auto* line = panel->findChild<QLineEdit*>(QStringLiteral("Texteditline"));
        line->setText(QStringLiteral("Llenado del tanque"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &enter);
    });
    QCoreApplication::sendEvent(draw->titleBox(), &click);
    EXPECT_EQ(draw->titleBox()->text(), QStringLiteral("Llenado del tanque"));

    // Closing the window while a prompt waits cancels it.
    QTimer::singleShot(0, draw, [&] { draw->close(); });
    // The close runs while this call is still waiting in the prompt. The call must return with
    // both panel and window hidden, the title unchanged and the link stored with the last accepted
    // title.
    QCoreApplication::sendEvent(draw->titleBox(), &click);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(draw->isVisible());
    EXPECT_EQ(draw->titleBox()->text(), QStringLiteral("Llenado del tanque"));
    EXPECT_TRUE(store.Documento(QStringLiteral("TSK000")).startsWith(QStringLiteral("TL$=Llenado del tanque\r\n")));
}

TEST_F(DrawingWindow, TheValueAndColourPanelsEditALabel) {
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    place(2, 2, 3000, 3000);  // a label of one line
    ASSERT_EQ(elements().size(), 1);
    // The right press selects the label as well as opening its menu, so the chosen item acts on
    // it.
    press(3000, 3000, Qt::RightButton);
    release(3000, 3000, Qt::RightButton);
    choose(QStringLiteral("btnEditafuente"));
    ASSERT_TRUE(draw->valueFrame()->isVisible());
    auto* box = draw->valueFrame()->findChild<QLineEdit*>(QStringLiteral("Textvalores"));
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    auto* slider = draw->valueFrame()->findChild<QSlider*>(QStringLiteral("Slidervalores"));
    // Slider and box follow each other: 7 on the slider shows in the box, and 9 in the box moves
    // the slider. The button then stores the last value, 9, in field 11.
    slider->setValue(7);
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    box->setText(QStringLiteral("9"));  // typed
    EXPECT_EQ(slider->value(), 9);
    draw->valueFrame()->findChild<QPushButton*>(QStringLiteral("Commandvalores(1)"))->click();
    EXPECT_FALSE(draw->valueFrame()->isVisible());
    EXPECT_EQ(field(0, 11), QStringLiteral("9;"));

    press(3000, 3000, Qt::RightButton);
    release(3000, 3000, Qt::RightButton);
    choose(QStringLiteral("btnEditcolor"));
    ASSERT_TRUE(draw->colorFrame()->isVisible());
    // The first slider's 255 ends up as FF in the last two hexadecimal digits of field 4.
    draw->colorFrame()->findChild<QSlider*>(QStringLiteral("Slidercolor(0)"))->setValue(255);
    draw->colorFrame()->findChild<QPushButton*>(QStringLiteral("Commandcolor(1)"))->click();
    EXPECT_FALSE(draw->colorFrame()->isVisible());
    EXPECT_EQ(field(0, 4), QStringLiteral("0100FF"));
}

TEST_F(DrawingWindow, CopiarImagenPutsTheDrawingOnTheClipboard) {
    SystemDesktop system;
    // Puts the real desktop in place for this test so that the image reaches the system clipboard.
    // Clearing that first keeps an older image from passing the check.
    PortGuard<DesktopPort> real(&system);
    QGuiApplication::clipboard()->clear();
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    place(0, 2, 2000, 1500);
    // Nothing is drawn at this point, so the menu is the one for the drawing as a whole.
    press(9000, 6000, Qt::RightButton);
    release(9000, 6000, Qt::RightButton);
    choose(QStringLiteral("btnImagecopy"));
    const QImage image = QGuiApplication::clipboard()->image();
    // 12550 / 15 = 836.7 is rounded up to 837 pixels, and 7440 / 15 is exactly 496.
    EXPECT_EQ(image.size(), QSize(837, 496));  // the drawing area, 12550 by 7440 twips
    EXPECT_EQ(QColor(image.pixel(2000 / 15, 1700 / 15)), QColor(Qt::black));
}

TEST_F(DrawingWindow, AGroupIsCopiedThroughTheMainWindowsBlockMenuAndPasted) {
    SystemDesktop system;
    PortGuard<DesktopPort> real(&system);
    commands::Ejecutacomando(QStringLiteral("tbnDocatask"));
    place(0, 2, 2000, 1500);
    place(0, 2, 2000, 3000);
    // The drag starts on an empty spot, so it marks a group instead of moving an element. Its
    // rectangle holds both shapes, which reach from 2000 to 3000 across and from 1500 to 3600
    // down.
    drag(1000, 1000, 4500, 4500);  // a rectangle around both
    press(4000, 4000, Qt::RightButton);
    EXPECT_EQ(commandHost().itemCaption(QStringLiteral("mnuDrwBloques"), 0), QStringLiteral("Copiar grupo"));
    EXPECT_EQ(commandHost().itemCaption(QStringLiteral("mnuDrwBloques"), 1), QStringLiteral("Cortar grupo"));
    // The item is clicked before the button is released, while the block menu opened by the press
    // is still the current one.
    commands::itemClicked(QStringLiteral("mnuDrwBloques"), 0);
    release(4000, 4000, Qt::RightButton);
    // The copied text begins with the press point, 4000;4000, which is the reference for pasting.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("[KVP_GROUP]\r\n<CPY>|004000;004000")));
    // Pasted into another item's drawing through the context menu.
    commands::Ejecutacomando(QStringLiteral("tbnDocappl"));
    EXPECT_TRUE(elements().isEmpty());
    press(5000, 5000, Qt::RightButton);
    release(5000, 5000, Qt::RightButton);
    choose(QStringLiteral("btnPegargrupo"));
    ASSERT_EQ(elements().size(), 2);
    // The group moves by the paste point less the copy point, 5000 - 4000 = 1000 each way, so the
    // first rectangle goes from 2000,1500 to 3000,2500.
    EXPECT_EQ(field(0, 16) + QLatin1Char(',') + field(0, 17), QStringLiteral("3000,2500"));
}

}  // namespace
