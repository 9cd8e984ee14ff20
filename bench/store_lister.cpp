// The record lister and the undo ring on the 1 MB application text: listings of several shapes, one undo
// snapshot, the extra cost a snapshot puts on the next edit, and the ring's memory with 32 snapshots.
#include <benchmark/benchmark.h>

#include "appgen.h"
#include "store/classcore.h"

namespace {

Classcore& application() { return appgen::megabyteApplication(); }

// Installs the benchmark's application object as the program's one, for the operations that ask for it.
struct CoreInstalled {
    CoreInstalled() { Port<Classcore>::install(&application()); }
} installed;

void listing(benchmark::State& state, const QString& format, const QString& mode, int getany,
             const QString& filter = QString()) {
    Classcore& core = application();
    qsizetype items = 0;
    for (auto _ : state) {
        const QString list = core.Listavariables(format, mode, getany, 0, QString(), filter);
        items = list.isEmpty() ? 0 : list.count(QLatin1Char('|')) + 1;
        benchmark::DoNotOptimize(list);
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["text_chars"] = static_cast<double>(core.coreText().size());
    if (items == 0) state.SkipWithError("nothing listed");
}

// The compiler's symbol table of the variables: seven blocks near the start of the text.
void BM_ListVariables(benchmark::State& state) {
    listing(state, QStringLiteral(":INP|:OUT|:CMD|:AJS|:MON|:ATR|:EVN"), QStringLiteral("Q"), 0);
}

// The states of the last task: its block is found at the end of the text.
void BM_ListStatesOfLastTask(benchmark::State& state) {
    listing(state, QStringLiteral(";ESTTSK023"), QStringLiteral("ST"), 0, QStringLiteral("600"));
}

// Every structural record of the task list (tasks, states, code): a walk over most of the text, up to the
// 1000-record bound.
void BM_ListWholeTaskBlock(benchmark::State& state) { listing(state, QStringLiteral(";TSK"), QString(), -1); }

// Every data record line of the last task's states (maneuvers and transitions), whole.
void BM_ListManeuversOfATask(benchmark::State& state) {
    listing(state, QStringLiteral(":ESTTSK023"), QStringLiteral("P"), -1);
}

void BM_CountRecords(benchmark::State& state) {
    Classcore& core = application();
    for (auto _ : state) benchmark::DoNotOptimize(core.Cantidadvariables(QStringLiteral(";ESTTSK023")));
}

// A small edit near the end of the text (the last task), alternating between two values.
QString lastManeuverKey() {
    const QString& text = application().coreText();
    const qsizetype at = text.lastIndexOf(QStringLiteral("<:MNB002EST"));
    return text.mid(at + 1, 19);
}

void edit(Classcore& core, const QString& key, int i) {
    core.Regpropsave(key, (i & 1) ? QStringLiteral("||||X|a") : QStringLiteral("||||*|b"));
}

// One "BACK" after an edit: the comparison with the last snapshot and the copy of the text (the edit is not
// timed).
void BM_UndoSnapshot(benchmark::State& state) {
    Classcore& core = application();
    const QString key = lastManeuverKey();
    core.Deshacerfunc(QStringLiteral("RESET"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit(core, key, ++i);
        state.ResumeTiming();
        core.Deshacerfunc(QStringLiteral("BACK"));
    }
}

// "BACK" with the text unchanged since the last snapshot: nothing is recorded.
void BM_UndoSnapshotUnchanged(benchmark::State& state) {
    Classcore& core = application();
    core.Deshacerfunc(QStringLiteral("RESET"));
    for (auto _ : state) core.Deshacerfunc(QStringLiteral("BACK"));
}

// The edit itself, once right after a snapshot and once without one: a snapshot leaves no cost to the edit.
void BM_EditAfterSnapshot(benchmark::State& state) {
    Classcore& core = application();
    const QString key = lastManeuverKey();
    core.Deshacerfunc(QStringLiteral("RESET"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core.Deshacerfunc(QStringLiteral("BACK"));
        state.ResumeTiming();
        edit(core, key, ++i);
    }
}

void BM_EditWithoutSnapshot(benchmark::State& state) {
    Classcore& core = application();
    const QString key = lastManeuverKey();
    core.Deshacerfunc(QStringLiteral("RESET"));
    edit(core, key, 0);  // the text no longer shares its data with the ring
    int i = 0;
    for (auto _ : state) edit(core, key, ++i);
}

// An undo: one step back, the caches refilled (the edit that precedes it is not timed).
void BM_UndoStep(benchmark::State& state) {
    Classcore& core = application();
    const QString key = lastManeuverKey();
    core.Deshacerfunc(QStringLiteral("RESET"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit(core, key, ++i);
        core.Deshacerfunc(QStringLiteral("BACK"));
        state.ResumeTiming();
        core.Deshacerfunc(QStringLiteral("UNDO"));
    }
}

// The ring's memory once it holds 32 different snapshots of the text, each step an edit of every record of keys
// (the counter sums the distinct buffers the ring holds, shared ones once).
void ringMemory(benchmark::State& state, const QStringList& keys) {
    Classcore& core = application();
    for (auto _ : state) {
        core.Deshacerfunc(QStringLiteral("RESET"));
        for (int i = 1; i <= 40; ++i) {
            for (const QString& key : keys) edit(core, key, i);
            core.Deshacerfunc(QStringLiteral("BACK"));
        }
    }
    const double bytes = static_cast<double>(core.undoRingBytes());
    state.counters["ring_MB"] = bytes / (1 << 20);
    state.counters["text_MB"] = static_cast<double>(core.coreText().size()) * sizeof(QChar) / (1 << 20);
}

// Each step changes one maneuver of the last task.
void BM_UndoRingMemory(benchmark::State& state) { ringMemory(state, {lastManeuverKey()}); }

// Each step changes a maneuver in four tasks spread over the text, as a rename carried to its references does.
void BM_UndoRingMemoryScatteredEdits(benchmark::State& state) {
    QStringList keys;
    for (const char* task : {"TSK000", "TSK008", "TSK016"})
        keys << QStringLiteral(":MNB002EST001") + QLatin1String(task);
    keys << lastManeuverKey();
    ringMemory(state, keys);
}

}  // namespace

BENCHMARK(BM_ListVariables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListStatesOfLastTask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListWholeTaskBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListManeuversOfATask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoSnapshotUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAfterSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditWithoutSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRingMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoRingMemoryScatteredEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
