// The career menu hub: what it shows and starts when the menu comes up, the game-mode
// and mission-mode choices, the side buttons' placement events and questions, and the
// free cash of a rewarded video that pays only when watched to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/tweener.h"
#include "game/ads/ad_ids_manager.h"
#include "game/ads/house_ad_network.h"
#include "game/ads/house_ad_panel.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/support/selection_scope.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::EventName;
using limo::UIController;
using Events = std::vector<EventName>;

// The menu scene: the sound controller, the advertising bridge (house ads that load in
// a tenth of a second and play a one-second video), the dialog and the hub with its
// two labels. Saved balances: 250 cash, 900 score. The loading event after the splash
// is off unless a test asks for it.
class MenuHubTest : public ::testing::Test {
 protected:
  static constexpr const char* kMoreGames = "https://example.com/hub-more-games";

  MenuHubTest() {
    // Static, so it is set before the hub can start; a test that wants the loading event turns it
    // on again before calling Start().
    limo::Constants::ShowAddAfterSplash = false;
    w.store().SetInt("TotalCash", 250);
    w.store().SetInt("TotalScore", 900);
    sound = limo::testing::AddSoundController(w.world());
    auto ads = engine::GameObject::Create("Ads");
    auto* settings = ads->AddComponent<limo::AdIdsManager>();
    // The times are set before the object joins the world, so the bridge already finds them when
    // it starts.
    settings->houseAdLoadSeconds = 0.1f;
    settings->houseVideoSeconds = 1.0f;
    bridge = ads->AddComponent<limo::IntegrationManager>();
    w->Add(std::move(ads));
    dialog = limo::testing::AddMenuDialog(w.world());
    engine::GameObject* hubObject = w->CreateObject("Hub");
    // Kept inactive so that the hub does not start until Start() is called, which lets a test
    // change saved values, flags or the sound controller first.
    hubObject->SetActive(false);
    hub = hubObject->AddComponent<UIController>();
    hub->totalCash = w->CreateObject("Cash", hubObject)->AddComponent<engine::Text>();
    hub->totalScore = w->CreateObject("Score", hubObject)->AddComponent<engine::Text>();
    hub->lnk_Moregames = kMoreGames;
  }
  // The flag is shared by the whole process, so the value from before this test is put back.
  ~MenuHubTest() override { limo::Constants::ShowAddAfterSplash = showAddAfterSplash_; }

  void Start() {
    hub->gameObject().SetActive(true);
    w.Frames(1);
  }
  /// Runs frames until the bridge has a rewarded video to show.
  void UntilVideoReady() {
    // The loop gives up after 600 frames, so a video that never loads fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 600 && !(bridge->HasRewardedVideo() && bridge->loaded(limo::AdKind::RewardedVideo)); ++i) {
      w.Frames(1);
    }
    ASSERT_TRUE(bridge->HasRewardedVideo() && bridge->loaded(limo::AdKind::RewardedVideo));
  }
  limo::HouseAdPanel* Video() {
    // Null while no video is showing, which the tests use to tell whether one was opened. The
    // video network must be the house network, since the result of the cast is used unchecked.
    return dynamic_cast<limo::HouseAdNetwork*>(bridge->network(limo::adRequest::VideoNetwork))->panel();
  }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }

  // Comes before the world so that it is built first and destroyed last, after the hub has gone.
  limo::testing::SelectionScope selection;
  limo::testing::UrlsLogged urls;
  limo::testing::TestWorld w;
  limo::SoundController* sound = nullptr;
  limo::IntegrationManager* bridge = nullptr;
  limo::testing::MenuDialog dialog;
  UIController* hub = nullptr;

 private:
  // The initializer runs before the constructor's body turns the flag off, so this holds the
  // earlier value. Assigning it later in the constructor would save false instead.
  bool showAddAfterSplash_ = limo::Constants::ShowAddAfterSplash;
};

