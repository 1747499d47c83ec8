// The real splash and main-menu scenes, loaded from content/: the way a player goes from
// the first scene to a level. Presses go through the event system at the buttons'
// places on a 1280 × 720 window, so a panel that shields a button, a screen left hidden
// or a binding that names the wrong target fails here as it would for a player.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/material.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cameras/curve_example.h"
#include "game/cameras/curve_move.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_manager.h"
#include "game/progress/prices.h"
#include "game/menus/car_selection.h"
#include "game/menus/coin_daily_reward.h"
#include "game/menus/control_selection.h"
#include "game/menus/daily_bonus.h"
#include "game/menus/level_selection_screen.h"
#include "game/menus/loading.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/player_selection.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/menus/vehicle_selection.h"
#include "game/progress/coin_keys.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/lucky_race.h"
#include "game/progress/ui_controller.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"
#include "tests/game/support/selection_scope.h"
#include "tools/citygen/vehicle_selection_screen.h"
#include "tools/citygen/vehicles.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using limo::UIController;
using limo::testing::TestWorld;

using limo::testing::kContent;

/// Parts of the white stretch limousine that wear the bought colour, and parts that keep
/// their own.
constexpr const char* kPaintedParts[] = {"Body/Lower", "Body/Cabin", "Body/Pillar Left 1", "Body/Pillar Right 3",
                                         "Body/Mirror Left"};
constexpr const char* kUnpaintedParts[] = {"Body/Windscreen", "Body/Window Left", "Body/Headlight Left",
                                           "Body/Taillight Right", "Body/Bumper Front", "Wheel FL Model/Tyre"};

