#pragma once

// The row of the deal or product last opened from a list, kept process-wide for the first
// tab's screen; the lists of every tab write it.
namespace CurHashidIndex {
void setCurHashidIndex(int index);
int getCurHashidIndex();
}  // namespace CurHashidIndex
