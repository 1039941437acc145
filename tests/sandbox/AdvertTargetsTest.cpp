// Every advert, banner and tile of the shop's answers opens what it announces: the event it
// links, a product, store or brand of the brand its text names.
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
#include "sandbox/shop/ShopState.h"
#include "ShopPost.h"
#include "support/TestSupport.h"

namespace {

// One tappable entry of an answer, as the screens route it.
struct Advert {
    QString where;  // the answer and list it came from, for the failure text
    QJsonObject entry;
    QString eventPath;  // where an "activity" entry is looked up: "activity/deal.json" or "activity/mall.json"
};

class AdvertTargetsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }

    // The envelope of an answer to a post of these fields.
    QJsonObject answer(const QString &path, const QList<QPair<QString, QString>> &fields = {{"key", ""}}) {
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        return envelope;
    }
    QJsonObject data(const QString &path, const QList<QPair<QString, QString>> &fields = {{"key", ""}}) {
        const QJsonObject envelope = answer(path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1") << path.toStdString();
        return envelope["data"].toObject();
    }

    // The brand names of the mall's brand index, by id.
    QMap<QString, QString> brandsByID() {
        QMap<QString, QString> brands;
        const QJsonObject index = data("mall/brands.json");
        for (const QJsonValue &letter : index)
            for (const QJsonValue &brand : letter.toArray()) brands.insert(brand["brand_id"].toString(), brand["brand_name"].toString());
        return brands;
    }

    // The brand a text names (the longest one it holds); empty when it names none.
    static QString brandNamedIn(const QString &text, const QStringList &brands) {
        QString named;
        for (const QString &brand : brands)
            if (text.contains(brand) && brand.size() > named.size()) named = brand;
        return named;
    }

    // The "品牌" of a product detail's property list.
    static QString brandOf(const QJsonArray &properties) {
        for (const QJsonValue &property : properties)
            if (property["name"].toString() == QStringLiteral("品牌")) return property["value"].toString();
        return {};
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

TEST_F(AdvertTargetsTest, EveryAdvertOpensWhatItAnnounces) {
    const QMap<QString, QString> brandNames = brandsByID();
    const QStringList brands = brandNames.values();
    ASSERT_FALSE(brands.isEmpty());

    QList<Advert> adverts;
    const auto collect = [&adverts](const QString &where, const QJsonValue &list, const QString &eventPath) {
        for (const QJsonValue &entry : list.toArray()) adverts.append({where, entry.toObject(), eventPath});
    };
    // The home: its banners open deal events, its focus pictures the event of their kind, its
    // metro tiles route as the mall's entries do (an event tile opens the mall event of its link).
    const QJsonObject ads = data("deal/home_deals_v2.json")["ads"].toObject();
    ASSERT_FALSE(ads.isEmpty());
    collect("home banner", ads["banner"], "activity/deal.json");
    collect("home bottom", ads["bottom"], "activity/deal.json");
    for (const QJsonValue &entry : ads["focus_image"].toArray())
        adverts.append({"home focus", entry.toObject(),
                        entry["category"].toString() == "mall" ? "activity/mall.json" : "activity/deal.json"});
    collect("home metro", ads["deal_event_metro"], "activity/mall.json");
    // The mall home: the mall's entries open mall events.
    const QJsonObject mall = data("mall/home_v2.json");
    ASSERT_FALSE(mall.isEmpty());
    for (const QString &key : mall.keys()) {
        if (key == "mall_brand") {
            for (const QJsonValue &group : mall[key].toArray()) collect("mall " + key, group["brands"], "activity/mall.json");
        } else if (key != "sort" && key != "hot_products" && mall[key].isArray()) {
            collect("mall " + key, mall[key], "activity/mall.json");
        }
    }

    int opened = 0;
    for (const Advert &advert : adverts) {
        const QJsonObject &entry = advert.entry;
        const QString text = entry["name"].toString() + ' ' + entry["content"].toString();
        const QString announced = brandNamedIn(text, brands);
        const QString type = entry["type"].toString();
        const std::string what = (advert.where + ": " + text + " (" + type + ")").toStdString();
        if (type == "activity") {
            const QJsonObject event = data(advert.eventPath, {{"label", entry["link"].toString()}});
            // Its own event, not the plain one answered for a label without one, titled with the
            // sale its tile names.
            EXPECT_EQ(event["label"].toString().toStdString(), entry["link"].toString().toStdString()) << what;
            if (!entry["name"].toString().isEmpty()) {
                EXPECT_TRUE(event["title"].toString().contains(entry["name"].toString())) << what;
            }
            if (!announced.isEmpty()) {
                EXPECT_TRUE(event["title"].toString().contains(announced)) << what;
                const QJsonArray products = event[advert.eventPath == "activity/mall.json" ? "products" : "deals"].toArray();
                for (const QJsonValue &product : products)
                    EXPECT_TRUE(product["product_name"].toString().startsWith(announced))
                        << what << " lists " << product["product_name"].toString().toStdString();
            }
            ++opened;
        } else if (type == "product" || type == "deal") {
            const QJsonObject detail = data("mall/detail.json", {{"product_id", entry["product_id"].toString()}});
            const QString brand = brandOf(detail["properties"].toArray());
            EXPECT_FALSE(brand.isEmpty()) << what;
            EXPECT_EQ(brand.toStdString(), announced.toStdString()) << what << " opens " << detail["product_name"].toString().toStdString();
            EXPECT_TRUE(detail["product_name"].toString().startsWith(brand)) << what;
            ++opened;
        } else if (type == "store_domain" || type == "store_domain_with_brand") {
            const QJsonObject info = data("mall/flagshipstore.json", {{"label", entry["store_domain"].toString()}})["info"].toObject();
            EXPECT_EQ(info["store_domain"].toString(), entry["store_domain"].toString()) << what;
            EXPECT_EQ(info["chinese_name"].toString().toStdString(), announced.toStdString()) << what;
            EXPECT_EQ(brandNames.value(info["brand_id"].toString()).toStdString(), announced.toStdString()) << what;
            if (!entry["brand_id"].toString().isEmpty()) {
                EXPECT_EQ(entry["brand_id"].toString(), info["brand_id"].toString()) << what;
            }
            ++opened;
        } else if (type == "brand_with_keywords") {
            EXPECT_FALSE(announced.isEmpty()) << what;
            EXPECT_EQ(brandNames.value(entry["brand_id"].toString()).toStdString(), announced.toStdString()) << what;
            EXPECT_TRUE(entry["search"].toString().contains(announced)) << what;
            ++opened;
        } else if (type == "category" || type == "search") {
            // A list of a kind of product: a brand it names is the one it filters by.
            if (!announced.isEmpty()) {
                EXPECT_EQ(brandNames.value(entry["brand_id"].toString()).toStdString(), announced.toStdString()) << what;
                ++opened;
            }
        }
    }
    EXPECT_GT(opened, 0);

    // The mall's hot products open their own detail.
    for (const QJsonValue &product : mall["hot_products"].toArray()) {
        const QJsonObject detail = data("mall/detail.json", {{"product_id", product["product_id"].toString()}});
        EXPECT_EQ(detail["product_name"].toString().toStdString(), product["product_name"].toString().toStdString());
    }
}

// A brand sale's products are the brand its card announces, in its list and in their details.
TEST_F(AdvertTargetsTest, EveryBrandSaleListsItsOwnBrand) {
    const QJsonArray sales = data("pop/home.json")["rows"].toArray();
    ASSERT_FALSE(sales.isEmpty());
    for (const QJsonValue &sale : sales) {
        const QString title = sale["title"].toString();
        const QJsonObject envelope = answer("pop/list.json", {{"partner_id", sale["partner_id"].toString()}, {"rows_per_page", "100"}});
        if (envelope["result"].toString() != "1") continue;  // a sale without products (ended)
        for (const QJsonValue &row : envelope["data"]["rows"].toArray()) {
            const QJsonObject detail = data("pop/detail.json", {{"hash_id", row["hash_id"].toString()}});
            const QString brand = brandOf(detail["deal_product_properties"].toArray());
            EXPECT_FALSE(brand.isEmpty()) << row["hash_id"].toString().toStdString();
            EXPECT_TRUE(title.contains(brand)) << title.toStdString() << " lists " << brand.toStdString();
            EXPECT_TRUE(row["name"].toString().startsWith(brand)) << title.toStdString();
            EXPECT_EQ(detail["product_name"].toString().toStdString(), row["name"].toString().toStdString());
        }
    }
}

// An event's products open details of the same product.
TEST_F(AdvertTargetsTest, EveryEventProductOpensItsOwnDetail) {
    struct Event {
        const char *path, *label, *list, *detail, *idKey;
    };
    for (const Event &event : {Event{"activity/deal.json", "mask_week", "deals", "deal/detail.json", "hash_id"},
                               Event{"activity/mall.json", "rose_season", "products", "mall/detail.json", "product_id"}}) {
        const QJsonArray products = data(event.path, {{"label", event.label}})[QLatin1String(event.list)].toArray();
        EXPECT_FALSE(products.isEmpty()) << event.label;
        for (const QJsonValue &product : products) {
            const QString id = product[QLatin1String(event.idKey)].toString();
            const QJsonObject detail = data(event.detail, {{event.idKey, id}});
            EXPECT_EQ(detail["product_name"].toString().toStdString(), product["product_name"].toString().toStdString())
                << event.label << ' ' << id.toStdString();
        }
    }
}

}  // namespace
