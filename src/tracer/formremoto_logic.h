#pragma once
// The gateway configuration window (Formremoto) apart from its widgets: the line protocol with the external
// communication gateway over the serial link, the parameter grid with its blocks, the scan and topic table with
// its blocks and its remembered copy, the link state, the client modes, the executor behind the five buttons and
// the port handling the window shares with the communications window. The window shows the controls and
// reports the user's actions; the clock runs the waits (a virtual one in tests).
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "tracer/gatewaytable.h"
#include "tracer/tracercontrols.h"

class LinkClock;
class LinkTimer;

namespace gateway {

// The controls whose state changed, for the window to show.
enum class RemoteControl {
    Caption,
    Height,
    Buttons,
    Status,
    Options,
    Checks,
    Parameters,
    ParameterEdit,
    Scan,
    ScanEdit,
    Layout
};

// An in-place edit box over a grid cell.
struct EditBox {
    int row = 0;  // the cell being edited; 0, 0 when none
    int column = 0;
    QString text;
    bool visible = false;
};

struct RemoteControls {
    std::array<QString, 5> buttonCaption{QStringLiteral("Conectar Gateway"), QString::fromUtf8("Leer configuración"),
                                         QString::fromUtf8("Grabar parámetros"), QStringLiteral("Grabar barridos"),
                                         QStringLiteral("Sel. Dispositivo")};
    std::array<bool, 5> buttonEnabled{true, true, true, false, true};
    QString status;  // Textgate
    bool optionsOpen = false;
    bool resetCode = false;                          // Checkinicod "Reinicia cod"
    bool eraseFlash = false;                         // Checkflash "Borrar Flash"
    tracer::TextGrid parameters{kParameterRows, 2};  // MSFlexGridgate (secret values shown as asterisks)
    Parameters values;                               // the values themselves
    EditBox parameterEdit;                           // Texteditgate
    tracer::TextGrid scan{33, 10};                   // MSFlexGridscan
    EditBox scanEdit;                                // Texteditscan
    QString caption;
    int height = 8910;           // twips
    int parameterHeight = 3735;  // the layout of the two grids
    int scanTop = 4800;
    int scanHeight = 3975;
    static constexpr int kParameterTop = 960;
};

}  // namespace gateway

// What the gateway window's logic needs of its window.
class FormremotoView {
public:
    virtual ~FormremotoView() = default;
    virtual void changed(gateway::RemoteControl control) {}
    virtual void showInFront() {}
    virtual void hideWindow() {}
    virtual void setBusyPointer(bool busy) {}
    // The port box that the communications window fills, its rows and its selected row.
    virtual QObject* portBox() { return nullptr; }
    virtual QStringList portRows() const { return {}; }
    virtual int portIndex() const { return -1; }
    // The copy menu of the scan table, popped up at the mouse with these captions.
    virtual void popupScanMenu(const QStringList& captions) {}
    virtual void setClipboard(const QString& text) {}
};

class FormremotoLogic {
public:
    FormremotoLogic(FormremotoView& view, LinkClock& clock);
    ~FormremotoLogic();
    FormremotoLogic(const FormremotoLogic&) = delete;
    FormremotoLogic& operator=(const FormremotoLogic&) = delete;

    gateway::RemoteControls ctl;

    // ---- The window (formremoto_window.cpp) -------------------------------------------------------------------
    void Formload();
    // Shows the window; both texts are ignored.
    void Controlremoto(const QString& pstrOpcion, const QString& pstrArgumentos);
    // The executor of the buttons' words "INI_GTW", "CONN_GTW", "READ_GTW", "PCFG_GTW", "PSCN_GTW", "CHMD_GTW".
    void Controlgateway(const QString& word, const QString& argument);
    // "DESCON", "CONNEC", "STATCN" ("OK" while linked).
    QString Estadoenlace(const QString& word);
    void Modocliente(const QString& modeWord);
    void Distribuyegrillas(const QString& word);
    void Marcoopciones(const QString& word);
    QString modeWord() const { return m_mode; }
    QString configurationCode() const { return m_code; }
    bool busy() const { return m_life->busy; }

    // Window events.
    void activated();
    void deactivated();
    void closeRequested();
    void comboportChosen(int row);
    void comboportFocused();
    void buttonClicked(int index);
    void resetCodeEdited(bool on) { ctl.resetCode = on; }
    void eraseFlashEdited(bool on) { ctl.eraseFlash = on; }
    void parameterGridClicked(int row, int column);
    void parameterEditText(const QString& text) { ctl.parameterEdit.text = text; }
    void parameterEditKey(int key);
    void scanGridClicked(int row, int column);
    void scanEditText(const QString& text) { ctl.scanEdit.text = text; }
    void scanEditKey(int key);
    // The right button released over the scan table at a cell.
    void scanGridRightClick(int row, int column);
    void scanMenuChosen(const QString& caption);

    // ---- Line protocol (formremoto_protocol.cpp) --------------------------------------------------------------
    // Sends a line and collects its answer: poll interval, receive polls, idle polls ending an answer, sent checks.
    // Answers "" when no complete answer came.
    QString Transaccion(const QString& line, int intervalMs, int polls, int idlePolls, int sentChecks);
    // Waits while window events go on.
    void Retardogateway(int milliseconds);
    int traceCounter() const { return m_counter; }

    // ---- Parameters (formremoto_params.cpp) ---------------------------------------------------------------------
    // "INI", "LOD", "GET", "EDT", "SAV", "OUT", "ESC", "ALS"; other words: "".
    QString Tablaparametros(const QString& word, const QString& argument = QString());
    // The parameter read and write sequences; false when they failed (and said so).
    bool readParameters();
    bool writeParameters();

    // ---- Scan and topic table (formremoto_scan.cpp) ---------------------------------------------------------------
    // "INI", "LOD", "GET", "EDT", "SAV", "ESC", "MNU", "SEL", "AJS"; other words: "".
    QString Controlbarridos(const QString& word, const QString& argument = QString());
    bool readScanTable();
    bool writeScanTable();

private:
    void setStatus(const QString& text);
    void setParameter(int row, const QString& value);
    void refreshButtons();
    bool portCheck();
    bool linkCheck();
    void message(const QString& text);
    bool waitForEvents();
    void pointer(bool busy);
    QString commcontrol(const QString& word, const QString& argument = QString(), QObject* object = nullptr);
    int rowOfPort(const QString& name) const;

    FormremotoView& m_view;
    LinkClock& m_clock;
    // The window's life and its busy flag, apart from it: a wait that processes window events can see the window
    // destroyed, and the flag set around such a wait is then cleared in memory that still exists.
    struct Life {
        bool alive = true;
        bool busy = false;  // a port handler or an executor word runs
    };
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    class BusyWord;
    std::unique_ptr<LinkTimer> m_timerrmt;
    QString m_mode = QStringLiteral("ulkCltModb");
    QString m_code;
    int m_counter = 0;
    int m_menuRow = 0;   // the row of the copy menu
    int m_mouseRow = 0;  // the cell under the mouse at the last right click
    int m_mouseColumn = 0;
    QString m_chosenPort;
    std::array<bool, 5> m_linkEnabled{true, true, true, false, true};
};
