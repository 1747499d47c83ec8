// The drivable limousines, each a template: a long body of boxes with windows and
// chrome, four wheels on suspension with wheel models the physics turns, the engine
// and gears tuned per model, an anti-roll bar on each axle, a ground watch with skid
// marks, fixed camera points, an engine sound, and the player's contact handler and
// health. The police limousine adds flashing lights and a siren.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/scene_object.h"

namespace citygen {

struct LimoModel {
  /// Template name.
  std::string name;
  /// What sets it apart, for the comment at the top of its file.
  std::string description;
  /// The body's own material (the menus repaint it).
  std::string paint;
  /// Metres: overall length, distance between the axles, overall width.
  double length, wheelBase, width;
  /// Kilograms.
  double mass;
  /// Peak engine torque, newton-metres.
  double torque;
  /// Top speed in the controller's speed units (m/s × 2.7).
  double maxSpeed;
  /// Tyre grip: largest road force over the wheel's load.
  double grip;
  /// Suspension: newtons per metre, and per metre per second.
  double spring, damper;
  /// Degrees of front-wheel turn at full steering when slow.
  double maxSteer;
  /// "Rear", "Front" or "All".
  std::string drive;
  bool police = false;
};

const std::vector<LimoModel>& Limousines();

/// Names of the sticker meshes under a limousine's "Body", gameplay and display alike.
const std::vector<std::string>& StickerParts();

/// The root object of templates/<limo.name>.json.
SceneObject LimousineTemplate(const LimoModel& limo);

/// The root object of templates/<limo.name>_Display.json: the same body and wheel
/// models standing still, for the menus' showroom. No physics, sounds or gameplay.
SceneObject LimousineDisplayTemplate(const LimoModel& limo);

}  // namespace citygen
