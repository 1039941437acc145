// Keyword search over the shop's catalogue (the deals on sale and the mall's products), paged and
// sorted as the client asks; the products of a cash coupon by its scope; suggestions the search finds.
#include <algorithm>

#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/SearchHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// A search row of a product, with the figures its detail gives.
QJsonObject searchRow(const QJsonObject &detail, bool mall) {
    const QString name = detail.value("product_name").toString();
    return QJsonObject{{"discount", detail.value("discount")},
                       {"buyer_number", detail.value("buyer_number")},
                       {"hash_id", mall ? QString() : detail.value("hash_id").toString()},
                       {"product_id", detail.value("product_id")},
                       {"short_name", name.section(' ', 0, 0)},
                       {"product_name", name},
                       {"image", detail.value(mall ? "img" : "image")},
                       {"discounted_price", detail.value(mall ? "sale_price" : "discounted_price")},
                       {"original_price", detail.value(mall ? "market_price" : "original_price")},
                       {"rating", detail.value("rating")},
                       {"tag", mall ? detail.value("tag").toString() : QString()},
                       {"status", detail.value("status").toString().isEmpty() ? QStringLiteral("1") : detail.value("status").toString()},
                       {"category", mall ? "mall" : "deal"}};
}

// Every product the search knows, once each: the deals on sale (today's and the luxury list's)
// and the mall catalogue, each row with the figures its detail opens with.
QList<QJsonObject> catalogue(const ShopState &state) {
    QList<QJsonObject> rows;
    QStringList seen;
    for (const char *list : {"deal/home_deals_v2.json", "deal/luxury.json"})
        for (const QJsonValue &value : state.fixtureData(list).value("rows").toArray()) {
            const QString id = value["hash_id"].toString();
            const QJsonObject detail =
                ShopCatalog::isPlainID(id) ? state.fixtureData("deal/detail." + id + ".json") : QJsonObject();
            if (detail.isEmpty() || seen.contains(id)) continue;
            seen << id;
            rows << searchRow(detail, false);
        }
    for (const QJsonObject &row : ShopCatalog::mallCatalogueRows(state)) {
        const QString id = row.value("product_id").toString();
        const QJsonObject stored = state.fixtureData("mall/detail." + id + ".json");
        rows << searchRow(stored.isEmpty() ? row : stored, true);
    }
    return rows;
}

// The products whose names hold the word.
QList<QJsonObject> matchesSearchHandlers(const ShopState &state, const QString &word) {
    QList<QJsonObject> found;
    if (word.trimmed().isEmpty()) return found;
    for (const QJsonObject &row : catalogue(state))
        if (row.value("product_name").toString().contains(word.trimmed(), Qt::CaseInsensitive)) found << row;
    return found;
}

// "11" sales, "20"/"21" price, "01" popularity, "31" newest (here: by discount);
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
        std::lock_guard lock(state->mutex());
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
    // Words the search finds, each holding the typed word where the search looks for it (anywhere
    // in a name): the fixture's words first, then the names of the products found (the short
    // name when it holds the word, else the whole name); those that begin with the word lead.
    server.handle("search/suggestion.json", [state](const SandboxRequest &request) {
        const QString word = request.field("keyword").trimmed();
        QStringList words;
        for (const QJsonValue &value : state->fixtureValue("search/suggestion.json").toArray()) words << value.toString();
        std::lock_guard lock(state->mutex());
        const QList<QJsonObject> products = catalogue(*state);
        for (const QJsonObject &row : products) {
            const QString shortName = row.value("short_name").toString();
            words << (word.isEmpty() || shortName.contains(word, Qt::CaseInsensitive) ? shortName
                                                                                       : row.value("product_name").toString());
        }
        const auto found = [&products](const QString &candidate) {
            return std::any_of(products.begin(), products.end(), [&](const QJsonObject &row) {
                return row.value("product_name").toString().contains(candidate, Qt::CaseInsensitive);
            });
        };
        QStringList chosen;
        for (const QString &candidate : words) {
            if (candidate.trimmed().isEmpty() || chosen.contains(candidate)) continue;
            if (!candidate.contains(word, Qt::CaseInsensitive) || !found(candidate)) continue;
            chosen << candidate;
        }
        std::stable_partition(chosen.begin(), chosen.end(),
                              [&word](const QString &candidate) { return candidate.startsWith(word, Qt::CaseInsensitive); });
        QJsonArray out;
        for (const QString &candidate : chosen.mid(0, 8)) out.append(candidate);
        return ShopReply::ok(out);
    });
}
