// Gallery entries of the partners' authorisation pages: the Kaixin page while it loads and
// with the consent form shown.
#include "Gallery.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"
#include "share/OAuthController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"

namespace {

void pause(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

// The shop launched, the page presented over the user tab as the share screen presents it.
OAuthController *presentKaixinPage(Window &window, const GalleryContext &context) {
    QUrl origin = context.apiBase;
    origin.setPath(QString());
    Settings::current().setOverride(PartnerKeys::KaixinApiBase, origin.toString() + "/kaixin/");
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    pause(context, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    auto *page = qobject_cast<OAuthController *>(ScreenRegistry::make(QStringLiteral("OAuthController"),
                                                                      {{"scope", "create_records user_intro"}}));
    if (page) nav->topViewController()->presentModal(page, false);
    return page;
}

}  // namespace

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
});

LANQI_GALLERY_ENTRY("share_kaixin_oauth_consent", [](Window &window, const GalleryContext &context) {
    OAuthController *page = presentKaixinPage(window, context);
    if (!page) return;
    context.waitUntil([page] { return page->webView() && !page->webView()->isLoading() &&
                                      page->webView()->html().contains("consent"); }, 15000);
    pause(context, 1500);
});
