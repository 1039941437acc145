/*
 * Registers three screen factories with ScreenRegistry, one each for the use-coupon, repay and
 * gift-items screens. Each factory is a lambda that builds a new screen from the QVariantMap it is
 * handed and sets that screen's fields from named keys. Payment data and gift groups may arrive
 * either as QJsonObject or as QVariantMap, and are turned into JSON before they reach the screen.
 */
#include "checkout/CheckoutRowScreens.h"

#include <QJsonObject>

#include "checkout/LanQiUseCouponViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "shell/ScreenRegistry.h"

namespace CheckoutRowScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiUseCouponViewController"), [](const QVariantMap &values) {
            auto *screen = new LanQiUseCouponViewController;
            // A missing "useCouponCartKey" gives an invalid QVariant, so the screen gets an empty
            // string.
            screen->setUseCouponCartKey(
                values.value(QStringLiteral("useCouponCartKey")).toString());
            return screen;
        });
    // The order list hands over its pay_show answer as "paymentData" (a JSON object or a map)
    // and the order it asked it for as "orderId".
    ScreenRegistry::registerScreen(
        QStringLiteral("LanqiOrderRepayViewController"), [](const QVariantMap &values) {
            auto *screen = new LanqiOrderRepayViewController;
            screen->setTappedOrderID(values.value(QStringLiteral("orderId")).toString());
            const QVariant data = values.value(QStringLiteral("paymentData"));
            // With no "paymentData" key, setPaymentData is never called and the screen keeps its
            // default payment data.
            if (data.isValid()) {
                // Any type other than QJsonObject goes through toMap; a value that cannot convert
                // becomes an empty map and so an empty object.
                const QJsonObject object = data.typeId() == QMetaType::QJsonObject
                                               ? data.toJsonObject()
                                               : QJsonObject::fromVariantMap(data.toMap());
                screen->setPaymentData(LQ_PaymentData(QJsonValue(object)));
            }
            return screen;
        });
    // The cart's exchange groups, each a JSON object (or a map).
    ScreenRegistry::registerScreen(
        QStringLiteral("ShopCartGiftItemsViewController"), [](const QVariantMap &values) {
            QJsonArray groups;
            // A missing "giftItems" gives an empty list and an empty array. An entry that is
            // neither an object nor a map becomes JSON null, so the array keeps one slot for each
            // given entry.
            for (const QVariant &group : values.value(QStringLiteral("giftItems")).toList())
                groups.append(group.typeId() == QMetaType::QJsonObject
                                  ? QJsonValue(group.toJsonObject())
                              : group.typeId() == QMetaType::QVariantMap
                                  ? QJsonValue(QJsonObject::fromVariantMap(group.toMap()))
                                  : QJsonValue(QJsonValue::Null));
            auto *screen = new ShopCartGiftItemsViewController(groups);
            // The fixed default title is used only when "title" is absent from the map.
            screen->setTitle(
                values.value(QStringLiteral("title"), QStringLiteral("低价换购")).toString());
            return screen;
        });
}

}  // namespace CheckoutRowScreens
