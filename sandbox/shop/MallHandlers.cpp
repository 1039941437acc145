// The mall's hot products: 250 of them, ranked, served 100 ("rows_per_page") to a page.
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

constexpr int kHotProducts = 250;

SandboxReply hotProductsPage(const ShopState &state, const SandboxRequest &request) {
    static const char *const variants[] = {"", " 旅行装", " 限定版", " 礼盒装", " 升级版"};
    const QJsonArray base = state.fixtureData("mall/hotproducts.json").value("rows").toArray();
    const int perPage = std::clamp(request.field("rows_per_page").toInt(), 1, 100);
    const int pageCount = (kHotProducts + perPage - 1) / perPage;
    const int page = std::clamp(request.field("page").toInt(), 1, pageCount);
    QJsonArray rows;
    for (int rank = (page - 1) * perPage; rank < std::min(kHotProducts, page * perPage); ++rank) {
        QJsonObject row = base.at(rank % base.size()).toObject();
        const int round = rank / int(base.size());
        row.insert("product_name", row.value("product_name").toString() +
                                       QString::fromUtf8(variants[round % std::size(variants)]));
        row.insert("buyer_number", QString::number(2000 - rank * 7));
        rows.append(row);
    }
    return ShopReply::ok(QJsonObject{{"rows", rows},
                                     {"rowCount", QString::number(kHotProducts)},
                                     {"rowPerPage", QString::number(perPage)},
                                     {"pageIndex", QString::number(page)},
                                     {"pageNumber", QString::number(page)},
                                     {"pageCount", QString::number(pageCount)}});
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

}  // namespace

void registerMallHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("mall/hotproducts.json",
                  [state](const SandboxRequest &request) { return hotProductsPage(*state, request); });
    server.handle("mall/flagshipstore.json",
                  [state](const SandboxRequest &request) { return flagshipStore(*state, request); });
    registerMallFilterHandlers(server, state);
}
