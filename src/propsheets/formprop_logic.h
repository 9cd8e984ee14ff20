#pragma once
// The property window's behaviour apart from its widgets: the one entry that opens a sheet by its kind word,
// the dispatch of the sheet messages ("CARGA", "APLICA", "ACEPTA", "CANCELA") to the sheet procedures, the
// fixed buttons and closing, and the row engine with which a sheet procedure builds its sheet from row
// descriptions (one "|"-separated text per row, named by a three-letter kind word) and reads and sets its rows
// by kind and alias.
//
// Sheet procedures, and every operation that rows call back by name, are entered in a table by name; other
// subsystems add their sheets and the display-message row kind through registerProcedure and registerKind.
// The rows are values kept here; the window builds fresh widgets for each sheet from them and reports every
// user change back. Changes made by code never call a row's callback.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "propsheets/controlregistry.h"
#include "propsheets/gridmodel.h"
#include "propsheets/sheetlayout.h"
#include "propsheets/sheetrows.h"
#include "propsheets/sheettimers.h"
#include "propsheets/sheetutils.h"

// The row kinds that have controls of their own in the window.
enum class SheetKind { Tab, Shp, Hlp, Chk, Sld, Txt, Val, Cmb, Mix, But, Grd };

// The window as the logic drives it.
class FormpropView {
public:
    virtual ~FormpropView() = default;
    // Shows the window modeless, in front.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void setCaption(const QString& title) = 0;
    // Covers the sheet frame while a sheet is built ("INIC"), uncovers it ("SHOW").
    virtual void setCovered(bool covered) = 0;
    // Moves the focus to the window's focus sink, so that no row keeps it.
    virtual void focusSink() = 0;
    // A new sheet starts: the widgets of the previous sheet's rows go.
    virtual void sheetStarted() = 0;
    // Row index of a kind was placed: its widgets are built from the logic's row.
    virtual void rowPlaced(SheetKind kind, int index) = 0;
    // Code changed what row index of a kind shows.
    virtual void rowChanged(SheetKind kind, int index) = 0;
    // Rows and tab buttons were shown or hidden.
    virtual void visibilityChanged() = 0;
    // The in-cell editor of grid index opened, moved, changed its text or closed.
    virtual void gridEditorChanged(int index) = 0;
    // The current cell's place within grid index (twips) as the grid shows it scrolled; nothing: unscrolled.
    virtual std::optional<QPoint> gridCellOrigin(int index) { return std::nullopt; }
    // Pops up the menu at the mouse pointer; the chosen item comes back through menuChosen before it returns.
    virtual void popupMenu(const QList<sheet::MenuItemState>& items) = 0;
};

class FormpropLogic {
public:
    // A sheet procedure or an operation that rows call by name: (message, argument).
    using Procedure = std::function<void(const QString& pstrOpcion, const QString& pstrArgumentos)>;
    // A row kind added by another subsystem: (message, index, text, number) -> text, as every kind manager.
    using KindManager = std::function<QString(const QString& message, int index, const QString& text, int number)>;

    // The sheet kind words in dispatch order, each with the name of its sheet procedure.
    static const std::vector<std::pair<QString, QString>>& sheetKinds();

    explicit FormpropLogic(FormpropView* view = nullptr);
    ~FormpropLogic();
    FormpropLogic(const FormpropLogic&) = delete;
    FormpropLogic& operator=(const FormpropLogic&) = delete;

    void setView(FormpropView* view) { m_view = view; }
    // Replaces the timers (nullptr: the event loop's); the caller keeps ownership.
    void setTimers(SheetTimers* timers);

    // ---- Extension ----------------------------------------------------------------------------------------------

    // Enters an operation that sheets and rows reach by name ("Opcionesentrada", "Funcionlcd"...).
    void registerProcedure(const QString& name, Procedure procedure);
    bool hasProcedure(const QString& name) const { return m_procedures.count(name) > 0; }
    // Calls an operation by name; a missing one is ignored. Answers whether one was called.
    bool callProcedure(const QString& name, const QString& message, const QString& argument);
    // Adds a row kind of another subsystem ("LCD"); it gets the kind messages after the built-in kinds.
    void registerKind(const QString& kind, KindManager manager);

    // ---- Opening, dispatch and closing ------------------------------------------------------------------------------

    // Opens the sheet of a kind word with its argument (a sheet still showing is cancelled first). Answers "".
    QString Propcontrol(const QString& pstrOpcion, const QString& pstrArgumentos);
    // Calls the current sheet's procedure with a message and an argument.
    void Despachahoja(const QString& message, const QString& argument);
    void Aplicarhoja();
    void Aceptarhoja();
    void Cancelarhoja();
    // "INIC" covers the sheet, "SHOW" uncovers it; other words do nothing.
    void Cubrehoja(const QString& word);
    // The sheet kind word last opened ("" before the first).
    const QString& sheetKind() const { return m_sheetKind; }
    bool isOpen() const { return m_open; }
    bool isCovered() const { return m_covered; }

