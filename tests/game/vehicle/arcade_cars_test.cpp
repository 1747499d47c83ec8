// The coin shop's arcade cars, from their generated templates: each reaches the top
// speed its shop name gives on a long straight and holds it, a dearer car is faster and
// pulls harder, and the driver's controls reach the pedals and the steering from the
// keyboard, a controller's triggers and the on-screen set the player chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/template_library.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/coin_keys.h"
#include "game/vehicle/arcade_car_input.h"
#include "game/vehicle/on_screen_joystick.h"
#include "game/vehicle/wing_control.h"
#include "support/test_world.h"
#include "tools/citygen/arcade_cars.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::VehicleController;
using limo::testing::TestWorld;

using limo::testing::kContent;
const fs::path kTemplates = kContent / "templates";

/// The shared asset library reads the real content while it lives, then goes back.
struct RealContent {
  // The initialiser reads the old root before the constructor body replaces it, so the destructor
  // has the right value to put back.
  RealContent() : previous(engine::AssetLibrary::Get().contentRoot()) { engine::AssetLibrary::Get().SetContentRoot(kContent); }
  ~RealContent() { engine::AssetLibrary::Get().SetContentRoot(previous); }
  fs::path previous;
};

// A zero toHundred doubles as "not reached yet", both while sampling and in the caller's check.
struct Drive {
  /// km/h held at the end of the straight.
  float topKmh = 0;
  /// Seconds from a standstill to 100 km/h.
  float toHundred = 0;
};

/// Why template `found` could not be built.
std::string Why(const engine::TemplateLibrary::Lookup& found) {
  // Starts with what the lookup reported missing, then adds one line for each problem; the problem
  // list may be null, so it is tested first.
  std::string why = found.missing;
  if (found.problems != nullptr) {
    for (const engine::SceneProblem& p : *found.problems) why += p.ToString() + "\n";
  }
  return why;
}

/// Car `name` at full throttle on a flat road for `seconds`.
Drive FullThrottle(const std::string& name, float seconds) {
  // Declared before the world and the templates, so it is destroyed after them: the real content
  // root stays set for as long as either one exists.
  RealContent content;
  TestWorld w;
  engine::TemplateLibrary templates(kTemplates);
  GameObject* road = w->CreateObject("Road");
  road->transform().SetPosition({0, -0.5f, 0});
  // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. It spans z from -10000 to
  // 10000; a car starting at -9000 has 19000 m ahead, while 40 s at 300 km/h needs only about 3300
  // m.
  road->AddComponent<engine::BoxCollider>()->size = {200, 1, 20000};
  const engine::TemplateLibrary::Lookup found = templates.Find(name);
  EXPECT_NE(found.prototype, nullptr) << Why(found);
  // EXPECT_NE does not stop the function, and ASSERT cannot be used in one that returns a value,
  // so the null prototype is caught here. The zeroed Drive then fails the caller's checks too.
  if (found.prototype == nullptr) return {};
  GameObject* car = w->Instantiate(*found.prototype, {0, 0.2f, -9000}, engine::Quat{});
  // The input component writes the pedals itself, which would overwrite the gasInput set below.
  car->GetComponent<limo::ArcadeCarInput>()->SetEnabled(false);
  auto* controller = car->GetComponent<VehicleController>();
  // The car is placed at a height of 0.2, so it gets a second to settle on the road before the
  // throttle opens.
  w.Seconds(1);
  Drive drive;
  controller->gasInput = 1;
  // Speed is sampled after each 0.1 s slice, but t still holds the time at the slice's start: 100
  // km/h first seen after the slice from 4.0 to 4.1 is recorded as 4.0.
  for (float t = 0; t < seconds; t += 0.1f) {
    w.Seconds(0.1f);
    const float kmh = controller->forwardSpeed() * 3.6f;
    if (drive.toHundred == 0 && kmh >= 100) drive.toHundred = t;
    // Overwritten at every sample, so a car that peaks and then slows reports its final speed, not
    // its peak.
    drive.topKmh = kmh;
  }
  return drive;
}

