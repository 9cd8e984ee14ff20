#pragma once
// What several benchmark programs share: their main, a child process run to its end, a file read as text.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Whether a benchmark of the run could not measure what it names.
inline bool g_benchmarkFailed = false;

// A benchmark that cannot measure what it names (what it works on is not found, a step goes wrong): reported as an
// error, and the program ends with a failure rather than passing over it.
inline void failBenchmark(benchmark::State& state, const char* why) {
    g_benchmarkFailed = true;
    state.SkipWithError(why);
}

// Points the settings store at a folder of its own, so that a benchmark never reads or writes the user's settings:
// QSettings takes the user's configuration folder from the environment (QSettings::setPath does not move it). Before
// any setting is read.
inline void settingsIn(const QString& folder) { qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit()); }

// Runs the registered benchmarks inside an application object of the given kind, headless unless told otherwise; it
// fails when a benchmark could not measure (failBenchmark).
template <class Application>
int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_benchmarkFailed ? 1 : 0;
}

// The program's merged output, or "ERROR: " and what went wrong.
inline QString runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                          const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return QStringLiteral("ERROR: cannot start ") + program;
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(600000)) return QStringLiteral("ERROR: timeout of ") + program;
    const QString output = QString::fromLatin1(process.readAll());
    return process.exitCode() == 0 ? output : QStringLiteral("ERROR: ") + output;
}

inline QString readLatin1(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The shipped controller library copied into a program folder's "Kvl" folder.
inline void installShippedLibrary(const QString& programFolder) {
    QDir().mkpath(programFolder + QStringLiteral("/Kvl"));
    for (const char* name : {"S08SH32.Kvl", "S08SH32.Sys"})
        QFile::copy(QStringLiteral(VARNOK_DATA_DIR "/Kvl/") + QLatin1String(name),
                    programFolder + QStringLiteral("/Kvl/") + QLatin1String(name));
}
