#pragma once

#include <memory>

class SandboxServer;
class ShopState;

// Keyword search, a coupon's products and suggestions (registered with the shop's handlers).
void registerSearchHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
