/*
 * Turns a source's requests into voices of the world's Audio system and keeps no playback state of
 * its own: whether and where its clip plays is looked up there each time through MainVoice.
 * Starting a sound goes through AudioForPlaying, which makes the system on first use. Stopping,
 * pausing and the queries only look the system up, so in a world without one they do nothing or
 * answer "not playing".
 */
#include "engine/audio/audio_source.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

LIMO_REGISTER(AudioSource)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

Audio* AudioSource::AudioForPlaying(std::string_view what) {
  if (world() == nullptr || !isActiveAndEnabled()) {
    LogWarning("audio: cannot " + std::string(what) + " on '" + name() +
               "': its audio source is disabled or its object inactive");
    return nullptr;
  }
  return &Audio::Of(*world());
}

void AudioSource::Play() {
  Audio* audio = AudioForPlaying("play");
  if (audio == nullptr) return;
  // The old voice is stopped before the clip is checked, so Play() without a clip still silences
  // what was playing. One-shots are not main voices and go on.
  if (const Audio::Voice* current = audio->MainVoice(*this)) audio->Stop(current->id);
  if (!clip) {
    LogDebug("audio: '" + name() + "' has no clip to play");
    return;
  }
  audio->Start(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
  if (world() == nullptr) return;
  if (Audio* audio = world()->GetSystem<Audio>()) audio->StopAll(*this);
}

void AudioSource::Pause() {
  if (world() == nullptr) return;
  Audio* audio = world()->GetSystem<Audio>();
  // Holds the main voice only; one-shots already started go on.
  if (const Audio::Voice* v = audio != nullptr ? audio->MainVoice(*this) : nullptr) audio->SetPaused(v->id, true);
}

void AudioSource::UnPause() {
  if (world() == nullptr) return;
  Audio* audio = world()->GetSystem<Audio>();
  if (const Audio::Voice* v = audio != nullptr ? audio->MainVoice(*this) : nullptr) audio->SetPaused(v->id, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    LogWarning("audio: '" + name() + "' was asked to play a one-shot without a clip");
    return;
  }
  Audio* audio = AudioForPlaying("play a one-shot");
  if (audio == nullptr) return;
  audio->Start(*this, std::move(oneShotClip), volumeScale, true);
}

GameObject* AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vec3 position) {
  if (!clip) return nullptr;
  GameObject* object = world.CreateObject("One Shot Audio");
  object->transform().SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  // Should AddComponent enable the source at once, its clip is still null and OnEnable starts
  // nothing; clearing playOnAwake keeps a later enable quiet too, so the Play() below is the one
  // start.
  source->playOnAwake = false;
  // Read before the clip is moved into the source, which leaves the parameter null.
  const float seconds = clip->length();
  source->clip = std::move(clip);
  source->Play();
  world.Destroy(object, seconds);
  return object;
}

bool AudioSource::isPlaying() const {
  if (world() == nullptr) return false;
  const Audio* audio = world()->GetSystem<Audio>();
  const Audio::Voice* v = audio != nullptr ? audio->MainVoice(*this) : nullptr;
  return v != nullptr && !v->paused;
}

float AudioSource::time() const {
  if (world() == nullptr) return 0.0f;
  const Audio* audio = world()->GetSystem<Audio>();
  const Audio::Voice* v = audio != nullptr ? audio->MainVoice(*this) : nullptr;
  return v != nullptr ? static_cast<float>(v->position) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
