/*
 * Checks that CommStandIn answers the serial-link words without opening a port and keeps the
 * states of the boxes and the break flag. The states live in the object until FINALIZA writes them
 * to the settings, and a new object starts from what was stored. Since the store outlives each
 * test, the fixture empties it before and after.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/settingsstore.h"
#include "seriallink/commstandin.h"

namespace {

class CommStandInTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Removing the group drops every key under it, and sync() writes that out at once so that a
    // later reader does not find old values.
    static void clear() {
        QSettings store(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"));
        store.remove(QStringLiteral("Options"));
        store.sync();
    }
    // The default "missing" tells a key that was never written from one stored empty.
    static QString setting(const char* key) {
        return settingsstore::GetSetting(QStringLiteral("Options"), QLatin1String(key), QStringLiteral("missing"));
    }
};

TEST_F(CommStandInTest, BoxesAndBreakStartAsTheWindowStartsThemAndNoPortOpens) {
    CommStandIn comm;
    EXPECT_EQ(comm.Checkrts(), 1);
    EXPECT_EQ(comm.Checkdtr(), 0);
    EXPECT_EQ(comm.Commcontrol(QStringLiteral("BREAKSTAT"), QString()), QStringLiteral("1"));
    EXPECT_EQ(comm.Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    EXPECT_EQ(comm.Modbuscontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    EXPECT_EQ(comm.Commcontrol(QStringLiteral("CONECTA"), QString()), QString());
    // Nothing is written before the shut-down.
    EXPECT_EQ(setting("Activar_Rts"), QStringLiteral("missing"));
}

TEST_F(CommStandInTest, StatesGivenAreKeptAndStoredAtShutDown) {
    {
        CommStandIn comm;
        comm.setCheckrts(0);
        comm.setCheckdtr(1);
        EXPECT_EQ(comm.Commcontrol(QStringLiteral("BREAKDISB"), QString()), QString());
        EXPECT_EQ(comm.Checkrts(), 0);
        EXPECT_EQ(comm.Checkdtr(), 1);
        EXPECT_EQ(comm.Commcontrol(QStringLiteral("BREAKSTAT"), QString()), QStringLiteral("0"));
        comm.Commcontrol(QStringLiteral("FINALIZA"), QString());
    }
    EXPECT_EQ(setting("Activar_Rts"), QStringLiteral(" 0"));
    EXPECT_EQ(setting("Activar_Dtr"), QStringLiteral(" 1"));
    EXPECT_EQ(setting("Habilita_Break"), QStringLiteral(" 0"));
    // No loading word is sent: the stored states are there right after construction.
    CommStandIn next;
    EXPECT_EQ(next.Checkrts(), 0);
    EXPECT_EQ(next.Checkdtr(), 1);
    next.Commcontrol(QStringLiteral("BREAKENAB"), QString());
    EXPECT_EQ(next.Commcontrol(QStringLiteral("BREAKSTAT"), QString()), QStringLiteral("1"));
}

}  // namespace
