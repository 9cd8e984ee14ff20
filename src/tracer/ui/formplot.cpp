/*
 * Builds the plotter window and ties its widgets to a logic object that holds their state in ctl.
 * User actions go out as calls on m_logic; in the other direction changed() names a control, and
 * show() copies its state from ctl into the widget. While that copy runs, m_syncing keeps the
 * widgets' own change signals from reaching the logic as user input. The curves are drawn into a
 * retained surface, which the plot widget copies when it paints. Positions are kept in twips and
 * converted to pixels when applied, and layoutWidth() recomputes those that depend on the window's
 * width.
 */
#include "tracer/ui/formplot.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/twips.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/surface.h"
#include "taskeditor/textmetrics.h"
#include "widgets/ui/activationwatch.h"
#include "widgets/ui/windowplace.h"

using namespace tracer;

namespace {

// The plot ends at 2205 + 11550 = 13755 and the zero-line bar at 14010, which leaves 90 twips
// before the panel at 14100. Changing one of these means checking the others.
constexpr int kPlotLeft = 2205;
constexpr int kPlotTop = 120;
constexpr int kPlotWidth = 11550;
constexpr int kPlotHeight = 6375;
constexpr int kPanelLeft = 14100;
constexpr int kPanelTop = 60;
// The command panel is wider than designed, so that its position lists and its buttons show their texts whole;
// the window is wider by as much.
constexpr int kPanelWidth = 2960;
// This is 710 twips, added to the width the logic asks for.
constexpr int kPanelExtra = kPanelWidth - 2250;
constexpr int kFormatWidth = 1365;  // a channel's format list
// The status line runs along the window's foot, under the plot's scales, after the activity dots: its messages
// show whole. The window is taller than designed by as much.
constexpr int kStatusTop = 7230;
constexpr int kStatusLeft = 480;
constexpr int kStatusHeight = 285;
constexpr int kHeight = 7605;
// The scale boxes: six pairs of a caption and a box, spread under the plot. A window narrower than designed has the
// sample period and the scan pause under the run buttons and the other four under the plot; the plot is never
// narrower than those four at their designed pitch.
constexpr int kScaleCount = 6;
constexpr int kScaleTop = 6855;
constexpr int kScaleHeight = 285;
// A caption takes at least its designed width, more where its text needs it; its box stands a gap after it and ends
// where the pair ends.
constexpr int kScaleLabelWidth = 960;
constexpr int kScaleGap = 90;
constexpr int kScaleBoxWidth = 810;
// A pair is 1860 twips wide and the pitch is 1925, so neighbours stay 65 twips apart as long as
// the caption fits its designed width.
constexpr int kScalePairWidth = kScaleLabelWidth + kScaleGap + kScaleBoxWidth;
// A long caption eats into its box, but not below this width.
constexpr int kScaleLeastBox = 450;
constexpr int kScalePitch = kPlotWidth / kScaleCount;
constexpr int kTimingScales = 2;
// Four pairs at 1925 twips make 7700, so the plot can give up at most 3850 twips.
constexpr int kLeastPlotWidth = (kScaleCount - kTimingScales) * kScalePitch;
constexpr int kBarWidth = 255;  // the zero-line bar and the button under it
constexpr int kSampleBarTop = 6525;
constexpr int kSampleBarHeight = 240;
// Under the run buttons of the left column the first timing pair stands level with the sample bar, the second with
// the other scales.
constexpr int kColumnLeft = 120;
constexpr int kTimingTop = kSampleBarTop;
// The low byte is red, so 0xFF is red and 0xFF0000 is blue. The array is indexed by channel and
// needs an entry for each.
const qint32 kKeyColours[4] = {0xFF, 0xC000C0, 0xFF0000, 0xC000};
const char* const kRunCaptions[4] = {"Iniciar", "Seguir", "Parar", "Salvar"};
const char* const kScaleLabels[kScaleCount] = {"S. Barrido", "Scan (Sec)", "Malla-T", "Malla-V", "Rango-T", "Rango_V"};

// The plot picture: the retained drawing, blitted when painted.
class PlotArea final : public QWidget {
public:
    PlotArea(QWidget* parent, ImageSurface& surface) : QWidget(parent), m_surface(surface) {
        setObjectName(QStringLiteral("Picturetrz"));
        // A click on the plot takes the focus from a scale box, and losing the focus is what makes
        // eventFilter() report that box as left.
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The image is drawn unscaled from the corner, so white covers any edge pixels it does not
        // reach.
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, m_surface.image());
    }

private:
    ImageSurface& m_surface;
};

