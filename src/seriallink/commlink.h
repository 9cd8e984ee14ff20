#pragma once
// The communications window's logic (Formcom without its widgets): the serial-link service and its settings,
// the port box, console, buttons and timers of the window, the port list and the connection search, the
// micro-bootloader and direct-bootloader links, the firmware download, the external-programmer frames and
// the Modbus master. It owns nothing of the system: the port, the clock and the window come in from outside. The
// exchanges with the controller's bootloader run on a thread of the link's own (bootexchange.h), which owns the port
// while they run; everything else runs on the window's thread.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "ports/commport.h"
#include "seriallink/firmwarepages.h"
#include "seriallink/serialline.h"

class BootExchange;
class CommView;
class LinkClock;
class LinkReports;
class LinkTimer;
class Modbusmaster;
class QThread;

// The link settings, kept in the settings section "Options".
struct LinkSettings {
    QStringList candidates;     // Lista_Puertos: port entries the port list probes
    qint32 baud = 38400;        // Baudios_Puerto: baud of the Modbus and bootloader traffic
    qint32 defaultBaud = 9600;  // Baudios_Default: baud at which a port is opened
    int rts = 1;                // Activar_Rts
    int dtr = 0;                // Activar_Dtr
    int answerTimeout = 200;    // Timeout_Recibe (kept, not used)
    QString bootloaderType;     // Tipo_Bootloader
    QString firmwareType;       // Tipo_Firmware
    int breakWake = 1;          // Habilita_Break: above 0 the identify step wakes the controller with a BREAK
};

class Commlink final : public CommPort {
public:
    Commlink(SerialLine& line, PortEnumerator& ports, LinkClock& clock, CommView& view);
    ~Commlink() override;
    Commlink(const Commlink&) = delete;
    Commlink& operator=(const Commlink&) = delete;

    // ---- The serial-link service and what the rest of the program calls (commlink.cpp) --------------------
    QString Commcontrol(const QString& pstrOpcion, const QString& pstrArgumento,
                        QObject* pobjControl = nullptr) override;
    QString Modbuscontrol(const QString& pstrOpcion, const QString& pstrArgumento, QObject* pobjControl = nullptr,
                          const QString& pstrModo = QString()) override;
    QString AdminPuerto(const QString& pstrOpcion, int pnumIndex) override;
    void AdminCommenu(const QString& pstrOpcion, int pnumIndex) override;
    void Instaladriver(const QString& pstrOpcion) override;
    bool refusePortChoice() override;
    int Checkrts() override { return m_set.rts; }
    void setCheckrts(int value) override;
    int Checkdtr() override { return m_set.dtr; }
    void setCheckdtr(int value) override;

    // Settings: read from and written to the settings store; the flash end goes back to 0 after a read.
    void Leeconfiguracion();
    void Guardaconfiguracion();
    void Iniciavalores() { m_flashEnd = 0; }
    const LinkSettings& settings() const { return m_set; }
    // Reads and drops waiting input, lets the output drain, and drops waiting input again (port open only).
    void Purgapuerto();
    // (text, start from 1, length) -> the hex value of those characters, upper-case digits only, any other
    // character counting 0; 0 when the text is too short.
    static qint32 Valorhex(const QString& text, int start, int length);
    // The port status word: "CERRADO", or the selected port row ("COM" and the port's name).
    QString portStatus() const;
    QString ownerWord() const { return m_owner; }
    QString linkMode() const { return m_linkMode; }
    qint32 flashEnd() const { return m_flashEnd; }
    // Reads ambient tags of the open application's library; tests replace the store's reader.
    void setTagReader(std::function<QString(const QString&)> reader) { m_tagReader = std::move(reader); }

