/*
 * Turns the object about its own vertical axis each frame, by a constant rate or by the first
 * touch's sideways movement.
 */
#include "game/cameras/character_rotation.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace limo {

LIMO_REGISTER(CharacterRotation)
void CharacterRotation::Reflect(engine::TypeBuilder<CharacterRotation>& t) {
  t.Field("speed", &CharacterRotation::speed);
}

void CharacterRotation::Update() {
  const engine::Input& input = engine::Input::Of(*world());
  const float dt = world()->time().deltaTime;
  float degrees = speed * kIdleDegrees * dt;
  // The count is tested first, so touch 0 is read only when it exists.
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Moved) {
    degrees = input.GetTouch(0).deltaPosition.x * speed * kDragDegreesPerPixel * dt;
  }
  transform().Rotate({0.0f, degrees, 0.0f});
}

}  // namespace limo
