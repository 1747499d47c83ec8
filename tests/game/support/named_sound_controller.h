// A sound controller for game tests whose clips are silent and named after what they
// are played for, so that a test tells what played by its name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/audio/sound_controller.h"

namespace limo::testing {

/// A mono clip of `samples` silent samples named `name`.
inline std::shared_ptr<engine::AudioClip> NamedClip(const std::string& name, std::size_t samples) {
  auto clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(samples, 0));
  clip->name = name;
  return clip;
}

/// `n` clips named `prefix` followed by 0 … n − 1.
inline std::vector<std::shared_ptr<engine::AudioClip>> NamedClips(const std::string& prefix, int n,
                                                                  std::size_t samples) {
  std::vector<std::shared_ptr<engine::AudioClip>> out;
  for (int i = 0; i < n; ++i) out.push_back(NamedClip(prefix + std::to_string(i), samples));
  return out;
}

/// A sound controller on an inactive object of its own, with a looping source and the
/// gameplay's clips: "ingame", "complete", "over", "ring", "crash", "star", five greetings
/// ("greeting0" … "greeting4") and three crash sounds ("crashes0" … "crashes2"). The
/// caller adds what else its test needs and then activates the object.
inline SoundController* AddNamedSoundController(engine::World& w, const std::string& objectName,
                                                std::size_t samplesPerClip) {
  engine::GameObject* object = w.CreateObject(objectName);
  object->SetActive(false);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  auto* sounds = object->AddComponent<SoundController>();
  sounds->ingame_music_clip = NamedClip("ingame", samplesPerClip);
  sounds->level_complete = NamedClip("complete", samplesPerClip);
  sounds->game_over = NamedClip("over", samplesPerClip);
  sounds->greenRing = NamedClip("ring", samplesPerClip);
  sounds->carCrash = NamedClip("crash", samplesPerClip);
  sounds->starsCollect = NamedClip("star", samplesPerClip);
  sounds->GreetingSoundsList = NamedClips("greeting", 5, samplesPerClip);
  sounds->CrashSoundsList = NamedClips("crashes", 3, samplesPerClip);
  return sounds;
}

}  // namespace limo::testing