    // ---- Window events --------------------------------------------------------------------------------------------

    // A fixed button by its caption: "Aplicar", "Aceptar", anything else cancels.
    void fixedButton(const QString& caption);
    void tabClicked(int page);
    // Deactivation, loss of focus and the close box: cancel an open sheet. Ignored while a sheet procedure runs
    // (a dialog it shows takes the activation).
    void deactivated();
    // A tick of timer row id (dropped while the previous tick of that id runs) or of the delay timer.
    void timerTick(int id);

    // ---- Row engine -----------------------------------------------------------------------------------------------
    void Iniciahoja(const QString& title);
    void Agregacontrol(const QString& kind, QString alias, const QString& description);
    QString Leecontrol(const QString& kind, const QString& alias, const QString& request);
    void Asignacontrol(const QString& kind, const QString& alias, const QString& value);
    void Eventoscontrol(const QString& kind, const QString& alias, const QString& spec);
    void Editacelda(const QString& kind, const QString& alias, const QString& value);
    void Lanzamenu(const QString& alias, const QString& context, const QString& flags);
    void Ocultacontroles();
    void Muestrapagina(int page);
    const QString& Registrocontroles() const { return m_registry.text(); }
    sheet::LayoutState& layout() { return m_layout; }
    bool hexDisplay() const { return m_hexDisplay; }

    // ---- Utilities ------------------------------------------------------------------------------------------------

    // Waits about ms milliseconds on the delay timer while window events go on (at least 1 ms).
    void Retardoprop(int ms);
    void Fijaaltura(int height) { m_layout.setRowHeight(height); }
    void Quitafoco();
    void Titulohoja(const QString& title);
    // Checks a text a sheet is about to write into a record field (see sheet::fieldTextFault); a refused text
    // is reported with a message naming the row's label. True when it may be written.
    bool checkFieldText(const QString& label, const QString& text, const QString& extraForbidden = QString());
    // The number and mixed rows added after this call, to the end of the sheet, hold bounds of their own that the
    // user must keep: a number typed beyond them stays as typed, and "Aplicar" and "Aceptar" refuse it with a
    // word instead of the bound replacing it.
    void refuseNumbersBeyondBounds() { m_refuseBeyondBounds = true; }

    // ---- Kind managers --------------------------------------------------------------------------------------------
    QString Controltab(const QString& message, int index, const QString& text);
    QString Controlshp(const QString& message, int index, const QString& text);
    QString Controlhlp(const QString& message, int index, const QString& text);
    QString Controltim(const QString& message, int index, const QString& text);
    QString Controlmnu(const QString& message, int index, const QString& text, const QString& flags = QString());
    QString Controlchk(const QString& message, int index, const QString& text);
    QString Controlsld(const QString& message, int index, const QString& text);
    QString Controltxt(const QString& message, int index, const QString& text, const QString& extra = QString());
    QString Controlval(const QString& message, int index, const QString& text, int force = 0);
    QString Controlcmb(const QString& message, int index, const QString& text);
    QString Controlmix(const QString& message, int index, const QString& text, int force = 0);
    QString Controlbut(const QString& message, int index, const QString& text);
    QString Controlgrd(const QString& message, int index, const QString& text);

    // ---- What the user did to the rows' controls -------------------------------------------------------------------
    void checkClicked(int index, int value);
    void sliderMoved(int index, int value);
    void textEdited(int index, const QString& text);
    void valueTyped(int index, const QString& text);
    void valueEditingFinished(int index);
    void valueScrolled(int index, int position);
    void comboChosen(int index, int item);
    void comboTyped(int index, const QString& text);
    void mixChosen(int index, int item);
    void mixComboTyped(int index, const QString& text);
    void mixTyped(int index, const QString& text);
    void mixEditingFinished(int index);
    void mixScrolled(int index, int position);
    void buttonClicked(int index) { Controlbut(QStringLiteral("PROCESA"), index, QString()); }
    void gridDoubleClicked(int index) { Controlgrd(QStringLiteral("SELECCIONA"), index, QString()); }
    // button 1 left, 2 right; others report nothing.
    void gridMouseReleased(int index, int button);
    void gridEditorTyped(int index, const QString& text);
    void gridEditorEnter(int index) { Controlgrd(QStringLiteral("ASIGNA"), index, QString()); }
    void gridEditorEscape(int index) { Controlgrd(QStringLiteral("CANCELA"), index, QString()); }
    void gridOk(int index);
    void gridQuit(int index) { Controlgrd(QStringLiteral("CANCELA"), index, QString()); }
    // direction -1: the upper arrow, +1: the lower one.
    void gridStep(int index, int direction);
    void menuChosen(int item);

