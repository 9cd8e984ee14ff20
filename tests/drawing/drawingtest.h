#pragma once
// Support of the drawing tests: a canvas that records what is drawn, a scripted drawing window, a small symbol
// library, and a fixture that starts every test on an empty drawing set with that library loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <ostream>

#include "common/fakes.h"
#include "common/testenv.h"
#include "drawing/drawcanvas.h"
#include "drawing/drawgeometry.h"
#include "drawing/formdraw_logic.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_engine.h"
#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "ports/desktopport.h"
#include "ports/drawingpromptport.h"
#include "ports/editorport.h"
#include "ports/filedialogport.h"
#include "ports/mainwindowport.h"
#include "store/classcore.h"

// Readable failure messages for texts (line ends shown as \r \n).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"'
        << QString(s)
               .replace(QLatin1Char('\r'), QLatin1String("\\r"))
               .replace(QLatin1Char('\n'), QLatin1String("\\n"))
               .toStdString()
        << '"';
}

// A text of CR LF lines, each line followed by CR LF.
inline QString crlf(std::initializer_list<QString> lines) {
    QString t;
    for (const QString& l : lines) t += l + QStringLiteral("\r\n");
    return t;
}

// A number as the records write it.
inline QString n(double v) { return drawtext::single(static_cast<float>(v)); }

// Records every drawing operation as a line of text ("line 1000,1000 1500,1000 c=0 w=2").
class RecordingCanvas : public DrawCanvas {
public:
    QStringList ops;
    // The operations of one kind ("line", "box", "ellipse", "arc", "point", "text"), all or since the last clear.
    QStringList of(const QString& kind, bool sinceClear = false) const {
        QStringList out;
        for (const QString& op : ops) {
            if (sinceClear && op == QLatin1String("clear")) out.clear();
            if (op.startsWith(kind + QLatin1Char(' '))) out << op;
        }
        return out;
    }

protected:
    void doClear(qint32) override { ops << QStringLiteral("clear"); }
    void doLine(double x1, double y1, double x2, double y2, qint32 c) override {
        ops << QStringLiteral("line %1,%2 %3,%4 c=%5 w=%6 s=%7")
                   .arg(n(x1), n(y1), n(x2), n(y2))
                   .arg(c)
                   .arg(drawWidth())
                   .arg(drawStyle);
    }
    void doBox(double x1, double y1, double x2, double y2, qint32 c) override {
        ops << QStringLiteral("box %1,%2 %3,%4 c=%5 fill=%6/%7")
                   .arg(n(x1), n(y1), n(x2), n(y2))
                   .arg(c)
                   .arg(fillStyle)
                   .arg(fillColor);
    }
    void doEllipse(double cx, double cy, double rx, double ry, qint32 c) override {
        ops << QStringLiteral("ellipse %1,%2 %3x%4 c=%5 fill=%6").arg(n(cx), n(cy), n(rx), n(ry)).arg(c).arg(fillStyle);
    }
    void doArc(double cx, double cy, double rx, double ry, double start, double end, qint32 c) override {
        ops << QStringLiteral("arc %1,%2 %3x%4 %5..%6 c=%7").arg(n(cx), n(cy), n(rx), n(ry), n(start), n(end)).arg(c);
    }
    void doPoint(double x, double y, qint32 c) override {
        ops << QStringLiteral("point %1,%2 c=%3 w=%4").arg(n(x), n(y)).arg(c).arg(drawWidth());
    }
    void doText(double x, double y, const QString& text) override {
        ops << QStringLiteral("text %1,%2 \"%3\" %4 %5%6")
                   .arg(n(x), n(y), text, fontName)
                   .arg(fontSize)
                   .arg(fontBold ? QStringLiteral(" bold") : QString());
    }
};

// The drawing window as the logic sees it, keeping what it is told.
class FakeFormdrawView : public FormdrawView {
public:
    FakeFormdrawView() {
        drawingCanvas.setSize(12550, 7440);
        paletteCanvas.setSize(1600, 5640);
    }

    RecordingCanvas drawingCanvas;
    RecordingCanvas paletteCanvas;
    ShapeFrame shape;
    ShapeFrame paletteShape;
    int mousePointer = 0;
    QString titleText;
    QString captionText = QStringLiteral("Dibujador");
    QStringList status{QString(), QString(), QString(), QString()};
    int scroll = 0;
    QVector<DrawMenuItem> menu;
    int popups = 0;
    bool shown = false;
    QStringList calls;
    // Category buttons: index -> "caption@top"; hidden ones are absent.
    QMap<int, QString> categories;
    double paletteTop = 1920;
    double paletteHeight = 5640;

