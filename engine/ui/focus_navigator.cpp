#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(DrivingScreen)

void DrivingScreen::Reflect(TypeBuilder<DrivingScreen>&) {}

namespace {

// The frame's colour: the menus' gold, fully opaque so it reads over any button.
constexpr Color kFrameColor{1.0f, 0.82f, 0.23f, 1.0f};
// A stick pushed past this moves the focus once.
constexpr float kStickPush = 0.5f;
// Canvas units within which two buttons count as side by side (one row, one column).
constexpr float kSameLine = 8;

constexpr Key kNavigationKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab};

bool IsNavigationKey(Key key) {
  return std::find(std::begin(kNavigationKeys), std::end(kNavigationKeys), key) != std::end(kNavigationKeys);
}

bool HasEnterShortcut(const Button& button) {
  const KeyShortcut* shortcut = button.gameObject().GetComponent<KeyShortcut>();
  return shortcut != nullptr && shortcut->isActiveAndEnabled() &&
         std::find(shortcut->keys.begin(), shortcut->keys.end(), Key::Enter) != shortcut->keys.end();
}

bool OnDrivingScreen(const GameObject& o) {
  for (const GameObject* at = &o; at != nullptr; at = at->parent()) {
    const DrivingScreen* screen = at->GetComponent<DrivingScreen>();
    if (screen != nullptr && screen->isActiveAndEnabled()) return true;
  }
  return false;
}

// True when `a` comes before `b` reading the screen: rows from the top, then left to right.
bool ReadsBefore(Vec2 a, Vec2 b) {
  if (std::fabs(a.y - b.y) > kSameLine) return a.y > b.y;
  return a.x < b.x;
}

}  // namespace

bool FocusNavigator::Owns(Key key) const {
  if (!focus_ || Taken(key)) return false;
  return key == Key::Enter || key == Key::Escape || IsNavigationKey(key);
}

bool FocusNavigator::Taken(Key key) const {
  return std::find(taken_.begin(), taken_.end(), key) != taken_.end();
}

bool FocusNavigator::Owns(ControllerButton button) const {
  switch (button) {
    case ControllerButton::A:
    case ControllerButton::B:
    case ControllerButton::DPadUp:
    case ControllerButton::DPadDown:
    case ControllerButton::DPadLeft:
    case ControllerButton::DPadRight:
      return static_cast<bool>(focus_);
    default:
      return false;
  }
}

bool FocusNavigator::Collect(World& world, std::vector<Candidate>& out) {
  out.clear();
  taken_.clear();
  startTaken_ = selectTaken_ = bTaken_ = false;
  asideCancel_ = Ref<Button>();
  // The buttons that could take a press, in drawing order, before the hit tests that
  // tell which of them are on top.
  struct Entry {
    Button* button;
    Vec2 centre;
    Vec2 pixels;
    const KeyShortcut* shortcut;
    bool holdsArrow;
    bool driving;
    bool reachable = false;
  };
  std::vector<Entry> entries;
  // One walk over the canvases finds the buttons and what could cover them.
  PressTargets targets;
  targets.Gather(world, [&](Canvas& canvas, GameObject& o) {
    const RectTransform* rt = nullptr;
    const KeyShortcut* shortcut = nullptr;
    bool looked = false;
    for (const auto& component : o.components()) {
      Button* b = detail::ComponentAs<Button>(component.get());
      if (b == nullptr || !b->alive() || !b->isActiveAndEnabled() || !b->interactable) continue;
      if (!looked) {
        looked = true;
        rt = o.GetComponent<RectTransform>();
        shortcut = o.GetComponent<KeyShortcut>();
        if (shortcut != nullptr && !shortcut->isActiveAndEnabled()) shortcut = nullptr;
      }
      if (rt == nullptr) continue;
      const Vec2 centre = rt->canvasRect().center();
      // Off the screen (a panel waiting to slide in) is out of reach.
      if (!canvas.rect().Contains(centre)) continue;
      const bool holdsArrow =
          shortcut != nullptr && std::any_of(shortcut->keys.begin(), shortcut->keys.end(),
                                             [](Key k) { return IsNavigationKey(k) && k != Key::Tab; });
      entries.push_back({b, centre, canvas.CanvasToScreen(centre), shortcut, holdsArrow, OnDrivingScreen(o)});
    }
  });
  const auto reach = [&](Entry& e) {
    e.reachable = targets.ButtonAt(e.pixels) == e.button;
    if (!e.reachable || e.shortcut == nullptr) return;
    for (Key k : e.shortcut->keys) {
      if (IsNavigationKey(k) && !Taken(k)) taken_.push_back(k);
    }
    for (ControllerButton k : e.shortcut->buttons) {
      if (k == ControllerButton::Start) startTaken_ = true;
      if (k == ControllerButton::Back) selectTaken_ = true;
      if (k == ControllerButton::B) bTaken_ = true;
    }
  };
  const auto allArrowsTaken = [&] { return Taken(Key::Up) && Taken(Key::Down) && Taken(Key::Left) && Taken(Key::Right); };
  // The driving screen's buttons and those holding arrows are tested first: when one of
  // the first is in reach, or the second hold all four arrows, navigation stands aside
  // and the other buttons need no hit test.
  for (Entry& e : entries) {
    if (e.holdsArrow || e.driving) reach(e);
  }
  bool standAside = allArrowsTaken();
  for (const Entry& e : entries) {
    if (!e.driving || !e.reachable) continue;
    standAside = true;
    if (e.button->cancel) asideCancel_ = Ref<Button>(e.button);
  }
  if (standAside) return false;
  for (Entry& e : entries) {
    if (!e.holdsArrow) reach(e);
    if (e.reachable) out.push_back({e.button, e.centre});
  }
  return true;
}

