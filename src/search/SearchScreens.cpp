#include "search/SearchScreens.h"

#include "search/MallFilterScreens.h"
#include "shell/ScreenRegistry.h"

namespace SearchScreens {

void registerScreens() {
    MallFilterScreens::registerScreens();
}

}  // namespace SearchScreens
