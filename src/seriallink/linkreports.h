#pragma once
// What the link's own thread has to say to the window while it runs an exchange with the controller: console lines,
// the progress bar and error-log entries, kept in order until the window's thread takes them, and whether the exchange
// has ended. The thread never waits for the window: it leaves its reports and goes on.
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

struct LinkReport {
    enum class Kind { Console, Progress, Log };
    Kind kind = Kind::Console;
    QString text;  // Console: the text; Log: the entry
    QString mode;  // Console: the console writer's mode
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

class LinkReports {
public:
    // ---- The link's own thread ----
    void console(const QString& text, const QString& mode);
    void progress(int minimum, int maximum, int value);
    void log(const QString& text);
    // The exchange has ended: its last report is in.
    void finish();
    // The link asked the exchange to end as soon as it can (the link is going away).
    bool stopping() const { return m_stop.load(); }

    // ---- The window's thread ----
    // The reports so far, oldest first; they are taken out.
    std::vector<LinkReport> take();
    bool finished();
    void stop() { m_stop.store(true); }

private:
    void add(LinkReport report);

    std::mutex m_mutex;
    std::vector<LinkReport> m_reports;
    bool m_finished = false;
    std::atomic<bool> m_stop{false};
};
