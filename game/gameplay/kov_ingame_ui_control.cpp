/*
 * Runs the menus of a race scene and settles a finished race. A finish passes from
 * GameFinishMenuActive, after a delay, to GameFinish, which times the run, saves the results, pays
 * the coins and fills the menu; after a second delay FreezeTime stops the game. The gameend path
 * shows its own menu and freezes too, but saves and pays nothing. Both endings set isMenuActive,
 * which shuts out PauseGame. Restart, next race and home all leave through Load, which undoes the
 * freeze.
 */
#include "game/gameplay/kov_ingame_ui_control.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller_super.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_ghost.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/coin_keys.h"
#include "game/progress/names.h"
#include "game/progress/lucky_race.h"
#include "game/progress/constants.h"

namespace limo {

engine::Ref<Kov_IngameUiControl> Kov_IngameUiControl::Static;

LIMO_REGISTER(Kov_IngameUiControl)

void Kov_IngameUiControl::Reflect(engine::TypeBuilder<Kov_IngameUiControl>& t) {
  t.Field("pausemenuparent", &Kov_IngameUiControl::pausemenuparent)
      .Field("gameendmenuparent", &Kov_IngameUiControl::gameendmenuparent)
      .Field("gamefinishmenuparent", &Kov_IngameUiControl::gamefinishmenuparent)
      .Field("reward_text", &Kov_IngameUiControl::reward_text)
      .Field("chancesCount", &Kov_IngameUiControl::chancesCount)
      .Field("startTime", &Kov_IngameUiControl::startTime)
      .Field("currentRaceTime", &Kov_IngameUiControl::currentRaceTime)
      .Field("BestRaceTime", &Kov_IngameUiControl::BestRaceTime)
      .Field("isMenuActive", &Kov_IngameUiControl::isMenuActive)
      .Field("raceTimeText", &Kov_IngameUiControl::raceTimeText)
      .Field("bestTimeText", &Kov_IngameUiControl::bestTimeText)
      .Field("nextButton", &Kov_IngameUiControl::nextButton)
      .Method("GameFinishMenuActive", &Kov_IngameUiControl::GameFinishMenuActive)
      .Method("GameFinish", &Kov_IngameUiControl::GameFinish)
      .Method("gameend", &Kov_IngameUiControl::gameend)
      .Method("FreezeTime", &Kov_IngameUiControl::FreezeTime)
      .Method("PauseGame", &Kov_IngameUiControl::PauseGame)
      .Method("ResumeGame", &Kov_IngameUiControl::ResumeGame)
      .Method("RestartRace", &Kov_IngameUiControl::RestartRace)
      .Method("NextRace", &Kov_IngameUiControl::NextRace)
      .Method("GoHome", &Kov_IngameUiControl::GoHome);
}

namespace {
// Reads the stored total afresh on each call, so the two payments of a best-time finish add up; a
// missing total counts as 0.
void AddCoins(int coins) {
  engine::Prefs::SetInt(coin_keys::kTotalCoins, AddWithoutWrap(engine::Prefs::GetInt(coin_keys::kTotalCoins, 0), coins));
}
}  // namespace

std::string RaceClock(float seconds) {
  // Rounds once, on the whole time in hundredths, so the carry reaches the minutes: 59.996 s
  // becomes 6000 and prints 1:00.00, not 0:60.00. Likewise 83.456 s becomes 8346 and prints
  // 1:23.46. Negative times print as 0:00.00.
  const int centis = static_cast<int>(std::max(seconds, 0.0f) * 100.0f + 0.5f);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%02d", centis / 6000, centis / 100 % 60, centis % 100);
  return text;
}

void Kov_IngameUiControl::Start() {
  Static = this;
  startTime = world()->time().timeSinceLevelLoad();
  world()->time().timeScale = 1.0f;
  isMenuActive = false;
}

void Kov_IngameUiControl::GameFinishMenuActive() {
  // GameFinish tests no flag of its own, so this latch is what keeps a repeated finish trigger
  // from paying the coins twice.
  if (finishDone_) return;
  finishDone_ = true;
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("claps");
  Invoke(&Kov_IngameUiControl::GameFinish, kFinishDelay);
}

void Kov_IngameUiControl::GameFinish() {
  engine::World& w = *world();
  // Measured at this call, so the kFinishDelay wait is part of the time when GameFinishMenuActive
  // led here.
  currentRaceTime = w.time().timeSinceLevelLoad() - startTime;
  // Has to stay a named local: it lives until the method returns and so also covers the finish
  // flag written near the end.
  const auto save = engine::Prefs::Transaction();  // best time, coins and finish flag together
  const std::string bestKey = coin_keys::BestTimeKey(w.sceneName);
  const float best = engine::Prefs::GetFloat(bestKey, 0.0f);
  // The menu amount comes from its own constants, apart from the coins AddCoins pays, so a change
  // to a payment needs the matching change to kRewardShown or kBestRewardShown.
  int reward = kRewardShown;
  // A stored 0 means no best time yet. Equalling the best is not a new best and earns no bonus.
  if (best == 0.0f || best > currentRaceTime) {
    engine::Prefs::SetFloat(bestKey, currentRaceTime);
    AddCoins(kBestTimeCoins);
    reward = kBestRewardShown;
    newBest_ = true;
  }
  BestRaceTime = engine::Prefs::GetFloat(bestKey, 0.0f);
  AddCoins(kFinishCoins);
  coinsPaid_ = reward + LuckyRace::PayOnFinish(w.sceneName);
  if (reward_text) reward_text->SetText(std::to_string(coinsPaid_));
  if (raceTimeText) raceTimeText->SetText(RaceClock(currentRaceTime));
  if (bestTimeText) bestTimeText->SetText(RaceClock(BestRaceTime));
  // The HUD under the clock shows the best too: it must not still read "--" over the menu.
  if (RaceCourse* course = RaceCourse::instance.get()) course->ShowBest(BestRaceTime);
  const int race = coin_keys::RaceNumber(w.sceneName);
  // Hidden after the last race and in a scene that has no race number; NextRace makes the same
  // test and falls back to the main menu.
  if (nextButton) nextButton->SetActive(race > 0 && race < coin_keys::kRaceCount);
  SetShown(gamefinishmenuparent, true);
  SetShown(pausemenuparent, false);
  // The scene name itself is the key of the finish flag, so renaming a race scene loses its saved
  // finish.
  engine::Prefs::SetInt(w.sceneName, 1);
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->muteSounds();
  isMenuActive = true;
  finished_ = true;
  if (RaceGhost* ghost = w.FindObjectOfType<RaceGhost>()) ghost->RunFinished();
  // The game runs on under the menu until this delay is over; isMenuActive, set above, already
  // keeps PauseGame out meanwhile.
  Invoke(&Kov_IngameUiControl::FreezeTime, kFinishPauseDelay);
}

void Kov_IngameUiControl::gameend() {
  SetShown(gameendmenuparent, true);
  SetShown(pausemenuparent, false);
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->muteSounds();
  isMenuActive = true;
  Invoke(&Kov_IngameUiControl::FreezeTime, kEndPauseDelay);
}

void Kov_IngameUiControl::FreezeTime() { world()->time().timeScale = 0.0f; }

void Kov_IngameUiControl::PauseGame() {
  if (isMenuActive || paused_) return;
  paused_ = true;
  SetShown(pausemenuparent, true);
  world()->time().timeScale = 0.0f;
}

void Kov_IngameUiControl::ResumeGame() {
  // Only PauseGame sets paused_, so a resume without a pause cannot restart time behind an end or
  // finish menu.
  if (!paused_) return;
  paused_ = false;
  SetShown(pausemenuparent, false);
  world()->time().timeScale = 1.0f;
}

void Kov_IngameUiControl::RestartRace() { Load(world()->sceneName); }

void Kov_IngameUiControl::NextRace() {
  const int race = coin_keys::RaceNumber(world()->sceneName);
  // Race 1 leads to the scene of race 2; the last race, or a scene without a race number, leads to
  // the main menu.
  Load(race > 0 && race < coin_keys::kRaceCount ? coin_keys::RaceScene(race + 1) : std::string(scenes::kMainMenu));
}

void Kov_IngameUiControl::GoHome() { Load(std::string(scenes::kMainMenu)); }

void Kov_IngameUiControl::Load(const std::string& scene) {
  // The next scene starts at normal speed whatever menu froze this one.
  world()->time().timeScale = 1.0f;
  engine::SceneManager::Of(*world()).LoadScene(scene);
}

}  // namespace limo
