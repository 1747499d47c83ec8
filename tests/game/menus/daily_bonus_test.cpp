// The daily gift: when the panel opens, which day can be collected, what collecting pays
// and saves, and the seven-day cycle, with the clock moved by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/daily_bonus.h"
#include "game/progress/ui_controller.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using limo::CheckDailyBonuns;
using limo::DailyBonusUiController;
using Clock = CheckDailyBonuns::Clock;
using std::chrono::hours;

Clock::time_point g_bonusNow;
Clock::time_point BonusTestNow() { return g_bonusNow; }

const std::vector<int> kAmounts = {100, 150, 200, 250, 300, 400, 500};

// The career menu reduced to the hub's cash label, the gift panel (inactive, seven
// buttons each with a collected mark and an amount label) and the check; the clock is
// the test's. StartMenu() builds it afresh over the same saved settings, as a menu start.
class DailyBonusTest : public ::testing::Test {
 protected:
  DailyBonusTest() {
    g_bonusNow = Clock::from_time_t(1'800'000'000);
    CheckDailyBonuns::now = &BonusTestNow;
  }
  ~DailyBonusTest() override { CheckDailyBonuns::now = &Clock::now; }

  void StartMenu() {
    if (menu != nullptr) {
      w->Destroy(menu);
      w.Frames(1);
    }
    auto root = engine::GameObject::Create("Menu");
    auto* hub = root->AddComponent<limo::UIController>();
    cashLabel = root->AddChild(engine::GameObject::Create("Cash"))->AddComponent<engine::Text>();
    hub->totalCash = cashLabel;
    panel = root->AddChild(engine::GameObject::Create("Daily Bonus"));
    panel->SetActive(false);
    auto* gifts = panel->AddComponent<DailyBonusUiController>();
    gifts->RewardAmount = kAmounts;
    buttons.clear();
    for (int d = 1; d <= DailyBonusUiController::kDays; ++d) {
      engine::GameObject* day = panel->AddChild(engine::GameObject::Create("Day " + std::to_string(d)));
      auto* button = day->AddComponent<engine::Button>();
      day->AddChild(engine::GameObject::Create("Collected"))->SetActive(false);
      day->AddChild(engine::GameObject::Create("Amount"))->AddComponent<engine::Text>();
      gifts->RewardImages.emplace_back(button);
      buttons.push_back(button);
    }
    engine::GameObject* noteObject = panel->AddChild(engine::GameObject::Create("Note"));
    noteObject->SetActive(false);
    note = noteObject->AddComponent<engine::Text>();
    gifts->note = note;
    gifts->CoinSound = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(4410, 0));
    gifts->CoinSound->name = "coins";
    root->AddComponent<CheckDailyBonuns>()->DailyBonus = panel;
    menu = w->Add(std::move(root));
    controller = gifts;
  }

  bool Open() const { return panel->activeSelf(); }
  /// The panel's note line, "" while it is hidden.
  std::string Note() const { return note->gameObject().activeSelf() ? note->text : ""; }
  /// The hub's DAILY GIFT button.
  void OpenFromHub() { menu->GetComponent<CheckDailyBonuns>()->ShowDailyBonusPopUp(); }
  /// Which days are marked collected, and which one can be clicked (0: none).
  std::vector<bool> Marked() const {
    std::vector<bool> marked;
    for (engine::Button* b : buttons) marked.push_back(b->gameObject().child(0)->activeSelf());
    return marked;
  }
  int Clickable() const {
    int found = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->interactable) {
        EXPECT_EQ(found, 0) << "only one day is clickable";
        found = static_cast<int>(i) + 1;
      }
    }
    return found;
  }
  static std::vector<bool> FirstMarked(int k) {
    std::vector<bool> m(DailyBonusUiController::kDays, false);
    for (int i = 0; i < k; ++i) m[i] = true;
    return m;
  }
  /// Saves `k` gifts collected, the last `ago` before now.
  void Collected(int k, hours ago) {
    w.store().SetInt("HasLogin", 0);
    w.store().SetInt("CurrentGiftCollected", k);
    w.store().SetString("LoginDayTime", CheckDailyBonuns::TimeText(g_bonusNow - ago));
  }

  limo::testing::TestWorld w;
  engine::GameObject* menu = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* cashLabel = nullptr;
  engine::Text* note = nullptr;
  DailyBonusUiController* controller = nullptr;
  std::vector<engine::Button*> buttons;
};

