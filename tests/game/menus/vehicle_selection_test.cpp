// The career vehicle selection: which vehicle and colour it saves as chosen while the
// player browses and picks, what its locks and buttons show, and what a purchase through
// its pop-up takes and grants.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using limo::PurchasingPopUp;
using limo::VehicleSelection;

// The tests write out the last index 7 and the lock list 1 to 7 by hand, so a change here means
// changing those too.
constexpr int kVehicles = 8;
// Also serves as the first index past the end when a test picks a colour that does not exist.
constexpr int kColors = 5;

// The menu scene reduced to what the screen touches: a sound controller whose click is
// "click", the advertising bridge, the hub's cash label, the menu camera, the loading
// panel and the screen itself with eight vehicles (every body drawn in one shared
// material, as models loaded from content are), five colours and its pop-up. The screen
// is built hidden, as at a menu load; Open() shows it for the first time.
class VehicleSelectionTest : public ::testing::Test {
 protected:
  VehicleSelectionTest() {
    GameObject* sound = w->CreateObject("Sound");
    sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* controller = sound->AddComponent<limo::SoundController>();
    // Silence is enough here, because Clicks() recognises the clip by its name and not by its
    // sound.
    controller->btn_sound_clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(441, 0));
    controller->btn_sound_clip->name = "click";
    ads = w->CreateObject("Ads")->AddComponent<limo::IntegrationManager>();
    GameObject* hub = w->CreateObject("Menu");
    cashLabel = w->CreateObject("Cash", hub)->AddComponent<engine::Text>();
    hub->AddComponent<limo::UIController>()->totalCash = cashLabel;
    mainCam = w->CreateObject("Main Camera");
    // Hidden at first, so that a test can see the screen's back button switch it on.
    mainCam->SetActive(false);
    loading = w->CreateObject("Loading");
    loading->SetActive(false);
    // Runs last because it hands mainCam and loading to the screen, and both must exist by then.
    Build();
  }

  /// A fresh screen over the same saved settings, as at the next menu load.
  void Build() {
    // root is still null on the constructor's call. On a later call only the screen is replaced:
    // the store, the sound, the hub and the camera live on, so the new screen reads what the old
    // one saved.
    if (root != nullptr) {
      w->Destroy(root);
      w.Frames(1);
    }
    root = w->CreateObject("VehicleSelection");
    // Hidden before the component is added, so that every list and label below is filled in by the
    // time Open() first activates it.
    root->SetActive(false);
    screen = root->AddComponent<VehicleSelection>();
    screen->vehicleSelection_UI = root;
    screen->mainCam = mainCam;
    screen->loadingPanel = loading;
    screen->MsgPopUp = w->CreateObject("Message", root);
    // These raw pointers belong to the screen just destroyed. Without the clear, bodies[0] would
    // still be the old renderer after a second Build().
    bodies.clear();
    for (int i = 0; i < kVehicles; ++i) {
      const std::string n = std::to_string(i);
      GameObject* vehicle = w->CreateObject("Vehicle " + n, root);
      auto* body = w->CreateObject("Body", vehicle)->AddComponent<engine::MeshRenderer>();
      // Every body holds the same material pointer, so tinting that material directly would
      // recolour all eight vehicles at once.
      body->material = sharedPaint;
      bodies.push_back(body);
      // The entries of all four lists must line up by index, because one vehicle number selects
      // the model, the body, the statistics and the thumbnail lock. Prices are not filled in: the
      // tests use those the component brings itself.
      screen->vehicleList.emplace_back(vehicle);
      screen->vehicleBodyList.emplace_back(&body->gameObject());
      screen->StatsList.emplace_back(w->CreateObject("Stats " + n, root));
      screen->vehicle_LowerLockList.emplace_back(w->CreateObject("Thumbnail Lock " + n, root));
    }
    for (int i = 0; i < kColors; ++i) {
      const std::string n = std::to_string(i);
      // Only red varies, from 0 to 0.4 in steps of 0.1. None of the five equals white, so a
      // painted body can be told from an untouched one.
      screen->vehicleColorList.push_back(engine::Color{0.1f * static_cast<float>(i), 0.5f, 0.9f, 1.0f});
      screen->ColorBtnList.emplace_back(w->CreateObject("Buy Colour " + n, root));
      GameObject* pick = w->CreateObject("Colour " + n, root);
      // Pickable() reads this component's interactable flag, so each colour object needs one.
      pick->AddComponent<engine::Button>();
      screen->ColorList.emplace_back(pick);
    }
    screen->vehicle_CenterLock = w->CreateObject("Lock", root);
    screen->buyBtn = w->CreateObject("Buy", root);
    screen->continueBtn = w->CreateObject("Continue", root);
    continueButton = screen->continueBtn->AddComponent<engine::Button>();
    priceLabel = w->CreateObject("Price", root)->AddComponent<engine::Text>();
    screen->vehicleBuy_txt = priceLabel;

    popUpObject = w->CreateObject("Purchasing", root);
    // Switched off before its component and children are added, so the pop-up stays closed until a
    // buy button opens it.
    popUpObject->SetActive(false);
    popUp = popUpObject->AddComponent<PurchasingPopUp>();
    popUp->title = w->CreateObject("Title", popUpObject)->AddComponent<engine::Text>();
    popUp->msg = w->CreateObject("Message", popUpObject)->AddComponent<engine::Text>();
    popUp->yesBtn = w->CreateObject("Yes", popUpObject);
    popUp->noBtn = w->CreateObject("No", popUpObject);
    popUp->backBtn = w->CreateObject("Close", popUpObject);
    screen->purchasingPopUp = popUpObject;
  }

  void Open(int counter = 0) {
    // Set before activation, because the screen opens on the vehicle in Counter and saves that
    // one, whatever was chosen before.
    screen->Counter = counter;
    root->SetActive(true);
    w.Frames(1);
  }
  // Writes the key directly while Cash() reads through the game's own accessor, so the two
  // together also check that the game uses this key.
  void SetCash(int cash) { w.store().SetInt("TotalCash", cash); }
  int Cash() { return limo::Constants::GetTotalCash(); }
  // The fallback of -1 tells a key that was never written from a saved 0. After a first start a
  // locked vehicle gives 0, while an unbought colour gives -1.
  int Saved(const std::string& key) { return w.store().GetInt(key, -1); }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }
  /// Indices of the entries of `list` that are shown.
  static std::vector<int> Shown(const std::vector<engine::Ref<GameObject>>& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Reads the object's own flag, so a hidden parent does not empty the result. Indices come
      // out ascending, which lets tests compare with a plain list.
      if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  // Indices of the colours whose button accepts a press. It looks at the interactable flag and not
  // at visibility, as an unowned colour is disabled here.
  std::vector<int> Pickable() const {
    std::vector<int> out;
    for (int i = 0; i < kColors; ++i) {
      if (screen->ColorList[i]->GetComponent<engine::Button>()->interactable) out.push_back(i);
    }
    return out;
  }
  bool Locked() const { return screen->vehicle_CenterLock->activeSelf(); }
  /// Which of yes, no and close the pop-up shows, as "YNC" letters.
  std::string PopUpButtons() const {
    // The letters keep a fixed order, so a confirmation reads "YN" and a warning reads "C".
    return std::string(popUp->yesBtn->activeSelf() ? "Y" : "") + (popUp->noBtn->activeSelf() ? "N" : "") +
           (popUp->backBtn->activeSelf() ? "C" : "");
  }

  // Declared first and therefore destroyed last. The raw pointers below refer to objects that live
  // in this world, and the fixture never deletes them itself.
  limo::testing::TestWorld w;
  // The fixture keeps its own reference, so a test can check that painting a vehicle left the
  // shared colour unchanged.
  std::shared_ptr<engine::Material> sharedPaint = engine::Material::Solid(engine::Color::White(), "Paint");
  limo::IntegrationManager* ads = nullptr;
  engine::Text* cashLabel = nullptr;
  GameObject* mainCam = nullptr;
  GameObject* loading = nullptr;
  GameObject* root = nullptr;
  VehicleSelection* screen = nullptr;
  std::vector<engine::MeshRenderer*> bodies;
  engine::Button* continueButton = nullptr;
  engine::Text* priceLabel = nullptr;
  GameObject* popUpObject = nullptr;
  PurchasingPopUp* popUp = nullptr;
};

