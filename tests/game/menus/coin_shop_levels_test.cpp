// The coin-shop menu's way into a level: the level list and its locks, the control
// choice, and the loading of the chosen level's scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/ads/integration_manager.h"
#include "game/menus/control_selection.h"
#include "game/menus/level_selection_screen.h"
#include "game/menus/lock_levels.h"
#include "game/menus/main_menu_screens.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::ControlSelection;
using limo::levelSelection;
using limo::MainMenuScreens;
using limo::MenuScreens;
using Names = std::vector<std::string>;

// The menu scene loaded from a content folder that also holds the level scenes, with
// the coin-shop screens, the level list and the control selection, started.
class CoinShopLevelsTest : public ::testing::Test {
 protected:
  // The screens are wired by hand because no scene file does it here, and the single frame at the
  // end lets the components start with every reference already set.
  CoinShopLevelsTest() {
    // The level name is static and outlives a world, so a choice recorded by an earlier test would
    // otherwise still be in it.
    levelSelection::levelName.clear();
    playerMeshes = w->CreateObject("PlayerMeshes");
    levels = menu.levels->AddComponent<levelSelection>();
    levels->LevelSelectionParent = menu.levels;
    levels->PlayerSelectionMenu = menu.vehicleShop;
    levels->controllselection_parent = menu.controls;
    levels->playermeshobgects = playerMeshes;
    controls = w->CreateObject("ControlButtons")->AddComponent<ControlSelection>();
    controls->LoadingMenuParent = menu.loading;
    controls->LevelSelectionParent = menu.levels;
    controls->ControlSelectionParent = menu.controls;
    controls->TotalCoinsParent = menu.coins;
    bridge = w->CreateObject("Ads")->AddComponent<limo::IntegrationManager>();
    w.Frames(1);
  }
  // These statics are put back because the next test in the same process would otherwise begin on
  // this test's screen and level.
  ~CoinShopLevelsTest() override {
    levelSelection::levelName.clear();
    MainMenuScreens::currentScreen = MenuScreens::mainmenu;
    MainMenuScreens::lastScreen = MenuScreens::mainmenu;
  }

  /// The level list shown alone, as the vehicle shop leaves it.
  void OnLevelList() {
    // Each switched screen is turned on only if it is the level list. The store is not among them,
    // which is why the lists expected below still contain "Store".
    for (engine::GameObject* screen : menu.SwitchedScreens()) screen->SetActive(screen == menu.levels);
    menu.coins->SetActive(true);
    playerMeshes->SetActive(false);
    MainMenuScreens::currentScreen = MenuScreens::LevelSelectionMenu;
    w.Frames(1);
  }
  /// The control selection shown alone, as a level choice would leave it.
  void OnControlChoice() {
    for (engine::GameObject* screen : menu.SwitchedScreens()) screen->SetActive(screen == menu.controls);
    menu.coins->SetActive(true);
    MainMenuScreens::currentScreen = MenuScreens::ControllSelection;
    // The level is written straight into the static, so the mode tests load Level4 without
    // depending on the level buttons.
    levelSelection::levelName = "Level4";
    w.Frames(1);
  }
  // Counts since the world was made, not since the last call, so a test's expected number covers
  // all of its button presses.
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }

  // Has to stay ahead of the scenes and the menu, because their initializers take this world and
  // members are built in declaration order.
  limo::testing::TestWorld w;
  limo::testing::MenuAndLevelScenes scenes{w.world()};
  limo::testing::CoinShopMenu menu{w.world()};
  engine::GameObject* playerMeshes = nullptr;
  levelSelection* levels = nullptr;
  ControlSelection* controls = nullptr;
  limo::IntegrationManager* bridge = nullptr;
};

// A level button leads to the control choice; only a mode there loads the level.
TEST_F(CoinShopLevelsTest, ALevelButtonRecordsThatLevelAndShowsTheControlChoice) {
  OnLevelList();
  levels->OnButtonClick("Level3");
  EXPECT_EQ(levelSelection::levelName, "Level3");
  EXPECT_EQ(menu.Shown(), (Names{"Controls", "Store"}));
  EXPECT_TRUE(menu.coins->activeSelf());
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::ControllSelection);
  EXPECT_TRUE(bridge->events().empty());
  EXPECT_EQ(Clicks(), 1);
  // Five seconds is longer than the wait after a mode choice, which lies between 4.4 and 4.6
  // seconds, so a load started by the level button would be seen here.
  w.Seconds(5);
  EXPECT_EQ(w->sceneName, "MainMenu") << "the level loads before a control is chosen";
  controls->OnButtonClick("ButtonMode");
  w.Seconds(4.6f);
  w.Frames(3);
  EXPECT_EQ(w->sceneName, "Level3");
}

