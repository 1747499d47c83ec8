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
  /// The vehicle selection's words for it: the name on its button, the title of its
  /// panel and one line under the title.
  std::string label, title, tagline;
  /// The body's own material (the menus repaint it).
  std::string paint;
  /// Metres: overall length, distance between the axles, overall width.
  double length, wheelBase, width;
  /// Kilograms.
  double mass;
  /// Peak engine torque, newton-metres.
  double torque;
  /// Top speed in the controller's speed units (m/s × 2.7), the figure the dashboard shows.
  double maxSpeed;
  /// Tyre grip: largest road force over the wheel's load. With `maxSteer`, what lets a
  /// player hold the turn key through a junction at 35 km/h and come out in the
  /// right-hand lane (about 2.6 and 43 degrees for a 5.3 m wheelbase).
  double grip;
  /// Suspension: newtons per metre, and per metre per second.
  double spring, damper;
  /// Degrees of front-wheel turn at full steering when slow.
  double maxSteer;
  /// "Rear", "Front" or "All".
  std::string drive;
  /// The look, metres: height of the lower body (sills to waist) and of the glasshouse.
  double bodyHeight = 0.6, cabinHeight = 0.52;
  /// A roof in another paint than the body (two-tone); empty: the body's paint.
  std::string roof = "";
  /// Metres the windscreen and the rear window lean out from the cabin's ends (panes
  /// that slope down onto the bonnet and the boot); 0: upright panes.
  double rake = 0;
  /// Bumpers, grille, waist line and hubs.
  std::string trim = "Chrome";
  /// Flashing lights and a siren on a roof bar.
  bool police = false;
  /// A wing on the boot lid.
  bool spoiler = false;
  /// Rails along the roof.
  bool roofRails = false;
  /// Pennants on the front wings.
  bool pennants = false;
};

/// The limousines in the order of their vehicle index (saved games count on it: new
/// models go at the end). Each is dearer than the one before and faster.
const std::vector<LimoModel>& Limousines();

/// Names of the sticker meshes under a limousine's "Body", gameplay and display alike.
const std::vector<std::string>& StickerParts();

/// The root object of templates/<limo.name>.json.
SceneObject LimousineTemplate(const LimoModel& limo);

/// The root object of templates/<limo.name>_Display.json: the same body and wheel
/// models standing still, for the menus' showroom. No physics, sounds or gameplay.
SceneObject LimousineDisplayTemplate(const LimoModel& limo);

}  // namespace citygen
