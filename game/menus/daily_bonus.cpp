/*
 * Offers a cash gift once more than 24 hours have passed since the last one, and runs the panel
 * that pays it. At the menu's start one component compares the saved UTC time with the clock and,
 * if a gift is due, opens the panel after a delay and enables the next day's button. The panel
 * component draws the days, reports a collected gift back for counting and payment, and closes
 * itself later. Each holds a reference to the other; the saved count of gifts links them, being
 * also the index of the next day.
 */
#include "game/menus/daily_bonus.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

namespace {
// Only the presence of this key matters: it is written as 0 when a gift is collected and tested
// with HasKey.
constexpr std::string_view kHasLogin = "HasLogin";
constexpr std::string_view kGiftsCollected = "CurrentGiftCollected";
/// A gift is due once more than this has passed since the last one.
constexpr std::chrono::hours kWait{24};
// UTC, so a change of time zone does not shift the wait. ParseTime must keep accepting exactly
// this shape.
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
  // The %n is not counted among the six values; it stores how many characters were read. If the
  // final Z is missing, it stays 0, and if text follows the Z, it falls short of the size, so both
  // are refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &used) != 6 ||
      used != static_cast<int>(text.size())) {
    return std::nullopt;
  }
  if (utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 ||
      utc.tm_sec > 60) {
    return std::nullopt;
  }
  // The tm fields count years from 1900 and months from 0: 2025-12 becomes 125 and 11.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return Clock::from_time_t(timegm(&utc));
}

void CheckDailyBonuns::Awake() {
  refDailyBonusUIController = DailyBonus ? DailyBonus->GetComponent<DailyBonusUiController>() : nullptr;
}

void CheckDailyBonuns::Start() {
  const Clock::time_point current = now();
  // These branches save the first time or write logs; whether a gift is due is decided below, by
  // TimeToNextGift.
  if (!engine::Prefs::HasKey(kHasLogin)) {
    engine::LogDebug("user has login first time");
    engine::Prefs::SetString(keys::kLoginDayTime, TimeText(current));
  } else if (std::optional<Clock::time_point> last = ParseTime(engine::Prefs::GetString(keys::kLoginDayTime))) {
    engine::LogDebug("pprevious time is :  " + TimeText(*last));
    engine::LogDebug("time difference is : " +
                     std::to_string(std::chrono::duration_cast<std::chrono::hours>(current - *last).count()) +
                     " hours");
  } else {
    engine::LogWarning("daily bonus: the saved time '" + engine::Prefs::GetString(keys::kLoginDayTime) +
                       "' is not a date; the gift is due");
  }
  const bool due = TimeToNextGift() <= Clock::duration::zero();
  if (due && engine::Prefs::HasKey(kHasLogin)) engine::LogDebug("it is login after 24 hours");
  if (due) {
    // Set during the delay too, so giftInTheWay already answers true before the panel is visible.
    opening_ = true;
    // The panel is shown before its button is enabled because the panel's Awake switches every day
    // button off.
    Invoke(&CheckDailyBonuns::ShowDailyBonusPopUp, kOpenDelay);
    Invoke(&CheckDailyBonuns::ShowRewardButton, kOpenDelay);
  }
  uiController = world()->FindObjectOfType<UIController>();
}

// Zero means due and a positive value is the time still to wait; the result is never negative.
CheckDailyBonuns::Clock::duration CheckDailyBonuns::TimeToNextGift() const {
  // Until the first gift is collected every start is a first one: the gift is due.
  if (!engine::Prefs::HasKey(kHasLogin)) return Clock::duration::zero();
  const std::optional<Clock::time_point> last = ParseTime(engine::Prefs::GetString(keys::kLoginDayTime));
  // A damaged date must not keep the gifts away for good: the gift is due.
  if (!last) return Clock::duration::zero();
  // Due once more than the wait has passed: at exactly 24 hours there is still a moment to go.
  const Clock::duration left = *last + kWait - now();
  // One clock tick stands in for a remainder of exactly zero, since callers read zero as due.
  // After 23 hours this gives 1 hour, after exactly 24 one tick, and past that zero.
  return left >= Clock::duration::zero() ? std::max(left, Clock::duration(1)) : Clock::duration::zero();
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
  // From here on the panel's own active state answers giftInTheWay.
  opening_ = false;
  if (DailyBonus) DailyBonus->SetActive(true);
}

