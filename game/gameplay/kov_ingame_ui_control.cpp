#include "game/gameplay/kov_ingame_ui_control.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller_super.h"
#include "game/gameplay/scene_refs.h"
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
      .Method("GameFinishMenuActive", &Kov_IngameUiControl::GameFinishMenuActive)
      .Method("GameFinish", &Kov_IngameUiControl::GameFinish)
      .Method("gameend", &Kov_IngameUiControl::gameend)
      .Method("FreezeTime", &Kov_IngameUiControl::FreezeTime);
}

namespace {
void AddCoins(int coins) { engine::Prefs::SetInt("TotalCoins", AddWithoutWrap(engine::Prefs::GetInt("TotalCoins", 0), coins)); }
}  // namespace

void Kov_IngameUiControl::Start() {
  Static = this;
  startTime = world()->time().timeSinceLevelLoad();
  world()->time().timeScale = 1.0f;
  isMenuActive = false;
}

void Kov_IngameUiControl::GameFinishMenuActive() {
  if (finishDone_) return;
  finishDone_ = true;
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("claps");
  Invoke(&Kov_IngameUiControl::GameFinish, kFinishDelay);
}

void Kov_IngameUiControl::GameFinish() {
  engine::World& w = *world();
  currentRaceTime = w.time().timeSinceLevelLoad() - startTime;
  const auto save = engine::Prefs::Transaction();  // best time, coins and finish flag together
  const std::string bestKey = w.sceneName + "_BestTime";
  const float best = engine::Prefs::GetFloat(bestKey, 0.0f);
  int reward = kRewardShown;
  if (best == 0.0f || best > currentRaceTime) {
    engine::Prefs::SetFloat(bestKey, currentRaceTime);
    AddCoins(kBestTimeCoins);
    reward = kBestRewardShown;
  }
  BestRaceTime = engine::Prefs::GetFloat(bestKey, 0.0f);
  AddCoins(kFinishCoins);
  if (reward_text) reward_text->SetText(std::to_string(reward));
  SetShown(gamefinishmenuparent, true);
  SetShown(pausemenuparent, false);
  engine::Prefs::SetInt(w.sceneName, 1);
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->muteSounds();
  isMenuActive = true;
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

}  // namespace limo
