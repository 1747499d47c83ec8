// Map icons: `makeMapObject` tints the icon image (its object's first child) a moment
// after it is enabled, once the map has laid the icon out; `MapObject` is the mini-map's
// record of one icon and the object it stands for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace limo {

class makeMapObject : public engine::Behaviour {
  LIMO_COMPONENT(makeMapObject, engine::Behaviour);

 public:
  /// Seconds between enabling and the tint.
  static constexpr float kShowDelay = 0.2f;

  /// The image of the first child, taken each time the component is enabled.
  engine::Ref<engine::Image> image;
  engine::Color color = engine::Color::White();

  void OnEnable() override;
  /// Gives `image` the colour `color`.
  void ShowItem();
};

struct MapObject {
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> owner;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "icon", icon);
    engine::VisitField(v, "owner", owner);
  }
};

}  // namespace limo
