// Wears the body colour the player picked in the vehicle selection: the paint of
// "SelectedVehicleColor", as long as that colour is owned, on every painted part of the
// body (lower body, cabin, pillars, mirrors, wing; never glass, lights, trim or tyres).
// An unowned or unknown colour leaves the vehicle in its own paint, so a fresh game
// drives each limousine as built.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace limo {

class BodyPaint : public engine::Behaviour {
  LIMO_COMPONENT(BodyPaint, engine::Behaviour);

 public:
  /// The painted parts (each with a MeshRenderer) that take the paint.
  std::vector<engine::Ref<engine::GameObject>> parts;
  /// The paints on sale; the index is the colour index of the vehicle selection.
  std::vector<std::shared_ptr<engine::Material>> colorList;

  void Start() override;
  /// Paints every part in `color`, keeping the paint's finish: the turntable's look at a
  /// colour. The paint is a copy of this vehicle's own (materials are shared by name),
  /// so no other vehicle changes.
  void Wear(const engine::Color& color);

 private:
  void PaintParts(const std::shared_ptr<engine::Material>& paint);
  /// The first part that can be painted, or null (with a warning).
  engine::MeshRenderer* FirstPart();
};

}  // namespace limo
