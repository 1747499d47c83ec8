// A tweener plays a position or scale animation of its object from `from` to `to` over
// `duration` seconds with an easing, forwards or backwards, and can be reset.
//
// Position tweens move the RectTransform's anchoredPosition (x, y of from/to), or the
// Transform's local position on an object without one; scale tweens set the
// Transform's local scale. The tween runs only while the component is enabled; by
// default it follows real time, so pop-ups animate while the game is paused.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/script/binding.h"

namespace engine {

enum class TweenTarget { Position, Scale };
enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, EaseOutBack };
/// Once: stops at the end. Loop: starts again from the beginning. PingPong: turns round.
enum class TweenStyle { Once, Loop, PingPong };

template <>
struct EnumNames<TweenTarget> {
  static constexpr std::string_view names[] = {"Position", "Scale"};
};
template <>
struct EnumNames<Easing> {
  static constexpr std::string_view names[] = {"Linear", "EaseIn", "EaseOut", "EaseInOut", "EaseOutBack"};
};
template <>
struct EnumNames<TweenStyle> {
  static constexpr std::string_view names[] = {"Once", "Loop", "PingPong"};
};

/// The eased value of `t` (0 … 1) under `easing`; 0 maps to 0 and 1 to 1.
float Ease(Easing easing, float t);

class Tweener final : public Behaviour {
  LIMO_COMPONENT(Tweener, Behaviour);

 public:
  TweenTarget target = TweenTarget::Position;
  Vec3 from;
  Vec3 to;
  /// Seconds from `from` to `to`; 0 jumps at once.
  float duration = 0.5f;
  Easing easing = Easing::EaseOut;
  TweenStyle style = TweenStyle::Once;
  /// Follows real time (true) or the game's scaled time.
  bool ignoreTimeScale = true;
  /// Resets to the beginning and plays forwards each time the component is enabled.
  bool playOnEnable = false;
  /// Called when a Once tween reaches its end (either end, playing either way).
  std::vector<MethodBinding> onFinished;

  /// Plays towards `to` from where the tween stands now.
  void PlayForward();
  /// Plays towards `from` from where the tween stands now.
  void PlayReverse();
  /// The same as PlayReverse.
  void PlayBackwards() { PlayReverse(); }
  /// Plays forwards when `forward`, else backwards.
  void Play(bool forward);
  /// Stops and puts the object at `from` (the tween's beginning).
  void ResetToBeginning();
  /// Puts the object where the tween is at `progress` (0 … 1 of the way) and stops.
  void Sample(float progress);

  bool isPlaying() const { return playing_; }
  /// True while playing towards `to` (or last played that way).
  bool isForward() const { return direction_ > 0; }
  /// Share of the way from `from` to `to`, 0 … 1, before easing.
  float progress() const { return progress_; }
  /// The value the tween puts on its object now.
  Vec3 value() const;
  /// Adds a code listener run after the onFinished bindings.
  void AddOnFinished(std::function<void()> listener);

  void OnEnable() override;
  void Update() override;

 private:
  void ApplyValue() const;
  void Finish();

  float progress_ = 0;
  float direction_ = 1;
  bool playing_ = false;
  std::vector<std::function<void()>> finishedListeners_;
};

}  // namespace engine
