// "mall/filter.json": the mall catalogue of 47 products, filtered by the form's keyword, brand,
// category (a top category takes in its sub-categories), function and price bounds, sorted and
// paged with real counts. The answer's "filter" lists the brands, categories and functions of the
// products that match the whole form, so the facets narrow as choices are made.
#include <QJsonArray>
#include <algorithm>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// One fixed catalogue row. Prices stay decimal text, so list rows echo them exactly; they become
// cents only for filtering and sorting. "buyers" drives the sales sort and the 热卖 tag.
struct CatalogueProduct {
    int id;
    // Key into the brand names read from "mall/brands.json"; an id absent there gives an empty
    // name in rows, facets and details.
    const char *brandID;
    const char *categoryID;  // a sub-category of "mall/allcategories.json"
    const char *functionIDs;  // comma separated, may be empty
    const char *name;
    const char *salePrice;
    const char *marketPrice;
    int buyers;
    // Text, parsed as a double only for the popularity sort.
    const char *rating;
};

// 3001 to 3008 are the products with fixtures of their own (details, pages; 3001 its reports),
// whose figures these repeat: a list and a detail give one product the same ones.
constexpr CatalogueProduct kCatalogue[] = {
    {3001, "102", "12", "1,6", "花间集玫瑰纯露 150ml", "99.00", "129.00", 860, "4.7"},
    {3002, "102", "13", "1,4", "花间集玫瑰滋润面霜 50g", "189.00", "239.00", 787, "4.9"},
    {3003, "102", "15", "1,2", "花间集玫瑰睡眠面膜 80g", "109.00", "139.00", 714, "4.6"},
    {3004, "103", "14", "2", "雪肌坊光感透亮精华 50ml", "329.00", "399.00", 641, "4.7"},
    {3005, "105", "13", "4", "玉容堂雪参眼霜 15g", "259.00", "299.00", 568, "4.9"},
    {3006, "107", "22", "5", "木兰轻薄持妆粉底液 30ml", "149.00", "189.00", 495, "4.6"},
    {3007, "109", "41", "", "若兰白茶淡香水 30ml", "219.00", "269.00", 422, "4.7"},
    {3008, "106", "51", "3", "清研男士清爽洁面啫喱 150ml", "69.00", "89.00", 349, "4.9"},
    {3009, "101", "11", "1", "水漾氨基酸洁面乳 120g", "59.00", "79.00", 1200, "4.6"},
    {3010, "101", "12", "1", "水漾玻尿酸保湿水 200ml", "89.00", "119.00", 980, "4.5"},
    {3011, "101", "13", "1,6", "水漾深层补水面霜 50g", "139.00", "169.00", 450, "4.6"},
    {3012, "101", "15", "1", "水漾补水面膜 10片", "79.00", "99.00", 1500, "4.7"},
    {3013, "101", "16", "5", "水漾清透防晒乳 SPF50 40ml", "119.00", "149.00", 860, "4.5"},
    {3014, "102", "14", "4", "花间集玫瑰焕颜精华 30ml", "268.00", "328.00", 380, "4.7"},
    {3015, "102", "21", "", "花间集玫瑰丝绒口红", "129.00", "159.00", 690, "4.6"},
    {3016, "103", "11", "2", "雪肌坊净透洁面泡沫 150ml", "99.00", "129.00", 540, "4.4"},
    {3017, "103", "12", "2", "雪肌坊美白柔肤水 150ml", "159.00", "199.00", 470, "4.6"},
    {3018, "103", "15", "2,1", "雪肌坊亮白面膜 5片", "129.00", "159.00", 820, "4.5"},
    {3019, "103", "16", "5,2", "雪肌坊美白防晒霜 50ml", "199.00", "249.00", 360, "4.6"},
    {3020, "104", "14", "6", "青黛积雪草修护精华 30ml", "239.00", "289.00", 290, "4.8"},
    {3021, "104", "13", "6,1", "青黛舒缓修护霜 50g", "219.00", "259.00", 310, "4.7"},
    {3022, "104", "31", "1", "青黛草本身体乳 250ml", "89.00", "109.00", 650, "4.5"},
    {3023, "104", "12", "6", "青黛舒敏爽肤水 200ml", "129.00", "159.00", 420, "4.6"},
    {3024, "105", "14", "4", "玉容堂人参紧致精华 30ml", "599.00", "699.00", 160, "4.9"},
    {3025, "105", "13", "4,1", "玉容堂人参抗皱面霜 50g", "699.00", "799.00", 120, "4.9"},
    {3026, "105", "15", "4", "玉容堂紧致面膜 6片", "299.00", "359.00", 210, "4.7"},
    {3027, "105", "12", "1,4", "玉容堂人参精粹水 150ml", "399.00", "459.00", 140, "4.8"},
    {3028, "106", "52", "3,1", "清研男士控油乳液 100ml", "99.00", "129.00", 380, "4.4"},
    {3029, "106", "51", "3", "清研男士竹炭洁面乳 120g", "49.00", "69.00", 990, "4.5"},
    {3030, "106", "11", "3", "清研水杨酸洁面 100g", "79.00", "99.00", 730, "4.3"},
    {3031, "106", "14", "3,6", "清研祛痘修护精华 20ml", "189.00", "229.00", 260, "4.5"},
    {3032, "107", "21", "", "木兰哑光唇膏", "159.00", "199.00", 610, "4.6"},
    {3033, "107", "22", "5,1", "木兰水润气垫粉底", "239.00", "289.00", 340, "4.7"},
    {3034, "107", "16", "5", "木兰轻透隔离霜 30ml", "169.00", "199.00", 280, "4.5"},
    {3035, "108", "31", "1,2", "晨露牛奶身体乳 300ml", "69.00", "89.00", 880, "4.4"},
    {3036, "108", "12", "1", "晨露清爽化妆水 200ml", "59.00", "79.00", 770, "4.3"},
    {3037, "108", "15", "1,6", "晨露芦荟修护面膜 10片", "49.00", "69.00", 1300, "4.4"},
    {3038, "109", "41", "", "若兰玫瑰浓香水 50ml", "459.00", "529.00", 150, "4.8"},
    {3039, "109", "41", "", "若兰橙花香水 100ml", "899.00", "999.00", 60, "4.9"},
    {3040, "109", "42", "", "若兰雪松男士香水 50ml", "399.00", "469.00", 90, "4.7"},
    {3041, "110", "13", "2,4", "悦颜焕亮晚霜 50g", "289.00", "339.00", 230, "4.6"},
    {3042, "110", "14", "2", "悦颜烟酰胺精华 30ml", "199.00", "239.00", 450, "4.7"},
    {3043, "110", "12", "2,1", "悦颜亮肤精华水 150ml", "169.00", "199.00", 380, "4.5"},
    {3044, "110", "52", "1", "悦颜男士保湿乳 100ml", "119.00", "139.00", 170, "4.4"},
    {3045, "110", "22", "5", "悦颜遮瑕粉底液 30ml", "1299.00", "1499.00", 40, "4.9"},
    {3046, "111", "11", "1", "素颜氨基酸洁面泡沫 150ml", "71.00", "89.00", 520, "4.5"},
    {3047, "112", "13", "4", "兰芷兰花滋养面霜 50g", "233.00", "279.00", 265, "4.7"},
};

