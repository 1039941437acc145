#include "share/ShareScreens.h"

#include "share/WeiboShareScreens.h"
#include "shell/ScreenRegistry.h"

namespace ShareScreens {

void registerScreens() {
    WeiboShareScreens::registerScreens();
}

}  // namespace ShareScreens
