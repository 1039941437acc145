#pragma once

#include <memory>

class SandboxServer;
class ShopState;

// The user centre's lists: cash coupons per status, 20 a page, and the demonstration
// shopper's likes (on sale, sold out and already reminded).
void registerUserCentreHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);

namespace ShopCoupons {
// How many unused coupons the fixtures' shopper starts with: over two pages.
constexpr int kActivatedCount = 26;
}  // namespace ShopCoupons
