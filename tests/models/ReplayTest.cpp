// Every fuzz corpus entry and every sandbox fixture, broken ones included, through the same
// entry the fuzz harness uses: each model is built and every getter called without a crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "ModelTestSupport.h"
#include "support/ModelExercise.h"
#include "models/Models.h"

namespace {

QStringList filesBelow(const QString &relative, const QString &pattern) {
    QStringList files;
    QDirIterator it(TestSupport::sourcePath(relative), {pattern}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Replay, FuzzCorpus) {
    const QStringList corpus = filesBelow("fuzz/models/corpus", "*");
    ASSERT_FALSE(corpus.isEmpty());
    for (const QString &path : corpus) {
        SCOPED_TRACE(path.toStdString());
        ModelExercise::exerciseJson(read(path));
    }
}

TEST(Replay, EveryFixture) {
    const QStringList fixtures = filesBelow("sandbox/fixtures", "*.json");
    ASSERT_GT(fixtures.size(), 100);
    for (const QString &path : fixtures) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = read(path);
        ASSERT_FALSE(QJsonDocument::fromJson(bytes).isNull());  // every fixture is valid JSON
        ModelExercise::exerciseJson(bytes);
    }
}

// The broken variants answer what each getter kind gives for "absent".
TEST(Replay, NullDataGivesEmptyModels) {
    const QStringList broken = filesBelow("sandbox/fixtures", "*.broken-nulldata.json");
    ASSERT_GT(broken.size(), 50);
    for (const QString &path : broken) {
        const QJsonObject envelope = QJsonDocument::fromJson(read(path)).object();
        EXPECT_TRUE(LQ_ResBaseData(envelope).data().isUndefined()) << path.toStdString();
    }
    const LQ_HomePageData page(ModelTest::dataOf("deal/home_deals_v2.broken-nulldata.json"));
    EXPECT_EQ(page.server_current_time(), "");
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_TRUE(LQ_HomecCategoriesData(ModelTest::dataOf("deal/home_deals_v2.broken-nulldata.json"))
                    .brands()
                    .isEmpty());
    const LQ_LogisticsData logistics(ModelTest::envelope("order/logistics.broken-nulldata.json"));
    EXPECT_FALSE(logistics.name().has_value());
    EXPECT_TRUE(LQ_AddressListData(ModelTest::envelope("address/addresses.broken-nulldata.json"))
                    .addressList()
                    .isEmpty());
    EXPECT_EQ(
        LQ_UserAccountInfoData(ModelTest::envelope("account/account_info.broken-nulldata.json"))
            .balance(),
        "");
}

TEST(Replay, ArrayWhereAnObjectBelongs) {
    const LQ_CartConfirmData confirmation(
        ModelTest::dataOf("cart/confirmation.broken-arraydata.json"));
    EXPECT_TRUE(confirmation.carts().isEmpty());
    EXPECT_EQ(confirmation.summary().orderTotalAmountByCartKey("deal_1"), "0");
    EXPECT_EQ(confirmation.getLQ_PaymentGatewayNameWithID(QJsonValue("COD")), "");
    const LQ_DealProductData deal(ModelTest::dataOf("deal/detail.broken-arraydata.json"));
    EXPECT_EQ(deal.hash_id(), "");
    EXPECT_TRUE(deal.promo_sale_text().isEmpty());
    EXPECT_TRUE(
        LQ_MallCategoryListData(ModelTest::envelope("mall/allcategories.broken-objectdata.json"))
            .categoryList()
            .isEmpty());
}

TEST(Replay, WrongTypesReadAsTextOrNothing) {
    // The variant turns numeric texts into numbers, other texts into arrays or objects, appends
    // non-objects to the lists and puts objects where the nested lists were.
    const LQ_HomePageData page(ModelTest::dataOf("deal/home_deals_v2.broken-wrongtypes.json"));
    EXPECT_EQ(page.server_current_time(), "1797062400");  // a number reads as its text
    const auto rows = page.rows();
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows[0].hash_id(), R"(["hd1001"])");  // an array reads as its JSON text
    EXPECT_EQ(rows[0].discounted_price(), "89");
    EXPECT_EQ(rows[0].function_ids().toArray().size(), 4);
    for (int i = 12; i < 15; ++i) EXPECT_TRUE(rows[i].m_Dictionary().isEmpty());
    EXPECT_TRUE(page.ads().top().isEmpty());  // an object where the array was

    const LQ_OrderDetailData order(ModelTest::dataOf("order/order.broken-wrongtypes.json"));
    EXPECT_EQ(order.status(), "3");
    const LQ_CartData cart(ModelTest::dataOf("cart/show.broken-wrongtypes.json"));
    EXPECT_EQ(cart.carts().size(), 6);
    EXPECT_EQ(cart.carts()[5].quantity(), "");
}

TEST(Replay, MissingFieldsReadAsEmptyTexts) {
    // The variant keeps every second key (in name order) at every level.
    const QJsonValue data = ModelTest::dataOf("deal/home_deals_v2.broken-missingfields.json");
    const LQ_HomePageData page(data);
    EXPECT_EQ(page.server_current_time(), "");
    EXPECT_EQ(page.pageCount(), "");
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_TRUE(page.ads().focus_image().isEmpty());
    EXPECT_EQ(page.cart_total_quantity(), "4");
    EXPECT_EQ(page.rowCount(), "12");
    EXPECT_TRUE(LQ_HomecCategoriesData(data).brands().isEmpty());

    const LQ_OrderListData orders(ModelTest::dataOf("order/orders.broken-missingfields.json"));
    EXPECT_EQ(orders.pageIndex(), "");
    EXPECT_EQ(orders.pageCount(), "1");
    const auto rows = orders.rows();
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].order_id(), "9000201");
    EXPECT_EQ(rows[0].status(), "");
    EXPECT_TRUE(rows[0].item_details().isEmpty());
}

}  // namespace
