// The advertising bridge over three stand-in networks that the test makes ready, keeps
// uninitialised and ends as it likes: which network an event shows on, the loading
// checks and reloads, and the rule that only a video watched to the end pays.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/ads/ad_ids_manager.h"
#include "game/ads/integration_manager.h"
#include "support/test_world.h"

namespace {

using limo::AdKind;
using limo::adRequest;
using limo::AdResult;
using limo::EventName;

std::size_t Slot(AdKind kind) { return static_cast<std::size_t>(kind); }

class FakeNetwork final : public limo::AdNetwork {
 public:
  explicit FakeNetwork(std::vector<adRequest>& shown, adRequest code) : shown_(shown), code_(code) {}

  /// Whether Initialise finishes the network's start.
  bool initialisesAtOnce = true;
  std::array<bool, 2> ready{};
  std::array<int, 2> loads{};
  std::string appId;

  void Initialise(const limo::AdNetworkSettings& settings) override {
    appId = settings.appId;
    initialised_ = initialisesAtOnce;
  }
  bool initialised() const override { return initialised_; }
  bool IsReady(AdKind kind) const override { return initialised_ && ready[Slot(kind)]; }
  void Load(AdKind kind) override { ++loads[Slot(kind)]; }
  bool Show(AdKind kind, std::function<void(AdResult)> onEnd) override {
    if (onScreen_ || !IsReady(kind)) return false;
    ready[Slot(kind)] = false;
    onScreen_ = true;
    onEnd_ = std::move(onEnd);
    shown_.push_back(code_);
    return true;
  }
  bool showing() const override { return onScreen_; }

  /// The ad on screen goes away with `result`.
  void End(AdResult result) {
    onScreen_ = false;
    if (auto report = std::exchange(onEnd_, nullptr)) report(result);
  }

 private:
  std::vector<adRequest>& shown_;
  adRequest code_;
  bool initialised_ = false;
  bool onScreen_ = false;
  std::function<void(AdResult)> onEnd_;
};

class Bridge : public ::testing::Test {
 protected:
  /// Builds the bridge (with its settings unless told not to) and runs its first frame.
  void Build(bool withSettings = true) {
    auto object = engine::GameObject::Create("Advertising");
    if (withSettings) object->AddComponent<limo::AdIdsManager>()->videoNetwork.appId = "limo-video";
    bridge = object->AddComponent<limo::IntegrationManager>();
    for (adRequest code : {adRequest::CacheNetwork, adRequest::IncentNetwork, adRequest::VideoNetwork}) {
      auto n = std::make_unique<FakeNetwork>(shown, code);
      n->initialisesAtOnce = code != uninitialised;
      nets[static_cast<std::size_t>(code)] = n.get();
      bridge->SetNetwork(code, std::move(n));
    }
    w->Add(std::move(object));
    w.Frames(1);
  }
  FakeNetwork& cache() { return *nets[0]; }
  FakeNetwork& incent() { return *nets[1]; }
  FakeNetwork& video() { return *nets[2]; }

  /// The video network gets `kind` ready and the bridge takes it, by the latest at the
  /// first check after the reload that follows a shown interstitial.
  void VideoLoads(AdKind kind) {
    video().ready[Slot(kind)] = true;
    w.Seconds(limo::IntegrationManager::kInterstitialReloadSeconds + limo::IntegrationManager::kReadyCheckSeconds);
    ASSERT_TRUE(bridge->loaded(kind));
  }
  /// Everything in place for a rewarded video.
  void RewardedReady() {
    incent().ready[Slot(AdKind::RewardedVideo)] = true;
    VideoLoads(AdKind::RewardedVideo);
  }

