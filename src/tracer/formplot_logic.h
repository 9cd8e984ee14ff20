#pragma once
// The trace plotter (Formplot) apart from its widgets: the state of its controls, the four channels and the
// sample buffer; the handlers of its controls and timers; the settings; the serial channel to the
// communications window; the traced-variable grid and its lists; the plot drawing; the acquisition loop that
// polls the controller over Modbus RTU; the command and set-point writes; and the trace log. The window shows
// the controls and reports the user's actions; the clock runs its timers and waits (a virtual one in tests).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "tracer/plotdrawing.h"
#include "tracer/tracercontrols.h"
#include "tracer/tracesampling.h"

class LinkClock;
class LinkTimer;
class Surface;

namespace tracer {

constexpr int kChannels = 4;
constexpr int kSampleSlots = 4096;
constexpr int kPanelRows = 16;
constexpr int kGridRowCount = 33;
// The traced-variable frame stands over the plot's top right corner: its title bar when the grid is closed.
constexpr int kVariableFrameWidth = 2100;
constexpr int kVariableFrameTitle = 255;

// The controls whose state changed, for the window to show.
enum class PlotControl {
    Caption,
    Width,  // the window's width and the command panel's visibility
    Device,
    Trace,   // Combotrz (index)
    Format,  // Combolongtrz (index)
    Value,   // Textvaltrz (index)
    ScanTime,
    ScanPeriod,
    GridTime,
    GridValue,
    RangeTime,
    RangeValue,
    Status,
    LineSettings,
    Dots,
    ZeroBar,
    SampleBar,
    RunButtons,
    VariableFrame,  // Commandvarplt's caption and the frame's height
    Grid,
    PanelValue,     // Textcomponente (index)
    PanelCheck,     // Checkcomponer (index)
    PanelPosition,  // Combocomponent (index)
};

// The text boxes of the scales.
enum class ScaleBox { ScanTime, ScanPeriod, GridTime, GridValue, RangeTime, RangeValue };

struct PlotControls {
    ComboBox device;                           // Combodevice: slave ids "1" to "99", a typed id taken as typed
    std::array<ComboBox, kChannels> trace;     // Combotrz
    std::array<ComboBox, kChannels> format;    // Combolongtrz
    std::array<QString, kChannels> value;      // Textvaltrz
    QString scanTime;                          // Textunidtime "S. Barrido"
    QString scanPeriod;                        // Textscan "Scan (Sec)"
    QString gridTime;                          // Textgridtime "Malla-T"
    QString gridValue;                         // Textgridval "Malla-V"
    QString rangeTime;                         // Textrangotime "Rango-T"
    QString rangeValue;                        // Textrangoval "Rango_V"
    QString status;                            // Textcomtrz
    QString lineSettings;                      // Labelcomm
    bool redDot = false;                       // Shapecomtrz_1
    bool greenDot = false;                     // Shapecomtrz_2
    ScrollBar zeroBar{0, 6300, 50, 500, 0};    // VScroltrz: y of the zero line
    ScrollBar sampleBar{1, 4095, 10, 100, 1};  // HScrolltrz: first visible sample
    std::array<bool, 4> runEnabled{true, true, true, true};  // Commandtrz: Iniciar, Seguir, Parar, Salvar
    QString variableButton = QStringLiteral("v");            // Commandvarplt: "v" collapsed, "--" open
    bool variableFrameVisible = false;
    TextGrid grid{kGridRowCount, 4};                 // MSFlexGridvarplt: title, letter, value, reference
    std::array<QString, kPanelRows> panelValue;      // Textcomponente
    std::array<int, kPanelRows> panelCheck{};        // Checkcomponer: 0, 1 or 2 (greyed)
    std::array<ComboBox, kPanelRows> panelPosition;  // Combocomponent
    QString caption;
    int width = 16365;  // twips
    bool panelVisible = false;
};

struct PlotState {
    bool Trazando = false;
    bool Adquiriendo = false;
    bool Desplazaprograma = false;
    bool Llenandoformatos = false;
    bool Seleccionpuerto = false;
    qint32 Cantmuestras = 0;
    qint32 Canalesactivos = 0;
    qint32 Muestrasperdidas = 0;
    qint32 Esperadesplazamiento = 0;
    qint32 Alturabit = 0;
    std::array<qint32, kChannels> Basebit{};
    std::array<int, kChannels> Formatocanal{};
    std::array<qint32, kChannels> Colorcanal{};
    std::vector<std::vector<qint32>> Muestras =
        std::vector<std::vector<qint32>>(kChannels, std::vector<qint32>(kSampleSlots, 0));
    QString Baudiostrz;
    QString Listagrid;
    QString Listareferencias;
    std::array<bool, 3> Ocupadotimer{};  // Timerdelay, Timerret, Timertrz
    // Acquisition.
    QVector<RequestBlock> Listapeticiones;
    int Posicionpeticion = 0;  // index of the block asked next
    qint32 Contadorrespuestas = 0;
    qint32 Respuestasvistas = 0;
    // Command panel.
    std::optional<PendingFrame> Tramapendiente;
};

}  // namespace tracer

