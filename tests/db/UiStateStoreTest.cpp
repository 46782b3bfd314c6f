// The program's own remembered state: written in its group only, and a store that cannot be
// written is noticed without stopping anything.
#include "db/SettingsStore.h"
#include "db/UiStateStore.h"
#include "support/UnwritableStore.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks that UiStateStore writes only under its own group and that a QRect round-trips.
TEST(UiStateStore, WritesOnlyItsOwnGroupAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorant2011.conf"));
    {
        // Closed at the end of its scope, so the seed is written before store opens the file.
        QSettings seed(path, QSettings::IniFormat);
        seed.setValue(QStringLiteral("DBConfig/Svr"), QStringLiteral("dbhost,1433"));
        seed.setValue(QStringLiteral("DBConfig/PWD"), QStringLiteral("se;cret"));
    }
    QSettings store(path, QSettings::IniFormat);
    UiStateStore state(store);
    state.setValue(QStringLiteral("frm报税统计月报/Geometry"), QRect(10, 20, 800, 600));
    EXPECT_FALSE(state.lastWriteFailed());

    QSettings reread(path, QSettings::IniFormat);
    EXPECT_EQ(UiStateStore(reread).value(QStringLiteral("frm报税统计月报/Geometry")).toRect(), QRect(10, 20, 800, 600));
    // Exactly two groups: the geometry key landed under UiState, not as a top-level frm… group.
    EXPECT_EQ(reread.childGroups(), (QStringList{QStringLiteral("DBConfig"), QStringLiteral("UiState")}));
    const DbSettings connection = readDbSettings(reread);
    EXPECT_EQ(connection.server, QStringLiteral("dbhost,1433"));
    // The ';' in the seeded password still reads whole after the UI write.
    EXPECT_EQ(connection.password, QStringLiteral("se;cret"));
}

// unwritableStorePath gives a path that cannot be written.
TEST(UiStateStore, AnUnwritableStoreIsNoticedAndOtherwiseIgnored)
{
    QTemporaryDir dir;
    const QString path = unwritableStorePath(dir);
    QSettings store(path, QSettings::IniFormat);
    UiStateStore state(store);
    // A failed write must not throw; it only sets lastWriteFailed.
    EXPECT_NO_THROW(state.setValue(QStringLiteral("w/Geometry"), QRect(0, 0, 10, 10)));
    EXPECT_TRUE(state.lastWriteFailed());
    // A second failure stays quiet too, and the file is never created.
    EXPECT_NO_THROW(state.setValue(QStringLiteral("w/Maximized"), true));   // logged once, still quiet
    EXPECT_FALSE(QFile::exists(path));
}
