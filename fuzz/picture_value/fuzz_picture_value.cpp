/*
 * Fuzzes the picture cache's value file as its stored entry reads it back.
 */
#include "support/FuzzMain.h"

LANQI_FUZZ_TARGET(FuzzTargets::imageFileValue)
