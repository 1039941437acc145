/*
 * Checks the on-disk detail store and the favourites file. Lanqi_detailData opens a named SQLite
 * file, and its page source picks the table and key column: 1 is the deal table by hash_id, 2 is
 * the mall table by product_id, 3 is no table. It also keeps per-user address rows and a static
 * address list that each store clears when it is built and when it is released. FavouritesFile
 * keeps a property list from product id to "1" or "0", which decides the liked state ahead of a
 * record's own flag.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "platform/PropertyList.h"
#include "products/FavouritesFile.h"
#include "products/Lanqi_detailData.h"

TEST(DetailStoreTest, KeepsDetailsByKeyWithQuotesIntact) {
    Lanqi_detailData deals(QStringLiteral("detaildata"), 1);
    EXPECT_EQ(deals.tablename(), QStringLiteral("dealdetaillisttable"));
    const QString details = QStringLiteral(R"({"name":"It's a 'quoted' name; drop table x;--"})");
    // The key and details hold quotes and SQL text, and both read back unchanged, so the values
    // are bound rather than spliced into the statement.
    EXPECT_TRUE(deals.addAdressToSQL({{"hash_id", "hd'1001"}, {"details", details}}));
    EXPECT_EQ(deals.details("hd'1001"), details);
    // details answers none for a key with no row, not an empty text.
    EXPECT_FALSE(deals.details("hd1002"));

    const auto rows =
        deals.query(QStringLiteral("select hash_id, details from dealdetaillisttable"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().value("hash_id").toString(), "hd'1001");

    // The mall table of the same file, keyed by product id.
    Lanqi_detailData mall(QStringLiteral("detaildata"), 2);
    // Page source 2 writes to another table of the same file, so the deal key written above is not
    // found there.
    EXPECT_TRUE(mall.addAdressToSQL({{"product_id", "3001"}, {"details", "{}"}}));
    EXPECT_EQ(mall.details("3001"), "{}");
    EXPECT_FALSE(mall.details("hd'1001"));
}

TEST(DetailStoreTest, QueriesAndFailures) {
    Lanqi_detailData store(QStringLiteral("detaildata"), 1);
    // No rows: an empty list, not none; NULL reads as the empty text.
    const auto none = store.query(QStringLiteral("select * from dealdetaillisttable"));
    // query tells "no rows" (an empty list) apart from a failed statement (none).
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(
        store.executes(QStringLiteral("insert into dealdetaillisttable(hash_id) values('a')")));
    const auto rows =
        store.query(QStringLiteral("select hash_id, details from dealdetaillisttable"));
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->first().value("details").toString(), "");
    // A NULL column reads as an empty string that is not a null QString.
    EXPECT_FALSE(rows->first().value("details").toString().isNull());
    // SQLite's failures answer no.
    EXPECT_FALSE(store.executes(QStringLiteral("insert into nosuchtable values(1)")));
    EXPECT_FALSE(store.query(QStringLiteral("select * from nosuchtable")));
    // Without a table nothing is written; only an empty record answers yes.
    store.setPagesource(3);
    EXPECT_FALSE(store.tablename());
    EXPECT_TRUE(store.addAdressToSQL({}));
    EXPECT_FALSE(store.addAdressToSQL({{"hash_id", "b"}, {"details", "{}"}}));
}

TEST(DetailStoreTest, TheAddressRowIsReplacedPerUserWithItsValuesBound) {
    Lanqi_detailData::AddressListArray().append({{"stale", "1"}});
    auto store = std::make_unique<Lanqi_detailData>(QStringLiteral("detaildata"), 1);
    // Building a store clears the static address list, so entries left by earlier code are gone.
    EXPECT_TRUE(Lanqi_detailData::AddressListArray().isEmpty());  // a new store starts it afresh
    const QVariantMap first{{"tk", "t1"},       {"address", "上海-上海市 O'Brien 路'88'号"},
                            {"address_id", "6201"}, {"mobile", "13800000001"},
                            {"phone", ""},          {"receiver_name", "O'Brien'); drop table x;--"},
                            {"uid", "30002"}};
    EXPECT_TRUE(store->updateAddressToSQL(first));
    QVariantMap second = first;
    second.insert("address_id", "6202abc");  // read as its leading number
    second.insert("receiver_name", "周舟");
    EXPECT_TRUE(store->updateAddressToSQL(second));
    // address_id is read as its leading number: "6202abc" is stored as 6202, and a record without
    // one stores 0.
    EXPECT_TRUE(store->updateAddressToSQL({{"uid", "30003"}, {"address", "x"}}));
    const auto rows = store->query(
        QStringLiteral("select tk, address, address_id, receiver_name, uid from dilivery_address order by uid"));
    ASSERT_TRUE(rows);
    // Rows are replaced per uid, so two writes for 30002 leave one row, and 30003 makes the
    // second.
    ASSERT_EQ(rows->size(), 2);  // one row per user: the second write replaced the first
    EXPECT_EQ(rows->at(0).value("address_id").toString(), "6202");
    EXPECT_EQ(rows->at(0).value("receiver_name").toString(), "周舟");
    EXPECT_EQ(rows->at(0).value("address").toString(), first.value("address").toString());
    EXPECT_EQ(rows->at(1).value("uid").toString(), "30003");
    EXPECT_EQ(rows->at(1).value("address_id").toString(), "0");

    Lanqi_detailData::AddressListArray().append({{"shown", "1"}});
    // Destroying the store clears the static list as well.
    store.reset();
    EXPECT_TRUE(Lanqi_detailData::AddressListArray().isEmpty());  // released with the store
}

TEST(FavouritesFileTest, EntriesDecideOverTheRecordsFlag) {
    struct Case {
        const char *name;
        bool loggedIn;
        std::optional<QString> entry;
        QString isFav;
        bool liked;
    };
    const Case cases[] = {
        {"logged out", false, QStringLiteral("1"), "1", false},
        {"no file, flag 1", true, std::nullopt, "1", true},
        {"no file, flag 0", true, std::nullopt, "0", false},
        {"no file, no flag", true, std::nullopt, "", true},
        {"entry 1 over flag 0", true, QStringLiteral("1"), "0", true},
        {"entry 0 over flag 1", true, QStringLiteral("0"), "1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file lasts between cases, so each case deletes it first and then writes its own
        // entry.
        QFile::remove(FavouritesFile::path());
        if (c.entry) FavouritesFile::changeLike("3001", *c.entry);
        // Logged out is never liked. An entry in the file overrides the record's flag. Without an
        // entry, only a flag of "0" counts as not liked, and an empty flag counts as liked.
        EXPECT_EQ(FavouritesFile::countsAsLiked(c.loggedIn, "3001", c.isFav), c.liked);
    }
}

TEST(FavouritesFileTest, IsAPropertyListOfProductIdsToOneOrZero) {
    QFile::remove(FavouritesFile::path());
    // A product with no entry reads as "", which countsAsLiked treats as no entry.
    EXPECT_EQ(FavouritesFile::isLiked("3001"), "");
    FavouritesFile::changeLike("3001", "1");
    FavouritesFile::changeLike("2001", "1");
    // A later change for the same id overwrites its value and leaves other ids as they are.
    FavouritesFile::changeLike("3001", "0");
    EXPECT_EQ(FavouritesFile::isLiked("3001"), "0");
    EXPECT_EQ(FavouritesFile::isLiked("2001"), "1");
    // The file is a plain property list whose root is a map from product id to "1" or "0".
    const auto root = PropertyList::readFile(FavouritesFile::path());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->toMap(), (QVariantMap{{"3001", "0"}, {"2001", "1"}}));
}