class MainMenuScene : public ::testing::Test {
 protected:
  MainMenuScene() {
    engine::AssetLibrary::Get().SetContentRoot(kContent);
    engine::SceneManager::Of(w.world()).SetContentRoot(kContent);
  }
  /// The asset library is shared by the whole test program: its root goes back to what
  /// it was.
  ~MainMenuScene() override { engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_); }

  void Load(std::string_view scene) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::Of(w.world()).LoadSceneNow(scene, error)) << error;
    w.Frames(2);
  }

  /// The daily gift was collected a moment ago, so it does not open over the menu.
  void GiftNotDue() {
    w.store().SetInt("HasLogin", 1);
    w.store().SetString("LoginDayTime", limo::CheckDailyBonuns::TimeText(limo::CheckDailyBonuns::now()));
  }

  /// The object at `path`, from the name of its root object down, active or not.
  GameObject* Object(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : w->roots()) {
      if (root->name != rootName) continue;
      GameObject* o = slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
      if (o != nullptr) return o;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  bool Shown(std::string_view path) {
    GameObject* o = Object(path);
    return o != nullptr && o->activeInHierarchy();
  }
  std::string TextOf(std::string_view path) {
    GameObject* o = Object(path);
    auto* text = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text>";
  }

  /// A finger goes down and up again at the centre of `target`. Returns the name of the
  /// button's object the press reached, or "" when the place takes no press (read at
  /// once: the press may load another scene).
  std::string Press(GameObject* target) {
    auto* rect = target->GetComponent<engine::RectTransform>();
    const engine::Vec2 at = rect->canvas()->CanvasToScreen(rect->canvasRect().center());
    engine::EventSystem& events = engine::EventSystem::Of(w.world());
    events.PointerDown(w.world(), 0, at);
    const engine::Button* pressed = events.pressedBy(0);
    const std::string reached = pressed == nullptr                 ? ""
                                : &pressed->gameObject() == target ? "the target"
                                                                   : pressed->gameObject().name;
    w.Frames(1);
    events.PointerUp(w.world(), 0, at);
    w.Frames(1);
    return reached;
  }
  std::string Press(std::string_view path) {
    const std::string reached = Press(Object(path));
    return reached == "the target" ? std::string(path) : reached;
  }
  /// Presses the button at `path`: the press must reach that very button.
  void Tap(std::string_view path) { EXPECT_EQ(Press(path), path) << "a press on " << path << " missed its button"; }

  int Loads(std::string_view scene) { return w.log().Count("loaded scene \"" + std::string(scene) + "\""); }
  int Cash() { return limo::Constants::GetTotalCash(); }

  /// Warnings and errors logged so far.
  std::string Complaints() {
    std::string out;
    for (const engine::LogLine& line : w.log().lines()) {
      if (line.level >= engine::LogLevel::Warning) out += line.text + "\n";
    }
    return out;
  }

  /// From the hub to the vehicle selection with level 1 of mission mode 1.
  void ToVehicleSelection() {
    Tap("Canvas/Hub/Play");
    w.Seconds(0.5f);
    Tap("Canvas/Modes/Day");
    w.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/Levels"));
    Tap("Canvas/Levels/List/Level 1");
    Tap("Canvas/Levels/Play");
    ASSERT_TRUE(Shown("Canvas/Vehicle Selection"));
  }

  /// In windows from narrower than 4:3 to 21:9, whose canvases are wider or narrower than
  /// 1280, every button shown under `path` stands whole on the screen and none over
  /// another (a button inside another, as a colour's buy button in its row, aside); so do
  /// the `panels` named (under `path`), apart from one another.
  void ButtonsStayWholeOnScreen(std::string_view path, std::initializer_list<std::string_view> panels = {}) {
    const struct {
      int width, height;
    } windows[] = {{1280, 720}, {1024, 768}, {1280, 1024}, {1000, 720}, {2560, 1080}};
    const auto within = [](const GameObject* inner, const GameObject* outer) {
      for (const GameObject* o = inner; o != nullptr; o = o->parent()) {
        if (o == outer) return true;
      }
      return false;
    };
    const std::vector<engine::Button*> buttons = Object(path)->GetComponentsInChildren<engine::Button>(true);
    for (const auto& window : windows) {
      SCOPED_TRACE(std::string(path) + " in " + std::to_string(window.width) + " x " + std::to_string(window.height));
      engine::Input::Of(w.world()).Feed(engine::InputEvent::Resize(window.width, window.height));
      w.Frames(1);
      const engine::Rect screen = Object("Canvas")->GetComponent<engine::RectTransform>()->canvasRect();
      std::vector<std::pair<const GameObject*, engine::Rect>> shown;
      for (engine::Button* button : buttons) {
        const GameObject* o = &button->gameObject();
        if (!o->activeInHierarchy()) continue;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << o->name << " is cut off";
        for (const auto& [other, b] : shown) {
          if (within(o, other) || within(other, o)) continue;
          EXPECT_FALSE(r.min.x < b.max.x && b.min.x < r.max.x && r.min.y < b.max.y && b.min.y < r.max.y)
              << o->name << " lies over " << other->name;
        }
        shown.emplace_back(o, r);
      }
      std::vector<std::pair<std::string_view, engine::Rect>> placed;
      for (std::string_view panel : panels) {
        const engine::Rect r = Object(std::string(path) + "/" + std::string(panel))->GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << panel << " is cut off";
        for (const auto& [other, b] : placed) {
          EXPECT_FALSE(r.min.x < b.max.x && b.min.x < r.max.x && r.min.y < b.max.y && b.min.y < r.max.y)
              << panel << " touches " << other;
        }
        placed.emplace_back(panel, r);
      }
    }
    engine::Input::Of(w.world()).Feed(
        engine::InputEvent::Resize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
    w.Frames(1);
  }

  limo::testing::SelectionScope selection;
  TestWorld w;

 private:
  fs::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

// A first start: the splash continues to the menu, the gift of day 1 opens and pays;
// then the mission mode, a level (not a locked one), the vehicle, the loading panel, and
// the gameplay scene comes up with that level's ride and that vehicle.
TEST_F(MainMenuScene, AFirstStartGoesFromTheSplashToLevelOne) {
  limo::Constants::gameMode = limo::GameMode::Free;
  UIController::SelectedMissionMode = 3;
  UIController::SelectedLevel = 7;
  Load("Splash");
  EXPECT_EQ(Complaints(), "");
  Tap("Canvas/Continue");
  w.Frames(2);
  ASSERT_EQ(Loads("MainMenu"), 1) << "the splash did not continue";
  EXPECT_EQ(Complaints(), "");
  EXPECT_TRUE(Shown("Canvas/Hub"));
  EXPECT_EQ(TextOf("Canvas/Hub/Cash/Value"), "0");

  // The gift of the first day opens by itself and is the only one to collect.
  w.Seconds(1.1f);
  ASSERT_TRUE(Shown("Canvas/Daily Bonus"));
  EXPECT_EQ(Press("Canvas/Daily Bonus/Box/Day 2"), "") << "tomorrow's gift can be collected today";
  Tap("Canvas/Daily Bonus/Box/Day 1");
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(TextOf("Canvas/Hub/Cash/Value"), "100");
  EXPECT_TRUE(Shown("Canvas/Daily Bonus/Box/Day 1/Collected"));
  EXPECT_TRUE(Shown("Canvas/Daily Bonus/Box/Note"));
  EXPECT_EQ(TextOf("Canvas/Daily Bonus/Box/Note"), "You got 100 cash!");
  EXPECT_FALSE(Shown("Canvas/Daily Bonus/Box/Tap To Collect"));
  // Coins burst from the day's button, and are gone with the panel.
  auto coins = [&] {
    GameObject* day = Object("Canvas/Daily Bonus/Box/Day 1");
    int found = 0;
    for (std::size_t i = 0; i < day->childCount(); ++i) found += day->child(i)->Find("Coin 1/Face") != nullptr;
    return found;
  };
  EXPECT_EQ(coins(), 1);
  w.Seconds(2.1f);
  EXPECT_FALSE(Shown("Canvas/Daily Bonus")) << "the gift is taken and the panel still waits for CLOSE";
  EXPECT_EQ(coins(), 0);

  Tap("Canvas/Hub/Play");
  EXPECT_EQ(limo::Constants::gameMode, limo::GameMode::Career);
  w.Seconds(0.5f);
  Tap("Canvas/Modes/Day");
  EXPECT_EQ(UIController::SelectedMissionMode, 1);
  w.Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/Levels"));

  // Only level 1 is open on a first start: level 2 shows the lock and takes no press.
  EXPECT_EQ(Press("Canvas/Levels/List/Level 2"), "") << "a locked level can be picked";
  EXPECT_FALSE(Shown("Canvas/Levels/List/Level 2/Number"));
  EXPECT_EQ(UIController::SelectedLevel, 7);
  EXPECT_FALSE(Shown("Canvas/Levels/Play"));
  EXPECT_FALSE(Shown("Canvas/Levels/Objectives"));

  Tap("Canvas/Levels/List/Level 1");
  EXPECT_EQ(UIController::SelectedLevel, 1);
  ASSERT_TRUE(Shown("Canvas/Levels/Objectives"));
  EXPECT_TRUE(Shown("Canvas/Levels/Objectives/Row 4"));
  EXPECT_FALSE(Shown("Canvas/Levels/Objectives/Row 5")) << "level 1 has four objectives";
  Tap("Canvas/Levels/Play");

  // The showroom: the hub and the list make way for the first limousine, owned from the
  // first start.
  ASSERT_TRUE(Shown("Canvas/Vehicle Selection"));
  EXPECT_FALSE(Shown("Canvas/Hub"));
  EXPECT_FALSE(Shown("Canvas/Levels"));
  EXPECT_TRUE(Shown("Showroom/Limo_Black_Display"));
  EXPECT_FALSE(Shown("Showroom/Limo_White_Display"));
  EXPECT_FALSE(Shown("Showroom/Limo_Police_Display"));
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Lock"));
  EXPECT_TRUE(Shown("Canvas/Vehicle Selection/Names/Stretch/Lock"));
  EXPECT_EQ(w.store().GetInt("SelectedVehicle", -1), 0);
  Tap("Canvas/Vehicle Selection/Continue");

  ASSERT_TRUE(Shown("Canvas/Loading"));
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection"));
  EXPECT_EQ(TextOf("Canvas/Loading/Level"), "Day \u00b7 Level 1");
  EXPECT_FALSE(Shown("Canvas/Loading/Continue"));
  w.Frames(110);
  ASSERT_TRUE(Shown("Canvas/Loading/Continue")) << "the bar never filled";
  EXPECT_FALSE(Shown("Canvas/Loading/Bar"));
  Tap("Canvas/Loading/Continue");
  w.Seconds(0.2f);
  ASSERT_EQ(Loads("GamePlaynew"), 1);

  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(setup->currlevel.get(), nullptr) << "no ride started";
  EXPECT_EQ(setup->currlevel->gameObject().name, "Level 1");
  EXPECT_TRUE(Object("Limo_Black")->activeSelf());
  EXPECT_FALSE(Object("Limo_White")->activeSelf());
}

// A second start with the day's gift due: the gift opens alone, and the rate prompt
// only once the gift has closed.
TEST_F(MainMenuScene, TheRatePromptWaitsUntilTheGiftHasClosed) {
  w.store().SetInt("isPlayedOnce", 1);
  Load("MainMenu");
  w.Seconds(1.1f);
  ASSERT_TRUE(Shown("Canvas/Daily Bonus"));
  EXPECT_FALSE(Shown("Rate Prompt/Prompt")) << "the prompt opened over the gift";
  w.Seconds(3);
  EXPECT_FALSE(Shown("Rate Prompt/Prompt")) << "the prompt opened over the gift";
  Tap("Canvas/Daily Bonus/Box/Close");
  w.Seconds(0.5f);
  EXPECT_TRUE(Shown("Rate Prompt/Prompt"));
  EXPECT_FALSE(Shown("Canvas/Daily Bonus"));
}

// The level list shows each open level's stars, lit as many as it has earned; a locked
// level shows none; the level picked is named over its objectives.
TEST_F(MainMenuScene, TheLevelListShowsTheStarsEachLevelEarned) {
  GiftNotDue();
  w.store().SetInt(limo::LevelSelection::UnlockKey(1), 2);
  w.store().SetInt(limo::LevelSelection::StarsKey(1, 1), 2);
  Load("MainMenu");
  Tap("Canvas/Hub/Play");
  w.Seconds(0.5f);
  Tap("Canvas/Modes/Day");
  w.Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/Levels"));
  auto* list = Object("Canvas/Levels")->GetComponent<limo::LevelSelection>();
  auto lit = [&](int level, int star) {
    GameObject* o = Object("Canvas/Levels/List/Level " + std::to_string(level) + "/Star " + std::to_string(star));
    return o->GetComponent<engine::Image>()->color == list->starLit;
  };
  for (int star = 1; star <= 3; ++star) {
    SCOPED_TRACE("star " + std::to_string(star));
    EXPECT_TRUE(Shown("Canvas/Levels/List/Level 1/Star " + std::to_string(star)));
    EXPECT_EQ(lit(1, star), star <= 2);
    EXPECT_TRUE(Shown("Canvas/Levels/List/Level 2/Star " + std::to_string(star)));
    EXPECT_FALSE(lit(2, star));
    EXPECT_FALSE(Shown("Canvas/Levels/List/Level 3/Star " + std::to_string(star)));
  }

  // The description names the level picked, which PLAY then starts.
  for (int level : {2, 1}) {
    Tap("Canvas/Levels/List/Level " + std::to_string(level));
    ASSERT_TRUE(Shown("Canvas/Levels/Objectives"));
    EXPECT_EQ(TextOf("Canvas/Levels/Objectives/Heading"), "DAY \u00b7 LEVEL " + std::to_string(level));
    EXPECT_EQ(limo::UIController::SelectedLevel, level);
  }
}

// A night or rainy level is the day's ride after dark or in the rain: its description
// lists the same objectives, under a heading that names the mode, not an empty panel.
TEST_F(MainMenuScene, NightAndRainLevelsListTheirObjectivesUnderTheirMode) {
  GiftNotDue();
  Load("MainMenu");
  const struct {
    const char* button;
    const char* heading;
  } modes[] = {{"Canvas/Modes/Night", "NIGHT \u00b7 LEVEL 1"}, {"Canvas/Modes/Rain", "RAIN \u00b7 LEVEL 1"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.button);
    Tap("Canvas/Hub/Play");
    w.Seconds(0.5f);
    Tap(mode.button);
    w.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/Levels"));
    Tap("Canvas/Levels/List/Level 1");
    ASSERT_TRUE(Shown("Canvas/Levels/Objectives"));
    EXPECT_EQ(TextOf("Canvas/Levels/Objectives/Heading"), mode.heading);
    for (int row = 1; row <= 4; ++row) EXPECT_TRUE(Shown("Canvas/Levels/Objectives/Row " + std::to_string(row))) << row;
    EXPECT_FALSE(Shown("Canvas/Levels/Objectives/Row 5")) << "level 1 has four objectives";
    Tap("Canvas/Levels/Back");
    w.Seconds(0.5f);
    Tap("Canvas/Modes/Back");
    w.Seconds(0.5f);
  }
}

// Free ride from the hub: no mission mode and no level to choose, straight to the
// vehicles; the police limousine (the best, owned here) goes through the loading panel
// into the city in free mode: no career level, the fuel gauge burning, and only green
// ride markers lit, since no ride needs a better vehicle.
TEST_F(MainMenuScene, FreeRideGoesFromTheHubToFreeModeInTheChosenLimousine) {
  GiftNotDue();
  for (const char* owned : {"Vehicle_0", "Vehicle_1", "Vehicle_2"}) w.store().SetInt(owned, 1);
  Load("MainMenu");
  Tap("Canvas/Hub/Free Mode");
  EXPECT_EQ(limo::Constants::gameMode, limo::GameMode::Free);
  ASSERT_TRUE(Shown("Canvas/Vehicle Selection"));
  EXPECT_FALSE(Shown("Canvas/Hub"));
  EXPECT_FALSE(Shown("Canvas/Levels"));
  // Back leads to the hub it came from, not to the career's level list.
  Tap("Canvas/Vehicle Selection/Back");
  EXPECT_TRUE(Shown("Canvas/Hub"));
  EXPECT_FALSE(Shown("Canvas/Levels"));
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection"));
  Tap("Canvas/Hub/Free Mode");
  ASSERT_TRUE(Shown("Canvas/Vehicle Selection"));
  Tap("Canvas/Vehicle Selection/Right");
  Tap("Canvas/Vehicle Selection/Right");
  ASSERT_TRUE(Shown("Showroom/Limo_Police_Display"));
  Tap("Canvas/Vehicle Selection/Continue");
  ASSERT_TRUE(Shown("Canvas/Loading"));
  // No level to name: the city is drawn by day, at night or in the rain at random.
  EXPECT_TRUE(Shown("Canvas/Loading/Free Roam"));
  EXPECT_FALSE(Shown("Canvas/Loading/Career"));
  EXPECT_EQ(TextOf("Canvas/Loading/Level"), limo::Loading::kFreeRoamHeading);
  w.Frames(110);
  Tap("Canvas/Loading/Continue");
  w.Seconds(0.5f);
  ASSERT_EQ(Loads("GamePlaynew"), 1);
  EXPECT_EQ(Complaints(), "");
  // The first roam asks how to steer, and the city waits for the answer.
  GameObject* choice = nullptr;
  GameObject* ui = Object("InGame_UI");
  for (std::size_t i = 0; ui != nullptr && i < ui->childCount(); ++i) {
    if (ui->child(i)->name == "Control Settings" && ui->child(i)->activeSelf()) choice = ui->child(i);
  }
  ASSERT_NE(choice, nullptr) << "the first roam asked no steering";
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_EQ(Press(choice->Find("Window/Buttons")), "the target");
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  w.Seconds(0.3f);  // the map tints its icons a moment after they show

  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->currlevel.get(), nullptr) << "a ride started before any was offered";
  for (const limo::levelLimoSimulator* ride : w->FindObjectsOfType<limo::levelLimoSimulator>()) {
    ADD_FAILURE() << ride->gameObject().name << " is active";
  }
  EXPECT_TRUE(Object("Limo_Police")->activeSelf());
  EXPECT_TRUE(Shown("FreeMode_UI/Fuel"));
  EXPECT_EQ(TextOf("InGame_UI/Route Arrow/Level"), "Free ride");

  // The escort is vehicle 2: the rides of the first three groups are open to it, those
  // of better limousines are lit red.
  int lit = 0, open = 0;
  for (GameObject* marker : w->FindGameObjectsWithTag("FreeModeTask")) {
    ++lit;
    const bool mayTake = marker->GetComponent<limo::levelLimoSimulator_FreeMode>()->miniMumCarNumber <= 2;
    open += mayTake;
    const engine::Color colour = mayTake ? engine::Color::Green() : engine::Color::Red();
    const auto* sparkle = marker->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(sparkle, nullptr) << marker->name;
    EXPECT_EQ(sparkle->startColor, colour) << marker->name << " is not in its colour";
    const auto* icon = marker->child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->color, colour) << marker->name << "'s map icon is not in its colour";
  }
  EXPECT_GE(open, 2);
  EXPECT_LE(lit, 6);

  // The tank burns a unit a second from full.
  const std::string full = TextOf("FreeMode_UI/Fuel/Value");
  w.Seconds(10.0f);
  EXPECT_NE(TextOf("FreeMode_UI/Fuel/Value"), full);
  EXPECT_EQ(TextOf("FreeMode_UI/Fuel/Value"), "290");
}

