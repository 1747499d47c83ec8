// The coin-shop menu's vehicle shop and its buy pop-up: browsing, what an owned vehicle
// writes to "VehicleIndex", buying with and without enough coins; and the 3D showroom,
// whose buttons are scene objects under the pointer and whose cars are bought through
// the same pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/menus/buy_pop_up.h"
#include "game/menus/car_selection.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/player_selection.h"
#include "game/progress/total_coins.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::buyPopUP;
using limo::carSelection;
using limo::MainMenuScreens;
using limo::MenuScreens;
using limo::Playerselection;
using Names = std::vector<std::string>;

// The coin-shop menu with its wallet, the shop (eight models, labels, buy and select
// buttons) and the buy pop-up, started on the shop's screen.
class VehicleShopTest : public ::testing::Test {
 protected:
  VehicleShopTest() {
    // The shown vehicle and the pending offer are static and outlive a world, so both are reset
    // before the components that use them are created.
    Playerselection::PlayerIndex = 0;
    buyPopUP::Offer({});
    wallet = w->CreateObject("Wallet")->AddComponent<limo::TotalCoins>();
    shop = w->CreateObject("ShopButtons")->AddComponent<Playerselection>();
    for (int i = 0; i < 8; ++i) {
      models.push_back(w->CreateObject("Model" + std::to_string(i), menu.vehicleShop));
      // The position in this list is the vehicle number, so model 4 must be the fifth entry.
      shop->PlayerMeshObjs.emplace_back(models.back());
    }
    name = w->CreateObject("Name", menu.vehicleShop)->AddComponent<engine::Text>();
    price = w->CreateObject("Price", menu.vehicleShop)->AddComponent<engine::Text>();
    buy = w->CreateObject("Buy", menu.vehicleShop);
    select = w->CreateObject("Select", menu.vehicleShop);
    shop->PlayerNameText = name;
    shop->PlayerPriceDisplayText = price;
    shop->buyButton = buy;
    shop->playButton = select;
    shop->PlayerSelectionMenu = menu.vehicleShop;
    shop->LevelSelectionParent = menu.levels;
    shop->MainMenuParent = menu.main;
    shop->buyPopUp = menu.buyPopUp;
    shop->UnsufficentCoinsForPlayerselection = menu.noCoinsForVehicle;
    // The pop-up gets the same select and buy objects as the shop, because its yes has to swap
    // them for a vehicle just bought.
    popUp = w->CreateObject("PopUpButtons")->AddComponent<buyPopUP>();
    popUp->PlayerSelectionMenuParent = menu.vehicleShop;
    popUp->buyPopUpMenuParent = menu.buyPopUp;
    popUp->SelectBtn = select;
    popUp->BuyBtn = buy;
    // The components start up in this frame. OnShop() follows it, so the shop's screen is showing
    // whatever start-up did to the menu.
    w.Frames(1);
    OnShop();
  }
  // Puts the static state back for the next test in the process. carIndex is reset only here and
  // not in the constructor, so the showroom tests that expect car 0 rely on it.
  ~VehicleShopTest() override {
    Playerselection::PlayerIndex = 0;
    carSelection::carIndex = 0;
    buyPopUP::Offer({});
    MainMenuScreens::currentScreen = MenuScreens::mainmenu;
    MainMenuScreens::lastScreen = MenuScreens::mainmenu;
  }

  void OnShop() {
    // Switches the objects and then the static screen value by hand. Both must agree, since the
    // shop's own buttons change them together and the tests check both.
    for (engine::GameObject* screen : menu.SwitchedScreens()) screen->SetActive(screen == menu.vehicleShop);
    menu.store->SetActive(false);
    MainMenuScreens::currentScreen = MenuScreens::playerSelectionMenu;
  }
  void SetCoins(int coins) {
    // The store is written first and the wallet is updated after it, so that its totalCoins does
    // not lag behind the saved balance.
    w.store().SetInt("TotalCoins", coins);
    wallet->UpdateCoins();
  }
  /// Browses with "Next" until vehicle `index` is shown.
  void Show(int index) {
    while (Playerselection::PlayerIndex != index) shop->OnButtonClick("Next");
  }
  // Returns all visible models and not just the first, so a test also notices when a previous
  // model was left on.
  std::vector<int> ModelsShown() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
      if (models[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i);
    }
    return out;
  }
  void Back() {
    // The key is held for one frame and released in the next, so that a later press counts as a
    // new one.
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::Escape));
    w.Frames(1);
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(engine::Key::Escape));
    w.Frames(1);
  }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }

  // Must stay above menu, whose initialiser already needs the world; members are built in the
  // order they are declared.
  limo::testing::TestWorld w;
  limo::testing::CoinShopMenu menu{w.world()};
  limo::TotalCoins* wallet = nullptr;
  Playerselection* shop = nullptr;
  buyPopUP* popUp = nullptr;
  std::vector<engine::GameObject*> models;
  engine::Text* name = nullptr;
  engine::Text* price = nullptr;
  engine::GameObject* buy = nullptr;
  engine::GameObject* select = nullptr;
};