TEST_F(VehicleSelectionTest, FirstStartOwnsVehicleZeroOnlyAndNoColour) {
  // A different earlier choice, so that the 0 expected below can only come from the screen
  // overwriting it.
  w.store().SetInt("SelectedVehicle", 5);
  Open();
  EXPECT_EQ(Saved("Vehicle_0"), 1);
  // Zero and not -1: the first start writes an entry for the locked vehicles as well.
  for (int i = 1; i < kVehicles; ++i) EXPECT_EQ(Saved("Vehicle_" + std::to_string(i)), 0) << i;
  EXPECT_EQ(Saved("SelectedVehicle"), 0) << "the vehicle shown replaces the saved choice";
  EXPECT_EQ(Shown(screen->vehicleList), std::vector<int>{0});
  EXPECT_EQ(Shown(screen->StatsList), std::vector<int>{0});
  EXPECT_EQ(Shown(screen->vehicle_LowerLockList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(Locked());
  EXPECT_FALSE(screen->buyBtn->activeSelf());
  EXPECT_TRUE(continueButton->interactable);
  // The price is shown even though vehicle 0 is owned and its buy button is hidden.
  EXPECT_EQ(priceLabel->text, "5000");
  EXPECT_EQ(Shown(screen->ColorBtnList), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(Pickable().empty());
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(VehicleSelectionTest, ArrowsBrowseAroundTheListAndSaveEveryVehicleShown) {
  struct Case {
    int from;
    std::string arrow;
    int to;
  };
  // Going left from 0 wraps to 7 and going right from 7 wraps to 0. "Up" moves forward just as
  // "Right" does, so 3 becomes 4.
  const Case cases[] = {{0, "Left", 7}, {7, "Right", 0}, {3, "Left", 2}, {3, "Up", 4}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.arrow);
    // Changes the index without redrawing anything. The arrow then steps from this value, which
    // keeps the cases independent of one another.
    screen->Counter = c.from;
    const int clicks = Clicks();
    screen->ArrowBtnClicked(c.arrow);
    EXPECT_EQ(screen->Counter, c.to);
    EXPECT_EQ(Saved("SelectedVehicle"), c.to);
    EXPECT_EQ(Shown(screen->vehicleList), std::vector<int>{c.to});
    EXPECT_EQ(Shown(screen->StatsList), std::vector<int>{c.to});
    EXPECT_EQ(priceLabel->text, std::to_string(screen->vehiclePriceList[c.to]));
    // Nothing is bought in this test, so vehicle 0 from the first start is the only unlocked one.
    const bool locked = c.to != 0;
    EXPECT_EQ(Locked(), locked);
    EXPECT_EQ(screen->buyBtn->activeSelf(), locked);
    EXPECT_EQ(continueButton->interactable, !locked);
    EXPECT_EQ(Clicks(), clicks + 1);
  }
}

TEST_F(VehicleSelectionTest, GoingBackFromALockedVehicleKeepsItChosenAndShowsTheCash) {
  SetCash(1234);
  Open();
  // Showing a vehicle saves it at once, locked or not, and going back does not undo that.
  screen->DirectVehicleShow(6);
  screen->BackBtnClicked();
  EXPECT_EQ(Saved("SelectedVehicle"), 6);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(mainCam->activeSelf());
  EXPECT_EQ(cashLabel->text, "1234");
  // One click for showing vehicle 6 and one for the back button.
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(VehicleSelectionTest, ContinueShowsTheLoadingPanelAndSendsTheLoadingEvent) {
  Open();
  // The hub may have sent its own loading event when the menu started.
  std::vector<limo::EventName> expected = ads->events();
  // Comparing the whole list with the earlier events plus this one proves that exactly one event
  // was sent, and that it came last.
  expected.push_back(limo::EventName::OnLoading);
  screen->ContinueBtnClicked();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(ads->events(), expected);
  EXPECT_TRUE(w.log().Contains("Loading"));
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(VehicleSelectionTest, ThePopUpConfirmsWhenTheCashCoversThePriceAndWarnsOtherwise) {
  struct Case {
    int cash;
    bool vehicle;  // else colour 2 (2000)
    std::string buttons, title;
  };
  // Vehicle 2 costs 7000 and colour 2 costs 2000. Each is tried with exactly its price, which is
  // enough, and with one less, which is not.
  const Case cases[] = {{7000, true, "YN", "Confirmation"},
                        {6999, true, "C", "Warning"},
                        {2000, false, "YN", "Confirmation"},
                        {1999, false, "C", "Warning"}};
  Open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cash) + (c.vehicle ? " vehicle" : " colour"));
    SetCash(c.cash);
    // Without this, a line logged by an earlier case could satisfy the log checks of the current
    // one.
    w.log().Clear();
    if (c.vehicle) {
      screen->vehicleBuyBtnClicked();
    } else {
      screen->ColorBuyBtnClicked(2);
      // This line is logged when the pop-up opens, before any answer, so "buy success" does not
      // yet mean that cash was taken.
      EXPECT_TRUE(w.log().Contains(c.buttons == "C" ? "not buy" : "buy success"));
    }
    ASSERT_TRUE(popUpObject->activeSelf());
    EXPECT_EQ(popUp->PurchasingType, c.vehicle);
    EXPECT_EQ(PopUpButtons(), c.buttons);
    EXPECT_EQ(popUp->title->text, c.title);
    EXPECT_TRUE(w.log().Contains(c.buttons == "C" ? "isPurchasing False" : "isPurchasing True"));
    if (c.buttons == "C") {
      popUp->BackBtnClicked();
    } else {
      EXPECT_EQ(popUp->msg->text, "Are You Sure ?");
      popUp->NoBtnClicked();
    }
    EXPECT_FALSE(popUpObject->activeSelf());
    EXPECT_EQ(Cash(), c.cash) << "closing the pop-up buys nothing";
  }
  // The first-start table holds a 0 for the vehicle, while the colour never got a key at all.
  EXPECT_EQ(Saved("Vehicle_2"), 0);
  EXPECT_EQ(Saved("Color_2"), -1);
}

TEST_F(VehicleSelectionTest, BuyingTheShownVehicleWithExactlyItsPriceUnlocksItForGood) {
  // Exactly the price of vehicle 3, so a successful purchase leaves 0.
  SetCash(8000);
  Open(3);
  screen->vehicleBuyBtnClicked();
  popUp->YesBtnClicked();
  EXPECT_FALSE(popUpObject->activeSelf());
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Saved("Vehicle_3"), 1);
  // The locks and buttons follow the purchase immediately, without the screen being reopened.
  EXPECT_FALSE(Locked());
  EXPECT_FALSE(screen->buyBtn->activeSelf());
  EXPECT_TRUE(continueButton->interactable);
  EXPECT_EQ(Shown(screen->vehicle_LowerLockList), (std::vector<int>{1, 2, 4, 5, 6, 7}));

  // A second menu load over the same store. Writing the first-start table again would put
  // Vehicle_3 back to 0.
  Build();
  Open(3);
  EXPECT_EQ(Saved("Vehicle_0"), 1);
  EXPECT_EQ(Saved("Vehicle_3"), 1) << "the first-start table is written once";
  EXPECT_FALSE(Locked());
}

TEST_F(VehicleSelectionTest, BuyingAColourMakesItPickableWithoutPickingIt) {
  // Exactly the price of colour 3.
  SetCash(2500);
  Open();
  screen->ColorBuyBtnClicked(3);
  popUp->YesBtnClicked();
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Saved("Color_3"), 1);
  EXPECT_EQ(Shown(screen->ColorBtnList), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(Pickable(), std::vector<int>{3});
  // Owning a colour does not choose it: no choice is saved and the body stays white until
  // ColorClicked() is called.
  EXPECT_EQ(Saved("SelectedVehicleColor"), -1);
  EXPECT_EQ(bodies[0]->drawnMaterial()->color, engine::Color::White());

  screen->DirectVehicleShow(1);
  EXPECT_EQ(Pickable(), std::vector<int>{3}) << "colours are owned for every vehicle";
}

TEST_F(VehicleSelectionTest, PickingAColourPaintsOnlyTheShownBodyAndSavesIt) {
  Open();
  screen->DirectVehicleShow(4);
  screen->ColorClicked(1);
  // drawnMaterial() is what the body is really drawn with, so this holds even though its
  // neighbours still use the shared paint.
  EXPECT_EQ(bodies[4]->drawnMaterial()->color, screen->vehicleColorList[1]);
  EXPECT_EQ(bodies[3]->drawnMaterial()->color, engine::Color::White()) << "the shared material is left alone";
  EXPECT_EQ(sharedPaint->color, engine::Color::White());
  EXPECT_EQ(Saved("SelectedVehicleColor"), 1);
  EXPECT_EQ(Clicks(), 2);

  // Valid colours are 0 to 4, so 5 is the first index past the end.
  screen->ColorClicked(kColors);
  EXPECT_EQ(Saved("SelectedVehicleColor"), 1) << "a colour that does not exist is not saved";
}

// The pop-up confirms the purchase of whatever is shown when yes is pressed: should the
// shown vehicle change while it is open, a purchase never takes cash for nothing nor
// grants a vehicle for less than its price.
TEST_F(VehicleSelectionTest, YesNeverChargesForAnOwnedVehicleNorSellsBelowThePrice) {
  struct Case {
    int shownAtYes;
    int cashAfter;
    int ownedAfter;
  };
  // Each case opens the pop-up on vehicle 1, priced 6000, with 6000 in cash. Vehicle 0 is already
  // owned, so nothing is taken; vehicle 7 costs more, so it stays locked; vehicle 1 itself is
  // bought and leaves 0.
  const Case cases[] = {{0, 6000, 1}, {7, 6000, 0}, {1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownAtYes);
    // Drops the ownership left by the previous case. It must come before SetCash(), or the cash
    // would be wiped too, and before Open(), which writes the first-start table afresh.
    w.store().DeleteAll();
    SetCash(6000);
    Build();
    Open(1);
    screen->vehicleBuyBtnClicked();
    // Switches the vehicle behind the open pop-up, so the yes below meets a different vehicle from
    // the one the pop-up was opened for.
    screen->DirectVehicleShow(c.shownAtYes);
    popUp->YesBtnClicked();
    EXPECT_EQ(Cash(), c.cashAfter);
    EXPECT_EQ(Saved("Vehicle_" + std::to_string(c.shownAtYes)), c.ownedAfter);
    EXPECT_FALSE(popUpObject->activeSelf());
  }
}

TEST_F(VehicleSelectionTest, TheMessagePopUpClosesWithAClick) {
  Open();
  screen->BackBtnPopUp();
  EXPECT_FALSE(screen->MsgPopUp->activeSelf());
  screen->WatchVideoGetEnergy();
  screen->UnlimitedEnergyClicked();
  // One click for each of the three calls.
  EXPECT_EQ(Clicks(), 3);
}

// A screen whose scene left every reference and list empty, shown with a vehicle index
// the lists do not hold: every button still works and only the saved choice changes.
TEST(VehicleSelectionBareTest, EveryButtonIsSafeWithoutSceneObjects) {
  limo::testing::TestWorld w;
  GameObject* root = w->CreateObject("VehicleSelection");
  root->SetActive(false);
  auto* screen = root->AddComponent<VehicleSelection>();
  screen->Counter = 12;
  // The price list comes with values of its own, so it has to be emptied by hand to be as bare as
  // the others.
  screen->vehiclePriceList.clear();
  root->SetActive(true);
  w.Frames(1);
  // Plenty of cash, so a purchase that does not happen cannot be put down to lack of money.
  w.store().SetInt("TotalCash", 100000);
  screen->ArrowBtnClicked("Left");
  // The last vehicle asked for. Its index is saved although no list has an entry 9, and the later
  // buttons leave it as it is.
  screen->DirectVehicleShow(9);
  screen->ColorClicked(0);
  screen->vehicleBuyBtnClicked();
  screen->ColorBuyBtnClicked(7);
  // Called directly, as if yes had been pressed, because no pop-up exists here to do it.
  screen->PurchaseActiveVehicle();
  screen->PurchaseActiveColor();
  screen->ContinueBtnClicked();
  screen->BackBtnClicked();
  screen->BackBtnPopUp();
  EXPECT_EQ(w.store().GetInt("SelectedVehicle", -1), 9);
  EXPECT_EQ(w.store().GetInt("TotalCash"), 100000);
  EXPECT_FALSE(w.store().HasKey("Vehicle_9"));
  EXPECT_FALSE(w.store().HasKey("Color_7"));
}

}  // namespace
