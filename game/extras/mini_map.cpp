#include "game/extras/mini_map.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/extras/road_network.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/route_arrow.h"
#include "game/progress/names.h"

namespace limo {

namespace {

using engine::Vec2;
using engine::Vec3;

/// Cuts the segment a–b to the square |x|, |y| ≤ half (Liang–Barsky); false when no
/// part of it is inside.
bool Clip(Vec2& a, Vec2& b, float half) {
  const Vec2 d = b - a;
  float t0 = 0, t1 = 1;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x + half, half - a.x, a.y + half, half - a.y};
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(p[k]) < 1e-9f) {
      if (q[k] < 0) return false;
      continue;
    }
    const float t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const Vec2 start = a;
  a = start + d * t0;
  b = start + d * t1;
  return true;
}

bool Inside(Vec2 p, float half) { return std::fabs(p.x) <= half && std::fabs(p.y) <= half; }

void Place(engine::Image& image, Vec2 at, Vec2 size, float degrees) {
  engine::RectTransform* rect = image.rectTransform();
  rect->SetAnchoredPosition(at);
  rect->SetSize(size);
  // A turn about the canvas normal alone: the same as the Euler angles (0, 0, degrees),
  // without the two null turns.
  image.transform().SetLocalRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::Forward()));
}

}  // namespace

LIMO_REGISTER(MiniMap)
void MiniMap::Reflect(engine::TypeBuilder<MiniMap>& t) {
  t.Field("metresAcross", &MiniMap::metresAcross)
      .Field("routeSeconds", &MiniMap::routeSeconds)
      .Field("roadColor", &MiniMap::roadColor)
      .Field("routeColor", &MiniMap::routeColor)
      .Field("goalColor", &MiniMap::goalColor)
      .Field("fuelColor", &MiniMap::fuelColor)
      .Field("iconSize", &MiniMap::iconSize)
      .Field("routeWidth", &MiniMap::routeWidth)
      .Field("arrowSprite", &MiniMap::arrowSprite)
      .Field("northUp", &MiniMap::northUp);
}

engine::Image* MiniMap::MakeImage(const char* name) {
  auto* image = world()->CreateObject(name, &gameObject())->AddComponent<engine::Image>();
  image->raycastTarget = false;
  return image;
}

engine::Image* MiniMap::Pooled(std::vector<engine::Ref<engine::Image>>& pool, std::size_t index, const char* name) {
  while (pool.size() <= index) pool.push_back(MakeImage(name));
  engine::Image* image = pool[index].get();
  image->SetEnabled(true);
  return image;
}

bool MiniMap::SavedNorthUp() { return engine::Prefs::GetInt(keys::kMiniMapNorthUp, 0) == 1; }

void MiniMap::SaveNorthUp(bool on) { engine::Prefs::SetInt(keys::kMiniMapNorthUp, on ? 1 : 0); }

void MiniMap::Start() {
  northUp = SavedNorthUp();
  roads_ = RoadNetwork::instance;
  levels_ = world()->FindObjectOfType<LevelManager>();
  // Drawn back to front in the order they are made: roads, route and icons come on
  // first use, so the goal and the arrow are made at once and moved last each frame.
  auto* layer = world()->CreateObject("Roads", &gameObject());
  roadLayer_ = &engine::RectTransform::Ensure(*layer);
  const auto count = static_cast<std::size_t>(roads_ ? roads_->links.size() : 0);
  for (std::size_t k = 0; k < count; ++k) RoadImage(k);
  for (std::size_t k = 0; k < 16; ++k) Pooled(routeImages_, k, "Route")->SetEnabled(false);

  if (const FreeModeLevelActivation* calls = FreeModeLevelActivation::instance.get()) {
    for (const FreemodeLevel& group : calls->freeModeLevel) {
      for (const engine::Ref<engine::GameObject>& marker : group.levels) {
        if (!marker) continue;
        // The marker's tinted image is its first child's, as makeMapObject has it.
        engine::Image* icon = marker->childCount() > 0 ? marker->child(0)->GetComponent<engine::Image>() : nullptr;
        if (icon != nullptr) records_.push_back(MapObject{icon, marker});
      }
    }
  }
  fuelStyle_ = MakeImage("Fuel Style");
  fuelStyle_->color = fuelColor;
  fuelStyle_->SetEnabled(false);
  for (engine::GameObject* pump : world()->FindGameObjectsWithTag(tags::kFuel)) records_.push_back(MapObject{fuelStyle_, pump});
  for (std::size_t k = 0; k < records_.size(); ++k) Pooled(iconImages_, k, "Icon")->SetEnabled(false);

  goalImage_ = MakeImage("Goal");
  goalImage_->color = goalColor;
  arrowImage_ = MakeImage("Vehicle");
  arrowImage_->sprite = arrowSprite;
  arrowImage_->color = engine::Color::White();
}

