// The sounds of the player's car: its engine starting when it comes out, the boost
// while the boost burns, the tyres' skid while the car slides sideways, and a door as
// each passenger gets in or out. Every sound obeys the player's sound switch, read at
// each request; a loop already playing stops when the switch goes off.
//
// Sits on the car's root object with its rigid body and vehicle physics controller;
// the loops play through their own audio sources (children of the car).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class LevelManager;
class levelLimoSimulator;

class VehicleSounds : public engine::Behaviour {
  LIMO_COMPONENT(VehicleSounds, engine::Behaviour);

 public:
  /// One-shots played through `engineSource`.
  std::shared_ptr<engine::AudioClip> engineStart;
  std::shared_ptr<engine::AudioClip> door;
  engine::Ref<engine::AudioSource> engineSource;
  /// Looping sources, played while boosting and while skidding.
  engine::Ref<engine::AudioSource> boostSource;
  engine::Ref<engine::AudioSource> skidSource;
  /// Sideways speed (m/s) over which a car on the road is skidding.
  float skidSpeed = 3.5f;

  /// Finds the level setup and starts the engine (once, as the car first comes out).
  void Start() override;
  void Update() override;

 private:
  void Loop(engine::AudioSource* source, bool on);
  /// Plays the door once for every passenger of the ride in progress that got in or
  /// out since the last frame.
  void WatchDoors();

  engine::Ref<LevelManager> setup_;
  /// The ride watched, and which of its passengers were aboard at the last frame.
  engine::Ref<levelLimoSimulator> ride_;
  std::vector<bool> aboard_;
};

}  // namespace limo