// Left alone, the splash goes on to the menu by itself after two seconds; its back key
// leaves the game.
// The career's screens in windows from narrower than 4:3 to 21:9. Laid out from the
// middle, the vehicle selection's BACK, CONTINUE and left arrow were cut off in a 4:3
// window; hung from the middle of the right edge, its colours ran into the title bar in
// a 21:9 one.
TEST_F(MainMenuScene, EveryButtonOfTheCareerScreensStaysWholeOnScreenInAWindowOfAnyShape) {
  GiftNotDue();
  Load("MainMenu");
  ButtonsStayWholeOnScreen("Canvas/Hub");
  ToVehicleSelection();
  ButtonsStayWholeOnScreen("Canvas/Vehicle Selection", {"Top Bar", "Stats", "Stickers", "Colours", "Names"});
  // Over a locked limousine BUY shows too.
  Tap("Canvas/Vehicle Selection/Names/Stretch");
  ASSERT_TRUE(Shown("Canvas/Vehicle Selection/Buy"));
  ButtonsStayWholeOnScreen("Canvas/Vehicle Selection");
}

TEST_F(MainMenuScene, TheSplashGoesOnByItselfAndItsBackKeyLeavesTheGame) {
  GiftNotDue();
  Load("Splash");
  w.Seconds(1.8f);
  EXPECT_EQ(w->sceneName, "Splash");
  w.Seconds(0.3f);
  EXPECT_EQ(w->sceneName, "MainMenu");
  EXPECT_EQ(Loads("MainMenu"), 1);
  EXPECT_FALSE(w->quitRequested());
  EXPECT_EQ(Complaints(), "");

  Load("Splash");
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::Escape));
  w.Frames(1);
  EXPECT_TRUE(w->quitRequested());
}

// The menu's camera glides in from behind and above to its place, then stays; the
// showroom's turntable turns by itself.
TEST_F(MainMenuScene, TheCameraGlidesInAndTheTurntableTurns) {
  GiftNotDue();
  Load("MainMenu");
  GameObject* camera = Object("Main Camera");
  GameObject* turntable = Object("Showroom");
  const engine::Vec3 place{0, 3.1f, -13};
  EXPECT_GT(engine::Distance(camera->transform().position(), place), 1.0f) << "still on its way";
  const float turned = turntable->transform().eulerAngles().y;
  w.Seconds(2);
  EXPECT_LT(engine::Distance(camera->transform().position(), place), 1e-3f);
  EXPECT_EQ(camera->GetComponent<limo::curveMove>(), nullptr) << "the slide is over";
  EXPECT_GT(std::fabs(turntable->transform().eulerAngles().y - turned), 1.0f);
}

// A sticker look picked in the vehicle selection is worn by every limousine shown, is
// saved, and is what the limousine wears in play.
TEST_F(MainMenuScene, APickedStickerIsSavedAndWornInTheShowroomAndInPlay) {
  GiftNotDue();
  Load("MainMenu");
  ASSERT_NO_FATAL_FAILURE(ToVehicleSelection());
  auto materialOf = [&](std::string_view path) {
    GameObject* o = Object(path);
    return o != nullptr ? o->GetComponent<engine::MeshRenderer>()->drawnMaterial()->name : std::string("<none>");
  };
  EXPECT_EQ(materialOf("Showroom/Limo_Black_Display/Body/Sticker Left"), "StickerNone");
  Tap("Canvas/Vehicle Selection/Stickers/Gold");
  EXPECT_EQ(w.store().GetInt("SelectedSticker", -1), 2);
  EXPECT_EQ(materialOf("Showroom/Limo_Black_Display/Body/Sticker Left"), "StickerGold");
  Tap("Canvas/Vehicle Selection/Right");
  EXPECT_EQ(materialOf("Showroom/Limo_White_Display/Body/Sticker Bonnet"), "StickerGold");

  Load("GamePlaynew");
  EXPECT_EQ(materialOf("Limo_White/Body/Sticker Right"), "StickerGold");
  EXPECT_EQ(materialOf("Limo_White/Body/Sticker Bonnet"), "StickerGold");

  // Back in the menu the saved look is on again; NONE takes it off.
  Load("MainMenu");
  EXPECT_EQ(materialOf("Showroom/Limo_Black_Display/Body/Sticker Right"), "StickerGold");
  ASSERT_NO_FATAL_FAILURE(ToVehicleSelection());
  Tap("Canvas/Vehicle Selection/Stickers/None");
  EXPECT_EQ(w.store().GetInt("SelectedSticker", -1), 0);
  EXPECT_EQ(materialOf("Showroom/Limo_White_Display/Body/Sticker Right"), "StickerNone");
}