Vec2 MiniMap::ToMap(Vec3 world) const {
  const Vec3 d = world - centre_;
  return Vec2{d.x * right_.x + d.z * right_.z, d.x * up_.x + d.z * up_.z} * scale_;
}

bool MiniMap::DrawStretch(engine::Image& image, Vec2 a, Vec2 b, float width, engine::Color color) const {
  if (!Clip(a, b, half_)) return false;
  const Vec2 d = b - a;
  const float length = d.Length();
  if (length < 0.5f) return false;
  image.color = color;
  Place(image, (a + b) * 0.5f, {length + width, width}, std::atan2(d.y, d.x) * engine::kRadToDeg);
  return true;
}

engine::Image* MiniMap::RoadImage(std::size_t link) {
  while (roadImages_.size() <= link) {
    auto* image = world()->CreateObject("Road", &roadLayer_->gameObject())->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->gameObject().SetActive(false);
    roadImages_.emplace_back(image);
    roadCut_.push_back(false);
  }
  return roadImages_[link].get();
}

void MiniMap::DrawRoads() {
  const RoadNetwork* roads = roads_.get();
  // The road graph stays as the town was built: the roads look the same while the view
  // does (the vehicle standing, the game paused).
  const RoadsView view{roads,   roads != nullptr ? roads->links.size() : 0, roads != nullptr ? roads->roadWidth : 0.0f,
                       centre_, up_, right_, scale_, half_, roadColor};
  if (roadsView_ == view || !roadLayer_) return;
  // A whole road stands still in the layer, which the view moves and turns: only the
  // roads the panel's edge cuts are placed again as the vehicle drives. The layer maps
  // ground metres (x, z) times the scale to the panel by the view's turn, with the
  // vehicle's place at the centre.
  const bool lookKept = roadsView_ && roadsView_->roads == view.roads && roadsView_->links == view.links &&
                        roadsView_->roadWidth == view.roadWidth && roadsView_->scale == view.scale &&
                        roadsView_->half == view.half && roadsView_->color == view.color;
  roadsView_ = view;
  const Vec2 offset = ToMap(Vec3{});
  roadLayer_->SetAnchoredPosition(offset);
  roadLayer_->SetSize({2 * half_, 2 * half_});
  roadLayer_->transform().SetLocalRotation(
      engine::Quat::AngleAxis(std::atan2(up_.x, right_.x) * engine::kRadToDeg, engine::Vec3::Forward()));
  // Panel units back to the layer's.
  const auto toLayer = [&](Vec2 p) {
    const Vec2 d = p - offset;
    return Vec2{d.x * right_.x + d.y * up_.x, d.x * right_.z + d.y * up_.z};
  };
  const std::size_t links = roads != nullptr ? roads->links.size() : 0;
  const float width = roads != nullptr ? std::max(2.0f, roads->roadWidth * scale_) : 0.0f;
  if (!lookKept) {
    // Each road's middle and half its length on the ground; a road of nodes the graph
    // lacks is never drawn.
    reaches_.assign(links, RoadReach{});
    for (std::size_t k = 0; k < links; ++k) {
      const RoadLink& link = roads->links[k];
      if (link.from < 0 || link.to < 0 || static_cast<std::size_t>(link.from) >= roads->nodes.size() ||
          static_cast<std::size_t>(link.to) >= roads->nodes.size()) {
        continue;
      }
      const Vec3 from = roads->nodes[static_cast<std::size_t>(link.from)];
      const Vec3 to = roads->nodes[static_cast<std::size_t>(link.to)];
      reaches_[k] = RoadReach{Vec2{from.x + to.x, from.z + to.z} * 0.5f,
                              Vec2{to.x - from.x, to.z - from.z}.Length() * 0.5f, true};
    }
  }
  // Ground metres from the vehicle to the panel's corners: a road whose every point lies
  // further needs no cut to tell that it is off the panel.
  const float seen = scale_ > 0 ? half_ * std::sqrt(2.0f) / scale_ : 0.0f;
  // Every link has its image.
  if (links > 0) RoadImage(links - 1);
  for (std::size_t k = 0; k < links; ++k) {
    const RoadLink& link = roads->links[k];
    engine::Image* image = roadImages_[k].get();
    engine::GameObject& shown = image->gameObject();
    const RoadReach& reach = reaches_[k];
    const float reachable = seen + reach.halfLength;
    const Vec2 off = reach.middle - Vec2{centre_.x, centre_.z};
    if (!reach.drawn || off.x * off.x + off.y * off.y > reachable * reachable) {
      if (shown.activeSelf()) shown.SetActive(false);
      continue;
    }
    const Vec3 from = roads->nodes[static_cast<std::size_t>(link.from)];
    const Vec3 to = roads->nodes[static_cast<std::size_t>(link.to)];
    Vec2 a = ToMap(from), b = ToMap(to);
    const bool whole = Inside(a, half_) && Inside(b, half_);
    // Shown whole before and whole still: it stands where it stood on the layer (and its
    // length, which decided that it is drawn, has not changed).
    if (whole && shown.activeSelf() && !roadCut_[k] && lookKept) continue;
    if (!Clip(a, b, half_) || (b - a).Length() < 0.5f) {
      if (shown.activeSelf()) shown.SetActive(false);
      continue;
    }
    const Vec2 along = Vec2{to.x - from.x, to.z - from.z};
    const Vec2 start = whole ? Vec2{from.x, from.z} * scale_ : toLayer(a);
    const Vec2 end = whole ? Vec2{to.x, to.z} * scale_ : toLayer(b);
    image->color = roadColor;
    Place(*image, (start + end) * 0.5f, {(b - a).Length() + width, width}, std::atan2(along.y, along.x) * engine::kRadToDeg);
    roadCut_[k] = !whole;
    if (!shown.activeSelf()) shown.SetActive(true);
  }
  for (std::size_t k = links; k < roadImages_.size(); ++k) {
    if (roadImages_[k]->gameObject().activeSelf()) roadImages_[k]->gameObject().SetActive(false);
  }
}

