#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/input/canvas_space.h"
#include "engine/ui/canvas.h"

namespace engine {

LIMO_REGISTER(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

bool RectTransform::IsCanvasRoot() const {
  const Canvas* c = gameObject().GetComponent<Canvas>();
  return c != nullptr && c->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const { return IsCanvasRoot() ? nullptr : RectAbove(); }

RectTransform* RectTransform::RectAbove() const {
  for (GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* top = nullptr;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) top = c;
  }
  return top;
}

RectTransform& RectTransform::Ensure(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return ReferenceRect();
}

Rect RectTransform::ReferenceRect() {
  // Outside any canvas: lay out against a canvas of the reference size.
  Vec2 half = CanvasSpace::kReference * 0.5f;
  return {Vec2{} - half, half};
}

Rect RectTransform::rect() const {
  if (IsCanvasRoot()) return gameObject().GetComponent<Canvas>()->rect();
  return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 size = Mul(parent.size(), anchorMax - anchorMin) + sizeDelta;
  return {Vec2{} - Mul(pivot, size), Mul(Vec2{1 - pivot.x, 1 - pivot.y}, size)};
}

void RectTransform::SetSize(Vec2 size) {
  // Anchored at a point, the size is the size delta: no need to lay out the parents.
  if (anchorMin == anchorMax) {
    sizeDelta = size;
    return;
  }
  Rect parent = ParentRect();
  sizeDelta = size - Mul(parent.size(), anchorMax - anchorMin);
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  Vec2 lo = parent.PointAt(anchorMin);
  Vec2 hi = parent.PointAt(anchorMax);
  return lo + Mul(hi - lo, pivot);
}

void RectTransform::Sync() const {
  if (IsCanvasRoot()) return;
  SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parent) const {
  Vec2 offset = AnchorReference(parent);
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  Vec2 local{lp.x, lp.y};
  // The anchored position wins on the first sync and whenever it was changed; otherwise
  // a moved Transform moves the rectangle. A resized parent moves the Transform.
  if (synced_ && anchoredPosition == syncedAnchored_ && local != syncedLocal_) {
    const_cast<RectTransform*>(this)->anchoredPosition = local - offset;
  }
  Vec2 want = anchoredPosition + offset;
  if (want != local) t.SetLocalPosition({want.x, want.y, lp.z});
  syncedAnchored_ = anchoredPosition;
  syncedLocal_ = want;
  synced_ = true;
}

Vec2 RectTransform::localPosition() const {
  if (IsCanvasRoot()) return {};
  Sync();
  return syncedLocal_;
}

Affine2 RectTransform::localToCanvas() const { return LayOut(nullptr); }

Affine2 RectTransform::LayOut(Rect* own) const {
  // The rectangles from the canvas down to this one, laid out from the top: each level's
  // rectangle and placement follow from its parent's rectangle, which a walk up from
  // every level would work out again for each level below it.
  constexpr std::size_t kDeepest = 32;
  std::array<const RectTransform*, kDeepest> chain{};
  std::size_t depth = 0;
  const RectTransform* top = this;
  while (top != nullptr && !top->IsCanvasRoot()) {
    if (depth == kDeepest) {
      if (own != nullptr) *own = rect();
      return LocalToCanvasByWalk();
    }
    chain[depth++] = top;
    top = top->RectAbove();
  }
  Rect parent = top != nullptr ? top->rect() : ReferenceRect();
  if (depth == 0 && own != nullptr) *own = parent;
  Affine2 placement = Affine2::Identity();
  for (std::size_t i = depth; i-- > 0;) {
    const RectTransform& level = *chain[i];
    level.SyncIn(parent);
    const Transform& t = level.transform();
    Vec3 s = t.localScale();
    // Most rectangles are not turned: no angles to work out of their rotation.
    const Quat turn = t.localRotation();
    placement = placement * Affine2::TRS(level.syncedLocal_, turn == Quat::Identity() ? 0.0f : t.localEulerAngles().z,
                                         {s.x, s.y});
    if (i > 0 || own != nullptr) parent = level.RectIn(parent);
  }
  if (depth > 0 && own != nullptr) *own = parent;
  return placement;
}

Affine2 RectTransform::LocalToCanvasByWalk() const {
  if (IsCanvasRoot()) return Affine2::Identity();
  Vec2 position = localPosition();
  RectTransform* p = parentRect();
  Affine2 parent = p != nullptr ? p->LocalToCanvasByWalk() : Affine2::Identity();
  const Transform& t = transform();
  Vec3 s = t.localScale();
  return parent * Affine2::TRS(position, t.localEulerAngles().z, {s.x, s.y});
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
  Rect own;
  const Affine2 placement = LayOut(&own);
  return PlaceCorners(placement, own);
}

Rect RectTransform::canvasRect() const {
  auto corners = canvasCorners();
  Rect r{corners[0], corners[0]};
  for (Vec2 c : corners) {
    r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
    r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
  }
  return r;
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
  bool invertible = false;
  Affine2 inverse = localToCanvas().Inverse(&invertible);
  return invertible && rect().Contains(inverse.Apply(canvasPoint));
}

}  // namespace engine
