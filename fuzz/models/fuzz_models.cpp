// Arbitrary bytes through every response model and every getter. The models read whatever the
// server sends, so no input may crash them or read out of bounds.
#include "support/FuzzMain.h"
#include "support/ModelExercise.h"

LANQI_FUZZ_TARGET(ModelExercise::exerciseJson)