// Compares each model with the one before it, which relies on ArcadeModels() listing the cars from
// cheapest to dearest. A new model inserted out of that order fails here even if its own top speed
// is right.
TEST(ArcadeCars, EachHoldsItsNamedTopSpeedAndADearerCarIsFasterAndQuicker) {
  Drive cheaper;
  for (const citygen::ArcadeModel& model : citygen::ArcadeModels()) {
    SCOPED_TRACE(model.name);
    // Cars named for more than 300 km/h get ten seconds longer to approach their top speed before
    // it is read.
    const Drive d = FullThrottle(model.name, model.topSpeedKmh > 300 ? 40.0f : 30.0f);
    // The tolerance is 4 percent of the named speed, so a 300 km/h car may end between 288 and
    // 312.
    EXPECT_NEAR(d.topKmh, model.topSpeedKmh, 0.04 * model.topSpeedKmh);
    // An ASSERT, because a zero time carried into the next round would make that comparison
    // meaningless.
    ASSERT_GT(d.toHundred, 0) << "never reached 100 km/h";
    // The first car has nothing to be compared with; cheaper is still zeroed then.
    if (cheaper.topKmh > 0) {
      EXPECT_GT(d.topKmh, cheaper.topKmh);
      // Times come in steps of 0.1 s, so the 0.05 slack lets a tie pass while one whole step
      // slower fails.
      EXPECT_LE(d.toHundred, cheaper.toHundred + 0.05f);
    }
    cheaper = d;
  }
}

// --- The driver's controls -------------------------------------------------------------

/// Car 2 (it has a wing) on a road, with on-screen controls in a canvas, and the saved
/// choice `mode` (0 for none).
struct InputRig {
  explicit InputRig(int mode) {
    // Saved before the car is instantiated, so the choice is already there when its input
    // component first runs. With mode 0 nothing is written.
    if (mode != 0) engine::Prefs::SetInt(limo::coin_keys::kSelectionMode, mode);
    GameObject* road = w->CreateObject("Road");
    road->transform().SetPosition({0, -0.5f, 0});
    road->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    GameObject* ui = w->CreateObject("UI");
    ui->AddComponent<engine::Canvas>();
    joystickPanel = w->CreateObject("Joystick", ui);
    engine::RectTransform::Ensure(*joystickPanel).sizeDelta = {200, 200};
    joystick = joystickPanel->AddComponent<limo::OnScreenJoystick>();
    buttonsPanel = w->CreateObject("Buttons", ui);
    gas = w->CreateObject("Gas", buttonsPanel);
    gas->AddComponent<engine::Button>();
    left = w->CreateObject("Left", buttonsPanel);
    left->AddComponent<engine::Button>();
    const auto found = templates.Find(citygen::ArcadeModels()[2].name);
    EXPECT_NE(found.prototype, nullptr) << Why(found);
    car = w->Instantiate(*found.prototype, {0, 0.2f, 0}, engine::Quat{});
    input = car->GetComponent<limo::ArcadeCarInput>();
    // The references to the on-screen controls are wired by hand, and before any frame runs with
    // the car in the world.
    input->joystickPanel = joystickPanel;
    input->buttonsPanel = buttonsPanel;
    input->joystick = joystick;
    input->gasButton = gas;
    input->leftButton = left;
    controller = car->GetComponent<VehicleController>();
    w.Frames(2);
  }
  // Runs one frame after the event, so a test can read the controller's inputs as soon as this
  // returns.
  void Feed(const engine::InputEvent& e) {
    engine::Input::Of(w.world()).Feed(e);
    w.Frames(1);
  }

  // Member order matters: content sets the asset root before the world and the templates are
  // built, and is destroyed after them.
  RealContent content;
  TestWorld w;
  engine::TemplateLibrary templates{kTemplates};
  GameObject *joystickPanel = nullptr, *buttonsPanel = nullptr, *gas = nullptr, *left = nullptr, *car = nullptr;
  limo::OnScreenJoystick* joystick = nullptr;
  limo::ArcadeCarInput* input = nullptr;
  VehicleController* controller = nullptr;
};

TEST(ArcadeInput, TheSavedChoiceShowsItsOnScreenSet) {
  struct Case {
    int saved;
    bool joystickShown;
  };
  using limo::ArcadeCarInput;
  // With nothing saved (0) the joystick set is shown, the same as for an explicit joystick choice.
  for (Case c : {Case{0, true}, Case{ArcadeCarInput::kJoystickMode, true}, Case{ArcadeCarInput::kButtonsMode, false}}) {
    SCOPED_TRACE(c.saved);
    InputRig rig(c.saved);
    EXPECT_EQ(rig.joystickPanel->activeSelf(), c.joystickShown);
    EXPECT_EQ(rig.buttonsPanel->activeSelf(), !c.joystickShown);
  }
}

