// Catalogue items picked by id from the "<path>.<id>.json" fixtures (sale events by label,
// past deals by page), and the products the cart can take.
#include <algorithm>
#include <functional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

// Serves the shop sandbox's catalogue answers from JSON fixtures. Each handler takes an id from
// the request, checks it with isPlainID and reads "<base>.<id>.json" through ShopState. When that
// fails it falls back to the plain fixture or a refusal. Deal and brand-sale details are re-timed
// so that their sale times keep the offsets they had to the stored server time, now counted from
// the shop's opening. registerCatalogHandlers registers the generated HTML product pages first,
// then the JSON routes, then the mall routes. cartLine resolves a sku and hash id into a cart line
// from the same fixtures, and isPlainID admits only 1 to 64 letters, digits, underscores or
// hyphens, so an id never brings a dot or slash into a fixture path.
bool ShopCatalog::isPlainID(const QString &id) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(id).hasMatch();
}

namespace {

// The API's answer for a product detail it does not know; the detail page tells it from other
// failures by this text.
const QString kDetailNotFound = QStringLiteral("抱歉，没有找到该商品");

// Builds a handler that answers the fixture named by `path` less ".json", then the id from
// `field`. For example, path "deal/detail.json" and id "ab12" read "deal/detail.ab12.json". The
// path must end in ".json", because chop(5) always removes five characters.
SandboxServer::Handler itemHandler(const std::shared_ptr<ShopState> &state, const QString &path, const QString &field,
                                   const QString &missing) {
    return [state, path, field, missing](const SandboxRequest &request) {
        const QString id = request.field(field);
        // A non-plain id, including an empty one, is refused with the caller's text before any
        // fixture is read.
        if (!ShopCatalog::isPlainID(id)) return ShopReply::refused(missing);
        QString base = path;
        base.chop(5);  // ".json"
        const QJsonValue data = state->fixtureValue(base + '.' + id + ".json");
        // Only an undefined value counts as missing; any defined JSON, even a non-object, is
        // served as it is.
        if (data.isUndefined()) return ShopReply::refused(missing);
        return ShopReply::ok(data);
    };
}

// A product detail whose "server_current_time" the client takes for the present (it sets its
// server clock from it): served with the present as that time, and its sale times dated once,
// at the shop's opening, as they stand to its stored server time. A sale then runs down and
// ends like any other. An answer without a server time is left alone.
QJsonObject productDetailAtPresent(const ShopState &state, QJsonObject data) {
    // The stored time is a string of seconds. A missing or non-numeric one converts to 0, and the
    // detail is then returned untouched.
    const qint64 then = data.value("server_current_time").toString().toLongLong();
    if (then <= 0) return data;
    // Worked example: stored server time 1000, start_time 1600, shop opened at 50000. The shift is
    // 49000, so start_time becomes 50600, still 600 seconds after the stored present.
    const qint64 shift = state.openedAt() - then;
    for (const char *key : {"start_time", "end_time", "second_kill_time"}) {
        // "0" (no flash sale) stays none.
        const qint64 time = data.value(QLatin1String(key)).toString().toLongLong();
        if (time > 0) data.insert(QLatin1String(key), QString::number(time + shift));
    }
    // Written after the shift, so the client's clock reads the real present while the sale times
    // stay pinned to the opening.
    data.insert("server_current_time", QString::number(ShopClock::now()));
    return data;
}

// A detail counts the reports its product has ("product_reports_number"), as the review host
// lists them.
QJsonObject withReportCount(const ShopState &state, QJsonObject detail) {
    // Only a detail that already has the field is rewritten; the count comes from reportCount for
    // the detail's product_id.
    if (detail.contains("product_reports_number"))
        detail.insert("product_reports_number",
                      QString::number(ShopCatalog::reportCount(state, detail.value("product_id").toString())));
    return detail;
}

// A deal's detail, at the present.
SandboxServer::Handler dealDetailHandler(const std::shared_ptr<ShopState> &state) {
    // The plain itemHandler serves every request this handler does not re-time, and it keeps the
    // same refusal text.
    const SandboxServer::Handler stored =
        itemHandler(state, "deal/detail.json", "hash_id", kDetailNotFound);
    return [state, stored](const SandboxRequest &request) {
        const QString id = request.field("hash_id");
        const QJsonValue data = ShopCatalog::isPlainID(id) ? state->fixtureValue("deal/detail." + id + ".json") : QJsonValue();
        // A bad id or a missing fixture ends in the stored handler's refusal; a defined non-object
        // fixture is served raw by it.
        if (!data.isObject()) return stored(request);
        return ShopReply::ok(withReportCount(*state, productDetailAtPresent(*state, data.toObject())));
    };
}

// A brand-sale product at the present, its end the end of the sale that lists it.
SandboxServer::Handler saleProductHandler(const std::shared_ptr<ShopState> &state) {
    const SandboxServer::Handler stored =
        itemHandler(state, "pop/detail.json", "hash_id", kDetailNotFound);
    return [state, stored](const SandboxRequest &request) {
        const QString id = request.field("hash_id");
        QJsonObject data = ShopCatalog::isPlainID(id) ? state->fixtureData("pop/detail." + id + ".json") : QJsonObject();
        // A detail without a positive server time is served by the stored handler instead of being
        // re-timed; this includes the empty object read for a missing or non-plain id.
        if (data.value("server_current_time").toString().toLongLong() <= 0) return stored(request);
        data = productDetailAtPresent(*state, data);
        // The product ends with the sale that lists it.
        for (const QJsonValue &sale : state->fixtureData("pop/home.json").value("rows").toArray()) {
            const QString partner = sale["partner_id"].toString();
            const QString end = sale["end_time"].toString();
            // Sales with absolute end times, or with partner ids unfit for a path, are skipped,
            // and the end re-timed by productDetailAtPresent then stands.
            if (!end.startsWith('+') || !ShopCatalog::isPlainID(partner)) continue;
            for (const QJsonValue &row : state->fixtureData("pop/list." + partner + ".json").value("rows").toArray())
                if (row["hash_id"].toString() == id)
                    data.insert("end_time", QString::number(state->openedAt() + end.mid(1).toLongLong()));
        }
        return ShopReply::ok(withReportCount(*state, data));
    };
}

// The running brand sales, of one type when "type_id" names one. An end time written "+N"
// ends N seconds after the shop opened, whatever the day, and its countdown runs down from there.
SandboxServer::Handler brandSalesHandler(const std::shared_ptr<ShopState> &state) {
    return [state](const SandboxRequest &request) {
        // Reads the home fixture on each call; a missing one becomes an empty object with no rows.
        QJsonObject data = state->fixtureValue("pop/home.json").toObject();
        const QString type = request.field("type_id").trimmed();
        const qint64 opened = state->openedAt();
        QJsonArray rows;
        for (const QJsonValue &value : data.value("rows").toArray()) {
            QJsonObject sale = value.toObject();
            // An empty or blank type_id keeps every sale; otherwise only sales whose type_id
            // matches exactly are kept.
            if (!type.isEmpty() && sale.value("type_id").toString() != type) continue;
            const QString end = sale.value("end_time").toString();
            // Absolute end times pass unchanged. "+N" is resolved against the opening by the same
            // rule saleProductHandler applies to the products of a sale.
            if (end.startsWith('+')) sale.insert("end_time", QString::number(opened + end.mid(1).toLongLong()));
            rows.append(sale);
        }
        data.insert("rows", rows);
        // rowCount counts only the sales that passed the type filter, written as a string.
        data.insert("rowCount", QString::number(rows.size()));
        return ShopReply::ok(data);
    };
}

// One sale's products, a page of "rows_per_page" (20 when absent) in the order "sort" names;
// "rowCount" counts them all.
SandboxServer::Handler saleProductsHandler(const std::shared_ptr<ShopState> &state) {
    return [state](const SandboxRequest &request) {
        const QString id = request.field("partner_id");
        // The partner id goes into a fixture path, so it must be plain.
        if (!ShopCatalog::isPlainID(id)) return ShopReply::refused(QStringLiteral("品牌特卖不存在"));
        const QJsonValue fixture = state->fixtureValue("pop/list." + id + ".json");
        // A missing or non-object list is refused with the same text as a bad id.
        if (!fixture.isObject()) return ShopReply::refused(QStringLiteral("品牌特卖不存在"));
        QJsonObject data = fixture.toObject();
        QList<QJsonObject> rows;
        for (const QJsonValue &value : data.value("rows").toArray()) rows << value.toObject();
        QString sort = request.field("sort");
        // A "_desc" suffix reverses the order and is removed before the key is chosen. "price"
        // maps to discounted_price, any other key is used as given, and an empty sort keeps the
        // fixture's order.
        const bool descending = sort.endsWith(QLatin1String("_desc"));
        if (descending) sort.chop(5);
        const QString key = sort == QLatin1String("price") ? QStringLiteral("discounted_price") : sort;
        if (!key.isEmpty())
            std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                // Values are read as numeric strings, so a missing or non-numeric value sorts as
                // 0. stable_sort keeps fixture order among equal values.
                const double x = a.value(key).toString().toDouble(), y = b.value(key).toString().toDouble();
                return descending ? x > y : x < y;
            });
        // A missing, zero or negative rows_per_page means 20. Any size is then held to 1..100, so
        // 500 gives 100.
        const int size = std::clamp(request.field("rows_per_page").toInt() > 0 ? request.field("rows_per_page").toInt() : 20, 1, 100);
        // Pages count from 1; zero, a negative number or a non-numeric page means page 1.
        const int page = std::max(1, request.field("page").toInt());
        QJsonArray out;
        // Takes rows from (page-1)*size up to page*size, so page 3 of 20 holds rows 40 to 59. A
        // page past the end yields no rows, and qsizetype keeps a large page number from
        // overflowing int.
        for (qsizetype i = qsizetype(page - 1) * size; i < rows.size() && i < qsizetype(page) * size; ++i) out.append(rows.at(i));
        data.insert("rows", out);
        data.insert("rowCount", QString::number(rows.size()));
        data.insert("rowsPerPage", QString::number(size));
        data.insert("pageIndex", QString::number(page));
        // Rounds up: 41 rows at 20 per page give 3 pages, and no rows give 0.
        data.insert("pageCount", QString::number((rows.size() + size - 1) / size));
        return ShopReply::ok(data);
    };
}

