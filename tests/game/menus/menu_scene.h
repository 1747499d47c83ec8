// Pieces of a main-menu scene built in code for the menu tests: the coin-shop menu's
// screens with their switcher, the menu dialog and the effect player; the career
// sound controller; level scenes to load; and outbound addresses that are only logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/temp_folder.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace limo {
class MainMenuPopUp;
class MainMenuScreens;
class SoundController;
class SoundControllerSuper;
}  // namespace limo

namespace limo::testing {

/// A silent clip of this name.
std::shared_ptr<engine::AudioClip> NamedClip(std::string name);

/// The career sound controller, its clips named "menu", "ingame" and "click".
SoundController* AddSoundController(engine::World& world);

/// Addresses are logged ("OpenUrl: <address>") instead of opened while one lives.
class UrlsLogged {
 public:
  UrlsLogged();
  ~UrlsLogged();
  UrlsLogged(const UrlsLogged&) = delete;
  UrlsLogged& operator=(const UrlsLogged&) = delete;

 private:
  std::string previous_;
};

/// A content folder with the scenes "MainMenu" and "Level1" … "Level9", each holding
/// one object named after it; the world's scene manager reads it and "MainMenu" is
/// loaded at once.
class MenuAndLevelScenes {
 public:
  explicit MenuAndLevelScenes(engine::World& world);

 private:
  TempFolder root_{"limo-menu-scenes"};
};

/// The dialog with its labels and buttons (each button's caption a child label), on a
/// host object, with addresses of example.com.
struct MenuDialog {
  static constexpr const char* kMoreGames = "https://example.com/more-games";
  static constexpr const char* kPrivacy = "https://example.com/privacy";
  static constexpr const char* kStorePrefix = "https://store.example.com/app?id=";
  static constexpr const char* kAppId = "com.example.limo";

  MainMenuPopUp* popUp = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::Text* heading = nullptr;
  engine::Text* question = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* no = nullptr;
  engine::Text* yesCaption = nullptr;
  engine::Text* noCaption = nullptr;
};
MenuDialog AddMenuDialog(engine::World& world, const std::string& hostName = "DialogHost");

/// The coin-shop menu: every screen root (all shown, as a designer leaves them), the
/// coin panel, the switcher, the effect player with its two channels and the dialog.
/// Started by the first frame the test runs.
struct CoinShopMenu {
  explicit CoinShopMenu(engine::World& world);

  engine::GameObject* main = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* vehicleShop = nullptr;
  engine::GameObject* credits = nullptr;
  engine::GameObject* buyPopUp = nullptr;
  engine::GameObject* noCoins = nullptr;
  engine::GameObject* levels = nullptr;
  engine::GameObject* noCoinsForVehicle = nullptr;
  engine::GameObject* controls = nullptr;
  engine::GameObject* store = nullptr;
  engine::GameObject* coins = nullptr;
  MainMenuScreens* screens = nullptr;
  SoundControllerSuper* effects = nullptr;
  MenuDialog dialog;

  /// The screen roots the switcher knows, in its order.
  std::vector<engine::GameObject*> SwitchedScreens() const;
  /// The names of the roots of `SwitchedScreens` and `store` shown now.
  std::vector<std::string> Shown() const;
};

}  // namespace limo::testing