    // ---- The window (commlink_window.cpp) -----------------------------------------------------------------
    // The window's load: the settings and the port list ("INICIO"), and the target of the link events.
    void Formload(QObject* mainWindow);
    // Console writer; modes "INI", "BAK", "CAT", "LIN", "REP", anything else a new line.
    void Escribeconsola(const QString& text, const QString& mode);
    const QString& consoleText() const { return m_console; }
    // Button pattern: "E" enables, "D" disables, "H" enables while the port box shows a port, any other letter
    // leaves; a pattern beginning with "?" answers the five states as "E" or "D".
    QString Commandenable(const QString& pattern);
    QList<bool> buttons() const { return m_buttons; }
    // Waits on the delay timer (at most 32767 ms) while window events go on.
    void Retardocom(int ms);
    // "INIC" restarts the mirror timer; "TIMER" (its tick) copies the port box's text into the mirror box.
    void Controlespejo(const QString& word);
    // Calls the link event target's method by name with (word, argument, text).
    void Lanzaevento(const QString& word, const QString& argument, const QString& text);
    // Shows the window: "ENLACE" with every button disabled, "PROGRAMA" with the download buttons usable.
    void Showcomdialog(const QString& mode);
    QString windowMode() const { return m_windowMode; }
    // The port box: rows, selected row (-1 none), its text and its tag.
    const QStringList& portRows() const { return m_rows; }
    int selectedRow() const { return m_selected; }
    const QString& portBoxText() const { return m_boxText; }
    const QString& comboTag() const { return m_comboTag; }
    void setComboTag(const QString& tag) { m_comboTag = tag; }
    // Selects a row of the port box and runs its handling.
    void selectRow(int index);
    // The user's choice of a row in the window's port box: selected and handled unless refused (refusePortChoice).
    void chooseRow(int index);
    // The handling of the selected row (CERRADO closes, EDITAR, AGREGAR, REVISAR, AUTO, a port connects).
    void Comboport_Click();
    // The five buttons: 0 "Conectar", 1 "Instalar Driver", 2 "Programa", 3 "Actualizar", 4 "Dispositivos".
    void Commandcom_Click(int index);
    // The close request: false keeps the window (it only hides).
    bool queryClose();
    // The progress bar.
    int progressMinimum() const { return m_progressMin; }
    int progressMaximum() const { return m_progressMax; }
    int progressValue() const { return m_progressValue; }

    // ---- Port list and port control (commlink_ports.cpp) -------------------------------------------------
    // Rebuilds the port box from the system's ports and the candidate list; answers its number of rows.
    int Detectapuertos();
    void Editalista();
    void Agregaport();
    // The connection search: open -1 opens ("COMM": for Modbus without a probe, else probes the line), 0 closes.
    void Conectapuerto(int open, const QString& mode);
    // The quick open of the bootloader links: -1 opens with the window's line settings (settings "" takes
    // the default baud); any other flag leaves the port open. Answers -1, or 0 after a failure.
    int Controlpuerto(int open, const QString& settingsText);

    // ---- Bootloader links (bootlink.cpp) --------------------------------------------------------------------
    // Runs an exchange with the bootloader on the link's own thread, which owns the port meanwhile (the line held),
    // while this thread serves window events: what the exchange reports reaches the console, the progress bar and the
    // error log as it comes. Returns once it has ended, the port back on this thread.
    void runExchange(const std::function<void(BootExchange&)>& work);
    // Results are flags: -1 true, 0 false.
    int Serialnucleo(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrModo);
    int Serialuboot(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrModo);
    int Serialdirecto(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrModo);
    QString deviceType() const { return m_deviceType; }

    // ---- External-programmer frames (programmer.cpp) ----------------------------------------------------
    // Frame text such as "11,_" out; expected answer "61,_" (or "_" for nothing, or a count in its first two
    // digits); timeout 0 means 200 ms. -1 when the answer equals the expected one.
    int Transaccion(QString frame, QString& expected, QString& answer, int timeoutMs);
    void receiveFromProgrammer(QString& answer, int count, int timeoutMs);
    // "BUSCAR" (echo and programmer search) or "BUSCA_DIRECTO" (the micro-bootloader search): "Ok" or "".
    QString findProgrammer(const QString& word);
    QString echoMode() const { return m_echoMode; }

