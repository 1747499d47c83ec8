// The coin-shop menu's upgrade store: the two upgrades bought level by level with their
// rising prices, the top level, short coins, the saved levels' markers; and the
// home-and-exit panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/store_menu.h"
#include "game/menus/upgrade_levels.h"
#include "game/progress/total_coins.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::MainMenuScreens;
using limo::MenuScreens;
using limo::StoreMenu;
using Names = std::vector<std::string>;

// The coin-shop menu with its wallet and the upgrade store, four markers per upgrade
// (hidden, as a designer leaves them), on the store's screen.
class UpgradeStoreTest : public ::testing::Test {
 public:  // the upgrade table below names the fixture's members
  // The body runs once all members are initialised, so the wallet joins a world that already holds
  // the menu.
  UpgradeStoreTest() { wallet = w->CreateObject("Wallet")->AddComponent<limo::TotalCoins>(); }
  ~UpgradeStoreTest() override {
    // Both screen numbers are static, so they are put back for the next test.
    MainMenuScreens::currentScreen = MenuScreens::mainmenu;
    MainMenuScreens::lastScreen = MenuScreens::mainmenu;
  }

  /// Adds the store and starts the menu on the store's screen with `coins`.
  void Open(int coins) {
    // The balance is saved before the first frame, so the menu starts with these coins.
    w.store().SetInt("TotalCoins", coins);
    store = w->CreateObject("StoreButtons")->AddComponent<StoreMenu>();
    for (auto* markers : {&magnetMarkers, &multiplierMarkers}) {
      for (int i = 0; i < 4; ++i) {
        // Markers are children of the store's screen, created in level order; the tests read index
        // 0 as the first level.
        markers->push_back(w->CreateObject("Marker" + std::to_string(i), menu.store));
        markers->back()->SetActive(false);
      }
    }
    for (engine::GameObject* marker : magnetMarkers) store->MagnetIndicators.emplace_back(marker);
    for (engine::GameObject* marker : multiplierMarkers) store->multiplierIndicators.emplace_back(marker);
    magnetCost = w->CreateObject("MagnetCost", menu.store)->AddComponent<engine::Text>();
    multiplierCost = w->CreateObject("MultiplierCost", menu.store)->AddComponent<engine::Text>();
    magnetFull = w->CreateObject("MagnetFull", menu.store)->AddComponent<engine::Text>();
    multiplierFull = w->CreateObject("MultiplierFull", menu.store)->AddComponent<engine::Text>();
    store->magnetCostText = magnetCost;
    store->multiplierCostText = multiplierCost;
    store->MagnetFull = magnetFull;
    store->MultiplayerFull = multiplierFull;
    store->StoreMenuParent = menu.store;
    store->mainMenuParent = menu.main;
    store->unSufficentCoinsParent = menu.noCoins;
    // The first frame starts the components, and only then are the screens switched. Hiding them
    // earlier would leave the start code free to change what is shown. The second frame lets the
    // store run on its own screen.
    w.Frames(1);
    for (engine::GameObject* screen : menu.SwitchedScreens()) screen->SetActive(false);
    menu.store->SetActive(true);
    MainMenuScreens::currentScreen = MenuScreens::StoreMenu;
    w.Frames(1);
  }
  // The default of -1 tells a balance that was never written from a real zero.
  int Coins() { return w.store().GetInt("TotalCoins", -1); }
  static std::vector<bool> Shown(const std::vector<engine::GameObject*>& markers) {
    std::vector<bool> out;
    for (engine::GameObject* marker : markers) out.push_back(marker->activeSelf());
    return out;
  }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }

  limo::testing::TestWorld w;
  limo::testing::CoinShopMenu menu{w.world()};
  limo::TotalCoins* wallet = nullptr;
  StoreMenu* store = nullptr;
  std::vector<engine::GameObject*> magnetMarkers, multiplierMarkers;
  engine::Text* magnetCost = nullptr;
  engine::Text* multiplierCost = nullptr;
  engine::Text* magnetFull = nullptr;
  engine::Text* multiplierFull = nullptr;
};