// The stretch limousine and the colours cost more than the cash: each buy button shows
// the notice and takes nothing, and the locked limousine cannot be driven. With the cash
// the purchase goes through the pop-up's yes.
TEST_F(MainMenuScene, BuyingWithTooLittleCashShowsTheNotice) {
  GiftNotDue();
  w.store().SetInt("TotalCash", 900);
  Load("MainMenu");
  EXPECT_EQ(Complaints(), "");
  ASSERT_NO_FATAL_FAILURE(ToVehicleSelection());
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Continue/Reason")) << "the owned limousine can be driven";

  // Each colour, the black one too, shows whole while it is still for sale: its swatch
  // is untinted and clear of the buy button, on a light rim.
  const auto* screen = Object("Canvas/Vehicle Selection")->GetComponent<limo::VehicleSelection>();
  ASSERT_EQ(screen->vehicleColorList.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const std::string row = "Canvas/Vehicle Selection/Colours/Colour " + std::to_string(i + 1);
    ASSERT_TRUE(Shown(row + "/Buy")) << row;
    const auto* swatch = Object(row + "/Swatch/Colour")->GetComponent<engine::Image>();
    EXPECT_EQ(swatch->color, screen->vehicleColorList[i]) << row;
    const engine::Rect colour = swatch->gameObject().GetComponent<engine::RectTransform>()->canvasRect();
    const engine::Rect buy = Object(row + "/Buy")->GetComponent<engine::RectTransform>()->canvasRect();
    EXPECT_LE(colour.max.x, buy.min.x) << row << ": the buy button covers the colour";
    EXPECT_GT(Object(row + "/Swatch")->GetComponent<engine::Image>()->color.r, 0.7f) << row << ": no light rim";
  }

  ASSERT_TRUE(Shown("Canvas/Vehicle Selection/Colours/Colour 4/Buy"));
  Tap("Canvas/Vehicle Selection/Colours/Colour 4/Buy");
  ASSERT_TRUE(Shown("Canvas/Purchase"));
  EXPECT_EQ(TextOf("Canvas/Purchase/Box/Message"), "You don't have enough cash to buy this.");
  EXPECT_FALSE(Shown("Canvas/Purchase/Box/Yes"));
  EXPECT_EQ(Press("Canvas/Vehicle Selection/Continue"), "") << "the notice does not shield the screen";
  Tap("Canvas/Purchase/Box/OK");
  EXPECT_FALSE(Shown("Canvas/Purchase"));
  EXPECT_EQ(w.store().GetInt("Color_3", 0), 0);
  EXPECT_EQ(Cash(), 900);

  Tap("Canvas/Vehicle Selection/Right");
  EXPECT_TRUE(Shown("Showroom/Limo_White_Display"));
  EXPECT_FALSE(Shown("Showroom/Limo_Black_Display"));
  EXPECT_TRUE(Shown("Canvas/Vehicle Selection/Lock"));
  EXPECT_TRUE(Shown("Canvas/Vehicle Selection/Stats/Stretch"));
  EXPECT_EQ(TextOf("Canvas/Vehicle Selection/Buy/Price"), "6000");
  // Over a locked limousine the focus stands on BUY, the main action, not on a colour.
  w.Frames(engine::FocusNavigator::kLookInterval + 1);
  const engine::Button* focused = engine::EventSystem::Of(w.world()).focus().focused();
  EXPECT_TRUE(focused != nullptr && &focused->gameObject() == Object("Canvas/Vehicle Selection/Buy"))
      << "the focus is on " << (focused != nullptr ? focused->gameObject().parent()->name + "/" + focused->gameObject().name : "nothing");
  EXPECT_EQ(Press("Canvas/Vehicle Selection/Continue"), "") << "a locked limousine can be driven";
  EXPECT_TRUE(Shown("Canvas/Vehicle Selection/Continue/Reason")) << "the greyed CONTINUE says not why";
  EXPECT_EQ(TextOf("Canvas/Vehicle Selection/Continue/Reason"), "Buy this limousine first");
  Tap("Canvas/Vehicle Selection/Buy");
  ASSERT_TRUE(Shown("Canvas/Purchase"));
  EXPECT_EQ(TextOf("Canvas/Purchase/Box/Title"), "Warning");
  Tap("Canvas/Purchase/Box/OK");
  EXPECT_EQ(w.store().GetInt("Vehicle_1", 0), 0);
  EXPECT_EQ(Cash(), 900);

  w.store().SetInt("TotalCash", 9000);
  Tap("Canvas/Vehicle Selection/Buy");
  ASSERT_TRUE(Shown("Canvas/Purchase/Box/Yes"));
  Tap("Canvas/Purchase/Box/Yes");
  EXPECT_EQ(w.store().GetInt("Vehicle_1", 0), 1);
  EXPECT_EQ(Cash(), 3000);
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Buy"));
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Names/Stretch/Lock"));
  w.Frames(1);
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Continue/Reason")) << "a CONTINUE that can be pressed needs no reason";

  // A bought colour paints the shown limousine's body, cabin and all, on the turntable;
  // glass, lights, trim and tyres keep their own colours.
  const engine::Color picked = screen->vehicleColorList[3];
  auto colourOf = [&](const std::string& limousine, const char* part) {
    return Object(limousine + "/" + part)->GetComponent<engine::MeshRenderer>()->drawnMaterial()->color;
  };
  const std::string turntable = "Showroom/Limo_White_Display";
  std::vector<engine::Color> unpainted;
  for (const char* part : kUnpaintedParts) unpainted.push_back(colourOf(turntable, part));
  Tap("Canvas/Vehicle Selection/Colours/Colour 4/Buy");
  Tap("Canvas/Purchase/Box/Yes");
  EXPECT_EQ(Cash(), 500);
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection/Colours/Colour 4/Buy"));
  Tap("Canvas/Vehicle Selection/Colours/Colour 4");
  EXPECT_EQ(w.store().GetInt("SelectedVehicleColor", -1), 3);
  for (const char* part : kPaintedParts) EXPECT_EQ(colourOf(turntable, part), picked) << "on the turntable: " << part;
  for (std::size_t k = 0; k < std::size(kUnpaintedParts); ++k) {
    EXPECT_EQ(colourOf(turntable, kUnpaintedParts[k]), unpainted[k]) << "on the turntable: " << kUnpaintedParts[k];
  }
  EXPECT_NE(colourOf("Showroom/Limo_Black_Display", "Body/Cabin"), picked) << "another limousine took the paint";

  // Back to the list and on again: the hub's balance shows what was spent.
  Tap("Canvas/Vehicle Selection/Back");
  EXPECT_TRUE(Shown("Canvas/Levels"));
  EXPECT_TRUE(Shown("Canvas/Hub"));
  EXPECT_EQ(TextOf("Canvas/Hub/Cash/Value"), "500");
  EXPECT_EQ(Complaints(), "");

  // The limousine wears the picked colour in play, cabin and all, and only while the
  // colour is owned.
  Load("GamePlaynew");
  for (const char* part : kPaintedParts) EXPECT_EQ(colourOf("Limo_White", part), picked) << "in play: " << part;
  for (std::size_t k = 0; k < std::size(kUnpaintedParts); ++k) {
    EXPECT_EQ(colourOf("Limo_White", kUnpaintedParts[k]), unpainted[k]) << "in play: " << kUnpaintedParts[k];
  }
  w.store().SetInt("Color_3", 0);
  Load("GamePlaynew");
  for (const char* part : kPaintedParts) {
    EXPECT_NE(colourOf("Limo_White", part), picked) << "a colour no longer owned is still worn: " << part;
  }
}

