/*
 * Registers the order screens' factories with ScreenRegistry under their class names, and each
 * factory builds a new screen from a map of named values such as the ones OrderRoads passes. Until
 * registerScreens runs, none of these names has a factory here. Only the detail and transport
 * screens read an order id, and only confirm receipt reads a product list and a callback.
 */
#include "orders/OrderScreens.h"

#include <QJsonObject>

#include "orders/LanQi_ConfirmReiceptViewController.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/LanQi_OrderInstructionViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/LanQi_TransportInfoViewController.h"
#include "shell/ScreenRegistry.h"

namespace OrderScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_MyOrdersViewController"),
                                   [](const QVariantMap &) { return new LanQi_MyOrdersViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_OrderDetailViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQi_OrderDetailViewController;
        // A missing "orderId" gives an empty string, so the screen is made without an order.
        screen->setOrderId(values.value(QStringLiteral("orderId")).toString());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_TransportInfoViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQi_TransportInfoViewController;
        screen->setOrderId(values.value(QStringLiteral("orderId")).toString());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_OrderInstructionViewController"),
                                   [](const QVariantMap &) { return new LanQi_OrderInstructionViewController; });
    // "dataList": the product lines as JSON objects (none: nothing to rate); "target" and
    // "action": whom to call back once the ratings are in.
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_ConfirmReiceptViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQi_ConfirmReiceptViewController;
        const QVariant list = values.value(QStringLiteral("dataList"));
        // A missing or empty list leaves setDataList uncalled, so the screen keeps the list it
        // starts with.
        if (list.isValid() && !list.toList().isEmpty()) {
            QList<LQ_OrderItemProductData> products;
            for (const QVariant &item : list.toList())
                products << LQ_OrderItemProductData(item.typeId() == QMetaType::QJsonObject
                                                        ? item.toJsonObject()
                                                        : QJsonObject::fromVariantMap(item.toMap()));
            screen->setDataList(products);
        }
        // Missing keys give a null target and a default-constructed Action, and both are passed on
        // unchanged.
        screen->setTargetAndAction(values.value(QStringLiteral("target")).value<QObject *>(),
                                   values.value(QStringLiteral("action")).value<LanQi_ConfirmReiceptViewController::Action>());
        return screen;
    });
}

}  // namespace OrderScreens
