/*
 * Registers the share screens, the Weibo share screens first and then the OAuth screens.
 */
#include "share/ShareScreens.h"

#include "share/WeiboShareScreens.h"
#include "share/OAuthScreens.h"
#include "shell/ScreenRegistry.h"

namespace ShareScreens {

void registerScreens() {
    WeiboShareScreens::registerScreens();
    OAuthScreens::registerScreens();
}

}  // namespace ShareScreens