TEST_F(UpgradeStoreTest, AFreshInstallBuysOneMagnetLevelAndThenRunsShort) {
  Open(700);
  EXPECT_EQ(magnetCost->text, "500");
  EXPECT_EQ(multiplierCost->text, " 1000");

  // 700 coins less the first price of 500 leave 200, and the price rises to 1000. The second click
  // therefore cannot be paid: coins and level stay put and the short-coins screen replaces the
  // store.
  store->OnButtonClick("Magnet");
  w.Frames(1);
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(w.store().GetInt("MagnetPower", -1), 1);
  EXPECT_EQ(magnetCost->text, "1000");
  EXPECT_EQ(Shown(magnetMarkers), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(menu.Shown(), (Names{"Store"}));
  EXPECT_TRUE(w.log().Contains("Clicked on buy item1"));

  store->OnButtonClick("Magnet");
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(w.store().GetInt("MagnetPower", -1), 1);
  EXPECT_EQ(menu.Shown(), (Names{"NoCoins"}));
  EXPECT_EQ(magnetFull->text, "");
  // The refused purchase clicks as well, so both presses are heard.
  EXPECT_EQ(Clicks(), 2);
}

// One row per upgrade. The pointers to members let a single test body reach either upgrade's
// markers and labels in the fixture, which is why those members are public.
struct Ladder {
  const char* button;
  const char* levelKey;
  const char* costKey;
  int total;  // coins of the four levels
  std::vector<engine::GameObject*> UpgradeStoreTest::*markers;
  engine::Text* UpgradeStoreTest::*full;
  engine::Text* UpgradeStoreTest::*otherFull;
};

class UpgradeLadderTest : public UpgradeStoreTest, public ::testing::WithParamInterface<Ladder> {};

TEST_P(UpgradeLadderTest, FourLevelsAtRisingPricesThenFullWhateverTheCoins) {
  const Ladder& l = GetParam();
  Open(100000);
  for (int level = 1; level <= 4; ++level) {
    store->OnButtonClick(l.button);
    EXPECT_EQ(w.store().GetInt(l.levelKey, -1), level);
  }
  EXPECT_EQ(Coins(), 100000 - l.total);
  // The saved price is that of a fifth level that is never sold. For the magnet, prices rising by
  // 500 give 500 + 1000 + 1500 + 2000 = 5000, and the next would be 2500, half the total. The
  // multiplier doubles each figure: 10000 and 5000.
  EXPECT_EQ(w.store().GetInt(l.costKey, -1), l.total / 2);
  EXPECT_EQ(Shown(this->*l.markers), (std::vector<bool>(4, true)));

  store->OnButtonClick(l.button);
  EXPECT_EQ(Coins(), 100000 - l.total);
  EXPECT_EQ(w.store().GetInt(l.levelKey, -1), 4);
  EXPECT_EQ((this->*l.full)->text, "Full");
  EXPECT_EQ((this->*l.otherFull)->text, "");

  // Writing the store alone is not enough for the wallet, which is told to update. The label is
  // emptied so that "Full" can only come from the click that follows.
  w.store().SetInt("TotalCoins", 0);
  wallet->UpdateCoins();
  (this->*l.full)->SetText("");
  store->OnButtonClick(l.button);
  EXPECT_EQ((this->*l.full)->text, "Full") << "the top level wins over short coins";
  EXPECT_EQ(menu.Shown(), (Names{"Store"}));
}

// The button names double as test name suffixes, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, UpgradeLadderTest,
    ::testing::Values(Ladder{"Magnet", "MagnetPower", "MagnetCost", 5000, &UpgradeStoreTest::magnetMarkers,
                             &UpgradeStoreTest::magnetFull, &UpgradeStoreTest::multiplierFull},
                      Ladder{"BuyMultiplier", "Multiplier", "MultiplierCost", 10000,
                             &UpgradeStoreTest::multiplierMarkers, &UpgradeStoreTest::multiplierFull,
                             &UpgradeStoreTest::magnetFull}),
    [](const auto& test) { return std::string(test.param.button); });

TEST_F(UpgradeStoreTest, TheStoreOpensWithTheMarkersOfTheSavedLevels) {
  w.store().SetInt("MagnetPower", 2);
  // Only the price is saved, without a level. The store must show 4000 and no markers, so the
  // price comes from its own key and is not worked out from the level.
  w.store().SetInt("MultiplierCost", 4000);
  Open(0);
  EXPECT_EQ(Shown(magnetMarkers), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Shown(multiplierMarkers), (std::vector<bool>(4, false)));
  EXPECT_EQ(multiplierCost->text, " 4000");
}

TEST_F(UpgradeStoreTest, BackShowsTheMainScreenAndLeavesTheScreenNumber) {
  Open(0);
  store->OnButtonClick("Back");
  EXPECT_EQ(menu.Shown(), (Names{"Main"}));
  // Going back switches the roots only; the screen number still says store, and code that reads it
  // must allow for that.
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::StoreMenu);
  EXPECT_EQ(Clicks(), 1);
  // Button names match exactly, case included: "magnet" is not "Magnet", and "Multiplier" is a
  // saved key while the button is "BuyMultiplier". Unknown names neither click nor change the
  // screen.
  for (const char* other : {"", "magnet", "Multiplier", "YES"}) store->OnButtonClick(other);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(menu.Shown(), (Names{"Main"}));
}

TEST(UpgradeLevelsPanel, HomeLoadsTheMainMenuAndExitQuits) {
  limo::testing::TestWorld w;
  limo::testing::MenuAndLevelScenes scenes{w.world()};
  std::string error;
  // Leaves the main menu first, since the fixture has already loaded it and going home would
  // otherwise change nothing visible.
  ASSERT_TRUE(engine::SceneManager::Of(w.world()).LoadSceneNow("Level2", error)) << error;
  auto* panel = w->CreateObject("Panel")->AddComponent<limo::Upgradelevels>();
  panel->OnbuttonClick("home");
  panel->OnbuttonClick("Home");
  EXPECT_FALSE(w->quitRequested());
  w.Frames(5);
  EXPECT_EQ(w->sceneName, "MainMenu");

  // The first panel belonged to the scene that was just replaced, so a new one is made in the
  // loaded scene and the old pointer is dropped.
  panel = w->CreateObject("Panel")->AddComponent<limo::Upgradelevels>();
  panel->OnbuttonClick("Exit");
  EXPECT_TRUE(w->quitRequested());
}

}  // namespace
