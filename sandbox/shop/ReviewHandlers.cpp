// The review host: a product's own report pages ("ajax/reports_aggregate.<product_id>.json" for
// the first, ".<product_id>.p<page>.json" for the next ones) when it has them, else the plain
// page; one report in full by its id ("ajax/report_info.<report_id>.json"), else the plain one.
#include <QJsonArray>
#include <QJsonObject>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

void registerReviewHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("ajax/reports_aggregate.json", [state](const SandboxRequest &request) {
        const QString product = request.field("product_id");
        bool numbered = false;
        const int page = request.field("page").toInt(&numbered);
        if (ShopCatalog::isPlainID(product)) {
            const QString first = "ajax/reports_aggregate." + product + ".json";
            const QJsonValue firstPage = state->fixtureValue(first);
            if (firstPage.isObject()) {
                if (!numbered || page <= 1) return ShopReply::ok(firstPage);
                const QJsonValue later = state->fixtureValue(
                    "ajax/reports_aggregate." + product + ".p" + QString::number(page) + ".json");
                if (later.isObject()) return ShopReply::ok(later);
                // Past the last page: no rows, numbered as asked.
                QJsonObject empty = firstPage.toObject();
                empty.insert("rows", QJsonArray());
                empty.insert("pageNumber", QString::number(page));
                empty.insert("pageIndex", QString::number(page));
                return ShopReply::ok(empty);
            }
        }
        return ShopReply::ok(state->fixtureValue("ajax/reports_aggregate.json"));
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