bool CheckDailyBonuns::giftInTheWay() const {
  return opening_ || (DailyBonus && DailyBonus->activeInHierarchy());
}

// Can be reached twice for one gift, from the delayed call and from the panel's OnEnable. The
// interactable test makes the second call do nothing; otherwise ShowCollectable would store the
// highlight as the day's normal colour.
void CheckDailyBonuns::ShowRewardButton() {
  if (!refDailyBonusUIController) return;
  const int next = CurrentGiftStatus();
  const auto& buttons = refDailyBonusUIController->RewardImages;
  if (next >= 0 && next < static_cast<int>(buttons.size()) && buttons[next] && !buttons[next]->interactable) {
    buttons[next]->interactable = true;
    refDailyBonusUIController->ShowCollectable(next);
  }
}

int CheckDailyBonuns::CurrentGiftStatus() {
  const int collected = engine::Prefs::GetInt(kGiftsCollected, 0);
  engine::LogDebug("current gift status is : " + std::to_string(collected));
  return collected;
}

void CheckDailyBonuns::RewardCollected(int reward) {
  const auto save = engine::Prefs::Transaction();  // the gift counted and paid, or neither
  // Ends the first-start state in which TimeToNextGift reports a gift as due whatever time is
  // saved.
  engine::Prefs::SetInt(kHasLogin, 0);
  const int collected = engine::Prefs::GetInt(kGiftsCollected, 0);
  engine::Prefs::SetInt(kGiftsCollected, collected + 1);
  Constants::SetTotalCash(reward);
  // The last day of the round starts it over: with 7 days, collecting index 6 raises the count to
  // 7 and this puts it back to 0.
  if (collected > DailyBonusUiController::kDays - 2) engine::Prefs::SetInt(kGiftsCollected, 0);
  // The next wait runs from the moment of collection, not from when the gift became due.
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
      .Field("tapToCollect", &DailyBonusUiController::tapToCollect)
      .Field("collectableColor", &DailyBonusUiController::collectableColor)
      .Field("collectableScale", &DailyBonusUiController::collectableScale)
      .Field("note", &DailyBonusUiController::note)
      .Method("RewardCollected_Day1", &DailyBonusUiController::RewardCollected_Day1)
      .Method("RewardCollected_Day2", &DailyBonusUiController::RewardCollected_Day2)
      .Method("RewardCollected_Day3", &DailyBonusUiController::RewardCollected_Day3)
      .Method("RewardCollected_Day4", &DailyBonusUiController::RewardCollected_Day4)
      .Method("RewardCollected_Day5", &DailyBonusUiController::RewardCollected_Day5)
      .Method("RewardCollected_Day6", &DailyBonusUiController::RewardCollected_Day6)
      .Method("RewardCollected_Day7", &DailyBonusUiController::RewardCollected_Day7)
      .Method("ClosePress", &DailyBonusUiController::ClosePress);
}

// Expects a fixed child order in each day button: child 0 marks the day as collected and child 1
// holds the amount's label. Without a CheckDailyBonuns in the world, the panel stays as the scene
// set it.
void DailyBonusUiController::Awake() {
  refCheckDailyBonus = world()->FindObjectOfType<CheckDailyBonuns>();
  if (!refCheckDailyBonus) return;
  const int collected = refCheckDailyBonus->CurrentGiftStatus();
  for (std::size_t i = 0; i < RewardImages.size(); ++i) {
    engine::Button* button = RewardImages[i].get();
    if (button == nullptr) continue;
    // All days start disabled, so an enabled button means a gift is waiting; HasCollectable relies
    // on this.
    button->interactable = false;
    engine::GameObject& day = button->gameObject();
    if (day.childCount() > 1 && i < RewardAmount.size()) {
      if (auto* label = day.child(1)->GetComponent<engine::Text>()) label->SetText("X" + std::to_string(RewardAmount[i]));
      engine::LogDebug("name is :" + day.child(1)->name);
    }
    // A count of 3 marks indices 0, 1 and 2, leaving index 3 as the next gift.
    if (static_cast<int>(i) < collected && day.childCount() > 0) day.child(0)->SetActive(true);
  }
}