TEST_F(MenuHubTest, StartingShowsTheBalancesStartsTheMenuMusicAndClearsTheGameOverFlag) {
  limo::Constants::ShowAddAfterSplash = true;
  w.store().SetInt("isPlayerDieOnce", 1);
  Start();
  EXPECT_TRUE(w.log().Contains("total cash :250"));
  EXPECT_EQ(hub->totalCash->text, "250");
  EXPECT_EQ(hub->totalScore->text, "900");
  const auto* music = sound->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip->name, "menu");
  // The fallback -1 tells a flag that was reset to 0 from one whose key is missing.
  EXPECT_EQ(w.store().GetInt("isPlayerDieOnce", -1), 0);
  EXPECT_EQ(bridge->events(), Events{EventName::OnLoading}) << "the loading event after the splash";
}

TEST_F(MenuHubTest, WithoutTheSplashFlagNoEventIsSentAndWithoutASoundControllerTheHubIsSilent) {
  // Switched off before the hub starts, so the hub must do without a sound controller both at its
  // start and at each button.
  sound->gameObject().SetActive(false);
  Start();
  EXPECT_TRUE(bridge->events().empty());
  hub->modeSelection(1);
  hub->PressedMissionMode(2);
  EXPECT_EQ(limo::UIController::SelectedMissionMode, 2);
  EXPECT_TRUE(limo::testing::Heard(w.world()).empty());
}

TEST_F(MenuHubTest, AnyModeButZeroChoosesFreeMode) {
  Start();
  // Zero stands between the other numbers so that the mode has to change from one case to the
  // next. A button that did nothing would leave the previous mode and fail.
  const struct {
    int button;
    limo::GameMode mode;
  } cases[] = {{1, limo::GameMode::Free}, {0, limo::GameMode::Career}, {2, limo::GameMode::Free},
               {0, limo::GameMode::Career}, {-1, limo::GameMode::Free}};
  for (const auto& c : cases) {
    hub->modeSelection(c.button);
    EXPECT_EQ(limo::Constants::gameMode, c.mode) << c.button;
  }
  EXPECT_EQ(Clicks(), 5);
}

