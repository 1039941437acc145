/*
 * Gives buildDBDataFile an empty body: a call copies nothing and returns at once.
 */
#include "shell/StatusUtility.h"

namespace StatusUtility {

void buildDBDataFile() {}

}  // namespace StatusUtility
