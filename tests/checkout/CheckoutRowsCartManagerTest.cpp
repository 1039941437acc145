/*
 * Tests LQShopCartMananger against a sandbox server whose answers are scripted per endpoint.
 * getProductDetailWithType fetches a deal or mall detail, then ends in one of three delegate
 * reports: an add of the single in-stock size, the list of sizes to choose from, or an error text.
 * A Recorder turns each delegate call into one text line. run() clears it, starts the request and
 * waits for the first report. The clock is virtual, so flash-sale windows are set relative to a
 * fixed now.
 */
#include <gtest/gtest.h>

#include "CheckoutRowsTestSupport.h"
#include "checkout/LQShopCartMananger.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/Clock.h"

// The add-to-cart helper against deal, mall and add answers the sandbox is told to give.
namespace {

using CheckoutRowsFixtures::envelope;
using CheckoutRowsFixtures::reply;

// Each callback appends exactly one prefixed line, so comparing the whole list against a single
// expected entry also catches a second, unexpected report.
class Recorder : public QObject, public LQShopCartManangerDelegate {
public:
    void getProductSkus(const QList<LQ_ProductSizeData> &skus) override {
        QStringList names;
        for (const LQ_ProductSizeData &s : skus) names << s.sku();
        // For example, sizes A and C give "skus:A,C".
        reports << "skus:" + names.join(',');
    }
    void getProductSkusWithErrorString(const QString &text) override { reports << "error:" + text; }
    void addShopCartSuccessWithData(const LQ_CartAddData &data) override {
        // With scriptAddSuccess this reads "added:3".
        reports << "added:" + data.cart_total_quantity();
    }
    QStringList reports;
};

QJsonObject size(const QString &sku, const QJsonValue &stock) {
    return QJsonObject{{"sku", sku}, {"has_stock", stock}};
}

// Flash-sale times are written only for category second_kill. They are whole-second strings, since
// qint64 drops any fraction.
QJsonObject deal(const QJsonArray &sizes, const QString &status = "1",
                 const QString &category = "deal", double start = 0, double end = 0) {
    QJsonObject d{{"hash_id", "H1"}, {"status", status}, {"category", category}, {"size", sizes}};
    if (category == "second_kill") {
        d.insert("second_kill_time", QString::number(qint64(start)));
        d.insert("end_time", QString::number(qint64(end)));
    }
    return d;
}

// Detail answers are cached by identifier, so each case asks for its own.
class CartManagerTest : public CheckoutRowsTest {
protected:
    void SetUp() override {
        CheckoutRowsTest::SetUp();
        // A fixed virtual time keeps getNowTime equal between building a case's window and the
        // manager checking it.
        m_clock = &TestSupport::useVirtualClock(1.8e9);
        m_manager = std::make_unique<LQShopCartMananger>(&m_recorder);
    }
    void TearDown() override {
        // The manager goes first, before the base teardown, so no request of its own is still live
        // when the fixture's server is torn down.
        m_manager.reset();
        CheckoutRowsTest::TearDown();
    }
    // Yields ID1, ID2, … so no case hits a detail answer cached from an earlier one.
    QString nextID() { return QStringLiteral("ID%1").arg(++m_ids); }
    int m_ids = 0;
    QStringList run(const QString &type, const QString &hash, const QString &product) {
        m_recorder.reports.clear();
        m_manager->getProductDetailWithType(type, hash, product);
        // After the first report arrives, events are pumped a little longer so a late second
        // report shows up in the returned list.
        TestSupport::waitUntil([&] { return !m_recorder.reports.isEmpty(); }, 15000);
        TestSupport::processEvents(30);
        return m_recorder.reports;
    }
    void scriptAddSuccess() {
        m_server.script(
            "cart/add.json",
            reply(envelope(QJsonObject{{"result", "success"}, {"cart_total_quantity", "3"}})));
    }
    Recorder m_recorder;
    std::unique_ptr<LQShopCartMananger> m_manager;
    VirtualClock *m_clock = nullptr;
};

// Only has_stock "1" counts as in stock: "0", "" and "01" do not. A single match is added at once,
// while two or more are offered as sizes. A start equal to now reads as not started, and an end
// equal to now as ended, so only start < now < end reaches the add.
TEST_F(CartManagerTest, DealAnswersEndInExactlyOneReport) {
    const double now = LanQiStatusUtility::getNowTime();
    struct Case {
        const char *name;
        QJsonObject detail;
        QString report;
    } cases[] = {
        {"one of three in stock", deal({size("A", "0"), size("B", "1"), size("C", "")}), "added:3"},
        {"two in stock", deal({size("A", "1"), size("B", "01"), size("C", "1")}), "skus:A,C"},
        {"status 2", deal({size("A", "1")}, "2"), QStringLiteral("error:该商品已抢光")},
        {"no sizes", deal({}), QStringLiteral("error:该商品已抢光")},
        {"flash sale ahead", deal({size("A", "1")}, "1", "second_kill", now + 60, now + 600),
         QStringLiteral("error:秒杀未开始")},
        {"flash sale starting this instant",
         deal({size("A", "1")}, "1", "second_kill", now, now + 600),
         QStringLiteral("error:秒杀未开始")},
        {"flash sale over", deal({size("A", "1")}, "1", "second_kill", now - 600, now - 1),
         QStringLiteral("error:秒杀已结束")},
        {"flash sale ending this instant",
         deal({size("A", "1")}, "1", "second_kill", now - 600, now),
         QStringLiteral("error:秒杀已结束")},
        {"flash sale open", deal({size("A", "1")}, "1", "second_kill", now - 1, now + 600),
         "added:3"},
    };
    // One scripted add answer serves every case that reaches cart/add.json.
    scriptAddSuccess();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("deal/detail.json", reply(envelope(c.detail), 1));
        EXPECT_EQ(run("deal", nextID(), ""), QStringList{c.report});
    }
    // Every add carried one piece of the deal's single size.
    for (const SandboxRequest &add : requestsTo("cart/add.json")) {
        EXPECT_TRUE(add.field("items") == "B,H1,1" || add.field("items") == "A,H1,1")
            << add.field("items").toStdString();
        EXPECT_FALSE(add.hasField("from"));
    }
    EXPECT_EQ(requestsTo("cart/add.json").size(), 2);
}

