#pragma once

// Every feature folder's screens, made by class name through the shell's registry. The client,
// the gallery and the start benchmark's client register the same set.
#include "account/AccountScreens.h"
#include "brandsales/BrandSaleScreens.h"
#include "checkout/CheckoutScreens.h"
#include "home/HomeScreens.h"
#include "lottery/LotteryScreens.h"
#include "mall/MallScreens.h"
#include "orders/OrderScreens.h"
#include "products/ProductScreens.h"
#include "search/SearchScreens.h"
#include "settings/SettingsScreens.h"
#include "share/ShareScreens.h"

inline void registerAllScreens() {
    HomeScreens::registerScreens();
    ProductScreens::registerScreens();
    CheckoutScreens::registerScreens();
    AccountScreens::registerScreens();
    OrderScreens::registerScreens();
    MallScreens::registerScreens();
    SearchScreens::registerScreens();
    LotteryScreens::registerScreens();
    BrandSaleScreens::registerScreens();
    ShareScreens::registerScreens();
    SettingsScreens::registerScreens();
}
