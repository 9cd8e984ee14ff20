// The settings store: a save is read at once and is on disk when it returns, or, in a batch, when the batch ends with
// one write of the file; what another writer put in the file is read and kept; saves and reads from another thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "common/testenv.h"
#include "platform/settingsstore.h"

namespace {

const QString kOptions = QStringLiteral("Options");

QString key(int i) { return QStringLiteral("Clave_") + QString::number(i); }

class SettingsStore : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        QSettings store(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"));
        store.remove(kOptions);
        store.sync();
    }
    static QString fresh(const QString& k) {
        return QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .value(kOptions + QLatin1Char('/') + k)
            .toString();
    }
};

// A save is on disk when it returns; one of the text the key holds writes nothing, in a batch or not.
TEST_F(SettingsStore, ASaveIsOnDiskWhenItReturns) {
    const testenv::SettingsWrites writes;
    settingsstore::SaveSetting(kOptions, key(1), QStringLiteral("uno"));
    EXPECT_EQ(writes.count(), 1);
    settingsstore::SaveSetting(kOptions, key(1), QStringLiteral("uno"));
    {
        const settingsstore::Batch batch;
        settingsstore::SaveSetting(kOptions, key(1), QStringLiteral("uno"));
    }
    EXPECT_EQ(writes.count(), 1);
    // Blanks and an empty text are texts of their own.
    settingsstore::SaveSetting(kOptions, key(2), QStringLiteral(" uno "));
    settingsstore::SaveSetting(kOptions, key(3), QString());
    settingsstore::SaveSetting(kOptions, key(3), QString());
    EXPECT_EQ(writes.count(), 3);
    EXPECT_EQ(testenv::settingsOnDisk().value(key(2)), QStringLiteral(" uno "));
    EXPECT_TRUE(testenv::settingsOnDisk().contains(key(3)));
    EXPECT_EQ(testenv::settingsOnDisk().value(key(1)), QStringLiteral("uno"));
    EXPECT_EQ(fresh(key(1)), QStringLiteral("uno"));
    EXPECT_EQ(settingsstore::GetSetting(kOptions, key(1)), QStringLiteral("uno"));
    EXPECT_TRUE(settingsstore::hasSetting(kOptions, key(1)));
    EXPECT_FALSE(settingsstore::hasSetting(kOptions, key(4)));
    EXPECT_EQ(settingsstore::GetSetting(kOptions, key(4), QStringLiteral("nada")), QStringLiteral("nada"));
}

// Saves in batches, nested or not, are read at once and written with one write when the outermost batch ends; a pass
// of the event loop meanwhile writes nothing.
TEST_F(SettingsStore, ABatchWritesItsSavesOnceWhenItEnds) {
    for (const int depth : {1, 3}) {
        clear();
        const testenv::SettingsWrites writes;
        {
            std::vector<std::unique_ptr<settingsstore::Batch>> batches;
            for (int d = 0; d < depth; ++d) batches.push_back(std::make_unique<settingsstore::Batch>());
            for (int i = 0; i < 66; ++i) settingsstore::SaveSetting(kOptions, key(i), QString::number(i * depth));
            QCoreApplication::processEvents();
            for (int i = 0; i < 66; ++i)
                EXPECT_EQ(settingsstore::GetSetting(kOptions, key(i)), QString::number(i * depth)) << depth;
            while (batches.size() > 1) {
                batches.pop_back();
                EXPECT_EQ(writes.count(), 0) << depth;
            }
            EXPECT_TRUE(testenv::settingsOnDisk().isEmpty()) << depth;
            // A QSettings made on the file reads them too (and, made in this program, writes them).
            EXPECT_EQ(fresh(key(65)), QString::number(65 * depth)) << depth;
        }
        EXPECT_EQ(writes.count(), 1) << depth;
        const QMap<QString, QString> disk = testenv::settingsOnDisk();
        EXPECT_EQ(disk.size(), 66) << depth;
        for (int i = 0; i < 66; ++i) EXPECT_EQ(disk.value(key(i)), QString::number(i * depth)) << depth;
    }
}

// Another program writing the file (another instance of this one): its values are read, and a write keeps its keys,
// also those it wrote while a batch was under way.
TEST_F(SettingsStore, AnotherWritersKeysAreReadAndKept) {
    settingsstore::SaveSetting(kOptions, key(1), QStringLiteral("nuestro"));
    ASSERT_TRUE(testenv::writeBytes(testenv::settingsFile(), "[Options]\nClave_1=ajeno\nClave_2=ajeno dos\n"));
    EXPECT_EQ(settingsstore::GetSetting(kOptions, key(1)), QStringLiteral("ajeno"));
    EXPECT_EQ(settingsstore::GetSetting(kOptions, key(2)), QStringLiteral("ajeno dos"));
    {
        const settingsstore::Batch batch;
        settingsstore::SaveSetting(kOptions, key(3), QStringLiteral("tres"));
        ASSERT_TRUE(testenv::writeBytes(testenv::settingsFile(),
                                        "[Options]\nClave_1=ajeno\nClave_2=ajeno dos\nClave_4=otro ajeno\n"));
    }
    const QMap<QString, QString> disk = testenv::settingsOnDisk();
    EXPECT_EQ(disk.value(key(1)), QStringLiteral("ajeno"));
    EXPECT_EQ(disk.value(key(2)), QStringLiteral("ajeno dos"));
    EXPECT_EQ(disk.value(key(3)), QStringLiteral("tres"));
    EXPECT_EQ(disk.value(key(4)), QStringLiteral("otro ajeno"));
    EXPECT_EQ(settingsstore::GetSetting(kOptions, key(4)), QStringLiteral("otro ajeno"));
}

// A thread that saves and reads its keys while this one saves its own in batches: every value is read back as saved
// and is on disk in the end.
TEST_F(SettingsStore, SavesAndReadsFromAnotherThread) {
    constexpr int kRounds = 40;
    std::atomic<int> misread{0};
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            settingsstore::SaveSetting(kOptions, QStringLiteral("Hilo"), QString::number(i));
            if (settingsstore::GetSetting(kOptions, QStringLiteral("Hilo")) != QString::number(i)) ++misread;
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        const settingsstore::Batch batch;
        for (int k = 0; k < 4; ++k) settingsstore::SaveSetting(kOptions, key(k), QString::number(i));
        if (settingsstore::GetSetting(kOptions, key(3)) != QString::number(i)) ++misread;
    }
    worker.join();
    EXPECT_EQ(misread, 0);
    const QMap<QString, QString> disk = testenv::settingsOnDisk();
    EXPECT_EQ(disk.value(QStringLiteral("Hilo")), QString::number(kRounds - 1));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(disk.value(key(k)), QString::number(kRounds - 1));
}

}  // namespace
