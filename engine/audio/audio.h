// The world's audio: every voice that sources are playing, on the game's clock, and the
// back end that sounds them.
//
// Voices advance by real (unscaled) frame time, so music and jingles go on while the
// game is paused at time scale 0; a non-looping voice ends once its clip's length /
// pitch has passed. Each frame (in the render step, after every LateUpdate) the system
// advances the voices, then passes on each source's volume, mute, pitch, loop and, for
// spatial sources, the distance and side from the listener.
//
// Back ends: silent (headless runs and tests; records what would be heard) unless the
// app calls Audio::UseMixer() before the world's audio is made, which plays through the
// sound device with SDL_mixer and falls back to silent, with a log line, when no
// device opens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class AudioClip;
class SilentAudioBackend;

class Audio final : public WorldSystem {
 public:
  /// Audio systems made after this call play through the sound device (true) or are
  /// silent (false, the default).
  static void UseMixer(bool enable = true);
  static bool usingMixer();

  /// Silent, or through the sound device after UseMixer().
  Audio();
  /// Plays through `backend`.
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio() override;

  /// The audio system of `world`, made on first use.
  static Audio& Of(World& world);

  AudioBackend& backend() { return *backend_; }
  /// The silent back end, or null when sounding through the device.
  SilentAudioBackend* silent() const;

  /// A voice: the clip a source plays (its own clip or a one-shot).
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;
    bool oneShot = false;
    /// PlayOneShot's volume scale (1 for Play).
    float volumeScale = 1.0f;
    /// Seconds into the clip.
    double position = 0.0;
    bool paused = false;
    VoiceMix mix;
    /// The frame it was started in (World time's frameCount); it sounds from the end of
    /// that frame on, so the frame's own time does not count.
    std::int64_t startFrame = 0;
  };
  /// The voices playing or paused now, in the order they were started.
  const std::vector<Voice>& voices() const { return voices_; }

  // --- Used by AudioSource ---
  /// Starts `clip` on `source` from its beginning; returns its id.
  VoiceId Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
  /// Stops one voice (nothing when it has already ended).
  void Stop(VoiceId id);
  /// Stops every voice of `source`: its clip and its one-shots.
  void StopAll(const AudioSource& source);
  void SetPaused(VoiceId id, bool paused);
  /// The voice of `source`'s own clip (not a one-shot), or null when none is playing or
  /// paused.
  const Voice* MainVoice(const AudioSource& source) const;

  /// The listener that spatial sources are heard from (the last one enabled), or null.
  AudioListener* listener() const { return listener_.get(); }
  /// Makes `listener` the one spatial sources are heard from (null: none).
  void SetListener(AudioListener* listener) { listener_ = listener; }

  /// Advances every voice by the frame's real time and passes on its source's changes.
  void Render(World& world) override;

 private:
  Voice* Find(VoiceId id);
  VoiceMix MixOf(const Voice& voice) const;
  void Remove(VoiceId id);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  Ref<AudioListener> listener_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
