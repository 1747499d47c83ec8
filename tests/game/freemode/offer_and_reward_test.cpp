// The free-mode ride offer and reward screen: opening at a marker or from a call, the
// price, the upgrade notice, accepting (and the call's move to the reset placement),
// declining (and the marker's return), the reward's four numbers and payment, leaving
// the reward screen, and a ride abandoned from the crash pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/free_mode_success.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/constants.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"
#include "game/support/free_mode_scene.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using limo::testing::FreeModeScene;

// Time advances in whole frames, so an event can land slightly off its nominal second. The timing
// checks below allow two frames on either side.
constexpr float kOfferSlack = 2 * limo::testing::TestWorld::kFrame;

/// The vehicle's x and z: where it stands on the map, whatever it was lifted by.
struct MapSpot {
  float x, z;
  // The comparison is exact, with no tolerance, so a check passes only when the vehicle has not
  // shifted at all or was set on precisely the expected coordinates.
  bool operator==(const MapSpot&) const = default;
};
MapSpot SpotOf(const GameObject* o) { return {o->transform().position().x, o->transform().position().z}; }
std::ostream& operator<<(std::ostream& os, const MapSpot& p) { return os << "(" << p.x << ", " << p.z << ")"; }

TEST(RideOffer, AnOfferAtAMarkerNamesARandomRewardAndStopsTheFuel) {
  // The reward is drawn at random, so several seeds are tried and the trace names the one that
  // failed.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreeModeScene s({.vehicle = 1, .seed = seed});
    ASSERT_TRUE(s.tank->burning());
    // Group 1 matches vehicle 1, so the ride is allowed; group 2 in the next test lies above the
    // same vehicle and brings up the upgrade notice instead.
    GameObject* marker = s.groups[1][0];
    s.DriveInto(marker);
    EXPECT_TRUE(s.Frozen());
    EXPECT_TRUE(s.ui.offerPanel->activeSelf());
    EXPECT_EQ(s.OfferedMarker(), marker);
    EXPECT_FALSE(s.ui.offer->_isFromCall);
    EXPECT_TRUE(s.ui.pickPassenger->activeSelf());
    EXPECT_FALSE(s.ui.upgradeVehicle->activeSelf());
    EXPECT_GE(s.ride->reward, 100);
    EXPECT_LE(s.ride->reward, 299);
    EXPECT_EQ(s.ui.priceLabel->text, "For " + std::to_string(s.ride->reward) + " Cash");
    EXPECT_FALSE(s.tank->burning());
    EXPECT_FALSE(s.tank->fuelDisplayer->activeSelf());
    EXPECT_EQ(s.ui.offer->playerInitial.get(), s.player);
  }
}

TEST(RideOffer, ARideForABetterVehicleIsNotOfferedAndDecliningChangesNothingSaved) {
  FreeModeScene s({.vehicle = 1});
  // A balance other than zero makes both an unwanted payment and a reset of the saved cash visible
  // at the end.
  s.w.store().SetInt("TotalCash", 40);
  // Read before the offer opens, because opening an allowed offer draws a new reward, while a
  // refused one must leave this value alone.
  const int unchangedReward = s.ride->reward;
  GameObject* marker = s.groups[2][0];
  s.DriveInto(marker);
  EXPECT_TRUE(s.ui.upgradeVehicle->activeSelf());
  EXPECT_FALSE(s.ui.pickPassenger->activeSelf());
  EXPECT_EQ(s.ride->reward, unchangedReward);
  EXPECT_EQ(s.ui.priceLabel->text, "");

  s.ui.offer->btnNoClick();
  EXPECT_FALSE(s.ui.offerPanel->activeSelf());
  EXPECT_FALSE(s.ui.offer->currentLevel);
  EXPECT_FALSE(s.Frozen());
  EXPECT_TRUE(s.ui.controls->activeSelf());
  EXPECT_TRUE(s.tank->burning());
  EXPECT_FALSE(s.rideObject->activeSelf());
  EXPECT_EQ(limo::Constants::GetTotalCash(), 40);
}

TEST(RideOffer, DecliningAtAMarkerTakesItAwayForFiveSecondsAndReschedulesTheCalls) {
  FreeModeScene s;
  GameObject* marker = s.groups[0][0];
  // Which markers are lit at the start depends on random draws, so this one is switched on
  // explicitly; otherwise its disappearance below could prove nothing.
  marker->SetActive(true);
  s.DriveInto(marker);
  s.ui.offer->btnNoClick();
  EXPECT_FALSE(marker->activeSelf());
  // The two waits straddle the fifth second: the first stops two frames short of it, the second
  // ends two frames past it.
  s.w.Seconds(5 - kOfferSlack);
  EXPECT_FALSE(marker->activeSelf());
  s.w.Seconds(2 * kOfferSlack);
  EXPECT_TRUE(marker->activeSelf());

  // The time already waited since declining is added back, so the window of 50 to 69 seconds
  // counts from the refusal. If the call comes 50 seconds after this point, for instance, next is
  // a little over 55.
  const float next = 5 + kOfferSlack + s.SecondsUntilCall(80);
  EXPECT_GE(next, 50 - kOfferSlack);
  EXPECT_LE(next, 69 + kOfferSlack);
}

