/*
 * Opens the repay and confirm-receipt screens by their registered names, passing their inputs as
 * named values, and pushes each onto the navigation stack of the screen that asks for it.
 */
#include "orders/OrderRoads.h"

#include <QPointer>

#include "foundation/Money.h"
#include "models/LQ_PaymentData.h"
#include "shell/ScreenRegistry.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "views/LQHelper.h"

namespace OrderRoads {

bool pushRepay(ViewController *from, const LQ_PaymentData &data, const QString &orderID) {
    // Any failing check answers false before a screen is made: an empty dictionary, an order id
    // other than the one asked for, or a total or balance that Money does not accept.
    const QJsonObject fields = data.m_Dictionary();
    if (fields.isEmpty() || data.order_id() != orderID ||
        !Money::fromExactAnswer(fields.value(QLatin1String("total_price"))) ||
        !Money::fromOptionalExactAnswer(fields.value(QLatin1String("balance"))))
        return false;
    ViewController *repay = ScreenRegistry::make(
        QStringLiteral("LanqiOrderRepayViewController"),
        {{QStringLiteral("paymentData"), data.m_Dictionary()}, {QStringLiteral("orderId"), orderID}});
    // Once the checks pass the answer is true, even when there is no stack or the registry made no
    // screen.
    if (NavigationController *nav = from->navigationController(); nav && repay) nav->pushViewController(repay, true);
    return true;
}

void pushConfirmReceipt(ViewController *from, const QList<LQ_OrderItemProductData> &lines,
                        std::function<void()> done) {
    QVariantList products;
    // When the filter gives nothing, products stays empty and the screen still opens with an empty
    // list.
    if (const auto waiting = LQHelper::filterOrderConfirmGoods(lines))
        for (const LQ_OrderItemProductData &line : *waiting) products << QVariant(line.m_Dictionary());
    // The weak pointer lets the callback outlive the opener: done is skipped if the opener was
    // deleted before the screen calls back.
    QPointer<ViewController> opener(from);
    const auto action = [opener, done = std::move(done)](const QVariant &) {
        if (opener && done) done();
    };
    ViewController *screen = ScreenRegistry::make(
        QStringLiteral("LanQi_ConfirmReiceptViewController"),
        {{QStringLiteral("dataList"), products},
         {QStringLiteral("target"), QVariant::fromValue<QObject *>(from)},
         {QStringLiteral("action"), QVariant::fromValue(std::function<void(const QVariant &)>(action))}});
    if (NavigationController *nav = from->navigationController(); nav && screen) nav->pushViewController(screen, true);
}

}  // namespace OrderRoads
