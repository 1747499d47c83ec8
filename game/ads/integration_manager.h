// The bridge to the advertising networks: the one place the game reaches them through.
// The game sends placement events at fixed moments of play (each may show a full-screen
// interstitial), asks whether a rewarded video is ready and asks for one with a callback
// that grants the reward. The bridge lives on an object of the first scene, next to its
// AdIdsManager, and survives every later scene load.
//
// Networks, by code (adRequest): the video network keeps one interstitial ("video") and
// one rewarded video ("rewardedVideo") loaded, the cache network shows an interstitial
// it has cached, the incentive network says whether a rewarded video is ready. Each slot
// holds a house-ad network unless a test puts another in.
//
// Rules kept here: a reward is granted only for a video watched to the end; at most one
// ad is on screen at a time; a network that is not initialised or has nothing loaded
// fails and the next one is tried; when all fail nothing is shown and play goes on.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/ads/ad_network.h"

namespace limo {

class AdIdsManager;

/// The placement events, by their fixed numbers.
enum class EventName {
  OnLoading = 0,
  OnHomeButton = 1,
  OnNextButton = 2,
  OnReplayButton = 3,
  OnGamePause = 4,
  OnGameFail = 5,
  OnGameComplete = 6,
  OnMoreGames = 7,
  OnExitScreen = 8,
  OnSettingsScreen = 9,
};

/// The event's name as written in the log ("OnGameFail").
std::string_view EventNameText(EventName e);

/// The networks an event tries for an interstitial, in order.
const std::array<adRequest, 3>& AdPlacement(EventName e);

class IntegrationManager : public engine::Behaviour {
  LIMO_COMPONENT(IntegrationManager, engine::Behaviour);

 public:
  /// Scaled seconds between two checks whether a placement being loaded is ready.
  static constexpr float kReadyCheckSeconds = 0.25f;
  /// Scaled seconds from showing the video network's interstitial to loading the next.
  static constexpr float kInterstitialReloadSeconds = 10.0f;
  /// The video network's placements.
  static constexpr std::string_view kInterstitialPlacement = "video";
  static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

  /// The only bridge; callers test it and skip the call when there is none.
  static engine::Ref<IntegrationManager> Instance;

  /// The settings on this object, taken at creation. Without them the networks are
  /// never initialised, and so never show anything.
  engine::Ref<AdIdsManager> adIdsManager;

  /// Takes `adIdsManager`, survives scene loads, becomes `Instance` and puts a house-ad
  /// network in every slot still empty.
  void Awake() override;
  /// Initialises the networks with the values of `adIdsManager` and starts loading.
  void Start() override;
  /// Ends the loading checks (they start again when next needed).
  void OnDisable() override;

  /// A placement event: logged as "GameEvent <name>" and recorded; then, unless an ad
  /// is on screen, each network of the event's AdPlacement is asked in turn to show an
  /// interstitial, up to the first that does.
  void GameEvent(EventName e);
  /// Every event received, oldest first.
  const std::vector<EventName>& events() const { return events_; }

  /// True when the incentive network has initialised and reports a rewarded video ready.
  bool HasRewardedVideo() const;
  /// Shows the video network's rewarded video when the incentive network reports one
  /// ready and the video network has it loaded. `callback` runs once, when the video
  /// has been watched to the end, and never otherwise (skipped, failed or not shown).
  /// It may run after a scene load: it should hold references that test as missing.
  /// Without a video to show, starts loading one and drops `callback`.
  void ShowRewardedVideo(std::function<void()> callback);

  /// Starts loading the video network's interstitial (by name, after one was shown).
  void ReloadInterstitial();

  /// The network behind `code` (null before creation).
  AdNetwork* network(adRequest code) const;
  /// Puts `network` (not null) behind `code` in place of house ads: before the bridge
  /// is created, or before its first frame.
  void SetNetwork(adRequest code, std::unique_ptr<AdNetwork> network);
  /// True while the video network keeps a loaded ad of `kind`, ready to show.
  bool loaded(AdKind kind) const { return loaded_[Slot(kind)]; }

 private:
  /// True while some network's ad is on screen.
  bool adOnScreen() const;
  static std::size_t Slot(AdKind kind) { return static_cast<std::size_t>(kind); }
  /// Asks network `code` for an interstitial; true when it shows one.
  bool ShowInterstitial(adRequest code);
  /// Starts checking for the video network's placement of `kind`, unless already.
  void WaitForPlacement(AdKind kind);
  /// Every kReadyCheckSeconds: asks the video network for `kind` and, once it is
  /// ready, marks it loaded.
  engine::Task CheckPlacement(AdKind kind);
  void OnRewardedVideoEnd(AdResult result);

  std::vector<EventName> events_;
  std::array<std::unique_ptr<AdNetwork>, 3> networks_;
  /// The video network's placements, by AdKind: loaded, and being checked for.
  std::array<bool, 2> loaded_{};
  std::array<bool, 2> checking_{};
  /// The reward of the rewarded video on screen, if any.
  std::function<void()> rewardCallBack;
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::EventName> {
  static constexpr std::string_view names[] = {"OnLoading",   "OnHomeButton",   "OnNextButton", "OnReplayButton",
                                               "OnGamePause", "OnGameFail",     "OnGameComplete", "OnMoreGames",
                                               "OnExitScreen", "OnSettingsScreen"};
};
