// Pointer presses on the canvas: which object a press lands on, and the pressed,
// released and clicked calls of buttons under fingers and the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/canvas_space.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace ui_event_system_test {

// Receives the buttons' bindings and notes each call.
class PressLog : public engine::Behaviour {
  LIMO_COMPONENT(PressLog, engine::Behaviour);

 public:
  // Calls in the order they arrived, which lets the tests check that a release comes before its
  // click.
  std::vector<std::string> notes;
  void Note(std::string what) { notes.push_back(std::move(what)); }
};

// Bind refers to Note by text, so the name published in Reflect below has to stay the same as the
// one there.
LIMO_REGISTER(PressLog)
void PressLog::Reflect(engine::TypeBuilder<PressLog>& t) { t.Method("Note", &PressLog::Note); }

namespace {

using engine::Button;
using engine::GameObject;
using engine::InputEvent;
using engine::Vec2;
using limo::testing::TestWorld;

// Window pixels of a canvas point on the default 1280 × 720 window.
Vec2 Px(Vec2 canvas) { return engine::CanvasSpace::ToPixels(canvas, engine::Input::kDefaultScreen); }

// Builds widgets on a canvas centred on 0,0, then either asks the event system directly what lies
// at a point or feeds input and runs a frame. The buttons' calls end up as text in one shared log.
class EventSystemTest : public ::testing::Test {
 protected:
  // The log gets an object of its own outside the canvas, so hiding or destroying widgets never
  // takes the notes with it.
  EventSystemTest() {
    log = tw->CreateObject("log")->AddComponent<PressLog>();
    canvas = MakeCanvas("Canvas", 0);
  }

  // Call order matters: between canvases of equal sortOrder the one made later is on top.
  GameObject* MakeCanvas(const char* name, int sortOrder) {
    GameObject* c = tw->CreateObject(name);
    c->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return c;
  }

  engine::MethodBinding Bind(const std::string& note) {
    engine::MethodBinding b;
    // The log is on another object than the button, so the target has to be set.
    b.target = &log->gameObject();
    b.method = "Note";
    b.arg = engine::ArgKind::String;
    b.stringArg = note;
    return b;
  }

