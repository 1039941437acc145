#pragma once

// The mall list's choosers: the classify-browse chooser and the filter screen.
namespace MallFilterScreens {
void registerScreens();
}
