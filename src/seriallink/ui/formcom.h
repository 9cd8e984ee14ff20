#pragma once
// The communications window "Comunicaciones Secuenciador": the console, the progress bar, the port box, the
// DTR and RTS boxes and five buttons over the serial link's logic. It owns the one serial port of the program
// and, while it exists, is the link every other window reaches through commLink(). Loaded hidden at start-up;
// it shows itself while a port is linked or the controller is programmed.
#include <QPointer>
#include <QWidget>

#include <memory>

#include "ports/port.h"
#include "seriallink/commview.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Commlink;
class LinkClock;
class PortEnumerator;
class SerialLine;
class CommPort;

class Formcom : public QWidget, public CommView {
    Q_OBJECT
public:
    // The window on the system's serial ports and Qt's timers.
    explicit Formcom(QWidget* mainWindow = nullptr);
    // The window on a given port, port list and clock (tests).
    Formcom(QWidget* mainWindow, SerialLine& line, PortEnumerator& ports, LinkClock& clock);
    ~Formcom() override;

    // The load event: the link settings, the port list, and the main window as target of the link events.
    void Formload();
    Commlink& link() { return *m_link; }

    QComboBox* comboport() const { return m_comboport; }
    QCheckBox* checkdtr() const { return m_checkdtr; }
    QCheckBox* checkrts() const { return m_checkrts; }
    QPlainTextEdit* textcom() const { return m_textcom; }
    QProgressBar* progressBarcom() const { return m_progress; }
    QPushButton* commandcom(int index) const;

    // ---- CommView ----
    void consoleChanged(const QString& text) override;
    void progressChanged(int minimum, int maximum, int value, bool visible) override;
    void portBoxChanged(const QStringList& rows, int selected, const QString& text) override;
    void buttonsChanged(const QList<bool>& enabled) override;
    void checksChanged(int dtr, int rts) override;
    void showWindow() override;
    void hideWindow() override { hide(); }
    bool windowVisible() const override { return isVisible(); }
    void setBusyPointer(bool busy) override;
    void setMirror(QObject* box) override;
    void setMirrorRows(const QStringList& rows) override;
    void setMirrorText(const QString& text) override;
    QString inputBox(const QString& prompt, const QString& deflt) override;
    void popupOptions() override;
    void Modeportview(int index, const QString& listing) override;
    QString toolWord(const QString& word, const QString& argument) override;
    void Habilitacomandos(const QString& word) override;
    int Administradoractivo() override;
    void Abreadministrador() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init(SerialLine& line, PortEnumerator& ports, LinkClock& clock);
    void build();

    struct Owned;
    std::unique_ptr<Owned> m_owned;  // the system's port, port list and clock when none are given
    QWidget* m_main = nullptr;
    std::unique_ptr<Commlink> m_link;
    std::unique_ptr<PortGuard<CommPort>> m_guard;

    QPushButton* m_buttons[5] = {};
    QComboBox* m_comboport = nullptr;
    QCheckBox* m_checkdtr = nullptr;
    QCheckBox* m_checkrts = nullptr;
    QPlainTextEdit* m_textcom = nullptr;
    QProgressBar* m_progress = nullptr;
    QPointer<QComboBox> m_mirror;
    bool m_updating = false;
};
