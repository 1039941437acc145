// The chosen-address store: its table in a writable copy, bound values, the choose and forget
// rules and the six keys.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include "checkout/YK_B2C_AddressData.h"
#include "foundation/YKUserDataInfo.h"
#include "models/LQ_AddressItemData.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/RegionDatabase.h"

namespace {

// Builds one address item from the JSON keys the store reads; uid defaults to the user SetUp logs
// in, so rows land under uid 10086 unless a case passes another.
LQ_AddressItemData address(const QString &id, const QString &uid = "10086",
                           const QString &name = "王小琪",
                           const QString &text = "上海-上海市-浦东新区 世纪大道100号8楼") {
    return LQ_AddressItemData(QJsonObject{{"address_id", id},
                                          {"uid", uid},
                                          {"receiver_name", name},
                                          {"address", text},
                                          {"mobile", "13800138000"},
                                          {"phone", "021-50501234"}});
}

// Each test gets a fresh store on the same user record; that record comes from a shared singleton,
// so TearDown must empty it or the next test would start with this id and nickname.
class AddressStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The nickname set here is what later shows up in the tk column of a chosen row.
        auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMid("10086");
        record->setMnickname("小琪");
        m_store = std::make_unique<Lanqi_userAddressData>();
    }
    void TearDown() override {
        m_store.reset();
        // Both fields are emptied after the store is gone, leaving the shared record blank for the
        // next test.
        auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMid({});
        record->setMnickname({});
    }
    static QString key(const char *name) { return UserDefaults::standard().string(name); }
    // True as soon as any one of the store's chosen-address keys is present, so a test can tell
    // "every key gone" from "some left" without naming them.
    static bool anyKey() {
        for (const QString &k : Lanqi_userAddressData::chosenAddressKeys())
            if (UserDefaults::standard().contains(k)) return true;
        return false;
    }

    std::unique_ptr<Lanqi_userAddressData> m_store;
};

TEST_F(AddressStoreTest, WorksOnItsOwnCopyAndKeepsOneRowPerUser) {
    ASSERT_TRUE(m_store->isOpen());
    const QString copy = AppPaths::documents() + "/address.sqlite";
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_NE(copy, RegionDatabase::resourcePath("address.sqlite"));

    // The uid is bound as an integer. Before any choice the query succeeds with no rows, which
    // differs from the nullopt a failing query gives.
    const auto none = m_store->query("SELECT * FROM dilivery_address where uid = ?", {10086});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());

    m_store->chooseAddressForPurchase(address("6001"));
    m_store->chooseAddressForPurchase(address("6002", "10086", "李明"));
    const auto rows = m_store->query("SELECT * FROM dilivery_address where uid = ?", {10086});
    // Two choices for uid 10086 leave a single row, holding the second: 6002 and its receiver.
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().value("address_id").toString(), "6002");
    EXPECT_EQ(rows->first().value("receiver_name").toString(), "李明");
    EXPECT_EQ(rows->first().value("uid").toString(), "10086");  // an integer reads as its text
    // tk carries the nickname SetUp gave the logged-in user.
    EXPECT_EQ(rows->first().value("tk").toString(), "小琪");

    // The row survives the store: a new launch reads it back.
    m_store = std::make_unique<Lanqi_userAddressData>();
    // QList::value(0) yields a default addressData on an empty list, so a missing row fails the
    // comparison instead of crashing.
    EXPECT_EQ(m_store->addressesForUid(10086).value(0).maddressid, "6002");
}

TEST_F(AddressStoreTest, QuoteMarksAreStoredAsTypedAndEndNoStatement) {
    // The name holds quotes, a closing parenthesis and a second statement after a semicolon.
    // Reading both texts back whole, from the row and from the key, shows they went in as values
    // and nothing was split off.
    const QString name = "O'Neil'); DROP TABLE dilivery_address; --";
    const QString text = "上海-上海市-浦东新区 Bob's 'corner' 1号";
    m_store->chooseAddressForPurchase(address("6001", "10086", name, text));
    const QList<addressData> rows = m_store->addressesForUid(10086);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().mname, name);
    EXPECT_EQ(rows.first().maddressdetail, text);
    EXPECT_EQ(key("dilivery_address_receiver_name"), name);
}