// is_sellable "1", empty or absent all let the add go ahead; only "0" refuses. A detail without
// product_id gives the not-found error even when it is marked sellable.
TEST_F(CartManagerTest, MallAnswersAndTheItemsText) {
    struct Case {
        const char *name;
        QJsonObject detail;
        QString report;
    } cases[] = {
        {"sellable, one size",
         QJsonObject{
             {"product_id", "77"}, {"is_sellable", "1"}, {"size", QJsonArray{size("M1", "1")}}},
         "added:3"},
        {"sellable empty",
         QJsonObject{
             {"product_id", "77"}, {"is_sellable", ""}, {"size", QJsonArray{size("M1", "1")}}},
         "added:3"},
        {"sellable absent",
         QJsonObject{{"product_id", "77"}, {"size", QJsonArray{size("M1", "1")}}}, "added:3"},
        {"not sellable",
         QJsonObject{
             {"product_id", "77"}, {"is_sellable", "0"}, {"size", QJsonArray{size("M1", "1")}}},
         QStringLiteral("error:该商品已抢光")},
        {"two sizes",
         QJsonObject{{"product_id", "77"}, {"size", QJsonArray{size("M1", "1"), size("M2", "1")}}},
         "skus:M1,M2"},
        {"none in stock", QJsonObject{{"product_id", "77"}, {"size", QJsonArray{size("M1", "0")}}},
         QStringLiteral("error:该商品已抢光")},
        {"no product", QJsonObject{{"is_sellable", "1"}},
         QStringLiteral("error:暂时没有找到该商品详情")},
    };
    scriptAddSuccess();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("mall/detail.json", reply(envelope(c.detail), 1));
        EXPECT_EQ(run("product", "", nextID()), QStringList{c.report});
    }
    // Guards the loop below, which would otherwise pass with no add at all.
    ASSERT_FALSE(requestsTo("cart/add.json").isEmpty());
    for (const SandboxRequest &add : requestsTo("cart/add.json"))
        EXPECT_EQ(add.field("items"), "M1,,1");
}