TEST(ArcadeInput, ButtonsDriveAndSteerInButtonMode) {
  InputRig r(limo::ArcadeCarInput::kButtonsMode);
  r.gas->GetComponent<engine::Button>()->Press(0);
  // Gas and left are held at the same time under different numbers, and each is released below
  // with the number it was pressed with.
  r.left->GetComponent<engine::Button>()->Press(1);
  r.w.Frames(1);
  EXPECT_EQ(r.controller->gasInput, 1.0f);
  EXPECT_EQ(r.controller->steerInput, -1.0f);
  r.gas->GetComponent<engine::Button>()->Release(0, true);
  r.left->GetComponent<engine::Button>()->Release(1, true);
  // The controller sees the release only once a frame has run; both inputs must then return to
  // zero rather than keep their last value.
  r.w.Frames(1);
  EXPECT_EQ(r.controller->gasInput, 0.0f);
  EXPECT_EQ(r.controller->steerInput, 0.0f);
}

TEST(ArcadeInput, TheJoystickFollowsTheFingerAndLetsGo) {
  InputRig r(limo::ArcadeCarInput::kJoystickMode);
  auto* rect = r.joystickPanel->GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect->canvas();
  // The centre is in canvas units while touch events carry screen positions, hence the
  // CanvasToScreen call around each point.
  const engine::Vec2 centre = rect->canvasRect().center();
  // Down on the pad's centre, then up and right beyond its edge: full gas, full right.
  r.Feed(engine::InputEvent::TouchBegan(3, canvas->CanvasToScreen(centre)));
  // The offset is straight up: 300 units on a pad that reaches 100 from its centre. Gas therefore
  // stops at 1 and steering stays at 0.
  r.Feed(engine::InputEvent::TouchMoved(3, canvas->CanvasToScreen(centre + engine::Vec2{0, 300})));
  EXPECT_NEAR(r.controller->gasInput, 1.0f, 1e-3f);
  EXPECT_NEAR(r.controller->steerInput, 0.0f, 1e-3f);
  // Down and to the left, about 99 units from the centre. The lower half of the pad is the brake,
  // which the controller takes as a negative value, and gas must drop to exactly zero.
  r.Feed(engine::InputEvent::TouchMoved(3, canvas->CanvasToScreen(centre + engine::Vec2{-70, -70})));
  EXPECT_EQ(r.controller->gasInput, 0.0f);
  EXPECT_LT(r.controller->brakeInput, -0.5f);
  EXPECT_LT(r.controller->steerInput, -0.5f);
  // The same touch number ends the drag; letting go must clear the inputs, not leave the last ones
  // applied.
  r.Feed(engine::InputEvent::TouchEnded(3, canvas->CanvasToScreen(centre)));
  EXPECT_EQ(r.controller->brakeInput, 0.0f);
  EXPECT_EQ(r.controller->steerInput, 0.0f);
  EXPECT_FALSE(r.joystick->held());
}

TEST(ArcadeInput, ControllerTriggersAreThePedalsAndBrakingRaisesTheWing) {
  // No on-screen choice is saved, which shows that the triggers work without one.
  InputRig r(0);
  r.Feed(engine::InputEvent::ControllerConnected());
  r.Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::RightTrigger, 0.6f));
  EXPECT_NEAR(r.controller->gasInput, 0.6f, 1e-4f);
  // Three seconds at 0.6 gas build up the speed that the wing check below depends on.
  r.w.Seconds(3);
  r.Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::RightTrigger, 0));
  r.Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftTrigger, 1));
  // The trigger reads 0 to 1, but the controller's brake runs from 0 to -1, so a full pull arrives
  // as -1.
  EXPECT_EQ(r.controller->brakeInput, -1.0f);
  EXPECT_TRUE(r.input->wing->liftWings) << "braking at speed raises the wing";
  r.Feed(engine::InputEvent::ControllerAxisMoved(engine::ControllerAxis::LeftTrigger, 0));
  // The wing flag follows the brake within one frame of its release, although the car is still
  // rolling.
  EXPECT_FALSE(r.input->wing->liftWings);
}

}  // namespace
