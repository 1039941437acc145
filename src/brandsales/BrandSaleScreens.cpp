#include "brandsales/BrandSaleScreens.h"

#include "brandsales/LQPopDiscountDetailListViewController.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "shell/ScreenRegistry.h"

namespace BrandSaleScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQPopDiscountViewController"),
                                   [](const QVariantMap &) { return new LQPopDiscountViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LQPopDiscountDetailListViewController"),
                                   [](const QVariantMap &values) {
                                       return new LQPopDiscountDetailListViewController(
                                           values.value(QStringLiteral("partner_id")).toString(),
                                           values.value(QStringLiteral("name")).toString());
                                   });
}

}  // namespace BrandSaleScreens
