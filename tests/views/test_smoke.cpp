/*
 * Passes unconditionally, showing that the views test binary builds and runs.
 */
#include <gtest/gtest.h>
TEST(Views, Builds) { SUCCEED(); }
