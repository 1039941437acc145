// A shopper walks every list the shop answers and opens each product it names: every one opens as
// itself, looks alike wherever it is drawn, and its picture-and-text page shows its pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>

#include "ShopPost.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

using WalkFields = QList<QPair<QString, QString>>;

// A product a list names, with the detail the client opens it by.
struct Listed {
    QString list;       // the list's path and fields, for the failure's trace
    QJsonObject row;    // the row as the list answers it
    QString detailPath; // "deal/detail.json", "pop/detail.json" or "mall/detail.json"
    QString id;         // the hash id, or the product id of a mall product
};

// The picture address a row gives its product.
QString rowPicture(const QJsonObject &row) {
    return row.value("image").toString().isEmpty() ? row.value("img").toString() : row.value("image").toString();
}

// The picture's name without its size: "deal_hp5071" of ".../img/deal_hp5071_300x300.png".
QString pictureNameStem(const QString &url) {
    static const QRegularExpression size(QStringLiteral("_\\d{1,4}x\\d{1,4}\\.(png|jpe?g)$"));
    return url.section('/', -1).remove(size);
}

class CatalogueWalkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    QJsonObject ask(const QString &path, const WalkFields &fields) {
        return postForm(manager, server.baseUrl() + path, fields.isEmpty() ? WalkFields{{"key", ""}} : fields);
    }

    struct Got {
        int status = 0;
        QByteArray type, body;
    };
    Got get(const QString &url) {
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        Got got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
        reply->deleteLater();
        return got;
    }
    QImage picture(const QString &url) {
        const Got got = get(url);
        EXPECT_EQ(got.status, 200) << url.toStdString();
        EXPECT_TRUE(got.type.startsWith("image/")) << url.toStdString();
        return QImage::fromData(got.body);
    }

    // Two pictures show one product alike: the same drawing at one size; at two sizes the
    // middle squares, the larger brought down to the smaller, are that drawing but for the
    // smoothing of its edges.
    void expectSameLook(const QString &a, const QString &b) {
        SCOPED_TRACE((a + " / " + b).toStdString());
        QImage first = picture(a), second = picture(b);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        if (first.size() == second.size()) {
            EXPECT_TRUE(first == second) << "another drawing";
            return;
        }
        const auto middle = [](const QImage &image) {
            const int side = std::min(image.width(), image.height());
            return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
        };
        first = middle(first);
        second = middle(second);
        if (first.width() > second.width()) std::swap(first, second);
        second = second.scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
        first = first.convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
                difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        // Per channel and pixel; another product's colours differ by tens.
        EXPECT_LT(double(difference) / (3.0 * first.width() * first.height()), 6.0);
    }

    // Every product row below an answer's "data": a deal or brand-sale product by its hash id,
    // a mall product by its product id.
    void collect(const QString &list, const QJsonValue &value, bool brandSale, QList<Listed> &out) {
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray()) collect(list, item, brandSale, out);
            return;
        }
        if (!value.isObject()) return;
        const QJsonObject row = value.toObject();
        const QString hashID = row.value("hash_id").toString().isEmpty() ? row.value("deal_hash_id").toString()
                                                                         : row.value("hash_id").toString();
        const QString productID = row.value("product_id").toString();
        // A brand-sale product also where another list recommends it.
        const bool media = brandSale || row.value("type").toString() == QLatin1String("media") ||
                           row.value("category").toString() == QLatin1String("media");
        if (!hashID.isEmpty())
            out << Listed{list, row, media ? "pop/detail.json" : "deal/detail.json", hashID};
        else if (!productID.isEmpty())
            out << Listed{list, row, "mall/detail.json", productID};
        // The cart's low-price exchanges are added from the cart, never opened.
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key() != QLatin1String("gift_items")) collect(list, it.value(), brandSale, out);
    }

    // The products of every list a shopper can reach.
    QList<Listed> walkLists() {
        QList<QPair<QString, WalkFields>> lists{
            {"deal/home_deals_v2.json", {}},
            {"deal/history.json", {{"page", "1"}}},
            {"deal/history.json", {{"page", "2"}}},
            {"deal/history.json", {{"page", "1"}, {"search", QStringLiteral("玫瑰")}}},
            {"deal/luxury.json", {{"page", "1"}, {"rows_per_page", "100"}}},
            {"activity/deal.json", {{"label", "mask_week"}}},
            {"activity/deal.json", {{"label", "double12"}}},
            {"activity/deal.json", {{"label", "new_user"}}},
            {"activity/mall.json", {{"label", "rose_season"}}},
            {"mall/home_v2.json", {}},
            {"mall/filter.json", {{"page", "1"}, {"rows_per_page", "100"}, {"sort", "11"}}},
            {"mall/hotproducts.json", {{"page", "1"}, {"rows_per_page", "100"}}},
            {"mall/flagshipstore.json", {{"label", "huajianji"}}},
            {"mall/flagshipstore.json", {{"label", "yurongtang"}}},
            {"promo_cards/allow_product_list.json", {{"scope_id", "15"}, {"page", "1"}, {"rows_per_page", "100"}}},
            {"like/likes.json", {{"page", "1"}, {"rows_per_page", "100"}}},
            {"subscription/list.json", {{"page", "1"}, {"rows_per_page", "100"}}},
            {"cart/show.json", {}},
            {"magic_box/history.json", {}},
            {"magic_box/surprise.json", {{"code", "LQ-SCAN-PRODUCT"}, {"key", ""}}},
            {"magic_box/surprise.json", {{"code", "LQ-SCAN-SPECIAL"}, {"key", ""}}},
        };
        for (const char *word : {"面膜", "精华", "玫瑰", "霜", "水", "香", "唇", "洁面"})
            lists.append({"search/data.json", {{"search", QString::fromUtf8(word)}, {"page", "1"}, {"rows_per_page", "100"}}});
        // Each draw of the magic box: a coupon, a free product, a special-price product.
        for (int draw = 0; draw < 3; ++draw) lists.append({QStringLiteral("magic_box/play.json"), WalkFields()});
        for (const QJsonValue &sale : ask("pop/home.json", {}).value("data")["rows"].toArray())
            lists.append({"pop/list.json", {{"partner_id", sale["partner_id"].toString()}, {"rows_per_page", "100"}}});

        QList<Listed> products;
        for (const auto &[path, fields] : lists) {
            QString name = path;
            for (const auto &[key, value] : fields) name += ' ' + key + '=' + value;
            SCOPED_TRACE(name.toStdString());
            const QJsonObject answer = ask(path, fields);
            EXPECT_EQ(answer.value("result").toString(), "1");
            collect(name, answer.value("data"), path == QLatin1String("pop/list.json"), products);
        }
        EXPECT_FALSE(products.isEmpty());
        return products;
    }

    QJsonObject open(const Listed &product) {
        const WalkFields fields{{product.detailPath == QLatin1String("mall/detail.json") ? "product_id" : "hash_id", product.id}};
        const QJsonObject answer = ask(product.detailPath, fields);
        EXPECT_EQ(answer.value("result").toString(), "1") << answer.value("message").toString().toStdString();
        return answer.value("data").toObject();
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;  // declared last: gone before the server stops
};

