#include "account/AccountScreens.h"

#include "shell/ScreenRegistry.h"

namespace AccountScreens {

void registerScreens() {}

}  // namespace AccountScreens
