// The menu focus: arrow keys, Tab, the D-pad and the stick move it between the buttons a
// pointer could press; Enter and A press, Escape and B go back.
#include <gtest/gtest.h>

#include <utility>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace {

using engine::Button;
using engine::ControllerAxis;
using engine::ControllerButton;
using engine::GameObject;
using engine::InputEvent;
using engine::Key;
using limo::testing::TestWorld;

// A menu of 1280 × 720 units:          PLAY (0, 100)
//                          LEFT (-200, 0)   RIGHT (200, 0)
//                                      BACK (0, -150), the cancel button
// and a pop-up (hidden at first) whose dim background covers all of it, with YES and NO.
class FocusTest : public ::testing::Test {
 protected:
  // The order of creation sets what covers what: the pop-up comes last, so its background lies
  // over the menu's buttons. It is hidden again at the end, so each test starts on the plain menu.
  FocusTest() {
    canvas = tw->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    play = MakeButton(canvas, "Play", {0, 100});
    left = MakeButton(canvas, "Left", {-200, 0});
    right = MakeButton(canvas, "Right", {200, 0});
    back = MakeButton(canvas, "Back", {0, -150});
    back->GetComponent<Button>()->cancel = true;
    popup = tw->CreateObject("Popup", canvas);
    auto* cover = popup->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the background over its whole parent,
    // whatever the parent's size is.
    cover->anchorMin = {0, 0};
    cover->anchorMax = {1, 1};
    cover->sizeDelta = {0, 0};
    popup->AddComponent<engine::Image>();
    yes = MakeButton(popup, "Yes", {-100, 0});
    no = MakeButton(popup, "No", {100, 0});
    no->GetComponent<Button>()->cancel = true;
    // MakeButton has already added the listener that records the name, so this is a second one,
    // and "No" both notes its click and closes the pop-up.
    no->GetComponent<Button>()->AddListener([this] { popup->SetActive(false); });
    popup->SetActive(false);
    play->GetComponent<Button>()->defaultFocus = true;
  }

  // The name is captured by value, because the listener outlives this call. The image gives the
  // button something a pointer could hit.
  GameObject* MakeButton(GameObject* parent, const std::string& name, engine::Vec2 at) {
    GameObject* o = tw->CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = {120, 60};
    o->AddComponent<engine::Image>();
    o->AddComponent<Button>()->AddListener([this, name] { clicks.push_back(name); });
    return o;
  }

  GameObject* Focused() {
    Button* b = engine::EventSystem::Of(tw.world()).focus().focused();
    return b != nullptr ? &b->gameObject() : nullptr;
  }
  // The text for no focus makes a failed comparison readable and spares the tests a null check.
  std::string FocusedName() {
    GameObject* o = Focused();
    return o != nullptr ? o->name : "(none)";
  }
  // Queues the event; the frame that follows acts on it.
  void Feed(const InputEvent& e) { engine::Input::Of(tw.world()).Feed(e); }
  // A key tapped: down in one frame, up in the next.
  void Tap(Key key) {
    // Down and up need a frame each: buttons press on the first and click on the second, so a
    // finished tap has also delivered its click.
    Feed(InputEvent::KeyDown(key));
    tw.Frames(1);
    Feed(InputEvent::KeyUp(key));
    tw.Frames(1);
  }
  void Tap(ControllerButton button) {
    Feed(InputEvent::ControllerButtonDown(button));
    tw.Frames(1);
    Feed(InputEvent::ControllerButtonUp(button));
    tw.Frames(1);
  }

  TestWorld tw;
  GameObject *canvas, *play, *left, *right, *back, *popup, *yes, *no;
  std::vector<std::string> clicks;
};

