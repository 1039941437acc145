#pragma once

// The mall list's choosers: the classify-browse chooser.
namespace MallFilterScreens {
void registerScreens();
}
