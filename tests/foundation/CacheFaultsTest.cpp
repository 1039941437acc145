// The file cache and the stream walk under damaged value files and an index that lost entries.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QSize>
#include <QFile>

#include "foundation/YKCache.h"
#include "platform/AppPaths.h"
#include "platform/StreamCheck.h"

namespace {

// The stream version is pinned so the byte offsets that the tests overwrite stay put.
QByteArray streamed(const QVariant &value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << value;
    return bytes;
}

// Data that the stores write must both parse as one variant and be consumed to the last byte.
TEST(StreamCheck, AcceptsWhatTheStoresWriteAndRefusesLengthsBeyondTheData) {
    const QVariantMap map{{"k", QByteArray("bytes")},
                          {"l", QVariantList{1, qint64(2), 2.5, true, QString("文字")}},
                          {"s", QStringList{"a", "b"}},
                          {"t", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}};
    for (const QVariant &value : {QVariant(map), QVariant(QByteArray(1000, 'x')), QVariant(QString("x"))}) {
        const QByteArray bytes = streamed(value);
        StreamCheck check(bytes);
        EXPECT_TRUE(check.variant() && check.atEnd()) << value.typeName();
    }
    // A byte array announcing 4 GB in a few bytes; a list announcing a billion items.
    QByteArray huge = streamed(QVariant(QByteArray("abc")));
    // In a streamed QVariant, offsets 5 to 8 follow the four-byte type id and the null flag, so
    // they hold the 32-bit length or count.
    huge[5] = char(0xFF), huge[6] = char(0xFF), huge[7] = char(0xFF), huge[8] = char(0xF0);
    StreamCheck hugeCheck(huge);
    EXPECT_FALSE(hugeCheck.variant());
    QByteArray many = streamed(QVariant(QVariantList{1}));
    many[5] = char(0x3B), many[6] = char(0x9A), many[7] = char(0xCA), many[8] = char(0x00);
    StreamCheck manyCheck(many);
    EXPECT_FALSE(manyCheck.variant());
    // A kind the stores never keep.
    StreamCheck other(streamed(QVariant(QSize(1, 2))));
    EXPECT_FALSE(other.variant());
}

TEST(FileCacheFaults, ADamagedValueFileAnnouncingHugeLengthsIsAMiss) {
    const auto cache = YKFileCache::forFile("faults.dat");
    cache->setObject(QByteArray(200, 'p'), "picture", QDateTime::currentDateTimeUtc().addDays(1));
    // The item's object is the path of its value file, not the stored value.
    const QString valuePath = cache->items().first().object.toString();
    QFile file(valuePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The file must reach past offset 9 so that byte 5 lies inside the length field.
    ASSERT_GT(bytes.size(), 9);
    bytes[5] = char(0x7F);  // the byte array's length now reads as about 2 GB
    // The same number of bytes is written back from offset 0, so only the length field changes.
    file.seek(0);
    file.write(bytes);
    file.close();
    // The read is expected to report a miss rather than try to read the announced length.
    EXPECT_FALSE(cache->objectForKey("picture").isValid());
}

TEST(FileCacheFaults, ValueFilesNoIndexNamesAreRemovedAtTheNextStart) {
    QString kept;
    {
        const auto cache = YKFileCache::forFile("kept.dat");
        cache->setObject(QByteArray("kept"), "a", QDateTime::currentDateTimeUtc().addDays(1));
        kept = cache->items().first().object.toString();
        // Saving writes this index, so its value file is named by an index when the next start
        // looks.
        ASSERT_TRUE(cache->save());
    }
    QString orphan;
    {
        const auto cache = YKFileCache::forFile("lost.dat");
        cache->setObject(QByteArray("lost"), "b", QDateTime::currentDateTimeUtc().addDays(1));
        orphan = cache->items().first().object.toString();
        ASSERT_TRUE(cache->save());
    }
    // The second index is lost (damaged and rewritten, or removed): its value is nobody's.
    ASSERT_TRUE(QFile::remove(AppPaths::documents() + "/lost.dat"));
    // The orphan still exists here, so its absence after the restart comes from the startup
    // cleanup.
    ASSERT_TRUE(QFile::exists(orphan));
    // A temporary file that is not a cache value file must survive the cleanup.
    const QString unrelated = AppPaths::tmp() + "/notes.txt";
    {
        QFile file(unrelated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Asking for the kept index again triggers the sweep that removes value files no index names.
    const auto restarted = YKFileCache::forFile("kept.dat");
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_EQ(restarted->objectForKey("a").toByteArray(), QByteArray("kept"));
}

}  // namespace
