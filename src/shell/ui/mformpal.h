#pragma once
// The main window: a multiple-document frame that holds the task editor and the Ladder view as child windows
// and places the program's tool windows over its client area. It owns the application's name and folders,
// the settings, the toolbar with its status frame (tracking box, the modified and needs-compile marks), the status
// line along its foot, the port and identity menus and the delay timer. Its load event starts the program and its close
// event, after the save question, ends it.
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "ports/toolwindowhost.h"
#include "shell/indicators.h"
#include "shell/mainsettings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class Formdlg;

class Mformpal : public QMainWindow, public IndicatorView, public ToolWindowHost {
    Q_OBJECT
public:
    explicit Mformpal(QWidget* parent = nullptr);
    ~Mformpal() override;

    // The program's main window; nullptr while there is none.
    static Mformpal* instance();

    QMdiArea* mdiArea() const override { return m_mdi; }

    // ---- Start-up and shut-down (mformpal_startup.cpp) ------------------------------------------------------
    // The load event: window size, drawing window, task editor, layout, work folder, settings, the last
    // application or a new one from the default template, the communications window, the first paint and the
    // two indicators. Answers false when the program must end at once (no default template anywhere).
    bool Formload();
    // The stage the last start-up reached (1 to 6).
    int startupStage() const { return m_stage; }
    // The unload query: asks whether to leave (or to save first) and, unless cancelled, writes the settings,
    // lets the communications window save its link settings, sets the closing flag and unloads the tool
    // windows. Answers 1 when the program must stay open.
    int QueryUnload();
    // The closing flag: -1 once shut-down was confirmed, else 0.
    int Terminar() const { return m_closing; }

    // ---- Settings and application folders ----------------------------------------------------------------------
    void Abresettings() { m_settings.Abresettings(); }
    void Cierrasettings() { m_settings.Cierrasettings(); }
    void SetAppName(const QString& pstrAppname, int pbolNoext) { m_settings.SetAppName(pstrAppname, pbolNoext); }
    QString GetAppname() { return m_settings.GetAppname(); }
    QString GetDirname() const { return m_settings.GetDirname(); }
    void SetLibDir(const QString& p) { m_settings.SetLibDir(p); }
    QString GetLibDir() { return m_settings.GetLibDir(); }
    void SetNewfileDir(const QString& p) { m_settings.SetNewfileDir(p); }
    QString GetNewfileDir() { return m_settings.GetNewfileDir(); }
    void SetExampleDir(const QString& p) { m_settings.SetExampleDir(p); }
    QString GetExampleDir() { return m_settings.GetExampleDir(); }
    void SetTemplateDir(const QString& p) { m_settings.SetTemplateDir(p); }
    QString GetTemplateDir() { return m_settings.GetTemplateDir(); }
    // Sets the caption for an application path ("": an unnamed application).
    void Tituloapp(const QString& pstrAppname);

    // ---- Operations used by other windows -------------------------------------------------------------------------
    // Shows the window, sets its caption unless "", brings it to the front and gives it the focus.
    void Activarventana(QWidget* pobjVentana, const QString& pstrCaption);
    // Selects entry pnumItem (from 0) of the window list when it has one.
    void Selcomboitem(int pnumItem);
    // Waits pnumIntervalo milliseconds on Timerretardo while window events go on; returns at once while
    // another such wait runs.
    void RetardoCore(int pnumIntervalo);
    // The target of the communications window's callbacks: {"TRAZADOR", scan image} goes to the tool
    // controller; every other word is ignored.
    Q_INVOKABLE void Eventos_com(const QStringList& pstrArgumentos);
    // "LST:" and port names joined by ";" rebuild the port menu's entries; the title shows item pnumIndex.
    void Modeportview(int pnumIndex, const QString& pstrListado);
    // The identity menu offers "Id = 1" to "Id = " pnumCantidad (0 leaves the items) and shows pnumIndex.
    void Identview(int pnumIndex, int pnumCantidad);

