/*
 * One process-wide int, starting at 0, behind an unlocked setter and getter.
 */
#include "shell/CurHashidIndex.h"

namespace CurHashidIndex {
namespace {
int g_curHashidIndex = 0;
}
void setCurHashidIndex(int index) { g_curHashidIndex = index; }
int getCurHashidIndex() { return g_curHashidIndex; }
}  // namespace CurHashidIndex
