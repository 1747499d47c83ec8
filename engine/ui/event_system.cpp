/*
 * Finds what lies under each pointer and passes its presses to buttons. BeginFrame samples the
 * input, handles the mouse and the touches, then updates the focus. PointerDown hit-tests and,
 * when the button accepts the press, records the pair in `held_`; Lift takes that record out again
 * and releases the button, wherever the pointer is by then. Hit tests gather the targets in
 * drawing order and search them from the end, so the top-most one wins.
 */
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

// A Button counts even when it is not interactable, so it still covers what lies beneath it.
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

// Pre-order (a parent before its children, earlier siblings first) is drawing order:
// later targets cover earlier ones.
void GatherIn(GameObject& o, Canvas& canvas, std::vector<GameObject*>& takers,
              const std::function<void(Canvas&, GameObject&)>& visit) {
  if (!o.activeInHierarchy()) return;
  if (visit) visit(canvas, o);
  if (TakesPresses(o)) takers.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) GatherIn(*o.child(i), canvas, takers, visit);
}

// Climbs from the object hit, so a press on a label inside a button reaches that button. The
// search stops at a button that is not interactable instead of passing to one further up; Press
// then refuses it.
Button* ButtonOn(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      Button* b = detail::ComponentAs<Button>(c.get());
      if (b != nullptr && b->alive() && b->isActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

}  // namespace

// The targets are plain pointers, valid only while the gathered objects, rectangles and canvases
// live; gather again after handlers have run.
void PressTargets::Gather(World& world, const std::function<void(Canvas&, GameObject&)>& visit) {
  targets_.clear();
  std::vector<GameObject*> takers;
  for (Canvas* canvas : Canvas::InDrawOrder(world)) {
    if (!canvas->takesPresses) continue;
    takers.clear();
    GatherIn(canvas->gameObject(), *canvas, takers, visit);
    for (GameObject* o : takers) {
      // An object without a RectTransform has no area to hit and is left out.
      if (const RectTransform* rt = o->GetComponent<RectTransform>()) targets_.push_back({o, rt, canvas, false, false, {}, {}});
    }
  }
}

GameObject* PressTargets::ObjectAt(Vec2 pixels) const {
  const Canvas* canvas = nullptr;
  Vec2 p;
  for (auto t = targets_.rbegin(); t != targets_.rend(); ++t) {
    // The targets of one canvas lie together in the list, so the point is converted once for each
    // canvas.
    if (t->canvas != canvas) {
      canvas = t->canvas;
      p = canvas->ScreenToCanvas(pixels);
    }
    if (!t->placed) {
      // The point is brought into the rectangle's own space, where a plain Contains decides
      // whatever the transform above it.
      t->fromCanvas = t->rect->localToCanvas(t->local).Inverse(&t->invertible);
      t->placed = true;
    }
    // A rectangle whose transform has no inverse, such as one scaled to zero, cannot be hit.
    if (t->invertible && t->local.Contains(t->fromCanvas.Apply(p))) return t->object;
  }
  return nullptr;
}

Button* PressTargets::ButtonAt(Vec2 pixels) const { return ButtonOn(ObjectAt(pixels)); }

EventSystem& EventSystem::Of(World& world) { return world.GetOrAddSystem<EventSystem>(); }

// Gathers all targets anew on each call; for many tests in one frame, keep one PressTargets
// instead.
GameObject* EventSystem::Raycast(World& world, Vec2 pixels) const {
  PressTargets targets;
  targets.Gather(world);
  return targets.ObjectAt(pixels);
}

Button* EventSystem::ButtonAt(World& world, Vec2 pixels) const { return ButtonOn(Raycast(world, pixels)); }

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
  // A refused press is not recorded, so the matching PointerUp finds nothing and has no effect.
  if (b != nullptr && b->Press(id)) held_.push_back({id, Ref<Button>(b)});
}

void EventSystem::PointerUp(World& world, int id, Vec2 pixels) { Lift(world, id, pixels, true); }

void EventSystem::Lift(World& world, int id, Vec2 pixels, bool mayClick) {
  auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.pointer == id; });
  if (it == held_.end()) return;
  Ref<Button> button = it->button;
  // Erased before Release, whose handlers may press or lift pointers and so change `held_` under
  // the iterator.
  held_.erase(it);
  if (!button) return;
  // Tested before Release, because a released handler may hide the panel and the tap would then
  // miss its button.
  bool over = mayClick && ButtonAt(world, pixels) == button.get();
  button->Release(id, over);
}

void EventSystem::ProcessInput(World& world, const Input& input) {
  // Drops the records of buttons destroyed since they were pressed.
  std::erase_if(held_, [](const Held& h) { return !h.button; });
  // Down is handled before up, so a press and release within one frame still make a click.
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
  // The order matters: the pointers need this frame's sample, and the focus then sees the panels
  // that their handlers opened or closed.
  input->SampleFrame(world);
  ProcessInput(world, *input);
  focus_.Update(world, *input, *this);
}

void EventSystem::SceneUnloaded(World&) {
  // Forgotten without Release, so no button handlers run during the unload.
  held_.clear();
  // Pruned, not cleared: a canvas that survives the unload adds itself only in Awake and would
  // otherwise be lost from the list.
  canvases_.Prune();
  focus_.Clear();
}

}  // namespace engine
