/*
 * Keeps the coin balance in the saved settings and mirrors it in a member and a label. Adding and
 * subtracting start from the saved balance, not the mirrored copy, then call UpdateCoins so that
 * both follow. Start makes the first refresh and publishes the instance through Static.
 */
#include "game/progress/total_coins.h"

#include <cstdint>
#include <string>

#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/progress/coin_keys.h"
#include "game/progress/constants.h"

namespace limo {

using engine::Prefs;

engine::Ref<TotalCoins> TotalCoins::Static;

LIMO_REGISTER(TotalCoins)
void TotalCoins::Reflect(engine::TypeBuilder<TotalCoins>& t) {
  t.Field("totalCoins", &TotalCoins::totalCoins)
      .Field("TotalCoinstext", &TotalCoins::TotalCoinstext)
      .Field("MainMenuParent", &TotalCoins::MainMenuParent)
      .Field("LoadingMenuParent", &TotalCoins::LoadingMenuParent)
      .Field("PlayerSelectionParent", &TotalCoins::PlayerSelectionParent)
      .Field("ControlselectionMenuParent", &TotalCoins::ControlselectionMenuParent)
      .Field("CredtsMenuParent", &TotalCoins::CredtsMenuParent)
      .Field("ByPopupMenuParent", &TotalCoins::ByPopupMenuParent)
      .Field("UnSufficentCoinsMenuParent", &TotalCoins::UnSufficentCoinsMenuParent)
      .Field("LevelSelectionMenuParent", &TotalCoins::LevelSelectionMenuParent)
      .Field("StoreMenuParent", &TotalCoins::StoreMenuParent)
      .Field("UnsufficentCoinsForPlayerselectionMenu", &TotalCoins::UnsufficentCoinsForPlayerselectionMenu)
      .Field("coinsIn", &TotalCoins::coinsIn)
      .Method("UpdateCoins", &TotalCoins::UpdateCoins)
      .Method("AddCoins", &TotalCoins::AddCoins)
      .Method("SubtractCoins", &TotalCoins::SubtractCoins)
      .Method("ClearCoins", &TotalCoins::ClearCoins)
      .Method("DeActive", &TotalCoins::DeActive);
}

// Code that writes the balance straight to the store, as LuckyRace::PayOnFinish does, shows up
// here only at the next call.
void TotalCoins::UpdateCoins() {
  totalCoins = getCoinCount();
  if (TotalCoinstext) TotalCoinstext->SetText(std::to_string(totalCoins));
}

void TotalCoins::AddCoins(int AddingCoins) {
  Prefs::SetInt(coin_keys::kTotalCoins, AddWithoutWrap(getCoinCount(), AddingCoins));
  UpdateCoins();
}

void TotalCoins::SubtractCoins(int SubtractingCoins) {
  // Widened to 64 bits before the sign is changed, since negating the lowest int would overflow.
  Prefs::SetInt(coin_keys::kTotalCoins, AddWithoutWrap(getCoinCount(), -static_cast<std::int64_t>(SubtractingCoins)));
  UpdateCoins();
}

int TotalCoins::getCoinCount() const { return Prefs::GetInt(coin_keys::kTotalCoins, 0); }

void TotalCoins::ClearCoins() {
  Prefs::DeleteAll();
  // With the key gone the balance reads as its default, so the copy and the label go to 0.
  UpdateCoins();
}

void TotalCoins::DeActive() {
  if (MainMenuParent) MainMenuParent->SetActive(false);
}

void TotalCoins::Start() {
  UpdateCoins();
  Static = engine::Ref<TotalCoins>(this);
}

void TotalCoins::Update() {
  if (engine::Input::Of(*world()).GetKeyDown(engine::Key::P)) AddCoins(kDeveloperCoins);
}

}  // namespace limo
