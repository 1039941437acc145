/*
 * Registers a factory for the pay-centre screen under its class name. The factory builds the
 * screen, hands it the confirmation when the values carry one, and sets the order ID only when it
 * is non-empty.
 */
#include "checkout/PayCenterScreens.h"

#include <QJsonObject>

#include "checkout/LanQiPayCenterViewController.h"
#include "shell/ScreenRegistry.h"

namespace PayCenterScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQiPayCenterViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQiPayCenterViewController;
        const QVariant confirmation = values.value(QStringLiteral("cartConfirmData"));
        if (confirmation.isValid()) {
            // The confirmation may arrive as a JSON object or as a variant map. Any other value
            // goes through toMap(), which gives an empty map for values that are not maps.
            const QJsonObject object = confirmation.typeId() == QMetaType::QJsonObject
                                           ? confirmation.toJsonObject()
                                           : QJsonObject::fromVariantMap(confirmation.toMap());
            screen->setCartConfirmData(LQ_CartConfirmData(QJsonValue(object)));
        }
        const QString orderID = values.value(QStringLiteral("mOrderID")).toString();
        if (!orderID.isEmpty()) screen->setMOrderID(orderID);
        return screen;
    });
}

}  // namespace PayCenterScreens
