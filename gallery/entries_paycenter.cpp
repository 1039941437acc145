// Gallery entries of the pay centre, filled from the sandbox's confirmation: cash on delivery
// chosen, EMS on an order, the balance paying all, no address, both pickers and the Alipay
// client chosen.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "views/Controls.h"

namespace {

// The pay centre pushed over the home tab once its first confirmation is shown, the demo shopper
// logged in through the shop's login road with the fixtures' cart. None, and the picture failed,
// when no confirmation with an order came.
LanQiPayCenterViewController *openPayCenter(Window &window, const GalleryContext &context) {
    // Starts the shop against the gallery context's API base, then logs in and fills the cart in
    // that order, so that the pay centre pushed below has a cart whose confirmation it can show.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    Gallery::logIn(context);
    Gallery::fillCart(context);
    // Waits for the home screen before the navigation stack is touched; the second wait has a
    // predicate that never holds, so it is a fixed pause that runs out its whole timeout of 300.
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    context.waitUntil([] { return false; }, 300);
    // Every alert shown while the shop started is closed by its first button, without animation,
    // so none covers the pay centre.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // The navigation controller of the first tab, the home tab that the pay centre is pushed over.
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    // The screen is made by its registered name; the dynamic_cast leaves null when the registry
    // makes nothing or another type, and the check below turns that into a failed picture.
    auto *screen = dynamic_cast<LanQiPayCenterViewController *>(
        ScreenRegistry::make(QStringLiteral("LanQiPayCenterViewController")));
    if (!nav || !screen) {
        Gallery::fail(QStringLiteral("no pay centre to open"));
        return nullptr;
    }
    nav->pushViewController(screen, false);
    // The QPointer clears itself if the screen is deleted, so the wait lambdas and the checks
    // below test it instead of touching a freed screen.
    QPointer<LanQiPayCenterViewController> guard(screen);
    // The screen counts as ready once its table is shown and its loading view's retain count is
    // back to zero.
    context.waitUntil([guard] { return guard && guard->isTableShown() && guard->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 300);
    // A confirmation without carts counts the same as none, because the entries read
    // carts().first() and need at least one order.
    if (!guard || !guard->cartConfirmData() || guard->cartConfirmData()->carts().isEmpty()) {
        Gallery::fail(QStringLiteral("the pay centre shows no order: the sandbox's confirmation did not come"));
        return nullptr;
    }
    // The guard is handed back as a plain pointer; callers treat null as a failed opening and stop
    // or let their text check fail.
    return guard;
}

// The same screen rebuilt from the sandbox's confirmation with a change.
void rebuildWith(LanQiPayCenterViewController *screen, const std::function<void(QJsonObject &)> &change) {
    // Without a screen or a confirmation there is nothing to rebuild from, and the change is never
    // applied.
    if (!screen || !screen->cartConfirmData()) return;
    // data is a local QJsonObject, so the change edits it and the screen sees the result only when
    // it is fed back in below.
    QJsonObject data = screen->cartConfirmData()->m_Dictionary();
    change(data);
    screen->updatePaycenterByCartConfirmData(LQ_CartConfirmData(QJsonValue(data)));
}

void scrollTo(LanQiPayCenterViewController *screen, const IndexPath &path) {
    // The row is scrolled to the bottom edge without animation, so it is already in place when the
    // picture is taken.
    screen->m_tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Bottom, false);
}

}  // namespace

namespace {
// Fails the picture unless the screen has the pay style chosen and its words show.
void expectPayStyle(Window &window, LanQiPayCenterViewController *screen, int style, const QString &words) {
    // The pay style is checked only when a screen opened; the text check runs either way, so a
    // failed opening also fails on the missing words.
    if (screen && screen->paystyle() != style) Gallery::fail(QStringLiteral("another pay style is chosen"));
    Gallery::expectText(&window, words, QStringLiteral("the chosen pay style"));
}
}  // namespace

LANQI_GALLERY_ENTRY("paycenter_cash_on_delivery", [](Window &window, const GalleryContext &context) {
    // The cash-on-delivery style is expected as the screen opens, with no choice made by the
    // entry.
    expectPayStyle(window, openPayCenter(window, context), LanQiPayCenterViewController::PayCOD, QStringLiteral("货到付款"));
});

LANQI_GALLERY_ENTRY("paycenter_cash_on_delivery_payment_rows", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    // With n orders, the orders fill sections 1 to n and the payment rows fill section n+1;
    // scrolling to row 0 of section n+2 brings those payment rows into view, e.g. section 3 for
    // one order.
    if (screen) scrollTo(screen, {int(screen->numberOrders()) + 2, 0});
    expectPayStyle(window, screen, LanQiPayCenterViewController::PayCOD, QStringLiteral("货到付款"));
    Gallery::expectText(&window, QStringLiteral("支付宝网页支付"), QStringLiteral("the payment rows"));
});

