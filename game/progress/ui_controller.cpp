/*
 * Runs the main menu's hub: it holds the mission mode and level picked, shows the cash and score
 * totals, and turns button presses into sounds, pop-ups and integration events. The selections are
 * static, so the level list and the progress accessors read them without an instance. Start finds
 * the level list and the sound controller. The free-cash path goes from a pop-up through a
 * rewarded video to the payment, by callbacks that may run after the menu has gone.
 */
#include "game/progress/ui_controller.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "engine/app/open_url.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/menus/rate_us_popup.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/names.h"

namespace limo {

// Mode 2 and level 3 give "Night · Level 3"; a mode outside the range gives just "Level 3". The
// range test also guards the array index, so kModes needs an entry for each mode up to
// kMissionModes.
std::string UIController::LevelTitle(int missionMode, int level) {
  static constexpr const char* kModes[] = {"Day", "Night", "Rain"};
  const std::string number = "Level " + std::to_string(level);
  if (missionMode < 1 || missionMode > kMissionModes) return number;
  return std::string(kModes[missionMode - 1]) + " \u00b7 " + number;
}

// These start at 1, so a level begun without passing through the menu still has a valid mode and
// level to save its progress under.
int UIController::SelectedMissionMode = 1;
int UIController::SelectedLevel = 1;
int UIController::LevelStar = 1;

namespace {

/// Local date and time as 100-nanosecond ticks since 1970-01-01 00:00 local time.
std::int64_t LocalTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // The system clock counts from the epoch in UTC, so the zone's current offset is added to get
  // local time. An offset of one hour adds 3600 × 10,000,000 = 36,000,000,000 ticks.
  return (std::chrono::duration_cast<Ticks>(now.time_since_epoch()) +
          std::chrono::duration_cast<Ticks>(std::chrono::seconds(local.tm_gmtoff)))
      .count();
}

}  // namespace

LIMO_REGISTER(UIController)
void UIController::Reflect(engine::TypeBuilder<UIController>& t) {
  t.Field("totalCash", &UIController::totalCash)
      .Field("totalScore", &UIController::totalScore)
      .Field("missionModeAnim", &UIController::missionModeAnim)
      .Field("lnk_Moregames", &UIController::lnk_Moregames)
      .Field("freeCash", &UIController::freeCash)
      .Field("mainMenu_Ui", &UIController::mainMenu_Ui)
      .Field("modeSelectionUI", &UIController::modeSelectionUI)
      .Field("VehicalSelection", &UIController::VehicalSelection)
      .Method("modeSelection", &UIController::modeSelection)
      .Method("PressedMissionMode", &UIController::PressedMissionMode)
      .Method("PlayTweenAnim", &UIController::PlayTweenAnim)
      .Method("UpdateTotalCashUI", &UIController::UpdateTotalCashUI)
      .Method("TotalScoreUIUpdate", &UIController::TotalScoreUIUpdate)
      .Method("SettingBtnClicked", &UIController::SettingBtnClicked)
      .Method("DailyBonusBtnClicked", &UIController::DailyBonusBtnClicked)
      .Method("ExitBtnClicked", &UIController::ExitBtnClicked)
      .Method("ADCalll", &UIController::ADCalll)
      .Method("MoreGameBtnClicked", &UIController::MoreGameBtnClicked)
      .Method("FreeCashBtnClicked", &UIController::FreeCashBtnClicked)
      .Method("WatchAd", &UIController::WatchAd)
      .Method("OnVideoComplete", &UIController::OnVideoComplete)
      .Method("Rateus", &UIController::Rateus)
      .Method("PrivcyPolicy", &UIController::PrivcyPolicy)
      .Method("HideBanner_LateShow", &UIController::HideBanner_LateShow);
}

void UIController::OnEnable() { engine::LogDebug("total cash :" + std::to_string(Constants::GetTotalCash())); }

