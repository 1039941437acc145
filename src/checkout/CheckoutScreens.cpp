#include "checkout/CheckoutScreens.h"

#include "shell/ScreenRegistry.h"

namespace CheckoutScreens {

void registerScreens() {}

}  // namespace CheckoutScreens
