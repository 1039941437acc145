/*
 * A single atomic flag, readable and settable from any thread, starts on.
 */
#include "platform/Animations.h"

#include <atomic>

namespace {
std::atomic<bool> animationsOn{true};
}

bool Animations::enabled() { return animationsOn.load(); }
void Animations::setEnabled(bool on) { animationsOn.store(on); }
