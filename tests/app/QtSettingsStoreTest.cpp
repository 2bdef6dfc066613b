/*
 * Checks that QtSettingsStore keeps every section under a "1.00" group in an INI file and reads
 * back what it wrote, including bytes that are not UTF-8. It also checks that a store made without
 * a path writes the user's settings file under the user-scope folder.
 */
#include "app/QtSettingsStore.h"
#include "support/TempDir.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(QtSettingsStore, SectionsLiveUnderTheVersionGroup)
{
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("settings.ini"));
    {
        QtSettingsStore store(path);
        EXPECT_EQ(store.readString("Layout", "WindowPos", "none"), "none");
        store.writeString("Layout", "WindowPos", "10, 20, 800, 600, 0, 0");
        store.writeString("Layout", "TopLeftPaneH", "437");
        // 0xE9 alone is not valid UTF-8, so this checks that raw bytes survive a round trip
        // through a fresh store.
        store.writeString("Recent File List", "File1", "/levels/caf\xe9.qmp"); // Latin-1 bytes survive
        EXPECT_EQ(store.readInt("Layout", "TopLeftPaneH", 0), 437);
        store.sync();
    }
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("1.00/Layout/WindowPos")).toString().toStdString(), "10, 20, 800, 600, 0, 0");
    QtSettingsStore again(path);
    EXPECT_EQ(again.readString("Recent File List", "File1", ""), "/levels/caf\xe9.qmp");
}

TEST(QtSettingsStore, TheUsersStoreIsKestrelworksTessellate)
{
    // The user's settings of this process go to a temporary folder, so the
    // test never touches real settings.
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    // Points user-scope native settings at the temporary folder; the setting is process-wide, so
    // the standard location is restored at the end.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    {
        QtSettingsStore store;
        store.writeString("Layout", "TopRightPaneH", "420");
        store.sync();
    }
    // The native user file is read as INI at its organisation/application path.
    QSettings file(folder + QStringLiteral("/Kestrelworks/Tessellate.conf"), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("1.00/Layout/TopRightPaneH")).toString().toStdString(), "420");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace
} // namespace tsl
