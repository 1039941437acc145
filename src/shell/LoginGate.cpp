/*
 * Clears the callback before any run, so it runs at most once.
 */
#include "shell/LoginGate.h"

#include <utility>

void GateAction::runOnce() {
    auto run = std::exchange(action, nullptr);
    if (run && target)
        run(object);
}
