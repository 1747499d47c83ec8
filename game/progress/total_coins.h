// The coin wallet of the coin shop: the "TotalCoins" balance and its label, and the
// roots of the main-menu screens. One instance, in the main-menu scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace limo {

class TotalCoins : public engine::Behaviour {
  LIMO_COMPONENT(TotalCoins, engine::Behaviour);

 public:
  /// Coins a press of the developer key P adds.
  static constexpr int kDeveloperCoins = 10000;

  /// The live wallet; set before its first frame.
  static engine::Ref<TotalCoins> Static;

  /// Copy of "TotalCoins", refreshed by every wallet operation.
  int totalCoins = 0;
  engine::Ref<engine::Text> TotalCoinstext;
  engine::Ref<engine::GameObject> MainMenuParent, LoadingMenuParent, PlayerSelectionParent,
      ControlselectionMenuParent, CredtsMenuParent, ByPopupMenuParent, UnSufficentCoinsMenuParent,
      LevelSelectionMenuParent, StoreMenuParent, UnsufficentCoinsForPlayerselectionMenu;
  int coinsIn = 0;

  /// Reads "TotalCoins" into `totalCoins` and shows it as a plain number.
  void UpdateCoins();
  void AddCoins(int AddingCoins);
  /// Subtracts without a floor; callers compare the price with `totalCoins` first.
  void SubtractCoins(int SubtractingCoins);
  int getCoinCount() const;
  /// Deletes every saved key, not only the coins.
  void ClearCoins();
  /// Hides the main menu screen.
  void DeActive();

  void Start() override;
  void Update() override;
};

}  // namespace limo
