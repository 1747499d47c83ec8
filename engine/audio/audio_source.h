// A sound emitter on a game object: plays its clip (music, an engine loop) and layers
// one-shot effects over it.
//
// Enabling the source with playOnAwake set plays its clip; disabling it, deactivating
// its object or destroying it stops everything it plays. Playing needs the source
// enabled and its object active in a world; otherwise the request is logged and
// dropped. Changing `clip` while it plays does not change what is heard until the next
// Play(). Volume, mute and pitch changes take effect on the next frame, for the clip
// and its one-shots alike.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

class AudioSource final : public Behaviour {
  LIMO_COMPONENT(AudioSource, Behaviour);

 public:
  /// The clip that Play() plays.
  std::shared_ptr<AudioClip> clip;
  /// Linear volume 0..1.
  float volume = 1.0f;
  /// Playback rate 0..4: 1 as recorded, 2 an octave up and twice as fast, 0 holds still.
  float pitch = 1.0f;
  /// Play the clip over and over until stopped.
  bool loop = false;
  /// Play the clip whenever the source is enabled (also when its object is activated).
  bool playOnAwake = true;
  /// Keeps playing but is not heard.
  bool mute = false;
  /// Heard from the listener's place: quieter with distance and placed left or right.
  bool spatial = false;
  /// Metres within which a spatial source is heard at full volume.
  float minDistance = 1.0f;
  /// Metres beyond which a spatial source is not heard.
  float maxDistance = 500.0f;

  /// Plays the clip from its beginning (restarting it when it already plays).
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Holds the clip where it is; isPlaying() is false until UnPause().
  void Pause();
  /// Goes on with a paused clip.
  void UnPause();
  /// Plays `oneShotClip` once over whatever plays, at volume × `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);

  /// Plays `clip` once from an object of its own at `position`, which goes when the clip
  /// has ended: a sound that outlives whatever asked for it. Returns that object (null
  /// without a clip).
  static GameObject* PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vec3 position);

  /// The clip is playing (not paused, stopped or ended). One-shots do not count.
  bool isPlaying() const;
  /// Seconds into the clip (0 when it is not playing or paused).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The world's audio, or null (with a logged reason) when this source cannot play.
  Audio* AudioForPlaying(std::string_view what);
};

}  // namespace engine