engine::GameObject* MiniMap::Goal() {
  if (!levels_ || !levels_->currlevel) return nullptr;
  engine::GameObject& ride = levels_->currlevel->gameObject();
  if (engine::GameObject* pickUp = triggers_.pickUp.Find(ride, tags::kTargetTask)) return pickUp;
  return triggers_.destination.Find(ride, tags::kFinalDestination);
}

void MiniMap::DrawRoute(engine::GameObject* goal) {
  sinceRoute_ += world()->time().deltaTime;
  if (goal == nullptr || !roads_) {
    route_.clear();
  } else if (goal != routeGoal_.get() || sinceRoute_ >= routeSeconds) {
    route_ = roads_->Route(centre_, player_ ? player_->transform().forward() : up_, goal->transform().position(),
                           goal->transform().forward());
    sinceRoute_ = 0;
  }
  routeGoal_ = goal;
  std::size_t used = 0;
  for (std::size_t k = 1; k < route_.size(); ++k) {
    engine::Image* image = Pooled(routeImages_, used, "Route");
    if (DrawStretch(*image, ToMap(route_[k - 1]), ToMap(route_[k]), routeWidth, routeColor)) ++used;
  }
  for (std::size_t k = used; k < routeImages_.size(); ++k) routeImages_[k]->SetEnabled(false);
}

