#include "share/ShareScreens.h"

#include "shell/ScreenRegistry.h"

namespace ShareScreens {

void registerScreens() {}

}  // namespace ShareScreens
