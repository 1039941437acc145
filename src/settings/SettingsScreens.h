#pragma once

// Makes this folder's screens through the shell's screen registry: the program and the gallery
// call it once at start-up, before the tab bar is built.
namespace SettingsScreens {
void registerScreens();
// Tests: the registry without this folder's screens again.
void unregisterScreens();
}  // namespace SettingsScreens
