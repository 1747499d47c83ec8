// The user-interface event system: turns this frame's pointer presses (the mouse's
// left button and every finger) into button presses, releases and clicks.
//
// At the start of each frame (after the input is sampled) each pointer that went down
// is hit-tested against the canvases, top-most first: canvases by descending sort
// order, and within a canvas the objects in reverse drawing order (later siblings and
// children first). The first active object under the point whose Image or Text is a
// raycast target, or that carries a Button, takes the press; the press goes to the
// Button on that object or its nearest parent. Pointers are independent, one per finger,
// so the player can hold the gas pedal and steer at once.
//
// Then the focus navigator (focus_navigator.h) moves the keyboard and controller focus.
//
// Tests may call PointerDown / PointerUp directly, or feed the Input.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref_list.h"
#include "engine/core/world.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect.h"

namespace engine {

class Button;
class Canvas;
class Input;
class RectTransform;

/// The objects that take presses on the screen, gathered in one walk over the canvases,
/// for many hit tests within a frame in which nothing moves: the press goes to the last
/// one (top-most) that contains the point.
class PressTargets {
 public:
  /// Walks the enabled root canvases of `world` in drawing order; `visit`, when given,
  /// sees each active object on the way (its canvas and the object).
  void Gather(World& world, const std::function<void(Canvas&, GameObject&)>& visit = {});
  /// The top-most object that takes a press at `pixels` (window pixels), or null.
  GameObject* ObjectAt(Vec2 pixels) const;
  /// The button a press at `pixels` would go to (interactable or not), or null.
  Button* ButtonAt(Vec2 pixels) const;

 private:
  struct Target {
    GameObject* object;
    const RectTransform* rect;
    const Canvas* canvas;
    // Canvas units to the rectangle's own, and its rectangle there: worked out at the
    // first test that reaches this target and kept for the others (each is a walk up the
    // rectangle's parents).
    mutable bool placed = false;
    mutable bool invertible = false;
    mutable Affine2 fromCanvas;
    mutable Rect local;
  };
  std::vector<Target> targets_;
};

class EventSystem final : public WorldSystem {
 public:
  /// The event system of `world`, added on first use.
  static EventSystem& Of(World& world);

  /// The top-most object that takes a press at `pixels` (window pixels), or null.
  GameObject* Raycast(World& world, Vec2 pixels) const;
  /// The button a press at `pixels` would go to (interactable or not), or null.
  Button* ButtonAt(World& world, Vec2 pixels) const;
  /// True when some canvas object takes presses at `pixels`.
  bool IsOverUi(World& world, Vec2 pixels) const { return Raycast(world, pixels) != nullptr; }

  /// Pointer `id` (Button::kMouseHolder for the mouse, finger ids from 0) went down at
  /// `pixels`.
  void PointerDown(World& world, int id, Vec2 pixels);
  /// Pointer `id` went up at `pixels`.
  void PointerUp(World& world, int id, Vec2 pixels);
  /// The button held by pointer `id`, or null.
  Button* pressedBy(int id) const;

  /// The keyboard and controller focus, moved after the pointers each frame.
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

  /// Every canvas that has awoken in this world, in the order they awoke (destroyed
  /// ones dropped); Canvas::InDrawOrder reads it instead of searching the world.
  RefList<Canvas>& canvases() { return canvases_; }

  void BeginFrame(World& world) override;
  void SceneUnloaded(World& world) override;

 private:
  struct Held {
    int pointer;
    Ref<Button> button;
  };
  void ProcessInput(World& world, const Input& input);
  // Lets go of pointer `id`'s button: released, and clicked when `mayClick` and the
  // pointer is still over it (a cancelled touch releases without a click, so a held
  // pedal never sticks).
  void Lift(World& world, int id, Vec2 pixels, bool mayClick);

  std::vector<Held> held_;
  RefList<Canvas> canvases_;
  FocusNavigator focus_;
};

}  // namespace engine