// A game saved when the selection had three limousines, with the stretch bought: the
// stretch is still owned, and from it the arrows go through all eight, each alone on the turntable with its own panel, the limousines the old game
// never knew locked at their prices; right from the last comes back to the first, left
// from the first goes to the last.
TEST_F(MainMenuScene, TheArrowsBrowseEveryLimousineAndAnOldSaveKeepsItsOwn) {
  GiftNotDue();
  w.store().SetInt("Vehicle_0", 1);
  w.store().SetInt("Vehicle_1", 1);
  w.store().SetInt("Vehicle_2", 0);
  w.store().SetInt("SelectedVehicle", 1);
  Load("MainMenu");
  ASSERT_NO_FATAL_FAILURE(ToVehicleSelection());
  auto* screen = Object("Canvas/Vehicle Selection")->GetComponent<limo::VehicleSelection>();
  ASSERT_NE(screen, nullptr);
  const std::vector<citygen::LimoModel>& models = citygen::Limousines();
  ASSERT_EQ(screen->vehicleList.size(), models.size());
  EXPECT_EQ(screen->vehiclePriceList, std::vector<int>(limo::prices::kVehicles.begin(), limo::prices::kVehicles.end()));
  screen->DirectVehicleShow(1);
  for (std::size_t step = 0; step <= models.size(); ++step) {
    const std::size_t shown = (1 + step) % models.size();
    SCOPED_TRACE(models[shown].name);
    for (std::size_t k = 0; k < models.size(); ++k) {
      EXPECT_EQ(Shown("Showroom/" + models[k].name + "_Display"), k == shown) << models[k].name;
    }
    const std::string entry = citygen::SelectionEntryName(shown);
    EXPECT_TRUE(Shown("Canvas/Vehicle Selection/Stats/" + entry));
    const bool owned = shown <= 1;
    EXPECT_EQ(Shown("Canvas/Vehicle Selection/Lock"), !owned);
    EXPECT_EQ(Shown("Canvas/Vehicle Selection/Names/" + entry + "/Lock"), !owned);
    EXPECT_EQ(TextOf("Canvas/Vehicle Selection/Buy/Price"), std::to_string(limo::prices::kVehicles[shown]));
    EXPECT_EQ(w.store().GetInt("SelectedVehicle", -1), static_cast<int>(shown));
    Tap("Canvas/Vehicle Selection/Right");
  }
  Tap("Canvas/Vehicle Selection/Left");
  Tap("Canvas/Vehicle Selection/Left");
  Tap("Canvas/Vehicle Selection/Left");
  EXPECT_TRUE(Shown("Showroom/" + models.back().name + "_Display"));
  EXPECT_EQ(w.store().GetInt("Vehicle_1", 0), 1);
  EXPECT_EQ(Complaints(), "");
}

// The hub's side buttons open their panels over the hub and the panels close again;
// free cash asks first, then plays a rewarded video through the advertising bridge the
// splash started, and pays when it has run to its end.
TEST_F(MainMenuScene, TheSideButtonsOpenTheirPanelsAndFreeCashPaysAfterTheVideo) {
  limo::testing::UrlsLogged urls;
  GiftNotDue();
  Load("Splash");
  Tap("Canvas/Continue");
  w.Frames(2);
  ASSERT_EQ(Loads("MainMenu"), 1);

  Tap("Canvas/Hub/Side Buttons/Settings");
  ASSERT_TRUE(Shown("Canvas/Settings"));
  ASSERT_TRUE(limo::Constants::isMusicOn());
  Tap("Canvas/Settings/Box/Music");
  EXPECT_FALSE(limo::Constants::isMusicOn());
  EXPECT_EQ(Object("Canvas/Settings/Box/Music/Switch")->GetComponent<engine::Image>()->sprite->name, "SwitchOff");
  Tap("Canvas/Settings/Box/Tilt");
  EXPECT_EQ(limo::Constants::GetVehicleControl(), "tilt");
  Tap("Canvas/Settings/Box/Back");
  EXPECT_FALSE(Shown("Canvas/Settings"));

  Tap("Canvas/Hub/Side Buttons/Exit");
  ASSERT_TRUE(Shown("Canvas/Quit"));
  EXPECT_EQ(Press("Canvas/Hub/Play"), "") << "the quit question does not shield the hub";
  Tap("Canvas/Quit/Box/No");
  EXPECT_FALSE(Shown("Canvas/Quit"));

  Tap("Canvas/Hub/Side Buttons/Rate");
  ASSERT_TRUE(Shown("Rate Prompt/Prompt"));
  Tap("Rate Prompt/Prompt/Box/Later");
  EXPECT_FALSE(Shown("Rate Prompt/Prompt"));

  Tap("Canvas/Hub/Side Buttons/Daily Bonus");
  ASSERT_TRUE(Shown("Canvas/Daily Bonus"));
  EXPECT_EQ(Press("Canvas/Daily Bonus/Box/Day 1"), "") << "a gift can be collected before it is due";
  EXPECT_TRUE(Shown("Canvas/Daily Bonus/Box/Note")) << "the panel does not say why no day can be collected";
  EXPECT_EQ(TextOf("Canvas/Daily Bonus/Box/Note"), "Next gift in 24 h 0 min");
  Tap("Canvas/Daily Bonus/Box/Close");
  EXPECT_FALSE(Shown("Canvas/Daily Bonus"));

  // The house video loads a few seconds after the bridge starts.
  w.Seconds(3.5f);
  Tap("Canvas/Hub/Side Buttons/Free Cash");
  ASSERT_NE(limo::MainMenuPopUp::instance.get(), nullptr);
  GameObject* dialog = limo::MainMenuPopUp::instance->Dialog.get();
  ASSERT_TRUE(dialog != nullptr && dialog->activeInHierarchy()) << "free cash asks no question";
  EXPECT_EQ(Press(dialog->Find("Box/Yes")), "the target");
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(Cash(), 0) << "paid before the video";
  w.Seconds(16);
  EXPECT_EQ(Cash(), UIController::kVideoReward);
  EXPECT_EQ(TextOf("Canvas/Hub/Cash/Value"), std::to_string(UIController::kVideoReward));

  // More games and privacy ask first, then open their addresses; no opens nothing.
  struct Link {
    const char* button;
    const char* address;
  };
  for (const Link& link : {Link{"More Games", "https://limo.example.com/more-games"},
                           Link{"Privacy", "https://limo.example.com/privacy"}}) {
    const std::string opened = "OpenUrl: " + std::string(link.address);
    Tap(std::string("Canvas/Hub/Side Buttons/") + link.button);
    ASSERT_TRUE(dialog->activeInHierarchy()) << link.button << " asks no question";
    EXPECT_EQ(Press(dialog->Find("Box/No")), "the target");
    EXPECT_FALSE(w.log().Contains(opened)) << link.button;
    Tap(std::string("Canvas/Hub/Side Buttons/") + link.button);
    EXPECT_EQ(Press(dialog->Find("Box/Yes")), "the target");
    EXPECT_TRUE(w.log().Contains(opened)) << link.button;
  }
  EXPECT_EQ(Complaints(), "");
}

// The whole way from the splash into level 1 without a pointer: once with the keys, once
// with a controller, each screen's focus starting on its main action. With the
// controller the right trigger then drives and Start pauses and resumes the ride.
struct Device {
  const char* name;
  engine::InputEvent confirm[2], back[2];
  bool controller;
};

class WithoutAPointer : public MainMenuScene, public ::testing::WithParamInterface<Device> {
 protected:
  void Feed(const engine::InputEvent& e) { engine::Input::Of(w.world()).Feed(e); }
  // The press in one frame and the release in the next: a tap of the key or button.
  void Tap(const engine::InputEvent (&press)[2]) {
    Feed(press[0]);
    w.Frames(1);
    Feed(press[1]);
    w.Frames(1);
  }
  std::string Focused() {
    const engine::Button* b = engine::EventSystem::Of(w.world()).focus().focused();
    if (b == nullptr) return "(nothing)";
    std::string path = b->gameObject().name;
    for (const GameObject* o = b->gameObject().parent(); o != nullptr; o = o->parent()) path = o->name + "/" + path;
    return path;
  }
};