// The type must be exactly "deal" or "product", so "Deal" and "mall" are refused. A deal needs a
// non-blank hash, and "  " counts as blank. A product needs a non-empty product id, whatever the
// other field holds.
TEST_F(CartManagerTest, RefusalsBeforeAndAfterTheRequests) {
    struct Case {
        const char *name;
        QString type, hash, product;
        QString report;
    } cases[] = {
        {"letter case", "Deal", "H1", "", QStringLiteral("error:商品类型不正确")},
        {"page source", "mall", "H1", "77", QStringLiteral("error:商品类型不正确")},
        {"blank hash id", "deal", "  ", "77", QStringLiteral("error:此商品不存在")},
        {"empty product id", "product", "H1", "", QStringLiteral("error:此商品不存在")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.type, c.hash, c.product), QStringList{c.report});
    }
    // None of these refusals sent a detail request.
    EXPECT_TRUE(requestsTo("deal/detail.json").isEmpty());
    EXPECT_TRUE(requestsTo("mall/detail.json").isEmpty());

    // Failures of any request and any answer other than "success" read the same.
    m_server.script("deal/detail.json", ScriptedReply{500, "{}", 0, {}, false, 1});
    EXPECT_EQ(run("deal", nextID(), ""), QStringList{QStringLiteral("error:添加购物车失败")});
    m_server.script("deal/detail.json", reply(envelope(deal({size("A", "1")})), -1));
    for (const char *result : {"failed", "full"}) {
        SCOPED_TRACE(result);
        // The message text inside the envelope never reaches the report; any result other than
        // "success" yields the generic failure.
        m_server.script(
            "cart/add.json",
            reply(envelope(QJsonObject{{"result", result}}, "1", QStringLiteral("库存不足")), 1));
        EXPECT_EQ(run("deal", nextID(), ""), QStringList{QStringLiteral("error:添加购物车失败")});
    }
}

// The gate holds each answer until it is opened. Cancelling before opening it, then pumping
// events, shows that a cancelled detail or add request calls no delegate method.
TEST_F(CartManagerTest, NothingIsReportedAfterCancelAllRequest) {
    // Each answer waits until the request was cancelled, however slow the machine.
    ScriptedReply detail{200, envelope(deal({size("A", "1")}))};
    detail.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/detail.json", detail);
    m_manager->getProductDetailWithType("deal", nextID(), "");
    TestSupport::waitUntil([&] { return !requestsTo("deal/detail.json").isEmpty(); });
    m_manager->cancelAllRequest();
    detail.gate->open();
    TestSupport::processEvents(400);
    EXPECT_TRUE(m_recorder.reports.isEmpty());

    ScriptedReply added{200, envelope(QJsonObject{{"result", "success"}})};
    added.gate = std::make_shared<SandboxGate>();
    m_server.script("cart/add.json", added);
    m_manager->requestAddToShoppingCartWithSku("S", "H");
    TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); });
    m_manager->cancelAllRequest();
    added.gate->open();
    TestSupport::processEvents(400);
    EXPECT_TRUE(m_recorder.reports.isEmpty());
}

// getDefaultSize gives a size only for a list of exactly one. Two equal sizes give none, and so
// does a single size built from null JSON.
TEST(CartManagerRules, TheDefaultSizeIsTheOnlyOne) {
    EXPECT_FALSE(LQShopCartMananger::getDefaultSize({}).has_value());
    const LQ_ProductSizeData one(QJsonValue(QJsonObject{{"sku", "A"}, {"has_stock", "1"}}));
    EXPECT_EQ(LQShopCartMananger::getDefaultSize({one})->sku(), "A");
    EXPECT_FALSE(LQShopCartMananger::getDefaultSize({one, one}).has_value());
    EXPECT_FALSE(
        LQShopCartMananger::getDefaultSize({LQ_ProductSizeData(QJsonValue::Null)}).has_value());
}

}  // namespace
