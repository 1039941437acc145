// Gallery entries of the SMS reminders: the settings bound and unbound, the list with its
// rows and empty.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "platform/UserDefaults.h"
#include "settings/LanQi_SubscribeSetViewController.h"
#include "settings/LanQi_SubscribeViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

// A condition that never holds makes this a fixed pause of ms.
void pauseSubscriptions(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

// The shop launched and the screen pushed on the user tab, its answer shown.
ViewController *pushSubscriptionScreen(Window &window, const GalleryContext &context, const QString &className) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // As in the settings helper, the wait is only for the home screen to exist, followed by a
    // fixed pause and the dismissal of startup alerts.
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    pauseSubscriptions(context, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    Go2PageUtility::go2ViewControllerByIndex(4);
    pauseSubscriptions(context, 300);
    NavigationController *nav = app->mviewController()->navigationControllerAt(4);
    ViewController *screen = ScreenRegistry::make(className);
    nav->pushViewController(screen, false);
    // Only screens derived from BaseViewController have a loading counter to wait on.
    if (auto *base = qobject_cast<BaseViewController *>(screen))
        context.waitUntil([base] { return base->g_loadingViewRetainCount() == 0; });
    pauseSubscriptions(context, 1500);
    return screen;
}

}  // namespace

LANQI_GALLERY_ENTRY("settings_subscribe_set_bound", [](Window &window, const GalleryContext &context) {
    pushSubscriptionScreen(window, context, QStringLiteral("LanQi_SubscribeSetViewController"));
    Gallery::expectText(&window, QStringLiteral("重新绑定"), QStringLiteral("the rebind button"));
});

LANQI_GALLERY_ENTRY("settings_subscribe_set_unbound", [](Window &window, const GalleryContext &context) {
    auto *screen = qobject_cast<LanQi_SubscribeSetViewController *>(
        pushSubscriptionScreen(window, context, QStringLiteral("LanQi_SubscribeSetViewController")));
    // The unbound form is reached only from a screen whose number is verified; otherwise the entry
    // stops with the screen as it is.
    if (!screen || !screen->isVerified()) return;
    // Re-binding confirmed: the form for a new number.
    screen->rebindAndGetCodeButtonEvent();
    pauseSubscriptions(context, 300);
    // Button 1 of the rebind question is chosen to confirm it, which brings up the form for a new
    // number.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(1, false);
    pauseSubscriptions(context, 300);
    Gallery::expectText(&window, QStringLiteral("获取验证码"), QStringLiteral("the code button"));
});

LANQI_GALLERY_ENTRY("settings_subscriptions", [](Window &window, const GalleryContext &context) {
    pushSubscriptionScreen(window, context, QStringLiteral("LanQi_SubscribeViewController"));
    Gallery::expectText(&window, QStringLiteral("取消订阅"), QStringLiteral("a subscription's cancel button"));
});

LANQI_GALLERY_ENTRY("settings_subscriptions_empty", [](Window &window, const GalleryContext &context) {
    auto *screen = qobject_cast<LanQi_SubscribeViewController *>(
        pushSubscriptionScreen(window, context, QStringLiteral("LanQi_SubscribeViewController")));
    if (!screen) return;
    // The shop holds this shopper's subscriptions for every picture, so the reload goes nowhere
    // and the answer of a shopper without any is handed in instead.
    UserDefaults &defaults = UserDefaults::standard();
    const QString base = defaults.string(QStringLiteral("changeDevelopmentEnvironment"));
    // The path suffix is appended to the stored base, so the reload requests another address and
    // leaves the shop's list untouched.
    defaults.setValue(QStringLiteral("changeDevelopmentEnvironment"), base + QStringLiteral("gallery-none/"));
    screen->refreshCurrentView();
    // The base is restored only after the reload has finished, so later requests go to the usual
    // address again.
    context.waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    defaults.setValue(QStringLiteral("changeDevelopmentEnvironment"), base);
    // Alerts raised by the reload are dismissed before the empty answer is handed in.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // An answer with no rows, page 1 of 1, is given to the success handler, which must then show
    // the empty list's button.
    screen->onSubscribeListActionSuccessWithData(LQ_SubscribeListData(
        QJsonObject{{"rows", QJsonArray()}, {"pageCount", "1"}, {"pageNumber", "1"},
                    {"privilege_group_name", "黄金会员"}, {"allow_subscribe_number", "20"}}));
    pauseSubscriptions(context, 500);
    Gallery::expectText(&window, QStringLiteral("去逛逛"), QStringLiteral("the empty list's button"));
});
