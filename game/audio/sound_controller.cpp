/*
 * Turns requests for music and effects into calls on the one audio source beside it. Each public
 * request reads its switch first and then hands a clip down: music goes to PlayMusic, a single
 * effect to PlayEffect, and a list entry to PlayEntry, which checks the index before it uses
 * PlayEffect too. The source is looked up anew for each request, and without one the request stays
 * silent. Awake settles which controller `instance` names, so it has to run before callers go
 * through `instance`.
 */
#include "game/audio/sound_controller.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progress/constants.h"

namespace limo {

engine::Ref<SoundController> SoundController::instance;
bool SoundController::objCreated = false;

LIMO_REGISTER(SoundController)

void SoundController::Reflect(engine::TypeBuilder<SoundController>& t) {
  t.Field("menu_music_clip", &SoundController::menu_music_clip)
      .Field("ingame_music_clip", &SoundController::ingame_music_clip)
      .Field("btn_sound_clip", &SoundController::btn_sound_clip)
      .Field("level_complete", &SoundController::level_complete)
      .Field("game_over", &SoundController::game_over)
      .Field("greenRing", &SoundController::greenRing)
      .Field("carCrash", &SoundController::carCrash)
      .Field("starsCollect", &SoundController::starsCollect)
      .Field("GreetingSoundsList", &SoundController::GreetingSoundsList)
      .Field("CrashSoundsList", &SoundController::CrashSoundsList)
      .Field("TrafficSoundsList", &SoundController::TrafficSoundsList)
      .Method("MenuMusicPlay", &SoundController::MenuMusicPlay)
      .Method("IngameMusicPlay", &SoundController::IngameMusicPlay)
      .Method("LevelCompleteSound", &SoundController::LevelCompleteSound)
      .Method("GameOverSound", &SoundController::GameOverSound)
      .Method("StopMusicCheck", &SoundController::StopMusicCheck)
      .Method("ButtonSoundPlay", &SoundController::ButtonSoundPlay)
      .Method("CarCrashSoundPlay", &SoundController::CarCrashSoundPlay)
      .Method("CrashSound", &SoundController::CrashSound)
      .Method("TrafficSound", &SoundController::TrafficSound)
      .Method("GreetingSound", &SoundController::GreetingSound)
      .Method("GreenRingSoundPlay", &SoundController::GreenRingSoundPlay)
      .Method("StarsSoundPlay", &SoundController::StarsSoundPlay);
}

void SoundController::Awake() {
  // `objCreated` alone would outlive a surviving instance that was destroyed after all
  // (its world ended); then nothing could ever claim `instance` again.
  if (objCreated && instance) {
    // Returning right after this keeps the later copy from taking over `instance` or being marked
    // to survive loads.
    world()->Destroy(&gameObject());
    return;
  }
  instance = this;
  world()->MarkSurvivesLoad(&gameObject());
  objCreated = true;
}

void SoundController::MenuMusicPlay() {
  if (!Constants::isMusicOn()) return;
  engine::LogInfo("menu music");
  PlayMusic(menu_music_clip);
}

void SoundController::IngameMusicPlay() {
  if (Constants::isMusicOn()) PlayMusic(ingame_music_clip);
}

void SoundController::LevelCompleteSound() {
  if (Constants::isMusicOn()) PlayMusic(level_complete);
}

void SoundController::GameOverSound() {
  if (Constants::isMusicOn()) PlayMusic(game_over);
}

void SoundController::StopMusicCheck() {
  if (Constants::isMusicOn()) {
    // With the switch on this restarts the menu music even if gameplay music or a jingle was
    // playing, so it belongs to menu screens.
    MenuMusicPlay();
  } else if (engine::AudioSource* source = Source()) {
    // The only place here that stops the source; other requests that are gated off return without
    // touching it.
    source->Stop();
  }
}

void SoundController::ButtonSoundPlay() {
  if (Constants::isSoundOn()) PlayEffect(btn_sound_clip);
}

void SoundController::CarCrashSoundPlay() {
  if (Constants::isSoundOn()) PlayEffect(carCrash);
}

void SoundController::CrashSound() {
  if (!Constants::isSoundOn()) return;
  // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
  // number. Three entries give 2. For an empty list index 0 is passed on without a draw, and
  // PlayEntry refuses it with a warning, since 0 is not below the size 0.
  const int last = static_cast<int>(CrashSoundsList.size()) - 1;
  PlayEntry(CrashSoundsList, last < 0 ? 0 : world()->random().Range(0, last), "CrashSoundsList");
}

void SoundController::TrafficSound() {
  if (!Constants::isSoundOn()) return;
  const int last = static_cast<int>(TrafficSoundsList.size()) - 1;
  PlayEntry(TrafficSoundsList, last < 0 ? 0 : world()->random().Range(0, last), "TrafficSoundsList");
}

void SoundController::GreetingSound(int index) {
  if (!Constants::isSoundOn()) return;
  // Only -1 asks for a random pick; another negative index goes on to PlayEntry and is refused
  // there.
  if (index == -1) {
    // The last greeting is kept for arrivals; with fewer than two there is none to pick.
    const int lastPick = static_cast<int>(GreetingSoundsList.size()) - 2;
    if (lastPick < 0) {
      engine::LogWarning("SoundController: no greeting to pick at random (the list needs two or more)");
      return;
    }
    // With five greetings `lastPick` is 3, so entry 4 plays only when a caller names it.
    index = world()->random().Range(0, lastPick);
  }
  PlayEntry(GreetingSoundsList, index, "GreetingSoundsList");
}

void SoundController::GreenRingSoundPlay() {
  if (Constants::isSoundOn()) PlayEffect(greenRing);
}

void SoundController::StarsSoundPlay() {
  if (Constants::isSoundOn()) PlayEffect(starsCollect);
}

engine::AudioSource* SoundController::Source() const {
  // The test for being alive comes first, so the object of a destroyed controller is not touched.
  return alive() ? gameObject().GetComponent<engine::AudioSource>() : nullptr;
}

void SoundController::PlayMusic(const Clip& clip) {
  engine::AudioSource* source = Source();
  if (source == nullptr) return;
  // The clip must be set before Play, or the previous music would start again.
  source->clip = clip;
  source->Play();
}

void SoundController::PlayEffect(const Clip& clip) {
  if (engine::AudioSource* source = Source()) source->PlayOneShot(clip, 1.0f);
}

void SoundController::PlayEntry(const std::vector<Clip>& list, int index, std::string_view listName) {
  // The size is compared as an int so that a negative index is not turned into a large unsigned
  // one. With four entries 0 to 3 pass, while -2 and 4 stop here, before the cast below.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::LogWarning("SoundController: no entry " + std::to_string(index) + " in " + std::string(listName) +
                       " of " + std::to_string(list.size()));
    return;
  }
  PlayEffect(list[static_cast<std::size_t>(index)]);
}

}  // namespace limo
