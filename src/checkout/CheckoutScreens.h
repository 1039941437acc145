#pragma once

// Makes this folder's screens through the shell's screen registry: the program and the gallery
// call it once at start-up, before the tab bar is built.
namespace CheckoutScreens {
void registerScreens();
// Takes them out again, so that another folder's test finds its placeholders.
void unregisterScreens();
}
