#pragma once
// Another program on the test's X server, for the paste tests: it owns the clipboard or the selection with a text, or
// drags a text onto a window of the program and drops it there. It runs on a connection and a thread of its own, so
// it answers while the program waits for it. How long it serves its text is set per offer: it may give its formats
// and then quit before the data is asked for, or give the data a number of times and then quit, as programs that
// copy or drag and exit at once do. Quitting gives the selection up before the last answer goes out, so the program
// finds no owner at its next read.
#include <QByteArray>
#include <QClipboard>
#include <QPoint>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct xcb_connection_t;
struct xcb_selection_request_event_t;

class SelectionPeer {
public:
    static constexpr int kAlways = -1;

    SelectionPeer();
    ~SelectionPeer();
    SelectionPeer(const SelectionPeer&) = delete;
    SelectionPeer& operator=(const SelectionPeer&) = delete;

    bool connected() const { return m_connection != nullptr; }

    // Takes the clipboard or the selection with the text (none: it offers text and refuses to give it) and gives the
    // text dataReads times (kAlways: as long as it owns it; 0: it names its formats and quits). True once the X
    // server names the peer the owner.
    bool own(QClipboard::Mode mode, const QByteArray& text, int dataReads = kAlways);
    // Gives the clipboard or the selection up.
    void disown(QClipboard::Mode mode);

    // Drags the text onto the point (global) of the X window and drops it there: every read of the text before the
    // drop is answered, then dataReadsAfterDrop reads after it before the peer quits (kAlways: all of them). Returns
    // whether the window took the drop; false also when it did not answer in time.
    bool dragAndDrop(std::uint32_t window, QPoint at, const QByteArray& text, int dataReadsAfterDrop = kAlways);

private:
    struct Offer {
        QByteArray text;
        int dataReads = kAlways;
    };

    void run();
    void answer(const xcb_selection_request_event_t& request);
    std::uint32_t atom(const char* name) const;
    std::uint32_t selectionOf(QClipboard::Mode mode) const;
    bool take(std::uint32_t selection, const Offer& offer);
    void give(std::uint32_t selection);
    void sendMessage(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5]);

    xcb_connection_t* m_connection = nullptr;
    std::unordered_map<std::string, std::uint32_t> m_atoms;  // interned before the thread starts, read only then
    std::uint32_t m_window = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Offer> m_offers;  // the last offer of each selection (the server asks the owner only)
    int m_statuses = 0;                       // the drop target's answers to the peer's moves
    int m_finished = 0;                       // the drop target's ends of a drop
    bool m_dropTaken = false;                 // the last end told that the target took the drop
};
