#pragma once

// The process-wide switch that makes every view animation finish at once (tests turn it off).
namespace Animations {
bool enabled();
void setEnabled(bool on);
}  // namespace Animations
