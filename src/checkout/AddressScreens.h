#pragma once

// The delivery-address screens (list, new-address form, edit form) and the chosen-address
// store's factory, registered with the shell.
namespace AddressScreens {
void registerScreens();
}
