// A police car's lights and siren: while on, the red and the blue light objects flash in
// turn and the siren plays; while off, both lights are dark and the siren is silent.
//
// The lights are objects (carrying their light sources, glowing meshes, ...) switched
// active and inactive; the siren is any component with "Play" and "Stop" methods — an
// audio source set to loop its clip.
#pragma once

#include "engine/core/component.h"

namespace engine {

class PoliceLights : public Behaviour {
  LIMO_COMPONENT(PoliceLights, Behaviour);

 public:
  /// The on/off flag; the lights and siren follow it within a frame.
  bool lightsOn = false;
  Ref<GameObject> redLight;
  Ref<GameObject> blueLight;
  Ref<Component> siren;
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

  /// The state the lights and siren were last put in.
  bool shown_ = false;
  float clock_ = 0.0f;
};

}  // namespace engine