// A sale event by its label: its own fixture when there is one, else the plain one.
SandboxServer::Handler activityHandler(const std::shared_ptr<ShopState> &state,
                                       const QString &path) {
    return [state, path](const SandboxRequest &request) {
        const QString label = request.field("label");
        if (ShopCatalog::isPlainID(label)) {
            // chopped(5) drops ".json", so label "spring" on activity/deal.json reads
            // activity/deal.spring.json. An absent or non-object one falls through.
            const QJsonValue data = state->fixtureValue(path.chopped(5) + '.' + label + ".json");
            if (data.isObject()) return ShopReply::ok(data);
        }
        // A bad or unknown label still gets the plain fixture, never a refusal.
        return ShopReply::ok(state->fixtureValue(path));
    };
}

// Every past deal once: the list's pages in turn, then those only the plain fixture names.
QList<QJsonObject> pastDeals(const ShopState &state) {
    QList<QJsonObject> deals;
    QStringList seen;
    // Keeps the first row of each hash_id in the order met, so a deal found on a page and again in
    // the plain fixture is listed once, from the page.
    const auto add = [&](const QJsonObject &data) {
        for (const QJsonValue &row : data.value("rows").toArray()) {
            const QString id = row["hash_id"].toString();
            if (seen.contains(id)) continue;
            seen << id;
            deals << row.toObject();
        }
    };
    // Reads pages 1, 2, 3 and so on, and stops at the first number without an object fixture, so a
    // gap in the numbering ends the scan.
    for (int page = 1;; ++page) {
        const QJsonValue data = state.fixtureValue("deal/history." + QString::number(page) + ".json");
        if (!data.isObject()) break;
        add(data.toObject());
    }
    // The plain fixture is read last, adding only deals the numbered pages lacked.
    add(state.fixtureData("deal/history.json"));
    return deals;
}