// What the plotter's logic needs of its window.
class FormplotView {
public:
    virtual ~FormplotView() = default;
    // A control's state changed (index: the element of an array of controls, -1 for all of them).
    virtual void changed(tracer::PlotControl control, int index) {}
    // The plot picture was drawn on.
    virtual void plotDrawn() {}
    virtual void showInFront() {}
    virtual void hideWindow() {}
    virtual void focusPlot() {}
    virtual void setBusyPointer(bool busy) {}
    // The port box that the communications window fills (its mirror), and its rows.
    virtual QObject* portBox() { return nullptr; }
    virtual QStringList portRows() const { return {}; }
};

class FormplotLogic {
    // The state lives apart from the logic, with a mark of the logic's life: a wait that processes window events
    // can see the window destroyed, and the busy flags set around such a wait are then cleared in memory that
    // still exists.
    struct Shared {
        bool alive = true;
        tracer::PlotState state;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();

public:
    FormplotLogic(FormplotView& view, LinkClock& clock, Surface& plot);
    ~FormplotLogic();
    FormplotLogic(const FormplotLogic&) = delete;
    FormplotLogic& operator=(const FormplotLogic&) = delete;

    tracer::PlotControls ctl;
    tracer::PlotState& st = m_shared->state;

    // ---- The window (formplot_window.cpp) -----------------------------------------------------------------
    // The load sequence: the port box registered, the settings, the combos, the colours, the axes, the grid.
    void Formload();
    // Opens the tracer; the grid list is in ("" keeps the window's own) and out (the list rebuilt from the
    // trace records).
    void Inicgraficador(QString& pstrGridlist);
    // The main window's popup menu of the grid: "Edicores" with the index of the chosen item.
    void AdminPltmenu(const QString& pstrOpcion, int pnumIndex);
    void Esperatrz(int milliseconds);
    void Llenaformatos();
    void Admindispositivo(const QString& word);
    void Llenacombostrz();
    void Actualizacanales();

    // Window events.
    void activated();
    void deactivated();
    // The close request: stops the trace and saves the settings; the window only hides.
    void closeRequested();
    void comboportChosen(int row);
    void comboportFocused();
    void commandcommClicked() { Editabaudios(); }
    // The device box: a chosen row (-1 with a typed text).
    void deviceChanged(int row, const QString& text);
    void traceChosen(int channel, int row);
    void formatChosen(int channel, int row);
    void commandtrzClicked(int index);
    void commandclrClicked();
    void commandcenterClicked();
    // The user moved a bar.
    void sampleBarMoved(int value);
    void zeroBarMoved(int value);
    // The user typed into, pressed a key in, or left a scale box.
    void scaleEdited(tracer::ScaleBox box, const QString& text);
    void scaleKey(tracer::ScaleBox box, int key);
    void scaleLeft(tracer::ScaleBox box);
    void commandcomponClicked(int index);
    void commandvarpltClicked() { Admingridvar(QStringLiteral("PRESENTA"), QString()); }
    void gridClicked(int row, int column);
    void panelValueEdited(int row, const QString& text);
    void panelCheckEdited(int row, int value);
    void panelPositionChosen(int row, int index);

