// The mall's hot products: the catalogue's products, most bought first, each row as the
// catalogue lists it (so it opens the product with the same figures), a page of "rows_per_page"
// but never more than the page size the fixture's answer names ("rowPerPage", 20); a page past
// the last has no rows.
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// The catalogue's products, most bought first.
QList<QJsonObject> hotRanking(const ShopState &state) {
    QList<QJsonObject> ranked = ShopCatalog::mallCatalogueRows(state);
    std::stable_sort(ranked.begin(), ranked.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("buyer_number").toString().toInt() > b.value("buyer_number").toString().toInt();
    });
    return ranked;
}

SandboxReply hotProductsPage(const ShopState &state, const SandboxRequest &request) {
    const QList<QJsonObject> ranked = hotRanking(state);
    const int largest = std::max(1, state.fixtureData("mall/hotproducts.json").value("rowPerPage").toString().toInt());
    const int asked = request.field("rows_per_page").toInt();
    const int perPage = asked > 0 ? std::min(asked, largest) : largest;
    const int page = std::max(1, request.field("page").toInt());
    QJsonObject data = ShopPaging::page(ranked, page, perPage, [](const QJsonObject &row) { return row; });
    // This answer names its page size "rowPerPage".
    data.insert("rowPerPage", data.take("rowsPerPage"));
    return ShopReply::ok(data);
}

// A store named by its domain ("label"). The fixture is the one store with its own page; the
// other home stores answer their brand with no star products, so the store lists the brand's
// catalogue instead of another brand's page.
SandboxReply flagshipStore(const ShopState &state, const SandboxRequest &request) {
    static const struct {
        const char *domain, *brandID, *name;
    } stores[] = {{"yurongtang", "105", "玉容堂"}};
    QJsonObject data = state.fixtureData("mall/flagshipstore.json");
    const QString label = request.field("label");
    for (const auto &store : stores) {
        if (label != QLatin1String(store.domain)) continue;
        const QString name = QString::fromUtf8(store.name);
        data = QJsonObject{{"info", QJsonObject{{"brand_id", store.brandID},
                                                {"chinese_name", name},
                                                {"store_domain", label},
                                                {"store_title", name + QStringLiteral("官方旗舰店")}}},
                           {"star_products", QJsonArray()}};
    }
    return ShopReply::ok(data);
}

// The mall home as stored, its 最近热销 the hot list's first three: the fixture holds none of its
// own, so the two cannot part.
SandboxReply mallHome(const ShopState &state, const SandboxRequest &request) {
    const std::optional<QByteArray> stored = state.server().fixture(request.path);
    if (!stored) return SandboxReply::envelope(QJsonValue::Null, "0", "10404", QStringLiteral("接口不存在"), 404);
    QJsonObject envelope = QJsonDocument::fromJson(*stored).object();
    QJsonObject data = envelope.value("data").toObject();
    if (data.isEmpty()) return SandboxReply{200, *stored};
    data.insert("hot_products", ShopCatalog::mallHomeHotProducts(state));
    envelope.insert("data", data);
    return SandboxReply{200, QJsonDocument(envelope).toJson()};
}

}  // namespace

QJsonArray ShopCatalog::mallHomeHotProducts(const ShopState &state) {
    QJsonArray first;
    for (const QJsonObject &row : hotRanking(state).mid(0, 3)) first.append(row);
    return first;
}

void registerMallHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("mall/hotproducts.json",
                  [state](const SandboxRequest &request) { return hotProductsPage(*state, request); });
    server.handle("mall/home_v2.json", [state](const SandboxRequest &request) { return mallHome(*state, request); });
    server.handle("mall/flagshipstore.json",
                  [state](const SandboxRequest &request) { return flagshipStore(*state, request); });
    registerMallFilterHandlers(server, state);
}
