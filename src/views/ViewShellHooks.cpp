/*
 * Keeps one registered hooks pointer; registering replaces it, and null clears it.
 */
#include "views/ViewShellHooks.h"

namespace {
ViewShellHooks *g_hooks = nullptr;
}

ViewShellHooks *ViewShellHooks::current() { return g_hooks; }
void ViewShellHooks::registerHooks(ViewShellHooks *hooks) { g_hooks = hooks; }
