// The value editors of the generic dialog: number, slider, time and day frames and the name-and-value frame.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <limits>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/twips.h"
#include "widgets/ui/formdlg.h"

namespace {

// The frame sits at the dialog's origin with a fixed width of 5190 twips. The value frames
// therefore lie on top of each other, and prepareValue shows the one its kind needs. The parent
// owns the frame, so nothing here deletes it.
QFrame* makeFrame(QWidget* parent, const char* name, double height) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(twips::rectPx(0, 0, 5190, height));
    return f;
}

// The read-only box that holds an editor's message.
QLabel* messageBox(QWidget* parent, const char* name, double height) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Left to itself a QLabel guesses the format, and a message that contains tags would be drawn
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(twips::rectPx(120, 60, 4695, height));
    return l;
}

QLineEdit* numberBox(QWidget* parent, const char* name, QRect geometry) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    QFont bold = e->font();
    bold.setBold(true);
    e->setFont(bold);
    // This first text is set before buildValueFrames connects the box, so it raises none of the
    // dialog's handlers.
    e->setText(QStringLiteral("0"));
    e->setGeometry(geometry);
    return e;
}

// A spin bar: a vertical scroll bar at rest at 0; its upper arrow moves it to -1, its lower arrow to 1.
QScrollBar* spinBar(QWidget* parent, const QString& name, QRect geometry) {
    auto* s = new QScrollBar(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setRange(-1, 1);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(0);
    s->setGeometry(geometry);
    return s;
}

// Rounds first and clamps in 64 bits before narrowing, so a number beyond the int range ends at
// its limit: 3000000000 gives 2147483647. It is needed because ranges and read numbers are double
// while QSlider takes int.
int wholeInt(double v) {
    return static_cast<int>(
        std::clamp<qint64>(txt::RoundEven(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Creates the widgets that the methods below use without testing for null, so it must run before
// prepareValue, acceptedValue and the handlers.
void Formdlg::buildValueFrames() {
    // Number.
    m_frameeditavalor = makeFrame(this, "Frameeditavalor", 1150);
    m_textlabelvalor = messageBox(m_frameeditavalor, "Textlabelvalor", 495);
    m_texteditavalor = numberBox(m_frameeditavalor, "Texteditavalor", twips::rectPx(120, 660, 1455, 315));
    m_vscrollconfdlg = spinBar(m_frameeditavalor, QStringLiteral("VScrollconfdlg"), twips::rectPx(1590, 660, 255, 315));
    m_checkhexvalor = new QCheckBox(QStringLiteral("Mostrar Hex"), m_frameeditavalor);
    m_checkhexvalor->setObjectName(QStringLiteral("Checkhexvalor"));
    // From the spin bar to the Ascii box, so that the caption is never cut.
    m_checkhexvalor->setGeometry(twips::rectPx(1890, 660, 1500, 315));
    auto* shape = new QFrame(m_frameeditavalor);
    shape->setObjectName(QStringLiteral("Shapeascsec"));
    shape->setFrameShape(QFrame::Box);
    // The selector keeps the border on this frame; a bare border rule would also reach the two
    // labels inside it.
    shape->setStyleSheet(QStringLiteral("#Shapeascsec { border: 1px solid gray; }"));
    shape->setGeometry(twips::rectPx(3420, 630, 1395, 375));
    auto* asciiLabel = new QLabel(QStringLiteral("Ascii = "), shape);
    asciiLabel->setObjectName(QStringLiteral("Labeleditavalor"));
    asciiLabel->setGeometry(twips::rectPx(60, 30, 720, 315));
    m_textascval = new QLabel(shape);
    m_textascval->setObjectName(QStringLiteral("Textascval"));
    m_textascval->setTextFormat(Qt::PlainText);
    m_textascval->setGeometry(twips::rectPx(810, 30, 480, 315));
    // textChanged also fires for setText, so the preview follows the spin bar and the hexadecimal
    // tick. textEdited fires for the user's typing alone, which is what m_valueTyped must record
    // for showsStart.
    connect(m_texteditavalor, &QLineEdit::textChanged, this, &Formdlg::valueBoxChanged);
    connect(m_texteditavalor, &QLineEdit::textEdited, this, [this] { m_valueTyped = true; });
    connect(m_vscrollconfdlg, &QScrollBar::valueChanged, this, &Formdlg::valueSpin);
    // clicked, unlike toggled, is not raised by setChecked, so the untick in prepareValue does not
    // convert the text in the box.
    connect(m_checkhexvalor, &QCheckBox::clicked, this, &Formdlg::hexValueClicked);
    watchKeys(m_texteditavalor);
    watchMouse(m_texteditavalor);
    watchKeys(m_vscrollconfdlg);

    // Slider.
    m_frameeditvalslide = makeFrame(this, "Frameeditvalslide", 1150);
    m_textlabelvalslide = messageBox(m_frameeditvalslide, "Textlabelvalslide", 495);
    m_texteditavalslide = numberBox(m_frameeditvalslide, "Texteditavalslide", twips::rectPx(120, 660, 1095, 315));
    m_vscrolleditavalslide =
        spinBar(m_frameeditvalslide, QStringLiteral("VScrolleditavalslide"), twips::rectPx(1230, 660, 255, 315));
    m_slidereditavalslide = new QSlider(Qt::Horizontal, m_frameeditvalslide);
    m_slidereditavalslide->setObjectName(QStringLiteral("Slidereditavalslide"));
    m_slidereditavalslide->setGeometry(twips::rectPx(1620, 660, 3195, 315));
    m_checkeditavalslide = new QCheckBox(QStringLiteral("Hex"), m_frameeditvalslide);
    m_checkeditavalslide->setObjectName(QStringLiteral("Checkeditavalslide"));
    // Kept hidden and unticked by prepareValue; slideSpin still hands it to Pasovalor, which then
    // steps the text as a plain number.
    m_checkeditavalslide->hide();
    // Slider and box drive each other: a move writes the box, and a change of the box moves the
    // slider. m_slideBusy in slideBoxChanged cuts the loop.
    connect(m_slidereditavalslide, &QSlider::valueChanged, this, &Formdlg::sliderMoved);
    connect(m_texteditavalslide, &QLineEdit::textChanged, this, &Formdlg::slideBoxChanged);
    connect(m_vscrolleditavalslide, &QScrollBar::valueChanged, this, &Formdlg::slideSpin);
    watchKeys(m_texteditavalslide);
    watchKeys(m_vscrolleditavalslide);

    // Time: hours, minutes, seconds and hundredths from left to right; box i holds field i.
    m_frameeditatiempo = makeFrame(this, "Frameeditatiempo", 1150);
    m_textlabeltiempo = messageBox(m_frameeditatiempo, "Textlabeltiempo", 495);
    static const char* const tips[4] = {"Centésimas", "Segundos", "Minutos", "Horas"};
    static const char* const separators[3] = {":", ":", "."};
    for (int i = 0; i < 4; ++i) {
        // Fields count from the smallest unit, columns from the left. Field 0 (hundredths) gets
        // column 3 at 120 + 3 * 1080 = 3360 twips, field 3 (hours) column 0 at 120.
        const int column = 3 - i;
        const double left = 120 + column * 1080;
        auto* box = numberBox(m_frameeditatiempo, "", twips::rectPx(left, 660, 600, 315));
        box->setObjectName(QStringLiteral("Texteditatiempo%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(QString::fromUtf8(tips[i]));
        m_texteditatiempo[i] = box;
        m_vscrolleditatiempo[i] = spinBar(m_frameeditatiempo, QStringLiteral("VScrolleditatiempo%1").arg(i),
                                          twips::rectPx(left + 615, 660, 240, 315));
        // The signal carries just the position, so the lambda keeps a copy of i to tell timeSpin
        // which field to step.
        connect(m_vscrolleditatiempo[i], &QScrollBar::valueChanged, this,
                [this, i](int position) { timeSpin(i, position); });
        connect(box, &QLineEdit::textEdited, this, [this] { m_timeTyped = true; });
        watchKeys(box);
        watchMouse(box);
        watchKeys(m_vscrolleditatiempo[i]);
        if (column < 3) {
            auto* sep = new QLabel(QLatin1String(separators[column]), m_frameeditatiempo);
            // Separators are numbered by column from the left, against the order of the boxes:
            // number 2 is the point between seconds and hundredths.
            sep->setObjectName(QStringLiteral("Labeleditatiempo%1").arg(column));
            sep->setAlignment(Qt::AlignCenter);
            sep->setGeometry(twips::rectPx(left + 870, 660, 195, 315));
        }
    }
    m_checktiemvalor = new QCheckBox(m_frameeditatiempo);
    m_checktiemvalor->setObjectName(QStringLiteral("Checktiemvalor"));
    m_checktiemvalor->setToolTip(QStringLiteral("Hex"));
    // Starts at 4260 twips, just right of the last spin bar, which ends at 3360 + 615 + 240 =
    // 4215.
    m_checktiemvalor->setGeometry(twips::rectPx(120 + 3 * 1080 + 900, 660, 300, 315));

    // Days.
    m_frameseldias = makeFrame(this, "Frameseldias", 1350);
    m_textlabelseldias = messageBox(m_frameseldias, "Textlabelseldias", 375);
    static const char* const days[dlgval::kDayCount] = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                                        "Viernes", "Sábado", "Domingo",   "Especial"};
    for (int i = 0; i < dlgval::kDayCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(days[i]), m_frameseldias);
        box->setObjectName(QStringLiteral("Checkseldias%1").arg(i));
        // Two rows of four: box 5 (Sábado) falls in column 1 of row 1, at 120 + 1230 = 1350 and
        // 500 + 360 = 860 twips.
        box->setGeometry(twips::rectPx(120 + (i % 4) * 1230, 500 + (i / 4) * 360, 1230, 315));
        m_checkseldias[i] = box;
    }

    // Name and value (no kind shows it).
    m_frameconfdlg = makeFrame(this, "Frameconfdlg", 1150);
    m_combovaldlg = new QComboBox(m_frameconfdlg);
    m_combovaldlg->setObjectName(QStringLiteral("Combovaldlg"));
    m_combovaldlg->setEditable(true);
    m_combovaldlg->setGeometry(twips::rectPx(120, 660, 3000, 315));
    m_textnamedlg = new QLineEdit(m_frameconfdlg);
    m_textnamedlg->setObjectName(QStringLiteral("Textnamedlg"));
    m_textnamedlg->setGeometry(twips::rectPx(3240, 660, 1575, 315));
    // activated is raised by the user's choice and not by code, so filling the list in
    // Cargalistavalores does not come through here.
    connect(m_combovaldlg, qOverload<int>(&QComboBox::activated), this, [this] { Reiniciatiempo(); });
    watchAnyKey(m_combovaldlg);
    if (m_combovaldlg->lineEdit()) watchAnyKey(m_combovaldlg->lineEdit());
    watchKeys(m_textnamedlg);
    watchMouse(m_textnamedlg);
}

// Fills and shows the frame of kind. Item 0 is the start value; items 1 to 3 give the range of VAL
// and SLD, and item 1 the longest time of TIM. value() answers an empty string for a missing item,
// so a short list is no error here. Other kinds change nothing.
void Formdlg::prepareValue(Kind kind, const QString& message, const QStringList& items) {
    switch (kind) {
    case Kind::VAL:
        m_textlabelvalor->setText(dlgval::lineFeedText(message));
        m_frameeditavalor->show();
        setHeightTwips(2000);
        // Unticked before the text is set, because setText runs valueBoxChanged, which reads the
        // tick to interpret the text.
        m_checkhexvalor->setChecked(false);
        m_valueStart = dlgval::readNumber(items.value(0));
        m_texteditavalor->setText(dlgval::plainText(m_valueStart));
        // Read back from the box, so that showsStart later compares two texts of the same origin.
        // m_valueStart keeps the number itself for numberAnswer and heldNumber.
        m_valueShown = m_texteditavalor->text();
        m_valueTyped = false;
        m_valueRange = dlgval::parseRange(items.value(1), items.value(2), items.value(3));
        break;
    case Kind::SLD: {
        m_textlabelvalslide->setText(dlgval::lineFeedText(message));
        m_frameeditvalslide->show();
        setHeightTwips(2000);
        m_checkeditavalslide->setChecked(false);
        m_slideRange = dlgval::parseRange(items.value(1), items.value(2), items.value(3));
        // The range must come before the value, since a slider clamps to the range it has. With
        // Qt's default of 0 to 99, a start of 150 would become 99.
        m_slidereditavalslide->setRange(wholeInt(m_slideRange.minimum), wholeInt(m_slideRange.maximum));
        m_slidereditavalslide->setValue(wholeInt(dlgval::readNumber(items.value(0))));
        // The box shows the position even when the slider did not move.
        m_texteditavalslide->setText(QString::number(m_slidereditavalslide->value()));
        break;
    }
    case Kind::TIM:
        m_textlabeltiempo->setText(dlgval::lineFeedText(message));
        m_frameeditatiempo->show();
        setHeightTwips(2000);
        m_checktiemvalor->setChecked(false);
        m_longestTime = items.value(1);
        Campostiempo(QStringLiteral("SPLIT"), items.value(0));
        // Taken after the split has filled the boxes; earlier it would record the texts of the run
        // before and showsStart would compare against those.
        m_timeShown = timeBoxes();
        m_timeTyped = false;
        break;
    case Kind::SEL: {
        m_textlabelseldias->setText(dlgval::lineFeedText(message));
        m_frameseldias->show();
        setHeightTwips(2200);
        const dlgval::DayTicks ticks = dlgval::dayTicks(items.value(0));
        for (int i = 0; i < dlgval::kDayCount; ++i) m_checkseldias[i]->setChecked(ticks[i]);
        break;
    }
    default: break;
    }
}

// Reads the answer from the widgets of kind without changing them. With mode.keep, an untouched
// number or time answers a null string instead of its text; slider and days do not take part, as
// showsStart is false for them.
QString Formdlg::acceptedValue(Kind kind, const dlgval::DialogMode& mode) const {
    if (mode.keep && showsStart(kind)) return QString();
    switch (kind) {
    case Kind::VAL:
        return dlgval::numberAnswer(m_texteditavalor->text(), m_checkhexvalor->isChecked(), m_valueRange, m_valueStart);
    case Kind::SLD: return dlgval::sliderAnswer(m_texteditavalslide->text());
    case Kind::TIM: return dlgval::joinTime(timeBoxes());
    case Kind::SEL: {
        dlgval::DayTicks ticks{};
        for (int i = 0; i < dlgval::kDayCount; ++i) ticks[i] = m_checkseldias[i]->isChecked();
        return dlgval::dayText(ticks);
    }
    default: return QString();
    }
}

// Checks the shown number or time on accepting. When heldNumber or heldTime returns a result, its
// text goes into the boxes, its word replaces the message, the focus returns to the editor and the
// method answers true. False means nothing was touched. isVisibleTo looks at the frame's own
// state, even if the dialog itself is hidden.
bool Formdlg::holdsValue() {
    QLabel* message = nullptr;
    QString word;
    if (m_kind == Kind::VAL && m_frameeditavalor->isVisibleTo(this)) {
        const std::optional<dlgval::HeldNumber> held =
            dlgval::heldNumber(m_texteditavalor->text(), m_checkhexvalor->isChecked(), m_valueRange, m_valueStart);
        if (!held) return false;
        m_texteditavalor->setText(held->box);
        message = m_textlabelvalor;
        word = held->word;
    } else if (m_kind == Kind::TIM && m_frameeditatiempo->isVisibleTo(this)) {
        const std::optional<dlgval::HeldTime> held = dlgval::heldTime(timeBoxes(), m_longestTime);
        if (!held) return false;
        for (int i = 0; i < 4; ++i) m_texteditatiempo[i]->setText(held->fields[i]);
        message = m_textlabeltiempo;
        word = held->word;
    } else {
        return false;
    }
    // The word overwrites the message in its label; prepareValue writes a message there again when
    // the kind is next run.
    message->setText(word);
    focusKind(m_kind);
    Reiniciatiempo();
    return true;
}

// Both tests are needed. The flag catches typing that ends at the start text again (5, then 6,
// then 5), which counts as changed. The comparison catches the spin bars, which raise no
// textEdited; stepping up and back down counts as unchanged.
bool Formdlg::showsStart(Kind kind) const {
    if (kind == Kind::VAL) return !m_valueTyped && m_texteditavalor->text() == m_valueShown;
    if (kind == Kind::TIM) return !m_timeTyped && timeBoxes() == m_timeShown;
    return false;
}

dlgval::TimeFields Formdlg::timeBoxes() const {
    return {m_texteditatiempo[0]->text(), m_texteditatiempo[1]->text(), m_texteditatiempo[2]->text(),
            m_texteditatiempo[3]->text()};
}

// ---- Handlers ----

void Formdlg::valueBoxChanged() {
    m_textascval->setText(
        dlgval::previewGlyph(dlgval::previewCode(m_texteditavalor->text(), m_checkhexvalor->isChecked())));
    Reiniciatiempo();
}

// The position is not used, because Pasovalor reads it from the bar. The handler runs twice per
// step: once for the arrow and once, nested, when Pasovalor returns the bar to 0.
void Formdlg::valueSpin(int position) {
    (void)position;
    Modulegral::Pasovalor(m_valueRange.step, m_valueRange.minimum, m_valueRange.maximum, m_texteditavalor,
                          m_vscrollconfdlg, m_checkhexvalor);
    Reiniciatiempo();
}

// Qt has already switched the tick when this runs, but the text is still in the former notation.
// Hence a ticked box reads a plain number and an unticked one reads hexadecimal.
void Formdlg::hexValueClicked(bool ticked) {
    const QString box = m_texteditavalor->text();
    m_texteditavalor->setText(ticked ? dlgval::hexText(dlgval::readNumber(box))
                                     : dlgval::plainText(dlgval::readHex(box)));
}

// Needs no Reiniciatiempo of its own: the changed text raises slideBoxChanged, which calls it.
void Formdlg::sliderMoved(int position) { m_texteditavalslide->setText(QString::number(position)); }

void Formdlg::slideBoxChanged() {
    if (m_slideBusy) return;  // the change this handler causes through the slider
    const BusyGuard busy(m_slideBusy);
    // With a range of 0 to 100 and the slider at 40, typing 250 moves it to 100. sliderMoved then
    // writes 100 into the box, and that nested change stops at the busy test.
    m_slidereditavalslide->setValue(wholeInt(dlgval::readNumber(m_texteditavalslide->text())));
    Reiniciatiempo();
}

void Formdlg::slideSpin(int position) {
    (void)position;
    Modulegral::Pasovalor(m_slideRange.step, m_slideRange.minimum, m_slideRange.maximum, m_texteditavalslide,
                          m_vscrolleditavalslide, m_checkeditavalslide);
    Reiniciatiempo();
}

void Formdlg::timeSpin(int index, int position) {
    (void)position;
    // Steps by 1 between 0 and the largest value of this field; kTimeFieldMax must keep the same
    // order as the boxes, hundredths first.
    Modulegral::Pasovalor(1, 0, dlgval::kTimeFieldMax[index], m_texteditatiempo[index], m_vscrolleditatiempo[index],
                          m_checktiemvalor);
    Reiniciatiempo();
}

// setText raises no textEdited, so m_timeTyped keeps its state and showsStart goes by the texts.
void Formdlg::resetTimeFields() { Campostiempo(QStringLiteral("SPLIT"), QStringLiteral("1")); }

void Formdlg::toggleDays() { Conmutadias(QStringLiteral("CUNMUTA")); }

void Formdlg::clearNameValue() {
    m_combovaldlg->setEditText(QString());
    m_textnamedlg->clear();
}

// ---- Operations of the value frames ----

QString Formdlg::Campostiempo(const QString& word, const QString& time) {
    // SPLIT writes the boxes and answers a null string, JOIN reads them and leaves them alone. An
    // unknown word does nothing and answers null too.
    if (word == QLatin1String("SPLIT")) {
        const dlgval::TimeFields fields = dlgval::splitTime(time);
        for (int i = 0; i < 4; ++i) m_texteditatiempo[i]->setText(fields[i]);
        return QString();
    }
    if (word == QLatin1String("JOIN")) return dlgval::joinTime(timeBoxes());
    return QString();
}

void Formdlg::Conmutadias(const QString& word) {
    if (word != QLatin1String("CUNMUTA")) return;
    QString caption = m_buttons[EscButton]->text();
    // The caption of the ESC button is the sole input: the present ticks are not looked at.
    // Writing the caption back to the button carries the state to the next click.
    const bool tickAll = dlgval::toggleDays(caption);
    for (QCheckBox* box : m_checkseldias) box->setChecked(tickAll);
    m_buttons[EscButton]->setText(caption);
}

// Replaces the whole list and remembers its kind, which Armalistavalores needs to write the list
// in the same form.
void Formdlg::Cargalistavalores(const QString& list, const QString& index) {
    m_combovaldlg->clear();
    const dlgval::ValueList values = dlgval::loadValueList(list);
    m_listKind = values.kind;
    m_combovaldlg->addItems(values.items);
    // Asked after the filling, because the index is judged against the new count. A negative
    // result leaves the selection Qt made while filling.
    const int selected = dlgval::valueListIndex(index, m_combovaldlg->count());
    if (selected >= 0) m_combovaldlg->setCurrentIndex(selected);
}

// Collects the items of the list; text being typed in the editable box is not part of it.
QString Formdlg::Armalistavalores() const {
    QStringList items;
    for (int i = 0; i < m_combovaldlg->count(); ++i) items << m_combovaldlg->itemText(i);
    return dlgval::buildValueList(m_listKind, items);
}

namespace Modulegral {

// Widget side of a step: the overload with the texts computes the new value, this one moves it
// between the widgets. Without a box or bar nothing happens; a null hex counts as unticked.
void Pasovalor(double step, double minimum, double maximum, QLineEdit* box, QScrollBar* spin, const QCheckBox* hex) {
    if (!box || !spin) return;
    // Computed before the bar goes back to 0, since afterwards the direction of the step would be
    // lost.
    const QString value = Pasovalor(step, minimum, maximum, box->text(), spin->value(), hex && hex->isChecked());
    // Back to rest: this raises the spin bar's change once more, which steps by nothing.
    spin->setValue(0);
    // Written last, so the new value replaces what the nested handler call has just put there from
    // the old text.
    box->setText(value);
    box->setFocus();
}

}  // namespace Modulegral