// Lookup tables rebuilt from the fixtures on each call, so a changed fixture shows up on the next
// request.
struct Names {
    QMap<QString, QString> brands, categories, functions;
    QMap<QString, QString> parentOf;  // sub-category id -> top category id
    QMap<QString, QString> brandLetters;  // brand id -> its index letter in "mall/brands.json"
};

// "mall/brands.json" is an object keyed by index letter, each holding an array of brands. A brand
// id listed under two letters keeps the entry read last, because QMap::insert replaces.
Names namesFrom(const ShopState &state) {
    Names names;
    const QJsonObject brands = state.fixtureData("mall/brands.json");
    for (auto letter = brands.begin(); letter != brands.end(); ++letter)
        for (const QJsonValue &brand : letter.value().toArray()) {
            names.brands.insert(brand["brand_id"].toString(), brand["brand_name"].toString());
            names.brandLetters.insert(brand["brand_id"].toString(), letter.key());
        }
    // Only sub-categories are recorded, so category names and facets never include a top category
    // itself. The top id is kept only as a parent for matching.
    for (const QJsonValue &top : state.fixtureValue("mall/allcategories.json").toArray())
        for (const QJsonValue &sub : top["sub_categories"].toArray()) {
            names.categories.insert(sub["category_id"].toString(), sub["name"].toString());
            names.parentOf.insert(sub["category_id"].toString(), top["category_id"].toString());
        }
    for (const QJsonValue &function : state.fixtureValue("mall/functions.json").toArray())
        names.functions.insert(function["function_id"].toString(), function["function_name"].toString());
    return names;
}