// Back in the shop later in the process (a new menu scene): it shows the vehicle it
// left off at, so that "Buy" and "Select" act on the vehicle the player sees.
TEST_F(VehicleShopTest, ReopeningShowsTheVehicleLastShownWithItsLabels) {
  // Marks vehicle 4 as owned without going through a purchase.
  w.store().SetInt(Playerselection::PurchaseKey(4), 1);
  Show(4);
  shop->gameObject().SetActive(false);
  // The label, the models and the saved index are all made stale while the shop is hidden. What is
  // expected below can therefore only come from the reopening.
  name->SetText(" SPEEDSTER  ::  160km/h");
  for (engine::GameObject* model : models) model->SetActive(model == models[0]);
  w.store().SetInt("VehicleIndex", 0);
  shop->gameObject().SetActive(true);
  EXPECT_EQ(ModelsShown(), std::vector<int>{4});
  EXPECT_EQ(name->text, "MUSCLE : 220km/h");
  EXPECT_EQ(price->text, "UnLocked ");
  EXPECT_TRUE(select->activeSelf());
  EXPECT_EQ(w.store().GetInt("VehicleIndex", -1), 4);
}

TEST_F(VehicleShopTest, BrowsingShowsOneModelWithItsLabelsAndChoosesOwnedVehiclesOnly) {
  w.store().SetInt(Playerselection::PurchaseKey(2), 1);
  // Neither the starting vehicle nor an owned one, so the first case shows that reaching vehicle 0
  // really writes the key.
  w.store().SetInt("VehicleIndex", 5);
  // The saved index carries over from case to case. Vehicle 0 writes 0, the unowned 7 and 1 leave
  // it, the owned 2 writes 2, and the unowned 3 leaves that 2 in place.
  const struct {
    int from;
    const char* button;
    int shown;
    const char* name;
    const char* price;
    bool owned;
    int vehicleIndex;  // "VehicleIndex" afterwards
  } cases[] = {
      {7, "Next", 0, " SPEEDSTER  ::  160km/h", "FREE ", true, 0},
      {0, "Previous", 7, "SONIC 2000 : 400km/h", "15000 ", false, 0},
      {0, "Next", 1, " VOLCANO  ::  170km/h", "1000 ", false, 0},
      {1, "Next", 2, " EAGLE  ::  200km/h", "UnLocked ", true, 2},
      {2, "Next", 3, "JET : 210KM/H", "4000 ", false, 2},
      {4, "Previous", 3, "JET : 210KM/H", "4000 ", false, 2},
  };
  int clicks = 0;
  for (const auto& c : cases) {
    // Set directly, without a redraw, so each case steps from its own vehicle: 7 goes forward to
    // 0, and 0 goes back to 7.
    Playerselection::PlayerIndex = c.from;
    shop->OnButtonClick(c.button);
    EXPECT_EQ(Clicks(), ++clicks);
    EXPECT_EQ(Playerselection::PlayerIndex, c.shown) << c.from << c.button;
    EXPECT_EQ(ModelsShown(), std::vector<int>{c.shown}) << c.from << c.button;
    EXPECT_EQ(name->text, c.name) << c.from << c.button;
    EXPECT_EQ(price->text, c.price) << c.from << c.button;
    EXPECT_EQ(select->activeSelf(), c.owned) << c.from << c.button;
    // Exactly one of the two buttons is visible at a time.
    EXPECT_EQ(buy->activeSelf(), !c.owned) << c.from << c.button;
    EXPECT_EQ(w.store().GetInt("VehicleIndex", -1), c.vehicleIndex) << c.from << c.button;
  }
}

