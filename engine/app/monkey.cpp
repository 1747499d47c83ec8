/*
 * Plays the game at random: each call of Feed advances a frame count, lets go of what is due, then
 * rolls separately for each kind of input and feeds the events to the world's Input. Whatever is
 * pressed goes into a shared list with the frame of its release, so a later call can send the
 * matching event. All the rolls draw from one seeded generator, so their number and order are part
 * of what a seed means: an added or moved draw changes the rest of the run.
 */
#include "engine/app/monkey.h"

#include <malloc.h>

#include <algorithm>
#include <iterator>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitiser's run-time (its allocator_interface.h, not installed with GCC).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {
namespace {

// Keys the game and its developer shortcuts listen to, and a few it does not.
constexpr Key kKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right,
                         Key::Space, Key::Escape, Key::Enter, Key::P, Key::C, Key::H, Key::Q, Key::Digit1};

// Chances per frame, out of 1000, of each kind of input.
constexpr int kClickChance = 60;
constexpr int kKeyChance = 40;
constexpr int kTouchChance = 30;
constexpr int kTiltChance = 30;
constexpr int kControllerChance = 10;
// About one loss in 500 frames on average.
constexpr int kFocusChance = 2;

}  // namespace

std::size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

Monkey::Monkey(std::uint64_t seed) : random_(seed) {}

int Monkey::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

float Monkey::Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

// Releases go out before new presses, and a press is due one frame later at the earliest, so
// nothing goes down and up within the same call.
void Monkey::Feed(World& world) {
  ++counts_.frames;
  Input& input = Input::Of(world);
  ReleaseDue(world);
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (Between(1, 1000) <= kClickChance) ClickAButton(world);
  if (Between(1, 1000) <= kKeyChance) {
    const Key key = kKeys[Between(0, static_cast<int>(std::size(kKeys)) - 1)];
    // A key stays in the list once at most. A second entry would send its own release later, and
    // the first release would let go of a key still meant to be down.
    const bool alreadyHeld = std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
      return h.kind == Held::Kind::Key && h.key == key;
    });
    if (!alreadyHeld) {
      input.Feed(InputEvent::KeyDown(key));
      held_.push_back({Held::Kind::Key, key, 0, {}, counts_.frames + Between(1, 90)});
      ++counts_.keys;
    }
  }
  if (Between(1, 1000) <= kTouchChance) {
    const Vec2 at{Uniform(0, screen.x), Uniform(0, screen.y)};
    // Finger ids only count up, shared with the taps of ClickAButton, so a move or release can't
    // be mistaken for that of an earlier finger.
    const int finger = nextFinger_++;
    input.Feed(InputEvent::TouchBegan(finger, at));
    held_.push_back({Held::Kind::Finger, Key::None, finger, at, counts_.frames + Between(1, 60)});
    ++counts_.touches;
  }
  // Each held finger moves in about one frame of four, by up to 40 pixels on each axis and clamped
  // to the screen: x = 10 moved by -30 becomes 0. This includes fingers put down in this same call
  // and taps on buttons, so a tap can slide off its button before it is lifted.
  for (Held& h : held_) {
    if (h.kind == Held::Kind::Finger && Between(0, 3) == 0) {
      h.at = {std::clamp(h.at.x + Uniform(-40, 40), 0.0f, screen.x), std::clamp(h.at.y + Uniform(-40, 40), 0.0f, screen.y)};
      input.Feed(InputEvent::TouchMoved(h.id, h.at));
    }
  }
  if (Between(1, 1000) <= kTiltChance) {
    // Gravity in g, the device held anywhere from flat to upright and rolled either way.
    input.Feed(InputEvent::Accelerometer({Uniform(-1, 1), Uniform(-1, 0.2f), Uniform(-1, 0)}));
    ++counts_.tilts;
  }
  if (Between(1, 1000) <= kControllerChance) {
    // One roll in ten connects, one disconnects and the other eight move a stick, whether or not a
    // controller is connected at that moment.
    const int what = Between(0, 9);
    if (what == 0) {
      input.Feed(InputEvent::ControllerConnected());
    } else if (what == 1) {
      input.Feed(InputEvent::ControllerDisconnected());
    } else {
      const auto axis = static_cast<ControllerAxis>(Between(0, static_cast<int>(ControllerAxis::Count) - 1));
      input.Feed(InputEvent::ControllerAxisMoved(axis, Uniform(-1, 1)));
    }
    ++counts_.controller;
  }
  if (Between(1, 1000) <= kFocusChance) {
    // Held keys and fingers stay in the list, so their releases still go out when due.
    input.Feed(InputEvent::FocusLost());
    ++counts_.focusLosses;
  }
}