LANQI_GALLERY_ENTRY("paycenter_ems_on_an_order", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // Chooses a delivery for the first order, the one in section 1, with the arguments as the
    // screen takes them.
    screen->deleveryChoosed(10, IndexPath{1, 1});
    // The last row of the first order: getOrderRowsNumber counts the rows, so an order of 5 rows
    // scrolls to row 4.
    scrollTo(screen, {1, LanQiPayCenterViewController::getOrderRowsNumber(screen->cartConfirmData()->carts().first()) - 1});
    // Its goods are 包邮: EMS costs only its surcharge over express.
    Gallery::expectText(&window, QStringLiteral("10元（已减免5元）"), QStringLiteral("the EMS surcharge of the free-shipping order"));
});

LANQI_GALLERY_ENTRY("paycenter_balance_pays_all", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    // The summary gets a balance of 1000.00 before the button is pressed, so the balance is enough
    // to pay the whole order.
    rebuildWith(screen, [](QJsonObject &data) {
        // QJsonObject::value returns a copy, so the nested summary is edited on its own and
        // written back with insert; editing it alone would leave data unchanged.
        QJsonObject summary = data.value("cart_summary").toObject();
        summary.insert("balance", "1000.00");
        data.insert("cart_summary", summary);
    });
    if (!screen) return;
    // Presses the use-balance button as the shopper would; isUseMoney below fails the picture if
    // the press did not take.
    screen->_userMoneyButtonClicked();
    scrollTo(screen, {int(screen->numberOrders()) + 2, 0});
    if (!screen->isUseMoney()) Gallery::fail(QStringLiteral("the balance is not used"));
    Gallery::expectText(&window, QStringLiteral("使用蓝琪余额支付全部"), QStringLiteral("the balance paying all"));
});

LANQI_GALLERY_ENTRY("paycenter_balance_part", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // Unlike the entry above, the balance is left as the sandbox sends it, so only part of the
    // order is paid from it.
    screen->_userMoneyButtonClicked();
    scrollTo(screen, {int(screen->numberOrders()) + 2, 0});
    if (!screen->isUseMoney()) Gallery::fail(QStringLiteral("the balance is not used"));
    Gallery::expectText(&window, QStringLiteral("剩余"), QStringLiteral("the balance paying a part"));
});

LANQI_GALLERY_ENTRY("paycenter_no_address", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // A shopper who has never given an address: the server answers none and nothing is chosen.
    QJsonObject data = screen->cartConfirmData()->m_Dictionary();
    // Taking the key out stands for a server answer with no address at all.
    data.remove("address");
    // A second screen is pushed over the first and fed the changed confirmation directly, after
    // cancelAllAction, instead of rebuilding the screen that already loaded.
    auto *fresh = new LanQiPayCenterViewController;
    screen->navigationController()->pushViewController(fresh, false);
    fresh->cancelAllAction();
    fresh->updatePaycenterByCartConfirmData(LQ_CartConfirmData(QJsonValue(data)));
    Gallery::expectText(&window, QStringLiteral("请先填写收货人信息"), QStringLiteral("the missing address"));
});

LANQI_GALLERY_ENTRY("paycenter_delivery_day_picker", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // Row 1 of section 0 opens the delivery day picker; the pause of 400 gives it time to appear.
    screen->m_tableView()->tapRowAtIndexPath({0, 1});
    context.waitUntil([] { return false; }, 400);
    Gallery::expectText(&window, QStringLiteral("只有工作日送货"), QStringLiteral("the delivery day picker"));
});

LANQI_GALLERY_ENTRY("paycenter_post_type_picker", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    const LQ_CartDetailData order = screen->cartConfirmData()->carts().first();
    // Taps each row of the first order whose kind is Delivery, found through orderRowKind rather
    // than a fixed row number.
    for (int row = 0; row < LanQiPayCenterViewController::getOrderRowsNumber(order); ++row)
        if (LanQiPayCenterViewController::orderRowKind(order, row) == LanQiPayCenterViewController::OrderRow::Delivery)
            screen->m_tableView()->tapRowAtIndexPath({1, row});
    context.waitUntil([] { return false; }, 400);
    Gallery::expectText(&window, QStringLiteral("EMS"), QStringLiteral("the post type picker"));
});