// Past deals: the plain list page by page ("deal/history.<page>.json"), a page past the last
// without rows; a keyword search lists the past deals whose names hold the word, paged alike.
SandboxReply historyPage(const ShopState &state, const SandboxRequest &request) {
    // A non-blank search filters all past deals; without one, the numbered page fixtures are
    // served as stored.
    const QString word = request.field("search").trimmed();
    if (!word.isEmpty()) {
        QList<QJsonObject> found;
        for (const QJsonObject &deal : pastDeals(state))
            if (deal.value("product_name").toString().contains(word, Qt::CaseInsensitive)) found << deal;
        // A positive requested size is capped at 100. Otherwise the plain fixture's rowsPerPage is
        // used, and if that is absent or not a number the max below makes it 1.
        const int perPage = request.field("rows_per_page").toInt() > 0
                                ? std::min(request.field("rows_per_page").toInt(), 100)
                                : state.fixtureData("deal/history.json").value("rowsPerPage").toString().toInt();
        const int page = std::max(1, request.field("page").toInt());
        // ShopPaging::page gets the matches, the page and the size, with each row mapped to
        // itself.
        return ShopReply::ok(ShopPaging::page(found, page, std::max(perPage, 1), [](const QJsonObject &row) { return row; }));
    }
    // Without a page field page 1 is served. The page text goes into the path itself, so it must
    // pass isPlainID.
    const QString page = request.hasField("page") ? request.field("page") : QStringLiteral("1");
    if (!ShopCatalog::isPlainID(page)) return ShopReply::refused(QStringLiteral("参数错误"));
    const QJsonValue data = state.fixtureValue("deal/history." + page + ".json");
    if (data.isObject()) return ShopReply::ok(data);
    // A page past the last is page 1's fixture with its rows emptied and both page fields set to
    // the requested text, so the client sees an empty page rather than a refusal.
    QJsonObject empty = state.fixtureData("deal/history.1.json");
    empty.insert("rows", QJsonArray());
    empty.insert("pageIndex", page);
    empty.insert("pageNumber", page);
    return ShopReply::ok(empty);
}

