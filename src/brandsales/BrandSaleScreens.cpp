/*
 * Registers the brand-sale screens with the shell's screen registry, each under its class name
 * with a factory that builds a fresh screen. Screens that need context read it from the values map
 * the opener passes; the others ignore the map. Once registerScreens has run, any screen can be
 * opened by name through the registry.
 */
#include "brandsales/BrandSaleScreens.h"

#include "brandsales/LQPopDiscountDetailListViewController.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "brandsales/LanQiLuxuryViewController.h"
#include "brandsales/PopBrandsListViewController.h"
#include "brandsales/PopDiscountSearchViewController.h"
#include "shell/ScreenRegistry.h"

namespace BrandSaleScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQPopDiscountViewController"),
                                   [](const QVariantMap &) { return new LQPopDiscountViewController; });
    // Built with the partner's id and display name taken from the opener's values; a missing key
    // becomes an empty string through QVariant::toString.
    ScreenRegistry::registerScreen(QStringLiteral("LQPopDiscountDetailListViewController"),
                                   [](const QVariantMap &values) {
                                       return new LQPopDiscountDetailListViewController(
                                           values.value(QStringLiteral("partner_id")).toString(),
                                           values.value(QStringLiteral("name")).toString());
                                   });
    // Nothing in the program opens it.
    ScreenRegistry::registerScreen(QStringLiteral("LanQiLuxuryViewController"),
                                   [](const QVariantMap &) { return new LanQiLuxuryViewController; });
    // Takes no values, so whatever the opener passes is ignored.
    ScreenRegistry::registerScreen(QStringLiteral("PopDiscountSearchViewController"),
                                   [](const QVariantMap &) { return new PopDiscountSearchViewController; });
    // The side panel opens it with the chosen type's id and name.
    ScreenRegistry::registerScreen(QStringLiteral("PopBrandsListViewController"), [](const QVariantMap &values) {
        return new PopBrandsListViewController(values.value(QStringLiteral("typeID")).toString(),
                                               values.value(QStringLiteral("navTitle")).toString());
    });
}

}  // namespace BrandSaleScreens
