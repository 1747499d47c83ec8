#include "game/menus/daily_bonus.h"

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

namespace {
constexpr std::string_view kHasLogin = "HasLogin";
constexpr std::string_view kGiftsCollected = "CurrentGiftCollected";
/// A gift is due once more than this has passed since the last one.
constexpr std::chrono::hours kWait{24};
constexpr const char* kTimeFormat = "%Y-%m-%dT%H:%M:%SZ";
}  // namespace

CheckDailyBonuns::Clock::time_point (*CheckDailyBonuns::now)() = &CheckDailyBonuns::Clock::now;

LIMO_REGISTER(CheckDailyBonuns)
void CheckDailyBonuns::Reflect(engine::TypeBuilder<CheckDailyBonuns>& t) {
  t.Field("DailyBonus", &CheckDailyBonuns::DailyBonus)
      .Method("ShowDailyBonusPopUp", &CheckDailyBonuns::ShowDailyBonusPopUp)
      .Method("ShowRewardButton", &CheckDailyBonuns::ShowRewardButton)
      .Method("RewardCollected", &CheckDailyBonuns::RewardCollected)
      .Method("ResetTime", &CheckDailyBonuns::ResetTime);
}

std::string CheckDailyBonuns::TimeText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::ostringstream text;
  text << std::put_time(&utc, kTimeFormat);
  return text.str();
}

std::optional<CheckDailyBonuns::Clock::time_point> CheckDailyBonuns::ParseTime(const std::string& text) {
  std::tm utc{};
  int used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &used) != 6 ||
      used != static_cast<int>(text.size())) {
    return std::nullopt;
  }
  if (utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 ||
      utc.tm_sec > 60) {
    return std::nullopt;
  }
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return Clock::from_time_t(timegm(&utc));
}

void CheckDailyBonuns::Awake() {
  refDailyBonusUIController = DailyBonus ? DailyBonus->GetComponent<DailyBonusUiController>() : nullptr;
}

void CheckDailyBonuns::Start() {
  const Clock::time_point current = now();
  bool due = true;
  if (!engine::Prefs::HasKey(kHasLogin)) {
    engine::LogDebug("user has login first time");
    engine::Prefs::SetString(keys::kLoginDayTime, TimeText(current));
  } else if (std::optional<Clock::time_point> last = ParseTime(engine::Prefs::GetString(keys::kLoginDayTime))) {
    const auto since = current - *last;
    engine::LogDebug("pprevious time is :  " + TimeText(*last));
    engine::LogDebug("time difference is : " +
                     std::to_string(std::chrono::duration_cast<std::chrono::hours>(since).count()) + " hours");
    due = since > kWait;
    if (due) engine::LogDebug("it is login after 24 hours");
  } else {
    // A damaged date must not keep the gifts away for good: the gift is due.
    engine::LogWarning("daily bonus: the saved time '" + engine::Prefs::GetString(keys::kLoginDayTime) +
                       "' is not a date; the gift is due");
  }
  if (due) {
    Invoke(&CheckDailyBonuns::ShowDailyBonusPopUp, kOpenDelay);
    Invoke(&CheckDailyBonuns::ShowRewardButton, kOpenDelay);
  }
  uiController = world()->FindObjectOfType<UIController>();
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
  if (DailyBonus) DailyBonus->SetActive(true);
}

void CheckDailyBonuns::ShowRewardButton() {
  if (!refDailyBonusUIController) return;
  const int next = CurrentGiftStatus();
  const auto& buttons = refDailyBonusUIController->RewardImages;
  if (next >= 0 && next < static_cast<int>(buttons.size()) && buttons[next]) buttons[next]->interactable = true;
}

int CheckDailyBonuns::CurrentGiftStatus() {
  const int collected = engine::Prefs::GetInt(kGiftsCollected, 0);
  engine::LogDebug("current gift status is : " + std::to_string(collected));
  return collected;
}

