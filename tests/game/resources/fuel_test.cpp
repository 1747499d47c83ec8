// The free-mode fuel tank and its refill pop-up: the burn and its gauge, the pump and
// dry-tank pop-ups, the price, paying, cancelling and the pump's return.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/constants.h"
#include "game/resources/pop_up.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using limo::Constants;
using limo::GameMode;
using limo::RefillPopUp;
using limo::RefillTank_Manager;

/// A gameplay scene with the in-game interface, a vehicle, a fuel gauge (bar frame with
/// its bar, an icon, the number), the refill pop-up with its panels and labels, a pump,
/// and the tank, created last as the scene's manager would be.
class FuelTest : public ::testing::Test {
 protected:
  // Puts the interface, vehicle, gauge and pop-up into the world first and the tank last, then
  // runs one frame so that the tank starts with everything it refers to in place.
  void Build(GameMode mode, float capacity = 100) {
    Constants::gameMode = mode;
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    ui = limo::testing::BuildUiScene(w.world());

    vehicle = w->CreateObject("Limo");
    vehicle->tag = "Player";
    body = vehicle->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    vehicle->AddComponent<limo::PlayerController>();
    w->CreateObject("Collision", vehicle);

    gauge = w->CreateObject("FuelGauge");
    // The tank is handed only the gauge object, so it finds the bar and the number through this
    // hierarchy; keep the nesting and the order of the children.
    GameObject* frame = w->CreateObject("Frame", gauge);
    bar = w->CreateObject("Bar", frame)->AddComponent<engine::Image>();
    w->CreateObject("Icon", gauge);
    label = w->CreateObject("Amount", gauge)->AddComponent<engine::Text>();

    GameObject* popUpObject = w->CreateObject("RefillPopUp");
    popUp = popUpObject->AddComponent<RefillPopUp>();
    popUp->emptyFuel = w->CreateObject("Empty", popUpObject);
    popUp->pump = w->CreateObject("AtPump", popUpObject);
    popUp->priceText = w->CreateObject("Price", popUp->pump.get())->AddComponent<engine::Text>();
    popUp->discriptionPrice = w->CreateObject("Offer", popUp->pump.get())->AddComponent<engine::Text>();
    popUp->notEnoughCoinPopUp = w->CreateObject("NotEnoughCash", popUpObject);
    popUp->notEnoughCoinPopUp->AddComponent<limo::PopUp>();
    // Serves only as the pattern from which the notice is made, so it stays hidden itself.
    popUp->notEnoughCoinPopUp->SetActive(false);
    popUpObject->SetActive(false);
    pumpObject = w->CreateObject("Pump 1");

    // Created outside the world so that the capacity, gauge and pop-up are set before the tank can
    // start.
    auto tankObject = GameObject::Create("FuelTank");
    tank = tankObject->AddComponent<RefillTank_Manager>();
    tank->maxFeul = capacity;
    tank->fuelDisplayer = gauge;
    tank->fuelPopUp = popUpObject;
    w->Add(std::move(tankObject));
    w.Frames(1);
  }
  // The mode and both instance references are static and outlast the test, so they are reset here.
  // The world is a member and is destroyed after this body, so its clock can still be reached.
  ~FuelTest() override {
    Constants::gameMode = GameMode::Career;
    RefillTank_Manager::instance = nullptr;
    RefillPopUp::instance = nullptr;
    w->time().timeScale = 1;
  }

  bool PopUpOpen() const { return popUp->gameObject().activeSelf(); }
  bool Frozen() const { return body->isKinematic; }
  /// Drives into the pump.
  void AtPump() { RefillPopUp::instance->FuelFinish(pumpObject); }

  limo::testing::TestWorld w;
  limo::testing::UiScene ui;
  GameObject* vehicle = nullptr;
  engine::Rigidbody* body = nullptr;
  GameObject* gauge = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* label = nullptr;
  RefillPopUp* popUp = nullptr;
  GameObject* pumpObject = nullptr;
  RefillTank_Manager* tank = nullptr;
};

TEST_F(FuelTest, InACareerLevelTheGaugeIsHiddenAndNothingBurns) {
  Build(GameMode::Career);
  // Longer than the 100 units would last at one unit a second, so a tank that burned would have
  // run dry.
  w.Seconds(120);
  EXPECT_FALSE(gauge->activeSelf());
  EXPECT_FALSE(RefillTank_Manager::instance);
  EXPECT_FALSE(RefillPopUp::instance);
  EXPECT_FALSE(tank->burning());
  EXPECT_FALSE(PopUpOpen());
}