// Gathers the centres of the buttons that a press would reach now, then presses one of them by
// mouse or by finger. With no such button nothing is fed or counted.
void Monkey::ClickAButton(World& world) {
  std::vector<Vec2> targets;
  for (Button* button : world.FindObjectsOfType<Button>()) {
    if (!button->interactable || !button->enabled()) continue;
    const auto* place = button->gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = place != nullptr ? place->canvas() : nullptr;
    // Without a canvas the button's place can't be turned into a screen position.
    if (canvas == nullptr) continue;
    // Only buttons a press at their centre reaches (not covered by a panel over them).
    const Vec2 at = canvas->CanvasToScreen(place->canvasRect().center());
    if (EventSystem::Of(world).ButtonAt(world, at) == button) targets.push_back(at);
  }
  if (targets.empty()) return;
  const Vec2 at = targets[static_cast<std::size_t>(Between(0, static_cast<int>(targets.size()) - 1))];
  // The mouse holds one press at a time. While it is down the click goes to a new finger, and the
  // coin toss below is not drawn; otherwise each way has an even chance.
  const bool mouseFree = std::none_of(held_.begin(), held_.end(), [](const Held& h) { return h.kind == Held::Kind::Mouse; });
  Input& input = Input::Of(world);
  if (mouseFree && Between(0, 1) == 0) {
    input.Feed(InputEvent::MouseMove(at));
    input.Feed(InputEvent::MouseDown(0, at));
    held_.push_back({Held::Kind::Mouse, Key::None, 0, at, counts_.frames + Between(1, 20)});
  } else {
    const int finger = nextFinger_++;
    input.Feed(InputEvent::TouchBegan(finger, at));
    held_.push_back({Held::Kind::Finger, Key::None, finger, at, counts_.frames + Between(1, 20)});
  }
  // A tap made here counts as a click and not as a touch.
  ++counts_.clicks;
}

void Monkey::ReleaseDue(World& world) {
  Input& input = Input::Of(world);
  // The predicate does the releasing too: it feeds the event, then returns true to drop the entry.
  // A key pressed at frame 10 for 5 frames has releaseFrame 15 and goes up in the call that counts
  // frame 15.
  std::erase_if(held_, [&](const Held& h) {
    if (h.releaseFrame > counts_.frames) return false;
    switch (h.kind) {
      case Held::Kind::Key:
        input.Feed(InputEvent::KeyUp(h.key));
        break;
      case Held::Kind::Mouse:
        input.Feed(InputEvent::MouseUp(0, h.at));
        break;
      case Held::Kind::Finger:
        // Now and then the system takes a finger away instead of the player lifting it.
        input.Feed(Between(0, 9) == 0 ? InputEvent::TouchCanceled(h.id, h.at) : InputEvent::TouchEnded(h.id, h.at));
        break;
    }
    return true;
  });
}

std::string Monkey::Summary() const {
  const Counts& c = counts_;
  return "frames " + std::to_string(c.frames) + ", clicks " + std::to_string(c.clicks) + ", keys " +
         std::to_string(c.keys) + ", touches " + std::to_string(c.touches) + ", tilts " + std::to_string(c.tilts) +
         ", controller " + std::to_string(c.controller) + ", focus losses " + std::to_string(c.focusLosses);
}

}  // namespace engine
