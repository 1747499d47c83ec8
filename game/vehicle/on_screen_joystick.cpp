/*
 * Turns a press on the pad into a two-axis reading. Update looks for a new holder when there is
 * none, then serves the holder in the same frame: Follow while it is down, LetGo once it is up.
 * holder_ links these steps, so one pointer owns the pad and other touches are ignored until it is
 * released.
 */
#include "game/vehicle/on_screen_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace limo {

LIMO_REGISTER(OnScreenJoystick)

void OnScreenJoystick::Reflect(engine::TypeBuilder<OnScreenJoystick>& t) { t.Field("deadZone", &OnScreenJoystick::deadZone); }

void OnScreenJoystick::Update() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
  if (canvas == nullptr) return;
  const engine::Input& input = engine::Input::Of(*world());
  auto inside = [&](engine::Vec2 pixels) { return rect->ContainsCanvasPoint(canvas->ScreenToCanvas(pixels)); };
  if (holder_ == kNobody) {
    // The mouse is tried before the touches, so it wins when both go down in the same frame.
    if (input.GetMouseButtonDown(0) && inside(input.mousePosition())) {
      holder_ = kMouseHolder;
    } else {
      for (const engine::Touch& touch : input.touches()) {
        // Only a touch that begins on the pad takes it; a finger sliding in from outside does not.
        if (touch.phase == engine::TouchPhase::Began && inside(touch.position)) {
          holder_ = touch.fingerId;
          break;
        }
      }
    }
  }
  if (holder_ == kMouseHolder) {
    if (!input.GetMouseButton(0)) return LetGo();
    return Follow(canvas->ScreenToCanvas(input.mousePosition()));
  }
  if (holder_ == kNobody) return;
  for (const engine::Touch& touch : input.touches()) {
    if (touch.fingerId != holder_) continue;
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) return LetGo();
    return Follow(canvas->ScreenToCanvas(touch.position));
  }
  // The holding finger is no longer listed, which counts as a lift; otherwise the pad would stay
  // held with a stale reading.
  LetGo();
}

void OnScreenJoystick::Follow(engine::Vec2 canvasPoint) {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  const engine::Rect area = rect->canvasRect();
  const engine::Vec2 centre = area.center();
  // Half the shorter side, so a 200 by 160 pad has radius 80; the floor of 1 keeps the division
  // below valid for an empty rectangle.
  const float radius = std::max(0.5f * std::min(area.width(), area.height()), 1.0f);
  engine::Vec2 offset = (canvasPoint - centre) * (1.0f / radius);
  const float length = offset.Length();
  // With radius 80, a finger 120 right and 160 up gives (1.5, 2), length 2.5, and is pulled back
  // to (0.6, 0.8).
  if (length > 1.0f) offset = offset * (1.0f / length);
  // Each axis is cut on its own and not rescaled: at 0.12, (0.10, 0.80) reads (0, 0.80).
  auto dead = [&](float v) { return std::fabs(v) < deadZone ? 0.0f : v; };
  value_ = {dead(offset.x), dead(offset.y)};
  if (gameObject().childCount() > 0) {
    if (auto* knob = gameObject().child(0)->GetComponent<engine::RectTransform>()) {
      // The knob takes the offset from before the dead zone, so it moves even where the reading is
      // still 0.
      knob->SetAnchoredPosition(offset * radius);
    }
  }
}

void OnScreenJoystick::LetGo() {
  holder_ = kNobody;
  value_ = {};
  if (gameObject().childCount() > 0) {
    if (auto* knob = gameObject().child(0)->GetComponent<engine::RectTransform>()) knob->SetAnchoredPosition({});
  }
}

// Releases the pad on disabling, so neither a holder nor a reading outlives it.
void OnScreenJoystick::OnDisable() { LetGo(); }

}  // namespace limo