// Answers the first size whose sku matches exactly, or an empty object, which callers take to mean
// no such size.
QJsonObject sizeWithSku(const QJsonArray &sizes, const QString &sku) {
    for (const QJsonValue &size : sizes)
        if (size.toObject().value("sku").toString() == sku) return size.toObject();
    return {};
}

// Fields every cart line shares, with quantity 0; callers add price, name, attribute and image.
// item_key is "k_" plus the hash id, or the product id when there is none, then the sku from its
// first hyphen on. Sku "P9-RED" with hash "ab" gives "k_ab-RED"; a sku without a hyphen adds
// nothing.
QJsonObject baseLine(const QString &sku, const QString &hashID, const QString &productID, const QString &category) {
    return QJsonObject{{"order_id", ""},
                       {"sku_no", sku},
                       {"deal_hash_id", hashID},
                       {"product_id", productID},
                       {"quantity", "0"},
                       {"item_category", category},
                       {"item_delivery_fee", "0"},
                       {"shipping_system_id", "1"},
                       {"shipping_system_type", "self"},
                       {"special_deal_group_name", ""},
                       {"user_purchase_limit", "5"},
                       {"site", "lanqi"},
                       {"is_free_shipping", "1"},
                       {"redeem_lowest_total_price", "0"},
                       {"item_key", "k_" + (hashID.isEmpty() ? productID : hashID) +
                                        (sku.contains('-') ? sku.mid(sku.indexOf('-')) : QString())}};
}

}  // namespace