// A plain QFrame does not paint its own background. Auto-fill with the palette's Window colour
// turns it into a solid patch, which the parent owns.
QFrame* filledShape(QWidget* parent, qint32 bgr, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setGeometry(r);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour::toQColor(bgr));
    f->setPalette(p);
    return f;
}

}  // namespace

Formplot::Formplot(QWidget* mainWindow, LinkClock& clock)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // The order matters: the surface measures text with the metrics, the logic draws on the
    // surface, and build() reads widths from the logic and gives the surface to the plot widget.
    m_metrics = std::make_unique<PinnedFontMetrics>(kPlotFontSize);
    m_surface = std::make_unique<ImageSurface>(*m_metrics);
    m_surface->setGeometry(0, 0, kPlotWidth, kPlotHeight);
    m_logic = std::make_unique<FormplotLogic>(*this, clock, *m_surface);
    build();
    // The logic hears the window leave only for another window of the program (a window manager's move is no such
    // leaving) and come back only after it left.
    new ActivationWatch(
        this, [this] { m_logic->deactivated(); }, [this] { m_logic->activated(); });
}

Formplot::~Formplot() = default;

void Formplot::build() {
    setObjectName(QStringLiteral("Formplot"));
    setFixedHeight(twips::toPx(kHeight));
    setWidthRange();
    // The window is still hidden, so Qt holds its resize event back until it is shown. The widgets
    // that layoutWidth() needs do not exist yet, which is why build() calls it itself at the end.
    resize(designedWidth(), height());

    m_comboport = new QComboBox(this);
    m_comboport->setObjectName(QStringLiteral("Comboport"));
    m_comboport->setGeometry(twips::rectPx(120, 120, 1965, 315));
    // Gaining the focus has no signal on a combo box, so eventFilter() watches for it.
    m_comboport->installEventFilter(this);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so it needs no
    // m_syncing test. The other lists rely on the same.
    connect(m_comboport, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { m_logic->comboportChosen(row); });

    m_labelcomm = new QLabel(this);
    m_labelcomm->setObjectName(QStringLiteral("Labelcomm"));
    m_labelcomm->setGeometry(twips::rectPx(120, 480, 1500, 255));
    auto* baud = new QPushButton(QStringLiteral("..."), this);
    baud->setObjectName(QStringLiteral("Commandcomm"));
    baud->setGeometry(twips::rectPx(1685, 480, 400, 255));
    connect(baud, &QPushButton::clicked, this, [this] { m_logic->commandcommClicked(); });

    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("Combodevice"));
    m_device->setEditable(true);
    m_device->setToolTip(QStringLiteral("Dispositivo a Monitorear"));
    m_device->setGeometry(twips::rectPx(120, 840, 1000, 315));
    // This signal also fires when the program sets the text, hence the guard. Text that was typed
    // and is not in the list arrives with row -1.
    connect(m_device, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_syncing) m_logic->deviceChanged(m_device->findText(text, Qt::MatchExactly), text);
    });
    auto* clear = new QPushButton(QStringLiteral("Borrar"), this);
    clear->setObjectName(QStringLiteral("Commandclr"));
    clear->setToolTip(QStringLiteral("Borrar la Ventana de Trazado"));
    clear->setGeometry(twips::rectPx(1185, 840, 900, 315));
    connect(clear, &QPushButton::clicked, this, [this] { m_logic->commandclrClicked(); });

    buildChannels();
    buildScales();

    m_plot = new PlotArea(this, *m_surface);

    m_zeroBar = new QScrollBar(Qt::Vertical, this);
    m_zeroBar->setObjectName(QStringLiteral("VScroltrz"));
    // valueChanged fires for program changes as well as for dragging. Without the guard, showing a
    // new value would come back as a move of the bar.
    connect(m_zeroBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing) m_logic->zeroBarMoved(v);
    });
    m_centerButton = new QPushButton(this);
    m_centerButton->setObjectName(QStringLiteral("Commandcentertrz"));
    connect(m_centerButton, &QPushButton::clicked, this, [this] { m_logic->commandcenterClicked(); });
    m_sampleBar = new QScrollBar(Qt::Horizontal, this);
    m_sampleBar->setObjectName(QStringLiteral("HScrolltrz"));
    connect(m_sampleBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing) m_logic->sampleBarMoved(v);
    });

    m_variableFrame = new QFrame(this);
    m_variableFrame->setObjectName(QStringLiteral("Framevarplt"));
    m_variableFrame->setFrameShape(QFrame::Box);
    m_variableFrame->setAutoFillBackground(true);
    m_variableButton = new QPushButton(QStringLiteral("v"), m_variableFrame);
    m_variableButton->setObjectName(QStringLiteral("Commandvarplt"));
    m_variableButton->setGeometry(twips::rectPx(0, 0, 300, kVariableFrameTitle));
    connect(m_variableButton, &QPushButton::clicked, this, [this] { m_logic->commandvarpltClicked(); });
    auto* title = new QLabel(QStringLiteral("Trazado"), m_variableFrame);
    title->setObjectName(QStringLiteral("Labelvarplt"));
    title->setGeometry(twips::rectPx(360, 0, 1200, kVariableFrameTitle));
    // Row 0 of the logic's grid is the heading row and goes into the table's header, so the table
    // has one row fewer.
    m_grid = new QTableWidget(kGridRowCount - 1, 4, m_variableFrame);
    m_grid->setObjectName(QStringLiteral("MSFlexGridvarplt"));
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, twips::toPx(980));
    m_grid->setColumnWidth(1, twips::toPx(200));
    m_grid->setColumnWidth(2, twips::toPx(650));
    // The fourth column is still filled by show(), but the user does not see it.
    m_grid->setColumnHidden(3, true);
    // The titles take the room the other columns and the scroll bar leave.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFont(m_metrics->font(false));
    // Table rows are shifted by one to match the logic's numbering: the first table row is
    // reported as 1, and a click on a heading as row 0.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { m_logic->gridClicked(row + 1, column); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_logic->gridClicked(0, column); });
    m_variableFrame->hide();

    buildPanel();
    // Has to come after the build steps, because it positions the plot, the bars, the scales, the
    // status line and the panel, and none of them may be null.
    layoutWidth();
}