    // ---- The rows, as the window shows them -----------------------------------------------------------------------
    const std::array<sheet::TabButton, 4>& tabs() const { return m_tabs; }
    const std::vector<sheet::ShapeRow>& shapes() const { return m_shapes; }
    const std::vector<sheet::HelpRow>& helps() const { return m_helps; }
    const std::vector<sheet::TimerRow>& timers() const { return m_timers; }
    const std::vector<sheet::CheckRow>& checks() const { return m_checks; }
    const std::vector<sheet::SliderRow>& sliders() const { return m_sliders; }
    const std::vector<sheet::TextRow>& texts() const { return m_texts; }
    const std::vector<sheet::ValueRow>& values() const { return m_values; }
    const std::vector<sheet::ComboRow>& combos() const { return m_combos; }
    const std::vector<sheet::MixRow>& mixes() const { return m_mixes; }
    const std::vector<sheet::ButtonRow>& buttons() const { return m_buttons; }
    struct GridRow : sheet::RowBase {
        sheet::GridModel grid;
        int top = 0;
        int height = 0;
    };
    const std::vector<GridRow>& grids() const { return m_grids; }
    // The grid of a row, for the window to report the current cell, the selection and the mouse pointer.
    sheet::GridModel* grid(int index);
    const QList<sheet::MenuItemState>& menuItems() const { return m_menuItems; }
    const QStringList& menuList() const { return m_menus; }
    // Whether a procedure of the sheet is running (a dialog it shows must not cancel it).
    bool inSheetCall() const { return m_inSheetCall; }

private:
    enum class Message { Inic, Oculta, Muestra };
    // INIC, OCULTA or MUESTRA to every kind manager in the engine's order (MNU gets INIC only).
    void broadcast(Message message, int page);
    // Sends a row to its kind's manager; false for a kind that answers no such message.
    bool sendToKind(const QString& kind, const QString& message, int index, const QString& text, int number,
                    QString* answer = nullptr);
    bool isExtraKind(const QString& kind) const;
    void changed(SheetKind kind, int index);
    void checkValueChanged(int index);
    void applyTimer(int index);
    void showRows(std::vector<sheet::RowBase*> rows, int page);
    // Number row index changed by the user: the communications sheet mirrors it.
    void valueChangedByUser(int index);
    // Ends the editing of every row; false (the user told why) when a row holds a number it refuses.
    bool commitEdits();
    // Tells the user why a row's text is refused, naming the row by its label.
    void tellRefusal(const QString& label, const QString& fault);
    void closeSheet(const QString& message);
    void openGridEditor(int index, const QString& argument);

    FormpropView* m_view = nullptr;
    std::unique_ptr<QtSheetTimers> m_ownTimers;
    SheetTimers* m_sheetTimers = nullptr;

    std::map<QString, Procedure> m_procedures;
    std::vector<std::pair<QString, KindManager>> m_extraKinds;

    QString m_sheetKind;
    bool m_open = false;
    bool m_covered = false;
    bool m_inSheetCall = false;
    bool m_forcedSync = false;
    std::array<bool, SheetTimers::kRowTimers> m_timerBusy{};
    std::array<int, SheetTimers::kRowTimers> m_startedInterval{};
    bool m_delayBusy = false;
    bool m_delayWaiting = false;

    ControlRegistry m_registry;
    sheet::LayoutState m_layout;
    bool m_hexDisplay = false;
    bool m_refuseBeyondBounds = false;

    std::array<sheet::TabButton, 4> m_tabs;
    std::vector<sheet::ShapeRow> m_shapes;
    std::vector<sheet::HelpRow> m_helps;
    std::vector<sheet::TimerRow> m_timers;
    QStringList m_menus;
    QList<sheet::MenuItemState> m_menuItems;
    int m_launchedMenu = 0;
    std::vector<sheet::CheckRow> m_checks;
    QStringList m_checkSpecs;
    std::array<bool, ControlRegistry::kMaxRows> m_checkInCallback{};  // a check box's callback is running
    std::vector<sheet::SliderRow> m_sliders;
    std::vector<sheet::TextRow> m_texts;
    std::vector<sheet::ValueRow> m_values;
    std::vector<sheet::ComboRow> m_combos;
    std::vector<sheet::MixRow> m_mixes;
    std::vector<sheet::ButtonRow> m_buttons;
    std::vector<GridRow> m_grids;
    QStringList m_gridSpecs;
    QString m_pendingTypes;
};
