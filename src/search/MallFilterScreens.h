#pragma once

// The mall list's choosers: the classify-browse chooser, the filter screen and the
// screening panel behind the tabs.
namespace MallFilterScreens {
void registerScreens();
}
