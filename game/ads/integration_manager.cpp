/*
 * Connects game events to three ad networks: it asks for ads ahead of time, chooses which network
 * shows one and pays out rewards. GameEvent tries the networks in the order AdPlacement gives
 * until one shows an ad. The video network is used through the loaded_ flags, which CheckPlacement
 * sets once an ad is ready and a show attempt spends; checking_ keeps that to one coroutine for
 * each ad kind. The cache network is asked directly instead.
 */
#include "game/ads/integration_manager.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_ids_manager.h"
#include "game/ads/house_ad_network.h"

namespace limo {

namespace {

std::size_t Index(adRequest code) { return static_cast<std::size_t>(code); }

std::string_view NetworkName(adRequest code) { return engine::EnumNames<adRequest>::names[Index(code)]; }

}  // namespace

engine::Ref<IntegrationManager> IntegrationManager::Instance;

std::string_view EventNameText(EventName e) {
  const auto& names = engine::EnumNames<EventName>::names;
  const auto index = static_cast<std::size_t>(e);
  // A value outside the enum yields a printable name instead of reading past the table.
  return index < std::size(names) ? names[index] : std::string_view("unknown");
}

// The incentive network sits in the middle of both orders, but ShowInterstitial refuses it, so in
// effect the choice is video before cache, or cache before video for the two events tested below.
const std::array<adRequest, 3>& AdPlacement(EventName e) {
  static constexpr std::array<adRequest, 3> kVideoFirst = {adRequest::VideoNetwork, adRequest::IncentNetwork,
                                                           adRequest::CacheNetwork};
  static constexpr std::array<adRequest, 3> kCacheFirst = {adRequest::CacheNetwork, adRequest::IncentNetwork,
                                                           adRequest::VideoNetwork};
  return e == EventName::OnMoreGames || e == EventName::OnExitScreen ? kCacheFirst : kVideoFirst;
}

LIMO_REGISTER(IntegrationManager)
void IntegrationManager::Reflect(engine::TypeBuilder<IntegrationManager>& t) {
  t.Method("ReloadInterstitial", &IntegrationManager::ReloadInterstitial);
}

void IntegrationManager::Awake() {
  adIdsManager = gameObject().GetComponent<AdIdsManager>();
  world()->MarkSurvivesLoad(&gameObject());
  Instance = this;
  const HouseAdTimes times = adIdsManager ? adIdsManager->houseAdTimes() : HouseAdTimes{};
  // A slot already filled through SetNetwork is kept; the others get house ads. Without a settings
  // component the networks still exist, with default timings, but Start leaves them uninitialised.
  for (auto& slot : networks_) {
    if (!slot) slot = std::make_unique<HouseAdNetwork>(gameObject(), times);
  }
}

void IntegrationManager::Start() {
  if (!adIdsManager) {
    engine::LogWarning("IntegrationManager: no AdIdsManager on '" + gameObject().name +
                       "'; the advertising networks stay off");
    return;
  }
  for (adRequest code : {adRequest::CacheNetwork, adRequest::IncentNetwork, adRequest::VideoNetwork}) {
    const AdNetworkSettings settings = adIdsManager->SettingsFor(code);
    engine::LogInfo("IntegrationManager: starting " + std::string(NetworkName(code)) + " (app id \"" +
                    settings.appId + "\"" + (settings.testMode ? ", test ads" : "") + ")");
    network(code)->Initialise(settings);
  }
  if (adIdsManager->UsingBanner) {
    engine::LogInfo("IntegrationManager: no network here shows banners; banner \"" +
                    adIdsManager->BannerPlacemenId + "\" is not shown");
  }
  // Ads take a while to arrive: ask for them now, so that the first event and the first
  // rewarded request find them ready.
  network(adRequest::CacheNetwork)->Load(AdKind::Interstitial);
  // HasRewardedVideo asks the incentive network, so it needs a loaded video of its own besides the
  // one the video network plays.
  network(adRequest::IncentNetwork)->Load(AdKind::RewardedVideo);
  WaitForPlacement(AdKind::Interstitial);
  WaitForPlacement(AdKind::RewardedVideo);
}

void IntegrationManager::OnDisable() {
  StopAllCoroutines();
  // A stopped coroutine cannot clear its own flag, and a flag left set would keep WaitForPlacement
  // from starting another check.
  checking_ = {};
}

void IntegrationManager::GameEvent(EventName e) {
  events_.push_back(e);
  engine::LogInfo("GameEvent " + std::string(EventNameText(e)));
  // One full-screen ad at a time: an event that comes while one is up shows nothing.
  if (adOnScreen()) return;
  for (adRequest code : AdPlacement(e)) {
    if (ShowInterstitial(code)) return;
  }
}

bool IntegrationManager::ShowInterstitial(adRequest code) {
  AdNetwork* n = network(code);
  if (n == nullptr) return false;
  switch (code) {
    case adRequest::VideoNetwork:
      // The flag is spent as soon as it is tested, even if Show then refuses, so that
      // WaitForPlacement below can start a new check. Testing initialised() first keeps the flag
      // when the network is not up.
      if (n->initialised() && std::exchange(loaded_[Slot(AdKind::Interstitial)], false) &&
          n->Show(AdKind::Interstitial, {})) {
        Invoke(&IntegrationManager::ReloadInterstitial, kInterstitialReloadSeconds);
        return true;
      }
      WaitForPlacement(AdKind::Interstitial);
      return false;
    case adRequest::CacheNetwork:
      // A successful show asks for no replacement here; the next attempt that finds nothing ready
      // does so, and returns false for that event.
      if (n->initialised() && n->IsReady(AdKind::Interstitial) && n->Show(AdKind::Interstitial, {})) return true;
      n->Load(AdKind::Interstitial);
      return false;
    case adRequest::IncentNetwork:
      return false;
  }
  return false;
}

bool IntegrationManager::HasRewardedVideo() const {
  const AdNetwork* incentive = network(adRequest::IncentNetwork);
  return incentive != nullptr && incentive->initialised() && incentive->IsReady(AdKind::RewardedVideo);
}

// The callback is kept only when a video really starts. On every other path it is dropped, and at
// most a load is requested for a later try.
void IntegrationManager::ShowRewardedVideo(std::function<void()> callback) {
  AdNetwork* video = network(adRequest::VideoNetwork);
  if (video == nullptr) return;
  if (!HasRewardedVideo()) {
    network(adRequest::IncentNetwork)->Load(AdKind::RewardedVideo);
    WaitForPlacement(AdKind::RewardedVideo);
    return;
  }
  // The incentive network answers for readiness but the video network plays the video:
  // without its own loaded video there is nothing to show, and so no reward.
  if (adOnScreen() || !std::exchange(loaded_[Slot(AdKind::RewardedVideo)], false) ||
      !video->Show(AdKind::RewardedVideo, [this](AdResult result) { OnRewardedVideoEnd(result); })) {
    WaitForPlacement(AdKind::RewardedVideo);
    return;
  }
  engine::LogInfo("IntegrationManager: showing \"" + std::string(kRewardedPlacement) + "\"");
  // Storing it after Show is sound because a network must not call onEnd inside Show; a refused
  // show thus leaves no stale reward behind.
  rewardCallBack = std::move(callback);
}

void IntegrationManager::OnRewardedVideoEnd(AdResult result) {
  // Taken out before it is called, so it pays at most once, and a reward that starts another video
  // can store a new callback without losing it.
  std::function<void()> reward = std::exchange(rewardCallBack, nullptr);
  loaded_[Slot(AdKind::RewardedVideo)] = false;
  WaitForPlacement(AdKind::RewardedVideo);
  if (result == AdResult::Watched && reward) reward();
}

void IntegrationManager::ReloadInterstitial() { WaitForPlacement(AdKind::Interstitial); }

void IntegrationManager::WaitForPlacement(AdKind kind) {
  // Nothing to do when an ad is already flagged or a check is running; a disabled component starts
  // no coroutine.
  if (loaded_[Slot(kind)] || checking_[Slot(kind)] || !isActiveAndEnabled()) return;
  checking_[Slot(kind)] = true;
  StartCoroutine(CheckPlacement(kind));
}

engine::Task IntegrationManager::CheckPlacement(AdKind kind) {
  for (;;) {
    // The network is looked up on each pass, so one swapped in by SetNetwork is picked up. Calling
    // Load every time retries a failed load and has no effect on one under way. House
    // interstitials stay unready until the first level has been played, so this loop can run for
    // long.
    if (AdNetwork* video = network(adRequest::VideoNetwork); video->initialised()) {
      if (video->IsReady(kind)) break;
      video->Load(kind);
    }
    co_await engine::WaitForSeconds{kReadyCheckSeconds};
  }
  loaded_[Slot(kind)] = true;
  checking_[Slot(kind)] = false;
  engine::LogDebug("IntegrationManager: \"" +
                   std::string(kind == AdKind::Interstitial ? kInterstitialPlacement : kRewardedPlacement) +
                   "\" is ready");
}

AdNetwork* IntegrationManager::network(adRequest code) const { return networks_[Index(code)].get(); }

void IntegrationManager::SetNetwork(adRequest code, std::unique_ptr<AdNetwork> network) {
  // Null is ignored, so a slot cannot be emptied. The old network is destroyed here, and since
  // Start does the initialising, a network set after it must be initialised by the caller.
  if (network) networks_[Index(code)] = std::move(network);
}

bool IntegrationManager::adOnScreen() const {
  for (const auto& n : networks_) {
    if (n && n->showing()) return true;
  }
  return false;
}

}  // namespace limo
