// Keyword search over a small catalogue (the search, coupon and hot-product fixtures), paged and
// sorted as the client asks; the products of a cash coupon by its scope; suggestions by prefix.
#include <algorithm>

#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/SearchHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// Words whose results are stretched to a fixed count with variants of the matching products
// (same ids, so each opens its product), so that paging has something to page through.
struct Stretch {
    const char *word;
    int count;
};
const Stretch kStretched[] = {{"面膜", 45}, {"精华", 20}};

// Every product the search knows, in the shape of a search row, once each.
QList<QJsonObject> catalogue(const ShopState &state) {
    QList<QJsonObject> rows;
    QStringList ids;
    auto add = [&](const QJsonObject &row) {
        const QString id = row.value("product_id").toString();
        if (ids.contains(id)) return;
        ids << id;
        rows << row;
    };
    for (const char *path : {"search/data.json", "promo_cards/allow_product_list.json"})
        for (const QJsonValue &value : state.fixtureData(path).value("rows").toArray()) add(value.toObject());
    for (const QJsonValue &value : state.fixtureData("mall/hotproducts.json").value("rows").toArray()) {
        const QJsonObject hot = value.toObject();
        const QString name = hot.value("product_name").toString();
        add(QJsonObject{{"discount", hot.value("discount")},
                        {"buyer_number", hot.value("buyer_number")},
                        {"hash_id", ""},
                        {"product_id", hot.value("product_id")},
                        {"short_name", name.section(' ', 0, 0)},
                        {"product_name", name},
                        {"image", hot.value("img")},
                        {"discounted_price", hot.value("sale_price")},
                        {"original_price", hot.value("market_price")},
                        {"rating", hot.value("rating")},
                        {"tag", hot.value("tag")},
                        {"status", "1"},
                        {"category", "mall"}});
    }
    return rows;
}

QList<QJsonObject> matchesSearchHandlers(const ShopState &state, const QString &word) {
    QList<QJsonObject> found;
    if (word.trimmed().isEmpty()) return found;
    for (const QJsonObject &row : catalogue(state))
        if (row.value("product_name").toString().contains(word.trimmed(), Qt::CaseInsensitive)) found << row;
    int target = int(found.size());
    for (const Stretch &s : kStretched)
        if (word.trimmed() == QString::fromUtf8(s.word)) target = s.count;
    static const char *const variants[] = {" 旅行装", " 限定版", " 礼盒装", " 升级版", " 加量装"};
    const qsizetype base = found.size();
    for (int i = int(base); base > 0 && i < target; ++i) {
        QJsonObject row = found.at(i % base);
        const int round = i / int(base);
        const QString variant = QString::fromUtf8(variants[(round - 1) % std::size(variants)]);
        row.insert("product_name", row.value("product_name").toString() + variant);
        row.insert("short_name", row.value("short_name").toString() + variant);
        row.insert("buyer_number", QString::number(row.value("buyer_number").toString().toInt() / (round + 1) + i));
        row.insert("rating", QString::number(4.0 + (i % 10) / 10.0, 'f', 1));
        found << row;
    }
    return found;
}

// "11" sales, "20"/"21" price, "01" popularity, "31" newest (here: the newest variants first);
// the second digit 1 for descending.
void sortRows(QList<QJsonObject> &rows, const QString &code) {
    if (code.size() != 2) return;
    const bool descending = code.at(1) == '1';
    QString key;
    switch (code.at(0).toLatin1()) {
    case '0': key = QStringLiteral("rating"); break;
    case '1': key = QStringLiteral("buyer_number"); break;
    case '2': key = QStringLiteral("discounted_price"); break;
    case '3': key = QStringLiteral("discount"); break;
    default: return;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        const double x = a.value(key).toString().toDouble(), y = b.value(key).toString().toDouble();
        return descending ? x > y : x < y;
    });
}

SandboxReply pageSearchHandlers(QList<QJsonObject> rows, const SandboxRequest &request) {
    sortRows(rows, request.field("sort"));
    const int perPage = std::clamp(request.hasField("rows_per_page") ? request.field("rows_per_page").toInt() : 20, 1, 100);
    const int pageCount = int((rows.size() + perPage - 1) / perPage);
    const int index = std::max(1, request.field("page").toInt());
    QJsonArray out;
    for (qsizetype i = qsizetype(index - 1) * perPage; i < rows.size() && i < qsizetype(index) * perPage; ++i)
        out.append(rows.at(i));
    return ShopReply::ok(QJsonObject{{"rows", out},
                                     {"recommend_products", QJsonArray()},
                                     {"rowCount", QString::number(rows.size())},
                                     {"rowsPerPage", QString::number(perPage)},
                                     {"pageIndex", QString::number(index)},
                                     {"pageNumber", QString::number(index)},
                                     {"pageCount", QString::number(pageCount)}});
}

}  // namespace

void registerSearchHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("search/data.json", [state](const SandboxRequest &request) {
        return pageSearchHandlers(matchesSearchHandlers(*state, request.field("search")), request);
    });
    // Coupon "15" may buy the fixture's products; any other scope none.
    server.handle("promo_cards/allow_product_list.json", [state](const SandboxRequest &request) {
        QList<QJsonObject> rows;
        if (request.field("scope_id") == QLatin1String("15"))
            for (const QJsonValue &value : state->fixtureData("promo_cards/allow_product_list.json").value("rows").toArray())
                rows << value.toObject();
        return pageSearchHandlers(rows, request);
    });
    server.handle("search/suggestion.json", [state](const SandboxRequest &request) {
        const QString word = request.field("keyword").trimmed();
        QStringList words;
        for (const QJsonValue &value : state->fixtureValue("search/suggestion.json").toArray()) words << value.toString();
        for (const QJsonObject &row : catalogue(*state)) words << row.value("short_name").toString();
        QJsonArray out;
        QStringList seen;
        for (const QString &candidate : words) {
            if (candidate.isEmpty() || seen.contains(candidate)) continue;
            if (!word.isEmpty() && !candidate.startsWith(word, Qt::CaseInsensitive)) continue;
            seen << candidate;
            out.append(candidate);
            if (out.size() == 8) break;
        }
        return ShopReply::ok(out);
    });
}
