#include "brandsales/BrandSaleScreens.h"

#include "brandsales/LQPopDiscountViewController.h"
#include "shell/ScreenRegistry.h"

namespace BrandSaleScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQPopDiscountViewController"),
                                   [](const QVariantMap &) { return new LQPopDiscountViewController; });
}

}  // namespace BrandSaleScreens
