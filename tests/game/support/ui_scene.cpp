/*
 * Supplies interface tests with a world they can inspect: two tiny scenes on disk, an in-game
 * interface without artwork, and a readable record of the sounds requested. Clips are silent and
 * told apart by name, and those names are what the listening helpers return from the silent audio
 * backend. The interface is put together as a detached tree, its references are set, and only then
 * does it join the world, after the sound and ads objects. The returned UiScene holds plain
 * pointers into objects the world owns.
 */
#include "game/support/ui_scene.h"

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/free_mode_success.h"
#include "game/gameplay/base_ui.h"
#include "game/gameplay/ui_manager.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/game_over_ui.h"
#include "game/resources/level_complete_ui.h"
#include "game/vehicle/vehicle_settings.h"

namespace limo::testing {

namespace {

// The parent takes ownership and the returned pointer is only a handle. No world is needed, so
// this also works on a tree that has not been added to one yet.
engine::GameObject* AddPanel(engine::GameObject& parent, std::string name, bool active) {
  engine::GameObject* panel = parent.AddChild(engine::GameObject::Create(std::move(name)));
  panel->SetActive(active);
  return panel;
}

// The label itself is always active, so whether it shows depends on the panels above it.
engine::Text* AddLabel(engine::GameObject& parent, std::string name) {
  return AddPanel(parent, std::move(name), true)->AddComponent<engine::Text>();
}

// The samples are all zero; the name is what matters, since tests recognise a sound by it.
std::shared_ptr<engine::AudioClip> Clip(std::string name) {
  auto clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(441, 0));
  clip->name = std::move(name);
  return clip;
}

// Creates missing parent folders first, because opening a file for writing does not. An existing
// file is replaced.
void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

}  // namespace

// The files must be on disk before the scene manager is pointed at them and loads the first scene.
// The second scene is listed but not loaded, and its alias lets it be found by either spelling.
TwoSceneContent::TwoSceneContent(engine::World& world) {
  WriteFile(root_ / "scenes.json",
            R"({"scenes": [{"name": "GamePlaynew"}, {"name": "MainMenu", "aliases": ["Mainmenu"]}]})");
  WriteFile(root_ / "scenes" / "GamePlaynew.json", R"({"objects": [{"name": "GamePlaynew"}]})");
  WriteFile(root_ / "scenes" / "MainMenu.json", R"({"objects": [{"name": "MainMenu"}]})");
  engine::SceneManager& scenes = engine::SceneManager::Of(world);
  scenes.SetContentRoot(root_.path());
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
  // used in a constructor. A failed load is reported with the manager's error text, and the test
  // continues.
  EXPECT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
}

// Needs the world's audio to run on the silent backend, whose request list is read here. The names
// are copied in list order, so the result does not change when later sounds are requested.
std::vector<std::string> Heard(engine::World& world) {
  std::vector<std::string> out;
  for (const engine::PlayRequest& r : engine::Audio::Of(world).silent()->requests()) out.push_back(r.clip);
  return out;
}

// Adds each comparison as 0 or 1, matching whole names with case: with "click", "horn", "click"
// heard, "click" gives 2 and "clic" gives 0.
int TimesHeard(engine::World& world, std::string_view name) {
  int n = 0;
  for (const std::string& clip : Heard(world)) n += clip == name;
  return n;
}

