// The root of a user-interface tree drawn over the 3-D view.
//
// A canvas spans the whole window: 1280 × 720 units at the reference resolution, origin
// at the centre, y up, scaled to the window as CanvasSpace describes. Its objects draw
// in hierarchy order (a parent before its children, earlier siblings first, so later
// ones cover them); canvases with a higher `sortOrder` draw over lower ones, equal
// orders in load order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/canvas_space.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas final : public Behaviour {
  LIMO_COMPONENT(Canvas, Behaviour);

 public:
  /// Canvases with a higher order draw over, and take the pointer before, lower ones.
  int sortOrder = 0;
  /// 0 scales with the window's width, 1 with its height (log blend in between).
  float matchWidthOrHeight = CanvasSpace::kDefaultMatch;
  /// False for a canvas that only shows (a map): presses pass through it to the
  /// canvases below, its buttons take none, and the menu focus never looks inside it,
  /// however many images it holds.
  bool takesPresses = true;

  /// The window size in pixels the canvas is laid out for (the world's Input).
  Vec2 screenSize() const;
  /// Window pixels per canvas unit.
  float scale() const;
  /// The whole canvas in canvas units, centred on the origin.
  Rect rect() const;
  /// Window pixels (origin top-left, y down) to canvas units (origin centre, y up).
  Vec2 ScreenToCanvas(Vec2 pixels) const;
  /// Canvas units to window pixels.
  Vec2 CanvasToScreen(Vec2 canvas) const;
  /// True when no canvas sits above this one in the hierarchy.
  bool isRootCanvas() const;

  /// Every root canvas of `world` that is enabled and active, in drawing order (the one
  /// drawn last, on top, comes last).
  static std::vector<Canvas*> InDrawOrder(World& world);
  /// Visits this canvas's object and every active object below it in drawing order.
  void ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const;

  void Awake() override;
};

}  // namespace engine