  // A 100 × 100 image at `centre` (canvas units); with a button whose calls are noted
  // as "<name> pressed" / "released" / "clicked" when `button`.
  GameObject* Widget(const std::string& name, Vec2 centre, GameObject* parent = nullptr, bool button = true) {
    GameObject* o = tw->CreateObject(name, parent != nullptr ? parent : canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // The image reaches 50 units each way from its centre. The points used in the tests rely on
    // this.
    rt->sizeDelta = {100, 100};
    o->AddComponent<engine::Image>();
    // Children are placed relative to their parent's pivot: keep `centre` in canvas units.
    Vec2 parentCentre = parent != nullptr ? parent->GetComponent<engine::RectTransform>()->canvasRect().center() : Vec2{};
    // With a parent centred at 100,0, a child wanted at 120,0 gets the position 20,0. Without a
    // parent widget the subtraction takes away zero.
    rt->anchoredPosition = centre - parentCentre;
    if (button) {
      auto* b = o->AddComponent<Button>();
      b->onPressed.push_back(Bind(name + " pressed"));
      b->onReleased.push_back(Bind(name + " released"));
      b->onClick.push_back(Bind(name + " clicked"));
    }
    return o;
  }

  engine::EventSystem& events() { return engine::EventSystem::Of(tw.world()); }
  engine::Input& input() { return engine::Input::Of(tw.world()); }
  // A press on nothing gives an empty string, so the tables below can list misses beside hits.
  std::string HitName(Vec2 canvasPoint) {
    GameObject* hit = events().Raycast(tw.world(), Px(canvasPoint));
    return hit != nullptr ? hit->name : "";
  }
  // Empties the log while reading it, so a later check does not see the same calls again.
  std::vector<std::string> TakeNotes() {
    std::vector<std::string> out;
    out.swap(log->notes);
    return out;
  }
  // Fed input takes effect when a frame runs, so tests feed first, call this and then look at the
  // notes.
  void Frame() { tw.Frames(1); }

  TestWorld tw;
  PressLog* log;
  GameObject* canvas;
};

using Notes = std::vector<std::string>;

TEST_F(EventSystemTest, LaterSiblingsAndChildrenCoverWhatIsBelow) {
  GameObject* panel = Widget("panel", {0, 0}, nullptr, false);
  // Grown to reach 300 units sideways and 200 up and down, so 200,150 is still on the panel while
  // 500,300 is outside.
  panel->GetComponent<engine::RectTransform>()->sizeDelta = {600, 400};
  Widget("left", {-50, 0}, panel);
  Widget("right", {0, 0}, panel);  // overlaps the right half of "left"
  // On the x axis "left" covers -100 to 0, "right" -50 to 50 and the badge -30 to 70. The point
  // -40 is therefore on both siblings but not yet on the badge.
  Widget("badge", {20, 0}, tw->Find("Canvas/panel/right"));
  struct Case {
    Vec2 point;
    const char* hit;
  };
  const Case cases[] = {
      {{-90, 0}, "left"},     // only "left" there
      {{-40, 0}, "right"},    // both: the later sibling wins
      {{30, 0}, "badge"},     // a child covers its parent
      {{200, 150}, "panel"},  // the panel's own image takes presses
      {{500, 300}, ""},       // nothing at all
  };
  // The point is printed on failure, since all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsHitFirstWhateverItsLoadOrder) {
  Widget("under", {0, 0});
  GameObject* popup = MakeCanvas("Popup", 5);
  Widget("over", {0, 0}, popup);
  GameObject* late = MakeCanvas("Late", 0);
  Widget("late", {300, 0}, late);
  // Made after "late" but on the older canvas: the order of the canvases decides, not the order of
  // the widgets.
  Widget("early", {300, 0});
  EXPECT_EQ(HitName({0, 0}), "over");
  EXPECT_EQ(HitName({300, 0}), "late") << "equal orders: the canvas loaded later is on top";
  popup->SetActive(false);
  EXPECT_EQ(HitName({0, 0}), "under");
  // This switches off the Canvas component and leaves its object active. Both ways of hiding must
  // let the press through.
  late->GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitName({300, 0}), "early");
  popup->SetActive(true);
  EXPECT_EQ(HitName({0, 0}), "over") << "shown again, the canvas is on top again";
  tw->Destroy(popup);
  // A frame has to pass for the destroy to be carried out before the point is tested again.
  Frame();
  EXPECT_EQ(HitName({0, 0}), "under") << "a destroyed canvas takes no press";
}

TEST_F(EventSystemTest, GraphicsShieldButtonsUnlessTheyAreNotRaycastTargets) {
  Widget("gas", {0, 0});
  GameObject* cover = Widget("cover", {0, 0}, nullptr, false);
  // The cover is what is hit, and neither it nor its parents have a button, so there is no falling
  // back to "gas" beneath it.
  EXPECT_EQ(events().ButtonAt(tw.world(), Px({0, 0})), nullptr) << "a picture over the button takes the press";
  cover->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_NE(events().ButtonAt(tw.world(), Px({0, 0})), nullptr);
  cover->GetComponent<engine::Image>()->raycastTarget = true;
  cover->SetActive(false);
  EXPECT_NE(events().ButtonAt(tw.world(), Px({0, 0})), nullptr) << "hidden objects take nothing";
}

// A canvas that takes no presses (a map over the controls) lets them through to the
// canvas below, and its own buttons take none.
TEST_F(EventSystemTest, ACanvasThatTakesNoPressesLetsThemThrough) {
  Widget("gas", {0, 0});
  GameObject* map = MakeCanvas("Map", 5);
  Widget("picture", {0, 0}, map, false);
  // Nothing lies beneath this one on the other canvas, so once the map lets presses through the
  // point hits nothing.
  Widget("zoom", {300, 0}, map);
  struct Case {
    bool takesPresses;
    const char* atGas;
    const char* atZoom;
  };
  const Case cases[] = {{true, "picture", "zoom"}, {false, "gas", ""}};
  for (const Case& c : cases) {
    // The same map is switched between cases with no frame in between, so the flag has to count at
    // the very next raycast.
    map->GetComponent<engine::Canvas>()->takesPresses = c.takesPresses;
    EXPECT_EQ(HitName({0, 0}), c.atGas) << c.takesPresses;
    EXPECT_EQ(HitName({300, 0}), c.atZoom) << c.takesPresses;
  }
}

TEST_F(EventSystemTest, PressOnALabelGoesToTheButtonAbove) {
  GameObject* play = Widget("play", {0, 0});
  // A child of the button with an image but no button of its own, as a caption would be.
  GameObject* label = Widget("label", {0, 0}, play, false);
  EXPECT_EQ(HitName({0, 0}), "label");
  // The raycast itself still reports the label. It is ButtonAt that climbs from the object hit to
  // the nearest button above it.
  EXPECT_EQ(events().ButtonAt(tw.world(), Px({0, 0})), play->GetComponent<Button>());
  (void)label;
}

TEST_F(EventSystemTest, TapPressesReleasesThenClicks) {
  GameObject* play = Widget("play", {0, 0});
  int listenerCalls = 0;
  // Listeners in code and the onClick bindings are separate lists, and one tap must run both once.
  play->GetComponent<Button>()->AddListener([&] { ++listenerCalls; });
  input().Feed(InputEvent::TouchBegan(0, Px({10, 10})));
  Frame();
  EXPECT_EQ(TakeNotes(), Notes{"play pressed"});
  EXPECT_TRUE(play->GetComponent<Button>()->isPressed());
  Frame();
  EXPECT_TRUE(TakeNotes().empty()) << "holding calls nothing more";
  // The finger lifts where it went down, still on the button, and that is what turns the release
  // into a click.
  input().Feed(InputEvent::TouchEnded(0, Px({10, 10})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"play released", "play clicked"}));
  EXPECT_EQ(listenerCalls, 1);
  EXPECT_FALSE(play->GetComponent<Button>()->isPressed());
}