TEST(RideOffer, DecliningACallsOfferLeavesTheVehicleAndTheMarkersWhereTheyWere) {
  FreeModeScene s;
  const MapSpot before = SpotOf(s.vehicle);
  s.calls->PickCall();
  GameObject* marker = s.OfferedMarker();
  ASSERT_NE(marker, nullptr);
  // A call may pick a marker that is lit or dark, so its state is recorded rather than assumed.
  // Declining must keep that state, unlike an offer taken at a marker, which hides the marker for
  // a while.
  const bool markerShown = marker->activeSelf();
  s.ui.offer->btnNoClick();
  EXPECT_FALSE(s.ui.offerPanel->activeSelf());
  EXPECT_FALSE(s.Frozen());
  EXPECT_EQ(SpotOf(s.vehicle), before);
  EXPECT_EQ(marker->activeSelf(), markerShown);
}

TEST(RideOffer, AcceptingACallsOfferStartsTheRideFromTheResetPlacement) {
  FreeModeScene s;
  // Waits until a call is really showing before it is answered; a result above 20 would mean that
  // none came within the limit.
  ASSERT_LE(s.SecondsUntilCall(20), 20);
  s.calls->PickCall();
  s.ui.offer->btnYesClicke();

  const engine::Transform& car = s.vehicle->transform();
  EXPECT_EQ(SpotOf(s.vehicle), (MapSpot{FreeModeScene::kResetSpot.x, FreeModeScene::kResetSpot.z}));
  EXPECT_NEAR(car.position().y, FreeModeScene::kResetSpot.y + 0.5f, 1e-4f) << "lifted as it is handed back";
  EXPECT_NEAR(car.eulerAngles().y, FreeModeScene::kResetYaw, 1e-3f);
  EXPECT_TRUE(s.rideObject->activeSelf());
  EXPECT_EQ(s.levels->currlevel.get(), s.ride);
  EXPECT_TRUE(s.timer->timeObject->activeSelf());
  // No frame has been stepped since the acceptance, so the countdown must still hold the full
  // limit.
  EXPECT_FLOAT_EQ(s.timer->remainingTime, FreeModeScene::kRideSeconds);
  EXPECT_FALSE(s.markers->activeSelf());
  EXPECT_FALSE(s.CallShown());
  EXPECT_FALSE(s.ui.offerPanel->activeSelf());
  EXPECT_TRUE(s.ui.controls->activeSelf());
  EXPECT_FALSE(s.Frozen());

  // The fuel stays stopped for the whole ride, and no call comes while it runs.
  s.w.Seconds(FreeModeScene::kRideSeconds - 1);
  // Checked one second before the limit, so that a time-out cannot have ended the ride.
  EXPECT_FALSE(s.tank->burning());
  EXPECT_FALSE(s.CallShown());
}

TEST(RideOffer, AcceptingAtAMarkerStartsTheRideWhereTheVehicleStands) {
  FreeModeScene s;
  GameObject* marker = s.groups[0][1];
  marker->SetActive(true);
  // Taken before the vehicle enters the marker, so the later comparison covers both the entry and
  // the acceptance: neither may change x or z.
  const MapSpot before = SpotOf(s.vehicle);
  s.DriveInto(marker);
  s.ui.offer->btnYesClicke();
  EXPECT_EQ(SpotOf(s.vehicle), before);
  EXPECT_TRUE(s.rideObject->activeSelf());
  EXPECT_FALSE(s.markers->activeSelf());
}

TEST(RideOffer, AcceptingWithNoOfferDoesNothing) {
  FreeModeScene s;
  s.ui.offer->btnYesClicke();
  EXPECT_FALSE(s.rideObject->activeSelf());
  EXPECT_TRUE(s.markers->activeSelf());
  EXPECT_FALSE(s.levels->currlevel);
}

struct RewardCase {
  const char* what;
  float healthLeft;   // of FreeModeScene::kHealth
  float secondsLeft;  // of FreeModeScene::kRideSeconds
  int reward;
  // Kept as text because they are compared with the labels directly; the last one is also parsed
  // to check the payment.
  const char* numbers[4];  // satisfaction, time bonus, reward, total
};

std::ostream& operator<<(std::ostream& os, const RewardCase& c) { return os << c.what; }

class RewardScreenTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardScreenTest, AddsTheSatisfactionAndTimeBonusesToTheRewardAndPaysTheSum) {
  const RewardCase& c = GetParam();
  FreeModeScene s;
  s.w.store().SetInt("TotalCash", 40);
  GameObject* marker = s.groups[0][0];
  marker->SetActive(true);
  s.DriveInto(marker);
  s.ui.offer->btnYesClicke();
  // Set only after the offer has opened, since opening it draws a random reward that would
  // overwrite an earlier value.
  s.ride->reward = c.reward;
  s.health->currentHeath = c.healthLeft;
  s.FinishRide(c.secondsLeft);

