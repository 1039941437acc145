// Gallery entries of the lottery: the magic box idle, shaking and with each outcome (the three
// cards, the bubble, the notes), the code scanner scanning, with a note and with a card, the prize
// list, the claim with and without an address and its success panels, the special-price purchase,
// the help pages and the lottery join form.
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

#include "Gallery.h"
#include "api/AnswerWords.h"
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"
#include "ui/Button.h"
#include "lottery/magicbox/LanQiMagicBoxBottomView.h"
#include "lottery/magicbox/LanQiMagicBoxViewController.h"
#include "lottery/prizes/LanQiMagicAboutViewController.h"
#include "lottery/prizes/LanQiMyPrizeListViewController.h"
#include "lottery/prizes/LanQiPrizeDetailViewController.h"
#include "lottery/purchase/LQSpecialDealBuyViewController.h"
#include "lottery/purchase/LanQiLotteryPayCenterViewController.h"
#include "lottery/scanner/LQZxingViewController.h"
#include "ui/AlertView.h"
#include "platform/UserDefaults.h"
#include "platform/MotionSource.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

namespace {

// Passed as bottomArray to every magic box that magicBox() opens.
const QStringList kWinners{QStringLiteral("138****8000 抽中了 水漾补水面膜"), QStringLiteral("139****2222 抽中了 20元现金券"),
                           QStringLiteral("136****3333 抽中了 9.9元特价口红")};

// Launches the shop and waits only until a home screen exists, not until it has loaded. It then
// pushes a screen built by ScreenRegistry from its class name and values onto the first tab's
// navigation stack, with the tab bar hidden. The result is null if the first tab has no navigation
// controller, or if the registry built something other than Screen; in that second case the screen
// is still pushed.
template <class Screen>
Screen *pushLottery(Window &window, const GalleryContext &context, const QString &className, const QVariantMap &values) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    if (!nav) return nullptr;
    app->mviewController()->hidesTabBar(true, false);
    ViewController *screen = ScreenRegistry::make(className, values);
    nav->pushViewController(screen, false);
    // A condition that is never true turns waitUntil into a plain pause for its limit, here 300,
    // so the pushed screen can settle before the cast. The same idiom recurs in the entries below.
    context.waitUntil([] { return false; }, 300);
    return dynamic_cast<Screen *>(screen);
}

// moment defaults to normal; the night entry passes night instead.
LanQiMagicBoxViewController *magicBox(Window &window, const GalleryContext &context, const QString &moment = "normal") {
    return pushLottery<LanQiMagicBoxViewController>(window, context, QStringLiteral("LanQiMagicBoxViewController"),
                                             {{QStringLiteral("moment"), moment}, {QStringLiteral("bottomArray"), kWinners}});
}

// A prize won now keeps as the shop keeps it: a week, to the end of its last day.
QString wonPrizeExpiry() {
    // Reads Gallery::FixedMoment as seconds since the epoch in local time, adds seven days to its
    // date and takes the end of that day, so the expiry is the same on every run. For example, a
    // moment on the 3rd gives the last second of the 10th.
    const QDate last = QDateTime::fromSecsSinceEpoch(qint64(Gallery::FixedMoment)).date().addDays(7);
    return QString::number(last.endOfDay().toSecsSinceEpoch());
}