TEST_F(EventSystemTest, SlidingOffBeforeLiftingReleasesWithoutAClick) {
  Widget("play", {0, 0});
  Widget("quit", {300, 0});
  input().Feed(InputEvent::TouchBegan(0, Px({0, 0})));
  Frame();
  input().Feed(InputEvent::TouchMoved(0, Px({300, 0})));
  // The move and the lift arrive in the same frame. The place of the lift decides: it is no longer
  // on "play", and "quit" never saw a press begin.
  input().Feed(InputEvent::TouchEnded(0, Px({300, 0})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"play pressed", "play released"})) << "nor does the button it ends on react";
}

TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsAtOnce) {
  Widget("gas", {400, -200});
  Widget("left", {-400, -200});
  input().Feed(InputEvent::TouchBegan(0, Px({400, -200})));
  Frame();
  input().Feed(InputEvent::TouchBegan(1, Px({-400, -200})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"gas pressed", "left pressed"}));
  // Each finger's id keeps its own held button, so the two can be looked up and let go
  // independently.
  EXPECT_EQ(events().pressedBy(0)->gameObject().name, "gas");
  EXPECT_EQ(events().pressedBy(1)->gameObject().name, "left");
  // The second finger lifts first, which shows that a release goes by pointer id and not by the
  // order of pressing.
  input().Feed(InputEvent::TouchEnded(1, Px({-400, -200})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"left released", "left clicked"}));
  EXPECT_TRUE(tw->Find("Canvas/gas")->GetComponent<Button>()->isPressed()) << "the gas stays held";
  input().Feed(InputEvent::TouchEnded(0, Px({400, -200})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"gas released", "gas clicked"}));
}

TEST_F(EventSystemTest, ButtonHeldByTwoFingersIsReleasedByTheLast) {
  Widget("brake", {0, 0});
  input().Feed(InputEvent::TouchBegan(0, Px({-20, 0})));
  // Both points, 20 units either side of the centre, lie on the same button. The second finger
  // adds no second "pressed".
  input().Feed(InputEvent::TouchBegan(1, Px({20, 0})));
  Frame();
  input().Feed(InputEvent::TouchEnded(0, Px({-20, 0})));
  Frame();
  // One finger has lifted by now, but the other still holds the button, so neither a release nor a
  // click may be noted.
  EXPECT_EQ(TakeNotes(), Notes{"brake pressed"});
  input().Feed(InputEvent::TouchEnded(1, Px({20, 0})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"brake released", "brake clicked"}));
}

TEST_F(EventSystemTest, MouseIsAPointerToo) {
  Widget("menu", {-100, 100});
  input().Feed(InputEvent::MouseMove(Px({-100, 100})));
  input().Feed(InputEvent::MouseDown(0, Px({-100, 100})));
  Frame();
  // The second mouse button goes down while the first is let go in the same frame. It must neither
  // start a press of its own nor spoil the click.
  input().Feed(InputEvent::MouseDown(1, Px({-100, 100})));
  input().Feed(InputEvent::MouseUp(0, Px({-100, 100})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"menu pressed", "menu released", "menu clicked"})) << "only the left button presses";
}

