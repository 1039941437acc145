#include "search/MallFilterScreens.h"

#include "search/LanQi_ClassifyBrowseViewController.h"
#include "shell/ScreenRegistry.h"

namespace MallFilterScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_ClassifyBrowseViewController"), [](const QVariantMap &values) {
        auto *screen = new LanQi_ClassifyBrowseViewController(values.value(QStringLiteral("tag"), 1).toInt(),
                                                              values.value(QStringLiteral("fromeList")).toBool());
        ScreenRegistry::setClassName(screen, QStringLiteral("LanQi_ClassifyBrowseViewController"));
        return screen;
    });
}

}  // namespace MallFilterScreens
