// The in-game control-scheme panel: the choice is saved, the cockpit re-lays its
// buttons at once, and the panel closes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "game/progress/constants.h"
#include "game/vehicle/vehicle_camera.h"
#include "game/vehicle/vehicle_settings.h"
#include "support/test_world.h"

namespace {

// One row of the table: the string handed to ControlSelection, the string then expected in the
// store, and whether the left and right buttons should show.
struct ChoiceCase {
  const char* val;
  const char* saved;
  bool steeringButtonsShown;
};

// Lets GoogleTest print a failing case as its quoted `val`.
std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) { return os << '"' << c.val << '"'; }

class VehicleSettingsTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  // Also sets `settings`, so call it before using that pointer.
  engine::GameObject* MakePanel() {
    engine::GameObject* panel = w->CreateObject("ControlSettings");
    settings = panel->AddComponent<limo::VehicleSettings>();
    return panel;
  }

  limo::testing::TestWorld w;
  limo::VehicleSettings* settings = nullptr;
};

TEST_P(VehicleSettingsTest, SavesTheSchemeAndTheCockpitFollowsAtOnce) {
  const ChoiceCase& c = GetParam();
  engine::GameObject* cockpitObject = w->CreateObject("Cockpit");
  // Kept inactive while the buttons are assigned, so the cockpit first becomes active with all
  // three in place.
  cockpitObject->SetActive(false);
  auto* cockpit = cockpitObject->AddComponent<limo::VehicleCamera>();
  cockpit->leftBtn = w->CreateObject("Left");
  cockpit->rightBtn = w->CreateObject("Right");
  cockpit->backBtn = w->CreateObject("Back");
  cockpitObject->SetActive(true);
  engine::GameObject* panel = MakePanel();
  w.Frames(1);

  // No frame runs after this call, so the checks below see only what it did before returning.
  settings->ControlSelection(c.val);
  // "unset" matches no expected value, so a choice that was never written fails here.
  EXPECT_EQ(w.store().GetString("VehicleControl", "unset"), c.saved);
  EXPECT_EQ(cockpit->leftBtn->activeSelf(), c.steeringButtonsShown);
  EXPECT_EQ(cockpit->rightBtn->activeSelf(), c.steeringButtonsShown);
  EXPECT_FALSE(panel->activeSelf());
}

// "Tilt" must be saved as "buttons" with the buttons shown: matching is case-sensitive and an
// unmatched value is not stored as given. Tests are named by index because GoogleTest names must
// be unique and non-empty.
INSTANTIATE_TEST_SUITE_P(Choices, VehicleSettingsTest,
                         ::testing::Values(ChoiceCase{"tilt", "tilt", false}, ChoiceCase{"buttons", "buttons", true},
                                           ChoiceCase{"", "buttons", true}, ChoiceCase{"Tilt", "buttons", true}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) { return std::to_string(param.index); });

// No VehicleCamera exists in this world, so saving and closing must not depend on finding one.
TEST(VehicleSettingsAloneTest, WithoutACockpitTheChoiceIsStillSavedAndThePanelCloses) {
  limo::testing::TestWorld w;
  engine::GameObject* panel = w->CreateObject("ControlSettings");
  auto* settings = panel->AddComponent<limo::VehicleSettings>();
  w.Frames(1);
  settings->ControlSelection("tilt");
  EXPECT_EQ(limo::Constants::GetVehicleControl(), "tilt");
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
