#include "account/AccountScreens.h"

#include "account/LQLoginAndRegisterViewController.h"
#include "account/LQShare.h"
#include "account/PhoneCheckScreens.h"
#include "account/UserCentreScreens.h"
#include "shell/ScreenRegistry.h"

namespace AccountScreens {

void registerScreens() {
    // The share facade takes the Sina Weibo returns from now on.
    LQShare::Share();
    ScreenRegistry::registerScreen(QStringLiteral("LQLoginAndRegisterViewController"),
                                   [](const QVariantMap &) { return new LQLoginAndRegisterViewController; });
    PhoneCheckScreens::registerScreens();
    UserCentreScreens::registerScreens();
}

}  // namespace AccountScreens
