// Damaged applications made from the shipped examples and the default template (six NUL bytes at offset 5,000, a
// transition record cut after 40 characters, a task's closing line taken out, a pin linked to an input that is not
// there), opened by the user with Abrir in the whole program offscreen with its own editor: one message says what the
// load mended, the application counts as changed, the file stays as it was until Guardar writes the mended
// application, which then opens with no word, and the view stays one layout.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>

#include <functional>
#include <vector>

#include "ports/indicatorport.h"
#include "realworktest.h"
#include "shell/commands.h"
#include "taskeditor/ui/formedit.h"
#include "taskeditor/viewdrag.h"

namespace {

const QString kHead = QStringLiteral("El archivo está dañado. Al abrirlo:");
const QString kFoot = QStringLiteral("El archivo en disco no cambia hasta que se guarde.");

// The damages, each made on a shipped file's bytes; empty where the file has nothing to damage so.
QByteArray withNulls(QByteArray bytes) { return bytes.replace(5000, 6, QByteArray(6, '\0')); }
QByteArray withCutTransition(QByteArray bytes) {
    const qsizetype at = bytes.indexOf("\r\n<:TRN");
    if (at < 0) return {};
    const qsizetype end = bytes.indexOf("\r\n", at + 2);
    return bytes.remove(at + 2 + 40, end - (at + 2 + 40));
}
QByteArray withoutTaskEnd(QByteArray bytes) { return bytes.replace("\r\n</TSK000>\r\n", "\r\n"); }
QByteArray withUnnamedLink(QByteArray bytes) {
    const qsizetype at = bytes.indexOf("|||:INP000||");
    return at < 0 ? QByteArray() : bytes.replace(at, 12, "|||:INP077||");
}

struct Case {
    const char* file;  // of the program folder
    std::function<QByteArray(QByteArray)> damage;
    const char* note;  // what the message tells
};

const Case kCases[] = {
    {"Kvn/Base.Kvn", withNulls, "Línea 145 (:DVC012): se quitaron 6 caracteres nulos"},
    {"Kvz/Bomba.Kvr", withNulls, "Línea 144 (:DVC011): se quitaron 6 caracteres nulos"},
    {"Kvz/Marcha_Paro.Kvr", withNulls, "Línea 145: se quitaron 6 caracteres nulos"},
    {"Kvz/Semaforo.Kvr", withNulls, "Línea 143 (:DVC009): se quitaron 6 caracteres nulos"},
    {"Kvz/Bomba.Kvr", withCutTransition, "BOMBA: se quitó la transición de Espera a Bombeo, que estaba cortada"},
    {"Kvz/Marcha_Paro.Kvr", withCutTransition, "MOTOR: se quitó la transición de Parado a Marcha, que estaba cortada"},
    {"Kvz/Semaforo.Kvr", withCutTransition,
     "SEMAFORO: se quitó la transición de Verde a Verde_espera, que estaba cortada"},
    {"Kvn/Base.Kvn", withoutTaskEnd, "TAREA_1: se agregó la línea de cierre de la tarea"},
    {"Kvz/Bomba.Kvr", withoutTaskEnd, "BOMBA: se agregó la línea de cierre de la tarea"},
    {"Kvz/Marcha_Paro.Kvr", withoutTaskEnd, "MOTOR: se agregó la línea de cierre de la tarea"},
    {"Kvz/Semaforo.Kvr", withoutTaskEnd, "SEMAFORO: se agregó la línea de cierre de la tarea"},
    {"Kvz/Bomba.Kvr", withUnnamedLink, "BOMBA: se quitó el enlace de Nivel_Bajo con INP077, que no existe"},
    {"Kvz/Marcha_Paro.Kvr", withUnnamedLink, "MOTOR: se quitó el enlace de Marcha con INP077, que no existe"},
    {"Kvz/Semaforo.Kvr", withUnnamedLink, "SEMAFORO: se quitó el enlace de Pulsador con INP077, que no existe"},
};

class RepairedFilesTest : public RealWorkTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
        w.show();
    }
    // Abrir with the file the user picks; "No" to the save question when it is asked. The messages start afresh.
    void open(const QString& path) {
        if (indicators().Estamodificado() == -1) dialogs.answers << QStringLiteral("NO");
        dialogs.calls.clear();
        files.answers << path;
        command("tbnAbrir");
        ASSERT_EQ(store.Filenme(), path);
    }
    bool markShown() const {
        return w.toolButton(QStringLiteral("tbnGuardar"))->toolTip() ==
               QStringLiteral("Guardar Aplicación Editada en Disco");
    }

    EditorCanvas& view() { return form->view(); }
    // The background dragged by dy pixels (up, towards the view's end, where negative).
    void drag(int dy) {
        const QPoint from = editortest::backgroundPixel(view());
        ASSERT_GE(from.x(), 0) << "no background to drag";
        editortest::dragFrom(form->canvasWidget(), from, dy);
        QCoreApplication::processEvents();
    }
    // The lines of the view in the application's terms (the view's offset taken off).
    std::vector<linkroutes::Route> lines() {
        std::vector<linkroutes::Route> out = view().routes();
        for (linkroutes::Route& route : out)
            for (QLineF& segment : route) segment.translate(0, -view().verticalOffset());
        return out;
    }
};

