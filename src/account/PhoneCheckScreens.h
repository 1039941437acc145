#pragma once

// The balance-payment phone checks under their class names: the verification of the bound
// number (values: "phone"), the first binding, and the two steps of a change ("phone").
namespace PhoneCheckScreens {
void registerScreens();
}
