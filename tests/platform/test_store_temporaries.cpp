/*
 * Checks that StoreTemporaries::removeStale deletes only leftover temporaries of known stores that
 * are old enough, and returns exactly the paths it deleted. plant writes a small file under
 * AppPaths::root() and sets its modification time back. The single test plants a table of relative
 * paths, each with an age and the expected outcome, calls removeStale once, then checks every file
 * both on disk and in the returned list. The removed cases pair known store file names with a
 * six-character suffix. The kept ones are near misses: a fresh temporary, the stores themselves, a
 * ".bak" or seven-character suffix, an unknown base name and a wrong folder.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/StoreTemporaries.h"

namespace {

// A file under the container, its time set back by ageSeconds.
QString plant(const QString &relative, int ageSeconds) {
    // Built the same way as the check below builds it, so the returned string must match exactly
    // for contains to find it.
    const QString path = AppPaths::root() + '/' + relative;
    // Creates nested folders such as the dated tmp path first; without them open fails and the
    // case is never planted.
    AppPaths::ensureDir(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml");
    file.flush();  // a later flush would set the time again
    // Set back from the current UTC time. The cases only bound the age cut-off: 10 seconds is kept
    // and 90 seconds is removed.
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    return path;
}

TEST(StoreTemporaries, OnlyStaleTemporariesOfTheStoresGo) {
    struct Case {
        const char *file;
        int age;
        bool removed;
    };
    const Case cases[] = {
        {"Library/Preferences/lanqi.plist.Ab12Cd", 120, true},
        {"Library/Preferences/settings.plist.zzzzzz", 3600, true},
        {"Documents/isFav.txt.Q1w2E3", 90, true},
        {"Library/Keychain/items.plist.a1B2c3", 90, true},
        {"Library/vendor-id.X9y8Z7", 90, true},
        {"Library/Caches/LQNetworkingURLCache/2_0123456789abcdef0123456789abcdef.aBcDeF", 90, true},
        {"Library/Caches/imgcache/0123456789abcdef0123456789abcdef.a1b2c3", 90, true},
        {"Documents/filter.txt.Ab12Cd", 90, true},
        {"Documents/myFile.jpeg.x1Y2z3", 90, true},
        {"Documents/FileCache.dat.a1b2c3", 90, true},
        {"Documents/imageFileCache.dat.ABCDEF", 90, true},
        {"Documents/headinfo.plist.q1w2e3", 90, true},
        {"tmp/2026/12/14/07/30/1797062400.123456.dat.Zx9Cv8", 90, true},
        {"Library/Preferences/devicetoken.Ab12Cd", 90, true},
        {"Documents/lanqi.sqlite3.copying.Ab12Cd", 90, true},
        {"Library/Caches/imgcache/fontcover/LQ_Front_Cover_down.png.Ab12Cd", 90, true},
        {"Library/Caches/imgcache/fontcover/LQ_Front_Cover_down.png.pixels.Ab12Cd", 90, true},
        // A write that may still be going on.
        {"Library/Preferences/lanqi.plist.Kk3Lm4", 10, false},
        // The stores themselves, and files that only look like temporaries.
        {"Library/Preferences/lanqi.plist", 3600, false},
        {"Documents/lanqi.sqlite", 3600, false},
        {"Documents/address.sqlite", 3600, false},
        {"Documents/isFav.txt.bak", 3600, false},
        {"Documents/isFav.txt.Ab12Cd7", 3600, false},
        {"Documents/notes.txt.Ab12Cd", 3600, false},
        {"Library/Caches/imgcache/fontcover.Ab12Cd", 3600, false},
        {"Documents/lanqi.sqlite3.Ab12Cd", 3600, false},
        {"Library/Caches/imgcache/fontcover/LQ_Front_Cover_down.png", 3600, false},
        {"tmp/2026/12/14/07/30/1797062400.123456.dat", 3600, false},
        {"tmp/2026/12/14/07/30/notes.dat.Ab12Cd", 3600, false},
    };
    // Every file is planted before the single sweep, so one call has to sort kept files from
    // removed ones across all folders at once.
    for (const Case &c : cases) plant(QString::fromUtf8(c.file), c.age);

    const QStringList removed = StoreTemporaries::removeStale();
    for (const Case &c : cases) {
        const QString path = AppPaths::root() + '/' + QString::fromUtf8(c.file);
        // Each case is checked twice, on disk and in the returned list; streaming c.file names the
        // failing entry.
        EXPECT_EQ(!QFile::exists(path), c.removed) << c.file;
        EXPECT_EQ(removed.contains(path), c.removed) << c.file;
    }
}

}  // namespace