// "1,6" gives ["1","6"]; an empty string gives an empty list, so a product without functions never
// matches a function filter.
QStringList functionsOf(const CatalogueProduct &product) {
    return QString::fromUtf8(product.functionIDs).split(',', Qt::SkipEmptyParts);
}

// Every form field is optional. Blank or whitespace means no constraint, and all given constraints
// must hold together.
bool matches(const CatalogueProduct &product, const Names &names, const SandboxRequest &request) {
    const QString search = request.field("search").trimmed();
    const QString name = QString::fromUtf8(product.name);
    const QString brandID = QString::fromUtf8(product.brandID);
    // A case-sensitive substring test on the product name or its brand's name; "花间集" keeps 3001
    // through its name.
    if (!search.isEmpty() && !name.contains(search) && !names.brands.value(brandID).contains(search)) return false;
    const QString brand = request.field("brand_id").trimmed();
    if (!brand.isEmpty() && brand != brandID) return false;
    const QString category = request.field("category_id").trimmed();
    const QString productCategory = QString::fromUtf8(product.categoryID);
    // A product matches its own sub-category or that sub-category's top. 3001 ("12") passes for
    // "12" and for the top that parentOf gives "12". An unlisted sub-category has an empty parent,
    // which a non-empty field never equals.
    if (!category.isEmpty() && category != productCategory && category != names.parentOf.value(productCategory))
        return false;
    const QString function = request.field("function_id").trimmed();
    if (!function.isEmpty() && !functionsOf(product).contains(function)) return false;
    // Comparing in cents keeps the test in whole numbers.
    const qint64 price = ShopMoney::cents(QString::fromUtf8(product.salePrice));
    const QString minPrice = request.field("min_price").trimmed();
    const QString maxPrice = request.field("max_price").trimmed();
    // Both bounds are inclusive: min_price "99" keeps 3001 at 99.00, and max_price "99" keeps it
    // too.
    if (!minPrice.isEmpty() && price < ShopMoney::cents(minPrice)) return false;
    if (!maxPrice.isEmpty() && price > ShopMoney::cents(maxPrice)) return false;
    return true;
}

// "sort" is two digits: the key (0 popularity, 1 sales, 2 price, 3 newest) and the direction
// (1 descending, 0 ascending). Ties and unknown codes keep catalogue order.
void sortProducts(QList<const CatalogueProduct *> &products, const QString &sort) {
    // Anything but exactly two characters leaves catalogue order, which is ascending id.
    if (sort.size() != 2) return;
    // Any second character other than '1' sorts ascending.
    const bool descending = sort.at(1) == '1';
    // An unknown key scores every product 0. The stable sort then leaves them in catalogue order.
    auto value = [key = sort.at(0)](const CatalogueProduct *p) -> double {
        switch (key.toLatin1()) {
        case '0': return QString::fromUtf8(p->rating).toDouble();
        case '1': return p->buyers;
        case '2': return double(ShopMoney::cents(QString::fromUtf8(p->salePrice)));
        case '3': return p->id;
        default: return 0;
        }
    };
    // Stable, so equal values keep catalogue order. "21" puts 3045 (1299.00) first; "10" puts 3045
    // (40 buyers) first too.
    std::stable_sort(products.begin(), products.end(), [&](const CatalogueProduct *a, const CatalogueProduct *b) {
        return descending ? value(a) > value(b) : value(a) < value(b);
    });
}