// Answers nullopt on refusal and writes the text only when `refusal` is not null. With a hash id
// it tries the deal detail, then the brand-sale detail, then the cart's exchange offers. Without
// one it searches the mall detail fixtures by sku, then the mall catalogue.
std::optional<QJsonObject> ShopCatalog::cartLine(const ShopState &state, const QString &sku, const QString &hashID,
                                                 QString *refusal) {
    const auto refuse = [refusal](const QString &text) {
        if (refusal) *refusal = text;
        return std::nullopt;
    };
    if (!hashID.isEmpty()) {
        if (!isPlainID(hashID)) return refuse(QStringLiteral("商品不存在"));
        // A deal, or a brand-sale product.
        for (const char *path : {"deal/detail.", "pop/detail."}) {
            const QJsonObject deal = state.fixtureData(QString::fromLatin1(path) + hashID + ".json");
            // A missing detail reads as an empty object and moves on to the next folder.
            if (deal.isEmpty()) continue;
            const QJsonObject size = sizeWithSku(deal.value("size").toArray(), sku);
            // A detail that exists but lacks this sku refuses at once; the next source is not
            // tried.
            if (size.isEmpty()) return refuse(QStringLiteral("请选择商品规格"));
            // Status "2" on the deal, or has_stock "0" on the chosen size, both count as sold out.
            if (deal.value("status").toString() == QLatin1String("2") ||
                size.value("has_stock").toString() == QLatin1String("0"))
                return refuse(QStringLiteral("该商品已售罄"));
            // Brand-sale lines take category "media", deal lines "deal".
            const bool media = QLatin1String(path) == QLatin1String("pop/detail.");
            QJsonObject line = baseLine(sku, hashID, deal.value("product_id").toString(), media ? "media" : "deal");
            // A brand sale is no 包邮: its order pays the brand's own delivery.
            if (media) {
                line.insert("is_free_shipping", "0");
                // The delivery fee is the media group's delivery_fee from the cart confirmation
                // fixture, through cents and back over 100. If several media groups appear, the
                // last one wins.
                for (const QJsonValue &cart : state.fixtureData("cart/confirmation.json").value("cart").toArray())
                    if (cart["group"].toString() == QLatin1String("media"))
                        line.insert("item_delivery_fee", QString::number(ShopMoney::cents(cart["delivery_fee"]) / 100));
            }
            line.insert("item_price", deal.value("discounted_price"));
            line.insert("item_short_name", deal.value("product_name"));
            line.insert("attribute", size.value("name"));
            line.insert("image", deal.value("image"));
            return line;
        }
        // A low-price exchange of the cart.
        for (const QJsonValue &offer : state.fixtureData("cart/show.json").value("gift_items").toArray()) {
            for (const QJsonValue &value : offer.toObject().value("deals").toArray()) {
                const QJsonObject gift = value.toObject();
                if (gift.value("hash_id").toString() != hashID) continue;
                if (gift.value("sku_no").toString() != sku) return refuse(QStringLiteral("请选择商品规格"));
                if (gift.value("sold_out").toString() == QLatin1String("1")) return refuse(QStringLiteral("该商品已售罄"));
                // An exchange line uses the hash id as its product id and a purchase limit of 1 in
                // place of the default 5.
                QJsonObject line = baseLine(sku, hashID, hashID, "redeem");
                line.insert("item_price", gift.value("discounted_price"));
                line.insert("item_short_name", gift.value("short_name"));
                line.insert("attribute", "换购");
                line.insert("image", gift.value("img"));
                line.insert("user_purchase_limit", "1");
                return line;
            }
        }
        return refuse(QStringLiteral("商品不存在"));
    }
    // A mall product, found by its size.
    const QDir mall(state.server().fixturesDir() + "/mall");
    for (const QString &name : mall.entryList({"detail.*.json"}, QDir::Files, QDir::Name)) {
        // Files with "broken" in their name are skipped, as registerProductPages also skips them.
        if (name.contains("broken")) continue;
        const QJsonObject product = state.fixtureData("mall/" + name);
        const QJsonObject size = sizeWithSku(product.value("size").toArray(), sku);
        if (size.isEmpty()) continue;
        // A size without stock, or a product marked not sellable, refuses instead of trying later
        // files.
        if (size.value("has_stock").toString() == QLatin1String("0") ||
            product.value("is_sellable").toString() == QLatin1String("0"))
            return refuse(QStringLiteral("该商品已售罄"));
        QJsonObject line = baseLine(sku, QString(), product.value("product_id").toString(), "product");
        line.insert("item_price", product.value("sale_price"));
        line.insert("item_short_name", product.value("product_name"));
        line.insert("attribute", size.value("name"));
        line.insert("image", product.value("img"));
        return line;
    }
    // A product of the mall catalogue without a fixture of its own.
    if (const QJsonObject product = mallCatalogueDetailBySku(state, sku); !product.isEmpty()) {
        QJsonObject line = baseLine(sku, QString(), product.value("product_id").toString(), "product");
        line.insert("item_price", product.value("sale_price"));
        line.insert("item_short_name", product.value("product_name"));
        line.insert("attribute", QStringLiteral("标准装"));
        line.insert("image", product.value("img"));
        return line;
    }
    return refuse(QStringLiteral("商品不存在"));
}

