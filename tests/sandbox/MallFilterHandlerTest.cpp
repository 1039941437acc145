/*
 * Checks the sandbox shop's mall endpoints over loopback HTTP: catalogue paging and counts, facet
 * narrowing, price sorting, per-product details and pictures, and flagship store pages. Each
 * test's fixture starts a SandboxServer and registers the shop handlers on it. Tests then post
 * forms through the fixture's QNetworkAccessManager and check the "data" of the answer envelope.
 * Most checks go through ask or askAt; the detail check posts its own request so it can read the
 * envelope's message.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "ShopPost.h"
#include "support/TestSupport.h"

namespace {

// Keeps the entries' order, so comparing the result with a QStringList also checks facet order; an
// entry without the key adds an empty string.
QStringList idsOf(const QJsonArray &entries, const QString &key = "id") {
    QStringList ids;
    for (const QJsonValue &entry : entries) ids << entry[key].toString();
    return ids;
}

class MallFilterHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // A zero return is a fatal failure in SetUp, so gtest skips the test body and handlers are
        // never registered.
        ASSERT_NE(server.start(), 0);
        registerShopHandlers(server);
    }

    // The "data" of a "mall/filter.json" answer to this form.
    QJsonObject ask(const QList<QPair<QString, QString>> &fields) { return askAt("mall/filter.json", fields); }
    // Uses EXPECT rather than ASSERT, so a failed result is recorded but the (possibly empty) data
    // object is still returned and later checks still run.
    QJsonObject askAt(const QString &path, const QList<QPair<QString, QString>> &fields) {
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1");
        return envelope["data"].toObject();
    }

    SandboxServer server;
    // Declared after server, so the manager is destroyed first.
    QNetworkAccessManager manager;
};

// 47 products at 20 per page give 3 pages holding 20, 20 and 7 rows; sort 11 orders by sales.
TEST_F(MallFilterHandlerTest, WholeCatalogueIsPagedWithRealCounts) {
    const QJsonObject first = ask({{"page", "1"}, {"rows_per_page", "20"}, {"sort", "11"}});
    EXPECT_EQ(first["rowCount"].toString(), "47");
    EXPECT_EQ(first["pageCount"].toString(), "3");
    EXPECT_EQ(first["rows"].toArray().size(), 20);
    EXPECT_EQ(first["recommend_products"].toArray().size(), 2);
    const QJsonObject last = ask({{"page", "3"}, {"rows_per_page", "20"}, {"sort", "11"}});
    EXPECT_EQ(last["pageIndex"].toString(), "3");
    EXPECT_EQ(last["rows"].toArray().size(), 7);
    // Sales descending: the best seller leads.
    EXPECT_EQ(first["rows"].toArray().first()["product_id"].toString(), "3012");
    // The brand facet of the unfiltered catalogue has 12 entries.
    EXPECT_EQ(first["filter"]["brand"].toArray().size(), 12);
}

// Each case expects the total match count and the brand facet left after its filters.
TEST_F(MallFilterHandlerTest, FacetsNarrowWithEachChoice) {
    struct Case {
        QList<QPair<QString, QString>> form;
        int count;
        QStringList brands;
    };
    const Case cases[] = {
        {{{"brand_id", "102"}}, 5, {"102"}},
        {{{"category_id", "41"}}, 3, {"109"}},
        {{{"category_id", "4"}}, 4, {"109"}},  // a top category takes in its sub-categories
        {{{"function_id", "5"}, {"category_id", "16"}}, 3, {"101", "103", "107"}},
        {{{"min_price", "100"}, {"max_price", "199.99"}, {"brand_id", "103"}}, 3, {"103"}},
        {{{"min_price", "800"}}, 2, {"109", "110"}},
        {{{"search", "玫瑰"}}, 6, {"102", "109"}},
        {{{"brand_id", "102"}, {"function_id", "3"}}, 0, {}},
    };
    for (const Case &c : cases) {
        QList<QPair<QString, QString>> form = c.form;
        // One row per page keeps answers small while rowCount still reports every match.
        form << qMakePair(QStringLiteral("rows_per_page"), QStringLiteral("1"))
             << qMakePair(QStringLiteral("page"), QStringLiteral("1"));
        const QJsonObject data = ask(form);
        // The first form field's value labels a failing case.
        EXPECT_EQ(data["rowCount"].toString().toInt(), c.count) << form.first().second.toStdString();
        EXPECT_EQ(idsOf(data["filter"]["brand"].toArray()), c.brands) << form.first().second.toStdString();
        // A case with 0 matches returns no row.
        EXPECT_LE(data["rows"].toArray().size(), 1);
    }
}

// Brand 102's facets list its categories and functions in a fixed order, each entry with an id and
// a name.
TEST_F(MallFilterHandlerTest, FacetEntriesCarryIdsAndNames) {
    const QJsonObject filter = ask({{"brand_id", "102"}, {"rows_per_page", "1"}})["filter"].toObject();
    EXPECT_EQ(idsOf(filter["category"].toArray()), (QStringList{"12", "13", "14", "15", "21"}));
    EXPECT_EQ(filter["category"].toArray().first()["name"].toString(), "爽肤水");
    EXPECT_EQ(idsOf(filter["function"].toArray()), (QStringList{"1", "2", "4", "6"}));
    EXPECT_EQ(filter["function"].toArray().first()["name"].toString(), "补水保湿");
    EXPECT_EQ(filter["brand"].toArray().first()["name"].toString(), "花间集");
}

// Sort 20 puts the cheapest first and 21 the dearest; 47 rows per page fetch the whole catalogue
// at once.
TEST_F(MallFilterHandlerTest, PriceSortsBothWays) {
    const QJsonObject up = ask({{"sort", "20"}, {"rows_per_page", "47"}});
    const QJsonObject down = ask({{"sort", "21"}, {"rows_per_page", "47"}});
    EXPECT_EQ(up["rows"].toArray().first()["sale_price"].toString(), "49.00");
    EXPECT_EQ(down["rows"].toArray().first()["sale_price"].toString(), "1299.00");
    EXPECT_EQ(up["rows"].toArray().size(), 47);
}

}  // namespace

namespace {

// Every product a mall list shows answers its detail with a size in stock, so a row's cart
// button adds it (the first products also have fixtures of their own).
TEST_F(MallFilterHandlerTest, EveryListedProductHasADetailWithASizeInStock) {
    // 100 rows per page exceed the 47 products, so one page holds all of them; the ASSERT stops
    // the loop from running over a short list.
    const QJsonObject all = ask({{"page", "1"}, {"rows_per_page", "100"}, {"sort", "11"}});
    ASSERT_EQ(all["rows"].toArray().size(), 47);
    for (const QJsonValue &row : all["rows"].toArray()) {
        const QString id = row["product_id"].toString();
        SCOPED_TRACE(id.toStdString());
        QNetworkRequest request{QUrl(server.baseUrl() + "mall/detail.json")};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = manager.post(request, "product_id=" + id.toUtf8());
        // Waits up to 10000 ms; as an ASSERT inside the loop, one timeout ends the whole test.
        ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        // deleteLater only deletes once the event loop runs again, so readAll above has already
        // read the body.
        reply->deleteLater();
        ASSERT_EQ(envelope["result"].toString(), "1") << envelope["message"].toString().toStdString();
        const QJsonObject detail = envelope["data"].toObject();
        EXPECT_EQ(detail["product_id"].toString(), id);
        EXPECT_EQ(detail["product_name"].toString(), row["product_name"].toString());
        EXPECT_EQ(detail["sale_price"].toString(), row["sale_price"].toString());
        bool inStock = false;
        // One size with has_stock "1" and a non-empty sku is enough; once inStock is true it stays
        // true.
        for (const QJsonValue &size : detail["size"].toArray())
            inStock = inStock || (size["has_stock"].toString() == "1" && !size["sku"].toString().isEmpty());
        EXPECT_TRUE(inStock);
    }
}

// A listed product's picture carries its name or brand (and so its kind), also for the products
// that have no fixture of their own: a toner is not drawn as a lipstick with a blank label.
TEST_F(MallFilterHandlerTest, EveryListedPictureCarriesItsProductsNameOrBrand) {
    const QJsonObject all = ask({{"page", "1"}, {"rows_per_page", "100"}, {"sort", "11"}});
    ASSERT_EQ(all["rows"].toArray().size(), 47);
    for (const QJsonValue &row : all["rows"].toArray()) {
        // Keeps the text after the last '/', e.g. "a/b/c.jpg" gives "c.jpg".
        const QString picture = row["img"].toString().section('/', -1);
        SCOPED_TRACE(picture.toStdString());
        // The fixtures may name a picture by its brand alone ("清研"), the catalogue by the product.
        const QString caption = server.captionFor(picture);
        EXPECT_FALSE(caption.isEmpty());
        // startsWith lets a caption that is only the brand match a product name that opens with
        // that brand.
        EXPECT_TRUE(row["product_name"].toString().startsWith(caption)) << caption.toStdString();
    }
}

}  // namespace

// A home store opens its own brand: the one with a page of its own answers it, another answers
// its brand with no star products (its list is the brand's catalogue).
TEST_F(MallFilterHandlerTest, EachHomeStoreAnswersItsOwnBrand) {
    // Each case pairs a store label with the brand id and name its page must show and whether it
    // has star products.
    const struct {
        const char *label, *brandID, *name;
        bool starProducts;
    } cases[] = {{"huajianji", "102", "花间集", true}, {"yurongtang", "105", "玉容堂", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QJsonObject store = askAt("mall/flagshipstore.json", {{"label", c.label}});
        EXPECT_EQ(store["info"]["brand_id"].toString(), c.brandID);
        EXPECT_EQ(store["info"]["chinese_name"].toString(), QString::fromUtf8(c.name));
        // A store expected to have star products must return a non-empty array; one without them
        // must return an empty one.
        EXPECT_EQ(store["star_products"].toArray().isEmpty(), !c.starProducts);
    }
    // Brand 105's page has no star products, so its product list must still list something.
    const QStringList brands = idsOf(ask({{"page", "1"}, {"rows_per_page", "20"}, {"brand_id", "105"}})["rows"].toArray(), "product_id");
    EXPECT_FALSE(brands.isEmpty());
}