TEST_F(VehicleShopTest, ExactlyEnoughCoinsBuyTheVehicleAndOnlyItUnlocks) {
  // Vehicle 6 costs 9000, so this is the smallest balance that can buy it.
  SetCoins(9000);
  Show(6);
  shop->OnButtonClick("Buy");
  EXPECT_EQ(menu.Shown(), (Names{"BuyPopUp"}));
  EXPECT_EQ(buyPopUP::PlayerCost, 9000);
  // The same screen value is used for the confirmation, even though the coins suffice here.
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::UnSufficentCoinsMenu);
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 9000) << "nothing is charged before the yes";
  // Browsing and "Buy" have clicked already, so the yes is counted from this point.
  const int clicks = Clicks();

  popUp->OnButtonClick("YES");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 0);
  // The wallet's own total has to follow the saved balance, not just the store.
  EXPECT_EQ(wallet->totalCoins, 0);
  EXPECT_EQ(w.store().GetInt(Playerselection::PurchaseKey(6), 0), 1);
  EXPECT_EQ(w.store().GetInt("VehicleIndex", -1), 6);
  EXPECT_EQ(menu.Shown(), (Names{"VehicleShop"}));
  EXPECT_TRUE(select->activeSelf());
  EXPECT_FALSE(buy->activeSelf());

  // Eight steps from vehicle 6 go once round the list, through 7 and 0, and end on 6 again.
  // Vehicle 0 reads "FREE " and so does not count as unlocked.
  for (int i = 0; i < 8; ++i) {
    shop->OnButtonClick("Next");
    EXPECT_EQ(price->text == "UnLocked ", Playerselection::PlayerIndex == 6) << Playerselection::PlayerIndex;
  }
}

TEST_F(VehicleShopTest, ShortCoinsShowTheNoticeWhichTheBackKeyLeavesForTheMainScreen) {
  // One coin short of the 9000 that vehicle 6 costs.
  SetCoins(8999);
  Show(6);
  shop->OnButtonClick("Buy");
  EXPECT_EQ(menu.Shown(), (Names{"NoCoinsForVehicle"}));
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 8999);
  Back();
  EXPECT_EQ(menu.Shown(), (Names{"Main"}));
  // The key is absent altogether, so the refused purchase did not even write a 0.
  EXPECT_FALSE(w.store().HasKey(Playerselection::PurchaseKey(6)));
}

TEST_F(VehicleShopTest, NoBuysNothingAndAnAnsweredPopUpChargesNoMore) {
  SetCoins(20000);
  // Vehicle 7 costs 15000, which 20000 coins cover, so only the "NO" stops the first purchase.
  Show(7);
  shop->OnButtonClick("Buy");
  popUp->OnButtonClick("NO");
  EXPECT_EQ(menu.Shown(), (Names{"VehicleShop"}));
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 20000);
  EXPECT_FALSE(w.store().HasKey(Playerselection::PurchaseKey(7)));
  EXPECT_TRUE(buy->activeSelf());

  shop->OnButtonClick("Buy");
  popUp->OnButtonClick("YES");
  // The first yes uses up the offer, so the second finds nothing to charge: 20000 less 15000
  // leaves 5000.
  popUp->OnButtonClick("YES");
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 5000) << "one purchase, one charge";
}

TEST_F(VehicleShopTest, TheFreeVehicleIsNotSoldAndOtherButtonsSwitchScreens) {
  SetCoins(20000);
  // The shop stands on vehicle 0, which is free, so "Buy" opens neither the confirmation nor the
  // notice.
  shop->OnButtonClick("Buy");
  EXPECT_EQ(menu.Shown(), (Names{"VehicleShop"}));
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 20000);

  const struct {
    const char* button;
    engine::GameObject* shown;
    MenuScreens screen;
  } cases[] = {{"Select", menu.levels, MenuScreens::LevelSelectionMenu}, {"Back", menu.main, MenuScreens::mainmenu}};
  for (const auto& c : cases) {
    // The previous button has left the shop, so each case has to return to it first.
    OnShop();
    const int clicks = Clicks();
    shop->OnButtonClick(c.button);
    EXPECT_EQ(menu.Shown(), (Names{c.shown->name})) << c.button;
    EXPECT_EQ(MainMenuScreens::currentScreen, c.screen) << c.button;
    EXPECT_EQ(Clicks(), clicks + 1) << c.button;
  }

  OnShop();
  const int clicks = Clicks();
  // Button names are matched exactly, including case. "YES" is an answer for the pop-up and means
  // nothing to the shop, and an unknown name makes no click.
  for (const char* other : {"", "select", "NEXT", "YES"}) shop->OnButtonClick(other);
  popUp->OnButtonClick("Yes");
  EXPECT_EQ(menu.Shown(), (Names{"VehicleShop"}));
  EXPECT_EQ(Clicks(), clicks);
}