TEST_F(EventSystemTest, ButtonThatIsNotInteractableTakesNoPressButShields) {
  Widget("below", {0, 0});
  // Made after "below", so it lies on top. If it did not shield, the notes would show "below
  // pressed".
  GameObject* locked = Widget("locked", {0, 0});
  locked->GetComponent<Button>()->interactable = false;
  input().Feed(InputEvent::TouchBegan(0, Px({0, 0})));
  Frame();
  input().Feed(InputEvent::TouchEnded(0, Px({0, 0})));
  Frame();
  EXPECT_TRUE(TakeNotes().empty());
  locked->GetComponent<Button>()->Click();
  EXPECT_TRUE(TakeNotes().empty()) << "a click in code is refused too";
}

TEST_F(EventSystemTest, MadeNotInteractableWhileHeldReleasesWithoutAClick) {
  GameObject* buy = Widget("buy", {0, 0});
  input().Feed(InputEvent::TouchBegan(0, Px({0, 0})));
  Frame();
  // The button is refused while the finger is still on it. The holder must still hear "released",
  // or whatever the press started would go on, but no click follows.
  buy->GetComponent<Button>()->SetInteractable(false);
  input().Feed(InputEvent::TouchEnded(0, Px({0, 0})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"buy pressed", "buy released"}));
}

TEST_F(EventSystemTest, HiddenWhileHeldLetsGoSilently) {
  GameObject* controls = Widget("controls", {0, 0}, nullptr, false);
  GameObject* gas = Widget("gas", {0, 0}, controls);
  input().Feed(InputEvent::TouchBegan(0, Px({0, 0})));
  Frame();
  controls->SetActive(false);
  // Checked without running a frame: hiding a parent has to drop the press at once.
  EXPECT_FALSE(gas->GetComponent<Button>()->isPressed());
  controls->SetActive(true);
  // The object is visible again under the finger, but the press was dropped, so lifting adds
  // neither a release nor a click.
  input().Feed(InputEvent::TouchEnded(0, Px({0, 0})));
  Frame();
  EXPECT_EQ(TakeNotes(), Notes{"gas pressed"});
}

TEST_F(EventSystemTest, CancelledTouchReleasesWithoutAClick) {
  Widget("gas", {0, 0});
  // An id other than 0, because a touch need not be the first finger.
  input().Feed(InputEvent::TouchBegan(3, Px({0, 0})));
  Frame();
  input().Feed(InputEvent::TouchCanceled(3, Px({0, 0})));
  Frame();
  EXPECT_EQ(TakeNotes(), (Notes{"gas pressed", "gas released"}));
}

TEST_F(EventSystemTest, DestroyedWhileHeldIsForgotten) {
  GameObject* gas = Widget("gas", {0, 0});
  // Drives the event system directly instead of feeding input, so the button is held by pointer 0
  // before any frame has run.
  events().PointerDown(tw.world(), 0, Px({0, 0}));
  tw->Destroy(gas);
  Frame();
  // The button is gone by now. The pointer's record of it must not be used, and no "released" may
  // be noted.
  events().PointerUp(tw.world(), 0, Px({0, 0}));
  EXPECT_EQ(TakeNotes(), Notes{"gas pressed"});
  EXPECT_EQ(events().pressedBy(0), nullptr);
}

TEST_F(EventSystemTest, ButtonTintsItsImage) {
  GameObject* play = Widget("play", {0, 0});
  auto* image = play->GetComponent<engine::Image>();
  // The green of 0.5 lets a multiplied tint be told from a replaced colour: while pressed it must
  // come out as half of pressedColor's green.
  image->color = {1, 0.5f, 0, 1};
  auto* button = play->GetComponent<Button>();
  EXPECT_EQ(image->drawColor(), engine::Color(1, 0.5f, 0, 1));
  button->Press(0);
  EXPECT_NEAR(image->drawColor().g, 0.5f * button->pressedColor.g, 1e-6f);
  button->Release(0, false);
  // Set on the field and read straight back through the image, with no frame between. The alpha
  // was 1, so the product is disabledColor's own alpha.
  button->interactable = false;
  EXPECT_NEAR(image->drawColor().a, button->disabledColor.a, 1e-6f);
}

}  // namespace
}  // namespace ui_event_system_test
