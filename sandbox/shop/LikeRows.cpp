/*
 * Builds each row of a shopper's like list. The constructor reads the fixtures' own like rows and
 * every usable deal detail once. row() then answers, in this order: the fixture row, a row filled
 * from a deal, a row filled from the mall detail or catalogue, or a bare row holding only the id.
 * The state is held by reference and read again in row(), so it must outlive the object.
 */
#include "sandbox/shop/LikeRows.h"

#include <QDir>
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AccountState.h"
#include "sandbox/shop/ShopState.h"

ShopLikeRows::ShopLikeRows(const ShopState &state) : m_state(state) {
    // Rows are keyed by product_id, so a later row with the same id replaces an earlier one.
    for (const QJsonValue &row : state.fixtureData("like/likes.json").value("rows").toArray())
        m_fixtureRows.insert(row.toObject().value("product_id").toString(), row.toObject());
    const QDir deals(state.server().fixturesDir() + "/deal");
    // Files are visited in name order, and the first usable detail for a product id is kept. Names
    // containing "broken" are skipped.
    for (const QString &name : deals.entryList({QStringLiteral("detail.*.json")}, QDir::Files, QDir::Name)) {
        if (name.contains(QLatin1String("broken"))) continue;
        const QJsonObject detail = state.fixtureData("deal/" + name);
        const QString id = detail.value("product_id").toString();
        // A detail counts as a deal only with both a product id and a hash id.
        if (!id.isEmpty() && !detail.value("hash_id").toString().isEmpty() && !m_deals.contains(id))
            m_deals.insert(id, detail);
    }
}

QJsonObject ShopLikeRows::row(const ShopAccount &account, const QString &productID) const {
    // A fixture row is answered unchanged, so its subscribe_type does not follow the account's
    // subscriptions.
    if (const auto fixture = m_fixtureRows.constFind(productID); fixture != m_fixtureRows.cend()) return *fixture;
    QJsonObject row{{"subscribe_type", account.subscriptions.contains(productID) ? "1" : "0"},
                    {"sale_type", "0"},
                    {"hash_id", ""},
                    {"product_id", productID},
                    {"name", ""},
                    {"img", ""},
                    {"tag", ""}};
    // A missing time reads as 0, so a detail lacking both times counts as ended (0 <= 0). An
    // end_time of 1000 against a server_current_time of 1000 has ended too.
    if (const auto deal = m_deals.constFind(productID); deal != m_deals.cend()) {
        // On sale while it is neither sold out nor ended (its times are read against its own
        // server time, as the detail shows them).
        const bool ended = deal->value("end_time").toString().toLongLong() <=
                           deal->value("server_current_time").toString().toLongLong();
        row.insert("name", deal->value("product_name"));
        row.insert("img", deal->value("image"));
        row.insert("hash_id", deal->value("hash_id"));
        row.insert("sale_type", deal->value("status").toString() == QLatin1String("1") && !ended ? "1" : "0");
        return row;
    }
    // Only a plain id is looked up among the mall details. Otherwise, or when that file gives an
    // empty object, the catalogue is asked.
    QJsonObject product = ShopCatalog::isPlainID(productID) ? m_state.fixtureData("mall/detail." + productID + ".json")
                                                            : QJsonObject();
    if (product.isEmpty()) product = ShopCatalog::mallCatalogueDetail(m_state, productID);
    if (product.isEmpty()) return row;
    bool inStock = false;
    for (const QJsonValue &size : product.value("size").toArray())
        inStock = inStock || size.toObject().value("has_stock").toString() == QLatin1String("1");
    row.insert("name", product.value("product_name"));
    row.insert("img", product.value("img"));
    row.insert("tag", product.value("tag").toString());
    // One size with has_stock "1" is enough for stock. A missing is_sellable reads as "" and
    // counts as sellable; only "0" stops the sale.
    row.insert("sale_type", inStock && product.value("is_sellable").toString() != QLatin1String("0") ? "1" : "0");
    return row;
}
