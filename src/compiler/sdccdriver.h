#pragma once
// The SDCC driver: the build batch "Compilar.bat" in the work folder's Bin (a POSIX shell script on this system),
// its run with the output redirected to xx.qut and the completion marker xx.txt polled every 200 ms, the verdict
// read from xx.txt, and the filter that removes hidden regions from a listing.
//
// Only the compiler word "SDCC_HC08" is known. The batch runs sdcc from the PATH on Bin/xx.c and writes the
// image Bin/xx (S-records), Bin/xx.rel and the other outputs beside it; the driver deletes those outputs before a
// run. A run that outlives the time-out is ended with every process it started. A compile succeeds only when the
// batch ended with status 0 and the linker reported no undefined global. A compile that fails on a line of the C
// text the build saved names the element of the application that line belongs to.
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace Modulegral {

// The batch text for "SDCC_HC08" ("" for another word, or when a memory tag of the library is not a hex number
// of one to four digits); unless returnOnly is non-zero it is also written to Bin/Compilar.bat.
QString Creacompilar(const QString& word, int& returnOnly);
// "OPEN" remembers the text of Bin/Compilar.bat ("" without the file); "VERIFY" writes the batch for the compiler
// in "$COMPILADOR" when it differs from the remembered text, and remembers it.
void Verificacompilar(const QString& word);
// Runs the batch and waits: "//FINISH = " limit " Ciclos" when it ended, "//TIMEOUT = " new limit " Ciclos" after
// the time-out (the limit, in 200 ms polls, is raised by one and saved as "Ciclos_Timeout"), "//ERROR = " and the
// reason when the batch could not be run, "" for another compiler word.
QString Ejecutacompilar(const QString& word);
// The compiler's report (a banner and the text of xx.txt), beginning "ERROR:" when the compile failed or left no
// output; "" for another compiler word.
QString Resultadocompila(const QString& word, const QString& unused);
// The text without its hidden regions (a Hide Area line up to and including the next Show Area line).
QString Quitaocultos(const QString& text);

}  // namespace Modulegral

namespace sdccdriver {

inline const QString kCompiler = QStringLiteral("SDCC_HC08");
inline const QString kHideLine = QStringLiteral("// * * * * * * * * * * Hide Area * * * * * * * * * *");
inline const QString kShowLine = QStringLiteral("// * * * * * * * * * * Show Area * * * * * * * * * *");

// The outcome of the last run of the batch in this build.
struct RunOutcome {
    bool started = false;
    bool finished = false;  // the batch ended by itself
    bool timedOut = false;
    int exitCode = -1;
    QString refusal;  // why the batch was not run
};
const RunOutcome& lastRun();
// A new build: the runs and verdicts of earlier builds no longer count.
void forgetLastRun();
// True when the last Resultadocompila of this build found a good compile.
bool lastCompileSucceeded();
// The C file this build saved (its name) and the element of each of its lines ("" for none): a compile that fails
// on one of its lines names the element. Forgotten with the run.
void setSourceLines(const QString& fileName, const QStringList& elements);

// The time-out limit in 200 ms polls now in force (read from the settings on first use).
int timeoutPolls();

// How the driver waits between polls: ms milliseconds, ending early when the given process (or nullptr) ends;
// window events go on meanwhile. Tests replace it; the default waits on a real timer.
using Wait = std::function<void(int ms, QProcess* process)>;
class WaitOverride {
public:
    explicit WaitOverride(Wait wait);
    ~WaitOverride();
    WaitOverride(const WaitOverride&) = delete;
    WaitOverride& operator=(const WaitOverride&) = delete;

private:
    Wait m_old;
};

// Back to the state of program start (tests): no remembered batch, the limit read again, no run.
void resetState();

}  // namespace sdccdriver
