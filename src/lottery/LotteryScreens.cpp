#include "lottery/LotteryScreens.h"

#include "shell/ScreenRegistry.h"

namespace LotteryScreens {

void registerScreens() {}

}  // namespace LotteryScreens