TEST_F(DailyBonusTest, OnAFreshInstallThePanelOpensASecondInWithDayOneToCollect) {
  w.store().SetInt("TotalCash", 40);
  StartMenu();
  w.Seconds(0.9f);
  EXPECT_FALSE(Open());
  w.Seconds(0.2f);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Clickable(), 1);
  EXPECT_EQ(Marked(), FirstMarked(0));
  EXPECT_EQ(buttons[6]->gameObject().child(1)->GetComponent<engine::Text>()->text, "X500");

  controller->RewardCollected_Day1();
  EXPECT_EQ(w.store().GetInt("TotalCash"), 140);
  EXPECT_EQ(cashLabel->text, "140") << "the menu's cash shows it at once";
  EXPECT_TRUE(w.store().HasKey("HasLogin"));
  EXPECT_EQ(w.store().GetInt("CurrentGiftCollected"), 1);
  EXPECT_EQ(w.store().GetString("LoginDayTime"), CheckDailyBonuns::TimeText(g_bonusNow));
  EXPECT_EQ(Marked(), FirstMarked(1));
  EXPECT_EQ(Clickable(), 0);
}

TEST_F(DailyBonusTest, UntilAGiftIsCollectedEveryMenuStartOpensThePanel) {
  StartMenu();
  w.Seconds(1.5f);
  ASSERT_TRUE(Open());
  g_bonusNow += std::chrono::minutes(1);
  StartMenu();
  w.Seconds(1.5f);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Clickable(), 1);
}

struct WaitCase {
  int collected;
  int hoursAgo;
  bool opens;
};

class DailyBonusWait : public DailyBonusTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(DailyBonusWait, OpensOnlyMoreThanADayAfterTheLastGiftWithTheNextDayToCollect) {
  const WaitCase& c = GetParam();
  Collected(c.collected, hours(c.hoursAgo));
  StartMenu();
  w.Seconds(2);
  ASSERT_EQ(Open(), c.opens);
  if (!c.opens) return;
  EXPECT_EQ(Marked(), FirstMarked(c.collected));
  EXPECT_EQ(Clickable(), c.collected + 1);
}

INSTANTIATE_TEST_SUITE_P(Restarts, DailyBonusWait,
                         ::testing::Values(WaitCase{3, 23, false}, WaitCase{3, 24, false}, WaitCase{3, 25, true},
                                           WaitCase{0, 200, true}, WaitCase{6, 30, true},
                                           WaitCase{2, -5, false}));

TEST_F(DailyBonusTest, TheSeventhGiftStartsTheCycleAgainAtDayOne) {
  Collected(6, hours(30));
  StartMenu();
  w.Seconds(1.5f);
  ASSERT_EQ(Clickable(), 7);
  controller->RewardCollected_Day7();
  EXPECT_EQ(w.store().GetInt("CurrentGiftCollected"), 0);

  g_bonusNow += hours(25);
  StartMenu();
  w.Seconds(1.5f);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marked(), FirstMarked(0));
  EXPECT_EQ(Clickable(), 1);
}

TEST_F(DailyBonusTest, ADamagedSavedTimeMakesTheGiftDueInsteadOfKeepingItAway) {
  Collected(2, hours(1));
  w.store().SetString("LoginDayTime", "Tuesday");
  StartMenu();
  w.Seconds(1.5f);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Clickable(), 3);
  EXPECT_TRUE(w.log().Contains("the saved time 'Tuesday' is not a date"));
}

