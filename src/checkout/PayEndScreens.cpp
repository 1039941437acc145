/*
 * Registers factories for the payment-status, web-payment and order-submitted screens, each
 * building its screen from the router's value map. Also provides the navigation used once a
 * payment ends. openOrderListAfterPayment may store the searchOrder flag, switches to tab 4 and
 * queues gotoOrder, which pushes a fresh order list onto that tab's navigation controller.
 * openTodaysDeals switches to tab 0.
 */
#include "checkout/PayEndScreens.h"

#include <QCoreApplication>
#include <QJsonObject>

#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/LanQiSubmitSuccedViewController.h"
#include "checkout/LanQiWapPayViewController.h"
#include "models/LQ_PaymentData.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

namespace PayEndScreens {

namespace {

// The pay answer as the router hands it over: the model, its JSON object or a map of it.
LQ_PaymentData paymentDataOf(const QVariant &value) {
    // The exact model type is checked first, and JSON objects and values are wrapped as they are.
    // Any other variant is read as a map, so a value that is not a map yields payment data built
    // from an empty object.
    if (value.metaType() == QMetaType::fromType<LQ_PaymentData>())
        return value.value<LQ_PaymentData>();
    if (value.typeId() == QMetaType::QJsonObject) return LQ_PaymentData(QJsonValue(value.toJsonObject()));
    if (value.typeId() == QMetaType::QJsonValue) return LQ_PaymentData(value.toJsonValue());
    return LQ_PaymentData(QJsonValue(QJsonObject::fromVariantMap(value.toMap())));
}

}  // namespace

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQiPayStatusViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQiPayStatusViewController;
        // A missing currentOrderID becomes an empty string, with no check here.
        screen->setCurrentOrderID(values.value(QStringLiteral("currentOrderID")).toString());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiWapPayViewController"), [](const QVariantMap &values) {
        // The web-payment screen takes its URL in the constructor. The trade ID and the
        // from-pay-centre flag are set afterwards, and the flag is false when it is absent.
        auto *screen = new LanQiWapPayViewController(values.value(QStringLiteral("safePayURL")).toString());
        screen->setCurrentOrderTradeID(values.value(QStringLiteral("currentOrderTradeID")).toString());
        screen->setIsFromPayCenter(values.value(QStringLiteral("isFromPayCenter")).toBool());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiSubmitSuccedViewController_2"), [](const QVariantMap &values) {
        const QVariant data = values.value(QStringLiteral("paymentData"));
        // The _2 screen takes its payment data in the constructor, as an empty optional when the
        // values carry no paymentData.
        return new LanQiSubmitSuccedViewController_2(data.isValid() ? std::optional(paymentDataOf(data)) : std::nullopt);
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiSubmitSuccedViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQiSubmitSuccedViewController;
        const QVariant data = values.value(QStringLiteral("paymentData"));
        if (data.isValid()) screen->setPaymentData(paymentDataOf(data));
        return screen;
    });
}

void gotoOrder() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    // Any link in this chain may be missing, and without a navigation controller at tab 4 nothing
    // is pushed.
    NavigationController *nav = tabs ? tabs->navigationControllerAt(4) : nullptr;
    if (!nav) return;
    ViewController *orders = ScreenRegistry::make(QStringLiteral("LanQi_MyOrdersViewController"));
    orders->setNibName(QStringLiteral("LanQi_MyOrdersViewController"));
    nav->pushViewController(orders, false);
}

void openOrderListAfterPayment(bool setSearchOrder) {
    if (setSearchOrder) {
        UserDefaults::standard().setValue(QStringLiteral("searchOrder"), true);
        UserDefaults::standard().synchronize();
    }
    Go2PageUtility::go2ViewControllerByIndex(4);
    // The calling screen may be gone by then: the call hangs on the application.
    performOnMainThread(QCoreApplication::instance(), [] { gotoOrder(); });
}

void openTodaysDeals() { Go2PageUtility::go2ViewControllerByIndex(0); }

}  // namespace PayEndScreens
