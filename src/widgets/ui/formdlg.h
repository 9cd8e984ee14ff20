#pragma once
// The generic dialog: the one tool window through which every part of the program shows its messages, asks its
// questions and lets the user enter one value. A call prepares the window for its kind, shows it without blocking
// other windows and, with "WAIT", processes window events until a button, Enter, Escape, a click on another window
// of the program, the inactivity time-out or Forzarcierre answers it. A dialog asked for while another dialog call
// is still running ends at once as cancelled, and the waiting one ends as cancelled too.
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <map>

#include "platform/dialogvalues.h"
#include "ports/dialogport.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;
class FormdlgFrame;

class Formdlg : public QDialog, public DialogPort {
    Q_OBJECT
public:
    enum ButtonIndex { OkButton = 0, NoButton = 1, EscButton = 2 };

    // placement: the main window; the dialog is placed over its client area (its central widget) and stays
    // above it, or over the screen while the main window is not shown. Positions passed to the editors are
    // twips over that area.
    explicit Formdlg(QWidget* placement = nullptr);
    ~Formdlg() override;

    // Messages and questions. time: "TIME=" and milliseconds, or ""; iniwait: milliseconds to wait before showing;
    // redir "CPL" also writes the message, after a blank, to the status line.
    void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption = QString(),
                          int iniwait = 0, const QString& redir = QString()) override;
    // Answers "OK", "NO" or "ESC" ("" when called without "WAIT").
    QString Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption,
                           const QString& deflt = QString(), int iniwait = 0) override;
    // One-value editors: the value when accepted, else "" ("<.CLR.>" after a third button captioned "Borrar").
    QString Editatexto(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double posX = 0, double posY = 0, double corrX = 0) override;
    QString Editavalor(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double posX = 0, double posY = 0, double corrX = 0) override;
    QString Editaslide(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double posX = 0, double posY = 0, double corrX = 0) override;
    QString Editatiempo(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                        double posX = 0, double posY = 0, double corrX = 0) override;
    QString Editadias(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                      double posX = 0, double posY = 0, double corrX = 0) override;
    // Kinds served by registered frames; without their frame they answer "" at once.
    QString Importatareas(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                          double posX = 0, double posY = 0, double corrX = 0) override;
    QString Editatabla(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                       double posX = 0, double posY = 0, double corrX = 0);
    QString Editaconstantes(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                            double posX = 0, double posY = 0, double corrX = 0);
    QString Editaarreglos(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                          double posX = 0, double posY = 0, double corrX = 0);
    QString Editaredirecciones(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX = 0, double posY = 0, double corrX = 0);
    // Ends a waiting dialog as cancelled.
    void Forzarcierre() override;

    // Registers the frame that serves kind ("ITK", "TAB", "KTE", "ROM", "RDR"); nullptr removes it. Not owned.
    void setFrame(const QString& kind, FormdlgFrame* frame);

    // Keys of the dialog's boxes: 13 (Enter) answers "OK" when option holds "OK" (else the frame's Enter for
    // "ENT"); 27 (Escape) answers "ESC" when option holds "ESC" (else hides the floating editors for "HID");
    // any other key restarts the time-out.
    void Procesateclas(int key, const QString& option);
    // Restarts the inactivity time-out (switches its timer off and on).
    void Reiniciatiempo();
    // Puts the buttons and the focus holder on the row 800 twips above the window's bottom.
    void Ubicabotones();
    // Time boxes: "SPLIT" spreads a time text over them and answers ""; "JOIN" answers their time text.
    QString Campostiempo(const QString& word, const QString& time);
    // "CUNMUTA": ticks every day under the ESC caption "Todos" (caption becomes "Ninguno"), else unticks them.
    void Conmutadias(const QString& word);
    // The name-and-value list (a frame no kind shows).
    void Cargalistavalores(const QString& list, const QString& index);
    QString Armalistavalores() const;

    // Another window of the program became active: an unanswered dialog ends as cancelled.
    void windowDeactivated();
    // A tick of the inactivity timer: the timer goes off once its interval has passed on the dialog's clock;
    // an earlier tick only waits for the rest.
    void timerstatusTick();
    // The clock the time-out and the initial delay count on, in milliseconds; by default the computer's
    // monotonic clock. Tests give their own and deliver the ticks with timerstatusTick().
    void setClock(std::function<qint64()> clock);
    // Milliseconds left before the timer goes off on the dialog's clock; -1 while it is off or never goes off.
    qint64 timeOutRemaining() const;

    // State read by frames and tests.
    QPushButton* button(int index) const;
    QString tag(int index) const;
    QString pendingAnswer() const { return m_pending; }
    void setPendingAnswer(const QString& answer) { m_pending = answer; }
    QString currentKind() const;
    QString currentMode() const { return m_mode; }
    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }
    void setHeightTwips(int height);
    void setWidthTwips(int width);
    int leftTwips() const { return m_leftTwips; }
    int topTwips() const { return m_topTwips; }
    bool isBusy() const { return m_busy; }
    bool isTimerOn() const { return m_timerOn; }
    // A button, a key, the time-out or Forzarcierre has answered the call that runs.
    bool isAnswered() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    enum class Kind { MSG, CFM, TXT, VAL, SLD, TIM, SEL, ITK, TAB, KTE, ROM, RDR };

    QString Muestradialogo(Kind kind, const QString& mode, const QString& message, const QString& captions,
                           const QString& deflt, double x, double y, double corrX, int width);
    void Esperainicial(int ms);
    void buttonClicked(int index);
    void placeButtons(const dlgval::DialogMode& mode);
    void placeWindow(double x, double y, double corrX);
    bool prepareKind(Kind kind, const QString& message, const QStringList& items, const QString& deflt);
    // A message of more rows than the box shows makes the box, its frame and the window taller by those rows (up to a
    // most), so that it reads without a scroll bar; a shorter one keeps the kind's heights.
    void fitMessage();
    void focusKind(Kind kind);
    QString formAnswer(Kind kind, const dlgval::DialogMode& mode, const QString& joined);
    FormdlgFrame* frameFor(Kind kind) const;
    void hideAllFrames();
    void applySize();
    void timerOff();
    void timerOnNow();
    void watchKeys(QWidget* w);
    void watchMouse(QWidget* w);
    void watchAnyKey(QWidget* w);

    // Value editors (formdlg_values.cpp).
    void buildValueFrames();
    void prepareValue(Kind kind, const QString& message, const QStringList& items);
    QString acceptedValue(Kind kind, const dlgval::DialogMode& mode) const;
    // Accepting the number editor with a number beyond its range, or the time editor with a field beyond its
    // range, holds the boxes at the value kept, says so in the message and keeps the dialog waiting: true when it
    // did.
    bool holdsValue();
    dlgval::TimeFields timeBoxes() const;
    // Whether the number or time editor stands as it showed: nothing typed, the value it showed.
    bool showsStart(Kind kind) const;
    void clearNameValue();
    void valueBoxChanged();
    void valueSpin(int position);
    void hexValueClicked(bool ticked);
    void sliderMoved(int position);
    void slideBoxChanged();
    void slideSpin(int position);
    void timeSpin(int index, int position);
    void resetTimeFields();
    void toggleDays();

    // Window state.
    QString m_mode;
    Kind m_kind = Kind::MSG;
    QString m_pending;
    std::array<QString, 3> m_tags;
    bool m_busy = false;       // set while a call runs
    bool m_tickGuard = false;  // set while a tick is handled
    bool m_timerOn = false;
    int m_interval = 0;
    qint64 m_timerStart = 0;  // when the timer was last switched on, on m_clock
    std::function<qint64()> m_clock;
    int m_widthTwips = 5280;
    int m_heightTwips = 2300;
    int m_leftTwips = 0;
    int m_topTwips = 0;
    QWidget* m_placement = nullptr;
    QTimer* m_timerstatus = nullptr;
    std::map<Kind, FormdlgFrame*> m_frames;

    // Message, text, buttons and focus holder.
    QFrame* m_framemensaje = nullptr;
    QPlainTextEdit* m_textmensaje = nullptr;
    QFrame* m_frameeditatexo = nullptr;
    QLabel* m_textlabeledicion = nullptr;
    QLineEdit* m_textedicion = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    QLineEdit* m_textfocus = nullptr;

    // Number frame.
    QFrame* m_frameeditavalor = nullptr;
    QLabel* m_textlabelvalor = nullptr;
    QLineEdit* m_texteditavalor = nullptr;
    QScrollBar* m_vscrollconfdlg = nullptr;
    QCheckBox* m_checkhexvalor = nullptr;
    QLabel* m_textascval = nullptr;
    dlgval::ValueRange m_valueRange;
    double m_valueStart = 0;    // the number the number editor started from
    QString m_valueShown;       // the box's text when it showed
    bool m_valueTyped = false;  // something was typed into the box

    // Slider frame.
    QFrame* m_frameeditvalslide = nullptr;
    QLabel* m_textlabelvalslide = nullptr;
    QLineEdit* m_texteditavalslide = nullptr;
    QScrollBar* m_vscrolleditavalslide = nullptr;
    QSlider* m_slidereditavalslide = nullptr;
    QCheckBox* m_checkeditavalslide = nullptr;
    dlgval::ValueRange m_slideRange;
    bool m_slideBusy = false;

    // Time frame.
    QFrame* m_frameeditatiempo = nullptr;
    QLabel* m_textlabeltiempo = nullptr;
    std::array<QLineEdit*, 4> m_texteditatiempo{};
    std::array<QScrollBar*, 4> m_vscrolleditatiempo{};
    QCheckBox* m_checktiemvalor = nullptr;
    QString m_longestTime;  // the longest time taken (item 1 of the default), "" for the longest the fields hold
    dlgval::TimeFields m_timeShown;  // the boxes' texts when they showed
    bool m_timeTyped = false;        // something was typed into a box

    // Days frame.
    QFrame* m_frameseldias = nullptr;
    QLabel* m_textlabelseldias = nullptr;
    std::array<QCheckBox*, dlgval::kDayCount> m_checkseldias{};

    // Name-and-value frame (never shown).
    QFrame* m_frameconfdlg = nullptr;
    QComboBox* m_combovaldlg = nullptr;
    QLineEdit* m_textnamedlg = nullptr;
    QString m_listKind;
};

namespace Modulegral {

// One spin step on a number box and its spin bar: the box gets the stepped value, the spin bar goes back to
// rest (0) and the box takes the focus. hex: the box holds hexadecimal text while ticked (nullptr: decimal).
void Pasovalor(double step, double minimum, double maximum, QLineEdit* box, QScrollBar* spin, const QCheckBox* hex);

}  // namespace Modulegral
