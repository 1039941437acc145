/*
 * Registers four phone-check screens with the screen registry under their class names, each as a
 * factory that builds a new controller from a value map. The verification screen and the first
 * step of a change read the map's "phone" entry as text. The first binding and the new-number step
 * ignore the map.
 */
#include "account/PhoneCheckScreens.h"

#include "account/LQMoneyVerificationViewController.h"
#include "account/LQPhoneBindingViewControllers.h"
#include "shell/ScreenRegistry.h"

namespace PhoneCheckScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQMoneyVerificationViewController"), [](const QVariantMap &values) {
        return new LQMoneyVerificationViewController(values.value(QStringLiteral("phone")).toString());
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQBindPhoneViewController"),
                                   [](const QVariantMap &) { return new LQBindPhoneViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LQChangeBindedPhoneViewController"), [](const QVariantMap &values) {
        return new LQChangeBindedPhoneViewController(values.value(QStringLiteral("phone")).toString());
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQBingNewPhoneViewController"),
                                   [](const QVariantMap &) { return new LQBingNewPhoneViewController; });
}

}  // namespace PhoneCheckScreens
