#pragma once

// The screens where payments end (payment status, Alipay web payment, order submitted) under
// their class names, and the road to the order list they share.
namespace PayEndScreens {
void registerScreens();

// Tab 4's navigation controller gets a new order list, not animated.
void gotoOrder();
// "searchOrder" YES, tab 4 selected (popped to its root), then gotoOrder on the next pass of
// the event loop, after the tab switch. Nothing of the calling screen is needed by then.
void openOrderListAfterPayment(bool setSearchOrder = true);
// Tab 0 selected, popped to its root.
void openTodaysDeals();
}  // namespace PayEndScreens
