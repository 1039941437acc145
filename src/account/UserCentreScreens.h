#pragma once

// The user centre's screens: the fifth tab's root, browsing history, cash coupons and likes.
namespace UserCentreScreens {
void registerScreens();
void unregisterScreens();
}  // namespace UserCentreScreens