void UIController::Start() {
  if (Constants::ShowAddAfterSplash) SendEvent(EventName::OnLoading);
  UpdateTotalCashUI();
  levelSelection = world()->FindObjectOfType<LevelSelection>();
  soundController = world()->FindObjectOfType<SoundController>();
  // Must follow the lookup above; without a sound controller the menu has no music.
  if (soundController) soundController->MenuMusicPlay();
  TotalScoreUIUpdate();
  // Reaching the menu ends the run of a level, so the crash flag is cleared for the next one.
  engine::Prefs::SetInt(keys::kIsPlayerDieOnce, 0);
}

void UIController::OnApplicationQuit() { engine::Prefs::SetString(keys::kNowDate, std::to_string(LocalTicks())); }

void UIController::modeSelection(int selectedMode) {
  // 0 selects the career; any other value selects free mode.
  Constants::gameMode = selectedMode != 0 ? GameMode::Free : GameMode::Career;
  ButtonSound();
}

void UIController::PressedMissionMode(int val) {
  SelectedMissionMode = val;
  ButtonSound();
  engine::LogDebug("SelectedMissionMode " + std::to_string(val));
}

void UIController::PlayTweenAnim(int animMode) {
  for (const engine::Ref<engine::Tweener>& tween : missionModeAnim) {
    // Only 1 passes false; any other value, such as the 2 sent by LevelSelection::BackBtnClicked,
    // plays the tweens forwards.
    if (tween) tween->Play(animMode != 1);
  }
}

void UIController::UpdateTotalCashUI() {
  if (totalCash) totalCash->SetText(std::to_string(Constants::GetTotalCash()));
}

void UIController::TotalScoreUIUpdate() {
  if (totalScore) totalScore->SetText(std::to_string(Constants::GetTotalScore()));
}

void UIController::SettingBtnClicked() {
  ButtonSound();
  SendEvent(EventName::OnSettingsScreen);
}

void UIController::DailyBonusBtnClicked() {
  ButtonSound();
  SendEvent(EventName::OnLoading);
}

void UIController::ExitBtnClicked() {
  ButtonSound();
  ADCalll();
}

void UIController::ADCalll() { SendEvent(EventName::OnExitScreen); }

void UIController::MoreGameBtnClicked() {
  if (!MainMenuPopUp::instance) return;
  // The address is copied into the callback, so opening it does not depend on this controller
  // still existing.
  MainMenuPopUp::instance->MoreGames([address = lnk_Moregames] { engine::OpenUrl(address); });
}

void UIController::FreeCashBtnClicked() {
  ButtonSound();
  if (!MainMenuPopUp::instance) return;
  // The callback holds a Ref and tests it, so confirming after the controller has gone does
  // nothing.
  MainMenuPopUp::instance->WatchVideo([self = engine::Ref<UIController>(this)] {
    if (self) self->WatchAd();
  });
}

void UIController::WatchAd() {
  IntegrationManager* bridge = IntegrationManager::Instance.get();
  // Without a bridge or a video ready, the request ends here and no cash is paid.
  if (!bridge || !bridge->HasRewardedVideo()) return;
  // The video may end after the menu has gone: the reward is paid all the same.
  bridge->ShowRewardedVideo([self = engine::Ref<UIController>(this)] {
    // The normal path also refreshes the cash label. Once the controller has gone there is no
    // label to update, so the other branch only makes the static call with the same reward.
    if (self) {
      self->OnVideoComplete();
    } else {
      Constants::SetTotalCash(kVideoReward);
    }
  });
}

void UIController::OnVideoComplete() {
  Constants::SetTotalCash(kVideoReward);
  UpdateTotalCashUI();
}

void UIController::Rateus() {
  if (RateUS_Popup::instance) RateUS_Popup::instance->ShowRateUS();
}

void UIController::PrivcyPolicy() {
  if (MainMenuPopUp::instance) MainMenuPopUp::instance->PrivcyPolicy();
}

void UIController::HideBanner_LateShow() {}

void UIController::ButtonSound() {
  if (soundController) soundController->ButtonSoundPlay();
}

void UIController::SendEvent(EventName event) {
  // Events are dropped when there is no integration manager, so the menu's buttons work without
  // one.
  if (IntegrationManager::Instance) IntegrationManager::Instance->GameEvent(event);
}

}  // namespace limo