// The showroom in front of its camera: five button objects with colliders and
// renderers, six models and the three labels, on top of the shop's set-up.
class ShowroomTest : public VehicleShopTest {
 protected:
  // The base constructor has already built the shop, the wallet and the pop-up. The showroom
  // shares that wallet and pop-up, so its purchases go through the same objects.
  ShowroomTest() {
    room = w->CreateObject("Showroom");
    engine::GameObject* eye = w->CreateObject("UiCamera");
    camera = eye->AddComponent<engine::Camera>();
    menuObj = w->CreateObject("ShowroomMenu");
    loadingObj = w->CreateObject("ShowroomLoading");
    normal = engine::Material::Solid(engine::Color{1, 1, 1, 1}, "Normal");
    pressed = engine::Material::Solid(engine::Color{1, 0, 0, 1}, "Pressed");
    cars = room->AddComponent<carSelection>();
    // The five buttons stand side by side in front of the camera, at x = -4, -2, 0, 2 and 4, so
    // that a pointer placed on one does not meet another.
    float x = -4;
    for (std::string_view button : carSelection::kButtonNames) {
      // Each object carries its button's name, which is how Tap() finds it in the world.
      engine::GameObject* object = w->CreateObject(std::string(button), room);
      object->transform().SetPosition({x, -2, 10});
      x += 2;
      object->AddComponent<engine::BoxCollider>();
      buttons.push_back(object->AddComponent<engine::MeshRenderer>());
      buttons.back()->material = normal;
      // Added in the order of kButtonNames, so a renderer's position matches its button's.
      cars->buttonRenders.emplace_back(buttons.back());
    }
    for (int i = 0; i < 6; ++i) cars->carMeshObjs.emplace_back(w->CreateObject("Car" + std::to_string(i), room));
    model = w->CreateObject("Model", room)->AddComponent<engine::Text>();
    speed = w->CreateObject("Speed", room)->AddComponent<engine::Text>();
    carPrice = w->CreateObject("CarPrice", room)->AddComponent<engine::Text>();
    cars->headingText = model;
    cars->carSpeedDisplayText = speed;
    cars->carPriceDisplayText = carPrice;
    cars->uiCamera = camera;
    // The first entry is the resting look and the second the pressed one.
    cars->buttonTexture = {normal, pressed};
    carBuy = w->CreateObject("CarBuy", room);
    carPlay = w->CreateObject("CarPlay", room);
    cars->buyButton = carBuy;
    cars->playButton = carPlay;
    cars->buyPopUp = menu.buyPopUp;
    cars->loadingLevelObj = loadingObj;
    cars->menuObj = menuObj;
    menuObj->SetActive(false);
    loadingObj->SetActive(false);
    // The base set-up left the shop showing. It is hidden so that a test can tell whether the
    // pop-up returns to the showroom or to the shop.
    menu.vehicleShop->SetActive(false);
    w.Frames(1);
  }

