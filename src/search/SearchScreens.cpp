#include "search/SearchScreens.h"

#include "shell/ScreenRegistry.h"

namespace SearchScreens {

void registerScreens() {}

}  // namespace SearchScreens
