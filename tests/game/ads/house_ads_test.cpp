// House ads: ready a load time after they are asked for, in real seconds; shown as a
// full-screen panel that shields the game, counts down and can be closed or skipped;
// and, behind the bridge of the real first scene, a video that pays only when it ran
// to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_ids_manager.h"
#include "game/ads/house_ad_network.h"
#include "game/ads/house_ad_panel.h"
#include "game/ads/integration_manager.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "support/test_world.h"

namespace {

using limo::AdKind;
using limo::AdResult;

/// The window pixel at the centre of `object`'s rectangle.
engine::Vec2 PixelOf(engine::GameObject& object) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  return rect->canvas()->CanvasToScreen(rect->canvasRect().center());
}

std::string TitleOf(const limo::HouseAdPanel& panel) {
  return panel.gameObject().Find("Title")->GetComponent<engine::Text>()->text;
}

class HouseAds : public ::testing::Test {
 protected:
  /// A player who has played a level: interstitials may show. The panel draws with the
  /// game's own images.
  HouseAds() {
    limo::Constants::SetFirstLevelPlayed();
    engine::AssetLibrary::Get().SetContentRoot(std::filesystem::path(LIMO_SOURCE_DIR) / "content");
  }
  /// The asset library is shared by the whole test program: its root goes back to what
  /// it was.
  ~HouseAds() override { engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_); }

  /// An initialised network whose ads of `kind` are ready.
  void Ready(AdKind kind) {
    net.Initialise({});
    net.Load(kind);
    w.Seconds(times.loadSeconds);
    ASSERT_TRUE(net.IsReady(kind));
  }

  limo::testing::TestWorld w;
  limo::HouseAdTimes times{.loadSeconds = 1, .interstitialSeconds = 2, .videoSeconds = 4};
  engine::GameObject* host = w->CreateObject("Advertising");
  limo::HouseAdNetwork net{*host, times};
  std::vector<AdResult> results;
  std::function<void(AdResult)> record = [this](AdResult r) { results.push_back(r); };

 private:
  std::filesystem::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

// A new player's first level comes before any interstitial: none is ready, however long
// it was asked for, until that level has ended; the rewarded video the player asks for
// is ready all along.
TEST(HouseAdsForANewPlayer, NoInterstitialBeforeTheFirstLevelHasEnded) {
  limo::testing::TestWorld w;
  limo::HouseAdNetwork net{*w->CreateObject("Advertising"), {.loadSeconds = 1}};
  net.Initialise({});
  net.Load(AdKind::Interstitial);
  net.Load(AdKind::RewardedVideo);
  w.Seconds(5);
  EXPECT_FALSE(net.IsReady(AdKind::Interstitial));
  EXPECT_FALSE(net.Show(AdKind::Interstitial, {}));
  EXPECT_TRUE(net.IsReady(AdKind::RewardedVideo));
  limo::Constants::SetFirstLevelPlayed();
  EXPECT_TRUE(net.IsReady(AdKind::Interstitial));
}

TEST_F(HouseAds, AnAdIsReadyItsLoadTimeAfterItIsAskedForEvenWhileTheGameIsPaused) {
  net.Load(AdKind::Interstitial);
  w.Seconds(2);
  EXPECT_FALSE(net.IsReady(AdKind::Interstitial)) << "nothing loads before the network has started";

  net.Initialise({});
  w->time().timeScale = 0;
  net.Load(AdKind::Interstitial);
  w.Seconds(0.9f);
  EXPECT_FALSE(net.IsReady(AdKind::Interstitial));
  net.Load(AdKind::Interstitial);
  w.Seconds(0.15f);
  EXPECT_TRUE(net.IsReady(AdKind::Interstitial)) << "asking again does not start the load over";
  EXPECT_FALSE(net.IsReady(AdKind::RewardedVideo)) << "each kind is asked for on its own";

  ASSERT_TRUE(net.Show(AdKind::Interstitial, {}));
  EXPECT_FALSE(net.IsReady(AdKind::Interstitial)) << "showing an ad uses it up";
  EXPECT_FALSE(net.Show(AdKind::RewardedVideo, record)) << "no video was loaded";
}