    DrawCanvas& drawing() override { return drawingCanvas; }
    DrawCanvas& palette() override { return paletteCanvas; }
    ShapeFrame& frame() override { return shape; }
    ShapeFrame& paletteFrame() override { return paletteShape; }
    int pointer() const override { return mousePointer; }
    void setPointer(int p) override { mousePointer = p; }
    QString title() const override { return titleText; }
    void setTitle(const QString& t) override { titleText = t; }
    QString caption() const override { return captionText; }
    void setCaption(const QString& c) override { captionText = c; }
    void setStatus(int box, const QString& text) override { status[box] = text; }
    int paletteScroll() const override { return scroll; }
    void resetPaletteScroll() override {
        calls << QStringLiteral("resetPaletteScroll");
        scroll = 0;
    }
    void loadDrawingMenu(const QVector<DrawMenuItem>& items) override { menu = items; }
    void popupDrawingMenu() override { ++popups; }
    bool isShown() const override { return shown; }
    void showInFront() override { shown = true; }
    void hideWindow() override { shown = false; }
    double containerHeight() const override { return 7830; }
    void placePalette(double top, double height) override {
        paletteTop = top;
        paletteHeight = height;
    }
    void showCategory(int index, const QString& caption, double top) override {
        categories[index] = caption + QLatin1Char('@') + n(top);
    }
    void hideCategory(int index) override { categories.remove(index); }

    // The block menu, the panels and the text prompts.
    BlockMenu blocks;
    int blockPopups = 0;
    ValuePanel values;
    ColorPanel colours;
    TextPanel texts;
    // The text panel as each prompt showed it.
    QVector<TextPanel> prompts;
    // Scripted answers of the prompts, in order: the text typed (two lists as "left|right"), then accepted;
    // kCancel cancels. A prompt without an answer, or without a logic to answer, ends as a cancel would.
    static inline const QString kCancel = QStringLiteral("<cancelar>");
    QStringList answers;
    FormdrawLogic* logic = nullptr;
    // Run instead of the scripted answers while a prompt waits.
    std::function<void()> onPrompt;
    int promptEnds = 0;

    BlockMenu& blockMenu() override { return blocks; }
    void popupBlockMenu() override { ++blockPopups; }
    ValuePanel& valuePanel() override { return values; }
    ColorPanel& colorPanel() override { return colours; }
    TextPanel& textPanel() override { return texts; }
    void runTextPanel() override {
        prompts << texts;
        if (onPrompt) {
            onPrompt();
            return;
        }
        if (answers.isEmpty() || !logic) return;
        const QString a = answers.takeFirst();
        if (a == kCancel) {
            logic->Edittextodibujo(QStringLiteral("CANCELAR"), QString());
            return;
        }
        if (texts.shown[TextPanel::Right] && !texts.rightReadOnly) {
            const qsizetype bar = a.indexOf(QLatin1Char('|'));
            texts.texts[TextPanel::Left] = bar < 0 ? a : a.left(bar);
            texts.texts[TextPanel::Right] = bar < 0 ? QString() : a.mid(bar + 1);
        } else if (texts.shown[TextPanel::Left]) {
            texts.texts[TextPanel::Left] = a;
        } else if (texts.shown[TextPanel::Multi]) {
            texts.texts[TextPanel::Multi] = a;
        } else {
            texts.texts[TextPanel::Line] = a;
        }
        logic->Edittextodibujo(QStringLiteral("ACEPTAR"), QString());
    }
    void endTextPanel() override { ++promptEnds; }

    // The menu as its shown entries "tag;caption" joined by "|".
    QString menuList() const {
        QStringList out;
        for (const DrawMenuItem& i : menu)
            if (i.visible) out << i.tag + QLatin1Char(';') + i.caption;
        return out.join(QLatin1Char('|'));
    }
};

// The desktop's clipboard and Yes / No / Cancel question, kept in memory.
class FakeDrawingDesktop : public DesktopPort {
public:
    QString text;
    QImage image;
    bool imageOnce = false;
    QStringList answers;  // "YES", "NO" or "CANCEL" for the questions, in order ("CANCEL" when none is left)
    QStringList questions;
    int clears = 0;

