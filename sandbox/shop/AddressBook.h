#pragma once

// Accounts for the delivery-address roads: one without addresses and one whose addresses
// carry a quote mark, only two region parts, a blank inside the street, and one that the
// server refuses to remove; one whose pay centre orders the gateways differently; and one whose
// balance pays a whole cart.

#include <QString>
#include <optional>

struct ShopAccounts;

namespace ShopAddressBook {

constexpr const char *kPassword = "lanqi123";
constexpr const char *kEmptyAccount = "addr_none";  // uid 30001, no nickname, no addresses
constexpr const char *kBookAccount = "addr_book";   // uid 30002
constexpr const char *kRefusedAddressID = "6204";
// uid 30003, one address in a Beijing district; its pay centre lists web payment second.
constexpr const char *kWebPaymentAccount = "pay_web";
// uid 30004, one Shanghai address, a proved phone and a balance that covers a whole cart.
constexpr const char *kBalanceAccount = "pay_balance";

void seedAccounts(ShopAccounts &accounts);
// The message with which the shop refuses to remove the address; none when it may go.
std::optional<QString> removalRefusal(const QString &addressID);

}  // namespace ShopAddressBook
