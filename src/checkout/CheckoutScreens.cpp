#include "checkout/CheckoutScreens.h"

#include "checkout/AddressScreens.h"
#include "checkout/LanQiShopCarViewController.h"
#include "checkout/PayCenterScreens.h"
#include "shell/ScreenRegistry.h"

namespace CheckoutScreens {

void registerScreens() {
    AddressScreens::registerScreens();
    PayCenterScreens::registerScreens();
    ShopCarScreens::registerScreens();
}

}  // namespace CheckoutScreens
