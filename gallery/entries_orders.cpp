// Gallery entries of the orders: my orders on a full and an empty tab, the detail of an unpaid
// online, a shipped and a cash-on-delivery order, confirm receipt filled in, logistics with and
// without a telephone, and the notes page; logged in as the sandbox's demonstration shopper.
#include <QJsonArray>
#include <QPointer>

#include "Gallery.h"
#include "api/requests/account/AccountRequests.h"
#include "models/LQ_OrderDetailData.h"
#include "orders/LanQi_ConfirmReiceptViewController.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/LanQi_TransportInfoViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"
#include "views/SmallViews.h"

namespace {

// Listens both for a successful login and for a request error and marks the attempt ended either
// way, so the wait in loggedIn ends whatever the answer.
class OrdersLoginWaiter : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    void loginSuccessWithUserInfo(const LQ_UserData &) override { ended = true; }
    void onRequestError(const Error &) override { ended = true; }
    // Set only by the two callbacks; it starts false for each new waiter.
    bool ended = false;
};

// The shop started with the demonstration shopper logged in; answers the user tab's stack.
NavigationController *loggedIn(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    // The waiter is declared before the login action. Locals are destroyed in reverse order, so
    // the waiter outlives the action that reports to it.
    OrdersLoginWaiter waiter;
    LanqiUserLoginAction login(&waiter);
    // Also registered as the base delegate, because errors arrive through that interface, not
    // through the login delegate.
    login.setBaseActionDelegate(&waiter);
    login.startLoginActionWithname(LanqiCredentials::encipher(QStringLiteral("lanqi_demo")),
                                   LanqiCredentials::encipher(QStringLiteral("lanqi123")));
    // Blocks until either callback has run. A failed login still returns the stack, so later waits
    // show the screens logged out.
    context.waitUntil([&waiter] { return waiter.ended; });
    // Returns the stack at index 0, the one the order screens are pushed on.
    return app->mviewController()->navigationControllerAt(0);
}

// Same as the mall's settle, with an 800 pause for the fade.
void settleOrders(const GalleryContext &context, BaseViewController *screen) {
    QPointer<BaseViewController> guard(screen);
    context.waitUntil([guard] { return !guard || guard->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 800);  // pictures fade in
}

// Builds the screen by class name and pushes it, then settles and returns it only when it casts to
// Screen; a null result means the cast failed, not that nothing was pushed.
template <class Screen>
Screen *push(Window &window, const GalleryContext &context, const QString &className, const QVariantMap &values) {
    NavigationController *nav = loggedIn(window, context);
    if (!nav) return nullptr;
    ViewController *screen = ScreenRegistry::make(className, values);
    nav->pushViewController(screen, false);
    auto *typed = dynamic_cast<Screen *>(screen);
    if (typed) settleOrders(context, typed);
    return typed;
}

LanQi_MyOrdersViewController *myOrders(Window &window, const GalleryContext &context) {
    return push<LanQi_MyOrdersViewController>(window, context, QStringLiteral("LanQi_MyOrdersViewController"), {});
}

// The order id goes to the screen as a Latin-1 string. A scrollTo above 0 moves the detail table
// down; the default 0 leaves it at the top.
void detail(Window &window, const GalleryContext &context, const char *orderId, qreal scrollTo = 0) {
    auto *screen = push<LanQi_OrderDetailViewController>(window, context,
                                                         QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{QStringLiteral("orderId"), QString::fromLatin1(orderId)}});
    if (screen && scrollTo > 0) {
        screen->orderDetailTableView()->setContentOffset(QPointF(0, scrollTo));
        context.waitUntil([] { return false; }, 400);
    }
}

}  // namespace

LANQI_GALLERY_ENTRY("orders_my_orders", [](Window &window, const GalleryContext &context) {
    myOrders(window, context);
    Gallery::expectText(&window, QStringLiteral("立即支付"), QStringLiteral("an unpaid order's pay button"));
});

LANQI_GALLERY_ENTRY("orders_my_orders_shipped_rows", [](Window &window, const GalleryContext &context) {
    if (LanQi_MyOrdersViewController *screen = myOrders(window, context))
        if (LQUserOderView *list = screen->listView(0)) {
            // Brings the fourth section's first row to the top of the first list, moving down to
            // orders further on.
            list->orderTableView()->scrollToRowAtIndexPath(IndexPath{3, 0}, TableView::ScrollPosition::Top, false);
            context.waitUntil([] { return false; }, 800);
        }
    Gallery::expectText(&window, QStringLiteral("确认收货"), QStringLiteral("a shipped order's receipt button"));
});

