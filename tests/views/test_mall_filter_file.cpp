/*
 * Checks MallFilterFile, which stores a JSON filter as an XML property list at a path ending in
 * /Documents/filter.txt and reads it back as a QVariantMap. Strings, numeric ids, empty arrays and
 * nested objects must survive a round trip. Values that cannot be stored must be refused and leave
 * the earlier file readable. An array filter is stored as given but reads back as an empty map. A
 * write must replace the file rather than overwrite it in place, and a missing or garbled file
 * reads as empty. All tests work on the same file on disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "views/MallFilterFile.h"

namespace {

// Returns the parsed object. If the text is not valid JSON or not an object, QJsonDocument yields
// an empty object instead.
QJsonObject filterOf(const char *json) { return QJsonDocument::fromJson(json).object(); }

TEST(MallFilterFile, StoresTheFilterAsAnXmlPropertyList) {
    const QJsonObject filter = filterOf(R"({"brand":[{"id":"102","name":"花间集"}],
        "category":[{"id":12,"name":"爽肤水"}],"function":[],"extra":{"kept":true}})");
    ASSERT_TRUE(MallFilterFile::writeFilter(filter));
    QFile file(MallFilterFile::path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<plist"));
    EXPECT_TRUE(MallFilterFile::path().endsWith("/Documents/filter.txt"));
    const QVariantMap read = MallFilterFile::readFilter();
    EXPECT_EQ(read.value("brand").toList().first().toMap().value("name").toString(), "花间集");
    // A number id stays a number; readers take its decimal text.
    EXPECT_EQ(read.value("category").toList().first().toMap().value("id").toString(), "12");
    EXPECT_TRUE(read.value("function").toList().isEmpty());
    EXPECT_TRUE(read.value("extra").toMap().value("kept").toBool());
}

TEST(MallFilterFile, AnUnstorableFilterLeavesThePreviousFile) {
    ASSERT_TRUE(MallFilterFile::writeFilter(filterOf(R"({"brand":[{"id":"102","name":"花间集"}]})")));
    // Every case must be refused: undefined, null, an array holding a null, a bare string, a bare
    // number, an object whose brand id is null, and an object whose brand is null.
    const QJsonValue cases[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                QJsonValue(QJsonArray{1, QJsonValue(QJsonValue::Null)}), QJsonValue("filter"),
                                QJsonValue(12),
                                filterOf(R"({"brand":[{"id":null,"name":"雪肌坊"}]})"),
                                filterOf(R"({"brand":null})")};
    for (const QJsonValue &filter : cases) {
        // The failing value is wrapped in an array before printing, because a bare scalar cannot
        // be a QJsonDocument's top level.
        EXPECT_FALSE(MallFilterFile::writeFilter(filter)) << QJsonDocument(QJsonArray{filter}).toJson().toStdString();
        // After each refusal, brand id "102" from the first write must still read back, so a
        // failed write leaves the stored file as it was.
        EXPECT_EQ(MallFilterFile::readFilter().value("brand").toList().first().toMap().value("id").toString(), "102");
    }
}

TEST(MallFilterFile, AnArrayFilterIsStoredAsItCameAndReadsAsNoLists) {
    // The server sends an empty "filter" as []: the latest answer has no lists, so the panel
    // must not keep offering the previous list's.
    for (const QJsonArray &filter : {QJsonArray{}, QJsonArray{QJsonObject{{"id", "102"}, {"name", "花间集"}}}}) {
        // Each round first stores real brand lists, so the array write must displace them rather
        // than write into an empty file.
        ASSERT_TRUE(MallFilterFile::writeFilter(filterOf(R"({"brand":[{"id":"7","name":"雪肌坊"}]})")));
        EXPECT_TRUE(MallFilterFile::writeFilter(filter));
        EXPECT_TRUE(MallFilterFile::readFilter().isEmpty());
        QFile file(MallFilterFile::path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        EXPECT_TRUE(xml.contains("<plist")) << xml.toStdString();
        // An empty array may be written either self-closed or as an open and close pair. A
        // non-empty array must keep its item strings.
        EXPECT_TRUE(filter.isEmpty() ? xml.contains("<array/>") || xml.contains("<array></array>")
                                     : xml.contains("<string>花间集</string>")) << xml.toStdString();
    }
}

TEST(MallFilterFile, AReaderOfThePreviousFileKeepsItWhole) {
    ASSERT_TRUE(MallFilterFile::writeFilter(filterOf(R"({"brand":[{"id":"7","name":"雪肌坊"}]})")));
    QFile reader(MallFilterFile::path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // The new file takes the old one's place instead of being written over it.
    ASSERT_TRUE(MallFilterFile::writeFilter(filterOf(R"({"brand":[{"id":"102","name":"花间集"}]})")));
    // The reader opened before the second write still sees the first file's text through its
    // closing tag. The test therefore expects a new file to be put in its place, not the open one
    // truncated.
    const QByteArray before = reader.readAll();
    EXPECT_TRUE(before.contains("雪肌坊") && before.contains("</plist>")) << before.toStdString();
    EXPECT_EQ(MallFilterFile::readFilter().value("brand").toList().first().toMap().value("name").toString(), "花间集");
}

TEST(MallFilterFile, MissingOrUnreadableFileReadsEmpty) {
    EXPECT_TRUE(MallFilterFile::readFilter().isEmpty());
    QFile file(MallFilterFile::path());
    // Writing an empty object guarantees the file exists. It is then overwritten with non-plist
    // bytes, which readFilter must report as empty instead of failing.
    ASSERT_TRUE(MallFilterFile::writeFilter(QJsonObject{}));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    EXPECT_TRUE(MallFilterFile::readFilter().isEmpty());
}

}  // namespace