// The sandbox's prizes, as a draw or a scan answers them.
LQ_GetLottryData prize(const GalleryContext &context, const char *status, const char *type = "", const QString &msg = {}) {
    // The origin keeps scheme and authority but no path, so the image address below sits on the
    // sandbox root.
    const QString origin = context.apiBase.scheme() + QStringLiteral("://") + context.apiBase.authority();
    // Every prize shares these fields. Status, type and msg come from the caller, and the prices
    // start at the special-price figures that the branches below may override.
    QJsonObject data{{"status", status},
                     {"type", type},
                     {"msg", msg},
                     {"expire_time", wonPrizeExpiry()},
                     {"hash", "mx7f3a9c"},
                     {"product_id", "2007"},
                     {"balance", "52.50"},
                     {"market_price", "120.00"},
                     {"mall_price", "120.00"},
                     {"surpries_price", "29.00"},
                     {"discount", "2.4"}};
    // The type chooses the prize. promo_card adds a coupon name and off_amount, and product a
    // product name with both prices lowered to 19.90. Every other type, including discount_product
    // and the empty type of misses and errors, gets a lipstick name with an image on the sandbox
    // root.
    if (QLatin1String(type) == QLatin1String("promo_card")) {
        data["prize_name"] = QStringLiteral("满100减20元现金券");
        data["off_amount"] = QStringLiteral("20");
    } else if (QLatin1String(type) == QLatin1String("product")) {
        data["prize_name"] = QStringLiteral("水漾玻尿酸补水面膜 单片");
        data["market_price"] = QStringLiteral("19.90");
        data["mall_price"] = QStringLiteral("19.90");
    } else {
        data["prize_name"] = QStringLiteral("木兰丝绒哑光口红 #02 正红色");
        data["image"] = origin + QStringLiteral("/img/deal_hd1007_300x300.png");
    }
    return LQ_GetLottryData(data);
}

void outcome(Window &window, const GalleryContext &context, const LQ_GetLottryData &data) {
    // Opens a fresh box and hands it the prize directly through the base view's dealwithData, so
    // no draw request is made.
    LanQiMagicBoxViewController *box = magicBox(window, context);
    if (!box) return;
    // Only a success hides the bottom view; misses, no-chance answers and failures keep it.
    if (data.status() == QLatin1String("success")) box->m_bottomView()->hide();
    box->m_baseView()->dealwithData(data);
    // A fixed pause of 600 lets the outcome appear before the entry checks its text.
    context.waitUntil([] { return false; }, 600);
}

LQZxingViewController *scanner(Window &window, const GalleryContext &context) {
    return pushLottery<LQZxingViewController>(window, context, QStringLiteral("LQZxingViewController"), {});
}

}  // namespace

// The box at rest: the opening note has had its seconds and faded away.
LANQI_GALLERY_ENTRY("lottery_magicbox_idle", [](Window &window, const GalleryContext &context) {
    LanQiMagicBoxViewController *box = magicBox(window, context);
    // Without a box or its base view there is no note to watch, so the entry ends before its
    // checks.
    if (!box || !box->m_baseView()) return;
    QWidget *note = box->m_baseView()->m_topnoteView();
    // The note is held by a QPointer, so if it is deleted the pointer turns null and counts as
    // gone, with no dangling pointer. The limit is 12000.
    context.waitUntil([note = QPointer<QWidget>(note)] { return !note || note->isHidden(); }, 12000);
    // Checked again because the wait can end at its limit with the note still showing.
    if (note && !note->isHidden()) Gallery::fail(QStringLiteral("the opening note has not faded"));
    Gallery::expectText(&window, QStringLiteral("摇一摇"), QStringLiteral("the shake button"));
});

