#pragma once

// The use-coupon, pay-again and low-price exchange screens, by class name.
namespace CheckoutRowScreens {
void registerScreens();
}
