// Gallery entries of the user centre: the fifth tab for a guest, for the sandbox shopper (also
// scrolled to its end) and with the magic-box row, each member badge; browsing history full
// and empty; each cash-coupon tab and the empty note; likes full, empty and with the sold-out
// note; the partner-login panel; both layouts of the login info cell.
#include <QJsonArray>

#include "Gallery.h"
#include "account/BrowsingHistroyViewController.h"
#include "account/LQLoginAndRegisterViewController.h"
#include "account/LQLoginInfoCell.h"
#include "account/LQLoginWebViewController.h"
#include "account/LQMyLikeListViewController.h"
#include "account/LanQi_CashCouponViewController.h"
#include "account/LanQiLoginViewController.h"
#include "account/MoreViewController.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Settings.h"
#include "shell/BaseViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

// The condition never holds, so this waits the full ms given.
void pauseUsercentre(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

// The user centre is the fifth tab, index 4; a null app or tab controller gives nullptr.
NavigationController *userTab(VedUrEroVuzoziva *app) {
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    return tabs ? tabs->navigationControllerAt(4) : nullptr;
}

MoreViewController *moreScreen(VedUrEroVuzoziva *app) {
    NavigationController *nav = userTab(app);
    // The stack's root screen, or nullptr when the stack is missing, empty, or its root is of
    // another type.
    return nav ? dynamic_cast<MoreViewController *>(nav->viewControllers().value(0)) : nullptr;
}

// Launches a fresh shop, waits for its home screen, pauses 300 ms, then closes any open alert with
// its first button so nothing covers the next screens.
VedUrEroVuzoziva *launch(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    pauseUsercentre(context, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    return app;
}

// The user tab shown, its requests over.
MoreViewController *openUserTab(VedUrEroVuzoziva *app, const GalleryContext &context) {
    // The switch is made by index, then the screen is read from the user tab's stack, which can be
    // null if the tab is not there.
    Go2PageUtility::go2ViewControllerByIndex(4);
    MoreViewController *more = moreScreen(app);
    // The screen counts as loaded once its loading count is back to 0, meaning every request it
    // started is over.
    if (more) context.waitUntil([more] { return more->g_loadingViewRetainCount() == 0; });
    // A further 500 ms so the answers are drawn.
    pauseUsercentre(context, 500);
    return more;
}

// Logs the sandbox's demonstration shopper (named in the README) in through the login form.
void logIn(Window &window, const GalleryContext &context) {
    // The login screen is found as the root's modal stack with the combined login and register
    // screen on top; if any link of that chain is missing the shopper stays logged out.
    Go2PageUtility::showloginViewController(0);
    ViewController *root = window.rootViewController();
    auto *nav = root ? qobject_cast<NavigationController *>(root->modalViewController()) : nullptr;
    auto *login = nav ? qobject_cast<LQLoginAndRegisterViewController *>(nav->topViewController()) : nullptr;
    if (!login) return;
    // The form's fields exist only once its view is built, so field 0 is waited for before any
    // typing.
    context.waitUntil([login] { return login->loginViewController()->fieldAt(0) != nullptr; });
    LanQiLoginViewController *form = login->loginViewController();
    // Each field is made first responder before the text is put in, as a user's typing would do.
    form->fieldAt(0)->becomeFirstResponder();
    form->fieldAt(0)->insertText(QStringLiteral("lanqi_demo"));
    form->fieldAt(1)->becomeFirstResponder();
    form->fieldAt(1)->insertText(QStringLiteral("lanqi123"));
    form->pushLoginButtonPage();
    // The login is over once the user data says so; then 1200 ms more lets the screens redraw for
    // the shopper.
    context.waitUntil([] { return YKUserInfoUtility::isUserLogin(); });
    pauseUsercentre(context, 1200);
}

MoreViewController *shopperTab(Window &window, const GalleryContext &context, bool magicBox = false) {
    VedUrEroVuzoziva *app = launch(window, context);
    // The magic-box flag is set before logging in; the default leaves the row hidden.
    app->setIsShowMagicBox(magicBox);
    logIn(window, context);
    return openUserTab(app, context);
}

void browse(int count, const QUrl &apiBase) {
    QUrl origin = apiBase;
    // Clearing the path leaves only scheme and authority, the sandbox origin under which the
    // pictures are built.
    origin.setPath(QString());
    // The sandbox's names of the pictures hd1001 to hd1005, so each row's picture is its product.
    static const char *const names[] = {"水漾玻尿酸补水面膜 10片装", "花间集玫瑰焕采爽肤水 200ml",
                                        "雪肌坊烟酰胺美白精华 30ml", "青黛氨基酸温和洁面乳 120g",
                                        "玉容堂人参紧致面霜 50g"};
    // Each saved product i gets id 2001 + i and hash hd100(i + 1); for i = 2 that is 2003 and
    // hd1003, price 79, old price 169, source "deal" and 194 buyers, while odd i use "mall".
    for (int i = 0; i < count; ++i)
        LanQiStatusUtility::save2BrowserDataWithProductId(
            QString::number(2001 + i), QStringLiteral("hd100%1").arg(i + 1),
            origin.isEmpty() ? QString() : origin.toString() + QStringLiteral("/img/deal_hd100%1_300x300.png").arg(i + 1),
            QString::fromUtf8(names[i % 5]), QString::number(59 + 10 * i), QString::number(129 + 20 * i), "4.5", {},
            i % 2 ? QStringLiteral("mall") : QStringLiteral("deal"), QStringLiteral("product"),
            QString::number(120 + 37 * i), QStringLiteral("4.6"));
}

}  // namespace

LANQI_GALLERY_ENTRY("usercentre_guest", [](Window &window, const GalleryContext &context) {
    // No log-in happens, so the user tab shows the guest's head.
    openUserTab(launch(window, context), context);
    Gallery::expectText(&window, QStringLiteral("尚未登录"), QStringLiteral("the guest's head"));
});

// The home screen's answer about the magic box comes after the launch and would hide its row
// again: the row is switched on once the tab shows, for the shopper logged in.
LANQI_GALLERY_ENTRY("usercentre_magicbox", [](Window &window, const GalleryContext &context) {
    MoreViewController *more = shopperTab(window, context);
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (!more || !app) return;
    // The flag is switched on only after the tab shows, and the table is reloaded so its rows are
    // laid out with the row in place.
    app->setIsShowMagicBox(true);
    more->contentTableView()->reloadData();
    pauseUsercentre(context, 200);
    Gallery::expectText(&window, QStringLiteral("蓝琪魔盒"), QStringLiteral("the magic box row"));
});

LANQI_GALLERY_ENTRY("usercentre_shopper", [](Window &window, const GalleryContext &context) {
    shopperTab(window, context);
    Gallery::expectText(&window, QStringLiteral("蓝琪小美"), QStringLiteral("the shopper's name"));
});

// The shopper's list at its end, where a drag up stops: the telephone row over the tab bar.
LANQI_GALLERY_ENTRY("usercentre_shopper_end", [](Window &window, const GalleryContext &context) {
    MoreViewController *more = shopperTab(window, context);
    if (!more) return;
    TableView *table = more->contentTableView();
    // Scrolled to the greatest offset, the list's end, where the service number row is.
    table->setContentOffset(table->maximumContentOffset());
    pauseUsercentre(context, 200);
    Gallery::expectText(&window, QStringLiteral("4000-000-000"), QStringLiteral("the service number at the end"));
});

// Each member badge over the shopper's head, with the way up from that level.
static const bool usercentreBadges [[maybe_unused]] = [] {
    // Four member levels, each paired with the text its head view shows about the next level.
    static const char *const levels[][2] = {{"普通会员", "再消费188.00元即可升级为黄金会员"},
                                            {"黄金会员", "再消费387.00元即可升级为白金会员"},
                                            {"白金会员", "再消费1200.00元即可升级为钻石会员"},
                                            {"钻石会员", "您已是最高等级会员"}};
    for (const auto &level : levels) {
        const QString name = QString::fromUtf8(level[0]);
        const QString upgrade = QString::fromUtf8(level[1]);
        // Registers one entry per level while static data is set up, named after the level's badge
        // picture.
        Gallery::add(GalleryEntry{
            QStringLiteral("usercentre_badge_%1").arg(LQUserAccoutHeadView::badgeImageName(name)),
            [name, upgrade](Window &window, const GalleryContext &context) {
                MoreViewController *more = shopperTab(window, context);
                if (!more || !more->accoutHeadView()) return;
                // The head view is filled with a made-up answer for the shopper whose level name
                // is this entry's; the check then looks for that level's upgrade text.
                more->accoutHeadView()->setViewData(LQ_UserAccountInfoData(QJsonObject{
                    {"result", "1"},
                    {"data", QJsonObject{{"nickname", "蓝琪小美"},
                                         {"balance", "52.50"},
                                         {"uid", "20001"},
                                         {"privilege_group_name", name},
                                         {"upgrade_info", upgrade}}}}));
                Gallery::expectText(&window, upgrade, QStringLiteral("the member level's way up"));
            }});
    }
    // The value is only there so the registration runs once, when the file's statics are set up.
    return true;
}();

LANQI_GALLERY_ENTRY("usercentre_history", [](Window &window, const GalleryContext &context) {
    // Five products are stored in the browsing history before the shop starts, so its history list
    // is not empty.
    browse(5, context.apiBase);
    VedUrEroVuzoziva *app = launch(window, context);
    MoreViewController *more = openUserTab(app, context);
    if (more) Go2PageUtility::go2BrowsingHistroyViewController(more);
    pauseUsercentre(context, 800);
    Gallery::expectText(&window, QStringLiteral("已经购买"), QStringLiteral("a browsed product"));
});

LANQI_GALLERY_ENTRY("usercentre_history_empty", [](Window &window, const GalleryContext &context) {
    // No browse call comes before the launch here, unlike the full history entry.
    VedUrEroVuzoziva *app = launch(window, context);
    MoreViewController *more = openUserTab(app, context);
    if (more) Go2PageUtility::go2BrowsingHistroyViewController(more);
    pauseUsercentre(context, 800);
    Gallery::expectText(&window, QStringLiteral("您还没有浏览任何商品"), QStringLiteral("the empty history's words"));
});

namespace {

LanQi_CashCouponViewController *openCoupons(Window &window, const GalleryContext &context) {
    MoreViewController *more = shopperTab(window, context);
    if (!more) return nullptr;
    // Pushes the user centre's screen number 3, which the next line expects to be the cash-coupon
    // list.
    more->pushNextView(3);
    // The coupon screen is read as the user tab's top; a different top gives nullptr.
    auto *coupons = dynamic_cast<LanQi_CashCouponViewController *>(userTab(VedUrEroVuzoziva::shared())->topViewController());
    if (coupons) context.waitUntil([coupons] { return coupons->g_loadingViewRetainCount() == 0; });
    pauseUsercentre(context, 500);
    return coupons;
}

LQMyLikeListViewController *openLikes(Window &window, const GalleryContext &context) {
    MoreViewController *more = shopperTab(window, context);
    if (!more) return nullptr;
    // The same as openCoupons, but for screen 4, the likes list, with a longer 900 ms pause after
    // loading.
    more->pushNextView(4);
    auto *likes = dynamic_cast<LQMyLikeListViewController *>(userTab(VedUrEroVuzoziva::shared())->topViewController());
    if (likes) context.waitUntil([likes] { return likes->g_loadingViewRetainCount() == 0; });
    pauseUsercentre(context, 900);
    return likes;
}

}  // namespace

static const bool usercentreCoupons [[maybe_unused]] = [] {
    // Four entries, tabs 0 to 3, each looking for its tab's state words on a coupon.
    for (int tab = 0; tab < 4; ++tab)
        Gallery::add(GalleryEntry{QStringLiteral("usercentre_coupons_%1").arg(tab),
                                  [tab](Window &window, const GalleryContext &context) {
                                      static const char *const states[] = {"状态: 未使用", "状态: 已使用", "状态: 已过期",
                                                                           "状态: 未激活"};
                                      LanQi_CashCouponViewController *coupons = openCoupons(window, context);
                                      // Tab 0 is shown on opening, so only the other tabs are
                                      // switched: the top bar's marker and button first, then the
                                      // category change that asks for that tab's coupons.
                                      if (coupons && tab != 0) {
                                          coupons->marketTopBarView()->reRefreshSelectImageView(tab);
                                          coupons->marketTopBarView()->reRefreshSelectButton(tab);
                                          coupons->changeCatagoryEvent(tab);
                                          // The switch starts a new request, so the loading count
                                          // is waited on again.
                                          context.waitUntil([coupons] { return coupons->g_loadingViewRetainCount() == 0; });
                                          pauseUsercentre(context, 500);
                                      }
                                      Gallery::expectText(&window, QString::fromUtf8(states[tab]), QStringLiteral("a coupon of the tab"));
                                  }});
    return true;
}();

// A tab without coupons: the answer is made empty before it is shown.
LANQI_GALLERY_ENTRY("usercentre_coupons_empty", [](Window &window, const GalleryContext &context) {
    LanQi_CashCouponViewController *coupons = openCoupons(window, context);
    if (!coupons) return;
    // Shows tab 0 before its answer is replaced.
    coupons->reloadCashCouponView(0);
    // The sandbox's answer is dropped; an empty one takes its place.
    if (LanqiCouponListAction *action = coupons->couponListAction()) {
        // The request's delegates are cleared and the request cancelled, so the sandbox's answer
        // cannot reach the screen after the empty one.
        action->setDelegate(nullptr);
        action->setBaseActionDelegate(nullptr);
        action->cancelRequest();
    }
    coupons->stopLoading();
    // An empty answer with page 1 and a page count of 0, handed straight to the screen's success
    // path.
    coupons->onCouponListActionSuccessWithData(
        LQ_CouponData(QJsonObject{{"rows", QJsonArray()}, {"pageNumber", "1"}, {"pageCount", "0"}}));
    pauseUsercentre(context, 300);
    Gallery::expectText(&window, QStringLiteral("您没有现金券"), QStringLiteral("the empty tab's words"));
});

LANQI_GALLERY_ENTRY("usercentre_likes", [](Window &window, const GalleryContext &context) {
    LQMyLikeListViewController *likes = openLikes(window, context);
    // With no screen or no liked products the entry fails; else the first product's name must be
    // on screen.
    if (!likes || likes->myLikeGoodsArray().isEmpty()) Gallery::fail(QStringLiteral("no liked products"));
    else Gallery::expectText(&window, likes->myLikeGoodsArray().first().name(), QStringLiteral("the first liked product"));
});

LANQI_GALLERY_ENTRY("usercentre_likes_empty", [](Window &window, const GalleryContext &context) {
    LQMyLikeListViewController *likes = openLikes(window, context);
    if (!likes) return;
    // Every row taken off the list as a confirmed removal's answer takes it off, without
    // asking the sandbox, whose likes the other entries show.
    while (!likes->myLikeGoodsArray().isEmpty()) {
        // Each pass asks to delete the first row, closes the confirming alert with its first
        // button, then hands the screen a removal answer with result "1".
        likes->commitEditingStyle(likes->myLikeListTableView(), TableViewCellEditingStyle::Delete, IndexPath{0, 0});
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        likes->requestAddToMyLikeSuccess(QJsonObject{{"result", "1"}});
    }
    // A final empty list answer, so the screen shows its empty note.
    likes->requestMyLikeListSuccess(LQMyLike(QJsonObject{{"rows", QJsonArray()}, {"pageNumber", "1"}, {"pageCount", "1"}}));
    pauseUsercentre(context, 300);
    Gallery::expectText(&window, QStringLiteral("还没有收藏的商品"), QStringLiteral("the empty likes' words"));
});

LANQI_GALLERY_ENTRY("usercentre_likes_soldout", [](Window &window, const GalleryContext &context) {
    LQMyLikeListViewController *likes = openLikes(window, context);
    if (!likes) return;
    // Finds the first liked product whose sale type is not "1" and selects it; with no such
    // product nothing is selected and the check fails.
    for (int row = 0; row < likes->myLikeGoodsArray().size(); ++row)
        if (likes->myLikeGoodsArray().at(row).sale_type() != QLatin1String("1")) {
            likes->didSelectRowAtIndexPath(likes->myLikeListTableView(), IndexPath{0, row});
            break;
        }
    pauseUsercentre(context, 400);
    Gallery::expectText(&window, QStringLiteral("该商品已售完"), QStringLiteral("the sold-out note"));
});

LANQI_GALLERY_ENTRY("usercentre_partner_panel", [](Window &window, const GalleryContext &context) {
    // The mobile web base is pointed at the sandbox's origin without a trailing slash; with no API
    // base it is left as it is.
    if (!context.apiBase.isEmpty()) {
        QUrl origin = context.apiBase;
        origin.setPath(QString());
        Settings::current().setOverride("mobileWebBase", origin.toString(QUrl::StripTrailingSlash));
    }
    launch(window, context);
    auto *panel = new LQLoginWebViewController;
    // The Alipay page, where the login form's entry shows the QQ one.
    panel->loadRequestWithURL(LQLoginWebViewController::partnerLoginPage(QStringLiteral("alipay")));
    // The panel is shown by itself, over the launched shop.
    panel->show(true);
    // Waits up to 8000 ms for the page, then 800 ms more for drawing.
    context.waitUntil([panel] { return !panel->webView()->isLoading(); }, 8000);
    pauseUsercentre(context, 800);
    // Fails when the page did not load or its text lacks the Alipay log-in heading.
    if (!Gallery::waitForPage(context, panel->webView()) ||
        !panel->webView()->text().contains(QStringLiteral("使用支付宝登录蓝琪优选")))
        Gallery::fail(QStringLiteral("the partner login page is not drawn"));
});
