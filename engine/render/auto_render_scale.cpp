/*
 * Turns a stream of frame lengths into a render scale. Update collects frames until a window is
 * full, hands their median to Judge, and caps the result at the ceiling on every call, so a
 * lowered ceiling takes effect at once. Judge carries its state from one window to the next, so
 * the order of its steps matters.
 */
#include "engine/render/auto_render_scale.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace engine {
namespace {

// The longest wait between tries of a step up, in windows (about a minute at 60 fps).
constexpr int kLongestWait = 120;

}  // namespace

float AutoRenderScale::Update(float frameSeconds, float ceiling) {
  ceiling = std::clamp(ceiling, Screen::kMinRenderScale, Screen::kMaxRenderScale);
  frames_[static_cast<std::size_t>(count_++)] = frameSeconds;
  if (count_ == kWindowFrames) {
    count_ = 0;
    auto middle = frames_.begin() + kWindowFrames / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    Judge(*middle, ceiling);
  }
  scale_ = std::min(scale_, ceiling);
  return scale_;
}

// The last step down is judged first, before a new one can overwrite downFrom_. At a 20 ms median
// the scale goes from 1.0 to 0.9; if the next median is 19.5 ms, above 20 * 0.95 = 19, it returns
// to 1.0 and floor_ blocks steps down during the hold.
void AutoRenderScale::Judge(float median, float ceiling) {
  const bool wasTrying = trying_;
  trying_ = false;
  if (holdWindows_ > 0 && --holdWindows_ == 0) floor_ = 0;
  if (const float from = downFrom_; from > 0) {
    downFrom_ = 0;
    if (median > medianBeforeDown_ * kGainNeeded) {
      scale_ = floor_ = std::min(ceiling, from);
      holdWindows_ = kHoldWindows;
      windowsWithin_ = 0;
      return;
    }
  }
  auto up = [&] { scale_ = std::min(ceiling, scale_ + kStep); };
  if (median > kBudgetSeconds * kOverBudget) {
    const float down = std::max({Screen::kMinRenderScale, floor_, scale_ - kStep});
    if (down < scale_) {
      downFrom_ = scale_;
      medianBeforeDown_ = median;
      scale_ = down;
    }
    windowsWithin_ = 0;
    // The step up just tried did not fit: wait longer before the next try.
    tryAfter_ = wasTrying ? std::min(tryAfter_ * 2, kLongestWait) : kFirstTryWindows;
  } else if (median < kBudgetSeconds * kRoomInBudget) {
    up();
    windowsWithin_ = 0;
  } else if (scale_ < ceiling && ++windowsWithin_ >= tryAfter_) {
    up();
    windowsWithin_ = 0;
    trying_ = true;
  }
}

void AutoRenderScale::Reset(float ceiling) {
  *this = AutoRenderScale();
  scale_ = std::clamp(ceiling, Screen::kMinRenderScale, Screen::kMaxRenderScale);
}

}  // namespace engine
