// A coin along a race course. It turns on the spot; when the car comes within the
// magnet's reach it flies to the car, and when it is within `pickUpRadius` of the car it
// is collected: its worth goes into "TotalCoins" at once, the course counts it, "coin"
// plays and the coin is gone.
//
// The two upgrades of the coin store mean this here: "MagnetPower" (level 0 … 4) sets the
// magnet's reach, from none (the car must drive over the coin) to 14 m; "Multiplier"
// (0 … 4) makes each coin worth 1 + its level.
#pragma once

#include "engine/core/component.h"

namespace limo {

class RaceCoin : public engine::Behaviour {
  LIMO_COMPONENT(RaceCoin, engine::Behaviour);

 public:
  /// Metres of magnet reach by "MagnetPower" level.
  static constexpr float kMagnetReach[] = {0.0f, 4.0f, 7.0f, 10.0f, 14.0f};
  static constexpr int kTopLevel = 4;

  /// Metres from the car's centre within which the coin is collected.
  float pickUpRadius = 1.8f;
  /// Metres per second it flies to the car, on top of the car's own speed.
  float flySpeed = 30.0f;
  /// Degrees per second it turns.
  float spinSpeed = 180.0f;

  /// The magnet reach and the worth of a coin for the saved upgrade levels (levels out
  /// of range are read as the nearest one).
  static float MagnetReach();
  static int Worth();

  void Update() override;

  bool flying() const { return flying_; }

 private:
  bool flying_ = false;
};

}  // namespace limo