// "未付款" holds two orders; a tab without any is shown by the paid tab once its orders are
// filtered away: the sandbox has no empty status, so the list is emptied as an empty answer would.
LANQI_GALLERY_ENTRY("orders_my_orders_empty_tab", [](Window &window, const GalleryContext &context) {
    LanQi_MyOrdersViewController *screen = myOrders(window, context);
    if (!screen || !screen->listView(0)) return;
    LQUserOderView *list = screen->listView(0);
    // An empty list and a reload stand in for the answer of a status with no orders.
    list->setOrderListArray(LQOrderList{});
    list->reloadOrderTableView(0);
    Gallery::expectText(&window, QStringLiteral("您还没有订单"), QStringLiteral("the empty tab's words"));
});

namespace {
// The shopper taps a tab of the strip and waits for its orders.
void openTab(Window &window, const GalleryContext &context, int tab) {
    LanQi_MyOrdersViewController *screen = myOrders(window, context);
    if (!screen) return;
    // The tab button is tapped through its TouchUpInside event, so the screen's own handler
    // switches the list and starts its load.
    screen->marketTopBarView()->tabButton(tab)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The screen itself is settled again, because the tab's load raises its loading indicator once
    // more.
    settleOrders(context, screen);
}
}  // namespace

LANQI_GALLERY_ENTRY("orders_my_orders_unpaid_tab", [](Window &window, const GalleryContext &context) {
    // Tab 1 is the unpaid orders.
    openTab(window, context, 1);
    Gallery::expectText(&window, QStringLiteral("未付款"), QStringLiteral("an unpaid order"));
});

LANQI_GALLERY_ENTRY("orders_my_orders_paid_tab", [](Window &window, const GalleryContext &context) {
    // Tab 2 is the paid orders.
    openTab(window, context, 2);
    Gallery::expectText(&window, QStringLiteral("已付款"), QStringLiteral("a paid order"));
});

LANQI_GALLERY_ENTRY("orders_my_orders_done_tab", [](Window &window, const GalleryContext &context) {
    // Tab 3 is the finished orders.
    openTab(window, context, 3);
    Gallery::expectText(&window, QStringLiteral("交易完成"), QStringLiteral("a finished order"));
});

LANQI_GALLERY_ENTRY("orders_my_orders_invalid_tab", [](Window &window, const GalleryContext &context) {
    // Tab 4 is the expired orders.
    openTab(window, context, 4);
    Gallery::expectText(&window, QStringLiteral("已过期"), QStringLiteral("an invalid order"));
});

// The road's start: the user centre's tab with my orders pushed on it, as its row opens it.
LANQI_GALLERY_ENTRY("orders_from_user_centre", [](Window &window, const GalleryContext &context) {
    if (!loggedIn(window, context)) return;
    // The utility pushes the list itself and returns nothing, so a fixed 1500 pause takes the
    // place of settling a known screen.
    Go2PageUtility::go2ViewControllerOfOrderList();
    context.waitUntil([] { return false; }, 1500);
    Gallery::expectText(&window, QStringLiteral("立即支付"), QStringLiteral("an unpaid order's pay button"));
});

// "立即支付" on the first card: the repay screen with the order's payment data.
LANQI_GALLERY_ENTRY("orders_pay_again_from_list", [](Window &window, const GalleryContext &context) {
    LanQi_MyOrdersViewController *screen = myOrders(window, context);
    if (!screen || !screen->listView(0)) return;
    TableView *table = screen->listView(0)->orderTableView();
    // The last row of section 0 is the first order's footer, which holds the pay button: a section
    // of four rows gives row 3.
    const int foot = table->numberOfRowsInSection(0) - 1;
    // If that row's cell is not a footer cell, the cast gives null and the entry stops before
    // tapping.
    auto *cell = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, foot}));
    if (!cell) return;
    cell->payAndComfireButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The tap starts the payment request on the list screen; its loading count drops to zero once
    // the answer has come.
    context.waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 800);
    Gallery::expectText(&window, QStringLiteral("使用蓝琪余额支付"), QStringLiteral("the payment of the order"));
});

LANQI_GALLERY_ENTRY("orders_detail_unpaid_online", [](Window &window, const GalleryContext &context) {
    // An unpaid online order, checked by its state label.
    detail(window, context, "9000201");
    Gallery::expectText(&window, QStringLiteral("未付款"), QStringLiteral("the order's state"));
});

LANQI_GALLERY_ENTRY("orders_detail_shipped", [](Window &window, const GalleryContext &context) {
    detail(window, context, "9000170");
    Gallery::expectText(&window, QStringLiteral("已发货"), QStringLiteral("the order's state"));
});

