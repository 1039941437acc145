#pragma once

// A filled cart for tests that start from one: the four lines of the fixtures' cart answer
// ("cart/show.json") and the coupon its confirmation has in use, put into a shopper's session.
// A shopper of the shop starts with an empty cart otherwise.

#include <QJsonArray>
#include <QJsonObject>
#include <mutex>

#include "sandbox/shop/ShopState.h"

namespace ShopSeed {

// The guest session the shop gave the tests' client installation (ShopSeed::beTheInstallation
// gives the client its cookie): the guest whose cart tests fill.
constexpr const char *kInstallation = "test-installation";
inline QString installationKey() { return QStringLiteral("PHPSESSID:") + QString::fromLatin1(kInstallation); }

inline void sampleCart(ShopState &shop, const QString &sessionKey = installationKey()) {
    std::lock_guard lock(shop.mutex());
    ShopSession &session = shop.session(sessionKey);
    session.cart.clear();
    for (const QJsonValue &line : shop.fixtureData("cart/show.json").value("cart").toArray())
        session.cart << line.toObject();
    for (const QJsonValue &group : shop.fixtureData("cart/confirmation.json").value("cart").toArray()) {
        const QJsonObject cart = group.toObject();
        const QString cardno = cart.value("promo_cardno").toString();
        if (!cardno.isEmpty()) session.promoCards.insert(cart.value("cart_key").toString(), cardno);
    }
}

}  // namespace ShopSeed