// A catalogue product's picture, as the sandbox draws it.
QString pictureOf(const CatalogueProduct &product) { return QStringLiteral("mall_%1_300x300.png").arg(product.id); }

// The row shared by the filter list, the hot list and the detail, so one product shows the same
// figures everywhere. Counts and prices are strings, as the fixtures give them.
QJsonObject rowOf(const CatalogueProduct &product, const ShopState &state) {
    const QString id = QString::number(product.id);
    const qint64 sale = ShopMoney::cents(QString::fromUtf8(product.salePrice));
    const qint64 market = ShopMoney::cents(QString::fromUtf8(product.marketPrice));
    const QString origin = state.server().origin();
    // Discount is sale over market in tenths, one decimal. For 3001, 9900*10/12900 is 7.67, so
    // "7.7". A market price of 0 gives "10.0". The 热卖 tag goes only to 1000 or more buyers: 3009,
    // 3012 and 3037.
    return QJsonObject{{"buyer_number", QString::number(product.buyers)},
                       {"status", "1"},
                       {"is_sellable", "1"},
                       {"discount", QString::number(market > 0 ? double(sale) * 10 / double(market) : 10, 'f', 1)},
                       {"product_id", id},
                       {"product_name", QString::fromUtf8(product.name)},
                       {"img", origin + "/img/" + pictureOf(product)},
                       {"sale_price", QString::fromUtf8(product.salePrice)},
                       {"market_price", QString::fromUtf8(product.marketPrice)},
                       {"rating", QString::fromUtf8(product.rating)},
                       {"tag", product.buyers >= 1000 ? QStringLiteral("热卖") : QString()}};
}

// Ids are ordered by integer value rather than QMap's string order, so "9" would precede "10". Ids
// that are not numbers read as 0 and come first, in QMap's order since std::sort is not stable.
QJsonArray facet(const QMap<QString, QString> &chosen) {
    QJsonArray entries;
    QStringList ids = chosen.keys();
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (const QString &id : ids) entries.append(QJsonObject{{"id", id}, {"name", chosen.value(id)}});
    return entries;
}

// Matches are gathered first, then sorted, then paged. The facets come from all matches, not only
// the page shown.
SandboxReply filterPage(const ShopState &state, const SandboxRequest &request) {
    const Names names = namesFrom(state);
    QList<const CatalogueProduct *> found;
    // Facets are filled only from products passing every filter, the facet's own included.
    // Choosing brand_id "102" leaves only "102" in the brand facet.
    QMap<QString, QString> brands, categories, functions;
    for (const CatalogueProduct &product : kCatalogue) {
        if (!matches(product, names, request)) continue;
        found << &product;
        const QString brandID = QString::fromUtf8(product.brandID);
        const QString categoryID = QString::fromUtf8(product.categoryID);
        brands.insert(brandID, names.brands.value(brandID));
        categories.insert(categoryID, names.categories.value(categoryID));
        for (const QString &function : functionsOf(product)) functions.insert(function, names.functions.value(function));
    }
    sortProducts(found, request.field("sort"));
    // Default 20, otherwise clamped to 1..100. A present but non-numeric value reads as 0 and
    // becomes 1.
    const int perPage = request.hasField("rows_per_page") ? std::clamp(request.field("rows_per_page").toInt(), 1, 100) : 20;
    // Ceiling division with at least one page even when nothing matches: 47 rows at 20 give 3
    // pages.
    const int pageCount = std::max(1, int((found.size() + perPage - 1) / perPage));
    // A missing page reads as 0 and becomes 1. A page past the end is pulled back to the last one,
    // so page 9 of 3 shows page 3.
    const int page = std::clamp(request.field("page").toInt(), 1, pageCount);
    QJsonArray rows;
    // Page 3 of 47 rows at 20 covers indices 40 to 46, seven rows.
    for (int i = (page - 1) * perPage; i < std::min(int(found.size()), page * perPage); ++i)
        rows.append(rowOf(*found.at(i), state));
    // Brands carry their index letter, by which the filter pages group them.
    QJsonArray brandFacet = facet(brands);
    // QJsonArray hands out copies, so each entry is read, given its letter and written back. A
    // brand with no letter gets an empty "index".
    for (qsizetype i = 0; i < brandFacet.size(); ++i) {
        QJsonObject entry = brandFacet.at(i).toObject();
        entry.insert("index", names.brandLetters.value(entry.value("id").toString()));
        brandFacet.replace(i, entry);
    }
    // "pageIndex" and "pageNumber" both carry the clamped page, and "rowCount" counts every match.
    // "recommend_products" is copied from the fixture whatever the form asks.
    return ShopReply::ok(QJsonObject{
        {"rows", rows},
        {"rowCount", QString::number(found.size())},
        {"filter", QJsonObject{{"brand", brandFacet}, {"category", facet(categories)}, {"function", facet(functions)}}},
        {"rowPerPage", QString::number(perPage)},
        {"pageIndex", QString::number(page)},
        {"pageCount", QString::number(pageCount)},
        {"pageNumber", QString::number(page)},
        {"recommend_products", state.fixtureData("mall/filter.json").value("recommend_products")}});
}

}  // namespace

