// Wears the body colour the player picked in the vehicle selection: the paint of
// "SelectedVehicleColor", as long as that colour is owned. An unowned or unknown colour
// leaves the vehicle in its own paint, so a fresh game drives each limousine as built.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace limo {

class BodyPaint : public engine::Behaviour {
  LIMO_COMPONENT(BodyPaint, engine::Behaviour);

 public:
  /// The body part (with a MeshRenderer) that takes the paint.
  engine::Ref<engine::GameObject> body;
  /// The paints on sale; the index is the colour index of the vehicle selection.
  std::vector<std::shared_ptr<engine::Material>> colorList;

  void Start() override;
};

}  // namespace limo
