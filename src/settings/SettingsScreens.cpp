#include "settings/SettingsScreens.h"

#include "shell/ScreenRegistry.h"

namespace SettingsScreens {

void registerScreens() {}

}  // namespace SettingsScreens