TEST_F(AddressStoreTest, NullColumnsReadAsEmptyAndFailuresAnswerNothing) {
    // A row with only uid 7 leaves every other column null.
    ASSERT_TRUE(m_store->executes("insert into dilivery_address(uid) values(?)", {7}));
    const auto row = m_store->rowForUid(7);
    ASSERT_TRUE(row.has_value());
    // A null mobile reads as empty text, and tk is still a key of the map, so null columns are
    // present rather than missing.
    EXPECT_EQ(row->value("mobile").toString(), "");
    EXPECT_TRUE(row->contains("tk"));
    // Failures answer with no value from query and false from executes, never with an empty
    // result.
    EXPECT_FALSE(m_store->query("SELECT * FROM no_such_table").has_value());
    EXPECT_FALSE(m_store->executes("not a statement"));
    // A second insert for the same user is refused by the key; the write answers so.
    EXPECT_FALSE(m_store->addAdressToSQL({{"uid", "7"}}));
    // An update matched by uid changes the existing row in place: 7 now reads address_id 9.
    EXPECT_TRUE(m_store->updateAddressToSQL({{"uid", "7"}, {"address_id", "9"}}));
    EXPECT_EQ(m_store->rowForUid(7)->value("address_id").toString(), "9");
}

TEST_F(AddressStoreTest, ChoosingWritesTheSixKeysTogether) {
    // One choice writes every key from the item, each key being the item's field name under the
    // dilivery_address_ prefix.
    m_store->chooseAddressForPurchase(address("6001"));
    EXPECT_EQ(key("dilivery_address_address"), "上海-上海市-浦东新区 世纪大道100号8楼");
    EXPECT_EQ(key("dilivery_address_address_id"), "6001");
    EXPECT_EQ(key("dilivery_address_mobile"), "13800138000");
    EXPECT_EQ(key("dilivery_address_phone"), "021-50501234");
    EXPECT_EQ(key("dilivery_address_receiver_name"), "王小琪");
    EXPECT_EQ(key("dilivery_address_uid"), "10086");
    // Written out at once: a fresh reader of the file sees them.
    UserDefaults reread(UserDefaults::standard().path());
    EXPECT_EQ(reread.string("dilivery_address_address_id"), "6001");
}

TEST_F(AddressStoreTest, AUserWithoutNicknameGetsAnEmptyTk) {
    // The nickname is cleared after SetUp, so the row written next has an empty tk.
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMnickname({});
    m_store->chooseAddressForPurchase(address("6001"));
    EXPECT_EQ(m_store->rowForUid(10086)->value("tk").toString(), "");
}

// Keys and row are independent: each is forgotten only when it holds the deleted id.
TEST_F(AddressStoreTest, ForgettingTouchesOnlyWhatHoldsTheDeletedAddress) {
    // keysId is the address put into the keys, rowId the one in the table row, deleted the id
    // forgotten; the two flags say what remains. For example, keys 6001, row 6002, deleting 6001:
    // the keys go, the row stays.
    struct Case {
        const char *keysId;
        const char *rowId;
        const char *deleted;
        bool keysStay;
        bool rowStays;
    };
    const Case cases[] = {
        {"6001", "6001", "6001", false, false},
        {"6001", "6002", "6001", false, true},
        {"6002", "6001", "6001", true, false},
        {"6001", "6001", "6003", true, true},
        {"a7", "a7", "a7", false, false},  // an id that is no number is still found
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.keysId) + "/" + c.rowId + " - " + c.deleted);
        // Choosing writes both row and keys; the next line rewrites only the keys, which is how
        // keys and row come to hold different ids.
        m_store->chooseAddressForPurchase(address(c.rowId));
        Lanqi_userAddressData::writeChosenAddressKeys(address(c.keysId));
        m_store->forgetDeletedAddress(c.deleted);
        EXPECT_EQ(anyKey(), c.keysStay);
        EXPECT_EQ(m_store->rowForUid(10086).has_value(), c.rowStays);
        // Keys and row are both cleared at the end of each case, so the next case starts empty.
        Lanqi_userAddressData::removeChosenAddressKeys();
        m_store->deleteAddressToSQL(10086);
    }
}

