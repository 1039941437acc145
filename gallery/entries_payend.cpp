// Gallery entries of the screens where payments end: the payment status paid, partly paid and
// failed; the web payment loading and loaded; the order submitted with two orders and with
// none; the phone checks at rest with their captcha and counting down.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "Gallery.h"
#include "account/LQMoneyVerificationViewController.h"
#include "account/LQPhoneBindingViewControllers.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/LanQiWapPayViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

namespace {

// The shop logged in as the shopper whose trades the sandbox holds, with a placeholder paying
// screen over the home tab; answers its stack.
NavigationController *openShop(Window &window, const GalleryContext &context) {
    // The same start as the pay centre's gallery: the shop launched, logged in, the cart filled,
    // the home screen awaited and the start-up alerts closed.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    Gallery::logIn(context);
    Gallery::fillCart(context);
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    context.waitUntil([] { return false; }, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    // The pay centre is pushed without waiting for it to load; it serves only as the top screen
    // that the roads below open from. A null stack is returned as it is.
    if (nav) nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiPayCenterViewController")), false);
    return nav;
}

void settlePayend(const GalleryContext &context, ViewController *screen) {
    // Only BaseViewController screens have a loading count to wait on; other screens go straight
    // to the pause and the alerts being closed.
    auto *base = dynamic_cast<BaseViewController *>(screen);
    if (base) context.waitUntil([base] { return base->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 400);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
}

void status(Window &window, const GalleryContext &context, const QString &trade) {
    NavigationController *nav = openShop(window, context);
    if (!nav) return;
    // Opens the status screen for the trade through its road from the top screen; the trade keys
    // name the sandbox's trades.
    Go2PageUtility::go2PayStatusViewController(nav->topViewController(), trade);
    // The trade's orders are shown.
    QPointer<LanQiPayStatusViewController> screen(dynamic_cast<LanQiPayStatusViewController *>(nav->topViewController()));
    // Waits up to 20000 until the status data and at least one order have come, or until the
    // screen is gone.
    context.waitUntil([screen] { return !screen || (screen->paymentStatusData() && !screen->allOrders().isEmpty()); },
                      20000);
    settlePayend(context, nav->topViewController());
}

// A loader that never answers: the page stays loading.
class StalledLoader : public WebPageLoader {
public:
    // Each load returns a new ID (1, 2, 3, and so on) and never calls its callback, so the page
    // never finishes; cancel has nothing to stop.
    int load(const WebRequest &, std::function<void(const WebResponse &)>) override { return ++m_next; }
    void cancel(int) override {}

private:
    int m_next = 0;
};

void wapPay(Window &window, const GalleryContext &context, bool loading) {
    NavigationController *nav = openShop(window, context);
    if (!nav) return;
    QUrl page = context.apiBase;
    page.setPath(QStringLiteral("/alipay/wap.html"));
    page.setQuery(QStringLiteral("out_trade_no=T202612120001"));
    // The default loader is kept and restored right after the road returns, so the stalled loader
    // is used only for this opening.
    const std::shared_ptr<WebPageLoader> previous = WebView::defaultLoader();
    if (loading) WebView::setDefaultLoader(std::make_shared<StalledLoader>());
    Go2PageUtility::go2WapPayViewController(nav->topViewController(), page.toString(), QStringLiteral("T202612120001"));
    WebView::setDefaultLoader(previous);
    auto *screen = dynamic_cast<LanQiWapPayViewController *>(nav->topViewController());
    if (!screen) return;
    // The loaded case waits up to 20000 for the page to finish and then pauses 1500; the loading
    // case pauses only 300.
    if (!loading) context.waitUntil([screen] { return !screen->webView()->isLoading(); }, 20000);
    context.waitUntil([] { return false; }, loading ? 300 : 1500);
}

QJsonObject codAnswer(bool withOrders) {
    QJsonObject data{{"is_balance_payment", "0"}, {"order_id", "T202612120002"}, {"total_price", "386.00"}};
    if (withOrders)
        data.insert("orders", QJsonArray{QJsonObject{{"order_id", "9000211"}, {"total_price", "207.00"}, {"payment_method", "COD"}},
                                         QJsonObject{{"order_id", "9000212"}, {"total_price", "179.00"}, {"payment_method", "COD"}}});
    return data;
}

void submitted(Window &window, const GalleryContext &context, bool withOrders) {
    NavigationController *nav = openShop(window, context);
    if (!nav) return;
    // The answer is passed on as a QVariantMap, the form this road takes.
    Go2PageUtility::go2SubmitSuccedViewController(nav->topViewController(), codAnswer(withOrders).toVariantMap());
    context.waitUntil([] { return false; }, 300);
}

// The earlier order-submitted screen, which no road opens: pushed from the registry with an
// Alipay order beside a cash-on-delivery one, so its pay rows show.
void earlierSubmitted(Window &window, const GalleryContext &context) {
    NavigationController *nav = openShop(window, context);
    if (!nav) return;
    // The same answer as codAnswer's, except that the first order is paid through Alipay.
    QJsonObject data{{"is_balance_payment", "0"}, {"order_id", "T202612120003"}, {"total_price", "386.00"}};
    data.insert("orders", QJsonArray{QJsonObject{{"order_id", "9000221"}, {"total_price", "207.00"}, {"payment_method", "Alipay"}},
                                     QJsonObject{{"order_id", "9000222"}, {"total_price", "179.00"}, {"payment_method", "COD"}}});
    // The registry gets the answer as a property map under paymentData.
    nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiSubmitSuccedViewController"),
                                                 {{QStringLiteral("paymentData"), data.toVariantMap()}}),
                            false);
    context.waitUntil([] { return false; }, 300);
}

// A phone screen opened by its road, at rest with its captcha or counting down.
void phone(Window &window, const GalleryContext &context, const std::function<void(ViewController *)> &open,
           bool counting, const QString &typedNumber = {}) {
    NavigationController *nav = openShop(window, context);
    if (!nav) return;
    open(nav->topViewController());
    // Every phone road must leave an LQPhoneCheckViewController on top; any other screen ends the
    // helper quietly.
    auto *screen = dynamic_cast<LQPhoneCheckViewController *>(nav->topViewController());
    if (!screen) return;
    settlePayend(context, screen);
    // Waits up to 3000 for the captcha image, or goes on at once when the screen has no image
    // view.
    context.waitUntil([screen] { return !screen->imageView() || !screen->imageView()->image().isNull(); }, 3000);
    if (auto *field = screen->findChild<TextField *>()) {
        // The number is typed into the first TextField found, unless that field's tag is 3.
        if (!typedNumber.isEmpty() && View::tag(field) != 3) field->insertText(typedNumber);
    }
    if (counting) {
        // Feeds the screen a success answer as if a code had been sent, ticks autoUpdateTime twice
        // and then discards every alert the answer raised.
        screen->requestSuccess(QJsonObject{{"result", "1"}, {"message", "验证码已发送"}, {"data", QJsonObject{{"status", "success"}}}});
        screen->autoUpdateTime();
        screen->autoUpdateTime();
        AlertView::discardAll();
    }
    context.waitUntil([] { return false; }, 200);
}

// The roads to the four phone screens, each handed to phone() as its opening step; two of them
// take a phone number.
const auto moneyVerification = [](ViewController *from) {
    Go2PageUtility::go2MoneyVerificationViewController(from, QStringLiteral("13800138000"));
};
const auto bindPhone = [](ViewController *from) { Go2PageUtility::go2BindPhoneViewController(from); };
const auto changePhone = [](ViewController *from) {
    Go2PageUtility::go2ChangeBindedPhoneViewController(from, QStringLiteral("13800138000"));
};
const auto newPhone = [](ViewController *from) { Go2PageUtility::go2BingNewPhoneViewController(from); };

}  // namespace