TEST_F(CatalogueWalkTest, EveryProductAListNamesOpensAsItself) {
    QList<Listed> products = walkLists();
    QSet<QString> opened;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const Listed product = products.at(i);
        if (opened.contains(product.detailPath + product.id)) continue;
        opened << product.detailPath + product.id;
        SCOPED_TRACE((product.list + " -> " + product.detailPath + ' ' + product.id).toStdString());
        const QJsonObject detail = open(product);
        const bool mall = product.detailPath == QLatin1String("mall/detail.json");
        EXPECT_EQ(detail.value(mall ? "product_id" : "hash_id").toString().toStdString(), product.id.toStdString());
        if (!mall && product.row.contains("product_id")) {
            EXPECT_EQ(detail.value("product_id").toString().toStdString(), product.row.value("product_id").toString().toStdString());
        }
        // The products a detail recommends open too.
        collect(product.detailPath + ' ' + product.id, detail.value("category_hot_products"), false, products);
        collect(product.detailPath + ' ' + product.id, detail.value("recommend_products"), false, products);
    }
    // The past sales among them, the keyword search's too, open as sales that have ended.
    for (const WalkFields &fields : {WalkFields{{"page", "1"}}, WalkFields{{"page", "2"}}, WalkFields{{"page", "1"}, {"search", QStringLiteral("玫瑰")}}}) {
        const QJsonArray rows = ask("deal/history.json", fields).value("data")["rows"].toArray();
        EXPECT_FALSE(rows.isEmpty());
        for (const QJsonValue &row : rows) {
            SCOPED_TRACE(row["hash_id"].toString().toStdString());
            const QJsonObject detail = open(Listed{"deal/history.json", row.toObject(), "deal/detail.json", row["hash_id"].toString()});
            const qint64 now = detail.value("server_current_time").toString().toLongLong();
            EXPECT_GT(now, 0);
            EXPECT_LT(detail.value("start_time").toString().toLongLong(), detail.value("end_time").toString().toLongLong());
            EXPECT_LT(detail.value("end_time").toString().toLongLong(), now);
            EXPECT_EQ(detail.value("product_name"), row["product_name"]);
            EXPECT_EQ(detail.value("discounted_price"), row["discounted_price"]);
        }
    }
}

