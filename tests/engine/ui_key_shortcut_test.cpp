// Keyboard shortcuts hold on-screen buttons exactly as a finger does, so the button's
// scene bindings are what the keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/canvas_space.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace ui_key_shortcut_test {

// Receives the button's calls and records them: gas keeps the last amount passed, clicks counts. A
// test can thus tell a held pedal (1) from a released one (0) and see whether a click came with
// the release.
class Pedals : public engine::Behaviour {
  LIMO_COMPONENT(Pedals, engine::Behaviour);

 public:
  float gas = 0;
  int clicks = 0;
  void CarAccelForward(float amount) { gas = amount; }
  void Clicked() { ++clicks; }
};

LIMO_REGISTER(Pedals)
void Pedals::Reflect(engine::TypeBuilder<Pedals>& t) {
  // Bindings name their method as text, so these strings must match the ones the fixture puts in
  // its bindings.
  t.Method("CarAccelForward", &Pedals::CarAccelForward).Method("Clicked", &Pedals::Clicked);
}

namespace {

using engine::InputEvent;
using engine::Key;
using limo::testing::TestWorld;

// Builds a binding that passes a fixed float. The target is the object; the method is given by
// name, without saying which component has it.
engine::MethodBinding Call(engine::GameObject* target, const char* method, float amount) {
  engine::MethodBinding b;
  b.target = target;
  b.method = method;
  b.arg = engine::ArgKind::Float;
  b.floatArg = amount;
  return b;
}

// Builds a car with Pedals and, on a canvas, a button that calls it. Pressing sends 1 and
// releasing sends 0 to the same method, so gas shows which of the two ran last.
class KeyShortcutTest : public ::testing::Test {
 protected:
  KeyShortcutTest() {
    engine::GameObject* car = tw->CreateObject("car");
    pedals = car->AddComponent<Pedals>();
    engine::GameObject* canvas = tw->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    gasButton = tw->CreateObject("gas", canvas);
    // Left at its default anchors, the button lies around the canvas centre, which is where the
    // finger test touches it.
    gasButton->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    button = gasButton->AddComponent<engine::Button>();
    button->onPressed.push_back(Call(car, "CarAccelForward", 1));
    button->onReleased.push_back(Call(car, "CarAccelForward", 0));
    engine::MethodBinding click;
    click.target = car;
    click.method = "Clicked";
    button->onClick.push_back(click);
    shortcut = gasButton->AddComponent<engine::KeyShortcut>();
    shortcut->keys = {Key::W, Key::Up};
  }
  // Tests feed an event and then run a frame before they check its effect.
  void Feed(const InputEvent& e) { engine::Input::Of(tw.world()).Feed(e); }
  void Frame() { tw.Frames(1); }

  TestWorld tw;
  Pedals* pedals;
  engine::GameObject* gasButton;
  engine::Button* button;
  engine::KeyShortcut* shortcut;
};

TEST_F(KeyShortcutTest, KeyHoldsTheButtonAndRunsItsBindings) {
  Frame();
  Feed(InputEvent::KeyDown(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 1);
  EXPECT_TRUE(button->isPressed());
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 1);
  Feed(InputEvent::KeyUp(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0);
  EXPECT_EQ(pedals->clicks, 1);
  EXPECT_FALSE(button->isPressed());
}

// With W and Up both down, letting go of W changes nothing. The release and its single click come
// when Up rises too.
TEST_F(KeyShortcutTest, ButtonIsLetGoWhenTheLastOfItsKeysIs) {
  Frame();
  Feed(InputEvent::KeyDown(Key::W));
  Frame();
  Feed(InputEvent::KeyDown(Key::Up));
  Frame();
  Feed(InputEvent::KeyUp(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 1) << "Up still holds the pedal";
  Feed(InputEvent::KeyUp(Key::Up));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0);
  EXPECT_EQ(pedals->clicks, 1);
}

TEST_F(KeyShortcutTest, FingerAndKeyShareTheButton) {
  Frame();
  // Touches are given in pixels, so the canvas centre is converted for the default screen size.
  engine::Vec2 centre = engine::CanvasSpace::ToPixels({0, 0}, engine::Input::kDefaultScreen);
  Feed(InputEvent::TouchBegan(0, centre));
  Frame();
  // A second press would set gas to 1 and an early release to 0, so 0.5 surviving rules out both.
  pedals->gas = 0.5f;  // marks whether pressed runs again
  Feed(InputEvent::KeyDown(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0.5f) << "already pressed by the finger";
  Feed(InputEvent::KeyUp(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0.5f) << "the finger still holds it";
  Feed(InputEvent::TouchEnded(0, centre));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0);
}

TEST_F(KeyShortcutTest, KeysDoNothingWhileTheButtonIsNotInteractableOrHidden) {
  Frame();
  button->interactable = false;
  Feed(InputEvent::KeyDown(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0);
  // W is let go before the second half, which then uses Up, so no key is held over from the first
  // half.
  Feed(InputEvent::KeyUp(Key::W));
  Frame();
  button->interactable = true;
  gasButton->SetActive(false);
  Feed(InputEvent::KeyDown(Key::Up));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 0);
}

TEST_F(KeyShortcutTest, HidingAHeldButtonLetsGoSilently) {
  Frame();
  Feed(InputEvent::KeyDown(Key::W));
  Frame();
  gasButton->SetActive(false);
  // Checked without running a frame: hiding the button has to let go at once.
  EXPECT_FALSE(shortcut->isHolding());
  EXPECT_FALSE(button->isPressed());
  // Shown again before the key rises, so the key-up arrives at a visible button and still must not
  // call released or count a click. The gas of 1 is left over from the first press.
  gasButton->SetActive(true);
  Feed(InputEvent::KeyUp(Key::W));
  Frame();
  EXPECT_FLOAT_EQ(pedals->gas, 1) << "no released call for a key let go while hidden";
  EXPECT_EQ(pedals->clicks, 0);
}

// A pedal's key held while its panel was hidden presses it again when the panel comes
// back; a plain shortcut waits for the key to go down anew.
TEST_F(KeyShortcutTest, AKeyHeldWhileHiddenPressesAgainOnlyWhenAskedTo) {
  // Both passes use the same button. Each ends with the key up and gas at 0, so the second starts
  // like the first.
  for (bool pressWhileHeld : {false, true}) {
    SCOPED_TRACE(pressWhileHeld ? "press while held" : "plain");
    shortcut->pressWhileHeld = pressWhileHeld;
    Frame();
    Feed(InputEvent::KeyDown(Key::W));
    Frame();
    gasButton->SetActive(false);
    Frame();
    // Hiding lets go silently and leaves gas at 1. Without this reset the plain shortcut would
    // seem to have pressed again.
    pedals->gas = 0;
    gasButton->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(pedals->gas, pressWhileHeld ? 1 : 0);
    EXPECT_EQ(button->isPressed(), pressWhileHeld);
    Feed(InputEvent::KeyUp(Key::W));
    Frame();
    EXPECT_FLOAT_EQ(pedals->gas, 0);
    EXPECT_FALSE(button->isPressed());
  }
}

}  // namespace
}  // namespace ui_key_shortcut_test