LANQI_GALLERY_ENTRY("paycenter_alipay_client", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // The payment rows are in section numberOrders()+1, and scrolling to the section after it
    // brings them into view.
    const int section = int(screen->numberOrders()) + 1;
    scrollTo(screen, {section + 1, 0});
    // Rows 2 and 3 are matched with the gateway list's entries 1 and 2, and only the one whose ID
    // is the mobile Alipay client is tapped; value() gives a default-made entry for a missing
    // index instead of reading past the list.
    for (int row = 2; row < 4; ++row)
        if (screen->cartConfirmData()->payment_gateway_list().value(row - 1).paymentGatewayID() ==
            QLatin1String("AlipayMobileApp"))
            screen->m_tableView()->tapRowAtIndexPath({section, row});
    expectPayStyle(window, screen, LanQiPayCenterViewController::PayAlipayApp, QStringLiteral("支付宝客户端支付"));
});

// ---- Submission: its checks, the loading indicator, a refusal and the missing Alipay client.

LANQI_GALLERY_ENTRY("paycenter_submit_loading", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    scrollTo(screen, {int(screen->numberOrders()) + 2, 0});
    // The indicator a running submission shows, held still for the picture.
    screen->startLoading();
    Gallery::expectText(&window, QStringLiteral("加载中"), QStringLiteral("the loading indicator"));
});

LANQI_GALLERY_ENTRY("paycenter_alert_no_payment_style", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // PayNone clears the chosen style, so the submission that follows stops at the check for a pay
    // style and shows the alert the entry expects.
    screen->payStyleChoosed(LanQiPayCenterViewController::PayNone);
    screen->sumbitOrder();
    Gallery::expectText(&window, QStringLiteral("请选择支付方式!"), QStringLiteral("the alert"));
});

LANQI_GALLERY_ENTRY("paycenter_alert_no_address", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // The same screen without an address as in the entry above, this time submitted, so the
    // submission stops at the address check.
    QJsonObject data = screen->cartConfirmData()->m_Dictionary();
    data.remove("address");
    auto *fresh = new LanQiPayCenterViewController;
    screen->navigationController()->pushViewController(fresh, false);
    fresh->cancelAllAction();
    fresh->updatePaycenterByCartConfirmData(LQ_CartConfirmData(QJsonValue(data)));
    fresh->sumbitOrder();
    Gallery::expectText(&window, QStringLiteral("请先填写收货人信息!"), QStringLiteral("the alert"));
});

LANQI_GALLERY_ENTRY("paycenter_failure_toast", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // The cart emptied meanwhile (on another device): the shop refuses the order in its words,
    // the toast; the confirmation asked for again is refused too, in an alert the shopper closes.
    const QString refusal = QStringLiteral("购物车是空的");
    // The server cart is emptied after the screen has loaded, so the screen still shows the order
    // that the shop then refuses.
    Gallery::emptyCart(context);
    screen->sumbitOrder();
    // Waits up to 10000 for the refusal's words to show anywhere in the window.
    context.waitUntil([&window, refusal] { return Gallery::showsText(&window, refusal); }, 10000);
    QPointer<LanQiPayCenterViewController> guard(screen);
    // Then waits until loading has ended, or until the screen is gone.
    context.waitUntil([guard] { return !guard || guard->g_loadingViewRetainCount() == 0; });
    // Waits up to 2000 for the alert that follows the refused confirmation, then closes every
    // alert by its first button.
    context.waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 2000);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    context.waitUntil([] { return false; }, 300);
    // After the pause, an alert that is still shown fails the picture, since it would cover the
    // toast.
    if (!AlertView::visibleAlerts().isEmpty()) Gallery::fail(QStringLiteral("an alert stays over the toast"));
    Gallery::expectText(&window, refusal, QStringLiteral("the toast with the shop's refusal"));
});

LANQI_GALLERY_ENTRY("paycenter_alert_no_alipay_client", [](Window &window, const GalleryContext &context) {
    LanQiPayCenterViewController *screen = openPayCenter(window, context);
    if (!screen) return;
    // No Alipay client takes the hand-over on this desktop.
    screen->onAlipaySignActionSuccessWithData(LQ_AlipaySignData(QJsonValue(QJsonObject{
        {"partner", "2088000000000000"}, {"seller", "pay@sandbox.local"}, {"out_trade_no", "T202612120001"},
        {"subject", "蓝琪订单T202612120001"}, {"total_fee", "386.00"}, {"sign", "c2lnbg=="}})));
    Gallery::expectText(&window, QStringLiteral("您还没有安装支付宝客户端"), QStringLiteral("the alert"));
});
