// The application text core on a 1 MB application: a record read by key, a field query and a merge write,
// each on the last task of the text (the longest search).
#include <benchmark/benchmark.h>

#include "appgen.h"
#include "store/classcore.h"

namespace {

Classcore& application() { return appgen::megabyteApplication(); }

// The last ordinary state of the last task.
QString lastStateSuffix() {
    const QString text = application().coreText();
    const int at = static_cast<int>(text.lastIndexOf(QStringLiteral("<;EST") + QStringLiteral("0")));
    return text.mid(at + 2, 12);  // "EST", its number and "TSK023"
}

void BM_RecordReadByKey(benchmark::State& state) {
    Classcore& core = application();
    const QString key = QStringLiteral(":TRN001") + lastStateSuffix();
    for (auto _ : state) benchmark::DoNotOptimize(core.Regpropval(key, QStringLiteral("ALL")));
    state.counters["text_chars"] = static_cast<double>(core.coreText().size());
    if (core.Regpropval(key, QStringLiteral("ALL")).isEmpty()) state.SkipWithError("record not found");
}

void BM_FieldQuery(benchmark::State& state) {
    Classcore& core = application();
    const QString key = QStringLiteral(":TRN001") + lastStateSuffix();
    for (auto _ : state) benchmark::DoNotOptimize(core.Regpropval(key, QStringLiteral("4")));
    if (!core.Regpropval(key, QStringLiteral("4")).endsWith(QStringLiteral(" __"))) state.SkipWithError("wrong field");
}

void BM_MergeWrite(benchmark::State& state) {
    Classcore& core = application();
    const QString key = QStringLiteral(":MNB002") + lastStateSuffix();
    const QString values[2] = {QStringLiteral("||||X|a"), QStringLiteral("||||*|b")};
    int i = 0;
    for (auto _ : state) core.Regpropsave(key, values[i++ & 1]);
    core.Regpropsave(key, values[1]);
    if (!core.Regpropval(key, QStringLiteral("ALL")).contains(QStringLiteral("|b|")))
        state.SkipWithError("not written");
}

}  // namespace

BENCHMARK(BM_RecordReadByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeWrite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
