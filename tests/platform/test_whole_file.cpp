// A store is replaced whole or not at all, also when the disk fills during the write. A child
// whose files cannot grow past a few bytes stands for the full disk.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "support/TestSupport.h"

namespace {

const QByteArray kStoreBefore = "the old store, whole";
const QByteArray kStoreAfter = QByteArray("the new store, longer than the old one ").repeated(8);

// A copy's sources, written beforehand outside the stores' folders.
QString copySource(const QByteArray &content) {
    return AppPaths::tmp() + (content == kStoreBefore ? "/old" : "/new");
}

struct WholeFileSaver {
    const char *name;
    bool (*save)(const QString &path, const QByteArray &content);
};

const WholeFileSaver kWholeFileSavers[] = {
    // Within the write buffer: only the last flush meets the full disk.
    {"bytes", [](const QString &path, const QByteArray &content) { return WholeFile::save(path, content); }},
    // Beyond it: the write itself is cut.
    {"bytes beyond the buffer",
     [](const QString &path, const QByteArray &content) { return WholeFile::save(path, content.repeated(2000)); }},
    {"a stream",
     [](const QString &path, const QByteArray &content) {
         return WholeFile::saveWith(path, [&content](QIODevice &out) {
             QDataStream stream(&out);
             stream << content;
             return stream.status() == QDataStream::Ok;
         });
     }},
    {"a copy",
     [](const QString &path, const QByteArray &content) { return WholeFile::copy(copySource(content), path); }},
    {"a property list",
     [](const QString &path, const QByteArray &content) {
         return PropertyList::writeFile(path, QVariantMap{{"text", QString::fromLatin1(content)}});
     }},
    {"the defaults",
     [](const QString &path, const QByteArray &content) {
         UserDefaults defaults(path);
         defaults.setValue("text", QString::fromLatin1(content));
         return defaults.synchronize();
     }},
};

QString savedStorePath(const QString &saver) { return AppPaths::documents() + "/saves/" + saver + "/store"; }

QByteArray wholeFileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Not a test of its own: the child's save, skipped in a normal run.
TEST(WholeFileChild, SavesTheNewStore) {
    const std::optional<QString> saver = TestSupport::childCase();
    if (!saver) GTEST_SKIP() << "runs only as the child of a test";
    for (const WholeFileSaver &candidate : kWholeFileSavers)
        if (*saver == QLatin1String(candidate.name))
            TestSupport::answerParent(candidate.save(savedStorePath(*saver), kStoreAfter));
}

TEST(WholeFile, AFailedSaveKeepsTheOldFileByteForByteAndSaysSo) {
    AppPaths::ensureDir(AppPaths::tmp());
    for (const QByteArray &content : {kStoreBefore, kStoreAfter}) {
        QFile source(copySource(content));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(content) == content.size());
    }
    for (const WholeFileSaver &saver : kWholeFileSavers) {
        SCOPED_TRACE(saver.name);
        const QString path = savedStorePath(saver.name);
        AppPaths::ensureDir(QFileInfo(path).absolutePath());
        ASSERT_TRUE(saver.save(path, kStoreBefore));
        const QByteArray old = wholeFileBytes(path);
        ASSERT_FALSE(old.isEmpty());

        // A file may grow to 16 bytes: less than any of the new stores.
        EXPECT_EQ(TestSupport::runChildTest("WholeFileChild.*", saver.name, 16), std::optional<bool>(false));
        EXPECT_EQ(wholeFileBytes(path), old);
        // The temporary went with the failure.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"store"});

        // With room the same save goes through: the limit alone made it fail.
        EXPECT_EQ(TestSupport::runChildTest("WholeFileChild.*", saver.name, qint64(1) << 30), std::optional<bool>(true));
        EXPECT_NE(wholeFileBytes(path), old);
    }
}

}  // namespace
