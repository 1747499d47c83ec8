// The mini-map in a corner of the driving screen: the streets around the vehicle seen
// from above, drawn on the canvas from the town's road graph (no second camera), with
// the vehicle's arrow in the middle, the current goal (the ride's pick-up, then its
// destination), the route to it along the roads, and the icons of its map records:
// the lit free-mode ride markers in their red or green and the fuel pumps.
//
// The map turns with the vehicle (its heading up) unless the saved keys::kMiniMapNorthUp
// (game/progress/names.h) is 1 (north up); a change of the setting shows within
// `kSettingSeconds`. Everything is drawn inside the panel's square: roads and the route
// are cut at its edge, icons outside it are left out, and the goal stands at the edge
// in its direction when it lies further. The route is planned again when the goal
// changes and every `routeSeconds` as the vehicle moves.
//
// The component sits on the panel (a square RectTransform) and makes the images it
// draws with as children of it: the roads (on a layer of their own, "Roads", which the
// view moves and turns, so that a road wholly on the panel is placed once), the route,
// the icons, the goal, then the vehicle's arrow on top. In a world that is never drawn
// (World::shown) the map draws nothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/extras/map_icon.h"
#include "game/gameplay/route_arrow.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace limo {

class LevelManager;
class PlayerController;
class RoadNetwork;

class MiniMap : public engine::Behaviour {
  LIMO_COMPONENT(MiniMap, engine::Behaviour);

 public:
  /// Ground metres the panel's width spans.
  float metresAcross = 260.0f;
  /// Seconds between two plans of the route to the same goal.
  float routeSeconds = 0.5f;
  engine::Color roadColor{0.36f, 0.40f, 0.46f, 1};
  engine::Color routeColor{0.22f, 0.62f, 1.0f, 1};
  engine::Color goalColor{1.0f, 0.82f, 0.23f, 1};
  engine::Color fuelColor{1.0f, 0.55f, 0.12f, 1};
  /// Canvas units of an icon's side, and of the route line's width.
  float iconSize = 14.0f;
  float routeWidth = 5.0f;
  /// The vehicle's arrow (drawn in the middle, pointing its way).
  std::shared_ptr<engine::Sprite> arrowSprite;
  /// Follows keys::kMiniMapNorthUp: read when the map starts, then every `kSettingSeconds`.
  bool northUp = false;
  /// Seconds between two reads of the saved rotation (one keyed read of the store).
  static constexpr float kSettingSeconds = 0.5f;

  /// The saved rotation: true for north up, false (also when never saved) to turn with
  /// the vehicle.
  static bool SavedNorthUp();
  static void SaveNorthUp(bool on);

  /// Reads the rotation setting, finds the road graph and registers the map records.
  void Start() override;
  /// Draws the map for this frame.
  void LateUpdate() override;

  /// The icons drawn: the ride markers (the image of each marker's makeMapObject) and
  /// the pumps (the map's fuel image).
  const std::vector<MapObject>& mapObjects() const { return records_; }
  /// The route drawn last, world metres (empty without a goal or a road graph).
  const std::vector<engine::Vec3>& route() const { return route_; }
  /// Whether the goal is drawn, and where on the panel (canvas units from its centre).
  bool goalShown() const { return goalShown_; }
  engine::Vec2 goalOnMap() const { return goalOnMap_; }

 private:
  engine::Image* MakeImage(const char* name);
  /// The image of road link `link`, made on first use (hidden).
  engine::Image* RoadImage(std::size_t link);
  /// An image child of the panel for the drawing, made on first use.
  engine::Image* Pooled(std::vector<engine::Ref<engine::Image>>& pool, std::size_t index, const char* name);
  /// A world point in panel units from the panel's centre.
  engine::Vec2 ToMap(engine::Vec3 world) const;
  /// Draws the stretch from `a` to `b` (panel units) cut to the panel, `width` wide;
  /// false when nothing of it is inside.
  bool DrawStretch(engine::Image& image, engine::Vec2 a, engine::Vec2 b, float width, engine::Color color) const;
  void DrawRoads();
  /// The route to `goal` (Goal(), null when there is none).
  void DrawRoute(engine::GameObject* goal);
  void DrawIcons();
  void DrawGoalAndVehicle(engine::GameObject* goal);
  /// The current goal's object: the ride's active pick-up, else its destination.
  engine::GameObject* Goal();

  engine::Ref<RoadNetwork> roads_;
  engine::Ref<PlayerController> player_;
  engine::Ref<LevelManager> levels_;
  RideTriggers triggers_;
  std::vector<MapObject> records_;
  // The layer the roads are drawn on (the panel's first child, under the route) and one
  // image on it for each road link, shown while some of the road is on the panel; a road
  // the panel's edge cuts is `roadCut_`.
  engine::Ref<engine::RectTransform> roadLayer_;
  std::vector<engine::Ref<engine::Image>> roadImages_, routeImages_, iconImages_;
  std::vector<bool> roadCut_;
  /// A road link on the ground plan: its middle (x, z) and half its length, metres;
  /// `drawn` false for a link of nodes the graph lacks.
  struct RoadReach {
    engine::Vec2 middle;
    float halfLength = 0;
    bool drawn = false;
  };
  std::vector<RoadReach> reaches_;
  engine::Ref<engine::Image> goalImage_, arrowImage_, fuelStyle_;
  std::vector<engine::Vec3> route_;
  engine::Ref<engine::GameObject> routeGoal_;
  float sinceRoute_ = 0;
  float sinceSetting_ = 0;
  bool goalShown_ = false;
  engine::Vec2 goalOnMap_;
  // The map's frame this frame: the vehicle's place and heading, panel half-size and
  // units per metre.
  engine::Vec3 centre_;
  engine::Vec3 up_{0, 0, 1};
  engine::Vec3 right_{1, 0, 0};
  /// Degrees clockwise from north.
  float heading_ = 0;
  float half_ = 100;
  float scale_ = 1;
  /// What the road images were last placed for: the graph and the map's frame.
  struct RoadsView {
    const RoadNetwork* roads = nullptr;
    std::size_t links = 0;
    float roadWidth = 0;
    engine::Vec3 centre, up, right;
    float scale = 0, half = 0;
    engine::Color color;
    bool operator==(const RoadsView&) const = default;
  };
  std::optional<RoadsView> roadsView_;
};

}  // namespace limo
