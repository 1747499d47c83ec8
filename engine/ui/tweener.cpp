/*
 * Moves a linear progress value between 0 and 1 and writes the eased blend of two vectors to the
 * object's scale or position. The Play methods set just a direction and a flag; Update does the
 * stepping, wraps or clamps by style, applies the value and, when a Once tween reaches an end,
 * runs the callbacks. Easing is applied when the value is read, not stored, so a tween turned
 * round midway carries on from the same spot.
 */
#include "engine/ui/tweener.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(Tweener)

void Tweener::Reflect(TypeBuilder<Tweener>& t) {
  t.Field("target", &Tweener::target)
      .Field("from", &Tweener::from)
      .Field("to", &Tweener::to)
      .Field("duration", &Tweener::duration)
      .Field("easing", &Tweener::easing)
      .Field("style", &Tweener::style)
      .Field("ignoreTimeScale", &Tweener::ignoreTimeScale)
      .Field("playOnEnable", &Tweener::playOnEnable)
      .Field("onFinished", &Tweener::onFinished)
      .Method("PlayForward", &Tweener::PlayForward)
      .Method("PlayReverse", &Tweener::PlayReverse)
      .Method("PlayBackwards", &Tweener::PlayBackwards)
      .Method("Play", &Tweener::Play)
      .Method("ResetToBeginning", &Tweener::ResetToBeginning)
      .Method("Sample", &Tweener::Sample);
}

float Ease(Easing easing, float t) {
  t = Clamp01(t);
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::EaseIn: return t * t;
    case Easing::EaseOut: return 1 - (1 - t) * (1 - t);
    // The two halves meet at t = 0.5, where both formulas give 0.5, so there is no jump.
    case Easing::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::EaseOutBack: {
      // Overshoots by about 10 % before settling, for pop-ups that spring into place.
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      // u runs from -1 to 0. At t = 0.5 it is -0.5 and the result is 1 - 0.338 + 0.425, about
      // 1.09, already past the target.
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

void Tweener::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  playing_ = true;
  if (!enabled()) SetEnabled(true);
}

void Tweener::PlayForward() { Play(true); }
void Tweener::PlayReverse() { Play(false); }

void Tweener::ResetToBeginning() {
  progress_ = 0;
  playing_ = false;
  ApplyValue();
}

void Tweener::Sample(float progress) {
  progress_ = Clamp01(progress);
  playing_ = false;
  ApplyValue();
}

Vec3 Tweener::value() const { return Lerp(from, to, Ease(easing, progress_)); }

void Tweener::ApplyValue() const {
  Vec3 v = value();
  if (target == TweenTarget::Scale) {
    transform().SetLocalScale(v);
  } else if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    rt->anchoredPosition = {v.x, v.y};
  } else {
    transform().SetLocalPosition(v);
  }
}

void Tweener::AddOnFinished(std::function<void()> listener) { finishedListeners_.push_back(std::move(listener)); }

void Tweener::OnEnable() {
  if (!playOnEnable) return;
  ResetToBeginning();
  PlayForward();
}

void Tweener::Update() {
  if (!playing_) return;
  World* w = world();
  float dt = w == nullptr ? 0.0f : (ignoreTimeScale ? w->time().unscaledDeltaTime : w->time().deltaTime);
  // A frame of 0.1 s in a 0.5 s tween moves progress by 0.2. Duration 0 must not be divided by; a
  // step of 2 exceeds the whole range, so a Once tween ends in a single update.
  float step = duration > 0 ? dt / duration : 2.0f;
  progress_ += direction_ * step;
  bool finished = false;
  switch (style) {
    case TweenStyle::Once:
      if (progress_ >= 1 || progress_ <= 0) {
        progress_ = Clamp01(progress_);
        finished = true;
      }
      break;
    case TweenStyle::Loop:
      // floor rounds down, so this wraps backwards play too: -0.25 becomes 0.75, as 1.25 becomes
      // 0.25.
      progress_ -= std::floor(progress_);
      break;
    case TweenStyle::PingPong:
      // Turns round at either end, reflecting the step that went past it.
      if (progress_ > 1) {
        // 1.1 turns into 0.9. The clamp catches a step longer than the whole way, where 3.5 would
        // give -1.5.
        progress_ = Clamp01(2 - progress_);
        direction_ = -1;
      } else if (progress_ < 0) {
        progress_ = Clamp01(-progress_);
        direction_ = 1;
      }
      break;
  }
  ApplyValue();
  if (finished) Finish();
}

void Tweener::Finish() {
  // Cleared before the callbacks run, so that one of them can start the tween again without being
  // undone.
  playing_ = false;
  // A callback may destroy this tweener, so the reference is tested before members are read again.
  // Both lists are copied because a callback may change them during the loop.
  Ref<Tweener> self(this);
  std::vector<MethodBinding> calls = onFinished;
  for (const MethodBinding& b : calls) b.Invoke();
  if (!self) return;
  std::vector<std::function<void()>> listeners = finishedListeners_;
  for (auto& l : listeners) l();
}

}  // namespace engine