  ASSERT_TRUE(s.ui.rewardPanel->activeSelf());
  // The order must match that of the numbers in RewardCase, as the loop pairs them by index.
  const engine::Text* labels[] = {s.ui.satisfactionLabel, s.ui.timeBonusLabel, s.ui.rideRewardLabel,
                                  s.ui.totalCashLabel};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text, c.numbers[i]) << "number " << i;
  // The payment is added to the earlier balance: in the first case 40 + 172 leaves 212 saved.
  EXPECT_EQ(limo::Constants::GetTotalCash(), 40 + std::stoi(c.numbers[3]));
}

// The expected values fit 20 times the share of health left and 5 times the share of time left,
// each cut to a whole number. One health point of three gives 6.67, shown as 6; 30 seconds of 60
// give 2.5, shown as 2; 59 seconds give 4.9, shown as 4. The total adds both to the reward, as in
// 6 + 2 + 150 = 158. Tests are named by index because the descriptions contain spaces and commas,
// which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardScreenTest,
    ::testing::Values(RewardCase{"full health, half the time left", 3, 30, 150, {"20", "2", "150", "172"}},
                      RewardCase{"one of three health points", 1, 30, 150, {"6", "2", "150", "158"}},
                      RewardCase{"almost all the time left, wrecked", 0, 59, 100, {"0", "4", "100", "104"}},
                      RewardCase{"a second left", 2, 1, 299, {"13", "0", "299", "312"}}),
    [](const ::testing::TestParamInfo<RewardCase>& param) { return std::to_string(param.index); });

TEST(RewardScreen, LeavingItHandsTheVehicleBackAndTheRideCallsResume) {
  FreeModeScene s;
  GameObject* marker = s.groups[0][0];
  marker->SetActive(true);
  s.DriveInto(marker);
  s.ui.offer->btnYesClicke();
  s.FinishRide(40);
  ASSERT_TRUE(s.ui.rewardPanel->activeSelf());
  EXPECT_TRUE(s.markers->activeSelf()) << "the markers come back with the end of the ride";
  // The end of the ride alone does not release the vehicle: it stays frozen with the fuel stopped
  // until the player leaves the screen.
  EXPECT_TRUE(s.Frozen());
  EXPECT_FALSE(s.tank->burning());
  const int paid = limo::Constants::GetTotalCash();

  s.ui.reward->BackButtun();
  EXPECT_FALSE(s.ui.rewardPanel->activeSelf());
  EXPECT_FALSE(s.Frozen());
  EXPECT_TRUE(s.ui.controls->activeSelf());
  EXPECT_FALSE(s.ui.offer->currentLevel);
  EXPECT_TRUE(s.tank->burning());
  EXPECT_EQ(limo::Constants::GetTotalCash(), paid) << "paid once, when the screen opened";

  // No frame runs between leaving and this count, so the result needs no correction, unlike the
  // count after declining at a marker.
  const float next = s.SecondsUntilCall(80);
  EXPECT_GE(next, 50 - kOfferSlack);
  EXPECT_LE(next, 69 + kOfferSlack);
}

TEST(RewardScreen, ATimerWithNoLimitGivesNoTimeBonus) {
  FreeModeScene s;
  GameObject* marker = s.groups[0][0];
  marker->SetActive(true);
  s.DriveInto(marker);
  s.ui.offer->btnYesClicke();
  s.ride->reward = 120;
  // With a limit of zero the share of time left would mean dividing by zero, so the bonus must
  // come out as 0 although 50 seconds remain.
  s.timer->totalTime = 0;
  s.FinishRide(50);
  EXPECT_EQ(s.ui.timeBonusLabel->text, "0");
  // The reward of 120 plus 20 for full health, with nothing for time.
  EXPECT_EQ(s.ui.totalCashLabel->text, "140");
}

TEST(RewardScreen, ARideAbandonedFromTheCrashPopUpLetsTheCallsComeAgain) {
  FreeModeScene s;
  GameObject* marker = s.groups[0][0];
  marker->SetActive(true);
  s.DriveInto(marker);
  s.ui.offer->btnYesClicke();
  s.player->GameOver(false);
  // The pop-up follows a failure after 4 seconds, so this waits just past that delay.
  s.w.Seconds(4.1f);
  ASSERT_TRUE(s.ui.crashPopUp->activeSelf());
  // Going back in free mode drops the ride and returns to the markers; no reward screen opens.
  s.ui.crash->BackBtn();
  EXPECT_FALSE(s.rideObject->activeSelf());
  EXPECT_TRUE(s.markers->activeSelf());
  EXPECT_FALSE(s.ui.offer->currentLevel);
  EXPECT_FALSE(s.ui.rewardPanel->activeSelf());
  // A result over 80 means no call came. Only the call's return is checked here, not its exact
  // window.
  EXPECT_LE(s.SecondsUntilCall(80), 80) << "no call came after the abandoned ride";
}

}  // namespace