TEST_F(CatalogueWalkTest, AProductLooksAlikeInItsListsItsDetailAndItsHistory) {
    QSet<QString> compared;
    for (const Listed &product : walkLists()) {
        const QString listed = rowPicture(product.row);
        if (listed.isEmpty() || compared.contains(listed + product.id)) continue;
        // A focus banner advertises the product rather than showing it.
        const QImage shape = picture(listed);
        if (shape.width() >= 2 * shape.height()) continue;
        compared << listed + product.id;
        SCOPED_TRACE((product.list + " -> " + product.id).toStdString());
        const QJsonObject detail = open(product);
        // The detail's picture, and the small one the browsing history keeps.
        const QString shown = rowPicture(detail);
        ASSERT_FALSE(shown.isEmpty());
        expectSameLook(listed, shown);
        if (!detail.value("small_image").toString().isEmpty()) expectSameLook(shown, detail.value("small_image").toString());
    }
    // A product's picture at another size is the same drawing: the sale grid's, the detail's.
    const QString origin = server.origin() + "/img/";
    expectSameLook(origin + "pop_hp5071_300x300.png", origin + "deal_hp5071_600x600.png");
    expectSameLook(origin + "deal_small_hp5071_300x300.png", origin + "deal_hp5071_150x150.png");
}

TEST_F(CatalogueWalkTest, TheFreeMaskPrizeShowsTheMaskInTheOrdersAndTheCart) {
    const QString mask = rowPicture(ask("deal/detail.json", {{"hash_id", "hd1001"}}).value("data").toObject());
    ASSERT_FALSE(mask.isEmpty());
    // Drawn: the coupon, then the free mask.
    ask("magic_box/play.json", {});
    const QJsonObject prize = ask("magic_box/play.json", {}).value("data").toObject();
    ASSERT_EQ(prize["type"].toString(), "product");
    ASSERT_EQ(prize["product_id"].toString(), "2001");
    expectSameLook(rowPicture(prize), mask);
    // Claimed, it is an order whose line shows the mask.
    QString address;
    {
        std::lock_guard lock(state->mutex());
        const ShopAccount guest = state->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest));
        ASSERT_FALSE(guest.addresses.isEmpty());
        address = guest.addresses.first()["address_id"].toString();
    }
    const QString order = ask("magic_box/receive.json", {{"hash", prize["hash"].toString()},
                                                         {"address_id", address},
                                                         {"prefer_delivery_day", ""},
                                                         {"gateway", "AlipayMobile"},
                                                         {"use_balance", "0"}})
                              .value("data")
                              .toString();
    ASSERT_FALSE(order.isEmpty());
    bool listed = false;
    for (const QJsonValue &row : ask("order/orders.json", {{"page", "1"}, {"rows_per_page", "100"}}).value("data")["rows"].toArray()) {
        if (row["order_id"].toString() != order) continue;
        listed = true;
        for (const QJsonValue &line : row["item_details"].toArray()) expectSameLook(rowPicture(line.toObject()), mask);
    }
    EXPECT_TRUE(listed);
    const QJsonObject detail = ask("mall/detail.json", {{"product_id", "2001"}}).value("data").toObject();
    expectSameLook(rowPicture(detail), mask);
    // Put into the cart from its card, it shows the mask there too.
    ASSERT_EQ(ask("cart/add.json", {{"items", "SKU2001,,1"}}).value("result").toString(), "1");
    bool inCart = false;
    for (const QJsonValue &line : ask("cart/show.json", {}).value("data")["cart"].toArray()) {
        if (line["product_id"].toString() != "2001") continue;
        inCart = true;
        expectSameLook(rowPicture(line.toObject()), mask);
    }
    EXPECT_TRUE(inCart);
}

