/*
 * Bundles the checkout folder's screen registration. registerScreens hands off to each
 * sub-registrar in turn, and unregisterScreens removes the same screens by class name.
 */
#include "checkout/CheckoutScreens.h"

#include "checkout/AddressScreens.h"
#include "checkout/CheckoutRowScreens.h"
#include "checkout/LanQiShopCarViewController.h"
#include "checkout/PayCenterScreens.h"
#include "checkout/PayEndScreens.h"
#include "shell/ScreenRegistry.h"

namespace CheckoutScreens {

void registerScreens() {
    AddressScreens::registerScreens();
    PayCenterScreens::registerScreens();
    PayEndScreens::registerScreens();
    ShopCarScreens::registerScreens();
    CheckoutRowScreens::registerScreens();
}

void unregisterScreens() {
    // This list must name every screen the registrars above add; a name left out here stays
    // registered after unregisterScreens.
    for (const char *name : {"AddAddressViewController", "AddressDetailViewController", "DiliveryAddressViewController",
                             "LanQiPayCenterViewController", "LanQiPayStatusViewController", "LanQiWapPayViewController",
                             "LanQiSubmitSuccedViewController", "LanQiSubmitSuccedViewController_2",
                             "LanQiShopCarViewController", "LanQiUseCouponViewController", "LanqiOrderRepayViewController",
                             "ShopCartGiftItemsViewController"})
        ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
}

}  // namespace CheckoutScreens
