// Amount texts and cart confirmations through the money rules: no input may crash them,
// overflow, or give an amount that is out of range, negative or shown other than it reads.
#include "support/FuzzMain.h"

LANQI_FUZZ_TARGET(FuzzTargets::moneyRules)