    // ---- Tool windows -------------------------------------------------------------------------------------------
    // A tool window is created by its factory the first time it is touched (placed, hidden, shown) and then
    // only hidden and shown until it is unloaded. Windows without a factory are skipped.
    using WindowFactory = std::function<QWidget*(Mformpal&)>;
    void registerToolWindow(const QString& name, WindowFactory factory);
    void registerToolWindow(const QString& name, ToolWindowFactory factory) override;
    QWidget* hostWindow() override { return this; }
    bool hasToolWindow(const QString& name) const;
    // The window, loaded hidden when it was not loaded; nullptr without a factory or when loading failed.
    QWidget* toolWindow(const QString& name) override;
    // The window when loaded, else nullptr.
    QWidget* loadedWindow(const QString& name) const override;
    // Closes and destroys a loaded window.
    void unloadToolWindow(const QString& name);
    // The task editor: a child window of the frame, shown at start-up; the frame takes it over.
    void setTaskEditor(QWidget* editor);
    QWidget* taskEditor() const override { return m_taskEditor; }
    // The generic dialog, loaded on first use.
    Formdlg* dialogWindow();

    // ---- Controls ---------------------------------------------------------------------------------------------
    QToolBar* toolbar() const { return m_toolbar; }
    QToolButton* toolButton(const QString& key) const;
    // Enables or disables a toolbar button or a menu item by its name.
    void setControlEnabled(const QString& name, bool enabled);
    QFrame* framebutt() const { return m_framebutt; }
    QLineEdit* textcompila() const { return m_textcompila; }
    QLineEdit* textsegumiento() const { return m_textsegumiento; }
    QCheckBox* checkvercompila() const { return m_checkvercompila; }
    QComboBox* comboventana() const { return m_comboventana; }
    QMenu* portMenu() const { return m_mnvPuerto; }
    QMenu* identityMenu() const { return m_mnvIdentidad; }
    QMenu* debugMenu() const { return m_mnuDepuracion; }
    QList<QAction*> portItems() const { return m_mnvPuertos; }
    QList<QAction*> identityItems() const { return m_mnvIdentidades; }
    QList<QAction*> debugItems() const { return m_mnuDepuraciones; }
    QTimer* timersim() const { return m_timersim; }
    QTimer* timerretardo() const { return m_timerretardo; }
    Indicators& ownIndicators() { return m_indicators; }
    MainSettings& settings() { return m_settings; }
    // The window's width and height, and its client area's, in twips.
    int widthTwips() const;
    int clientWidthTwips() const;
    int clientHeightTwips() const;
    // The status frame's left within the main window: after the toolbar's buttons.
    int framebuttLeftTwips() const;

    // ---- What the indicators show ------------------------------------------------------------------------------
    void showMark(Mark mark, qint32 colour, int image, const QString& tooltip) override;
    void writeStatus(const QString& text, qint32 foreColor, qint32 backColor, bool bold) override;
    void selectStatus(int length, bool takeFocus) override;
    void writeTracking(const QString& text) override;
    // The colour of a hidden mark.
    qint32 markColour(Mark mark) const;

signals:
    // A toolbar button was clicked.
    void commandRequested(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildStatusFrame();
    void buildMenus();
    void timerretardoTick();
    void timersimTick();
    bool openLastOrNew();
    bool openDefaultTemplate();

    QMdiArea* m_mdi = nullptr;
    QMdiSubWindow* m_editorWindow = nullptr;
    QWidget* m_taskEditor = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::map<QString, QToolButton*> m_buttons;
    QFrame* m_framebutt = nullptr;
    QLineEdit* m_textsegumiento = nullptr;
    QLineEdit* m_textcompila = nullptr;
    QFrame* m_shapesave = nullptr;
    QFrame* m_shapecompile = nullptr;
    QCheckBox* m_checkvercompila = nullptr;
    QComboBox* m_comboventana = nullptr;
    QMenu* m_mnvPuerto = nullptr;
    QMenu* m_mnvIdentidad = nullptr;
    QMenu* m_mnuDepuracion = nullptr;
    QList<QAction*> m_mnvPuertos;
    QList<QAction*> m_mnvIdentidades;
    QList<QAction*> m_mnuDepuraciones;
    QTimer* m_timersim = nullptr;
    QTimer* m_timerretardo = nullptr;
    bool m_delayRunning = false;
    bool m_timerretardoTickRunning = false;
    bool m_timersimTickRunning = false;

    std::map<QString, WindowFactory> m_factories;
    std::map<QString, QWidget*> m_loaded;

    Indicators m_indicators;
    MainSettings m_settings;
    qint32 m_saveMark = Indicators::kClean;
    qint32 m_compileMark = Indicators::kClean;
    int m_closing = 0;
    int m_stage = 0;
};
