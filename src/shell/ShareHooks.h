#pragma once

// Hands the shell's share hooks to the share facade. Safe to call more than once.
namespace ShareHooks {
void install();
}
