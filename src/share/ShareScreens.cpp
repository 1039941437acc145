#include "share/ShareScreens.h"

#include "share/OAuthScreens.h"
#include "shell/ScreenRegistry.h"

namespace ShareScreens {

void registerScreens() { OAuthScreens::registerScreens(); }

}  // namespace ShareScreens
