#include "mall/MallScreens.h"

#include "mall/LanQi_MarketPlaceViewController.h"
#include "shell/ScreenRegistry.h"

namespace MallScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_MarketPlaceViewController"), [](const QVariantMap &) {
        auto *screen = new LanQi_MarketPlaceViewController;
        ScreenRegistry::setClassName(screen, QStringLiteral("LanQi_MarketPlaceViewController"));
        // Made by the tab bar as it loads: placed at once, before anyone sees it.
        screen->placeUnseen();
        return screen;
    });
}

}  // namespace MallScreens