TEST_P(WithoutAPointer, FromTheSplashIntoLevelOne) {
  const Device& d = GetParam();
  Load("Splash");
  EXPECT_EQ(Focused(), "Canvas/Continue");
  Tap(d.confirm);
  w.Frames(2);
  ASSERT_EQ(Loads("MainMenu"), 1) << "the splash did not continue";

  w.Seconds(1.1f);
  ASSERT_TRUE(Shown("Canvas/Daily Bonus"));
  w.Frames(5);
  EXPECT_EQ(Focused(), "Canvas/Daily Bonus/Box/Day 1") << "the gift due today";
  Tap(d.confirm);
  EXPECT_EQ(Cash(), 100);
  Tap(d.back);
  EXPECT_FALSE(Shown("Canvas/Daily Bonus")) << "back closes the gift panel";

  w.Frames(5);
  EXPECT_EQ(Focused(), "Canvas/Hub/Play");
  Tap(d.confirm);
  w.Seconds(0.5f);
  EXPECT_EQ(Focused(), "Canvas/Modes/Day");
  Tap(d.confirm);
  w.Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/Levels"));
  EXPECT_EQ(Focused(), "Canvas/Levels/List/Level 1");
  Tap(d.confirm);
  w.Frames(5);
  EXPECT_EQ(Focused(), "Canvas/Levels/Play") << "the level's PLAY takes the focus once it shows";
  Tap(d.confirm);
  ASSERT_TRUE(Shown("Canvas/Vehicle Selection"));
  w.Frames(5);
  EXPECT_EQ(Focused(), "Canvas/Vehicle Selection/Continue");
  Tap(d.confirm);
  ASSERT_TRUE(Shown("Canvas/Loading"));
  w.Frames(110);
  ASSERT_TRUE(Shown("Canvas/Loading/Continue"));
  w.Frames(5);
  Tap(d.confirm);
  w.Seconds(0.2f);
  ASSERT_EQ(Loads("GamePlaynew"), 1);

  // The first ride asks for the steering (a copy of the panel): the buttons are the
  // one focused.
  w.Frames(5);
  ASSERT_EQ(w.store().GetInt("ControlsPopUpOnceShow", 0), 1);
  EXPECT_EQ(Focused(), "InGame_UI/Control Settings/Window/Buttons");
  Tap(d.confirm);
  EXPECT_EQ(w.store().GetString("VehicleControl"), "buttons");
  w.Frames(12);
  EXPECT_EQ(Focused(), "(nothing)") << "no menu focus over the driving controls";
  EXPECT_EQ(Complaints(), "");
  if (!d.controller) return;
  w.Seconds(3.2f);  // 3-2-1-GO holds the car

  auto* car = Object("Limo_Black")->GetComponent<engine::VehicleController>();
  ASSERT_NE(car, nullptr);
  Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::RightTrigger, 0.6f));
  w.Seconds(1.0f);
  EXPECT_FLOAT_EQ(car->gasInput, 0.6f) << "the trigger is the gas pedal, as far as it is pulled";
  EXPECT_GT(car->speed, 1.0f);
  Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::RightTrigger, 0));
  w.Frames(2);
  EXPECT_FLOAT_EQ(car->gasInput, 0) << "let go, the pedal is let go";

  const engine::InputEvent start[2] = {engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start),
                                       engine::InputEvent::ControllerButtonUp(engine::ControllerButton::Start)};
  Tap(start);
  EXPECT_TRUE(Shown("InGame_UI/Pause"));
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  // No advertisement in a new player's first level: the pause panel's RESUME has the
  // focus at once.
  w.Frames(5);
  EXPECT_EQ(Focused(), "InGame_UI/Pause/Window/Resume");
  Tap(start);
  EXPECT_FALSE(Shown("InGame_UI/Pause"));
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
}

// A player coming back finds the focus on the next level to play, not on level 1.
TEST_P(WithoutAPointer, TheLevelListOpensOnTheNextLevelToPlay) {
  const Device& d = GetParam();
  GiftNotDue();
  w.store().SetInt(limo::LevelSelection::UnlockKey(1), 3);
  Load("MainMenu");
  w.Frames(5);
  Tap(d.confirm);
  w.Seconds(0.5f);
  ASSERT_EQ(Focused(), "Canvas/Modes/Day");
  Tap(d.confirm);
  w.Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/Levels"));
  EXPECT_EQ(Focused(), "Canvas/Levels/List/Level 3");
  Tap(d.confirm);
  w.Frames(5);
  EXPECT_EQ(UIController::SelectedLevel, 3);
  EXPECT_EQ(Focused(), "Canvas/Levels/Play");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WithoutAPointer,
    ::testing::Values(
        Device{"Keys",
               {engine::InputEvent::KeyDown(engine::Key::Enter), engine::InputEvent::KeyUp(engine::Key::Enter)},
               {engine::InputEvent::KeyDown(engine::Key::Escape), engine::InputEvent::KeyUp(engine::Key::Escape)},
               false},
        Device{"Controller",
               {engine::InputEvent::ControllerButtonDown(engine::ControllerButton::A),
                engine::InputEvent::ControllerButtonUp(engine::ControllerButton::A)},
               {engine::InputEvent::ControllerButtonDown(engine::ControllerButton::B),
                engine::InputEvent::ControllerButtonUp(engine::ControllerButton::B)},
               true}),
    [](const ::testing::TestParamInfo<Device>& p) { return std::string(p.param.name); });

// Back (Escape, or a controller's Start or Back) closes the panel on top, and the next
// back the one beneath: the day's gift, then the rate prompt that waited for it; on the
// bare hub it asks whether to leave, and the next closes the question; a pop-up over a
// screen goes first, then the screens step back one by one to the hub.
class BackClosesThePanelOnTop : public MainMenuScene, public ::testing::WithParamInterface<engine::InputEvent> {
 protected:
  void Back() {
    engine::Input& input = engine::Input::Of(w.world());
    input.Feed(GetParam());
    w.Frames(1);
    const engine::InputEvent& down = GetParam();
    input.Feed(down.type == engine::InputEventType::KeyDown ? engine::InputEvent::KeyUp(down.key)
                                                              : engine::InputEvent::ControllerButtonUp(
                                                                    static_cast<engine::ControllerButton>(down.id)));
    w.Frames(1);
  }
  /// The mission modes have slid onto the screen.
  bool ModesUp() {
    return std::fabs(Object("Canvas/Modes")->GetComponent<engine::RectTransform>()->anchoredPosition.y) < 1;
  }
};