namespace {
// The product's picture at another size: "<origin>/img/deal_hd0901_300x300.png" at 600 x 400.
QString pictureAt(const QString &picture, int width, int height) {
    // Only a trailing "_WxH.png", with 1 to 4 digits on each side, is rewritten, and \1 keeps the
    // extension. Any other picture comes back unchanged.
    static const QRegularExpression size(QStringLiteral("_\\d{1,4}x\\d{1,4}(\\.png)$"));
    QString resized = picture;
    return resized.replace(size, QStringLiteral("_%1x%2\\1").arg(width).arg(height));
}

enum class ProductPage { Detail, Pictures, Product };

// One of a product's pages, made from its detail.
SandboxReply productPageReply(const QJsonObject &detail, ProductPage page, bool mall) {
    // Title and price are HTML-escaped once here and placed as they are; image URLs are escaped
    // where each is used.
    const QString title = detail.value("product_name").toString().toHtmlEscaped();
    // Mall details name their image and price fields differently from deal and brand-sale details.
    const QString image = detail.value(mall ? "img" : "image").toString();
    const QString price = detail.value(mall ? "sale_price" : "discounted_price").toString().toHtmlEscaped();
    // Each picture asks for a file twice its shown size, so picture(300, 200) requests 600x400 and
    // shows it at 300x200.
    const auto picture = [&](int width, int height) {
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\">")
            .arg(pictureAt(image, width * 2, height * 2).toHtmlEscaped())
            .arg(width)
            .arg(height)
            .arg(title);
    };
    QString body;
    if (page == ProductPage::Detail)
        body = QStringLiteral("<h3>%1</h3><p>蓝琪价：<b>￥%2</b></p><p>正品保证，假一赔三。</p>%3%4"
                              "<p class=\"note\">共2张图片 · 蓝琪优选</p>")
                   .arg(title, price, picture(300, 300), picture(300, 200));
    else if (page == ProductPage::Pictures)
        body = QStringLiteral("<p>实拍图</p><img src=\"%1\" width=\"300\" height=\"300\">").arg(image.toHtmlEscaped());
    else
        body = QStringLiteral("<h3>%1</h3><img src=\"%2\" width=\"300\" height=\"300\"><p>￥%3</p>")
                   .arg(title, image.toHtmlEscaped(), price);
    // The suffix is appended to the title; the product page has none.
    const QString kind = page == ProductPage::Detail     ? QStringLiteral(" 详情")
                         : page == ProductPage::Pictures ? QStringLiteral(" 实拍")
                                                         : QString();
    SandboxReply reply;
    reply.contentType = "text/html; charset=utf-8";
    // One template wraps all three kinds of page; only the title suffix and the body differ.
    reply.body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1%2</title>"
                                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                "<style>body{margin:0;padding:10px 12px;font-family:sans-serif;color:#333}"
                                "h3{color:#ED145B;font-size:17px}img{display:block;max-width:100%;height:auto;"
                                "margin:8px auto}.note{color:#999;font-size:12px;border-top:1px solid #eee;"
                                "padding-top:8px}</style></head><body>%3</body></html>")
                     .arg(title, kind, body)
                     .toUtf8();
    return reply;
}

// The "详情", "实拍" and product pages of a product without page files of its own, made from its
// detail as `detailOf` answers it.
void registerPagesOf(SandboxServer &server, const QString &id, bool mall,
                     const std::function<QJsonObject()> &detailOf) {
    // One route per page kind, under m/product/ for mall ids and m/deal/ otherwise: id "ab" gives
    // m/deal/ab/detail.html, m/deal/ab/pictures.html and m/deal/ab.html.
    for (const ProductPage page : {ProductPage::Detail, ProductPage::Pictures, ProductPage::Product}) {
        const QString key = (mall ? "m/product/" : "m/deal/") + id +
                            (page == ProductPage::Detail     ? "/detail.html"
                             : page == ProductPage::Pictures ? "/pictures.html"
                                                             : ".html");
        // A page file that already exists under the fixtures gets no generated handler.
        if (QFile::exists(server.fixturesDir() + "/" + key)) continue;
        // detailOf is called on each request, so the page shows the detail as it is at that
        // moment.
        server.handle(key, [detailOf, page, mall](const SandboxRequest &) { return productPageReply(detailOf(), page, mall); });
    }
}