TEST_F(HouseAds, TheVideoCoversTheGameAndItsSkipButtonReportsSkipped) {
  // A game screen with one button over the whole window, on a canvas sorted above the
  // default as the scenes' own are.
  engine::GameObject* game = w->CreateObject("GameCanvas");
  game->AddComponent<engine::Canvas>()->sortOrder = 10;
  engine::GameObject* play = w->CreateObject("Play", game);
  engine::RectTransform& whole = engine::RectTransform::Ensure(*play);
  whole.anchorMin = {0, 0};
  whole.anchorMax = {1, 1};
  whole.sizeDelta = {0, 0};
  play->AddComponent<engine::Image>();
  auto* playButton = play->AddComponent<engine::Button>();
  engine::EventSystem& events = engine::EventSystem::Of(w.world());

  Ready(AdKind::RewardedVideo);
  ASSERT_TRUE(net.Show(AdKind::RewardedVideo, record));
  engine::Ref<limo::HouseAdPanel> panel = net.panel();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(net.showing());
  EXPECT_EQ(TitleOf(*panel), "Rewarded video");
  EXPECT_EQ(panel->countdownLabel()->text, "Reward in 4 s");
  w.Seconds(1.1f);
  EXPECT_EQ(panel->countdownLabel()->text, "Reward in 3 s");
  EXPECT_EQ(events.ButtonAt(w.world(), PixelOf(*play)), nullptr) << "the backdrop takes presses meant for the game";
  engine::GameObject& skip = panel->closeButton()->gameObject();
  EXPECT_EQ(skip.Find("Label")->GetComponent<engine::Text>()->text, "SKIP (NO REWARD)");
  // The menus' one button look: their rounded sprite.
  const auto* face = skip.GetComponent<engine::Image>();
  ASSERT_TRUE(face != nullptr && face->sprite != nullptr);
  EXPECT_EQ(face->sprite->name, limo::sprites::kButton);
  EXPECT_FALSE(face->sprite->missing);

  events.PointerDown(w.world(), 0, PixelOf(skip));
  events.PointerUp(w.world(), 0, PixelOf(skip));
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
  EXPECT_FALSE(net.showing());
  w.Frames(1);
  EXPECT_FALSE(panel) << "the panel is gone";
  EXPECT_EQ(events.ButtonAt(w.world(), PixelOf(*play)), playButton);
  w.Seconds(5);
  EXPECT_EQ(results.size(), 1u) << "a skipped video reports once";
}

TEST_F(HouseAds, AnAdNobodyTouchesRunsToItsEndInRealSecondsAndGoesByItself) {
  const struct {
    AdKind kind;
    float seconds;
    const char* button;
  } cases[] = {{AdKind::Interstitial, 2, "CLOSE"}, {AdKind::RewardedVideo, 4, "SKIP (NO REWARD)"}};
  w->time().timeScale = 0;
  for (const auto& c : cases) {
    results.clear();
    Ready(c.kind);
    ASSERT_TRUE(net.Show(c.kind, record));
    engine::Ref<limo::HouseAdPanel> panel = net.panel();
    EXPECT_EQ(panel->closeButton()->gameObject().Find("Label")->GetComponent<engine::Text>()->text, c.button);
    w.Seconds(c.seconds - 0.1f);
    EXPECT_TRUE(results.empty()) << c.button;
    EXPECT_TRUE(panel) << c.button;
    w.Seconds(0.2f);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Watched}) << c.button;
    EXPECT_FALSE(panel) << c.button;
  }
}

TEST_F(HouseAds, OneAdIsOnScreenAtATime) {
  Ready(AdKind::Interstitial);
  Ready(AdKind::RewardedVideo);
  ASSERT_TRUE(net.Show(AdKind::Interstitial, {}));
  EXPECT_FALSE(net.Show(AdKind::RewardedVideo, record));
  EXPECT_TRUE(net.IsReady(AdKind::RewardedVideo)) << "the video is kept for later";
}

