// Gallery entries of the partners' authorisation pages and the screens around them: the Kaixin
// page while it loads and with the consent form shown, the Kaixin compose screen, the microblog
// login form, and the Sina authorisation page with its PIN prompt.
#include "Gallery.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"
#include "share/KaixinShareViewController.h"
#include "share/Microblogging.h"
#include "share/OAuthController.h"
#include "share/SinaOAuthController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"

namespace {

void pause(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

// The shop launched on the sandbox, its partner pages pointed there; the first tab's stack.
NavigationController *launchOAuthGalleryShop(Window &window, const GalleryContext &context, VedUrEroVuzoziva **launched) {
    QUrl origin = context.apiBase;
    origin.setPath(QString());
    Settings &settings = Settings::current();
    settings.setOverride(PartnerKeys::KaixinApiBase, origin.toString() + "/kaixin/");
    settings.setOverride(PartnerKeys::SinaAuthorizeUrl, origin.toString() + "/sina1/oauth2/authorize");
    settings.setOverride(QStringLiteral("mobileWebBase"), origin.toString() + "/sina1/site");
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    pause(context, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    if (launched) *launched = app;
    return app->mviewController()->navigationControllerAt(0);
}

// The shop launched, the page presented over the user tab as the share screen presents it.
OAuthController *presentKaixinPage(Window &window, const GalleryContext &context) {
    NavigationController *nav = launchOAuthGalleryShop(window, context, nullptr);
    auto *page = qobject_cast<OAuthController *>(ScreenRegistry::make(QStringLiteral("OAuthController"),
                                                                      {{"scope", "create_records user_intro"}}));
    if (page) nav->topViewController()->presentModal(page, false);
    return page;
}

// The shop launched and a screen pushed on the first tab, the tab bar hidden as callers do.
ViewController *pushOAuthGalleryScreen(Window &window, const GalleryContext &context, const QString &className,
                                       const QVariantMap &values) {
    VedUrEroVuzoziva *app = nullptr;
    NavigationController *nav = launchOAuthGalleryShop(window, context, &app);
    ViewController *screen = ScreenRegistry::make(className, values);
    if (!nav || !screen) return screen;
    app->mviewController()->hidesTabBar(true, false);
    nav->pushViewController(screen, false);
    app->mviewController()->hidesTabBar(true, false);
    pause(context, 300);
    return screen;
}

}  // namespace

LANQI_GALLERY_ENTRY("share_kaixin_compose", [](Window &window, const GalleryContext &context) {
    pushOAuthGalleryScreen(window, context, QStringLiteral("KaixinShareViewController"),
                           {{"mdes", QStringLiteral("#蓝琪魔盒# 我在蓝琪优选的魔盒里摇到了20元现金券，快来试试手气吧！")},
                            {"m_pageSource", "magic"}});
    pause(context, 700);
    Gallery::expectText(&window, QStringLiteral("蓝琪魔盒"), QStringLiteral("the message"));
});

LANQI_GALLERY_ENTRY("share_microblogging", [](Window &window, const GalleryContext &context) {
    pushOAuthGalleryScreen(window, context, QStringLiteral("Microblogging"),
                           {{"mlableTitle", QStringLiteral("微博登录")}});
    Gallery::expectText(&window, QStringLiteral("用户登录"), QStringLiteral("the login form"));
});

LANQI_GALLERY_ENTRY("share_sina_oauth_prompt", [](Window &window, const GalleryContext &context) {
    NavigationController *nav = launchOAuthGalleryShop(window, context, nullptr);
    auto *page = qobject_cast<SinaOAuthController *>(ScreenRegistry::make(QStringLiteral("SinaOAuthController"), {}));
    if (!nav || !page) return;
    nav->topViewController()->presentModal(page, false);
    context.waitUntil([page] { return page->webView() && !page->webView()->isLoading() &&
                                      page->webView()->html().contains("consent"); }, 15000);
    pause(context, 1200);
    page->showPinCopyPrompt();
    pause(context, 600);
    Gallery::expectText(&window, QStringLiteral("授权码"), QStringLiteral("the code prompt"));
});

LANQI_GALLERY_ENTRY("share_kaixin_oauth_loading", [](Window &window, const GalleryContext &context) {
    OAuthController *page = presentKaixinPage(window, context);
    if (!page) return;
    // The sandbox answers faster than a picture is taken: the moment after a tap on the form,
    // as the page's own load events set it (page faded, waiting panel in).
    context.waitUntil([page] { return page->webView() && !page->webView()->isLoading() &&
                                      page->webView()->html().contains("consent"); }, 15000);
    pause(context, 1000);
    View::setAlpha(page->webView(), 0.1);
    page->webViewDidStartLoad(page->webView());
    Gallery::expectText(&window, QStringLiteral("请稍后"), QStringLiteral("the loading note"));
});

LANQI_GALLERY_ENTRY("share_kaixin_oauth_consent", [](Window &window, const GalleryContext &context) {
    OAuthController *page = presentKaixinPage(window, context);
    if (!page) return;
    context.waitUntil([page] { return page->webView() && !page->webView()->isLoading() &&
                                      page->webView()->html().contains("consent"); }, 15000);
    pause(context, 1500);
    Gallery::expectText(&window, QStringLiteral("应用授权"), QStringLiteral("the consent page"));
});
