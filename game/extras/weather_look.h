// The city's look under each weather: lit windows, street-light pools and headlight
// beams at night, a darker, glossier road in the rain. It recolours shared materials
// (every renderer that uses one changes at once, static batches included) instead of
// adding lights: the software renderer pays per pixel for every point light, while a
// material's emission or a blended pool costs what one more surface costs. A material
// whose colour alpha is 0 is not drawn, so pools and beams cost nothing by day.
//
// The weather is the one level setup applied (`LevelManager::weather`); materials get
// their own colours back when the component goes, since the menus draw them too.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace limo {

/// How one material looks under the sunny, night and rainy skies (entries 0, 1, 2). A
/// list left short keeps the material's own value for the weathers it does not reach.
struct MaterialWeather {
  std::shared_ptr<engine::Material> material;
  std::vector<engine::Color> color;
  std::vector<engine::Color> emission;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "material", material);
    engine::VisitField(v, "color", color);
    engine::VisitField(v, "emission", emission);
  }
};

class WeatherLook : public engine::Behaviour {
  LIMO_COMPONENT(WeatherLook, engine::Behaviour);

 public:
  std::vector<MaterialWeather> looks;

  /// Applies the weather of the scene's level setup (none without one).
  void Start() override;
  void OnDestroy() override;

  /// Gives every material of `looks` its values for `weather` (1 sunny, 2 night,
  /// 3 rainy); any other number puts the materials' own values back.
  void Apply(int weather);

 private:
  struct Saved {
    std::shared_ptr<engine::Material> material;
    engine::Color color, emission;
  };
  /// The materials' own values, taken before the first change.
  std::vector<Saved> saved_;
};

}  // namespace limo
