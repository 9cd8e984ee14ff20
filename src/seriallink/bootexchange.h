#pragma once
// The exchanges with the controller's micro-bootloader as the link's own thread runs them: straight lines of writes
// and reads with time-outs on a line that the thread owns meanwhile, pausing the thread and never serving a window
// event, so that nothing the window's thread does holds them. The send, receive and identify steps, the controller
// search over the bauds, the restarts, and the firmware download (firmwaredownload.cpp). What it shows goes to the
// window through its reports; it touches nothing else of the link.
#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

#include "seriallink/firmwarepages.h"

class LinkClock;
class LinkReports;
class SerialLine;

// A download's pages and what the link knows of the device, handed to the exchange.
struct DownloadJob {
    std::vector<FirmwarePage> pages;
    std::vector<FirmwarePage> remembered;  // what the device holds from the program's earlier downloads
    QString rememberedDevice;              // the device type they were written to
    qint32 baud = 38400;                   // the first baud of the search
    bool breakWake = true;
};

// What the download found and left.
struct DownloadOutcome {
    bool programmed = false;
    bool found = false;  // the controller answered the search, at baud
    qint32 baud = 0;
    QString deviceType;
    std::vector<FirmwarePage> remembered;
    QString rememberedDevice;
    QString failure;  // the console's failure line; "" when programmed
};

class BootExchange {
public:
    // The bootloader's identify query, which the restarts send after their lead.
    inline static const QByteArray kIdentifyQuery = QByteArrayLiteral("Tzo?");

    BootExchange(SerialLine& line, LinkClock& clock, LinkReports& reports);

    // Character time of a baud in ms: 13 below 19200, 9 below 38400, 6 below 57600, else 3.
    static int characterTime(qint32 baud);

    // Optional BREAK of breakMs and pause of pauseMs, stale input dropped, the bytes written and the output drained; an
    // answer that came meanwhile is kept for the next receive step. False when the port failed.
    bool sendStep(const QByteArray& bytes, int breakMs, int pauseMs);
    // What came since the send step, then a poll every pollMs until length bytes came or idleLimit polls in a row found
    // nothing; never the line's echo of the bytes sent.
    QByteArray receiveStep(int length, int pollMs, int idleLimit);
    // Wake-up (a BREAK, or the wake-up text) and identify query; the two answer bytes when the first is "W", else empty.
    QByteArray identifyStep(int pollMs, int idleLimit, bool breakWake);
    // Drops waiting input, lets the output go, and drops waiting input again.
    void purge();

    // The controller search over the bauds from baud: six passes of fifteen identify tries, their progress on the
    // console. A download's search writes it as a download does; a connection search also shows every answer.
    struct Found {
        bool found = false;
        bool portFailed = false;  // the port closed under a download's search
        qint32 baud = 0;
        QString deviceType;
    };
    Found findController(qint32 baud, bool breakWake, bool downloading);
    // A restart query (after a BREAK of 50 ms and a pause of 2 ms) at baud, and its answer's first byte.
    enum class Restart { Answered, Silent, PortFailed };
    Restart restart(qint32 baud, const QByteArray& query, int pollMs);

    // The firmware download: the controller found, then every page not remembered sent with the block protocol.
    DownloadOutcome download(const DownloadJob& job);

private:
    // Identify tries of a search pass, and of a search again in a download.
    static constexpr int kIdentifyTries = 15;
    enum class PageResult { Accepted, NotReady, BadSum, LineFault };
    struct PageRound {
        PageResult result = PageResult::NotReady;
        bool lateHeader = false;  // a header left later than the bootloader waits for one
        bool lateData = false;    // the data left later than the bootloader waits for them
    };
    // A line that returns what the program sends (as a one-wire interface does) is told by what comes back of the
    // identify query, which the controller's answer ("W") cannot be taken for: its echo before the answer, or the
    // answer first.
    enum class Echo { Unknown, Yes, No };
    // The timing of one of the exchange's steps.
    struct Step {
        enum class Kind { Write, Receive, Pause };
        Kind kind = Kind::Pause;
        qint64 start = 0;
        qint64 took = 0;
        qint64 count = 0;  // Write, Receive: bytes; Pause: ms asked
        qint64 gap = 0;    // Write: how long the controller may have heard nothing before the bytes
    };
    // A pause of the exchange, kept among its steps unless it is a receive step's poll.
    void pause(int ms, bool kept = true);
    // What came in and waits, taken out.
    QByteArray takeInput();
    // What came in, less the line's echo of the bytes sent (on a line that does not echo, all of it).
    QByteArray beyondEcho(QByteArray bytes);
    // After an identify query answered: whether the line echoes, from what came back before the answer.
    void learnEcho();
    // Stale input dropped, the bytes written and drained: lastGap() then holds how long the controller may have heard
    // nothing from the program before them.
    bool writeStep(const QByteArray& bytes);
    qint64 lastGap() const { return m_lastGap; }
    void keep(const Step& step);
    // The steps kept, for the error log.
    QString stepsText() const;
    // firmwaredownload.cpp
    void sendPages(const DownloadJob& job, DownloadOutcome& out);
    PageRound sendPage(const FirmwarePage& page);
    bool findAgain(qint32 baud);
    void fail(DownloadOutcome& out, const QString& text, const QString& check);
    void failPort(DownloadOutcome& out);

    SerialLine& m_line;
    LinkClock& m_clock;
    LinkReports& m_reports;
    QByteArray m_early;  // an answer that came in while a send step's bytes went out
    Echo m_echo = Echo::Unknown;
    // While the line may echo: the bytes sent whose echo has not come back yet, oldest first. What comes in is an
    // answer only beyond them.
    QByteArray m_owed;
    // What came back since the latest write: bytes of echo, and whether an answer came before the echo was whole.
    qsizetype m_echoedSinceWrite = 0;
    bool m_answerBeforeEcho = false;
    // When the program's latest write began: the controller may have had its bytes from then on (at once where no wire
    // is between, as on a pseudo-terminal). The gap: from the write before to when the latest write's bytes had been
    // handed to the port, all that lies between two writes, the answers read between them included.
    qint64 m_lastWrite = 0;
    qint64 m_lastGap = 0;
    std::deque<Step> m_steps;
    int m_charTime = 6;
    bool m_breakWake = true;
};