int Formplot::designedWidth() const { return twips::toPx(m_logic->ctl.width + kPanelExtra); }

// Both plot widths are converted to pixels before they are subtracted, so the limit follows the
// rounding of the drawn plot.
int Formplot::leastWidth() const { return designedWidth() - (twips::toPx(kPlotWidth) - twips::toPx(kLeastPlotWidth)); }

void Formplot::setWidthRange() {
    setMinimumWidth(leastWidth());
    setMaximumWidth(designedWidth());
}

// Whatever the window lacks from its designed width is taken from the plot. The parts to its right
// move left by the same amount, and the left column stays where it is.
void Formplot::layoutWidth() {
    const int shortening = twips::fromPx(qMax(0, designedWidth() - width()));
    const int plotWidth = kPlotWidth - shortening;
    const int plotRight = kPlotLeft + plotWidth;
    // Has to be compared before the surface gets its new width, or the two would be equal and the
    // redraw would be skipped.
    const bool redraw = m_surface->width() != plotWidth;
    m_surface->setGeometry(0, 0, plotWidth, kPlotHeight);
    m_plot->setGeometry(twips::rectPx(kPlotLeft, kPlotTop, plotWidth, kPlotHeight));
    m_zeroBar->setGeometry(twips::rectPx(plotRight, kPlotTop, kBarWidth, kPlotHeight));
    m_centerButton->setGeometry(twips::rectPx(plotRight, kSampleBarTop, kBarWidth, kSampleBarHeight));
    m_sampleBar->setGeometry(twips::rectPx(kPlotLeft, kSampleBarTop, plotWidth, kSampleBarHeight));
    m_status->setGeometry(twips::rectPx(kStatusLeft, kStatusTop, plotRight + kBarWidth - kStatusLeft, kStatusHeight));
    m_panel->move(twips::toPx(kPanelLeft - shortening), twips::toPx(kPanelTop));
    placeVariableFrame();
    const bool narrow = shortening > 0;
    const int underPlot = narrow ? kScaleCount - kTimingScales : kScaleCount;
    for (int i = 0; i < kScaleCount; ++i) {
        // A plot of 8000 twips in a narrow window gives a pitch of 8000 / 4 = 2000. Pair 2 then
        // starts at 2205 and pair 5 at 8205. At full width the subtracted offset is 0 and the
        // pitch is 1925.
        QPoint at(kPlotLeft + plotWidth / underPlot * (i - (kScaleCount - underPlot)), kScaleTop);
        // The two timing pairs go to the left column instead, at heights 6525 and 6855.
        if (narrow && i < kTimingScales) at = QPoint(kColumnLeft, kTimingTop + (kScaleTop - kTimingTop) * i);
        QLabel* caption = m_scaleLabels[size_t(i)];
        const int captionWidth =
            qMax(twips::toPx(kScaleLabelWidth), caption->fontMetrics().horizontalAdvance(caption->text()) + 1);
        caption->setGeometry(twips::toPx(at.x()), twips::toPx(at.y()), captionWidth, twips::toPx(kScaleHeight));
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the first
        // one after it.
        const int boxLeft = caption->geometry().right() + 1 + twips::toPx(kScaleGap);
        // The box ends at the pair's right edge, whatever the caption took, unless that would
        // leave it under the least width.
        const int boxWidth = qMax(twips::toPx(at.x() + kScalePairWidth) - boxLeft, twips::toPx(kScaleLeastBox));
        m_scales[size_t(i)]->setGeometry(boxLeft, twips::toPx(at.y()), boxWidth, twips::toPx(kScaleHeight));
    }
    // Moves that leave the plot's width alone keep the drawing. The first call from build() ends
    // here too, since the surface already has its full width.
    if (!redraw) return;
    m_logic->Dibujaejes(-1);
    m_logic->Dibujacurvas();
}