void MiniMap::DrawIcons() {
  for (std::size_t k = 0; k < records_.size(); ++k) {
    const MapObject& record = records_[k];
    engine::Image* image = iconImages_[k].get();
    const bool shown = record.owner && record.icon && record.owner->activeInHierarchy();
    const Vec2 at = shown ? ToMap(record.owner->transform().position()) : Vec2{};
    if (!shown || !Inside(at, half_ - iconSize * 0.5f)) {
      image->SetEnabled(false);
      continue;
    }
    image->SetEnabled(true);
    image->sprite = record.icon->sprite;
    image->color = record.icon->color;
    Place(*image, at, {iconSize, iconSize}, 45);
  }
}

void MiniMap::DrawGoalAndVehicle(engine::GameObject* goal) {
  goalShown_ = goal != nullptr;
  if (goalShown_) {
    // A goal beyond the edge stands on the edge, in its direction.
    Vec2 at = ToMap(goal->transform().position());
    const float edge = half_ - iconSize * 0.6f;
    const float reach = std::max(std::fabs(at.x), std::fabs(at.y));
    if (reach > edge) at = at * (edge / reach);
    goalOnMap_ = at;
    Place(*goalImage_, at, {iconSize * 1.3f, iconSize * 1.3f}, 0);
  }
  goalImage_->SetEnabled(goalShown_);
  // The arrow points the vehicle's way: up while the map turns with it. Canvas turns
  // are counter-clockwise, headings clockwise from north.
  arrowImage_->SetEnabled(player_ != nullptr);
  Place(*arrowImage_, {0, 0}, {iconSize * 1.6f, iconSize * 1.6f}, northUp ? -heading_ : 0.0f);
}

void MiniMap::LateUpdate() {
  // Nothing here is read back by the game: a world that is never drawn needs no map.
  if (!world()->shown()) return;
  if (!player_ || !player_->isActiveAndEnabled()) player_ = world()->FindObjectOfType<PlayerController>();
  if (!levels_) levels_ = world()->FindObjectOfType<LevelManager>();
  if (!roads_) roads_ = RoadNetwork::instance;
  sinceSetting_ += world()->time().unscaledDeltaTime;
  if (sinceSetting_ >= kSettingSeconds) {
    sinceSetting_ = 0;
    northUp = SavedNorthUp();
  }
  engine::RectTransform* rect = gameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  // The panel's width, laid out once: each layout walks the panel's parents.
  const float width = rect->size().x;
  half_ = width * 0.5f;
  scale_ = metresAcross > 0 ? width / metresAcross : 1.0f;
  if (player_) {
    centre_ = player_->transform().position();
    Vec3 forward = player_->transform().forward();
    forward.y = 0;
    forward = forward.Length() > 1e-3f ? forward.Normalized() : Vec3{0, 0, 1};
    heading_ = std::atan2(forward.x, forward.z) * engine::kRadToDeg;
    if (northUp) {
      up_ = Vec3{0, 0, 1};
      right_ = Vec3{1, 0, 0};
    } else {
      up_ = forward;
      right_ = Vec3{forward.z, 0, -forward.x};
    }
  }
  engine::GameObject* goal = Goal();
  DrawRoads();
  DrawRoute(goal);
  DrawIcons();
  DrawGoalAndVehicle(goal);
}

}  // namespace limo
