// Free-mode ride calls: the markers lit when the scene starts (red above the player's
// vehicle, green at and below it), the call schedule, a call skipped while an offer is
// open, answering a call, and career mode, where nothing happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/support/free_mode_scene.h"

namespace {

using engine::Color;
using engine::GameObject;
using limo::GameMode;
using limo::testing::FreeModeScene;

/// Calls come due within a frame or two of their second.
constexpr float kCallSlack = 2 * limo::testing::TestWorld::kFrame;
constexpr int kBudget = limo::FreeModeLevelActivation::kMarkerBudget;

struct LightingCase {
  const char* what;
  int vehicle;
  int groups;
  /// Red markers the three attempts light at most (0 when no group is above).
  int maxRed;
};

std::ostream& operator<<(std::ostream& os, const LightingCase& c) { return os << c.what; }

class MarkerLightingTest : public ::testing::TestWithParam<LightingCase> {};

TEST_P(MarkerLightingTest, RedAboveThePlayersVehicleGreenAtOrBelowItSixAtMost) {
  const LightingCase& c = GetParam();
  // Draws may land on the same marker twice, so the counts are checked over several
  // seeds: each run keeps the rules, and some run lights the whole budget.
  int mostRed = 0;
  int mostLit = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreeModeScene s({.vehicle = c.vehicle, .markersPerGroup = std::vector<int>(c.groups, 12), .seed = seed});
    int red = 0;
    int green = 0;
    for (const auto& group : s.groups) {
      for (GameObject* marker : group) {
        if (!marker->activeSelf()) {
          EXPECT_EQ(s.EffectColour(marker), Color::White()) << marker->name << " was not drawn";
          continue;
        }
        const bool above = s.GroupOf(marker) > c.vehicle;
        const Color expected = above ? Color::Red() : Color::Green();
        EXPECT_EQ(s.EffectColour(marker), expected) << marker->name;
        EXPECT_EQ(s.IconColour(marker), expected) << marker->name;
        (above ? red : green) += 1;
      }
    }
    EXPECT_LE(red, c.maxRed);
    EXPECT_GE(green, 1);
    EXPECT_LE(red + green, kBudget);
    mostRed = std::max(mostRed, red);
    mostLit = std::max(mostLit, red + green);
  }
  EXPECT_EQ(mostRed, c.maxRed);
  EXPECT_EQ(mostLit, kBudget);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerLightingTest,
    ::testing::Values(LightingCase{"vehicle 0 of 4 groups: red from groups 1 to 3", 0, 4, 3},
                      LightingCase{"vehicle 1 of 4 groups: red from groups 2 and 3", 1, 4, 3},
                      LightingCase{"the highest vehicle: six green draws from all groups", 3, 4, 0},
                      LightingCase{"a vehicle beyond the groups: all of them open", 6, 4, 0}),
    [](const ::testing::TestParamInfo<LightingCase>& param) { return std::to_string(param.index); });

TEST(RideCalls, TheMapIconTakesTheMarkersColour) {
  FreeModeScene s({.vehicle = 0, .markersPerGroup = {1, 1}});
  GameObject* red = s.groups[1][0];
  ASSERT_TRUE(red->activeSelf());
  s.w.Seconds(0.3f);
  EXPECT_EQ(red->child(0)->child(0)->GetComponent<engine::Image>()->color, Color::Red());
}

TEST(RideCalls, TheFirstCallComesAfterTenToFourteenSecondsThenEverySixtyToSeventyNine) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreeModeScene s({.seed = seed});
    EXPECT_FALSE(s.CallShown());
    const float first = s.SecondsUntilCall(20);
    EXPECT_GE(first, 10 - kCallSlack);
    EXPECT_LE(first, 14 + kCallSlack);

    // Nothing hides a call but an answer or a reschedule; taken away, the next one
    // shows it again.
    s.message->SetActive(false);
    const float period = s.SecondsUntilCall(90);
    EXPECT_GE(period, 60 - kCallSlack);
    EXPECT_LE(period, 79 + kCallSlack);
  }
}

TEST(RideCalls, ACallDueWhileAnOfferIsOpenIsSkipped) {
  FreeModeScene s;
  s.w.Seconds(5);
  s.ui.offer->DisplayFreeModeSelection(s.groups[0][0]->GetComponent<limo::levelLimoSimulator_FreeMode>(), true);
  s.w.Seconds(10);
  EXPECT_FALSE(s.CallShown()) << "the first call came while the offer was open";

  s.ui.offer->btnNoClick();  // a call's offer: the schedule goes on as it was
  const float next = 15 + s.SecondsUntilCall(90);
  EXPECT_GE(next, 70 - kCallSlack);
  EXPECT_LE(next, 93 + kCallSlack);
}

TEST(RideCalls, AnsweringACallStopsTheVehicleAndOffersARideItMayTake) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreeModeScene s({.vehicle = 1, .seed = seed});
    ASSERT_LE(s.SecondsUntilCall(20), 20);
    s.calls->PickCall();
    EXPECT_TRUE(s.Frozen());
    EXPECT_FALSE(s.ui.controls->activeSelf());
    EXPECT_TRUE(s.ui.offerPanel->activeSelf());
    EXPECT_TRUE(s.ui.offer->_isFromCall);
    ASSERT_NE(s.OfferedMarker(), nullptr);
    EXPECT_LE(s.GroupOf(s.OfferedMarker()), 1);
    EXPECT_TRUE(s.ui.pickPassenger->activeSelf());
    EXPECT_FALSE(s.CallShown());

    s.ui.offer->btnNoClick();
    const float next = s.SecondsUntilCall(80);
    EXPECT_GE(next, 50 - kCallSlack);
    EXPECT_LE(next, 69 + kCallSlack);
  }
}

TEST(RideCalls, InCareerModeNothingLightsAndNoCallComes) {
  FreeModeScene s({.mode = GameMode::Career});
  EXPECT_FALSE(s.markers->activeSelf());
  for (const auto& group : s.groups) {
    for (GameObject* marker : group) EXPECT_FALSE(marker->activeSelf()) << marker->name;
  }
  EXPECT_GT(s.SecondsUntilCall(100), 100);
  EXPECT_FALSE(s.calls->IsInvoking("Call"));
}

}  // namespace
