/*
 * Passes without running anything, provided engine.hpp compiles and the test links.
 */
#include <gtest/gtest.h>
#include "engine/core/engine.hpp"
TEST(Smoke, Builds) { SUCCEED(); }
