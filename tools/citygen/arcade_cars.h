// The eight arcade cars of the coin shop, cheapest first: low sports bodies of boxes on
// four sprung wheels, some with a rear wing that rises as an air brake, each with its
// dashboard (a speedometer needle), its on-screen and controller input, the race's
// levelling and hit sounds, and a roof sensor named "Container" that the race's reset
// volumes catch when the car lies on its roof. Each also has a display copy for the
// showroom: body and wheels only.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/materials.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

struct ArcadeModel {
  /// Template name.
  std::string name;
  /// What sets it apart, for the comment at the top of its file.
  std::string description;
  /// The body's material and its colour.
  std::string paint;
  std::string paintColor;
  /// Top speed on a straight, km/h (the figure the shop names it by).
  double topSpeedKmh;
  /// Peak engine torque, newton-metres: a dearer car pulls harder.
  double torque;
  /// Tyre grip: largest road force over the wheel's load.
  double grip;
  /// Metres: overall length and width; the body's height above the axles.
  double length, width, bodyHeight;
  /// A rear wing on struts, raised while braking.
  bool wing;
  /// "Rear", "Front" or "All".
  std::string drive;
};

/// The shop's cars in its order: index i is vehicle i of "VehicleIndex".
const std::vector<ArcadeModel>& ArcadeModels();

/// Their paints, for content/materials/.
std::vector<MaterialLook> ArcadeMaterials();

/// The root object of templates/<model.name>.json: the drivable car.
SceneObject ArcadeCarTemplate(const ArcadeModel& model);

/// The root object of templates/<model.name>_Display.json: body and wheels standing
/// still, for the showroom. No physics, sounds or gameplay.
SceneObject ArcadeDisplayTemplate(const ArcadeModel& model);

}  // namespace citygen
