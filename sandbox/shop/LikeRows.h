#pragma once

// The rows of "like/likes.json": each liked product as the catalogue has it.

#include <QJsonObject>
#include <QMap>
#include <QString>

class ShopState;
struct ShopAccount;

// Made once per answer: it reads the deals' details once for all its rows.
class ShopLikeRows {
public:
    explicit ShopLikeRows(const ShopState &state);
    // The fixtures' row when they have one; else the product's name, picture, deal hash id (empty
    // for a mall product) and "sale_type" "1" while it can be bought, so that the row opens it.
    // A product the catalogue does not know keeps its id only and is not on sale.
    QJsonObject row(const ShopAccount &account, const QString &productID) const;

private:
    const ShopState &m_state;
    QMap<QString, QJsonObject> m_fixtureRows;  // by product id
    QMap<QString, QJsonObject> m_deals;        // today's, past and luxury deals' details, by product id
};
