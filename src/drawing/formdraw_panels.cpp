// The drawing window's value, colour and text panels.
#include <QStringList>

#include "drawing/drawgeometry.h"
#include "drawing/formdraw_logic.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"

using drawtext::num;
using drawtext::whole;
using namespace txt;

namespace Modulegral {

void Ajustadeslizador(const QString& text, SliderState& slider) {
    const QStringList items = text.split(QLatin1Char(';'));
    if (items.size() >= 4) {
        // Items 1 to 3 stay together as the tag: "12;1;2;24" gives "1;2;24", whose leading number
        // "SCR" later uses as the step.
        slider.tag = items.mid(1, 3).join(QLatin1Char(';'));
        const int low = whole(num(items.at(2)));
        const int high = whole(num(items.at(3)));
        slider.min = low;
        slider.max = high;
        slider.value = low <= slider.value ? low : high;
    }
    // Any new range is already in place, so the size is held against the limits that came with it:
    // "30;1;2;24" ends at 24. A text of fewer than four items keeps the slider's range and tag.
    const double size = num(text);
    if (size <= slider.min) slider.value = slider.min;
    else if (size >= slider.max) slider.value = slider.max;
    else slider.value = whole(size);
}

}  // namespace Modulegral

namespace {

// A pair of hex digits as a number; 0 when it is none.
int hexPair(const QString& pair) {
    bool ok = false;
    const int v = pair.toInt(&ok, 16);
    return ok ? v : 0;
}

// Pads to two digits so that each channel keeps its place in the colour text: 10 gives "00A", cut
// to "0A".
QString twoHex(int v) { return Right(QStringLiteral("00") + QString::number(v, 16).toUpper(), 2); }

}  // namespace

// Value changes made by the logic pass through here so that "SLD" brings the number box into line.
// An unchanged value stops at the comparison and sends no "SLD".
void FormdrawLogic::setSliderValue(int value) {
    ValuePanel& p = m_view.valuePanel();
    if (p.slider.value == value) return;
    p.slider.value = value;
    Panelvalores(QStringLiteral("SLD"));
}

void FormdrawLogic::Panelvalores(const QString& word, const QString& argument) {
    ValuePanel& p = m_view.valuePanel();
    if (word == QLatin1String("OPN")) {
        engine(QStringLiteral("CLEAR"));
        p.tag = Left(argument, 6);
        const QString size = engine(QStringLiteral("EDT_FONT"), 0, 0, QStringLiteral("OPN;") + p.tag);
        p.visible = true;
        // The adjustment works on a copy because it also writes the value. On the panel's own
        // slider, setSliderValue would find the value already there and skip "SLD". The range is
        // copied back first, so the new value meets its own limits.
        SliderState slider = p.slider;
        Modulegral::Ajustadeslizador(size, slider);
        p.slider.min = slider.min;
        p.slider.max = slider.max;
        p.slider.tag = slider.tag;
        setSliderValue(slider.value);
    } else if (word == QLatin1String("CHG")) {
        // Text written by "SLD" itself is ignored while echo is set. Text that is no number, or a
        // number outside the range, leaves the slider where it is.
        if (p.echo || !IsNumeric(p.text)) return;
        const double v = num(p.text);
        if (v >= p.slider.min && v <= p.slider.max) setSliderValue(whole(v));
    } else if (word == QLatin1String("SLD")) {
        const BusyGuard echo(p.echo);
        p.text = QString::number(p.slider.value);
    } else if (word == QLatin1String("SCR")) {
        const int step = whole(num(p.slider.tag));
        // A step past the end stops at the limit: with step 5 and maximum 24, an up arrow at 22
        // gives 24, not 27.
        if (p.arrows == -1) setSliderValue(p.slider.value + step > p.slider.max ? p.slider.max : p.slider.value + step);
        else if (p.arrows == 1)
            setSliderValue(p.slider.value - step < p.slider.min ? p.slider.min : p.slider.value - step);
        p.arrows = 0;
    } else if (word == QLatin1String("CLS")) {
        // After the key come the size and the tag, in the order of the opening text, for example
        // "14;1;2;24".
        engine(QStringLiteral("EDT_FONT"), 0, 0,
               QStringLiteral("CLS;") + p.tag + QLatin1Char(';') + QString::number(p.slider.value) + QLatin1Char(';') +
                   p.slider.tag);
        p.visible = false;
    } else if (word == QLatin1String("ESC")) {
        p.visible = false;
    }
}

