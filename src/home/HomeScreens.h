#pragma once

// Makes the home tab's screens through the shell's screen registry: the program calls it once
// at start-up, before the tab bar is built.
namespace HomeScreens {
void registerScreens();
}