// The pages of every deal, brand-sale and mall product, those of the mall catalogue included:
// the product screens load them by the addresses its detail names.
void registerProductPages(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    for (const char *folder : {"deal", "pop", "mall"}) {
        // Brand-sale pages go under m/deal/ like deal pages; only the mall folder uses m/product/.
        const bool mall = QLatin1String(folder) == QLatin1String("mall");
        const QDir details(server.fixturesDir() + '/' + folder);
        for (const QString &name : details.entryList({"detail.*.json"}, QDir::Files, QDir::Name)) {
            // Drops "detail." (7 characters) and ".json" (5), so "detail.ab12.json" gives "ab12".
            const QString id = name.mid(7, name.size() - 12);
            if (name.contains("broken") || !ShopCatalog::isPlainID(id)) continue;
            const QString fixture = QString::fromLatin1(folder) + '/' + name;
            registerPagesOf(server, id, mall, [state, fixture] { return state->fixtureData(fixture); });
        }
    }
    for (const QJsonObject &row : ShopCatalog::mallCatalogueRows(*state)) {
        const QString id = row.value("product_id").toString();
        // Catalogue products that have their own detail fixture were already registered by the
        // folder loop.
        if (QFile::exists(server.fixturesDir() + "/mall/detail." + id + ".json")) continue;
        registerPagesOf(server, id, true, [state, id] {
            // The catalogue detail is read under the state mutex, as the mall/detail.json route
            // does.
            std::lock_guard lock(state->mutex());
            return ShopCatalog::mallCatalogueDetail(*state, id);
        });
    }
}
}  // namespace

// Product pages are registered before the JSON routes, and the mall handlers last.
void registerCatalogHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    registerProductPages(server, state);
    // The free gift the cart adds is drawn as what it is, a small bottle of rose water.
    server.setCaption(QStringLiteral("gift_free_300x300.png"), QStringLiteral("花间集玫瑰纯露小样 30ml"));
    server.handle("deal/detail.json", dealDetailHandler(state));
    server.handle("pop/detail.json", saleProductHandler(state));
    // A product's own fixture first, else its catalogue entry.
    server.handle("mall/detail.json", [state, fixture = itemHandler(state, "mall/detail.json", "product_id",
                                                                    kDetailNotFound)](
                                          const SandboxRequest &request) {
        // The product's own fixture, with its report count, comes first. Only an absent fixture
        // falls to the catalogue; a bad id or an unknown product reaches the stored handler.
        const QString id = request.field("product_id");
        if (ShopCatalog::isPlainID(id)) {
            const QJsonValue stored = state->fixtureValue("mall/detail." + id + ".json");
            if (stored.isObject()) return ShopReply::ok(withReportCount(*state, stored.toObject()));
            // A fixture that exists but is not an object skips the catalogue and is served raw by
            // the stored handler.
            if (stored.isUndefined()) {
                std::lock_guard lock(state->mutex());
                const QJsonObject detail = ShopCatalog::mallCatalogueDetail(*state, id);
                if (!detail.isEmpty()) return ShopReply::ok(withReportCount(*state, detail));
            }
        }
        // Refuses with kDetailNotFound when nothing was found, or serves a non-object fixture as
        // it stands.
        return fixture(request);
    });
    server.handle("pop/home.json", brandSalesHandler(state));
    server.handle("pop/list.json", saleProductsHandler(state));
    server.handle("activity/deal.json", activityHandler(state, "activity/deal.json"));
    server.handle("activity/mall.json", activityHandler(state, "activity/mall.json"));
    server.handle("deal/history.json",
                  [state](const SandboxRequest &request) { return historyPage(*state, request); });
    registerMallHandlers(server, state);
}