TEST_F(RepairedFilesTest, ADamagedFileOpensMendedWithOneMessageAndItsFileIsWrittenOnlyByGuardar) {
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.note);
        const QByteArray damaged = c.damage(testenv::readBytes(testenv::programDir() + "/" + QLatin1String(c.file)));
        ASSERT_FALSE(damaged.isEmpty());
        const QString path = work + QStringLiteral("/Kvr/Dañada_%1.Kvr").arg(++n);
        ASSERT_TRUE(testenv::writeBytes(path, damaged));

        ASSERT_NO_FATAL_FAILURE(open(path));
        const QString told = kHead + QStringLiteral("\r\n- ") + QString::fromUtf8(c.note) + QStringLiteral("\r\n") +
                             kFoot;
        EXPECT_EQ(dialogs.messages(), QStringList{told});
        // An application that differs from its file counts as changed: leaving it asks whether to save.
        EXPECT_TRUE(markShown());
        EXPECT_EQ(indicators().Estamodificado(), -1);
        EXPECT_EQ(testenv::readBytes(path), damaged);

        // Opened again, the file tells the same; Guardar writes the application as the program holds it.
        ASSERT_NO_FATAL_FAILURE(open(path));
        EXPECT_EQ(dialogs.messages(), QStringList{told});
        EXPECT_EQ(testenv::readBytes(path), damaged);
        const QString mended = store.coreText();
        dialogs.calls.clear();
        command("tbnGuardar");
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Archivo Guardado en Disco")});
        EXPECT_FALSE(markShown());
        EXPECT_NE(testenv::readBytes(path), damaged);
        EXPECT_FALSE(testenv::readBytes(path).contains('\0'));

        // The mended file opens with no word, as it was saved.
        ASSERT_NO_FATAL_FAILURE(open(path));
        EXPECT_EQ(store.coreText(), mended);
        EXPECT_EQ(dialogs.messages(), QStringList());
        EXPECT_FALSE(markShown());
    }
}

// A pin linked to an input that is not there: its link is taken out, none is drawn to the canvas's corner, and the
// view stays one layout that the wheel and the drags only move over, down to its lowest row and no farther,
// on the three screens.
TEST_F(RepairedFilesTest, ALinkThatNamesNoElementIsLeftOutAndTheViewStaysOneLayout) {
    const struct {
        int width;
        int height;
    } screens[] = {{1024, 768}, {1366, 768}, {1920, 1080}};
    int n = 0;
    for (const char* example : {"Bomba", "Marcha_Paro", "Semaforo"})
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(example) + " at " + std::to_string(screen.width));
            const QByteArray shipped = testenv::readBytes(RealWorkTest::example(example));
            const QString path = work + QStringLiteral("/Kvr/Enlace_%1.Kvr").arg(++n);
            ASSERT_TRUE(testenv::writeBytes(path, withUnnamedLink(shipped)));
            w.resize(screen.width, screen.height);
            ASSERT_NO_FATAL_FAILURE(open(path));
            QCoreApplication::processEvents();
            ASSERT_GT(view().links().size(), 0u);
            for (const linkroutes::Link& link : view().links()) {
                EXPECT_NE(link.source, QStringLiteral("INP077"));
                EXPECT_NE(link.destination, QStringLiteral("INP077"));
            }
            const double end = view().endOffset();
            const std::vector<linkroutes::Route> rest = lines();
            for (const int dy : {-50, -333, -2000, -2000, 120, -2000, 2000}) {
                ASSERT_NO_FATAL_FAILURE(drag(dy));
                EXPECT_EQ(view().endOffset(), end) << "dragged " << dy;
                EXPECT_GE(view().verticalOffset(), end) << "dragged " << dy;
                EXPECT_LE(view().verticalOffset(), 0) << "dragged " << dy;
                EXPECT_TRUE(lines() == rest) << "dragged " << dy;
            }
        }
}

// A transition record cut after 40 characters has lost the place of its handle: it is taken out, and nothing of the
// transitions is drawn up to the top edge of its task window.
TEST_F(RepairedFilesTest, ACutTransitionIsNotDrawnUpToItsWindowsTopEdge) {
    int n = 0;
    for (const char* example : {"Bomba", "Marcha_Paro", "Semaforo"}) {
        SCOPED_TRACE(example);
        const QString path = work + QStringLiteral("/Kvr/Cortada_%1.Kvr").arg(++n);
        ASSERT_TRUE(testenv::writeBytes(path, withCutTransition(testenv::readBytes(RealWorkTest::example(example)))));
        w.resize(1366, 768);
        ASSERT_NO_FATAL_FAILURE(open(path));
        QCoreApplication::processEvents();
        const Surface& window = view().window(0);
        ASSERT_TRUE(window.visible());
        // Below the window's title strip.
        const double top = window.top() + 315;
        const ZoneMap& zones = view().zones();
        int transitions = 0;
        for (int i = 0; i < zones.count(); ++i) {
            const Zone& z = zones.zone(i);
            if (ZoneMap::keyItem(z.key, 4) != u"TRN") continue;
            ++transitions;
            EXPECT_GT(z.y0, top) << z.key.toStdString();
        }
        EXPECT_GT(transitions, 0);
    }
}

}  // namespace
