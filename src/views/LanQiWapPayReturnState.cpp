/*
 * Keeps the state in one file-local integer, which is 0 until something sets it.
 */
#include "views/LanQiWapPayReturnState.h"

namespace {

int g_returnState = 0;

}  // namespace

void LanQiWapPayReturnState::setreturnstate(int state) { g_returnState = state; }

int LanQiWapPayReturnState::returnstate() { return g_returnState; }