TEST_F(CatalogueWalkTest, EveryPictureAndTextPageShowsItsProductsPictures) {
    // The pages the shop keeps, and those of every product the lists name.
    QList<Listed> products;
    const QDir pages(server.fixturesDir() + "/m");
    for (const char *kind : {"deal", "product"})
        for (const QString &id : QDir(pages.filePath(QString::fromLatin1(kind))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!QFile::exists(pages.filePath(QString::fromLatin1(kind) + '/' + id + "/detail.html"))) continue;
            const QString path = QLatin1String(kind) == QLatin1String("product") ? "mall/detail.json"
                                 : id.startsWith("hp")                          ? "pop/detail.json"
                                                                                : "deal/detail.json";
            products << Listed{"m/" + QString::fromLatin1(kind), {}, path, id};
        }
    ASSERT_FALSE(products.isEmpty());
    products << walkLists();
    QSet<QString> seen;
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*\\bsrc=\"([^\"]+)\"[^>]*>"));
    static const QRegularExpression footer(QStringLiteral("共(\\d+)张图片"));
    for (const Listed &product : std::as_const(products)) {
        if (seen.contains(product.detailPath + product.id)) continue;
        seen << product.detailPath + product.id;
        const QJsonObject detail = open(product);
        const QString page = detail.value("detail_url").toString();
        if (page.isEmpty()) continue;
        SCOPED_TRACE((product.id + ' ' + page).toStdString());
        const Got got = get(page);
        ASSERT_EQ(got.status, 200);
        const QString html = QString::fromUtf8(got.body);
        QStringList sources;
        for (auto it = image.globalMatch(html); it.hasNext();) sources << it.next().captured(1);
        ASSERT_FALSE(sources.isEmpty());
        for (const QString &source : std::as_const(sources)) {
            SCOPED_TRACE(source.toStdString());
            // A picture of the shop, of this product, within what the client decodes whole.
            EXPECT_TRUE(source.startsWith(server.origin() + "/img/"));
            EXPECT_EQ(pictureNameStem(source).toStdString(), pictureNameStem(rowPicture(detail)).toStdString());
            const QImage shown = picture(source);
            ASSERT_FALSE(shown.isNull());
            EXPECT_LE(qint64(shown.width()) * shown.height(), 2LL * 640 * 1136);
            if (shown.width() == shown.height()) expectSameLook(source, rowPicture(detail));
        }
        const auto count = footer.match(html);
        ASSERT_TRUE(count.hasMatch());
        EXPECT_EQ(count.captured(1).toInt(), sources.size());
    }
}

// The figures a row and a detail both give a product: its name, price, buyers, rating and
// discount (a mall detail prices by "sale_price", a deal's and a search row's by
// "discounted_price").
void expectSameFigures(const QJsonObject &row, const QJsonObject &detail) {
    EXPECT_EQ(row.value("product_name").toString().toStdString(), detail.value("product_name").toString().toStdString());
    const auto price = [](const QJsonObject &object) {
        return object.value(object.contains("sale_price") ? "sale_price" : "discounted_price").toString();
    };
    EXPECT_EQ(price(row).toStdString(), price(detail).toStdString());
    for (const char *key : {"buyer_number", "rating", "discount"})
        if (row.contains(QLatin1String(key))) {
            EXPECT_EQ(row.value(QLatin1String(key)).toString().toStdString(),
                      detail.value(QLatin1String(key)).toString().toStdString())
                << key;
        }
}

