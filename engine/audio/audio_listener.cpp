/*
 * Keeps the world's Audio pointed at the latest enabled listener; a listener being disabled clears
 * that place only while it still holds it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio.h"

namespace engine {

LIMO_REGISTER(AudioListener)

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() { Audio::Of(*world()).SetListener(this); }

void AudioListener::OnDisable() {
  Audio* audio = world()->GetSystem<Audio>();
  if (audio != nullptr && audio->listener() == this) audio->SetListener(nullptr);
}

}  // namespace engine
