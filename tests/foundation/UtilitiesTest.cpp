/*
 * Exercises small shared helpers through their public calls: paged lists and slicing, file and
 * directory helpers under the documents root, clock-based times, local image loading, the optional
 * bundled database, interface address enumeration, key-value parameter records kept through
 * RecordStore, the single user parameter record and the update-link check. Each test builds its
 * own inputs and checks results, including the failure paths. The parameter tests rely on an order
 * of calls: save, close the store, then reload with allObjects, so the checks see what reached
 * storage.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include "foundation/InterfaceAddresses.h"
#include "foundation/MyBase.h"
#include "foundation/NSArrayAdditionals.h"
#include "foundation/UpdateLink.h"
#include "platform/AppPaths.h"
#include "support/TestSupport.h"

TEST(Paging, StateTravelsWithTheList) {
    // A fresh paged list starts at page 0 of 0. The later checks show that append leaves the page
    // state untouched and that a second setCurrentPage replaces the first.
    LQPagedArray<QString> list;
    EXPECT_EQ(list.totalGoodsPages(), 0);
    EXPECT_EQ(list.currentPage(), 0);
    list.setTotalGoodsPages(5);
    list.setCurrentPage(1);
    list.setCurrentPage(2);
    list.append("a");
    EXPECT_EQ(list.currentPage(), 2);
    EXPECT_EQ(list.totalGoodsPages(), 5);
    EXPECT_EQ(list.size(), 1);
}

TEST(Paging, Slices) {
    const QList<int> five{1, 2, 3, 4, 5};
    // A zero length gives nothing. A slice running past the end is cut short: start 4 with length
    // 3 on five items yields only {5}. A start past the end yields an empty list instead of
    // failing.
    EXPECT_TRUE(NSArrayAdditionals::goodsArrayStartLoaction(five, 0, 0).isEmpty());
    EXPECT_EQ(NSArrayAdditionals::goodsArrayStartLoaction(five, 2, 2), QList<int>({3, 4}));
    EXPECT_EQ(NSArrayAdditionals::goodsArrayStartLoaction(five, 4, 3), QList<int>({5}));
    EXPECT_TRUE(NSArrayAdditionals::goodsArrayStartLoaction(five, 9, 1).isEmpty());
    // With these arguments goodsArrayPage picks {3, 4}, the same items as the slice from index 2
    // with length 2.
    EXPECT_EQ(NSArrayAdditionals::goodsArrayPage(five, 2, 1, 2), QList<int>({3, 4}));
}

TEST(FileHelpers, CopyMoveDeleteRead) {
    const QString root = MyBase::getDocumentRoot();
    EXPECT_EQ(root, AppPaths::documents());
    const QString dir = root + "/a/b";
    // make_directory reports success as 0, and the existence check shows it also created the
    // intermediate "a".
    EXPECT_EQ(MyBase::make_directory(dir), 0);
    EXPECT_TRUE(MyBase::file_exists(dir));
    const QString file = dir + "/x.txt";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are written straight through QFile, so the read below checks that
        // get_file_content decodes them as UTF-8.
        f.write("兰琪");
    }
    EXPECT_EQ(MyBase::get_file_content(file), std::optional<QString>("兰琪"));
    // A missing file gives an empty optional, not an empty string.
    EXPECT_FALSE(MyBase::get_file_content(dir + "/missing").has_value());
    EXPECT_TRUE(MyBase::CopyFile(file, dir + "/y.txt"));
    EXPECT_FALSE(MyBase::CopyFile(dir + "/missing", dir + "/z.txt"));
    EXPECT_TRUE(MyBase::MoveFile(dir + "/y.txt", dir + "/z.txt"));
    EXPECT_FALSE(MyBase::file_exists(dir + "/y.txt"));
    EXPECT_TRUE(MyBase::DeleteFile(dir + "/z.txt"));
    // Deleting a path that never existed still reports success, so callers need not check before
    // deleting.
    EXPECT_TRUE(MyBase::DeleteFile(dir + "/never-there"));
    EXPECT_FALSE(MyBase::file_exists(dir + "/z.txt"));
}

TEST(FileHelpers, TimesFromTheClock) {
    // The virtual clock is fixed so both readings are exact. GetTickCount reads 100.5, so it
    // counts seconds from 978307200 on this clock, and the GMT year check shows that this moment
    // falls in 2001.
    TestSupport::useVirtualClock(978307200.0 + 100.5);
    EXPECT_DOUBLE_EQ(MyBase::GetTickCount(), 100.5);
    EXPECT_EQ(MyBase::getGMTTime("yyyy"), "2001");
}

TEST(FileHelpers, ImageWithUrl) {
    const QString path = AppPaths::tmp() + "/dot.png";
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(path));
    // imageWithURL takes a file URL as a string. For a missing file it returns an empty result,
    // not an image.
    const auto image = MyBase::imageWithURL(QUrl::fromLocalFile(path).toString());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(3, 2));
    EXPECT_FALSE(MyBase::imageWithURL(QUrl::fromLocalFile(path + ".missing").toString()));
}

TEST(FileHelpers, BundledDatabaseIsOptional) {
    MyDB &db = MyDB::getInstance();
    // Only the failure path is checked. With no bundled database file name, db_open returns 1 and
    // both query and execute report failure. When a file is named, the test asserts nothing.
    if (db.databaseFileName().isEmpty()) {
        EXPECT_EQ(db.db_open(), 1);
        EXPECT_FALSE(db.query("SELECT 1").has_value());
        EXPECT_FALSE(db.execute("SELECT 1"));
    }
}

TEST(InterfaceAddresses, StableAndWithoutDuplicates) {
    enumerateInterfaceAddresses();
    const int count = interfaceAddressCount();
    ASSERT_GE(count, 1);  // loopback at least
    QStringList names;
    QStringList addresses;
    for (int i = 0; i < count; ++i) {
        const InterfaceAddress entry = interfaceAddressAt(i);
        // Each entry is a dotted IPv4 address under a name that never carries a colon suffix.
        EXPECT_FALSE(entry.name.contains(':'));
        EXPECT_EQ(entry.address.count('.'), 3);
        names << entry.name;
        addresses << entry.address;
    }
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_LE(count, MAXADDRS);
    EXPECT_TRUE(names.contains("lo"));
    // Reading one past the last entry returns an empty entry instead of failing.
    EXPECT_TRUE(interfaceAddressAt(count).name.isEmpty());

    // A second enumeration must rebuild the same table in the same order, not append to the first.
    enumerateInterfaceAddresses();
    ASSERT_EQ(interfaceAddressCount(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(interfaceAddressAt(i).address, addresses.at(i));
}

#include "foundation/RecordStore.h"
#include "foundation/YK_Params.h"

TEST(Params, ValuesAndCombination) {
    YK_Params params;
    // Keys that were never set read as 0, false and an invalid QVariant.
    EXPECT_EQ(params.getIntValueForKey("never"), 0);
    EXPECT_FALSE(params.getBoolValueForKey("never"));
    EXPECT_FALSE(params.getStringValueForKey("never").isValid());
    params.setIntValue(3, "n");
    params.setBoolValue(true, "b");
    params.setStringValue("x", "s");
    EXPECT_EQ(params.getIntValueForKey("n"), 3);
    EXPECT_TRUE(params.getBoolValueForKey("b"));

    YK_Params other;
    other.setStringValue("y", "s");
    other.setIntValue(9, "m");
    // A key present in both ("s") takes other's value, a key only in other ("m") is added, and a
    // key only in params ("n") survives.
    params.combineWithParams(other);
    EXPECT_EQ(params.getStringValueForKey("s"), QVariant("y"));
    EXPECT_EQ(params.getIntValueForKey("m"), 9);
    EXPECT_EQ(params.getIntValueForKey("n"), 3);
}

TEST(Params, DictionariesAreStoredInASideTable) {
    YK_Params params;
    params.setStringValue("兰琪", "name");
    params.setIntValue(4, "count");
    params.setStringValue(QVariantList{"a", 2}, "list");
    // The dictionary values go to a separate side table named from the class and member, as the
    // next check shows.
    ASSERT_TRUE(params.save());
    EXPECT_EQ(params.classInfo().collections.first().sideTable, "y_k___params_m__mut__dictionary");

    // Closing the store first means the rows read below come from a reopened store.
    RecordStore::shared().close();
    const auto rows = YK_BaseData::allObjects<YK_Params>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->getStringValueForKey("name"), QVariant("兰琪"));
    EXPECT_EQ(rows.first()->getIntValueForKey("count"), 4);
    EXPECT_EQ(rows.first()->getStringValueForKey("list").toList().size(), 2);

    // Removing a key and saving again must also remove that key from storage, not only add new
    // ones.
    params.m_mut_dictionary.remove("name");
    ASSERT_TRUE(params.save());
    EXPECT_FALSE(YK_BaseData::allObjects<YK_Params>().first()->getStringValueForKey("name").isValid());
    ASSERT_TRUE(params.deleteObject());
    // deleteObject removes the stored record, so no YK_Params rows remain.
    EXPECT_TRUE(YK_BaseData::allObjects<YK_Params>().isEmpty());
}

TEST(UserUtility, KeepsOneRecordAcrossRestarts) {
    EXPECT_TRUE(YK_UserUtility::userAllKeyParams().isEmpty());
    // The dictionary call adds its keys to the same record. The key list then comes back in key
    // order, not insertion order, since "u" was set first yet is listed last.
    YK_UserUtility::setUserParam("unsaved", "u");
    YK_UserUtility::userParamFromDictionary({{"a", "1"}, {"b", 2}});
    EXPECT_EQ(YK_UserUtility::userParamForKey("a"), QVariant("1"));
    EXPECT_EQ(YK_UserUtility::userAllKeyParams(), QStringList({"a", "b", "u"}));
    EXPECT_EQ(YK_UserUtility::userAllParams().size(), 3);
    // All three values live in a single stored YK_UserData row.
    const auto rows = YK_BaseData::allObjects<YK_UserData>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->m_dic_userData.value("u"), QVariant("unsaved"));
}

// An update answer's address is handed to the desktop only when it is a web page: https to
// any host, http only to this machine.
TEST(UpdateLink, OnlyWebAddressesOfTheRightKindOpen) {
    // Each case pairs a URL with whether mayOpen must allow it.
    const struct {
        const char *url;
        bool opens;
    } cases[] = {
        {"https://example.com/lanqi.apk", true},
        {"HTTPS://Example.com/", true},
        {"http://127.0.0.1:8080/download/lanqi.html", true},
        {"http://localhost/download", true},
        {"http://[::1]/download", true},
        {"http://example.com/lanqi", false},
        {"http://127.0.0.1.example.com/lanqi", false},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"lanqi-update://install", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com", false},
        {"", false},
        {"https://", false},
    };
    // Scheme and host compare without regard to case, and http passes only for loopback hosts. A
    // host that merely begins with a loopback number is refused, as are the file, custom,
    // javascript and mailto schemes, an empty URL and https with no host. Streaming the url makes
    // a failing case name itself.
    for (const auto &c : cases) EXPECT_EQ(UpdateLink::mayOpen(QUrl(QString::fromUtf8(c.url))), c.opens) << c.url;
}
