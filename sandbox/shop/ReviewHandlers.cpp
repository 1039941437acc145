// The review host's report pages: a product's own page ("ajax/reports_aggregate.<product_id>.json")
// when there is one, else the plain one.
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

void registerReviewHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    server.handle("ajax/reports_aggregate.json", [state](const SandboxRequest &request) {
        const QString product = request.field("product_id");
        if (ShopCatalog::isPlainID(product)) {
            const QJsonValue data =
                state->fixtureValue("ajax/reports_aggregate." + product + ".json");
            if (data.isObject()) return ShopReply::ok(data);
        }
        return ShopReply::ok(state->fixtureValue("ajax/reports_aggregate.json"));
    });
}
