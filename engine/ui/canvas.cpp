/*
 * Converts between window pixels and canvas units and lists the canvases to draw. The conversions
 * read the window size afresh on each call, so a resized window needs no update here. Awake enters
 * the canvas in the EventSystem's list, and InDrawOrder reads that list, so a canvas is found only
 * once it has awoken.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("sortOrder", &Canvas::sortOrder)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("takesPresses", &Canvas::takesPresses);
}

void Canvas::Awake() {
  RectTransform::Ensure(gameObject());
  if (World* w = world()) {
    // Called for its effect: EventSystem::BeginFrame only looks the Input up and does nothing
    // without one.
    Input::Of(*w);
    EventSystem::Of(*w).canvases().Add(this);
  }
}

Vec2 Canvas::screenSize() const {
  // Read without adding the system: the renderer asks while the world walks its systems.
  const Input* input = world() != nullptr ? world()->GetSystem<Input>() : nullptr;
  return input != nullptr ? input->screenSize() : Input::kDefaultScreen;
}

float Canvas::scale() const { return CanvasSpace::Scale(screenSize(), matchWidthOrHeight); }

Rect Canvas::rect() const {
  // A size of 1280 × 720 gives corners at (-640, -360) and (640, 360).
  Vec2 half = CanvasSpace::Size(screenSize(), matchWidthOrHeight) * 0.5f;
  return {Vec2{} - half, half};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
  return CanvasSpace::FromPixels(pixels, screenSize(), matchWidthOrHeight);
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
  return CanvasSpace::ToPixels(canvas, screenSize(), matchWidthOrHeight);
}

// A canvas below another is already visited in the walk from the upper one, so InDrawOrder leaves
// it out.
bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

std::vector<Canvas*> Canvas::InDrawOrder(World& world) {
  std::vector<Canvas*> out;
  // Read without adding the system: the renderer asks while the world walks its systems.
  EventSystem* events = world.GetSystem<EventSystem>();
  if (events == nullptr) return out;
  for (const Ref<Canvas>& c : events->canvases().Live()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
  }
  // Stable, so equal orders keep the order of awaking: A with 1, B with 0 and C with 1 give B, A,
  // C.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

namespace {
void VisitActive(GameObject& o, const std::function<void(GameObject&)>& visit) {
  // An inactive object cuts off everything below it.
  if (!o.activeInHierarchy()) return;
  visit(o);
  for (std::size_t i = 0; i < o.childCount(); ++i) VisitActive(*o.child(i), visit);
}
}  // namespace

void Canvas::ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const {
  VisitActive(gameObject(), visit);
}

}  // namespace engine