TEST_P(BackClosesThePanelOnTop, AndTheNextBackThePanelBeneath) {
  w.store().SetInt("isPlayedOnce", 1);  // the rate prompt is due at start, after the gift
  Load("MainMenu");
  w.Seconds(1.1f);
  ASSERT_TRUE(Shown("Canvas/Daily Bonus"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Daily Bonus"));
  w.Seconds(0.5f);
  ASSERT_TRUE(Shown("Rate Prompt/Prompt"));
  Back();
  EXPECT_FALSE(Shown("Rate Prompt/Prompt"));

  Back();
  EXPECT_TRUE(Shown("Canvas/Quit")) << "back on the bare hub asks whether to leave";
  Back();
  EXPECT_FALSE(Shown("Canvas/Quit"));
  EXPECT_FALSE(w->quitRequested());

  for (const char* side : {"Settings", "Free Cash", "More Games"}) {
    Tap(std::string("Canvas/Hub/Side Buttons/") + side);
    EXPECT_TRUE(Shown("Canvas/Settings") || limo::MainMenuPopUp::instance->Dialog->activeSelf()) << side;
    Back();
    EXPECT_FALSE(Shown("Canvas/Settings")) << side;
    EXPECT_FALSE(limo::MainMenuPopUp::instance->Dialog->activeSelf()) << side;
    EXPECT_FALSE(Shown("Canvas/Quit")) << "one back closed " << side << " and asked to leave too";
  }

  ASSERT_NO_FATAL_FAILURE(ToVehicleSelection());
  Tap("Canvas/Vehicle Selection/Right");
  Tap("Canvas/Vehicle Selection/Buy");
  ASSERT_TRUE(Shown("Canvas/Purchase"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Purchase"));
  EXPECT_TRUE(Shown("Canvas/Vehicle Selection"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Vehicle Selection"));
  EXPECT_TRUE(Shown("Canvas/Levels"));
  Back();
  EXPECT_FALSE(Shown("Canvas/Levels"));
  w.Seconds(0.5f);
  EXPECT_TRUE(ModesUp());
  Back();
  w.Seconds(0.5f);
  EXPECT_FALSE(ModesUp());
  EXPECT_FALSE(Shown("Canvas/Quit"));
  Back();
  EXPECT_TRUE(Shown("Canvas/Quit"));
  EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BackClosesThePanelOnTop,
    ::testing::Values(engine::InputEvent::KeyDown(engine::Key::Escape),
                      engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start),
                      engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Back)),
    [](const ::testing::TestParamInfo<engine::InputEvent>& p) {
      return std::string(p.param.type == engine::InputEventType::KeyDown ? "Escape"
                         : p.param.id == static_cast<int>(engine::ControllerButton::Start) ? "Start"
                                                                                             : "Back");
    });

// The races of the coin-priced flow, as a player meets them from the hub.
class RacesMenuScene : public MainMenuScene {
 protected:
  static constexpr const char* kRaces = "Canvas/CoinShop_Menu";

  RacesMenuScene() {
    limo::levelSelection::levelName.clear();
    limo::Playerselection::PlayerIndex = 0;
    limo::LuckyRace::current = 0;
    GiftNotDue();
  }
  ~RacesMenuScene() override {
    limo::levelSelection::levelName.clear();
    limo::Playerselection::PlayerIndex = 0;
    limo::LuckyRace::current = 0;
    limo::MainMenuScreens::currentScreen = limo::MenuScreens::mainmenu;
    limo::MainMenuScreens::lastScreen = limo::MenuScreens::mainmenu;
  }

  /// Today's coins were collected already, so the daily reward stays closed.
  void RewardCollected() {
    w.store().SetString(limo::CoinDailyReward::DayKey(limo::CheckDailyBonuns::now()), "Awarded");
  }
  static std::string In(std::string_view path) { return std::string(kRaces) + "/" + std::string(path); }
  void TapIn(std::string_view path) { Tap(In(path)); }
  bool ShownIn(std::string_view path) { return Shown(In(path)); }
  std::string TextIn(std::string_view path) { return TextOf(In(path)); }
  int Coins() { return w.store().GetInt("TotalCoins", 0); }
  /// Race `race`'s lock is there (a lock removes itself once its race is open).
  bool Locked(int race) {
    GameObject* locks = Object(In("Levels/Locks"));
    GameObject* lock = locks != nullptr ? locks->Find("Lock " + std::to_string(race)) : nullptr;
    return lock != nullptr && lock->activeInHierarchy();
  }
  void BackKey() {
    engine::Input& input = engine::Input::Of(w.world());
    input.Feed(engine::InputEvent::KeyDown(engine::Key::Escape));
    w.Frames(1);
    input.Feed(engine::InputEvent::KeyUp(engine::Key::Escape));
    w.Frames(1);
  }
  /// From the hub to the race list with vehicle 0.
  void ToRaceList() {
    Tap("Canvas/Hub/Races");
    TapIn("Main/Play");
    TapIn("Vehicle Shop/Select");
    ASSERT_TRUE(ShownIn("Levels"));
  }
};

// The races' screens in windows of every shape: the main screen, the shop, the race
// list and the choice of controls.
TEST_F(RacesMenuScene, EveryButtonOfTheRacesScreensStaysWholeOnScreenInAWindowOfAnyShape) {
  RewardCollected();
  Load("MainMenu");
  Tap("Canvas/Hub/Races");
  ButtonsStayWholeOnScreen(In("Main"));
  TapIn("Main/Play");
  ButtonsStayWholeOnScreen(In("Vehicle Shop"));
  TapIn("Vehicle Shop/Select");
  ASSERT_TRUE(ShownIn("Levels"));
  ButtonsStayWholeOnScreen(In("Levels"));
  TapIn("Levels/List/Race 1");
  ButtonsStayWholeOnScreen(In("Controls"));
}

// Coins buy a vehicle and not one too dear; race 2 is locked on a first visit; the
// control choice leads to the loading screen, which loads race 1 with the bought car.
TEST_F(RacesMenuScene, FromTheHubThroughTheShopAndTheRaceListIntoRaceOne) {
  RewardCollected();
  w.store().SetInt("TotalCoins", 1500);
  Load("MainMenu");
  Tap("Canvas/Hub/Races");
  ASSERT_TRUE(ShownIn("Main"));
  EXPECT_FALSE(Shown("Canvas/Hub"));
  EXPECT_FALSE(ShownIn("Daily Reward"));
  EXPECT_EQ(TextIn("Coins/Value"), "1500");
  EXPECT_EQ(TextIn("Main/Lucky/Status"), "RACE 1  +500 COINS") << "only race 1 is open";

  TapIn("Main/Play");
  ASSERT_TRUE(ShownIn("Vehicle Shop"));
  EXPECT_FALSE(ShownIn("Main"));
  EXPECT_EQ(TextIn("Vehicle Shop/Name"), " SPEEDSTER  ::  160km/h");
  EXPECT_EQ(TextIn("Vehicle Shop/Price/Value"), "FREE ");
  EXPECT_TRUE(ShownIn("Garage/Vehicles/Vehicle 0/Arcade_Speedster_Display"));
  EXPECT_TRUE(ShownIn("Vehicle Shop/Select"));
  EXPECT_FALSE(ShownIn("Vehicle Shop/Buy"));
  w.Frames(5);
  EXPECT_EQ(engine::EventSystem::Of(w.world()).focus().focused(),
            Object(In("Vehicle Shop/Select"))->GetComponent<engine::Button>())
      << "the keyboard's focus is not on SELECT in the shop";

  // The eagle costs 3000: the notice, nothing taken; OK goes back to the shop.
  TapIn("Vehicle Shop/Next");
  TapIn("Vehicle Shop/Next");
  EXPECT_EQ(TextIn("Vehicle Shop/Name"), " EAGLE  ::  200km/h");
  EXPECT_TRUE(ShownIn("Garage/Vehicles/Vehicle 2"));
  EXPECT_FALSE(ShownIn("Garage/Vehicles/Vehicle 0"));
  EXPECT_FALSE(ShownIn("Vehicle Shop/Select")) << "a vehicle not owned can be taken to the races";
  TapIn("Vehicle Shop/Buy");
  ASSERT_TRUE(ShownIn("No Coins"));
  EXPECT_FALSE(ShownIn("Buy Pop-up"));
  EXPECT_EQ(Coins(), 1500);
  EXPECT_FALSE(w.store().HasKey("isPlayer2Purchased"));
  TapIn("No Coins/Box/OK");
  ASSERT_TRUE(ShownIn("Vehicle Shop"));

  // The volcano costs 1000: the pop-up's yes buys it and it can be selected at once.
  TapIn("Vehicle Shop/Previous");
  EXPECT_EQ(TextIn("Vehicle Shop/Price/Value"), "1000 ");
  TapIn("Vehicle Shop/Buy");
  ASSERT_TRUE(ShownIn("Buy Pop-up"));
  TapIn("Buy Pop-up/Box/Yes");
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(TextIn("Coins/Value"), "500");
  EXPECT_EQ(w.store().GetInt("isPlayer1Purchased", 0), 1);
  EXPECT_EQ(w.store().GetInt("VehicleIndex", -1), 1);
  ASSERT_TRUE(ShownIn("Vehicle Shop"));
  TapIn("Vehicle Shop/Select");

  // The race list: race 1 carries the lucky star; race 2's lock takes its presses.
  ASSERT_TRUE(ShownIn("Levels"));
  EXPECT_TRUE(ShownIn("Levels/List/Race 1/Lucky"));
  EXPECT_FALSE(ShownIn("Levels/List/Race 2/Lucky"));
  EXPECT_TRUE(Locked(2));
  EXPECT_EQ(Press(In("Levels/List/Race 2")), "") << "a locked race can be chosen";
  EXPECT_TRUE(limo::levelSelection::levelName.empty());
  TapIn("Levels/List/Race 1");
  EXPECT_EQ(limo::levelSelection::levelName, "Level1");

  // The control choice, then the loading screen with its spinner, then the race.
  ASSERT_TRUE(ShownIn("Controls"));
  EXPECT_FALSE(ShownIn("Levels"));
  TapIn("Controls/Joystick");
  EXPECT_EQ(w.store().GetInt("selectionMode", 0), 1);
  ASSERT_TRUE(ShownIn("Loading"));
  EXPECT_FALSE(ShownIn("Controls"));
  EXPECT_FALSE(ShownIn("Coins"));
  const engine::Quat before = Object(In("Loading/Spinner"))->transform().rotation();
  w.Frames(3);
  EXPECT_NE(Object(In("Loading/Spinner"))->transform().rotation(), before) << "the spinner stands still";
  BackKey();
  EXPECT_TRUE(ShownIn("Loading")) << "the back key leaves the loading screen";
  w.Seconds(limo::ControlSelection::kLoadDelay + 0.2f);
  w.Frames(10);
  ASSERT_EQ(w->sceneName, "Level1") << "the race was not loaded";
  const auto* cars = w->FindObjectOfType<limo::GameController>();
  ASSERT_NE(cars, nullptr);
  EXPECT_EQ(cars->selectedCar(), 1) << "the race starts with the car bought";
  EXPECT_TRUE(cars->playerCars[1]->activeSelf());

  // The race is on with that car: the gas key drives it off the grid.
  engine::GameObject* car = cars->playerCars[1].get();
  const engine::Vec3 start = car->transform().position();
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::W));
  w.Seconds(2.0f);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(engine::Key::W));
  const engine::Vec3 moved = car->transform().position() - start;
  EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 3.0f) << "the bought car does not drive";
  EXPECT_EQ(Complaints(), "");
}

// Once race 1 is finished race 2 is open; the back key leads from a screen to the races'
// main screen, and CAREER back to the hub.
TEST_F(RacesMenuScene, RaceTwoOpensOnceRaceOneIsFinished) {
  RewardCollected();
  w.store().SetInt("Level1", 1);
  w.store().SetFloat("Level1_BestTime", 65.25f);
  Load("MainMenu");
  ASSERT_NO_FATAL_FAILURE(ToRaceList());
  EXPECT_EQ(TextIn("Levels/List/Race 1/Best"), "BEST 1:05.25");
  EXPECT_EQ(TextIn("Levels/List/Race 2/Best"), "") << "a race never finished shows a time";
  EXPECT_FALSE(Locked(2));
  EXPECT_TRUE(Locked(3));
  EXPECT_EQ(Press(In("Levels/List/Race 3")), "");
  TapIn("Levels/List/Race 2");
  EXPECT_EQ(limo::levelSelection::levelName, "Level2");
  ASSERT_TRUE(ShownIn("Controls"));
  TapIn("Controls/Back");
  ASSERT_TRUE(ShownIn("Levels"));

  BackKey();
  EXPECT_TRUE(ShownIn("Main"));
  EXPECT_FALSE(ShownIn("Levels"));
  EXPECT_FALSE(w->quitRequested());
  TapIn("Main/Side Buttons/Credits");
  ASSERT_TRUE(ShownIn("Credits"));
  EXPECT_FALSE(ShownIn("Main"));
  TapIn("Credits/Back");
  EXPECT_TRUE(ShownIn("Main"));
  TapIn("Main/Side Buttons/Career");
  EXPECT_TRUE(Shown("Canvas/Hub"));
  EXPECT_FALSE(Shown(kRaces));
  EXPECT_EQ(Complaints(), "");
}