LANQI_GALLERY_ENTRY("payend_status_paid", [](Window &w, const GalleryContext &c) {
    // TPAID is the sandbox trade whose order is expected to show as paid.
    status(w, c, "TPAID");
    Gallery::expectText(&w, QStringLiteral("9000301"), QStringLiteral("a paid order"));
});
LANQI_GALLERY_ENTRY("payend_status_partly_failed", [](Window &w, const GalleryContext &c) {
    status(w, c, "TMIXED");
    // Down to the failed order, which the shorter screen shows only further down.
    auto *screen = dynamic_cast<LanQiPayStatusViewController *>(
        VedUrEroVuzoziva::shared()->mviewController()->navigationControllerAt(0)->topViewController());
    // When the status screen and its table are found, the table is scrolled to its maximum offset,
    // and the pause lets it settle.
    if (TableView *table = screen ? screen->orderStatusTableView() : nullptr) {
        table->setContentOffset(table->maximumContentOffset());
        c.waitUntil([] { return false; }, 300);
    }
    Gallery::expectText(&w, QStringLiteral("库存不足，订单已取消"), QStringLiteral("the failed order's reason"));
});
LANQI_GALLERY_ENTRY("payend_status_failed", [](Window &w, const GalleryContext &c) {
    status(w, c, "TFAILED");
    Gallery::expectText(&w, QStringLiteral("支付超时"), QStringLiteral("a failed order's reason"));
});
LANQI_GALLERY_ENTRY("payend_wap_pay_loading", [](Window &w, const GalleryContext &c) {
    // true puts the stalled loader in place, so the waiting note stays on screen.
    wapPay(w, c, true);
    Gallery::expectText(&w, QStringLiteral("加载时间较长"), QStringLiteral("the waiting note"));
});
LANQI_GALLERY_ENTRY("payend_wap_pay_loaded", [](Window &w, const GalleryContext &c) {
    wapPay(w, c, false);
    Gallery::expectText(&w, QStringLiteral("完成支付"), QStringLiteral("the finish button"));
});
LANQI_GALLERY_ENTRY("payend_submitted_two_orders", [](Window &w, const GalleryContext &c) {
    // true gives the answer with two orders, and the second order's ID must show.
    submitted(w, c, true);
    Gallery::expectText(&w, QStringLiteral("9000212"), QStringLiteral("the second order"));
});
LANQI_GALLERY_ENTRY("payend_submitted_earlier_screen", [](Window &w, const GalleryContext &c) {
    earlierSubmitted(w, c);
    Gallery::expectText(&w, QStringLiteral("订单已提交"), QStringLiteral("the submitted note"));
});
LANQI_GALLERY_ENTRY("payend_submitted_no_orders", [](Window &w, const GalleryContext &c) {
    // false leaves the orders out, so only the totals and the orders button remain.
    submitted(w, c, false);
    Gallery::expectText(&w, QStringLiteral("查看本次订单"), QStringLiteral("the orders button"));
});
LANQI_GALLERY_ENTRY("payend_money_verification", [](Window &w, const GalleryContext &c) {
    phone(w, c, moneyVerification, false);
    Gallery::expectText(&w, QStringLiteral("当前绑定手机"), QStringLiteral("the bound phone"));
});
LANQI_GALLERY_ENTRY("payend_money_verification_counting", [](Window &w, const GalleryContext &c) {
    phone(w, c, moneyVerification, true);
    Gallery::expectText(&w, QStringLiteral("秒后重新发送"), QStringLiteral("the countdown"));
});
LANQI_GALLERY_ENTRY("payend_bind_phone", [](Window &w, const GalleryContext &c) {
    phone(w, c, bindPhone, false);
    Gallery::expectText(&w, QStringLiteral("获取校验码"), QStringLiteral("the code button"));
});
LANQI_GALLERY_ENTRY("payend_bind_phone_counting", [](Window &w, const GalleryContext &c) {
    // The counting screens of binding get a typed number before their countdown runs.
    phone(w, c, bindPhone, true, QStringLiteral("13900000001"));
    Gallery::expectText(&w, QStringLiteral("秒后重试"), QStringLiteral("the countdown"));
});
LANQI_GALLERY_ENTRY("payend_change_phone_step1", [](Window &w, const GalleryContext &c) {
    phone(w, c, changePhone, false);
    Gallery::expectText(&w, QStringLiteral("老手机号"), QStringLiteral("the first step"));
});
LANQI_GALLERY_ENTRY("payend_change_phone_step1_counting", [](Window &w, const GalleryContext &c) {
    phone(w, c, changePhone, true);
    Gallery::expectText(&w, QStringLiteral("秒后重试"), QStringLiteral("the countdown"));
});
LANQI_GALLERY_ENTRY("payend_change_phone_step2", [](Window &w, const GalleryContext &c) {
    phone(w, c, newPhone, false);
    Gallery::expectText(&w, QStringLiteral("获取校验码"), QStringLiteral("the second step's code button"));
});
LANQI_GALLERY_ENTRY("payend_change_phone_step2_counting", [](Window &w, const GalleryContext &c) {
    phone(w, c, newPhone, true, QStringLiteral("13911112222"));
    Gallery::expectText(&w, QStringLiteral("秒后重试"), QStringLiteral("the countdown"));
});
