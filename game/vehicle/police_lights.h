// A police car's lights and siren: while on, the red and the blue light take turns and
// the siren loops its clip; while off, both lights are dark and the siren is silent.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/light.h"

namespace limo {

class PoliceLights : public engine::Behaviour {
  LIMO_COMPONENT(PoliceLights, engine::Behaviour);

 public:
  /// The on/off flag; the lights and the siren follow it within a frame.
  bool lightsOn = false;
  /// Enabled in turn while on (either may be null).
  engine::Ref<engine::Light> redLight;
  engine::Ref<engine::Light> blueLight;
  /// Plays its clip, looped, while on (may be null).
  engine::Ref<engine::AudioSource> siren;
  /// Seconds each colour stays lit (scaled time: the flashing holds while paused).
  float flashInterval = 0.25f;

  void SetLightsOn(bool on) { lightsOn = on; }
  void Toggle() { lightsOn = !lightsOn; }

  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(bool on);
  void Show(bool red, bool blue);

  /// The state the lights and the siren were last put in.
  bool shown_ = false;
  float clock_ = 0.0f;
};

}  // namespace limo