    void MsgBox(const QString&) override {}
    int ReleaseCapture() override { return 1; }
    QString askYesNoCancel(const QString& t) override {
        questions << t;
        return answers.isEmpty() ? QStringLiteral("CANCEL") : answers.takeFirst();
    }
    void clearClipboard() override {
        ++clears;
        text.clear();
        image = QImage();
    }
    QString clipboardText() override { return text; }
    void setClipboardText(const QString& t) override {
        text = t;
        image = QImage();
    }
    // An owner that hands its bitmap over once and quits, when imageOnce is set.
    QImage clipboardImage() override {
        const QImage offered = image;
        if (imageOnce) image = QImage();
        return offered;
    }
    void setClipboardImage(const QImage& i) override {
        image = i;
        text.clear();
    }
};

// The open dialog: records folder, filter and title and answers the scripted paths ("" when none is left).
class FakeOpenDialog : public FileDialogPort {
public:
    QStringList answers;
    QStringList calls;
    QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter,
                         const QString& title) override {
        calls << folder + QLatin1Char('|') + filter + QLatin1Char('|') + title;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// The prompts of the drawing logic reach a window logic.
class LogicPrompts : public DrawingPromptPort {
public:
    explicit LogicPrompts(FormdrawLogic& logic) : m_logic(logic) {}
    QString Edittextodibujo(const QString& o, const QString& a, const QString& t, const QString& d,
                            const QString& p) override {
        return m_logic.Edittextodibujo(o, a, t, d, p);
    }

private:
    FormdrawLogic& m_logic;
};

// A small symbol library: three categories, a block with parent references, a library text and the junction.
inline QString testLibrary() {
    return crlf({
        QStringLiteral("<LIB>|Prueba|"),
        QStringLiteral("</LIB>"),
        QStringLiteral("<ETY>"),
        QStringLiteral("<ET%000>|Basicas|"),
        QStringLiteral("<ETT000>|REC|Rectangulo||000000|FFFFFF|S;n;n;B;n;C;n;n;n;n;n;||0.4|2|||||1000|500|50|150|"
                       "FR$;0;0;1000;500|||1||||||||||||||||||Rectangulo|</ETT>"),
        QStringLiteral("<ETT001>|TRZ|Linea||000000||H;n;n;T;n;C;n;n;n;n;n;||0.4|2|||||1000|0|50|250|"
                       "FR$;0;-60;1000;120||0|||||||||||||||||||Linea horizontal|</ETT>"),
        QStringLiteral("</ET%>"),
        QStringLiteral("<ET%001>|Electricos|"),
        QStringLiteral("<ETT002>|BLK000|Contacto||000000||n;n;n;n;n;n;n;n;R;n;n;||0.4|2|||||||250|250|"
                       "FR$;-500;-250;1000;500|0||||||||0;1;2;3|T1;LIN;T2;LIN|-500;0;500;0|CN$;;L;;R|||||||||"
                       "Contacto abierto|</ETT>"),
        QStringLiteral("</ET%>"),
        QStringLiteral("<ET%002>|Textos|"),
        QStringLiteral("<ETT003>|TXA000|Texto||000000||S;n;U;n;n;n;n;n;n;n;n;|LB$=TXLTXT|0.8|2||10|||4000|1000|50|"
                       "200|FR$;0;0;4000;1000|||1||||0;0||||||||||||||Cuadro de texto editable|</ETT>"),
        QStringLiteral("<ETT004>|*REC|Marca||*0000FF||S;n;n;n;n;n;n;n;n;n;n;||0.2||||||2000|1500|50|100|"
                       "FR$;0;0;2000;1500|||1||||||||||||||||||Marca roja|</ETT>"),
        QStringLiteral("</ET%>"),
        QStringLiteral("<ETTUNI>|CIR|Union||000000|*000000|n;G;n;n;n;n;n;n;n;n;n;||1|2|||||*40||||FR$;-60;-60;120;120|"
                       "||*0||||||||0;0|CN$;;R|||||||||Union de conductores|</ETT>"),
        QStringLiteral("</ETY>"),
        QStringLiteral("<BLQ>"),
        QStringLiteral("<BLK000>|Contacto abierto|"),
        QStringLiteral("<ETT000>|LIN|parte||@=04||||@=08|@=09|||0|0|400|0|-500|0||@=19|||||||||||||||||||||</ETT>"),
        QStringLiteral("<ETT001>|LIN|parte||@=04||||@=08|@=09|||0|0|0|400|-100|-200||@=19|||||||||||||||||||||</ETT>"),
        QStringLiteral("</BLK>"),
        QStringLiteral("</BLQ>"),
        QStringLiteral("<TET>"),
        QStringLiteral("<TXA000>|"),
        QStringLiteral("TXT=Texto"),
        QStringLiteral("</TXA>"),
        QStringLiteral("</TET>"),
    });
}

// The placing record of the drawing editor for a point.
inline QString placing(float x, float y) {
    return QStringLiteral("||||*000000||||*1|*2|||||||=") + n(x) + QStringLiteral("|=") + n(y) +
           QString(22, QLatin1Char('|'));
}

// An element record of 40 fields from the fields given (the rest empty), with its closing tag.
inline QString element(const QString& key, std::initializer_list<std::pair<int, QString>> fields) {
    QStringList f(40);
    f[0] = QLatin1Char('<') + key + QLatin1Char('>');
    for (const auto& [i, v] : fields) f[i] = v;
    return f.join(QLatin1Char('|')) + QStringLiteral("|</ETT>");
}

// Every test starts on the empty drawing set with the test library loaded, nothing selected, the grid shown, and
// recording ports for the indicators, the task editor and the main window.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : folders(work.path(), work.path()) {
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
        Moduledraw::Iniciadibujos();
        Moduledraw::setCurrentDrawing(QString());
        for (QString& slot : Moduledraw::Estadoedicion()) slot.clear();
        Moduledraw::Deshacerdibujo(QStringLiteral("INIC"));
        Moduledraw::Estadorejilla(QStringLiteral("FALSE"));
        Moduledraw::setCategoriaactual(QString());
        loadLibrary(testLibrary());
        indicatorFake.calls.clear();
    }

    // Writes a library text as the program folder's library file and reads it.
    void loadLibrary(const QString& text) {
        QFile f(work.path() + QStringLiteral("/Tzodraw.kvb"));
        f.open(QIODevice::WriteOnly);
        f.write(ansi::encode(text));
        f.close();
        Moduledraw::Cargasimbolos(work.path() + QStringLiteral("/Tzodraw.kvb"));
    }
    // Loads the program's own library from data/.
    void loadShippedLibrary() { Moduledraw::Cargasimbolos(testenv::dataDir() + QStringLiteral("/Tzodraw.kvb")); }

    // Adds an empty drawing and makes it current; answers its key.
    QString newDrawing() {
        const QString key = Moduledraw::Guardaelemento(QString(), QStringLiteral("SV:<DRW000>|||||\r\n</DRW>"), nullptr,
                                                       QStringLiteral("NO_PUSH:NO_SHOW"));
        Moduledraw::setCurrentDrawing(key);
        return key;
    }
    // Stores an element record in the current drawing; answers its key.
    QString add(const QString& record) {
        return Moduledraw::Guardaelemento(QString(), QStringLiteral("SV:") + record, nullptr,
                                          QStringLiteral("NO_SHOW"));
    }
    // A field of a stored element.
    QString fieldOf(const QString& key, int field) {
        int pos = 0;
        return Moduledraw::Leeetiqueta(
            QStringLiteral("*|") + key + QStringLiteral("([") + QString::number(field) + QStringLiteral("])"),
            Moduledraw::drawingText(), pos);
    }
    QString errorLog() const { return ansi::readFile(work.path() + QStringLiteral("/Bin/AppErr.log")).text; }
    int modifiedMarks() const {
        return static_cast<int>(indicatorFake.calls.filter(QStringLiteral("Marcamodificado(SAVE,0)")).size());
    }

    QTemporaryDir work;
    Modulegral::FolderOverride folders;
    FakeIndicators indicatorFake;
    PortGuard<IndicatorPort> indicatorGuard{&indicatorFake};
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    Classcore core;
    PortGuard<Classcore> coreGuard{&core};
};

// The drawing editor on an empty current drawing: a scripted window and its logic, prompts answered through it, the
// clipboard, the Yes / No / Cancel question and the open dialog in memory.
class EditorTest : public DrawingTest {
protected:
    EditorTest() : logic(view) {
        view.logic = &logic;
        drawingKey = newDrawing();
    }
    QString engine(const QString& opcode, const QString& argument = QString(), float x = 0, float y = 0) {
        return Moduledraw::Editadibujo(opcode, x, y, view, argument);
    }
    // The element records of the current drawing, one a line.
    QStringList elements() { return Moduledraw::currentContent().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    FakeFormdrawView view;
    FormdrawLogic logic;
    LogicPrompts prompts{logic};
    PortGuard<DrawingPromptPort> promptGuard{&prompts};
    FakeDrawingDesktop desktopFake;
    PortGuard<DesktopPort> desktopGuard{&desktopFake};
    FakeOpenDialog openDialog;
    PortGuard<FileDialogPort> openGuard{&openDialog};
    QString drawingKey;
};
