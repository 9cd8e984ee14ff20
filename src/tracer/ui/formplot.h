#pragma once
// The trace plotter window "Varnok - Trazador Modbus RTU": the port and device boxes, four channels with their
// variable, format, value and colour, the run buttons, the scale boxes, the plot with its two scroll bars, the
// traced-variable grid and the command panel, over the plotter's logic. A tool window loaded hidden at start-up
// and afterwards only shown and hidden. It opens at its designed width, or as wide as the screen allows: a narrower
// window narrows the plot, its sample bar and the status line, the command panel moving left with them, and takes the
// sample period and the scan pause from under the plot to the left column, under the run buttons.
#include <QWidget>

#include <array>
#include <memory>

#include "tracer/formplot_logic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class LinkClock;
class ImageSurface;
class PinnedFontMetrics;

class Formplot : public QWidget, public FormplotView {
    Q_OBJECT
public:
    // The window on a clock that outlives it.
    Formplot(QWidget* mainWindow, LinkClock& clock);
    ~Formplot() override;

    FormplotLogic& logic() { return *m_logic; }
    // The load sequence.
    void Formload() { m_logic->Formload(); }

    QWidget* plotArea() const { return m_plot; }
    QComboBox* comboport() const { return m_comboport; }
    QPushButton* commandtrz(int index) const { return m_run[size_t(index)]; }
    QTableWidget* grid() const { return m_grid; }
    const ImageSurface& surface() const { return *m_surface; }

    // ---- FormplotView ----
    void changed(tracer::PlotControl control, int index) override;
    void plotDrawn() override;
    void showInFront() override;
    void hideWindow() override { hide(); }
    void focusPlot() override;
    void setBusyPointer(bool busy) override;
    QObject* portBox() override;
    QStringList portRows() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildChannels();
    void buildScales();
    void buildPanel();
    // The window's width as designed, and the least one: the plot narrowed as far as the scale boxes under it allow.
    int designedWidth() const;
    int leastWidth() const;
    void setWidthRange();
    // Places the plot, its scroll bars, the scale boxes, the status line and the command panel for the window's width.
    void layoutWidth();
    // The traced-variable frame at the plot's top right corner.
    void placeVariableFrame();
    void show(tracer::PlotControl control, int index);
    QLineEdit* scaleBox(tracer::ScaleBox box) const;

    std::unique_ptr<PinnedFontMetrics> m_metrics;
    std::unique_ptr<ImageSurface> m_surface;
    std::unique_ptr<FormplotLogic> m_logic;
    bool m_syncing = false;

    QComboBox* m_comboport = nullptr;
    QLabel* m_labelcomm = nullptr;
    QComboBox* m_device = nullptr;
    std::array<QComboBox*, 4> m_trace{};
    std::array<QComboBox*, 4> m_format{};
    std::array<QLineEdit*, 4> m_value{};
    std::array<QPushButton*, 4> m_run{};
    std::array<QLabel*, 6> m_scaleLabels{};
    std::array<QLineEdit*, 6> m_scales{};
    QLineEdit* m_status = nullptr;
    QFrame* m_redDot = nullptr;
    QFrame* m_greenDot = nullptr;
    QWidget* m_plot = nullptr;
    QScrollBar* m_zeroBar = nullptr;
    QPushButton* m_centerButton = nullptr;
    QScrollBar* m_sampleBar = nullptr;
    QFrame* m_variableFrame = nullptr;
    QPushButton* m_variableButton = nullptr;
    QTableWidget* m_grid = nullptr;
    QFrame* m_panel = nullptr;
    std::array<QLineEdit*, tracer::kPanelRows> m_panelValue{};
    std::array<QCheckBox*, tracer::kPanelRows> m_panelCheck{};
    std::array<QComboBox*, tracer::kPanelRows> m_panelPosition{};
};