  /// The pointer over button `name`, pressed for a frame, then let go there.
  void Tap(std::string_view name, bool release = true) {
    engine::Vec3 screen = camera->WorldToScreenPoint(w->Find(std::string(name))->transform().position());
    // Projected points and pointer events count y from opposite edges, so it is flipped within a
    // height of 720: a y of 200 becomes 520.
    engine::Vec2 pixels{screen.x, 720.0f - screen.y};
    engine::Input& input = engine::Input::Of(w.world());
    input.Feed(engine::InputEvent::MouseMove(pixels));
    input.Feed(engine::InputEvent::MouseDown(0, pixels));
    w.Frames(1);
    // Leaves the button held down, so a test can look at the state between the press and the
    // release.
    if (!release) return;
    input.Feed(engine::InputEvent::MouseUp(0, pixels));
    w.Frames(1);
  }
  void KeyTap(engine::Key key) {
    // One frame down and one frame up, so the next tap of the same key is a fresh press.
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(key));
    w.Frames(1);
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(key));
    w.Frames(1);
  }
  std::vector<std::string> PressedLooks() const {
    std::vector<std::string> out;
    for (engine::MeshRenderer* button : buttons) {
      // Compares the material pointers and not their colours, so the showroom must assign the very
      // object it was given in buttonTexture.
      if (button->material == pressed) out.push_back(button->gameObject().name);
    }
    return out;
  }

  engine::GameObject* room = nullptr;
  engine::Camera* camera = nullptr;
  carSelection* cars = nullptr;
  std::vector<engine::MeshRenderer*> buttons;
  std::shared_ptr<engine::Material> normal, pressed;
  engine::Text* model = nullptr;
  engine::Text* speed = nullptr;
  engine::Text* carPrice = nullptr;
  engine::GameObject* carBuy = nullptr;
  engine::GameObject* carPlay = nullptr;
  engine::GameObject* menuObj = nullptr;
  engine::GameObject* loadingObj = nullptr;
};

TEST_F(ShowroomTest, AButtonLooksPressedUntilReleasedAndActsOnTheRelease) {
  Tap("next", false);
  EXPECT_EQ(PressedLooks(), Names{"next"});
  EXPECT_TRUE(w.log().Contains("mouse hit on next"));
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(carSelection::carIndex, 0) << "nothing happens before the release";

  // Released where the pointer already is, so the release falls on the button that was pressed.
  engine::Input::Of(w.world()).Feed(engine::InputEvent::MouseUp(0, engine::Input::Of(w.world()).mousePosition()));
  w.Frames(1);
  EXPECT_TRUE(PressedLooks().empty());
  EXPECT_EQ(carSelection::carIndex, 1);
  EXPECT_EQ(model->text, "MODEL : Eagle");
  EXPECT_EQ(speed->text, "Top speed : 130 kmh");
  EXPECT_EQ(carPrice->text, "PRice  :     1000 ");
  EXPECT_TRUE(carBuy->activeSelf());
  EXPECT_FALSE(carPlay->activeSelf());

  // The first tap goes from car 1 to 0 and the second wraps to 5, the last of the six.
  Tap("previous");
  Tap("previous");
  EXPECT_EQ(carSelection::carIndex, 5);
  EXPECT_EQ(model->text, "MODEL : Truck");
  EXPECT_EQ(carPrice->text, "PRice  :     7000 ");

  // This button looks and sounds like the others, but its release neither changes the car nor
  // leaves the showroom.
  Tap("wwq");
  EXPECT_EQ(carSelection::carIndex, 5);
  EXPECT_TRUE(room->activeSelf());
  // One press of "next", two of "previous" and one of "wwq".
  EXPECT_EQ(Clicks(), 4);
}

TEST_F(ShowroomTest, APressBesideTheButtonsIsNoClick) {
  engine::Input& input = engine::Input::Of(w.world());
  // Near the corner of the screen, away from the row of buttons.
  input.Feed(engine::InputEvent::MouseMove({20, 20}));
  input.Feed(engine::InputEvent::MouseDown(0, {20, 20}));
  w.Frames(1);
  input.Feed(engine::InputEvent::MouseUp(0, {20, 20}));
  w.Frames(1);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(carSelection::carIndex, 0);
}

// A balance, and whether the showroom should offer the car for it or show the notice instead.
struct CarPurchase {
  int coins;
  bool offered;
};

// Takes the whole showroom set-up and adds the parameter, so each balance runs in a fresh world.
class ShowroomPurchaseTest : public ShowroomTest, public ::testing::WithParamInterface<CarPurchase> {};

