// The review host: a product's own report pages ("ajax/reports_aggregate.<product_id>.json" for
// the first, ".<product_id>.p<page>.json" for the next ones) when it has them, else none; one
// report in full by its id ("ajax/report_info.<report_id>.json"), else the plain one.
#include <QJsonArray>
#include <QJsonObject>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// A page without reports, numbered as asked, in the shape of the plain page: a product without
// reports of its own shows none rather than another product's.
QJsonObject emptyReportsPage(const ShopState &state, int page) {
    QJsonObject empty = state.fixtureData("ajax/reports_aggregate.json");
    QJsonObject counts = empty.value("ratingcnt").toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) it.value() = QStringLiteral("0");
    QJsonObject summary = empty.value("init_data").toObject();
    for (auto it = summary.begin(); it != summary.end(); ++it)
        it.value() = it.value().isArray() ? QJsonValue(QJsonArray()) : QJsonValue(QStringLiteral("0"));
    empty.insert("rows", QJsonArray());
    empty.insert("rowCount", "0");
    empty.insert("pageCount", "0");
    empty.insert("pageNumber", QString::number(page));
    empty.insert("pageIndex", QString::number(page));
    empty.insert("ratingcnt", counts);
    empty.insert("init_data", summary);
    return empty;
}

}  // namespace

QJsonObject ShopCatalog::reportsPage(const ShopState &state, const QString &productID, int page) {
    page = std::max(1, page);
    if (!isPlainID(productID)) return emptyReportsPage(state, page);
    const QJsonValue firstPage = state.fixtureValue("ajax/reports_aggregate." + productID + ".json");
    if (!firstPage.isObject()) return emptyReportsPage(state, page);
    if (page == 1) return firstPage.toObject();
    const QJsonValue later =
        state.fixtureValue("ajax/reports_aggregate." + productID + ".p" + QString::number(page) + ".json");
    if (later.isObject()) return later.toObject();
    // Past the last page: no rows, numbered as asked.
    QJsonObject empty = firstPage.toObject();
    empty.insert("rows", QJsonArray());
    empty.insert("pageNumber", QString::number(page));
    empty.insert("pageIndex", QString::number(page));
    return empty;
}

int ShopCatalog::reportCount(const ShopState &state, const QString &productID) {
    return reportsPage(state, productID, 1).value("rowCount").toString().toInt();
}

void registerReviewHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("ajax/reports_aggregate.json", [state](const SandboxRequest &request) {
        bool numbered = false;
        const int page = request.field("page").toInt(&numbered);
        return ShopReply::ok(ShopCatalog::reportsPage(*state, request.field("product_id"), numbered ? page : 1));
    });
    server.handle("ajax/report_info.json", [state](const SandboxRequest &request) {
        const QString report = request.field("report_id");
        if (ShopCatalog::isPlainID(report)) {
            const QJsonValue data = state->fixtureValue("ajax/report_info." + report + ".json");
            if (data.isObject()) return ShopReply::ok(data);
        }
        return ShopReply::ok(state->fixtureValue("ajax/report_info.json"));
    });
}