void DailyBonusUiController::OnEnable() {
  // A close still pending from the last gift must not shut the panel just opened.
  CancelInvoke(&DailyBonusUiController::ClosePress);
  if (!refCheckDailyBonus || HasCollectable()) return;
  const CheckDailyBonuns::Clock::duration left = refCheckDailyBonus->TimeToNextGift();
  if (left <= CheckDailyBonuns::Clock::duration::zero()) {
    // The wait ran out while the menu was open (at a menu start the check enables it).
    refCheckDailyBonus->ShowRewardButton();
    // If no button could be enabled, the note is shown after all, with at least one minute to go.
    if (HasCollectable()) return;
  }
  if (note) {
    note->SetText(NextGiftText(left));
    note->gameObject().SetActive(true);
  }
}

bool DailyBonusUiController::HasCollectable() const {
  return std::any_of(RewardImages.begin(), RewardImages.end(),
                     [](const engine::Ref<engine::Button>& day) { return day && day->interactable; });
}

// Rounds up to whole minutes so that the text never promises a gift too early or reads "0 min": 5
// h 20 min 10 s gives "5 h 21 min", and 40 seconds give "1 min".
std::string DailyBonusUiController::NextGiftText(CheckDailyBonuns::Clock::duration left) {
  const auto minutes = std::chrono::ceil<std::chrono::minutes>(std::max(left, CheckDailyBonuns::Clock::duration(1)));
  const auto hours = std::chrono::floor<std::chrono::hours>(minutes);
  const std::string rest = std::to_string((minutes - hours).count()) + " min";
  return "Next gift in " + (hours.count() > 0 ? std::to_string(hours.count()) + " h " + rest : rest);
}

void DailyBonusUiController::ShowCollectable(int index) {
  if (index < 0 || index >= static_cast<int>(RewardImages.size()) || !RewardImages[index]) return;
  engine::GameObject& day = RewardImages[index]->gameObject();
  if (auto* image = day.GetComponent<engine::Image>()) {
    // Kept so that Collect can restore it. One field is enough because only one day is highlighted
    // at a time.
    dayColor_ = image->color;
    image->color = collectableColor;
  }
  day.transform().SetLocalScale({collectableScale, collectableScale, 1.0f});
  if (tapToCollect) {
    // Only x follows the day, so the hint keeps its own height and depth. Both positions are
    // local, which lines them up only if their parents share the same horizontal frame.
    engine::Vec3 place = tapToCollect->transform().localPosition();
    place.x = day.transform().localPosition().x;
    tapToCollect->transform().SetLocalPosition(place);
    tapToCollect->SetActive(true);
  }
  if (note) note->gameObject().SetActive(false);
}

// The index counts from 0, while the warning names the day from 1. A missing check, button or
// amount stops here, before anything is paid or counted.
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
  // With the button off again, HasCollectable is false, and reopening the panel shows the
  // countdown.
  button.interactable = false;
  if (auto* image = day.GetComponent<engine::Image>()) image->color = dayColor_;
  day.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (tapToCollect) tapToCollect->SetActive(false);
  if (note) {
    note->SetText("You got " + std::to_string(RewardAmount[index]) + " cash!");
    note->gameObject().SetActive(true);
  }
  // Leaves the note and the effect visible for a while; OnEnable cancels this call if the panel is
  // opened again first.
  Invoke(&DailyBonusUiController::ClosePress, kEffectSeconds);
  if (CoinsEffect) {
    engine::GameObject* effect = world()->Instantiate(*CoinsEffect, transform().position(), engine::Quat::Identity(), &day);
    const engine::Vec3 at = day.transform().position();
    // Moves the effect onto the day in x and y but keeps the depth it was created at.
    effect->transform().SetPosition({at.x, at.y, effect->transform().position().z});
    effect->transform().SetRotation(engine::Quat::Euler({0, -180, 0}));
    engine::LogDebug("particle has been shown");
    world()->Destroy(effect, kEffectSeconds);
  }
  // The coin sound is an effect: it keeps to the sound switch like every other.
  if (CoinSound && Constants::isSoundOn()) {
    // Played at the main camera, or at a default position when there is none.
    engine::Camera* camera = engine::Camera::main(*world());
    engine::AudioSource::PlayClipAtPoint(*world(), CoinSound,
                                         camera != nullptr ? camera->transform().position() : engine::Vec3{});
  }
}

void DailyBonusUiController::ClosePress() { gameObject().SetActive(false); }

}  // namespace limo
