#pragma once

#include <memory>

class SandboxServer;
class ShopState;

namespace ShopLoginRoad {
// The shopper who can log in at once (named in the README).
constexpr const char *kDemoAccount = "lanqi_demo";
constexpr const char *kDemoPassword = "lanqi123";
}  // namespace ShopLoginRoad

// The demonstration shopper, the captcha and the reset, the partner-login pages.
void registerLoginHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
