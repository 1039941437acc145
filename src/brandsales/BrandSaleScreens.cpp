#include "brandsales/BrandSaleScreens.h"

#include "shell/ScreenRegistry.h"

namespace BrandSaleScreens {

void registerScreens() {}

}  // namespace BrandSaleScreens
