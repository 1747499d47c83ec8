#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool TakesPresses(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->alive()) continue;
    if (const Graphic* g = detail::ComponentAs<Graphic>(c.get())) {
      if (g->raycastTarget && g->isActiveAndEnabled()) return true;
    } else if (const Button* b = detail::ComponentAs<Button>(c.get())) {
      if (b->isActiveAndEnabled()) return true;
    }
  }
  return false;
}

// The top-most object under `p` (canvas units) in the subtree of `o`: children cover
// their parent and later siblings cover earlier ones, so they are tried first.
GameObject* HitIn(GameObject& o, Vec2 p) {
  if (!o.activeInHierarchy()) return nullptr;
  for (std::size_t i = o.childCount(); i-- > 0;) {
    if (GameObject* hit = HitIn(*o.child(i), p)) return hit;
  }
  if (!TakesPresses(o)) return nullptr;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  return rt != nullptr && rt->ContainsCanvasPoint(p) ? &o : nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(World& world) { return world.GetOrAddSystem<EventSystem>(); }

GameObject* EventSystem::Raycast(World& world, Vec2 pixels) const {
  std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (GameObject* hit = HitIn((*it)->gameObject(), (*it)->ScreenToCanvas(pixels))) return hit;
  }
  return nullptr;
}

Button* EventSystem::ButtonAt(World& world, Vec2 pixels) const {
  for (GameObject* o = Raycast(world, pixels); o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      Button* b = detail::ComponentAs<Button>(c.get());
      if (b != nullptr && b->alive() && b->isActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

Button* EventSystem::pressedBy(int id) const {
  for (const Held& h : held_) {
    if (h.pointer == id) return h.button.get();
  }
  return nullptr;
}

void EventSystem::PointerDown(World& world, int id, Vec2 pixels) {
  // A second press of a pointer that never lifted (a lost event) lets go of the old
  // button first, without a click.
  Lift(world, id, pixels, false);
  Button* b = ButtonAt(world, pixels);
  if (b != nullptr && b->Press(id)) held_.push_back({id, Ref<Button>(b)});
}

void EventSystem::PointerUp(World& world, int id, Vec2 pixels) { Lift(world, id, pixels, true); }

void EventSystem::Lift(World& world, int id, Vec2 pixels, bool mayClick) {
  auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.pointer == id; });
  if (it == held_.end()) return;
  Ref<Button> button = it->button;
  held_.erase(it);
  if (!button) return;
  bool over = mayClick && ButtonAt(world, pixels) == button.get();
  button->Release(id, over);
}

void EventSystem::ProcessInput(World& world, const Input& input) {
  std::erase_if(held_, [](const Held& h) { return !h.button; });
  if (input.GetMouseButtonDown(0)) PointerDown(world, Button::kMouseHolder, input.mousePosition());
  if (input.GetMouseButtonUp(0)) PointerUp(world, Button::kMouseHolder, input.mousePosition());
  // Copied: a handler may feed or replay input, but not within this frame's touches.
  std::vector<Touch> touches = input.touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(world, t.fingerId, t.position); break;
      case TouchPhase::Ended: PointerUp(world, t.fingerId, t.position); break;
      case TouchPhase::Canceled: Lift(world, t.fingerId, t.position, false); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: break;
    }
  }
}

void EventSystem::BeginFrame(World& world) {
  // Not added from here: systems must not be added while the world walks them.
  Input* input = world.GetSystem<Input>();
  if (input == nullptr) return;
  input->SampleFrame(world);
  ProcessInput(world, *input);
  focus_.Update(world, *input, *this);
}

void EventSystem::SceneUnloaded(World&) {
  held_.clear();
  canvases_.Prune();
  focus_.Clear();
}

}  // namespace engine
