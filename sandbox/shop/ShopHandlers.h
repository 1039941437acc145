#pragma once

#include <memory>

class SandboxServer;
class ShopState;

// The stateful shop paths: catalogue items by id, the cart, coupons on a cart, checkout and
// payment. Each server keeps its own state.
void registerShopHandlers(SandboxServer &server);
// The same with a state the caller keeps (tests look into it).
void registerShopHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);

// The groups of handlers, one file each.
void registerCatalogHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerMallHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
// The filtered mall catalogue and its facets ("mall/filter.json").
void registerMallFilterHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerCartHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerCheckoutHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
// Unpaid orders to pay again and the date-dependent cart coupons (after the checkout's own).
void registerCheckoutRowsHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
// A product's own page of reports on the review host.
void registerReviewHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
