// Gallery entries of the checkout rows' screens: the use-coupon screen with its three sections,
// pay again with and without the balance row, and the low-price exchange list. The payment,
// address and cart rows show in the pay centre's and the cart's entries.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "checkout/LanQiUseCouponViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "checkout/PayCenterCells.h"
#include "checkout/ShopCarCells.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "foundation/YKUserDataInfo.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "views/Buttons.h"
#include "views/Controls.h"
#include "views/Labels.h"

namespace {

// The result of the home-screen wait is not checked, so the app is returned even if home never
// appears.
VedUrEroVuzoziva *loggedInShop(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // Through the shop's login road: the shop answers a token it never gave with 506.
    Gallery::logIn(context);
    Gallery::fillCart(context);
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    return app;
}

ViewController *pushOnHome(VedUrEroVuzoziva *app, const QString &className,
                           const QVariantMap &values) {
    // Pushes onto the first tab's stack without animation. The screen is still returned when there
    // is no stack, but in that case it is never shown.
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    ViewController *screen = ScreenRegistry::make(className, values);
    if (nav) nav->pushViewController(screen, false);
    return screen;
}

QString originCheckoutrows(const GalleryContext &context) {
    const QUrl base = context.apiBase;
    return base.isEmpty()
               ? QString()
               : QStringLiteral("%1://%2:%3").arg(base.scheme(), base.host()).arg(base.port());
}

// Builds one fixed order totalling 128.00, with only the balance changing. The entries pass
// "52.50" (covers part of the total), "0" (no balance) and "300.00" (covers all of it).
QJsonObject payShow(const QString &balance) {
    return QJsonObject{
        {"is_balance_payment", "0"},
        {"order_id", "T202612110007"},
        {"balance", balance},
        {"total_price", "128.00"},
        {"address",
         QJsonObject{{"receiver_name", QStringLiteral("李明")},
                     {"address", QStringLiteral("北京-北京市-朝阳区 建国路88号2单元501")},
                     {"mobile", "13911112222"}}}};
}

// Builds three groups: one with two offers, one with a single offer, and one with a title but no
// deals key at all.
QVariantList giftGroups(const GalleryContext &context) {
    const QString o = originCheckoutrows(context);
    // Each offer's image path and sku_no are built from its id. For example, hg8001 gives
    // "/img/gift_hg8001_300x300.png" after the origin and "SKU_hg8001".
    auto offer = [&o](const char *id, const QString &name, const char *price,
                      const char *original) {
        return QJsonObject{{"short_name", name},
                           {"discounted_price", price},
                           {"original_price", original},
                           {"hash_id", id},
                           {"img", o + "/img/gift_" + id + "_300x300.png"},
                           {"sku_no", QStringLiteral("SKU_%1").arg(id)}};
    };
    return {
        QJsonObject{
            {"title", QStringLiteral("加9.9元换购")},
            {"deals",
             QJsonArray{offer("hg8001", QStringLiteral("水漾补水喷雾 50ml"), "9.90", "59.00"),
                        offer("hg8002", QStringLiteral("花间集玫瑰纯露 30ml"), "9.90", "39.00")}}},
        QJsonObject{{"title", QStringLiteral("满299元加19.9元换购")},
                    {"deals", QJsonArray{offer("hg8003", QStringLiteral("雪肌坊美白面膜 5片装"),
                                               "19.90", "99.00")}}},
        QJsonObject{{"title", QStringLiteral("满399元换购")}}};
}

}  // namespace

LANQI_GALLERY_ENTRY("checkoutrows_use_coupon", [](Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = loggedInShop(window, context);
    // A QPointer reads as null if the screen is deleted, so qobject_cast in the wait then gives
    // null and the predicate stays false.
    QPointer<ViewController> screen = pushOnHome(
        app, QStringLiteral("LanQiUseCouponViewController"), {{"useCouponCartKey", "deal_1"}});
    // Ready means the coupon cards have been parsed and no request is still running.
    context.waitUntil([screen] {
        auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data());
        return coupon && coupon->couponMagicCards().has_value() && !coupon->isRequesting();
    });
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("已有现金券"), QStringLiteral("the coupons held"));
});

LANQI_GALLERY_ENTRY("checkoutrows_use_coupon_typing", [](Window &window,
                                                         const GalleryContext &context) {
    VedUrEroVuzoziva *app = loggedInShop(window, context);
    QPointer<ViewController> screen = pushOnHome(
        app, QStringLiteral("LanQiUseCouponViewController"), {{"useCouponCartKey", "deal_1"}});
    context.waitUntil([screen] {
        auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data());
        return coupon && coupon->couponMagicCards().has_value() && !coupon->isRequesting();
    });
    // Typing is skipped when the screen is gone or has no input field, and the text check then
    // reports the missing number.
    if (auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data()))
        if (TextField *field = coupon->inputCardTF()) {
            // The field takes focus first, so the inserted text arrives the way typed input would.
            field->becomeFirstResponder();
            field->insertText(QStringLiteral("LQ20261201"));
        }
    context.waitUntil([] { return false; }, 200);
    Gallery::expectText(&window, QStringLiteral("LQ20261201"), QStringLiteral("the typed coupon number"));
});

LANQI_GALLERY_ENTRY("checkoutrows_repay_with_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("52.50")}});
                        context.waitUntil([] { return false; }, 300);
                        Gallery::expectText(&window, QStringLiteral("剩余"), QStringLiteral("the balance paying a part"));
                    });

LANQI_GALLERY_ENTRY("checkoutrows_repay_without_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("0")}});
                        context.waitUntil([] { return false; }, 300);
                        Gallery::expectText(&window, QStringLiteral("账户余额"), QStringLiteral("the balance row"));
                    });

LANQI_GALLERY_ENTRY("checkoutrows_repay_all_by_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("300.00")}});
                        context.waitUntil([] { return false; }, 300);
                        Gallery::expectText(&window, QStringLiteral("使用蓝琪余额支付全部"), QStringLiteral("the balance paying all"));
                    });

LANQI_GALLERY_ENTRY("checkoutrows_exchange_list",
                    [](Window &window, const GalleryContext &context) {
                        loggedInShop(window, context);
                        // Opens the exchange list directly with the three built groups, not
                        // through the cart.
                        Go2PageUtility::go2ShopCartGiftItemsController(giftGroups(context));
                        context.waitUntil([] { return false; }, 900);
                        Gallery::expectText(&window, QStringLiteral("加9.9元换购"), QStringLiteral("the exchange offers"));
                    });
