#include "home/HomeScreens.h"

#include "home/LanQiLimitBuyViewController.h"
#include "shell/ScreenRegistry.h"

namespace HomeScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQiLimitBuyViewController"),
                                   [](const QVariantMap &) { return new LanQiLimitBuyViewController; });
}

}  // namespace HomeScreens
