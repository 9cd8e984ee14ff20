// Replays the regression corpus of the fuzz targets: every file of tests/fixtures/fuzz/<target>/ goes through the
// target's entry point in this sanitizer build, and none may fault or hang.
#include <gtest/gtest.h>

#include <QDir>

#include "common/testenv.h"
#include "fuzz/fuzzentries.h"

namespace {

QDir corpus() { return QDir(testenv::fixture(QStringLiteral("fuzz"))); }

class FuzzCorpus : public ::testing::TestWithParam<QString> {
protected:
    static void SetUpTestSuite() { fuzz::setUp(); }
};

TEST_P(FuzzCorpus, EveryReproducerRunsThroughItsLoader) {
    const fuzz::Entry entry = fuzz::entry(GetParam());
    ASSERT_NE(entry, nullptr);
    const QDir dir(corpus().filePath(GetParam()));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        entry(testenv::readBytes(dir.filePath(name)));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz::targets().toVector()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

TEST(FuzzCorpusFolders, OnlyKnownTargetsHaveACorpus) {
    for (const QString& folder : corpus().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(fuzz::targets().contains(folder)) << folder.toStdString();
}

}  // namespace
