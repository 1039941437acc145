#include "mall/MallScreens.h"

#include "shell/ScreenRegistry.h"

namespace MallScreens {

void registerScreens() {}

}  // namespace MallScreens
