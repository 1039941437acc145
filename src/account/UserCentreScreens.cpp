/*
 * Registers the user centre's four screens with the screen registry, and can remove them again by
 * name. Each is registered under its class name, with a factory that ignores the value map and
 * builds a new controller.
 */
#include "account/UserCentreScreens.h"

#include "account/BrowsingHistroyViewController.h"
#include "account/LQMyLikeListViewController.h"
#include "account/LanQi_CashCouponViewController.h"
#include "account/MoreViewController.h"
#include "shell/ScreenRegistry.h"

namespace UserCentreScreens {

namespace {
// The names unregisterScreens removes. They must match the names registerScreens uses, or a screen
// stays registered after unregistering.
const char *const kScreens[] = {"MoreViewController", "BrowsingHistroyViewController",
                                "LQMyLikeListViewController", "LanQi_CashCouponViewController"};
}

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("MoreViewController"),
                                   [](const QVariantMap &) { return new MoreViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("BrowsingHistroyViewController"),
                                   [](const QVariantMap &) { return new BrowsingHistroyViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LQMyLikeListViewController"),
                                   [](const QVariantMap &) { return new LQMyLikeListViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_CashCouponViewController"),
                                   [](const QVariantMap &) { return new LanQi_CashCouponViewController; });
}

void unregisterScreens() {
    // Each name is converted from Latin-1 text to the registry's QString key before removal.
    for (const char *name : kScreens) ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
}

}  // namespace UserCentreScreens
