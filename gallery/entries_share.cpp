// Gallery entries of sharing: the Sina compose screen for a deal and for the magic box, the
// Tencent compose screen, the Tencent authorisation page, the Sina web log-in and a result alert.
#include "Gallery.h"
#include "home/LanQiLimitBuyViewController.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"
#include "products/LanQiProductDetailViewController.h"
#include "share/QVerifyWebViewController.h"
#include "share/SinaShareViewController.h"
#include "share/TencentShareViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/share/QWeiboApi.h"
#include "views/share/SinaWeiboWebLogin.h"

namespace {

QString originShare(const GalleryContext &context) {
    return context.apiBase.scheme() + QStringLiteral("://") + context.apiBase.authority();
}

// The partner settings on the sandbox, as `make run` sets them.
void pointPartnersAtSandbox(const GalleryContext &context) {
    // The overrides are written before the shop is launched, so each Sina and Tencent address is
    // already in place when the first share screen is made.
    Settings &settings = Settings::current();
    settings.setOverride(PartnerKeys::SinaApiBase, originShare(context) + "/sina/2/");
    settings.setOverride(PartnerKeys::SinaAuthorizeUrl, originShare(context) + "/sina/oauth2/authorize");
    settings.setOverride(PartnerKeys::SinaRedirectUri, originShare(context) + "/sina/callback");
    settings.setOverride(PartnerKeys::TencentApiBase, originShare(context) + "/tencent");
    settings.setOverride(PartnerKeys::TencentCallbackUrl, originShare(context) + "/tencent/callback");
}

template <class Screen>
Screen *pushShare(Window &window, const GalleryContext &context, const QString &className, const QVariantMap &values) {
    pointPartnersAtSandbox(context);
    // Every call launches a fresh shop in the window, so each entry starts from the home screen.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // The home screen's presence is the sign that the shop's tab controller and its stacks exist;
    // the next line reads the first stack from it.
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    // Without a first stack there is nowhere to push, and the caller gets nullptr, which every
    // entry checks or tolerates.
    if (!nav) return nullptr;
    // The tab bar is hidden before the push so the compose screen is laid out without it.
    app->mviewController()->hidesTabBar(true, false);
    // The screen is made by class name from the registry with the given values, not through the
    // product detail, so no product needs to load.
    ViewController *screen = ScreenRegistry::make(className, values);
    nav->pushViewController(screen, false);
    // The callers hide the tab bar once the screen is pushed.
    app->mviewController()->hidesTabBar(true, false);
    // The condition never holds, so this is a fixed 300 ms pause that lets the pushed screen draw.
    context.waitUntil([] { return false; }, 300);
    // dynamic_cast yields nullptr when the registry made something other than Screen.
    return dynamic_cast<Screen *>(screen);
}

// The compose screen as the product detail's share sheet opens it, with the detail's own text,
// price, address and picture: the product opened from the home list.
template <class Screen>
Screen *shareFromDetail(Window &window, const GalleryContext &context, const QString &id, const QString &source,
                        bool sina) {
    // Shares the partner addresses with pushShare, so both paths talk to the same sandbox routes.
    pointPartnersAtSandbox(context);
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    // Waits until the home screen exists and its home request is over, so the detail is opened
    // from a settled list.
    context.waitUntil([&] {
        home = Gallery::homeScreen(app);
        return home && !home->isRequestingHome();
    });
    // The wait can end without a home screen; then there is no stack to open the detail in.
    if (!home) return nullptr;
    // Open alerts are closed with their first button first, so none covers the detail or the
    // compose screen.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // Opens the product the same way the home list does, with the id and source given by the
    // entry, such as "hd1001" with "deal".
    Go2PageUtility::go2ProductDetailController(home, id, source, QStringLiteral("product"), false, QString());
    NavigationController *nav = home->navigationController();
    LanQiProductDetailViewController *detail = nullptr;
    // Waits up to 20000 ms until the detail is on top of the home stack and its share fields are
    // filled, since the share calls below read them.
    context.waitUntil([&] {
        detail = dynamic_cast<LanQiProductDetailViewController *>(nav->topViewController());
        return detail && detail->shareFields();
    }, 20000);
    // Either condition may still be unmet when the wait times out, so both are checked again
    // before sharing.
    if (!detail || !detail->shareFields()) return nullptr;
    // The flag picks the share action: true opens the Sina compose screen, false the Tencent one.
    sina ? detail->sinaShare() : detail->tencentShare();
    Screen *screen = nullptr;
    // The compose screen is pushed on the same stack as the detail, so its arrival is seen as the
    // new top of that stack.
    context.waitUntil([&] {
        screen = dynamic_cast<Screen *>(nav->topViewController());
        return screen != nullptr;
    }, 20000);
    // nullptr when no screen of the requested type reached the top within 20000 ms.
    return screen;
}

// Values handed to the registry for both magic-box compose screens; the "mdes" text carries the
// words the magic entries look for on screen.
const QVariantMap kMagicValues{{"mdes", QStringLiteral("#蓝琪魔盒# 我在蓝琪优选的魔盒里摇到了20元现金券，快来试试手气吧！")},
                               {"m_pageSource", "magic"}};

}  // namespace