TEST_F(CoinShopLevelsTest, BackReturnsToTheVehicleShopWithItsVehicles) {
  OnLevelList();
  levels->OnButtonClick("Back");
  EXPECT_EQ(menu.Shown(), (Names{"VehicleShop", "Store"}));
  // OnLevelList() hid the vehicles, so finding them active shows that Back turned them on again.
  EXPECT_TRUE(playerMeshes->activeSelf());
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::playerSelectionMenu);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(levelSelection::levelName.empty());
}

TEST_F(CoinShopLevelsTest, NamesThatAreNoLevelSceneDoNothing) {
  OnLevelList();
  // The near misses cover the numbers 0 and 10, a lower-case first letter, a missing number and an
  // extra letter. One world serves them all, so the checks after the loop cover the whole list.
  for (const char* name : {"", "Level0", "Level10", "level3", "Level", "Levels3", "Play"}) {
    levels->OnButtonClick(name);
    EXPECT_EQ(menu.Shown(), (Names{"Levels", "Store"})) << name;
  }
  EXPECT_TRUE(levelSelection::levelName.empty());
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(bridge->events().empty());
}

struct ModeButton {
  const char* button;
  int mode;
};

class ModeChoiceTest : public CoinShopLevelsTest, public ::testing::WithParamInterface<ModeButton> {};

TEST_P(ModeChoiceTest, ShowsLoadingSavesTheModeAndLoadsTheLevelLater) {
  OnControlChoice();
  controls->OnButtonClick(GetParam().button);
  EXPECT_EQ(menu.Shown(), (Names{"Loading", "Store"}));
  EXPECT_FALSE(menu.coins->activeSelf());
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::loadingmenu);
  // The fallback 0 is neither of the two modes, so a setting that was never written fails the
  // check.
  EXPECT_EQ(w.store().GetInt("selectionMode", 0), GetParam().mode);
  EXPECT_EQ(Clicks(), 2) << "the choice clicks twice";
  // The two waits bracket the delay: at 4.4 seconds the menu scene must still be there, and at 4.6
  // the load is due. The frames after that give the scene change time to finish.
  w.Seconds(4.4f);
  EXPECT_EQ(w->sceneName, "MainMenu") << "the loading screen shows first";
  EXPECT_TRUE(bridge->events().empty());
  w.Seconds(0.2f);
  w.Frames(3);
  EXPECT_EQ(w->sceneName, "Level4");
  EXPECT_EQ(bridge->events(), std::vector<limo::EventName>{limo::EventName::OnLoading});
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeChoiceTest,
                         ::testing::Values(ModeButton{"JoyStickMode", 1}, ModeButton{"ButtonMode", 2}),
                         [](const auto& test) { return std::string(test.param.button); });

TEST_F(CoinShopLevelsTest, ControlBackReturnsToTheLevelListWithoutSavingAMode) {
  OnControlChoice();
  controls->OnButtonClick("Back");
  EXPECT_EQ(menu.Shown(), (Names{"Levels", "Store"}));
  EXPECT_TRUE(menu.coins->activeSelf());
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::LevelSelectionMenu);
  EXPECT_FALSE(w.store().HasKey("selectionMode"));
  EXPECT_EQ(Clicks(), 2);
  // "Joystick" is not the button name "JoyStickMode", so it must start no load; five seconds would
  // be enough for one to show.
  controls->OnButtonClick("Joystick");
  w.Seconds(5);
  EXPECT_EQ(w->sceneName, "MainMenu");
  EXPECT_EQ(menu.Shown(), (Names{"Levels", "Store"}));
}

TEST_F(CoinShopLevelsTest, TheFirstControlSelectionStaysTheOne) {
  // The fixture has already run a frame with its own control selection, so this one starts second
  // and must not take over the shared instance.
  auto* later = w->CreateObject("LaterControls")->AddComponent<ControlSelection>();
  w.Frames(1);
  EXPECT_EQ(ControlSelection::instance.get(), controls);
  EXPECT_NE(ControlSelection::instance.get(), later);
}

TEST(LevelLocks, ALockGoesWhenItsLevelIsOpen) {
  // For level 1 the lock goes whatever is saved; for another level only a saved 1 removes it, and
  // a missing key counts as locked just like 0.
  const struct {
    bool level1;
    int saved;  // -1: never written
    bool removed;
  } cases[] = {{false, -1, false}, {false, 0, false}, {false, 1, true}, {true, -1, true}, {true, 0, true}};
  for (const auto& c : cases) {
    limo::testing::TestWorld w;
    if (c.saved >= 0) w.store().SetInt("Level2", c.saved);
    auto* lock = w->CreateObject("Lock")->AddComponent<limo::LockLevels>();
    lock->LocklevelName = "Level2";
    lock->isThisForLevel1 = c.level1;
    // The lock may destroy its own object during the frame. The reference then tests as empty,
    // where a raw pointer would be left dangling.
    engine::Ref<engine::GameObject> object = &lock->gameObject();
    w.Frames(1);
    EXPECT_EQ(!object, c.removed) << c.level1 << " " << c.saved;
  }
}

}  // namespace