  limo::testing::TestWorld w;
  limo::IntegrationManager* bridge = nullptr;
  std::array<FakeNetwork*, 3> nets{};
  /// Networks that showed an ad, in order.
  std::vector<adRequest> shown;
  /// A network that never finishes its start.
  adRequest uninitialised = static_cast<adRequest>(-1);
  int rewards = 0;
  std::function<void()> reward = [this] { ++rewards; };
};

TEST_F(Bridge, StartsEveryNetworkWithItsIdsAndBecomesTheSurvivingInstance) {
  Build();
  EXPECT_EQ(limo::IntegrationManager::Instance.get(), bridge);
  EXPECT_TRUE(bridge->gameObject().survivesSceneLoad());
  EXPECT_EQ(video().appId, "limo-video");
  EXPECT_TRUE(cache().initialised() && incent().initialised() && video().initialised());
}

// Video-first events try the video network, then the incentive network (which never
// shows one), then the cache network; the more-games and exit screens go the other way.
TEST_F(Bridge, EachEventShowsOnTheFirstNetworkOfItsPlacementThatHasAnAd) {
  constexpr std::array<adRequest, 3> kVideoFirst = {adRequest::VideoNetwork, adRequest::IncentNetwork,
                                                    adRequest::CacheNetwork};
  constexpr std::array<adRequest, 3> kCacheFirst = {adRequest::CacheNetwork, adRequest::IncentNetwork,
                                                    adRequest::VideoNetwork};
  const struct {
    EventName event;
    std::array<adRequest, 3> order;
  } cases[] = {
      {EventName::OnLoading, kVideoFirst},      {EventName::OnHomeButton, kVideoFirst},
      {EventName::OnNextButton, kVideoFirst},   {EventName::OnReplayButton, kVideoFirst},
      {EventName::OnGamePause, kVideoFirst},    {EventName::OnGameFail, kVideoFirst},
      {EventName::OnGameComplete, kVideoFirst}, {EventName::OnMoreGames, kCacheFirst},
      {EventName::OnExitScreen, kCacheFirst},   {EventName::OnSettingsScreen, kVideoFirst},
  };
  Build();
  for (const auto& c : cases) {
    const std::string what(limo::EventNameText(c.event));
    EXPECT_EQ(limo::AdPlacement(c.event), c.order) << what;
    // Both interstitial networks have an ad: the event's first one shows it.
    cache().ready[Slot(AdKind::Interstitial)] = true;
    VideoLoads(AdKind::Interstitial);
    shown.clear();
    bridge->GameEvent(c.event);
    EXPECT_EQ(shown, std::vector<adRequest>{c.order[0]}) << what;
    nets[static_cast<std::size_t>(c.order[0])]->End(AdResult::Watched);
    // The first one has nothing now: the event falls through to the last.
    shown.clear();
    bridge->GameEvent(c.event);
    EXPECT_EQ(shown, std::vector<adRequest>{c.order[2]}) << what;
    nets[static_cast<std::size_t>(c.order[2])]->End(AdResult::Watched);
  }
  EXPECT_EQ(bridge->events().size(), 2 * std::size(cases));
}

TEST_F(Bridge, AnEventWithNoAdAnywhereShowsNothingAndAsksForOne) {
  Build();
  cache().loads = {};
  video().loads = {};
  bridge->GameEvent(EventName::OnGameFail);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(cache().loads[Slot(AdKind::Interstitial)], 1) << "the cache network is asked to cache one";
  // The video network is checked every quarter second until its ad arrives, which is
  // kept for the next event, not shown.
  w.Seconds(1);
  EXPECT_GE(video().loads[Slot(AdKind::Interstitial)], 4);
  EXPECT_FALSE(bridge->loaded(AdKind::Interstitial));
  VideoLoads(AdKind::Interstitial);
  EXPECT_TRUE(shown.empty());
  bridge->GameEvent(EventName::OnGameFail);
  EXPECT_EQ(shown, std::vector<adRequest>{adRequest::VideoNetwork});
}

TEST_F(Bridge, ANetworkThatHasNotInitialisedIsPassedOver) {
  uninitialised = adRequest::VideoNetwork;
  Build();
  video().ready[Slot(AdKind::Interstitial)] = true;
  cache().ready[Slot(AdKind::Interstitial)] = true;
  w.Seconds(1);
  EXPECT_FALSE(bridge->loaded(AdKind::Interstitial));
  bridge->GameEvent(EventName::OnGamePause);
  EXPECT_EQ(shown, std::vector<adRequest>{adRequest::CacheNetwork});
}

TEST_F(Bridge, TheVideoNetworksNextInterstitialLoadsTenSecondsAfterOneIsShown) {
  Build();
  VideoLoads(AdKind::Interstitial);
  bridge->GameEvent(EventName::OnGameComplete);
  ASSERT_EQ(shown.size(), 1u);
  video().End(AdResult::Watched);
  video().ready[Slot(AdKind::Interstitial)] = true;
  w.Seconds(9.5f);
  EXPECT_FALSE(bridge->loaded(AdKind::Interstitial));
  w.Seconds(1);
  EXPECT_TRUE(bridge->loaded(AdKind::Interstitial));
}

TEST_F(Bridge, OnlyOneAdIsOnScreenAtATime) {
  Build();
  VideoLoads(AdKind::Interstitial);
  cache().ready[Slot(AdKind::Interstitial)] = true;
  bridge->GameEvent(EventName::OnGamePause);
  bridge->GameEvent(EventName::OnReplayButton);
  EXPECT_EQ(shown, std::vector<adRequest>{adRequest::VideoNetwork});
  EXPECT_EQ(bridge->events(), (std::vector<EventName>{EventName::OnGamePause, EventName::OnReplayButton}));
}

TEST_F(Bridge, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  const struct {
    AdResult result;
    int rewards;
  } cases[] = {{AdResult::Watched, 1}, {AdResult::Skipped, 0}, {AdResult::Failed, 0}};
  Build();
  for (const auto& c : cases) {
    rewards = 0;
    RewardedReady();
    ASSERT_TRUE(bridge->HasRewardedVideo());
    shown.clear();
    bridge->ShowRewardedVideo(reward);
    ASSERT_EQ(shown, std::vector<adRequest>{adRequest::VideoNetwork}) << "the video network plays it";
    EXPECT_EQ(rewards, 0) << "nothing is paid before the end";
    video().End(c.result);
    EXPECT_EQ(rewards, c.rewards);
    // Whatever the result, the video is used up and the next one is checked for.
    EXPECT_FALSE(bridge->loaded(AdKind::RewardedVideo));
  }
}

struct NoVideoCase {
  const char* what;
  bool incentReady;
  bool videoLoaded;
  bool adOnScreen;
};

class NoVideo : public Bridge, public ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(NoVideo, IsShownAndNothingIsPaid) {
  const NoVideoCase& c = GetParam();
  Build();
  incent().ready[Slot(AdKind::RewardedVideo)] = c.incentReady;
  if (c.videoLoaded) VideoLoads(AdKind::RewardedVideo);
  if (c.adOnScreen) {
    cache().ready[Slot(AdKind::Interstitial)] = true;
    bridge->GameEvent(EventName::OnMoreGames);
  }
  EXPECT_EQ(bridge->HasRewardedVideo(), c.incentReady) << c.what;
  shown.clear();
  bridge->ShowRewardedVideo(reward);
  EXPECT_TRUE(shown.empty()) << c.what;
  for (FakeNetwork* n : nets) n->End(AdResult::Watched);
  EXPECT_EQ(rewards, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bridge, NoVideo,
                         ::testing::Values(NoVideoCase{"the incentive network has none", false, true, false},
                                           NoVideoCase{"the video network has not loaded its own", true, false, false},
                                           NoVideoCase{"another ad is on screen", true, true, true}));

TEST_F(Bridge, ASecondRequestDuringAVideoNeitherShowsNorPays) {
  Build();
  RewardedReady();
  int secondRewards = 0;
  bridge->ShowRewardedVideo(reward);
  incent().ready[Slot(AdKind::RewardedVideo)] = true;
  bridge->ShowRewardedVideo([&] { ++secondRewards; });
  EXPECT_EQ(shown.size(), 1u);
  video().End(AdResult::Watched);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(secondRewards, 0);
}

TEST_F(Bridge, WithoutItsSettingsTheNetworksStayOffAndNothingIsShown) {
  Build(false);
  EXPECT_TRUE(w.log().Contains("no AdIdsManager"));
  cache().ready[Slot(AdKind::Interstitial)] = true;
  incent().ready[Slot(AdKind::RewardedVideo)] = true;
  video().ready = {true, true};
  w.Seconds(1);
  bridge->GameEvent(EventName::OnGameFail);
  bridge->ShowRewardedVideo(reward);
  EXPECT_FALSE(bridge->HasRewardedVideo());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(bridge->events(), std::vector<EventName>{EventName::OnGameFail});
}

}  // namespace