TEST_F(MenuHubTest, AMissionModeIsSelectedAndLogged) {
  Start();
  hub->PressedMissionMode(3);
  EXPECT_EQ(UIController::SelectedMissionMode, 3);
  EXPECT_TRUE(w.log().Contains("SelectedMissionMode 3"));
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(MenuHubTest, TheMissionModePanelSlidesBackwardsForOneAndForwardsOtherwise) {
  auto* tween = w->CreateObject("MissionModes")->AddComponent<engine::Tweener>();
  tween->to = {0, 200, 0};
  // The empty second entry checks that the hub passes over a missing tweener.
  hub->missionModeAnim = {tween, nullptr};
  Start();
  // The order makes the direction turn at each step: forwards, backwards, forwards, backwards. No
  // frame runs in between, so each call also has to restart a tween that is still playing.
  for (int mode : {2, 1, 0, 1}) {
    hub->PlayTweenAnim(mode);
    EXPECT_TRUE(tween->isPlaying()) << mode;
    EXPECT_EQ(tween->isForward(), mode != 1) << mode;
  }
}

TEST_F(MenuHubTest, SideButtonsSendTheirPlacementEventsWithTheButtonSound) {
  Start();
  // Called by name, as the scene's buttons call them.
  const struct {
    const char* button;
    EventName event;
  } cases[] = {{"SettingBtnClicked", EventName::OnSettingsScreen},
               {"DailyBonusBtnClicked", EventName::OnLoading},
               {"ExitBtnClicked", EventName::OnExitScreen}};
  Events expected;
  for (const auto& c : cases) {
    hub->CallMethod(c.button);
    expected.push_back(c.event);
  }
  // Comparing whole lists checks the order as well and would show an event sent twice.
  EXPECT_EQ(bridge->events(), expected);
  EXPECT_EQ(Clicks(), 3);
  EXPECT_FALSE(w->quitRequested()) << "the quit panel asks first";
}

TEST_F(MenuHubTest, MoreGamesOpensTheHubsAddressAndPrivacyTheDialogsAfterTheQuestion) {
  Start();
  hub->MoreGameBtnClicked();
  EXPECT_EQ(dialog.heading->text, "More Games");
  EXPECT_FALSE(w.log().Contains("OpenUrl"));
  dialog.yes->Click();
  EXPECT_TRUE(w.log().Contains(std::string("OpenUrl: ") + kMoreGames));
  hub->PrivcyPolicy();
  EXPECT_EQ(dialog.heading->text, "Privacy Policy");
  dialog.yes->Click();
  EXPECT_TRUE(w.log().Contains(std::string("OpenUrl: ") + limo::testing::MenuDialog::kPrivacy));
  // The log is not cleared between the questions, so a total of two means the second yes did not
  // open the first address again.
  EXPECT_EQ(w.log().Count("OpenUrl"), 2);
}

TEST_F(MenuHubTest, AVideoWatchedToItsEndPaysOneHundredCashAtOnce) {
  Start();
  UntilVideoReady();
  hub->FreeCashBtnClicked();
  EXPECT_EQ(dialog.heading->text, "Watch Ad");
  EXPECT_EQ(dialog.question->text, "Watch a short video for 100 extra cash?");
  EXPECT_EQ(Clicks(), 1);
  dialog.yes->Click();
  ASSERT_NE(Video(), nullptr) << "yes shows the video";
  // The video lasts one second: half a second in, nothing may be paid, and 0.6 seconds later it
  // has ended and 250 becomes 350.
  w.Seconds(0.5f);
  EXPECT_EQ(limo::Constants::GetTotalCash(), 250) << "nothing before the end";
  w.Seconds(0.6f);
  EXPECT_EQ(limo::Constants::GetTotalCash(), 350);
  EXPECT_EQ(hub->totalCash->text, "350");
}

TEST_F(MenuHubTest, ASkippedVideoPaysNothing) {
  Start();
  UntilVideoReady();
  hub->FreeCashBtnClicked();
  dialog.yes->Click();
  ASSERT_NE(Video(), nullptr);
  w.Seconds(0.5f);
  Video()->closeButton()->Click();
  // Longer than the whole video, so a payment still waiting on its end would show up by now.
  w.Seconds(2);
  EXPECT_EQ(limo::Constants::GetTotalCash(), 250);
  EXPECT_EQ(hub->totalCash->text, "250");
}

TEST_F(MenuHubTest, WithoutAReadyVideoTheOfferClosesAndNothingIsPaid) {
  Start();
  // Only one frame has run since the start, and a house ad takes a tenth of a second to load, so
  // no video can be ready yet.
  ASSERT_FALSE(bridge->HasRewardedVideo());
  hub->FreeCashBtnClicked();
  dialog.yes->Click();
  EXPECT_FALSE(dialog.dialog->activeSelf());
  EXPECT_EQ(Video(), nullptr);
  w.Seconds(2);
  EXPECT_EQ(limo::Constants::GetTotalCash(), 250);
}

TEST_F(MenuHubTest, AVideoThatEndsAfterTheMenuHasGoneStillPays) {
  Start();
  UntilVideoReady();
  hub->FreeCashBtnClicked();
  dialog.yes->Click();
  ASSERT_NE(Video(), nullptr);
  // The hub goes while its video is still running. The payment must therefore reach the saved cash
  // without using the hub or its label.
  w->Destroy(&hub->gameObject());
  w.Seconds(1.1f);
  EXPECT_EQ(limo::Constants::GetTotalCash(), 350);
}

TEST_F(MenuHubTest, QuittingSavesTheTimeAsADecimalNumber) {
  Start();
  w->DispatchApplicationQuit();
  const std::string saved = w.store().GetString("NowDate");
  // The digit check below would also pass for an empty string, so an empty value has to be ruled
  // out first.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.find_first_not_of("0123456789"), std::string::npos) << saved;
}

}  // namespace
