// The game's music and effect player, obeying the player's two switches.
//
// Music and effects share the one AudioSource on this object: a music request replaces
// the source's clip and restarts it from the beginning (looping is the source's own
// setting); effects are one-shots at volume 1 layered over the music. The music switch
// ("music") gates every music request, the sound switch ("sound") every effect; both are
// read at the moment of the request, never cached. A request that is gated off leaves
// whatever already plays alone.
//
// One instance lives for the whole run: the first one created claims `instance` and
// survives every scene load; a later copy destroys its own object.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace limo {

class SoundController : public engine::Behaviour {
  LIMO_COMPONENT(SoundController, engine::Behaviour);

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  Clip menu_music_clip;
  Clip ingame_music_clip;
  Clip btn_sound_clip;
  /// Jingles played on the music channel: they end the music that was playing.
  Clip level_complete;
  Clip game_over;
  Clip greenRing;
  Clip carCrash;
  Clip starsCollect;
  /// Passenger greetings; random picks never take the last entry.
  std::vector<Clip> GreetingSoundsList;
  std::vector<Clip> CrashSoundsList;
  std::vector<Clip> TrafficSoundsList;

  /// The surviving instance (missing once it is destroyed).
  static engine::Ref<SoundController> instance;
  /// Set once the first instance has claimed `instance`.
  static bool objCreated;

  /// Menu music from its start; logs "menu music". Music switch.
  void MenuMusicPlay();
  /// Gameplay music from its start. Music switch.
  void IngameMusicPlay();
  /// The level-complete jingle in place of the music. Music switch.
  void LevelCompleteSound();
  /// The game-over jingle in place of the music. Music switch.
  void GameOverSound();
  /// Menu music when the music switch is on, else stops the source at once.
  void StopMusicCheck();
  /// Button click. Sound switch.
  void ButtonSoundPlay();
  /// Crash impact. Sound switch.
  void CarCrashSoundPlay();
  /// A random entry of CrashSoundsList. Sound switch.
  void CrashSound();
  /// A random entry of TrafficSoundsList. Sound switch.
  void TrafficSound();
  /// Entry `index` of GreetingSoundsList, or for -1 a random one but the last. Sound switch.
  void GreetingSound(int index);
  /// Green ring passed. Sound switch.
  void GreenRingSoundPlay();
  /// Star collected. Sound switch.
  void StarsSoundPlay();

  void Awake() override;

 private:
  engine::AudioSource* Source() const;
  void PlayMusic(const Clip& clip);
  void PlayEffect(const Clip& clip);
  /// Entry `index` of `list` as a one-shot; an index outside it is skipped with a warning.
  void PlayEntry(const std::vector<Clip>& list, int index, std::string_view listName);
};

}  // namespace limo