// Keeps the frame against the plot's right edge, so it must run again whenever the plot's width or
// the button's text changes.
void Formplot::placeVariableFrame() {
    const int width = kVariableFrameWidth;
    // The text "--" marks the frame as open, at the plot's full height. Otherwise just the title
    // strip remains, and the frame clips the grid, whose size does not change.
    const int height = m_logic->ctl.variableButton == QLatin1String("--") ? kPlotHeight : kVariableFrameTitle;
    const int plotRight = kPlotLeft + int(m_surface->width());
    m_variableFrame->setGeometry(twips::rectPx(plotRight - width, kPlotTop, width, height));
    m_grid->setGeometry(twips::rectPx(0, kVariableFrameTitle, width, kPlotHeight - kVariableFrameTitle));
}

void Formplot::buildChannels() {
    const QStringList formats = formatRows();
    for (int n = 0; n < kChannels; ++n) {
        // A channel's three lines take 945 of the 1020 twips. Channel 3 starts at 4320 and ends at
        // 5265, above the run buttons at 5400.
        const int top = 1260 + 1020 * n;
        auto* trace = new QComboBox(this);
        trace->setObjectName(QStringLiteral("Combotrz%1").arg(n));
        trace->setGeometry(twips::rectPx(120, top, 1965, 315));
        connect(trace, qOverload<int>(&QComboBox::activated), this,
                [this, n](int row) { m_logic->traceChosen(n, row); });
        m_trace[size_t(n)] = trace;
        auto* format = new QComboBox(this);
        format->setObjectName(QStringLiteral("Combolongtrz%1").arg(n));
        format->setGeometry(twips::rectPx(120, top + 330, kFormatWidth, 315));
        connect(format, qOverload<int>(&QComboBox::activated), this,
                [this, n](int row) { m_logic->formatChosen(n, row); });
        m_format[size_t(n)] = format;
        filledShape(this, kKeyColours[n], twips::rectPx(120 + kFormatWidth + 120, top + 360, 300, 255))
            ->setObjectName(QStringLiteral("Shapetrz%1").arg(n));
        auto* value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("Textvaltrz%1").arg(n));
        value->setReadOnly(true);
        value->setGeometry(twips::rectPx(120, top + 660, 1965, 285));
        m_value[size_t(n)] = value;
    }
    // Two columns and two rows: button 3 stands at 120 + 1005 = 1125 and 5400 + 390 = 5790.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(kRunCaptions[i]), this);
        b->setObjectName(QStringLiteral("Commandtrz%1").arg(i));
        b->setGeometry(twips::rectPx(120 + 1005 * (i % 2), 5400 + 390 * (i / 2), 960, 345));
        connect(b, &QPushButton::clicked, this, [this, i] { m_logic->commandtrzClicked(i); });
        m_run[size_t(i)] = b;
    }
    // Gets no geometry here because its width follows the plot; layoutWidth() sets it.
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("Textcomtrz"));
    m_status->setReadOnly(true);
    // The offset of 83 centres a dot of 120 twips in the status line's height of 285.
    m_redDot = filledShape(this, 0xFF, twips::rectPx(120, kStatusTop + 83, 120, 120));
    m_redDot->setObjectName(QStringLiteral("Shapecomtrz_1"));
    m_redDot->hide();
    m_greenDot = filledShape(this, 0xC000, twips::rectPx(300, kStatusTop + 83, 120, 120));
    m_greenDot->setObjectName(QStringLiteral("Shapecomtrz_2"));
    m_greenDot->hide();
}

