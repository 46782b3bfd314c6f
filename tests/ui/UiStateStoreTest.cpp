// The program's own remembered state: written in its group only, and a store that cannot be
// written is noticed without stopping anything.
#include "db/SettingsStore.h"
#include "ui/UiStateStore.h"
#include "support/FileBytes.h"
#include "support/UnwritableStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The window state goes into a file of its own beside the connection settings, which stay byte
// for byte as the administrator wrote them; places and widths come back as they were saved.
TEST(UiStateStore, LivesBesideTheConnectionSettingsAndLeavesThemAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorant2011.conf"));
    const QByteArray written = "; written by the administrator\n[DBConfig]\nSvr=dbhost,1433\nPWD=se;cret\n"
                               "# the maintenance login\n[Maintenance]\nUser=qz\nPassword=p,w\n";
    ASSERT_TRUE(writeFileBytes(path, written));
    {
        const QSettings connection(path, plainIniFormat());
        const std::unique_ptr<QSettings> own = openUiStateStore(connection);
        EXPECT_EQ(QFileInfo(own->fileName()).absoluteFilePath(), QFileInfo(dir.filePath(QStringLiteral("UiState.conf"))).absoluteFilePath());
        UiStateStore state(*own);
        state.setValue(QStringLiteral("frm报税统计月报/Geometry"), QRect(10, 20, 800, 600));
        state.setValue(QStringLiteral("frm报税统计月报/MSFlexGrid1"), QVariantList{600, 1200, 2400});
        EXPECT_FALSE(state.lastWriteFailed());
        EXPECT_EQ(readDbSettings(connection).password, QStringLiteral("se;cret"));
    }
    EXPECT_EQ(fileBytes(path), written) << "the connection settings are never written";

    const QSettings connection(path, plainIniFormat());
    const std::unique_ptr<QSettings> reopened = openUiStateStore(connection);
    const UiStateStore state(*reopened);
    EXPECT_EQ(state.value(QStringLiteral("frm报税统计月报/Geometry")).toRect(), QRect(10, 20, 800, 600));
    EXPECT_EQ(state.value(QStringLiteral("frm报税统计月报/MSFlexGrid1")).toList(), (QVariantList{600, 1200, 2400}));
}

TEST(UiStateStore, AnUnwritableStoreIsNoticedAndOtherwiseIgnored)
{
    QTemporaryDir dir;
    const QString path = unwritableStorePath(dir);
    QSettings store(path, QSettings::IniFormat);
    UiStateStore state(store);
    EXPECT_NO_THROW(state.setValue(QStringLiteral("w/Geometry"), QRect(0, 0, 10, 10)));
    EXPECT_TRUE(state.lastWriteFailed());
    EXPECT_NO_THROW(state.setValue(QStringLiteral("w/Maximized"), true));   // logged once, still quiet
    EXPECT_FALSE(QFile::exists(path));
}
