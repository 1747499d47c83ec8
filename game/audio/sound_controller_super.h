// The effect player of a scene: named clips and clicks over two alternating sources, the
// boost loop, the background and engine loops and the engine's pitch. It ignores the
// player's sound and music switches.
//
// Each scene that needs one carries its own; `Static` names the one enabled last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace limo {

class SoundControllerSuper : public engine::Behaviour {
  LIMO_COMPONENT(SoundControllerSuper, engine::Behaviour);

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  Clip ClickSound;
  /// The most recently enabled instance.
  static engine::Ref<SoundControllerSuper> Static;
  /// The two effect channels: the second plays while the first is busy.
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  /// Named effect clips; `ClipsName` holds their names, index for index.
  std::vector<Clip> Clips;
  std::vector<std::string> ClipsName;
  engine::Ref<engine::AudioSource> bgSound;
  engine::Ref<engine::AudioSource> carEngine;
  engine::Ref<engine::AudioSource> nitrousBG;
  /// Pitch given to `carEngine` each frame (1 as recorded, 0 holds still).
  float pichvolume = 1.0f;

  /// Plays the clip named `clipName` in ClipsName; an unknown name plays nothing.
  void playSoundFromName(std::string clipName);
  /// Plays `clip` once at volume 1 on the first source, or the second while the first
  /// is playing its own clip.
  void swithAudioSources(Clip clip);
  /// The click: swithAudioSources(ClickSound).
  void PlayClickSound();
  /// Enables / disables the boost loop.
  void playNitrousSound();
  void stopNitrousSound();
  /// Disables / enables the background and engine loops.
  void muteSounds();
  void resetListner();
  /// Does nothing (kept for the buttons bound to it).
  void StopSounds();

  void OnEnable() override;
  void Update() override;
};

}  // namespace limo
