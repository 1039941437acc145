#include "products/ProductScreens.h"

#include "shell/ScreenRegistry.h"

namespace ProductScreens {

void registerScreens() {}

}  // namespace ProductScreens