// Car 5 is labelled 7000 but sold for 6000; with less the notice says why.
TEST_P(ShowroomPurchaseTest, TheTruckIsSoldForWhatItIsComparedWith) {
  SetCoins(GetParam().coins);
  // The showroom set-up leaves this reference unset, so the test that needs the notice supplies
  // it.
  cars->notEnoughCoins = menu.noCoinsForVehicle;
  menu.noCoinsForVehicle->SetActive(false);
  // Chosen directly and not by browsing, so the purchase has to go by the index and not by what
  // the labels show.
  carSelection::carIndex = 5;
  Tap("buycar");
  EXPECT_FALSE(room->activeSelf());
  EXPECT_EQ(menu.buyPopUp->activeSelf(), GetParam().offered);
  EXPECT_EQ(menu.noCoinsForVehicle->activeSelf(), !GetParam().offered);
  if (!GetParam().offered) return;

  popUp->OnButtonClick("YES");
  // 6500 coins leave 500 and 6000 leave 0.
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), GetParam().coins - 6000);
  EXPECT_EQ(w.store().GetInt(carSelection::PurchaseKey(5), 0), 1);
  // Cars and shop vehicles are recorded under separate keys. A car bought through the shared
  // pop-up must not choose a shop vehicle, nor unlock vehicle 0, which PlayerIndex still points
  // at.
  EXPECT_FALSE(w.store().HasKey("VehicleIndex"));
  EXPECT_FALSE(w.store().HasKey(Playerselection::PurchaseKey(0)));
  EXPECT_TRUE(room->activeSelf()) << "the pop-up returns to the showroom";
  EXPECT_FALSE(menu.buyPopUp->activeSelf());
  EXPECT_FALSE(menu.vehicleShop->activeSelf());
  EXPECT_TRUE(carPlay->activeSelf());
  EXPECT_FALSE(carBuy->activeSelf());
}

// 6000 and 5999 lie on either side of the limit. The balance becomes the test's name, so each
// value may appear only once.
INSTANTIATE_TEST_SUITE_P(Coins, ShowroomPurchaseTest,
                         ::testing::Values(CarPurchase{6500, true}, CarPurchase{6000, true}, CarPurchase{5999, false}),
                         [](const auto& test) { return std::to_string(test.param.coins); });

TEST_F(ShowroomTest, NoReturnsToTheShowroomWithTheCarStillForSale) {
  SetCoins(5000);
  // The shop is left on a vehicle that is not owned, so a pop-up that mixed up shop and showroom
  // would show in that vehicle's key.
  Playerselection::PlayerIndex = 3;
  carSelection::carIndex = 1;
  Tap("buycar");
  popUp->OnButtonClick("NO");
  EXPECT_TRUE(room->activeSelf());
  EXPECT_FALSE(menu.vehicleShop->activeSelf());
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 5000);
  EXPECT_FALSE(w.store().HasKey(carSelection::PurchaseKey(1)));
  EXPECT_FALSE(w.store().HasKey(Playerselection::PurchaseKey(3)));
  EXPECT_TRUE(carBuy->activeSelf());
}

TEST_F(ShowroomTest, PlayTheBackKeyAndTheDeveloperKey) {
  Tap("play");
  EXPECT_TRUE(loadingObj->activeSelf());
  EXPECT_FALSE(room->activeSelf());

  // Playing has hidden the showroom, so it is switched on again before the back key is tried. The
  // same is done before the developer key.
  room->SetActive(true);
  loadingObj->SetActive(false);
  KeyTap(engine::Key::Escape);
  EXPECT_TRUE(menuObj->activeSelf());
  EXPECT_FALSE(room->activeSelf());

  room->SetActive(true);
  // Starting from 1 shows that the key adds to the balance and does not replace it.
  SetCoins(1);
  KeyTap(engine::Key::P);
  EXPECT_EQ(w.store().GetInt("TotalCoins", -1), 1 + 999999 + limo::TotalCoins::kDeveloperCoins)
      << "the wallet's own developer key adds its coins too";
}

TEST_F(ShowroomTest, ReopeningShowsPlayOrBuyAsTheCarIsOwned) {
  carSelection::carIndex = 3;
  // A saved 0 counts as not owned, just like a missing key.
  for (bool owned : {true, false}) {
    w.store().SetInt(carSelection::PurchaseKey(3), owned ? 1 : 0);
    // Switching the showroom off and on is enough to refresh the two buttons; no frame has to pass
    // before the checks.
    room->SetActive(false);
    room->SetActive(true);
    EXPECT_EQ(carPlay->activeSelf(), owned);
    EXPECT_EQ(carBuy->activeSelf(), !owned);
  }
}

}  // namespace
