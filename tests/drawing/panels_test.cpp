// The value, colour and text panels: the slider set-up, the font size and colour they store, the text panel's
// layouts, keys and answers, one prompt at a time, and a prompt cancelled with its window.
#include "drawing/drawprompts.h"
#include "drawingtest.h"
#include "ports/drawingpromptport.h"

namespace {

using namespace Moduledraw;

TEST(Slider, ASizeTextSetsTheRangeAndKeepsTheValueInIt) {
    const struct {
        const char* text;
        int min, max, value;
        const char* tag;
    } rows[] = {{"12;2;6;30", 6, 30, 12, "2;6;30"},
                {"4;2;6;30", 6, 30, 6, "2;6;30"},
                {"40;2;6;30", 6, 30, 30, "2;6;30"},
                {"10", 0, 10, 10, ""},
                {"7", 0, 10, 7, ""},
                {"", 0, 10, 0, ""}};
    for (const auto& r : rows) {
        SliderState s;
        Modulegral::Ajustadeslizador(QLatin1String(r.text), s);
        EXPECT_EQ(QStringLiteral("%1..%2=%3 %4").arg(s.min).arg(s.max).arg(s.value).arg(s.tag),
                  QStringLiteral("%1..%2=%3 %4").arg(r.min).arg(r.max).arg(r.value).arg(QLatin1String(r.tag)))
            << r.text;
    }
    // A short text keeps the range and tag it finds.
    SliderState s;
    Modulegral::Ajustadeslizador(QStringLiteral("12;2;6;30"), s);
    Modulegral::Ajustadeslizador(QStringLiteral("50"), s);
    EXPECT_EQ(s.value, 30);
    EXPECT_EQ(s.tag, QStringLiteral("2;6;30"));
}

class Panels : public EditorTest {
protected:
    Panels() {
        key = add(element(QStringLiteral("ETT000"), {{1, QStringLiteral("LBL")},
                                                     {4, QStringLiteral("FF8000")},
                                                     {8, QStringLiteral("1")},
                                                     {11, QStringLiteral("12;2;6;30")},
                                                     {16, QStringLiteral("1000")},
                                                     {17, QStringLiteral("1000")},
                                                     {18, QStringLiteral("FR$;0;0;500;500")}}));
    }
    QString key;
};

TEST_F(Panels, TheValuePanelStoresTheSizeWithItsRange) {
    logic.Panelvalores(QStringLiteral("OPN"), key + QStringLiteral("xyz"));
    EXPECT_TRUE(view.values.visible);
    EXPECT_EQ(view.values.tag, key);
    EXPECT_EQ(view.values.slider.min, 6);
    EXPECT_EQ(view.values.slider.max, 30);
    EXPECT_EQ(view.values.text, QStringLiteral("12"));
    // The upper arrow steps up by the range's step; the arrows go back to rest.
    view.values.arrows = -1;
    logic.Panelvalores(QStringLiteral("SCR"));
    EXPECT_EQ(view.values.slider.value, 14);
    EXPECT_EQ(view.values.text, QStringLiteral("14"));
    EXPECT_EQ(view.values.arrows, 0);
    view.values.arrows = 1;
    logic.Panelvalores(QStringLiteral("SCR"));
    EXPECT_EQ(view.values.slider.value, 12);
    // A typed number outside the range, or no number, is not taken.
    for (const char* typed : {"99", "abc", "", "20"}) {
        view.values.text = QLatin1String(typed);
        logic.Panelvalores(QStringLiteral("CHG"));
    }
    EXPECT_EQ(view.values.slider.value, 20);
    view.values.text = QStringLiteral("99");
    logic.Panelvalores(QStringLiteral("CHG"));
    view.values.arrows = -1;
    logic.Panelvalores(QStringLiteral("SCR"));
    logic.Panelvalores(QStringLiteral("CLS"));
    EXPECT_FALSE(view.values.visible);
    EXPECT_EQ(fieldOf(key, 11), QStringLiteral("22;2;6;30"));

    // A bare size keeps the range of the last opening; cancelling stores nothing.
    QStringList f = elementFields(key);
    f[11] = QStringLiteral("10");
    rewriteElement(key, f);
    logic.Panelvalores(QStringLiteral("OPN"), key);
    EXPECT_EQ(view.values.slider.value, 10);
    logic.Panelvalores(QStringLiteral("ESC"));
    EXPECT_EQ(fieldOf(key, 11), QStringLiteral("10"));
    logic.Panelvalores(QStringLiteral("OPN"), key);
    logic.Panelvalores(QStringLiteral("CLS"));
    EXPECT_EQ(fieldOf(key, 11), QStringLiteral("10;2;6;30"));
}

TEST_F(Panels, TheColourPanelReadsAndStoresBlueGreenRed) {
    logic.Panelcolores(QStringLiteral("OPN"), key);
    EXPECT_TRUE(view.colours.visible);
    EXPECT_EQ(view.colours.red, 0);
    EXPECT_EQ(view.colours.green, 128);
    EXPECT_EQ(view.colours.blue, 255);
    EXPECT_EQ(view.colours.preview, 0xFF8000);
    view.colours.red = 255;
    view.colours.green = 0;
    view.colours.blue = 0;
    logic.Panelcolores(QStringLiteral("CHG"), QStringLiteral("0"));
    EXPECT_EQ(view.colours.preview, 0x0000FF);
    logic.Panelcolores(QStringLiteral("CLS"));
    EXPECT_FALSE(view.colours.visible);
    EXPECT_EQ(fieldOf(key, 4), QStringLiteral("0100FF"));  // the blue part is at least 1

    // A short colour is padded on the left; a missing element shows black and stores nothing.
    QStringList f = elementFields(key);
    f[4] = QStringLiteral("FF");
    rewriteElement(key, f);
    logic.Panelcolores(QStringLiteral("OPN"), key);
    EXPECT_EQ(view.colours.red, 255);
    EXPECT_EQ(view.colours.blue, 0);
    const QString before = drawingText();
    logic.Panelcolores(QStringLiteral("OPN"), QStringLiteral("ETT999"));
    EXPECT_EQ(view.colours.preview, 0);
    logic.Panelcolores(QStringLiteral("CLS"));
    EXPECT_EQ(drawingText(), before);

    // Opened through the commands, with the element key of the menu's anchor.
    logic.Eventodibujo(QStringLiteral("DOWN"), 2, 1100, 1100);
    logic.Menudibujo(QStringLiteral("btnEditcolor"), QString());
    EXPECT_EQ(view.colours.tag, key);
    logic.Menudibujo(QStringLiteral("btnEditafuente"), QString());
    EXPECT_EQ(view.values.tag, key);
}

TEST_F(Panels, TheTextPanelLaysOutEachPromptAndAnswersByItsMode) {
    const struct {
        const char* mode;
        double width, height;
        int shown;  // the box shown first
        const char* answer;
    } rows[] = {{"LINE", 6615, 1500, TextPanel::Line, "línea"},
                {"MULT", 9135, 3800, TextPanel::Multi, "uno\r\ndos"},
                {"LIST", 6615, 3800, TextPanel::Left, "izq"},
                {"ARRY", 6615, 3800, TextPanel::Left, "izq|der"}};
    for (const auto& r : rows) {
        view.answers = {QString::fromUtf8(r.answer)};
        const QString answer = logic.Edittextodibujo(QStringLiteral("EDITAR"), QLatin1String(r.mode) + ":Mensaje",
                                                     QStringLiteral("Título"), QStringLiteral("d1"),
                                                     QStringLiteral("d2"));
        EXPECT_EQ(answer, QString::fromUtf8(r.answer)) << r.mode;
        const TextPanel& p = view.prompts.last();
        EXPECT_EQ(p.title, QStringLiteral("Título"));
        EXPECT_EQ(p.message, QStringLiteral("Mensaje"));
        EXPECT_EQ(p.width, r.width);
        EXPECT_EQ(p.height, r.height);
        EXPECT_EQ(p.acceptLeft, r.width - 2415);
        EXPECT_EQ(p.cancelLeft, r.width - 1215);
        EXPECT_TRUE(p.shown[r.shown]) << r.mode;
        EXPECT_EQ(p.focus, r.shown);
        EXPECT_EQ(p.texts[r.shown], QStringLiteral("d1"));
        EXPECT_FALSE(view.texts.visible);
    }
    EXPECT_TRUE(view.prompts.at(2).rightReadOnly);
    EXPECT_FALSE(view.prompts.at(3).rightReadOnly);
    EXPECT_EQ(view.prompts.at(3).texts[TextPanel::Right], QStringLiteral("d2"));
    EXPECT_TRUE(view.prompts.at(0).selectLine);

    // Keys: Enter accepts only the one-line prompt; Escape cancels every layout.
    const auto keys = [&](const char* mode, int code) {
        view.onPrompt = [&, code] {
            logic.Edittextodibujo(QStringLiteral("TECLAS"), QString::number(code));
            if (view.texts.visible) logic.Edittextodibujo(QStringLiteral("CANCELAR"));
        };
        view.texts.answer.clear();
        const QString a =
            logic.Edittextodibujo(QStringLiteral("EDITAR"), QLatin1String(mode) + ":m", {}, QStringLiteral("x"));
        view.onPrompt = nullptr;
        return a;
    };
    EXPECT_EQ(keys("LINE", 13), QStringLiteral("x"));
    EXPECT_EQ(keys("MULT", 13), QString());
    EXPECT_EQ(keys("LIST", 13), QString());
    EXPECT_EQ(keys("LINE", 27), QString());
    EXPECT_EQ(keys("ARRY", 27), QString());
    // Accepted with both boxes empty, two lists answer "|"; other words answer nothing.
    view.answers = {QString()};
    EXPECT_EQ(logic.Edittextodibujo(QStringLiteral("EDITAR"), QStringLiteral("ARRY:m")), QStringLiteral("|"));
    EXPECT_EQ(logic.Edittextodibujo(QStringLiteral("OTRA"), QStringLiteral("ARRY:m")), QString());
}

TEST_F(Panels, OnePromptAtATimeAndNoneOutlivesTheWindow) {
    // A prompt asked for while one waits answers "" at once and leaves the waiting one as it was.
    QString nested = QStringLiteral("sin llamar");
    QString nestedOther = QStringLiteral("sin llamar");
    bool asked = false;
    view.onPrompt = [&] {
        if (asked) return;
        asked = true;
        nested = Modulegral::Digitalinea(QStringLiteral("Otra"), QStringLiteral("m"), QStringLiteral("x"));
        nestedOther = Modulegral::Digitaarreglo(QStringLiteral("Otra"), QStringLiteral("m"), QString(), QString());
        view.texts.texts[TextPanel::Line] = QStringLiteral("primera");
        logic.Edittextodibujo(QStringLiteral("ACEPTAR"));
    };
    EXPECT_EQ(Modulegral::Digitalinea(QStringLiteral("Una"), QStringLiteral("m"), QString()),
              QStringLiteral("primera"));
    EXPECT_EQ(nested, QString());
    EXPECT_EQ(nestedOther, QString());
    EXPECT_EQ(view.prompts.size(), 1);

    // Closing the window while a prompt waits cancels it; the window hides.
    view.shown = true;
    view.onPrompt = [&] { logic.closeRequested(); };
    view.titleText = QStringLiteral("Título");
    EXPECT_EQ(Modulegral::Digitatexto(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("texto")), QString());
    EXPECT_FALSE(view.texts.visible);
    EXPECT_FALSE(view.shown);
    EXPECT_GE(view.promptEnds, 2);
    // The same prompt kind can be asked again afterwards.
    view.onPrompt = nullptr;
    view.answers = {QStringLiteral("otra vez")};
    EXPECT_EQ(Modulegral::Digitatexto(QStringLiteral("t"), QStringLiteral("m"), QString()), QStringLiteral("otra vez"));
    // Without a drawing window every prompt is cancelled.
    PortGuard<DrawingPromptPort> none(nullptr);
    EXPECT_EQ(Modulegral::Digitalista(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("a")), QString());
}

}  // namespace
