// Chooses the 3D view's render scale from the lengths of recent frames, so that a
// machine that cannot draw the full resolution in a frame's budget still keeps its
// frame rate: the scale steps down while the typical frame is over the budget, and
// steps back up towards the player's chosen scale when frames have room.
//
// It judges the median of each window of frames, so that a single long frame (a scene
// load, a stall of the system) moves nothing. With vertical sync the frame length never
// shows the room left below the budget, so after a run of windows within the budget it
// tries one step up; a try that overruns at once is taken back and the next try waits
// twice as long.
//
// A step down that does not shorten the frames is taken back too, and the scale holds
// there for a while: when the time goes elsewhere than into the 3D view's pixels (the
// interface, the copy to the window, the game's own work), a blurrier view would buy no
// frame rate.
#pragma once

#include <array>

namespace engine {

class AutoRenderScale {
 public:
  /// Frame budget (real seconds): 60 frames a second.
  static constexpr float kBudgetSeconds = 1.0f / 60.0f;
  /// Frames judged together.
  static constexpr int kWindowFrames = 30;
  /// Change of the scale per window judged.
  static constexpr float kStep = 0.1f;
  /// A window whose median is above this share of the budget steps down...
  static constexpr float kOverBudget = 1.1f;
  /// ...and one below this share steps up.
  static constexpr float kRoomInBudget = 0.75f;
  /// Windows within the budget before a first try of a step up.
  static constexpr int kFirstTryWindows = 10;
  /// A step down counts as a gain when the next window's median is at most this share of
  /// the one before it...
  static constexpr float kGainNeeded = 0.95f;
  /// ...else it is taken back, and the scale stays at least there for this many windows
  /// (about a minute at 60 fps) before a step down is tried again.
  static constexpr int kHoldWindows = 120;

  /// Counts one frame of `frameSeconds` (real seconds) and returns the scale to draw the
  /// next frame at: within [Screen::kMinRenderScale, ceiling], `ceiling` being the
  /// player's chosen scale.
  float Update(float frameSeconds, float ceiling);
  /// The scale Update returned last (1 before the first frame).
  float scale() const { return scale_; }
  /// Forgets the frames seen and returns to `ceiling`.
  void Reset(float ceiling);

 private:
  void Judge(float median, float ceiling);

  std::array<float, kWindowFrames> frames_{};
  int count_ = 0;
  float scale_ = 1.0f;
  int windowsWithin_ = 0;
  int tryAfter_ = kFirstTryWindows;
  // True for the window right after a try of a step up without room seen.
  bool trying_ = false;
  // The scale before the step down just made (0: none to judge) and the median then.
  float downFrom_ = 0;
  float medianBeforeDown_ = 0;
  // No step down goes below floor_ while holdWindows_ counts down.
  float floor_ = 0;
  int holdWindows_ = 0;
};

}  // namespace engine