TEST_F(DailyBonusTest, TheCoinSoundKeepsToTheSoundSwitch) {
  // Not a first gameplay: its steering choice would hold the game, the gift with it.
  w.store().SetInt("ControlsPopUpOnceShow", 1);
  limo::testing::BuildUiScene(w.world());
  auto coins = [&] { return limo::testing::TimesHeard(w.world(), "coins"); };
  StartMenu();
  w.Seconds(1.5f);
  w.store().SetInt("sound", 1);
  controller->RewardCollected_Day1();
  w.Frames(1);
  EXPECT_EQ(coins(), 0);
  w.store().SetInt("sound", 0);
  controller->RewardCollected_Day2();
  w.Frames(1);
  EXPECT_EQ(coins(), 1);
}

// A collected gift says what it paid and the panel closes by itself with the coin effect;
// opened again from the hub the panel says how long until the next gift, and a gift that
// came due while the menu stayed open can be collected there.
TEST_F(DailyBonusTest, ThePanelSaysWhatAGiftPaidThenClosesAndBetweenGiftsHowLongToTheNext) {
  StartMenu();
  w.Seconds(1.5f);
  ASSERT_EQ(Clickable(), 1);
  EXPECT_EQ(Note(), "") << "the note would cover 'Tap to collect'";
  controller->RewardCollected_Day1();
  EXPECT_EQ(Note(), "You got 100 cash!");
  w.Seconds(DailyBonusUiController::kEffectSeconds - 0.1f);
  EXPECT_TRUE(Open());
  w.Seconds(0.2f);
  EXPECT_FALSE(Open()) << "the panel stays open after the gift is taken";

  g_bonusNow += std::chrono::minutes(90);
  OpenFromHub();
  w.Frames(1);
  EXPECT_EQ(Clickable(), 0);
  EXPECT_EQ(Note(), "Next gift in 22 h 30 min");

  // CLOSE and the panel opened again before the last gift's close came due: it stays.
  controller->ClosePress();
  Collected(1, hours(30));
  OpenFromHub();
  w.Frames(1);
  EXPECT_EQ(Clickable(), 2) << "the gift due now cannot be collected";
  EXPECT_EQ(Note(), "");
  controller->RewardCollected_Day2();
  w.Seconds(1);
  controller->ClosePress();
  OpenFromHub();
  w.Seconds(DailyBonusUiController::kEffectSeconds);
  EXPECT_TRUE(Open()) << "the close of the gift before shut the panel opened since";
  EXPECT_EQ(Marked(), FirstMarked(2));
  EXPECT_EQ(w.store().GetInt("TotalCash"), 250);
}

TEST(DailyBonusNextGift, TheWaitIsShownInHoursAndMinutesRoundedUp) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  const struct {
    Clock::duration left;
    const char* text;
  } cases[] = {
      {hours(24), "Next gift in 24 h 0 min"}, {hours(23) + minutes(59) + seconds(1), "Next gift in 24 h 0 min"},
      {hours(1) + minutes(30), "Next gift in 1 h 30 min"}, {minutes(59), "Next gift in 59 min"},
      {seconds(1), "Next gift in 1 min"}, {Clock::duration(1), "Next gift in 1 min"},
  };
  for (const auto& c : cases) EXPECT_EQ(DailyBonusUiController::NextGiftText(c.left), c.text);
}

TEST(DailyBonusTime, SavedTextIsTheSameMomentAndAnythingElseIsNoMoment) {
  const Clock::time_point t = Clock::from_time_t(1'766'570'400);
  EXPECT_EQ(CheckDailyBonuns::TimeText(t), "2025-12-24T10:00:00Z");
  EXPECT_EQ(CheckDailyBonuns::ParseTime("2025-12-24T10:00:00Z"), std::optional<Clock::time_point>(t));
  for (const char* bad : {"", "Tuesday", "2025-12-24", "2025-12-24T10:00:00Z and more", "12/24/2025 10:00",
                          "2025-13-24T10:00:00Z", "2025-12-24T10:00:00"}) {
    EXPECT_FALSE(CheckDailyBonuns::ParseTime(bad).has_value()) << bad;
  }
}

}  // namespace
