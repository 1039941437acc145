#pragma once

#include <memory>

class SandboxServer;
class ShopState;

// The user centre's lists: cash coupons per status, 20 a page, and the demonstration
// shopper's likes (on sale, sold out and already reminded).
void registerUserCentreHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);

namespace ShopCoupons {
// The statuses the coupon list is asked for, and how many coupons each holds here.
constexpr int kActivatedCount = 26;  // over two pages
}  // namespace ShopCoupons