// Back from a race (the races' last screen was the loading screen) the menu opens on the
// races' main screen; otherwise on the hub.
TEST_F(RacesMenuScene, BackFromARaceTheMenuOpensOnTheRaces) {
  RewardCollected();
  for (const bool fromRace : {false, true}) {
    limo::MainMenuScreens::currentScreen = fromRace ? limo::MenuScreens::loadingmenu : limo::MenuScreens::mainmenu;
    Load("MainMenu");
    EXPECT_EQ(Shown(In("Main")), fromRace);
    EXPECT_EQ(Shown("Canvas/Hub"), !fromRace);
    EXPECT_EQ(limo::MainMenuScreens::currentScreen, limo::MenuScreens::mainmenu);
  }
}

// The showroom's buttons are blocks of its stage, hit by a ray from its camera: a click
// on the "next" block shows the next car; a purchase without the coins says why.
TEST_F(RacesMenuScene, TheShowroomBrowsesWithItsBlocks) {
  RewardCollected();
  limo::carSelection::carIndex = 0;
  Load("MainMenu");
  Tap("Canvas/Hub/Races");
  TapIn("Main/Play");
  TapIn("Vehicle Shop/Showroom");
  ASSERT_TRUE(ShownIn("Showroom"));
  EXPECT_FALSE(ShownIn("Vehicle Shop"));
  w.Seconds(1.2f);  // the stage's camera has slid in
  const auto click = [&](std::string_view block) {
    auto* camera = Object(In("Showroom/Stage/Camera"))->GetComponent<engine::Camera>();
    GameObject* target = Object(In("Showroom/Stage/" + std::string(block)));
    const engine::Vec3 screen = camera->WorldToScreenPoint(target->transform().position());
    const engine::Vec2 pixels{screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
    engine::Input& input = engine::Input::Of(w.world());
    input.Feed(engine::InputEvent::MouseMove(pixels));
    input.Feed(engine::InputEvent::MouseDown(0, pixels));
    w.Frames(1);
    input.Feed(engine::InputEvent::MouseUp(0, pixels));
    w.Frames(1);
  };
  click("next");
  EXPECT_EQ(limo::carSelection::carIndex, 1);
  EXPECT_EQ(TextIn("Showroom/Model"), "MODEL : Eagle");
  EXPECT_TRUE(ShownIn("Showroom/Stage/Cars/Car 1"));
  EXPECT_FALSE(ShownIn("Showroom/Stage/Cars/Car 0"));
  ASSERT_TRUE(ShownIn("Showroom/Stage/buycar"));
  click("buycar");
  EXPECT_TRUE(ShownIn("No Coins"));
  EXPECT_FALSE(ShownIn("Showroom"));
  limo::carSelection::carIndex = 0;
  EXPECT_EQ(Complaints(), "");
}

// The vehicle shop's camera circles the car on its turntable, keeping it in view; the
// showroom's camera slides in to its place the first time the showroom opens, then stays.
TEST_F(RacesMenuScene, TheGarageCameraCirclesTheCarAndTheShowroomCameraSlidesIn) {
  RewardCollected();
  Load("MainMenu");
  Tap("Canvas/Hub/Races");
  TapIn("Main/Play");
  ASSERT_TRUE(ShownIn("Vehicle Shop"));
  GameObject* garage = Object(In("Garage"));
  GameObject* orbit = Object(In("Garage/Camera"));
  const engine::Vec3 centre = garage->transform().position();
  const auto flat = [](engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}.Normalized(); };
  const engine::Vec3 before = orbit->transform().position();
  w.Seconds(2);
  const engine::Vec3 after = orbit->transform().position();
  EXPECT_NEAR(engine::Distance(after, centre), engine::Distance(before, centre), 0.05f) << "on its circle";
  const float turned = std::acos(engine::Dot(flat(before - centre), flat(after - centre))) * 180 / 3.14159265f;
  EXPECT_GT(turned, 15.0f);
  EXPECT_LT(turned, 35.0f);
  EXPECT_GT(engine::Dot(flat(orbit->transform().forward()), flat(centre - after)), 0.999f) << "facing the car";

  TapIn("Vehicle Shop/Showroom");
  ASSERT_TRUE(ShownIn("Showroom"));
  GameObject* stage = Object(In("Showroom/Stage/Camera"));
  const engine::Vec3 place = Object(In("Showroom/Stage"))->transform().position() + engine::Vec3{0, 1.2f, -8};
  EXPECT_GT(engine::Distance(stage->transform().position(), place), 1.0f) << "still on its way";
  w.Seconds(1.2f);
  EXPECT_LT(engine::Distance(stage->transform().position(), place), 1e-3f);
  EXPECT_FALSE(stage->GetComponent<limo::curveExample>()->enabled()) << "the slide is over";
  EXPECT_EQ(Complaints(), "");
}

// The daily reward opens on the first visit of a day and pays once, and the focus then
// waits on PLAY; the upgrade store
// sells a level of the magnet for the coins.
TEST_F(RacesMenuScene, TheDailyRewardPaysOnceADayAndTheStoreSellsUpgrades) {
  w.store().SetInt("AlreadyGivenDayCount", 2);
  w.store().SetInt("TotalCoins", 300);
  Load("MainMenu");
  Tap("Canvas/Hub/Races");
  ASSERT_TRUE(ShownIn("Daily Reward"));
  EXPECT_EQ(TextIn("Daily Reward/Box/Day"), "DAY 3");
  EXPECT_EQ(TextIn("Daily Reward/Box/Amount"), "+200");
  EXPECT_EQ(Press(In("Main/Play")), "") << "the reward does not shield the screen";
  TapIn("Daily Reward/Box/Collect");
  EXPECT_EQ(w->Find(In("Daily Reward")), nullptr) << "a collected reward closes for good";
  EXPECT_EQ(w->time().timeScale, 1.0f);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(TextIn("Coins/Value"), "500");
  EXPECT_EQ(w.store().GetInt("AlreadyGivenDayCount", 0), 3);
  w.Frames(5);
  EXPECT_EQ(engine::EventSystem::Of(w.world()).focus().focused(), Object(In("Main/Play"))->GetComponent<engine::Button>())
      << "the keyboard's focus is not on PLAY once the reward is collected";

  TapIn("Main/Side Buttons/Career");
  Tap("Canvas/Hub/Races");
  EXPECT_EQ(w->Find(In("Daily Reward")), nullptr) << "the reward opens again on the same day";
  EXPECT_EQ(Complaints(), "");

  TapIn("Main/Store");
  ASSERT_TRUE(ShownIn("Store"));
  w.Frames(5);
  EXPECT_EQ(engine::EventSystem::Of(w.world()).focus().focused(), Object(In("Store/Magnet/Buy"))->GetComponent<engine::Button>())
      << "the keyboard's focus is not on the first BUY of the store";
  EXPECT_EQ(TextIn("Store/Magnet/Price"), "500");
  TapIn("Store/Magnet/Buy");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(w.store().GetInt("MagnetPower", 0), 1);
  EXPECT_TRUE(ShownIn("Store/Magnet/Levels/Level 1/Bought"));
  EXPECT_FALSE(ShownIn("Store/Magnet/Levels/Level 2/Bought"));
  w.Frames(1);
  EXPECT_EQ(TextIn("Store/Magnet/Price"), "1000");
  TapIn("Store/Multiplier/Buy");
  ASSERT_TRUE(ShownIn("Store No Coins"));
  TapIn("Store No Coins/Box/OK");
  ASSERT_TRUE(ShownIn("Store"));
  TapIn("Store/Back");
  EXPECT_TRUE(ShownIn("Main"));
  // The store's BACK leaves the current screen as the store, so the first back key only
  // settles on the main screen; the next one, there, quits the game.
  BackKey();
  EXPECT_TRUE(ShownIn("Main"));
  EXPECT_FALSE(w->quitRequested());
  BackKey();
  EXPECT_TRUE(w->quitRequested()) << "the back key on the races' main screen quits the game";
  EXPECT_EQ(Complaints(), "");
}

}  // namespace