// A product's reports are its own or none, and its detail counts them.
TEST_F(CatalogueWalkTest, EveryProductShowsItsOwnReportsOrNone) {
    QSet<QString> seen;
    int withReports = 0;
    for (const Listed &product : walkLists()) {
        if (seen.contains(product.detailPath + product.id)) continue;
        seen << product.detailPath + product.id;
        SCOPED_TRACE((product.list + " -> " + product.id).toStdString());
        const QJsonObject detail = open(product);
        const QString productID = detail.value("product_id").toString();
        ASSERT_FALSE(productID.isEmpty());
        const QJsonObject reports =
            ask("ajax/reports_aggregate.json", {{"product_id", productID}, {"page", "1"}, {"rows_per_page", "10"}, {"rate", ""}, {"from", "mobile"}})
                .value("data")
                .toObject();
        const QJsonObject own = state->fixtureData("ajax/reports_aggregate." + productID + ".json");
        if (own.isEmpty()) {
            EXPECT_TRUE(reports.value("rows").toArray().isEmpty()) << productID.toStdString();
            EXPECT_EQ(reports.value("rowCount").toString(), "0");
            EXPECT_EQ(reports.value("init_data")["reporter_count"].toString(), "0");
            EXPECT_EQ(reports.value("ratingcnt")["rating_five_cnt"].toString(), "0");
        } else {
            ++withReports;
            EXPECT_EQ(reports, own);
        }
        if (detail.contains("product_reports_number")) {
            EXPECT_EQ(detail.value("product_reports_number").toString(), reports.value("rowCount").toString());
        }
    }
    EXPECT_GT(withReports, 0);
}

// Every mall product names its picture-and-text page, its real-photo page and the small picture
// the browsing history keeps, and the shop serves them with its pictures.
TEST_F(CatalogueWalkTest, EveryMallProductNamesItsPagesAndSmallPicture) {
    const QJsonArray rows = ask("mall/filter.json", {{"page", "1"}, {"rows_per_page", "100"}, {"sort", "11"}}).value("data")["rows"].toArray();
    ASSERT_EQ(rows.size(), 47);
    for (const QJsonValue &row : rows) {
        const QString id = row["product_id"].toString();
        SCOPED_TRACE(id.toStdString());
        const QJsonObject detail = open(Listed{"mall/filter.json", row.toObject(), "mall/detail.json", id});
        for (const char *key : {"detail_url", "pictures_url", "small_image"}) {
            EXPECT_FALSE(detail.value(QLatin1String(key)).toString().isEmpty()) << key;
        }
        for (const char *key : {"detail_url", "pictures_url"}) {
            const Got page = get(detail.value(QLatin1String(key)).toString());
            EXPECT_EQ(page.status, 200) << key;
            EXPECT_TRUE(page.type.startsWith("text/html")) << key;
            EXPECT_TRUE(QString::fromUtf8(page.body).contains(pictureNameStem(detail.value("img").toString()))) << key;
        }
        if (!detail.value("small_image").toString().isEmpty()) expectSameLook(detail.value("img").toString(), detail.value("small_image").toString());
    }
}

// A row opens the product it names with the same figures, in every list, search and event.
TEST_F(CatalogueWalkTest, EveryRowOpensItsProductWithTheSameFigures) {
    QList<QPair<QString, WalkFields>> lists{
        {"deal/home_deals_v2.json", {}},
        {"deal/luxury.json", {{"page", "1"}, {"rows_per_page", "100"}}},
        {"deal/history.json", {{"page", "1"}}},
        {"deal/history.json", {{"page", "2"}}},
        {"mall/filter.json", {{"page", "1"}, {"rows_per_page", "100"}, {"sort", "11"}}},
        {"activity/mall.json", {{"label", "rose_season"}}},
        {"activity/mall.json", {{"label", "mask_week"}}},
    };
    for (const char *word : {"面膜", "精华", "香水", "玫瑰", "泥膜", "霜", "水"}) {
        lists.append({"search/data.json", {{"search", QString::fromUtf8(word)}, {"page", "1"}, {"rows_per_page", "100"}}});
        lists.append({"deal/history.json", {{"search", QString::fromUtf8(word)}, {"page", "1"}, {"rows_per_page", "100"}}});
    }
    int rowsSeen = 0;
    for (const auto &[path, fields] : lists) {
        QString name = path;
        for (const auto &[key, value] : fields) name += ' ' + key + '=' + value;
        const QJsonObject data = ask(path, fields).value("data").toObject();
        QList<Listed> rows;
        collect(name, data.contains("products") ? data.value("products") : data.value("rows"), false, rows);
        for (const Listed &row : std::as_const(rows)) {
            SCOPED_TRACE((row.list + " -> " + row.id).toStdString());
            ++rowsSeen;
            expectSameFigures(row.row, open(row));
        }
    }
    EXPECT_GT(rowsSeen, 100);
}

