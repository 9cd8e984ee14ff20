#pragma once
// The long work under way: a build, a download to the controller, a connection search, or the reading of an
// application in the place of another. Such work waits in loops of its own while window events go on, so that
// menu commands, toolbar buttons and the main window's close button can arrive meanwhile; what would replace or
// close the application, or start another such work, asks here first and is refused with the work's word, which
// goes when the work ends.
#include <QString>

#include <functional>

class LongWork {
public:
    // What the work does to the application: uses it (a build reads it, a download sends what was built of it,
    // a search needs nothing of it) or replaces it (an open, a change of library). A half-read application is
    // never saved.
    enum Kind { Uses, Replaces };

    // Marks the work for the length of the scope; word is what a refused command tells the user. A work inside
    // another (the download after a build) gives its word while it runs, then the outer one's is back.
    explicit LongWork(const QString& word, Kind kind = Uses);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // The word of the work under way, "" while none is.
    static QString running();
    // True while a work that replaces the application is under way.
    static bool replacing();

    // The gate of every command that would close or replace the application (New, Open, an example, a prototype,
    // the library change, leaving): "" when it may run now, and then a command held before that has not run yet is
    // dropped (the last one asked for runs). While a long work runs the command is refused and the answer is the
    // work's word. While another wait is under way (a delay, a dialog waiting for its answer, a run), the waits that
    // only the user ends are ended, retry is held to run from the top-level loop once every wait has returned, and
    // the answer is heldWord().
    static QString gate(std::function<void()> retry);
    static QString heldWord();

    // Hears, for the length of its scope, the word of every work as the work ends, unless the work around it gives the
    // same word: the word no longer says what is under way, and what told it to a refused command takes it back.
    class Ends {
    public:
        explicit Ends(std::function<void(const QString& word)> heard);
        ~Ends();
        Ends(const Ends&) = delete;
        Ends& operator=(const Ends&) = delete;

    private:
        friend class LongWork;
        std::function<void(const QString&)> m_heard;
    };

private:
    QString m_outerWord;
    int m_outerReplacing;
};
