#include "account/AccountScreens.h"

#include "account/LQLoginAndRegisterViewController.h"
#include "shell/ShareHooks.h"
#include "account/PhoneCheckScreens.h"
#include "account/UserCentreScreens.h"
#include "shell/ScreenRegistry.h"

namespace AccountScreens {

void registerScreens() {
    // The share facade takes the Sina Weibo returns from now on.
    ShareHooks::install();
    ScreenRegistry::registerScreen(QStringLiteral("LQLoginAndRegisterViewController"),
                                   [](const QVariantMap &) { return new LQLoginAndRegisterViewController; });
    PhoneCheckScreens::registerScreens();
    UserCentreScreens::registerScreens();
}

}  // namespace AccountScreens