    // ---- Firmware download (firmwaredownload.cpp) --------------------------------------------------------
    // The remembered pages: what the connected device holds from this program's downloads.
    const std::vector<FirmwarePage>& rememberedPages() const { return m_remembered; }
    // True while a download or another exchange with the bootloader holds the line: the words other windows send
    // meanwhile (a baud, a purge, bytes out or in, the Modbus requests and scan) leave the line alone, so that the
    // bootloader hears only the exchange, and the window's thread never touches the port the link's own thread owns.
    bool lineHeld() const { return m_lineHeld; }

    // The port, the clock and the window, for the Modbus master.
    SerialLine& line() { return m_line; }
    LinkClock& clock() { return m_clock; }
    CommView& view() { return m_view; }
    Modbusmaster& modbus() { return *m_modbus; }

private:
    // commlink.cpp
    QString commcontrol(const QString& word, const QString& argument, QObject* object);
    void fail(const QString& where, int number);
    QString tag(const QString& name);
    void setBaudRule(const QString& argument);
    void setTypes(const QString& method);
    // Writes the candidate list to the settings at once.
    void saveCandidates();
    QString downloadWord(const QString& word, const QString& argument);
    void restart();
    bool drainOutput();
    QString portFailureText() const { return serialline::failureText(m_line); }
    // commlink_window.cpp
    void selectRowQuiet(int index);
    void showPortBox();
    void setProgress(int minimum, int maximum, int value);
    // A new operation of the window: the console emptied for its first text and the progress bar back at its
    // start, so that nothing of the last operation shows as its progress.
    void startOperation(const QString& text);
    void mirrorTick();
    // commlink_ports.cpp
    // Copies the port box's rows into the mirror box, "AUTO" as a blank.
    void showMirrorRows();
    bool openRow(int row, const QString& mode);
    bool applyLineSettings(const QString& settingsText);
    void forgetPages();
    // bootlink.cpp
    bool prepare();
    void reportPortFailure(const QString& logText);
    int detect();
    // The restart query at baud; the word's flag.
    int restartWith(const QString& logText, qint32 baud, const QByteArray& query);
    // What the exchange under way reported, shown.
    void showReports();
    // Ends the exchange under way, if any, and waits for its thread.
    void stopExchange();
    // firmwaredownload.cpp
    int download(const QString& word, const QString& mode);

    SerialLine& m_line;
    PortEnumerator& m_ports;
    LinkClock& m_clock;
    CommView& m_view;
    std::unique_ptr<Modbusmaster> m_modbus;
    std::function<QString(const QString&)> m_tagReader;

    LinkSettings m_set;
    qint32 m_flashEnd = 0;
    QString m_linkMode;
    QString m_owner;
    QPointer<QObject> m_eventTarget;
    QString m_eventMethod;

    // Window state.
    QString m_console;
    int m_consolePos = 0;
    QStringList m_rows;
    int m_selected = -1;
    QString m_boxText;
    QString m_comboTag;
    QString m_portList;
    QList<bool> m_buttons{true, true, true, true, true};
    int m_progressMin = 0;
    int m_progressMax = 100;
    int m_progressValue = 0;
    QString m_windowMode;
    bool m_suppress = false;
    bool m_boxBusy = false;
    bool m_mirrorBusy = false;
    std::unique_ptr<LinkTimer> m_timerclone;
    QPointer<QObject> m_mirror;

    // Programmer and bootloader state.
    QString m_echoMode;
    int m_echoCount = 0;
    QString m_deviceType;
    QString m_programmerFound;

    // What the connected device holds from our downloads, for an update: pages by address and content, for
    // the port and device type they were written to. Forgotten when the port is closed or another is taken.
    std::vector<FirmwarePage> m_remembered;
    QString m_rememberedPort;
    QString m_rememberedDevice;
    // The console's failure line of the last download word ("" after a success).
    QString m_downloadFailure;
    bool m_lineHeld = false;
    // The exchange under way on the link's own thread: its thread and its reports, and the timer that shows them.
    QThread* m_exchange = nullptr;
    LinkReports* m_reports = nullptr;
    std::unique_ptr<LinkTimer> m_reportTimer;
    bool m_showingReports = false;
    // What the last connection search found instead of a port ("" after a connection).
    QString m_searchFailure;
    QString m_searchFailureOwner;  // its owner on the status line
};