TEST_F(FuelTest, AFullTankBurnsOneUnitASecondAndOpensTheDryPopUpWhenEmpty) {
  Build(GameMode::Free, 100);
  EXPECT_EQ(RefillTank_Manager::instance.get(), tank);
  EXPECT_EQ(RefillPopUp::instance.get(), popUp);
  EXPECT_TRUE(gauge->activeSelf());
  EXPECT_EQ(label->text, "100");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);

  // Fuel goes in whole units once a second: 37 ticks leave 63. The odd half second keeps the check
  // away from a tick.
  w.Seconds(37.5f);
  EXPECT_EQ(label->text, "63");
  EXPECT_NEAR(bar->fillAmount, 0.63f, 1e-6f);
  EXPECT_FALSE(PopUpOpen());

  // Brings the total to 100.5 seconds, just past the tick that burns the last unit.
  w.Seconds(63);
  EXPECT_EQ(label->text, "0");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
  EXPECT_TRUE(PopUpOpen());
  EXPECT_TRUE(popUp->emptyFuel->activeSelf());
  EXPECT_FALSE(popUp->pump->activeSelf());
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(gauge->activeSelf());
  EXPECT_FALSE(tank->burning());
  w.Seconds(5);
  EXPECT_FLOAT_EQ(tank->remainingFuel, 0.0f) << "the dry tank waits for the player";
}

TEST_F(FuelTest, NothingBurnsWhileTheGameIsPaused) {
  Build(GameMode::Free, 100);
  w->time().timeScale = 0;
  w.Seconds(10);
  EXPECT_EQ(label->text, "100");
  w->time().timeScale = 1;
  // Only these 2.5 seconds count, so two units are gone; the 10 seconds spent paused add nothing.
  w.Seconds(2.5f);
  EXPECT_EQ(label->text, "98");
}

TEST_F(FuelTest, ResumingARunningBurnDoesNotBurnTwiceAsFast) {
  Build(GameMode::Free, 100);
  // The tank is already burning, so both calls must leave a single burn running. Ten ticks then
  // take 10 units; a second burn alongside would take 20.
  tank->ConsumeFuel(0);
  tank->ResumeConsumeFuel();
  w.Seconds(10.5f);
  EXPECT_FLOAT_EQ(tank->remainingFuel, 90.0f);
}

struct PumpCase {
  float left;         // fuel units left of 100
  int price;          // cash shown and charged
  bool emptyPanel;    // the dry-tank panel instead of the pump's
  const char* offer;  // the offer label ("" when it is left as it was)
};

class PumpPrice : public FuelTest, public ::testing::WithParamInterface<PumpCase> {};

TEST_P(PumpPrice, IsTheEmptyShareInWholePercent) {
  const PumpCase& c = GetParam();
  Build(GameMode::Free, 100);
  // Sets the amount left directly, which saves waiting for the burn and allows fractions and an
  // overfull tank.
  tank->RestFuel(c.left);
  AtPump();
  EXPECT_TRUE(PopUpOpen());
  EXPECT_EQ(popUp->price, c.price);
  // The sum to be charged has to match the price on show, also for the dry tank, where the price
  // label is left empty.
  EXPECT_EQ(popUp->RefillCharge(), c.price);
  EXPECT_EQ(popUp->emptyFuel->activeSelf(), c.emptyPanel);
  EXPECT_EQ(popUp->pump->activeSelf(), !c.emptyPanel);
  EXPECT_EQ(popUp->discriptionPrice->text, c.offer);
  EXPECT_EQ(popUp->priceText->text, c.emptyPanel ? "" : std::to_string(c.price));
  EXPECT_EQ(popUp->pumpObject.get(), pumpObject);
  EXPECT_FALSE(pumpObject->activeSelf()) << "the pump is out of sight while the pop-up is open";
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(gauge->activeSelf());
  EXPECT_FALSE(tank->burning());
}

// The price is the empty part in percent, rounded up: 37.5 left means 62.5 empty and costs 63, and
// 0.5 left costs 100. An overfull tank of 150 costs 0, not a negative price. At 0 the flat charge
// and the dry panel replace all this, and the offer label is not written.
INSTANTIATE_TEST_SUITE_P(
    Levels, PumpPrice,
    ::testing::Values(PumpCase{37.5f, 63, false, "Fill the fuel tank for $63 Cash\nOR\nwatch video to refill fuel tank"},
                      PumpCase{100, 0, false, "Fill the fuel tank for $0 Cash\nOR\nwatch video to refill fuel tank"},
                      PumpCase{150, 0, false, "Fill the fuel tank for $0 Cash\nOR\nwatch video to refill fuel tank"},
                      PumpCase{0.5f, 100, false, "Fill the fuel tank for $100 Cash\nOR\nwatch video to refill fuel tank"},
                      PumpCase{0, RefillPopUp::kDryTankCharge, true, ""}));

