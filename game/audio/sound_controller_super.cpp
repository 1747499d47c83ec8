/*
 * Plays short clips through two effect sources and switches the looping sources of its scene on
 * and off. A name is looked up by playSoundFromName and the click is fixed, but both end in
 * swithAudioSources, which picks the channel. The loops bypass that choice: they are enabled or
 * disabled directly, and one that is not set is skipped silently.
 */
#include "game/audio/sound_controller_super.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace limo {

engine::Ref<SoundControllerSuper> SoundControllerSuper::Static;

LIMO_REGISTER(SoundControllerSuper)

void SoundControllerSuper::Reflect(engine::TypeBuilder<SoundControllerSuper>& t) {
  t.Field("ClickSound", &SoundControllerSuper::ClickSound)
      .Field("audioSources", &SoundControllerSuper::audioSources)
      .Field("Clips", &SoundControllerSuper::Clips)
      .Field("ClipsName", &SoundControllerSuper::ClipsName)
      .Field("bgSound", &SoundControllerSuper::bgSound)
      .Field("carEngine", &SoundControllerSuper::carEngine)
      .Field("nitrousBG", &SoundControllerSuper::nitrousBG)
      .Field("pichvolume", &SoundControllerSuper::pichvolume)
      .Method("playSoundFromName", &SoundControllerSuper::playSoundFromName)
      .Method("PlayClickSound", &SoundControllerSuper::PlayClickSound)
      .Method("playNitrousSound", &SoundControllerSuper::playNitrousSound)
      .Method("stopNitrousSound", &SoundControllerSuper::stopNitrousSound)
      .Method("muteSounds", &SoundControllerSuper::muteSounds)
      .Method("resetListner", &SoundControllerSuper::resetListner)
      .Method("StopSounds", &SoundControllerSuper::StopSounds);
}

// Disabling does not clear `Static`, so it goes on naming a disabled instance until another is
// enabled or that one is destroyed.
void SoundControllerSuper::OnEnable() { Static = this; }

void SoundControllerSuper::Update() {
  // A pitch set directly on the source lasts only until the next frame; change `pichvolume`
  // instead.
  if (carEngine) carEngine->pitch = pichvolume;
}

void SoundControllerSuper::playSoundFromName(std::string clipName) {
  // The first match wins: with the names a, b, b, asking for b gives index 1 and so the second
  // clip.
  const auto named = std::find(ClipsName.begin(), ClipsName.end(), clipName);
  if (named == ClipsName.end()) return;
  const auto index = static_cast<std::size_t>(named - ClipsName.begin());
  // The two lists are filled separately and may differ in length. With three names and two clips,
  // the third name gives index 2 and stops here.
  if (index >= Clips.size()) {
    engine::LogWarning("SoundControllerSuper: the clip named '" + clipName + "' has no entry in Clips");
    return;
  }
  swithAudioSources(Clips[index]);
}

void SoundControllerSuper::swithAudioSources(Clip clip) {
  engine::AudioSource* first = audioSources.size() > 0 ? audioSources[0].get() : nullptr;
  engine::AudioSource* second = audioSources.size() > 1 ? audioSources[1].get() : nullptr;
  // A missing channel hands its turn to the other one.
  engine::AudioSource* channel = (first == nullptr || (first->isPlaying() && second != nullptr)) ? second : first;
  if (channel == nullptr) {
    engine::LogWarning("SoundControllerSuper: no audio source to play on");
    return;
  }
  // When both sources are busy the second still takes the clip, and a lone source takes every
  // clip, busy or not.
  channel->PlayOneShot(std::move(clip), 1.0f);
}

void SoundControllerSuper::PlayClickSound() { swithAudioSources(ClickSound); }

void SoundControllerSuper::playNitrousSound() {
  if (nitrousBG) nitrousBG->SetEnabled(true);
}

void SoundControllerSuper::stopNitrousSound() {
  if (nitrousBG) nitrousBG->SetEnabled(false);
}

void SoundControllerSuper::muteSounds() {
  // The boost loop and the two effect channels are not muted.
  if (bgSound) bgSound->SetEnabled(false);
  if (carEngine) carEngine->SetEnabled(false);
}

void SoundControllerSuper::resetListner() {
  if (bgSound) bgSound->SetEnabled(true);
  if (carEngine) carEngine->SetEnabled(true);
}

void SoundControllerSuper::StopSounds() {}

}  // namespace limo