// A catalogue id builds on its list row and adds the detail fields; any other id goes to
// prizeProductDetail. Names are loaded only once the id is found.
QJsonObject ShopCatalog::mallCatalogueDetail(const ShopState &state, const QString &productID) {
    for (const CatalogueProduct &product : kCatalogue) {
        if (QString::number(product.id) != productID) continue;
        const Names names = namesFrom(state);
        QJsonObject detail = rowOf(product, state);
        const QString brand = names.brands.value(QString::fromUtf8(product.brandID));
        const QString page = state.server().origin() + "/m/product/" + productID;
        // "name" carries the brand name; the product's own name stays in "product_name" from the
        // row.
        detail.insert("name", brand);
        // Its picture-and-text and real-photo pages and the history's small picture, as the
        // products with fixtures name theirs.
        detail.insert("small_image", state.server().origin() + "/img/mall_small_" + productID + "_300x300.png");
        detail.insert("detail_url", page + "/detail.html");
        detail.insert("pictures_url", page + "/pictures.html");
        detail.insert("product_url", page + ".html");
        detail.insert("product_reports_number", QString::number(reportCount(state, productID)));
        detail.insert("refund_policy", QStringLiteral("7天无理由退货"));
        // The single size's sku is "SKU" plus the id, the form mallCatalogueDetailBySku reads
        // back.
        detail.insert("size", QJsonArray{QJsonObject{{"name", QStringLiteral("标准装")}, {"sku", "SKU" + productID},
                                                     {"has_stock", "1"}}});
        detail.insert("properties",
                      QJsonArray{QJsonObject{{"name", QStringLiteral("品牌")}, {"value", brand}},
                                 QJsonObject{{"name", QStringLiteral("分类")},
                                             {"value", names.categories.value(QString::fromUtf8(product.categoryID))}}});
        return detail;
    }
    return prizeProductDetail(state, productID);
}

// Rows in catalogue order, unsorted. hotRanking in the mall handlers sorts them by buyer_number
// for the hot list and the home page.
QList<QJsonObject> ShopCatalog::mallCatalogueRows(const ShopState &state) {
    QList<QJsonObject> rows;
    for (const CatalogueProduct &product : kCatalogue) rows << rowOf(product, state);
    return rows;
}

// "SKU3005" gives 3005's detail. A sku without the prefix gives an empty object, while a prefixed
// id outside the catalogue still reaches prizeProductDetail.
QJsonObject ShopCatalog::mallCatalogueDetailBySku(const ShopState &state, const QString &sku) {
    return sku.startsWith(QLatin1String("SKU")) ? mallCatalogueDetail(state, sku.mid(3)) : QJsonObject();
}

// Captions are set once at registration, for every catalogue picture name that pictureOf builds.
void registerMallFilterHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // The products without fixtures of their own: their pictures carry their names too.
    for (const CatalogueProduct &product : kCatalogue)
        server.setCaption(pictureOf(product), QString::fromUtf8(product.name));
    // The state's mutex is held for the whole page build, since namesFrom, rowOf and the
    // recommendations all read the shared state.
    server.handle("mall/filter.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        return filterPage(*state, request);
    });
}
