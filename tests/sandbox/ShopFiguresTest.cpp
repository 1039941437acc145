// One shop's figures: suggestions the search finds, a hot list of real products, sales and coupons
// dated once at the shop's opening, and the download page the shared texts name.
#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <climits>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "ShopPost.h"
#include "support/TestSupport.h"

namespace {

class ShopFiguresTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(server.start(), 0); }
    void open() {
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }
    QJsonValue data(const QString &path, const QList<QPair<QString, QString>> &fields) {
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1") << path.toStdString();
        return envelope["data"];
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

// Every suggestion holds the typed word and finds something; a word the search finds anywhere in
// a name is suggested too.
TEST_F(ShopFiguresTest, ASuggestionIsAWordTheSearchFinds) {
    open();
    for (const char *typed : {"口红", "精华", "面", "面膜", "SPF", "水漾"}) {
        const QString word = QString::fromUtf8(typed);
        SCOPED_TRACE(typed);
        const QJsonArray suggested = data("search/suggestion.json", {{"keyword", word}}).toArray();
        const int found = data("search/data.json", {{"search", word}, {"page", "1"}, {"rows_per_page", "20"}})["rowCount"]
                              .toString()
                              .toInt();
        ASSERT_GT(found, 0);
        EXPECT_FALSE(suggested.isEmpty());
        EXPECT_LE(suggested.size(), 8);
        for (const QJsonValue &value : suggested) {
            const QString suggestion = value.toString();
            EXPECT_TRUE(suggestion.contains(word, Qt::CaseInsensitive)) << suggestion.toStdString();
            EXPECT_GT(data("search/data.json", {{"search", suggestion}, {"page", "1"}, {"rows_per_page", "20"}})["rowCount"]
                          .toString()
                          .toInt(),
                      0)
                << suggestion.toStdString();
        }
    }
    // A word no product holds has no suggestion.
    EXPECT_TRUE(data("search/suggestion.json", {{"keyword", QStringLiteral("咖啡机")}}).toArray().isEmpty());
}

// The hot list ranks the catalogue's own products, most bought first; each row opens its product
// with the same name, price and buyers.
TEST_F(ShopFiguresTest, TheHotListIsTheCataloguesProductsRanked) {
    open();
    const QList<QJsonObject> catalogue = ShopCatalog::mallCatalogueRows(*state);
    QSet<QString> seen;
    int lastBuyers = INT_MAX;
    int pages = 0;
    // A bound over the pages the catalogue could fill: a shop that never ends its list fails.
    for (int page = 1; page <= catalogue.size(); ++page) {
        const QJsonObject answer =
            data("mall/hotproducts.json", {{"page", QString::number(page)}, {"rows_per_page", "20"}}).toObject();
        EXPECT_EQ(answer["rowCount"].toString().toInt(), catalogue.size());
        const QJsonArray rows = answer["rows"].toArray();
        if (rows.isEmpty()) break;
        ++pages;
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            const QString id = row["product_id"].toString();
            SCOPED_TRACE(id.toStdString());
            EXPECT_FALSE(seen.contains(id));
            seen << id;
            const int buyers = row["buyer_number"].toString().toInt();
            EXPECT_LE(buyers, lastBuyers);
            lastBuyers = buyers;
            const QJsonObject detail = data("mall/detail.json", {{"product_id", id}}).toObject();
            EXPECT_EQ(detail["product_name"], row["product_name"]);
            EXPECT_EQ(detail["sale_price"], row["sale_price"]);
            EXPECT_EQ(detail["buyer_number"], row["buyer_number"]);
        }
    }
    EXPECT_EQ(pages, (catalogue.size() + 19) / 20);
    EXPECT_EQ(seen.size(), catalogue.size());
}

// The mall home's 最近热销 are the hot list's first three, row for row and in its order, and the
// home's other blocks are the fixture's.
TEST_F(ShopFiguresTest, TheMallHomesHotProductsAreTheHotListsFirstThree) {
    open();
    const QJsonArray hot =
        data("mall/hotproducts.json", {{"page", "1"}, {"rows_per_page", "100"}}).toObject()["rows"].toArray();
    ASSERT_GE(hot.size(), 3);
    const QJsonObject home = data("mall/home_v2.json", {}).toObject();
    EXPECT_EQ(home["hot_products"].toArray(), (QJsonArray{hot[0], hot[1], hot[2]}));
    const QJsonObject stored = state->fixtureData("mall/home_v2.json");
    ASSERT_FALSE(stored.isEmpty());
    for (auto it = stored.begin(); it != stored.end(); ++it) EXPECT_EQ(home[it.key()], it.value()) << it.key().toStdString();
}