// A search lists each product whose name holds its word once, and every such product the shop
// sells; the past-sales search finds the past deals that hold its word.
TEST_F(CatalogueWalkTest, ASearchListsEveryProductThatHoldsItsWordOnce) {
    const QJsonArray mall = ask("mall/filter.json", {{"page", "1"}, {"rows_per_page", "100"}}).value("data")["rows"].toArray();
    QJsonArray past;
    for (const char *page : {"1", "2"})
        for (const QJsonValue &row : ask("deal/history.json", {{"page", page}}).value("data")["rows"].toArray()) past.append(row);
    for (const QJsonValue &row : state->fixtureData("deal/history.json").value("rows").toArray()) past.append(row);
    ASSERT_FALSE(past.isEmpty());
    for (const char *text : {"面膜", "精华", "香水", "玫瑰", "泥膜", "沐浴露", "无此商品"}) {
        const QString word = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const auto namesOf = [&](const QString &path) {
            const QJsonObject data =
                ask(path, {{"search", word}, {"sort", "11"}, {"page", "1"}, {"rows_per_page", "100"}}).value("data").toObject();
            QStringList names, ids;
            for (const QJsonValue &row : data.value("rows").toArray()) {
                const QString id = row["hash_id"].toString().isEmpty() ? row["product_id"].toString() : row["hash_id"].toString();
                EXPECT_FALSE(ids.contains(id)) << path.toStdString() << " lists " << id.toStdString() << " twice";
                ids << id;
                names << row["product_name"].toString();
                EXPECT_TRUE(row["product_name"].toString().contains(word)) << row["product_name"].toString().toStdString();
            }
            EXPECT_EQ(data.value("rowCount").toString().toInt(), names.size());
            return names;
        };
        const QStringList found = namesOf("search/data.json");
        for (const QJsonValue &row : mall)
            if (row["product_name"].toString().contains(word)) {
                EXPECT_TRUE(found.contains(row["product_name"].toString())) << row["product_name"].toString().toStdString();
            }
        const QStringList foundPast = namesOf("deal/history.json");
        for (const QJsonValue &row : past)
            if (row["product_name"].toString().contains(word)) {
                EXPECT_TRUE(foundPast.contains(row["product_name"].toString())) << row["product_name"].toString().toStdString();
            }
    }
    // The shop's own clay mask, and its perfumes.
    EXPECT_EQ(ask("deal/history.json", {{"search", QStringLiteral("泥膜")}, {"page", "1"}}).value("data")["rows"][0]["hash_id"].toString(), "hd0901");
    EXPECT_GE(ask("search/data.json", {{"search", QStringLiteral("香水")}, {"page", "1"}}).value("data")["rowCount"].toString().toInt(), 4);
}

// A product is drawn as the kind its name says, wherever its picture is shown: not as the kind
// of a headline or brand its label carries.
TEST_F(CatalogueWalkTest, EveryProductIsDrawnAsTheKindItsNameSays) {
    QSet<QString> seen;
    for (const Listed &product : walkLists()) {
        if (seen.contains(product.detailPath + product.id)) continue;
        seen << product.detailPath + product.id;
        SCOPED_TRACE((product.list + " -> " + product.id).toStdString());
        const QJsonObject detail = open(product);
        const QString name = detail.value("product_name").toString();
        const int kind = SandboxServer::productKindOf(name);
        if (kind < 0) continue;  // a name that says no kind (an eyeliner)
        for (const QString &picture : {rowPicture(detail), rowPicture(product.row)}) {
            if (picture.isEmpty()) continue;
            EXPECT_EQ(server.productKindFor(picture.section('/', -1)), kind)
                << picture.toStdString() << " " << server.captionFor(picture.section('/', -1)).toStdString();
        }
    }
    const struct {
        const char *picture;
        int kind;
    } named[] = {{"mall_3006_300x300.png", 5},     // 木兰轻薄持妆粉底液: a bottle of liquid foundation
                 {"pop_hp50306_300x300.png", 7},   // 花语薰衣草沐浴露: a pump bottle
                 {"mall_3007_300x300.png", 2},     // 若兰白茶淡香水: a perfume flask
                 {"gift_free_300x300.png", 2},     // the cart's free rose water
                 {"mall_small_3045_600x600.png", 5}};  // a catalogue product at another size
    for (const auto &c : named) {
        EXPECT_EQ(server.productKindFor(QString::fromLatin1(c.picture)), c.kind) << c.picture;
    }
}

}  // namespace
