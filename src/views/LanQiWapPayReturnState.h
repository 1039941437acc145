#pragma once

// Shared by all web payment screens: who opened the latest one (0 pay centre, 1 pay again, 2 the
// special-price purchase); its back button acts on it. Kept below the feature folders because
// checkout and the lottery both set it.
namespace LanQiWapPayReturnState {
void setreturnstate(int state);
int returnstate();
}  // namespace LanQiWapPayReturnState
