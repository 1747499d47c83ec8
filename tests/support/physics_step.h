// The fixed frame of the physics tests.
#pragma once

namespace limo::testing {

/// Seconds of one frame of the physics tests: fifty frames a second.
inline constexpr float kStep = 0.02f;

}  // namespace limo::testing
