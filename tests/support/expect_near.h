// Vector comparison for tests: a failure shows both vectors.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace limo::testing {

/// Expects `actual` within `tolerance` (metres, or units of the vector) of `expected`.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_LT(engine::Distance(actual, expected), tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
      << ", " << expected.z << ")";
}

}  // namespace limo::testing