TEST_F(FocusTest, FocusStartsOnTheMainActionAndShowsAFrameAroundIt) {
  tw.Frames(1);
  ASSERT_EQ(FocusedName(), "Play");
  // The frame is looked up as the last child of the focused button. These buttons have no children
  // of their own, so the counts below show exactly whether it is there.
  GameObject* frame = play->child(play->childCount() - 1);
  EXPECT_EQ(frame->name, "Focus Frame");
  EXPECT_EQ(frame->childCount(), 4u) << "four bars";
  const engine::Rect around = frame->GetComponent<engine::RectTransform>()->canvasRect();
  const engine::Rect button = play->GetComponent<engine::RectTransform>()->canvasRect();
  // The frame has to stand outside the button, so its left edge lies further left and its top edge
  // higher.
  EXPECT_LT(around.min.x, button.min.x);
  EXPECT_GT(around.max.y, button.max.y);
  EXPECT_TRUE(clicks.empty()) << "showing the focus presses nothing";

  Tap(Key::Right);
  EXPECT_EQ(FocusedName(), "Right");
  EXPECT_EQ(play->childCount(), 0u) << "the frame moves with the focus";
  EXPECT_EQ(right->child(0)->name, "Focus Frame");
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWayAndTabWalksTheReadingOrder) {
  struct Case {
    Key key;
    const char* to;
  };
  // Round the menu: straight ahead beats a nearer button off to the side, and a key
  // with nothing that way keeps the focus where it is.
  const Case walk[] = {{Key::Up, "Play"},   {Key::Right, "Right"}, {Key::Down, "Back"},  {Key::Up, "Play"},
                       {Key::Left, "Left"}, {Key::Left, "Left"},   {Key::Up, "Play"},    {Key::Tab, "Left"},
                       {Key::Tab, "Right"}, {Key::Tab, "Back"},    {Key::Tab, "Play"}};
  Tap(Key::Up);  // a first key shows the focus at once
  ASSERT_EQ(FocusedName(), "Play");
  // The steps build on each other, each starting where the last one ended. From Back, Up goes to
  // Play, 250 straight above, although Left and Right are just 150 higher but 200 to the side. Tab
  // goes from top to bottom, then left to right, and wraps from Back to Play.
  for (const Case& c : walk) {
    Tap(c.key);
    EXPECT_EQ(FocusedName(), c.to) << engine::KeyName(c.key);
  }
  // Shift is never let go here, so it is still down while Tab is tapped. From Play, the first in
  // order, walking back wraps to the last.
  Feed(InputEvent::KeyDown(Key::LeftShift));
  Tap(Key::Tab);
  EXPECT_EQ(FocusedName(), "Back") << "Shift+Tab walks back";
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, EnterPressesTheFocusedButtonAndClicksItWhenLetGo) {
  Tap(Key::Right);
  // Nothing lies to the right of this button, so the focus ends on it whether the first tap moves
  // it or merely shows it.
  Tap(Key::Right);
  ASSERT_EQ(FocusedName(), "Right");
  // Fed by hand rather than tapped, so the held state can be checked between down and up.
  Feed(InputEvent::KeyDown(Key::Enter));
  tw.Frames(1);
  EXPECT_TRUE(right->GetComponent<Button>()->isPressed()) << "held while Enter is held";
  EXPECT_TRUE(clicks.empty());
  Feed(InputEvent::KeyUp(Key::Enter));
  tw.Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(FocusTest, APopUpTakesTheFocusAndEscapeClosesItThroughItsCancelButton) {
  Tap(Key::Right);
  popup->SetActive(true);
  // The pop-up was just shown, and a frame lets the focus find that its old button is now covered.
  tw.Frames(1);
  EXPECT_EQ(FocusedName(), "Yes") << "the buttons beneath the pop-up's background cannot be reached";
  // Back lies below in this direction, so a move would show if covered buttons still counted.
  Tap(Key::Down);
  EXPECT_EQ(FocusedName(), "Yes") << "nothing of the screen beneath is reachable";
  // Both Back and No are cancel buttons, but the background covers Back. Escape clicks No, whose
  // listener hides the pop-up.
  Tap(Key::Escape);
  EXPECT_EQ(clicks, std::vector<std::string>{"No"});
  EXPECT_FALSE(popup->activeSelf());
  tw.Frames(1);
  EXPECT_EQ(FocusedName(), "Play") << "back on the menu, at its main action";
  // With the pop-up gone, Back is in reach again and the same key now clicks it.
  Tap(Key::Escape);
  EXPECT_EQ(clicks, (std::vector<std::string>{"No", "Back"})) << "the menu's own way back";
}

TEST_F(FocusTest, TheControllerMovesPressesAndGoesBackLikeTheKeys) {
  tw.Frames(1);
  ASSERT_EQ(FocusedName(), "Play") << "shown from the first frame";
  Tap(ControllerButton::DPadDown);
  EXPECT_EQ(FocusedName(), "Back");
  // The stick moves once per push, however long it is held.
  Feed(InputEvent::ControllerAxisMoved(ControllerAxis::LeftX, 0.9f));
  // Several frames with the stick held over must count as a single push.
  tw.Frames(5);
  EXPECT_EQ(FocusedName(), "Right");
  // Letting the stick return to the middle ends the push, so the next one, on the other axis,
  // counts as new.
  Feed(InputEvent::ControllerAxisMoved(ControllerAxis::LeftX, 0));
  tw.Frames(1);
  // Negative values on this axis point up.
  Feed(InputEvent::ControllerAxisMoved(ControllerAxis::LeftY, -0.9f));
  tw.Frames(1);
  EXPECT_EQ(FocusedName(), "Play") << "stick up";
  Tap(ControllerButton::A);
  // A pressed the focused Play, while B goes to the cancel button, Back, without the focus having
  // to be there.
  Tap(ControllerButton::B);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Back"}));
}

TEST_F(FocusTest, AnArrowThatIsAButtonsShortcutStaysThatButtons) {
  // The showroom's browse arrows: Left and Right browse, Up and Down still move the focus.
  GameObject* next = MakeButton(canvas, "Next", {500, 0});
  // This takes the right arrow key away from the focus. The shortcut lists keys alone, so the
  // D-pad is left free.
  next->AddComponent<engine::KeyShortcut>()->keys = {Key::Right};
  tw.Frames(1);
  ASSERT_EQ(FocusedName(), "Play");
  Tap(Key::Right);
  EXPECT_EQ(FocusedName(), "Play") << "Right is the shortcut's, not a move";
  EXPECT_EQ(clicks, std::vector<std::string>{"Next"});
  Tap(Key::Down);
  EXPECT_EQ(FocusedName(), "Back");
  // Both Right and Next lie this way from Back. Right is the nearer one.
  Tap(ControllerButton::DPadRight);
  EXPECT_EQ(FocusedName(), "Right") << "the D-pad still moves";
}

TEST_F(FocusTest, NavigationStandsAsideWhileDrivingControlsOwnTheArrowKeys) {
  struct Pedal {
    const char* name;
    engine::Vec2 at;
    Key key;
  };
  GameObject* gas = nullptr;
  // Between them the four pedals hold every arrow key, and that is what makes the navigation stand
  // aside.
  for (const Pedal& p : {Pedal{"Gas", {500, -250}, Key::Up}, Pedal{"Brake", {350, -250}, Key::Down},
                         Pedal{"Steer Left", {-500, -250}, Key::Left}, Pedal{"Steer Right", {-350, -250}, Key::Right}}) {
    GameObject* o = MakeButton(canvas, p.name, p.at);
    o->AddComponent<engine::KeyShortcut>()->keys = {p.key};
    if (std::string(p.name) == "Gas") gas = o;
  }
  // Adds a controller button to the keys already set, so either of them can hold the gas.
  gas->GetComponent<engine::KeyShortcut>()->buttons = {ControllerButton::RightShoulder};
  // Tab is nobody's shortcut here, yet it must not bring up the focus either.
  Tap(Key::Tab);
  EXPECT_EQ(FocusedName(), "(none)");
  Feed(InputEvent::KeyDown(Key::Enter));
  tw.Frames(1);
  EXPECT_FALSE(play->GetComponent<Button>()->isPressed());
  Feed(InputEvent::KeyUp(Key::Enter));
  Feed(InputEvent::ControllerButtonDown(ControllerButton::RightShoulder));
  tw.Frames(1);
  EXPECT_TRUE(gas->GetComponent<Button>()->isPressed()) << "a controller button holds its button as a key does";
  Feed(InputEvent::ControllerButtonUp(ControllerButton::RightShoulder));
  tw.Frames(1);
  // Gas alone has clicked, so neither the Tab nor the Enter before it reached a menu button.
  EXPECT_EQ(clicks, std::vector<std::string>{"Gas"});

  // A pause panel over the controls: the menu focus is back.
  popup->SetParent(nullptr, false);
  // Taking the pop-up out and putting it back makes it the canvas's last child. Otherwise the
  // pedals, which were made later, would lie over its background and stay in reach.
  popup->SetParent(canvas, false);
  popup->SetActive(true);
  Tap(Key::Right);
  EXPECT_EQ(FocusedName(), "Yes");
}

// A driving screen needs no arrow shortcuts: while one of its buttons is in reach the
// arrows and Enter are the driver's, the back keys click its own cancel button (unless a
// reachable shortcut holds them), and a pop-up over it takes the focus.
TEST_F(FocusTest, NavigationStandsAsideWhileADrivingScreenIsInReach) {
  GameObject* hud = tw->CreateObject("HUD", canvas);
  auto* cover = hud->AddComponent<engine::RectTransform>();
  cover->anchorMin = {0, 0};
  cover->anchorMax = {1, 1};
  cover->sizeDelta = {0, 0};
  // The component alone marks the screen as one for driving: none of its buttons has an arrow
  // shortcut. The HUD has no image, so it does not cover the menu beneath.
  hud->AddComponent<engine::DrivingScreen>();
  GameObject* pause = MakeButton(hud, "Pause", {550, 300});
  // The menu's Back is a cancel button as well and still uncovered, but the driving screen's own
  // one has to win.
  pause->GetComponent<Button>()->cancel = true;
  GameObject* lights = MakeButton(hud, "Lights", {550, 200});
  popup->SetParent(nullptr, false);
  // The HUD was added after the pop-up, so the pop-up is put back on top to be able to cover it.
  popup->SetParent(canvas, false);

  Tap(Key::Right);
  Tap(Key::Enter);
  EXPECT_EQ(FocusedName(), "(none)");
  // The message is evaluated when the check fails, which means the list is not empty, so front()
  // has an element to read.
  EXPECT_TRUE(clicks.empty()) << "Enter or an arrow pressed " << clicks.front();
  Tap(Key::Escape);
  Tap(ControllerButton::Start);
  Tap(ControllerButton::B);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Pause", "Pause"}));
  clicks.clear();
  // From here on B belongs to a reachable shortcut, which comes before its role as a back key.
  // Escape and Start would still go to Pause.
  lights->AddComponent<engine::KeyShortcut>()->buttons = {ControllerButton::B};
  Tap(ControllerButton::B);
  EXPECT_EQ(clicks, std::vector<std::string>{"Lights"}) << "B is the lights' while driving";

  clicks.clear();
  popup->SetActive(true);
  // The HUD's buttons are covered now, so Start clicks the pop-up's No instead of Pause, and No
  // closes the pop-up.
  Tap(ControllerButton::Start);
  EXPECT_FALSE(popup->activeSelf()) << "Start on the pop-up went back at once";
  EXPECT_EQ(clicks, std::vector<std::string>{"No"});
  popup->SetActive(true);
  Tap(Key::Right);
  EXPECT_EQ(FocusedName(), "Yes");
  hud->GetComponent<engine::DrivingScreen>()->SetEnabled(false);
  popup->SetActive(false);
  // The screen is looked over at intervals, not in each frame, so waiting one frame longer than
  // the interval makes sure the change has been seen.
  tw.Frames(engine::FocusNavigator::kIdleLookInterval + 1);
  EXPECT_EQ(FocusedName(), "Play") << "no driving screen: the menu focus is back";
}

TEST_F(FocusTest, ArrowControlsPartlyCoveredLeaveTheNavigationOn) {
  const std::pair<const char*, Key> pedals[] = {
      {"Gas", Key::Up}, {"Brake", Key::Down}, {"Steer Left", Key::Left}, {"Steer Right", Key::Right}};
  float x = -450;
  for (const auto& [name, key] : pedals) {
    MakeButton(canvas, name, {x, -250})->AddComponent<engine::KeyShortcut>()->keys = {key};
    // The pedals end up at -450, -150, 150 and 450, too far apart to cover each other at 120 units
    // wide.
    x += 300;
  }
  // A panel over the right pedal: Right is no button's shortcut on the screen any more.
  GameObject* cover = MakeButton(canvas, "Cover", {450, -250});
  // The cover sits exactly on the right pedal. Being not interactable it can take no focus itself,
  // but its image still blocks the pedal.
  cover->GetComponent<Button>()->interactable = false;
  tw.Frames(1);
  EXPECT_EQ(FocusedName(), "Play");
  // With one of the four arrows uncovered by any shortcut, the navigation stays on, and Right
  // moves from Play as on the plain menu.
  Tap(Key::Right);
  EXPECT_EQ(FocusedName(), "Right") << "the uncovered arrow moves the focus";
  Tap(Key::Left);
  EXPECT_EQ(FocusedName(), "Right") << "Left is still the left pedal's";
  cover->SetActive(false);
  // The pedal is in reach again as soon as the cover is hidden, but the navigation notices at its
  // next look, at most one interval later.
  tw.Frames(engine::FocusNavigator::kLookInterval + 1);
  EXPECT_EQ(FocusedName(), "(none)") << "all four arrows in reach: navigation stands aside";
}

TEST_F(FocusTest, AnEnterShortcutMarksTheMainActionAndIsPressedOnceByEnter) {
  // Play would otherwise claim the focus, and the test could not show that the Enter shortcut
  // picks the main action.
  play->GetComponent<Button>()->defaultFocus = false;
  right->AddComponent<engine::KeyShortcut>()->keys = {Key::Enter};
  // Enter is here both the key that presses the focus and the shortcut of the same button. The one
  // click recorded shows that the two do not add up.
  Tap(Key::Enter);
  EXPECT_EQ(FocusedName(), "Right");
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  // Removes the focused button at once, along with its shortcut. No button is marked any more, so
  // the choice falls to Play, the topmost.
  tw->DestroyImmediate(right);
  tw.Frames(1);
  EXPECT_EQ(FocusedName(), "Play") << "with no main action left, the first in reading order";
}

}  // namespace
