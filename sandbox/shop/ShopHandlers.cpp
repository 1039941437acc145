/*
 * Wires the shop's groups of handlers to one server around a single ShopState, so that catalogue,
 * search, cart, checkout, account, order and review paths read and change the same sessions. The
 * one-argument form gives each server a fresh state; the two-argument form uses one the caller
 * keeps. Registration also seeds the address book's accounts into that state and installs the
 * session starter.
 */
#include "sandbox/shop/ShopHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/SearchHandlers.h"
#include "sandbox/shop/PartnerOAuthHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "sandbox/shop/UserCentreHandlers.h"
#include "sandbox/shop/WeiboShareHandlers.h"

void registerShopHandlers(SandboxServer &server) { registerShopHandlers(server, std::make_shared<ShopState>(server)); }

void registerShopHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    registerCatalogHandlers(server, state);
    registerSearchHandlers(server, state);
    registerCartHandlers(server, state);
    registerCheckoutHandlers(server, state);
    registerAccountHandlers(server, state);
    registerLoginHandlers(server, state);
    registerOrdersHandlers(server, state);
    registerSupportHandlers(server, state);
    registerLotteryHandlers(server, state);
    registerUserCentreHandlers(server, state);
    registerCheckoutRowsHandlers(server, state);
    registerReviewHandlers(server, state);
    registerWeiboShareHandlers(server);
    registerPartnerOAuthHandlers(server);
    ShopAddressBook::seedAccounts(state->accounts);
    server.setSessionStarter([state](SandboxRequest &request) {
        // startGuestSession gives a cookie only to a request with neither a "tk" nor a "PHPSESSID"
        // cookie, so an empty list means the request already had a session and no pruning is done.
        const QList<QByteArray> started = ShopState::startGuestSession(request);
        // Guests grow in number only here, so the idle ones go here.
        if (!started.isEmpty()) state->forgetIdleGuests();
        return started;
    });
}
