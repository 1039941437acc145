#include "orders/OrderScreens.h"

#include "shell/ScreenRegistry.h"

namespace OrderScreens {

void registerScreens() {}

}  // namespace OrderScreens