    // ---- Drawing (formplot_drawing.cpp) ---------------------------------------------------------------------
    void Dibujaejes(int clearFlag);
    void Dibujacurvas();
    tracer::PlotScales scales() const;

    // ---- Settings (formplot_settings.cpp) -------------------------------------------------------------------
    // "LOAD", "LOADPOST", "SAVE", "SAVE_KEY" (key and value); other words do nothing.
    void Admintrzsettings(const QString& word, const QString& key = QString(), const QString& value = QString());

    // ---- Serial channel (formplot_channel.cpp) ------------------------------------------------------------------
    QString Controlcanal(const QString& word, const QString& argument = QString());
    // "OPEN" on activation, "CLOSE" on deactivation.
    void Adminpuertotrz(const QString& word);
    void Editabaudios();
    // The port the tracer last held, by its row text ("COM" and the port's name).
    QString chosenPort() const { return m_chosenPort; }

    // ---- Acquisition (formplot_acquisition.cpp) ---------------------------------------------------------------
    void Estadotrazado(const QString& word);
    void Adquierevalores();
    // One sample per Timertrz tick; true when a sample with new data was stored.
    bool Tomamuestra();
    void Calculabasebit();
    // The row image of the running (or last) trace.
    const QString& rowImage() const { return m_image; }
    // Requests that got no good answer in a row.
    int failures() const { return m_failures; }

    // ---- Command and set-point writes (formplot_commands.cpp) ----------------------------------------------------
    // "INICIO", "COMANDO", "AJUSTE"; other words do nothing.
    void Admincomandos(const QString& word, const QString& argument = QString());
    void Enviatrama();

    // ---- Traced-variable grid and lists (formplot_grid.cpp) -----------------------------------------------------
    QString Admingridvar(const QString& word, const QString& argument);
    void Adminlistas(const QString& word, const QString& argument);
    // The tags of the items of the grid's popup menu (item 0 "Quitar_Item" has none).
    const QStringList& menuTags() const { return m_menuTags; }

    // ---- Trace log (formplot_log.cpp) -------------------------------------------------------------------------------
    void Guardatrazado();

private:
    // formplot_window.cpp
    void setScaleText(tracer::ScaleBox box, const QString& text);
    QString& scaleText(tracer::ScaleBox box);
    void scaleChanged(tracer::ScaleBox box);
    void setSampleBar(int value);
    void setZeroBar(int value);
    void sampleBarChanged();
    void zeroBarChanged();
    void selectTrace(int channel, int row);
    void selectDevice(int row);
    void runButtons();
    void onTimerdelay();
    void onTimerret();
    void onTimertrz();
    void status(const QString& text);
    // False once the logic is gone (the window was destroyed while a wait ran).
    bool waitForEvents();
    // formplot_acquisition.cpp
    bool pass();
    void refreshDisplays();
    int requestPeriodMs();
    // formplot_commands.cpp
    bool validSlave(QString* slave);
    // formplot_grid.cpp
    void list2grid();

    FormplotView& m_view;
    LinkClock& m_clock;
    Surface& m_plot;
    std::unique_ptr<LinkTimer> m_timerdelay;
    std::unique_ptr<LinkTimer> m_timerret;
    std::unique_ptr<LinkTimer> m_timertrz;
    QString m_image;  // Imagenfilas
    int m_failures = 0;
    QStringList m_menuTags;
    QString m_chosenPort;
};