// The real first scene, with its bridge made quick for the test.
class FirstScene : public ::testing::Test {
 protected:
  ~FirstScene() override { engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_); }

  void SetUp() override {
    const std::filesystem::path content = std::filesystem::path(LIMO_SOURCE_DIR) / "content";
    engine::AssetLibrary::Get().SetContentRoot(content);
    engine::SceneManager::Of(w.world()).SetContentRoot(content);
    std::string error;
    ASSERT_TRUE(engine::SceneManager::Of(w.world()).LoadSceneNow("Splash", error)) << error;
    bridge = limo::IntegrationManager::Instance;
    ASSERT_TRUE(bridge) << "the first scene places the bridge";
    ASSERT_TRUE(bridge->adIdsManager) << "with its settings";
    settings = bridge->adIdsManager;
  }

  /// Runs frames until `bridge` has a rewarded video to show.
  void UntilVideoReady() {
    for (int i = 0; i < 1000 && !(bridge->HasRewardedVideo() && bridge->loaded(AdKind::RewardedVideo)); ++i) {
      w.Frames(1);
    }
    ASSERT_TRUE(bridge->HasRewardedVideo() && bridge->loaded(AdKind::RewardedVideo));
  }

  limo::testing::TestWorld w;
  engine::Ref<limo::IntegrationManager> bridge;
  engine::Ref<limo::AdIdsManager> settings;

 private:
  std::filesystem::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

TEST_F(FirstScene, AHouseVideoPaysOnlyWhenItRanToItsEnd) {
  int rewards = 0;
  auto reward = [&] { ++rewards; };
  settings->TestMode = true;
  w.Frames(1);
  UntilVideoReady();

  bridge->ShowRewardedVideo(reward);
  auto* house = dynamic_cast<limo::HouseAdNetwork*>(bridge->network(limo::adRequest::VideoNetwork));
  ASSERT_NE(house, nullptr);
  ASSERT_NE(house->panel(), nullptr);
  EXPECT_EQ(TitleOf(*house->panel()), "Test ad: Rewarded video");
  w.Seconds(settings->houseVideoSeconds / 2);
  house->panel()->closeButton()->Click();
  w.Seconds(settings->houseVideoSeconds);
  EXPECT_EQ(rewards, 0) << "a skipped video pays nothing";

  UntilVideoReady();
  bridge->ShowRewardedVideo(reward);
  ASSERT_NE(house->panel(), nullptr);
  w.Seconds(settings->houseVideoSeconds + 0.1f);
  EXPECT_EQ(rewards, 1) << "a video watched to the end pays once";
  EXPECT_EQ(house->panel(), nullptr);
}

TEST_F(FirstScene, TheBridgeAndTheAdOnScreenOutliveTheSceneLoadThatFollows) {
  limo::Constants::SetFirstLevelPlayed();
  w.Seconds(settings->houseAdLoadSeconds + limo::IntegrationManager::kReadyCheckSeconds);
  bridge->GameEvent(limo::EventName::OnLoading);
  auto* house = dynamic_cast<limo::HouseAdNetwork*>(bridge->network(limo::adRequest::VideoNetwork));
  ASSERT_NE(house, nullptr);
  engine::Ref<limo::HouseAdPanel> panel = house->panel();
  ASSERT_TRUE(panel) << "the video network's interstitial is up";
  EXPECT_EQ(TitleOf(*panel), "Advertisement");

  engine::SceneManager::Of(w.world()).LoadScene("MainMenu");
  w.Frames(2);
  EXPECT_EQ(w->sceneName, "MainMenu");
  EXPECT_EQ(limo::IntegrationManager::Instance, bridge);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  w.Seconds(settings->houseInterstitialSeconds);
  EXPECT_FALSE(panel) << "it still counts down and goes";
}

}  // namespace
