// The daily gift of the career menu: once more than 24 hours have passed since the last
// gift was collected (and at every menu start until the first one is), the gift panel
// opens a second after the menu starts with the next day's button enabled. Collecting
// adds that day's cash, marks the day, plays a coin effect and sound and starts the 24
// hours again; after day 7 the cycle starts over at day 1. Missing a day does not reset
// the cycle.
//
// The panel tells the player where they stand: once a gift is collected it says what it
// paid and closes by itself after the coin effect; opened from the hub between gifts it
// says how long until the next one.
//
// The moment of the last gift (or of the first start) is saved under "LoginDayTime" as
// UTC in ISO 8601 ("2026-12-24T09:30:00Z"): read back as the same moment wherever and
// in whatever language the game runs.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace limo {

class DailyBonusUiController;
class UIController;

class CheckDailyBonuns : public engine::Behaviour {
  LIMO_COMPONENT(CheckDailyBonuns, engine::Behaviour);

 public:
  using Clock = std::chrono::system_clock;
  /// Seconds between the menu's start and the panel opening.
  static constexpr float kOpenDelay = 1.0f;

  /// Where "now" comes from; tests set it to travel in time.
  static Clock::time_point (*now)();

  /// The gift panel, inactive until it opens.
  engine::Ref<engine::GameObject> DailyBonus;
  /// The panel's controller, taken from `DailyBonus` when this component is created.
  engine::Ref<DailyBonusUiController> refDailyBonusUIController;
  /// The menu hub, whose cash label shows a collected gift at once.
  engine::Ref<UIController> uiController;

 private:
  /// The panel is to open by itself at this menu start and has not yet.
  bool opening_ = false;

 public:

  void Awake() override;
  /// Opens the panel a second later when a gift is due.
  void Start() override;

  void ShowDailyBonusPopUp();
  /// The gift panel is open, or due to open at this menu start: other pop-ups wait.
  bool giftInTheWay() const;
  /// Makes the next gift's button clickable.
  void ShowRewardButton();
  /// Gifts collected in this cycle, 0 … 6: the index of the next one.
  int CurrentGiftStatus();
  /// Adds `reward` to the cash and moves the cycle on by one gift.
  void RewardCollected(int reward);
  /// Saves now as the moment the 24 hours run from.
  void ResetTime();
  /// How long until the next gift is due; zero or less when it is due now.
  Clock::duration TimeToNextGift() const;

  /// The saved text of a moment, and back; nullopt for text that is not one.
  static std::string TimeText(Clock::time_point t);
  static std::optional<Clock::time_point> ParseTime(const std::string& text);
};

class DailyBonusUiController : public engine::Behaviour {
  LIMO_COMPONENT(DailyBonusUiController, engine::Behaviour);

 public:
  static constexpr int kDays = 7;
  /// Seconds the coin effect of a collected gift stays; the panel closes with it.
  static constexpr float kEffectSeconds = 2.0f;

  engine::Ref<CheckDailyBonuns> refCheckDailyBonus;
  /// The gift buttons of days 1 … 7: child 0 of each is its collected-day mark, child 1
  /// carries its amount label.
  std::vector<engine::Ref<engine::Button>> RewardImages;
  /// The cash of each day's gift.
  std::vector<int> RewardAmount;
  engine::Ref<engine::GameObject> CoinsEffect;
  std::shared_ptr<engine::AudioClip> CoinSound;
  /// "Tap to collect": shown over the day that can be collected, hidden once it is.
  engine::Ref<engine::GameObject> tapToCollect;
  /// The collectable day's colour and size, to stand out from the others.
  engine::Color collectableColor{0.18f, 0.62f, 0.28f, 1.0f};
  float collectableScale = 1.12f;
  /// One line under the title: what a collected gift paid, or how long until the next.
  engine::Ref<engine::Text> note;

  /// Labels the buttons, marks the days already collected and disables every button.
  void Awake() override;
  /// Each opening: a gift that has come due while the menu was open can be collected;
  /// between gifts the note says how long until the next one.
  void OnEnable() override;

  void RewardCollected_Day1() { Collect(0); }
  void RewardCollected_Day2() { Collect(1); }
  void RewardCollected_Day3() { Collect(2); }
  void RewardCollected_Day4() { Collect(3); }
  void RewardCollected_Day5() { Collect(4); }
  void RewardCollected_Day6() { Collect(5); }
  void RewardCollected_Day7() { Collect(6); }
  /// Closes the panel.
  void ClosePress();
  /// Marks day `index` (0 … 6) as the one to tap: its colour and size, and the label.
  void ShowCollectable(int index);
  /// A day's gift can be collected now.
  bool HasCollectable() const;
  /// The note's text between gifts: "Next gift in 23 h 5 min" ("… in 5 min" in the
  /// last hour), minutes rounded up.
  static std::string NextGiftText(CheckDailyBonuns::Clock::duration left);

 private:
  void Collect(int index);
  /// The collectable day's own colour, for when it has been collected.
  engine::Color dayColor_ = engine::Color::White();
};

}  // namespace limo