void FormdrawLogic::Panelcolores(const QString& word, const QString& argument) {
    ColorPanel& p = m_view.colorPanel();
    if (word == QLatin1String("OPN")) {
        engine(QStringLiteral("CLEAR"));
        p.tag = Left(argument, 6);
        const QString colour = engine(QStringLiteral("EDT_COLOR"), 0, 0, QStringLiteral("OPN;") + p.tag);
        p.visible = true;
        // The colour text runs blue, green, red, so "0080FF" gives red 255, green 128 and blue 0.
        p.red = hexPair(Mid(colour, 5, 2));
        p.green = hexPair(Mid(colour, 3, 2));
        p.blue = hexPair(Mid(colour, 1, 2));
        Panelcolores(QStringLiteral("CHG"));
    } else if (word == QLatin1String("CHG")) {
        // Red takes the low byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
        p.preview = p.red + 256 * p.green + 65536 * p.blue;
    } else if (word == QLatin1String("CLS")) {
        // Blue is stored as at least 1, so full red goes out as "0100FF".
        if (p.blue < 1) p.blue = 1;
        engine(QStringLiteral("EDT_COLOR"), 0, 0,
               QStringLiteral("CLS;") + p.tag + QLatin1Char(';') + twoHex(p.blue) + twoHex(p.green) + twoHex(p.red));
        p.visible = false;
    } else if (word == QLatin1String("ESC")) {
        p.visible = false;
    }
}

QString FormdrawLogic::Edittextodibujo(const QString& pstrOpcion, const QString& pstrArgumento,
                                       const QString& pstrTitulo, const QString& pstrDefault,
                                       const QString& pstrDefplus) {
    TextPanel& p = m_view.textPanel();
    if (pstrOpcion == QLatin1String("EDITAR")) {
        // One prompt at a time: another one never takes the panel over.
        if (p.visible) return QString();
        p.title = pstrTitulo;
        // The mode's four letters and the colon fill the first five characters, so the message
        // starts at the sixth.
        p.message = Mid(pstrArgumento, 6);
        const QString mode = Left(pstrArgumento, 4);
        for (QString& t : p.texts) t.clear();
        for (bool& shown : p.shown) shown = false;
        p.selectLine = false;
        if (mode == QLatin1String("MULT")) {
            p.texts[TextPanel::Multi] = pstrDefault;
            p.shown[TextPanel::Multi] = true;
            p.width = 9135;
            p.height = 3800;
            p.focus = TextPanel::Multi;
        } else if (mode == QLatin1String("LIST") || mode == QLatin1String("ARRY")) {
            p.texts[TextPanel::Left] = pstrDefault;
            p.texts[TextPanel::Right] = pstrDefplus;
            p.shown[TextPanel::Left] = true;
            p.shown[TextPanel::Right] = true;
            p.rightReadOnly = mode == QLatin1String("LIST");
            p.width = 6615;
            p.height = 3800;
            p.focus = TextPanel::Left;
        } else {
            p.texts[TextPanel::Line] = pstrDefault;
            p.shown[TextPanel::Line] = true;
            p.width = 6615;
            p.height = 1500;
            p.selectLine = true;
            p.focus = TextPanel::Line;
        }
        // Both buttons keep their distance from the right edge: a width of 6615 puts them at 4200
        // and 5400.
        p.acceptLeft = p.width - 2415;
        p.cancelLeft = p.width - 1215;
        p.answer.clear();
        p.visible = true;
        // The call blocks here while keys and buttons re-enter this method, which sets the answer
        // and hides the panel. The answer is cleared and the panel marked visible beforehand
        // because both are read after the wait.
        m_view.runTextPanel();
        // A wait ended otherwise than by the buttons (the window closed) is a cancel.
        if (p.visible) Edittextodibujo(QStringLiteral("CANCELAR"), QString());
        // An accepted empty line and a cancel both answer "", whereas an accepted "ARRY" prompt
        // answers at least "|".
        if (p.answer != QLatin1String("OK")) return QString();
        if (mode == QLatin1String("MULT")) return p.texts[TextPanel::Multi];
        if (mode == QLatin1String("LIST")) return p.texts[TextPanel::Left];
        if (mode == QLatin1String("ARRY"))
            return p.texts[TextPanel::Left] + QLatin1Char('|') + p.texts[TextPanel::Right];
        return p.texts[TextPanel::Line];
    }
    if (pstrOpcion == QLatin1String("TECLAS")) {
        const int code = whole(num(pstrArgumento));
        if (code == 27) {
            Edittextodibujo(QStringLiteral("CANCELAR"), QString());
        } else if (code == 13 && !p.shown[TextPanel::Multi] && !p.shown[TextPanel::Left] &&
                   !p.shown[TextPanel::Right]) {
            Edittextodibujo(QStringLiteral("ACEPTAR"), QString());
        }
    } else if (pstrOpcion == QLatin1String("ACEPTAR") || pstrOpcion == QLatin1String("CANCELAR")) {
        // The answer and the visibility are set before the wait is ended, since the waiting
        // "EDITAR" call goes on to read them.
        p.answer = pstrOpcion == QLatin1String("ACEPTAR") ? QStringLiteral("OK") : QString();
        p.visible = false;
        m_view.endTextPanel();
    }
    return QString();
}