bool FocusNavigator::OnTop(World& world, EventSystem& events, Button* button) {
  if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable) return false;
  const RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rt != nullptr ? rt->canvas() : nullptr;
  return canvas != nullptr && events.ButtonAt(world, canvas->CanvasToScreen(rt->canvasRect().center())) == button;
}

FocusNavigator::Move FocusNavigator::ReadMove(const Input& input) {
  // The stick moves once per push, like a key press.
  const float x = input.controllerAxis(ControllerAxis::LeftX);
  const float y = input.controllerAxis(ControllerAxis::LeftY);  // down is positive
  Move stick = Move::None;
  if (std::fabs(x) > kStickPush || std::fabs(y) > kStickPush) {
    stick = std::fabs(x) > std::fabs(y) ? (x > 0 ? Move::Right : Move::Left) : (y > 0 ? Move::Down : Move::Up);
  }
  const Move pushed = stick != stickMove_ ? stick : Move::None;
  stickMove_ = stick;

  auto key = [&](Key k) { return !Taken(k) && input.GetKeyDown(k); };
  if (key(Key::Up) || input.GetButtonDown(ControllerButton::DPadUp)) return Move::Up;
  if (key(Key::Down) || input.GetButtonDown(ControllerButton::DPadDown)) return Move::Down;
  if (key(Key::Left) || input.GetButtonDown(ControllerButton::DPadLeft)) return Move::Left;
  if (key(Key::Right) || input.GetButtonDown(ControllerButton::DPadRight)) return Move::Right;
  if (key(Key::Tab)) {
    return input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift) ? Move::Previous : Move::Next;
  }
  return pushed;
}

Button* FocusNavigator::DefaultOf(const std::vector<Candidate>& candidates) {
  if (candidates.empty()) return nullptr;
  for (const Candidate& c : candidates) {
    if (c.button->defaultFocus) return c.button;
  }
  for (const Candidate& c : candidates) {
    if (HasEnterShortcut(*c.button)) return c.button;
  }
  const Candidate* first = &candidates.front();
  for (const Candidate& c : candidates) {
    if (ReadsBefore(c.centre, first->centre)) first = &c;
  }
  return first->button;
}

Button* FocusNavigator::Step(const std::vector<Candidate>& candidates, Button* from, Move move) {
  auto at = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.button == from; });
  if (at == candidates.end()) return DefaultOf(candidates);
  const Vec2 origin = at->centre;
  if (move == Move::Next || move == Move::Previous) {
    std::vector<Candidate> order = candidates;
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) { return ReadsBefore(a.centre, b.centre); });
    auto i = std::find_if(order.begin(), order.end(), [&](const Candidate& c) { return c.button == from; });
    const auto index = static_cast<std::size_t>(i - order.begin());
    const std::size_t n = order.size();
    return order[move == Move::Next ? (index + 1) % n : (index + n - 1) % n].button;
  }
  // The nearest button ahead in the direction, side steps weighing double.
  Button* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    if (c.button == from) continue;
    const Vec2 d = c.centre - origin;
    float ahead = 0, aside = 0;
    switch (move) {
      case Move::Up: ahead = d.y, aside = d.x; break;
      case Move::Down: ahead = -d.y, aside = d.x; break;
      case Move::Right: ahead = d.x, aside = d.y; break;
      case Move::Left: ahead = -d.x, aside = d.y; break;
      default: break;
    }
    if (ahead <= kSameLine * 0.5f) continue;
    const float cost = ahead + 2 * std::fabs(aside);
    if (cost < bestCost) {
      bestCost = cost;
      best = c.button;
    }
  }
  return best != nullptr ? best : from;
}

void FocusNavigator::SetFocus(World& world, Button* button) {
  if (button == focus_.get()) return;
  if (holding_ && focus_) focus_->Cancel(kFocusHolder);
  holding_ = false;
  focus_ = Ref<Button>(button);
  if (frame_) world.DestroyImmediate(frame_.get());
  frame_ = Ref<GameObject>();
  if (button != nullptr) ShowFrame(world);
}

