// Placement of a user-interface object inside its parent's rectangle, in canvas units.
//
// The corners are tied to two normalised points of the parent's rectangle (anchorMin,
// anchorMax: 0,0 lower left … 1,1 upper right). The size is the anchors' span plus
// `sizeDelta`; `anchoredPosition` places the `pivot` relative to the anchors' reference
// point (the point between the anchors given by the pivot). With both anchors at the
// parent's centre, anchoredPosition is simply the offset from the parent's pivot.
//
// The object's Transform mirrors this: its local position (x, y) is the pivot's position
// relative to the parent's pivot, kept in step both ways, so code that moves the
// Transform moves the rectangle and the other way round (a changed anchoredPosition wins
// when both changed). The Transform's z rotation and x/y scale turn and scale the
// rectangle about its pivot, and pass on to the children. When the object is created
// its anchored position places the Transform (a scene file places UI objects by their
// anchored position); from then on either may be changed.
//
// The parent rectangle is that of the nearest ancestor with a RectTransform; the object
// at the root of the tree carries the Canvas and spans the whole canvas.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  LIMO_COMPONENT(RectTransform, Component);

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle (normalised) that it is placed, turned and scaled by.
  Vec2 pivot{0.5f, 0.5f};
  /// Canvas units from the anchors' reference point to the pivot.
  Vec2 anchoredPosition;
  /// Canvas units added to the anchors' span: the size itself when the anchors meet.
  Vec2 sizeDelta{100, 100};

  /// This rectangle in its own units, with the pivot at (0, 0).
  Rect rect() const;
  /// Width and height in canvas units, before the Transform's scale.
  Vec2 size() const { return rect().size(); }
  /// Changes sizeDelta so that the size becomes `size` under the current anchors.
  void SetSize(Vec2 size);
  void SetAnchoredPosition(Vec2 position) { anchoredPosition = position; }
  /// The pivot's position relative to the parent's pivot (the Transform's local x, y).
  Vec2 localPosition() const;

  /// Placement from this rectangle's units (pivot at 0, 0) to canvas units.
  Affine2 localToCanvas() const;
  /// localToCanvas(), with rect() in `own`: the parents laid out once for both.
  Affine2 localToCanvas(Rect& own) const { return LayOut(&own); }
  /// The corners in canvas units, counter-clockwise from the lower left.
  std::array<Vec2, 4> canvasCorners() const;
  /// The smallest axis-aligned rectangle around the corners, in canvas units.
  Rect canvasRect() const;
  /// True when `canvasPoint` (canvas units) lies inside the placed rectangle.
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;

  /// The Canvas at the root of this object's tree (this object's own when it carries
  /// one and has no canvas above it), or null outside any canvas.
  Canvas* canvas() const;
  /// The nearest ancestor's RectTransform, or null.
  RectTransform* parentRect() const;
  /// The RectTransform of `object`, added when it has none.
  static RectTransform& Ensure(GameObject& object);

  /// Places the Transform from the anchored position.
  void Awake() override { Sync(); }

 private:
  // Brings anchoredPosition and the Transform's local position in step (see the top).
  void Sync() const;
  // The same, and this rectangle, inside a parent rectangle `parent` (canvas units).
  void SyncIn(const Rect& parent) const;
  Rect RectIn(const Rect& parent) const;
  Vec2 AnchorReference(const Rect& parent) const;
  Rect ParentRect() const;
  // What a rectangle outside any canvas is laid out in: a canvas of the reference size.
  static Rect ReferenceRect();
  // The nearest ancestor's RectTransform, whether or not this one is a canvas's root.
  RectTransform* RectAbove() const;
  // localToCanvas(), and in `own` (when given) rect(), laid out in one pass.
  Affine2 LayOut(Rect* own) const;
  // localToCanvas() by a walk up from each level, for a tree deeper than it lays out at
  // once.
  Affine2 LocalToCanvasByWalk() const;
  bool IsCanvasRoot() const;

  mutable bool synced_ = false;
  mutable Vec2 syncedAnchored_;
  mutable Vec2 syncedLocal_;
};

}  // namespace engine