LANQI_GALLERY_ENTRY("orders_detail_shipped_money", [](Window &window, const GalleryContext &context) {
    // A shipped order scrolled down by 400 to the rows that show the balance paid.
    detail(window, context, "9000106", 400);
    Gallery::expectText(&window, QStringLiteral("余额支付"), QStringLiteral("the balance paid"));
});

LANQI_GALLERY_ENTRY("orders_detail_cod", [](Window &window, const GalleryContext &context) {
    // A cash-on-delivery order, checked by its state label.
    detail(window, context, "9000190");
    Gallery::expectText(&window, QStringLiteral("待确认"), QStringLiteral("the order's state"));
});

LANQI_GALLERY_ENTRY("orders_confirm_receipt", [](Window &window, const GalleryContext &context) {
    // Two lines of the shipped order that wait for receipt, as its detail passes them on.
    NavigationController *nav = loggedIn(window, context);
    if (!nav) return;
    auto *screen = new LanQi_ConfirmReiceptViewController;
    // The screen is built directly rather than through the registry, so its class name is set by
    // hand as the registry would set it.
    ScreenRegistry::setClassName(screen, QStringLiteral("LanQi_ConfirmReiceptViewController"));
    // Two lines of the same order. Image paths resolve against the API base, so a base path of
    // /a/b/ gives /a/img/... for "../img/...".
    const QList<LQ_OrderItemProductData> products = {
        LQ_OrderItemProductData(QJsonObject{{"order_id", "9000106"},
                                            {"image", context.apiBase.resolved(QUrl("../img/deal_hd1007_300x300.png")).toString()},
                                            {"deal_hash_id", "hd1007"},
                                            {"product_id", "2007"},
                                            {"deal_short_name", "木兰丝绒哑光口红"}}),
        LQ_OrderItemProductData(QJsonObject{{"order_id", "9000106"},
                                            {"image", context.apiBase.resolved(QUrl("../img/deal_hd1008_300x300.png")).toString()},
                                            {"deal_hash_id", "hg3008"},
                                            {"product_id", "2008"},
                                            {"deal_short_name", "晨露清透防晒乳"}})};
    // The data is set before the push, so the table has both lines when it first loads.
    screen->setDataList(products);
    nav->pushViewController(screen, false);
    settleOrders(context, screen);
    TableView *table = screen->commentTableView();
    // Scrolls section 1 into view first, so that its cell exists when it is asked for below.
    table->scrollToRowAtIndexPath(IndexPath{1, 0}, TableView::ScrollPosition::Bottom, false);
    context.waitUntil([] { return false; }, 200);
    // Types into the text box of section 1's first row with insertText, as the keyboard would.
    if (TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{1, 0}))
        if (auto *box = cell->findChild<LQPlaceHolderTextView *>()) box->insertText(QStringLiteral("颜色很正，质地滋润不拔干，会回购！"));
    if (TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{0, 2}))
        if (auto *rating = cell->findChild<LQStarRatingView *>()) {
            // The rating is set on the view and also reported to the screen through newRating, so
            // the stars shown and the screen's record both read 4.
            rating->setRating(4);
            screen->newRating(rating, 4);
        }
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("发布评价"), QStringLiteral("the review button"));
});

LANQI_GALLERY_ENTRY("orders_logistics_with_phone", [](Window &window, const GalleryContext &context) {
    // Order 9000106's tracking shows the carrier's telephone.
    push<LanQi_TransportInfoViewController>(window, context, QStringLiteral("LanQi_TransportInfoViewController"),
                                            {{QStringLiteral("orderId"), QStringLiteral("9000106")}});
    Gallery::expectText(&window, QStringLiteral("95338"), QStringLiteral("the carrier's phone"));
});

LANQI_GALLERY_ENTRY("orders_logistics_without_phone", [](Window &window, const GalleryContext &context) {
    // Order 9000150's tracking is checked only by its signed-for state.
    push<LanQi_TransportInfoViewController>(window, context, QStringLiteral("LanQi_TransportInfoViewController"),
                                            {{QStringLiteral("orderId"), QStringLiteral("9000150")}});
    Gallery::expectText(&window, QStringLiteral("已签收"), QStringLiteral("the tracking"));
});

LANQI_GALLERY_ENTRY("orders_notes", [](Window &window, const GalleryContext &context) {
    NavigationController *nav = loggedIn(window, context);
    // The notes page is opened from the top of the user tab's stack. If login gave no stack,
    // nothing opens and the text check reports it.
    if (nav) Go2PageUtility::go2OrderInstrumentController(nav->topViewController());
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("订单状态"), QStringLiteral("the notes"));
});