void Formplot::buildScales() {
    // Names, captions and boxes share one index, which is also cast to ScaleBox. A change of order
    // in the enumeration has to be made in both lists too.
    static const char* const names[kScaleCount] = {"Textunidtime", "Textscan",      "Textgridtime",
                                                   "Textgridval",  "Textrangotime", "Textrangoval"};
    for (int i = 0; i < kScaleCount; ++i) {
        m_scaleLabels[size_t(i)] = new QLabel(QLatin1String(kScaleLabels[i]), this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(names[i]));
        box->installEventFilter(this);
        const auto which = ScaleBox(i);
        // textEdited reports typing and not setText, so these boxes work without the m_syncing
        // guard.
        connect(box, &QLineEdit::textEdited, this, [this, which](const QString& t) { m_logic->scaleEdited(which, t); });
        // Return is passed on as key code 13.
        connect(box, &QLineEdit::returnPressed, this, [this, which] { m_logic->scaleKey(which, 13); });
        m_scales[size_t(i)] = box;
    }
}

void Formplot::buildPanel() {
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Framecomands"));
    m_panel->setGeometry(twips::rectPx(kPanelLeft, kPanelTop, kPanelWidth, 7185));
    for (int i = 0; i < kPanelRows; ++i) {
        // Rows 0 to 7 are commands and the rows from 8 on are set-points, with an extra gap of 240
        // twips between the groups: row 8 starts at 3120.
        const int top = 360 * i + (i >= 8 ? 240 : 0);
        auto* value = new QLineEdit(m_panel);
        value->setObjectName(QStringLiteral("Textcomponente%1").arg(i));
        value->setToolTip(i < 8 ? QStringLiteral("Valor del Comando") : QStringLiteral("Valor del Ajuste"));
        value->setGeometry(twips::rectPx(0, top, 750, 315));
        connect(value, &QLineEdit::textEdited, this, [this, i](const QString& t) { m_logic->panelValueEdited(i, t); });
        m_panelValue[size_t(i)] = value;
        auto* check = new QCheckBox(m_panel);
        check->setObjectName(QStringLiteral("Checkcomponer%1").arg(i));
        check->setToolTip(QString::fromUtf8("Habilitar Envío"));
        check->setGeometry(twips::rectPx(780, top, 255, 315));
        // The logic keeps a check as 0, 1 or 2 for off, on and partly checked. show() maps the
        // numbers back, so the two mappings must agree.
        connect(check, &QCheckBox::stateChanged, this, [this, i](int state) {
            if (!m_syncing)
                m_logic->panelCheckEdited(i, state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0);
        });
        m_panelCheck[size_t(i)] = check;
        auto* position = new QComboBox(m_panel);
        position->setObjectName(QStringLiteral("Combocomponent%1").arg(i));
        position->setToolTip(i < 8 ? QString::fromUtf8("Posición del Comando")
                                   : QString::fromUtf8("Posición del Ajuste"));
        position->setGeometry(twips::rectPx(1050, top, kPanelWidth - 1050, 315));
        connect(position, qOverload<int>(&QComboBox::activated), this,
                [this, i](int row) { m_logic->panelPositionChosen(i, row); });
        m_panelPosition[size_t(i)] = position;
    }
    auto* command = new QPushButton(QStringLiteral("Enviar Comando"), m_panel);
    command->setObjectName(QStringLiteral("Commandcompon0"));
    command->setGeometry(twips::rectPx(0, 6240, 1620, 375));
    connect(command, &QPushButton::clicked, this, [this] { m_logic->commandcomponClicked(0); });
    auto* setpoint = new QPushButton(QStringLiteral("Enviar Ajuste"), m_panel);
    setpoint->setObjectName(QStringLiteral("Commandcompon1"));
    setpoint->setGeometry(twips::rectPx(1640, 6240, kPanelWidth - 1640, 375));
    connect(setpoint, &QPushButton::clicked, this, [this] { m_logic->commandcomponClicked(1); });
    // Stays hidden until a Width update applies ctl.panelVisible.
    m_panel->hide();
}