TEST_F(AddressStoreTest, RemovingTheKeysLeavesTheRow) {
    m_store->chooseAddressForPurchase(address("6001"));
    Lanqi_userAddressData::removeChosenAddressKeys();
    Lanqi_userAddressData::removeChosenAddressKeys();  // absent keys are no error
    EXPECT_FALSE(anyKey());
    // The row for 10086 remains; an unknown uid answers with an empty list, not an error.
    EXPECT_EQ(m_store->addressesForUid(10086).size(), 1);
    EXPECT_TRUE(m_store->addressesForUid(20001).isEmpty());
}

TEST(AddressStoreValues, IntegerValueReadsLeadingDigits) {
    // Leading spaces are skipped and an optional minus read, then the digits up to the first other
    // character: " 42abc" gives 42. Text with no leading digits, and empty text, give 0.
    EXPECT_EQ(Lanqi_userAddressData::integerValue("10086"), 10086);
    EXPECT_EQ(Lanqi_userAddressData::integerValue(" 42abc"), 42);
    EXPECT_EQ(Lanqi_userAddressData::integerValue("-3"), -3);
    EXPECT_EQ(Lanqi_userAddressData::integerValue("abc"), 0);
    EXPECT_EQ(Lanqi_userAddressData::integerValue(""), 0);
}

TEST(AddressStoreValues, AddressDataCopiesAllFields) {
    addressData data;
    data.mname = "王";
    data.mpost = "200000";
    data.mareaId = "310115";
    // copy() gives an equal but separate value: renaming the copy leaves the original's name as it
    // was.
    addressData copy = data.copy();
    EXPECT_EQ(copy, data);
    copy.mname = "李";
    EXPECT_EQ(data.mname, "王");
}

TEST(AddressXml, AddressesInsideAnAddressListAreReadInOrder) {
    // The address outside addresslist (id 0) is skipped; one inside a group within the list and
    // one directly in it are both found, in document order.
    const QByteArray xml =
        "<root><address addressid='0'/><addresslist><group>"
        "<address addressid='1' fullname='王&apos;s' provinceId='31'/></group>"
        "<address addressid='2' isdefault='1'/></addresslist></root>";
    const QList<YK_B2C_AddressData> list = YK_B2C_AddressData::parseAddressListXml(xml);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).name, "address");
    EXPECT_EQ(list.at(0).addressId(), "1");
    // The &apos; entity comes back decoded as a quote.
    EXPECT_EQ(list.at(0).addressName(), "王's");
    EXPECT_EQ(list.at(0).addressProvinceId(), "31");
    EXPECT_EQ(list.at(1).addressIsdefault(), "1");
    // Without an addresslist nothing is read, and an unclosed element inside one gives an empty
    // list rather than a partial one.
    EXPECT_TRUE(YK_B2C_AddressData::parseAddressListXml("<root><address/></root>").isEmpty());
    EXPECT_TRUE(YK_B2C_AddressData::parseAddressListXml("<addresslist><address></addresslist>").isEmpty());
}

TEST(AddressXml, AttributesAreWrittenBackAsOneElement) {
    YK_B2C_AddressData data;
    data.setAddressCity("上海市");
    data.setAddressDetail("Bob's \"corner\" <1>");
    // Setting a key to nullopt removes it, so objectForKey then answers nothing; the city is set
    // again before writing.
    data.setObject(std::nullopt, "city");
    EXPECT_FALSE(data.objectForKey("city"));
    data.setAddressCity("上海市");
    // description() writes every attribute into one element named after the class. Renamed to
    // address and wrapped in addresslist, it parses back to the same attributes, the quotes and
    // angle brackets of the detail included.
    const QString text = data.description();
    const QList<YK_B2C_AddressData> back =
        YK_B2C_AddressData::parseAddressListXml(("<addresslist>" + text.toUtf8().replace("YK_B2C_AddressData", "address") +
                                                 "</addresslist>"));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().attributeDictionary, data.attributeDictionary);
    EXPECT_TRUE(text.startsWith("<YK_B2C_AddressData "));
}

}  // namespace
