#pragma once

// The pay centre's screen under its class name: the cart hands it the confirmation in the
// values under "cartConfirmData" (the confirmation's JSON object).
namespace PayCenterScreens {
void registerScreens();
}