// Panels that start inactive are the ones the game has to open, so a test can tell that one was
// opened from its active flag alone.
UiScene BuildUiScene(engine::World& world) {
  UiScene s;

  auto sound = engine::GameObject::Create("Sound");
  // Keeps the source from starting by itself when the object wakes.
  sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
  s.sound = sound->AddComponent<SoundController>();
  s.sound->menu_music_clip = Clip("menu");
  s.sound->ingame_music_clip = Clip("ingame");
  s.sound->btn_sound_clip = Clip("click");
  s.sound->level_complete = Clip("complete");
  s.sound->game_over = Clip("over");
  // Numbered names, "greeting0" to "greeting4", let a test tell which greeting was picked.
  for (int i = 0; i < 5; ++i) s.sound->GreetingSoundsList.push_back(Clip("greeting" + std::to_string(i)));
  // With a single entry, any pick from this list is "horn".
  s.sound->TrafficSoundsList.push_back(Clip("horn"));
  // The world takes the object over; `s.sound` stays valid because the object itself does not
  // move.
  world.Add(std::move(sound));

  auto ads = engine::GameObject::Create("Ads");
  s.ads = ads->AddComponent<IntegrationManager>();
  world.Add(std::move(ads));

  auto root = engine::GameObject::Create("UI");
  s.ui = root->AddComponent<UIManager>();
  s.controls = AddPanel(*root, "VehicleControls", true);
  s.crashedImg = AddPanel(*root, "Crashed", false);
  s.timeImg = AddPanel(*root, "TimeUp", false);
  s.vehiclesBtn = AddPanel(*root, "VehiclesButton", true);
  s.mainCam = AddPanel(*root, "MainCamera", true);
  s.help = AddPanel(*root, "Help", false);

  s.pause = AddPanel(*root, "Pause", false);
  s.pause->AddComponent<BaseUI>();

  s.gameOver = AddPanel(*root, "GameOver", false);
  s.gameOver->AddComponent<GameOverUI>();

  s.controlSettings = AddPanel(*root, "ControlSettings", false);
  s.controlSettings->AddComponent<VehicleSettings>();

  s.crashPopUp = AddPanel(*root, "CrashPopUp", false);
  s.crash = s.crashPopUp->AddComponent<CrashPopUP>();
  // Both button groups start hidden, so a group that shows has been switched on by the code under
  // test.
  s.careerButtons = AddPanel(*s.crashPopUp, "CareerButtons", false);
  s.freeModeButtons = AddPanel(*s.crashPopUp, "FreeModeButtons", false);
  s.crash->CareerModeBtns = s.careerButtons;
  s.crash->freeModeBtns = s.freeModeButtons;

  s.levelComplete = AddPanel(*root, "LevelComplete", false);
  s.complete = s.levelComplete->AddComponent<LevelCompleteUI>();
  s.levelBonusLabel = AddLabel(*s.levelComplete, "LevelBonus");
  s.starBonusLabel = AddLabel(*s.levelComplete, "StarBonus");
  s.ringBonusLabel = AddLabel(*s.levelComplete, "RingBonus");
  s.totalBonusLabel = AddLabel(*s.levelComplete, "TotalBonus");
  // The panel and the scene share the same label objects, so a test reads the text the panel wrote
  // through the scene's own pointers.
  s.complete->levelBonus_lbl = s.levelBonusLabel;
  s.complete->starCollectBonus_lbl = s.starBonusLabel;
  s.complete->ringBonus_lbl = s.ringBonusLabel;
  s.complete->totalBonus_lbl = s.totalBonusLabel;

  s.offerPanel = AddPanel(*root, "FreeModeOffer", false);
  s.offer = s.offerPanel->AddComponent<FreeModeLevelSelection>();
  s.pickPassenger = AddPanel(*s.offerPanel, "PickPassenger", false);
  s.upgradeVehicle = AddPanel(*s.offerPanel, "UpgradeVehicle", false);
  // Sits inside the pick-up panel, so the price is visible only while both that panel and the
  // offer are active.
  s.priceLabel = AddLabel(*s.pickPassenger, "Price");
  s.offer->PickPassenger = s.pickPassenger;
  s.offer->upgradeVehical = s.upgradeVehicle;
  s.offer->price = s.priceLabel;

  s.rewardPanel = AddPanel(*root, "FreeModeSuccess", false);
  s.reward = s.rewardPanel->AddComponent<FreeModeSuccess>();
  s.satisfactionLabel = AddLabel(*s.rewardPanel, "Satisfaction");
  s.timeBonusLabel = AddLabel(*s.rewardPanel, "TimeBonus");
  s.rideRewardLabel = AddLabel(*s.rewardPanel, "Reward");
  s.totalCashLabel = AddLabel(*s.rewardPanel, "TotalCash");
  s.reward->passengerSatisfaction = s.satisfactionLabel;
  s.reward->remainingTimeBonus = s.timeBonusLabel;
  s.reward->reward = s.rideRewardLabel;
  s.reward->totalCash = s.totalCashLabel;

  // The manager is created before its panels, so its references are filled in here, once all of
  // them exist and before the tree joins the world.
  UIManager& ui = *s.ui;
  ui.VehicleControlsPanel = s.controls;
  ui.crashedImg = s.crashedImg;
  ui.TimeImg = s.timeImg;
  ui.crashPopUp = s.crashPopUp;
  ui.vehiclesBtn = s.vehiclesBtn;
  ui.gameOver = s.gameOver;
  ui.levelComplete = s.levelComplete;
  ui.pause = s.pause;
  ui.helpMenu = s.help;
  ui.controlSettings = s.controlSettings;
  ui.mainCam = s.mainCam;
  ui.freemodeLevelSelection = s.offerPanel;
  ui.freeModeSuccess = s.rewardPanel;

  // Adding the root last brings the whole interface into the world fully linked. `root` is empty
  // afterwards, so the pointer returned by Add is kept instead.
  s.root = world.Add(std::move(root));
  return s;
}

}  // namespace limo::testing