QLineEdit* Formplot::scaleBox(ScaleBox box) const { return m_scales[size_t(box)]; }

// ---- FormplotView ------------------------------------------------------------------------------------------------

void Formplot::changed(PlotControl control, int index) {
    m_syncing = true;
    show(control, index);
    m_syncing = false;
}

namespace {

void showCombo(QComboBox* w, const ComboBox& c) {
    const QSignalBlocker block(w);
    QStringList shown;
    for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
    // The list is refilled only if its rows differ, so an update of the selection alone leaves the
    // items in place.
    if (shown != c.rows) {
        w->clear();
        w->addItems(c.rows);
    }
    w->setCurrentIndex(c.index);
    // Comes after setCurrentIndex, which overwrites the edit text with the chosen row's text. A
    // typed value that matches no row would be lost in the other order.
    if (w->isEditable()) w->setEditText(c.text);
}

void showText(QLineEdit* w, const QString& text) {
    // setText moves the cursor to the end, so leaving equal text alone keeps the cursor in place
    // while the user types.
    if (w->text() == text) return;
    const QSignalBlocker block(w);
    w->setText(text);
}

// A message longer than its box shows its start; the whole message is in the box's tool tip.
void showMessage(QLineEdit* w, const QString& text) {
    showText(w, text);
    w->setCursorPosition(0);
    w->setToolTip(text);
}

void showBar(QScrollBar* w, const ScrollBar& b) {
    const QSignalBlocker block(w);
    // The range is set before the value, because setValue clamps to the range in force. A value of
    // 500 would be cut to 100 if the old maximum were still 100.
    w->setRange(b.minimum, b.maximum);
    w->setSingleStep(b.smallStep);
    w->setPageStep(b.largeStep);
    w->setValue(b.value);
}

}  // namespace

