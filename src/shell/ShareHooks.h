#pragma once

// Hands the shell's share hooks (launch registration, the welcome pages' facade, the Sina
// returns and the becoming-active reset) to the share facade. Safe to call more than once.
namespace ShareHooks {
void install();
}
