// Animation curves as designers write them in scenes: flat outside their keys, and each
// segment shaped by its first key's interpolation.
#include <gtest/gtest.h>

#include "engine/core/curve.h"

namespace {

using engine::Curve;
using engine::CurveInterpolation;

struct CurveCase {
  const char* what;
  Curve curve;
  float t;
  float expected;
};

const CurveCase kCases[] = {
    {"no keys", Curve{}, 0.5f, 0.0f},
    {"one key holds everywhere", Curve{{1, 4}}, -3.0f, 4.0f},
    {"before the first key", Curve::Linear(1, 2, 3, 6), 0.0f, 2.0f},
    {"after the last key", Curve::Linear(1, 2, 3, 6), 9.0f, 6.0f},
    {"linear between keys", Curve::Linear(1, 2, 3, 6), 1.5f, 3.0f},
    {"constant holds the earlier value", Curve{{0, 1, 0, 0, CurveInterpolation::Constant}, {1, 5}}, 0.99f, 1.0f},
    {"constant reaches the next key at its time", Curve{{0, 1, 0, 0, CurveInterpolation::Constant}, {1, 5}}, 1.0f, 5.0f},
    {"smooth with flat tangents eases in", Curve{{0, 0}, {1, 1}}, 0.25f, 0.15625f},
    {"smooth with flat tangents is symmetric", Curve{{0, 0}, {1, 1}}, 0.5f, 0.5f},
    {"smooth with the line's slope is the line", Curve{{0, 0, 1, 1}, {2, 2, 1, 1}}, 0.5f, 0.5f},
    {"tangents are slopes per unit of time", Curve{{0, 0, 0, 2}, {2, 0, 0, 0}}, 1.0f, 0.5f},
    {"the segment's first key decides", Curve{{0, 0, 0, 0, CurveInterpolation::Linear}, {1, 1}, {2, 0}}, 1.5f, 0.5f},
    {"a jump takes the later key at its time", Curve{{0, 0, 0, 0, CurveInterpolation::Linear}, {1, 1}, {1, 3}, {2, 3}},
     1.0f, 3.0f},
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, GivesTheValueAtT) {
  // The added text names the failing row, since gtest numbers the cases and the row's position
  // alone says little.
  EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().t), GetParam().expected, 1e-5f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveEvaluate, ::testing::ValuesIn(kCases));

}  // namespace
