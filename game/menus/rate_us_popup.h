// The rate prompt: it asks the player to rate the game, on every start but the very
// first one a second after the menu comes up, and after every few game overs of a
// process (the count is not saved), until the player accepts. The first prompt created
// lives for the process, so the gameplay scene reaches the one made in the menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/menus/store_links.h"

namespace limo {

class RateUS_Popup : public engine::Behaviour {
  LIMO_COMPONENT(RateUS_Popup, engine::Behaviour);

 public:
  /// Scaled seconds from the prompt's creation to the start-up prompt.
  static constexpr float kStartPromptDelay = 1.0f;

  /// The surviving prompt; the first one created wins.
  static engine::Ref<RateUS_Popup> instance;

  /// The prompt shows when the game-over count exceeds this.
  int displayPopupAfter = 3;
  /// Game overs counted since the prompt was last shown by the count (not saved).
  int rateUScount = 0;
  /// Shown by the game-over count.
  engine::Ref<engine::GameObject> popUp;
  /// Shown on start.
  engine::Ref<engine::GameObject> popUpDefault;
  /// The rate button opens this game's store page.
  StoreLinks links;

  /// The first prompt becomes `instance`, survives scene loads and schedules the
  /// start-up prompt; a later one destroys its own object.
  void Awake() override;

  /// The start-up prompt: nothing on the very first start (which is recorded in
  /// "isPlayedOnce"), else `popUpDefault` while the game is not rated — once the day's
  /// gift panel, when it is open or about to open, has closed.
  void Defaultpopup();
  /// One more game over: unless "isRated" is set, counts it and shows `popUp` when the
  /// count exceeds `displayPopupAfter`, restarting the count.
  void CheckRateUS();
  /// Both pop-ups, on demand.
  void ShowRateUS();
  /// Closes the prompt, records the game as rated and opens its store page.
  void btnRateClick();
  /// Closes the prompt.
  void btnNoClick();
  /// "isRated" = 1: no more prompts.
  void SetGameAsRated();

 private:
  void Hide();
};

}  // namespace limo
