// A tick for each of the ride's last ten seconds: every time the level timer counts
// down to a value from 10 to 1 while it runs. Obeys the player's sound switch, read at
// each tick. Sits beside the sound controller in the gameplay scene and plays through
// an audio source of its own object.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace limo {

class CountdownTick : public engine::Behaviour {
  LIMO_COMPONENT(CountdownTick, engine::Behaviour);

 public:
  /// Seconds left from which each second ticks.
  static constexpr float kLastSeconds = 10;

  std::shared_ptr<engine::AudioClip> tick;

  void Update() override;

 private:
  /// The seconds left at the last frame (negative before the first).
  float last_ = -1;
};

}  // namespace limo
