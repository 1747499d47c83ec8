/*
 * Records each started voice as a copy of its names, volume scale and starting mix, and picks the
 * one-shots out of that record on request.
 */
#include "engine/audio/silent_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void SilentAudioBackend::Start(VoiceId, const VoiceStart& start) {
  // The source's name is copied into a string, since start.source is only a view.
  requests_.push_back(PlayRequest{
      .clip = start.clip ? start.clip->name : std::string(),
      .source = std::string(start.source),
      .volume = start.volumeScale,
      .gain = start.mix.gain,
      .pitch = start.mix.pitch,
      .loop = start.mix.loop,
      .oneShot = start.oneShot,
  });
}

std::vector<PlayRequest> SilentAudioBackend::oneShots() const {
  std::vector<PlayRequest> out;
  for (const PlayRequest& r : requests_) {
    if (r.oneShot) out.push_back(r);
  }
  return out;
}

}  // namespace engine