void Formplot::show(PlotControl control, int index) {
    const PlotControls& c = m_logic->ctl;
    // A negative index means that each element is refreshed. An index at or beyond the count is
    // ignored, so the arrays are not read past their end.
    const auto each = [index](int count, const std::function<void(int)>& f) {
        if (index >= 0) {
            if (index < count) f(index);
            return;
        }
        for (int i = 0; i < count; ++i) f(i);
    };
    switch (control) {
    case PlotControl::Caption: setWindowTitle(c.caption); break;
    case PlotControl::Width:
        // The limits go first, since resize() is held within them: a larger width would otherwise
        // be cut to the old maximum.
        setWidthRange();
        // As designed, or as wide as the screen's available area allows.
        resize(designedWidth(), height());
        windowplace::placeInside(this, pos());
        m_panel->setVisible(c.panelVisible);
        break;
    case PlotControl::Device: showCombo(m_device, c.device); break;
    case PlotControl::Trace: each(kChannels, [&](int n) { showCombo(m_trace[size_t(n)], c.trace[size_t(n)]); }); break;
    case PlotControl::Format:
        each(kChannels, [&](int n) { showCombo(m_format[size_t(n)], c.format[size_t(n)]); });
        break;
    case PlotControl::Value: each(kChannels, [&](int n) { showText(m_value[size_t(n)], c.value[size_t(n)]); }); break;
    case PlotControl::ScanTime: showText(scaleBox(ScaleBox::ScanTime), c.scanTime); break;
    case PlotControl::ScanPeriod: showText(scaleBox(ScaleBox::ScanPeriod), c.scanPeriod); break;
    case PlotControl::GridTime: showText(scaleBox(ScaleBox::GridTime), c.gridTime); break;
    case PlotControl::GridValue: showText(scaleBox(ScaleBox::GridValue), c.gridValue); break;
    case PlotControl::RangeTime: showText(scaleBox(ScaleBox::RangeTime), c.rangeTime); break;
    case PlotControl::RangeValue: showText(scaleBox(ScaleBox::RangeValue), c.rangeValue); break;
    case PlotControl::Status: showMessage(m_status, c.status); break;
    case PlotControl::LineSettings: m_labelcomm->setText(c.lineSettings); break;
    case PlotControl::Dots:
        m_redDot->setVisible(c.redDot);
        m_greenDot->setVisible(c.greenDot);
        break;
    case PlotControl::ZeroBar: showBar(m_zeroBar, c.zeroBar); break;
    case PlotControl::SampleBar: showBar(m_sampleBar, c.sampleBar); break;
    case PlotControl::RunButtons:
        for (int i = 0; i < 4; ++i) m_run[size_t(i)]->setEnabled(c.runEnabled[size_t(i)]);
        break;
    case PlotControl::VariableFrame:
        m_variableButton->setText(c.variableButton);
        placeVariableFrame();
        m_variableFrame->setVisible(c.variableFrameVisible);
        // The frame lies over the plot and both are children of the window, so it has to be
        // brought to the top of the stack.
        m_variableFrame->raise();
        break;
    case PlotControl::Grid:
        // The hidden fourth column gets an empty heading.
        m_grid->setHorizontalHeaderLabels({c.grid.cell(0, 0), c.grid.cell(0, 1), c.grid.cell(0, 2), QString()});
        for (int r = 1; r < c.grid.rows(); ++r)
            for (int col = 0; col < 4; ++col) {
                QTableWidgetItem* item = m_grid->item(r - 1, col);
                // A new table has no items, so they are made on first use. The table owns them,
                // and later refreshes change just the texts that differ.
                if (!item) m_grid->setItem(r - 1, col, item = new QTableWidgetItem);
                if (item->text() != c.grid.cell(r, col)) item->setText(c.grid.cell(r, col));
            }
        break;
    case PlotControl::PanelValue:
        each(kPanelRows, [&](int i) { showText(m_panelValue[size_t(i)], c.panelValue[size_t(i)]); });
        break;
    case PlotControl::PanelCheck:
        each(kPanelRows, [&](int i) {
            const int v = c.panelCheck[size_t(i)];
            m_panelCheck[size_t(i)]->setCheckState(v == 1   ? Qt::Checked
                                                   : v == 2 ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
        });
        break;
    case PlotControl::PanelPosition:
        each(kPanelRows, [&](int i) { showCombo(m_panelPosition[size_t(i)], c.panelPosition[size_t(i)]); });
        break;
    }
}

// update() queues a repaint, so several drawings in a row can end in a single one.
void Formplot::plotDrawn() { m_plot->update(); }

void Formplot::showInFront() {
    // Needs the class name because show(PlotControl, int) hides the inherited show().
    QWidget::show();
    raise();
    activateWindow();
}

void Formplot::focusPlot() { m_plot->setFocus(); }

void Formplot::setBusyPointer(bool busy) {
    if (busy) setCursor(Qt::WaitCursor);
    else unsetCursor();
}

QObject* Formplot::portBox() { return m_comboport; }

// Reads the rows from the widget itself, as the port list is not among the controls that show()
// fills from ctl.
QStringList Formplot::portRows() const {
    QStringList rows;
    for (int i = 0; i < m_comboport->count(); ++i) rows << m_comboport->itemText(i);
    return rows;
}

// ---- Events ------------------------------------------------------------------------------------------------------

void Formplot::resizeEvent(QResizeEvent* event) {
    // Also runs when the resize comes from show() for a Width update, so the parts follow both the
    // user and the logic.
    layoutWidth();
    QWidget::resizeEvent(event);
}

void Formplot::closeEvent(QCloseEvent* event) {
    // Refusing the event keeps Qt from closing the window. The logic gets the request and decides
    // what happens.
    event->ignore();
    m_logic->closeRequested();
}

bool Formplot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comboport && event->type() == QEvent::FocusIn) m_logic->comboportFocused();
    // The filter is installed on the port list too, so the sender is compared with the scale boxes
    // before one is reported as left.
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < 6; ++i)
            if (watched == m_scales[size_t(i)]) m_logic->scaleLeft(ScaleBox(i));
    // Passing the event on lets the boxes handle their focus change as usual; returning true would
    // swallow it.
    return QWidget::eventFilter(watched, event);
}