// The sales are dated once, when the shop opens: later answers give the same ends, and the time
// left runs down with the present.
TEST_F(ShopFiguresTest, SalesAreDatedOnceAtTheShopsOpening) {
    constexpr qint64 kOpened = 1797062400;  // the fixtures' own server time
    constexpr qint64 kLater = kOpened + 3600;
    struct ClockBack {
        ~ClockBack() { ShopClock::fixAt(0); }
    } clockBack;
    ShopClock::fixAt(kOpened);
    open();
    ShopClock::fixAt(kLater);
    // The brand sales: "+N" ends N seconds after the opening.
    QMap<QString, qint64> ends;
    for (const QJsonValue &sale : data("pop/home.json", {{"type_id", ""}})["rows"].toArray())
        ends.insert(sale["partner_id"].toString(), sale["end_time"].toString().toLongLong());
    EXPECT_EQ(ends.value("502"), kOpened + 5400);  // 木兰彩妆专场: half an hour left an hour later
    EXPECT_EQ(ends.value("503"), kOpened + 45);    // 花语香氛节 has ended
    // A deal's detail and a brand-sale product's: the present as server time, the sale as stored.
    for (const auto &[path, hashID] : {std::pair{"deal/detail.json", "hd1004"}, std::pair{"pop/detail.json", "hp5021"}}) {
        SCOPED_TRACE(hashID);
        const QJsonObject served = data(path, {{"hash_id", hashID}}).toObject();
        const QJsonObject stored = state->fixtureData(QString::fromLatin1(path).chopped(5) + '.' + hashID + ".json");
        EXPECT_EQ(served["server_current_time"].toString().toLongLong(), kLater);
        for (const char *key : {"start_time", "second_kill_time"})
            EXPECT_EQ(served[key], stored[key]) << key;
        if (QLatin1String(path) == QLatin1String("deal/detail.json")) {
            EXPECT_EQ(served["end_time"], stored["end_time"]);
        } else {
            EXPECT_EQ(served["end_time"].toString().toLongLong(), kOpened + 5400);  // its sale's end (502)
        }
    }
}

// The shop's own coupons are dated once, at its opening, as its sales are: the one that expires a
// day after the opening does so at every later present, and reads expired once that day is over.
TEST_F(ShopFiguresTest, TheShopsCouponsAreDatedOnceAtItsOpening) {
    constexpr qint64 kOpened = 1797062400;
    constexpr qint64 kDay = 24 * 3600;
    struct ClockBack {
        ~ClockBack() { ShopClock::fixAt(0); }
    } clockBack;
    ShopClock::fixAt(kOpened);
    open();
    struct Case {
        const char *cardno;
        const char *key;
        qint64 dated;  // from the opening
    };
    const Case cases[] = {{"LQSOON01", "expire_time", kDay},
                          {"LQOLD01", "expire_time", -kDay},
                          {"LQ20263000", "expire_time", kDay},
                          {"LQ20270101", "enable_time", 20 * kDay}};
    for (const qint64 later : {kOpened + 3600, kOpened + kDay + 3600}) {
        ShopClock::fixAt(later);
        QHash<QString, QJsonObject> held;
        QHash<QString, QString> status;
        for (const char *wanted : {"activated", "expired", "unactivated"})
            for (const QJsonValue &coupon :
                 data("promo_cards/list.json", {{"status", wanted}, {"page", "1"}, {"rows_per_page", "200"}})["rows"].toArray()) {
                held.insert(coupon["cardno"].toString(), coupon.toObject());
                status.insert(coupon["cardno"].toString(), QString::fromLatin1(wanted));
            }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.cardno) + " at +" + std::to_string(later - kOpened));
            ASSERT_TRUE(held.contains(c.cardno));
            EXPECT_EQ(held.value(c.cardno)[c.key].toString().toLongLong(), kOpened + c.dated);
        }
        // Read against the present: tomorrow's coupon has expired a day later.
        EXPECT_EQ(status.value("LQSOON01"), later < kOpened + kDay ? "activated" : "expired");
        EXPECT_EQ(status.value("LQ20270101"), "unactivated");
    }
}

// The download address every shared text ends with is a page.
TEST_F(ShopFiguresTest, TheClientsDownloadPageAnswers) {
    open();
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.origin() + "/i/MobileWap/client")));
    ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
    reply->deleteLater();
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QStringLiteral("下载蓝琪客户端")));
}

}  // namespace