LANQI_GALLERY_ENTRY("share_sina_deal", [](Window &window, const GalleryContext &context) {
    auto *screen = shareFromDetail<SinaShareViewController>(window, context, "hd1001", "deal", true);
    // The entry waits for the compose screen's preview picture to load, so the picture shows in
    // the snapshot; with no screen it goes straight to the text check, which then fails.
    if (screen) context.waitUntil([screen] { return !screen->previewImage().isNull(); });
    Gallery::expectText(&window, QStringLiteral("hd1001"), QStringLiteral("the deal's address in the message"));
});

LANQI_GALLERY_ENTRY("share_sina_mall", [](Window &window, const GalleryContext &context) {
    // The same Sina flow as the deal entry, but for the mall product 3001 opened with the source
    // "mall".
    auto *screen = shareFromDetail<SinaShareViewController>(window, context, "3001", "mall", true);
    if (screen) context.waitUntil([screen] { return !screen->previewImage().isNull(); });
    // For the mall product the message is expected to hold the product's address path
    // "product/3001" rather than a deal hash.
    Gallery::expectText(&window, QStringLiteral("product/3001"), QStringLiteral("the product's address in the message"));
});

LANQI_GALLERY_ENTRY("share_sina_magic", [](Window &window, const GalleryContext &context) {
    // The magic screen comes from the registry, not from a product detail, so its message is the
    // one in kMagicValues.
    pushShare<SinaShareViewController>(window, context, "SinaShareViewController", kMagicValues);
    Gallery::expectText(&window, QStringLiteral("蓝琪魔盒"), QStringLiteral("the magic box message"));
});

LANQI_GALLERY_ENTRY("share_tencent_deal", [](Window &window, const GalleryContext &context) {
    auto *screen = shareFromDetail<TencentShareViewController>(window, context, "hd1001", "deal", false);
    if (screen) context.waitUntil([screen] { return !screen->previewImage().isNull(); });
    Gallery::expectText(&window, QStringLiteral("hd1001"), QStringLiteral("the deal's address in the message"));
});

LANQI_GALLERY_ENTRY("share_tencent_magic", [](Window &window, const GalleryContext &context) {
    pushShare<TencentShareViewController>(window, context, "TencentShareViewController", kMagicValues);
    Gallery::expectText(&window, QStringLiteral("蓝琪魔盒"), QStringLiteral("the magic box message"));
});

LANQI_GALLERY_ENTRY("share_tencent_authorize", [](Window &window, const GalleryContext &context) {
    // The authorisation page is opened from a compose screen; without one there is nothing to
    // verify from.
    auto *screen = pushShare<TencentShareViewController>(window, context, "TencentShareViewController", kMagicValues);
    if (!screen) return;
    // Starts the Tencent session check, which is expected to bring up a verify page inside the
    // window.
    screen->verifySession();
    QVerifyWebViewController *verify = nullptr;
    context.waitUntil([&] {
        // The verify page is found as a child of the window, and the wait also needs its web view,
        // since the page load is waited on next.
        verify = window.findChild<QVerifyWebViewController *>();
        return verify && verify->webView();
    }, 20000);
    if (verify) Gallery::waitForPage(context, verify->webView());
    Gallery::expectText(&window, QStringLiteral("腾讯微博"), QStringLiteral("the authorize page"));
});

LANQI_GALLERY_ENTRY("share_sina_web_login", [](Window &window, const GalleryContext &context) {
    auto *screen = pushShare<SinaShareViewController>(window, context, "SinaShareViewController", kMagicValues);
    if (!screen) return;
    // Reports the single-sign-on log-in as failed, which sends the compose screen to the web
    // log-in.
    screen->sinaweiboDidFailSsoLogIn();
    // The web log-in is reached through its current instance; the wait needs both the instance and
    // its web view before the page load can be awaited.
    context.waitUntil([] { return SinaWeiboWebLogin::current() && SinaWeiboWebLogin::current()->webView(); }, 20000);
    if (SinaWeiboWebLogin *login = SinaWeiboWebLogin::current()) Gallery::waitForPage(context, login->webView());
    Gallery::expectText(&window, QStringLiteral("登录授权"), QStringLiteral("the login page"));
});

LANQI_GALLERY_ENTRY("share_alert_success", [](Window &window, const GalleryContext &context) {
    // The compose screen is opened only as the background of the alert; its result is not used.
    shareFromDetail<TencentShareViewController>(window, context, "hd1001", "deal", false);
    // Shows the same alert that a finished Tencent share shows.
    LQHelper::alertWithTitle(QStringLiteral("小琪提示"), QStringLiteral("已经成功分享到腾讯微博"));
    // A fixed 500 ms pause, since the condition never holds, so the alert has appeared before the
    // text check.
    context.waitUntil([] { return false; }, 500);
    Gallery::expectText(&window, QStringLiteral("已经成功分享到腾讯微博"), QStringLiteral("the success alert"));
});
