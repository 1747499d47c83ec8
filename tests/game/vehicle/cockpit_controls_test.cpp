/*
 * Checks how the cockpit passes the player's controls to the vehicle: the saved scheme lays out
 * the buttons and decides whether tilt steers, the button methods write the controller's inputs,
 * and the keyboard drives outside touch mode. Further tests cover the police lights, the upright
 * reset with its cool-down, and a vehicle that is destroyed while the cockpit lives on. Inputs
 * written by a button method stay until something overwrites them, whereas tilt writes the
 * steering anew each frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/rect_transform.h"
#include "game/progress/constants.h"
#include "game/vehicle/police_lights.h"
#include "tests/game/vehicle/cockpit_scene.h"

namespace limo {
namespace {

using testing::CockpitScene;
using Control = VehicleCamera::vehicleConrtrol;

TEST(CockpitControls, TheSavedSchemeLaysOutTheButtons) {
  struct Case {
    const char* scheme;  // "" leaves the key unset
    Control control;
    bool steeringButtonsShown;
    float backX;
  };
  // Only the exact text "tilt" selects tilt. An unset key and "Tilt" with a capital both fall back
  // to buttons. Tilt hides the steering buttons and moves the back button to the left.
  const Case cases[] = {
      {"tilt", Control::TiltControl, false, -448.4f},
      {"buttons", Control::ButtonsControl, true, 275.0f},
      {"", Control::ButtonsControl, true, 275.0f},
      {"Tilt", Control::ButtonsControl, true, 275.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("scheme '") + c.scheme + "'");
    CockpitScene scene({.scheme = c.scheme});
    EXPECT_EQ(scene.cockpit->v_Control, c.control);
    EXPECT_EQ(scene.leftBtn->activeSelf(), c.steeringButtonsShown);
    EXPECT_EQ(scene.rightBtn->activeSelf(), c.steeringButtonsShown);
    const engine::Vec3 back = scene.backBtn->transform().localPosition();
    EXPECT_FLOAT_EQ(back.x, c.backX);
    EXPECT_FLOAT_EQ(back.y, -300.0f);
    EXPECT_FLOAT_EQ(back.z, 0.0f);
    // The position must read the same through the plain transform and through the RectTransform.
    EXPECT_FLOAT_EQ(scene.backBtn->GetComponent<engine::RectTransform>()->localPosition().x, c.backX);
  }
}

TEST(CockpitControls, EnablingTheCockpitAppliesAChangedScheme) {
  CockpitScene scene({.scheme = "buttons"});
  Constants::SetVehicleControl("tilt");
  scene.w.Frames(5);
  EXPECT_EQ(scene.cockpit->v_Control, Control::ButtonsControl) << "the scheme is not polled";
  scene.cockpit->SetEnabled(false);
  // Enabling reads the saved scheme again and applies it at once; no frame runs before the checks
  // below.
  scene.cockpit->SetEnabled(true);
  EXPECT_EQ(scene.cockpit->v_Control, Control::TiltControl);
  EXPECT_FALSE(scene.leftBtn->activeSelf());
}

TEST(CockpitControls, TiltSteersEveryFrameUnclampedWhateverTheCameraDoes) {
  struct Case {
    const char* name;
    std::function<void(VehicleCamera&)> setUp;
  };
  const Case cases[] = {
      {"chase", [](VehicleCamera&) {}},
      {"orbit", [](VehicleCamera& c) { c.isEndingPoint = true; }},
      {"animated", [](VehicleCamera& c) { c.isAnimate = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CockpitScene scene({.scheme = "tilt"});
    c.setUp(*scene.cockpit);
    // A tilt above 1 shows that the value reaches steerInput without being limited.
    scene.Tilt(1.3f);
    scene.w.Frames(1);
    EXPECT_FLOAT_EQ(scene.car->steerInput, 1.3f);
    // The button's -1 lasts only until the next frame writes the tilt again.
    scene.cockpit->CarSteer(-1.0f);
    scene.w.Frames(1);
    EXPECT_FLOAT_EQ(scene.car->steerInput, 1.3f) << "tilt overwrites the steering buttons";
    scene.Tilt(-0.25f);
    scene.w.Frames(1);
    EXPECT_FLOAT_EQ(scene.car->steerInput, -0.25f);
  }
}

TEST(CockpitControls, TheButtonSchemeSteersOnlyThroughTheButtons) {
  CockpitScene scene({.scheme = "buttons"});
  scene.Tilt(0.8f);
  scene.w.Frames(2);
  EXPECT_EQ(scene.car->steerInput, 0.0f);
  scene.cockpit->CarSteer(-1.0f);
  // Three frames pass with no further call: nothing in this scheme resets the steering, and the
  // tilt of 0.8 never reaches it.
  scene.w.Frames(3);
  EXPECT_EQ(scene.car->steerInput, -1.0f);
}

TEST(CockpitControls, SwitchingToButtonsKeepsTheLastTiltUntilAButtonIsUsed) {
  CockpitScene scene({.scheme = "tilt"});
  scene.Tilt(0.6f);
  scene.w.Frames(1);
  Constants::SetVehicleControl("buttons");
  // Reads the scheme again without re-enabling the cockpit. steerInput is not cleared, so 0.6
  // stays and the new tilt of 0.2 is ignored.
  scene.cockpit->SetButtonsPosition();
  scene.Tilt(0.2f);
  scene.w.Frames(3);
  EXPECT_FLOAT_EQ(scene.car->steerInput, 0.6f);
  scene.cockpit->CarSteer(1.0f);
  EXPECT_EQ(scene.car->steerInput, 1.0f);
}

TEST(CockpitControls, ButtonBindingsReachTheControllerInputs) {
  struct Case {
    const char* method;
    engine::MethodArg arg;
    std::function<bool(const engine::VehicleController&)> holds;
  };
  // The methods are called by their names in text, so renaming one breaks its binding without a
  // compile error. The brake takes a negative value, as the controller expects.
  const Case cases[] = {
      {"CarAccelForward", 1.0f, [](const engine::VehicleController& c) { return c.gasInput == 1.0f; }},
      {"CarAccelBack", -1.0f, [](const engine::VehicleController& c) { return c.brakeInput == -1.0f; }},
      {"CarSteer", 1.0f, [](const engine::VehicleController& c) { return c.steerInput == 1.0f; }},
      {"CarHandBrake", true, [](const engine::VehicleController& c) { return c.handbrakeInput; }},
      {"CarShift", true, [](const engine::VehicleController& c) { return c.boostInput; }},
  };
  CockpitScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    scene.cockpit->CallMethod(c.method, c.arg);
    EXPECT_TRUE(c.holds(*scene.car));
  }
}

TEST(CockpitControls, PoliceLightsToggleOnlyOnAVehicleThatHasThem) {
  CockpitScene plain;
  plain.cockpit->PoliceLightSwitch();
  EXPECT_EQ(plain.cockpit->PLValue, 0);

  CockpitScene police;
  // The lights are added after the scene is built and no frame runs before the switch, so the
  // cockpit has to find them at the moment it is used.
  auto* lights = police.w->CreateObject("Lights", police.vehicle)->AddComponent<limo::PoliceLights>();
  police.cockpit->PoliceLightSwitch();
  EXPECT_EQ(police.cockpit->PLValue, 1);
  EXPECT_TRUE(lights->lightsOn);
  police.cockpit->PoliceLightSwitch();
  EXPECT_EQ(police.cockpit->PLValue, 0);
  EXPECT_FALSE(lights->lightsOn);
}

class CockpitReset : public ::testing::Test {
 protected:
  CockpitReset() {
    // Nearly upside down, and with a yaw of 10 against the camera's 75, so a reset that kept the
    // vehicle's own heading would show.
    scene.vehicle->transform().SetEulerAngles({30.0f, 10.0f, 170.0f});
    scene.cameraObject->transform().SetEulerAngles({15.0f, 75.0f, 0.0f});
  }
  /// Resets the vehicle; true when it then stands upright with the camera's yaw.
  bool ResetRights() {
    // Read just before the reset, because the chase may have turned the camera in the frames since
    // the fixture was set up.
    const float cameraYaw = scene.cameraObject->transform().eulerAngles().y;
    scene.cockpit->RestCar();
    const engine::Quat upright = engine::Quat::Euler(0.0f, cameraYaw, 0.0f);
    return engine::Angle(scene.vehicle->transform().rotation(), upright) < 0.01f;
  }

  CockpitScene scene;
};

TEST_F(CockpitReset, PutsTheVehicleUprightFacingTheCameraAndLiftsIt) {
  // A kinematic body ignores forces, so the lift can be measured only on a dynamic one with a
  // known mass.
  scene.body->isKinematic = false;
  scene.body->mass = 1000.0f;
  scene.w.Frames(2);
  EXPECT_TRUE(ResetRights());
  EXPECT_NE(scene.vehicle->transform().eulerAngles().y, 10.0f) << "the camera's yaw, not the vehicle's";
  EXPECT_FLOAT_EQ(scene.cockpit->restTime, 2.0f);
  // A frame of 1/60 s is shorter than a 0.02 s physics step and may contain none, so frames run
  // until exactly the next step has been taken.
  const std::int64_t steps = scene.w->time().fixedStepCount;
  while (scene.w->time().fixedStepCount == steps) scene.w.Frames(1);
  // 500000 N on 1000 kg for one 0.02 s step.
  EXPECT_NEAR(scene.body->velocity.y, 10.0f, 0.05f);
}

TEST_F(CockpitReset, ASecondResetWaitsTwoSecondsOfDriving) {
  EXPECT_TRUE(ResetRights());
  scene.vehicle->transform().SetEulerAngles({0.0f, 10.0f, 90.0f});
  scene.w.Seconds(1.9f);
  // RestCar does nothing with 0.1 s of the cool-down left, so the vehicle stays on its side.
  EXPECT_FALSE(ResetRights()) << "within the cool-down";
  scene.w.Seconds(0.15f);
  // After 2.05 s in all, the timer stops at exactly zero instead of going negative, and the reset
  // works again.
  EXPECT_EQ(scene.cockpit->restTime, 0.0f);
  EXPECT_TRUE(ResetRights());
}

TEST_F(CockpitReset, TheCoolDownHoldsWhileTheCameraOrbitsOrIsAnimated) {
  for (bool orbit : {true, false}) {
    SCOPED_TRACE(orbit ? "orbit" : "animated");
    // Cleared by hand so that the second pass is not refused because of time left over from the
    // first.
    scene.cockpit->restTime = 0.0f;
    scene.cockpit->RestCar();
    scene.cockpit->isEndingPoint = orbit;
    scene.cockpit->isAnimate = !orbit;
    scene.w.Seconds(3.0f);
    EXPECT_FLOAT_EQ(scene.cockpit->restTime, 2.0f);
    scene.cockpit->isEndingPoint = false;
    scene.cockpit->isAnimate = false;
    // Once both flags are off the countdown picks up where it was held: one second of driving
    // leaves one of the two.
    scene.w.Seconds(1.0f);
    EXPECT_NEAR(scene.cockpit->restTime, 1.0f, 0.02f);
  }
}

TEST(CockpitControls, AGoneVehicleStopsTheWorkAfterTiltSteering) {
  CockpitScene scene({.scheme = "tilt"});
  scene.w->Destroy(scene.vehicle);
  // Lets the destruction take effect before the camera's position is recorded.
  scene.w.Frames(1);
  const engine::Vec3 cameraAt = scene.cameraObject->transform().position();
  // A marker text: if the dashboard were still being refreshed, it would be replaced.
  scene.gearText->SetText("-");
  scene.Tilt(0.5f);
  scene.w.Frames(3);
  // Each of these must return quietly without a vehicle, and the refused reset must not start the
  // cool-down either.
  scene.cockpit->RestCar();
  scene.cockpit->PoliceLightSwitch();
  scene.cockpit->CarSteer(1.0f);
  EXPECT_EQ(scene.cameraObject->transform().position(), cameraAt);
  EXPECT_EQ(scene.gearText->text, "-");
  EXPECT_EQ(scene.cockpit->restTime, 0.0f);
}

// A vehicle out of touch mode takes its pedals, steering, hand brake and boost from the
// keyboard, through the cockpit; in touch mode the keys reach it only through the
// on-screen controls' own shortcuts.
TEST(CockpitControls, OutsideTouchModeTheKeyboardDrives) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touch mode" : "keyboard");
    CockpitScene scene;
    scene.car->touchMode = touch;
    auto& input = engine::Input::Of(scene.w.world());
    input.Feed(engine::InputEvent::KeyDown(engine::Key::W));
    input.Feed(engine::InputEvent::KeyDown(engine::Key::D));
    input.Feed(engine::InputEvent::KeyDown(engine::Key::LeftShift));
    // Gas is compared with its full value only after 40 frames, two thirds of a second, which
    // leaves room for a gradual build-up. For steering only the direction is checked.
    scene.w.Frames(40);
    EXPECT_FLOAT_EQ(scene.car->gasInput, touch ? 0.0f : 1.0f);
    EXPECT_EQ(scene.car->steerInput > 0.0f, !touch);
    EXPECT_EQ(scene.car->boostInput, !touch);
    // W is released before S goes down, so the brake is tested without the gas key; D and Shift
    // stay held.
    input.Feed(engine::InputEvent::KeyUp(engine::Key::W));
    input.Feed(engine::InputEvent::KeyDown(engine::Key::S));
    scene.w.Frames(40);
    EXPECT_FLOAT_EQ(scene.car->brakeInput, touch ? 0.0f : -1.0f);
  }
}

}  // namespace
}  // namespace limo
