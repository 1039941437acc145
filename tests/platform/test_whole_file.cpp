// A store is replaced whole or not at all, also when the disk fills during the write. A child
// process whose files cannot grow past a few bytes stands for the full disk.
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

// What a file may grow to in the child: less than any store the savers write.
constexpr qint64 kNoRoom = 16;
// Room for everything the cases write.
constexpr qint64 kRoom = qint64(64) << 20;

QByteArray wholeFileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct WholeFileSaver {
    const char *name;
    std::function<bool(const QString &path, const QByteArray &content)> save;
};

TEST(WholeFile, AFailedSaveKeepsTheOldFileByteForByteAndSaysSo) {
    const QByteArray before = "the old store, whole";
    const QByteArray after = QByteArray("the new store, longer than the old one ").repeated(8);
    // A copy's sources are written beforehand, outside the stores' folders and the limit.
    AppPaths::ensureDir(AppPaths::tmp());
    const auto sourceOf = [&before](const QByteArray &content) {
        return AppPaths::tmp() + (content == before ? "/old" : "/new");
    };
    for (const QByteArray &content : {before, after}) {
        QFile source(sourceOf(content));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(content) == content.size());
    }
    const WholeFileSaver savers[] = {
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
         [&sourceOf](const QString &path, const QByteArray &content) {
             return WholeFile::copy(sourceOf(content), path);
         }},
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
    for (const WholeFileSaver &saver : savers) {
        const QString folder = AppPaths::documents() + "/saves/" + saver.name;
        AppPaths::ensureDir(folder);
        const QString path = folder + "/store";
        ASSERT_TRUE(saver.save(path, before)) << saver.name;
        const QByteArray old = wholeFileBytes(path);
        ASSERT_FALSE(old.isEmpty()) << saver.name;

        const auto full = TestSupport::inChildWithFileLimit(kNoRoom, [&] { return saver.save(path, after); });
        EXPECT_EQ(full, std::optional<bool>(false)) << saver.name;
        EXPECT_EQ(wholeFileBytes(path), old) << saver.name;
        // The temporary went with the failure.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"store"}) << saver.name;

        // With room the same save goes through: the limit alone made it fail.
        const auto roomy = TestSupport::inChildWithFileLimit(kRoom, [&] { return saver.save(path, after); });
        EXPECT_EQ(roomy, std::optional<bool>(true)) << saver.name;
        EXPECT_NE(wholeFileBytes(path), old) << saver.name;
    }
}

}  // namespace
