// The in-game interface of a gameplay scene, built in code for tests: a UIManager on
// "UI" with each of its panels as a child, shown or hidden as a scene starts them, the
// panels' own components, a sound controller whose clips are named after what they
// play, and an advertising bridge that records placement events.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/temp_folder.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {
class CrashPopUP;
class FreeModeLevelSelection;
class FreeModeSuccess;
class IntegrationManager;
class LevelCompleteUI;
class SoundController;
class UIManager;
}  // namespace limo

namespace limo::testing {

struct UiScene {
  engine::GameObject* root = nullptr;
  UIManager* ui = nullptr;
  IntegrationManager* ads = nullptr;
  SoundController* sound = nullptr;

  engine::GameObject* controls = nullptr;
  engine::GameObject* crashedImg = nullptr;
  engine::GameObject* timeImg = nullptr;
  engine::GameObject* vehiclesBtn = nullptr;
  engine::GameObject* mainCam = nullptr;
  engine::GameObject* pause = nullptr;
  engine::GameObject* help = nullptr;
  engine::GameObject* gameOver = nullptr;
  engine::GameObject* controlSettings = nullptr;

  /// The crash pop-up and its two button groups.
  engine::GameObject* crashPopUp = nullptr;
  CrashPopUP* crash = nullptr;
  engine::GameObject* careerButtons = nullptr;
  engine::GameObject* freeModeButtons = nullptr;

  /// The level-complete panel and its four bonus lines.
  engine::GameObject* levelComplete = nullptr;
  LevelCompleteUI* complete = nullptr;
  engine::Text* levelBonusLabel = nullptr;
  engine::Text* starBonusLabel = nullptr;
  engine::Text* ringBonusLabel = nullptr;
  engine::Text* totalBonusLabel = nullptr;

  /// The free-mode ride offer, its two panels and its price line.
  engine::GameObject* offerPanel = nullptr;
  FreeModeLevelSelection* offer = nullptr;
  engine::GameObject* pickPassenger = nullptr;
  engine::GameObject* upgradeVehicle = nullptr;
  engine::Text* priceLabel = nullptr;

  /// The free-mode reward screen and its four numbers.
  engine::GameObject* rewardPanel = nullptr;
  FreeModeSuccess* reward = nullptr;
  engine::Text* satisfactionLabel = nullptr;
  engine::Text* timeBonusLabel = nullptr;
  engine::Text* rideRewardLabel = nullptr;
  engine::Text* totalCashLabel = nullptr;
};

/// A content folder with two small scenes, "GamePlaynew" (build index 0) and
/// "MainMenu" (1), each holding one object named after it; removed when it goes.
class TwoSceneContent {
 public:
  /// Writes the folder, points the world's scene manager at it and loads
  /// "GamePlaynew" at once.
  explicit TwoSceneContent(engine::World& world);

 private:
  limo::testing::TempFolder root_{"limo-ui-scenes"};
};

/// The clips heard so far (music and one-shots, oldest first), by name: "menu", "ingame",
/// "complete", "over", "click", "greeting0" … "greeting4", "horn".
std::vector<std::string> Heard(engine::World& world);
/// How many times the clip `name` was heard.
int TimesHeard(engine::World& world, std::string_view name);

/// Builds the interface into `world`; the UI manager is created, enabled and (after the
/// next frame) started as at a scene load.
UiScene BuildUiScene(engine::World& world);

}  // namespace limo::testing