TEST_F(FuelTest, BuyingAtAPumpFillsTheTankTakesThePriceAndGivesTheCarBack) {
  Build(GameMode::Free, 80);
  w.store().SetInt("TotalCash", 500);
  // 60 of the 80 units are missing, which is 75 percent, so the price follows the share of the
  // tank and not the number of units.
  tank->RestFuel(20);
  AtPump();
  ASSERT_EQ(popUp->price, 75);
  popUp->Buy();
  EXPECT_EQ(Constants::GetTotalCash(), 425);
  EXPECT_FLOAT_EQ(tank->remainingFuel, 80.0f);
  EXPECT_FALSE(PopUpOpen());
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(gauge->activeSelf());
  EXPECT_TRUE(tank->burning());
  // Ends half a second before the pump is due back; the next step ends half a second after.
  w.Seconds(7.5f);
  EXPECT_FALSE(pumpObject->activeSelf());
  w.Seconds(1);
  EXPECT_TRUE(pumpObject->activeSelf()) << "back 8 seconds after the pop-up closed";
}

TEST_F(FuelTest, BuyingWithADryTankFillsHalfOfItForTheFlatCharge) {
  Build(GameMode::Free, 60);
  w.store().SetInt("TotalCash", 150);
  // Half a second past the tick that empties the 60 units. The pop-up opens by itself here,
  // without a pump.
  w.Seconds(60.5f);
  ASSERT_TRUE(PopUpOpen());
  popUp->Buy();
  EXPECT_EQ(Constants::GetTotalCash(), 150 - RefillPopUp::kDryTankCharge);
  // Half of the capacity of 60, where buying at a pump would fill the tank completely.
  EXPECT_FLOAT_EQ(tank->remainingFuel, 30.0f);
  EXPECT_FALSE(PopUpOpen());
  EXPECT_TRUE(tank->burning());
}

TEST_F(FuelTest, TooLittleCashShowsTheNotEnoughCashPopUpOverTheRefillAndChangesNothing) {
  Build(GameMode::Free, 100);
  // One short of the 63 that 37.5 units left would cost, so the purchase fails by the smallest
  // possible amount.
  w.store().SetInt("TotalCash", 62);
  tank->RestFuel(37.5f);
  AtPump();
  popUp->Buy();
  ASSERT_NE(popUp->notice(), nullptr);
  EXPECT_TRUE(popUp->notice()->activeInHierarchy());
  EXPECT_FALSE(popUp->notEnoughCoinPopUp->activeSelf()) << "the notice's pattern stays hidden";
  // A second try while the notice is up must not stack another one on it; the search finds just
  // one PopUp, and the hidden pattern is not counted.
  popUp->Buy();
  EXPECT_EQ(w->FindObjectsOfType<limo::PopUp>().size(), 1u) << "one notice at a time";
  EXPECT_TRUE(PopUpOpen());
  EXPECT_EQ(Constants::GetTotalCash(), 62);
  EXPECT_FLOAT_EQ(tank->remainingFuel, 37.5f);
  EXPECT_TRUE(Frozen());
}

TEST_F(FuelTest, CancellingADryTankGivesOneSecondOfDrivingBeforeThePopUpReturns) {
  Build(GameMode::Free, 10);
  w.Seconds(10.5f);
  ASSERT_TRUE(PopUpOpen());
  // Starts the burn again from 0. The next tick takes it to -1, which opens the pop-up again, so
  // the label can show a number below zero.
  popUp->Cancel();
  EXPECT_FALSE(PopUpOpen());
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(gauge->activeSelf());
  w.Seconds(1);
  EXPECT_TRUE(PopUpOpen());
  EXPECT_EQ(label->text, "-1");
  EXPECT_TRUE(Frozen());
}

TEST_F(FuelTest, CancellingAtAPumpBurnsOnAndThePumpReturnsUnlessItIsGone) {
  Build(GameMode::Free, 100);
  AtPump();
  popUp->Cancel();
  EXPECT_TRUE(tank->burning());
  EXPECT_FALSE(Frozen());
  // The pump disappears while its return is still pending. The 9 seconds run past the 8-second
  // delay, and by then the pop-up's reference must read as empty instead of pointing at a
  // destroyed object.
  w->Destroy(pumpObject);
  w.Seconds(9);
  EXPECT_FALSE(popUp->pumpObject);
  EXPECT_FALSE(PopUpOpen());
}

}  // namespace