// The opening note once it has grown in, before it fades.
LANQI_GALLERY_ENTRY("lottery_magicbox_opening_note", [](Window &window, const GalleryContext &context) {
    // The pause of 2000 happens only if the box opened; the text check runs either way.
    if (magicBox(window, context)) context.waitUntil([] { return false; }, 2000);
    Gallery::expectText(&window, QStringLiteral("魔盒会自动打开"), QStringLiteral("the opening note"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_night", [](Window &window, const GalleryContext &context) {
    // The night moment still shows the opening note, which is checked at once after the push.
    magicBox(window, context, QStringLiteral("night"));
    Gallery::expectText(&window, QStringLiteral("魔盒会自动打开"), QStringLiteral("the opening note"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_shaking", [](Window &window, const GalleryContext &context) {
    LanQiMagicBoxViewController *box = magicBox(window, context);
    if (!box) return;
    // Posts a shake to the shared motion source. The 200 pause catches the box mid-shake, and
    // nothing is checked.
    MotionSource::shared().post(MotionSource::Motion::Shake);
    context.waitUntil([] { return false; }, 200);
});

LANQI_GALLERY_ENTRY("lottery_magicbox_coupon", [](Window &window, const GalleryContext &context) {
    // A success with the promo_card type shows the coupon card.
    outcome(window, context, prize(context, "success", "promo_card"));
    Gallery::expectText(&window, QStringLiteral("恭喜摇到现金券"), QStringLiteral("the coupon card"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_free_product", [](Window &window, const GalleryContext &context) {
    // A success with the product type shows the free product card.
    outcome(window, context, prize(context, "success", "product"));
    Gallery::expectText(&window, QStringLiteral("恭喜摇到化妆品"), QStringLiteral("the free product card"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_special_price", [](Window &window, const GalleryContext &context) {
    // discount_product falls into the lipstick branch of prize(), with its image and special
    // price.
    outcome(window, context, prize(context, "success", "discount_product"));
    context.waitUntil([] { return false; }, 1200);  // the window's first seconds
    Gallery::expectText(&window, QStringLiteral("恭喜摇到特价商品"), QStringLiteral("the special price card"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_miss", [](Window &window, const GalleryContext &context) {
    // status none with a message of its own; the check looks for the start of that message in the
    // bubble.
    outcome(window, context, prize(context, "none", "", QStringLiteral("差一点点就中了，再摇一次试试？")));
    Gallery::expectText(&window, QStringLiteral("差一点点就中了"), QStringLiteral("the miss in the bubble"));
});

LANQI_GALLERY_ENTRY("lottery_magicbox_no_chance", [](Window &window, const GalleryContext &context) {
    // no_chance with the default empty type and message. The expected text is the view's own
    // kNoChanceText, not anything from the data.
    outcome(window, context, prize(context, "no_chance"));
    Gallery::expectText(&window, LanQiMagicBoxBasicView::kNoChanceText, QStringLiteral("the note of no chance left"));
});

// A draw the shop answers as failed, with its own words in the note.
LANQI_GALLERY_ENTRY("lottery_magicbox_error", [](Window &window, const GalleryContext &context) {
    const QString words = QStringLiteral("活动太火爆了，请稍后再摇");
    // The same words go into the prize's msg and the text check, so the failure note must show the
    // shop's message as given.
    outcome(window, context, prize(context, "failed", "", words));
    Gallery::expectText(&window, words, QStringLiteral("the shop's words for the failed draw"));
});

// A draw answer the box cannot use: the draw ends with the box's own note.
LANQI_GALLERY_ENTRY("lottery_magicbox_unusable_answer", [](Window &window, const GalleryContext &context) {
    LanQiMagicBoxViewController *box = magicBox(window, context);
    if (!box) return;
    // Calls the box's request-error handler directly with unusableAnswer, and after a pause of
    // 1500 expects the view's own kErrorText.
    box->onRequestError(LanqiRequestError::unusableAnswer());
    context.waitUntil([] { return false; }, 1500);
    Gallery::expectText(&window, LanQiMagicBoxBasicView::kErrorText, QStringLiteral("the box's note for an unusable answer"));
});

LANQI_GALLERY_ENTRY("lottery_scanner", [](Window &window, const GalleryContext &context) {
    scanner(window, context);
    // Only the idle scanner's picture button is checked.
    Gallery::expectText(&window, QStringLiteral("打开图片"), QStringLiteral("the scanner's picture button"));
});

LANQI_GALLERY_ENTRY("lottery_scanner_note", [](Window &window, const GalleryContext &context) {
    if (LQZxingViewController *screen = scanner(window, context)) {
        // Hands a code string to readerDidRead as a scan result, then waits for the top note to
        // become visible and requires it in sight.
        screen->readerDidRead(QStringLiteral("LQ-SCAN-NONE"));
        context.waitUntil([screen] { return screen->m_topnoteView()->isVisible(); });
        if (!Gallery::inSight(screen->m_topnoteView(), &window)) Gallery::fail(QStringLiteral("no note of the scan on screen"));
    }
});

LANQI_GALLERY_ENTRY("lottery_scanner_card", [](Window &window, const GalleryContext &context) {
    if (LQZxingViewController *screen = scanner(window, context)) {
        screen->readerDidRead(QStringLiteral("LQ-SCAN-SPECIAL"));
        // Waits first for the card's base view to exist, since the buy button is read from it.
        context.waitUntil([screen] { return screen->m_baseView() != nullptr; });
        // The buy key shows its time from the countdown's first tick on, a second after the card.
        context.waitUntil([screen] {
            // The base view is checked again on each poll because the wait above can end at its
            // limit without it.
            Button *buy = screen->m_baseView() ? screen->m_baseView()->buyButton() : nullptr;
            return buy && !buy->title().isEmpty();
        }, 3000);
        // A further pause of 300 follows once the button has a title.
        context.waitUntil([] { return false; }, 300);
    }
    // This check runs even when no scanner was pushed.
    Gallery::expectText(&window, QStringLiteral("恭喜扫到特价商品"), QStringLiteral("the scanned card"));
});

// ---- Prizes, claim and help

LANQI_GALLERY_ENTRY("lottery_prize_list", [](Window &window, const GalleryContext &context) {
    auto *list = pushLottery<LanQiMyPrizeListViewController>(window, context, QStringLiteral("LanQiMyPrizeListViewController"), {});
    // The wait ends when the table is visible or an empty label appears. Only a table in sight
    // passes, so an empty prize list ends the wait but fails the check.
    if (list) context.waitUntil([list] { return list->m_tableview()->isVisible() || list->emptyLabel(); });
    if (!list || !Gallery::inSight(list->m_tableview(), &window)) Gallery::fail(QStringLiteral("no list of prizes on screen"));
});

LANQI_GALLERY_ENTRY("lottery_claim", [](Window &window, const GalleryContext &context) {
    UserDefaults &defaults = UserDefaults::standard();
    // The stored delivery address is set before the push; the check below expects its receiver's
    // name on the claim screen.
    defaults.setValue(QStringLiteral("dilivery_address_address_id"), QStringLiteral("6001"));
    defaults.setValue(QStringLiteral("dilivery_address_receiver_name"), QStringLiteral("王小琪"));
    defaults.setValue(QStringLiteral("dilivery_address_address"), QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼"));
    defaults.setValue(QStringLiteral("dilivery_address_mobile"), QStringLiteral("13800138000"));
    // Pushed with the normal moment, a prize name and a hashlink; the claim button must also show.
    pushLottery<LanQiPrizeDetailViewController>(window, context, QStringLiteral("LanQiPrizeDetailViewController"),
                                         {{QStringLiteral("moment"), QStringLiteral("normal")},
                                          {QStringLiteral("prizename"), QStringLiteral("水漾玻尿酸补水面膜 单片")},
                                          {QStringLiteral("hashlink"), QStringLiteral("mx000001")}});
    Gallery::expectText(&window, QStringLiteral("王小琪"), QStringLiteral("the chosen address"));
    Gallery::expectText(&window, QStringLiteral("确定领取"), QStringLiteral("the claim button"));
});

LANQI_GALLERY_ENTRY("lottery_claim_no_address", [](Window &window, const GalleryContext &context) {
    // QRCode moment, marked as opened from the prize list, with no hashlink; the prompt to add an
    // address is expected.
    pushLottery<LanQiPrizeDetailViewController>(window, context, QStringLiteral("LanQiPrizeDetailViewController"),
                                         {{QStringLiteral("moment"), QStringLiteral("QRCode")},
                                          {QStringLiteral("fromeMyPrizeListView"), true},
                                          {QStringLiteral("prizename"), QStringLiteral("木兰丝绒哑光口红 #02 正红色")}});
    Gallery::expectText(&window, QStringLiteral("点击添加收货人地址"), QStringLiteral("the missing address"));
});

// Drawn in the magic time: its ground, with the box on the stage, and no address yet.
LANQI_GALLERY_ENTRY("lottery_claim_magic_time", [](Window &window, const GalleryContext &context) {
    // The magic moment with its own prize name and hashlink; only the prize name is checked.
    pushLottery<LanQiPrizeDetailViewController>(window, context, QStringLiteral("LanQiPrizeDetailViewController"),
                                         {{QStringLiteral("moment"), QStringLiteral("magic")},
                                          {QStringLiteral("prizename"), QStringLiteral("玉容堂雪参眼霜 15g")},
                                          {QStringLiteral("hashlink"), QStringLiteral("mx000002")}});
    Gallery::expectText(&window, QStringLiteral("玉容堂雪参眼霜"), QStringLiteral("the prize"));
});

LANQI_GALLERY_ENTRY("lottery_claim_success", [](Window &window, const GalleryContext &context) {
    // showSuccessView runs only if the push produced a claim screen; the order number it gets is
    // the text checked afterwards.
    if (auto *claim = pushLottery<LanQiPrizeDetailViewController>(window, context, QStringLiteral("LanQiPrizeDetailViewController"),
                                                           {{QStringLiteral("moment"), QStringLiteral("night")},
                                                            {QStringLiteral("prizename"), QStringLiteral("水漾玻尿酸补水面膜 单片")}}))
        claim->showSuccessView(QStringLiteral("9000123"));
    Gallery::expectText(&window, QStringLiteral("9000123"), QStringLiteral("the claimed order"));
});

LANQI_GALLERY_ENTRY("lottery_claim_cash_success", [](Window &window, const GalleryContext &context) {
    // The coupon claim carries the same fixed expiry as a won prize, and its success panel must
    // show the button to view the coupon.
    if (auto *claim = pushLottery<LanQiPrizeDetailViewController>(window, context, QStringLiteral("LanQiPrizeDetailViewController"),
                                                           {{QStringLiteral("moment"), QStringLiteral("normal")},
                                                            {QStringLiteral("prizename"), QStringLiteral("满100减20元现金券")},
                                                            {QStringLiteral("expire_time"), wonPrizeExpiry()}}))
        claim->showCashSuccess(QStringLiteral("满100减20元现金券，全场通用"));
    Gallery::expectText(&window, QStringLiteral("查看现金券"), QStringLiteral("the claimed coupon"));
});

namespace {

// Prepares the stored settings, then pushes the special-price purchase screen with the
// discount_product prize as its data.
void purchase(Window &window, const GalleryContext &context, bool withAddress, const QString &firstAlipay,
              bool longestWords = false) {
    UserDefaults &defaults = UserDefaults::standard();
    // All seven keys are removed first, so an address or words stored by an earlier entry, such as
    // lottery_claim, cannot carry into this one.
    for (const char *key : {"dilivery_address_address_id", "dilivery_address_receiver_name", "dilivery_address_address",
                            "dilivery_address_mobile", "delivery_time", "alipayWapDesc", "alipayAppDesc"})
        defaults.remove(QString::fromLatin1(key));
    if (longestWords) {
        // The longest delivery day, and the roads' words as the pay centre keeps them from the server.
        defaults.setValue(QStringLiteral("delivery_time"), LQSpecialDealBuyViewController::kDeliveryTimes.at(2));
        defaults.setValue(QStringLiteral("alipayWapDesc"), QStringLiteral("无需安装客户端，支持储蓄卡和信用卡"));
        defaults.setValue(QStringLiteral("alipayAppDesc"), QStringLiteral("推荐已安装支付宝客户端的用户使用"));
    }
    if (withAddress) {
        defaults.setValue(QStringLiteral("dilivery_address_address_id"), QStringLiteral("6001"));
        defaults.setValue(QStringLiteral("dilivery_address_receiver_name"), QStringLiteral("王小琪"));
        defaults.setValue(QStringLiteral("dilivery_address_address"), QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼"));
        defaults.setValue(QStringLiteral("dilivery_address_mobile"), QStringLiteral("13800138000"));
    }
    // firstAlipay is stored as given: the app value or the web value in the entries below.
    defaults.setValue(QStringLiteral("firstAlipay"), firstAlipay);
    // A balance of 52.5 matches the prize's balance of 52.50, and the prize goes in as its
    // dictionary converted to a variant map.
    pushLottery<LQSpecialDealBuyViewController>(window, context, QStringLiteral("LQSpecialDealBuyViewController"),
                                         {{QStringLiteral("fromeList"), false},
                                          {QStringLiteral("balance"), 52.5},
                                          {QStringLiteral("m_getLottryData"),
                                           prize(context, "success", "discount_product").m_Dictionary().toVariantMap()}});
}

}  // namespace

LANQI_GALLERY_ENTRY("lottery_purchase", [](Window &window, const GalleryContext &context) {
    // Address stored and the app value first; the receiver's name must show.
    purchase(window, context, true, QStringLiteral("AlipayMobileApp"));
    Gallery::expectText(&window, QStringLiteral("王小琪"), QStringLiteral("the address"));
});

LANQI_GALLERY_ENTRY("lottery_purchase_weekend_days", [](Window &window, const GalleryContext &context) {
    purchase(window, context, true, QStringLiteral("AlipayMobileApp"), true);
    Gallery::expectText(&window, QStringLiteral("只有双休日、假日送货"), QStringLiteral("the weekend delivery days"));
});

LANQI_GALLERY_ENTRY("lottery_purchase_no_address_web_first", [](Window &window, const GalleryContext &context) {
    // No address stored and the web value first; the required receiver prompt must show.
    purchase(window, context, false, QStringLiteral("AlipayMobileWap"));
    Gallery::expectText(&window, QStringLiteral("收货人信息(必填)"), QStringLiteral("the missing address"));
});

LANQI_GALLERY_ENTRY("lottery_help", [](Window &window, const GalleryContext &context) {
    auto *help = pushLottery<LanQiMagicAboutViewController>(window, context, QStringLiteral("LanQiMagicAboutViewController"), {});
    if (!help) return;
    // Waits up to 20000 for the loading count to reach zero and the help web view to exist. The
    // web view is checked again before the page wait, since the wait can end at its limit.
    context.waitUntil([help] { return help->g_loadingViewRetainCount() == 0 && help->m_questwebview(); }, 20000);
    if (!help->m_questwebview() || !Gallery::waitForPage(context, help->m_questwebview()))
        Gallery::fail(QStringLiteral("the help page is not drawn"));
});

// ---- The lottery join form (the sandbox's demonstration shopper, logged in)

namespace {

// Works like pushLottery, but logs in after the home screen exists and builds the pay centre
// directly with hd2048 instead of through ScreenRegistry. It then waits until the form's loading
// count reaches zero. Returns null without creating the form if the first tab has no navigation
// controller.
LanQiLotteryPayCenterViewController *joinForm(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    Gallery::logIn(context);
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    if (!nav) return nullptr;
    app->mviewController()->hidesTabBar(true, false);
    auto *form = new LanQiLotteryPayCenterViewController(QStringLiteral("hd2048"));
    nav->pushViewController(form, false);
    context.waitUntil([form] { return form->g_loadingViewRetainCount() == 0; });
    return form;
}

}  // namespace

LANQI_GALLERY_ENTRY("lottery_join_form", [](Window &window, const GalleryContext &context) {
    joinForm(window, context);
    Gallery::expectText(&window, QStringLiteral("参加抽奖"), QStringLiteral("the join button"));
});

LANQI_GALLERY_ENTRY("lottery_join_form_new_number", [](Window &window, const GalleryContext &context) {
    LanQiLotteryPayCenterViewController *form = joinForm(window, context);
    if (!form) return;
    // Starts a phone number change, waits up to 500 for an alert, and presses button 1 on every
    // visible alert before checking for the code button.
    form->changePhoneNumber();
    context.waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 500);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->pressButton(1);
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("获取验证码"), QStringLiteral("the new number's code button"));
});
