// The player vehicle's health: hit points that each counted collision with an obstacle
// lowers by one, shown as a bar and a percentage, with smoke on the last point.
//
// One per vehicle, on the vehicle's object. The vehicle's contact handler counts a hit
// through SetHeath and ends the ride as a crash when it returns 0 or less.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/game_object.h"

namespace engine {
class Collider;
class Image;
class Text;
struct Collision;
}  // namespace engine

namespace limo {

class HealthManager : public engine::Behaviour {
  LIMO_COMPONENT(HealthManager, engine::Behaviour);

 public:
  /// Seconds a struck obstacle stays untagged (so it costs at most one hit per span).
  static constexpr float kObstacleRearmSeconds = 1.5f;

  /// Health as a percentage, "100 %" when full.
  engine::Ref<engine::Text> HeathText;
  /// Health bar; fill = currentHeath / totalHeath.
  engine::Ref<engine::Image> HeathImage;
  /// Full health in hit points; the scene sets the real value.
  float totalHeath = 1.0f;
  /// Smoke effect, shown on the last hit point and when wrecked.
  engine::Ref<engine::GameObject> smoke;
  /// Hit points left, 0 … totalHeath.
  float currentHeath = 1.0f;
  /// The colour the health bar flashes in for `flashSeconds` after each hit.
  engine::Color flashColor = engine::Color::White();
  float flashSeconds = 0.5f;

  /// Full health before the first frame.
  void Start() override;

  /// Counts one hit from the object struck in `coll` and returns the hit points left
  /// (0 when wrecked). The struck object is untagged for 1.5 s; a pedestrian (an
  /// animator whose controller is "Civilian") wrecks the vehicle at once. The bar
  /// flashes.
  float SetHeath(const engine::Collision& coll);
  /// Full health: smoke hidden, bar full, "100 %".
  void ResetHealth();
  /// The timed sequence that, 1.5 scaled seconds from now, gives the collider's object
  /// `tag` back and re-enables its collider so that a lasting contact counts afresh.
  engine::Task ActiveOtherCollider(std::string tag, engine::Ref<engine::Collider> otherCollider);

 private:
  void ShowHealth();
  /// Blinks the bar between `flashColor` and its own colour for `flashSeconds`.
  engine::Task Flash();
  /// The bar's own colour, taken before the first frame.
  engine::Color barColor_ = engine::Color::White();
  bool flashing_ = false;
};

}  // namespace limo