void CheckDailyBonuns::RewardCollected(int reward) {
  const auto save = engine::Prefs::Transaction();  // the gift counted and paid, or neither
  engine::Prefs::SetInt(kHasLogin, 0);
  const int collected = engine::Prefs::GetInt(kGiftsCollected, 0);
  engine::Prefs::SetInt(kGiftsCollected, collected + 1);
  Constants::SetTotalCash(reward);
  if (collected > DailyBonusUiController::kDays - 2) engine::Prefs::SetInt(kGiftsCollected, 0);
  ResetTime();
  if (uiController && uiController->totalCash) uiController->totalCash->SetText(std::to_string(Constants::GetTotalCash()));
}

void CheckDailyBonuns::ResetTime() { engine::Prefs::SetString(keys::kLoginDayTime, TimeText(now())); }

LIMO_REGISTER(DailyBonusUiController)
void DailyBonusUiController::Reflect(engine::TypeBuilder<DailyBonusUiController>& t) {
  t.Field("RewardImages", &DailyBonusUiController::RewardImages)
      .Field("RewardAmount", &DailyBonusUiController::RewardAmount)
      .Field("CoinsEffect", &DailyBonusUiController::CoinsEffect)
      .Field("CoinSound", &DailyBonusUiController::CoinSound)
      .Method("RewardCollected_Day1", &DailyBonusUiController::RewardCollected_Day1)
      .Method("RewardCollected_Day2", &DailyBonusUiController::RewardCollected_Day2)
      .Method("RewardCollected_Day3", &DailyBonusUiController::RewardCollected_Day3)
      .Method("RewardCollected_Day4", &DailyBonusUiController::RewardCollected_Day4)
      .Method("RewardCollected_Day5", &DailyBonusUiController::RewardCollected_Day5)
      .Method("RewardCollected_Day6", &DailyBonusUiController::RewardCollected_Day6)
      .Method("RewardCollected_Day7", &DailyBonusUiController::RewardCollected_Day7)
      .Method("ClosePress", &DailyBonusUiController::ClosePress);
}

void DailyBonusUiController::Awake() {
  refCheckDailyBonus = world()->FindObjectOfType<CheckDailyBonuns>();
  if (!refCheckDailyBonus) return;
  const int collected = refCheckDailyBonus->CurrentGiftStatus();
  for (std::size_t i = 0; i < RewardImages.size(); ++i) {
    engine::Button* button = RewardImages[i].get();
    if (button == nullptr) continue;
    button->interactable = false;
    engine::GameObject& day = button->gameObject();
    if (day.childCount() > 1 && i < RewardAmount.size()) {
      if (auto* label = day.child(1)->GetComponent<engine::Text>()) label->SetText("X" + std::to_string(RewardAmount[i]));
      engine::LogDebug("name is :" + day.child(1)->name);
    }
    if (static_cast<int>(i) < collected && day.childCount() > 0) day.child(0)->SetActive(true);
  }
}

void DailyBonusUiController::Collect(int index) {
  if (!refCheckDailyBonus || index >= static_cast<int>(RewardImages.size()) || !RewardImages[index] ||
      index >= static_cast<int>(RewardAmount.size())) {
    engine::LogWarning("daily bonus: no gift " + std::to_string(index + 1) + " on this panel");
    return;
  }
  refCheckDailyBonus->RewardCollected(RewardAmount[index]);
  engine::Button& button = *RewardImages[index];
  engine::GameObject& day = button.gameObject();
  if (day.childCount() > 0) day.child(0)->SetActive(true);
  button.interactable = false;
  if (CoinsEffect) {
    engine::GameObject* effect = world()->Instantiate(*CoinsEffect, transform().position(), engine::Quat::Identity(), &day);
    const engine::Vec3 at = day.transform().position();
    effect->transform().SetPosition({at.x, at.y, effect->transform().position().z});
    effect->transform().SetRotation(engine::Quat::Euler({0, -180, 0}));
    engine::LogDebug("particle has been shown");
    world()->Destroy(effect, kEffectSeconds);
  }
  // The coin sound is an effect: it keeps to the sound switch like every other.
  if (CoinSound && Constants::isSoundOn()) {
    engine::Camera* camera = engine::Camera::main(*world());
    engine::AudioSource::PlayClipAtPoint(*world(), CoinSound,
                                         camera != nullptr ? camera->transform().position() : engine::Vec3{});
  }
}

void DailyBonusUiController::ClosePress() { gameObject().SetActive(false); }

}  // namespace limo