void FocusNavigator::ShowFrame(World& world) {
  // Four bars along the edges of a rectangle that stretches over the button and stands
  // out from it by the padding; built detached so that every field is set before the
  // rectangles are first placed.
  auto frame = GameObject::Create("Focus Frame");
  auto* rt = frame->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {2 * kFramePadding, 2 * kFramePadding};
  struct Bar {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  const Bar bars[] = {
      {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, kFrameThickness}},
      {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kFrameThickness}},
      {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {kFrameThickness, 0}},
      {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {kFrameThickness, 0}},
  };
  for (const Bar& bar : bars) {
    auto side = GameObject::Create(bar.name);
    auto* sideRect = side->AddComponent<RectTransform>();
    sideRect->anchorMin = bar.anchorMin;
    sideRect->anchorMax = bar.anchorMax;
    sideRect->pivot = bar.pivot;
    sideRect->sizeDelta = bar.size;
    auto* image = side->AddComponent<Image>();
    image->color = kFrameColor;
    image->raycastTarget = false;
    frame->AddChild(std::move(side));
  }
  frame_ = Ref<GameObject>(world.Add(std::move(frame), &focus_->gameObject()));
}

void FocusNavigator::Update(World& world, const Input& input, EventSystem& events) {
  const bool focusGone = !focus_ || !focus_->isActiveAndEnabled() || !focus_->interactable;
  const Move move = ReadMove(input);
  const bool confirm = input.GetKeyDown(Key::Enter) || input.GetButtonDown(ControllerButton::A);
  const bool start = input.GetButtonDown(ControllerButton::Start);
  const bool select = input.GetButtonDown(ControllerButton::Back);
  const bool asked = move != Move::None || confirm || start || select || input.GetKeyDown(Key::Escape) ||
                     input.GetButtonDown(ControllerButton::B);

  // After a look that found nothing to focus, the buttons are looked at again only every
  // few frames, and at once on a press and the frame after it: a press often opens a
  // panel (the pause, a pop-up), which then has the focus the next frame; one that opens
  // by itself over the drive (a race's end) takes it within a sixth of a second. (A look
  // walks every canvas, the mini-map's hundreds of images included: once a frame while
  // driving it cost a fifth of a headless frame.)
  const bool look = asked || lookAgain_;
  lookAgain_ = asked;
  if (nothingFound_ && !look && ++idleFrames_ < kIdleLookInterval) return;
  idleFrames_ = 0;

  // Between full looks, a frame only checks that the focused button is still the one a
  // pointer would press there.
  if (!focusGone && !look && !holding_ && ++framesSinceLook_ < kLookInterval && OnTop(world, events, focus_.get())) {
    return;
  }
  framesSinceLook_ = 0;

  std::vector<Candidate> candidates;
  nothingFound_ = !Collect(world, candidates) || candidates.empty();
  // Start and the controller's Back go back as B does, unless a button within reach
  // has them as its shortcut.
  const bool back = input.GetKeyDown(Key::Escape) || (input.GetButtonDown(ControllerButton::B) && (!nothingFound_ || !bTaken_)) ||
                    (start && !startTaken_) || (select && !selectTaken_);
  if (nothingFound_) {
    defaults_.clear();
    SetFocus(world, nullptr);
    taken_.clear();
    if (back && asideCancel_) asideCancel_->Click();
    return;
  }
  // A main action that has just come within reach (the PLAY of a level just picked)
  // takes the focus.
  Button* arrived = nullptr;
  std::vector<Ref<Button>> defaults;
  for (const Candidate& c : candidates) {
    if (!c.button->defaultFocus) continue;
    const bool seen = std::any_of(defaults_.begin(), defaults_.end(), [&](const Ref<Button>& d) { return d.get() == c.button; });
    if (!seen && arrived == nullptr) arrived = c.button;
    defaults.emplace_back(c.button);
  }
  defaults_ = std::move(defaults);
  const bool focusReachable = std::any_of(candidates.begin(), candidates.end(),
                                          [&](const Candidate& c) { return c.button == focus_.get(); });
  if (!focusReachable) {
    SetFocus(world, DefaultOf(candidates));
  } else if (move != Move::None) {
    SetFocus(world, Step(candidates, focus_.get(), move));
  } else if (arrived != nullptr && !holding_) {
    SetFocus(world, arrived);
  }

  if (confirm && focus_ && !holding_) holding_ = focus_->Press(kFocusHolder);
  if (holding_ && focus_ && !input.GetKey(Key::Enter) && !input.GetButton(ControllerButton::A)) {
    holding_ = false;
    focus_->Release(kFocusHolder, true);
  }
  if (back) {
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
      if (c->button->cancel) {
        c->button->Click();
        break;
      }
    }
  }
}

void FocusNavigator::Clear() {
  focus_ = Ref<Button>();
  frame_ = Ref<GameObject>();
  holding_ = false;
  nothingFound_ = false;
  lookAgain_ = false;
  idleFrames_ = 0;
  framesSinceLook_ = 0;
  defaults_.clear();
  taken_.clear();
  asideCancel_ = Ref<Button>();
  startTaken_ = selectTaken_ = bTaken_ = false;
}

}  // namespace engine
